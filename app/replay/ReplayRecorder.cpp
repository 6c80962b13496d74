/*
 * Collects a game's starting state and its input frame by frame, then encodes and stores it. Each
 * scene load runs Attach, which hooks onto that scene's GameManager; the listeners switch
 * recording_ and ending_, and Draw acts on these flags once a frame. While nothing is recorded,
 * Draw fills the rolling lead-in, which OnGameStarting moves to the front of the new replay.
 * Finish leaves the encoded bytes behind for TakeReplay.
 */
#include "app/replay/ReplayRecorder.h"

#include <cstdio>
#include <utility>

#include "app/replay/ReplayCodec.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "play/GameManager.h"
#include "sound/SoundManager.h"
#include "store/PreferenceStore.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide {

ReplayRecorder::ReplayRecorder(std::string dataDir, std::string buildId)
    : library_(std::move(dataDir)), buildId_(std::move(buildId)) {
  mt::Application& app = mt::Application::Current();
  sceneLoaded_ = app.scenes().sceneLoaded.AddListener([this](mt::Scene&) { Attach(); });
  focusLost_ = app.Get<mt::Input>().focusLost().AddListener([this] { focusLostNow_ = true; });
}

ReplayRecorder::~ReplayRecorder() {
  // The scenes are gone before the services; only the input may still be there.
  if (!mt::Application::HasCurrent()) return;
  if (mt::Input* input = mt::Application::Current().Find<mt::Input>()) input->focusLost().RemoveListener(focusLost_);
}

void ReplayRecorder::Attach() {
  // A game cut short by a scene change leaves no replay.
  recording_ = false;
  // The lead-in is emptied too, so it never holds frames from the scene before.
  ending_ = false;
  leadIn_.clear();
  auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
  manager_ = managers.empty() ? nullptr : managers.front();
  if (!manager_) return;
  manager_->gameStarting.AddListener([this] { OnGameStarting(); });
  manager_->ticketTaken.AddListener([this](const mt::RunTicket& ticket, std::uint64_t seed) {
    if (!recording_) return;
    // Answered during this frame, which is sampled at its end.
    replay_.ticketFrame = static_cast<int>(replay_.frames.size());
    replay_.ticket = ticket.held() ? ticket.id : std::string();
    replay_.handOutSeed = seed;
  });
  manager_->endPanelShown.AddListener([this](int score, int) {
    if (!recording_) return;
    replay_.score = score;
    ending_ = true;
  });
}

void ReplayRecorder::OnGameStarting() {
  mt::Application& app = mt::Application::Current();
  const mt::InputFrame& screen = app.Get<mt::Input>().frame();
  // Starts from a blank replay, so no ticket, score or frame of the last game carries over.
  replay_ = Replay{};
  replay_.buildId = buildId_;
  replay_.width = screen.screenWidth;
  replay_.height = screen.screenHeight;
  replay_.safeArea = screen.safeArea;
  replay_.random = mt::Random::SaveState();
  replay_.clock = app.SaveClock();
  replay_.preferences = app.Get<mt::PreferenceStore>().Snapshot();
  replay_.securePreferences = app.Get<mt::SecurePreferenceStore>().Snapshot();
  if (SoundManager* sound = SoundManager::instance) replay_.effectChannel = sound->sfxCursor;
  replay_.frames.assign(leadIn_.begin(), leadIn_.end());
  // This frame, the one of the press, is sampled at its end and closes the lead-in.
  replay_.leadIn = static_cast<int>(leadIn_.size()) + 1;
  leadIn_.clear();
  recording_ = true;
  ending_ = false;
}

std::optional<mt::RecordedRun> ReplayRecorder::TakeReplay(long score) {
  // A score that doesn't match leaves the replay in place for a later call; a match empties it, so
  // it is handed out once.
  if (!lastBytes_ || score != lastScore_) return std::nullopt;
  return mt::RecordedRun{*std::exchange(lastBytes_, std::nullopt), lastTicket_};
}

ReplayFrame ReplayRecorder::Sample() {
  const mt::InputFrame& input = mt::Application::Current().Get<mt::Input>().frame();
  ReplayFrame frame;
  frame.seconds = mt::Time::frameSeconds();
  frame.pointer = input.pointerPosition;
  frame.held = input.pointerHeld;
  frame.focusLost = focusLostNow_;
  frame.buttonsHeld = input.buttonsHeld;
  frame.buttonsPressed = input.buttonsPressed;
  // The flag holds a focus loss from whenever it came until the next sample, and clearing it here
  // puts it in one frame only.
  focusLostNow_ = false;
  return frame;
}

void ReplayRecorder::Draw() {
  ReplayFrame frame = Sample();
  if (!recording_) {
    leadIn_.push_back(std::move(frame));
    // Keeps 29 frames at most, leaving room for the frame of the press as the thirtieth.
    if (leadIn_.size() > kLeadInFrames - 1) leadIn_.pop_front();
    return;
  }
  replay_.frames.push_back(std::move(frame));
  // Finishing waits until the frame is added, so the frame that showed the end panel is the last
  // one, as playback demands.
  if (ending_) Finish();
}

void ReplayRecorder::Finish() {
  recording_ = false;
  ending_ = false;
  const std::string bytes = ReplayCodec::Encode(replay_);
  // Kept before the file is written, so TakeReplay can hand out the replay even when storing it
  // fails.
  lastBytes_ = bytes;
  lastScore_ = replay_.score;
  lastTicket_ = replay_.ticket;
  std::string error;
  std::optional<std::string> path = library_.Store(bytes, replay_.score, error);
  if (!error.empty()) mt::Log::Warning(error);
  if (path) {
    // Cuts the folder and the separator after it, leaving the bare file name for the trace.
    mt::Trace::Event("replay_recorded").Field("file", path->substr(library_.folder().size() + 1))
        .Field("bytes", static_cast<std::int64_t>(bytes.size()));
  }
  replay_.frames.clear();
}

}  // namespace mergetide
