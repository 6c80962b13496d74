#include "core/AssetLocator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/store/TempDir.h"
#include "support/BuildPaths.h"

namespace mt {
namespace {

namespace fs = std::filesystem;

class AssetLocatorTest : public ::testing::Test {
 protected:
  // A file at `path`, with its folders.
  static void Touch(const fs::path& path, const std::string& text = "{}") {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::optional<std::string> FindFrom(const fs::path& programFolder) {
    looked.clear();
    return AssetLocator::FindFrom(programFolder.string(), "mergetide", "localization.json", looked);
  }
  testing::TempDir dir;
  std::vector<std::string> looked;
};

TEST_F(AssetLocatorTest, FilesBesideTheProgramComeFirstThenTheInstalledPrefix) {
  const fs::path root = dir.path();
  Touch(root / "bin" / "assets" / "localization.json");
  Touch(root / "share" / "mergetide" / "localization.json");
  EXPECT_EQ(FindFrom(root / "bin"), (root / "bin" / "assets").string());
  fs::remove_all(root / "bin" / "assets");
  EXPECT_EQ(FindFrom(root / "bin"), (root / "share" / "mergetide").string());
}

// A build folder anywhere (beside the source tree, under /tmp, ...) leads to its source tree,
// from its root and from a folder up to three levels below it (build/tests/..., build/fuzz/...).
TEST_F(AssetLocatorTest, ABuildFolderAnywhereLeadsToItsSourceTree) {
  const fs::path source = fs::path(dir.path()) / "src";
  Touch(source / "assets" / "localization.json");
  const fs::path build = fs::path(dir.path()) / "elsewhere" / "build";
  Touch(build / AssetLocator::sourceTreeFile, source.string() + "\n");
  for (const fs::path& program : {build, build / "tests", build / "a" / "b" / "c"}) {
    SCOPED_TRACE(program.string());
    EXPECT_EQ(FindFrom(program), (source / "assets").string());
  }
  // Four levels below is no longer that build's program.
  EXPECT_EQ(FindFrom(build / "a" / "b" / "c" / "d"), std::nullopt);
}

TEST_F(AssetLocatorTest, NothingFoundNamesEveryFolderItTried) {
  const fs::path program = fs::path(dir.path()) / "bin";
  fs::create_directories(program);
  Touch(program / "assets" / "other.json");  // a folder without the marker does not count
  EXPECT_EQ(FindFrom(program), std::nullopt);
  ASSERT_EQ(looked.size(), 2u);
  EXPECT_EQ(looked[0], (program / "assets").string());
  EXPECT_EQ(looked[1], (fs::path(dir.path()) / "share" / "mergetide").string());
}

TEST_F(AssetLocatorTest, TheRunningTestProgramFindsTheSourceTreesTable) {
  auto found = AssetLocator::Find("mergetide", "localization.json");
  ASSERT_TRUE(found);
  EXPECT_TRUE(fs::equivalent(*found, fs::path(MERGETIDE_SOURCE_DIR) / "assets"));
}

}  // namespace
}  // namespace mt
