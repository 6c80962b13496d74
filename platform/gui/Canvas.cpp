#include "gui/Canvas.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/CanvasScaler.h"
#include "gui/EventSystem.h"
#include "gui/Graphic.h"
#include "gui/RectTransform.h"
#include "input/Input.h"

namespace mt {

void Canvas::Awake() {
  gameObject().UseTransform<RectTransform>();
  Application::Current().Get<EventSystem>();  // the UI needs its pointer dispatcher
}

void Canvas::OnEnable() {
  Application::Current().Get<EventSystem>().AddCanvas(*this);
  laidOutVersion_ = 0;
  Refresh();
}

void Canvas::OnDisable() {
  if (EventSystem* events = Application::Current().Find<EventSystem>()) events->RemoveCanvas(*this);
}

void Canvas::Refresh() {
  if (!isRootCanvas()) {
    laidOutVersion_ = 0;  // laid out afresh should it become a root
    return;
  }
  // Once a canvas has its RectTransform (Awake gives it one), no cast is needed to find it.
  Transform& own = transform();
  RectTransform& rt = own.isRectTransform() ? static_cast<RectTransform&>(own) : gameObject().UseTransform<RectTransform>();
  Application& app = Application::Current();
  const Input& input = app.Get<Input>();
  float width = static_cast<float>(input.screenWidth());
  float height = static_cast<float>(input.screenHeight());
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(width, height) : 1.0f;

  // The root covers the screen: centred on it, scaled so its units are canvas units.
  rt.localPosition = Vec3{width / 2, height / 2, 0};
  rt.localRotation = 0;
  rt.localScale = Vec3{scaleFactor_, scaleFactor_, scaleFactor_};
  const Vec2 size = Vec2{width, height} / scaleFactor_;
  // Every change below the root lays its own part out at once (RectTransform's setters);
  // what is left is a new screen or scale, a change of the root's own layout, and an
  // element moved or given a RectTransform (the lifecycle's layout version).
  const std::uint64_t version = app.lifecycle().layoutVersion();
  const bool current = laidOutVersion_ == version && laidOutSize_ == size && rt.sizeDelta() == size &&
                       rt.anchorMin() == Vec2{0, 0} && rt.anchorMax() == Vec2{0, 0} && rt.pivot() == Vec2{0.5f, 0.5f};
  if (current) return;
  rt.SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, rt.anchoredPosition(), size);
  laidOutVersion_ = app.lifecycle().layoutVersion();
  laidOutSize_ = size;
}

Vec2 Canvas::size() const { return rectTransform().rect().size(); }

RectTransform& Canvas::rectTransform() const { return gameObject().UseTransform<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  if (rootCheckedVersion_ == version) return isRoot_;
  isRoot_ = true;
  for (GameObject* up = gameObject().parent(); up && isRoot_; up = up->parent()) {
    if (up->GetComponent<Canvas>()) isRoot_ = false;
  }
  rootCheckedVersion_ = version;
  return isRoot_;
}

namespace {

void CollectGraphics(GameObject& object, std::vector<Graphic*>& found) {
  if (!object.activeInHierarchy()) return;
  if (Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
    found.push_back(graphic);
  }
  for (std::size_t i = 0; i < object.children().size(); ++i) CollectGraphics(*object.children()[i], found);
}

}  // namespace

const std::vector<Graphic*>& Canvas::GraphicsInDrawOrder() const {
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  if (graphicsVersion_ != version) {
    graphics_.clear();
    CollectGraphics(gameObject(), graphics_);
    graphicsVersion_ = version;
  }
  return graphics_;
}

const std::vector<Canvas*>& Canvas::RootCanvasesInDrawOrder() {
  return Application::Current().Get<EventSystem>().RootCanvases();
}

}  // namespace mt
