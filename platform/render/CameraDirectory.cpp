#include "render/CameraDirectory.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "render/Camera.h"

namespace mt {

Camera* CameraDirectory::Main() {
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  if (version != version_) {
    cameras_.clear();
    for (Camera* camera : GameObject::FindObjectsOfType<Camera>()) {
      if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
    }
    version_ = version;
  }
  // The tag is read each time: it is a plain field that may change without notice.
  for (Camera* camera : cameras_) {
    if (camera->gameObject().tag == "MainCamera") return camera;
  }
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace mt
