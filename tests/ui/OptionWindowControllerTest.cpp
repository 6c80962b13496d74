/*
 * Drives the options window through taps and direct calls, then reads back captions, live volumes,
 * the preference store and the captured trace. Start() from OptionsScene has to come first in each
 * fixture test, since it builds the app and sets the controller that the helpers use. A rule that
 * runs through the tests is that volumes and vibration act at once but reach the store only when
 * the window closes. The last test needs no scene and checks the caption text alone.
 */
#include "ui/OptionWindowController.h"

#include <gtest/gtest.h>

#include "audio/AudioSource.h"
#include "gui/Slider.h"
#include "services/HapticPlayer.h"
#include "sound/SoundManager.h"
#include "sound/SoundVolumeSlider.h"
#include "store/PreferenceStore.h"
#include "ui/LeaderboardView.h"
#include "ui/OptionsScene.h"

namespace mergetide {
namespace {

class OptionWindowControllerTest : public testing::OptionsScene {
 protected:
  // Looks the sliders up through controller on each call, because a second Start() or scene load
  // replaces the controller and a kept reference would dangle.
  SoundVolumeSlider& Sliders() { return *controller->volumeSliders; }
  mt::PreferenceStore& Store() { return app->Get<mt::PreferenceStore>(); }
};

TEST_F(OptionWindowControllerTest, TheSlidersShowTheStoredVolumesWithTheirWords) {
  Start();
  // Written after the scene has loaded, so the 25% below shows that Open() reads the store again
  // instead of using volumes taken at load.
  Store().SetFloat("SfxVolume", 0.25f);
  controller->Open();
  app->RunFrame();
  EXPECT_TRUE(controller->isOpen());
  // The test never writes BgmVolume, so 60 is what a new data dir gives: a volume of 0.6 on the
  // slider's scale of 0 to 100.
  EXPECT_EQ(Sliders().bgmSlider->value(), 60.0f);
  EXPECT_EQ(TextOf("BgmVolumeText"), "Music 60%");
  EXPECT_EQ(TextOf("SfxVolumeText"), "Sound Effects 25%");
  EXPECT_FLOAT_EQ(SoundManager::instance->sfxVolume, 0.25f) << "the stored volume reached the effects";

  // Dragging changes the live volume and the caption at once; the store waits for the close.
  TapAt(PointOn("SfxSlider Handle Slide Area", 0.8f));
  EXPECT_EQ(Sliders().sfxSlider->value(), 80.0f);
  EXPECT_EQ(TextOf("SfxVolumeText"), "Sound Effects 80%");
  EXPECT_FLOAT_EQ(SoundManager::instance->sfxVolume, 0.8f);
  for (mt::AudioSource* channel : SoundManager::instance->sfxPlayer) EXPECT_FLOAT_EQ(channel->volume(), 0.8f);
  // The store still holds the old 0.25 while the live volume is 0.8. The -1 lies outside the range
  // of volumes, so a missing key can't pass for a stored one.
  EXPECT_FLOAT_EQ(Store().GetFloat("SfxVolume", -1), 0.25f);
  EXPECT_NE(mt::Trace::Captured().find(R"("event":"volume_changed","which":"sfx","percent":80)"), std::string::npos)
      << mt::Trace::Captured();

  Tap("OptionCloseBtn");
  EXPECT_FALSE(controller->isOpen());
  EXPECT_FLOAT_EQ(Store().GetFloat("SfxVolume", -1), 0.8f);
  // The close writes the music volume too, although its slider was never moved.
  EXPECT_FLOAT_EQ(Store().GetFloat("BgmVolume", -1), 0.6f);
  EXPECT_EQ(TraceCount("options_opened"), 1);
  EXPECT_EQ(TraceCount("options_closed"), 1);
}

TEST_F(OptionWindowControllerTest, CaptionsFollowALanguageSwitchAtOnceAndSceneLabelsAtTheNextLoad) {
  Start();
  GameTexts::SetCurrent(Language::Korean);
  // Loading the scene again runs the registered builder once more, which points words and
  // controller at the new objects. Without this load continueText would not take the Korean set
  // just above.
  app->scenes().LoadScene(sceneName);
  app->RunFrames(3);
  EXPECT_EQ(words->continueText->text(), "계속하기");

  controller->Open();
  app->RunFrame();
  EXPECT_EQ(TextOf("BgmVolumeText"), "배경음 60%");
  EXPECT_EQ(TextOf("OptionTitle"), "설정");
  int raised = 0;
  EventManager::instance->changeLanguage.AddListener([&] { ++raised; });

  Tap("Language US");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GameTexts::Current(), Language::English);
  EXPECT_EQ(TextOf("BgmVolumeText"), "Music 60%");
  EXPECT_EQ(TextOf("SfxVolumeText"), "Sound Effects 100%");
  EXPECT_EQ(TextOf("OptionTitle"), "Options");
  EXPECT_EQ(TextOf("OptionCloseBtn"), "Close");
  EXPECT_EQ(words->continueText->text(), "계속하기") << "LanguageManager labels wait for the next load";
  EXPECT_EQ(app->Get<mt::HapticPlayer>().lastPlayed(), mt::HapticPreset::LightImpact);
  EXPECT_NE(mt::Trace::Captured().find(R"("event":"language_changed","code":"US","language":"English")"),
            std::string::npos);

  // The choice survives a restart, and the scene's labels take it.
  Start();
  // The Start() above built a new application on the same data dir, so English can only have come
  // through what the first run left there.
  EXPECT_EQ(GameTexts::Current(), Language::English);
  EXPECT_EQ(words->continueText->text(), "Resume");
}

TEST_F(OptionWindowControllerTest, AnUnknownCodeRaisesChangeLanguageAndKeepsTheLanguage) {
  Start();
  GameTexts::SetCurrent(Language::German);
  controller->Open();
  int raised = 0;
  EventManager::instance->changeLanguage.AddListener([&] { ++raised; });
  controller->ChangeLanguage("XX");
  // The event is raised even though the code matches no language, so a listener can't take a raise
  // as proof that the language changed.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GameTexts::Current(), Language::German);
  EXPECT_EQ(TextOf("BgmVolumeText"), "Musik 60%");
}

TEST_F(OptionWindowControllerTest, ShowingAndHidingAttachesEachListenerExactlyOnce) {
  Start();
  mt::Event<>& changeLanguage = EventManager::instance->changeLanguage;
  // Other objects in the scene may listen to this event as well, so the window's own listener is
  // counted against this starting number.
  const std::size_t before = changeLanguage.ListenerCount();
  // Several rounds are needed because a listener left behind by Close() would show only as a count
  // that grows from one round to the next.
  for (int round = 0; round < 3; ++round) {
    controller->Open();
    controller->Open();  // a second open while open changes nothing
    app->RunFrame();
    EXPECT_EQ(Sliders().bgmSlider->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(Sliders().sfxSlider->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(changeLanguage.ListenerCount(), before + 1);
    controller->Close();
    app->RunFrame();
    EXPECT_EQ(Sliders().bgmSlider->onValueChanged.ListenerCount(), 0u);
    EXPECT_EQ(changeLanguage.ListenerCount(), before);
  }
  // Open() ran six times, but the second call of each round found the window open and traced
  // nothing.
  EXPECT_EQ(TraceCount("options_opened"), 3);
}

TEST_F(OptionWindowControllerTest, TheVibrationSwitchIsStoredOnlyWhenTheWindowCloses) {
  Start();
  mt::HapticPlayer& haptics = app->Get<mt::HapticPlayer>();
  // Starting from a stored 1 gives the later checks their meaning: a 1 after switching off shows
  // that nothing has been written yet.
  ASSERT_EQ(Store().GetInt("Vibrations", -1), 1);
  int closes = 0;
  EventManager::instance->optionClose.AddListener([&] { ++closes; });
  controller->Open();
  app->RunFrame();

  Tap("VibrationSwitch");
  EXPECT_FALSE(haptics.enabled());
  EXPECT_EQ(Store().GetInt("Vibrations", -1), 1);
  const int played = haptics.playedCount();
  // The row toggles the setting just as the switch does, so this tap turns vibration on again.
  Tap("VibrationRow");
  EXPECT_TRUE(haptics.enabled());
  EXPECT_EQ(haptics.playedCount(), played + 1) << "turning it on plays a sample";
  EXPECT_EQ(haptics.lastPlayed(), mt::HapticPreset::Success);
  Tap("VibrationSwitch");
  EXPECT_EQ(Store().GetInt("Vibrations", -1), 1);
  EXPECT_EQ(closes, 0);

  controller->Close();
  // The three taps went off, on, off, so the close stores the last state, 0.
  EXPECT_EQ(Store().GetInt("Vibrations", -1), 0);
  EXPECT_EQ(closes, 1);
  // The trace counts each toggle, three in all, while the store was written with the final state
  // alone.
  EXPECT_EQ(TraceCount("vibrations_changed"), 3);
  controller->Close();  // closing a closed window stores and raises nothing more
  EXPECT_EQ(closes, 1);
}

TEST_F(OptionWindowControllerTest, ViewRankingOpensTheLeaderboardViewAndCreditsHaveAWayBack) {
  Start();
  controller->Open();
  app->RunFrame();
  Tap("ViewRankBtn");
  auto views = mt::GameObject::FindObjectsOfType<LeaderboardView>();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_TRUE(views[0]->isOpen());
  EXPECT_EQ(TextOf("LeaderboardMessage"), "Can't connect to the leaderboard");
  Tap("LeaderboardCloseBtn");
  EXPECT_FALSE(views[0]->isOpen());
  EXPECT_TRUE(controller->isOpen());

  Tap("CreditBtn");
  EXPECT_FALSE(controller->optionsPanel->gameObject().activeSelf());
  EXPECT_TRUE(controller->creditsPanel->gameObject().activeSelf());
  EXPECT_EQ(TextOf("Credit SQLite"), "SQLite");
  Tap("CreditBackBtn");
  EXPECT_TRUE(controller->optionsPanel->gameObject().activeSelf());
  EXPECT_FALSE(controller->creditsPanel->gameObject().activeSelf());
}

TEST_F(OptionWindowControllerTest, EveryButtonTapsAndTheEffectsSliderPlaysAPreviewAtItsNewVolume) {
  Start();
  controller->Open();
  app->RunFrame();
  // TraceCount wraps its argument in quotes after "event":, so this fragment closes the event name
  // itself and runs on into the next field. The text searched for becomes
  // "event":"sfx_played","sfx":"Tap", which leaves out every other sound.
  const std::string tap = R"(sfx_played","sfx":"Tap)";
  // The order matters: CreditBackBtn can be tapped only after CreditBtn has shown the credits, and
  // OptionCloseBtn comes last because it closes the window.
  for (const char* button : {"Language KR", "Language US", "CreditBtn", "CreditBackBtn", "OptionCloseBtn"}) {
    SCOPED_TRACE(button);
    const int taps = TraceCount(tap);
    Tap(button);
    EXPECT_EQ(TraceCount(tap), taps + 1);
  }

  // The slider sounds a tap at the volume it was moved to, and none where nothing changed.
  controller->Open();
  app->RunFrame();
  app->RunSeconds(1);
  const int taps = TraceCount(tap);
  TapAt(PointOn("SfxSlider Handle Slide Area", 0.3f));
  EXPECT_EQ(TraceCount(tap), taps + 1);
  EXPECT_NE(mt::Trace::Captured().rfind(R"("sfx":"Tap","clip":9,"pitch":1)"), std::string::npos);
  // The search for the volume starts at the last tap in the trace, so an earlier sound at 0.3
  // can't satisfy it.
  EXPECT_NE(mt::Trace::Captured().find(R"("volume":0.3})", mt::Trace::Captured().rfind(tap)), std::string::npos)
      << mt::Trace::Captured();
  app->RunSeconds(1);
  // Sets the value the slider already has, which must not count as a change and so makes no sound.
  Sliders().sfxSlider->SetValue(Sliders().sfxSlider->value());
  EXPECT_EQ(TraceCount(tap), taps + 1);
}

TEST(SoundVolumeSliderCaption, AFloatInGeneralFormAfterTheWord) {
  // In float 0.6f * 100 comes out slightly above 60, about 60.000004, so the caption has to round
  // to a few digits to read 60%.
  EXPECT_EQ(SoundVolumeSlider::Caption("Music", 0.6f * 100), "Music 60%");
  EXPECT_EQ(SoundVolumeSlider::Caption("효과음", 0), "효과음 0%");
  EXPECT_EQ(SoundVolumeSlider::Caption("Musik", 62.5f), "Musik 62.5%");
  EXPECT_EQ(SoundVolumeSlider::Caption("Music", 100), "Music 100%");
}

}  // namespace
}  // namespace mergetide
