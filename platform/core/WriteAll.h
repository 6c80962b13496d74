#pragma once

#include <cstddef>
#include <string_view>

namespace mt {

/// Hands all of `bytes` to the file descriptor, `chunk` bytes a call at most (0: no limit),
/// retrying after signals; false (errno set) when the system refuses a write.
bool WriteAll(int fd, std::string_view bytes, std::size_t chunk = 0);

}  // namespace mt
