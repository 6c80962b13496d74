/*
 * Runs the web pages against a live test server and checks the status, headers and body text of
 * what comes back. Players and scores go in through the API client, and the pages are then read
 * through a separate plain HTTP client, so a check covers the whole way from a submitted score to
 * the written page. Every test gets a server, a temporary directory and clients of its own, so the
 * board holds nobody but the players that test has put there.
 */
#include "server/web/WebPages.h"

#include <gtest/gtest.h>

#include <regex>

#include "TempDir.h"
#include "TestServer.h"
#include "http/ApiClient.h"

namespace mtserver {
namespace {

class WebPagesTest : public ::testing::Test {
 protected:
  // Signs in `name` and submits `score`; the player's id.
  PlayerId Seed(const std::string& name, std::int64_t score) {
    PlayerId id = 0;
    // The counter gives each call a sign-in of its own (seed0, seed1, ...), so two calls with the
    // same name do not sign in as the same one.
    const std::string token = api.TokenFor("seed" + std::to_string(seeded++), name, &id);
    EXPECT_EQ(api.Submit(token, score).status, 200);
    return id;
  }
  // The result is empty when no response came at all, and must not be dereferenced then; tests
  // that check it first fail cleanly instead of crashing.
  httplib::Result Get(const std::string& path, httplib::Headers headers = {}) {
    return web->Get(path.c_str(), headers);
  }

  // The order matters: the server is built from the directory's path, and both clients from the
  // server. Destruction runs backwards, so the clients go first and the directory outlives the
  // server using it.
  TempDir dir;
  TestServer server{dir.Path()};
  ApiClient api{server};
  std::unique_ptr<httplib::Client> web = server.Client();
  int seeded = 0;
};

TEST_F(WebPagesTest, TheBoardIsHtmlWithAStrictPolicyAndAnETag) {
  ASSERT_TRUE(server.Up());
  Seed("Alice", 500);
  auto page = Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  const std::string policy = page->get_header_value("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(policy.find("script-src 'self'"), std::string::npos);
  EXPECT_NE(policy.find("style-src 'self'"), std::string::npos);
  // One search rules out both 'unsafe-inline' and 'unsafe-eval', in whichever directive they might
  // stand.
  EXPECT_EQ(policy.find("unsafe"), std::string::npos);
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  // Under style-src 'self' and script-src 'self' a browser ignores inline styles and scripts, so a
  // page relying on them would break without any error from the server.
  EXPECT_EQ(page->body.find(" style="), std::string::npos) << "no inline style attributes";
  EXPECT_EQ(page->body.find("<script>"), std::string::npos) << "no inline script";
  EXPECT_EQ(page->body.find("http"), std::string::npos) << "nothing from elsewhere";
  const std::string etag = page->get_header_value("ETag");
  ASSERT_FALSE(etag.empty());

  // The tag goes back exactly as it was received, quotes included; an unchanged page is then
  // answered with the status alone.
  auto again = Get("/", {{"If-None-Match", etag}});
  EXPECT_EQ(again->status, 304);
  EXPECT_TRUE(again->body.empty());
  auto head = web->Head("/");
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());

  Seed("Bob", 600);  // the board changed: a new tag
  // The old tag is sent once more: a page still answered with 304 here would hide Bob from a
  // browser that had kept the earlier one.
  auto changed = Get("/", {{"If-None-Match", etag}});
  EXPECT_EQ(changed->status, 200);
  EXPECT_NE(changed->get_header_value("ETag"), etag);
}

TEST_F(WebPagesTest, StyleScriptAndIconAreOursWithTagsAndTypes) {
  const std::pair<const char*, const char*> files[] = {
      {"/web/site.css", "text/css; charset=utf-8"},
      {"/web/site.js", "text/javascript; charset=utf-8"},
      {"/web/icon.svg", "image/svg+xml"},
      {"/favicon.ico", "image/svg+xml"},
  };
  for (const auto& [path, type] : files) {
    auto file = Get(path);
    ASSERT_TRUE(file) << path;
    EXPECT_EQ(file->status, 200) << path;
    EXPECT_EQ(file->get_header_value("Content-Type"), type) << path;
    EXPECT_EQ(file->get_header_value("X-Content-Type-Options"), "nosniff");
    // If-None-Match may list several tags. The matching one is put second, so comparing the whole
    // header, or just its first tag, would not give 304.
    EXPECT_EQ(Get(path, {{"If-None-Match", "\"other\", " + file->get_header_value("ETag")}})->status, 304) << path;
  }
  EXPECT_EQ(Get("/web/missing.css")->status, 404);
}

TEST_F(WebPagesTest, ThePagesOnlyRead) {
  // No player has been seeded, so 405 rather than 404 for /p/1 shows that the method is refused
  // before the player is looked up.
  for (const char* path : {"/", "/search", "/p/1", "/web/site.css"}) {
    auto posted = web->Post(path, "{}", "application/json");
    ASSERT_TRUE(posted) << path;
    EXPECT_EQ(posted->status, 405) << path;
    EXPECT_EQ(posted->get_header_value("Allow"), "GET") << path;
    EXPECT_EQ(web->Put(path, "{}", "application/json")->status, 405) << path;
  }
}

TEST_F(WebPagesTest, ANameFullOfMarkupIsWrittenAsText) {
  // Names are at most 32 characters: the markup comes in two players.
  const PlayerId script = Seed("<script>x()</script>\"'", 900);
  const PlayerId image = Seed("\"'><img src=x onerror=y()>", 800);
  // The four characters < > " ' each become an entity. The rest stays as it is, so "onerror=y()"
  // is still found in the page, but as text, with no "<img" before it to make a tag.
  const std::string escapedScript = "&lt;script&gt;x()&lt;/script&gt;&quot;&#39;";
  const std::string escapedImage = "&quot;&#39;&gt;&lt;img src=x onerror=y()&gt;";
  // The query "x" matches both names, as each has an x in it, so the search results must show the
  // same two escaped names as the board.
  for (const std::string& path : {std::string("/"), std::string("/search?q=x")}) {
    auto page = Get(path);
    ASSERT_EQ(page->status, 200) << path;
    EXPECT_NE(page->body.find(escapedScript), std::string::npos) << path;
    EXPECT_NE(page->body.find(escapedImage), std::string::npos) << path;
    EXPECT_EQ(page->body.find("<img"), std::string::npos) << path;
    EXPECT_EQ(page->body.find("<script>x"), std::string::npos) << path;
  }
  // A player's page puts the name in its title as well, which is a separate place to escape.
  auto scriptPage = Get("/p/" + std::to_string(script));
  EXPECT_NE(scriptPage->body.find("<title>" + escapedScript + " · Mergetide</title>"), std::string::npos);
  EXPECT_NE(Get("/p/" + std::to_string(image))->body.find(escapedImage), std::string::npos);
  // The search box shows what was searched for, escaped inside its attribute too.
  auto search = Get("/search?q=%22%3E%3Cb%3E");
  // The query decodes to "><b>. Written raw, its quote would end the value attribute and the rest
  // would become a tag.
  EXPECT_NE(search->body.find("value=\"&quot;&gt;&lt;b&gt;\""), std::string::npos);
}

TEST_F(WebPagesTest, PagesOfAHundredAndAPlayerPageWithTheApisRank) {
  std::vector<PlayerId> ids;
  // Scores fall from 10,000 to 9,851 with no ties, so ids[i] holds rank i + 1.
  for (int i = 0; i < 150; ++i) ids.push_back(Seed("P" + std::to_string(i), 10'000 - i));
  // Matches a rank cell and captures its number. regex_search stops at the first match, which is
  // the top row of the page.
  const std::regex firstRank("<td class=\"rk\"><span class=\"pc l[0-9]+\"></span>([0-9]+)</td>");
  std::smatch found;
  auto second = Get("/?period=all&page=2");
  ASSERT_EQ(second->status, 200);
  ASSERT_TRUE(std::regex_search(second->body, found, firstRank));
  EXPECT_EQ(found[1], "101");
  // Ranks 101 to 150 fill the second page, which is the last: it links back but not forward.
  EXPECT_NE(second->body.find("rel=\"prev\""), std::string::npos);
  EXPECT_EQ(second->body.find("rel=\"next\""), std::string::npos);
  // A page past the end is a well-formed request for something that does not exist, hence 404;
  // page 0 and an unknown period are bad values, hence 400.
  EXPECT_EQ(Get("/?page=3")->status, 404);
  EXPECT_EQ(Get("/?page=0")->status, 400);
  EXPECT_EQ(Get("/?period=year")->status, 400);

  // ids[120] has 9,880 points and 120 players above it, so its rank is 121. All scores were
  // submitted during this test, so the day's board gives the same rank as the all-time one.
  const PlayerId id = ids[120];
  auto player = Get("/p/" + std::to_string(id));
  ASSERT_EQ(player->status, 200);
  EXPECT_NE(player->body.find("id=\"rank-all\" data-rank=\"121\""), std::string::npos);
  EXPECT_NE(player->body.find("id=\"rank-day\" data-rank=\"121\""), std::string::npos);
  EXPECT_NE(player->body.find("id=\"replay\""), std::string::npos);
  // Unlike a bad page number, a bad id is part of the path, so malformed, zero and negative ids
  // get the same 404 as an unknown player.
  for (const char* missing : {"/p/99999", "/p/abc", "/p/0", "/p/-1", "/nowhere"}) {
    EXPECT_EQ(Get(missing)->status, 404) << missing;
  }
}

TEST_F(WebPagesTest, TheLanguageFollowsTheBrowserTheUrlAndTheCookie) {
  Seed("Alice", 5);
  EXPECT_NE(Get("/", {{"Accept-Language", "ko-KR,ko;q=0.9"}})->body.find("이번 주"), std::string::npos);
  auto russian = Get("/?lang=ru");
  EXPECT_NE(russian->body.find("На этой неделе"), std::string::npos);
  EXPECT_NE(russian->body.find("<html lang=\"ru\""), std::string::npos);
  // rfind with position 0 tests for a prefix: the cookie must begin with the language chosen in
  // the URL.
  EXPECT_EQ(russian->get_header_value("Set-Cookie").rfind("lang=ru;", 0), 0u);
  // The client keeps no cookies between requests, so the Russian choice above has no effect here.
  // The lang cookie must be found behind another one.
  EXPECT_NE(Get("/", {{"Cookie", "other=1; lang=de"}})->body.find("Diese Woche"), std::string::npos);
  EXPECT_NE(Get("/", {{"Accept-Language", "pt-BR"}})->body.find("This week"), std::string::npos);
}

TEST_F(WebPagesTest, ARenameShowsOnTheNextPageAndSearchFindsIt) {
  PlayerId id = 0;
  const std::string token = api.TokenFor("renamer", "Before", &id);
  ASSERT_EQ(api.Submit(token, 77).status, 200);
  // Reading the board before the rename matters: the server has then already written a page with
  // the old name, and sending that one again would fail the next check.
  EXPECT_NE(Get("/")->body.find("<bdi>Before</bdi></a>"), std::string::npos);
  ASSERT_EQ(api.Call("PUT", "/v1/players/me", R"({"name": "Zed Renamed"})", token).status, 200);
  EXPECT_NE(Get("/")->body.find("<bdi>Zed Renamed</bdi></a>"), std::string::npos);
  // The lower-case query must find "Zed Renamed", so case is ignored and the new name is the one
  // searched.
  auto found = Get("/search?q=zed");
  EXPECT_NE(found->body.find("/p/" + std::to_string(id)), std::string::npos);
  EXPECT_NE(Get("/search?q=nobody-like-this")->body.find("id=\"no-match\""), std::string::npos);
}

}  // namespace
}  // namespace mtserver
