#include "core/GameObject.h"
#include "gui/Button.h"
#include "scenes/OptionWindowContent.h"
#include "scenes/TitleScene.h"
#include "ui/OptionWindowController.h"

namespace mergetide {

void TitleScene::ConnectOptionsWindow(mt::GameObject& safeArea, mt::Button& optionBtn) {
  // The window lives in the same scene as the button, so the reference lasts as long as the click.
  OptionWindowController& options = OptionWindowContent::AddTo(safeArea);
  optionBtn.onClick.AddListener([&options] { options.Open(); });
}

}  // namespace mergetide
