#pragma once

#include <map>
#include <memory>
#include <string>

#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"

namespace mtserver {

/// The browser game, as tools/build-web.sh writes it (build/web/site/), served at
///   GET /play               the page; revalidated on every visit (ETag, 304)
///   GET /play/sw.js         its service worker; revalidated too
///   GET /play/{file}        the build's files, named by their contents: kept a year, immutable
/// each in the brotli or gzip form written beside it when the client's Accept-Encoding takes
/// it, else as it is. The folder is read whole at start; without a web build every path is 404.
/// Thread-safe: it holds nothing that changes.
class PlaySite {
 public:
  /// The site in `folder` (read now); an empty or missing folder serves nothing.
  explicit PlaySite(const std::string& folder);
  /// The folder's default: the installed share/mergetide/web/ beside the program's bin/, or,
  /// for a program in a build folder, the source tree's build/web/site/ ("" when neither has a page).
  static std::string DefaultFolder(const std::string& programFolder);
  /// True when a web build was found (its page is there).
  bool built() const { return files.count("/play") > 0; }
  /// The files served, page included.
  std::size_t fileCount() const { return files.size(); }
  /// Answers a GET or HEAD of /play or /play/{file}.
  void Answer(const HttpRequest& request, HttpResponse& response) const;

 private:
  /// One file in its three forms (empty: that form was not written).
  struct File {
    std::string plain;
    std::string brotli;
    std::string gzip;
    std::string contentType;
    std::string etag;
    bool immutable = false;
  };
  void Load(const std::string& folder);

  std::map<std::string, File, std::less<>> files;  // by path: "/play", "/play/sw.js", ...
};

}  // namespace mtserver
