#pragma once

#include <string>

namespace mt {

/// The desktop's message bus (D-Bus) as SDL's video start meets it. SDL connects to the
/// session bus when it starts; where none runs, the D-Bus library starts one for it by
/// forking the game and running dbus-launch, which costs tens of milliseconds, gives a game
/// nothing (no screen saver or input method listens on a bus made just then), and forks a
/// process whose other threads may be busy, which a sanitizer build's allocator does not survive.
class DesktopBus {
 public:
  /// True when connecting to the session bus would start one: no address (or an
  /// autolaunch one) and no bus socket in the user's runtime folder.
  static bool WouldStartOne(const char* address, const char* runtimeDir);
  /// Where connecting would start a bus, points the process at none instead, so that SDL's
  /// connection fails at once. Call it before the process starts threads (it sets the
  /// environment).
  static void NeverStartOne();
  /// The address given to the process where no bus is to be started.
  static constexpr const char* noBus = "disabled:";
};

}  // namespace mt
