#include "gui/EventSystem.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/HierarchyOrder.h"
#include "gui/Canvas.h"
#include "gui/Graphic.h"
#include "gui/RectTransform.h"
#include "input/Input.h"

namespace mt {

EventSystem::EventSystem() : input_(&Application::Current().Get<Input>()) {}

const std::vector<Canvas*>& EventSystem::RootCanvases() const {
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  bool current = version == rootsVersion_;
  for (std::size_t i = 0; current && i < roots_.size(); ++i) current = roots_[i]->sortingOrder == rootOrders_[i];
  if (current) return roots_;
  roots_.clear();
  for (Canvas* canvas : canvases_) {
    if (canvas->isRootCanvas()) roots_.push_back(canvas);
  }
  SortInHierarchyOrder(roots_);
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  rootOrders_.clear();
  for (const Canvas* canvas : roots_) rootOrders_.push_back(canvas->sortingOrder);
  rootsVersion_ = version;
  return roots_;
}

void EventSystem::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
  rootsVersion_ = 0;
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  rootsVersion_ = 0;
}

void EventSystem::RefreshCanvases() {
  // A copy: a canvas's refresh may change what the list holds.
  refreshing_ = RootCanvases();
  for (Canvas* canvas : refreshing_) canvas->Refresh();
}

template <class Visit>
bool EventSystem::VisitHits(Vec2 screenPoint, Visit visit) const {
  // The lists as they are (a hit test calls no game code, so they hold still meanwhile).
  const std::vector<Canvas*>& canvases = RootCanvases();
  // Walk the draw order backwards: the last drawn is the topmost.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<Graphic*>& graphics = (*c)->GraphicsInDrawOrder();
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
      Graphic* graphic = graphics[static_cast<std::size_t>(i)];
      if (!graphic->raycastTarget) continue;
      RectTransform* rt = graphic->rectTransform();
      if (!rt || !rt->ContainsWorldPoint(screenPoint)) continue;
      if (visit(*graphic, **c, i)) return true;
    }
  }
  return false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) const {
  std::vector<RaycastResult> hits;
  VisitHits(screenPoint, [&](Graphic& graphic, Canvas& canvas, int index) {
    GameObject& object = graphic.gameObject();
    hits.push_back({&object, object.layer, &graphic, &canvas, canvas.sortingOrder, index, screenPoint});
    return false;
  });
  return hits;
}

bool EventSystem::HitsLayer(Vec2 screenPoint, int layer) const {
  return VisitHits(screenPoint, [layer](Graphic& graphic, Canvas&, int) { return graphic.gameObject().layer == layer; });
}

bool EventSystem::IsPointerOverGameObject() const {
  return VisitHits(input_->pointerPosition(), [](Graphic&, Canvas&, int) { return true; });
}

GameObject* EventSystem::FindHandler(GameObject* hit, PointerEventType type) {
  for (GameObject* object = hit; object; object = object->parent()) {
    for (const auto& component : object->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(component.get());
      if (handler && component->isActiveAndEnabled() && handler->HandlesPointerEvent(type)) return object;
    }
  }
  return nullptr;
}

void EventSystem::Send(GameObject* target, PointerEventType type) {
  if (!target || !target->activeInHierarchy()) return;
  // A handler may add or remove components: collect them first.
  std::vector<WeakRef<Component>> receivers;
  for (const auto& component : target->components()) {
    if (dynamic_cast<PointerHandler*>(component.get())) receivers.emplace_back(component.get());
  }
  for (const WeakRef<Component>& receiver : receivers) {
    Component* component = receiver.get();
    if (!component || !component->isActiveAndEnabled()) continue;
    auto* handler = dynamic_cast<PointerHandler*>(component);
    if (handler->HandlesPointerEvent(type)) handler->OnPointerEvent(type, data_);
  }
}

void EventSystem::BeginFrame() {
  RefreshCanvases();
  const Input& input = *input_;
  Vec2 position = input.pointerPosition();
  data_.delta = position - lastPosition_;
  data_.position = position;
  lastPosition_ = position;

  // Pointer down: the topmost element decides who takes the press, click and drags.
  if (input.pointerWentDown()) {
    std::vector<RaycastResult> hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    GameObject* down = FindHandler(hit, PointerEventType::PointerDown);
    GameObject* click = FindHandler(hit, PointerEventType::PointerClick);
    pressTarget_ = down ? down : click;
    clickTarget_ = click;
    dragTarget_ = FindHandler(hit, PointerEventType::Drag);
    data_.pressPosition = position;
    data_.pointerCurrentRaycast = hit;
    data_.pointerPress = pressTarget_.get();
    Send(down, PointerEventType::PointerDown);
    return;
  }

  // Held and moving: drags.
  if (input.pointerHeld()) {
    if (dragTarget_ && data_.delta != Vec2{}) Send(dragTarget_.get(), PointerEventType::Drag);
    return;
  }

  // Let go: up to the pressed element, a click when it is still the one under the pointer.
  if (input.pointerWentUp()) {
    std::vector<RaycastResult> hits = RaycastAll(position);
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject;
    data_.pointerCurrentRaycast = hit;
    Send(pressTarget_.get(), PointerEventType::PointerUp);
    GameObject* click = FindHandler(hit, PointerEventType::PointerClick);
    if (click && clickTarget_.Is(click)) Send(click, PointerEventType::PointerClick);
    pressTarget_.Reset();
    clickTarget_.Reset();
    dragTarget_.Reset();
    data_.pointerPress = nullptr;
  }
}

}  // namespace mt
