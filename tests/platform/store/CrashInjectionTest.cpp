#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/Application.h"
#include "core/Log.h"
#include "platform/store/TempDir.h"
#include "store/AtomicFile.h"
#include "store/PreferenceFile.h"
#include "store/PreferenceStore.h"
#include "store/SecurePreferenceStore.h"

namespace mt {
namespace {

// How many kills a run makes: a short run here, the long one from tools/crash-inject.sh.
int KillCount() {
  const char* asked = std::getenv("MERGETIDE_CRASH_KILLS");
  int kills = asked ? std::atoi(asked) : 0;
  return kills > 0 ? kills : 72;
}

// One saving session, as the game saves: both stores of the data dir, a new best score and
// new settings each round. Every file step goes through the seam; at step number `target`
// the process is killed (or, when `failFirst`, that step fails and the kill comes a few
// steps later). After each save of the best, the value is reported on `report`.
[[noreturn]] void SavingSession(const std::string& dataDir, int target, bool failFirst, int report) {
  Log::SetEcho(false);
  int steps = 0;
  FileSeam seam;
  seam.writeChunk = 64;
  seam.beforeStep = [&steps, target, failFirst, report](FileStep step, const std::string&) {
    ++steps;
    if (steps == target + (failFirst ? 5 : 0)) {
      std::string line = std::string("killed-at ") + std::to_string(static_cast<int>(step)) + "\n";
      (void)!::write(report, line.data(), line.size());
      ::raise(SIGKILL);
    }
    return !(failFirst && steps == target);
  };
  Application app(ApplicationConfig{.dataDir = dataDir});
  auto& prefs = app.Get<PreferenceStore>();
  auto& secure = app.Get<SecurePreferenceStore>();
  prefs.SetFileSeam(seam);
  secure.SetFileSeam(seam);
  int best = secure.GetInt("MaxScore", 0);
  for (int round = 1; round <= 40; ++round) {
    best += round;
    secure.SetInt("MaxScore", best);
    secure.SetInt("NoAdsVersion", round % 2);
    prefs.SetFloat("BgmVolume", static_cast<float>(round % 10) / 10.0f);
    prefs.SetInt("Vibrations", round % 2);
    prefs.SetString("Note", std::string(static_cast<std::size_t>(round * 7 % 90), 'n'));
    std::string line = "tried " + std::to_string(best) + "\n";
    (void)!::write(report, line.data(), line.size());
    if (secure.Save()) {
      line = "saved " + std::to_string(best) + "\n";
      (void)!::write(report, line.data(), line.size());
    }
    prefs.Save();
  }
  ::_exit(0);
}

// True when the file at `path` is a whole preference file with every value well formed.
bool ParsesWhole(const std::string& path, bool signedEntries) {
  std::string text, error;
  if (AtomicFile::Read(path, text, error) != AtomicFile::ReadStatus::Read) return false;
  PreferenceFile::Entries entries;
  std::string problem;
  std::vector<std::string> dropped;
  return PreferenceFile::Parse(text, signedEntries, entries, problem, dropped) && dropped.empty();
}

// Kills saving sessions at every step of their saves, over and over in one data dir, and
// after each kill checks that every file there parses and the best never went backwards.
TEST(CrashInjectionTest, AProcessKilledAtAnyStepOfASaveLosesNothing) {
  testing::TempDir dir;
  const int kills = KillCount();
  int killed = 0, unreadable = 0, regressions = 0, lost = 0;
  int lastBest = 0;
  std::map<FileStep, int> killedAt;
  for (int i = 0; i < kills; ++i) {
    // Kill targets walk the first two rounds' steps, each in both ways, so every step gets
    // its share (the secret's first write included).
    const int target = 1 + (i / 2) % 48;
    const bool failFirst = i % 2 == 1;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SavingSession(dir.path(), target, failFirst, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::string reported;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) reported.append(buffer, got);
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;

    int saved = 0, tried = 0;
    std::istringstream lines(reported);
    for (std::string word; lines >> word;) {
      int value = 0;
      lines >> value;
      if (word == "killed-at") {
        ++killedAt[static_cast<FileStep>(value)];
      } else {
        (word == "saved" ? saved : tried) = value;
      }
    }

    // Every file parses whole, with no warning on reading it back.
    const std::string prefsFile = dir / PreferenceStore::fileName;
    const std::string secureFile = dir / SecurePreferenceStore::fileName;
    if (std::filesystem::exists(prefsFile) && !ParsesWhole(prefsFile, false)) ++unreadable;
    if (std::filesystem::exists(secureFile) && !ParsesWhole(secureFile, true)) ++unreadable;
    Log::Clear();
    Log::SetEcho(false);
    int best = SecurePreferenceStore(dir.path()).GetInt("MaxScore", 0);
    PreferenceStore(dir.path()).HasKey("BgmVolume");
    Log::SetEcho(true);
    for (const auto& entry : Log::Entries()) {
      if (entry.level != LogLevel::Info) {
        ++unreadable;
        ADD_FAILURE() << "after kill " << i << ": " << entry.message;
      }
    }
    // The best is at least what the last finished save wrote and what was there before,
    // and never more than the session tried.
    if (best < lastBest || best < saved) {
      ++regressions;
      ADD_FAILURE() << "kill " << i << " (step " << target << (failFirst ? ", failed first" : "") << "): best " << best
                    << " after " << lastBest << ", the session saved " << saved;
    }
    // (A session that could not read the file starts from 0, so its tries may be lower.)
    if (best > std::max(lastBest, tried)) ++lost;
    lastBest = std::max(lastBest, best);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_EQ(entry.path().string().find(".damaged"), std::string::npos) << entry.path();
    }
  }
  std::printf("crash injection: %d runs, %d killed mid-save, %d unreadable files, %d best-score regressions, best %d\n",
              kills, killed, unreadable, regressions, lastBest);
  std::string spread;
  for (const auto& [step, count] : killedAt) spread += std::string(" ") + FileStepName(step) + " " + std::to_string(count);
  std::printf("crash injection: killed at:%s\n", spread.c_str());
  for (FileStep step : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename,
                        FileStep::SyncFolder}) {
    EXPECT_GT(killedAt[step], 0) << "no kill at " << FileStepName(step);
  }
  EXPECT_EQ(killed, kills) << "every session was killed at its step";
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(regressions, 0);
  EXPECT_EQ(lost, 0) << "no best beyond what was there or what a session tried";
  EXPECT_GT(lastBest, 0) << "saves got through between the kills";
}

}  // namespace
}  // namespace mt
