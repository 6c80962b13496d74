/*
 * Turns arguments into a ParsedFlags, whose config holds the server settings. Parse starts from a
 * fresh ParsedFlags and passes argv to Apply, which takes the arguments in order, checks each
 * value and stores it. ReadFile turns a configuration file into arguments in the command line's
 * own form, so both sources can share Apply's checks. Apply changes only what its arguments name,
 * and what is applied later wins: a file's arguments must go in before the command line's for the
 * latter to override them.
 */
#include "server/config/FlagParser.h"

#include <arpa/inet.h>

#include <charconv>
#include <fstream>
#include <set>
#include <string_view>

#include "server/rank/RedisAddress.h"

namespace mtserver {
namespace {

// The whole text must be a decimal number in range: "80x" stops from_chars before the end and
// fails, as does a number too large for 64 bits. value may be changed even when this returns
// false, as by 70000 for a port, so callers store it only after success.
bool Number(std::string_view text, std::int64_t least, std::int64_t most, std::int64_t& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= least && value <= most;
}

// An address to listen on: an IPv4 or IPv6 literal, or localhost.
bool ListenAddress(const std::string& text) {
  if (text == "localhost") return true;
  // inet_pton accepts literals only and looks no name up; the parsed bytes are dropped, and 16 of
  // them hold either kind.
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, text.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// The flags that take no value.
const std::set<std::string_view>& Switches() {
  // Apply reads this set to know whether the next argument belongs to the flag; a new flag without
  // a value must be added here or it swallows its neighbour.
  static const std::set<std::string_view> switches = {"--help", "-h", "--version", "--no-verify", "--no-config"};
  return switches;
}

// Flags a configuration file cannot set: they choose the file, or are not a setting.
const std::set<std::string_view>& CommandLineOnly() {
  // --config is here so that one file cannot name another.
  static const std::set<std::string_view> only = {"--help", "-h", "--version", "--config", "--no-config", "--backup"};
  return only;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string FlagParser::Usage() {
  // The defaults in this text are words only: Apply sets none of them, so a default changed
  // elsewhere must be changed here too.
  return "usage: mergetide-server [flags]     (--flag value or --flag=value)\n"
         "  --port N                the TCP port (default 8707; 0: any free port)\n"
         "  --bind ADDRESS          the address to listen on: an IPv4 or IPv6 address, or localhost\n"
         "                          (default 127.0.0.1)\n"
         "  --data-dir DIR          version file, signing key and database (default\n"
         "                          $XDG_DATA_HOME/mergetide-server, else ~/.local/share/mergetide-server);\n"
         "                          one data dir belongs to one server at a time\n"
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
         "  --address-file FILE     once listening, write the server's address (http://HOST:PORT) and\n"
         "                          its process id to FILE; removed again at a clean stop\n"
         "  --config FILE           read flags from FILE first, one `flag = value` a line (default\n"
         "                          /etc/mergetide/server.conf when installed in /usr, else PREFIX/etc/...,\n"
         "                          if it is there); the command line overrides it\n"
         "  --no-config             read no configuration file\n"
         "  --backup DIR            copy the stores of the server on --data-dir (running or not) into\n"
         "                          the new folder DIR, consistently, and exit\n"
         "  --seed N                hand out a reproducible sequence of run tickets fixed by N (their\n"
         "                          ids and hand-out seeds; default: fresh from the secure source)\n"
         "  --clock-file FILE       for tests: read the time from FILE (seconds since 1970, UTC) each\n"
         "                          time it is needed, instead of the system's clock\n"
         "  --help                  this text\n"
         "  --version               the version\n"
         "SIGINT, SIGTERM and SIGHUP stop the server cleanly.\n";
}

std::optional<ParsedFlags> FlagParser::Parse(int argc, const char* const* argv, std::string& error) {
  ParsedFlags parsed;
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!Apply(args, parsed, error)) return std::nullopt;
  return parsed;
}

// Works through args from left to right, so a repeated flag keeps its last value, except
// --trusted-proxy, which collects. On false, the settings of the arguments before the bad one are
// already in parsed.
bool FlagParser::Apply(const std::vector<std::string>& args, ParsedFlags& parsed, std::string& error) {
  ServerConfig& config = parsed.config;
  bool proxiesReplaced = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (const auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag.resize(eq);
    }
    if (Switches().count(flag) != 0) {
      if (inlineValue) {
        error = flag + " takes no value";
        return false;
      }
      if (flag == "--help" || flag == "-h") parsed.help = true;
      if (flag == "--version") parsed.version = true;
      if (flag == "--no-verify") config.verify = false;
      if (flag == "--no-config") parsed.noConfig = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: in `--port --help`, --help becomes the
      // port's value and is refused.
      value = args[++i];
    } else {
      // The flag's name has not been checked yet, so a misspelt last flag and a known one without
      // its value look the same here.
      error = "unknown flag or missing value: " + flag;
      return false;
    }
    std::int64_t number = 0;
    // Returns false, so a branch can fill error and leave in one statement. It quotes the value,
    // so it does not suit values that may hold a password.
    const auto badValue = [&](std::string_view what) {
      error = flag + " wants " + std::string(what) + ", not '" + value + "'";
      return false;
    };
    if (flag == "--port") {
      if (!Number(value, 0, 65535, number)) return badValue("a port from 0 to 65535");
      config.port = static_cast<int>(number);
    } else if (flag == "--bind") {
      if (!ListenAddress(value)) return badValue("an IPv4 or IPv6 address, or localhost");
      config.bind = value;
    } else if (flag == "--web-dir") {
      if (value.empty()) return badValue("a folder");
      config.webDir = value;
    } else if (flag == "--data-dir") {
      if (value.empty()) return badValue("a folder");
      config.dataDir = value;
    } else if (flag == "--submit-interval") {
      // 0 is in range here and for the four rate limits below, since it turns a limit off; the
      // thread and worker counts start at 1.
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
      // 64 << 20 is 64 * 1048576 = 67108864, the figure in the message; the two must change
      // together.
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
        return false;
      }
      config.db = value;
    } else if (flag == "--redis") {
      std::string why;
      if (!RedisAddress::Parse(value, why)) {
        // Passes on the address parser's reason without adding the value, since a Redis URL can
        // hold a password.
        error = "--redis: " + why;
        return false;
      }
      config.redis = value;
    } else if (flag == "--seed") {
      // Parsed apart from Number, whose signed 64 bits end at 9223372036854775807, half the seed's
      // range. An unsigned from_chars also refuses a minus sign.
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
      // The first proxy in this call clears the list and later ones add to it. Command-line
      // proxies thus replace those of a file applied earlier instead of joining them, while two in
      // one call are both kept.
      if (!proxiesReplaced) config.trustedProxies.clear();
      proxiesReplaced = true;
      config.trustedProxies.push_back(*network);
    } else if (flag == "--address-file") {
      if (value.empty()) return badValue("a file path");
      config.addressFile = value;
    } else if (flag == "--config") {
      if (value.empty()) return badValue("a file path");
      parsed.configFile = value;
    } else if (flag == "--backup") {
      if (value.empty()) return badValue("a folder to make");
      parsed.backupPath = value;
    } else {
      error = "unknown flag: " + flag;
      return false;
    }
  }
  return true;
}

// Gives back arguments for Apply, in file order. unreadable tells the two kinds of failure apart:
// true when the file could not be opened or read, false when a line in it is wrong.
std::optional<std::vector<std::string>> FlagParser::ReadFile(const std::string& path, bool& unreadable,
                                                             std::string& error) {
  unreadable = false;
  std::ifstream file(path);
  if (!file) {
    unreadable = true;
    error = "cannot read the configuration file " + path;
    return std::nullopt;
  }
  std::vector<std::string> args;
  std::string line;
  // number goes up for blank and comment lines too, so the path:number in an error matches the
  // line in an editor.
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const std::string text = Trim(line);
    // A # counts only at the start: `port = 80 # web` gives the value `80 # web`, which Apply
    // refuses.
    if (text.empty() || text[0] == '#') continue;
    const auto eq = text.find('=');
    const std::string key = eq == std::string::npos ? text : Trim(std::string_view(text).substr(0, eq));
    const std::string flag = "--" + key;
    // Names are written without dashes, so `--port = 1` is refused as well as `config = x`. An
    // unknown name passes here and fails in Apply.
    if (key.empty() || key.rfind('-', 0) == 0 || CommandLineOnly().count(flag) != 0) {
      error = where + "'" + key + "' is not a setting a file can hold";
      return std::nullopt;
    }
    if (Switches().count(flag) != 0) {
      // A switch is `flag = yes` (or on, true) to set it, no (off, false) to leave it unset.
      const std::string value = eq == std::string::npos ? "yes" : Trim(std::string_view(text).substr(eq + 1));
      if (value == "yes" || value == "on" || value == "true") {
        // Only a yes adds an argument; no switch has a form that says no, so a no leaves the list
        // as it is.
        args.push_back(flag);
      } else if (value != "no" && value != "off" && value != "false") {
        error = where + key + " wants yes or no, not '" + value + "'";
        return std::nullopt;
      }
      continue;
    }
    if (eq == std::string::npos) {
      error = where + "expected `" + key + " = value`";
      return std::nullopt;
    }
    // One joined argument keeps blanks and leading dashes in the value and cannot take in the next
    // setting: `data-dir = /a b` becomes `--data-dir=/a b`. An empty value also goes on, for Apply
    // to judge.
    args.push_back(flag + "=" + Trim(std::string_view(text).substr(eq + 1)));
  }
  // getline ends the loop alike at the end of the file and on a read error; without this check a
  // half-read file would pass as whole.
  if (file.bad()) {
    unreadable = true;
    error = "cannot read the configuration file " + path;
    return std::nullopt;
  }
  return args;
}

}  // namespace mtserver
