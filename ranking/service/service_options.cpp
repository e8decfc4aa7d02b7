#include "ranking/service/service_options.h"

#include <charconv>

namespace ranking {
namespace {

bool parseInteger(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && !text.empty();
}

// "HOST:PORT", "[v6]:PORT" or ":PORT".
bool parseListen(std::string_view text, ServiceOptions& options) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    return false;
  }
  std::string_view host = text.substr(0, colon);
  int port = -1;
  if (!parseInteger(text.substr(colon + 1), port) || port < 0 || port > 65535) {
    return false;
  }
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  if (!host.empty()) {
    options.host = std::string(host);
  }
  options.port = port;
  return true;
}

}  // namespace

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
         "  --rebuild-ranks        rebuild the ranks in Redis from the database, then exit\n"
         "  --trusted-proxy ADDR   take the client's address from X-Forwarded-For on requests\n"
         "                         from ADDR (an IP address; may be given several times)\n"
         "  --static DIR           also serve the files of DIR (the web build's page) at /\n"
         "  --player-rate N/SECS   submissions per player (default 10/60)\n"
         "  --address-rate N/SECS  submissions per address (default 120/60)\n"
         "  --read-rate N/SECS     board reads per address (default 600/60)\n"
         "  --threads N            request threads: connections served at once (default 128)\n"
         "  --db-connections N     database connections behind them (default 16)\n"
         "  --quiet                no log line per request\n"
         "  --help                 this text\n";
}

std::variant<ServiceOptions, std::string> parseServiceOptions(
    const std::vector<std::string_view>& arguments) {
  ServiceOptions options;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string_view name = arguments[index];
    std::optional<std::string_view> inlineValue;
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      inlineValue = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const auto value = [&]() -> std::optional<std::string_view> {
      if (inlineValue) {
        return inlineValue;
      }
      if (index + 1 < arguments.size()) {
        return arguments[++index];
      }
      return std::nullopt;
    };
    const auto rate = [&](Rate& target) -> std::optional<std::string> {
      const auto text = value();
      const auto parsed = text ? parseRate(*text) : std::nullopt;
      if (!parsed) {
        return std::string(name) + " takes COUNT/SECONDS, for example 10/60";
      }
      target = *parsed;
      return std::nullopt;
    };
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--quiet") {
      options.quiet = true;
    } else if (name == "--listen") {
      const auto text = value();
      if (!text || !parseListen(*text, options)) {
        return "--listen takes HOST:PORT, for example 127.0.0.1:8420";
      }
    } else if (name == "--db") {
      const auto text = value();
      if (!text || text->empty()) {
        return "--db takes the path of the SQLite file";
      }
      options.sqlitePath = std::string(*text);
    } else if (name == "--postgres") {
      const auto text = value();
      if (!text) {
        return "--postgres takes a libpq connection string, for example \"dbname=ranking\"";
      }
      options.postgres = std::string(*text);
    } else if (name == "--redis") {
      const auto text = value();
      if (!text || text->empty()) {
        return "--redis takes HOST:PORT or the path of Redis' Unix socket";
      }
      options.redis = std::string(*text);
    } else if (name == "--rebuild-ranks") {
      options.rebuildRanks = true;
    } else if (name == "--trusted-proxy") {
      const auto text = value();
      if (!text || text->empty()) {
        return "--trusted-proxy takes the proxy's IP address";
      }
      options.trustedProxies.emplace_back(*text);
    } else if (name == "--static") {
      const auto text = value();
      if (!text || text->empty()) {
        return "--static takes the folder to serve";
      }
      options.staticDirectory = std::string(*text);
    } else if (name == "--player-rate") {
      if (auto problem = rate(options.playerRate)) {
        return *problem;
      }
    } else if (name == "--address-rate") {
      if (auto problem = rate(options.addressRate)) {
        return *problem;
      }
    } else if (name == "--read-rate") {
      if (auto problem = rate(options.readRate)) {
        return *problem;
      }
    } else if (name == "--threads") {
      const auto text = value();
      if (!text || !parseInteger(*text, options.threads) || options.threads < 1 ||
          options.threads > 1024) {
        return "--threads takes a number from 1 to 1024";
      }
    } else if (name == "--db-connections") {
      const auto text = value();
      if (!text || !parseInteger(*text, options.databaseConnections) ||
          options.databaseConnections < 1 || options.databaseConnections > 256) {
        return "--db-connections takes a number from 1 to 256";
      }
    } else {
      return "unknown option " + std::string(name) + " (see --help)";
    }
  }
  if (options.redis && !options.postgres) {
    return "--redis needs --postgres: processes sharing Redis keep their values in PostgreSQL";
  }
  if (options.rebuildRanks && !options.redis) {
    return "--rebuild-ranks rebuilds the ranks kept in Redis: give --redis (and --postgres)";
  }
  return options;
}

}  // namespace ranking
