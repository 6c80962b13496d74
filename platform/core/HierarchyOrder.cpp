#include "core/HierarchyOrder.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"

namespace mt {
namespace {

// The place of `item` in `list` of owners, or the list's size when it is not there.
template <class Owners, class Item>
std::uint32_t IndexIn(const Owners& list, const Item* item) {
  std::uint32_t index = 0;
  while (index < list.size() && list[index].get() != item) ++index;
  return index;
}

}  // namespace

std::vector<std::uint32_t> HierarchyPlace(const Component& component) {
  const GameObject& object = component.gameObject();
  if (!object.activeInHierarchy()) return {};
  // From the component up to the scene's roots, then the scene; reversed at the end.
  std::vector<std::uint32_t> place{IndexIn(object.components(), &component)};
  const GameObject* at = &object;
  for (; at->parent(); at = at->parent()) place.push_back(IndexIn(at->parent()->children(), at));
  const Scene& scene = at->scene();
  place.push_back(IndexIn(scene.roots(), at));
  SceneManager& scenes = Application::Current().scenes();
  if (&scene == scenes.activeScene()) {
    place.push_back(0);
  } else if (&scene == &scenes.persistentScene()) {
    place.push_back(1);
  } else {
    return {};
  }
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace mt
