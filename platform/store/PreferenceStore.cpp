/*
 * Gives the shared table an unsigned file in the data dir, with mode 0644, and loads it on first
 * use.
 */
#include "store/PreferenceStore.h"

#include "store/StoreLocation.h"

namespace mt {
namespace {
constexpr const char* label = "PreferenceStore";
}

PreferenceStore::PreferenceStore() : PreferenceTable(std::nullopt, /*signedEntries=*/false, 0644) {}

PreferenceStore::PreferenceStore(std::string dataDir)
    : PreferenceTable(std::move(dataDir), /*signedEntries=*/false, 0644) {}

void PreferenceStore::Load() {
  const std::string dataDir = StoreLocation::DataDir(dataDir_);
  path_ = StoreLocation::FilePath(dataDir, fileName, label);
  // A data dir without a usable path makes Save return false; an empty data dir lets it return
  // true.
  if (path_.empty() && !dataDir.empty()) KeepInMemoryOnly();
  if (!path_.empty()) Keep(PreferenceFile::Load(path_, /*signedEntries=*/false, label, seam()));
}

}  // namespace mt
