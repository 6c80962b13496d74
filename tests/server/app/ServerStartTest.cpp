// How the server program starts and stops: flags and its configuration file, the data dir's
// lock, failed starts, signals, the address file, backups and an installed layout.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerProcess.h"
#include "TempDir.h"
#include "support/ChildProcess.h"
#include "server/web/WebTexts.h"

namespace mtserver {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::unique_ptr<httplib::Client> ClientOf(int port) {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port);
  client->set_keep_alive(true);
  client->set_read_timeout(10, 0);
  return client;
}

// Secret and name both come from `device`, so the same `device` finds its player again on a
// restored copy of the store. The explicit get gives both branches of the conditional one type. An
// empty result means the sign-in failed.
std::string SignIn(httplib::Client& client, const std::string& device) {
  const std::string secret = "device-secret-of-" + device + "-0123456789abcdef";
  auto answer = client.Post("/v1/auth/device", json{{"device_secret", secret}, {"name", device}}.dump(), "application/json");
  return answer && answer->status == 200 ? json::parse(answer->body)["token"].get<std::string>() : std::string();
}

// Gives 0 when no answer came, which ends a submit loop just as a refusal does.
int Submit(httplib::Client& client, const std::string& token, long score) {
  auto answer = client.Post("/v1/leaderboards/WorldRecords/scores", {{"Authorization", "Bearer " + token}},
                            json{{"score", score}}.dump(), "application/json");
  return answer ? answer->status : 0;
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  return std::string((std::istreambuf_iterator<char>(file)), {});
}

// The files and folders under `root`, as relative paths.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> paths;
  // With an error code, a `root` that is not there gives an empty list instead of an exception.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it) {
    // Folders are listed as well as what they hold: a file `a/b` gives both `a` and `a/b`.
    paths.push_back(fs::relative(it->path(), root).string());
  }
  // Directory order is unspecified, and callers compare the result with fixed lists.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(ServerStart, OneDataDirBelongsToOneServerAndASecondNamesTheHolder) {
  TempDir dir;
  ServerProcess first({"--data-dir", dir / "data", "--address-file", dir / "address"}, dir / "log1");
  const int port = first.WaitForPort();
  ASSERT_GT(port, 0) << first.Log();
  // Kept to show later that the refused second server did not replace the key.
  const std::string key = ReadFile(dir / "data/signing.key");
  // The address file says where it listens and who it is.
  std::ifstream address(dir / "address");
  std::string url, pid;
  std::getline(address, url);
  std::getline(address, pid);
  EXPECT_EQ(url, "http://127.0.0.1:" + std::to_string(port));
  // The lock file holds the same process id as the second line of the address file, followed by a
  // newline.
  EXPECT_EQ(ReadFile(dir / "data/server.lock"), pid + "\n");

  // Given the holder's address file too, so a failed start that overwrote or removed it would be
  // noticed below.
  ServerProcess second({"--data-dir", dir / "data", "--address-file", dir / "address"}, dir / "log2");
  EXPECT_EQ(second.Wait(10'000), 1);
  EXPECT_NE(second.Log().find("in use by another mergetide-server (process " + pid + ")"), std::string::npos)
      << second.Log();
  // The holder goes on as it was: its files, its address, its answers.
  EXPECT_EQ(ReadFile(dir / "data/signing.key"), key);
  EXPECT_NE(ReadFile(dir / "address").find(url), std::string::npos);
  EXPECT_EQ(ClientOf(port)->Get("/healthz")->status, 200);

  // A server killed outright leaves no stale lock behind.
  first.Kill();
  // Kill has waited for the process to end. SIGKILL lets no cleanup code run, so a server.lock
  // left with the old process id must not count as a holder by itself.
  ServerProcess third({"--data-dir", dir / "data"}, dir / "log3");
  EXPECT_GT(third.WaitForPort(), 0) << third.Log();
}

TEST(ServerStart, AFailedStartExitsWithItsCodeAndLeavesNothingBehind) {
  TempDir dir;
  // Runs for the whole test to keep `busyPort` taken, on a data dir of its own so that the port is
  // all the cases can collide with.
  ServerProcess holder({"--data-dir", dir / "holder"}, dir / "holder.log");
  const int busyPort = holder.WaitForPort();
  ASSERT_GT(busyPort, 0) << holder.Log();
  struct Case {
    std::vector<std::string> flags;
    int code;
    const char* said;
  };
  // Code 2 stands for a flag value that is refused, code 1 for a start that fails with valid
  // flags. The --port and --bind cases come after the values ServerProcess puts in front, and both
  // spellings, `--flag value` and `--flag=value`, are used.
  const Case cases[] = {
      {{"--bind", "999.1.1.1"}, 2, "--bind wants an IPv4 or IPv6 address"},
      {{"--bind=not an address"}, 2, "--bind wants"},
      {{"--port=70000"}, 2, "--port wants a port"},
      {{"--verify-workers", "0"}, 2, "--verify-workers wants"},
      {{"--port", std::to_string(busyPort)}, 1, "cannot listen"},
      // Fails only after the data dir, the key and the store were made.
      {{"--redis", "redis://127.0.0.1:1"}, 1, "cannot reach Redis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags[0]);
    std::vector<std::string> flags = c.flags;
    // Two levels that do not exist, so the check below also catches a `fresh` folder left behind
    // after only `data` was removed.
    flags.insert(flags.end(), {"--data-dir", dir / "fresh/data"});
    ServerProcess fresh(flags, dir / "fresh.log");
    EXPECT_EQ(fresh.Wait(10'000), c.code);
    EXPECT_NE(fresh.Log().find(c.said), std::string::npos) << fresh.Log();
    EXPECT_FALSE(fs::exists(dir / "fresh")) << "a fresh data dir is not left behind";

    // A data dir that was there keeps exactly what it had.
    fs::create_directories(dir / "kept");
    std::ofstream(dir / "kept/version.txt") << "oldVersion : 0.0.1\n";
    // Starts over from the case's own flags, because the list already ends with the data dir of
    // the first half.
    flags = c.flags;
    flags.insert(flags.end(), {"--data-dir", dir / "kept"});
    ServerProcess kept(flags, dir / "kept.log");
    EXPECT_EQ(kept.Wait(10'000), c.code);
    // An exact list, so a key, lock or store left by the failed start would show up here.
    EXPECT_EQ(Tree(dir / "kept"), std::vector<std::string>{"version.txt"});
    EXPECT_EQ(ReadFile(dir / "kept/version.txt"), "oldVersion : 0.0.1\n");
  }
}

TEST(ServerStart, SighupStopsCleanlyAndTakesTheAddressFileAway) {
  TempDir dir;
  ServerProcess server({"--data-dir", dir / "data", "--address-file", dir / "address"}, dir / "log");
  ASSERT_GT(server.WaitForPort(), 0) << server.Log();
  // Without this, the check at the end would also pass for a file that was never written.
  ASSERT_TRUE(fs::exists(dir / "address"));
  server.Signal(SIGHUP);
  // Unhandled, SIGHUP would end the process by signal and Wait would give -1. A 0 shows that the
  // server caught it and left by its normal exit.
  EXPECT_EQ(server.Wait(30'000), 0) << server.Log();
  EXPECT_NE(server.Log().find("stopping on SIGHUP"), std::string::npos) << server.Log();
  EXPECT_NE(server.Log().find("every acknowledged write is on disk"), std::string::npos) << server.Log();
  EXPECT_FALSE(fs::exists(dir / "address"));
}

TEST(ServerStart, TheConfigurationFileSetsEveryFlagAndTheCommandLineOverridesIt) {
  TempDir dir;
  // The lines differ in form on purpose: a comment, an empty line, spaces around the equals sign,
  // an indented line and one without spaces.
  std::ofstream(dir / "server.conf") << "# a commented example\n"
                                        "\n"
                                        "data-dir = " + (dir / "from-file") + "\n"
                                        "  no-verify = yes\n"
                                        "access-log=off\n"
                                        "verify-workers = 1\n";
  {
    ServerProcess server({"--config", dir / "server.conf", "--data-dir=" + (dir / "from-line")}, dir / "log1");
    ASSERT_GT(server.WaitForPort(), 0) << server.Log();
    EXPECT_NE(server.Log().find("data dir " + (dir / "from-line")), std::string::npos) << server.Log();
    EXPECT_NE(server.Log().find("plain submits ranked (--no-verify)"), std::string::npos) << server.Log();
    EXPECT_NE(server.Log().find(", 1 replay checkers"), std::string::npos) << server.Log();
    // The overridden data dir must not even be created, let alone used.
    EXPECT_FALSE(fs::exists(dir / "from-file"));
  }
  struct Case {
    std::string text;
    int code;
    std::string said;
  };
  const Case cases[] = {
      {"port = abc\n", 2, "server.conf: --port wants a port"},
      {"threads\n", 2, "server.conf:1: expected `threads = value`"},
      {"# fine\nno-verify = maybe\n", 2, "server.conf:2: no-verify wants yes or no"},
      {"config = /etc/other.conf\n", 2, "server.conf:1: 'config' is not a setting a file can hold"},
      {"colour = blue\n", 2, "unknown flag: --colour"},
  };
  for (const Case& c : cases) {
    // Opening the file again empties it, so each case is read with its own text alone.
    std::ofstream(dir / "server.conf") << c.text;
    ServerProcess server({"--config", dir / "server.conf", "--data-dir", dir / "bad"}, dir / "log2");
    EXPECT_EQ(server.Wait(10'000), c.code) << c.text;
    EXPECT_NE(server.Log().find(c.said), std::string::npos) << server.Log();
    EXPECT_FALSE(fs::exists(dir / "bad"));
  }
  ServerProcess missing({"--config", dir / "nowhere.conf", "--data-dir", dir / "bad"}, dir / "log3");
  // A configuration file that cannot be read gives 1, unlike the 2 for one with bad contents.
  EXPECT_EQ(missing.Wait(10'000), 1);
  EXPECT_NE(missing.Log().find("cannot read the configuration file"), std::string::npos) << missing.Log();
}

TEST(ServerStart, ABackupUnderASubmitBurstRestoresToABoardWithEveryAcknowledgedScore) {
  TempDir dir;
  constexpr int Players = 6;
  std::vector<std::atomic<long>> acknowledged(Players);
  // Plain numbers are enough here, since only the test's own thread touches them.
  std::vector<long> beforeBackup(Players);
  ServerProcess server({"--data-dir", dir / "data", "--no-verify", "--submit-interval", "0", "--submits-per-hour", "0",
                        "--access-log", "off"},
                       dir / "log");
  const int port = server.WaitForPort();
  ASSERT_GT(port, 0) << server.Log();
  std::vector<std::string> tokens;
  for (int p = 0; p < Players; ++p) tokens.push_back(SignIn(*ClientOf(port), "backup" + std::to_string(p)));
  std::atomic<bool> go{true};
  std::vector<std::thread> players;
  for (int p = 0; p < Players; ++p) {
    players.emplace_back([&, p] {
      auto client = ClientOf(port);
      for (long score = 1; go && score < 1'000'000; ++score) {
        if (Submit(*client, tokens[p], score) != 200) break;
        // Written after the 200, so the value is a score the server has promised to keep.
        acknowledged[p] = score;
      }
    });
  }
  for (int waited = 0; waited < 10'000; waited += 10) {
    if (std::all_of(acknowledged.begin(), acknowledged.end(), [](const auto& a) { return a.load() > 0; })) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // What was acknowledged before the backup began must all be in it; the burst goes on meanwhile.
  for (int p = 0; p < Players; ++p) beforeBackup[p] = acknowledged[p];
  // The backup is a second process on a data dir that the running server holds. Unlike a second
  // server, it must not be turned away by the lock.
  const std::string command = std::string(MERGETIDE_SERVER_BINARY) + " --backup " + (dir / "backup") +
                              " --data-dir " + (dir / "data") + " > " + (dir / "backup.log") + " 2>&1";
  const int status = mttest::RunCommand(command);
  // Gives the players time for more submits even when the backup was quick, so that the comparison
  // with `beforeBackup` below can see them advance.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  go = false;
  // Joined before the assertions that follow: a failed ASSERT returns at once, and destroying a
  // thread that is still joinable ends the whole test program.
  for (auto& player : players) player.join();
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "backup.log");
  for (int p = 0; p < Players; ++p) ASSERT_GT(beforeBackup[p], 0) << "the burst got going for every player";
  EXPECT_GT(acknowledged[0].load(), beforeBackup[0]) << "the server went on taking submits during the backup";
  // Exactly these four: the lock file of the running server does not belong in a backup.
  EXPECT_EQ(Tree(dir / "backup"), (std::vector<std::string>{"leaderboard.db", "runs.db", "signing.key", "version.txt"}));
  struct stat key{};
  ASSERT_EQ(::stat((dir / "backup/signing.key").c_str(), &key), 0);
  EXPECT_EQ(key.st_mode & 0777, 0600u);

  // Restored as the README says: the files into an empty data dir, a server started on it.
  fs::copy(dir / "backup", dir / "restored");
  // The first server is still running. The two do not clash because this one has its own folder
  // and lets the system choose its port.
  ServerProcess restored({"--data-dir", dir / "restored", "--no-verify"}, dir / "restored.log");
  const int restoredPort = restored.WaitForPort();
  ASSERT_GT(restoredPort, 0) << restored.Log();
  auto client = ClientOf(restoredPort);
  for (int p = 0; p < Players; ++p) {
    // The same device string gives the same secret, which finds the player in the restored store.
    const std::string token = SignIn(*client, "backup" + std::to_string(p));
    auto me = client->Get("/v1/leaderboards/WorldRecords/me?around=0", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    // At least, not equal, because the burst went on during the backup. With 40 acknowledged
    // before it began, a restored 40 or 43 passes and 39 fails.
    EXPECT_GE(json::parse(me->body)["score"].get<long>(), beforeBackup[p]) << "player " << p;
  }
  // A backup never overwrites: the same folder again is refused.
  EXPECT_NE(WEXITSTATUS(mttest::RunCommand(command)), 0);
  // The command's redirection empties backup.log first, so this text comes from the second run.
  EXPECT_NE(ReadFile(dir / "backup.log").find("is there already"), std::string::npos);
}

TEST(ServerStart, AServerInstalledInAPrefixFindsItsFilesThere) {
  TempDir dir;
  fs::create_directories(dir / "prefix/sbin");
  fs::create_directories(dir / "prefix/share/mergetide");
  fs::copy_file(MERGETIDE_SERVER_BINARY, dir / "prefix/sbin/mergetide-server");
  fs::copy_file(WebTexts::SourceDir() + "/assets/localization.json",
                dir / "prefix/share/mergetide/localization.json");
  // The last argument replaces the built binary, so the program runs from `prefix/sbin` and has to
  // find its files from there.
  ServerProcess server({"--data-dir", dir / "data"}, dir / "log", dir / "prefix/sbin/mergetide-server");
  ASSERT_GT(server.WaitForPort(), 0) << server.Log();
  // The log must name the copy under the prefix, which shows that the server did not fall back on
  // the one in the source folder.
  EXPECT_NE(server.Log().find("words from " + (dir / "prefix/share/mergetide/localization.json")), std::string::npos)
      << server.Log();
}

}  // namespace
}  // namespace mtserver
