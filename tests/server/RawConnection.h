#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace mtserver {

/// One TCP connection to a loopback port, from a loopback address of the test's choosing
/// (127.0.0.2 is another client than 127.0.0.1), that sends what it is told and reads what
/// comes back. Closed when it goes.
class RawConnection {
 public:
  /// Connects from `from` to 127.0.0.1:`port`; Open() tells whether it did.
  RawConnection(int port, const char* from = "127.0.0.1") {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return;
    int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<uint16_t>(port));
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ~RawConnection() {
    if (fd >= 0) ::close(fd);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  RawConnection(RawConnection&& other) noexcept : fd(other.fd) { other.fd = -1; }

  /// True when it connected.
  bool Open() const { return fd >= 0; }
  /// Sends `bytes`; false when they could not all go.
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  /// Reads until `done(everything read so far)` holds, the peer closes, or `waitMillis` pass
  /// without a byte; everything read.
  template <typename Done>
  std::string ReadUntil(Done done, int waitMillis = 5000) {
    std::string got;
    char chunk[4096];
    while (!done(got)) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, waitMillis) <= 0) break;
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        closedByPeer = n == 0 || errno == ECONNRESET;
        break;
      }
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got;
  }
  /// Reads until the peer closes (or `waitMillis` pass without a byte).
  std::string ReadToEnd(int waitMillis = 5000) {
    return ReadUntil([](const std::string&) { return false; }, waitMillis);
  }
  /// True once a read saw the peer close the connection.
  bool ClosedByPeer() const { return closedByPeer; }

 private:
  int fd = -1;
  bool closedByPeer = false;
};

}  // namespace mtserver
