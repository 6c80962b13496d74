#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace mtserver {

/// Sends bytes to a loopback port as they are (malformed requests included) and reads the
/// first answer: until a whole response (headers and Content-Length bytes) is in, the server
/// closes, or `waitMillis` pass without a byte. Then it closes the connection.
class RawHttp {
 public:
  /// The answer to `bytes` sent to 127.0.0.1:`port` ("" when nothing came back in time).
  static std::string Exchange(int port, const std::string& bytes, int waitMillis = 1000) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{waitMillis / 1000, (waitMillis % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    timeval sendTimeout{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
      std::size_t sent = 0;
      while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      char buffer[4096];
      while (!Whole(answer)) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
      }
    }
    ::close(fd);
    return answer;
  }

 private:
  // True when `answer` holds a whole response.
  static bool Whole(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    std::size_t length = 0;
    const std::size_t header = answer.find("Content-Length: ");
    if (header != std::string::npos && header < end) length = std::strtoul(answer.c_str() + header + 16, nullptr, 10);
    return answer.size() >= end + 4 + length;
  }
};

}  // namespace mtserver
