#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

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
  /// Every value now, by key (for replays, which start from the stores as they were).
  std::map<std::string, PreferenceValue, std::less<>> Snapshot();
  /// Replaces every value with `values` (sealed afresh); written with the next Save.
  void Restore(const std::map<std::string, PreferenceValue, std::less<>>& values);
  /// Writes pending changes to disk now; false when the write failed (the old file stays whole).
  bool Save();
  /// The file this store uses; empty when it keeps memory only.
  std::string path();
  /// Test hook: called with the temporary file's path between writing it and the rename.
  void SetBeforeRenameHook(AtomicFile::BeforeRename hook) { beforeRename_ = std::move(hook); }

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

  std::optional<std::string> dataDir_;
  std::string path_;
  PreferenceFile::Entries entries_;

 private:
  void Put(std::string_view key, PreferenceEntry entry);
  void MarkChanged();
  template <class T>
  const T* Find(std::string_view key);

  AtomicFile::BeforeRename beforeRename_;
  bool signedEntries_;
  unsigned fileMode_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace mt
