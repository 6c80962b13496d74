/*
 * Stores encoded replays in a temporary folder and checks which files the library leaves there: a
 * numbered run of the latest games and a best replay that follows the score. The fixture makes a
 * new folder for each test and removes it afterwards. Scores are read back by decoding the files
 * on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/replay/ReplayCodec.h"
#include "app/replay/ReplayLibrary.h"
#include "store/AtomicFile.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

class ReplayLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's in place, so it needs a string it may change.
    std::string pattern = (fs::temp_directory_path() / "mergetide-replays-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string ReplayOf(int score) {
    Replay replay;
    replay.score = score;
    // Decode refuses a lead-in of 0 or one longer than the game; 1 with 3 frames passes.
    replay.leadIn = 1;
    replay.frames.resize(3);
    return ReplayCodec::Encode(replay);
  }
  int ScoreIn(const std::string& path) const {
    std::string bytes;
    std::string error;
    Replay replay;
    std::string problem;
    // -1 cannot be mistaken for a stored score, since Decode refuses negative ones.
    if (mt::AtomicFile::Read(path, bytes, error) != mt::AtomicFile::ReadStatus::Read || !ReplayCodec::Decode(bytes, replay, problem)) return -1;
    return replay.score;
  }

  fs::path dir;
};

TEST_F(ReplayLibraryTest, TheLastTwentyAreKeptNumberedOnAndTheBestFollowsTheBestScore) {
  ReplayLibrary library(dir.string());
  const int scores[] = {5, 9, 3, 9, 12, 1};
  std::string error;
  for (int game = 0; game < 25; ++game) {
    // The last game, 24, takes scores[0] + 100 = 105, the new best; game 4 brings the 12 checked
    // below.
    auto path = library.Store(ReplayOf(scores[game % 6] + (game == 24 ? 100 : 0)), scores[game % 6] + (game == 24 ? 100 : 0), error);
    ASSERT_TRUE(path) << error;
    char name[32];
    std::snprintf(name, sizeof name, "%04d.mtreplay", game + 1);
    EXPECT_EQ(fs::path(*path).filename().string(), name);
    if (game == 4) {
      EXPECT_EQ(ScoreIn(library.bestPath()), 12);
    }
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(library.folder())) kept += entry.path().filename() != "best.mtreplay";
  EXPECT_EQ(kept, ReplayLibrary::kKept);
  // 25 games less the 20 kept leaves 0006 to 0025.
  EXPECT_FALSE(fs::exists(fs::path(library.folder()) / "0005.mtreplay"));
  EXPECT_TRUE(fs::exists(fs::path(library.folder()) / "0006.mtreplay"));
  EXPECT_EQ(ScoreIn(library.bestPath()), 105);
}

TEST_F(ReplayLibraryTest, ADamagedBestIsReplacedByTheNextGame) {
  ReplayLibrary library(dir.string());
  std::string error;
  ASSERT_TRUE(library.Store(ReplayOf(50), 50, error));
  ASSERT_TRUE(mt::AtomicFile::Write(library.bestPath(), "damaged"));
  // 7 is below the 50 stored before, so it wins only if the library judges the best by the file
  // and not by a remembered score.
  ASSERT_TRUE(library.Store(ReplayOf(7), 7, error));
  EXPECT_EQ(ScoreIn(library.bestPath()), 7);
}

}  // namespace
}  // namespace mergetide
