/*
 * Drives a clock whose time is the text of a file, in seconds, rewritten by the test between
 * calls. Read gives the file's time, or nothing when the text is not a time, while Now falls back
 * on the last time it got.
 */
#include "server/core/FileClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"

namespace mtserver {
namespace {

TEST(FileClock, ReadsWholeAndDecimalSecondsAndRefusesAnythingElse) {
  TempDir dir;
  const std::string path = dir / "now";
  FileClock clock(path);
  EXPECT_FALSE(clock.Read()) << "no file yet";
  struct Case {
    const char* text;
    std::optional<Micros> micros;
  };
  // Six decimals are the finest step, one microsecond, so a seventh is refused and not rounded.
  // 9999999999999 seconds would be about 10^19 microseconds, more than a signed 64-bit count
  // holds.
  for (const Case& c : {Case{"1767225600", 1'767'225'600'000'000}, Case{"1767225600.25\n", 1'767'225'600'250'000},
                        Case{"0", 0}, Case{"3.000001", 3'000'001}, Case{"", std::nullopt}, Case{"-5", std::nullopt},
                        Case{"12x", std::nullopt}, Case{" 12", std::nullopt}, Case{"1.2.3", std::nullopt},
                        Case{"1.0000001", std::nullopt}, Case{"9999999999999", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // Read opens it.
    std::ofstream(path, std::ios::trunc) << c.text;
    EXPECT_EQ(clock.Read(), c.micros);
  }
}

TEST(FileClock, MovesWhenTheFileIsWrittenAndHoldsWhileItHoldsNoTime) {
  TempDir dir;
  const std::string path = dir / "now";
  FileClock clock(path);
  std::ofstream(path, std::ios::trunc) << "100";
  EXPECT_EQ(clock.Now(), 100'000'000);
  EXPECT_EQ(clock.Now(), 100'000'000) << "it does not run by itself";
  std::ofstream(path, std::ios::trunc) << "102.5";
  EXPECT_EQ(clock.Now(), 102'500'000);
  std::ofstream(path, std::ios::trunc);  // caught half-way through a rewrite
  EXPECT_EQ(clock.Now(), 102'500'000);
}

}  // namespace
}  // namespace mtserver
