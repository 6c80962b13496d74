/*
 * Checks the trace's line format, its timestamps and when its lines reach the file. Trace is
 * static and shared by the process, so each test opens or captures for itself and closes at the
 * end, and Time::Reset comes first where exact frame and time values are compared. Format tests
 * capture in memory and read the text before closing. Durability tests write real files and read
 * them back while the trace is open, after it closes, or after the writing process has died.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"

#include "core/Time.h"
#include "core/Trace.h"

namespace mt {
namespace {

TEST(TraceTest, WritesOneJsonObjectPerLineWithFrameTimeAndFields) {
  Time::Reset();
  Trace::Capture();
  // One field of each kind: numbers and booleans come out bare, strings quoted, in the order of
  // the calls.
  Trace::Event("merge").Field("level", 3).Field("survivor", "Dongle 4").Field("x", 1.5).Field("held", false);
  // Quotes and line breaks must be escaped, or the event would no longer fit on one line.
  Trace::Event("quote").Field("text", "say \"hi\"\n");
  std::string lines = Trace::Captured();
  Trace::Close();
  EXPECT_EQ(lines,
            "{\"frame\":0,\"time\":0,\"event\":\"merge\",\"level\":3,\"survivor\":\"Dongle 4\",\"x\":1.5,\"held\":false}\n"
            "{\"frame\":0,\"time\":0,\"event\":\"quote\",\"text\":\"say \\\"hi\\\"\\n\"}\n");
}

// Traces a line in every physics step and in every frame.
class StepAndFrameTracer : public Component {
 public:
  void FixedUpdate() override { Trace::Event("step"); }
  void Update() override { Trace::Event("frame"); }
};

// The times of the lines, in order.
std::vector<double> Times(const std::string& lines) {
  std::vector<double> times;
  // The key with its quotes and colon is 7 characters, so the number starts at at + 7; stod stops
  // at the comma after it.
  for (std::size_t at = lines.find("\"time\":"); at != std::string::npos; at = lines.find("\"time\":", at + 1)) {
    times.push_back(std::stod(lines.substr(at + 7)));
  }
  return times;
}

TEST(TraceTest, ALineOfAPhysicsStepCarriesItsFramesTimeSoTimesNeverGoBack) {
  Application app;
  app.scenes().Register("Test", [](Scene& s) { s.CreateObject("tracer")->AddComponent<StepAndFrameTracer>(); });
  app.scenes().LoadScene("Test");
  Trace::Capture();
  // Frames of 1/60 s against steps of 1/50 s: a step's own moment often lies before its frame.
  app.RunFrames(120);
  const std::string lines = Trace::Captured();
  Trace::Close();
  const std::vector<double> times = Times(lines);
  // 120 frames give at most 120 frame lines, and their 2 s give about 100 steps, so passing 200
  // proves that both kinds were traced.
  ASSERT_GT(times.size(), 200u);
  // Equal neighbours count as sorted, which matters because a step and its frame carry the same
  // time.
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << lines;
}

TEST(TraceTest, ATagMarksEveryLineUntilItIsCleared) {
  Time::Reset();
  Trace::Capture();
  // The value goes into the line as it stands, here as the bare JSON literal true, and sits
  // between the event name and its fields.
  Trace::SetTag("watching", "true");
  Trace::Event("merge").Field("level", 3);
  Trace::SetTag("", "");
  Trace::Event("merge").Field("level", 4);
  std::string lines = Trace::Captured();
  Trace::Close();
  EXPECT_EQ(lines,
            "{\"frame\":0,\"time\":0,\"event\":\"merge\",\"watching\":true,\"level\":3}\n"
            "{\"frame\":0,\"time\":0,\"event\":\"merge\",\"level\":4}\n");
}

TEST(TraceTest, NothingIsWrittenWhileClosed) {
  Trace::Close();
  Trace::Event("ignored").Field("a", 1);
  Trace::Capture();
  // An event sent while closed is dropped, not held back for the next capture.
  EXPECT_EQ(Trace::Captured(), "");
  Trace::Close();
}

TEST(TraceTest, AnUnwritableFileIsAClearError) {
  std::string error;
  EXPECT_FALSE(Trace::Open("/nonexistent-dir/trace.jsonl", error));
  EXPECT_NE(error.find("/nonexistent-dir/trace.jsonl"), std::string::npos);
  EXPECT_FALSE(Trace::enabled());
}

// Returns the whole file, or an empty string if it cannot be opened.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process id keeps test processes running side by side from sharing a file.
std::string TracePath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()))).string();
}

TEST(TraceTest, AFullDiskIsAnErrorAtTheLatestWhenTheTraceCloses) {
  std::string error;
  // On Linux this device opens normally and fails each write with "No space left on device", so
  // the error can arise no earlier than the first flush.
  ASSERT_TRUE(Trace::Open("/dev/full", error)) << error;
  Trace::Event("merge").Field("level", 3);
  EXPECT_FALSE(Trace::Close());
  EXPECT_NE(Trace::error().find("/dev/full"), std::string::npos) << Trace::error();
  EXPECT_NE(Trace::error().find("No space"), std::string::npos) << Trace::error();
  // A trace that was written whole says so.
  const std::string path = TracePath("trace-ok");
  ASSERT_TRUE(Trace::Open(path, error));
  Trace::Event("merge");
  EXPECT_TRUE(Trace::Close());
  // The failure of the trace before it must not linger.
  EXPECT_EQ(Trace::error(), "");
  std::filesystem::remove(path);
}

TEST(TraceTest, EachFrameHandsItsLinesToTheSystem) {
  const std::string path = TracePath("trace-frame");
  std::string error;
  ASSERT_TRUE(Trace::Open(path, error));
  {
    Application app;
    app.RunFrame();
    Trace::Event("merge").Field("level", 1);
    // The file is still empty although a frame has passed and an event was sent, so the line is
    // waiting in memory.
    EXPECT_EQ(ReadAll(path), "") << "lines wait for the end of the frame";
    app.RunFrame();
    EXPECT_NE(ReadAll(path).find("\"merge\""), std::string::npos) << "the frame's end flushed them";
  }
  Trace::Close();
  std::filesystem::remove(path);
}

TEST(TraceTest, AProcessThatDiesOfAFatalSignalKeepsTheTailOfItsTrace) {
  for (int signal : {SIGABRT, SIGSEGV}) {
    SCOPED_TRACE(signal);
    // Built before the fork, so parent and child agree on the path although their process ids
    // differ.
    const std::string path = TracePath("trace-crash");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string error;
      // _exit skips exit handlers and stream flushing, which belong to the parent's test run.
      if (!Trace::Open(path, error)) ::_exit(3);
      // Neither a frame's end nor Close follows, so the line can reach the file only through what
      // happens on the signal.
      Trace::Event("last_words").Field("n", 7);
      if (signal == SIGABRT) std::abort();
      std::raise(SIGSEGV);
      ::_exit(4);
    }
    int status = 0;
    // Waits for the child to end, after which the file no longer changes.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any end but a clean exit is accepted here; the file's content decides the rest.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(ReadAll(path).find("\"last_words\",\"n\":7"), std::string::npos) << ReadAll(path);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace mt
