/*
 * Turns the start control's refusal codes into toasts: GameStartButton passes 1 for an outdated
 * version and 0 for no connection.
 */
#include "shell/SandToast.h"

#include "shell/AndroidToast.h"

namespace mergetide {

void SandToast::ToastSand(int kind) {
  AndroidToast* toast = AndroidToast::I();
  if (!toast) return;
  if (kind == 1) {
    toast->ShowToastMessage(lowerVersion, ToastLength::Short);
  } else if (kind == 0) {
    toast->ShowToastMessage(noInternet, ToastLength::Long);
  }
}

void SandToast::SandTest() {
  if (AndroidToast* toast = AndroidToast::I()) toast->ShowToastMessage("Test", ToastLength::Short);
}

}  // namespace mergetide
