#include "app/OwnServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/AssetLocator.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "mergetide-server";
// How long a stopped child has for its clean stop before it is killed.
constexpr int kStopMillis = 10'000;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The IPv4 loopback host and port of an http://127.x.y.z:PORT address; false for any other.
bool LoopbackAddress(const std::string& url, sockaddr_in& address) {
  const std::string scheme = "http://";
  if (url.rfind(scheme, 0) != 0) return false;
  const std::string rest = url.substr(scheme.size());
  const auto colon = rest.find(':');
  if (colon == std::string::npos) return false;
  const std::string host = rest.substr(0, colon);
  const std::string port = rest.substr(colon + 1, rest.find('/', colon) - colon - 1);
  address = {};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 || (ntohl(address.sin_addr.s_addr) >> 24) != 127) {
    return false;
  }
  char* end = nullptr;
  const long number = std::strtol(port.c_str(), &end, 10);
  if (port.empty() || *end != '\0' || number <= 0 || number > 65535) return false;
  address.sin_port = htons(static_cast<std::uint16_t>(number));
  return true;
}

// A free TCP port on 127.0.0.1 now (the system picks it), or 0.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// The URL of another game's own server named in `addressFile`, when its process still runs and answers.
std::optional<std::string> RunningServerIn(const std::string& addressFile) {
  std::ifstream file(addressFile);
  std::string url;
  std::string pidText;
  if (!std::getline(file, url) || !std::getline(file, pidText)) return std::nullopt;
  char* end = nullptr;
  const long pid = std::strtol(pidText.c_str(), &end, 10);
  if (pidText.empty() || *end != '\0' || pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return std::nullopt;
  if (!OwnServer::Answers(url)) return std::nullopt;
  return url;
}

}  // namespace

std::vector<std::string> OwnServer::Places(const std::string& programFolder, const std::string& path) {
  std::vector<std::string> places;
  if (!programFolder.empty()) {
    const fs::path folder = programFolder;
    for (const char* sibling : {"bin", "sbin", "lib/mergetide"}) {
      places.push_back((folder.parent_path() / sibling / kProgram).lexically_normal().string());
    }
    // A build folder holds the game and the server side by side, with the source tree's note.
    std::error_code ec;
    if (fs::exists(folder / mt::AssetLocator::sourceTreeFile, ec)) places.push_back((folder / kProgram).string());
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find(':', start), path.size());
    const std::string dir = path.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/') places.push_back((fs::path(dir) / kProgram).string());
    start = end + 1;
  }
  return places;
}

std::optional<std::string> OwnServer::FindProgram(const std::string& programFolder, const std::string& path) {
  for (const std::string& place : Places(programFolder, path)) {
    struct stat info{};
    if (::stat(place.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(place.c_str(), X_OK) == 0) return place;
  }
  return std::nullopt;
}

bool OwnServer::Answers(const std::string& url) {
  sockaddr_in address{};
  if (!LoopbackAddress(url, address)) return false;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // A loopback connect is answered at once: taken, or refused.
  const bool taken = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return taken;
}

std::unique_ptr<OwnServer> OwnServer::Start(const std::string& gameDataDir, std::optional<std::uint64_t> seed,
                                            std::string& note) {
  if (Answers(defaultUrl)) {
    note = std::string("a server answers at ") + defaultUrl + ": the game uses it";
    return std::unique_ptr<OwnServer>(new OwnServer(defaultUrl, -1));
  }
  std::error_code ec;
  const fs::path data = fs::absolute(gameDataDir, ec) / "server";
  const std::string addressFile = (data / "address").string();
  if (auto running = RunningServerIn(addressFile)) {
    note = "the game uses the server another game started on this data, at " + *running;
    return std::unique_ptr<OwnServer>(new OwnServer(*running, -1));
  }
  const char* pathVariable = std::getenv("PATH");
  const std::string path = pathVariable ? pathVariable : "";
  auto program = FindProgram(mt::AssetLocator::ProgramFolder(), path);
  if (!program) {
    note = std::string("no server answers at ") + defaultUrl + " and no " + kProgram + " was found; looked in:";
    for (const std::string& place : Places(mt::AssetLocator::ProgramFolder(), path)) note += "\n  " + place;
    note += "\nthe game plays offline (give --server URL, or install " + std::string(kProgram) + ")";
    return nullptr;
  }
  fs::create_directories(data, ec);
  fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace, ec);
  const int port = FreeLoopbackPort();
  if (port == 0) {
    note = "no free loopback port for the game's own server: the game plays offline";
    return nullptr;
  }
  std::vector<std::string> args = {"--no-config",    "--bind",        "127.0.0.1",  "--port",
                                   std::to_string(port), "--data-dir", data.string(), "--address-file",
                                   addressFile,    "--verify-workers", "1",       "--threads",
                                   "16"};
  // A seeded game gets seeded tickets, so a seeded run deals the same pieces every time.
  if (seed) args.insert(args.end(), {"--seed", std::to_string(*seed)});
  const std::string logPath = (data / "server.log").string();
  const pid_t pid = Spawn(*program, args, logPath);
  if (pid <= 0) {
    note = "could not start " + *program + ": the game plays offline";
    return nullptr;
  }
  auto own = std::unique_ptr<OwnServer>(new OwnServer("http://127.0.0.1:" + std::to_string(port), pid));
  own->startedAt = Now();
  note = "the game started its own server, " + *program + ", at " + own->url + " (its log: " + logPath + ")";
  return own;
}

pid_t OwnServer::Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& logPath) {
  // Everything the child needs is made before the fork: between fork and exec only
  // async-signal-safe calls are made.
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv) pointers.push_back(arg.data());
  pointers.push_back(nullptr);
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Ends with the game, however the game ends; gone already if the game died meanwhile.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(1);
    // Its own process group: a terminal's Ctrl-C goes to the game, which stops the server.
    ::setpgid(0, 0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (null >= 0) ::dup2(null, 0);
    if (log >= 0) {
      ::dup2(log, 1);
      ::dup2(log, 2);
    }
    ::close_range(3, ~0U, 0);
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  if (log >= 0) ::close(log);
  if (null >= 0) ::close(null);
  return pid;
}

void OwnServer::WaitUntilReady() const {
  if (pid <= 0) return;
  while (Now() - startedAt < readySeconds) {
    if (Answers(url)) return;
    // It ended (left waitable for the stop): there is nothing to wait for.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

OwnServer::~OwnServer() {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  for (int waited = 0; waited < kStopMillis; waited += 5) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
}

}  // namespace mergetide
