#pragma once

namespace mergetide {

/// Colours of the debug panel's log lines.
enum class LogColor { red = 0, green = 1, pink = 2 };

}  // namespace mergetide
