#include "app/replay/ReplayLibrary.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/replay/Replay.h"
#include "app/replay/ReplayCodec.h"
#include "store/AtomicFile.h"

namespace mergetide {
namespace {

namespace fs = std::filesystem;
constexpr std::string_view kExtension = ".mtreplay";
constexpr int kHighestNumber = 9999;

// The numbered replays in `folder`, by number.
std::map<int, fs::path> Numbered(const fs::path& folder) {
  std::map<int, fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != 4 + kExtension.size() || !name.ends_with(kExtension)) continue;
    int number = 0;
    auto [end, problem] = std::from_chars(name.data(), name.data() + 4, number);
    if (problem == std::errc() && end == name.data() + 4) found[number] = entry.path();
  }
  return found;
}

// The score held by the replay at `path`; -1 when there is none or it can't be read.
int ScoreOf(const std::string& path) {
  std::string bytes;
  std::string error;
  if (mt::AtomicFile::Read(path, bytes, error) != mt::AtomicFile::ReadStatus::Read) return -1;
  Replay replay;
  std::string problem;
  return ReplayCodec::Decode(bytes, replay, problem) ? replay.score : -1;
}

}  // namespace

std::string ReplayLibrary::folder() const { return (fs::path(dataDir_) / "replays").string(); }

std::string ReplayLibrary::bestPath() const { return (fs::path(folder()) / "best.mtreplay").string(); }

std::optional<std::string> ReplayLibrary::Store(const std::string& bytes, int score, std::string& error) {
  if (dataDir_.empty()) {
    error = "no data directory to keep replays in";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(folder(), ec);
  if (ec) {
    error = "can't make the replay folder '" + folder() + "': " + ec.message();
    return std::nullopt;
  }
  std::map<int, fs::path> numbered = Numbered(folder());
  // Numbers go on from the highest; past 9999 they start again from 1 (the old ones are long gone by then).
  int number = numbered.empty() ? 1 : numbered.rbegin()->first + 1;
  if (number > kHighestNumber) number = 1;
  char name[16];
  std::snprintf(name, sizeof name, "%04d", number);
  const std::string path = (fs::path(folder()) / (name + std::string(kExtension))).string();
  if (!mt::AtomicFile::Write(path, bytes)) {
    error = "can't write the replay '" + path + "'";
    return std::nullopt;
  }
  numbered[number] = path;
  // The oldest go first: by number, except that after a wrap the new low numbers are the newest.
  std::vector<fs::path> byAge;
  for (const auto& [n, p] : numbered) {
    if (n > number) byAge.push_back(p);
  }
  for (const auto& [n, p] : numbered) {
    if (n <= number) byAge.push_back(p);
  }
  for (std::size_t i = 0; i + kKept < byAge.size(); ++i) fs::remove(byAge[i], ec);

  if (score > ScoreOf(bestPath()) && !mt::AtomicFile::Write(bestPath(), bytes)) {
    error = "can't write the best replay '" + bestPath() + "'";
  }
  return path;
}

}  // namespace mergetide
