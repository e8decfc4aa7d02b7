/*
 * Speaks RESP to Redis over blocking sockets and keeps idle connections for reuse.
 * RedisClient::pipeline takes an idle connection or opens one, and RedisConnection::pipeline
 * writes the whole batch before it reads one reply per command. Replies are parsed by readReply,
 * which draws on readLine and fill; these share buffer_ and read_, the offset of the first byte
 * not yet consumed. A connection whose exchange threw may stand in the middle of a reply, so it
 * must not be used again.
 */
#include "ranking/service/redis_client.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace ranking {
namespace {

// Checked against the announced length before the body is awaited, so one bulk reply cannot make
// the buffer grow without limit.
constexpr std::size_t kMaxBulk = 64 * 1024 * 1024;

void setTimeouts(int socket, std::chrono::milliseconds timeout) {
  timeval value{};
  // 2500 ms becomes 2 s and 500000 µs. When the time runs out, recv or send fails with an errno,
  // which the callers turn into a RedisError.
  value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value);
}

int openUnix(const std::string& path) {
  sockaddr_un address{};
  // A path exactly as long as sun_path is refused too, because the copy below includes the
  // terminating zero.
  if (path.size() >= sizeof address.sun_path) {
    throw RedisError("the Redis socket path is too long");
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0 ||
      ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved first, as close may overwrite errno before the message is built.
    const int error = errno;
    if (socket >= 0) {
      ::close(socket);
    }
    throw RedisError("cannot reach Redis at " + path + ": " + std::strerror(error));
  }
  return socket;
}

int openTcp(const std::string& address, std::chrono::milliseconds timeout) {
  // The last colon separates the port, so a host that itself contains colons stays whole:
  // "::1:6379" gives "::1" and "6379".
  const auto colon = address.rfind(':');
  if (colon == std::string::npos) {
    throw RedisError("the Redis address must be HOST:PORT or a socket path");
  }
  const std::string host = address.substr(0, colon);
  const std::string port = address.substr(colon + 1);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    throw RedisError("cannot resolve the Redis host " + host);
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  // Addresses are tried in the resolver's order until one connects. The timeout applies to each,
  // so a host with three silent addresses can take three times as long.
  for (const addrinfo* candidate = found; candidate != nullptr; candidate = candidate->ai_next) {
    const int socket =
        ::socket(candidate->ai_family, candidate->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                 candidate->ai_protocol);
    if (socket < 0) {
      continue;
    }
    // Connect with a deadline, then back to blocking with timeouts on each read and write.
    int result = ::connect(socket, candidate->ai_addr, candidate->ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
      pollfd wait{socket, POLLOUT, 0};
      int error = 0;
      socklen_t length = sizeof error;
      // poll also reports a socket whose connection was refused as ready, so SO_ERROR decides
      // whether it really succeeded.
      result = ::poll(&wait, 1, static_cast<int>(timeout.count())) == 1 &&
                       ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                       error == 0
                   ? 0
                   : -1;
    }
    if (result == 0) {
      // Without this, small commands could be held back while earlier data awaits acknowledgement.
      const int one = 1;
      ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      // Reads and writes rely on blocking with a timeout; left non-blocking, a recv with no data
      // yet would fail at once and count as a lost connection.
      const int flags = ::fcntl(socket, F_GETFL);
      ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK);
      return socket;
    }
    ::close(socket);
  }
  throw RedisError("cannot reach Redis at " + address);
}

// GET with the key "ab" becomes *2, $3, GET, $2, ab, each ended by CRLF. Lengths count bytes, so a
// part may hold zeros or line breaks, as binary keys do.
void appendCommand(std::string& out, const RedisCommand& command) {
  out += '*';
  out += std::to_string(command.size());
  out += "\r\n";
  for (const std::string& part : command) {
    out += '$';
    out += std::to_string(part.size());
    out += "\r\n";
    out += part;
    out += "\r\n";
  }
}

std::int64_t parseInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one number in range: an empty text, "12x" or an overflow is refused.
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    throw RedisError("Redis sent a malformed number");
  }
  return value;
}

}  // namespace

std::int64_t RedisReply::asInteger() const {
  if (kind == Kind::Integer) {
    return integer;
  }
  if (kind == Kind::Bulk || kind == Kind::Status) {
    return parseInteger(text);
  }
  throw RedisError(kind == Kind::Error ? "Redis: " + text : "Redis sent no number");
}

RedisConnection::RedisConnection(const std::string& address, std::chrono::milliseconds timeout)
    : socket_(address.starts_with('/') ? openUnix(address) : openTcp(address, timeout)) {
  setTimeouts(socket_, timeout);
}

RedisConnection::~RedisConnection() {
  if (socket_ >= 0) {
    ::close(socket_);
  }
}

std::vector<RedisReply> RedisConnection::pipeline(const std::vector<RedisCommand>& commands) {
  std::string out;
  for (const RedisCommand& command : commands) {
    appendCommand(out, command);
  }
  // send may accept only part of the batch, so the loop goes on from the first unsent byte.
  // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the
  // process.
  for (std::size_t sent = 0; sent < out.size();) {
    const ssize_t wrote = ::send(socket_, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) {
      throw RedisError(std::string("lost the connection to Redis: ") + std::strerror(errno));
    }
    sent += static_cast<std::size_t>(wrote);
  }
  std::vector<RedisReply> replies;
  replies.reserve(commands.size());
  for (std::size_t index = 0; index < commands.size(); ++index) {
    replies.push_back(readReply());
  }
  return replies;
}

RedisReply RedisConnection::command(const RedisCommand& command) {
  return std::move(pipeline({command}).front());
}

void RedisConnection::fill() {
  // The buffer is emptied only once everything in it is consumed; clearing it earlier would lose
  // the start of a reply already received.
  if (read_ > 0 && read_ == buffer_.size()) {
    buffer_.clear();
    read_ = 0;
  }
  char chunk[16384];
  const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
  if (got <= 0) {
    throw RedisError(got == 0 ? "Redis closed the connection"
                              : std::string("no answer from Redis: ") + std::strerror(errno));
  }
  buffer_.append(chunk, static_cast<std::size_t>(got));
}

std::string RedisConnection::readLine() {
  for (;;) {
    // Each pass searches again from read_, so a CRLF split between two receives is still found.
    const auto end = buffer_.find("\r\n", read_);
    if (end != std::string::npos) {
      std::string line = buffer_.substr(read_, end - read_);
      read_ = end + 2;
      return line;
    }
    fill();
  }
}

RedisReply RedisConnection::readReply() {
  const std::string line = readLine();
  if (line.empty()) {
    throw RedisError("Redis sent an empty line");
  }
  RedisReply reply;
  const std::string_view rest = std::string_view(line).substr(1);
  switch (line.front()) {
    case '+':
      reply.kind = RedisReply::Kind::Status;
      reply.text = rest;
      return reply;
    case '-':
      reply.kind = RedisReply::Kind::Error;
      reply.text = rest;
      return reply;
    case ':':
      reply.kind = RedisReply::Kind::Integer;
      reply.integer = parseInteger(rest);
      return reply;
    case '$': {
      const std::int64_t length = parseInteger(rest);
      // A negative length is RESP's null; the reply is still of its default kind, Nil.
      if (length < 0) {
        return reply;
      }
      if (static_cast<std::size_t>(length) > kMaxBulk) {
        throw RedisError("Redis sent an answer too large");
      }
      const auto size = static_cast<std::size_t>(length);
      // A bulk of 5 bytes needs 7 unread ones, counting its closing CRLF. The body is taken by
      // length, since it may contain CRLF itself. fill can reset read_, so the difference is
      // computed anew each time.
      while (buffer_.size() - read_ < size + 2) {
        fill();
      }
      reply.kind = RedisReply::Kind::Bulk;
      reply.text = buffer_.substr(read_, size);
      read_ += size + 2;
      return reply;
    }
    case '*': {
      const std::int64_t count = parseInteger(rest);
      if (count < 0) {
        return reply;
      }
      reply.kind = RedisReply::Kind::Array;
      // Only the reservation is capped, at 65536 elements, so that a huge announced count
      // allocates nothing up front; longer arrays still grow as elements arrive.
      reply.elements.reserve(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
      for (std::int64_t index = 0; index < count; ++index) {
        // Elements may be arrays themselves, hence the recursion. An error among them is stored as
        // an element and does not throw.
        reply.elements.push_back(readReply());
      }
      return reply;
    }
    default:
      throw RedisError("Redis sent something that is not RESP");
  }
}

RedisClient::RedisClient(std::string address, std::chrono::milliseconds timeout)
    : address_(std::move(address)), timeout_(timeout) {}

std::vector<RedisReply> RedisClient::pipeline(const std::vector<RedisCommand>& commands) {
  std::unique_ptr<RedisConnection> connection;
  {
    // The lock covers only the idle list, never connecting or waiting for replies, so threads can
    // talk to Redis at the same time on separate connections.
    const std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      connection = std::move(idle_.back());
      idle_.pop_back();
    }
  }
  // With none idle a new one is opened, so the pool grows to as many connections as were in use at
  // once.
  if (!connection) {
    connection = std::make_unique<RedisConnection>(address_, timeout_);
  }
  // A failed connection is dropped here (its replies may be half read).
  auto replies = connection->pipeline(commands);
  // Reached only when every reply was read, so a connection in the idle list has no leftover reply
  // that the next caller could mistake for its own.
  const std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
  return replies;
}

RedisReply RedisClient::command(const RedisCommand& command) {
  return std::move(pipeline({command}).front());
}

}  // namespace ranking
