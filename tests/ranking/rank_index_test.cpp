// The rank indexes against the database's own counting: the same submissions through a store with
// an index and read back both ways must list the same rows with the same ranks. Values and times
// are drawn from a few so that ties (equal values, equal values reached at the same moment) are
// common.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "ranking/player_key.h"
#include "ranking/service/memory_ranks.h"
#include "ranking/service/ordered_blocks.h"
#include "ranking/service/redis_ranks.h"
#include "ranking/service/score_store.h"
#include "ranking/service/sqlite_database.h"
#include "tests/ranking/redis_server.h"
#include "tests/support/temp_folder.h"

namespace ranking_test {
namespace {

using ranking::BoardView;

TEST(OrderedBlocks, CountsAndListsAsASortedVectorWould) {
  ranking::OrderedBlocks<int, std::less<>> blocks;
  std::vector<int> model;
  std::mt19937 random(7);
  // Enough entries for many blocks, so splits, removed blocks and the Fenwick descent all run.
  for (int step = 0; step < 20'000; ++step) {
    const int entry = static_cast<int>(random() % 6000);
    const auto at = std::lower_bound(model.begin(), model.end(), entry);
    const bool present = at != model.end() && *at == entry;
    if (present && random() % 3 == 0) {
      EXPECT_TRUE(blocks.erase(entry));
      model.erase(at);
    } else if (!present) {
      blocks.insert(entry);
      model.insert(at, entry);
    }
    if (step % 997 == 0) {
      ASSERT_EQ(blocks.size(), model.size());
      EXPECT_EQ(blocks.range(0, model.size()), model);
      const int probe = static_cast<int>(random() % 6000);
      EXPECT_EQ(blocks.countWhile([probe](int e) { return e < probe; }),
                static_cast<std::size_t>(std::lower_bound(model.begin(), model.end(), probe) -
                                         model.begin()));
      const auto place = blocks.position(probe);
      const auto found = std::lower_bound(model.begin(), model.end(), probe);
      EXPECT_EQ(place.has_value(), found != model.end() && *found == probe);
      if (place) {
        EXPECT_EQ(*place, static_cast<std::size_t>(found - model.begin()));
      }
      const std::size_t first = model.empty() ? 0 : random() % model.size();
      EXPECT_EQ(blocks.range(first, 30),
                std::vector<int>(model.begin() + static_cast<std::ptrdiff_t>(first),
                                 model.begin() + static_cast<std::ptrdiff_t>(
                                                     std::min(model.size(), first + 30))));
    }
  }
  EXPECT_FALSE(blocks.erase(-1));
  blocks.assign(model);
  EXPECT_EQ(blocks.range(0, model.size()), model);
}

struct Compared {
  std::vector<std::tuple<std::int64_t, std::string, std::int64_t, bool>> rows;
  std::int64_t players;
  std::optional<std::pair<std::int64_t, std::int64_t>> you;
  bool operator==(const Compared&) const = default;
};

Compared compared(const BoardView& view) {
  Compared result{{}, view.players, std::nullopt};
  for (const auto& row : view.rows) {
    result.rows.emplace_back(row.rank, row.name, row.value, row.you);
  }
  if (view.you) {
    result.you = std::pair(view.you->rank, view.you->value);
  }
  return result;
}

// Plays random submissions through `indexed` and checks every read against `counted` (the same
// database without an index).
void expectSameAsCounting(ranking::ScoreStore& indexed, ranking::ScoreStore& counted,
                          unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> players;
  for (int index = 0; index < 60; ++index) {
    players.push_back(
        ranking::playerKey("player-" + std::to_string(seed) + "-" + std::to_string(index)));
  }
  std::int64_t now = 1'000;
  for (int step = 0; step < 400; ++step) {
    ranking::Submission submission{players[random() % players.size()], std::nullopt, {}};
    if (random() % 5 == 0) {
      submission.name = "Cat " + std::to_string(random() % 100);
    }
    const std::int64_t best = 1 + static_cast<std::int64_t>(random() % 8);
    submission.values = {{ranking::kBoards[0], best},
                         {ranking::kBoards[6], best + static_cast<std::int64_t>(step)}};
    // Often the same moment: ties on both value and time, then the key decides.
    now += static_cast<std::int64_t>(random() % 2);
    indexed.submit(submission, now);
  }
  for (const auto& player : players) {
    for (const int board : {0, 6, 7}) {
      const auto& which = ranking::kBoards[static_cast<std::size_t>(board)];
      for (const int count : {0, 1, 3, 25}) {
        EXPECT_EQ(compared(indexed.around(which, count, player)),
                  compared(counted.around(which, count, player)))
            << "around, board " << board << ", count " << count;
      }
      EXPECT_EQ(compared(indexed.top(which, 100, player)),
                compared(counted.top(which, 100, player)));
    }
  }
  const auto indexedStandings = indexed.standings(7, players.front());
  const auto countedStandings = counted.standings(7, players.front());
  ASSERT_EQ(indexedStandings.size(), countedStandings.size());
  for (std::size_t board = 0; board < indexedStandings.size(); ++board) {
    EXPECT_EQ(compared(indexedStandings[board]), compared(countedStandings[board]));
  }
}

TEST(MemoryRanks, ReadsAgreeWithCountingInTheDatabaseAndAfterARebuild) {
  testing_support::TempFolder folder("pawsprint-ranks");
  ranking::SqliteDatabase database(folder.file("ranking.sqlite3"));
  ranking::ConnectionPool pool(database, 2);
  ranking::MemoryRanks ranks;
  ranking::ScoreStore indexed(pool, &ranks);
  ranking::ScoreStore counted(pool);
  expectSameAsCounting(indexed, counted, 1);
  // A fresh index built from what the database holds, as at the next start.
  ranking::MemoryRanks rebuilt;
  ranking::ScoreStore restarted(pool, &rebuilt);
  expectSameAsCounting(restarted, counted, 2);
}

// True once `condition` holds, within `patience`.
template <class Condition>
bool eventually(Condition condition, std::chrono::seconds patience = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

TEST(RedisRanks, ReadsAgreeWithCountingAlsoAfterRedisLostItsDataOrCameBackFromAnOldSnapshot) {
  RedisServer redis;
  ASSERT_TRUE(redis.available()) << "no redis-server: scripts/setup-deps --dev installs it";
  ASSERT_TRUE(redis.start());
  testing_support::TempFolder folder("pawsprint-ranks");
  ranking::SqliteDatabase database(folder.file("ranking.sqlite3"));
  ranking::ConnectionPool pool(database, 3);
  ranking::RedisClient client(redis.address());
  ranking::RedisRanks ranks(client, pool, "test:");
  ranking::ScoreStore indexed(pool, &ranks);
  ranking::ScoreStore counted(pool);
  // Reads that Redis answers (a read the index cannot answer would be counted, and agree anyway).
  const auto fromRedis = [&] {
    return ranks.ready() && ranks.top(ranking::kBoards, 3, std::nullopt).has_value();
  };
  ASSERT_TRUE(fromRedis());
  expectSameAsCounting(indexed, counted, 1);
  EXPECT_TRUE(fromRedis());

  // Redis restarted empty: the first read finds the index gone and the watcher rebuilds it.
  redis.kill();
  ASSERT_TRUE(redis.start());
  ASSERT_TRUE(eventually(fromRedis));
  expectSameAsCounting(indexed, counted, 2);

  // Redis back from a snapshot older than what the store holds: it is another server (run_id),
  // so the index is rebuilt and the later values reappear.
  ASSERT_TRUE(redis.save());
  const std::string late = ranking::playerKey("late");
  ASSERT_EQ(indexed.submit({late, "Late", {{ranking::kBoards[0], 1'000'000}}}, 50'000).refusal,
            std::nullopt);
  redis.kill();
  ASSERT_TRUE(redis.start(true));
  ASSERT_TRUE(eventually([&] {
    return fromRedis() &&
           indexed.top(ranking::kBoards[0], 1, std::nullopt).rows.at(0).name == "Late";
  }));
  expectSameAsCounting(indexed, counted, 3);

  // Redis away: reads are counted in the store; changes made meanwhile reach Redis by the
  // rebuild once it is back.
  redis.kill();
  const std::string away = ranking::playerKey("away");
  ASSERT_EQ(indexed.submit({away, "Away", {{ranking::kBoards[0], 2'000'000}}}, 60'000).refusal,
            std::nullopt);
  EXPECT_EQ(indexed.top(ranking::kBoards[0], 1, std::nullopt).rows.at(0).name, "Away");
  ASSERT_TRUE(redis.start(true));
  ASSERT_TRUE(eventually(fromRedis));
  EXPECT_EQ(ranks.top(std::span(ranking::kBoards).first(1), 1, std::nullopt)->at(0).rows.at(0).name,
            "Away");
  expectSameAsCounting(indexed, counted, 4);
}

}  // namespace
}  // namespace ranking_test
