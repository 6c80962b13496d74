#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mergetide {

/// The text as a 32-bit integer (surrounding spaces and a leading + allowed); nothing
/// when it is not one whole integer in range.
inline std::optional<std::int32_t> ParseInt32(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace mergetide
