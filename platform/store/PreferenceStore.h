#pragma once

#include <string>

#include "store/PreferenceTable.h"

namespace mt {

/// The plain key-value preference store (volumes, vibration switch, language). Values are
/// ints, floats or strings under string keys, kept in "<dataDir>/preferences.json"
/// (see PreferenceFile for the format). It loads lazily on first use; changes are written
/// atomically by Save, at the end of every frame in which something changed, and when the
/// store goes away. An empty data dir keeps everything in memory only. Game thread only.
class PreferenceStore : public PreferenceTable {
 public:
  /// The store of the running application's data dir (read on first use).
  PreferenceStore();
  /// A store in `dataDir` (empty: memory only).
  explicit PreferenceStore(std::string dataDir);

  /// The file name inside the data dir.
  static constexpr const char* fileName = "preferences.json";

 protected:
  void Load() override;
};

}  // namespace mt
