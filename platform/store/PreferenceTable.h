#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Subsystem.h"
#include "store/AtomicFile.h"
#include "store/PreferenceFile.h"

namespace mt {

/// What the two preference stores share: typed values under string keys, loaded lazily
/// from one file, written atomically by Save, at the end of every frame in which something
/// changed, and when the store goes away. Game thread only. The stores say how the file
/// is found and read (Load) and how a value is sealed before it is kept (Seal).
class PreferenceTable : public Subsystem {
 public:
  PreferenceTable(const PreferenceTable&) = delete;
  PreferenceTable& operator=(const PreferenceTable&) = delete;
  ~PreferenceTable() override;

  /// Stores an int under `key`.
  void SetInt(std::string_view key, int value);
  /// The int under `key`, or `fallback` when absent or of another type.
  int GetInt(std::string_view key, int fallback = 0);
  /// Stores a float under `key`.
  void SetFloat(std::string_view key, float value);
  /// The float under `key`, or `fallback` when absent or of another type.
  float GetFloat(std::string_view key, float fallback = 0.0f);
  /// The float under `key` held to [low, high] (a stored value outside it is clamped, with a
  /// warning); `fallback` when absent, or of another type or not finite (with a warning).
  float GetFloatIn(std::string_view key, float low, float high, float fallback);
  /// Stores a string under `key`.
  void SetString(std::string_view key, std::string_view value);
  /// The string under `key`, or `fallback` when absent or of another type.
  std::string GetString(std::string_view key, std::string_view fallback = {});
  /// True when a value of any type is stored under `key`.
  bool HasKey(std::string_view key);
  /// Removes the value under `key` (nothing when absent).
  void DeleteKey(std::string_view key);
  /// Removes every value.
  void DeleteAll();
  /// Marks `key` as a secret (a sign-in secret, a name tied to it): Snapshot never hands
  /// out its value, and Restore never overwrites or removes it.
  void MarkSecret(std::string_view key);
  /// True when `key` was marked as a secret.
  bool IsSecret(std::string_view key) const;
  /// Every value now, by key (for replays, which start from the stores as they were). A
  /// secret key that holds a value is there with an empty string in its place, so the
  /// store's shape (how many values it holds) is kept but never the secret.
  std::map<std::string, PreferenceValue, std::less<>> Snapshot();
  /// Replaces every value with `values` (sealed afresh); written with the next Save. A
  /// secret key keeps the value it holds (a key it does not hold takes the given one).
  void Restore(const std::map<std::string, PreferenceValue, std::less<>>& values);
  /// Writes pending changes to disk now; false when the write failed (the old file stays
  /// whole) or when the file could not be read at start (it is then never written).
  bool Save();
  /// The file this store uses; empty when it keeps memory only.
  std::string path();
  /// True when the file could not be read or used although a data dir was given: this
  /// session's values live in memory only (Save then returns false).
  bool memoryOnly();
  /// The seam every read and write of this store's file goes through (tests fail or stop steps there).
  void SetFileSeam(FileSeam seam) { seam_ = std::move(seam); }

  /// End of frame: writes what changed during the frame.
  void Draw() override;

 protected:
  /// A table kept in `dataDir` (nothing: the running application's), with signed entries or not,
  /// written with file mode `fileMode`.
  PreferenceTable(std::optional<std::string> dataDir, bool signedEntries, unsigned fileMode);

  /// Finds the file and reads the entries into `path_` and `entries_` (once, on first use).
  virtual void Load() = 0;
  /// Seals an entry about to be kept under `key` (the secure store signs it).
  virtual void Seal(std::string_view /*key*/, PreferenceEntry& /*entry*/) const {}

  /// Calls Load the first time it is called, never again.
  void EnsureLoaded();
  /// Keeps what PreferenceFile::Load read; a file that could not be read is never written.
  void Keep(PreferenceFile::Loaded loaded);
  /// The store's file cannot be used although a data dir was given: values live in memory
  /// only and every Save says it did not write.
  void KeepInMemoryOnly() { memoryOnly_ = true; }
  /// The seam the store's file operations go through.
  const FileSeam& seam() const { return seam_; }

  std::optional<std::string> dataDir_;
  std::string path_;
  PreferenceFile::Entries entries_;

 private:
  void Put(std::string_view key, PreferenceEntry entry);
  void MarkChanged();
  template <class T>
  const T* Find(std::string_view key);
  void WarnOnce(std::string_view key, const std::string& what);

  FileSeam seam_;
  std::vector<std::string> warned_;
  std::vector<std::string> secretKeys_;
  bool memoryOnly_ = false;
  bool signedEntries_;
  unsigned fileMode_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace mt
