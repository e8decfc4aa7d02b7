/*
 * Copies each local board into the panel row with the same index; a board without a best still
 * gets its numbered row, with no value.
 */
#include "host/ranking_panel_feed.h"

namespace host {

pawsprint::LocalRanking localRanking(const RankingBoards& boards) {
  pawsprint::LocalRanking rows{};
  for (int board = 0; board < RankingBoards::kBoardCount; ++board) {
    const BoardRecord record = boards.record(board);
    pawsprint::RankingRow& row = rows[static_cast<std::size_t>(board)];
    row.board = board;
    row.value = record.best;
    row.date = record.date;
    row.previous = record.previous;
  }
  return rows;
}

}  // namespace host
