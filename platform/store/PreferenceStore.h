#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Subsystem.h"
#include "store/AtomicFile.h"
#include "store/PreferenceFile.h"

namespace mt {

/// The plain key-value preference store (volumes, vibration switch, language). Values are
/// ints, floats or strings under string keys, kept in "<dataDir>/preferences.json"
/// (see PreferenceFile for the format). It loads lazily on first use; changes are written
/// atomically by Save, at the end of every frame in which something changed, and when the
/// store goes away. An empty data dir keeps everything in memory only. Game thread only.
class PreferenceStore : public Subsystem {
 public:
  /// The store of the running application's data dir (read on first use).
  PreferenceStore();
  /// A store in `dataDir` (empty: memory only).
  explicit PreferenceStore(std::string dataDir);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The file name inside the data dir.
  static constexpr const char* fileName = "preferences.json";

  /// Stores an int under `key`.
  void SetInt(std::string_view key, int value);
  /// The int under `key`, or `fallback` when absent or of another type.
  int GetInt(std::string_view key, int fallback = 0);
  /// Stores a float under `key`.
  void SetFloat(std::string_view key, float value);
  /// The float under `key`, or `fallback` when absent or of another type.
  float GetFloat(std::string_view key, float fallback = 0.0f);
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
  /// Writes pending changes to disk now; false when the write failed (the old file stays whole).
  bool Save();

  /// The file this store uses; empty when it keeps memory only.
  std::string path();
  /// Test hook: called with the temporary file's path between writing it and the rename.
  void SetBeforeRenameHook(AtomicFile::BeforeRename hook) { beforeRename_ = std::move(hook); }

  /// End of frame: writes what changed during the frame.
  void Draw() override;

 private:
  void EnsureLoaded();
  void Put(std::string_view key, PreferenceEntry entry);
  template <class T>
  const T* Find(std::string_view key);

  std::optional<std::string> dataDir_;
  std::string path_;
  PreferenceFile::Entries entries_;
  AtomicFile::BeforeRename beforeRename_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace mt
