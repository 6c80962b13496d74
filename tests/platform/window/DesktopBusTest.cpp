/*
 * Checks when DesktopBus would have to start a session bus, using only the two inputs it is given:
 * an address and a runtime folder. A table of cases is run, and for each one a fresh temporary
 * folder is prepared with a bound socket, a plain file or nothing named bus.
 */
#include "window/DesktopBus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "platform/store/TempDir.h"

namespace mt {
namespace {

// A listening socket at `path`, as a running bus leaves in the user's runtime folder.
class BusSocket {
 public:
  // Binding is what creates the socket file at the path. The address is zeroed and at most its
  // size less one is copied, so the path stays terminated, but a longer one would be cut short.
  explicit BusSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  // Closing the descriptor does not remove the socket file; the temporary folder takes it away.
  ~BusSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  BusSocket(const BusSocket&) = delete;
  BusSocket& operator=(const BusSocket&) = delete;
  bool bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

struct BusCase {
  const char* name;
  const char* address;      // DBUS_SESSION_BUS_ADDRESS (null: unset)
  const char* runtimeBus;   // what stands at $XDG_RUNTIME_DIR/bus: "socket", "file" or null (nothing; no folder for "none")
  bool wouldStart;
};

TEST(DesktopBusTest, ABusIsStartedOnlyWhereNoAddressAndNoRuntimeSocketLeadToOne) {
  const BusCase cases[] = {
      {"an address given", "unix:path=/run/user/1000/bus", nullptr, false},
      {"our own no-bus address", DesktopBus::noBus, nullptr, false},
      {"no address, no runtime folder", nullptr, "none", true},
      {"an empty address, a runtime folder without a bus", "", nullptr, true},
      {"no address, the user's bus socket in the runtime folder", nullptr, "socket", false},
      {"no address, a plain file named bus", nullptr, "file", true},
      {"an autolaunch address, even beside a bus socket", "autolaunch:", "socket", true},
  };
  for (const BusCase& c : cases) {
    testing::TempDir runtime;
    ASSERT_FALSE(runtime.path().empty());
    // Declared after runtime, so the socket is closed before its folder is removed.
    std::unique_ptr<BusSocket> socket;
    if (c.runtimeBus && std::string(c.runtimeBus) == "socket") {
      socket = std::make_unique<BusSocket>(runtime / "bus");
      ASSERT_TRUE(socket->bound()) << c.name;
    } else if (c.runtimeBus && std::string(c.runtimeBus) == "file") {
      // The temporary stream closes at the end of this statement, so the file is in place before
      // the question is asked.
      std::ofstream(runtime / "bus") << "not a socket";
    }
    // For "none" the temporary folder still exists, but a null is passed in its place, as if the
    // variable were unset.
    const bool noFolder = c.runtimeBus && std::string(c.runtimeBus) == "none";
    const char* folder = noFolder ? nullptr : runtime.path().c_str();
    EXPECT_EQ(DesktopBus::WouldStartOne(c.address, folder), c.wouldStart) << c.name;
  }
}

}  // namespace
}  // namespace mt
