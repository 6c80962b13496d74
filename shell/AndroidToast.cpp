#include "shell/AndroidToast.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Trace.h"
#include "services/ToastHost.h"

namespace mergetide {

AndroidToast* AndroidToast::I() {
  if (instance) return instance;
  auto found = mt::GameObject::FindObjectsOfType<AndroidToast>();
  if (!found.empty()) {
    instance = found.front();
    return instance;
  }
  mt::Scene* scene = mt::Application::Current().scenes().activeScene();
  if (!scene) return nullptr;
  mt::GameObject* container = scene->CreateObject("AndroidToast Singleton Container");
  instance = container->AddComponent<AndroidToast>();
  return instance;
}

void AndroidToast::Awake() {
  if (!instance) instance = this;
  if (instance == this) return;
  mt::Log::Warning("이미 AndroidToast 싱글톤이 존재하므로 오브젝트를 파괴합니다.");
  // An object that holds nothing but this component goes with it.
  if (gameObject().GetComponents<mt::Component>().size() < 2) {
    mt::GameObject::Destroy(&gameObject());
  } else {
    mt::GameObject::Destroy(this);
  }
}

void AndroidToast::Start() {
  if (instance == this) currentActivity = &mt::ToastHost::Current();
}

void AndroidToast::OnDestroy() {
  // A destroyed duplicate must not clear the pointer to the live instance.
  if (instance == this) instance = nullptr;
}

void AndroidToast::ShowToastMessage(const std::string& message, ToastLength length) {
  if (!currentActivity) return;
  mt::Trace::Event("toast_shown").Field("text", message).Field("length", length == ToastLength::Long ? "Long" : "Short");
  // The cast carries the number over, so both ToastLength enums must keep matching values.
  currentActivity->ShowToastMessage(message, static_cast<mt::ToastLength>(length));
}

}  // namespace mergetide
