#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Component.h"
#include "localization/TextKey.h"

namespace mt {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

class SoundVolumeSlider;

/// The options window: music and effects volume, the vibration switch, the eight language
/// buttons, view ranking, credits and close. What it changes applies at once and is
/// stored when it closes (the volumes, the vibration switch); a language is kept by the
/// localization facility as soon as it is chosen. It sits on an object that stays active;
/// its window is shown while it is open.
class OptionWindowController : public mt::Component {
 public:
  /// One language button: the code it passes and the parts that show which one is current.
  struct LanguageButton {
    std::string code;            ///< "ES", "KR", "DE", "JP", "US", "RU", "FR" or "CN"
    mt::Image* face = nullptr;   ///< the button's face
    mt::Text* label = nullptr;   ///< the language's name
  };
  /// One of the window's own labels and the key of its words.
  struct Label {
    mt::Text* text = nullptr;
    TextKey key = TextKey::StartTouchText;
  };

  mt::GameObject* window = nullptr;            ///< the whole window, veil included, hidden while closed (editor)
  mt::RectTransform* optionsPanel = nullptr;   ///< the options box (editor)
  mt::RectTransform* creditsPanel = nullptr;   ///< the credits box, shown instead of the options box (editor)
  SoundVolumeSlider* volumeSliders = nullptr;  ///< the two volume sliders, inside the window (editor)
  mt::Image* vibrationTrack = nullptr;         ///< the vibration switch's track, coloured by its state (editor)
  mt::RectTransform* vibrationKnob = nullptr;  ///< the switch's knob, right when on (editor)
  std::vector<LanguageButton> languageButtons;  ///< the language buttons (editor)
  std::vector<Label> labels;                    ///< the window's words, rewritten at each language change (editor)
  mt::Color onColor{0.36f, 0.72f, 0.45f, 1};        ///< the switch's track while on (editor)
  mt::Color offColor{0.74f, 0.77f, 0.82f, 1};       ///< the switch's track while off (editor)
  mt::Color chosenColor{0.27f, 0.62f, 0.9f, 1};     ///< the current language's face (editor)
  mt::Color otherColor{0.93f, 0.95f, 0.98f, 1};     ///< the other languages' faces (editor)
  mt::Color chosenInk{1, 1, 1, 1};                  ///< the current language's name (editor)
  mt::Color otherInk{0.18f, 0.22f, 0.32f, 1};       ///< the other languages' names (editor)

  /// Shows the window with the stored volumes, the switch and the words of now.
  void Open();
  /// Hides the window, stores the volumes and the vibration switch, and raises optionClose.
  void Close();
  /// True while the window shows.
  bool isOpen() const;
  /// Turns vibration the other way (the switch); stored only when the window closes.
  void ToggleVibration();
  /// A language button: switches to the language of `code` (an unknown code changes nothing),
  /// raises changeLanguage in every case and rewrites the window's words.
  void ChangeLanguage(const std::string& code);
  /// Opens the leaderboard view (view ranking).
  void ViewRank();
  /// Shows the credits instead of the options.
  void ShowCredits();
  /// Back from the credits to the options.
  void HideCredits();
  /// Rewrites the window's words and marks the current language's button.
  void RefreshTexts();

 private:
  void ShowVibration(bool on);
  void FitPanels();
};

}  // namespace mergetide
