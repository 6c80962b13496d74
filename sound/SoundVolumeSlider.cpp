/*
 * Keeps slider position, caption and live volume in step for music and effects. A slider move goes
 * through its listener to SoundManager, then into the caption and a remembered percentage, from
 * which a language change rebuilds both captions. The listeners last from OnEnable to OnDisable,
 * while InitVolumeText is a separate call that loads the stored volumes. Sliders, texts and both
 * managers are checked for null, so an absent one is skipped and the rest still updates.
 */
#include "sound/SoundVolumeSlider.h"

#include <cstdio>

#include "core/Application.h"
#include "core/Trace.h"
#include "gui/Slider.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "shell/EventManager.h"
#include "sound/SoundManager.h"
#include "store/PreferenceStore.h"

namespace mergetide {
namespace {

// Compares SoundManager's volume from before and after a change, so a move that leaves it equal
// writes no event; the event carries the slider's percentage.
void TraceVolume(const char* which, float before, float after, float percent) {
  if (before != after) mt::Trace::Event("volume_changed").Field("which", which).Field("percent", percent);
}

}  // namespace

std::string SoundVolumeSlider::Caption(const std::string& word, float percent) {
  // Seven significant digits, trailing zeros dropped: a stored 0.6 reads "60", not "60.000004".
  char number[32];
  std::snprintf(number, sizeof number, "%.7g", static_cast<double>(percent));
  return word + " " + number + "%";
}

void SoundVolumeSlider::OnEnable() {
  if (bgmSlider) bgmListener_ = bgmSlider->onValueChanged.AddListener([this](float v) { OnBgmSliderChanged(v); });
  if (sfxSlider) sfxListener_ = sfxSlider->onValueChanged.AddListener([this](float v) { OnSfxSliderChanged(v); });
  if (EventManager* hub = EventManager::instance) {
    languageListener_ = hub->changeLanguage.AddListener([this] { ChangeVolumeTextLanguage(); });
  }
}

void SoundVolumeSlider::OnDisable() {
  if (bgmSlider) bgmSlider->onValueChanged.RemoveListener(bgmListener_);
  if (sfxSlider) sfxSlider->onValueChanged.RemoveListener(sfxListener_);
  if (EventManager* hub = EventManager::instance) hub->changeLanguage.RemoveListener(languageListener_);
  // Cleared so that a second OnDisable does not pass handles of listeners already removed.
  bgmListener_ = sfxListener_ = languageListener_ = {};
}

void SoundVolumeSlider::InitVolumeText() {
  mt::PreferenceStore& store = mt::Application::Current().Get<mt::PreferenceStore>();
  // The store holds fractions and the sliders work in percent: with nothing stored, music shows 60
  // and effects 100.
  const float bgm = store.GetFloat("BgmVolume", 0.6f) * 100;
  const float sfx = store.GetFloat("SfxVolume", 1.0f) * 100;
  if (bgmVolumeText) bgmVolumeText->SetText(Caption(GameTexts::Get(TextKey::BgmVolumeText), bgm));
  if (sfxVolumeText) sfxVolumeText->SetText(Caption(GameTexts::Get(TextKey::SfxVolumeText), sfx));
  if (bgmSlider) bgmSlider->SetValue(bgm);
  if (sfxSlider) sfxSlider->SetValue(sfx);
  // ChangeVolumeTextLanguage reads these, so they must match the captions just written.
  bgmPercent = bgm;
  sfxPercent = sfx;
}

void SoundVolumeSlider::OnBgmSliderChanged(float percent) {
  if (SoundManager* sound = SoundManager::instance) {
    const float before = sound->bgmVolume;
    sound->ChangeBgmVolume(percent);
    TraceVolume("bgm", before, sound->bgmVolume, percent);
  }
  if (bgmVolumeText) bgmVolumeText->SetText(Caption(GameTexts::Get(TextKey::BgmVolumeText), percent));
  bgmPercent = percent;
}

void SoundVolumeSlider::OnSfxSliderChanged(float percent) {
  if (SoundManager* sound = SoundManager::instance) {
    const float before = sound->sfxVolume;
    sound->ChangeSfxVolume(percent);
    TraceVolume("sfx", before, sound->sfxVolume, percent);
    // The preview is requested only when the effects volume really changed, so a repeated value
    // asks for none.
    if (before != sound->sfxVolume) sound->PreviewSfxVolume();
  }
  if (sfxVolumeText) sfxVolumeText->SetText(Caption(GameTexts::Get(TextKey::SfxVolumeText), percent));
  sfxPercent = percent;
}

void SoundVolumeSlider::ChangeVolumeTextLanguage() {
  if (bgmVolumeText) bgmVolumeText->SetText(Caption(GameTexts::Get(TextKey::BgmVolumeText), bgmPercent));
  if (sfxVolumeText) sfxVolumeText->SetText(Caption(GameTexts::Get(TextKey::SfxVolumeText), sfxPercent));
}

}  // namespace mergetide
