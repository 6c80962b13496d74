#pragma once

#include <string>

#include "core/Component.h"
#include "net/HttpOptions.h"
#include "shell/VersionState.h"

namespace mergetide {

class SandToast;

/// The title's start control: each time it is switched on it fetches the publisher's
/// version file, compares CurVersion with the two versions the file names, and binds its
/// pointer-down action: start the game (OK), or show the update-needed toast (LowerVersion)
/// or the no-connection toast (NoInternet). Until the check ends a press does nothing.
class GameStartButton : public mt::Component {
 public:
  /// Shows the refusal messages (editor).
  SandToast* sandToast = nullptr;
  /// Address of the version file (editor: the server's address + "/version.txt").
  std::string URL;
  /// This build's version, compared exactly with the file's values (editor).
  std::string CurVersion;
  /// The check's result; Wating until it ends.
  VersionState versionState = VersionState::Wating;
  /// Time limit and size cap of the download (editor).
  mt::HttpOptions requestOptions = DefaultRequestOptions();

  /// The download's limits unless the scene says otherwise: 10 s, 64 KiB.
  static mt::HttpOptions DefaultRequestOptions();

  /// Starts a new version check.
  void OnEnable() override;

 private:
  mt::Routine CheckVersion();
  void BindPressAction();
};

/// The state's name ("Wating", "NoInternet", "LowerVersion", "OK").
const char* VersionStateName(VersionState state);

}  // namespace mergetide
