#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "store/AtomicFile.h"
#include "store/PreferenceEntry.h"

namespace mt {

/// The on-disk form shared by both preference stores, one JSON document:
///   {"format": "mergetide-preferences", "version": 1,
///    "values": {"BgmVolume": {"float": 0.6}, "MaxScore": {"int": 120, "sig": "<hex>"}}}
/// Each value holds exactly one of "int", "float", "string"; signed files add "sig".
class PreferenceFile {
 public:
  using Entries = std::map<std::string, PreferenceEntry, std::less<>>;

  /// Reads the entries at `path`. A missing file is empty; a damaged one (truncated,
  /// not JSON, wrong shape or types) is a warning, is moved aside to "<path>.damaged"
  /// and reads as empty. `label` names the store in log lines.
  static Entries Load(const std::string& path, bool signedEntries, std::string_view label);
  /// Writes the entries atomically (see AtomicFile); false when it could not.
  static bool Save(const std::string& path, const Entries& entries, bool signedEntries, unsigned mode,
                   const AtomicFile::BeforeRename& beforeRename = {});
  /// The JSON text Save writes.
  static std::string Serialize(const Entries& entries, bool signedEntries);
  /// Parses JSON text; false (with `problem` set) when it is not a well-formed preference file.
  static bool Parse(const std::string& text, bool signedEntries, Entries& entries, std::string& problem);
};

}  // namespace mt
