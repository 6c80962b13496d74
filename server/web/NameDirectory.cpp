/*
 * Keeps names packed in one buffer, with a table by id that says where each lies. Reads share the
 * lock and copy names out before releasing it, because a write can move the buffer. Put,
 * PutIfAbsent and PutMany all end in PutLocked, the one place that changes the table, the buffer,
 * the counts and the version. Put and PutMany look under the shared lock first, so that unchanged
 * names do not hold up readers.
 */
#include "server/web/NameDirectory.h"

#include <mutex>

namespace mtserver {
namespace {

// A 5-byte name at offset 300 is stored as (5 << 56) | 300. The top 8 bits hold lengths up to 255,
// enough for MaxNameBytes.
constexpr int LengthShift = 56;
constexpr std::uint64_t OffsetMask = (std::uint64_t{1} << LengthShift) - 1;

// Folds ASCII only; the bytes of other UTF-8 characters pass unchanged and must match exactly.
char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Folded(a[i]) != Folded(b[i])) return false;
  }
  return true;
}

bool HoldsFolded(std::string_view name, std::string_view query) {
  if (query.size() > name.size()) return false;
  for (std::size_t at = 0; at + query.size() <= name.size(); ++at) {
    if (SameFolded(name.substr(at, query.size()), query)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> NameDirectory::Find(PlayerId playerId) const {
  std::shared_lock guard(lock);
  // The sign is tested first, since a negative id cast to unsigned would become a huge number.
  // Slot 0 stays unused.
  if (playerId <= 0 || static_cast<std::uint64_t>(playerId) >= spans.size()) return std::nullopt;
  const Span span = spans[static_cast<std::size_t>(playerId)];
  if (span == 0) return std::nullopt;
  return std::string(NameAt(span));
}

std::vector<PlayerName> NameDirectory::FindMany(const std::vector<PlayerId>& ids) const {
  std::vector<PlayerName> found;
  found.reserve(ids.size());
  std::shared_lock guard(lock);
  for (PlayerId id : ids) {
    if (id <= 0 || static_cast<std::uint64_t>(id) >= spans.size()) continue;
    const Span span = spans[static_cast<std::size_t>(id)];
    if (span != 0) found.push_back(PlayerName{id, std::string(NameAt(span))});
  }
  return found;
}

void NameDirectory::Put(PlayerId playerId, std::string_view name) {
  {
    std::shared_lock guard(lock);
    if (playerId > 0 && static_cast<std::uint64_t>(playerId) < spans.size()) {
      const Span span = spans[static_cast<std::size_t>(playerId)];
      if (span != 0 && NameAt(span) == name) return;
    }
  }
  // The shared lock cannot be upgraded, so another writer may get in between; PutLocked compares
  // the name again.
  std::unique_lock guard(lock);
  PutLocked(playerId, name);
}

void NameDirectory::PutIfAbsent(PlayerId playerId, std::string_view name) {
  std::unique_lock guard(lock);
  if (playerId > 0 && static_cast<std::uint64_t>(playerId) < spans.size() &&
      spans[static_cast<std::size_t>(playerId)] != 0) {
    return;
  }
  PutLocked(playerId, name);
}

void NameDirectory::PutMany(const std::vector<PlayerName>& players, bool onlyAbsent) {
  // Holds pointers into `players`, not copies; they are used only within this call.
  std::vector<const PlayerName*> changed;
  {
    std::shared_lock guard(lock);
    for (const PlayerName& player : players) {
      const PlayerId id = player.playerId;
      const Span span = id > 0 && static_cast<std::uint64_t>(id) < spans.size() ? spans[static_cast<std::size_t>(id)] : 0;
      if (span == 0 || (!onlyAbsent && NameAt(span) != player.name)) changed.push_back(&player);
    }
  }
  if (changed.empty()) return;
  std::unique_lock guard(lock);
  for (const PlayerName* player : changed) {
    const PlayerId id = player->playerId;
    // Checked again under the write lock: the id may have gained a name between the two locks, or
    // from an earlier entry of this batch.
    if (onlyAbsent && id > 0 && static_cast<std::uint64_t>(id) < spans.size() && spans[static_cast<std::size_t>(id)] != 0) {
      continue;
    }
    PutLocked(id, player->name);
  }
}

// The caller holds the write lock. An id or name outside the limits is ignored without a sign, and
// an unchanged name leaves the version alone.
void NameDirectory::PutLocked(PlayerId playerId, std::string_view name) {
  if (playerId <= 0 || playerId > MaxId || name.empty() || name.size() > MaxNameBytes) return;
  const auto index = static_cast<std::size_t>(playerId);
  // Grows by at least half to keep resizing rare: id 1000 in a table of 1000 slots makes it 1500.
  // This comes before `span` is bound, because a resize would leave the reference dangling.
  if (index >= spans.size()) spans.resize(std::max(index + 1, spans.size() + spans.size() / 2), 0);
  Span& span = spans[index];
  if (span != 0) {
    if (NameAt(span) == name) return;
    deadBytes += span >> LengthShift;
  } else {
    ++count;
  }
  // Renamed names leave their old bytes behind; once they are most of the buffer, it is
  // written again with only the live names.
  if (deadBytes > 1024 * 1024 && deadBytes > text.size() / 2) {
    std::string compact;
    compact.reserve(text.size() - deadBytes + name.size());
    // Each name is read from the old `text` through its old span, so `live` changes only after the
    // copy and `text` only after the loop. `span` is one of the entries moved.
    for (Span& live : spans) {
      if (live == 0) continue;
      const std::string_view kept = NameAt(live);
      const Span moved = (static_cast<Span>(kept.size()) << LengthShift) | compact.size();
      compact += kept;
      live = moved;
    }
    text = std::move(compact);
    deadBytes = span != 0 ? span >> LengthShift : 0;  // the name being replaced is still in it
  }
  // The offset is the buffer's size before the append. A name has at least one byte, so the span
  // is nonzero even at offset 0 and cannot be taken for an empty slot.
  span = (static_cast<Span>(name.size()) << LengthShift) | (text.size() & OffsetMask);
  text += name;
  version.fetch_add(1, std::memory_order_acq_rel);
}

// The caller holds the lock; the view is good only until the next write to `text`.
std::string_view NameDirectory::NameAt(Span span) const {
  return std::string_view(text).substr(span & OffsetMask, span >> LengthShift);
}

std::vector<PlayerName> NameDirectory::Search(std::string_view query, std::size_t limit) const {
  std::vector<PlayerName> exact;
  std::vector<PlayerName> partial;
  if (query.empty() || limit == 0) return exact;
  std::shared_lock guard(lock);
  // Goes through the whole table even when both lists are full of partial matches, because an
  // exact match may have a high id and still belongs first.
  for (std::size_t id = 1; id < spans.size(); ++id) {
    if (spans[id] == 0) continue;
    const std::string_view name = NameAt(spans[id]);
    if (SameFolded(name, query)) {
      if (exact.size() < limit) exact.push_back({static_cast<PlayerId>(id), std::string(name)});
    } else if (partial.size() < limit && HoldsFolded(name, query)) {
      partial.push_back({static_cast<PlayerId>(id), std::string(name)});
    }
  }
  // Partial matches fill only the room left: with limit 3, exact match 9 and partial matches 2, 4,
  // 6, the answer is 9, 2, 4.
  for (PlayerName& player : partial) {
    if (exact.size() >= limit) break;
    exact.push_back(std::move(player));
  }
  return exact;
}

std::size_t NameDirectory::Size() const {
  std::shared_lock guard(lock);
  return count;
}

}  // namespace mtserver
