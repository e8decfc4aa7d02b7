/*
 * Runs one Lua script by its hash, singly or in a pipeline. The first run loads the source and
 * remembers the hash Redis returns; later runs send just that hash, and a NOSCRIPT reply leads to
 * one reload and one more try. The mutex guards the stored hash, which load() writes and sha()
 * copies.
 */
#include "ranking/service/redis_script.h"

namespace ranking {

void RedisScript::load(RedisClient& redis) {
  const RedisReply reply = redis.command({"SCRIPT", "LOAD", source_});
  if (reply.kind != RedisReply::Kind::Bulk) {
    throw RedisError("Redis did not take a script: " + reply.text);
  }
  const std::lock_guard lock(mutex_);
  sha_ = reply.text;
}

std::string RedisScript::sha() {
  const std::lock_guard lock(mutex_);
  return sha_;
}

RedisCommand RedisScript::command(const std::vector<std::string>& keys,
                                  const std::vector<std::string>& arguments) {
  // The key count tells Redis where the keys end and the arguments begin: two keys and one
  // argument give EVALSHA, hash, 2, key, key, argument.
  RedisCommand command{"EVALSHA", sha(), std::to_string(keys.size())};
  command.insert(command.end(), keys.begin(), keys.end());
  command.insert(command.end(), arguments.begin(), arguments.end());
  return command;
}

RedisReply RedisScript::run(RedisClient& redis, const std::vector<std::string>& keys,
                            const std::vector<std::string>& arguments) {
  if (sha().empty()) {
    load(redis);
  }
  RedisReply reply = redis.command(command(keys, arguments));
  if (reply.kind == RedisReply::Kind::Error && reply.text.starts_with("NOSCRIPT")) {
    load(redis);
    reply = redis.command(command(keys, arguments));
  }
  if (reply.kind == RedisReply::Kind::Error) {
    throw RedisError("Redis: " + reply.text);
  }
  return reply;
}

void RedisScript::runAll(RedisClient& redis, const std::vector<Call>& calls) {
  if (calls.empty()) {
    return;
  }
  if (sha().empty()) {
    load(redis);
  }
  for (int attempt = 0;; ++attempt) {
    std::vector<RedisCommand> commands;
    commands.reserve(calls.size());
    for (const Call& call : calls) {
      commands.push_back(command(call.keys, call.arguments));
    }
    bool forgotten = false;
    for (const RedisReply& reply : redis.pipeline(commands)) {
      if (reply.kind == RedisReply::Kind::Error) {
        // Another error, or NOSCRIPT again after the reload, ends the call, so the loop makes two
        // attempts at most.
        if (!reply.text.starts_with("NOSCRIPT") || attempt > 0) {
          throw RedisError("Redis: " + reply.text);
        }
        forgotten = true;
      }
    }
    if (!forgotten) {
      return;
    }
    // The script only ever raises values: running the calls again does no harm.
    load(redis);
  }
}

}  // namespace ranking
