/*
 * Keeps typed values in a sorted map and writes them to one file when they change. Reads and
 * changes of values first go through EnsureLoaded, which runs the derived store's Load once;
 * setters then use Put, which seals the entry and marks the table dirty. Draw, the destructor or a
 * direct Save turns that mark into a write. Three flags steer this: dirty_ asks for a write,
 * saveFailed_ holds back the per-frame retry, and memoryOnly_ bars writing.
 */
#include "store/PreferenceTable.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/Log.h"
#include "core/Trace.h"

namespace mt {

PreferenceTable::PreferenceTable(std::optional<std::string> dataDir, bool signedEntries, unsigned fileMode)
    : dataDir_(std::move(dataDir)), signedEntries_(signedEntries), fileMode_(fileMode) {}

// The derived part is already destroyed here, so Save must not reach the pure virtual Load; dirty_
// is set only once loading has begun, which ensures that.
PreferenceTable::~PreferenceTable() {
  // Only what was loaded can have changed, so Load is never needed here.
  if (dirty_) Save();
}

void PreferenceTable::EnsureLoaded() {
  if (loaded_) return;
  // Set before Load runs, so a call back into EnsureLoaded from there returns at once instead of
  // recursing.
  loaded_ = true;
  Load();
}

void PreferenceTable::Keep(PreferenceFile::Loaded loaded) {
  entries_ = std::move(loaded.entries);
  memoryOnly_ = loaded.status == PreferenceFile::Status::Unreadable;
  // The values that read well are written back without the bad one (kept in the copy), so
  // the next start does not find the same damage again.
  if (loaded.status == PreferenceFile::Status::PartlyRead) dirty_ = true;
}

bool PreferenceTable::memoryOnly() {
  EnsureLoaded();
  return memoryOnly_;
}

// One warning per key for the life of the table, whatever the reason: once a wrong type was
// reported, a later out-of-range read of that key stays silent.
void PreferenceTable::WarnOnce(std::string_view key, const std::string& what) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.emplace_back(key);
  Log::Warning(what);
}

std::string PreferenceTable::path() {
  EnsureLoaded();
  return path_;
}

// Clearing saveFailed_ lets Draw try again after a failed write; the destructor looks at dirty_
// alone and so makes a last try either way.
void PreferenceTable::MarkChanged() {
  dirty_ = true;
  saveFailed_ = false;
}

void PreferenceTable::Put(std::string_view key, PreferenceEntry entry) {
  EnsureLoaded();
  auto it = entries_.find(key);
  // An equal value returns here without sealing or writing. The variant compares the type as well,
  // so float 1.0 over int 1 counts as a change.
  if (it != entries_.end() && it->second.value == entry.value) return;
  Seal(key, entry);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(entry));
  } else {
    it->second = std::move(entry);
  }
  MarkChanged();
}

// The pointer aims into entries_ and must not be used once that entry is replaced or erased; the
// getters copy the value at once. Types are not converted: an int asked for as a float gives null.
template <class T>
const T* PreferenceTable::Find(std::string_view key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  const T* found = std::get_if<T>(&it->second.value);
  if (!found) {
    WarnOnce(key, "The stored value of '" + std::string(key) + "' in " + (path_.empty() ? "memory" : path_) +
                      " has another type than the game reads; its default is used");
  }
  return found;
}

void PreferenceTable::SetInt(std::string_view key, int value) { Put(key, {value, {}}); }

int PreferenceTable::GetInt(std::string_view key, int fallback) {
  const int* found = Find<int>(key);
  return found ? *found : fallback;
}

void PreferenceTable::SetFloat(std::string_view key, float value) { Put(key, {value, {}}); }

float PreferenceTable::GetFloat(std::string_view key, float fallback) {
  const float* found = Find<float>(key);
  return found ? *found : fallback;
}

float PreferenceTable::GetFloatIn(std::string_view key, float low, float high, float fallback) {
  const float* found = Find<float>(key);
  if (!found) return fallback;
  // Tested before the clamp, because NaN compares false with both bounds and would pass through
  // unchanged.
  if (!std::isfinite(*found)) {
    WarnOnce(key, "The stored value of '" + std::string(key) + "' is not a number; its default is used");
    return fallback;
  }
  // Needs low <= high. With 0..1 a stored 1.5 is returned as 1, while the entry itself keeps 1.5.
  float held = std::clamp(*found, low, high);
  if (held != *found) {
    WarnOnce(key, "The stored value of '" + std::string(key) + "' (" + std::to_string(*found) + ") is outside " +
                      std::to_string(low) + ".." + std::to_string(high) + "; " + std::to_string(held) + " is used");
  }
  return held;
}

void PreferenceTable::SetString(std::string_view key, std::string_view value) { Put(key, {std::string(value), {}}); }

std::string PreferenceTable::GetString(std::string_view key, std::string_view fallback) {
  const std::string* found = Find<std::string>(key);
  return found ? *found : std::string(fallback);
}

bool PreferenceTable::HasKey(std::string_view key) {
  EnsureLoaded();
  return entries_.find(key) != entries_.end();
}

void PreferenceTable::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  MarkChanged();
}

// Secret keys lose their values here too; their marks in secretKeys_ remain.
void PreferenceTable::DeleteAll() {
  EnsureLoaded();
  if (entries_.empty()) return;
  entries_.clear();
  MarkChanged();
}

void PreferenceTable::MarkSecret(std::string_view key) {
  if (!IsSecret(key)) secretKeys_.emplace_back(key);
}

bool PreferenceTable::IsSecret(std::string_view key) const {
  return std::find(secretKeys_.begin(), secretKeys_.end(), key) != secretKeys_.end();
}

std::map<std::string, PreferenceValue, std::less<>> PreferenceTable::Snapshot() {
  EnsureLoaded();
  std::map<std::string, PreferenceValue, std::less<>> values;
  for (const auto& [key, entry] : entries_) {
    values.emplace(key, IsSecret(key) ? PreferenceValue(std::string()) : entry.value);
  }
  return values;
}

// Works in two passes. With A, B and a secret S held, restoring {A, C} erases B and leaves S, then
// Put adds C and skips A if its value is equal.
void PreferenceTable::Restore(const std::map<std::string, PreferenceValue, std::less<>>& values) {
  EnsureLoaded();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (values.find(it->first) == values.end() && !IsSecret(it->first)) {
      it = entries_.erase(it);
      MarkChanged();
    } else {
      ++it;
    }
  }
  for (const auto& [key, value] : values) {
    if (IsSecret(key) && entries_.find(key) != entries_.end()) continue;
    Put(key, {value, {}});
  }
}

bool PreferenceTable::Save() {
  EnsureLoaded();
  if (memoryOnly_) {
    // Warned about at load; a file that could not be read stays exactly as it is.
    dirty_ = false;
    return false;
  }
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!PreferenceFile::Save(path_, entries_, signedEntries_, fileMode_, seam_)) {
    saveFailed_ = true;
    return false;
  }
  dirty_ = false;
  Trace::Event("preference_write").Field("file", std::filesystem::path(path_).filename().string()).Field(
      "values", static_cast<int>(entries_.size()));
  return true;
}

void PreferenceTable::Draw() {
  // A failed write is retried with the next change, not every frame.
  if (dirty_ && !saveFailed_) Save();
}

}  // namespace mt
