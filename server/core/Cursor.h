#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/model/ScoreEntry.h"

namespace mtserver {

/// The paging cursor of the top list: the last entry of a page, so the next page starts
/// right after it even when scores moved in between. Its text is Base64Url of
/// "c1:<score>:<reachedAt>:<playerId>"; a client treats it as opaque.
class Cursor {
 public:
  /// The cursor text for a page that ended with `last`.
  static std::string Encode(const ScoreEntry& last);
  /// The entry a cursor names; nothing when the text is not a cursor.
  static std::optional<ScoreEntry> Decode(std::string_view text);
};

}  // namespace mtserver
