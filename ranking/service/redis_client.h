// A small Redis client: RESP over a TCP or Unix socket, one command or a pipeline at a time, and a
// few connections shared by the request threads. Whatever goes wrong on the wire (refused,
// timed out, closed) is a RedisError and the connection is replaced at the next use.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ranking {

class RedisError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RedisReply {
  enum class Kind { Status, Error, Integer, Bulk, Nil, Array };
  Kind kind = Kind::Nil;
  /// Status, error or bulk text.
  std::string text;
  std::int64_t integer = 0;
  std::vector<RedisReply> elements;

  bool isNil() const { return kind == Kind::Nil; }
  /// The integer of an integer reply, or of a bulk reply that holds one; throws RedisError.
  std::int64_t asInteger() const;
};

using RedisCommand = std::vector<std::string>;

class RedisConnection {
 public:
  /// `address` is HOST:PORT or the path of a Unix socket (starting with '/').
  RedisConnection(const std::string& address, std::chrono::milliseconds timeout);
  ~RedisConnection();
  RedisConnection(const RedisConnection&) = delete;
  RedisConnection& operator=(const RedisConnection&) = delete;

  /// Sends all `commands` at once and reads their replies in order. A reply that is an error
  /// comes back as one (Kind::Error); only a failure of the connection throws.
  std::vector<RedisReply> pipeline(const std::vector<RedisCommand>& commands);
  RedisReply command(const RedisCommand& command);

 private:
  RedisReply readReply();
  std::string readLine();
  void fill();

  int socket_ = -1;
  std::string buffer_;
  std::size_t read_ = 0;
};

/// The connections to one Redis server, opened when first needed.
class RedisClient {
 public:
  explicit RedisClient(std::string address,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

  const std::string& address() const { return address_; }

  /// As RedisConnection::pipeline, on a connection of the pool; a connection that failed is
  /// closed, so the next call opens a fresh one.
  std::vector<RedisReply> pipeline(const std::vector<RedisCommand>& commands);
  RedisReply command(const RedisCommand& command);

 private:
  std::string address_;
  std::chrono::milliseconds timeout_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<RedisConnection>> idle_;
};

}  // namespace ranking
