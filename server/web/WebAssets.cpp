/*
 * Copies the three files the pages use out of the compiled-in list at construction, each with its
 * type and tag, and answers requests from those copies. Files with other names are passed over.
 * After construction the copies are only read.
 */
#include "server/web/WebAssets.h"

#include "server/web/HttpCaching.h"
#include "server/web/WebAssetFiles.h"

namespace mtserver {

WebAssets::WebAssets() {
  for (const WebAssetFile& file : WebAssetFiles()) {
    Asset* asset = file.name == "site.css" ? &css : file.name == "site.js" ? &js : file.name == "icon.svg" ? &icon : nullptr;
    if (asset == nullptr) continue;
    asset->body = std::string(file.content);
    asset->contentType = file.name == "site.css"  ? "text/css; charset=utf-8"
                         : file.name == "site.js" ? "text/javascript; charset=utf-8"
                                                  : "image/svg+xml";
    asset->etag = HttpCaching::ETagOf(asset->body);
  }
}

bool WebAssets::Answer(const HttpRequest& request, HttpResponse& response) const {
  const std::string& path = request.path;
  // The favicon path gets the SVG icon too, with the SVG content type despite its .ico ending.
  const Asset* asset = path == "/web/site.css"                          ? &css
                       : path == "/web/site.js"                         ? &js
                       : path == "/web/icon.svg" || path == "/favicon.ico" ? &icon
                                                                        : nullptr;
  // Nothing has been written yet, so the caller can still answer the request in another way.
  if (asset == nullptr) return false;
  // Set before the tag check so that a 304 renews the caching time as well.
  response.SetHeader("ETag", asset->etag);
  response.SetHeader("Cache-Control", "public, max-age=86400");
  if (HttpCaching::Matches(request.Header("If-None-Match"), asset->etag)) {
    response.status = 304;
    return true;
  }
  response.status = 200;
  response.SetContent(asset->body, asset->contentType);
  return true;
}

}  // namespace mtserver
