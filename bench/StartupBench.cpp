// Start-up, whole process: from the spawn of `mergetide` to its first frame (the end of frame 1,
// when the game hands over its first trace lines) and to its exit, against a start that does
// nothing (`--version`). Medians of many runs. A window's start is measured on one core against
// its floor, the headless start of the same scene on that core, run in turn with it:
// `ratio_to_headless` is the one to watch (the goal is 3 at most). With MERGETIDE_BASE_BINARY
// naming another build of the game (with its assets/ beside it), every run of ours is paired
// with one of that build, taken in turn, so both see the same machine and the ratio is
// measured in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StartupProbe.h"
#include "VirtualDisplay.h"

namespace {

namespace fs = std::filesystem;
using benchmark_support::StartupProbe;
using benchmark_support::StartupSample;
using benchmark_support::VirtualDisplay;

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The medians of one program's runs, in milliseconds.
struct Medians {
  std::vector<double> firstFrame, exit, cpu;
  void Add(const StartupSample& sample) {
    firstFrame.push_back(sample.firstFrameSeconds * 1e3);
    exit.push_back(sample.exitSeconds * 1e3);
    cpu.push_back(sample.cpuSeconds * 1e3);
  }
  void Report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "first_frame_ms"] = Median(firstFrame);
    state.counters[prefix + "exit_ms"] = Median(exit);
    state.counters[prefix + "cpu_ms"] = Median(cpu);
  }
};

// One way of starting the game.
struct StartCase {
  std::vector<std::string> arguments;  // after the data dir and server, which every run gets
  bool window = false;                 // needs a display
  bool traced = true;                  // writes a trace (so its first frame can be seen)
  bool oneCore = false;                // the game runs on one core only
  std::vector<std::string> floor;      // when not empty: the floor's arguments, run in turn with it
};

void RunStartCase(benchmark::State& state, const StartCase& start) {
  std::unique_ptr<VirtualDisplay> display;
  std::vector<std::string> environment;
  if (start.window) {
    display = std::make_unique<VirtualDisplay>();
    if (!display->ready()) {
      state.SkipWithError(display->error().c_str());
      return;
    }
    environment.push_back(display->environmentEntry());
  }
  const fs::path data = fs::temp_directory_path() / ("mergetide-startup-" + std::to_string(::getpid()));
  // Nothing answers on port 9: the title's network calls fail at once, as offline.
  auto argumentsOf = [&](const std::vector<std::string>& own) {
    std::vector<std::string> args = {"--data-dir", data.string(), "--server", "http://127.0.0.1:9"};
    if (start.traced) args.insert(args.end(), {"--trace", StartupProbe::tracePath});
    args.insert(args.end(), own.begin(), own.end());
    return args;
  };
  const std::vector<std::string> args = argumentsOf(start.arguments);
  auto probeOf = [&](const char* binary, const std::vector<std::string>& arguments) {
    auto probe = std::make_unique<StartupProbe>(binary, arguments, environment);
    if (start.oneCore) probe->PinToOneCore();
    return probe;
  };

  const std::unique_ptr<StartupProbe> ours = probeOf(MERGETIDE_BINARY, args);
  const char* baseBinary = std::getenv("MERGETIDE_BASE_BINARY");
  std::unique_ptr<StartupProbe> base;
  if (baseBinary && *baseBinary) base = probeOf(baseBinary, args);
  std::unique_ptr<StartupProbe> floor;
  if (!start.floor.empty()) floor = probeOf(MERGETIDE_BINARY, argumentsOf(start.floor));

  // A first run of each makes the data dir's files and warms the page cache; it is not counted.
  for (StartupProbe* probe : {ours.get(), base.get(), floor.get()}) {
    if (probe) probe->Run();
  }
  Medians oursMedians, baseMedians, floorMedians;
  // One run of `probe` into `medians`; false (and the benchmark skipped) when it failed.
  auto runInto = [&state](const StartupProbe& probe, Medians& medians, const char* failure) {
    const StartupSample sample = probe.Run();
    if (!sample.ok) state.SkipWithError(failure);
    if (sample.ok) medians.Add(sample);
    return sample;
  };
  for (auto _ : state) {
    const StartupSample sample = runInto(*ours, oursMedians, "the game did not start and exit cleanly");
    if (!sample.ok) break;
    state.SetIterationTime(sample.firstFrameSeconds);
    if (base && !runInto(*base, baseMedians, "the base build did not start and exit cleanly").ok) break;
    if (floor && !runInto(*floor, floorMedians, "the floor's run did not start and exit cleanly").ok) break;
  }
  oursMedians.Report(state, "");
  if (base) {
    baseMedians.Report(state, "base_");
    state.counters["speedup"] = Median(baseMedians.firstFrame) / std::max(1e-9, Median(oursMedians.firstFrame));
  }
  if (floor) {
    floorMedians.Report(state, "headless_");
    state.counters["ratio_to_headless"] =
        Median(oursMedians.firstFrame) / std::max(1e-9, Median(floorMedians.firstFrame));
  }
  fs::remove_all(data);
}

constexpr int kRuns = 41;

// The process doing nothing but load: `--version`.
void BM_StartDoingNothing(benchmark::State& state) { RunStartCase(state, {{"--version"}, false, false, false, {}}); }
BENCHMARK(BM_StartDoingNothing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// Headless to the title's first frame.
void BM_StartHeadlessTitle(benchmark::State& state) {
  RunStartCase(state, {{"--headless", "--frames", "1"}, false, true, false, {}});
}
BENCHMARK(BM_StartHeadlessTitle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// Headless to the first frame of "Main".
void BM_StartHeadlessMain(benchmark::State& state) {
  RunStartCase(state, {{"--headless", "--frames", "1", "--scene", "Main"}, false, true, false, {}});
}
BENCHMARK(BM_StartHeadlessMain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// In a window (Xvfb, 540x1200) to the title's first frame, drawn and presented, on one core;
// the floor is the headless start to the same frame on that core.
void BM_StartWindowTitle(benchmark::State& state) {
  RunStartCase(state, {{"--frames", "1"}, true, true, true, {"--headless", "--frames", "1"}});
}
BENCHMARK(BM_StartWindowTitle)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

// In a window to the first frame of "Main", on one core, against its headless start there.
void BM_StartWindowMain(benchmark::State& state) {
  RunStartCase(state, {{"--frames", "1", "--scene", "Main"},
                       true,
                       true,
                       true,
                       {"--headless", "--frames", "1", "--scene", "Main"}});
}
BENCHMARK(BM_StartWindowMain)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

}  // namespace
