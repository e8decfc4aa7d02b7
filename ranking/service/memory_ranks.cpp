/*
 * Keeps every board's standings in memory and answers rank questions from them. players_ has one
 * slot per player, byKey_ maps a key to its slot, and a board's row carries only a value, a time
 * and the slot's number, so names and keys are looked up through the slot. rebuild fills all of
 * this from the database, apply and forget keep slots and rows in step, and top and around read
 * them through view. The private helpers take no lock: mutex_ must already be held, or the object
 * be local.
 */
#include "ranking/service/memory_ranks.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "ranking/player_key.h"

namespace ranking {

std::size_t MemoryRanks::KeyHash::operator()(const Key& key) const {
  // The key is a SHA-256: any 8 of its bytes are already well spread.
  std::size_t hash = 0;
  std::memcpy(&hash, key.data(), sizeof hash);
  return hash;
}

// Rows are found by this order as well as sorted by it, so a slot's key must not change while any
// board still has a row for that slot. The key as last tie-break keeps two players' rows distinct,
// as the blocks require.
bool MemoryRanks::StandingOrder::operator()(const Entry& left, const Entry& right) const {
  if (left.value != right.value) {
    return left.value > right.value;
  }
  if (left.reachedAt != right.reachedAt) {
    return left.reachedAt < right.reachedAt;
  }
  return (*players)[left.player].key < (*players)[right.player].key;
}

MemoryRanks::MemoryRanks() {
  for (Rows& rows : boards_) {
    // The order points at the vector object, not at its elements, so it stays valid when players_
    // grows.
    rows = Rows(StandingOrder{&players_});
  }
}

// Returns the key's slot, creating one if needed. A new slot may reallocate players_, so
// references into it must be taken after this call. Slots given back by forget are used before the
// vector grows.
std::uint32_t MemoryRanks::playerFor(const Key& key) {
  if (const auto known = byKey_.find(key); known != byKey_.end()) {
    return known->second;
  }
  std::uint32_t index = 0;
  if (!freePlayers_.empty()) {
    index = freePlayers_.back();
    freePlayers_.pop_back();
    players_[index] = Player{};
  } else {
    index = static_cast<std::uint32_t>(players_.size());
    players_.emplace_back();
  }
  players_[index].key = key;
  byKey_.emplace(key, index);
  return index;
}

std::optional<std::uint32_t> MemoryRanks::find(const std::string& playerKey) const {
  const auto key = keyBytes(playerKey);
  if (!key) {
    return std::nullopt;
  }
  const auto known = byKey_.find(*key);
  return known == byKey_.end() ? std::nullopt : std::optional(known->second);
}

void MemoryRanks::rebuild(Connection& connection) {
  // Built aside and swapped in, so readers see the old index until the new one is whole.
  MemoryRanks fresh;
  std::array<std::vector<Entry>, kBoardCount> sorted;
  readAllScores(connection, [&](const std::string& playerKey, const std::string& name,
                                BoardValue value) {
    const auto key = keyBytes(playerKey);
    // Rows with an unreadable key or a board outside 0 to kBoardCount - 1 are left out; the check
    // must precede the array indexing below.
    if (!key || value.board < 0 || value.board >= kBoardCount) {
      return;
    }
    const std::uint32_t index = fresh.playerFor(*key);
    Player& player = fresh.players_[index];
    player.name = name;
    player.live = true;
    player.value[static_cast<std::size_t>(value.board)] = value.value;
    player.reachedAt[static_cast<std::size_t>(value.board)] = value.reachedAt;
    sorted[static_cast<std::size_t>(value.board)].push_back({value.value, value.reachedAt, index});
  });
  const std::unique_lock lock(mutex_);
  players_ = std::move(fresh.players_);
  // The old free numbers refer to slots of the replaced vector, and a fresh build has none to
  // spare.
  freePlayers_.clear();
  byKey_ = std::move(fresh.byKey_);
  // Sorting reads keys through this pointer to settle ties, so it has to wait until the new
  // players are in players_.
  const StandingOrder order{&players_};
  for (std::size_t board = 0; board < boards_.size(); ++board) {
    std::sort(sorted[board].begin(), sorted[board].end(), order);
    boards_[board] = Rows(order);
    boards_[board].assign(std::move(sorted[board]));
  }
}

// Ranks skip after ties: values 90, 80, 80, 70 rank 1, 2, 2, 4.
BoardView MemoryRanks::view(const Board& board, std::size_t first, std::size_t count,
                            std::optional<std::uint32_t> you) const {
  const Rows& rows = boards_[static_cast<std::size_t>(board.id)];
  BoardView result{board, static_cast<std::int64_t>(rows.size()), {}, std::nullopt};
  // A rank counts the values strictly above: equal values share the first one's rank.
  const auto rankOf = [&rows](std::int64_t value) {
    return static_cast<std::int64_t>(
               rows.countWhile([value](const Entry& entry) { return entry.value > value; })) +
           1;
  };
  std::int64_t rank = 0;
  std::int64_t previous = 0;
  std::size_t place = first;
  for (const Entry& entry : rows.range(first, count)) {
    // The first row may sit inside a tie that began earlier, so its rank is counted. After that, a
    // changed value means all rows before it are higher, so its rank is its place plus one. With
    // the values above and first = 2, 80 counts one higher value and gets 2, then 70 at place 3
    // gets 4.
    if (place == first || entry.value != previous) {
      rank = place == first ? rankOf(entry.value) : static_cast<std::int64_t>(place) + 1;
    }
    previous = entry.value;
    ++place;
    result.rows.push_back({rank, players_[entry.player].name, entry.value, you == entry.player});
  }
  if (you) {
    const std::int64_t value = players_[*you].value[static_cast<std::size_t>(board.id)];
    if (value > 0) {
      result.you = Standing{rankOf(value), value};
    }
  }
  return result;
}

std::optional<std::vector<BoardView>> MemoryRanks::top(
    std::span<const Board> boards, int count, const std::optional<std::string>& playerKey) {
  // One shared lock spans all the boards, so the views show the same state. An unknown player
  // still gets the rows, without a standing of their own.
  const std::shared_lock lock(mutex_);
  const auto you = playerKey ? find(*playerKey) : std::nullopt;
  std::vector<BoardView> views;
  views.reserve(boards.size());
  for (const Board& board : boards) {
    views.push_back(view(board, 0, static_cast<std::size_t>(std::max(count, 0)), you));
  }
  return views;
}

std::optional<BoardView> MemoryRanks::around(const Board& board, int count,
                                             const std::string& playerKey) {
  const std::shared_lock lock(mutex_);
  const auto you = find(playerKey);
  const Rows& rows = boards_[static_cast<std::size_t>(board.id)];
  const std::size_t index = static_cast<std::size_t>(board.id);
  // A player with no value here gets the board's size and no rows; nullopt is kept for a held
  // value whose row cannot be found.
  if (!you || players_[*you].value[index] == 0) {
    return BoardView{board, static_cast<std::int64_t>(rows.size()), {}, std::nullopt};
  }
  const Player& player = players_[*you];
  const auto place = rows.position({player.value[index], player.reachedAt[index], *you});
  if (!place) {
    return std::nullopt;
  }
  const auto reach = static_cast<std::size_t>(std::max(count, 0));
  // The subtraction is guarded because the types are unsigned. With count 5, place 10 gives first
  // 5 and 11 rows (places 5 to 15), while place 2 gives first 0 and 8 rows (places 0 to 7); range
  // cuts off whatever runs past the end.
  const std::size_t first = *place > reach ? *place - reach : 0;
  return view(board, first, *place - first + 1 + reach, you);
}

void MemoryRanks::apply(const std::vector<PlayerChange>& changes) {
  const std::unique_lock lock(mutex_);
  for (const PlayerChange& change : changes) {
    const auto key = keyBytes(change.playerKey);
    if (!key) {
      continue;
    }
    const std::uint32_t index = playerFor(*key);
    Player& player = players_[index];
    // A slot not yet live has no name, so it takes the one given even when the change is no
    // rename.
    if (change.renamed || !player.live) {
      player.name = change.name;
    }
    player.live = true;
    for (const BoardValue& value : change.values) {
      if (value.board < 0 || value.board >= kBoardCount) {
        continue;
      }
      const auto board = static_cast<std::size_t>(value.board);
      // Only a higher value counts, so applying the same change twice does nothing and an equal
      // value keeps its earlier time.
      if (player.value[board] >= value.value) {
        continue;
      }
      if (player.value[board] > 0) {
        // The old row is found by its old value and time, so it must go before the two are
        // overwritten.
        boards_[board].erase({player.value[board], player.reachedAt[board], index});
      }
      player.value[board] = value.value;
      player.reachedAt[board] = value.reachedAt;
      boards_[board].insert({value.value, value.reachedAt, index});
    }
  }
}

void MemoryRanks::forget(const std::string& playerKey) {
  const std::unique_lock lock(mutex_);
  const auto index = find(playerKey);
  if (!index) {
    return;
  }
  Player& player = players_[*index];
  // The rows go first, because erasing one compares keys through the slot. Clearing the slot
  // earlier would break that search, and byKey_ also needs the key to drop its entry.
  for (std::size_t board = 0; board < boards_.size(); ++board) {
    if (player.value[board] > 0) {
      boards_[board].erase({player.value[board], player.reachedAt[board], *index});
    }
  }
  byKey_.erase(player.key);
  player = Player{};
  freePlayers_.push_back(*index);
}

}  // namespace ranking
