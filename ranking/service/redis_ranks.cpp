#include "ranking/service/redis_ranks.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "ranking/player_key.h"
#include "ranking/player_token.h"

namespace ranking {
namespace {

constexpr std::chrono::milliseconds kPatience{10'000};
constexpr std::chrono::seconds kWatchEvery{1};
// The rebuild lock lapses by itself when its holder died; the holder renews it as it goes.
constexpr const char* kLockMilliseconds = "60000";
constexpr std::size_t kPipelinePlayers = 500;

// ARGV: prefix, mode ("top" or "around"), count, the asker's binary key or "", then the boards.
// Per board: {players, the asker's rank (0: none), their value, {name, value, rank, you, ...}};
// nil when the index is not whole.
constexpr const char* kReadScript = R"lua(
local prefix, mode, count, you = ARGV[1], ARGV[2], tonumber(ARGV[3]), ARGV[4]
if redis.call('EXISTS', prefix .. 'ready') == 0 then return false end
local out, keys = {}, {}
-- The asker's members on all the boards asked, in one look-up.
local held = {}
if you ~= '' then
  held = redis.call('HMGET', prefix .. 'p:' .. you, unpack(ARGV, 5))
end
for i = 5, #ARGV do
  local board = ARGV[i]
  local zset = prefix .. 'b:' .. board
  local players = redis.call('ZCARD', zset)
  local mine = held[i - 4] or false
  local youRank, youValue, minePlace = 0, 0, false
  if mine then
    local score = redis.call('ZSCORE', zset, mine)
    if score then
      youRank = redis.call('ZCOUNT', zset, '-inf', '(' .. score) + 1
      youValue = -tonumber(score)
      if mode == 'around' then minePlace = redis.call('ZRANK', zset, mine) end
    end
  end
  local first, last = 0, count - 1
  if mode == 'around' then
    if minePlace then
      first = math.max(0, minePlace - count)
      last = minePlace + count
    else
      first, last = 1, 0
    end
  end
  local rows = {}
  if last >= first then
    local listed = redis.call('ZRANGE', zset, first, last, 'WITHSCORES')
    local rank, previous = 0, nil
    for j = 1, #listed, 2 do
      local member, score = listed[j], listed[j + 1]
      local place = first + (j - 1) / 2
      if previous == nil then
        if first == 0 then rank = 1 else
          rank = redis.call('ZCOUNT', zset, '-inf', '(' .. score) + 1
        end
      elseif score ~= previous then
        rank = place + 1
      end
      previous = score
      local key = string.sub(member, 9)
      keys[#keys + 1] = key
      rows[#rows + 1] = ''
      rows[#rows + 1] = -tonumber(score)
      rows[#rows + 1] = rank
      rows[#rows + 1] = (key == you) and 1 or 0
    end
  end
  out[#out + 1] = {players, youRank, youValue, rows}
end
-- Every listed player's name in one look-up, filled in where each row left room for it.
if #keys > 0 then
  local names = redis.call('HMGET', prefix .. 'names', unpack(keys))
  local at = 1
  for _, board in ipairs(out) do
    local rows = board[4]
    for j = 1, #rows, 4 do
      rows[j] = names[at] or ''
      at = at + 1
    end
  end
end
return out
)lua";

// KEYS[1]: the player's hash (the member held on each board). ARGV: prefix, name, renamed
// ("1"/"0"), the binary key, then board, value, member for each board whose value rose. A value
// only replaces a lower one. Names live in one hash of all players, so that a read looks up all
// its rows' names at once.
constexpr const char* kApplyScript = R"lua(
local hash, prefix, name, renamed, key = KEYS[1], ARGV[1], ARGV[2], ARGV[3], ARGV[4]
if renamed == '1' or redis.call('HEXISTS', prefix .. 'names', key) == 0 then
  redis.call('HSET', prefix .. 'names', key, name)
end
for i = 5, #ARGV, 3 do
  local board, value, member = ARGV[i], tonumber(ARGV[i + 1]), ARGV[i + 2]
  local zset = prefix .. 'b:' .. board
  local held = redis.call('HGET', hash, board)
  local better = true
  if held then
    local score = redis.call('ZSCORE', zset, held)
    if score and -tonumber(score) >= value then
      better = false
    elseif score then
      redis.call('ZREM', zset, held)
    end
  end
  if better then
    redis.call('ZADD', zset, -value, member)
    redis.call('HSET', hash, board, member)
  end
end
return 1
)lua";

// KEYS[1]: the player's hash; ARGV: prefix, the binary key.
constexpr const char* kForgetScript = R"lua(
for board = 0, 8 do
  local held = redis.call('HGET', KEYS[1], tostring(board))
  if held then redis.call('ZREM', ARGV[1] .. 'b:' .. board, held) end
end
redis.call('HDEL', ARGV[1] .. 'names', ARGV[2])
return redis.call('DEL', KEYS[1])
)lua";

std::string binaryKey(const std::string& playerKey) {
  const auto bytes = keyBytes(playerKey);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// The sorted set's member: the moment (big-endian, so bytes sort as numbers) then the key.
std::string member(std::int64_t reachedAt, const std::string& binary) {
  std::string result(8, '\0');
  auto moment = static_cast<std::uint64_t>(reachedAt);
  for (int index = 7; index >= 0; --index) {
    result[static_cast<std::size_t>(index)] = static_cast<char>(moment & 0xff);
    moment >>= 8;
  }
  return result + binary;
}

std::vector<std::string> applyArguments(const std::string& prefix, const PlayerChange& change,
                                        const std::string& binary) {
  std::vector<std::string> arguments{prefix, change.name, change.renamed ? "1" : "0", binary};
  for (const BoardValue& value : change.values) {
    arguments.push_back(std::to_string(value.board));
    arguments.push_back(std::to_string(value.value));
    arguments.push_back(member(value.reachedAt, binary));
  }
  return arguments;
}

}  // namespace

RedisRanks::RedisRanks(RedisClient& redis, ConnectionPool& pool, std::string prefix)
    : redis_(redis),
      pool_(pool),
      prefix_(std::move(prefix)),
      readScript_(kReadScript),
      applyScript_(kApplyScript),
      forgetScript_(kForgetScript) {}

RedisRanks::~RedisRanks() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (watcher_.joinable()) {
    watcher_.join();
  }
}

std::string RedisRanks::serverId() {
  const RedisReply info = redis_.command({"INFO", "server"});
  constexpr std::string_view kField = "run_id:";
  const auto at = info.text.find(kField);
  if (info.kind != RedisReply::Kind::Bulk || at == std::string::npos) {
    throw RedisError("Redis did not tell its run_id");
  }
  const auto end = info.text.find_first_of("\r\n", at);
  return info.text.substr(at + kField.size(), end - at - kField.size());
}

bool RedisRanks::built() {
  const RedisReply ready = redis_.command({"GET", prefix_ + "ready"});
  return !ready.isNil() && ready.text == serverId();
}

void RedisRanks::start(Connection& connection) {
  try {
    if (built()) {
      ready_ = true;
    } else if (!rebuildUnderLock(connection)) {
      std::fprintf(stderr, "ranking: another process is building the ranks in Redis\n");
    }
  } catch (const RedisError& error) {
    std::fprintf(stderr, "ranking: %s; ranks are counted in the database until Redis is back\n",
                 error.what());
  }
  watcher_ = std::thread([this] { watch(); });
}

void RedisRanks::rebuild(Connection& connection) {
  // One command that an operator runs: waits for a rebuild under way elsewhere, then does its own.
  while (!rebuildUnderLock(connection)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

bool RedisRanks::rebuildUnderLock(Connection& connection) {
  const std::string lock = prefix_ + "lock";
  const std::string holder =
      std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()) + "-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  if (redis_.command({"SET", lock, holder, "NX", "PX", kLockMilliseconds}).isNil()) {
    return false;
  }
  ready_ = false;
  const auto started = std::chrono::steady_clock::now();
  const std::string id = serverId();
  // Readers count in the store from here until the index is whole again.
  redis_.command({"DEL", prefix_ + "ready"});
  std::string cursor = "0";
  do {
    RedisReply scan = redis_.command({"SCAN", cursor, "MATCH", prefix_ + "*", "COUNT", "1000"});
    if (scan.kind != RedisReply::Kind::Array || scan.elements.size() != 2) {
      throw RedisError("Redis answered SCAN with something else");
    }
    cursor = scan.elements[0].text;
    RedisCommand unlink{"UNLINK"};
    for (const RedisReply& key : scan.elements[1].elements) {
      if (key.text != lock) {
        unlink.push_back(key.text);
      }
    }
    if (unlink.size() > 1) {
      redis_.command(unlink);
    }
  } while (cursor != "0");

  // Each player's rows arrive together (ordered by key); every player is one run of the script
  // that a committed change runs, in pipelines of kPipelinePlayers.
  applyScript_.load(redis_);
  std::vector<RedisCommand> batch;
  std::size_t players = 0;
  PlayerChange current{{}, {}, true, {}};
  const auto addCurrent = [&] {
    const std::string binary = binaryKey(current.playerKey);
    if (!binary.empty()) {
      batch.push_back(applyScript_.command({prefix_ + "p:" + binary},
                                           applyArguments(prefix_, current, binary)));
      ++players;
    }
  };
  const auto send = [&] {
    for (const RedisReply& reply : redis_.pipeline(batch)) {
      if (reply.kind == RedisReply::Kind::Error) {
        throw RedisError("Redis: " + reply.text);
      }
    }
    batch.clear();
    redis_.command({"PEXPIRE", lock, kLockMilliseconds});
  };
  readAllScores(connection,
                [&](const std::string& playerKey, const std::string& name, BoardValue value) {
                  if (playerKey != current.playerKey) {
                    if (!current.playerKey.empty()) {
                      addCurrent();
                    }
                    if (batch.size() >= kPipelinePlayers) {
                      send();
                    }
                    current = PlayerChange{playerKey, name, true, {}};
                  }
                  current.values.push_back(value);
                });
  if (!current.playerKey.empty()) {
    addCurrent();
  }
  send();
  redis_.command({"SET", prefix_ + "ready", id});
  redis_.command({"DEL", lock});
  ready_ = true;
  std::fprintf(stderr, "ranking: ranks of %zu players built in Redis in %.1f s\n", players,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  return true;
}

void RedisRanks::watch() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    wake_.wait_for(lock, kWatchEvery);
    if (stopping_) {
      return;
    }
    lock.unlock();
    try {
      const bool wanted = rebuildWanted_.exchange(false);
      if (wanted || !built()) {
        ready_ = false;
        bool done = false;
        pool_.run(kPatience, [&](Connection& connection) { done = rebuildUnderLock(connection); });
        // Another process is at it; a change this one missed may be older than its reading.
        if (!done && wanted) {
          rebuildWanted_ = true;
        }
      } else {
        ready_ = true;
      }
    } catch (const std::exception& error) {
      // Redis or the store away: reads count in the store meanwhile; try again next round.
      if (ready_.exchange(false)) {
        std::fprintf(stderr, "ranking: ranks from the database for now: %s\n", error.what());
      }
      rebuildWanted_ = true;
    }
    lock.lock();
  }
}

std::optional<std::vector<BoardView>> RedisRanks::read(
    std::string_view mode, std::span<const Board> boards, int count,
    const std::optional<std::string>& playerKey) {
  if (!ready_) {
    return std::nullopt;
  }
  const std::string you = playerKey ? binaryKey(*playerKey) : std::string();
  std::vector<std::string> arguments{prefix_, std::string(mode), std::to_string(count), you};
  for (const Board& board : boards) {
    arguments.push_back(std::to_string(board.id));
  }
  RedisReply reply;
  try {
    reply = readScript_.run(redis_, {}, arguments);
  } catch (const RedisError& error) {
    if (ready_.exchange(false)) {
      std::fprintf(stderr, "ranking: ranks from the database for now: %s\n", error.what());
    }
    return std::nullopt;
  }
  if (reply.kind != RedisReply::Kind::Array || reply.elements.size() != boards.size()) {
    // Nil: the index lost its data; the watcher rebuilds it.
    ready_ = false;
    return std::nullopt;
  }
  std::vector<BoardView> views;
  for (std::size_t index = 0; index < boards.size(); ++index) {
    const RedisReply& board = reply.elements[index];
    if (board.elements.size() != 4) {
      return std::nullopt;
    }
    BoardView view{boards[index], board.elements[0].asInteger(), {}, std::nullopt};
    if (const std::int64_t rank = board.elements[1].asInteger(); rank > 0) {
      view.you = Standing{rank, board.elements[2].asInteger()};
    }
    const auto& rows = board.elements[3].elements;
    for (std::size_t row = 0; row + 3 < rows.size(); row += 4) {
      view.rows.push_back({rows[row + 2].asInteger(), rows[row].text, rows[row + 1].asInteger(),
                           rows[row + 3].asInteger() == 1});
    }
    views.push_back(std::move(view));
  }
  return views;
}

std::optional<std::vector<BoardView>> RedisRanks::top(std::span<const Board> boards, int count,
                                                      const std::optional<std::string>& playerKey) {
  return read("top", boards, count, playerKey);
}

std::optional<BoardView> RedisRanks::around(const Board& board, int count,
                                            const std::string& playerKey) {
  auto views = read("around", std::span(&board, 1), count, playerKey);
  if (!views) {
    return std::nullopt;
  }
  return std::move(views->front());
}

void RedisRanks::apply(const std::vector<PlayerChange>& changes) {
  if (!ready_ && rebuildWanted_) {
    // Redis failed a moment ago and this process rebuilds the index once it answers, from a
    // store that holds these changes: no request waits on Redis meanwhile.
    return;
  }
  std::vector<RedisScript::Call> calls;
  for (const PlayerChange& change : changes) {
    const std::string binary = binaryKey(change.playerKey);
    if (!binary.empty()) {
      calls.push_back({{prefix_ + "p:" + binary}, applyArguments(prefix_, change, binary)});
    }
  }
  try {
    applyScript_.runAll(redis_, calls);
  } catch (const RedisError& error) {
    missed("a change", error);
  }
}

void RedisRanks::forget(const std::string& playerKey) {
  const std::string binary = binaryKey(playerKey);
  try {
    forgetScript_.run(redis_, {prefix_ + "p:" + binary}, {prefix_, binary});
  } catch (const RedisError& error) {
    missed("a deletion", error);
  }
}

void RedisRanks::missed(const char* what, const RedisError& error) {
  // Committed in the store but not in the index: it is rebuilt (for every process) once Redis
  // answers again.
  std::fprintf(stderr, "ranking: %s missed the ranks in Redis (%s); rebuilding them\n", what,
               error.what());
  ready_ = false;
  rebuildWanted_ = true;
  wake_.notify_all();
}

}  // namespace ranking
