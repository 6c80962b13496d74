#include "support/ChildProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mttest {
namespace {

using namespace std::chrono_literals;

// Running, not only a zombie waiting to be reaped by whoever adopted it.
bool Alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t after = text.rfind(')');
  return after != std::string::npos && after + 2 < text.size() && text[after + 2] != 'Z';
}

// Waits up to 10 s for every one of `pids` to be gone.
bool AllGone(const std::vector<pid_t>& pids) {
  for (int i = 0; i < 1000; ++i) {
    bool any = false;
    for (pid_t pid : pids) any = any || Alive(pid);
    if (!any) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// The ids a shell wrote to `path` ("$$ $!": itself and the sleep it left in the background).
std::vector<pid_t> IdsIn(const std::string& path) {
  std::vector<pid_t> ids;
  for (int i = 0; i < 1000 && ids.size() < 2; ++i) {
    ids.clear();
    std::ifstream in(path);
    pid_t id = 0;
    while (in >> id) ids.push_back(id);
    if (ids.size() < 2) std::this_thread::sleep_for(10ms);
  }
  return ids;
}

class ChildProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mergetide-child-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  // A shell that leaves a sleep behind it, writes both ids, then waits for the sleep.
  std::string Leaver() const { return "sleep 60 & echo $$ $! > '" + dir + "/ids.tmp' && mv '" + dir + "/ids.tmp' '" + dir + "/ids' && wait"; }

  std::string dir;
};

TEST_F(ChildProcessTest, TheStatusOutputDirectoryAndEnvironmentAreThoseAsked) {
  ChildProcess::Options options = ChildProcess::Shell("pwd; echo \"$CHILD_WORD\"; echo oops >&2; exit 7");
  options.directory = dir;
  options.environment = {"CHILD_WORD=tide"};
  options.stdoutPath = dir + "/out.log";
  options.stderrPath = dir + "/err.log";
  ChildProcess child(options);
  std::optional<int> status = child.Wait(30s);
  ASSERT_TRUE(status);
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 7);
  std::stringstream out, err;
  out << std::ifstream(dir + "/out.log").rdbuf();
  err << std::ifstream(dir + "/err.log").rdbuf();
  EXPECT_EQ(out.str(), dir + "\ntide\n");
  EXPECT_EQ(err.str(), "oops\n");
  // A program killed by a signal says so.
  EXPECT_EQ(RunCommand("kill -TERM $$"), SIGTERM);
  EXPECT_EQ(RunCommand("exit 3") >> 8, 3);
}

// What a program left running stays while the test looks (a test may check that it goes by
// itself), and goes with the ChildProcess.
TEST_F(ChildProcessTest, WhatAProgramLeftRunningGoesWithItsChildProcess) {
  std::vector<pid_t> ids;
  {
    ChildProcess child(ChildProcess::Shell(Leaver() + " & sleep 0.2; kill -9 $$"));
    std::optional<int> status = child.Wait(30s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL);
    ids = IdsIn(dir + "/ids");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(Alive(ids[1])) << "the background sleep was killed with the shell that started it";
  }
  EXPECT_TRUE(AllGone(ids)) << "the shell's background sleep outlived its ChildProcess";
}

TEST_F(ChildProcessTest, ARunOverItsTimeIsKilledWithEverythingItStarted) {
  const auto start = std::chrono::steady_clock::now();
  const int status = RunCommand(Leaver(), 1s);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "it waited for the sleep";
  std::vector<pid_t> ids = IdsIn(dir + "/ids");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_TRUE(AllGone(ids));
}

// The test process crashes (here a forked copy of it, which then dies of SIGSEGV, or of
// SIGKILL as ctest's time limit sends): what it started goes too.
TEST_F(ChildProcessTest, WhenTheTestProcessDiesItsChildrenAndTheirsDieToo) {
  for (int signal : {SIGSEGV, SIGKILL}) {
    SCOPED_TRACE(signal);
    std::remove((dir + "/ids").c_str());
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
      ChildProcess* child = new ChildProcess(ChildProcess::Shell(Leaver()));
      (void)child;
      IdsIn(dir + "/ids");
      ::signal(signal, SIG_DFL);
      ::kill(::getpid(), signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(test, &status, 0), test);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal);
    std::vector<pid_t> ids = IdsIn(dir + "/ids");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE(AllGone(ids)) << "a child outlived the test process";
  }
}

}  // namespace
}  // namespace mttest
