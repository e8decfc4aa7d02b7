// Standings read from a ranking service holding many players.
//
//   ranking_standings preload --players N (--db FILE | --postgres CONNINFO)
//       writes N players with a value on each of the nine boards straight into the store (as many
//       submissions would leave it; the service builds its ranks from it when it starts). Player
//       i's id is i in 32 hex digits.
//   ranking_standings read --ports P[,P...] --players N [--clients 16] [--seconds 10]
//                          [--per-second R]
//       CLIENTS readers, each on a kept-open connection to one of the ports in turn, ask
//       GET /v1/standings?top=10 as a random one of the N players, one after the other, for
//       SECONDS (each at most R a second when given: readers within a rate limit, 600 a minute
//       is 10); prints standings per second and latency percentiles.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ranking/boards.h"
#include "ranking/player_key.h"
#include "ranking/service/migrations.h"
#include "ranking/service/postgres_database.h"
#include "ranking/service/sqlite_database.h"

namespace {

using Clock = std::chrono::steady_clock;

// Zero-padded to a fixed width, so 255 becomes thirty zeros and "ff"; the buffer has room for the
// 32 digits and the terminator. Both modes build their players here, which is how a reader's
// random index below N names a player that preload wrote.
std::string token(long long index) {
  char text[40];
  std::snprintf(text, sizeof text, "%032llx", index);
  return text;
}

// A player's nine values: distances spread wide (few ties), trophies 1 to 47 (ties everywhere).
std::array<std::int64_t, ranking::kBoardCount> valuesOf(std::mt19937_64& random) {
  // Each board takes one draw, in board order, from the caller's generator. Adding, dropping or
  // reordering a draw changes the values of every later player too.
  std::array<std::int64_t, ranking::kBoardCount> values{};
  for (int board = 0; board < 6; ++board) {
    values[static_cast<std::size_t>(board)] = 1 + static_cast<std::int64_t>(random() % 2'000'000);
  }
  values[6] = 3'000'000 + static_cast<std::int64_t>(random() % 100'000'000);
  values[7] = 1 + static_cast<std::int64_t>(random() % 47);
  values[8] = 1 + static_cast<std::int64_t>(random() % 1'000'000);
  return values;
}

int preload(long long players, ranking::Database& database) {
  auto connection = database.connect();
  ranking::migrate(*connection, ranking::builtInMigrations());
  // A fixed seed gives the same values for the same player count on each run, so measurements
  // against separate stores stay comparable.
  std::mt19937_64 random(42);
  // Each score row binds four parameters, so a full batch of 500 players on nine boards binds
  // 18,000 in one statement. A larger batch has to stay under the database's parameter limit,
  // which is 65,535 in PostgreSQL.
  constexpr long long kBatch = 500;
  const auto started = Clock::now();
  // "($1, $2, ...), (...)": `rows` rows of `columns` parameters each.
  const auto placeholders = [](long long rows, int columns) {
    std::string text;
    for (long long row = 0; row < rows; ++row) {
      text += row > 0 ? ", (" : "(";
      for (int column = 0; column < columns; ++column) {
        // Numbering runs on across rows: with four columns, row 1 starts at 1 * 4 + 0 + 1 = $5.
        // The values must therefore be appended row by row, in the column order of the INSERT.
        text += (column > 0 ? ", $" : "$") + std::to_string(row * columns + column + 1);
      }
      text += ")";
    }
    return text;
  };
  const std::string playerSql =
      "INSERT INTO players (player_key, name, created_at, updated_at) VALUES ";
  const std::string scoreSql = "INSERT INTO scores (player_key, board, value, reached_at) VALUES ";
  connection->begin(true);
  for (long long first = 0; first < players; first += kBatch) {
    // The last batch may be short: 1,200 players go in as 500, 500 and 200, and the placeholder
    // text is built for the actual count.
    const long long count = std::min(kBatch, players - first);
    std::vector<ranking::SqlValue> playerValues;
    std::vector<ranking::SqlValue> scoreValues;
    for (long long index = first; index < first + count; ++index) {
      const std::string key = ranking::playerKey(token(index));
      // One step later for each player, so rows that tie on a board's value still differ in
      // reached_at.
      const std::int64_t at = 1'700'000'000'000 + index;
      playerValues.insert(playerValues.end(),
                          {key, "Cat " + std::to_string(index % 100'000), at, at});
      const auto values = valuesOf(random);
      for (int board = 0; board < ranking::kBoardCount; ++board) {
        scoreValues.insert(scoreValues.end(),
                           {key, std::int64_t{board}, values[static_cast<std::size_t>(board)], at});
      }
    }
    connection->query(playerSql + placeholders(count, 4), playerValues);
    connection->query(scoreSql + placeholders(count * ranking::kBoardCount, 4), scoreValues);
    // Commits after every 200 batches, first when first is 99,500 and 100,000 players are in. A
    // new transaction opens at once, so the next batch, or the final commit after the loop, always
    // has one to work in.
    if ((first / kBatch) % 200 == 199) {
      connection->commit();
      connection->begin(true);
      std::fprintf(stderr, "  %lld players\n", first + count);
    }
  }
  connection->commit();
  std::printf("preloaded %lld players (%lld rows) in %.1f s\n", players,
              players * (1 + ranking::kBoardCount),
              std::chrono::duration<double>(Clock::now() - started).count());
  return 0;
}

// Runs one thread per client and merges their latencies after the joins. Needs at least one port
// and one player, since both counts are used as divisors of a remainder; main checks this.
int read(const std::vector<int>& ports, long long players, int clients, double seconds,
         double perSecond) {
  // Sized before any thread starts and not resized afterwards, so each thread can keep a reference
  // to its own element and append without a lock. Only the failure count is shared, hence the
  // atomic.
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
  std::atomic<long long> failures{0};
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int client = 0; client < clients; ++client) {
    // The client number is captured by value because the loop goes on changing it; the rest can be
    // captured by reference because the threads are joined before this function returns.
    threads.emplace_back([&, client] {
      // A different seed for each client, so the readers do not all ask as the same sequence of
      // players.
      std::mt19937_64 random(static_cast<std::uint64_t>(client) + 1);
      httplib::Client http("127.0.0.1", ports[static_cast<std::size_t>(client) % ports.size()]);
      http.set_keep_alive(true);
      // With the variable set, whatever its value, a compressed body is left as received and
      // unpacking it does not count towards the latency.
      if (std::getenv("STANDINGS_PLAIN") != nullptr) {
        http.set_decompress(false);
      }
      auto& mine = latencies[static_cast<std::size_t>(client)];
      auto next = Clock::now();
      while (Clock::now() < deadline) {
        if (perSecond > 0) {
          std::this_thread::sleep_until(next);
          // Advances from the planned time, not from now, so slow answers do not lower the average
          // rate. At 10 a second the slots lie 100 ms apart; after a 250 ms answer the next two
          // are already past and go out without sleeping.
          next += std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(1.0 / perSecond));
        }
        const std::string who =
            token(static_cast<long long>(random() % static_cast<std::uint64_t>(players)));
        // Taken after the pacing sleep, so the wait for a slot is not counted as latency.
        const auto started = Clock::now();
        const auto answer = http.Get("/v1/standings?top=10", {{"Authorization", "Bearer " + who}});
        const double milliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        // No answer at all and any status other than 200 both count as failures, and their times
        // stay out of the percentiles.
        if (answer && answer->status == 200) {
          mine.push_back(milliseconds);
        } else {
          ++failures;
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  std::vector<double> all;
  for (const auto& mine : latencies) {
    all.insert(all.end(), mine.begin(), mine.end());
  }
  std::sort(all.begin(), all.end());
  // Relies on the sort above. The position is cut to a whole number: of 5 samples, 0.5 gives 2.5
  // and so index 2, the middle one, and 0.99 gives index 4, the last.
  const auto at = [&](double share) {
    return all.empty()
               ? 0.0
               : all[std::min(all.size() - 1, static_cast<std::size_t>(share * all.size()))];
  };
  std::printf(
      "standings: %.0f/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, %lld failed (%d clients, "
      "%zu ports, %lld players)\n",
      static_cast<double>(all.size()) / seconds, at(0.5), at(0.99), all.empty() ? 0.0 : all.back(),
      failures.load(), clients, ports.size(), players);
  return failures == 0 ? 0 : 1;
}

int usage() {
  std::fprintf(stderr,
               "usage: ranking_standings preload --players N (--db FILE | --postgres CONNINFO)\n"
               "       ranking_standings read --ports P[,P...] --players N [--clients C] "
               "[--seconds S]\n");
  // Distinct from the 1 that read returns when requests failed.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return usage();
  }
  const std::string mode = argv[1];
  long long players = 0;
  int clients = 16;
  double seconds = 10;
  double perSecond = 0;
  std::vector<int> ports;
  std::string sqlite;
  std::string postgres;
  for (int index = 2; index + 1 < argc; index += 2) {
    const std::string name = argv[index];
    const std::string value = argv[index + 1];
    if (name == "--players") {
      players = std::stoll(value);
    } else if (name == "--clients") {
      clients = std::stoi(value);
    } else if (name == "--seconds") {
      seconds = std::stod(value);
    } else if (name == "--per-second") {
      perSecond = std::stod(value);
    } else if (name == "--db") {
      sqlite = value;
    } else if (name == "--postgres") {
      postgres = value;
    } else if (name == "--ports") {
      // For "8420,8421" the first pass takes 4 characters and moves to position 5; the second
      // finds no comma, takes the rest and ends the loop. A repeated --ports adds to the list,
      // while the other options keep their last value.
      for (std::size_t at = 0; at < value.size();) {
        const auto comma = value.find(',', at);
        ports.push_back(std::stoi(value.substr(at, comma - at)));
        at = comma == std::string::npos ? value.size() : comma + 1;
      }
    } else {
      return usage();
    }
  }
  if (players <= 0) {
    return usage();
  }
  // The SQLite file wins if both stores are given.
  if (mode == "preload" && !sqlite.empty()) {
    ranking::SqliteDatabase database(sqlite);
    return preload(players, database);
  }
  if (mode == "preload" && !postgres.empty()) {
    ranking::PostgresDatabase database(postgres);
    return preload(players, database);
  }
  if (mode == "read" && !ports.empty() && clients > 0 && seconds > 0) {
    return read(ports, players, clients, seconds, perSecond);
  }
  return usage();
}
