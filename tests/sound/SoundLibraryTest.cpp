#include "sound/SoundLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace mergetide {
namespace {

// The clips are timed by the length they promise before they are made (a headless run never
// makes them): every one must come out exactly that long, and sound.
TEST(SoundLibrary, EveryClipComesOutAsLongAsItPromisedAndIsNotSilent) {
  mt::Log::Clear();
  const auto clips = SoundLibrary::InOrderOfNeed();
  ASSERT_EQ(clips.size(), SoundLibrary::Music().size() + SoundLibrary::Effects().size());
  EXPECT_EQ(clips.front(), SoundLibrary::Music().front());  // the title music first
  for (const auto& clip : clips) {
    SCOPED_TRACE(clip->name());
    const std::size_t promised = clip->frames();
    ASSERT_GT(promised, 0u);
    const std::vector<float>& samples = clip->samples();
    EXPECT_EQ(samples.size(), promised);
    float loudest = 0;
    for (float sample : samples) loudest = std::max(loudest, std::fabs(sample));
    EXPECT_GT(loudest, 0.5f);
  }
  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Error, "cut or padded"));
}

}  // namespace
}  // namespace mergetide
