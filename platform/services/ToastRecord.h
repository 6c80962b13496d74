#pragma once

#include <string>

#include "services/ToastLength.h"

namespace mt {

/// One toast as it was shown: its text, length, and when it appeared and went away
/// (unscaled game seconds).
struct ToastRecord {
  std::string message;
  ToastLength length = ToastLength::Short;
  double shownAt = 0;
  double hiddenAt = 0;
};

}  // namespace mt
