#include "store/PreferenceStore.h"

#include "core/Log.h"
#include "store/StoreLocation.h"

namespace mt {
namespace {
constexpr const char* label = "PreferenceStore";
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::string dataDir) : dataDir_(std::move(dataDir)) {}

PreferenceStore::~PreferenceStore() {
  if (dirty_) Save();
}

void PreferenceStore::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  path_ = StoreLocation::FilePath(StoreLocation::DataDir(dataDir_), fileName, label);
  if (!path_.empty()) entries_ = PreferenceFile::Load(path_, /*signedEntries=*/false, label);
}

std::string PreferenceStore::path() {
  EnsureLoaded();
  return path_;
}

void PreferenceStore::Put(std::string_view key, PreferenceEntry entry) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    entries_.emplace(std::string(key), std::move(entry));
  } else if (it->second.value != entry.value) {
    it->second = std::move(entry);
  } else {
    return;
  }
  dirty_ = true;
  saveFailed_ = false;
}

template <class T>
const T* PreferenceStore::Find(std::string_view key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

void PreferenceStore::SetInt(std::string_view key, int value) { Put(key, {value, {}}); }

int PreferenceStore::GetInt(std::string_view key, int fallback) {
  const int* found = Find<int>(key);
  return found ? *found : fallback;
}

void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, {value, {}}); }

float PreferenceStore::GetFloat(std::string_view key, float fallback) {
  const float* found = Find<float>(key);
  return found ? *found : fallback;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Put(key, {std::string(value), {}});
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
  const std::string* found = Find<std::string>(key);
  return found ? *found : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return entries_.find(key) != entries_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  entries_.erase(it);
  dirty_ = true;
  saveFailed_ = false;
}

void PreferenceStore::DeleteAll() {
  EnsureLoaded();
  if (entries_.empty()) return;
  entries_.clear();
  dirty_ = true;
  saveFailed_ = false;
}

bool PreferenceStore::Save() {
  EnsureLoaded();
  if (path_.empty()) {
    dirty_ = false;
    return true;
  }
  if (!PreferenceFile::Save(path_, entries_, /*signedEntries=*/false, 0644, beforeRename_)) {
    saveFailed_ = true;
    return false;
  }
  dirty_ = false;
  return true;
}

void PreferenceStore::Draw() {
  // A failed write is retried with the next change, not every frame.
  if (dirty_ && !saveFailed_) Save();
}

}  // namespace mt
