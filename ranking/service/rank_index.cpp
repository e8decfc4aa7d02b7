#include "ranking/service/rank_index.h"

namespace ranking {
namespace {

// Pages in the order of the primary key, each starting after the last row of the one before (a
// row-value comparison, which both databases answer from the key's index), so a board of
// millions never sits in memory as one result.
constexpr std::int64_t kPageRows = 20'000;
constexpr const char* kScoresPage =
    "SELECT s.player_key, p.name, s.board, s.value, s.reached_at FROM scores AS s JOIN players AS "
    "p ON p.player_key = s.player_key WHERE (s.player_key, s.board) > ($1, $2) ORDER BY "
    "s.player_key, s.board LIMIT $3";

}  // namespace

std::int64_t readAllScores(Connection& connection,
                           const std::function<void(const std::string& playerKey,
                                                    const std::string& name, BoardValue)>& each) {
  std::string lastKey;
  std::int64_t lastBoard = -1;
  std::int64_t total = 0;
  for (;;) {
    const auto rows = connection.query(kScoresPage, {lastKey, lastBoard, kPageRows});
    for (const SqlRow& row : rows) {
      const BoardValue value{static_cast<int>(row.integer(2)), row.integer(3), row.integer(4)};
      each(row.text(0), row.text(1), value);
    }
    total += static_cast<std::int64_t>(rows.size());
    if (static_cast<std::int64_t>(rows.size()) < kPageRows) {
      return total;
    }
    lastKey = rows.back().text(0);
    lastBoard = rows.back().integer(2);
  }
}

}  // namespace ranking
