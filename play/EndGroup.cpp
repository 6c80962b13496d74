#include "play/EndGroup.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Trace.h"
#include "gui/LabelTrace.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/TextKey.h"
#include "play/GameManager.h"
#include "services/LeaderboardService.h"
#include "services/LocalizedTextStore.h"
#include "shell/LeaderboardName.h"
#include "shell/SystemManager.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {

void SetHeight(mt::RectTransform* rect, float height) {
  if (rect) rect->SetSizeDelta({rect->sizeDelta().x, height});
}
void SetAnchoredY(mt::RectTransform* rect, float y) {
  if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
}

}  // namespace

void EndGroup::OnEnable() {
  // The characters step aside while the panel shows: nothing of the scene stands under its words.
  for (const char* name : {"girl_sd"}) {
    if (mt::GameObject* character = mt::GameObject::Find(name)) character->SetActive(false);
  }
}

void EndGroup::Start() {
  // Tablets get a roomier panel; phones keep the scene's layout.
  CanvasManager* canvas = CanvasManager::instance;
  if (canvas && canvas->deviceType == DeviceType::tablet) {
    const float u = tabletUnit;
    if (ResultTextImg) ResultTextImg->SetSizeDelta({128 * u, 32 * u});
    SetAnchoredY(ScoreWindow, 60 * u);
    SetHeight(LoginBtn, 40 * u);
    SetAnchoredY(LoginBtn, 80 * u);
    SetHeight(LoginText, 25 * u);
    SetHeight(TryAginBtn, 40 * u);
    SetAnchoredY(TryAginBtn, 25 * u);
    SetHeight(TryAginText, 25 * u);
  }
  LoginCheck(false);
  mt::LabelTrace::Emit(gameObject());
}

void EndGroup::LoginCheck(bool showBoard) {
  // A watched replay is someone's recorded game: nothing to sign in to, no rank to show.
  if (manager && !manager->showsOnlineStatus) {
    if (ErrorText) ErrorText->SetActive(false);
    if (LoginBtn) LoginBtn->gameObject().SetActive(false);
    if (rankText) rankText->SetText("");
    return;
  }
  if (SystemManager* system = SystemManager::instance) system->GameServicesLogin();
  if (ErrorText) ErrorText->SetActive(false);
  mt::LeaderboardService& leaderboard = mt::LeaderboardService::Current();
  if (!leaderboard.IsLoggedIn()) {
    if (ErrorText) ErrorText->SetActive(true);
    // The button offers the sign-in again.
    SetLoginLabel(TextKey::ReLoginLeaderboard);
    if (rankText) rankText->SetText("");  // the error says it
    return;
  }
  if (ErrorText) ErrorText->SetActive(false);
  if (manager) {
    // Once the score is in, the panel shows where it stands (whether or not it was taken).
    mt::WeakRef<EndGroup> self(this);
    leaderboard.SubmitScore(static_cast<int>(manager->score), LeaderboardId(LeaderboardName::WorldRecords),
                            [self](bool) {
                              if (!self.get()) return;
                              mt::LeaderboardService::Current().GetPlayerRank(
                                  LeaderboardId(LeaderboardName::WorldRecords), [self](long rank) {
                                    if (EndGroup* panel = self.get()) {
                                      panel->ShowRank(std::to_string(rank));
                                      mt::Trace::Event("rank_shown").Field("rank", static_cast<std::int64_t>(rank));
                                    }
                                  });
                            });
    // A game the server plays again before it ranks it: the panel says so until it is decided.
    if (leaderboard.IsCheckingRun()) {
      ShowRank(mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(
          TextKeyName(TextKey::LeaderboardCheckingText)));
    }
  }
  if (showBoard) leaderboard.ShowLeaderboardsUI();
  SetLoginLabel(TextKey::LeaderBoardText);
}

void EndGroup::SetLoginLabel(TextKey key) {
  if (!LoginText) return;
  if (auto* label = LoginText->gameObject().GetComponent<mt::Text>()) {
    label->SetText(mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(TextKeyName(key)));
  }
}

void EndGroup::ShowRank(const std::string& rank) {
  if (!rankText) return;
  rankText->SetText(mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(TextKeyName(TextKey::WorldRankText)) +
                    " : " + rank);
}

}  // namespace mergetide
