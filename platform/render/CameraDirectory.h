#pragma once

#include <cstdint>
#include <vector>

#include "core/Subsystem.h"

namespace mt {

class Camera;

/// The application's active cameras in hierarchy order. Cameras tell it when they are
/// switched on and off; the order is worked out again only when the hierarchy changed
/// (an object or component switched, made, moved or destroyed), so Camera::main() costs
/// a look at one or two cameras instead of a walk of every object.
class CameraDirectory : public Subsystem {
 public:
  /// The first active camera tagged "MainCamera", else the first active one, else null.
  Camera* Main();
  /// A camera became active and enabled (its OnEnable).
  void Add(Camera& camera);
  /// A camera stopped being active and enabled (its OnDisable).
  void Remove(Camera& camera);

 private:
  std::vector<Camera*> enabled_;  // as they were switched on
  std::vector<Camera*> cameras_;  // enabled_ in hierarchy order, for version_
  std::uint64_t version_ = 0;
};

}  // namespace mt
