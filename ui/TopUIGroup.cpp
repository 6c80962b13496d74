/*
 * Once the canvas height is known, the bar takes a share of it by device type, and the groups,
 * labels and windows are sized from the bar in turn. Later steps read sizes set by earlier ones,
 * so their order matters. The hub is told last, when the sizes have been applied. Separately, each
 * late update compares the shown wording with the last traced one and emits a trace only when it
 * differs.
 */
#include "ui/TopUIGroup.h"

#include "core/GameObject.h"
#include "gui/LabelTrace.h"
#include "gui/RectTransform.h"
#include "shell/EventManager.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {

void SetUniformScale(mt::RectTransform* rect, float scale) {
  if (rect) rect->localScale = {scale, scale, scale};
}

void SetAnchoredY(mt::RectTransform* rect, float y) {
  if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

void SetAnchoredX(mt::RectTransform* rect, float x) {
  if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

float Width(const mt::RectTransform* rect) { return rect ? rect->rect().width : 0; }
float Height(const mt::RectTransform* rect) { return rect ? rect->rect().height : 0; }
// A label that still measures zero gets scale 1 instead of a division by zero.
float Ratio(float part, float whole) { return whole != 0 ? part / whole : 1; }

}  // namespace

void TopUIGroup::Start() { StartRoutine(FitWhenMeasured()); }

void TopUIGroup::LateUpdate() {
  const std::string texts = mt::LabelTrace::ShownTexts(gameObject());
  // The words: every run of digits counts as one number, whatever its value.
  std::string words;
  // "Score 95" and "Score 120" both become "Score #", so a counting score does not emit a trace
  // every frame. Only the first digit of a run adds the mark; "1,250" gives "#,#".
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const bool digit = texts[i] >= '0' && texts[i] <= '9';
    if (!digit) {
      words += texts[i];
    } else if (i == 0 || texts[i - 1] < '0' || texts[i - 1] > '9') {
      words += '#';
    }
  }
  // The traced_ flag lets the first pass emit even when there are no words.
  if (traced_ && words == tracedWords_) return;
  traced_ = true;
  tracedWords_ = words;
  mt::LabelTrace::Emit(gameObject());
}

// Without a CanvasManager the wait ends at once, and FitTopUI then returns without changing
// anything.
mt::Routine TopUIGroup::FitWhenMeasured() {
  // In the app's first scene the canvas is measured a frame late.
  co_await mt::Until([] { return !CanvasManager::instance || CanvasManager::instance->canvasHeight > 0; });
  FitTopUI();
}

void TopUIGroup::FitTopUI() {
  CanvasManager* canvas = CanvasManager::instance;
  auto* bar = mt::RectTransform::Of(&gameObject());
  if (!canvas || !bar) return;
  const DeviceType device = canvas->deviceType;
  const bool tablet = device == DeviceType::tablet;

  topHeightRatio = device == DeviceType::phone ? 0.15f : device == DeviceType::smallPhone ? 0.25f : 0.2f;
  const float height = canvas->canvasHeight * topHeightRatio;
  bar->SetSizeWithCurrentAnchors(mt::RectTransform::Axis::Vertical, height);

  // Three squares of the bar's height, unless they would not fit across.
  const float width = canvas->canvasWidth;
  // On a 1080 x 1920 canvas, a phone's bar is 288 high and 864 is under the limit of 1026, so the
  // side is 288. A small phone's bar is 480 high, 1440 exceeds the limit, and the side becomes
  // 360.
  if (height * 3 > width * 0.95f) {
    groupSide = width / 3;
    SetAnchoredX(NextDongleGroup, 0);
    SetAnchoredX(WorldRankGroup, 0);
  } else {
    groupSide = height;
    if (MyScoreWindowRT) {
      MyScoreWindowRT->SetOffsetMin({0, MyScoreWindowRT->offsetMin().y});
      MyScoreWindowRT->SetOffsetMax({0, MyScoreWindowRT->offsetMax().y});
    }
  }
  groupSize = {groupSide, groupSide};
  for (mt::RectTransform* group : {NextDongleGroup, MyScoreGroup, WorldRankGroup}) {
    if (group) group->SetSizeDelta(groupSize);
  }

  if (NextTextRT) {
    // Scales the label to 35% of the group's width: 200 wide in a group of 288 gives 100.8 / 200 =
    // 0.504.
    SetUniformScale(NextTextRT, Ratio(Width(NextDongleGroup) * 0.35f, Width(NextTextRT)));
    // Comes to -0.15 of the side, such as -43.2 for 288.
    SetAnchoredY(NextTextRT, 0.35f * groupSide - 0.5f * groupSide);
  }
  const float window = Height(MyScoreWindowRT);
  if (CurrentScoreTextRT) SetUniformScale(CurrentScoreTextRT, Ratio(window * 0.35f, Height(CurrentScoreTextRT)));
  // Kept in a variable because the world rank title below takes the same scale, so both titles
  // shrink or grow alike.
  const float titleScale = MyScoreTitleTextRT ? Ratio(window * 0.16f, Height(MyScoreTitleTextRT)) : 1;
  if (MyScoreTitleTextRT) {
    SetUniformScale(MyScoreTitleTextRT, titleScale);
    SetAnchoredY(MyScoreTitleTextRT, tablet ? -10.0f : -15.0f);
  }
  if (MaxScoreTextRT) {
    SetUniformScale(MaxScoreTextRT, Ratio(window * 0.2f, Height(MaxScoreTextRT)));
    SetAnchoredY(MaxScoreTextRT, tablet ? -15.0f : -25.0f);
  }
  if (LeaderboardStatusWindowRT) {
    LeaderboardStatusWindowRT->SetSizeDelta({Width(MyScoreWindowRT) * 0.9f, Height(LeaderboardStatusWindowRT)});
  }
  // Replaces the square width given in the loop above, and must precede the next step, which
  // copies this width to the rank window.
  if (WorldRankGroup) WorldRankGroup->SetSizeDelta({Width(MyScoreGroupRT), Height(WorldRankGroup)});
  if (WorldRankWindowRT && WorldRankGroup) {
    WorldRankWindowRT->SetSizeDelta({WorldRankGroup->sizeDelta().x, Height(MyScoreGroup) * 0.6f});
  }
  SetUniformScale(WorldRankTitleTextRT, titleScale);
  if (PauseButtonRT) {
    const float side = Height(WorldRankGroup) * 0.3f;
    PauseButtonRT->SetSizeDelta({side, side});
  }
  // The tablet's rank line is 30 tablet units high, scaled as the end panel's tablet sizes are.
  if (tablet && WorldRankTextRT) WorldRankTextRT->SetSizeDelta({WorldRankTextRT->sizeDelta().x, 30 * tabletUnit});

  // Raised after the last size is set, so listeners that measure the bar find its new height.
  if (EventManager* hub = EventManager::instance) hub->CompleteChangeTopUIHeight();
}

}  // namespace mergetide
