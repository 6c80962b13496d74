#include "render/CameraDirectory.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/HierarchyOrder.h"
#include "render/Camera.h"

namespace mt {

void CameraDirectory::Add(Camera& camera) {
  if (std::find(enabled_.begin(), enabled_.end(), &camera) == enabled_.end()) enabled_.push_back(&camera);
  version_ = 0;
}

void CameraDirectory::Remove(Camera& camera) {
  std::erase(enabled_, &camera);
  version_ = 0;
}

Camera* CameraDirectory::Main() {
  const std::uint64_t version = Application::Current().lifecycle().hierarchyVersion();
  if (version != version_) {
    cameras_ = enabled_;
    SortInHierarchyOrder(cameras_);
    version_ = version;
  }
  // The tag is read each time: it is a plain field that may change without notice.
  for (Camera* camera : cameras_) {
    if (camera->gameObject().tag == "MainCamera") return camera;
  }
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace mt
