/*
 * Reduces a version file's text to two strings and tests a version against them. Parse makes one
 * pass over the body, and later lines overwrite earlier ones. Accepts then compares for equality
 * alone, so a version lying between the two is refused.
 */
#include "shell/VersionFile.h"

#include <algorithm>
#include <string>

#include "core/Log.h"

namespace mergetide {
namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view blank = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(blank);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

}  // namespace

VersionFile VersionFile::Parse(std::string_view body) {
  VersionFile file;
  int number = 0;
  // The <= gives an empty body one pass over an empty line. On the last line end is body.size(),
  // so start becomes size + 1 and the loop stops.
  for (std::size_t start = 0; start <= body.size();) {
    const auto end = std::min(body.find('\n', start), body.size());
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    ++number;

    // Which key the line gives, if any.
    std::string* into = nullptr;
    const char* key = nullptr;
    if (line.find("oldVersion") != std::string_view::npos) {
      into = &file.oldVersion;
      key = "oldVersion";
    } else if (line.find("newestVersion") != std::string_view::npos) {
      into = &file.newestVersion;
      key = "newestVersion";
    }
    if (!into) continue;

    // Its value: between the first ':' and the next one (or the line's end), trimmed.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) {
      mt::Log::Warning("Version file: line " + std::to_string(number) + " names " + key +
                       " but has no ':'; the line is ignored");
      continue;
    }
    // A ':' at the very end of the line leaves an empty value, which still overwrites an earlier
    // one.
    std::string_view value = line.substr(colon + 1);
    *into = std::string(Trim(value.substr(0, value.find(':'))));
  }
  return file;
}

bool VersionFile::Accepts(std::string_view version) const {
  if (version.empty()) return false;
  return version == oldVersion || version == newestVersion;
}

}  // namespace mergetide
