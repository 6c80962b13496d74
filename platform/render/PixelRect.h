#pragma once

namespace mt {

/// A rectangle of whole pixels of a target, columns from the left and rows from the top,
/// both ends included; empty when col0 > col1 or row0 > row1.
struct PixelRect {
  /// First column.
  int col0 = 0;
  /// Last column.
  int col1 = -1;
  /// First row (from the top).
  int row0 = 0;
  /// Last row.
  int row1 = -1;

  /// True when it holds no pixel.
  constexpr bool empty() const { return col0 > col1 || row0 > row1; }
  /// True when every pixel of `other` lies in this one.
  constexpr bool Contains(const PixelRect& other) const {
    return other.col0 >= col0 && other.col1 <= col1 && other.row0 >= row0 && other.row1 <= row1;
  }
  /// The pixels both hold.
  constexpr PixelRect Intersection(const PixelRect& other) const {
    return {other.col0 > col0 ? other.col0 : col0, other.col1 < col1 ? other.col1 : col1,
            other.row0 > row0 ? other.row0 : row0, other.row1 < row1 ? other.row1 : row1};
  }
  constexpr bool operator==(const PixelRect&) const = default;
};

}  // namespace mt
