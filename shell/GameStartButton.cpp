/*
 * Checks on each enabling whether this build may play, then gives the start control a press action
 * to match. OnEnable starts CheckVersion, which waits for the download, stores the outcome in
 * versionState and only then calls BindPressAction, which reads that state.
 */
#include "shell/GameStartButton.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "gui/EventTrigger.h"
#include "net/HttpGet.h"
#include "net/HttpResult.h"
#include "shell/EventManager.h"
#include "shell/SandToast.h"
#include "shell/VersionFile.h"

namespace mergetide {

const char* VersionStateName(VersionState state) {
  switch (state) {
    case VersionState::Wating: return "Wating";
    case VersionState::NoInternet: return "NoInternet";
    case VersionState::LowerVersion: return "LowerVersion";
    case VersionState::OK: return "OK";
  }
  // Reached only by a value outside the enum.
  return "?";
}

mt::HttpOptions GameStartButton::DefaultRequestOptions() {
  mt::HttpOptions options;
  options.timeoutSeconds = 10;
  options.maxBodyBytes = 64 * 1024;  // a version file is a few dozen bytes
  return options;
}

void GameStartButton::OnEnable() { StartRoutine(CheckVersion()); }

mt::Routine GameStartButton::CheckVersion() {
  // 1. Fetch the version file.
  mt::HttpResult result;
  // The routine is suspended here until the download ends; result and requestOptions are used
  // across that wait, and result stays alive in the routine's own frame.
  co_await mt::HttpGet(URL, result, requestOptions);

  // A timeout or a refused request ends up here just like a missing network, so the player sees
  // the no-connection toast for each of them.
  if (!result.ok()) {
    // 2. Any failure reads as no connection.
    mt::Log::Warning("404 Error");
    mt::Log::Warning("Version check: " + URL + ": " + result.message);
    versionState = VersionState::NoInternet;
  } else {
    // 3-4. This version must be one the file names.
    VersionFile file = VersionFile::Parse(result.body);
    versionState = file.Accepts(CurVersion) ? VersionState::OK : VersionState::LowerVersion;
  }
  mt::Trace::Event("version_checked").Field("state", VersionStateName(versionState));
  BindPressAction();
}

// Must run after versionState is set: the action is chosen once, here, and a later change of the
// state does not alter a listener already added.
void GameStartButton::BindPressAction() {
  // 5. One more pointer-down entry on the control's dispatcher.
  auto* trigger = gameObject().GetComponent<mt::EventTrigger>();
  if (!trigger) trigger = gameObject().AddComponent<mt::EventTrigger>();
  switch (versionState) {
    case VersionState::OK:
      trigger->AddListener(mt::PointerEventType::PointerDown, [this](const mt::PointerEventData&) {
        // The hub drops the request if a scene change is already under way; the control is hidden
        // either way.
        if (EventManager* hub = EventManager::instance) hub->ChangeScene("Main");
        gameObject().SetActive(false);
      });
      break;
    case VersionState::LowerVersion:
      trigger->AddListener(mt::PointerEventType::PointerDown, [this](const mt::PointerEventData&) {
        if (sandToast) sandToast->ToastSand(1);
      });
      break;
    case VersionState::NoInternet:
      trigger->AddListener(mt::PointerEventType::PointerDown, [this](const mt::PointerEventData&) {
        if (sandToast) sandToast->ToastSand(0);
      });
      break;
    case VersionState::Wating:
      mt::Log::Warning("게임 시작 버튼 동작 할당 실패.");
      trigger->AddListener(mt::PointerEventType::PointerDown, [](const mt::PointerEventData&) {});
      break;
  }
}

}  // namespace mergetide
