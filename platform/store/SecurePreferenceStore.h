#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Subsystem.h"
#include "store/AtomicFile.h"
#include "store/PreferenceFile.h"

namespace mt {

/// The tamper-resistant preference store (best score, the no-adverts flag). Every value
/// is signed with HMAC-SHA256 under a per-install secret; a value whose signature does
/// not match (edited by hand, or signed under another secret) reads as absent and is
/// logged as a warning naming the key. Values live in "<dataDir>/secure_preferences.json"
/// (the PreferenceFile format, each value with a "sig"), the secret in
/// "<dataDir>/secure_preferences.key" (mode 0600, made on first use from the CSPRNG)
/// unless the constructor is given a secret. Loads lazily; writes atomically like
/// PreferenceStore. An empty data dir keeps everything in memory. Game thread only.
class SecurePreferenceStore : public Subsystem {
 public:
  /// The store of the running application's data dir (read on first use), secret from its file.
  SecurePreferenceStore();
  /// A store in `dataDir` (empty: memory only). A non-empty `secret` replaces the secret
  /// file, which is then neither read nor written.
  explicit SecurePreferenceStore(std::string dataDir, std::optional<std::string> secret = std::nullopt);
  ~SecurePreferenceStore() override;
  SecurePreferenceStore(const SecurePreferenceStore&) = delete;
  SecurePreferenceStore& operator=(const SecurePreferenceStore&) = delete;

  /// The values' file name inside the data dir.
  static constexpr const char* fileName = "secure_preferences.json";
  /// The secret's file name inside the data dir.
  static constexpr const char* secretFileName = "secure_preferences.key";

  /// Stores a signed int under `key`.
  void SetInt(std::string_view key, int value);
  /// The int under `key`, or `fallback` when absent, of another type or rejected.
  int GetInt(std::string_view key, int fallback = 0);
  /// Stores a signed float under `key`.
  void SetFloat(std::string_view key, float value);
  /// The float under `key`, or `fallback` when absent, of another type or rejected.
  float GetFloat(std::string_view key, float fallback = 0.0f);
  /// Stores a signed string under `key`.
  void SetString(std::string_view key, std::string_view value);
  /// The string under `key`, or `fallback` when absent, of another type or rejected.
  std::string GetString(std::string_view key, std::string_view fallback = {});
  /// True when a value with a good signature is stored under `key`.
  bool HasKey(std::string_view key);
  /// Removes the value under `key`.
  void DeleteKey(std::string_view key);
  /// Removes every value.
  void DeleteAll();
  /// Writes pending changes now; false when the write failed (the old file stays whole).
  bool Save();

  /// The values' file; empty when the store keeps memory only.
  std::string path();
  /// Test hook: called with the temporary file's path between writing it and the rename.
  void SetBeforeRenameHook(AtomicFile::BeforeRename hook) { beforeRename_ = std::move(hook); }

  /// End of frame: writes what changed during the frame.
  void Draw() override;

 private:
  void EnsureLoaded();
  std::string Sign(std::string_view key, const PreferenceEntry& entry) const;
  void Put(std::string_view key, PreferenceEntry entry);
  template <class T>
  const T* Find(std::string_view key);

  std::optional<std::string> dataDir_;
  std::string secret_;
  std::string path_;
  PreferenceFile::Entries entries_;
  AtomicFile::BeforeRename beforeRename_;
  bool loaded_ = false;
  bool dirty_ = false;
  bool saveFailed_ = false;
};

}  // namespace mt
