/*
 * Takes the display named in the environment, or spawns Xvfb as a child and reads the number it
 * chose back through a pipe. The constructor ends with either a name or an error text, and only a
 * recorded child pid gives the destructor work to do.
 */
#include "VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

extern char** environ;

namespace benchmark_support {

VirtualDisplay::VirtualDisplay() {
  if (const char* display = std::getenv("DISPLAY"); display && *display) {
    name_ = display;
    return;
  }
  // Xvfb picks a free display number itself and writes it to the descriptor it is given.
  int number[2];
  if (::pipe(number) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  std::vector<std::string> args = {"Xvfb", "-displayfd", "4", "-screen", "0", "600x1300x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The 4 must match the -displayfd argument above.
  posix_spawn_file_actions_adddup2(&actions, number[1], 4);
  const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(number[1]);
  if (spawned != 0) {
    ::close(number[0]);
    // Zero tells the destructor there is no child to signal or wait for.
    server_ = 0;
    error_ = "no DISPLAY, and Xvfb could not be started (install xvfb)";
    return;
  }
  std::string digits;
  pollfd wait{number[0], POLLIN, 0};
  char c = 0;
  // Up to 10 s for the server to come up and name its display.
  while (::poll(&wait, 1, 10000) > 0 && ::read(number[0], &c, 1) == 1 && c != '\n') digits += c;
  ::close(number[0]);
  // Nothing arrived before the timeout or the pipe's end; server_ stays set, so the destructor
  // still stops the child.
  if (digits.empty()) {
    error_ = "Xvfb did not say which display it opened";
    return;
  }
  name_ = ":" + digits;
}

VirtualDisplay::~VirtualDisplay() {
  // Also guards kill, which given pid 0 would signal this process's whole group.
  if (server_ <= 0) return;
  ::kill(server_, SIGTERM);
  int status = 0;
  ::waitpid(server_, &status, 0);
}

}  // namespace benchmark_support
