#pragma once

#include "core/Component.h"
#include "core/Vec2.h"

namespace mt {

/// Scales a canvas to the screen. With ScaleWithScreenSize and MatchWidthOrHeight the
/// factor blends, on a log2 scale, between fitting the reference width (match 0) and
/// the reference height (match 1): 2^lerp(log2(w/refW), log2(h/refH), match).
class CanvasScaler : public Component {
 public:
  /// How the canvas follows the screen.
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  /// Which screen dimension drives the factor with ScaleWithScreenSize.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  /// How the canvas follows the screen.
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  /// The screen size the layout was authored for, in pixels.
  Vec2 referenceResolution{1080, 1920};
  /// Which screen dimension drives the factor.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// 0 matches the width, 1 the height, in between blends (clamped to 0..1).
  float matchWidthOrHeight = 0;
  /// The factor used with ConstantPixelSize.
  float scaleFactor = 1;
  /// Sprite pixels per canvas unit at scale 1 (Image::SetNativeSize uses it).
  float referencePixelsPerUnit = 100;

  /// The factor for a screen of that size in pixels; always positive and finite.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;
  /// Refits the canvas on the same object at once.
  void OnEnable() override;

 private:
  // What a factor was worked out from.
  struct Inputs {
    ScaleMode mode;
    Vec2 reference;
    ScreenMatchMode match;
    float matchWidthOrHeight;
    float scaleFactor;
    float screenWidth;
    float screenHeight;
    bool operator==(const Inputs& other) const;
  };
  float WorkOutScaleFactor(float screenWidth, float screenHeight, bool& warned) const;

  // The last answer given without a warning, and what it came from.
  mutable bool hasLast_ = false;
  mutable Inputs last_{};
  mutable float lastFactor_ = 1;
};

}  // namespace mt
