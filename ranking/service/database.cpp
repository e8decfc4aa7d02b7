/*
 * Shares a set of connections among request threads and repeats work once when a connection is
 * lost. lease hands out an idle connection or opens one in place of a lost one, the Lease gives it
 * back when it ends, and giveBack sorts it by its health. mutex_ guards idle_ and missing_: with
 * the leased connections and those being opened, they add up to the pool's size.
 */
#include "ranking/service/database.h"

#include <charconv>

namespace ranking {

std::int64_t SqlRow::integer(std::size_t column) const {
  const std::string& value = text(column);
  std::int64_t number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  // The whole text must be a number: "12x" stops early and throws, and so does a NULL, which is
  // read as empty text.
  if (error != std::errc{} || stop != end || value.empty()) {
    throw DatabaseError("column " + std::to_string(column) + " holds no integer");
  }
  return number;
}

ConnectionPool::ConnectionPool(Database& database, int size) : database_(database) {
  for (int index = 0; index < size; ++index) {
    idle_.push_back(database.connect());
  }
}

ConnectionPool::Lease::~Lease() {
  if (pool_ != nullptr && connection_) {
    pool_->giveBack(std::move(connection_));
  }
}

ConnectionPool::Lease ConnectionPool::lease(std::chrono::milliseconds patience) {
  std::unique_lock lock(mutex_);
  if (!returned_.wait_for(lock, patience, [this] { return !idle_.empty() || missing_ > 0; })) {
    throw DatabaseError("no database connection came free in time");
  }
  if (!idle_.empty()) {
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
  }
  // A connection was lost earlier: open its replacement outside the lock.
  --missing_;
  lock.unlock();
  try {
    return Lease(*this, database_.connect());
  } catch (...) {
    // Opening failed, so the slot is counted as missing again; otherwise the pool would shrink by
    // one.
    const std::lock_guard relock(mutex_);
    ++missing_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::run(std::chrono::milliseconds patience,
                         const std::function<void(Connection&)>& work) {
  for (int attempt = 0;; ++attempt) {
    auto connection = lease(patience);
    try {
      work(*connection);
      return;
    } catch (const DatabaseError&) {
      // On a healthy connection the error is not a lost connection, so it goes straight to the
      // caller.
      if (attempt > 0 || connection->healthy()) {
        throw;
      }
    }
  }
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection) {
  const bool broken = !connection->healthy();
  const std::lock_guard lock(mutex_);
  if (broken) {
    // The idle ones talk to the same server that went away: replace them all, lazily.
    connection.reset();
    // One broken connection with 3 idle adds 4 to missing_.
    missing_ += 1 + static_cast<int>(idle_.size());
    idle_.clear();
  } else {
    idle_.push_back(std::move(connection));
  }
  returned_.notify_one();
}

void inTransaction(Connection& connection, bool writes, const std::function<void()>& work) {
  connection.begin(writes);
  try {
    work();
  } catch (...) {
    try {
      connection.rollback();
    } catch (const DatabaseError&) {
      // The first error is the one worth reporting; the connection is replaced by the caller.
    }
    throw;
  }
  connection.commit();
}

}  // namespace ranking
