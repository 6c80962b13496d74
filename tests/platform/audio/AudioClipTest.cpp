#include "audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/Log.h"

namespace mt {
namespace {

TEST(AudioClip, ALazyClipKnowsItsLengthAndIsMadeOnceWhoeverAsksFirst) {
  std::atomic<int> made{0};
  auto clip = AudioClip::CreateLazy("lazy", 2, 1000, 500, [&made] {
    ++made;
    return std::vector<float>(1000, 0.25f);
  });
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);
  EXPECT_EQ(clip->frames(), 500u);
  EXPECT_FALSE(clip->ready());
  EXPECT_EQ(made, 0);

  // Eight threads ask at once: one makes, the others wait for it and see the same samples.
  std::vector<std::thread> askers;
  std::vector<const float*> seen(8, nullptr);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    askers.emplace_back([&, i] { seen[i] = clip->samples().data(); });
  }
  for (std::thread& asker : askers) asker.join();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(clip->ready());
  for (const float* data : seen) EXPECT_EQ(data, clip->samples().data());
  EXPECT_EQ(clip->samples().size(), 1000u);
  EXPECT_FLOAT_EQ(clip->samples().back(), 0.25f);
}

struct WrongLengthCase {
  std::size_t madeSamples;
  float lastSample;  // after the repair
};

class AudioClipWrongLength : public ::testing::TestWithParam<WrongLengthCase> {};

// The length the game counted on (a sound's end decides which channel the next effect takes)
// stays the truth: a maker that gives another length is cut or padded to it, and says so.
TEST_P(AudioClipWrongLength, IsCutOrPaddedToThePromisedLength) {
  Log::Clear();
  const WrongLengthCase c = GetParam();
  auto clip = AudioClip::CreateLazy("wrong", 1, 100, 10, [&c] { return std::vector<float>(c.madeSamples, 1.0f); });
  EXPECT_EQ(clip->samples().size(), 10u);
  EXPECT_EQ(clip->frames(), 10u);
  EXPECT_FLOAT_EQ(clip->samples().back(), c.lastSample);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "'wrong': made"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioClipWrongLength,
                         ::testing::Values(WrongLengthCase{4, 0.0f}, WrongLengthCase{25, 1.0f},
                                           WrongLengthCase{0, 0.0f}));

}  // namespace
}  // namespace mt
