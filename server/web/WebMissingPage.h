#pragma once

#include <string>

namespace mtserver {

class WebPageFrame;

/// The page of a path or a query the pages have nothing for (404) or cannot read (400).
class WebMissingPage {
 public:
  /// Replaces `out` with the page and sets `status` to `code`.
  static void Write(const WebPageFrame& frame, std::string& out, int& status, int code);
};

}  // namespace mtserver
