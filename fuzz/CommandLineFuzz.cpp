// The command line; the input is the arguments parted by NUL bytes. Rule: anything Parse
// accepts is in range (a screen of 1..8192 pixels a side, times finite and within the
// longest run, a safe area on the screen, no empty path), and parsing it again agrees.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "app/CommandLine.h"

using mergetide::CommandLine;

namespace {

void CheckInRange(const CommandLine& line) {
  FUZZ_CHECK(line.width >= 1 && line.width <= 8192 && line.height >= 1 && line.height <= 8192);
  if (line.frames) FUZZ_CHECK(*line.frames >= 1 && *line.frames <= CommandLine::kMostFrames);
  if (line.seconds) FUZZ_CHECK(std::isfinite(*line.seconds) && *line.seconds > 0 && *line.seconds <= CommandLine::kLongestRun);
  if (line.screenshotAt) {
    FUZZ_CHECK(std::isfinite(*line.screenshotAt) && *line.screenshotAt >= 0 &&
               *line.screenshotAt <= CommandLine::kLongestRun);
  }
  FUZZ_CHECK(line.screenshotPath.empty() == !line.screenshotAt.has_value());
  if (line.safeArea) {
    const auto& a = *line.safeArea;
    for (float v : a) FUZZ_CHECK(std::isfinite(v));
    FUZZ_CHECK(a[0] >= 0 && a[1] >= 0 && a[2] > 0 && a[3] > 0);
    FUZZ_CHECK(a[0] + a[2] <= line.width + 0.01f && a[1] + a[3] <= line.height + 0.01f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() <= 64; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  std::string error;
  auto line = CommandLine::Parse(args, error);
  if (!line) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  CheckInRange(*line);
  auto again = CommandLine::Parse(args, error);
  FUZZ_CHECK(again && again->width == line->width && again->height == line->height &&
             again->seconds == line->seconds && again->safeArea == line->safeArea);
  return 0;
}
