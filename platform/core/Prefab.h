#pragma once

#include <functional>
#include <string>

namespace mt {

class GameObject;

/// A template of an object tree (a "prefab"): a builder that fills a new root object.
/// A copy starts inactive when the template is inactive, so it wakes only when the
/// game activates it; an active template's copy wakes once it is complete.
class Prefab {
 public:
  /// Fills the root of a new copy with its components and children.
  using Builder = std::function<void(GameObject& root)>;

  Prefab() = default;
  /// A template named `name` that `build` fills; `active` is the copies' starting state.
  Prefab(std::string name, Builder build, bool active = true);

  /// Makes a copy under `parent` (null: the root of the active scene); returns its root.
  GameObject* Instantiate(GameObject* parent) const;
  /// The copies' starting active state.
  bool active() const { return active_; }
  /// The template's name (the copies' default name).
  const std::string& name() const { return name_; }
  /// True when the template has a builder.
  explicit operator bool() const { return static_cast<bool>(build_); }

 private:
  std::string name_;
  Builder build_;
  bool active_ = true;
};

}  // namespace mt
