#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/limits/RateLimiter.h"
#include "server/model/Ids.h"

namespace mtserver {

/// The settings of the abuse limits; 0 switches one off.
struct AbuseSettings {
  /// Seconds a player waits between two submits.
  std::int64_t submitIntervalSeconds = 2;
  /// Submits a player may make in an hour.
  std::int64_t submitsPerHour = 60;
  /// Sign-ins one address may make in a minute.
  std::int64_t signInsPerMinute = 30;
  /// Renames a player may make in an hour.
  std::int64_t renamesPerHour = 5;
  /// Run tickets a player may take in a minute.
  std::int64_t ticketsPerMinute = 30;
};

/// The server's abuse limits: per player on submits (an interval and an hourly count), on
/// renames (an hourly count) and on run tickets (a count a minute), per address on sign-ins. Blocked* only look (the gate's early refusal, before a body is
/// read); Take* count, once a request has passed every check of its form.
class AbuseLimits {
 public:
  /// Limits with `settings`.
  explicit AbuseLimits(const AbuseSettings& settings);

  /// Seconds until `playerId` may submit, or nothing when it may now.
  std::optional<std::int64_t> SubmitBlocked(PlayerId playerId, Micros now) const;
  /// Counts a submit of `playerId`; the seconds to wait instead when over a limit.
  std::optional<std::int64_t> TakeSubmit(PlayerId playerId, Micros now);
  /// Seconds until `address` may sign in, or nothing when it may now.
  std::optional<std::int64_t> SignInBlocked(const std::string& address, Micros now) const;
  /// Counts a sign-in from `address`; the seconds to wait instead when over the limit.
  std::optional<std::int64_t> TakeSignIn(const std::string& address, Micros now);
  /// Seconds until `playerId` may rename itself, or nothing when it may now.
  std::optional<std::int64_t> RenameBlocked(PlayerId playerId, Micros now) const;
  /// Counts a rename of `playerId`; the seconds to wait instead when over the limit.
  std::optional<std::int64_t> TakeRename(PlayerId playerId, Micros now);
  /// Seconds until `playerId` may take a run ticket, or nothing when it may now.
  std::optional<std::int64_t> TicketBlocked(PlayerId playerId, Micros now) const;
  /// Counts a run ticket of `playerId`; the seconds to wait instead when over the limit.
  std::optional<std::int64_t> TakeTicket(PlayerId playerId, Micros now);

 private:
  RateLimiter submitInterval;
  RateLimiter submitsPerHour;
  RateLimiter signIns;
  RateLimiter renames;
  RateLimiter tickets;
};

}  // namespace mtserver
