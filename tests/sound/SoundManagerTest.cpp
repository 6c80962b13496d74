/*
 * Drives a SoundManager through real frames in a small scene of silent clips and reads the results
 * off its audio sources. A test calls StartApp and then LoadSoundScene, and only after both may it
 * use `sound`. Preferences live in the fixture's `dir`, which outlasts an application, so a second
 * StartApp sees what the first one stored. Effect tests take a snapshot of the channels before and
 * after a play to learn which one was started. Waits are counted in frames, about 60 to the
 * second, so 30 frames make a half-second fade.
 */
#include "sound/SoundManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "sound/SoundTestScene.h"
#include "store/PreferenceStore.h"

namespace mergetide {
namespace {

using testing::SoundFixture;
using testing::SoundSceneSetup;

class SoundManagerTest : public SoundFixture {};

TEST_F(SoundManagerTest, FirstRunWritesTheDefaultVolumes) {
  StartApp();
  LoadSoundScene();
  mt::PreferenceStore& store = app->Get<mt::PreferenceStore>();
  ASSERT_TRUE(store.HasKey("BgmVolume"));
  ASSERT_TRUE(store.HasKey("SfxVolume"));
  EXPECT_FLOAT_EQ(store.GetFloat("BgmVolume", -1), 0.6f);
  EXPECT_FLOAT_EQ(store.GetFloat("SfxVolume", -1), 1.0f);

  // They reached the file, too.
  mt::PreferenceStore onDisk(dir.path());
  EXPECT_FLOAT_EQ(onDisk.GetFloat("BgmVolume", -1), 0.6f);
  EXPECT_FLOAT_EQ(onDisk.GetFloat("SfxVolume", -1), 1.0f);

  // The title music starts at the music volume, looping.
  EXPECT_EQ(MusicIndexPlaying(), 0);
  EXPECT_TRUE(sound->bgmPlayer->isPlaying());
  EXPECT_TRUE(sound->bgmPlayer->loop());
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 0.6f);
}

TEST_F(SoundManagerTest, SavedVolumesAreReadOnTheNextStart) {
  StartApp();
  LoadSoundScene();
  // Volumes come in as percent and are kept as fractions: 35 becomes 0.35, 20 becomes 0.2.
  sound->ChangeBgmVolume(35);
  sound->ChangeSfxVolume(20);
  sound->SaveSoundVolume();
  app->RunFrame();
  app.reset();

  StartApp();
  LoadSoundScene();
  EXPECT_FLOAT_EQ(sound->bgmVolume, 0.35f);
  // LoadSoundScene gives the channels 0.9, so the 0.2 found on them below must come from the
  // manager.
  EXPECT_FLOAT_EQ(sound->sfxVolume, 0.2f);
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 0.35f);
  // The stored effects volume reaches every channel at the start, not only once it is changed,
  // and the trace says what the channel played at.
  for (mt::AudioSource* channel : sound->sfxPlayer) EXPECT_FLOAT_EQ(channel->volume(), 0.2f);
  mt::Trace::Capture();
  sound->SfxPlay(Sfx::Confirm);
  EXPECT_NE(mt::Trace::Captured().find(R"("sfx":"Confirm","clip":4,"pitch":1,"channel":0,"volume":0.2})"), std::string::npos)
      << mt::Trace::Captured();
  mt::Trace::Close();
  sound->ChangeSfxVolume(50);
  for (mt::AudioSource* channel : sound->sfxPlayer) EXPECT_FLOAT_EQ(channel->volume(), 0.5f);
}

TEST_F(SoundManagerTest, StoredVolumesOutOfRangeAreClampedAndAWrongTypeFallsBackToTheDefault) {
  {
    // The block ends this store before StartApp opens the same directory, so the application finds
    // finished values.
    mt::PreferenceStore store(dir.path());
    store.SetFloat("BgmVolume", 1.7f);
    store.SetString("SfxVolume", "loud");
    ASSERT_TRUE(store.Save());
  }
  mt::Log::Clear();
  StartApp();
  LoadSoundScene();
  EXPECT_FLOAT_EQ(sound->bgmVolume, 1.0f);
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 1.0f);
  EXPECT_FLOAT_EQ(sound->sfxVolume, 1.0f) << "the default effects volume";
  // StartApp clears the log after making the application, so both warnings were logged while the
  // scene loaded.
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Warning, "'BgmVolume'"));
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Warning, "'SfxVolume'"));
}

TEST_F(SoundManagerTest, ChangingTheMusicVolumeAppliesAtOnceAndIsStoredOnlyBySave) {
  StartApp();
  LoadSoundScene();
  sound->ChangeBgmVolume(35);
  EXPECT_FLOAT_EQ(sound->bgmVolume, 0.35f);
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 0.35f);

  app->RunFrames(5);
  EXPECT_FLOAT_EQ(app->Get<mt::PreferenceStore>().GetFloat("BgmVolume", -1), 0.6f);
  EXPECT_FLOAT_EQ(mt::PreferenceStore(dir.path()).GetFloat("BgmVolume", -1), 0.6f);

  sound->SaveSoundVolume();
  app->RunFrame();
  EXPECT_FLOAT_EQ(app->Get<mt::PreferenceStore>().GetFloat("BgmVolume", -1), 0.35f);
  EXPECT_FLOAT_EQ(mt::PreferenceStore(dir.path()).GetFloat("BgmVolume", -1), 0.35f);
  EXPECT_FLOAT_EQ(mt::PreferenceStore(dir.path()).GetFloat("SfxVolume", -1), 1.0f);
}

TEST_F(SoundManagerTest, GameStartSoundPlaysOnlyForTheMainScene) {
  StartApp();
  LoadSoundScene();
  // Near misses of the name: wrong case, empty and a trailing space must all stay silent, so the
  // match is exact.
  for (const char* name : {"Title", "main", "", "Main "}) {
    SCOPED_TRACE(name);
    std::vector<testing::ChannelState> before = Channels();
    sound->GameStartSound(name);
    EXPECT_EQ(ChangedChannel(before, Channels()), -1);
  }

  std::vector<testing::ChannelState> before = Channels();
  sound->GameStartSound("Main");
  int channel = ChangedChannel(before, Channels());
  // A negative result (-1 for none, -2 for several) would index outside sfxPlayer below, so the
  // test has to stop here.
  ASSERT_GE(channel, 0);
  EXPECT_EQ(EffectIndexOn(channel), 6);
  EXPECT_TRUE(sound->sfxPlayer[static_cast<std::size_t>(channel)]->isPlaying());
}

TEST_F(SoundManagerTest, EachEffectPlaysItsClip) {
  struct Case {
    Sfx effect;
    int clip;
  };
  const Case cases[] = {{Sfx::NextFruits, 3}, {Sfx::Confirm, 4}, {Sfx::Cancel, 5},
                        {Sfx::GameStart, 6}, {Sfx::GameEnd, 7},    {Sfx::Splash, 8}};
  StartApp();
  LoadSoundScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(SfxName(c.effect));
    int channel = PlayEffect(c.effect);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(EffectIndexOn(channel), c.clip);
    // Ten frames, about 0.17 s, outlast the 0.1 s clip, so each case starts with its channels
    // free.
    app->RunFrames(10);
  }
}

TEST_F(SoundManagerTest, EffectsRotateThroughChannelsSkippingThoseStillPlaying) {
  // GameEnd lasts 3 s, Cancel 1 s, everything else 0.1 s.
  SoundSceneSetup setup;
  setup.effectSeconds[7] = 3.0;
  setup.effectSeconds[5] = 1.0;
  struct Step {
    Sfx effect;
    int framesBefore;
    int channel;
  };
  // By the last step 84 frames have gone by, 1.4 s: past the 1 s of the Cancel but well inside the
  // 3 s of the GameEnd, so channel 0 has to be passed over to the end.
  const Step steps[] = {
      {Sfx::GameEnd, 0, 0},   // channel 0 busy for 3 s
      {Sfx::Cancel, 0, 1},    // channel 1 busy for 1 s
      {Sfx::Confirm, 0, 2},
      {Sfx::Confirm, 12, 3},  // 2 has ended; afterwards 0 and 1 are passed over
      {Sfx::Confirm, 12, 2},
      {Sfx::Confirm, 60, 3},  // 1 has ended by now; 0 is passed over
      {Sfx::Confirm, 0, 1},
  };
  StartApp();
  LoadSoundScene(setup);
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    app->RunFrames(step.framesBefore);
    EXPECT_EQ(PlayEffect(step.effect), step.channel);
  }
  // The long effect was never cut off.
  EXPECT_EQ(EffectIndexOn(0), 7);
  EXPECT_TRUE(sound->sfxPlayer[0]->isPlaying());
}

TEST_F(SoundManagerTest, WhenEveryChannelIsBusyTheNextEffectTakesExactlyOne) {
  SoundSceneSetup setup;
  setup.effectSeconds[7] = 3.0;
  StartApp();
  LoadSoundScene(setup);
  // No frame runs between the calls, so each GameEnd finds the earlier ones still playing and
  // moves on one channel.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PlayEffect(Sfx::GameEnd), i);

  // The cursor search ends although no channel is free, and stays on a channel.
  int channel = PlayEffect(Sfx::NextFruits);
  ASSERT_GE(channel, 0);
  EXPECT_GE(sound->sfxCursor, 0);
  EXPECT_LT(sound->sfxCursor, 4);
  EXPECT_EQ(EffectIndexOn(channel), 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(sound->sfxPlayer[static_cast<std::size_t>(i)]->isPlaying());
    if (i != channel) {
      EXPECT_EQ(EffectIndexOn(i), 7);
    }
  }
}

TEST_F(SoundManagerTest, SplashesTakeTwoChannelsAtRandomPitchesAndConfirmResetsThePitch) {
  StartApp();
  LoadSoundScene();
  int first = PlayEffect(Sfx::Splash);
  int second = PlayEffect(Sfx::Splash);
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_NE(first, second);
  float firstPitch = sound->sfxPlayer[static_cast<std::size_t>(first)]->pitch();
  float secondPitch = sound->sfxPlayer[static_cast<std::size_t>(second)]->pitch();
  for (float pitch : {firstPitch, secondPitch}) {
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
  }
  EXPECT_NE(firstPitch, secondPitch);

  // Splash on the other two channels as well, so the Confirm lands on a raised or lowered pitch.
  PlayEffect(Sfx::Splash);
  PlayEffect(Sfx::Splash);
  // Twelve frames let all four splashes end, so the next effect takes the channel under the cursor
  // without skipping any.
  app->RunFrames(12);
  auto& next = *sound->sfxPlayer[static_cast<std::size_t>(sound->sfxCursor)];
  // Without a changed pitch on that channel the reset to 1 below would prove nothing.
  ASSERT_NE(next.pitch(), 1.0f);
  int confirm = PlayEffect(Sfx::Confirm);
  ASSERT_GE(confirm, 0);
  EXPECT_EQ(&next, sound->sfxPlayer[static_cast<std::size_t>(confirm)]);
  EXPECT_EQ(next.pitch(), 1.0f);
  EXPECT_EQ(EffectIndexOn(confirm), 4);
}

TEST_F(SoundManagerTest, SplashPitchesSpreadOverTheirRange) {
  StartApp();
  LoadSoundScene();
  float lowest = 2, highest = 0;
  for (int i = 0; i < 200; ++i) {
    int channel = PlayEffect(Sfx::Splash);
    ASSERT_GE(channel, 0);
    float pitch = sound->sfxPlayer[static_cast<std::size_t>(channel)]->pitch();
    ASSERT_GE(pitch, 0.8f);
    ASSERT_LE(pitch, 1.2f);
    lowest = std::min(lowest, pitch);
    highest = std::max(highest, pitch);
    app->RunFrame();
  }
  // Each outer band is 0.05 of a range 0.4 wide, an eighth. With evenly spread pitches the chance
  // that 200 draws all miss one band is (7/8)^200, about 2.5 in a million million.
  EXPECT_LT(lowest, 0.85f);
  EXPECT_GT(highest, 1.15f);
}

TEST_F(SoundManagerTest, LevelUpPlaysOnlyTheFirstThreeClips) {
  StartApp();
  LoadSoundScene();
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    int channel = PlayEffect(Sfx::LevelUp);
    ASSERT_GE(channel, 0);
    int clip = EffectIndexOn(channel);
    ASSERT_GE(clip, 0);
    ASSERT_LT(clip, 3);
    EXPECT_EQ(sound->sfxPlayer[static_cast<std::size_t>(channel)]->pitch(), 1.0f);
    seen.insert(clip);
    // A 0.1 s clip lasts about six frames, so with one play a frame the four channels fill up and
    // busy ones are restarted. Clip and pitch may then be the same as before; the frame moves the
    // clip's time on, and that is what tells PlayEffect which channel changed.
    app->RunFrame();
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(SoundManagerTest, AnEffectOutsideTheListReplaysTheChannelsClip) {
  StartApp();
  LoadSoundScene();
  ASSERT_EQ(PlayEffect(Sfx::Confirm), 0);
  app->RunFrames(10);
  for (int i = 0; i < 3; ++i) PlayEffect(Sfx::Cancel);
  // With the clips ended, channel 0 goes from stopped to playing, which shows up as a change
  // though its clip and pitch stay the same.
  app->RunFrames(10);
  // Back on channel 0, which still holds the Confirm clip.
  EXPECT_EQ(PlayEffect(static_cast<Sfx>(9)), 0);
  EXPECT_EQ(EffectIndexOn(0), 4);
  EXPECT_TRUE(sound->sfxPlayer[0]->isPlaying());
}

TEST_F(SoundManagerTest, EveryShuffleIsAnOrderOfTheFiveTracks) {
  StartApp();
  LoadSoundScene();
  std::set<std::array<int, 5>> orders;
  for (int i = 0; i < 50; ++i) {
    sound->StartBgm();
    std::array<int, 5> order = sound->bgmPlayListNum;
    orders.insert(order);
    std::sort(order.begin(), order.end());
    ASSERT_EQ(order, (std::array<int, 5>{1, 2, 3, 4, 5}));
  }
  // There are 120 possible orders, and 50 fair shuffles give about 41 different ones, so more than
  // 10 leaves a wide margin.
  EXPECT_GT(orders.size(), 10u);
  EXPECT_TRUE(sound->isPlayingBgmList);
  // A looping track would never end, and the play-list could not move on.
  EXPECT_FALSE(sound->bgmPlayer->loop());
}

TEST_F(SoundManagerTest, PlayListAdvancesAtTheSecondChecksAndWrapsWithoutReshuffling) {
  // Track lengths chosen so that each slot lasts a whole number of 1-second checks.
  SoundSceneSetup setup;
  setup.musicSeconds = {2.0, 0.4, 0.7, 1.3, 1.6, 2.5};
  // Each length rounded up to the next whole second, as a track's end is noticed at a check: 1.3 s
  // holds its slot for 2 s. Entry 0 is the title track, which the list does not contain.
  const int slotSeconds[6] = {0, 1, 1, 2, 2, 3};
  StartApp();
  LoadSoundScene(setup);

  sound->StartBgm();
  const std::array<int, 5> order = sound->bgmPlayListNum;
  const double start = mt::Time::time();
  struct Change {
    double at;
    int track;
  };
  std::vector<Change> changes{{0, MusicIndexPlaying()}};
  EXPECT_TRUE(sound->bgmPlayer->isPlaying());
  // The eighth entry comes after seven slots: all five (9 s) and the first two again (at most 5
  // s), so 20 s is enough, and the limit ends the loop if the list stalls.
  while (changes.size() < 8 && mt::Time::time() - start < 20) {
    app->RunFrame();
    if (MusicIndexPlaying() != changes.back().track) changes.push_back({mt::Time::time() - start, MusicIndexPlaying()});
  }
  ASSERT_EQ(changes.size(), 8u);

  // For the order 3, 1, 5, 2, 4 the changes fall at 0, 2, 3, 6, 7, 9, 11 and 12 s, and entry 5 is
  // track 3 again.
  double expectedAt = 0;
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    int track = order[k % 5];
    EXPECT_EQ(changes[k].track, track);
    // 0.02 s is a little more than one frame, so a change may be seen one frame early or late.
    EXPECT_NEAR(changes[k].at, expectedAt, 0.02);
    expectedAt += slotSeconds[track];
  }
  EXPECT_EQ(sound->bgmPlayListNum, order);
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 0.6f);
}

TEST_F(SoundManagerTest, FadeOutDuringThePlayListFallsLinearlyThenStops) {
  StartApp();
  LoadSoundScene();
  sound->StartBgm();
  app->RunFrames(12);
  ASSERT_TRUE(sound->bgmPlayer->isPlaying());

  sound->BgmFade(false);
  EXPECT_FALSE(sound->bgmFadeIsDone);
  for (int frame = 1; frame < 30; ++frame) {
    app->RunFrame();
    SCOPED_TRACE("frame " + std::to_string(frame));
    ASSERT_NEAR(sound->bgmPlayer->volume(), 0.6f * (1.0f - frame / 30.0f), 1e-4f);
    ASSERT_TRUE(sound->bgmPlayer->isPlaying());
    ASSERT_TRUE(sound->isPlayingBgmList);
  }
  // Frame 30 brings the volume to 0, and one more leaves room for the stop.
  app->RunFrames(2);
  EXPECT_FALSE(sound->bgmPlayer->isPlaying());
  EXPECT_EQ(sound->bgmPlayer->volume(), 0.0f);
  EXPECT_FALSE(sound->isPlayingBgmList);
  EXPECT_FALSE(sound->bgmFadeIsDone);

  // Done half a second after the music stopped, and not before.
  app->RunFrames(26);
  // This is 57 frames after BgmFade; the four that follow bring it to 61, just past the full
  // second of fade and wait.
  EXPECT_FALSE(sound->bgmFadeIsDone);
  app->RunFrames(4);
  EXPECT_TRUE(sound->bgmFadeIsDone);

  // The play-list's last check may start a track, but nothing is heard again.
  for (int i = 0; i < 180; ++i) {
    app->RunFrame();
    ASSERT_EQ(sound->bgmPlayer->volume(), 0.0f);
  }
  EXPECT_FALSE(sound->isPlayingBgmList);
}

TEST_F(SoundManagerTest, FadedTitleMusicRisesToTheMusicVolume) {
  StartApp();
  LoadSoundScene();
  sound->BgmFade(false);
  app->RunFrames(62);
  ASSERT_TRUE(sound->bgmFadeIsDone);
  ASSERT_FALSE(sound->bgmPlayer->isPlaying());
  sound->ChangeBgmVolume(80);

  sound->StartTitleBgm(true);
  EXPECT_EQ(MusicIndexPlaying(), 0);
  EXPECT_TRUE(sound->bgmPlayer->loop());
  EXPECT_TRUE(sound->bgmPlayer->isPlaying());
  // The new volume of 80 percent is where the fade leads, not where it starts.
  EXPECT_EQ(sound->bgmPlayer->volume(), 0.0f);
  EXPECT_FALSE(sound->bgmFadeIsDone);
  app->RunFrames(15);
  EXPECT_NEAR(sound->bgmPlayer->volume(), 0.4f, 1e-4f);
  app->RunFrames(16);
  EXPECT_FLOAT_EQ(sound->bgmPlayer->volume(), 0.8f);
  EXPECT_FALSE(sound->bgmFadeIsDone);
  app->RunFrames(32);
  EXPECT_TRUE(sound->bgmFadeIsDone);
  EXPECT_TRUE(sound->bgmPlayer->isPlaying());
}

TEST_F(SoundManagerTest, FadesHoldStillWhileTimeIsStopped) {
  StartApp();
  LoadSoundScene();
  sound->BgmFade(false);
  app->RunFrames(10);
  const float held = sound->bgmPlayer->volume();
  ASSERT_GT(held, 0.0f);

  mt::Time::SetTimeScale(0);
  app->RunFrames(120);
  EXPECT_EQ(sound->bgmPlayer->volume(), held);
  EXPECT_TRUE(sound->bgmPlayer->isPlaying());
  EXPECT_FALSE(sound->bgmFadeIsDone);

  mt::Time::SetTimeScale(1);
  // With the ten frames before the stop this makes 70, more than the 60 or so the fade and its
  // wait need.
  app->RunFrames(60);
  EXPECT_FALSE(sound->bgmPlayer->isPlaying());
  EXPECT_TRUE(sound->bgmFadeIsDone);
}

TEST_F(SoundManagerTest, AfterTheGameOverFadeNoTrackStartsAndTheRetryFadeStaysSilent) {
  StartApp();
  LoadSoundScene();
  sound->StartBgm();
  app->RunFrames(12);
  const int track = MusicIndexPlaying();

  // Game over: the music fades out, and the play-list's next checks start nothing.
  sound->BgmFade(false);
  for (int frame = 0; frame < 240; ++frame) {
    app->RunFrame();
    // The fade and the stop need up to 31 frames, so frames are checked from the 33rd on.
    if (frame > 31) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      ASSERT_FALSE(sound->bgmPlayer->isPlaying());
      ASSERT_EQ(MusicIndexPlaying(), track);
    }
  }

  // Retry: the scene change fades out again, from the silence the player hears.
  sound->BgmFade(false);
  // A fade that began at the stored 0.6 would be heard at 0.58 on its first frame.
  for (int frame = 0; frame < 60; ++frame) {
    app->RunFrame();
    ASSERT_EQ(sound->bgmPlayer->volume(), 0.0f) << "frame " << frame;
  }
}

TEST_F(SoundManagerTest, EveryFadeStartsFromTheVolumeHeardNow) {
  struct Case {
    const char* name;
    float heard;
    bool fadeIn;
  };
  for (const Case& c : {Case{"out from a half-faded volume", 0.3f, false}, Case{"in from a quiet volume", 0.2f, true}}) {
    SCOPED_TRACE(c.name);
    StartApp();
    LoadSoundScene();
    sound->StartBgm();
    app->RunFrames(3);
    // Set straight on the audio source, so the manager's own bgmVolume stays 0.6 and the two
    // possible starting points can be told apart.
    sound->bgmPlayer->SetVolume(c.heard);
    sound->BgmFade(c.fadeIn);
    float last = c.heard;
    for (int frame = 1; frame <= 30; ++frame) {
      app->RunFrame();
      const float now = sound->bgmPlayer->volume();
      // A line from the heard volume to the target: at frame 15 the fade in from 0.2 reaches 0.4
      // and the fade out from 0.3 reaches 0.15.
      const float expected = c.heard + ((c.fadeIn ? 0.6f : 0.0f) - c.heard) * std::min(frame / 30.0f, 1.0f);
      ASSERT_NEAR(now, expected, 1e-4f) << "frame " << frame;
      ASSERT_TRUE(c.fadeIn ? now >= last : now <= last) << "the volume only moves one way";
      last = now;
    }
    app.reset();
  }
}

}  // namespace
}  // namespace mergetide
