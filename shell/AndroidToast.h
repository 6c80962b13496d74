#pragma once

#include <string>

#include "core/Component.h"
#include "shell/ToastLength.h"

namespace mt {
class ToastHost;
}

namespace mergetide {

/// Shows the platform's toasts from game code. It creates itself on first use (I), sets
/// itself up before its first frame, and hands each toast to the platform's toast host,
/// which shows them one after the other on its own UI thread (on Android, the bridge to the
/// running activity; on the desktop, the engine's drawn or recording host). Not kept across
/// scene changes: after one, the next use of I finds or makes a new instance.
class AndroidToast : public mt::Component {
 public:
  /// The instance: the live one, else one found in the loaded scenes, else a new one on a
  /// new object "AndroidToast Singleton Container" in the active scene.
  static AndroidToast* I();

  /// The platform's toast host, taken in the setting-up step (null before it: toasts asked
  /// for until then are dropped, as the platform has no activity to show them on yet).
  mt::ToastHost* currentActivity = nullptr;

  /// Shows `message` as a toast of `length`; returns at once, the toast shows later. Does
  /// nothing before the setting-up step.
  void ShowToastMessage(const std::string& message, ToastLength length);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline AndroidToast* instance = nullptr;
};

}  // namespace mergetide
