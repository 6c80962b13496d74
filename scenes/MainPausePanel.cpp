/*
 * Builds the pause layer as children of the safe area and ties it to a PausePanel controller. The
 * button listeners hold a raw pointer to that controller, so it must live as long as the buttons
 * do. It sits on the canvas, outside the panel it is given, so the panel's active state does not
 * affect it.
 */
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
#include "ui/StayBelow.h"

namespace mergetide {

MainPausePanel::Made MainPausePanel::AddTo(mt::GameObject& safeArea, mt::Button& pauseButton,
                                           const std::vector<mt::RectTransform*>& clearOf, GameManager& manager) {
  Made made;
  // The safe area must already hang under its canvas, as its parent is dereferenced here.
  mt::GameObject& canvas = *safeArea.parent();
  auto* pause = canvas.AddComponent<PausePanel>();
  pause->manager = &manager;
  made.pause = pause;

  // The pause button: shown by the panel only while a game runs.
  pauseButton.onClick.AddListener([pause] { pause->Pause(); });
  pauseButton.gameObject().SetActive(false);
  pause->pauseButton = &pauseButton.gameObject();

  // The panel: a veil and a box with the title and three buttons.
  mt::RectTransform& panel = UiBuilder::Fill(&safeArea, "PauseGroup", false);
  PanelBuilder::Veil(&panel.gameObject(), "PauseVeil", 0.45f);
  mt::RectTransform& room = UiBuilder::Fill(&panel.gameObject(), "PauseRoom");
  // Only the room is kept below the top bar; the veil is its sibling, so it still dims the whole
  // safe area.
  room.gameObject().AddComponent<StayBelow>()->above = clearOf;
  mt::GameObject* box = &PanelBuilder::Box(&room.gameObject(), "PauseBox", {780, 800}).gameObject();
  PanelBuilder::Label(box, "PauseTitle", 50, {680, 120}, GameTexts::Get(TextKey::PausedText), 76);
  // The three buttons step by 170 (210, 380, 550) at height 140, which leaves 30 between them; a
  // taller button means moving those after it.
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

  // Added after the pause panel, so that it draws over the panel it is opened from.
  LeaderboardViewContent::AddTo(safeArea);
  return made;
}

}  // namespace mergetide
