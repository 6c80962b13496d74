#pragma once

#include <cstdint>
#include <vector>

#include "core/Subsystem.h"

namespace mt {

class Camera;

/// The application's active cameras in hierarchy order, found again only when the
/// hierarchy changed (an object or component switched, made, moved or destroyed), so
/// Camera::main() costs a look at one or two cameras instead of a walk of every object.
class CameraDirectory : public Subsystem {
 public:
  /// The first active camera tagged "MainCamera", else the first active one, else null.
  Camera* Main();

 private:
  std::vector<Camera*> cameras_;
  std::uint64_t version_ = 0;
};

}  // namespace mt
