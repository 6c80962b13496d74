#include "server/web/WebBoardPage.h"

#include <gtest/gtest.h>

#include <functional>

#include "TempDir.h"
#include "server/core/Leaderboards.h"
#include "server/core/ManualClock.h"
#include "server/rank/MemoryRankIndex.h"
#include "server/runs/ReplayIds.h"
#include "server/store/SqliteStore.h"
#include "server/web/WebLanguage.h"
#include "server/web/WebPageFrame.h"
#include "server/web/WebTexts.h"

namespace mtserver {
namespace {

// A board of three named players over a memory index; pages written in English or Korean.
class WebBoardPageTest : public ::testing::Test {
 protected:
  WebBoardPageTest() {
    std::string error;
    texts = WebTexts::LoadFile(WebTexts::SourceDir() + "/assets/localization.json", error);
    for (PlayerId id : {1, 2, 3}) {
      Offer(id, 1000 * id);
      directory.Put(id, "P" + std::to_string(id));
    }
    page.ShowReplays(replays);
  }
  void Offer(PlayerId id, Score score) {
    index.Offer(WindowKey::At(std::string(Leaderboards::WorldRecords), Period::All, clock.Now()),
                ScoreEntry{id, score, clock.Now()});
  }
  // The page as a browser in `code` gets it: its body and its tag.
  std::pair<std::string, std::string> Get(const char* code = "en") {
    const WebPageFrame frame(*texts, *WebLanguage::FromCode(code), false, "css", "js");
    HttpRequest request;
    request.method = "GET";
    request.path = "/";
    std::string body, etag;
    int status = 200;
    page.Write(request, frame, body, status, etag);
    EXPECT_EQ(status, 200);
    return {body, etag};
  }

  static std::unique_ptr<Store> OpenStore(const TempDir& in) {
    StoreFailure failure;
    return SqliteStore::Open(in / "leaderboard.db", failure);
  }

  TempDir dir;
  std::unique_ptr<Store> store = OpenStore(dir);
  std::unique_ptr<WebTexts> texts;
  ManualClock clock{1'800'000'000'000'000};
  MemoryRankIndex index;
  NameDirectory directory;
  ReplayIds replays;
  WebPageNames names{*store, directory};
  WebBoardPage page{index, names, directory, clock};
};

// A page kept is sent again while nothing it shows changed, and written afresh (with a new
// tag) after any change to what it shows: its rows, its names, its replays.
TEST_F(WebBoardPageTest, AKeptPageIsSentUntilWhatItShowsChanges) {
  ASSERT_TRUE(store && texts);
  struct Change {
    const char* what;
    std::function<void()> make;
    const char* shows;  // a piece of the page written after it
  };
  const Change changes[] = {
      {"a new best enters", [&] { Offer(4, 9000); }, "data-player=\"4\""},
      {"a score rises", [&] { Offer(1, 5000); }, "5,000"},
      {"a listed player is renamed", [&] { directory.Put(2, "Renamed"); }, "Renamed"},
      {"a row's replay is verified", [&] { replays.Put(3, 3000, "0123456789abcdef"); }, "mergetide-01234567.mtreplay"},
  };
  auto [body, etag] = Get();
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    const std::uint64_t written = page.pagesWritten();
    EXPECT_EQ(Get(), std::make_pair(body, etag));
    EXPECT_EQ(page.pagesWritten(), written) << "nothing changed: the kept page";
    change.make();
    auto [after, tag] = Get();
    EXPECT_EQ(page.pagesWritten(), written + 1);
    EXPECT_NE(tag, etag);
    EXPECT_NE(after.find(change.shows), std::string::npos);
    body = after, etag = tag;
  }
  // A rename of someone not on the page writes it again too (names carry one version), but
  // it comes out the same, with the same tag.
  directory.Put(99, "Elsewhere");
  EXPECT_EQ(Get(), std::make_pair(body, etag));
}

TEST_F(WebBoardPageTest, EachLanguageKeepsAPageOfItsOwn) {
  ASSERT_TRUE(store && texts);
  const auto english = Get("en");
  const auto korean = Get("ko");
  EXPECT_NE(english.second, korean.second);
  EXPECT_NE(korean.first.find("lang=\"ko\""), std::string::npos);
  const std::uint64_t written = page.pagesWritten();
  EXPECT_EQ(Get("en"), english);
  EXPECT_EQ(Get("ko"), korean);
  EXPECT_EQ(page.pagesWritten(), written);
}

}  // namespace
}  // namespace mtserver
