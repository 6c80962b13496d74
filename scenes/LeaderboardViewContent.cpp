#include "scenes/LeaderboardViewContent.h"

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "scenes/PanelBuilder.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "ui/LeaderboardView.h"

namespace mergetide {

LeaderboardView& LeaderboardViewContent::AddTo(mt::GameObject& safeArea) {
  mt::RectTransform& holder = UiBuilder::Fill(&safeArea, "LeaderboardView");
  auto* view = holder.gameObject().AddComponent<LeaderboardView>();
  mt::RectTransform& panel = UiBuilder::Fill(&holder.gameObject(), "LeaderboardPanel", false);
  PanelBuilder::Veil(&panel.gameObject(), "LeaderboardVeil", 0.55f);
  mt::GameObject* box = &PanelBuilder::Box(&panel.gameObject(), "LeaderboardBox", {820, 860}).gameObject();

  view->panel = &panel.gameObject();
  view->titleText = PanelBuilder::Label(box, "LeaderboardTitle", 56, {700, 110},
                                        GameTexts::Get(TextKey::LeaderBoardText), 64);
  mt::RectTransform& badge = PanelBuilder::FromTop(box, "LeaderboardBadge", 210, {128, 128});
  view->statusBadge = UiBuilder::AddImage(badge, mt::Color::White(), false);
  view->badgeSprites = {UiArt::BadgeOnline(), UiArt::BadgeOffline()};
  view->statusBadge->SetSprite(UiArt::BadgeOffline());
  view->messageText = PanelBuilder::Label(box, "LeaderboardMessage", 370, {680, 200},
                                          GameTexts::Get(TextKey::LeaderBoardErrorText), 44);
  PanelBuilder::Button(box, "LeaderboardCloseBtn", 640, {600, 140}, PanelBuilder::green,
                       GameTexts::Get(TextKey::CloseText), 52, &view->closeText)
      ->onClick.AddListener([view] { view->Close(); });
  return *view;
}

}  // namespace mergetide
