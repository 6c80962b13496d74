/*
 * Drives a leaderboard test scene through two timed coroutines, one for login and one for refresh.
 * Both prepare the board and then call LoadTop5, which fills top5Data from nested service
 * callbacks; only the refresh copies that data to the labels. The steps are paced by fixed waits,
 * not by the answers, and isLeaderboardReady tells LoadTop5 whether the preparation has succeeded.
 * The other handlers set, submit or query a score and report through the message label.
 */
#include "debug/LeaderBoardDebug.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Tracked.h"
#include "debug/ParseInt32.h"
#include "gui/Button.h"
#include "gui/InputField.h"
#include "gui/Text.h"
#include "services/LeaderboardService.h"
#include "shell/LeaderboardName.h"

namespace mergetide {
namespace {

// Used for submitting and for the player's own score and rank; preparing the board and loading the
// top five go by leaderboardIds[1] instead.
constexpr std::string_view kBoard = LeaderboardId(LeaderboardName::WorldRecords);
constexpr double kMessageSeconds = 2.5;
const mt::Color kGrey{0.5f, 0.5f, 0.5f, 1};
const mt::Color kRed{1, 0, 0, 1};
const mt::Color kGreen{0, 1, 0, 1};

mt::LeaderboardService& Service() { return mt::LeaderboardService::Current(); }

}  // namespace

void LeaderBoardDebug::Start() {
  // Fills the identifier only when none was set beforehand.
  if (leaderboardIds[1].empty()) leaderboardIds[1] = std::string(LeaderboardServiceId(LeaderboardName::WorldRecords));
  if (versionText) versionText->SetText("v " + mt::Application::version());
  if (deviceTypeText) deviceTypeText->SetText("기종 : Android");
  StartRoutine(LoginSequence());
}

// The old timer is stopped first, or it would clear the new message before its 2.5 s are over.
void LeaderBoardDebug::ShowMessage(const std::string& text, LogColor color) {
  StopRoutine(messageRoutine);
  if (debugLogText) {
    debugLogText->SetText(text);
    debugLogText->SetColor(LogColorValue(color));
  }
  messageRoutine = StartRoutine(ClearMessageLater());
}

mt::Routine LeaderBoardDebug::ClearMessageLater() {
  co_await mt::Seconds(kMessageSeconds);
  if (debugLogText) debugLogText->SetText("");
}

// This label has no timer, so the sign-in state stays readable after the message about it has
// gone.
void LeaderBoardDebug::SetLoginStatus(const std::string& text, mt::Color color) {
  if (!loginStatusText) return;
  loginStatusText->SetText(text);
  loginStatusText->SetColor(color);
}

// The login is judged once, 1 s after it was asked for; one still pending then counts as failed.
// On success LoadTop5 runs about 3 s after the start (1 + 0.5 + 1 + 0.5), plus a frame if the
// board was not ready at once.
mt::Routine LeaderBoardDebug::LoginSequence() {
  // 1. Sign in and wait a second.
  Service().LogIn();
  ShowMessage("로그인 대기중...", LogColor::pink);
  SetLoginStatus("서비스 로그인 : 대기중", kGrey);
  co_await mt::Seconds(1);

  // 2. Signed in or not.
  if (!Service().IsLoggedIn()) {
    ShowMessage("로그인 실패!", LogColor::red);
    SetLoginStatus("서비스 로그인 : 실패", kRed);
    co_return;
  }
  ShowMessage("로그인 성공! 리더 보드 초기화 대기중...", LogColor::green);
  SetLoginStatus("서비스 로그인 : 로그인", kGreen);
  co_await mt::Seconds(0.5);

  // 3. Prepare the board; the sequence goes on either way.
  PrepareLeaderboard();
  // Waits for one frame at most, not until the board is ready; LoadTop5 tests the flag again
  // itself.
  if (!isLeaderboardReady) co_await mt::NextFrame{};
  co_await mt::Seconds(1);

  // 4-5. The top five.
  ShowMessage("리더보드 전처리 대기중...", LogColor::green);
  co_await mt::Seconds(0.5);
  LoadTop5();
}

// Reports a score of 0 to the board and takes success as proof that it is usable. The callback
// only ever raises isLeaderboardReady; a failure leaves the flag as it was.
void LeaderBoardDebug::PrepareLeaderboard() {
  const std::string id = leaderboardIds[1];
  Service().CreateLeaderboard(id);
  mt::WeakRef<LeaderBoardDebug> self(this);
  Service().ReportScore(0, id, [self, id](const mt::LeaderboardStatus& status) {
    LeaderBoardDebug* scene = self.get();
    if (!scene) return;
    if (!status.success) {
      scene->ShowMessage("리더보드 개체 초기화 실패 : " + id, LogColor::red);
      return;
    }
    scene->ShowMessage("리더보드 개체 초기화 성공 : " + id, LogColor::green);
    scene->isLeaderboardReady = true;
  });
}

// Authenticates, loads the scores, then looks up the users, each step started from the callback of
// the one before. The result goes to top5Data and the log, not to the labels.
void LeaderBoardDebug::LoadTop5() {
  if (!isLeaderboardReady) {
    ShowMessage("리더보드 개체가 초기화되지 않았습니다.", LogColor::red);
    return;
  }
  mt::WeakRef<LeaderBoardDebug> self(this);
  Service().AuthenticateLocalUser([self](bool ok) {
    LeaderBoardDebug* scene = self.get();
    if (!scene) return;
    if (!ok) {
      scene->ShowMessage("사용자 인증 실패", LogColor::red);
      return;
    }
    Service().LoadScores(scene->leaderboardIds[1], mt::LeaderboardQuery{}, [self](const mt::LeaderboardPage& page) {
      LeaderBoardDebug* scene = self.get();
      if (!scene) return;
      // Tests only for entries, so an empty page ends here whatever its valid flag says.
      if (page.entries.empty()) {
        scene->ShowMessage("리더 보드 데이터가 없습니다!", LogColor::red);
        return;
      }
      mt::Log::Info("리더 보드 데이터를 성공적으로 불러왔습니다.");
      auto scores = std::make_shared<std::vector<mt::LeaderboardEntry>>(page.entries);
      // Puts the highest value first and keeps the received order among equals. This sets the
      // order of the lookup and the log; the slot below comes from the entry's rank.
      std::stable_sort(scores->begin(), scores->end(),
                       [](const mt::LeaderboardEntry& a, const mt::LeaderboardEntry& b) { return a.value > b.value; });
      std::vector<std::string> ids;
      for (const mt::LeaderboardEntry& entry : *scores) ids.push_back(entry.userId);
      Service().LoadUsers(ids, [self, scores](const std::vector<mt::UserProfile>& users) {
        LeaderBoardDebug* scene = self.get();
        if (!scene) return;
        for (const mt::LeaderboardEntry& score : *scores) {
          auto user = std::find_if(users.begin(), users.end(), [&](const mt::UserProfile& u) { return u.id == score.userId; });
          // The range test keeps the index within 0 to 4. A skipped entry writes nothing, so its
          // slot keeps what an earlier load left there.
          if (user == users.end() || score.rank < 1 || score.rank > 5) continue;
          mt::Log::Info("원시 데이터 - " + score.formattedValue);
          scene->top5Data[score.rank - 1] = {user->userName, score.rank, score.formattedValue};
          mt::Log::Info("Rank: " + std::to_string(score.rank) + ", User: " + user->userName +
                        ", Score: " + score.formattedValue);
        }
      });
    });
  });
}

// LoadTop5 starts about 1 s in and the labels are written about 1 s later. Scores that arrive
// after that are kept in top5Data and appear at the next refresh.
mt::Routine LeaderBoardDebug::RefreshSequence() {
  // 1. Prepare the board again.
  if (RefreshTop5Btn) RefreshTop5Btn->interactable = false;
  // Lowered first, so that LoadTop5 depends on this preparation and not on an earlier success.
  isLeaderboardReady = false;
  ShowMessage("리더보드 개체 초기화를 다시 시작합니다.", LogColor::pink);
  PrepareLeaderboard();
  if (!isLeaderboardReady) co_await mt::NextFrame{};
  co_await mt::Seconds(0.5);

  // 2-3. Load the top five again.
  ShowMessage("Top5 리스트 전처리를 다시 시작합니다.", LogColor::pink);
  co_await mt::Seconds(0.5);
  LoadTop5();
  co_await mt::Seconds(0.5);

  // 4-5. Show what is there now.
  ShowMessage("Top5 리스트를 새로고침하는 중입니다...", LogColor::pink);
  co_await mt::Seconds(0.5);
  for (std::size_t i = 0; i < top5texts.size(); ++i) {
    const Top5Entry& entry = top5Data[i];
    if (top5texts[i]) {
      top5texts[i]->SetText("랭킹 " + std::to_string(entry.rank) + "위 : " + entry.userName.value_or("(Null)") + ", " +
                            entry.score + " 점");
    }
  }
  ShowMessage("Top5 리스트를 새로고침했습니다.", LogColor::green);
  co_await mt::Seconds(0.5);

  // 6. The button works again.
  if (RefreshTop5Btn) RefreshTop5Btn->interactable = true;
}

void LeaderBoardDebug::ManualLogin() { StartRoutine(LoginSequence()); }

void LeaderBoardDebug::RefreshTop5() {
  // The button's interactable flag doubles as the mark of a running refresh, which turns it off at
  // the start and on at the end.
  if (RefreshTop5Btn && !RefreshTop5Btn->interactable) return;
  StartRoutine(RefreshSequence());
}

void LeaderBoardDebug::SetScore() {
  if (!inputField) return;
  auto value = ParseInt32(inputField->text());
  if (!value) return;
  localScore = *value;
  if (scoreText) scoreText->SetText("로컬 점수 " + std::to_string(localScore));
  ShowMessage("로컬 점수 설정 : " + std::to_string(localScore) + " 점", LogColor::pink);
}

void LeaderBoardDebug::SubmitScore() {
  // Copied so that the message names the score sent, even if SetScore changes localScore before
  // the answer.
  const int score = localScore;
  mt::WeakRef<LeaderBoardDebug> self(this);
  Service().ReportScore(score, kBoard, [self, score](const mt::LeaderboardStatus& status) {
    LeaderBoardDebug* scene = self.get();
    if (!scene) return;
    if (status.success) {
      scene->ShowMessage("점수 제출 성공 : " + std::to_string(score) + " 점", LogColor::green);
    } else {
      scene->ShowMessage("점수 제출 실패 : " + std::to_string(status.errorCode()), LogColor::red);
    }
  });
}

void LeaderBoardDebug::GetPlayerScore() {
  mt::WeakRef<LeaderBoardDebug> self(this);
  Service().GetPlayerScore(kBoard, [self](long score) {
    if (auto* scene = self.get()) scene->ShowMessage("리더보드 상의 내 점수 : " + std::to_string(score), LogColor::pink);
  });
}

void LeaderBoardDebug::GetPlayerRank() {
  mt::WeakRef<LeaderBoardDebug> self(this);
  Service().GetPlayerRank(kBoard, [self](long rank) {
    if (auto* scene = self.get()) scene->ShowMessage("내 랭킹 : " + std::to_string(rank), LogColor::pink);
  });
}

void LeaderBoardDebug::ShowLeaderboadsUI() { Service().ShowLeaderboardsUI(); }

void LeaderBoardDebug::ChangeScene() { mt::Application::Current().scenes().LoadScene("Title"); }

}  // namespace mergetide
