/*
 * Finds a folder by testing candidates built from where the running program lies. ProgramFolder
 * supplies the starting point and FindFrom turns it into an ordered list, asking SourceTreeAbove
 * for the last entry. The first candidate holding the marker file wins, so a folder that merely
 * exists is passed over.
 */
#include "core/AssetLocator.h"

#include <filesystem>
#include <fstream>

namespace mt {
namespace {

namespace fs = std::filesystem;

// How many folders above the program a build folder's root may be (build/, build/tests/, ...).
constexpr int kBuildDepth = 3;

// Checks the folder itself and up to kBuildDepth above it: from /w/build/tests it tries that,
// /w/build, /w and then the root. A note that can't be read or starts with an empty line doesn't
// end the climb.
std::optional<fs::path> SourceTreeAbove(fs::path folder) {
  std::error_code ec;
  for (int up = 0; up <= kBuildDepth && !folder.empty(); ++up) {
    fs::path note = folder / AssetLocator::sourceTreeFile;
    if (fs::is_regular_file(note, ec)) {
      std::ifstream in(note);
      std::string line;
      if (std::getline(in, line) && !line.empty()) return fs::path(line);
    }
    // The root is its own parent, so going on would only test it again.
    if (folder == folder.parent_path()) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

}  // namespace

std::string AssetLocator::ProgramFolder() {
#ifdef __EMSCRIPTEN__
  // The page lays the game's files out there before the game starts.
  return "/game";
#endif
  std::error_code ec;
  // On failure the empty result leaves FindFrom without candidates, so nothing is found.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::optional<std::string> AssetLocator::FindFrom(const std::string& programFolder, const std::string& app,
                                                  const std::string& marker, std::vector<std::string>& looked) {
  std::vector<fs::path> candidates;
  if (!programFolder.empty()) {
    const fs::path folder = programFolder;
    candidates.push_back(folder / "assets");
    // For /opt/bin and app "x" this gives /opt/share/x.
    candidates.push_back((folder.parent_path() / "share" / app).lexically_normal());
    if (auto source = SourceTreeAbove(folder)) candidates.push_back(*source / "assets");
  }
  std::error_code ec;
  for (const fs::path& candidate : candidates) {
    // Noted before the test, so after a success the last entry is the folder found.
    looked.push_back(candidate.string());
    if (fs::is_regular_file(candidate / marker, ec)) return candidate.string();
  }
  return std::nullopt;
}

std::optional<std::string> AssetLocator::Find(const std::string& app, const std::string& marker,
                                              std::vector<std::string>& looked) {
  return FindFrom(ProgramFolder(), app, marker, looked);
}

std::optional<std::string> AssetLocator::Find(const std::string& app, const std::string& marker) {
  std::vector<std::string> looked;
  return Find(app, marker, looked);
}

}  // namespace mt
