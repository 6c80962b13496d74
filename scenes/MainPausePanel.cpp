#include "scenes/MainPausePanel.h"

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "scenes/LeaderboardViewContent.h"
#include "scenes/PanelBuilder.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "shell/ReturnTitleButton.h"
#include "ui/PausePanel.h"

namespace mergetide {

MainPausePanel::Made MainPausePanel::AddTo(mt::GameObject& canvas, mt::GameObject& topBar, GameManager& manager) {
  Made made;
  auto* pause = canvas.AddComponent<PausePanel>();
  pause->manager = &manager;
  made.pause = pause;

  // The pause button: a sign, no words; shown by the panel only while a game runs.
  mt::RectTransform& pauseButton = UiBuilder::Rect(&topBar, "PauseBtn", {0, 1}, {0, 1}, {0, 1}, {40, -175},
                                                   {110, 84}, false);
  UiBuilder::AddButton(pauseButton, PanelBuilder::blue, "", 40)->onClick.AddListener([pause] { pause->Pause(); });
  const mt::Vec2 middle{0.5f, 0.5f};
  mt::RectTransform& sign = UiBuilder::Rect(&pauseButton.gameObject(), "PauseSign", middle, middle, middle, {0, 2},
                                            {56, 56});
  UiBuilder::AddImage(sign, mt::Color::White(), false)->SetSprite(UiArt::PauseIcon(56));
  pause->pauseButton = &pauseButton.gameObject();

  // The panel: a veil and a box with the title and three buttons.
  mt::RectTransform& panel = UiBuilder::Fill(&canvas, "PauseGroup", false);
  PanelBuilder::Veil(&panel.gameObject(), "PauseVeil", 0.45f);
  mt::GameObject* box = &PanelBuilder::Box(&panel.gameObject(), "PauseBox", {780, 800}).gameObject();
  PanelBuilder::Label(box, "PauseTitle", 50, {680, 120}, GameTexts::Get(TextKey::PausedText), 76);
  PanelBuilder::Button(box, "ResumeBtn", 210, {620, 140}, PanelBuilder::green, GameTexts::Get(TextKey::ResumeText),
                       54, &made.resumeLabel)
      ->onClick.AddListener([pause] { pause->Resume(); });
  PanelBuilder::Button(box, "PauseLeaderboardBtn", 380, {620, 140}, PanelBuilder::blue,
                       GameTexts::Get(TextKey::LeaderBoardText), 54)
      ->onClick.AddListener([pause] { pause->ShowLeaderboard(); });
  mt::Button* back = PanelBuilder::Button(box, "PauseReturnTitleBtn", 550, {620, 140}, PanelBuilder::coral,
                                          GameTexts::Get(TextKey::BackToTitleText), 54, &made.returnTitleLabel);
  back->gameObject().AddComponent<ReturnTitleButton>();
  pause->panel = &panel.gameObject();

  LeaderboardViewContent::AddTo(canvas);
  return made;
}

}  // namespace mergetide
