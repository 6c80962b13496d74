/*
 * Opening activates the window first and then pushes the current volumes, switch state and
 * language into its widgets. While it is open, vibration and language changes reach their services
 * at once, and the widgets are redrawn from what those services report. Closing hides the window,
 * asks the sound and system managers to save, and only then raises optionClose, so its listeners
 * run after both save calls.
 */
#include "ui/OptionWindowController.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Trace.h"
#include "gui/Image.h"
#include "gui/LabelTrace.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "localization/LanguageCode.h"
#include "services/HapticPlayer.h"
#include "services/LeaderboardService.h"
#include "services/SystemLanguage.h"
#include "shell/EventManager.h"
#include "shell/SystemManager.h"
#include "sound/SoundManager.h"
#include "sound/SoundVolumeSlider.h"

namespace mergetide {
namespace {

mt::HapticPlayer& Haptics() { return mt::Application::Current().Get<mt::HapticPlayer>(); }

// The cast relies on Language and mt::SystemLanguage using the same numeric values.
std::string_view LanguageName(Language language) {
  return mt::SystemLanguageName(static_cast<mt::SystemLanguage>(language));
}

// Scales a box down (never up) so that it fits inside its parent with a small margin.
void FitInParent(mt::RectTransform* box) {
  // The scale comes from sizeDelta and not from the present scale, so fitting again at each
  // opening does not compound. A 1000 x 800 box in an 800 x 900 parent gets min(1, 0.768, 1.08) =
  // 0.768.
  if (!box || !box->parentRect()) return;
  const mt::Rect area = box->parentRect()->rect();
  const mt::Vec2 size = box->sizeDelta();
  if (size.x <= 0 || size.y <= 0 || area.width <= 0 || area.height <= 0) return;
  const float scale = std::min({1.0f, area.width * 0.96f / size.x, area.height * 0.96f / size.y});
  box->localScale = {scale, scale, 1};
}

}  // namespace

bool OptionWindowController::isOpen() const { return window && window->activeSelf(); }

void OptionWindowController::Open() {
  if (!window || isOpen()) return;
  // Showing the window attaches the sliders' listeners; the stored volumes then reach them.
  window->SetActive(true);
  // Puts the options box back in front, even if the window was last closed on the credits.
  HideCredits();
  FitPanels();
  if (volumeSliders) volumeSliders->InitVolumeText();
  ShowVibration(Haptics().enabled());
  RefreshTexts();
  mt::Trace::Event("options_opened");
}

void OptionWindowController::Close() {
  // A close while already closed neither saves again nor raises optionClose a second time.
  if (!isOpen()) return;
  window->SetActive(false);
  if (SoundManager* sound = SoundManager::instance) sound->SaveSoundVolume();
  if (SystemManager* system = SystemManager::instance) system->SaveVibrations();
  if (EventManager* hub = EventManager::instance) hub->InvokeOptionClose();
  mt::Trace::Event("options_closed");
}

void OptionWindowController::ToggleVibration() {
  const bool on = !Haptics().enabled();
  if (SystemManager* system = SystemManager::instance) {
    system->VibrationsOnOff(on);
  } else {
    Haptics().SetEnabled(on);
  }
  // Reads the player's state back instead of using `on`, so the switch shows what took effect.
  ShowVibration(Haptics().enabled());
  mt::Trace::Event("vibrations_changed").Field("on", Haptics().enabled());
}

void OptionWindowController::ChangeLanguage(const std::string& code) {
  Haptics().PlayPreset(mt::HapticPreset::LightImpact);
  // The language has to be set before the event and RefreshTexts, since RefreshTexts reads
  // GameTexts::Current().
  if (std::optional<Language> language = LanguageFromCode(code)) GameTexts::SetCurrent(*language);
  if (EventManager* hub = EventManager::instance) hub->ChangeLanguage();
  RefreshTexts();
  mt::Trace::Event("language_changed").Field("code", code).Field("language", LanguageName(GameTexts::Current()));
  if (window) mt::LabelTrace::Emit(*window);
}

void OptionWindowController::ViewRank() { mt::LeaderboardService::Current().ShowLeaderboardsUI(); }

void OptionWindowController::ShowCredits() {
  if (optionsPanel) optionsPanel->gameObject().SetActive(false);
  if (creditsPanel) creditsPanel->gameObject().SetActive(true);
}

void OptionWindowController::HideCredits() {
  if (creditsPanel) creditsPanel->gameObject().SetActive(false);
  if (optionsPanel) optionsPanel->gameObject().SetActive(true);
}

void OptionWindowController::RefreshTexts() {
  for (const Label& label : labels) {
    if (label.text) label.text->SetText(GameTexts::Get(label.key));
  }
  // Held as an optional to match LanguageFromCode's result: a button with an unknown code yields
  // an empty value, which never equals this one, so it is drawn as not chosen.
  const std::optional<Language> current = GameTexts::Current();
  for (const LanguageButton& button : languageButtons) {
    const bool chosen = LanguageFromCode(button.code) == current;
    if (button.face) button.face->SetColor(chosen ? chosenColor : otherColor);
    if (button.label) button.label->SetColor(chosen ? chosenInk : otherInk);
  }
}

void OptionWindowController::ShowVibration(bool on) {
  if (vibrationTrack) vibrationTrack->SetColor(on ? onColor : offColor);
  if (vibrationKnob) {
    // Anchor and pivot move together: with no anchored offset, the knob's right edge meets the
    // track's right end when on, and the left edges meet when off.
    const float side = on ? 1.0f : 0.0f;
    vibrationKnob->SetAnchors({side, 0.5f}, {side, 0.5f});
    vibrationKnob->SetPivot({side, 0.5f});
  }
}

void OptionWindowController::FitPanels() {
  FitInParent(optionsPanel);
  FitInParent(creditsPanel);
}

}  // namespace mergetide
