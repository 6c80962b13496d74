#pragma once

#include <string>
#include <variant>

namespace mt {

/// A stored value: an int, a float or a string.
using PreferenceValue = std::variant<int, float, std::string>;

/// One stored preference: an int, a float or a string, and for the tamper-resistant
/// store the hex HMAC that signs it (empty in the plain store).
struct PreferenceEntry {
  std::variant<int, float, std::string> value;
  std::string signature;
};

}  // namespace mt
