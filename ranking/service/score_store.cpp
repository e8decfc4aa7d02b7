#include "ranking/service/score_store.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "ranking/player_name.h"
#include "ranking/service/migrations.h"

namespace ranking {
namespace {

constexpr std::chrono::milliseconds kPatience{10'000};
// A transaction that lost a race with another is run again, a few times, after a short pause.
constexpr int kConflictAttempts = 5;
constexpr std::chrono::milliseconds kConflictPause{5};

// Both forms lock the player's row first, so one player's submissions on several connections
// (or processes) queue there instead of locking their boards' rows in different orders.
constexpr const char* kNewPlayer =
    "INSERT INTO players (player_key, name, created_at, updated_at) VALUES ($1, $2, $3, $3) "
    "ON CONFLICT (player_key) DO UPDATE SET updated_at = players.updated_at";
constexpr const char* kRenamePlayer =
    "INSERT INTO players (player_key, name, created_at, updated_at) VALUES ($1, $2, $3, $3) "
    "ON CONFLICT (player_key) DO UPDATE SET name = excluded.name, updated_at = excluded.updated_at";
constexpr const char* kHeldValues = "SELECT board, value FROM scores WHERE player_key = $1";
constexpr const char* kKeepValue =
    "INSERT INTO scores (player_key, board, value, reached_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (player_key, board) DO UPDATE SET value = excluded.value, reached_at = "
    "excluded.reached_at WHERE excluded.value > scores.value";

// Every listed row: rank, name, value, key. The rank counts the values strictly above.
const std::string kRowColumns =
    "SELECT (SELECT COUNT(*) FROM scores AS better WHERE better.board = s.board AND "
    "better.value > s.value) + 1, p.name, s.value, s.player_key FROM scores AS s JOIN players "
    "AS p ON p.player_key = s.player_key ";
const std::string kTopRows =
    kRowColumns + "WHERE s.board = $1 ORDER BY s.value DESC, s.reached_at, s.player_key LIMIT $2";
// The rows listed before the player ($2 value, $3 reached at, $4 key), nearest first.
const std::string kRowsAbove =
    kRowColumns +
    "WHERE s.board = $1 AND (s.value > $2 OR (s.value = $2 AND (s.reached_at < $3 OR "
    "(s.reached_at = $3 AND s.player_key < $4)))) "
    "ORDER BY s.value, s.reached_at DESC, s.player_key DESC LIMIT $5";
const std::string kRowsBelow =
    kRowColumns +
    "WHERE s.board = $1 AND (s.value < $2 OR (s.value = $2 AND (s.reached_at > $3 OR "
    "(s.reached_at = $3 AND s.player_key > $4)))) "
    "ORDER BY s.value DESC, s.reached_at, s.player_key LIMIT $5";

constexpr const char* kPlayerStanding =
    "SELECT (SELECT COUNT(*) FROM scores AS better WHERE better.board = s.board AND "
    "better.value > s.value) + 1, s.value, s.reached_at, p.name FROM scores AS s JOIN players AS p "
    "ON p.player_key = s.player_key WHERE s.board = $1 AND s.player_key = $2";
constexpr const char* kPlayerCount = "SELECT COUNT(*) FROM scores WHERE board = $1";

// A refusal found inside the transaction: thrown to roll it back, caught in submit().
struct Refused {
  std::string reason;
};

std::vector<BoardRow> toRows(const std::vector<SqlRow>& rows,
                             const std::optional<std::string>& you) {
  std::vector<BoardRow> result;
  result.reserve(rows.size());
  for (const SqlRow& row : rows) {
    result.push_back({row.integer(0), row.text(1), row.integer(2), you && row.text(3) == *you});
  }
  return result;
}

std::int64_t playerCount(Connection& connection, const Board& board) {
  const auto rows = connection.query(kPlayerCount, {std::int64_t{board.id}});
  return rows.empty() ? 0 : rows.front().integer(0);
}

}  // namespace

ScoreStore::ScoreStore(ConnectionPool& pool, RankIndex* ranks)
    : pool_(pool), ranks_(ranks), grouped_(pool.database().singleWriter()) {
  auto connection = pool_.lease(kPatience);
  migrate(*connection, builtInMigrations());
  if (ranks_ != nullptr) {
    ranks_->start(*connection);
  }
}

void ScoreStore::rebuildRanks() {
  if (ranks_ != nullptr) {
    pool_.run(kPatience, [&](Connection& connection) { ranks_->rebuild(connection); });
  }
}

SubmitResult ScoreStore::submit(const Submission& submission, std::int64_t now) {
  // Checks that need nothing from the database come first.
  std::array<std::optional<std::int64_t>, kBoardCount> sent{};
  for (const SubmittedValue& value : submission.values) {
    auto& slot = sent[static_cast<std::size_t>(value.board.id)];
    if (slot) {
      return {{}, "board " + std::string(value.board.key) + " is sent twice"};
    }
    if (auto problem = valueProblem(value.board, value.value)) {
      return {{}, std::move(*problem)};
    }
    slot = value.value;
  }
  if (const auto& total = sent[kTotalDistanceBoard]) {
    for (const Board& board : kBoards) {
      const auto& best = sent[static_cast<std::size_t>(board.id)];
      if (board.kind == BoardKind::Best && best && *best > *total) {
        return {{},
                "the best distance on board " + std::string(board.key) + " (" +
                    std::to_string(*best) + ") is more than the total distance (" +
                    std::to_string(*total) + ")"};
      }
    }
  }

  if (!grouped_) {
    SubmitResult result;
    std::vector<PlayerChange> changes;
    for (int attempt = 1;; ++attempt) {
      try {
        pool_.run(kPatience, [&](Connection& connection) {
          changes.clear();
          inTransaction(connection, true,
                        [&] { result = keep(connection, submission, now, changes); });
        });
        break;
      } catch (const DatabaseConflict&) {
        if (attempt == kConflictAttempts) {
          throw;
        }
        std::this_thread::sleep_for(kConflictPause * attempt);
      }
    }
    if (ranks_ != nullptr) {
      ranks_->apply(changes);
    }
    return result;
  }
  // One writer at a time: whoever finds no group under way commits every submission waiting
  // (its own among them) in one transaction, so one disk sync acknowledges them all.
  Waiting mine{&submission, now, {}, nullptr, false, {}};
  std::unique_lock lock(groupMutex_);
  waiting_.push_back(&mine);
  while (!mine.done) {
    if (groupRunning_) {
      groupDone_.wait(lock);
      continue;
    }
    groupRunning_ = true;
    std::vector<Waiting*> group;
    group.swap(waiting_);
    lock.unlock();
    commitGroup(group);
    lock.lock();
    for (Waiting* member : group) {
      member->done = true;
    }
    groupRunning_ = false;
    groupDone_.notify_all();
  }
  if (mine.error) {
    std::rethrow_exception(mine.error);
  }
  return std::move(mine.result);
}

void ScoreStore::commitGroup(const std::vector<Waiting*>& group) {
  try {
    std::vector<PlayerChange> changes;
    pool_.run(kPatience, [&](Connection& connection) {
      changes.clear();
      inTransaction(connection, true, [&] {
        for (Waiting* member : group) {
          member->result = keep(connection, *member->submission, member->now, changes);
        }
      });
    });
    if (ranks_ != nullptr) {
      ranks_->apply(changes);
    }
  } catch (...) {
    // Nothing of the group was committed: none of them is acknowledged.
    for (Waiting* member : group) {
      member->error = std::current_exception();
    }
  }
}

SubmitResult ScoreStore::keep(Connection& connection, const Submission& submission,
                              std::int64_t now, std::vector<PlayerChange>& changes) {
  // A refused submission rolls back to here, leaving the others of its transaction alone.
  connection.executeScript("SAVEPOINT submission");
  SubmitResult result;
  PlayerChange change{submission.playerKey,
                      submission.name.value_or(defaultName(submission.playerKey)),
                      submission.name.has_value(),
                      {}};
  try {
    connection.query(submission.name ? kRenamePlayer : kNewPlayer,
                     {submission.playerKey, change.name, now});
    std::array<std::optional<std::int64_t>, kBoardCount> held{};
    for (const SqlRow& row : connection.query(kHeldValues, {submission.playerKey})) {
      if (const auto board = boardById(row.integer(0))) {
        held[static_cast<std::size_t>(board->id)] = row.integer(1);
      }
    }
    for (const SubmittedValue& value : submission.values) {
      const auto& before = held[static_cast<std::size_t>(value.board.id)];
      if (value.board.kind == BoardKind::Total && before && value.value < *before) {
        throw Refused{"the total on board " + std::string(value.board.key) +
                      " cannot go down (held " + std::to_string(*before) + ", sent " +
                      std::to_string(value.value) + ")"};
      }
      const bool improved = !before || value.value > *before;
      if (improved) {
        connection.query(kKeepValue,
                         {submission.playerKey, std::int64_t{value.board.id}, value.value, now});
        change.values.push_back({value.board.id, value.value, now});
      }
      result.kept.push_back({value.board.id, improved ? value.value : *before, improved});
    }
  } catch (const Refused& refused) {
    connection.executeScript("ROLLBACK TO SAVEPOINT submission");
    connection.executeScript("RELEASE SAVEPOINT submission");
    return {{}, refused.reason};
  }
  connection.executeScript("RELEASE SAVEPOINT submission");
  changes.push_back(std::move(change));
  return result;
}

BoardView ScoreStore::top(const Board& board, int count,
                          const std::optional<std::string>& playerKey) {
  if (ranks_ != nullptr) {
    if (auto views = ranks_->top(std::span(&board, 1), count, playerKey)) {
      return std::move(views->front());
    }
  }
  return countedTop(board, count, playerKey);
}

std::vector<BoardView> ScoreStore::standings(int count,
                                             const std::optional<std::string>& playerKey) {
  if (ranks_ != nullptr) {
    if (auto views = ranks_->top(kBoards, count, playerKey)) {
      return std::move(*views);
    }
  }
  std::vector<BoardView> views;
  for (const Board& board : kBoards) {
    views.push_back(countedTop(board, count, playerKey));
  }
  return views;
}

BoardView ScoreStore::around(const Board& board, int count, const std::string& playerKey) {
  if (ranks_ != nullptr) {
    if (auto view = ranks_->around(board, count, playerKey)) {
      return std::move(*view);
    }
  }
  return countedAround(board, count, playerKey);
}

// Without an index (or while it cannot answer), ranks are counted in the database.
BoardView ScoreStore::countedTop(const Board& board, int count,
                                 const std::optional<std::string>& playerKey) {
  BoardView view{board, 0, {}, std::nullopt};
  pool_.run(kPatience, [&](Connection& connection) {
    view = BoardView{board, 0, {}, std::nullopt};
    inTransaction(connection, false, [&] {
      view.rows = toRows(connection.query(kTopRows, {std::int64_t{board.id}, std::int64_t{count}}),
                         playerKey);
      view.players = playerCount(connection, board);
      if (playerKey) {
        const auto standing =
            connection.query(kPlayerStanding, {std::int64_t{board.id}, *playerKey});
        if (!standing.empty()) {
          view.you = Standing{standing.front().integer(0), standing.front().integer(1)};
        }
      }
    });
  });
  return view;
}

BoardView ScoreStore::countedAround(const Board& board, int count, const std::string& playerKey) {
  BoardView view{board, 0, {}, std::nullopt};
  pool_.run(kPatience, [&](Connection& connection) {
    view = BoardView{board, 0, {}, std::nullopt};
    inTransaction(connection, false, [&] {
      view.players = playerCount(connection, board);
      const auto standing = connection.query(kPlayerStanding, {std::int64_t{board.id}, playerKey});
      if (standing.empty()) {
        return;
      }
      const SqlRow& mine = standing.front();
      view.you = Standing{mine.integer(0), mine.integer(1)};
      const std::vector<SqlValue> position{std::int64_t{board.id}, mine.integer(1), mine.integer(2),
                                           playerKey, std::int64_t{count}};
      auto above = toRows(connection.query(kRowsAbove, position), playerKey);
      std::reverse(above.begin(), above.end());
      view.rows = std::move(above);
      view.rows.push_back({mine.integer(0), mine.text(3), mine.integer(1), true});
      const auto below = toRows(connection.query(kRowsBelow, position), playerKey);
      view.rows.insert(view.rows.end(), below.begin(), below.end());
    });
  });
  return view;
}

}  // namespace ranking
