/*
 * Lets a developer try the online leaderboard from inside the play scene. Button handlers send
 * requests to the current leaderboard service; each answer arrives in a callback that reaches the
 * panel through a weak reference and does nothing once the panel is gone. Answers go to one
 * message label, and a loaded ranking also goes to five line labels. The label and the lines have
 * separate timer routines, restarted by new text, that empty them again.
 */
#include "debug/DebugUI.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Tracked.h"
#include "debug/ParseInt32.h"
#include "gui/InputField.h"
#include "gui/Text.h"
#include "play/GameManager.h"
#include "services/LeaderboardService.h"
#include "shell/LeaderboardName.h"

namespace mergetide {
namespace {

// The same board under two identifiers: kBoard goes with score reports and the player's own score
// and rank, kServiceId with LoadScores.
constexpr std::string_view kBoard = LeaderboardId(LeaderboardName::WorldRecords);
constexpr std::string_view kServiceId = LeaderboardServiceId(LeaderboardName::WorldRecords);
constexpr double kMessageSeconds = 2.5;
constexpr double kLineSeconds = 3.0;

mt::LeaderboardService& Service() { return mt::LeaderboardService::Current(); }

}  // namespace

void DebugUI::Start() {
  if (Service().IsLoggedIn()) {
    ShowMessage("login succeed!", LogColor::green);
  } else {
    ShowMessage("login failed!", LogColor::red);
  }
  for (mt::Text* line : top5Texts) {
    if (line) line->SetText("");
  }
}

// Stopping the old timer first keeps it from wiping the new text: with messages at 0 s and 2 s,
// the first timer would otherwise clear the second message after half a second.
void DebugUI::ShowMessage(const std::string& text, LogColor color) {
  StopRoutine(messageRoutine);
  if (debugText) {
    debugText->SetText(text);
    debugText->SetColor(LogColorValue(color));
  }
  messageRoutine = StartRoutine(ClearMessageLater());
}

mt::Routine DebugUI::ClearMessageLater() {
  co_await mt::Seconds(kMessageSeconds);
  if (debugText) debugText->SetText("");
}

// One timer serves all five lines, so lines written in a loop disappear together. A slot outside 0
// to 4 or an unset label writes nothing, yet the timer still restarts.
void DebugUI::ShowTop5Line(const std::string& text, int slot) {
  StopRoutine(lineRoutine);
  if (slot >= 0 && slot < static_cast<int>(top5Texts.size()) && top5Texts[slot]) top5Texts[slot]->SetText(text);
  lineRoutine = StartRoutine(ClearLinesLater());
}

mt::Routine DebugUI::ClearLinesLater() {
  co_await mt::Seconds(kLineSeconds);
  for (mt::Text* line : top5Texts) {
    if (line) line->SetText("");
  }
}

void DebugUI::SubmitScore() {
  if (!gameManager) return;
  // Copied now, as an int, so that the message names the score sent even if the game's score
  // changes before the answer.
  const long score = static_cast<int>(gameManager->score);
  mt::WeakRef<DebugUI> self(this);
  Service().ReportScore(score, kBoard, [self, score](const mt::LeaderboardStatus& status) {
    DebugUI* panel = self.get();
    if (!panel) return;
    if (status.success) {
      panel->ShowMessage("Score Submit Success! : " + std::to_string(score), LogColor::green);
    } else {
      panel->ShowMessage("Score Submit Failed!! : " + std::to_string(status.errorCode()), LogColor::red);
    }
  });
}

void DebugUI::GetPlayerScore() {
  mt::WeakRef<DebugUI> self(this);
  Service().GetPlayerScore(kBoard, [self](long score) {
    if (DebugUI* panel = self.get()) panel->ShowMessage("Score : " + std::to_string(score), LogColor::pink);
  });
}

void DebugUI::GetPlayerRank() {
  mt::WeakRef<DebugUI> self(this);
  Service().GetPlayerRank(kBoard, [self](long rank) {
    if (DebugUI* panel = self.get()) panel->ShowMessage("Rank : " + std::to_string(rank), LogColor::pink);
  });
}

void DebugUI::ShowLeaderboardsUI() { Service().ShowLeaderboardsUI(); }

void DebugUI::SetScore() {
  if (!inputField || !gameManager) return;
  const std::string entered = inputField->text();
  auto value = ParseInt32(entered);
  if (!value) return;  // not an integer: nothing changes, nothing is said
  gameManager->score = *value;
  ShowMessage("Set Score : " + entered, LogColor::pink);
}

void DebugUI::DebugSqureOnOff() {
  if (!squreObj) return;
  const bool shown = !squreObj->activeSelf();
  squreObj->SetActive(shown);
  ShowMessage(std::string("Squre : ") + (shown ? "True" : "False"), LogColor::pink);
}

// Runs three requests in a chain, each started from the callback of the one before: authenticate,
// load five entries from rank 1, then look up their users. A failure in either of the first two
// ends the chain with a red message.
void DebugUI::GetTop5() {
  mt::WeakRef<DebugUI> self(this);
  Service().AuthenticateLocalUser([self](bool ok) {
    DebugUI* panel = self.get();
    if (!panel) return;
    if (!ok) {
      panel->ShowMessage("인증 실패", LogColor::red);
      return;
    }
    mt::LeaderboardQuery query;
    query.from = 1;
    query.count = 5;
    query.collection = mt::LeaderboardQuery::Collection::Public;
    query.timeSpan = mt::LeaderboardQuery::TimeSpan::AllTime;
    Service().LoadScores(kServiceId, query, [self](const mt::LeaderboardPage& page) {
      DebugUI* panel = self.get();
      if (!panel) return;
      if (!page.valid) {
        panel->ShowMessage("리더보드 점수 로드 실패", LogColor::red);
        mt::Log::Error("Failed to load leaderboard scores.");
        return;
      }
      const std::string count = std::to_string(page.entries.size());
      panel->ShowMessage("Loaded " + count + " scores form leaderboard", LogColor::green);
      mt::Log::Info("Loaded " + count + " scores from leaderboard.");
      std::vector<std::string> ids;
      for (const mt::LeaderboardEntry& entry : page.entries) ids.push_back(entry.userId);
      // The page comes by reference, so its entries are copied into shared storage that lasts
      // until the user lookup answers.
      auto scores = std::make_shared<std::vector<mt::LeaderboardEntry>>(page.entries);
      Service().LoadUsers(ids, [self, scores](const std::vector<mt::UserProfile>& users) {
        DebugUI* panel = self.get();
        if (!panel) return;
        for (const mt::LeaderboardEntry& score : *scores) {
          // Matched by id, so the order of the profiles does not matter; an entry without a
          // profile gets a placeholder name built from its id.
          auto user = std::find_if(users.begin(), users.end(), [&](const mt::UserProfile& u) { return u.id == score.userId; });
          const std::string name = user != users.end() ? user->userName : "**unk_" + score.userId + "**";
          const std::string line = "Rank: " + std::to_string(score.rank) + ", User : " + name +
                                   ", Score : " + score.formattedValue;
          // Rank 1 goes to slot 0 and rank 5 to slot 4; a rank outside 1 to 5 shows no line but is
          // still logged.
          panel->ShowTop5Line(line, score.rank - 1);
          mt::Log::Info(line);
        }
      });
    });
  });
}

}  // namespace mergetide
