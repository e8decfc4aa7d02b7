// pawsprint-ranking: the ranking service. Opens the database (migrating it), answers HTTP until
// SIGINT or SIGTERM, then finishes the requests under way and exits.
#include <httplib.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "ranking/service/http_api.h"
#include "ranking/service/memory_ranks.h"
#include "ranking/service/migrations.h"
#include "ranking/service/postgres_database.h"
#include "ranking/service/redis_ranks.h"
#include "ranking/service/service_options.h"
#include "ranking/service/sqlite_database.h"
#include "ranking/service/vault_api.h"
#include "ranking/service/verifier_pool.h"

namespace {

// Each connection holds a request thread from its first byte to its last, so a thread goes back
// as soon as its client stalls: a request must keep arriving (no pause of kReadSeconds), an
// answer keep leaving (kWriteSeconds), and a connection kept open between requests is closed
// after kKeepAliveSeconds idle (browsers keep them open after a page load) or kKeepAliveRequests.
// A client that dribbles its request byte by byte still holds its thread: the pool is large
// (--threads), so it takes many such clients, not a handful, to keep a quick one waiting.
constexpr int kReadSeconds = 3;
constexpr int kWriteSeconds = 5;
constexpr int kKeepAliveSeconds = 1;
constexpr std::size_t kKeepAliveRequests = 20;
// Connections the kernel holds while every thread is busy. The library listens with a backlog of
// 5, so a burst of clients saw refused connections and one-second retries; a second listen() on
// the bound socket raises it.
constexpr int kListenBacklog = 1024;
constexpr std::size_t kOpsThreads = 4;

// The verifier program and the game's data, by default where a build puts them: the program
// beside the service's, the data in the build's data folder.
ranking::VerifierSettings verifierSettings(const ranking::ServiceOptions& options) {
  const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  ranking::VerifierSettings settings;
  settings.program = options.verifierProgram.empty() ? (here / "pawsprint-verifier").string()
                                                     : options.verifierProgram;
  settings.dataDirectory =
      options.gameData.empty() ? (here.parent_path() / "data").string() : options.gameData;
  settings.workers = options.verifiers;
  settings.wallTime = std::chrono::seconds(options.verifySeconds);
  settings.cpuSeconds = options.verifySeconds;
  return settings;
}

int run(const ranking::ServiceOptions& options) {
  std::unique_ptr<ranking::Database> database;
  if (options.postgres) {
    database = std::make_unique<ranking::PostgresDatabase>(*options.postgres);
  } else {
    database = std::make_unique<ranking::SqliteDatabase>(options.sqlitePath);
  }
  std::optional<ranking::StaticFiles> files;
  if (options.staticDirectory) {
    files.emplace(*options.staticDirectory);
    if (!files->valid()) {
      std::cerr << "pawsprint-ranking: " << *options.staticDirectory << " is not a folder\n";
      return 2;
    }
  }

  // Signals go to the one thread that waits for them, never to a request thread.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    ranking::ConnectionPool pool(*database, options.databaseConnections);
    // One process keeps the ranks in memory beside the database, built from it here; several
    // share them in Redis.
    std::unique_ptr<ranking::RedisClient> redis;
    std::unique_ptr<ranking::RankIndex> ranks;
    if (options.redis) {
      redis = std::make_unique<ranking::RedisClient>(*options.redis);
      ranks = std::make_unique<ranking::RedisRanks>(*redis, pool);
    } else {
      ranks = std::make_unique<ranking::MemoryRanks>();
    }
    if (options.rebuildRanks) {
      auto connection = pool.lease(std::chrono::seconds(10));
      ranking::migrate(*connection, ranking::builtInMigrations());
      ranks->rebuild(*connection);
      return 0;
    }
    const auto starting = std::chrono::steady_clock::now();
    ranking::ScoreStore store(pool, ranks.get());
    std::cerr << "pawsprint-ranking: database and ranks (" << ranks->kind() << ") ready in "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - starting).count()
              << " s\n";
    httplib::Server server;
    // The library owns the queue it asks for and deletes it when the server goes.
    server.new_task_queue = [threads = options.threads] {
      return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server.set_read_timeout(kReadSeconds, 0);
    server.set_write_timeout(kWriteSeconds, 0);
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    server.set_keep_alive_max_count(kKeepAliveRequests);
    int listening = -1;
    server.set_socket_options([&listening](int socket) {
      httplib::default_socket_options(socket);
      listening = socket;
    });
    ranking::VerifierPool verifier(verifierSettings(options));
    const bool verifies = ::access(verifier.settings().program.c_str(), X_OK) == 0 &&
                          std::filesystem::is_directory(verifier.settings().dataDirectory);
    if (!verifies) {
      std::cerr << "pawsprint-ranking: no run verifier (" << verifier.settings().program
                << " with the data in " << verifier.settings().dataDirectory
                << "): runs are answered 503 until one is given (--verifier, --game-data)\n";
    }
    ranking::HttpApi api(server, store, database->kind(),
                         {options.playerRate, options.addressRate, options.readRate, redis.get(),
                          options.trustedProxies},
                         std::move(files), !options.quiet,
                         {verifies ? &verifier : nullptr, options.takeBareValues});
    ranking::SaveVault vault(pool);
    const ranking::VaultApi vaultApi(server, vault, {.trustedProxies = options.trustedProxies});

    int port = options.port;
    if (port == 0) {
      port = server.bind_to_any_port(options.host);
    } else if (!server.bind_to_port(options.host, port)) {
      port = -1;
    }
    if (port < 0) {
      std::cerr << "pawsprint-ranking: cannot listen on " << options.host << ":" << options.port
                << "\n";
      return 1;
    }
    if (listening >= 0) {
      ::listen(listening, kListenBacklog);
    }
    std::cout << "pawsprint-ranking listening on http://" << options.host << ":" << port << " ("
              << database->kind() << ")" << std::endl;

    // The operators' port: health, readiness and metrics on a few threads of their own, so that
    // clients holding every request thread of the public port cannot starve the health check.
    httplib::Server ops;
    std::thread opsThread;
    if (options.ops) {
      ops.new_task_queue = [] { return new httplib::ThreadPool(kOpsThreads); };
      ops.set_read_timeout(kReadSeconds, 0);
      ops.set_write_timeout(kWriteSeconds, 0);
      ops.set_keep_alive_timeout(kKeepAliveSeconds);
      api.serveOps(ops);
      if (!ops.bind_to_port(options.ops->host, options.ops->port)) {
        std::cerr << "pawsprint-ranking: cannot listen on " << options.ops->host << ":"
                  << options.ops->port << "\n";
        return 1;
      }
      opsThread = std::thread([&ops] { ops.listen_after_bind(); });
    }

    std::thread stopper([&server, &ops, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.stop();
      ops.stop();
    });
    const bool served = server.listen_after_bind();
    ops.stop();
    if (opsThread.joinable()) {
      opsThread.join();
    }
    // Wake the stopper when the server ended by itself.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return served ? 0 : 1;
  } catch (const ranking::RedisError& error) {
    std::cerr << "pawsprint-ranking: " << error.what() << "\n";
    return 1;
  } catch (const ranking::DatabaseError& error) {
    std::cerr << "pawsprint-ranking: " << error.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto parsed = ranking::parseServiceOptions(arguments);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "pawsprint-ranking: " << *problem << "\n";
    return 2;
  }
  const auto& options = std::get<ranking::ServiceOptions>(parsed);
  if (options.help) {
    std::cout << ranking::serviceHelpText();
    return 0;
  }
  return run(options);
}
