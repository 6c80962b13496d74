/*
 * Checks how the browser game's files are served. Each test writes a small site folder first and
 * only then constructs a PlaySite on it. Most hand it requests directly and look at status,
 * headers and body, while the last two start a whole server to see the site's place in it. The
 * file contents are short made-up words, so a body alone tells which file was chosen.
 */
#include "server/web/PlaySite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RawHttp.h"
#include "TempDir.h"
#include "TestServer.h"

namespace mtserver {
namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
  // Callers name files in folders that do not exist yet, so the parents are made first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The stream is a temporary and closes at the end of the statement, so the file is complete when
  // the function returns.
  std::ofstream(path, std::ios::binary) << bytes;
}

// A small site as tools/build-web.sh writes it: the page, its worker, a program with both
// packed forms (each with bytes of its own, to tell them apart) and a font with none.
void WriteSite(const std::string& folder) {
  WriteFile(folder + "/play.html", "<!doctype html><title>Mergetide</title>");
  WriteFile(folder + "/play.html.gz", "page-gzip");
  WriteFile(folder + "/sw.js", "self.addEventListener('fetch', () => {});");
  WriteFile(folder + "/mergetide.0123abcd.wasm", "program");
  WriteFile(folder + "/mergetide.0123abcd.wasm.br", "program-brotli");
  WriteFile(folder + "/mergetide.0123abcd.wasm.gz", "program-gzip");
  WriteFile(folder + "/font.89ab.otf", "font");
}

// Builds a request without any network. An empty acceptEncoding leaves the header out altogether
// instead of sending it empty.
HttpRequest Get(const std::string& path, const std::string& acceptEncoding = "") {
  HttpRequest request;
  request.method = "GET";
  request.target = request.path = path;
  if (!acceptEncoding.empty()) request.headers.Set("Accept-Encoding", acceptEncoding);
  return request;
}

class PlaySiteTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteSite(dir / "site"); }
  TempDir dir;
};

TEST_F(PlaySiteTest, EachFileGoesOutInThePackedFormTheClientTakes) {
  const PlaySite site(dir / "site");
  ASSERT_TRUE(site.built());
  struct Case {
    const char* path;
    const char* accepts;
    const char* body;
    const char* encoding;  // "" for none
  };
  // Brotli goes before gzip when the client takes both, and q=0 refuses a form outright. The page
  // has only a gzip form here, so it goes out as gzip although br is accepted too.
  const Case cases[] = {
      {"/play/mergetide.0123abcd.wasm", "gzip, deflate, br", "program-brotli", "br"},
      {"/play/mergetide.0123abcd.wasm", "gzip", "program-gzip", "gzip"},
      {"/play/mergetide.0123abcd.wasm", "br;q=0, gzip;q=0.5", "program-gzip", "gzip"},
      {"/play/mergetide.0123abcd.wasm", "*", "program-brotli", "br"},
      {"/play/mergetide.0123abcd.wasm", "identity", "program", ""},
      {"/play/mergetide.0123abcd.wasm", "", "program", ""},
      {"/play/font.89ab.otf", "br, gzip", "font", ""},  // written without packed forms
      {"/play", "br, gzip", "page-gzip", "gzip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with Accept-Encoding '" + c.accepts + "'");
    HttpResponse response;
    site.Answer(Get(c.path, c.accepts), response);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, c.body);
    EXPECT_EQ(response.Header("Content-Encoding"), c.encoding);
    // Expected on plain answers as well: a shared cache must not hand one client's form to another
    // that cannot read it.
    EXPECT_EQ(response.Header("Vary"), "Accept-Encoding");
  }
}

// A hashed name belongs to one content, so a browser may keep the file for 31'536'000 seconds,
// which is 365 days, without asking. /play and sw.js keep their names from build to build, so they
// must be checked each time or an old game would stay.
TEST_F(PlaySiteTest, HashedFilesAreKeptForGoodWhileThePageAndItsWorkerRevalidate) {
  const PlaySite site(dir / "site");
  struct Case {
    const char* path;
    const char* cacheControl;
    const char* contentType;
  };
  const Case cases[] = {
      {"/play/mergetide.0123abcd.wasm", "public, max-age=31536000, immutable", "application/wasm"},
      {"/play/font.89ab.otf", "public, max-age=31536000, immutable", "font/otf"},
      {"/play", "no-cache", "text/html; charset=utf-8"},
      {"/play/sw.js", "no-cache", "text/javascript; charset=utf-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResponse response;
    site.Answer(Get(c.path), response);
    EXPECT_EQ(response.Header("Cache-Control"), c.cacheControl);
    EXPECT_EQ(response.Header("Content-Type"), c.contentType);
  }
  HttpResponse page, worker;
  site.Answer(Get("/play"), page);
  // Browsers refuse to compile WebAssembly under a script policy without 'wasm-unsafe-eval', so
  // the game would not start.
  EXPECT_NE(page.Header("Content-Security-Policy").find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos);
  site.Answer(Get("/play/sw.js"), worker);
  // By default a worker at /play/sw.js may control only paths under /play/. The header widens that
  // to /play, the address of the page itself.
  EXPECT_EQ(worker.Header("Service-Worker-Allowed"), "/play");
}

TEST_F(PlaySiteTest, AKnownVersionIsAnsweredNotModified) {
  const PlaySite site(dir / "site");
  HttpResponse first;
  site.Answer(Get("/play"), first);
  ASSERT_FALSE(first.Header("ETag").empty());
  // The page has no brotli form, so this asks for the same plain bytes as the first request, and
  // the first tag applies.
  HttpRequest again = Get("/play", "br");
  again.headers.Set("If-None-Match", first.Header("ETag"));
  HttpResponse second;
  site.Answer(again, second);
  EXPECT_EQ(second.status, 304);
  EXPECT_TRUE(second.body.empty());

  // A changed build has another tag: the page comes whole.
  WriteFile(dir / "site/play.html", "<!doctype html><title>Mergetide, again</title>");
  const PlaySite rebuilt(dir / "site");
  HttpResponse third;
  // Sends the same request with the old tag, which no longer matches the new content.
  rebuilt.Answer(again, third);
  EXPECT_EQ(third.status, 200);
}

TEST_F(PlaySiteTest, UnknownFilesAndAMissingBuildAre404) {
  const PlaySite site(dir / "site");
  HttpResponse missing;
  site.Answer(Get("/play/mergetide.ffff.wasm"), missing);
  EXPECT_EQ(missing.status, 404);
  // A packed form is never a file of its own.
  HttpResponse packed;
  site.Answer(Get("/play/mergetide.0123abcd.wasm.br"), packed);
  EXPECT_EQ(packed.status, 404);

  // No folder given, a folder that does not exist, and one that exists but has no play.html
  // directly in it: all three count as not built.
  for (const std::string& folder : {std::string(), dir / "nowhere", dir.Path()}) {
    SCOPED_TRACE("site folder '" + folder + "'");
    const PlaySite none(folder);
    EXPECT_FALSE(none.built());
    HttpResponse response;
    none.Answer(Get("/play"), response);
    EXPECT_EQ(response.status, 404);
    // The answer tells whoever runs the server which script makes the site.
    EXPECT_NE(response.body.find("tools/build-web.sh"), std::string::npos);
  }
}

TEST_F(PlaySiteTest, TheDefaultFolderIsTheInstallsOrTheSourceTreesBuild) {
  // Installed: <prefix>/bin/mergetide-server and <prefix>/share/mergetide/web/.
  WriteSite(dir / "prefix/share/mergetide/web");
  std::filesystem::create_directories(dir / "prefix/bin");
  EXPECT_EQ(PlaySite::DefaultFolder(dir / "prefix/bin"),
            std::filesystem::path(dir / "prefix/share/mergetide/web").lexically_normal().string());
  // A build folder: its note names the source tree, whose build/web/site/ has the game.
  WriteSite(dir / "source/build/web/site");
  // The note ends with a newline, which must not end up in the folder's path.
  WriteFile(dir / "source/build/release/mergetide-source-tree.txt", dir / "source\n");
  EXPECT_EQ(PlaySite::DefaultFolder(dir / "source/build/release"), dir / "source/build/web/site");
  // Neither: no site.
  std::filesystem::create_directories(dir / "bare/bin");
  EXPECT_EQ(PlaySite::DefaultFolder(dir / "bare/bin"), "");
  // This note names a source tree whose web build was never made, so the answer is empty and not a
  // path to nothing.
  WriteFile(dir / "empty/build/release/mergetide-source-tree.txt", dir / "empty\n");
  EXPECT_EQ(PlaySite::DefaultFolder(dir / "empty/build/release"), "");
}

TEST_F(PlaySiteTest, TheServerServesTheGameAtPlayAndLinksItFromTheBoard) {
  TempDir data;
  ServerConfig config;
  config.limits = AbuseSettings{0, 0, 0};
  config.verify = false;
  config.webDir = dir / "site";
  TestServer server(data.Path(), config);
  ASSERT_TRUE(server.Up());
  // The client's Accept-Encoding reaches the site through the transport.
  const std::string packed = RawHttp::Exchange(
      server.Port(), "GET /play HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
  // The raw reply holds headers and body together. The body begins after the first blank line,
  // which is why the packed page is looked for behind it.
  EXPECT_NE(packed.find("HTTP/1.1 200"), std::string::npos) << packed;
  EXPECT_NE(packed.find("Content-Encoding: gzip"), std::string::npos) << packed;
  EXPECT_NE(packed.find("\r\n\r\npage-gzip"), std::string::npos) << packed;
  auto client = server.Client();
  auto board = client->Get("/");
  ASSERT_TRUE(board);
  EXPECT_NE(board->body.find("<a class=\"play\" href=\"/play\">"), std::string::npos);

  // Without a web build: /play is 404 and the board has no link to it.
  TempDir otherData;
  // Has a data folder of its own, as the first server is still running on the other.
  TestServer plain(otherData.Path());
  ASSERT_TRUE(plain.Up());
  auto plainClient = plain.Client();
  auto nothing = plainClient->Get("/play");
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->status, 404);
  auto plainBoard = plainClient->Get("/");
  ASSERT_TRUE(plainBoard);
  EXPECT_EQ(plainBoard->body.find("href=\"/play\""), std::string::npos);
}

// A folder that was asked for but holds no game is an error at start, whereas the server above,
// with no folder set, starts and answers 404 at /play.
TEST_F(PlaySiteTest, AWebDirWithoutAGameStopsTheServerFromStarting) {
  TempDir data;
  ServerConfig config;
  config.webDir = dir / "nowhere";
  TestServer server(data.Path(), config);
  EXPECT_FALSE(server.Up());
}

}  // namespace
}  // namespace mtserver
