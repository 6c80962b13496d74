#pragma once

#include "core/Color.h"

namespace mergetide {

/// Colours of the debug panel's log lines.
enum class LogColor { red = 0, green = 1, pink = 2 };

/// The colour a message of that kind is shown in.
constexpr mt::Color LogColorValue(LogColor color) {
  switch (color) {
    case LogColor::red: return {1, 0, 0, 1};
    case LogColor::green: return {0, 1, 0, 1};
    case LogColor::pink: return {1, 0, 1, 1};
  }
  return {1, 1, 1, 1};
}

}  // namespace mergetide
