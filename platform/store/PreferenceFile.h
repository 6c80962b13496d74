#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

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

  /// What Load found at the path.
  enum class Status {
    Missing,     ///< no file: empty
    Read,        ///< every value read well
    PartlyRead,  ///< some values were malformed and dropped; a copy of the file as found is kept
                 ///< and the table writes the rest back at its next save
    Damaged,     ///< nothing usable (truncated, not JSON, wrong shape): moved aside, empty
    Unreadable,  ///< a file is there but cannot be read: left as it is, empty, and never to be written
  };

  /// What Load read.
  struct Loaded {
    /// The values that read well.
    Entries entries;
    /// How the read went.
    Status status = Status::Missing;
    /// The file's bytes as found (empty unless it could be read).
    std::string text;
  };

  /// Reads the entries at `path`. A missing file is empty. A value of the wrong type or shape
  /// is dropped with a warning naming it and the others are kept; a copy of the file as found
  /// is kept as "<path>.damaged". A file that is damaged as a whole (truncated, not JSON, wrong
  /// shape) is a warning, is moved aside to "<path>.damaged" and reads as empty. A file that
  /// cannot be read is a warning and reads as empty. `label` names the store in log lines.
  static Loaded Load(const std::string& path, bool signedEntries, std::string_view label, const FileSeam& seam = {});
  /// Writes the entries atomically (see AtomicFile); false when it could not.
  static bool Save(const std::string& path, const Entries& entries, bool signedEntries, unsigned mode,
                   const FileSeam& seam = {});
  /// The JSON text Save writes.
  static std::string Serialize(const Entries& entries, bool signedEntries);
  /// Parses JSON text; false (with `problem` set) when it is not a preference file at all.
  /// Values of a wrong type or shape are left out of `entries`, each named in `dropped`.
  static bool Parse(const std::string& text, bool signedEntries, Entries& entries, std::string& problem,
                    std::vector<std::string>& dropped);
};

}  // namespace mt
