#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/web/WebLanguage.h"
#include "server/web/WebTexts.h"

namespace mtserver {

/// What every page shares: the document head (our own style sheet and script, nothing from
/// elsewhere), the top bar with the language switch, the footer, links that keep a language
/// chosen in the URL, and numbers and moments written for the reader. Writes into one string.
class WebPageFrame {
 public:
  /// A frame in `language`; `langInUrl` keeps ?lang= on every link (the language came from the URL).
  WebPageFrame(const WebTexts& texts, const WebLanguage& language, bool langInUrl, std::string_view cssTag,
               std::string_view jsTag);

  /// Puts a link to the browser game (/play) in the top bar.
  void LinkPlay() { playLink = true; }
  /// The page's word for `key`.
  const std::string& Word(std::string_view key) const { return texts.Get(key, language); }
  /// The language the page is written in.
  const WebLanguage& pageLanguage() const { return language; }
  /// True when the page's links keep ?lang= (the language came from the URL).
  bool languageInUrl() const { return langInUrl; }
  /// Appends the doctype, head and top bar; `title` is escaped. `here` is the page's own
  /// path and query without lang (for the language switch).
  void Open(std::string& out, std::string_view title, std::string_view here) const;
  /// Appends the footer and closes the document.
  void Close(std::string& out) const;
  /// Ends a page's <main> with the link back to the board, then closes the page.
  void CloseWithBoardLink(std::string& out) const;
  /// Appends `path` (which may hold a query) with lang= added when the language came from the URL.
  void AppendLink(std::string& out, std::string_view path) const;
  /// Appends a hidden lang field for a form when the language came from the URL.
  void AppendLangField(std::string& out) const;
  /// Appends `value` with the language's digit grouping (1,234 / 1.234 / 1 234).
  void AppendNumber(std::string& out, std::int64_t value) const;
  /// Appends the moment `micros` as a <time> element reading "2027-01-06 12:00 UTC".
  static void AppendMoment(std::string& out, std::int64_t micros);
  /// The piece level shown beside a rank: the top ten wear the ten biggest pieces.
  static int PieceLevelOfRank(std::int64_t rank);

 private:
  const WebTexts& texts;
  const WebLanguage& language;
  bool langInUrl;
  std::string_view cssTag;
  std::string_view jsTag;
  bool playLink = false;
};

}  // namespace mtserver
