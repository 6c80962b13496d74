// The simulation's identity (cmake/SimulationId.cmake) is a hash of the simulation's files and
// of what the build compiles them with: the same tree gives the same identity wherever it lies
// (the desktop and the browser build of one source), and any change to a file, to the set of
// files or to the Box2D and math versions gives another, so a changed game refuses old replays.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "app/replay/SimulationId.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;

// A small tree of sources: relative path to contents.
using Tree = std::map<std::string, std::string>;

const Tree kTree = {{"play/Piece.cpp", "float Fall(float t) { return t * t; }\n"},
                    {"platform/physics/World.cpp", "// steps\n"},
                    {"assets/localization.json", "{}\n"}};
const std::string kExtra = "box2d box2d 2.4.1-3 | math musl 1.2.3-1 | floating point -ffp-contract=off";

class SimulationIdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mergetide-simulation-id-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // The identity the build step makes of `tree`, laid out in the folder `name`.
  std::string IdentityOf(const Tree& tree, const std::string& name, const std::string& extra = kExtra) {
    const fs::path root = dir / name;
    std::ostringstream listing;
    for (const auto& [path, contents] : tree) {
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path, std::ios::binary) << contents;
      listing << path << "\n";
    }
    const fs::path files = dir / (name + "-files.txt");
    std::ofstream(files) << listing.str();
    const fs::path out = dir / (name + "-id.txt");
    const fs::path templ = dir / "template.in";
    std::ofstream(templ) << "@MERGETIDE_SIMULATION_ID@";
    const std::string command = std::string("'") + MERGETIDE_CMAKE + "' -DROOT='" + root.string() + "' -DFILES='" +
                                files.string() + "' '-DEXTRA=" + extra + "' -DVERSION=0.1.0 -DTEMPLATE='" +
                                templ.string() + "' -DOUT='" + out.string() + "' -P '" + MERGETIDE_SOURCE_DIR +
                                "/cmake/SimulationId.cmake'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    std::string id;
    std::getline(in, id);
    return id;
  }

  fs::path dir;
};

TEST_F(SimulationIdTest, TheSameTreeHasTheSameIdentityWhereverItLies) {
  const std::string here = IdentityOf(kTree, "desktop");
  EXPECT_TRUE(std::regex_match(here, std::regex("0\\.1\\.0 sim-[0-9a-f]{16}"))) << here;
  EXPECT_EQ(IdentityOf(kTree, "web"), here);
}

TEST_F(SimulationIdTest, AnyChangeToTheSimulationGivesAnotherIdentity) {
  const std::string original = IdentityOf(kTree, "original");
  struct Change {
    const char* what;
    std::function<void(Tree&)> apply;
    std::string extra = kExtra;
  };
  const Change changes[] = {
      {"a source edited", [](Tree& t) { t["play/Piece.cpp"] = "float Fall(float t) { return t * t * 0.5f; }\n"; }},
      {"a file added", [](Tree& t) { t["play/Drop.cpp"] = "\n"; }},
      {"a file removed", [](Tree& t) { t.erase("assets/localization.json"); }},
      {"a file renamed", [](Tree& t) { t["play/Pieces.cpp"] = t["play/Piece.cpp"]; t.erase("play/Piece.cpp"); }},
      {"another Box2D", [](Tree&) {}, "box2d box2d 2.4.2-1 | math musl 1.2.3-1 | floating point -ffp-contract=off"},
      {"another float mode", [](Tree&) {}, "box2d box2d 2.4.1-3 | math musl 1.2.3-1 | floating point -ffp-contract=off -mfpmath=387"},
  };
  int n = 0;
  for (const Change& change : changes) {
    Tree tree = kTree;
    change.apply(tree);
    EXPECT_NE(IdentityOf(tree, "changed" + std::to_string(n++), change.extra), original) << change.what;
  }
}

TEST(SimulationIdOfThisBuild, NamesTheVersionAndAHash) {
  EXPECT_TRUE(std::regex_match(std::string(kSimulationId), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+ sim-[0-9a-f]{16}")))
      << kSimulationId;
}

}  // namespace
}  // namespace mergetide
