#include "app/replay/ReplayVerifier.h"

#include <memory>
#include <vector>

#include "app/GameScenes.h"
#include "app/replay/ReplayCaps.h"
#include "app/replay/ReplayCodec.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/SimulationId.h"
#include "app/replay/ThrowawayFolder.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/AssetLocator.h"
#include "core/Log.h"
#include "scenes/MainScene.h"
#include "services/LocalizedTextStore.h"

namespace mergetide {
namespace {

ReplayVerdict Refused(std::string reason, std::string detail) {
  ReplayVerdict verdict;
  verdict.reason = std::move(reason);
  verdict.detail = std::move(detail);
  return verdict;
}

}  // namespace

std::string ReplayVerifier::SimulationId() { return kSimulationId; }

std::optional<std::string> ReplayVerifier::FindAssets(std::string& error) {
  std::vector<std::string> looked;
  if (auto folder = mt::AssetLocator::Find("mergetide", mt::LocalizedTextStore::tableFileName, looked)) return folder;
  error = std::string("cannot find the game's files (") + mt::LocalizedTextStore::tableFileName + "); looked in:";
  for (const std::string& folder : looked) error += "\n  " + folder;
  return std::nullopt;
}

ReplayVerdict ReplayVerifier::Verify(std::string_view bytes, std::int64_t claimedScore, const std::string& assetDir,
                                     std::string_view ticket, std::uint64_t handOutSeed) {
  Replay replay;
  std::string problem;
  if (!ReplayCodec::Decode(bytes, replay, problem)) return Refused("damaged", "the replay is damaged: " + problem);
  if (replay.buildId != kSimulationId) {
    return Refused("version_unknown", "the replay was recorded by another build (" + replay.buildId + ")");
  }
  // A ticket binds the run to the game its player was dealt: a replay of another ticket's game
  // (someone else's, downloaded) is not this upload's.
  if (!ticket.empty()) {
    if (replay.ticket != ticket) {
      return Refused("ticket_not_yours", "the replay was dealt with another ticket than the one it was uploaded with");
    }
    replay.handOutSeed = handOutSeed;
  }
  // The score the file says it ended with must be the one claimed; the playback then checks
  // that the game played again ends with it.
  if (replay.score != claimedScore) {
    return Refused("replay_mismatch", "the replay ends with " + std::to_string(replay.score) + ", the submit says " +
                                          std::to_string(claimedScore));
  }
  // A replay no honest game makes is refused before it costs a checker anything.
  if (auto refusal = ReplayCaps::Refusal(replay)) return Refused("replay_too_long", *refusal);
  // The game's own log stays out of the caller's: its lines may quote the replay's stored values.
  mt::Log::SetEcho(false);
  ThrowawayFolder data("mergetide-check");
  if (data.path().empty()) return Refused("damaged", "no folder could be made for the playback's stores");

  mt::ApplicationConfig config;
  config.assetDir = assetDir;
  config.seed = 1;
  config.dataDir = data.path();
  config.version = MERGETIDE_VERSION;
  ReplayVerdict verdict;
  {
    mt::Application app(config);
    app.Install(std::make_unique<mt::AudioSystem>());
    GameScenes::Register();
    ReplayPlayback playback(replay);
    playback.Prepare();
    app.scenes().LoadScene(MainScene::name);
    while (playback.Step()) {
    }
    verdict.verified = playback.verified();
    if (!verdict.verified) {
      verdict.reason = "replay_mismatch";
      verdict.detail = playback.problem().empty() ? "the game did not play back as recorded" : playback.problem();
    }
  }
  verdict.gameSeconds = replay.PlayedSeconds();
  return verdict;
}

}  // namespace mergetide
