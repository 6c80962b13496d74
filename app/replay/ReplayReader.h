#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mergetide {

/// Reads what ReplayWriter wrote. Reading past the end, an overlong varint or a string
/// longer than asked marks the reader failed; a failed reader reads zeros from then on.
class ReplayReader {
 public:
  /// Reads `bytes`, which must outlive the reader.
  explicit ReplayReader(std::string_view bytes) : bytes_(bytes) {}

  /// An unsigned varint.
  std::uint64_t Varint();
  /// A zigzag varint.
  std::int64_t Signed();
  /// Eight raw bytes.
  std::uint64_t U64();
  /// Four raw bytes.
  std::uint32_t U32();
  /// A double's bits.
  double Double();
  /// A float's bits.
  float Float();
  /// One byte.
  std::uint8_t Byte();
  /// A string of at most `longest` bytes.
  std::string String(std::size_t longest);
  /// A view of the next `count` bytes.
  std::string_view Take(std::size_t count);

  /// False once anything was read wrongly.
  bool ok() const { return ok_; }
  /// True when every byte was read.
  bool atEnd() const { return at_ == bytes_.size(); }
  /// Bytes read so far.
  std::size_t position() const { return at_; }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace mergetide
