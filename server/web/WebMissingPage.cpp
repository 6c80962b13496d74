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
  out += "</h1><p><a href=\"";
  frame.AppendLink(out, "/");
  out += "\">‹ ";
  HtmlEscape::Append(out, frame.Word("LeaderBoardText"));
  out += "</a></p></main>\n";
  frame.Close(out);
}

}  // namespace mtserver
