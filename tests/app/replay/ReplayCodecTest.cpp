/*
 * Checks the replay byte format from both sides: a replay encoded and decoded again equals the
 * original, and bytes that are damaged or carry impossible values are refused with a message
 * naming the reason. Sample supplies the replay the tests start from; they then alter either its
 * encoded bytes or its fields. Altered bytes meet the checks on form, altered fields the checks on
 * range.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/replay/ReplayCodec.h"

namespace mergetide {
namespace {

// A replay with every kind of frame: the window's microsecond steps, a raw step, moves,
// holds, buttons held and pressed, a lost focus.
Replay Sample() {
  Replay replay;
  replay.buildId = "test build";
  replay.width = 720;
  replay.height = 1280;
  replay.safeArea = {0, 40.5f, 720, 1200};
  replay.random = {0x1234567890abcdefULL, 0xfedcba0987654321ULL | 1};
  replay.clock = {1234, 20.5, 21.25, 20.48, 0.0125, 1};
  replay.preferences = {{"BgmVolume", 0.75f}, {"Language", std::string("ko")}, {"Vibrations", 1}};
  replay.securePreferences = {{"MaxScore", 4321}};
  replay.effectChannel = 3;
  replay.score = 987;
  replay.leadIn = 2;
  for (int i = 0; i < 300; ++i) {
    ReplayFrame frame;
    // Frames 0, 7, 14 and so on last 1/60 s, which is no whole number of microseconds. The others
    // are whole microseconds: frame 1 gets 16000 + 37 = 16037, or 0.016037 s. Both kinds have to
    // come back exactly.
    frame.seconds = i % 7 == 0 ? 1.0 / 60.0 : (16000 + (i * 37) % 1500) / 1e6;
    frame.pointer = {100.25f + static_cast<float>(i % 40), 600.0f - static_cast<float>(i) * 0.5f};
    frame.held = (i / 10) % 2 == 1;
    frame.focusLost = i == 150;
    if (i >= 200 && i < 210) frame.buttonsHeld = {"Cancel"};
    if (i == 200) frame.buttonsPressed = {"Cancel"};
    replay.frames.push_back(frame);
  }
  return replay;
}

TEST(ReplayCodec, EveryFieldAndFrameComesBackAsItWent) {
  const Replay replay = Sample();
  Replay read;
  std::string problem;
  ASSERT_TRUE(ReplayCodec::Decode(ReplayCodec::Encode(replay), read, problem)) << problem;
  EXPECT_EQ(read, replay);
  EXPECT_EQ(ReplayCodec::PeekBuildId(ReplayCodec::Encode(replay)), "test build");
}

TEST(ReplayCodec, StillFramesCostAlmostNothing) {
  Replay replay = Sample();
  replay.frames.assign(36000, replay.frames.front());  // ten minutes at 60 frames a second, nothing moving
  // 36000 frames in under 1000 bytes leaves less than a byte for 36 frames, so equal frames have
  // to be stored as a run, not one by one.
  EXPECT_LT(ReplayCodec::Encode(replay).size(), 1000u);
}

TEST(ReplayCodec, DamageIsRefusedWithWhatIsWrong) {
  const std::string good = ReplayCodec::Encode(Sample());
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  std::string flipped = good;
  // One bit in the middle changes and the length stays, so the checksum has to speak up before any
  // complaint about the values.
  flipped[flipped.size() / 2] ^= 0x10;
  std::string magic = good;
  magic[0] = 'X';
  const Case cases[] = {
      {"empty", "", "not a replay"},
      {"another kind of file", magic, "not a replay"},
      {"one byte changed", flipped, "checksum"},
      {"cut off", good.substr(0, good.size() - 9), "cut off"},
      {"bytes added", good + "x", "after the checksum"},
  };
  for (const Case& c : cases) {
    Replay read;
    std::string problem;
    EXPECT_FALSE(ReplayCodec::Decode(c.bytes, read, problem)) << c.name;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.name << ": " << problem;
  }
}

TEST(ReplayCodec, ValuesOutOfRangeAreRefusedEvenWithAGoodChecksum) {
  struct Case {
    const char* name;
    void (*spoil)(Replay&);
  };
  // 1e300 and 1e30f are finite, so a test for infinity alone would let them through. A lead-in of
  // 301 is one more than Sample's 300 frames.
  const Case cases[] = {
      {"no screen", [](Replay& r) { r.width = 0; }},
      {"a huge screen", [](Replay& r) { r.height = 9000; }},
      {"an empty safe area", [](Replay& r) { r.safeArea.width = 0; }},
      {"a negative time step", [](Replay& r) { r.frames[5].seconds = -0.5; }},
      {"an endless time step", [](Replay& r) { r.frames[5].seconds = 1e300; }},
      {"a pointer at infinity", [](Replay& r) { r.frames[9].pointer.x = 1e30f; }},
      {"no lead-in", [](Replay& r) { r.leadIn = 0; }},
      {"a lead-in longer than the game", [](Replay& r) { r.leadIn = 301; }},
      {"a negative score", [](Replay& r) { r.score = -1; }},
  };
  for (const Case& c : cases) {
    Replay replay = Sample();
    c.spoil(replay);
    Replay read;
    std::string problem;
    // Encode writes the spoiled value with a checksum that fits it, so Decode gets as far as its
    // range checks.
    EXPECT_FALSE(ReplayCodec::Decode(ReplayCodec::Encode(replay), read, problem)) << c.name;
    EXPECT_NE(problem.find("the replay holds"), std::string::npos) << c.name << ": " << problem;
  }
}

}  // namespace
}  // namespace mergetide
