/*
 * Decodes the basic values of a replay from a byte view; Byte and Take alone check the bounds and
 * move the position. Failure sticks, so a caller can read a run of values and ask ok() once
 * afterwards.
 */
#include "app/replay/ReplayReader.h"

#include <bit>

namespace mergetide {

std::uint8_t ReplayReader::Byte() {
  if (!ok_ || at_ >= bytes_.size()) {
    ok_ = false;
    return 0;
  }
  return static_cast<std::uint8_t>(bytes_[at_++]);
}

// Seven bits a byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. The tenth byte sits at
// shift 63 with room for one bit, so more than 1 there fails.
std::uint64_t ReplayReader::Varint() {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    std::uint8_t byte = Byte();
    if (!ok_) return 0;
    if (shift == 63 && byte > 1) break;
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return value;
  }
  ok_ = false;
  return 0;
}

// Undoes the zigzag folding: 3 becomes 1 ^ -1 = -2, and 4 becomes 2.
std::int64_t ReplayReader::Signed() {
  std::uint64_t folded = Varint();
  return static_cast<std::int64_t>(folded >> 1) ^ -static_cast<std::int64_t>(folded & 1);
}

std::uint64_t ReplayReader::U64() {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
  return ok_ ? value : 0;
}

std::uint32_t ReplayReader::U32() {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(Byte()) << (8 * i);
  return ok_ ? value : 0;
}

double ReplayReader::Double() { return std::bit_cast<double>(U64()); }

float ReplayReader::Float() { return std::bit_cast<float>(U32()); }

std::string_view ReplayReader::Take(std::size_t count) {
  // Compared with the bytes left, because at_ + count could overflow.
  if (!ok_ || count > bytes_.size() - at_) {
    ok_ = false;
    return {};
  }
  std::string_view taken = bytes_.substr(at_, count);
  at_ += count;
  return taken;
}

std::string ReplayReader::String(std::size_t longest) {
  std::uint64_t length = Varint();
  if (length > longest) {
    ok_ = false;
    return {};
  }
  return std::string(Take(static_cast<std::size_t>(length)));
}

}  // namespace mergetide
