#pragma once

#include <string>

#include "core/Component.h"
#include "core/Event.h"

namespace mt {
class Slider;
class Text;
}  // namespace mt

namespace mergetide {

/// Drives the options window's two volume sliders (music and effects, 0 to 100): moving one
/// changes the live volume in SoundManager and rewrites its caption, "<word> <percent>%" in
/// the current language. Nothing is stored here; the options window saves on close.
class SoundVolumeSlider : public mt::Component {
 public:
  mt::Slider* bgmSlider = nullptr;    ///< music volume slider, 0 to 100 (editor)
  mt::Text* bgmVolumeText = nullptr;  ///< music caption (editor)
  mt::Slider* sfxSlider = nullptr;    ///< effects volume slider, 0 to 100 (editor)
  mt::Text* sfxVolumeText = nullptr;  ///< effects caption (editor)
  float bgmPercent = 0;               ///< last music percentage shown
  float sfxPercent = 0;               ///< last effects percentage shown

  /// Shows the stored volumes: both captions, both sliders and the two percentages.
  void InitVolumeText();
  /// The music slider moved: live music volume and caption.
  void OnBgmSliderChanged(float percent);
  /// The effects slider moved: live effects volume and caption.
  void OnSfxSliderChanged(float percent);
  /// Rewrites both captions in the current language (listener of the hub's changeLanguage).
  void ChangeVolumeTextLanguage();

  /// A caption: the word, a blank, the percentage in general number form and "%".
  static std::string Caption(const std::string& word, float percent);

  void OnEnable() override;
  void OnDisable() override;

 private:
  mt::ListenerHandle bgmListener_;
  mt::ListenerHandle sfxListener_;
  mt::ListenerHandle languageListener_;
};

}  // namespace mergetide
