#include "app/replay/ReplayTheater.h"

#include <utility>

#include "app/replay/ReplayPlayback.h"
#include "core/Application.h"
#include "core/Log.h"

namespace mergetide {

ReplayWatcher::Outcome ReplayTheater::Watch(const std::string& bytes, const std::string& playerName) {
  Replay replay;
  std::string error;
  std::string reason;
  if (!ReplayPlayback::Parse(bytes, "the downloaded replay", buildId_, replay, error, reason)) {
    mt::Log::Warning(error);
    return reason == "version_unknown" ? Outcome::OtherBuild : Outcome::Damaged;
  }
  request_ = std::move(replay);
  playerName_ = playerName;
  // The frame loop ends after this frame; the run plays the replay and comes back to the title.
  mt::Application::Current().Quit();
  return Outcome::Playing;
}

std::optional<Replay> ReplayTheater::TakeRequest() { return std::exchange(request_, std::nullopt); }

}  // namespace mergetide
