/*
 * Parses a decimal time from a file on every query and falls back to the last good value, which is
 * 0 until a first read succeeds.
 */
#include "server/core/FileClock.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace mtserver {

FileClock::FileClock(std::string path) : path_(std::move(path)) {}

std::optional<Micros> FileClock::Read() const {
  std::ifstream in(path_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  std::size_t at = 0;
  Micros seconds = 0, micros = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    if (at >= 12) return std::nullopt;  // past the year 33000
    seconds = seconds * 10 + (text[at] - '0');
  }
  if (at == 0) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    // Each decimal is worth a tenth of the one before: "12.34" adds 300000 and 40000, giving
    // 12340000. After six decimals the scale is 0, so a seventh makes the text invalid.
    Micros scale = 100'000;
    for (++at; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
      if (scale == 0) return std::nullopt;
      micros += (text[at] - '0') * scale;
      scale /= 10;
    }
  }
  if (at != text.size()) return std::nullopt;
  return seconds * 1'000'000 + micros;
}

Micros FileClock::Now() const {
  // Unreadable or half-written text leaves `last_` as it was.
  if (std::optional<Micros> now = Read()) last_.store(*now);
  return last_.load();
}

}  // namespace mtserver
