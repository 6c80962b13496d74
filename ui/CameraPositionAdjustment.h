#pragma once

#include "core/Component.h"

namespace mt {
class Camera;
class RectTransform;
}  // namespace mt

namespace mergetide {

/// Frames the play field for the screen when the scene starts: sizes the orthographic
/// camera by the device class, puts the bottom of its view on the field's bottom, lifts
/// the advert area above the bottom unsafe strip, then slides the camera so that the
/// field sits directly above the advert area.
class CameraPositionAdjustment : public mt::Component {
 public:
  /// The play field: its local scale is its size in world units, its renderer its drawn extent (editor).
  mt::GameObject* targetObject = nullptr;
  /// The advert placeholder image; its position is a screen point (editor).
  mt::RectTransform* adImgRT = nullptr;
  /// The advert area holding the image, anchored to the bottom of the canvas (editor).
  mt::RectTransform* adObjRT = nullptr;
  /// The scene's main camera, taken when the scene starts.
  mt::Camera* mainCamera = nullptr;

  void Start() override;

 private:
  mt::Routine FitWhenMeasured();
  void FitCameraToTarget();
  void PlaceAdArea();
  void AlignTargetAboveAd();
};

}  // namespace mergetide
