#include "store/SecurePreferenceStore.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "core/Log.h"
#include "store/Hmac.h"
#include "store/StoreLocation.h"
#include "store/StoreSecret.h"

namespace mt {
namespace {

constexpr const char* label = "SecurePreferenceStore";

// The exact bytes a signature covers: a version tag, the key (length-prefixed, so no key
// can run into its type) and the typed value. Floats are signed by their bit pattern.
std::string SignedMessage(std::string_view key, const PreferenceEntry& entry) {
  std::string message = "mergetide-secure-v1|" + std::to_string(key.size()) + ":" + std::string(key) + "|";
  if (auto* i = std::get_if<int>(&entry.value)) message += "int|" + std::to_string(*i);
  if (auto* f = std::get_if<float>(&entry.value)) {
    char bits[16];
    std::snprintf(bits, sizeof bits, "%08x", static_cast<unsigned>(std::bit_cast<std::uint32_t>(*f)));
    message += std::string("float|") + bits;
  }
  if (auto* s = std::get_if<std::string>(&entry.value)) message += "string|" + *s;
  return message;
}

}  // namespace

SecurePreferenceStore::SecurePreferenceStore() : PreferenceTable(std::nullopt, /*signedEntries=*/true, 0600) {}

SecurePreferenceStore::SecurePreferenceStore(std::string dataDir, std::optional<std::string> secret)
    : PreferenceTable(std::move(dataDir), /*signedEntries=*/true, 0600) {
  if (secret && !secret->empty()) {
    secret_ = std::move(*secret);
  } else if (secret) {
    Log::Warning(std::string(label) + ": an empty secret was given; the secret file is used instead");
  }
}

SecurePreferenceStore::~SecurePreferenceStore() {
  // Entries carry their signatures, so the table's final save needs no secret.
  Hmac::Wipe(secret_);
}

void SecurePreferenceStore::Load() {
  const std::string dataDir = StoreLocation::DataDir(dataDir_);
  path_ = StoreLocation::FilePath(dataDir, fileName, label);
  if (path_.empty() && !dataDir.empty()) KeepInMemoryOnly();

  // 1. The secret: given, from its file beside the values, or (memory only) a fresh one.
  if (secret_.empty()) {
    std::optional<std::string> secret;
    if (!path_.empty()) {
      secret = StoreSecret::LoadOrCreate((std::filesystem::path(path_).parent_path() / secretFileName).string(),
                                         seam());
      // Without a usable secret nothing may be written: it would replace good values by unverifiable ones.
      if (!secret) {
        path_.clear();
        KeepInMemoryOnly();
      }
    }
    if (!secret) secret = StoreSecret::Generate();
    if (secret) secret_ = std::move(*secret);
  }
  if (path_.empty()) return;

  // 2. The values; each must carry a signature that matches under this secret.
  PreferenceFile::Loaded loaded = PreferenceFile::Load(path_, /*signedEntries=*/true, label, seam());
  const std::string found = loaded.text;
  Keep(std::move(loaded));
  bool rejected = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!secret_.empty() && Hmac::SameSignature(Sign(it->first, it->second), it->second.signature)) {
      ++it;
      continue;
    }
    Log::Warning(std::string(label) + ": the value of '" + it->first +
                 "' does not match its signature (changed outside the game); it reads as absent");
    it = entries_.erase(it);
    rejected = true;
  }
  if (rejected) {
    // Keep the file as it was found, since the next save drops the rejected values.
    std::string copy = AtomicFile::KeepCopy(path_, found, ".rejected");
    if (!copy.empty()) Log::Warning(std::string(label) + ": the file as found is kept as " + copy);
  }
}

std::string SecurePreferenceStore::Sign(std::string_view key, const PreferenceEntry& entry) const {
  return Hmac::SignHex(secret_, SignedMessage(key, entry));
}

void SecurePreferenceStore::Seal(std::string_view key, PreferenceEntry& entry) const {
  entry.signature = Sign(key, entry);
}

}  // namespace mt
