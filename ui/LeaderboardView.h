#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Event.h"
#include "localization/TextKey.h"
#include "services/LeaderboardEntry.h"
#include "services/LeaderboardQuery.h"
#include "ui/LeaderboardRow.h"

namespace mt {
class Button;
class Image;
class InputField;
class LeaderboardService;
class Text;
struct LeaderboardPage;
struct LeaderboardStanding;
struct LeaderboardStatus;
}  // namespace mt

namespace mergetide {

/// The in-game leaderboard overlay that LeaderboardService::ShowLeaderboardsUI opens:
/// all-time, week and day tabs, the top entries a page at a time, the player's own row
/// highlighted with the rows around it, renaming, a loading state, the localized error
/// text when the service is unavailable, and a close button. Every load is asked anew
/// when it opens or a tab changes; an answer for an older load is dropped. The player's own
/// best reads "checking…" while the server plays their game again; each row with a replay
/// (in the top entries, and the player's own) has a watch button that downloads it and hands
/// it to the installed ReplayWatcher; a replay that can't be played is said in a toast.
class LeaderboardView : public mt::Component {
 public:
  /// The overlay shown while open (editor).
  mt::GameObject* panel = nullptr;
  /// The title label (editor).
  mt::Text* titleText = nullptr;
  /// The tab buttons' faces and labels: all time, this week, today (editor).
  std::array<mt::Image*, 3> tabImages{};
  /// The tab labels (editor).
  std::array<mt::Text*, 3> tabTexts{};
  /// One page of the top entries (editor); its size is the page size.
  std::vector<LeaderboardRow> topRows;
  /// The loading, unavailable or empty-board message over the top entries (editor).
  mt::Text* messageText = nullptr;
  /// Which ranks the page shows, "1-10" (editor).
  mt::Text* pageText = nullptr;
  /// The page buttons (editor).
  mt::Button* previousPageButton = nullptr;
  /// The page buttons (editor).
  mt::Button* nextPageButton = nullptr;
  /// The heading of the player's own rows (editor).
  mt::Text* myRankTitle = nullptr;
  /// The player's row and the rows around it (editor).
  std::vector<LeaderboardRow> aroundRows;
  /// Says why the player's rows are missing (signed out, no score yet, unavailable) (editor).
  mt::Text* myStatusText = nullptr;
  /// The rename row, shown while signed in (editor).
  mt::GameObject* renameGroup = nullptr;
  /// The name being edited (editor).
  mt::InputField* nameField = nullptr;
  /// The rename button's label (editor).
  mt::Text* renameButtonText = nullptr;
  /// The "Name" label before the entry (editor).
  mt::Text* nameLabel = nullptr;
  /// Says when a rename was refused (editor).
  mt::Text* renameStatusText = nullptr;
  /// The close button's label (editor).
  mt::Text* closeText = nullptr;
  /// How many top entries are loaded.
  int topCount = 50;
  /// Rows shown either side of the player's own.
  int around = 2;
  /// Row colours: plain, alternate, the player's own.
  mt::Color rowColor{1, 1, 1, 0.9f}, altRowColor{0.93f, 0.96f, 1, 0.9f}, myRowColor{1, 0.87f, 0.45f, 1};
  /// Tab colours: chosen and not.
  mt::Color tabOnColor{0.27f, 0.62f, 0.9f, 1}, tabOffColor{0.62f, 0.7f, 0.8f, 1};

  /// Shows the overlay and loads the chosen tab.
  void Open();
  /// Hides the overlay.
  void Close();
  /// True while shown.
  bool isOpen() const;
  /// Chooses a tab (0 all time, 1 week, 2 today) and loads it.
  void SelectTab(int tab);
  /// The chosen tab.
  int selectedTab() const { return tab_; }
  /// Shows the next page of the top entries.
  void NextPage();
  /// Shows the previous page of the top entries.
  void PreviousPage();
  /// Sends the entered name; the board reloads once it is taken.
  void Rename();
  /// Downloads the replay of the top row `index` of the page shown (around: the player's
  /// rows) and plays it; nothing when the row has none or a download is under way.
  void Watch(bool top, int index);
  /// True while a replay is being downloaded.
  bool isDownloading() const { return downloading_; }

  /// True while a load is under way.
  bool isLoading() const { return pending_ > 0; }
  /// The top entries loaded last.
  const std::vector<mt::LeaderboardEntry>& entries() const { return entries_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnReplayLoaded(const mt::LeaderboardStatus& status, const std::string& bytes);
  void Toast(TextKey key);
  void Load();
  void OnTopLoaded(const mt::LeaderboardPage& page);
  void OnStandingLoaded(const mt::LeaderboardStanding& standing);
  void ShowPage();
  void ShowRow(LeaderboardRow& row, const mt::LeaderboardEntry* entry, bool alternate, bool ownOnly = false);
  void RefreshTexts();
  void SetStatus(std::optional<TextKey> key);
  std::string Text(TextKey key) const;
  mt::LeaderboardQuery::TimeSpan span() const;

  mt::LeaderboardService* subscribed_ = nullptr;
  mt::ListenerHandle showListener_;
  mt::ListenerHandle checkingListener_;
  std::vector<mt::LeaderboardEntry> aroundEntries_;
  bool downloading_ = false;
  std::vector<mt::LeaderboardEntry> entries_;
  int tab_ = 0;
  int page_ = 0;
  int pending_ = 0;
  std::uint64_t generation_ = 0;
  // The name on the row whose replay is being downloaded.
  std::string watchedName_;
};

}  // namespace mergetide
