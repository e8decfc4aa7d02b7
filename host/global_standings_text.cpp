/*
 * Prints the ranking tables to a stream. printBoards writes the local boards first and then, if
 * there is an online ranking, passes its latest standings to printGlobalStandings.
 */
#include "host/global_standings_text.h"

#include <iomanip>

namespace host {

void printGlobalStandings(std::ostream& out, const ranking::GlobalStandings& standings) {
  out << "Online ranking\n";
  for (const ranking::GlobalBoard& board : standings) {
    // setw holds for one item, while left and right stay set until changed, so each padded column
    // names its own alignment.
    out << "  " << board.board << "  " << std::left << std::setw(32)
        << RankingBoards::boardName(board.board);
    if (board.yourRank) {
      out << "you: #" << *board.yourRank << " of " << board.players << " (" << *board.yourValue
          << ")\n";
    } else {
      out << board.players << " players\n";
    }
    for (const ranking::GlobalRow& row : board.rows) {
      // Names were checked when the answer was read: letters, digits and a few marks only.
      out << "       " << std::right << std::setw(4) << row.rank << ". " << std::left
          << std::setw(18) << row.name << std::right << std::setw(11) << row.value
          << (row.you ? "  <- you" : "") << "\n";
    }
  }
}

void printBoards(std::ostream& out, const RankingBoards& boards,
                 const ranking::GlobalRanking* online) {
  boards.print(out);
  if (online == nullptr) {
    return;
  }
  // An online ranking without standings is not the same as a null one: it prints a line saying so.
  if (const auto standings = online->standings()) {
    printGlobalStandings(out, *standings);
  } else {
    out << "Online ranking: not reached yet\n";
  }
}

}  // namespace host
