#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mergetide {

/// Appends the pieces of a replay file: varints, zigzag varints, little-endian raw numbers, strings.
class ReplayWriter {
 public:
  /// An unsigned number, seven bits a byte.
  void Varint(std::uint64_t value);
  /// A signed number, zigzag-folded into a varint.
  void Signed(std::int64_t value) { Varint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63)); }
  /// Eight raw bytes, least significant first.
  void U64(std::uint64_t value);
  /// Four raw bytes, least significant first.
  void U32(std::uint32_t value);
  /// A double's exact bits.
  void Double(double value);
  /// A float's exact bits.
  void Float(float value);
  /// One byte.
  void Byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  /// A length and the bytes.
  void String(std::string_view text);
  /// What was written.
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace mergetide
