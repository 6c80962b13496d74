/*
 * Lays out the in-game developer panel and connects it to two components, DebugUI and DebugUI2,
 * that sit on the same panel object. AddTo creates both first, then builds the square, the advert
 * area, the buttons, the number entry and the text lines, storing pointers to them as it goes. The
 * two components share the square and the number entry, while the game manager and the text lines
 * go to DebugUI and the advert rectangles to DebugUI2.
 */
#include "scenes/MainDebugPanel.h"

#include <functional>
#include <string>

#include "core/GameObject.h"
#include "debug/DebugUI.h"
#include "debug/DebugUI2.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "scenes/UiBuilder.h"

namespace mergetide {
namespace {

const mt::Color kButton{0.42f, 0.36f, 0.6f, 1};

// Positions are measured from the panel's top centre to the button's top centre. The object's name
// is the label plus "Btn", so "Top5" becomes "Top5Btn".
void DebugButton(mt::GameObject* parent, const std::string& label, mt::Vec2 at, std::function<void()> onClick) {
  mt::RectTransform& rect = UiBuilder::Rect(parent, label + "Btn", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, at, {215, 64});
  UiBuilder::AddButton(rect, kButton, label, 26)->onClick.AddListener(std::move(onClick));
}

}  // namespace

void MainDebugPanel::AddTo(mt::GameObject& parent, GameManager& manager) {
  mt::RectTransform& panel = UiBuilder::Rect(&parent, "DebugUI", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 520});
  UiBuilder::AddImage(panel, mt::Color{0.05f, 0.05f, 0.12f, 0.7f});
  mt::GameObject* p = &panel.gameObject();
  auto* debug = p->AddComponent<DebugUI>();
  auto* debug2 = p->AddComponent<DebugUI2>();
  debug->gameManager = &manager;

  // The square both panels toggle, over the middle of the field.
  mt::RectTransform& square = UiBuilder::Rect(&parent, "DebugSqure", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                              {0, 200}, {160, 160}, false);
  // The square starts inactive and its image takes no touches, so it does not block play on the
  // field when it is shown.
  UiBuilder::AddImage(square, mt::Color{1, 0, 1, 0.6f}, false);
  debug->squreObj = &square.gameObject();
  debug2->DebugSquare = &square.gameObject();

  // The advert area, as high as SetAdHeight makes it.
  mt::RectTransform& adBack = UiBuilder::Rect(&parent, "AD_Background", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0});
  UiBuilder::AddImage(adBack, mt::Color{0.2f, 0.2f, 0.2f, 0.8f}, false);
  mt::RectTransform& ad = UiBuilder::Rect(&adBack.gameObject(), "AD_obj", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, {960, 0});
  UiBuilder::AddImage(ad, mt::Color{0.9f, 0.9f, 0.9f, 0.9f}, false);
  debug2->AD_BackgroundRT = &adBack;
  debug2->AD_objRT = &ad;

  // Buttons in three rows of four, the number entry in the last place.
  const float xs[] = {-345, -115, 115, 345};
  DebugButton(p, "Submit", {xs[0], -20}, [debug] { debug->SubmitScore(); });
  DebugButton(p, "Score", {xs[1], -20}, [debug] { debug->GetPlayerScore(); });
  DebugButton(p, "Rank", {xs[2], -20}, [debug] { debug->GetPlayerRank(); });
  DebugButton(p, "Board", {xs[3], -20}, [debug] { debug->ShowLeaderboardsUI(); });
  DebugButton(p, "Top5", {xs[0], -94}, [debug] { debug->GetTop5(); });
  DebugButton(p, "Squre", {xs[1], -94}, [debug] { debug->DebugSqureOnOff(); });
  DebugButton(p, "SetScore", {xs[2], -94}, [debug] { debug->SetScore(); });
  // Toggles the same object as the "Squre" button, through the other component.
  DebugButton(p, "Square2", {xs[0], -168}, [debug2] { debug2->DebugSquareOnOff(); });
  DebugButton(p, "AdHeight", {xs[1], -168}, [debug2] { debug2->SetAdHeight(); });
  // The entry takes the fourth place of the second row; the third row holds two buttons.
  mt::RectTransform& entry = UiBuilder::Rect(p, "InputField", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {xs[3], -94}, {215, 64});
  UiBuilder::AddImage(entry, mt::Color{1, 1, 1, 0.9f});
  auto* field = entry.gameObject().AddComponent<mt::InputField>();
  field->characterLimit = 11;
  field->textComponent = UiBuilder::AddText(UiBuilder::Fill(&entry.gameObject(), "Text"), "", 28, mt::Color{0, 0, 0, 1});
  // Both components read one and the same field, so a number typed for one is also what the other
  // finds.
  debug->inputField = field;
  debug2->inputField = field;

  // The message line and the five top-five lines.
  mt::RectTransform& message = UiBuilder::Rect(p, "DebugText", {0, 1}, {1, 1}, {0.5f, 1}, {0, -244}, {-40, 50});
  debug->debugText = UiBuilder::AddText(message, "", 30, mt::Color::White());
  for (int i = 0; i < 5; ++i) {
    // The lines start at -300, just under the message, which ends at -294. The fifth is at -468
    // and ends at -508, inside the panel's height of 520; a sixth would stick out.
    mt::RectTransform& line = UiBuilder::Rect(p, "Top5Text " + std::to_string(i), {0, 1}, {1, 1}, {0.5f, 1},
                                              {0, -300.0f - 42.0f * i}, {-40, 40});
    debug->top5Texts[i] = UiBuilder::AddText(line, "", 26, mt::Color::White());
  }
}

}  // namespace mergetide
