#include "ui/LeaderboardView.h"

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/Image.h"
#include "gui/Text.h"
#include "localization/GameTexts.h"
#include "services/LeaderboardService.h"

namespace mergetide {

void LeaderboardView::Start() {
  service_ = &mt::LeaderboardService::Current();
  mt::WeakRef<LeaderboardView> self(this);
  screenListener_ = service_->boardScreenRequested.AddListener([self] {
    if (LeaderboardView* view = self.get()) view->Open();
  });
}

void LeaderboardView::OnDestroy() {
  // Only from the service it listens to, and only while that one is still installed.
  if (!service_ || !mt::Application::HasCurrent()) return;
  if (mt::Application::Current().Find<mt::LeaderboardService>() == service_) {
    service_->boardScreenRequested.RemoveListener(screenListener_);
  }
}

void LeaderboardView::Open() {
  const bool online = mt::LeaderboardService::Current().IsLoggedIn();
  if (titleText) titleText->SetText(GameTexts::Get(TextKey::LeaderBoardText));
  if (closeText) closeText->SetText(GameTexts::Get(TextKey::CloseText));
  if (messageText) {
    messageText->SetText(online ? "" : GameTexts::Get(TextKey::LeaderBoardErrorText));
    messageText->gameObject().SetActive(!online);
  }
  if (statusBadge) statusBadge->SetSprite(badgeSprites[online ? 0 : 1]);
  if (panel) panel->SetActive(true);
}

void LeaderboardView::Close() {
  if (panel) panel->SetActive(false);
}

bool LeaderboardView::isOpen() const { return panel && panel->activeSelf(); }

}  // namespace mergetide
