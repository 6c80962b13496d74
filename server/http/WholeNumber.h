#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mtserver {

/// A whole number written as text in a request, from 0 up to `most`: digits only, no sign,
/// no leading zero (except "0" itself); anything else is no number.
std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t most);

}  // namespace mtserver
