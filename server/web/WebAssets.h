#pragma once

#include <string>
#include <string_view>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace mtserver {

/// The pages' own files, compiled in: /web/site.css, /web/site.js and /web/icon.svg (also
/// as /favicon.ico), each with its ETag and a day's caching (the pages ask for them with a
/// part of the tag, so a new build is fetched anew). Thread-safe: nothing in it changes.
class WebAssets {
 public:
  /// The files as built.
  WebAssets();

  /// Answers `request` when its path is one of the files (304 on If-None-Match); false
  /// otherwise, leaving `response` alone.
  bool Answer(const HttpRequest& request, HttpResponse& response) const;
  /// The part of the style sheet's tag its links carry.
  std::string_view cssTag() const { return std::string_view(css.etag).substr(1, 8); }
  /// The part of the script's tag its links carry.
  std::string_view jsTag() const { return std::string_view(js.etag).substr(1, 8); }

 private:
  struct Asset {
    std::string body;
    std::string contentType;
    std::string etag;
  };

  Asset css;
  Asset js;
  Asset icon;
};

}  // namespace mtserver
