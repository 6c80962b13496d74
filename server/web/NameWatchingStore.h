#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/Store.h"
#include "server/web/NameDirectory.h"

namespace mtserver {

/// A Store that keeps a NameDirectory of every player's name up to date as names pass
/// through it: a sign-in, a rename and every name the store hands out (Names) are written
/// into the directory; at start Warm fills it with everyone on the board. The directory is
/// what the web pages read instead of the store. Every call goes to the store it wraps, but
/// for Names when this process is the store's only writer (SoleWriter): then the names it
/// holds are the store's, and only the others are asked for.
///
/// Order: a rename holds its player's stripe lock across the store's write and the
/// directory's update, so two renames of one player leave the directory as the store. The
/// warming only fills ids not known yet, so it never undoes a rename that landed meanwhile.
///
/// Several server processes on one store: a rename made through another one reaches this
/// directory when this process next reads that name from the store (the lists re-read each
/// name within a minute), or at its next start.
class NameWatchingStore final : public Store {
 public:
  /// Wraps `inner`, which it owns.
  explicit NameWatchingStore(std::unique_ptr<Store> inner);
  /// Stops the warming (if running) before the store closes.
  ~NameWatchingStore() override;

  /// Fills the cache in the background with the names of the ids `nextIds` hands out (it is
  /// called until it returns an empty batch, from the warming thread). After each batch the
  /// warming rests WarmingRestFactor times as long as the batch took, so it keeps at most a
  /// fifth of what it uses (the rank index and the store, shared with every request) while
  /// a freshly started server answers.
  void Warm(std::function<std::vector<PlayerId>()> nextIds);
  /// How many times as long as a batch took the warming rests after it.
  static constexpr int WarmingRestFactor = 4;
  /// True once the warming ended (or was never started).
  bool Warmed() const { return warmed; }
  /// The directory, for the pages.
  const NameDirectory& Directory() const { return cache; }
  /// Says that no other process writes the store (an embedded one, in a data dir this
  /// process holds): Names then answers the names the directory holds from it.
  void SoleWriter() { soleWriter = true; }

  StoreResult<std::string> DeviceSalt() override;
  StoreResult<DeviceSignIn> SignInDevice(std::string_view deviceHash, std::string_view name) override;
  StoreResult<Done> Rename(PlayerId playerId, std::string_view name) override;
  StoreResult<std::vector<PlayerName>> Names(std::span<const PlayerId> ids) override;
  StoreResult<std::vector<WindowBest>> SubmitBest(const ScoreSubmit& submit) override;
  StoreResult<std::uint64_t> ScanWindows(
      std::span<const WindowKey> windows,
      const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) override;
  StoreResult<std::uint64_t> DropWindowsBefore(std::string_view board, std::int64_t second) override;
  StoreResult<std::vector<PlayerId>> Import(std::span<const ImportedPlayer> players) override;

 private:
  std::unique_ptr<Store> inner;
  NameDirectory cache;
  std::array<std::mutex, 64> renameLocks;  // by player id modulo 64
  std::thread warmer;
  std::mutex warmingLock;  // guards the wait of `warmingStop` (the flag itself is atomic)
  std::condition_variable warmingStop;
  std::atomic<bool> stopWarming{false};
  std::atomic<bool> warmed{true};
  bool soleWriter = false;
};

}  // namespace mtserver
