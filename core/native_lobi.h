// The online ranking, reached only through static methods of the host activity: nine boards.
// Each call returns at once; a host that lacks the method does nothing.
#pragma once

namespace pawsprint {

class CustomUserDefault;

class NativeLobi {
 public:
  /// Boards: 0-2 best distance Easy/Normal/Hard, 3-5 the secret variants, 6 total distance,
  /// 7 trophy points, 8 total fish.
  static constexpr int kBoardCount = 9;

  static void initLobi();
  static void showRankingLobi();
  /// Sends `value` to `board`.
  static void sendRankingLobi(int board, int value);
  /// Sends each of the player's nine board values that is not 0, board by board.
  static void sendPlayerBoards(const CustomUserDefault& player);
};

}  // namespace pawsprint
