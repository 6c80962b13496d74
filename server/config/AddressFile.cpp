/*
 * Builds the base address, writes it with the process id through a temporary file and a rename,
 * and later removes the file only if its second line is still this process's id.
 */
#include "server/config/AddressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace mtserver {

std::string AddressFile::UrlOf(const std::string& bind, int port) {
  std::string host = bind;
  if (host == "0.0.0.0" || host == "localhost") host = "127.0.0.1";
  if (host == "::") host = "::1";
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port);
}

bool AddressFile::Write(const std::string& path, const std::string& url, std::string& error) {
  const std::string text = url + "\n" + std::to_string(::getpid()) + "\n";
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close stands first so that it runs even after a failed write; its own failure counts too.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write the address file " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

void AddressFile::RemoveIfOurs(const std::string& path) {
  std::ifstream file(path);
  std::string url;
  std::string pid;
  // Another server may have replaced the file since; its id differs, so its file stays.
  if (std::getline(file, url) && std::getline(file, pid) && pid == std::to_string(::getpid())) {
    std::remove(path.c_str());
  }
}

}  // namespace mtserver
