#pragma once

#include "core/GameObject.h"

namespace mt {

/// The game's single instances: the first one claims `instance` and survives scene
/// changes; a second one destroys its own object. Call Claim in Awake and Release in OnDestroy.
template <class T>
class SingleInstance {
 public:
  /// The live instance, or null.
  static inline T* instance = nullptr;

  /// Makes `self` the instance and keeps it alive across scenes; returns false (and
  /// destroys self's object) when another live instance exists.
  static bool Claim(T* self) {
    if (instance && instance != self) {
      GameObject::Destroy(&self->gameObject());
      return false;
    }
    instance = self;
    GameObject::DontDestroyOnLoad(&self->gameObject());
    return true;
  }

  /// Gives up the slot if `self` holds it.
  static void Release(T* self) {
    if (instance == self) instance = nullptr;
  }
};

}  // namespace mt
