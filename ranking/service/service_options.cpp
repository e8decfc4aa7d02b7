/*
 * Turns the command-line arguments into a ServiceOptions, or into one message saying why they
 * cannot be used. parseServiceOptions walks the arguments, finds each one's rule in the kOptions
 * table and hands the rule its value. The rule's apply function checks the text with the small
 * parsers above the table and writes into the options being filled, which start from the defaults
 * in ServiceOptions. The first failure ends the walk, so a caller gets either complete options or
 * a message. Requirements between options are checked after the walk, when the order they were
 * given in no longer matters.
 */
#include "ranking/service/service_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace ranking {
namespace {

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "84x" leaves stop short of end and fails. Leading spaces and a plus sign fail too, as does a
// number too large for an int. A minus sign passes, so callers check the range. After false,
// `value` may already hold the digits read.
bool parseInteger(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

// "HOST:PORT", "[v6]:PORT" or ":PORT" into `host` (kept when not given) and `port`.
bool parseAddress(std::string_view text, std::string& hostTarget, int& portTarget) {
  // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8420"
  // splits into "[::1]" and "8420".
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  std::string_view host = text.substr(0, colon);
  int port = -1;
  if (!parseInteger(text.substr(colon + 1), port) || port < 0 || port > 65535) {
    return false;
  }
  // The size check also keeps front() and back() from being called on an empty host, as ":8420"
  // gives.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  // Both targets are written only once everything has parsed, so a refused address leaves them as
  // they were. With ":9000" only the port changes.
  if (!host.empty()) {
    hostTarget = std::string(host);
  }
  portTarget = port;
  return true;
}

bool parseListen(std::string_view text, ServiceOptions& options) {
  return parseAddress(text, options.host, options.port);
}

// A missing text and one parseRate refuses end alike: false, with `target` keeping its earlier
// rate.
bool parseRateInto(std::optional<std::string_view> text, Rate& target) {
  const auto parsed = text ? parseRate(*text) : std::nullopt;
  if (parsed) {
    target = *parsed;
  }
  return parsed.has_value();
}

// Both bounds are allowed values. `target` is written before the range is checked, so after false
// it can hold a number out of range; parseServiceOptions then returns the problem text in place of
// the options.
bool parseCount(std::optional<std::string_view> text, int lowest, int highest, int& target) {
  return text && parseInteger(*text, target) && target >= lowest && target <= highest;
}

// Where an empty text is allowed it still sets `target`, and a set but empty optional differs from
// an unset one: "--postgres=" counts as choosing PostgreSQL in the later checks.
bool parseText(std::optional<std::string_view> text, bool mayBeEmpty,
               std::optional<std::string>& target) {
  if (!text || (!mayBeEmpty && text->empty())) {
    return false;
  }
  target = std::string(*text);
  return true;
}

// One option: its names, whether it takes a value (inline "--name=value" or the next argument),
// how it changes the options (false: the value cannot be used) and what to say then.
struct OptionRule {
  std::string_view name;
  // Empty when the option has no second name; the lookup must then skip it, or an empty argument
  // would match.
  std::string_view alias;
  bool takesValue;
  // A plain function pointer, so the lambdas in the table cannot capture: all they work on comes
  // in through the parameters.
  bool (*apply)(std::optional<std::string_view> value, ServiceOptions& options);
  // Returned to the caller when apply gives false. The flags leave it empty because their apply
  // always gives true.
  std::string_view problem;
};

const OptionRule kOptions[] = {
    {"--help", "-h", false,
     [](std::optional<std::string_view>, ServiceOptions& options) { return options.help = true; },
     ""},
    {"--quiet", "", false,
     [](std::optional<std::string_view>, ServiceOptions& options) { return options.quiet = true; },
     ""},
    {"--listen", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return text && parseListen(*text, options);
     },
     "--listen takes HOST:PORT, for example 127.0.0.1:8420"},
    {"--db", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       // parseText fills an optional, while sqlitePath is a plain string with a default; the local
       // carries the text across and leaves the default alone on failure.
       std::optional<std::string> path;
       if (!parseText(text, false, path)) return false;
       options.sqlitePath = *path;
       return true;
     },
     "--db takes the path of the SQLite file"},
    {"--postgres", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseText(text, true, options.postgres);
     },
     "--postgres takes a libpq connection string, for example \"dbname=ranking\""},
    {"--redis", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseText(text, false, options.redis);
     },
     "--redis takes HOST:PORT or the path of Redis' Unix socket"},
    {"--ops-listen", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       OpsAddress ops;
       if (!text || !parseAddress(*text, ops.host, ops.port)) {
         return false;
       }
       options.ops = ops;
       return true;
     },
     "--ops-listen takes HOST:PORT, for example 127.0.0.1:8490"},
    {"--rebuild-ranks", "", false,
     [](std::optional<std::string_view>, ServiceOptions& options) {
       // The assignment's own value is true, so this one expression sets the flag and reports
       // success.
       return options.rebuildRanks = true;
     },
     ""},
    {"--trusted-proxy", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       if (!text || text->empty()) return false;
       // Appends, so repeating the option collects addresses; for the other options that take a
       // value, the last one given wins.
       options.trustedProxies.emplace_back(*text);
       return true;
     },
     "--trusted-proxy takes the proxy's IP address"},
    {"--static", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseText(text, false, options.staticDirectory);
     },
     "--static takes the folder to serve"},
    {"--player-rate", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseRateInto(text, options.playerRate);
     },
     "--player-rate takes COUNT/SECONDS, for example 10/60"},
    {"--address-rate", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseRateInto(text, options.addressRate);
     },
     "--address-rate takes COUNT/SECONDS, for example 10/60"},
    {"--read-rate", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseRateInto(text, options.readRate);
     },
     "--read-rate takes COUNT/SECONDS, for example 10/60"},
    {"--threads", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseCount(text, 1, 1024, options.threads);
     },
     "--threads takes a number from 1 to 1024"},
    {"--db-connections", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseCount(text, 1, 256, options.databaseConnections);
     },
     "--db-connections takes a number from 1 to 256"},
    {"--take-bare-values", "", false,
     [](std::optional<std::string_view>, ServiceOptions& options) {
       return options.takeBareValues = true;
     },
     ""},
    {"--game-data", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       std::optional<std::string> path;
       if (!parseText(text, false, path)) return false;
       options.gameData = *path;
       return true;
     },
     "--game-data takes the game's data folder"},
    {"--verifier", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       std::optional<std::string> path;
       if (!parseText(text, false, path)) return false;
       options.verifierProgram = *path;
       return true;
     },
     "--verifier takes the path of the verifier program"},
    {"--verifiers", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseCount(text, 1, 64, options.verifiers);
     },
     "--verifiers takes a number from 1 to 64"},
    {"--verify-seconds", "", true,
     [](std::optional<std::string_view> text, ServiceOptions& options) {
       return parseCount(text, 1, 600, options.verifySeconds);
     },
     "--verify-seconds takes a number from 1 to 600"},
};

}  // namespace

// The defaults are written out by hand here and must be changed together with the initialisers in
// ServiceOptions and the table above.
std::string serviceHelpText() {
  return "Usage: pawsprint-ranking [options]\n"
         "The PawSprint ranking service: players' values on the nine boards, over HTTP and JSON.\n"
         "\n"
         "  --listen HOST:PORT     where to answer (default 127.0.0.1:8420; port 0 picks one)\n"
         "  --db FILE              the SQLite database file (default ranking.sqlite3)\n"
         "  --postgres CONNINFO    use PostgreSQL instead (a libpq connection string; keep any\n"
         "                         password in PGPASSWORD or ~/.pgpass rather than here)\n"
         "  --redis ADDRESS        share ranks and limits with other processes in Redis\n"
         "                         (HOST:PORT or a Unix socket path); needs --postgres\n"
         "  --ops-listen HOST:PORT also answer /v1/health, /v1/ready and /metrics there, on\n"
         "                         threads of their own (no client of the public port holds them)\n"
         "  --rebuild-ranks        rebuild the ranks in Redis from the database, then exit\n"
         "  --trusted-proxy ADDR   take the client's address from X-Forwarded-For on requests\n"
         "                         from ADDR (an IP address; may be given several times)\n"
         "  --static DIR           also serve the files of DIR (the web build's page) at /\n"
         "  --player-rate N/SECS   submissions per player (default 10/60)\n"
         "  --address-rate N/SECS  submissions per address (default 120/60)\n"
         "  --read-rate N/SECS     board reads per address (default 600/60)\n"
         "  --threads N            request threads: connections served at once (default 128)\n"
         "  --db-connections N     database connections behind them (default 16)\n"
         "  --game-data DIR        the game's data folder, which the run verifiers read (default:\n"
         "                         the build's data beside the program)\n"
         "  --verifier PROGRAM     the run verifier (default: pawsprint-verifier beside the\n"
         "                         program)\n"
         "  --verifiers N          runs played again at once (default 2)\n"
         "  --verify-seconds N     wall-clock and CPU limit of one run's check (default 10)\n"
         "  --take-bare-values     also take bare board values on /v1/scores: for load\n"
         "                         benchmarks and tests of the read path, never for a world\n"
         "                         service\n"
         "  --quiet                no log line per request\n"
         "  --help                 this text\n";
}

std::variant<ServiceOptions, std::string> parseServiceOptions(
    const std::vector<std::string_view>& arguments) {
  ServiceOptions options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string_view name = arguments[index];
    std::optional<std::string_view> inlineValue;
    // Splits at the first equals sign only, so "--postgres=dbname=ranking" gives the value
    // "dbname=ranking". The value is taken before `name` is shortened, as both are cut from the
    // same view.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const auto option =
        std::find_if(std::begin(kOptions), std::end(kOptions), [&](const OptionRule& rule) {
          return rule.name == name || (!rule.alias.empty() && rule.alias == name);
        });
    if (option == std::end(kOptions)) {
      return "unknown option " + std::string(name) + " (see --help)";
    }
    std::optional<std::string_view> value;
    if (option->takesValue) {
      value = inlineValue;
      // An inline value wins even when empty: "--db=" is refused rather than using the next
      // argument. Advancing `index` here keeps the loop from reading the value as an option. At
      // the end of the list `value` stays unset, which the rules that need one refuse.
      if (!value && index + 1 < arguments.size()) {
        value = arguments[++index];
      }
    }
    if (!option->apply(value, options)) {
      return std::string(option->problem);
    }
  }
  if (options.redis && !options.postgres) {
    return "--redis needs --postgres: processes sharing Redis keep their values in PostgreSQL";
  }
  // The check before this one has already returned for Redis without PostgreSQL, so testing
  // `redis` covers both.
  if (options.rebuildRanks && !options.redis) {
    return "--rebuild-ranks rebuilds the ranks kept in Redis: give --redis (and --postgres)";
  }
  return options;
}

}  // namespace ranking
