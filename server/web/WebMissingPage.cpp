/*
 * Writes a whole error page, with the same words for each code, whose language switch leads to the
 * board and not the failed path.
 */
#include "server/web/WebMissingPage.h"

#include "server/web/HtmlEscape.h"
#include "server/web/WebPageFrame.h"

namespace mtserver {

void WebMissingPage::Write(const WebPageFrame& frame, std::string& out, int& status, int code) {
  status = code;
  out.clear();
  frame.Open(out, frame.Word("WebNotFoundText"), "/");
  out += "<main id=\"missing\"><h1>";
  HtmlEscape::Append(out, frame.Word("WebNotFoundText"));
  out += "</h1>";
  frame.CloseWithBoardLink(out);
}

}  // namespace mtserver
