#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Prefab.h"
#include "core/RandomStream.h"
#include "services/RunTicket.h"
#include "store/ProtectedInt.h"

namespace mt {
class LeaderboardService;
class Collider2D;
class Image;
class ParticleSystem;
struct Sprite;
class Text;
class Transform;
class Water2D;
}  // namespace mt

namespace mergetide {

class Dongle;
class PreviewNextDongle;

/// The one controller of the play scene: owns the pools of pieces and their effects,
/// hands out one piece at a time and picks the one after it, turns touches into hold
/// and release, shows the score and the online status, pauses, restarts and starts
/// the game-over sequence.
class GameManager : public mt::Component {
 public:
  /// Set once the game-over sequence has started; stops the spawn cycle.
  bool isGameOver = false;
  /// The session's score.
  mt::ProtectedInt score;
  /// The best score as the session knows it (set at game over).
  mt::ProtectedInt maxScore;
  /// Highest level reached so far; bounds the level of the pieces handed out (editor start value).
  int maxLevel = 1;
  /// True while paused.
  bool isPause = false;
  /// Level of the piece handed out next (the one the preview shows).
  int futureDongleLevel = 0;
  /// Level of the piece handed out now.
  int presentDongleLevel = 0;
  /// Template of the pieces; inactive (editor).
  mt::Prefab donglePrefeb;
  /// Parent of the pieces; its height is where a held piece hangs (editor).
  mt::Transform* dongleGroup = nullptr;
  /// Every piece ever made.
  std::vector<Dongle*> donglePool;
  /// Template of the merge burst (editor).
  mt::Prefab effectPrefeb;
  /// Parent of the merge bursts (editor).
  mt::Transform* effectGroup = nullptr;
  /// One merge burst per piece, same index.
  std::vector<mt::ParticleSystem*> effectPool;
  /// Template of the air bubbles (editor).
  mt::Prefab airBubblesPrefeb;
  /// Parent of the air bubbles (editor).
  mt::Transform* airBubblesGroup = nullptr;
  /// One air-bubble effect per piece, same index.
  std::vector<mt::ParticleSystem*> airBubblesPool;
  /// Pieces made when the scene starts (editor).
  int poolSize = 20;
  /// The pool slot looked at last.
  int poolCursor = 0;
  /// The piece handed to the player, until it is released.
  Dongle* lastDongle = nullptr;
  /// The start panel (editor).
  mt::GameObject* startGroup = nullptr;
  /// The end panel (editor).
  mt::GameObject* endGroup = nullptr;
  /// The next-piece preview (editor).
  PreviewNextDongle* previewNextDongle = nullptr;
  /// Current score (editor).
  mt::Text* scoreText = nullptr;
  /// The "Best : " line (editor).
  mt::Text* maxScoreText = nullptr;
  /// Online/offline badge (editor).
  mt::Image* leaderBoardStatus = nullptr;
  /// 0 the online badge, 1 the offline badge (editor).
  std::array<std::shared_ptr<mt::Sprite>, 2> leaderBoardSprites;
  /// Status line; its scene text is the prefix of " : Online" / " : Offline" (editor).
  mt::Text* leaderBoardText = nullptr;
  /// World rank (editor).
  mt::Text* WorldRankText = nullptr;
  /// End-panel score line (editor).
  mt::Text* subScoreText = nullptr;
  /// End-panel best-score line (editor).
  mt::Text* bestScoreText = nullptr;
  /// The end line; hidden until the game starts (editor).
  mt::GameObject* line = nullptr;
  /// The container floor; hidden until the game starts (editor).
  mt::GameObject* bottom = nullptr;
  /// True while a held pointer is being tracked.
  bool isTouching = false;
  /// Raised when two pieces start merging, with the survivor (its level still the one they had).
  mt::Event<Dongle&> merged;
  /// Raised first thing in GameStart, before anything is drawn from the random source (replays start here).
  mt::Event<> gameStarting;
  /// Raised when the end panel appears, with the score and the best it shows.
  mt::Event<int, int> endPanelShown;
  /// Raised when the game's ticket ask was answered (a ticket, or none: an unranked game),
  /// with the ticket and the seed the hand-outs are dealt from.
  mt::Event<const mt::RunTicket&, std::uint64_t> ticketTaken;
  /// The board a game of this scene ranks on ("WorldRecords", or "DailyTide").
  std::string rankedBoard = "WorldRecords";
  /// True when GameStart asks the leaderboard for the game's ticket; a playback, which hands
  /// the recorded ticket in itself (TakeTicket), turns it off.
  bool asksForTicket = true;
  /// False while a replay is watched: the top bar shows no leaderboard status or world rank,
  /// and the end panel offers no sign-in (the game on screen is someone's recorded one).
  bool showsOnlineStatus = true;

  /// Starts the session (the start panel's button).
  void GameStart();
  /// Holds the handed-out piece under the pointer.
  void TouchDown();
  /// Drops the handed-out piece.
  void TouchUp();
  /// Starts the game-over sequence, once.
  void GameOver();
  /// Pauses (time scale 0) or resumes (time scale 1).
  void GamePauseAndResume();
  /// Restarts: the confirm sound, then a scene change to "Main".
  void Reset();
  /// Shows the world rank, or "Offline".
  void GetWorldRank(bool online);
  /// The level of the piece after next, drawn from `draws`: one in ten the special piece,
  /// else below min(maxLevel, 5) (0 when that bound is 0 or less).
  static int DrawNextLevel(int maxLevel, mt::RandomStream& draws);
  /// The answer to the game's ticket ask: the hand-outs are dealt from the ticket's seed, or,
  /// without a ticket, from a seed GameStart drew from the game's random source. Only the
  /// first answer of a game counts; the first piece waits for it.
  void TakeTicket(const mt::RunTicket& ticket);
  /// The ticket the game holds (none before the answer, or in an unranked game).
  const mt::RunTicket& ticket() const { return ticket_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Dongle* MakeDongle();
  Dongle* GetDongle();
  void NextDongle();
  int PoolIndexOf(const Dongle* piece) const;
  mt::Routine WaitNext();
  mt::Routine WaitForTicket();
  mt::Routine GameOverRoutine();
  bool IsPointerOverUI() const;
  void ShowLeaderboardStatus();
  void ShowWorldRank(long rank);
  void CheckPlayerScore();
  void OnPlayerScoreLoaded(long onlineScore);
  void OnCheckingChanged();

  mt::ListenerHandle splashListener_;
  mt::LeaderboardService* checkingSource_ = nullptr;
  mt::ListenerHandle checkingListener_;
  bool showingChecking_ = false;
  int tracedScore_ = 0;
  // The hand-outs' own stream, advanced by nothing else; seeded once the ticket ask is answered.
  mt::RandomStream handOuts_;
  std::uint64_t unrankedSeed_ = 0;
  bool ticketAnswered_ = false;
  bool handOutsWaiting_ = false;
  mt::RunTicket ticket_;
};

}  // namespace mergetide
