#include "server/config/FlagParser.h"

#include <charconv>
#include <string_view>

#include "server/rank/RedisAddress.h"

namespace mtserver {
namespace {

bool Number(std::string_view text, std::int64_t least, std::int64_t most, std::int64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= least && value <= most;
}

}  // namespace

std::string FlagParser::Usage() {
  return "usage: mergetide-server [flags]\n"
         "  --port N                the TCP port (default 8707; 0: any free port)\n"
         "  --bind ADDRESS          the address to listen on (default 127.0.0.1)\n"
         "  --data-dir DIR          version file, signing key and database (default\n"
         "                          $XDG_DATA_HOME/mergetide-server, else ~/.local/share/mergetide-server)\n"
         "  --web-dir DIR           the browser game served at /play (default: share/mergetide/web/\n"
         "                          of the install, or from a build folder the source tree's build/web/site/)\n"
         "  --submit-interval S     seconds a player waits between submits (default 2; 0: off)\n"
         "  --submits-per-hour N    submits a player may make in an hour (default 60; 0: off)\n"
         "  --signins-per-minute N  sign-ins one address may make in a minute (default 30; 0: off)\n"
         "  --renames-per-hour N    renames a player may make in an hour (default 5; 0: off)\n"
         "  --tickets-per-minute N  run tickets a player may take in a minute (default 30; 0: off)\n"
         "  --threads N             threads answering requests (default eight per core, at least 64);\n"
         "                          a connection waiting for bytes holds none\n"
         "  --connections-per-address N  connections one client address may hold open (default 256;\n"
         "                          0: no cap)\n"
         "  --access-log on|off     one log line per request (default on)\n"
         "  --no-verify             rank plain score submits as they come (default: only scores whose\n"
         "                          uploaded replay the server played again; uploads are checked anyway)\n"
         "  --replay-body-limit B   the largest replay upload in bytes (default 1048576)\n"
         "  --verify-workers N      replays checked at once (default one less than the cores, at least 1)\n"
         "  --verify-queue N        uploads waiting for a check at most; more get 503 (default 256)\n"
         "  --db postgresql://...   keep players and scores in this PostgreSQL database instead of\n"
         "                          SQLite in the data dir (several servers may share it)\n"
         "  --redis redis://...     keep ranks in Redis sorted sets instead of memory (several\n"
         "                          servers may share them;\n"
         "                          redis://[[user]:password@]host[:port][/db][?prefix=KEYPREFIX])\n"
         "  --trusted-proxy ADDR    a proxy (an address, or a network ADDR/PREFIX) whose\n"
         "                          X-Forwarded-For names the client, for the sign-in limit and the\n"
         "                          log; repeatable (default none: the peer is the client)\n"
         "  --seed N                hand out a reproducible sequence of run tickets fixed by N (their\n"
         "                          ids and hand-out seeds; default: fresh from the secure source)\n"
         "  --clock-file FILE       for tests: read the time from FILE (seconds since 1970, UTC) each\n"
         "                          time it is needed, instead of the system's clock\n"
         "  --help                  this text\n"
         "  --version               the version\n";
}

std::optional<ParsedFlags> FlagParser::Parse(int argc, const char* const* argv, std::string& error) {
  ParsedFlags parsed;
  ServerConfig& config = parsed.config;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--help" || flag == "-h") {
      parsed.help = true;
      continue;
    }
    if (flag == "--version") {
      parsed.version = true;
      continue;
    }
    if (flag == "--no-verify") {
      config.verify = false;
      continue;
    }
    if (i + 1 >= argc) {
      error = "unknown flag or missing value: " + std::string(flag);
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    std::int64_t number = 0;
    const auto badValue = [&](std::string_view what) {
      error = std::string(flag) + " wants " + std::string(what) + ", not '" + std::string(value) + "'";
      return std::nullopt;
    };
    if (flag == "--port") {
      if (!Number(value, 0, 65535, number)) return badValue("a port from 0 to 65535");
      config.port = static_cast<int>(number);
    } else if (flag == "--bind") {
      if (value.empty()) return badValue("an address");
      config.bind = value;
    } else if (flag == "--web-dir") {
      if (value.empty()) return badValue("a folder");
      config.webDir = value;
    } else if (flag == "--data-dir") {
      if (value.empty()) return badValue("a folder");
      config.dataDir = value;
    } else if (flag == "--submit-interval") {
      if (!Number(value, 0, 86'400, number)) return badValue("seconds from 0 to 86400");
      config.limits.submitIntervalSeconds = number;
    } else if (flag == "--submits-per-hour") {
      if (!Number(value, 0, 1'000'000, number)) return badValue("a count from 0 to 1000000");
      config.limits.submitsPerHour = number;
    } else if (flag == "--signins-per-minute") {
      if (!Number(value, 0, 1'000'000, number)) return badValue("a count from 0 to 1000000");
      config.limits.signInsPerMinute = number;
    } else if (flag == "--renames-per-hour") {
      if (!Number(value, 0, 1'000'000, number)) return badValue("a count from 0 to 1000000");
      config.limits.renamesPerHour = number;
    } else if (flag == "--tickets-per-minute") {
      if (!Number(value, 0, 1'000'000, number)) return badValue("a count from 0 to 1000000");
      config.limits.ticketsPerMinute = number;
    } else if (flag == "--threads") {
      if (!Number(value, 1, 4096, number)) return badValue("a count from 1 to 4096");
      config.threads = static_cast<std::size_t>(number);
    } else if (flag == "--connections-per-address") {
      if (!Number(value, 0, 1'000'000, number)) return badValue("a count from 0 to 1000000");
      config.connectionsPerAddress = static_cast<std::size_t>(number);
    } else if (flag == "--access-log") {
      if (value != "on" && value != "off") return badValue("on or off");
      config.accessLog = value == "on";
    } else if (flag == "--replay-body-limit") {
      if (!Number(value, 1024, 64 << 20, number)) return badValue("bytes from 1024 to 67108864");
      config.replayBodyLimit = static_cast<std::size_t>(number);
    } else if (flag == "--verify-workers") {
      if (!Number(value, 1, 1024, number)) return badValue("a count from 1 to 1024");
      config.verifyWorkers = static_cast<std::size_t>(number);
    } else if (flag == "--verify-queue") {
      if (!Number(value, 1, 1'000'000, number)) return badValue("a count from 1 to 1000000");
      config.verifyQueue = static_cast<std::size_t>(number);
    } else if (flag == "--db") {
      if (value.rfind("postgresql://", 0) != 0 && value.rfind("postgres://", 0) != 0) {
        error = "--db wants a postgresql:// URL";  // the value is not repeated: it may hold a password
        return std::nullopt;
      }
      config.db = value;
    } else if (flag == "--redis") {
      std::string why;
      if (!RedisAddress::Parse(value, why)) {
        error = "--redis: " + why;
        return std::nullopt;
      }
      config.redis = value;
    } else if (flag == "--seed") {
      std::uint64_t seed = 0;
      auto [end, bad] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (value.empty() || bad != std::errc{} || end != value.data() + value.size()) {
        return badValue("a whole number from 0 to 18446744073709551615");
      }
      config.ticketSeed = seed;
    } else if (flag == "--clock-file") {
      if (value.empty()) return badValue("a file");
      config.clockFile = value;
    } else if (flag == "--trusted-proxy") {
      auto network = ClientAddress::ParseNetwork(value);
      if (!network) return badValue("an IPv4 or IPv6 address, optionally with /PREFIX");
      config.trustedProxies.push_back(*network);
    } else {
      error = "unknown flag: " + std::string(flag);
      return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace mtserver
