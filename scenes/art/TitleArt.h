#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The title's own looks, painted once and shared: the logo's wave plate and the icons of
/// the options and advert buttons.
class TitleArt {
 public:
  /// Width of the logo plate in pixels.
  static constexpr int plateWidth = 960;
  /// Height of the logo plate in pixels.
  static constexpr int plateHeight = 400;
  /// Side of an icon in pixels.
  static constexpr int iconSize = 128;

  /// The logo's plate: a sea-blue rounded board with a white rim, a breaking wave along its
  /// foot and a few bubbles, with a soft shadow.
  static std::shared_ptr<mt::Sprite> LogoPlate();
  /// A gear in the UI's ink colour (the options button).
  static std::shared_ptr<mt::Sprite> GearIcon();
  /// A screen struck through in the UI's ink colour (the advert button: no adverts).
  static std::shared_ptr<mt::Sprite> NoAdsIcon();

  /// Paints a fresh logo plate (not cached).
  static std::shared_ptr<mt::Sprite> MakeLogoPlate();
  /// Paints a fresh gear icon (not cached).
  static std::shared_ptr<mt::Sprite> MakeGearIcon();
  /// Paints a fresh no-adverts icon (not cached).
  static std::shared_ptr<mt::Sprite> MakeNoAdsIcon();
};

}  // namespace mergetide
