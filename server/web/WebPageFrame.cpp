/*
 * Builds the HTML the pages share by appending to the caller's string. Open leaves the body open,
 * the page then writes its main element, and either Close or CloseWithBoardLink, which also ends
 * main, finishes the document. Titles, paths and words from the text table go through HtmlEscape,
 * while language codes and asset tags are appended as they are.
 */
#include "server/web/WebPageFrame.h"

#include <cstdio>
#include <ctime>

#include "server/web/HtmlEscape.h"

namespace mtserver {

// Keeps references and views, not copies: the texts, the language and the storage behind both tags
// must outlive the frame.
WebPageFrame::WebPageFrame(const WebTexts& texts, const WebLanguage& language, bool langInUrl,
                           std::string_view cssTag, std::string_view jsTag)
    : texts(texts), language(language), langInUrl(langInUrl), cssTag(cssTag), jsTag(jsTag) {}

void WebPageFrame::Open(std::string& out, std::string_view title, std::string_view here) const {
  out += "<!doctype html>\n<html lang=\"";
  out += language.code;
  out += "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"color-scheme\" content=\"light dark\"><title>";
  HtmlEscape::Append(out, title);
  out += " · Mergetide</title><link rel=\"icon\" href=\"/web/icon.svg\" type=\"image/svg+xml\">"
         "<link rel=\"stylesheet\" href=\"/web/site.css?v=";
  out += cssTag;
  out += "\"><script src=\"/web/site.js?v=";
  out += jsTag;
  out += "\" defer></script></head>\n<body><header class=\"top\"><a class=\"brand\" href=\"";
  AppendLink(out, "/");
  out += "\"><span class=\"pc l10\"></span>Mergetide</a>";
  if (playLink) {
    out += "<a class=\"play\" href=\"/play\">";
    HtmlEscape::Append(out, Word("WebPlayText"));
    out += "</a>";
  }
  out += "<nav class=\"langs\" aria-label=\"";
  HtmlEscape::Append(out, Word("LanguageText"));
  out += "\">";
  // A path that already has a query takes lang= after an ampersand, written as an entity because
  // it stands in an attribute; "/" becomes "/?lang=ko".
  const std::string_view joiner = here.find('?') == std::string_view::npos ? "?" : "&amp;";
  for (const WebLanguage& other : WebLanguage::All()) {
    out += "<a href=\"";
    HtmlEscape::Append(out, here);
    out += joiner;
    out += "lang=";
    out += other.code;
    out += "\" hreflang=\"";
    out += other.code;
    out += "\" lang=\"";
    out += other.code;
    out += '"';
    // Compares addresses, so the frame's language must be an element of WebLanguage::All(); with a
    // copy, no entry would be marked as current.
    if (&other == &language) out += " aria-current=\"true\"";
    out += '>';
    out += other.ownName;
    out += "</a>";
  }
  out += "</nav></header>\n";
}

void WebPageFrame::Close(std::string& out) const {
  out += "<footer>Mergetide · ";
  HtmlEscape::Append(out, Word("LeaderBoardText"));
  out += "</footer></body></html>\n";
}

void WebPageFrame::CloseWithBoardLink(std::string& out) const {
  out += "<p><a href=\"";
  AppendLink(out, "/");
  out += "\">‹ ";
  HtmlEscape::Append(out, Word("LeaderBoardText"));
  out += "</a></p></main>\n";
  Close(out);
}

void WebPageFrame::AppendLink(std::string& out, std::string_view path) const {
  HtmlEscape::Append(out, path);
  if (!langInUrl) return;
  out += path.find('?') == std::string_view::npos ? "?" : "&amp;";
  out += "lang=";
  out += language.code;
}

void WebPageFrame::AppendLangField(std::string& out) const {
  if (!langInUrl) return;
  out += "<input type=\"hidden\" name=\"lang\" value=\"";
  out += language.code;
  out += "\">";
}

void WebPageFrame::AppendNumber(std::string& out, std::int64_t value) const {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string_view separator = ",";
  if (language.code == "de" || language.code == "es") separator = ".";
  if (language.code == "fr" || language.code == "ru") separator = "\u202f";  // narrow no-break space
  if (value < 0) out += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before a digit when the number of digits left is a multiple of three:
    // 1234567 breaks at i = 1 (6 left) and i = 4 (3 left). The i > 0 test keeps 123 from starting
    // with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
}

void WebPageFrame::AppendMoment(std::string& out, std::int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
  std::tm utc{};
  // gmtime_r fills the local struct, where gmtime would share a static one between threads.
  gmtime_r(&seconds, &utc);
  char machine[32];
  char human[32];
  std::strftime(machine, sizeof machine, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::strftime(human, sizeof human, "%Y-%m-%d %H:%M UTC", &utc);
  out += "<time datetime=\"";
  out += machine;
  out += "\">";
  out += human;
  out += "</time>";
}

int WebPageFrame::PieceLevelOfRank(std::int64_t rank) {
  // Rank 1 gives level 10 and rank 10 gives level 1; any other rank gives 0.
  return rank >= 1 && rank <= 10 ? static_cast<int>(11 - rank) : 0;
}

}  // namespace mtserver
