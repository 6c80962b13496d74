#include "scenes/LeaderboardViewContent.h"

#include <algorithm>
#include <string>

#include "core/GameObject.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "ui/LeaderboardView.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::Vec2;

const Vec2 kMiddle{0.5f, 0.5f};
const Color kInk{0.18f, 0.22f, 0.32f, 1};
const Color kBlue{0.27f, 0.62f, 0.9f, 1};
constexpr float kRowWidth = 860;

// Lets a button's words shrink to stay on one line when a language's are too long for it:
// below the least size two lines would fit the label's height, so the fitting never takes them.
void OnOneLine(mt::Text& label) {
  const float height = label.rectTransform() ? label.rectTransform()->rect().height : 0;
  constexpr float kTwoLinesPerSize = 2.8f;  // two lines of the game's font, in sizes
  label.SetBestFit(true, std::max(1, static_cast<int>(height / kTwoLinesPerSize) + 1));
}

mt::RectTransform& At(mt::GameObject* parent, const std::string& name, Vec2 position, Vec2 size) {
  return UiBuilder::Rect(parent, name, kMiddle, kMiddle, kMiddle, position, size);
}

// A line with rank, name, score and a watch button over a background that can be highlighted.
LeaderboardRow Row(mt::GameObject* parent, const std::string& name, float y, float height, LeaderboardView* view,
                   bool top, int index) {
  LeaderboardRow row;
  mt::RectTransform& rect = At(parent, name, {0, y}, {kRowWidth, height - 6});
  row.root = &rect.gameObject();
  row.background = UiBuilder::AddImage(rect, Color::White(), false);
  const int font = static_cast<int>(height * 0.5f);
  mt::RectTransform& rank = UiBuilder::Rect(row.root, "Rank", {0, 0}, {0, 1}, {0, 0.5f}, {16, 0}, {110, 0});
  row.rank = UiBuilder::AddText(rank, "", font, kInk);
  row.rank->SetAlignment(mt::TextAnchor::MiddleLeft);
  mt::RectTransform& who = UiBuilder::Rect(row.root, "Name", {0, 0}, {1, 1}, {0, 0.5f}, {130, 0}, {-520, 0});
  row.name = UiBuilder::AddText(who, "", font, kInk);
  row.name->SetAlignment(mt::TextAnchor::MiddleLeft);
  mt::RectTransform& score = UiBuilder::Rect(row.root, "Score", {1, 0}, {1, 1}, {1, 0.5f}, {-170, 0}, {220, 0});
  row.score = UiBuilder::AddText(score, "", font, kInk);
  row.score->SetAlignment(mt::TextAnchor::MiddleRight);
  // The watch button at the row's end, shown only while the row has a replay.
  mt::RectTransform& watch = UiBuilder::Rect(row.root, "WatchBtn", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-6, 0},
                                             {154, height - 10});
  row.watchButton = UiBuilder::AddButton(watch, Color{0.36f, 0.72f, 0.45f, 1}, "", static_cast<int>(height * 0.36f));
  row.watchText = watch.gameObject().children().back()->GetComponent<mt::Text>();
  // A small button: its words may come nearer its ends than a big one's.
  if (mt::RectTransform* words = row.watchText->rectTransform()) words->SetSizeDelta({-20, -8});
  OnOneLine(*row.watchText);
  row.watchButton->onClick.AddListener([view, top, index] { view->Watch(top, index); });
  watch.gameObject().SetActive(false);
  row.root->SetActive(false);
  return row;
}

mt::Button* SmallButton(mt::GameObject* parent, const std::string& name, Vec2 at, Vec2 size, const std::string& label,
                        int font, mt::Text** labelOut = nullptr) {
  mt::RectTransform& rect = At(parent, name, at, size);
  mt::Button* button = UiBuilder::AddButton(rect, kBlue, label, font);
  if (labelOut) *labelOut = rect.gameObject().children().back()->GetComponent<mt::Text>();
  return button;
}

}  // namespace

LeaderboardView& LeaderboardViewContent::AddTo(mt::GameObject& canvas) {
  mt::RectTransform& host = UiBuilder::Fill(&canvas, "LeaderboardView");
  auto* view = host.gameObject().AddComponent<LeaderboardView>();

  // A veil over the game that takes every touch, and the panel on it.
  mt::RectTransform& overlay = UiBuilder::Fill(&host.gameObject(), "LeaderboardOverlay", false);
  UiBuilder::AddImage(overlay, Color{0, 0, 0, 0.55f});
  view->panel = &overlay.gameObject();
  mt::RectTransform& window = At(view->panel, "LeaderboardWindow", {0, 0}, {960, 1580});
  UiBuilder::AddImage(window, Color::White())->SetSprite(UiArt::Panel(960, 1580, 48));
  mt::GameObject* w = &window.gameObject();

  view->titleText = UiBuilder::AddText(At(w, "Title", {0, 710}, {900, 100}), "", 60, kInk);

  // Tabs: all time, this week, today (wide enough for "Cette semaine" at full size).
  const char* tabNames[] = {"TabAllTime", "TabWeek", "TabToday"};
  for (int i = 0; i < 3; ++i) {
    mt::RectTransform& tab = At(w, tabNames[i], {-300.0f + 300.0f * i, 600}, {290, 90});
    mt::Button* button = UiBuilder::AddButton(tab, Color::White(), "", 34);
    view->tabImages[i] = tab.gameObject().GetComponent<mt::Image>();
    view->tabTexts[i] = tab.gameObject().children().back()->GetComponent<mt::Text>();
    OnOneLine(*view->tabTexts[i]);
    button->onClick.AddListener([view, i] { view->SelectTab(i); });
  }

  // The top entries, ten at a time.
  constexpr int kPageRows = 10;
  constexpr float kRowHeight = 62;
  for (int i = 0; i < kPageRows; ++i) {
    view->topRows.push_back(Row(w, "TopRow " + std::to_string(i), 510 - kRowHeight * i, kRowHeight, view, true, i));
  }
  mt::RectTransform& status = At(w, "LeaderboardMessage", {0, 230}, {880, 120});
  view->messageText = UiBuilder::AddText(status, "", 40, kInk);
  mt::Button* previous = SmallButton(w, "PreviousPage", {-330, -125}, {150, 80}, "<", 40);
  previous->onClick.AddListener([view] { view->PreviousPage(); });
  view->previousPageButton = previous;
  mt::Button* next = SmallButton(w, "NextPage", {330, -125}, {150, 80}, ">", 40);
  next->onClick.AddListener([view] { view->NextPage(); });
  view->nextPageButton = next;
  view->pageText = UiBuilder::AddText(At(w, "PageText", {0, -125}, {400, 76}), "", 34, kInk);

  // The player's own row with its neighbours.
  view->myRankTitle = UiBuilder::AddText(At(w, "MyRankTitle", {0, -215}, {880, 70}), "", 40, kInk);
  constexpr float kAroundHeight = 58;
  for (int i = 0; i < 5; ++i) {
    view->aroundRows.push_back(
        Row(w, "AroundRow " + std::to_string(i), -280 - kAroundHeight * i, kAroundHeight, view, false, i));
  }
  view->myStatusText = UiBuilder::AddText(At(w, "MyStatusText", {0, -395}, {880, 120}), "", 34, kInk);

  // Rename: a label, the entry and its button. The button is wide enough for its longest
  // word (Russian) on one line; still longer words shrink rather than break.
  constexpr float kRenameButtonWidth = 340;
  mt::RectTransform& rename = At(w, "RenameGroup", {0, -600}, {880, 90});
  view->renameGroup = &rename.gameObject();
  view->nameLabel = UiBuilder::AddText(
      UiBuilder::Rect(view->renameGroup, "NameLabel", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {140, 80}), "", 34, kInk);
  mt::RectTransform& entry = UiBuilder::Rect(view->renameGroup, "NameField", {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                             {150, 0}, {880 - 150 - 20 - kRenameButtonWidth, 80});
  UiBuilder::AddImage(entry, Color{0.92f, 0.94f, 0.97f, 1});
  auto* field = entry.gameObject().AddComponent<mt::InputField>();
  field->characterLimit = 32;
  // While focused: a blue line along the bottom; while all is selected, a light blue behind the words.
  mt::RectTransform& selection = UiBuilder::Rect(&entry.gameObject(), "NameSelection", {0, 0.5f}, {1, 0.5f},
                                                 {0.5f, 0.5f}, {0, 0}, {-20, 52});
  UiBuilder::AddImage(selection, Color{0.7f, 0.83f, 1, 1}, false);
  selection.gameObject().SetActive(false);
  field->selectionMark = &selection.gameObject();
  mt::RectTransform& focus = UiBuilder::Rect(&entry.gameObject(), "NameFocus", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0},
                                             {0, 6});
  UiBuilder::AddImage(focus, Color{0.2f, 0.48f, 0.9f, 1}, false);
  focus.gameObject().SetActive(false);
  field->focusMark = &focus.gameObject();
  mt::RectTransform& entryText = UiBuilder::Rect(&entry.gameObject(), "Text", {0, 0}, {1, 1}, {0, 0.5f}, {16, 0}, {-32, 0});
  field->textComponent = UiBuilder::AddText(entryText, "", 34, kInk);
  field->textComponent->SetAlignment(mt::TextAnchor::MiddleLeft);
  field->onEndEdit.AddListener([view](const std::string&) { view->Rename(); });
  view->nameField = field;
  mt::RectTransform& renameButton = UiBuilder::Rect(view->renameGroup, "RenameButton", {1, 0.5f}, {1, 0.5f},
                                                   {1, 0.5f}, {0, 0}, {kRenameButtonWidth, 80});
  UiBuilder::AddButton(renameButton, Color{0.36f, 0.72f, 0.45f, 1}, "", 32)->onClick.AddListener([view] {
    view->Rename();
  });
  view->renameButtonText = renameButton.gameObject().children().back()->GetComponent<mt::Text>();
  OnOneLine(*view->renameButtonText);
  view->renameStatusText = UiBuilder::AddText(At(w, "RenameStatus", {0, -665}, {880, 44}), "", 28, Color{0.75f, 0.2f, 0.2f, 1});

  SmallButton(w, "LeaderboardCloseBtn", {0, -735}, {420, 90}, "", 40, &view->closeText)->onClick.AddListener([view] {
    view->Close();
  });
  OnOneLine(*view->closeText);
  return *view;
}

}  // namespace mergetide
