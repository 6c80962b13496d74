#pragma once

#include <optional>
#include <string_view>

namespace mtserver {

/// Where a replay upload stands: waiting, being played again, or decided.
enum class RunStatus { Queued, Verifying, Verified, Refused };

/// The status's name in answers and in the stores: "queued", "verifying", "verified", "refused".
constexpr std::string_view RunStatusName(RunStatus status) {
  switch (status) {
    case RunStatus::Queued: return "queued";
    case RunStatus::Verifying: return "verifying";
    case RunStatus::Verified: return "verified";
    case RunStatus::Refused: return "refused";
  }
  return "queued";
}

/// The status of a stored name; nothing for a name no store writes.
constexpr std::optional<RunStatus> ParseRunStatus(std::string_view name) {
  if (name == "queued") return RunStatus::Queued;
  if (name == "verifying") return RunStatus::Verifying;
  if (name == "verified") return RunStatus::Verified;
  if (name == "refused") return RunStatus::Refused;
  return std::nullopt;
}

}  // namespace mtserver
