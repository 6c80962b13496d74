/*
 * Answers a request either from the static assets or by rendering one page into a string and
 * sending it with caching headers. The language chosen for the request goes into a WebPageFrame
 * that the page writers share, and each writer reports back through the body and the status.
 * ShowReplays and LinkPlay set plain members that Answer reads without a lock, so they have to be
 * called before serving starts.
 */
#include "server/web/WebPages.h"

#include <string>

#include "server/web/HttpCaching.h"
#include "server/web/WebMissingPage.h"
#include "server/web/WebLanguage.h"
#include "server/web/WebPageFrame.h"
#include "server/web/WebQuery.h"

namespace mtserver {
namespace {

// Our own origin only; no inline script or style, no plugins, no framing, forms only to us.
constexpr const char* Policy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
    "form-action 'self'; base-uri 'none'; frame-ancestors 'none'";

void SecureHeaders(HttpResponse& response) {
  response.SetHeader("Content-Security-Policy", Policy);
  response.SetHeader("X-Content-Type-Options", "nosniff");
  response.SetHeader("Referrer-Policy", "no-referrer");
  response.SetHeader("X-Frame-Options", "DENY");
  response.SetHeader("Cross-Origin-Resource-Policy", "same-origin");
}

}  // namespace

// The arguments are kept by reference and must outlive this object. The pages also refer to
// pageNames, which is declared before them so that it is built first and destroyed after them.
WebPages::WebPages(const RankIndex& index, Store& store, const NameDirectory& names, const Clock& clock,
                   const WebTexts& texts)
    : texts(texts),
      pageNames(store, names),
      board(index, pageNames, names, clock),
      search(index, names, clock),
      player(index, pageNames, clock) {}

void WebPages::ShowReplays(const ReplayIds& ids) {
  board.ShowReplays(ids);
  search.ShowReplays(ids);
  player.ShowReplays(ids);
}

void WebPages::Answer(const HttpRequest& request, HttpResponse& response) const {
  SecureHeaders(response);
  if (assets.Answer(request, response)) return;

  const std::string& path = request.path;
  const std::string asked = request.Param("lang");
  // Non-null only for a known lang in the URL, which both keeps lang= on the page's links and sets
  // the cookie below.
  const WebLanguage* fromUrl = WebLanguage::FromCode(asked);
  const WebLanguage& language =
      WebLanguage::Choose(asked, WebQuery::CookieValue(request, "lang"), request.Header("Accept-Language"));
  // The cut-down tags keep the page's own links short; the whole tag is in each file's ETag.
  WebPageFrame frame(texts, language, fromUrl != nullptr, assets.cssTag(), assets.jsTag());
  if (playLink) frame.LinkPlay();
  std::string body;
  body.reserve(32 * 1024);
  int status = 200;
  std::string etag;  // the board's pages come with theirs
  if (path == "/") {
    board.Write(request, frame, body, status, etag);
  } else if (path == "/search") {
    search.Write(request, frame, body, status);
  } else if (path.starts_with("/p/")) {
    // Cuts off the three bytes of "/p/"; when nothing follows them, the empty id ends as a 404.
    player.Write(std::string_view(path).substr(3), frame, body, status);
  } else {
    WebMissingPage::Write(frame, body, status, 404);
  }

  if (fromUrl != nullptr) {
    response.SetHeader("Set-Cookie", "lang=" + std::string(fromUrl->code) + "; Path=/; Max-Age=31536000; SameSite=Lax");
  }
  // One URL can give different pages depending on these two request headers, so a cache has to
  // tell them apart.
  response.SetHeader("Vary", "Accept-Language, Cookie");
  response.SetHeader("Cache-Control", "no-cache");
  if (status == 200) {
    // This tag is made from the finished body, so a match saves sending the page but not rendering
    // it.
    if (etag.empty()) etag = HttpCaching::ETagOf(body);
    response.SetHeader("ETag", etag);
    if (HttpCaching::Matches(request.Header("If-None-Match"), etag)) {
      response.status = 304;
      return;
    }
  }
  response.status = status;
  response.SetContent(std::move(body), "text/html; charset=utf-8");
}

}  // namespace mtserver
