// The boards kept in a database: a player's submission checked against what they already hold and
// kept where it beats it, and the boards read back with ranks. Equal values rank equal; among them
// whoever reached the value first is listed first.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ranking/boards.h"
#include "ranking/service/board_view.h"
#include "ranking/service/database.h"
#include "ranking/service/rank_index.h"

namespace ranking {

struct SubmittedValue {
  Board board;
  std::int64_t value;
};

struct Submission {
  /// The SHA-256 key of the player's secret.
  std::string playerKey;
  /// A new display name, already checked; nothing keeps the one held (or gives a default one).
  std::optional<std::string> name;
  std::vector<SubmittedValue> values;
};

/// What a board holds for the player after a submission.
struct Kept {
  int board;
  std::int64_t value;
  /// True when the submitted value beat the one held and replaced it.
  bool improved;
};

struct SubmitResult {
  std::vector<Kept> kept;
  /// Set when the submission was refused whole (nothing of it kept): why.
  std::optional<std::string> refusal;
};

/// A run the verifier played again to its claimed outcome, and who sent it.
struct ProvenRun {
  std::string playerKey;
  std::optional<std::string> name;
  /// The SHA-256 (hex) of what makes the run (rules, seed, difficulty, variant, skill powers):
  /// the same run counts once whoever sends it.
  std::string proofKey;
  std::string proof;
  int rules = 0;
  int difficulty = 0;
  bool secret = false;
  std::int64_t frames = 0;
  std::int64_t meters = 0;
  std::int64_t fish = 0;
  std::int64_t fishGained = 0;
  std::int64_t jumps = 0;
  std::int64_t slides = 0;
  std::int64_t attacks = 0;
  std::int64_t shields = 0;
};

struct RunResult {
  enum class Status {
    Counted,         // stored, the boards derived anew
    AlreadyCounted,  // this player sent this run before: nothing changes
    Refused,         // another player sent this run first
    TooSoon,         // more play time than has passed since the player's first run
  };
  Status status = Status::Refused;
  std::vector<Kept> kept;
  std::string reason;
  /// TooSoon: seconds until the run fits.
  std::int64_t retryAfterSeconds = 0;
};

/// The proven runs a board's top shows, for watching them.
struct TopRun {
  std::string name;
  std::int64_t meters = 0;
  std::string proof;
};

class ScoreStore {
 public:
  /// Applies the built-in migrations through one of `pool`'s connections. With `ranks`, reads
  /// come from that index (built from the database here) and every committed change goes to it.
  explicit ScoreStore(ConnectionPool& pool, RankIndex* ranks = nullptr);

  /// Checks and keeps `submission` at `nowMilliseconds` (Unix time). Throws DatabaseError.
  SubmitResult submit(const Submission& submission, std::int64_t nowMilliseconds);

  /// The first `count` rows of `board`; with `playerKey`, that player's standing too.
  BoardView top(const Board& board, int count, const std::optional<std::string>& playerKey);

  /// Up to `count` rows either side of the player `playerKey` on `board`, the player's row
  /// between them; no rows when the player holds no value there.
  BoardView around(const Board& board, int count, const std::string& playerKey);

  /// top() of every board, in board order.
  std::vector<BoardView> standings(int count, const std::optional<std::string>& playerKey);

  /// Stores `run` and derives the player's nine board values from all their proven runs, in one
  /// transaction; the values change through keep() like any other. Throws DatabaseError.
  RunResult submitRun(const ProvenRun& run, std::int64_t nowMilliseconds);

  /// Whether a run of proof key `proofKey` is stored already (by anyone).
  bool runKnown(const std::string& proofKey);

  /// The best proven run of best-distance board `board` (0-5), and with `playerKey` that
  /// player's best there: nothing where there is none.
  std::optional<TopRun> topRun(const Board& board, const std::optional<std::string>& playerKey);

  /// Rebuilds the rank index from the database (nothing without one).
  void rebuildRanks();

  /// Deletes everything kept of the player (their values and name); false when nothing was.
  /// Every table that keeps something of a player is emptied of it here.
  bool deletePlayer(const std::string& playerKey);

  /// True when the database answers a query now (readiness).
  bool databaseAnswers();
  /// True while reads come from the rank index; its kind ("memory", "redis").
  bool ranksAnswering() const { return ranks_ != nullptr && ranks_->answering(); }
  std::string ranksKind() const { return ranks_ != nullptr ? std::string(ranks_->kind()) : ""; }

 private:
  struct Waiting {
    const Submission* submission;
    std::int64_t now;
    SubmitResult result;
    std::exception_ptr error;
    bool done;
    std::vector<PlayerChange> changes;
  };

  /// Keeps one submission inside the open transaction of `connection`; what it changed is added
  /// to `changes`, for the rank index once the transaction is committed. Every change of a
  /// player's board values goes through here.
  SubmitResult keep(Connection& connection, const Submission& submission, std::int64_t now,
                    std::vector<PlayerChange>& changes);
  BoardView countedTop(const Board& board, int count, const std::optional<std::string>& playerKey);
  BoardView countedAround(const Board& board, int count, const std::string& playerKey);
  void commitGroup(const std::vector<Waiting*>& group);

  ConnectionPool& pool_;
  RankIndex* ranks_;
  // A database of one writer (SQLite) commits waiting submissions in groups: writers queue here
  // instead of spinning on its lock, and one disk sync serves the whole group.
  const bool grouped_;
  std::mutex groupMutex_;
  std::condition_variable groupDone_;
  std::vector<Waiting*> waiting_;
  bool groupRunning_ = false;
};

}  // namespace ranking
