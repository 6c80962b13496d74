/*
 * Makes run tickets and judges them at upload. Issue draws a seed and a 128-bit id either from the
 * secure source or from a seeded sequence that advances under the lock. Judge, a pure function of
 * its arguments, turns a stored ticket into a verdict, which CodeOf and StatusOf translate for the
 * reply.
 */
#include "server/runs/RunTickets.h"

#include "server/auth/SecureRandom.h"

namespace mtserver {
namespace {

// Seeds stay below 2^53: a JSON number any reader (the browser's too) keeps exactly.
constexpr std::uint64_t SeedMask = (std::uint64_t{1} << 53) - 1;

std::string HexOf(std::uint64_t high, std::uint64_t low) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string id(32, '0');
  for (int i = 0; i < 16; ++i) {
    // Digit i counts from the low end, so each half is written right to left: high fills places 0
    // to 15, low 16 to 31, leading zeros kept.
    id[static_cast<std::size_t>(15 - i)] = Digits[(high >> (4 * i)) & 15];
    id[static_cast<std::size_t>(31 - i)] = Digits[(low >> (4 * i)) & 15];
  }
  return id;
}

std::uint64_t Word(const std::string& bytes, std::size_t at) {
  std::uint64_t word = 0;
  // The cast keeps a byte of 0x80 or more from being sign-extended over the bytes already
  // gathered.
  for (std::size_t i = 0; i < 8; ++i) word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

}  // namespace

std::uint64_t RunTickets::NextSeeded() {
  // splitmix64: every seed, 0 too, gives a well-mixed sequence.
  std::uint64_t z = (*sequence += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

TicketRecord RunTickets::Issue(PlayerId player, std::string_view board, Micros now) {
  TicketRecord ticket;
  ticket.playerId = player;
  ticket.board = std::string(board);
  ticket.issuedAt = now;
  std::lock_guard guard(lock);
  if (sequence) {
    ticket.seed = NextSeeded() & SeedMask;
    // Drawn in its own statement because C++ leaves the order of argument evaluation open: two
    // draws inside one call could swap the halves and change the ids a seed gives.
    const std::uint64_t high = NextSeeded();
    ticket.id = HexOf(high, NextSeeded());
  } else {
    const std::string bytes = SecureRandom::Bytes(24);
    ticket.seed = Word(bytes, 0) & SeedMask;
    ticket.id = HexOf(Word(bytes, 8), Word(bytes, 16));
  }
  // Replaces the seed after the draws, so ids still differ from ticket to ticket.
  if (fixedSeed) ticket.seed = *fixedSeed;
  return ticket;
}

RunTickets::Verdict RunTickets::Judge(const std::optional<TicketRecord>& ticket, PlayerId caller,
                                      std::string_view board, Micros now) {
  if (!ticket || ticket->board != board) return Verdict::Unknown;
  if (ticket->playerId != caller) return Verdict::NotYours;
  if (!ticket->runId.empty()) return Verdict::Used;
  // Times are in microseconds; a ticket is already expired at exactly 24 hours.
  if (now >= ticket->issuedAt + LifeSeconds * 1'000'000) return Verdict::Expired;
  return Verdict::Admitted;
}

std::string_view RunTickets::CodeOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Admitted: return "";
    case Verdict::Unknown: return "ticket_unknown";
    case Verdict::NotYours: return "ticket_not_yours";
    case Verdict::Used: return "ticket_used";
    case Verdict::Expired: return "ticket_expired";
  }
  return "ticket_unknown";
}

int RunTickets::StatusOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Admitted: return 200;
    case Verdict::Unknown: return 422;
    case Verdict::NotYours: return 403;
    case Verdict::Used: return 409;
    case Verdict::Expired: return 410;
  }
  return 422;
}

bool RunTickets::IdShape(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace mtserver
