#include "ui/LeaderboardView.h"

#include <algorithm>
#include <optional>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Trace.h"
#include "core/Tracked.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/InputField.h"
#include "gui/Text.h"
#include "localization/TextKey.h"
#include "services/LeaderboardPage.h"
#include "services/LeaderboardService.h"
#include "services/LeaderboardStanding.h"
#include "services/LocalizedTextStore.h"
#include "shell/AndroidToast.h"
#include "shell/LeaderboardName.h"
#include "shell/ReplayWatcher.h"
#include "shell/SystemManager.h"

namespace mergetide {
namespace {

constexpr std::string_view kBoard = LeaderboardId(LeaderboardName::WorldRecords);
constexpr const char* kPeriods[] = {"all", "week", "day"};

void SetLabel(mt::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

// The status text for a failed load: the localized unavailable text.
constexpr TextKey kUnavailable = TextKey::LeaderBoardErrorText;
// The rename line: red for a name not taken, green for one taken.
const mt::Color kRenameRefusedColor{0.75f, 0.2f, 0.2f, 1};
const mt::Color kRenameTakenColor{0.13f, 0.55f, 0.27f, 1};

}  // namespace

void LeaderboardView::Awake() {
  // The service's ShowLeaderboardsUI opens this view.
  subscribed_ = &mt::LeaderboardService::Current();
  mt::WeakRef<LeaderboardView> self(this);
  showListener_ = subscribed_->boardScreenRequested.AddListener([self] {
    if (LeaderboardView* view = self.get()) view->Open();
  });
  // A game decided while the view is open: the rows as they now stand.
  checkingListener_ = subscribed_->checkingChanged.AddListener([self] {
    LeaderboardView* view = self.get();
    if (view && view->isOpen() && !view->isLoading()) view->Load();
  });
}

void LeaderboardView::OnDestroy() {
  // Only if that service is still the installed one (it may have been replaced meanwhile).
  if (subscribed_ && mt::Application::Current().Find<mt::LeaderboardService>() == subscribed_) {
    subscribed_->boardScreenRequested.RemoveListener(showListener_);
    subscribed_->checkingChanged.RemoveListener(checkingListener_);
  }
  subscribed_ = nullptr;
}

std::string LeaderboardView::Text(TextKey key) const {
  return mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(TextKeyName(key));
}

mt::LeaderboardQuery::TimeSpan LeaderboardView::span() const {
  switch (tab_) {
    case 1: return mt::LeaderboardQuery::TimeSpan::Week;
    case 2: return mt::LeaderboardQuery::TimeSpan::Today;
    default: return mt::LeaderboardQuery::TimeSpan::AllTime;
  }
}

bool LeaderboardView::isOpen() const { return panel && panel->activeSelf(); }

void LeaderboardView::Open() {
  if (SystemManager* system = SystemManager::instance) system->GameServicesLogin();
  if (panel) panel->SetActive(true);
  RefreshTexts();
  mt::Trace::Event("leaderboard_shown").Field("period", kPeriods[tab_]);
  Load();
}

void LeaderboardView::Close() {
  if (nameField) nameField->DeactivateInputField();
  if (panel) panel->SetActive(false);
  ++generation_;  // answers still on their way are dropped
  pending_ = 0;
}

void LeaderboardView::SelectTab(int tab) {
  tab = std::clamp(tab, 0, 2);
  if (tab == tab_ && isLoading()) return;
  tab_ = tab;
  RefreshTexts();
  Load();
}

void LeaderboardView::NextPage() {
  const int size = std::max<int>(1, static_cast<int>(topRows.size()));
  if ((page_ + 1) * size < static_cast<int>(entries_.size())) ++page_;
  ShowPage();
}

void LeaderboardView::PreviousPage() {
  if (page_ > 0) --page_;
  ShowPage();
}

void LeaderboardView::RefreshTexts() {
  SetLabel(titleText, Text(TextKey::LeaderBoardText));
  const TextKey tabKeys[] = {TextKey::LeaderboardAllTimeText, TextKey::LeaderboardWeekText, TextKey::LeaderboardTodayText};
  for (int i = 0; i < 3; ++i) {
    SetLabel(tabTexts[i], Text(tabKeys[i]));
    if (tabImages[i]) tabImages[i]->SetColor(i == tab_ ? tabOnColor : tabOffColor);
  }
  SetLabel(myRankTitle, Text(TextKey::LeaderboardMyRankText));
  SetLabel(renameButtonText, Text(TextKey::LeaderboardRenameText));
  SetLabel(nameLabel, Text(TextKey::LeaderboardNameText));
  SetLabel(closeText, Text(TextKey::CloseText));
}

void LeaderboardView::SetStatus(std::optional<TextKey> key) {
  if (!messageText) return;
  messageText->SetText(key ? Text(*key) : std::string());
  messageText->gameObject().SetActive(key.has_value());
}

void LeaderboardView::Load() {
  const std::uint64_t generation = ++generation_;
  mt::LeaderboardService& service = mt::LeaderboardService::Current();
  entries_.clear();
  page_ = 0;
  ShowPage();
  // Signed out the board is most likely out of reach: say so at once, and show rows if they come.
  SetStatus(service.IsLoggedIn() ? TextKey::LeaderboardLoadingText : kUnavailable);
  SetLabel(renameStatusText, "");
  aroundEntries_.clear();
  for (LeaderboardRow& row : aroundRows) ShowRow(row, nullptr, false);
  if (renameGroup) renameGroup->SetActive(service.IsLoggedIn());
  if (nameField && !nameField->isFocused()) nameField->SetText(service.localUserName());

  mt::WeakRef<LeaderboardView> self(this);
  pending_ = 1;
  mt::LeaderboardQuery query;
  query.from = 1;
  query.count = topCount;
  query.timeSpan = span();
  service.LoadScores(kBoard, query, [self, generation](const mt::LeaderboardPage& page) {
    LeaderboardView* view = self.get();
    if (!view || view->generation_ != generation) return;
    --view->pending_;
    view->OnTopLoaded(page);
  });

  if (!service.IsLoggedIn()) {
    SetLabel(myStatusText, Text(TextKey::ReLoginLeaderboard));
    return;
  }
  SetLabel(myStatusText, Text(TextKey::LeaderboardLoadingText));
  ++pending_;
  service.LoadPlayerStanding(kBoard, span(), around, [self, generation](const mt::LeaderboardStanding& standing) {
    LeaderboardView* view = self.get();
    if (!view || view->generation_ != generation) return;
    --view->pending_;
    view->OnStandingLoaded(standing);
  });
}

void LeaderboardView::OnTopLoaded(const mt::LeaderboardPage& page) {
  if (!page.valid) {
    SetStatus(kUnavailable);
    return;
  }
  entries_ = page.entries;
  SetStatus(entries_.empty() ? std::optional(TextKey::LeaderboardEmptyText) : std::nullopt);
  ShowPage();
}

void LeaderboardView::OnStandingLoaded(const mt::LeaderboardStanding& standing) {
  if (!standing.valid) {
    // A first game still being checked is the player's best to come.
    const bool checking = standing.unranked && mt::LeaderboardService::Current().IsCheckingRun();
    SetLabel(myStatusText, Text(checking             ? TextKey::LeaderboardCheckingText
                                : standing.unranked ? TextKey::LeaderboardNoRankText
                                                    : kUnavailable));
    return;
  }
  SetLabel(myStatusText, "");
  aroundEntries_ = standing.entries;
  for (std::size_t i = 0; i < aroundRows.size(); ++i) {
    ShowRow(aroundRows[i], i < aroundEntries_.size() ? &aroundEntries_[i] : nullptr, i % 2 == 1, /*ownOnly=*/true);
  }
  // The rows of the top entries hold the player's row too; it now knows whether it is being checked.
  ShowPage();
}

void LeaderboardView::ShowPage() {
  const std::size_t size = topRows.size();
  const std::size_t first = static_cast<std::size_t>(page_) * size;
  for (std::size_t i = 0; i < size; ++i) {
    const std::size_t at = first + i;
    ShowRow(topRows[i], at < entries_.size() ? &entries_[at] : nullptr, i % 2 == 1);
  }
  const std::size_t shownEnd = std::min(first + size, entries_.size());
  SetLabel(pageText, entries_.empty() ? "" : std::to_string(first + 1) + " - " + std::to_string(shownEnd));
  // The page buttons only while there are rows to page through.
  if (previousPageButton) {
    previousPageButton->interactable = page_ > 0;
    previousPageButton->gameObject().SetActive(!entries_.empty());
  }
  if (nextPageButton) {
    nextPageButton->interactable = shownEnd < entries_.size();
    nextPageButton->gameObject().SetActive(!entries_.empty());
  }
}

void LeaderboardView::ShowRow(LeaderboardRow& row, const mt::LeaderboardEntry* entry, bool alternate, bool ownOnly) {
  if (row.root) row.root->SetActive(entry != nullptr);
  row.replayId = entry ? entry->replayId : std::string();
  if (!entry) return;
  mt::LeaderboardService& service = mt::LeaderboardService::Current();
  const std::string me = service.localUserId();
  const bool mine = !me.empty() && entry->userId == me;
  if (row.background) row.background->SetColor(mine ? myRowColor : alternate ? altRowColor : rowColor);
  SetLabel(row.rank, std::to_string(entry->rank));
  SetLabel(row.name, entry->userName.empty() ? entry->userId : entry->userName);
  // The player's best is "checking…" until the server has played their latest game again.
  SetLabel(row.score, mine && service.IsCheckingRun()    ? Text(TextKey::LeaderboardCheckingText)
                      : entry->formattedValue.empty() ? std::to_string(entry->value)
                                                      : entry->formattedValue);
  // Of the rows around the player's, only their own can be watched.
  const bool watchable = !row.replayId.empty() && (mine || !ownOnly);
  if (!watchable) row.replayId.clear();
  if (row.watchButton) row.watchButton->gameObject().SetActive(watchable);
  SetLabel(row.watchText, Text(TextKey::LeaderboardWatchText));
}

void LeaderboardView::Watch(bool top, int index) {
  std::vector<LeaderboardRow>& rows = top ? topRows : aroundRows;
  if (index < 0 || index >= static_cast<int>(rows.size()) || downloading_) return;
  const LeaderboardRow& row = rows[static_cast<std::size_t>(index)];
  const std::string replayId = row.replayId;
  if (replayId.empty()) return;
  watchedName_ = row.name ? row.name->text() : std::string();
  downloading_ = true;
  // The toast bridge sets itself up in a frame of its own: made now, it is ready for the answer.
  AndroidToast::I();
  mt::WeakRef<LeaderboardView> self(this);
  mt::LeaderboardService::Current().LoadReplay(replayId, [self](const mt::LeaderboardStatus& status, const std::string& bytes) {
    if (LeaderboardView* view = self.get()) view->OnReplayLoaded(status, bytes);
  });
}

void LeaderboardView::OnReplayLoaded(const mt::LeaderboardStatus& status, const std::string& bytes) {
  downloading_ = false;
  ReplayWatcher* watcher = mt::Application::Current().Find<ReplayWatcher>();
  if (!status.success || !watcher) {
    Toast(TextKey::ReplayUnavailableText);
    return;
  }
  // The watcher parses the bytes as it parses a file; nothing downloaded is run.
  switch (watcher->Watch(bytes, watchedName_)) {
    case ReplayWatcher::Outcome::Playing: Close(); break;
    case ReplayWatcher::Outcome::OtherBuild: Toast(TextKey::ReplayOtherVersionText); break;
    case ReplayWatcher::Outcome::Damaged: Toast(TextKey::ReplayUnavailableText); break;
  }
}

void LeaderboardView::Toast(TextKey key) {
  if (AndroidToast* toast = AndroidToast::I()) toast->ShowToastMessage(Text(key), ToastLength::Long);
}

void LeaderboardView::Rename() {
  if (!nameField) return;
  // Spaces around a name are never meant.
  std::string name = nameField->text();
  name.erase(0, name.find_first_not_of(' '));
  name.erase(name.find_last_not_of(' ') + 1);
  mt::LeaderboardService& service = mt::LeaderboardService::Current();
  nameField->DeactivateInputField();
  if (name.empty() || name == service.localUserName()) return;
  SetLabel(renameStatusText, "");  // the word of an earlier rename goes
  mt::WeakRef<LeaderboardView> self(this);
  service.RenameLocalUser(name, [self](const mt::LeaderboardStatus& status) {
    LeaderboardView* view = self.get();
    if (!view) return;
    if (!status.success) {
      const bool refused = status.error == mt::LeaderboardError::Rejected;
      SetLabel(view->renameStatusText, view->Text(refused ? TextKey::LeaderboardRenameFailedText : kUnavailable));
      if (view->renameStatusText) view->renameStatusText->SetColor(kRenameRefusedColor);
      view->nameField->SetText(mt::LeaderboardService::Current().localUserName());
      return;
    }
    if (view->isOpen()) view->Load();  // the new name shows in the rows
    // Said after the reload, which clears the line.
    SetLabel(view->renameStatusText, view->Text(TextKey::LeaderboardRenamedText));
    if (view->renameStatusText) view->renameStatusText->SetColor(kRenameTakenColor);
  });
}

}  // namespace mergetide
