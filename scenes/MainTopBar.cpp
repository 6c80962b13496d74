#include "scenes/MainTopBar.h"

#include "core/GameObject.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "play/GameManager.h"
#include "play/PreviewNextDongle.h"
#include "scenes/PieceLooks.h"
#include "scenes/UiBuilder.h"
#include "scenes/art/UiArt.h"
#include "ui/TopUIGroup.h"

namespace mergetide {
namespace {

using mt::Color;
using mt::GameObject;
using mt::RectTransform;
using mt::Vec2;

// Authored for a 288-unit bar (a phone's at the reference canvas); TopUIGroup refits it.
constexpr float kSide = 288;
// The gap from a group's edge to its panel.
constexpr float kInset = 12;
// The least size a shrinking label may take, as a fraction of its own size.
constexpr float kLeastFit = 0.45f;

const Color kInk{0.18f, 0.22f, 0.32f, 1};
const Color kPanel{1, 1, 1, 0.92f};

// A label that shrinks to stay inside its rectangle (long languages, long scores).
mt::Text* Label(RectTransform& rect, const std::string& text, int fontSize, Color color = kInk) {
  mt::Text* label = UiBuilder::AddText(rect, text, fontSize, color);
  label->SetBestFit(true, static_cast<int>(fontSize * kLeastFit));
  return label;
}

// A panel image on a child that stands `inset` units inside the rectangle.
void PanelInside(RectTransform& rect, float inset, const std::string& name) {
  RectTransform& face = UiBuilder::Rect(&rect.gameObject(), name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
                                        {-2 * inset, -2 * inset});
  UiBuilder::AddImage(face, kPanel, false)->SetSprite(UiArt::Panel(264, 264, 44));
}

}  // namespace

MainTopBar::Parts MainTopBar::AddTo(GameObject& safeArea, GameManager& manager) {
  const Vec2 top{0.5f, 1};
  const Vec2 middle{0.5f, 0.5f};
  RectTransform& bar = UiBuilder::Rect(&safeArea, "TopUI", {0, 1}, {1, 1}, top, {0, 0}, {0, kSide});
  GameObject* barObject = &bar.gameObject();

  // Next piece: a panel with the caption above the preview.
  RectTransform& next = UiBuilder::Rect(barObject, "NextDongleGroup", {0, 1}, {0, 1}, {0, 1}, {40, 0}, {kSide, kSide});
  RectTransform& nextBg = UiBuilder::Rect(&next.gameObject(), "NextDongleBG", {0, 0}, {1, 1}, middle, {0, 0},
                                          {-2 * kInset, -2 * kInset});
  UiBuilder::AddImage(nextBg, kPanel, false)->SetSprite(UiArt::Panel(264, 264, 44));
  RectTransform& nextText = UiBuilder::Rect(&next.gameObject(), "NextText", top, top, middle, {0, -0.15f * kSide},
                                            {200, 80});
  // The words may stand out past the caption's rectangle (which TopUIGroup scales to 35 % of
  // the group's width) to nearly the panel's sides, so a long word keeps a readable size.
  RectTransform& nextWords = UiBuilder::Rect(&nextText.gameObject(), "NextTextWords", {0, 0}, {1, 1}, middle,
                                             {0, 0}, {200, 0});
  Label(nextWords, GameTexts::Get(TextKey::NextDongleText), 52);
  RectTransform& previewRect = UiBuilder::Rect(&next.gameObject(), "PreviewNextDongle", {0.5f, 0.42f},
                                               {0.5f, 0.42f}, middle, {0, 0}, {80, 80});
  auto* preview = previewRect.gameObject().AddComponent<PreviewNextDongle>();
  RectTransform& previewImage = UiBuilder::Fill(&previewRect.gameObject(), "NextDongleImage", false);
  UiBuilder::AddImage(previewImage, Color::White(), false);
  preview->imgObj = &previewImage.gameObject();
  preview->NextDongleBG = &nextBg;
  preview->fruitSpriteList = PieceLooks::PreviewSprites();
  manager.previewNextDongle = preview;

  // My score: the score window (title, score, best) over the leaderboard status.
  RectTransform& scoreGroup = UiBuilder::Rect(barObject, "MyScoreGroup", top, top, top, {0, 0}, {kSide, kSide});
  RectTransform& scoreInner = UiBuilder::Fill(&scoreGroup.gameObject(), "MyScoreGroupRT");
  // Stretched across the group, kInset in from its sides, from above the status window to kInset below the top.
  RectTransform& window = UiBuilder::Rect(&scoreInner.gameObject(), "MyScoreWindow", {0, 0}, {1, 1}, middle, {0, 0},
                                          {0, 0});
  window.SetOffsetMin({kInset, 86});
  window.SetOffsetMax({-kInset, -kInset});
  UiBuilder::AddImage(window, kPanel, false)->SetSprite(UiArt::Panel(264, 190, 40));
  RectTransform& title = UiBuilder::Rect(&window.gameObject(), "MyScoreTitleText", top, top, top, {0, -15}, {400, 60});
  Label(title, GameTexts::Get(TextKey::MyScoreText), 40);
  RectTransform& score = UiBuilder::Rect(&window.gameObject(), "CurrentScoreText", {0.5f, 0.56f}, {0.5f, 0.56f},
                                         middle, {0, 0}, {300, 100});
  manager.scoreText = Label(score, "0", 70);
  RectTransform& best = UiBuilder::Rect(&window.gameObject(), "MaxScoreText", {0.5f, 0.38f}, {0.5f, 0.38f}, top,
                                        {0, -25}, {400, 60});
  manager.maxScoreText = Label(best, "Best : 0", 40);

  RectTransform& status = UiBuilder::Rect(&scoreInner.gameObject(), "LeaderboardStatusWindow", {0.5f, 0}, {0.5f, 0},
                                          {0.5f, 0}, {0, 8}, {240, 70});
  RectTransform& badge = UiBuilder::Rect(&status.gameObject(), "LeaderBoardStatus", {0, 0.5f}, {0, 0.5f},
                                         {0, 0.5f}, {2, 0}, {52, 52});
  manager.leaderBoardStatus = UiBuilder::AddImage(badge, Color::White(), false);
  // No badge until the status is known: never a blank square before the start.
  badge.gameObject().SetActive(false);
  manager.leaderBoardSprites = {UiArt::BadgeOnline(), UiArt::BadgeOffline()};
  RectTransform& statusText = UiBuilder::Rect(&status.gameObject(), "LeaderBoardText", {0, 0}, {1, 1}, middle,
                                              {31, 0}, {-62, 0});
  manager.leaderBoardText = Label(statusText, GameTexts::Get(TextKey::LeaderBoardText), 30);

  // World rank: the rank window over the pause button.
  RectTransform& rankGroup = UiBuilder::Rect(barObject, "WorldRankGroup", {1, 1}, {1, 1}, {1, 1}, {-40, 0},
                                             {kSide, kSide});
  RectTransform& rankWindow = UiBuilder::Rect(&rankGroup.gameObject(), "WorldRankWindow", top, top, top, {0, 0},
                                              {kSide, 0.6f * kSide});
  PanelInside(rankWindow, kInset, "WorldRankPanel");
  RectTransform& rankTitle = UiBuilder::Rect(&rankWindow.gameObject(), "WorldRankTitleText", top, top, top,
                                             {0, -kInset - 10}, {400, 60});
  Label(rankTitle, GameTexts::Get(TextKey::WorldRankText), 40);
  RectTransform& rank = UiBuilder::Rect(&rankWindow.gameObject(), "WorldRankText", {0, 0.36f}, {1, 0.36f}, middle,
                                        {0, 0}, {-2 * kInset - 24, 60});
  manager.WorldRankText = Label(rank, "-", 44);
  RectTransform& pause = UiBuilder::Rect(&rankGroup.gameObject(), "PauseBtn", {0.5f, 0}, {0.5f, 0}, {0.5f, 0},
                                         {0, kInset}, {86, 86});
  mt::Button* pauseButton = UiBuilder::AddButton(pause, Color{0.27f, 0.62f, 0.9f, 1}, "", 40);
  RectTransform& sign = UiBuilder::Rect(&pause.gameObject(), "PauseSign", {0.2f, 0.22f}, {0.8f, 0.82f}, middle,
                                        {0, 0}, {0, 0});
  UiBuilder::AddImage(sign, Color::White(), false)->SetSprite(UiArt::PauseIcon(56));

  auto* group = barObject->AddComponent<TopUIGroup>();
  group->tabletUnit = 130.0f / 40.0f;
  group->NextDongleGroup = &next;
  group->MyScoreGroup = &scoreGroup;
  group->WorldRankGroup = &rankGroup;
  group->NextTextRT = &nextText;
  group->MyScoreTitleTextRT = &title;
  group->MyScoreWindowRT = &window;
  group->MyScoreGroupRT = &scoreInner;
  group->CurrentScoreTextRT = &score;
  group->MaxScoreTextRT = &best;
  group->LeaderboardStatusWindowRT = &status;
  group->WorldRankWindowRT = &rankWindow;
  group->WorldRankTitleTextRT = &rankTitle;
  group->WorldRankTextRT = &rank;
  group->PauseButtonRT = &pause;
  return {group, pauseButton, {&bar, &next, &scoreGroup, &rankGroup}};
}

}  // namespace mergetide
