#include "tween/TweenEngine.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Time.h"
#include "core/Tracked.h"
#include "tween/TweenRecord.h"

namespace mt {
namespace {

// Ids are unique across engines, so a handle kept from an earlier application never
// finds a record of a later one.
std::atomic<std::uint64_t> nextTweenId{1};

bool SameOwner(const std::weak_ptr<const bool>& a, const std::weak_ptr<const bool>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TweenEngine::TweenEngine() = default;
TweenEngine::~TweenEngine() = default;

TweenEngine* TweenEngine::Active() {
  return Application::HasCurrent() ? Application::Current().Find<TweenEngine>() : nullptr;
}

void TweenEngine::AfterUpdate() { Advance(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenEngine::Advance(float deltaTime, float unscaledDeltaTime) {
  // Tweens made by callbacks during this pass wait for the next frame.
  std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord* record = records_[i].get();
    if (!record || !record->alive()) continue;
    record->elapsed += record->ignoreTimeScale ? unscaledDeltaTime : deltaTime;
    record->Goto(record->elapsed);
  }
  Compact();
}

int TweenEngine::activeCount() const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [](const auto& record) { return record && record->alive(); }));
}

void TweenEngine::KillAll(bool complete) {
  std::size_t count = records_.size();
  for (std::size_t i = 0; i < count; ++i) {
    TweenRecord* record = records_[i].get();
    if (!record || !record->alive()) continue;
    if (complete) record->Goto(std::numeric_limits<double>::infinity());
    record->MarkKilled();
  }
}

int TweenEngine::Kill(const Tracked& owner, bool complete) {
  std::weak_ptr<const bool> token = owner.LifeToken();
  std::vector<TweenRecord*> matches;
  for (const auto& [id, record] : byId_) {
    if (record->linked && record->alive() && SameOwner(record->link, token)) matches.push_back(record);
  }
  // In the order they were made, not the hash table's, which differs from one C++ library to another.
  std::sort(matches.begin(), matches.end(), [](const TweenRecord* a, const TweenRecord* b) { return a->id < b->id; });
  for (TweenRecord* record : matches) {
    if (complete) record->Goto(std::numeric_limits<double>::infinity());
    record->MarkKilled();
  }
  return static_cast<int>(matches.size());
}

std::uint64_t TweenEngine::Add(std::unique_ptr<TweenRecord> record) {
  record->id = nextTweenId++;
  byId_[record->id] = record.get();
  records_.push_back(std::move(record));
  return records_.back()->id;
}

TweenRecord* TweenEngine::FindRecord(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

std::unique_ptr<TweenRecord> TweenEngine::TakeForSequence(std::uint64_t id) {
  for (auto& slot : records_) {
    if (!slot || slot->id != id) continue;
    if (!slot->alive() || slot->elapsed > 0 || slot->started) {
      Log::Warning("A tween that has already run (or ended) can't be added to a sequence; it was left as it is");
      return nullptr;
    }
    // The slot is left empty rather than erased, so a pass under way keeps its place.
    slot->inSequence = true;
    return std::move(slot);
  }
  Log::Warning("A tween can be in one sequence only, and only while it exists; it was not added");
  return nullptr;
}

void TweenEngine::Compact() {
  for (auto& slot : records_) {
    if (slot && !slot->alive()) {
      Unregister(*slot);
      slot.reset();
    }
  }
  std::erase_if(records_, [](const auto& slot) { return !slot; });
}

void TweenEngine::Unregister(TweenRecord& record) {
  record.ForEachChild([this](TweenRecord& child) { byId_.erase(child.id); });
  byId_.erase(record.id);
}

}  // namespace mt
