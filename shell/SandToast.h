#pragma once

#include <string>

#include "core/Component.h"

namespace mergetide {

/// The start control's refusal messages, shown through AndroidToast.
class SandToast : public mt::Component {
 public:
  /// Shown (long) when the version file could not be fetched (editor).
  std::string noInternet;
  /// Shown (short) when this version is no longer accepted (editor).
  std::string lowerVersion;

  /// Kind 1: lowerVersion, short; kind 0: noInternet, long; any other kind shows nothing.
  void ToastSand(int kind);
  /// Shows "Test", short (a test hook for a control).
  void SandTest();
};

}  // namespace mergetide
