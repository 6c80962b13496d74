#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/PreferenceTable.h"

namespace mt {

/// The tamper-resistant preference store (best score, the no-adverts flag). Every value
/// is signed with HMAC-SHA256 under a per-install secret; a value whose signature does
/// not match (edited by hand, or signed under another secret) reads as absent and is
/// logged as a warning naming the key. Values live in "<dataDir>/secure_preferences.json"
/// (the PreferenceFile format, each value with a "sig"), the secret in
/// "<dataDir>/secure_preferences.key" (mode 0600, made on first use from the CSPRNG)
/// unless the constructor is given a secret. Loads lazily; writes atomically like
/// PreferenceStore. An empty data dir keeps everything in memory. Game thread only.
class SecurePreferenceStore : public PreferenceTable {
 public:
  /// The store of the running application's data dir (read on first use), secret from its file.
  SecurePreferenceStore();
  /// A store in `dataDir` (empty: memory only). A non-empty `secret` replaces the secret
  /// file, which is then neither read nor written.
  explicit SecurePreferenceStore(std::string dataDir, std::optional<std::string> secret = std::nullopt);
  ~SecurePreferenceStore() override;

  /// The values' file name inside the data dir.
  static constexpr const char* fileName = "secure_preferences.json";
  /// The secret's file name inside the data dir.
  static constexpr const char* secretFileName = "secure_preferences.key";

 protected:
  void Load() override;
  void Seal(std::string_view key, PreferenceEntry& entry) const override;

 private:
  std::string Sign(std::string_view key, const PreferenceEntry& entry) const;

  std::string secret_;
};

}  // namespace mt
