#include "store/StoreSecret.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "core/Log.h"
#include "store/AtomicFile.h"
#include "store/Hmac.h"

namespace mt {
namespace {

constexpr const char* label = "SecurePreferenceStore";

std::string ToHex(const std::string& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 0xF]);
  }
  return hex;
}

// Decodes exactly size*2 hex digits (a trailing newline allowed); false otherwise.
bool FromHex(std::string text, std::string& bytes) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  bool ok = text.size() == StoreSecret::size * 2;
  auto nibble = [&ok](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    ok = false;
    return 0;
  };
  for (std::size_t i = 0; ok && i + 1 < text.size(); i += 2) {
    bytes.push_back(static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1])));
  }
  Hmac::Wipe(text);
  if (!ok) Hmac::Wipe(bytes);
  return ok;
}

}  // namespace

std::optional<std::string> StoreSecret::Generate() {
  // Straight from the kernel's random source: a game's first start need not set up a whole
  // generator of its own for a few bytes (that costs more than the rest of the start-up's stores).
  // (getentropy, in pieces of at most 256 bytes: the browser build has it, not getrandom.)
  std::string bytes(size, '\0');
  for (std::size_t filled = 0; filled < bytes.size();) {
    const std::size_t piece = std::min<std::size_t>(256, bytes.size() - filled);
    if (getentropy(bytes.data() + filled, piece) != 0) {
      Hmac::Wipe(bytes);
      Log::Error(std::string(label) + ": the system's random source failed; no secret could be made");
      return std::nullopt;
    }
    filled += piece;
  }
  return bytes;
}

std::optional<std::string> StoreSecret::LoadOrCreate(const std::string& path, const FileSeam& seam) {
  std::string text;
  std::string error;
  AtomicFile::ReadStatus status = AtomicFile::Read(path, text, error, seam);
  if (status == AtomicFile::ReadStatus::Read) {
    std::string bytes;
    if (FromHex(std::move(text), bytes)) {
      // Someone widened the permissions: narrow them again.
      struct stat info {};
      if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        Log::Warning(std::string(label) + ": the secret file " + path + " was readable by others; set to 0600");
        ::chmod(path.c_str(), 0600);
      }
      return bytes;
    }
    std::string aside = AtomicFile::SetAside(path);
    Log::Warning(std::string(label) + ": the secret file " + path + " is damaged" +
                 (aside.empty() ? std::string() : " (kept as " + aside + ")") +
                 "; a new secret is made and values signed with the old one read as absent");
  } else if (status == AtomicFile::ReadStatus::Unreadable) {
    Log::Error(std::string(label) + ": the secret file " + path + " cannot be read (" + error +
               "); values are kept in memory only");
    return std::nullopt;
  }

  auto secret = Generate();
  if (!secret) return std::nullopt;
  std::string hex = ToHex(*secret) + "\n";
  bool written = AtomicFile::Write(path, hex, 0600, seam);
  Hmac::Wipe(hex);
  if (!written) {
    std::string wipe = std::move(*secret);
    Hmac::Wipe(wipe);
    return std::nullopt;
  }
  Log::Info(std::string(label) + ": made a new secret in " + path);
  return secret;
}

}  // namespace mt
