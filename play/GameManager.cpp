#include "play/GameManager.h"

#include <algorithm>
#include <string>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Layers.h"
#include "core/Random.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "gui/EventSystem.h"
#include "gui/Image.h"
#include "gui/Text.h"
#include "input/Input.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/PreviewNextDongle.h"
#include "render/ParticleSystem.h"
#include "render/SpriteRenderer.h"
#include "services/LeaderboardService.h"
#include "services/LocalizedTextStore.h"
#include "services/Water2D.h"
#include "shell/EventManager.h"
#include "shell/LeaderboardName.h"
#include "shell/SystemManager.h"
#include "sound/SoundManager.h"
#include "store/SecurePreferenceStore.h"
#include "localization/GameTexts.h"
#include "localization/TextKey.h"

namespace mergetide {
namespace {

constexpr const char* kMaxScoreKey = "MaxScore";
const mt::Color kOnlineColor{0, 0.4117647f, 0.078431375f, 1};
const mt::Color kOfflineColor{0.75686276f, 0.2784314f, 0.2784314f, 1};

mt::SecurePreferenceStore& SecureStore() { return mt::Application::Current().Get<mt::SecurePreferenceStore>(); }
mt::LeaderboardService& Leaderboard() { return mt::LeaderboardService::Current(); }
constexpr std::string_view kWorldRecords = LeaderboardId(LeaderboardName::WorldRecords);

// A copy of `prefab` under `group` (at the scene's top without one), named `prefix` and `number`.
mt::GameObject* MakeUnder(const mt::Prefab& prefab, mt::Transform* group, const char* prefix, std::size_t number) {
  mt::GameObject* object = prefab.Instantiate(group ? &group->gameObject() : nullptr);
  object->name = prefix + std::to_string(number);
  return object;
}

// The top bar's best score line, "Best : 120" in English.
std::string BestLine(int best) { return GameTexts::Get(TextKey::BestText) + " : " + std::to_string(best); }

}  // namespace

void GameManager::Awake() {
  // 1-2. The pools, filled with poolSize pieces and their effects.
  donglePool.clear();
  effectPool.clear();
  airBubblesPool.clear();
  for (int i = 0; i < poolSize; ++i) MakeDongle();

  // 3-4. The stored best score, made on the first run.
  mt::SecurePreferenceStore& store = SecureStore();
  if (!store.HasKey(kMaxScoreKey)) store.SetInt(kMaxScoreKey, 0);
  if (maxScoreText) maxScoreText->SetText(BestLine(store.GetInt(kMaxScoreKey, 0)));
}

void GameManager::Start() {
  if (SystemManager* system = SystemManager::instance) system->GameServicesLogin();
  // The world rank says "checking…" while the server plays one of the player's games again.
  checkingSource_ = &Leaderboard();
  mt::WeakRef<GameManager> self(this);
  checkingListener_ = checkingSource_->checkingChanged.AddListener([self] {
    if (GameManager* manager = self.get()) manager->OnCheckingChanged();
  });
  CheckPlayerScore();
}

void GameManager::OnDestroy() {
  // Only if that service is still the installed one (it may have been replaced meanwhile).
  if (checkingSource_ && mt::Application::Current().Find<mt::LeaderboardService>() == checkingSource_) {
    checkingSource_->checkingChanged.RemoveListener(checkingListener_);
  }
  checkingSource_ = nullptr;
}

void GameManager::OnCheckingChanged() {
  mt::LeaderboardService& leaderboard = Leaderboard();
  if (!WorldRankText || !leaderboard.IsLoggedIn()) return;
  if (leaderboard.IsCheckingRun()) {
    WorldRankText->SetText(
        mt::Application::Current().Get<mt::LocalizedTextStore>().GetText(TextKeyName(TextKey::LeaderboardCheckingText)));
    showingChecking_ = true;
  } else if (showingChecking_) {
    showingChecking_ = false;
    GetWorldRank(true);  // the game was decided: the rank as it now stands
  }
}

void GameManager::OnDisable() {
  if (splashListener_.valid()) {
    mt::Water2D::contactEvent().RemoveListener(splashListener_);
    splashListener_ = {};
  }
}

Dongle* GameManager::MakeDongle() {
  // Each copy is numbered by the size of its pool, so a piece and its two effects share a number.
  mt::GameObject* effectObject = MakeUnder(effectPrefeb, effectGroup, "Effect ", effectPool.size());
  effectPool.push_back(effectObject->GetComponent<mt::ParticleSystem>());

  mt::GameObject* bubbleObject = MakeUnder(airBubblesPrefeb, airBubblesGroup, "Airbubbles ", airBubblesPool.size());
  airBubblesPool.push_back(bubbleObject->GetComponent<mt::ParticleSystem>());

  mt::GameObject* pieceObject = MakeUnder(donglePrefeb, dongleGroup, "Dongle ", donglePool.size());
  if (auto* sprite = pieceObject->GetComponent<mt::SpriteRenderer>()) sprite->sortingLayerName = "Dongle";
  Dongle* piece = pieceObject->GetComponent<Dongle>();
  piece->manager = this;
  piece->effect = effectPool.back();
  piece->bubbleEffect = airBubblesPool.back();
  donglePool.push_back(piece);
  return piece;
}

Dongle* GameManager::GetDongle() {
  // Round robin from one past the slot used last.
  const int n = static_cast<int>(donglePool.size());
  for (int i = 0; i < n; ++i) {
    poolCursor = (poolCursor + 1) % n;
    Dongle* candidate = donglePool[static_cast<std::size_t>(poolCursor)];
    if (!candidate->gameObject().activeSelf()) return candidate;
  }
  Dongle* made = MakeDongle();
  mt::Trace::Event("pool_grown").Field("piece", made->gameObject().name).Field("size", static_cast<int>(donglePool.size()));
  return made;
}

void GameManager::GameStart() {
  gameStarting.Invoke();
  mt::Trace::Event("game_started");
  // The seed of an unranked game's hand-outs comes from the game's random source, so --seed
  // fixes it; a ticket's seed, when one comes, takes its place.
  unrankedSeed_ = static_cast<std::uint64_t>(mt::Random::NextUInt()) << 32 | mt::Random::NextUInt();
  ticketAnswered_ = false;
  ticket_ = {};
  if (asksForTicket) {
    mt::WeakRef<GameManager> self(this);
    Leaderboard().RequestTicket(rankedBoard, [self](const mt::RunTicket& ticket) {
      if (GameManager* manager = self.get()) manager->TakeTicket(ticket);
    });
  }
  ShowLeaderboardStatus();

  if (line) line->SetActive(true);
  if (bottom) bottom->SetActive(true);
  if (scoreText) scoreText->gameObject().SetActive(true);
  if (maxScoreText) maxScoreText->gameObject().SetActive(true);
  if (startGroup) startGroup->SetActive(false);

  if (SoundManager* sound = SoundManager::instance) {
    sound->StartBgm();
    sound->SfxPlay(Sfx::Confirm);
    splashListener_ = mt::Water2D::contactEvent().AddListener(
        [](mt::Water2D& water, mt::Collider2D& collider, bool entered) {
          if (SoundManager* s = SoundManager::instance) s->SplashSfx(water, collider, entered);
        });
  }
  Invoke([this] { NextDongle(); }, 1.5);
}

void GameManager::TakeTicket(const mt::RunTicket& ticket) {
  if (ticketAnswered_) return;
  ticketAnswered_ = true;
  ticket_ = ticket.held() ? ticket : mt::RunTicket{};
  const std::uint64_t seed = ticket.held() ? ticket.seed : unrankedSeed_;
  handOuts_.Seed(seed);
  mt::Trace::Event("ticket_taken").Field("ok", ticket.held()).Field("board", rankedBoard);
  ticketTaken.Invoke(ticket_, seed);
}

mt::Routine GameManager::WaitForTicket() {
  while (!ticketAnswered_) co_await mt::NextFrame{};
  handOutsWaiting_ = false;
  NextDongle();
}

void GameManager::NextDongle() {
  if (isGameOver) return;
  // The first piece of a game waits for the answer to its ticket ask (at most the ask's time limit).
  if (!ticketAnswered_) {
    if (!handOutsWaiting_) {
      handOutsWaiting_ = true;
      StartRoutine(WaitForTicket());
    }
    return;
  }
  lastDongle = GetDongle();
  presentDongleLevel = futureDongleLevel;

  futureDongleLevel = DrawNextLevel(maxLevel, handOuts_);

  lastDongle->level = presentDongleLevel;
  if (previewNextDongle) previewNextDongle->ChangeImage(futureDongleLevel);
  lastDongle->gameObject().SetActive(true);
  mt::Trace::Event("piece_handed_out")
      .Field("piece", lastDongle->gameObject().name)
      .Field("pool", PoolIndexOf(lastDongle))
      .Field("level", presentDongleLevel)
      .Field("next", futureDongleLevel);
  if (SoundManager* sound = SoundManager::instance) sound->SfxPlay(Sfx::NextFruits);
  StartRoutine(WaitNext());
}

int GameManager::PoolIndexOf(const Dongle* piece) const {
  auto at = std::find(donglePool.begin(), donglePool.end(), piece);
  return at == donglePool.end() ? -1 : static_cast<int>(at - donglePool.begin());
}

int GameManager::DrawNextLevel(int maxLevel, mt::RandomStream& draws) {
  // One in ten is the special piece; the rest are below maxLevel, and never above 4.
  if (draws.Range(0, 10) == 0) return Dongle::kSpecialLevel;
  return draws.Range(0, std::min(maxLevel, 5));
}

mt::Routine GameManager::WaitNext() {
  while (lastDongle) co_await mt::NextFrame{};
  co_await mt::Seconds(2.5);
  NextDongle();
}

void GameManager::TouchDown() {
  if (lastDongle) lastDongle->Drag();
}

void GameManager::TouchUp() {
  if (!lastDongle) return;
  lastDongle->Drop();
  lastDongle = nullptr;
}

void GameManager::Update() {
  const bool held = mt::Application::Current().Get<mt::Input>().pointerHeld();
  // Pointer up and nothing tracked: nothing to do, over the UI or not, so no raycast.
  if (!held && !isTouching) return;
  if (IsPointerOverUI()) return;
  if (held) {
    // The first held frame only arms tracking.
    if (isTouching) {
      TouchDown();
    } else {
      isTouching = true;
    }
  } else {
    TouchUp();
    isTouching = false;
  }
}

bool GameManager::IsPointerOverUI() const {
  mt::Application& app = mt::Application::Current();
  mt::Vec2 pointer = app.Get<mt::Input>().pointerPosition();
  return app.Get<mt::EventSystem>().HitsLayer(pointer, mt::Layers::NameToLayer("UI"));
}

void GameManager::LateUpdate() {
  int now = score;
  if (scoreText) scoreText->SetText(std::to_string(now));
  if (now != tracedScore_) {
    mt::Trace::Event("score_changed").Field("score", now);
    tracedScore_ = now;
  }
}

void GameManager::ShowLeaderboardStatus() {
  if (!showsOnlineStatus) {
    if (leaderBoardStatus && leaderBoardStatus->gameObject().parent()) leaderBoardStatus->gameObject().parent()->SetActive(false);
    return;
  }
  bool online = Leaderboard().IsLoggedIn();
  if (leaderBoardStatus) {
    leaderBoardStatus->SetSprite(leaderBoardSprites[online ? 0 : 1]);
    leaderBoardStatus->gameObject().SetActive(true);
  }
  if (leaderBoardText) {
    leaderBoardText->SetText(GameTexts::Get(TextKey::LeaderBoardText) + " : " +
                             GameTexts::Get(online ? TextKey::OnlineText : TextKey::OfflineText));
    leaderBoardText->SetColor(online ? kOnlineColor : kOfflineColor);
  }
  GetWorldRank(online);
}

void GameManager::GetWorldRank(bool online) {
  if (!online) {
    if (WorldRankText) WorldRankText->SetText(GameTexts::Get(TextKey::OfflineText));
    return;
  }
  mt::WeakRef<GameManager> self(this);
  Leaderboard().GetPlayerRank(kWorldRecords, [self](long rank) {
    if (GameManager* manager = self.get()) manager->ShowWorldRank(rank);
  });
}

void GameManager::ShowWorldRank(long rank) {
  if (Leaderboard().IsCheckingRun()) {
    showingChecking_ = false;
    OnCheckingChanged();
  } else if (WorldRankText) {
    WorldRankText->SetText(std::to_string(rank));
  }
  mt::Trace::Event("rank_shown").Field("rank", static_cast<std::int64_t>(rank));
}

void GameManager::CheckPlayerScore() {
  mt::WeakRef<GameManager> self(this);
  Leaderboard().GetPlayerScore(kWorldRecords, [self](long onlineScore) {
    if (GameManager* manager = self.get()) manager->OnPlayerScoreLoaded(onlineScore);
  });
}

void GameManager::OnPlayerScoreLoaded(long onlineScore) {
  if (onlineScore < static_cast<int>(maxScore)) Leaderboard().SubmitScore(static_cast<int>(score), kWorldRecords);
}

void GameManager::GameOver() {
  if (isGameOver) return;
  isGameOver = true;
  mt::Trace::Event("game_over").Field("score", static_cast<int>(score));
  StartRoutine(GameOverRoutine());
}

mt::Routine GameManager::GameOverRoutine() {
  // 1. The music fades out.
  if (SoundManager* sound = SoundManager::instance) sound->BgmFade(false);

  // 2-3. Every piece freezes, then they are cashed in one by one.
  std::vector<Dongle*> dongles = mt::GameObject::FindObjectsOfType<Dongle>();
  for (Dongle* piece : dongles) {
    if (piece->rigid) piece->rigid->SetSimulated(false);
  }
  for (Dongle* piece : dongles) {
    // A piece whose merge ended meanwhile is back in the pool: it is not taken out again.
    if (!piece->gameObject().activeInHierarchy()) continue;
    // A held piece cashed in goes back to the pool: it is no longer the player's to drop.
    if (piece == lastDongle) lastDongle = nullptr;
    piece->Hide(Dongle::kVanishInPlace);
    co_await mt::Seconds(0.1);
  }
  co_await mt::Seconds(1.0);

  // 5. The best score, kept and stored.
  mt::SecurePreferenceStore& store = SecureStore();
  int best = std::max(static_cast<int>(score), store.GetInt(kMaxScoreKey, 0));
  maxScore = best;
  store.SetInt(kMaxScoreKey, best);
  mt::Trace::Event("best_score_stored").Field("best", best);
  if (maxScoreText) maxScoreText->SetText(BestLine(best));

  // 6-8. The end sound and the score lines.
  if (SoundManager* sound = SoundManager::instance) sound->SfxPlay(Sfx::GameEnd);
  mt::LocalizedTextStore& texts = mt::Application::Current().Get<mt::LocalizedTextStore>();
  if (subScoreText) {
    subScoreText->SetText(texts.GetText(TextKeyName(TextKey::MyScoreText)) + " : " +
                          (scoreText ? scoreText->text() : std::to_string(static_cast<int>(score))));
  }
  if (bestScoreText) {
    bestScoreText->SetText(texts.GetText(TextKeyName(TextKey::MyBestScoreText)) + " : " +
                           std::to_string(static_cast<int>(maxScore)));
  }

  // 9. The end panel.
  if (SoundManager* sound = SoundManager::instance; sound && sound->bgmFadeIsDone) co_await mt::NextFrame{};
  if (endGroup) endGroup->SetActive(true);
  mt::Trace::Event("end_panel_shown").Field("score", static_cast<int>(score)).Field("best", best);
  endPanelShown.Invoke(static_cast<int>(score), best);
}

void GameManager::GamePauseAndResume() {
  isPause = !isPause;
  mt::Time::SetTimeScale(isPause ? 0.0f : 1.0f);
  // The song waits with the game and goes on where it was.
  if (SoundManager* sound = SoundManager::instance) sound->HoldMusic(isPause);
  mt::Trace::Event(isPause ? "paused" : "resumed");
}

void GameManager::Reset() {
  if (SoundManager* sound = SoundManager::instance) sound->SfxPlay(Sfx::Confirm);
  if (EventManager* hub = EventManager::instance) hub->ChangeScene("Main");
}

}  // namespace mergetide
