#pragma once

#include <string>

#include "core/Subsystem.h"
#include "services/ToastLength.h"

namespace mt {

/// Shows the platform's short system notifications ("toasts") one after the other.
/// ShowToastMessage returns at once; the toast is shown later on the host's own UI thread.
class ToastHost : public Subsystem {
 public:
  /// Seconds a Short toast stays.
  static constexpr double shortSeconds = 2.0;
  /// Seconds a Long toast stays.
  static constexpr double longSeconds = 3.5;
  /// Seconds a toast of that length stays.
  static double DurationOf(ToastLength length) { return length == ToastLength::Long ? longSeconds : shortSeconds; }

  /// The installed host; installs a HeadlessToastHost when there is none.
  static ToastHost& Current();

  /// Queues a toast; it is shown after every toast queued before it.
  virtual void ShowToastMessage(std::string message, ToastLength length) = 0;
};

}  // namespace mt
