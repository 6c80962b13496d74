/*
 * Builds the byte stream in one growing string: multi-byte numbers pass through Byte low end
 * first, and floating-point values go as their bit patterns.
 */
#include "app/replay/ReplayWriter.h"

#include <bit>

namespace mergetide {

void ReplayWriter::Varint(std::uint64_t value) {
  // For 300, the first byte is 0xAC (low seven bits plus the continuation bit), then 0x02.
  while (value >= 0x80) {
    Byte(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  Byte(static_cast<std::uint8_t>(value));
}

void ReplayWriter::U64(std::uint64_t value) {
  for (int i = 0; i < 8; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ReplayWriter::U32(std::uint32_t value) {
  for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
}

void ReplayWriter::Double(double value) { U64(std::bit_cast<std::uint64_t>(value)); }

void ReplayWriter::Float(float value) { U32(std::bit_cast<std::uint32_t>(value)); }

void ReplayWriter::String(std::string_view text) {
  Varint(text.size());
  bytes_.append(text);
}

}  // namespace mergetide
