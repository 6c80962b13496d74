#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/Button.h"
#include "scenes/TitleScene.h"

namespace mergetide {

// The hook for the options window. When it lands, this becomes:
//   OptionWindowController& options = OptionWindowContent::AddTo(safeArea);
//   optionBtn.onClick.AddListener([&options] { options.Open(); });
void TitleScene::ConnectOptionsWindow(mt::GameObject& /*safeArea*/, mt::Button& optionBtn) {
  optionBtn.onClick.AddListener([] { mt::Log::Info("Options: this build has no options window yet"); });
}

}  // namespace mergetide
