/*
 * Plays a recorded game back through the running application and judges whether it came out the
 * same. Load or Parse fills a Replay, Prepare puts its stores in place and installs the input
 * source, and Step runs one frame a call. Feed writes through the pointer Prepare sets, so Prepare
 * has to come first. Step idles until the start panel is ready, with Attach hooking listeners onto
 * the GameManager meanwhile, and then walks the recorded frames. The listeners note in which frame
 * the start and the end panel came, and Step compares those notes with the recording after each
 * recorded frame.
 */
#include "app/replay/ReplayPlayback.h"

#include <memory>

#include "app/replay/ReplayCodec.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "input/PlaybackInput.h"
#include "play/GameManager.h"
#include "shell/EventManager.h"
#include "sound/SoundManager.h"
#include "store/AtomicFile.h"
#include "store/PreferenceStore.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide {

ReplayPlayback::ReplayPlayback(const Replay& replay) : replay_(replay) {}

ReplayPlayback::~ReplayPlayback() = default;

bool ReplayPlayback::Load(const std::string& path, const std::string& buildId, Replay& replay, std::string& error,
                          std::string& reason) {
  std::string bytes;
  std::string why;
  const mt::AtomicFile::ReadStatus status = mt::AtomicFile::Read(path, bytes, why);
  if (status != mt::AtomicFile::ReadStatus::Read) {
    // A missing file and an unreadable one differ in the message only; both give the reason
    // "damaged".
    error = status == mt::AtomicFile::ReadStatus::Missing ? "there is no replay '" + path + "'"
                                                           : "can't read the replay '" + path + "': " + why;
    reason = "damaged";
    return false;
  }
  return Parse(bytes, "the replay '" + path + "'", buildId, replay, error, reason);
}

bool ReplayPlayback::Parse(const std::string& bytes, const std::string& what, const std::string& buildId,
                           Replay& replay, std::string& error, std::string& reason) {
  std::string problem;
  if (!ReplayCodec::Decode(bytes, replay, problem)) {
    error = what + " is damaged: " + problem;
    reason = "damaged";
    return false;
  }
  // The replay is already filled in here, so a caller must go by the return value and not by the
  // content.
  if (replay.buildId != buildId) {
    error = what + " was recorded by another build of the game (" + replay.buildId + "); this is " + buildId +
            ", and only the same build plays a game the same way";
    reason = "version_unknown";
    return false;
  }
  return true;
}

void ReplayPlayback::Prepare() {
  mt::Application& app = mt::Application::Current();
  app.Get<mt::PreferenceStore>().Restore(replay_.preferences);
  app.Get<mt::PreferenceStore>().Save();
  app.Get<mt::SecurePreferenceStore>().Restore(replay_.securePreferences);
  app.Get<mt::SecurePreferenceStore>().Save();
  auto input = std::make_unique<mt::PlaybackInput>();
  // Input takes over the object; input_ is a borrowed pointer, good only while this source stays
  // installed.
  input_ = input.get();
  app.Get<mt::Input>().SetSource(std::move(input));
}

double ReplayPlayback::progress() const {
  // No frames counts as finished, which also avoids dividing by zero.
  if (replay_.frames.empty()) return 1;
  return static_cast<double>(next_) / static_cast<double>(replay_.frames.size());
}

double ReplayPlayback::nextSeconds() const {
  // Idle frames and a finished playback have no recorded length, so they get the configured frame
  // time.
  if (waiting_ || next_ >= replay_.frames.size()) return mt::Application::Current().config().frameTime;
  return replay_.frames[next_].seconds;
}

void ReplayPlayback::Fail(std::string problem) {
  done_ = true;
  verified_ = false;
  problem_ = std::move(problem);
}

void ReplayPlayback::Attach(GameManager& manager) {
  manager_ = &manager;
  // The game's ticket is the recorded one, handed in below in the frame it was answered in.
  manager.asksForTicket = false;
  manager.showsOnlineStatus = !hidesOnlineStatus;
  manager.gameStarting.AddListener([this] {
    // A start during the wait is not the recorded press, and after the wait only the first one
    // counts.
    if (startedAt_ >= 0 || waiting_) return;
    // Step has already moved next_ past the frame being run, so during frame 29 next_ is 30 and 29
    // is noted.
    startedAt_ = static_cast<long>(next_) - 1;
    // From here on the game is the recorded one: the same draws, the same clock.
    mt::Random::RestoreState(replay_.random);
    mt::Application::Current().RestoreClock(replay_.clock);
    if (SoundManager* sound = SoundManager::instance) sound->sfxCursor = replay_.effectChannel;
  });
  manager.endPanelShown.AddListener([this](int score, int) {
    if (endedAt_ >= 0 || startedAt_ < 0) return;
    endedAt_ = static_cast<long>(next_) - 1;
    endScore_ = score;
  });
}

void ReplayPlayback::Feed(const ReplayFrame& frame) {
  mt::InputFrame in;
  in.pointerHeld = frame.held;
  in.pointerPosition = frame.pointer;
  in.buttonsHeld = frame.buttonsHeld;
  in.buttonsPressed = frame.buttonsPressed;
  in.screenWidth = replay_.width;
  in.screenHeight = replay_.height;
  in.safeArea = replay_.safeArea;
  input_->Set(in);
}

bool ReplayPlayback::Step() {
  if (done_) return false;
  mt::Application& app = mt::Application::Current();
  if (waiting_) {
    // The start panel first, standing still, with the pointer up where the lead-in begins.
    ReplayFrame idle = replay_.frames.front();
    idle.held = false;
    idle.focusLost = false;
    idle.buttonsHeld.clear();
    idle.buttonsPressed.clear();
    Feed(idle);
    app.RunFrame();
    if (!manager_) {
      auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
      if (!managers.empty()) Attach(*managers.front());
    }
    const bool ready = manager_ && manager_->startGroup && manager_->startGroup->activeInHierarchy() &&
                       !EventManager::isChangingScene;
    // The ready frames must follow one another: one frame that is not ready sets the count back to
    // 0.
    settled_ = ready ? settled_ + 1 : 0;
    if (settled_ >= kSettleFrames) waiting_ = false;
    if (++waited_ > kLongestWait) Fail("the play scene's start panel never came up");
    return !done_;
  }

  if (static_cast<long>(next_) == replay_.ticketFrame && manager_) {
    // Where the recorded game's answer came: through the main-thread queue, early in the frame.
    mt::RunTicket ticket;
    ticket.status.success = !replay_.ticket.empty();
    ticket.id = replay_.ticket;
    ticket.seed = replay_.handOutSeed;
    ticket.board = manager_->rankedBoard;
    // The queued call holds a weak reference and looks again when it runs, since the manager may
    // be gone by then.
    mt::WeakRef<GameManager> manager = manager_;
    app.mainThread().Post([manager, ticket] {
      if (GameManager* game = manager.get()) game->TakeTicket(ticket);
    });
  }
  // next_ moves on before the frame runs; the listeners in Attach count on that order.
  const ReplayFrame& frame = replay_.frames[next_++];
  current_ = &frame;
  Feed(frame);
  if (frame.focusLost) app.Get<mt::Input>().NotifyFocusLost();
  app.RunFrame(frame.seconds);

  // With a leadIn of 30, start must have come in frame 29. A start that came too soon, say in
  // frame 12, is also caught here, once frame 29 has run.
  const long played = static_cast<long>(next_) - 1;
  const long lastLeadIn = replay_.leadIn - 1;
  if (played == lastLeadIn && startedAt_ != lastLeadIn) {
    Fail("start was not pressed in the frame it was pressed in the recorded game");
  } else if (endedAt_ >= 0 && endedAt_ != static_cast<long>(replay_.frames.size()) - 1) {
    // With 600 frames the end panel belongs in frame 599; in frame 590 it came 600 - 1 - 590 = 9
    // frames early.
    Fail("the end panel came " + std::to_string(replay_.frames.size() - 1 - endedAt_) + " frames early");
  } else if (next_ == replay_.frames.size()) {
    // Only the last frame can verify the playback, and only with the end panel shown and the
    // scores equal.
    done_ = true;
    if (endedAt_ < 0) {
      problem_ = "the game played again had not reached its end panel by the last frame";
    } else if (endScore_ != replay_.score) {
      problem_ = "the game played again ended with " + std::to_string(endScore_) + ", the replay says " +
                 std::to_string(replay_.score);
    } else {
      verified_ = true;
    }
  }
  if (done_) {
    mt::Trace::Event("replay_verified").Field("ok", verified_).Field("reason", verified_ ? "" : "replay_mismatch");
  }
  // The call that plays the last frame already returns false, although it has run that frame.
  return !done_;
}

}  // namespace mergetide
