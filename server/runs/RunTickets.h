#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/runs/TicketRecord.h"

namespace mtserver {

/// The rule of run tickets, in one place: how a ticket is made and when it admits an upload.
/// A ticket is its player's alone, admits one upload (the store marks it used in the same
/// transaction that stores the run), on its own board, within 24 hours of being handed out.
/// Its id and hand-out seed come from the system's secure source, or, on a server started
/// with --seed N, from a sequence that N fixes (the same tickets in the same order at every
/// start, so a seeded game against it deals the same pieces every time). Thread-safe.
class RunTickets {
 public:
  /// How long a ticket admits its upload, in seconds: far past any real game, so a long one
  /// (or one kept offline for a while) never loses its ticket.
  static constexpr std::int64_t LifeSeconds = 24 * 3600;

  /// What an upload's ticket comes to.
  enum class Verdict { Admitted, Unknown, NotYours, Used, Expired };

  /// Tickets from the secure source, or from the sequence of `seed`; with `fixedSeed` (tests
  /// only) every ticket deals from that one seed.
  explicit RunTickets(std::optional<std::uint64_t> seed = std::nullopt,
                      std::optional<std::uint64_t> fixedSeed = std::nullopt)
      : sequence(seed), fixedSeed(fixedSeed) {}

  /// A fresh, unused ticket of `player` for `board`, handed out at `now`.
  TicketRecord Issue(PlayerId player, std::string_view board, Micros now);
  /// Whether `ticket` (as stored, or nothing when there is none) admits an upload by
  /// `caller` on `board` at `now`. Unknown covers a ticket of another board too.
  static Verdict Judge(const std::optional<TicketRecord>& ticket, PlayerId caller, std::string_view board, Micros now);
  /// The error code of a refusal: "ticket_unknown", "ticket_not_yours", "ticket_used", "ticket_expired".
  static std::string_view CodeOf(Verdict verdict);
  /// The HTTP status of a refusal: 422, 403, 409, 410.
  static int StatusOf(Verdict verdict);
  /// True when `id` has the shape of a ticket id (32 lowercase hex digits).
  static bool IdShape(std::string_view id);

 private:
  // The next 64 bits of the seeded sequence (splitmix64).
  std::uint64_t NextSeeded();

  std::mutex lock;  // guards `sequence`
  std::optional<std::uint64_t> sequence;
  const std::optional<std::uint64_t> fixedSeed;
};

}  // namespace mtserver
