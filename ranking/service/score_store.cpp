/*
 * Keeps each player's best value per board in SQL and answers rankings, from the rank index when
 * it can and by counting rows otherwise. Writes go through keep(), which applies one submission
 * inside the caller's transaction under a savepoint; submit() feeds it plain values, submitRun()
 * the values derived from stored runs. The changes it collects go to the index after the commit,
 * so a rolled-back value does not reach it. Where the database has a single writer, waiting
 * submissions share a transaction through the group queue, guarded by groupMutex_.
 */
#include "ranking/service/score_store.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "ranking/player_name.h"
#include "ranking/service/migrations.h"
#include "ranking/service/proven_boards.h"

namespace ranking {
namespace {

constexpr std::chrono::milliseconds kPatience{10'000};
// A transaction that lost a race with another is run again, a few times, after a short pause.
constexpr int kConflictAttempts = 5;
// Multiplied by the attempt: four pauses of 5, 10, 15 and 20 ms before the fifth conflict is
// passed on to the caller.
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
// An equal value changes nothing, so the earlier reached_at stands: 500 reached at time 10 and
// sent again at 20 keeps 10 and its place before others who came to 500 later.
constexpr const char* kKeepValue =
    "INSERT INTO scores (player_key, board, value, reached_at) VALUES ($1, $2, $3, $4) "
    "ON CONFLICT (player_key, board) DO UPDATE SET value = excluded.value, reached_at = "
    "excluded.reached_at WHERE excluded.value > scores.value";

// Every listed row: rank, name, value, key. The rank counts the values strictly above.
const std::string kRowColumns =
    "SELECT (SELECT COUNT(*) FROM scores AS better WHERE better.board = s.board AND "
    "better.value > s.value) + 1, p.name, s.value, s.player_key FROM scores AS s JOIN players "
    "AS p ON p.player_key = s.player_key ";
// Equal values share a rank but still have an order: 900, 900 and 700 are ranked 1, 1 and 3, the
// two 900s listed by who was first, then by key.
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

constexpr const char* kRunOwner = "SELECT player_key FROM proven_runs WHERE proof_key = $1";
constexpr const char* kPlayTime =
    "SELECT first_run_at, played_ms FROM play_time WHERE player_key = $1";
// A known player's first_run_at is left as it was, so the allowance of play time keeps counting
// from the first run.
constexpr const char* kCreditPlayTime =
    "INSERT INTO play_time (player_key, first_run_at, played_ms) VALUES ($1, $2, $3) "
    "ON CONFLICT (player_key) DO UPDATE SET played_ms = play_time.played_ms + excluded.played_ms";
constexpr const char* kStoreRun =
    "INSERT INTO proven_runs (proof_key, player_key, received_at, rules, difficulty, secret, "
    "frames, meters, fish, fish_gained, jumps, slides, attacks, shields, proof) VALUES ($1, $2, "
    "$3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15)";
constexpr const char* kRunBests =
    "SELECT secret, difficulty, MAX(meters) FROM proven_runs WHERE player_key = $1 GROUP BY "
    "secret, difficulty";
// Without GROUP BY this gives one row even for a player without runs, with a count of 0 and NULL
// sums, hence the test of the count in provenTotals().
constexpr const char* kRunSums =
    "SELECT COUNT(*), SUM(meters), SUM(fish_gained), SUM(jumps), SUM(slides), SUM(attacks), "
    "SUM(shields), MAX(secret) FROM proven_runs WHERE player_key = $1";
// The best run of a board: the longest, the first to reach it among equals.
constexpr const char* kTopRun =
    "SELECT p.name, r.meters, r.proof FROM proven_runs AS r JOIN players AS p ON p.player_key = "
    "r.player_key WHERE r.difficulty = $1 AND r.secret = $2 ORDER BY r.meters DESC, "
    "r.received_at, r.proof_key LIMIT 1";
constexpr const char* kPlayerTopRun =
    "SELECT p.name, r.meters, r.proof FROM proven_runs AS r JOIN players AS p ON p.player_key = "
    "r.player_key WHERE r.difficulty = $1 AND r.secret = $2 AND r.player_key = $3 ORDER BY "
    "r.meters DESC, r.received_at, r.proof_key LIMIT 1";
// Frames of 1/60 s as milliseconds of play.
constexpr std::int64_t framesToMilliseconds(std::int64_t frames) {
  // Multiplied first, so that 100 frames give 1666 ms; dividing first would give 1000.
  return frames * 1000 / 60;
}

ProvenTotals provenTotals(Connection& connection, const std::string& playerKey) {
  ProvenTotals totals;
  for (const SqlRow& row : connection.query(kRunBests, {playerKey})) {
    const auto secret = static_cast<std::size_t>(row.integer(0) != 0);
    const std::int64_t difficulty = row.integer(1);
    // Other difficulties have no slot in the table of bests and are passed over; a pair without
    // runs keeps its initial value.
    if (difficulty >= 0 && difficulty < 3) {
      totals.best[secret][static_cast<std::size_t>(difficulty)] = row.integer(2);
    }
  }
  const auto sums = connection.query(kRunSums, {playerKey});
  if (!sums.empty() && sums.front().integer(0) > 0) {
    const SqlRow& row = sums.front();
    totals.runs = row.integer(0);
    totals.meters = row.integer(1);
    totals.fishGained = row.integer(2);
    totals.jumps = row.integer(3);
    totals.slides = row.integer(4);
    totals.attacks = row.integer(5);
    totals.shields = row.integer(6);
    totals.anySecret = row.integer(7) != 0;
  }
  return totals;
}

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

// The tables must exist before the index starts, as it may be built from them on this same
// connection.
ScoreStore::ScoreStore(ConnectionPool& pool, RankIndex* ranks)
    : pool_(pool), ranks_(ranks), grouped_(pool.database().singleWriter()) {
  auto connection = pool_.lease(kPatience);
  migrate(*connection, builtInMigrations());
  if (ranks_ != nullptr) {
    ranks_->start(*connection);
  }
}

bool ScoreStore::deletePlayer(const std::string& playerKey) {
  bool deleted = false;
  pool_.run(kPatience, [&](Connection& connection) {
    inTransaction(connection, true, [&] {
      // The tables that refer to the player's row first.
      for (const char* table : {"scores", "unproven_scores", "proven_runs", "play_time"}) {
        connection.query("DELETE FROM " + std::string(table) + " WHERE player_key = $1",
                         {playerKey});
      }
      deleted =
          !connection
               .query("DELETE FROM players WHERE player_key = $1 RETURNING player_key", {playerKey})
               .empty();
    });
  });
  if (ranks_ != nullptr) {
    ranks_->forget(playerKey);
  }
  return deleted;
}

bool ScoreStore::databaseAnswers() {
  try {
    bool answered = false;
    pool_.run(std::chrono::milliseconds(2000), [&](Connection& connection) {
      answered = !connection.query("SELECT 1", {}).empty();
    });
    return answered;
  } catch (const DatabaseError&) {
    return false;
  }
}

void ScoreStore::rebuildRanks() {
  if (ranks_ != nullptr) {
    pool_.run(kPatience, [&](Connection& connection) { ranks_->rebuild(connection); });
  }
}

// Refuses what the submission alone shows to be wrong, then saves in one of two ways: in its own
// transaction, run again after a conflict, or in a shared one led by whichever waiting thread gets
// there first. A refusal comes back in the result; database failures are thrown.
SubmitResult ScoreStore::submit(const Submission& submission, std::int64_t now) {
  // Checks that need nothing from the database come first.
  std::array<std::optional<std::int64_t>, kBoardCount> sent{};
  for (const SubmittedValue& value : submission.values) {
    // Board ids serve as array indexes here and in keep(), so they must stay within 0 to
    // kBoardCount - 1.
    auto& slot = sent[static_cast<std::size_t>(value.board.id)];
    if (slot) {
      return {{}, "board " + std::string(value.board.key) + " is sent twice"};
    }
    if (auto problem = valueProblem(value.board, value.value)) {
      return {{}, std::move(*problem)};
    }
    slot = value.value;
  }
  // A single run cannot be longer than all runs together: a best of 1200 with a total of 1000 is
  // refused, an equal total passes. Nothing is compared when no total was sent.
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
          // A repeated attempt starts with an empty list; otherwise the changes of the rolled-back
          // one would reach the index too.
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
  // The queue holds a pointer to this thread's stack, valid because the loop below is not left
  // until `done` is set.
  waiting_.push_back(&mine);
  // With A committing alone, B and C queue and sleep. When A is finished, whichever wakes first
  // takes both in one group, and the other sleeps on until it finds itself done.
  while (!mine.done) {
    if (groupRunning_) {
      groupDone_.wait(lock);
      continue;
    }
    groupRunning_ = true;
    std::vector<Waiting*> group;
    group.swap(waiting_);
    // Unlocked during the commit so others can queue up for the next group; groupRunning_ keeps
    // them from starting a second one meanwhile.
    lock.unlock();
    commitGroup(group);
    lock.lock();
    // Set under the lock after the results are written, so a thread that sees `done` may read its
    // result or error.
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

// Passes each failure on through the members' `error` and lets none escape: an exception leaving
// here would skip the steps in submit() that set `done` and wake the waiting threads.
void ScoreStore::commitGroup(const std::vector<Waiting*>& group) {
  try {
    std::vector<PlayerChange> changes;
    pool_.run(kPatience, [&](Connection& connection) {
      changes.clear();
      inTransaction(connection, true, [&] {
        // In order of arrival, in one transaction, so a second submission by the same player is
        // measured against the first one's values.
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

// Merges one submission into the held values and needs an open transaction. `kept` reports each
// sent value as it now stands: with 800 held on a best board, 600 leaves 800 and improved false,
// 900 becomes 900 and true. The change joins `changes` once the whole submission has passed.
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
      // Totals may stay equal but not fall; a lower best is no error and merely goes unimproved.
      if (value.board.kind == BoardKind::Total && before && value.value < *before) {
        throw Refused{"the total on board " + std::string(value.board.key) +
                      " cannot go down (held " + std::to_string(*before) + ", sent " +
                      std::to_string(value.value) + ")"};
      }
      // The same comparison as in kKeepValue, made here so that unchanged values cost no write and
      // stay out of the changes for the index.
      const bool improved = !before || value.value > *before;
      if (improved) {
        connection.query(kKeepValue,
                         {submission.playerKey, std::int64_t{value.board.id}, value.value, now});
        change.values.push_back({value.board.id, value.value, now});
      }
      result.kept.push_back({value.board.id, improved ? value.value : *before, improved});
    }
  } catch (const Refused& refused) {
    // Rolling back to a savepoint leaves it in place, hence the release after it. The player's row
    // written above is undone as well.
    connection.executeScript("ROLLBACK TO SAVEPOINT submission");
    connection.executeScript("RELEASE SAVEPOINT submission");
    return {{}, refused.reason};
  }
  connection.executeScript("RELEASE SAVEPOINT submission");
  changes.push_back(std::move(change));
  return result;
}

// Counts a run once. In one transaction it looks for an earlier copy, checks the play time, stores
// the run and its credit, and recomputes the boards from all the player's runs. The early returns
// leave before anything is written.
RunResult ScoreStore::submitRun(const ProvenRun& run, std::int64_t now) {
  RunResult result;
  std::vector<PlayerChange> changes;
  pool_.run(kPatience, [&](Connection& connection) {
    result = {};
    changes.clear();
    inTransaction(connection, true, [&] {
      // The same player sending a run again gets the held values back without a second credit, so
      // a lost answer can be asked for anew.
      if (const auto owner = connection.query(kRunOwner, {run.proofKey}); !owner.empty()) {
        if (owner.front().text(0) != run.playerKey) {
          result.status = RunResult::Status::Refused;
          result.reason = "this run was sent by another player first";
          return;
        }
        result.status = RunResult::Status::AlreadyCounted;
        for (const SqlRow& row : connection.query(kHeldValues, {run.playerKey})) {
          result.kept.push_back({static_cast<int>(row.integer(0)), row.integer(1), false});
        }
        return;
      }
      // Runs of one player follow one another: the play time credited may not exceed the time
      // passed since their first run began.
      const std::int64_t played = framesToMilliseconds(run.frames);
      // A first run counts as begun `played` ago, so it meets the limit exactly and passes.
      std::int64_t firstRunAt = now - played;
      std::int64_t playedBefore = 0;
      if (const auto time = connection.query(kPlayTime, {run.playerKey}); !time.empty()) {
        firstRunAt = time.front().integer(0);
        playedBefore = time.front().integer(1);
      }
      // A first run of 60 s sent at 100 s sets the start to 40 s. One of 30 s sent at 120 s makes
      // 90 s of play in 80 s: too soon, with (90000 - 80000) / 1000 + 1 = 11 s to wait. The added
      // second makes up for the rounding down.
      if (playedBefore + played > now - firstRunAt) {
        result.status = RunResult::Status::TooSoon;
        result.retryAfterSeconds = (playedBefore + played - (now - firstRunAt)) / 1000 + 1;
        result.reason = "more play time than has passed since this player's first run";
        return;
      }
      // The player's row first: the run refers to it.
      Submission derived{run.playerKey, run.name, {}};
      // With no values to compare, this call cannot be refused; it writes the player's row and
      // name.
      SubmitResult named = keep(connection, derived, now, changes);
      connection.query(kStoreRun, {run.proofKey, run.playerKey, now, std::int64_t{run.rules},
                                   std::int64_t{run.difficulty}, std::int64_t{run.secret ? 1 : 0},
                                   run.frames, run.meters, run.fish, run.fishGained, run.jumps,
                                   run.slides, run.attacks, run.shields, run.proof});
      connection.query(kCreditPlayTime, {run.playerKey, firstRunAt, played});
      derived.name.reset();
      // Read after kStoreRun in the same transaction, so the totals include this run.
      derived.values = provenBoardValues(provenTotals(connection, run.playerKey));
      SubmitResult kept = keep(connection, derived, now, changes);
      // keep() has undone only its own savepoint by now; throwing takes the stored run and the
      // credited time back too, so no run stays without its boards.
      if (kept.refusal) {
        throw DatabaseError("the derived boards were refused: " + *kept.refusal);
      }
      result.status = RunResult::Status::Counted;
      result.kept = std::move(kept.kept);
    });
  });
  if (ranks_ != nullptr && result.status == RunResult::Status::Counted) {
    ranks_->apply(changes);
  }
  return result;
}

bool ScoreStore::runKnown(const std::string& proofKey) {
  bool known = false;
  pool_.run(kPatience, [&](Connection& connection) {
    known = !connection.query(kRunOwner, {proofKey}).empty();
  });
  return known;
}

std::optional<TopRun> ScoreStore::topRun(const Board& board,
                                         const std::optional<std::string>& playerKey) {
  if (board.kind != BoardKind::Best) {
    return std::nullopt;
  }
  std::optional<TopRun> found;
  pool_.run(kPatience, [&](Connection& connection) {
    // The id holds both columns: 4 gives difficulty 4 % 3 = 1 and secret 4 / 3 = 1. Renumbering
    // the best boards would break this.
    const std::vector<SqlValue> where =
        playerKey ? std::vector<SqlValue>{std::int64_t{board.id % 3}, std::int64_t{board.id / 3},
                                          *playerKey}
                  : std::vector<SqlValue>{std::int64_t{board.id % 3}, std::int64_t{board.id / 3}};
    const auto rows = connection.query(playerKey ? kPlayerTopRun : kTopRun, where);
    found.reset();
    if (!rows.empty()) {
      found = TopRun{rows.front().text(0), rows.front().integer(1), rows.front().text(2)};
    }
  });
  return found;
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
  // Each board is counted in a transaction of its own here, so a write in between can show on
  // later boards and not on earlier ones.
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
      // The player's own standing is looked up apart from the rows, so it is there even below the
      // first `count`; without a score it stays empty.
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
      // A player without a score here gets the number of players but no rows.
      if (standing.empty()) {
        return;
      }
      const SqlRow& mine = standing.front();
      view.you = Standing{mine.integer(0), mine.integer(1)};
      const std::vector<SqlValue> position{std::int64_t{board.id}, mine.integer(1), mine.integer(2),
                                           playerKey, std::int64_t{count}};
      auto above = toRows(connection.query(kRowsAbove, position), playerKey);
      // The query gives the nearest first so that LIMIT cuts off the far end: for place 10 and a
      // count of 2 it yields 9, 8, turned to 8, 9; then follow 10 itself and 11, 12.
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
