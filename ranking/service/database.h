// What the service asks of a database: statements with bound parameters, transactions, and a pool
// of connections shared by the request threads. SQLite and PostgreSQL both sit behind it and run
// the very same SQL text; parameters are written $1, $2... and never pasted into the text.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ranking {

/// A failure of the database (connection lost, disk full, constraint broken): the request that met
/// it gets a "try again later" answer, the service keeps running.
class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A transaction that lost a race with another (a deadlock, a serialization failure): nothing of
/// it was kept, and running it again is safe.
class DatabaseConflict : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

using SqlValue = std::variant<std::int64_t, std::string>;

/// One result row; every column read back as text (NULL as empty text).
class SqlRow {
 public:
  explicit SqlRow(std::vector<std::string> columns) : columns_(std::move(columns)) {}
  const std::string& text(std::size_t column) const { return columns_.at(column); }
  /// The column as an integer; throws DatabaseError when it holds none.
  std::int64_t integer(std::size_t column) const;

 private:
  std::vector<std::string> columns_;
};

class Connection {
 public:
  virtual ~Connection() = default;
  /// Runs one statement with `parameters` bound to $1, $2...; returns its rows.
  virtual std::vector<SqlRow> query(std::string_view sql,
                                    const std::vector<SqlValue>& parameters) = 0;
  /// Runs a script of several statements without parameters (migrations).
  virtual void executeScript(std::string_view sql) = 0;
  /// Opens a transaction; `writes` says whether it will write (SQLite then takes its write lock
  /// at once instead of failing halfway).
  virtual void begin(bool writes) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
  /// Holds off every other process's migrations until unlockMigrations() (PostgreSQL: an
  /// advisory lock); nothing where one process owns the database (SQLite).
  virtual void lockMigrations() {}
  virtual void unlockMigrations() {}
  /// False once the connection is lost; the pool then opens a fresh one in its place.
  virtual bool healthy() const { return true; }
};

/// Opens new connections of one database.
class Database {
 public:
  virtual ~Database() = default;
  virtual std::unique_ptr<Connection> connect() = 0;
  /// "sqlite" or "postgresql", for the log.
  virtual std::string_view kind() const = 0;
  /// True when only one writer at a time can hold the database (SQLite): the service then queues
  /// writers itself instead of letting them spin on a busy lock.
  virtual bool singleWriter() const = 0;
};

/// A fixed set of connections handed out one request at a time.
class ConnectionPool {
 public:
  /// Opens `size` connections of `database` at once (a bad address fails here, at start).
  ConnectionPool(Database& database, int size);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(&pool), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept = default;
    Lease& operator=(Lease&&) = delete;
    Lease(const Lease&) = delete;
    ~Lease();
    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool* pool_;
    std::unique_ptr<Connection> connection_;
  };

  /// A connection, waiting up to `patience` for one to come free; throws DatabaseError after.
  Lease lease(std::chrono::milliseconds patience);

  /// Runs `work` on a leased connection. When it fails because the connection was lost (the
  /// database restarted), it runs once more on a fresh one; `work` must be safe to repeat
  /// (a transaction that was rolled back).
  void run(std::chrono::milliseconds patience, const std::function<void(Connection&)>& work);

  Database& database() { return database_; }

 private:
  void giveBack(std::unique_ptr<Connection> connection);

  Database& database_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  int missing_ = 0;
};

/// Runs `work` inside a transaction: committed when it returns, rolled back when it throws.
void inTransaction(Connection& connection, bool writes, const std::function<void()>& work);

}  // namespace ranking
