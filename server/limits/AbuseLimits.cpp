/*
 * Puts each abuse limit on a RateLimiter, with player ids turned into text keys and sign-in
 * addresses used as they are. The Blocked calls only ask, while the Take calls count the event or
 * return the seconds to wait. Submits differ in having two limiters, whose answers are combined.
 * The caller passes `now`, so both of them judge the same moment.
 */
#include "server/limits/AbuseLimits.h"

#include <algorithm>

namespace mtserver {
namespace {

// Nothing means no wait, so a missing side leaves the other as the answer: 2 s and 1800 s give
// 1800, nothing and 2 s give 2.
std::optional<std::int64_t> Longer(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::max(*a, *b);
}

}  // namespace

// The submit interval is a limit of one event per submitIntervalSeconds; at 0 its count is 0 too,
// which switches that limiter off.
AbuseLimits::AbuseLimits(const AbuseSettings& settings)
    : submitInterval(settings.submitIntervalSeconds > 0 ? 1 : 0, settings.submitIntervalSeconds),
      submitsPerHour(settings.submitsPerHour, 3600),
      signIns(settings.signInsPerMinute, 60),
      renames(settings.renamesPerHour, 3600),
      tickets(settings.ticketsPerMinute, 60) {}

std::optional<std::int64_t> AbuseLimits::SubmitBlocked(PlayerId playerId, Micros now) const {
  const std::string key = std::to_string(playerId);
  return Longer(submitInterval.Blocked(key, now), submitsPerHour.Blocked(key, now));
}

std::optional<std::int64_t> AbuseLimits::TakeSubmit(PlayerId playerId, Micros now) {
  const std::string key = std::to_string(playerId);
  // Both limits must allow it before either counts it.
  if (auto wait = SubmitBlocked(playerId, now)) return wait;
  if (auto wait = submitInterval.Take(key, now)) return wait;
  return submitsPerHour.Take(key, now);
}

std::optional<std::int64_t> AbuseLimits::SignInBlocked(const std::string& address, Micros now) const {
  return signIns.Blocked(address, now);
}

std::optional<std::int64_t> AbuseLimits::TakeSignIn(const std::string& address, Micros now) {
  return signIns.Take(address, now);
}

std::optional<std::int64_t> AbuseLimits::RenameBlocked(PlayerId playerId, Micros now) const {
  return renames.Blocked(std::to_string(playerId), now);
}

std::optional<std::int64_t> AbuseLimits::TakeRename(PlayerId playerId, Micros now) {
  return renames.Take(std::to_string(playerId), now);
}

std::optional<std::int64_t> AbuseLimits::TicketBlocked(PlayerId playerId, Micros now) const {
  return tickets.Blocked(std::to_string(playerId), now);
}

std::optional<std::int64_t> AbuseLimits::TakeTicket(PlayerId playerId, Micros now) {
  return tickets.Take(std::to_string(playerId), now);
}

}  // namespace mtserver
