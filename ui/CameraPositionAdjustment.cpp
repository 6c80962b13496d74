/*
 * Frames the play field once, in a routine that first waits for the shared canvas measurement. The
 * order matters: the zoom and position set first decide where the advert's screen point falls in
 * the world, and the advert area is lifted before that point is read.
 */
#include "ui/CameraPositionAdjustment.h"

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "ui/CanvasManager.h"

namespace mergetide {

void CameraPositionAdjustment::Start() {
  mainCamera = mt::Camera::main();
  StartRoutine(FitWhenMeasured());
}

mt::Routine CameraPositionAdjustment::FitWhenMeasured() {
  // In the app's first scene the canvas is measured a frame late; the advert area needs it.
  co_await mt::Until([] { return !CanvasManager::instance || CanvasManager::instance->canvasHeight > 0; });
  FitCameraToTarget();
  PlaceAdArea();
  AlignTargetAboveAd();
}

// A field 6 by 10 at aspect 0.5 gets size 12, a view 12 wide; on a phone 6 / 1 = 6 makes the view
// exactly 6 wide.
void CameraPositionAdjustment::FitCameraToTarget() {
  if (!targetObject || !mainCamera) return;
  mt::Camera& camera = *mainCamera;
  const mt::Vec3 scale = targetObject->transform().localScale;
  camera.orthographicSize = scale.y * 1.2f;
  const bool phone = CanvasManager::instance && CanvasManager::instance->deviceType == DeviceType::phone;
  const float aspect = camera.aspect();
  // Too narrow for the field at that size, or a tall phone: the field's width fills the screen.
  if (scale.x > aspect * camera.orthographicSize * 2 || phone) camera.orthographicSize = scale.x / (aspect + aspect);
  const mt::Vec3 field = targetObject->transform().position();
  mt::Transform& view = camera.transform();
  // Half a view above the field's bottom edge, so both bottoms meet: 0 - 5 + 6 = 1.
  view.SetPosition({field.x, field.y - scale.y * 0.5f + camera.orthographicSize, view.position().z});
}

void CameraPositionAdjustment::PlaceAdArea() {
  CanvasManager* canvas = CanvasManager::instance;
  if (!adObjRT || !canvas || !canvas->SafeArea) return;
  // The anchor is a fraction of the canvas height: 0.05 of 2000 units lifts the area by 100.
  adObjRT->SetAnchoredPosition({adObjRT->anchoredPosition().x, canvas->SafeArea->anchorMin().y * canvas->canvasHeight});
}

void CameraPositionAdjustment::AlignTargetAboveAd() {
  if (!targetObject || !adImgRT || !mainCamera) return;
  const auto* renderer = targetObject->GetComponent<mt::SpriteRenderer>();
  if (!renderer) return;
  const float adTop = mainCamera->ScreenToWorldPoint(adImgRT->LayoutToWorld({0, 0, 0}).xy()).y;
  const float fieldBottom = targetObject->transform().position().y - renderer->bounds().extents.y;
  mt::Transform& view = mainCamera->transform();
  const mt::Vec3 at = view.position();
  // Lowering the camera raises the field on screen: with the advert at -3 and the field's bottom
  // at -5, it drops by 2.
  view.SetPosition({at.x, at.y - (adTop - fieldBottom), at.z});
}

}  // namespace mergetide
