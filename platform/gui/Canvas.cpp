#include "gui/Canvas.h"

#include <algorithm>
#include <functional>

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

void Canvas::OnEnable() { Refresh(); }

void Canvas::Refresh() {
  if (!isRootCanvas()) return;
  RectTransform& rt = gameObject().UseTransform<RectTransform>();
  const Input& input = Application::Current().Get<Input>();
  float width = static_cast<float>(input.screenWidth());
  float height = static_cast<float>(input.screenHeight());
  const CanvasScaler* scaler = GetComponent<CanvasScaler>();
  scaleFactor_ = scaler && scaler->enabled() ? scaler->ComputeScaleFactor(width, height) : 1.0f;

  // The root covers the screen: centred on it, scaled so its units are canvas units.
  rt.localPosition = Vec3{width / 2, height / 2, 0};
  rt.localRotation = 0;
  rt.localScale = Vec3{scaleFactor_, scaleFactor_, scaleFactor_};
  rt.SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, rt.anchoredPosition(), Vec2{width, height} / scaleFactor_);
}

Vec2 Canvas::size() const { return rectTransform().rect().size(); }

RectTransform& Canvas::rectTransform() const { return gameObject().UseTransform<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  for (GameObject* up = gameObject().parent(); up; up = up->parent()) {
    if (up->GetComponent<Canvas>()) return false;
  }
  return true;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> found;
  std::function<void(GameObject&)> walk = [&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    if (Graphic* graphic = object.GetComponent<Graphic>(); graphic && graphic->isActiveAndEnabled()) {
      found.push_back(graphic);
    }
    for (std::size_t i = 0; i < object.children().size(); ++i) walk(*object.children()[i]);
  };
  walk(gameObject());
  return found;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : GameObject::FindObjectsOfType<Canvas>()) {
    if (canvas->isActiveAndEnabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

}  // namespace mt
