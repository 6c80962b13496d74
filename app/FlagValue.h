#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace mergetide {

/// The checks a command-line value passes before a flag takes it. Each reads the whole text
/// (nothing may trail it) and accepts it only when it is finite and in range; on false the
/// output is left as it was.
class FlagValue {
 public:
  /// A whole number from `low` to `high`.
  static bool Whole(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& out);
  /// A whole number from 0 to 2^64 - 1.
  static bool Unsigned(const std::string& text, std::uint64_t& out);
  /// A finite number from `low` (above it when `aboveLow`) to `high`.
  static bool Real(const std::string& text, double low, double high, bool aboveLow, double& out);
  /// Exactly `count` finite numbers parted by `separator` ("0,80,1080,2200").
  static bool Reals(const std::string& text, char separator, std::size_t count, std::vector<double>& out);
  /// Two whole numbers from `low` to `high` parted by `separator` ("540x1200").
  static bool Pair(const std::string& text, char separator, int low, int high, int& first, int& second);
  /// Any text but the empty one (a path, a name).
  static bool NonEmpty(const std::string& text, std::string& out);
  /// One of `choices`, as written.
  static bool OneOf(const std::string& text, std::initializer_list<std::string_view> choices, std::string& out);
};

}  // namespace mergetide
