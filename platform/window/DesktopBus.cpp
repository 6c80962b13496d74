#include "window/DesktopBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mt {

bool DesktopBus::WouldStartOne(const char* address, const char* runtimeDir) {
  const std::string given = address ? address : "";
  if (!given.empty() && given.rfind("autolaunch:", 0) != 0) return false;
  // Without an address the D-Bus library looks for the user's own bus in the runtime folder first.
  if (given.empty() && runtimeDir && *runtimeDir) {
    struct stat info{};
    const std::string socket = std::string(runtimeDir) + "/bus";
    if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid()) return false;
  }
  return true;
}

void DesktopBus::NeverStartOne() {
  if (WouldStartOne(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"))) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", noBus, 1);
  }
}

}  // namespace mt
