/*
 * Implements the database connection on PostgreSQL through libpqxx. Statements run in the open
 * transaction if begin started one, and otherwise each on its own. The work passes through
 * guarded, which turns library errors into DatabaseConflict or DatabaseError and drops the
 * transaction, so a connection is not left holding a failed one.
 */
#include "ranking/service/postgres_database.h"

#include <pqxx/pqxx>

#include <optional>
#include <unordered_map>

namespace ranking {
namespace {

std::string asText(const SqlValue& value) {
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    return std::to_string(*number);
  }
  return std::get<std::string>(value);
}

// The advisory lock's number: any constant that no other program on the server uses.
const std::string kMigrationLock = "842008420";

class PostgresConnection final : public Connection {
 public:
  explicit PostgresConnection(const std::string& connectionString) {
    try {
      // The connection is an optional so that it can be opened inside the try and a failure
      // reported as DatabaseError.
      connection_.emplace(connectionString);
    } catch (const std::exception& error) {
      throw DatabaseError(std::string("cannot reach PostgreSQL: ") + error.what());
    }
  }

  std::vector<SqlRow> query(std::string_view sql,
                            const std::vector<SqlValue>& parameters) override {
    return guarded([&] {
      const std::string& name = prepared(sql);
      std::vector<std::string> texts;
      texts.reserve(parameters.size());
      for (const SqlValue& value : parameters) {
        texts.push_back(asText(value));
      }
      pqxx::result result;
      // libpqxx allows one active transaction object per connection, so an open transaction has to
      // carry the query itself.
      if (transaction_) {
        result = transaction_->exec_prepared(name, pqxx::prepare::make_dynamic_params(texts));
      } else {
        pqxx::nontransaction single(*connection_);
        result = single.exec_prepared(name, pqxx::prepare::make_dynamic_params(texts));
      }
      std::vector<SqlRow> rows;
      rows.reserve(result.size());
      for (const auto& row : result) {
        std::vector<std::string> columns;
        columns.reserve(row.size());
        for (const auto& field : row) {
          // NULL arrives as an empty string, so callers cannot tell the two apart.
          columns.emplace_back(field.is_null() ? "" : field.c_str());
        }
        rows.emplace_back(std::move(columns));
      }
      return rows;
    });
  }

  // Scripts are sent as plain text, not prepared, because a prepared statement can hold only one
  // command.
  void executeScript(std::string_view sql) override {
    guarded([&] {
      if (transaction_) {
        transaction_->exec(std::string(sql));
      } else {
        pqxx::nontransaction single(*connection_);
        single.exec(std::string(sql));
      }
      return 0;
    });
  }

  void begin(bool) override {
    guarded([&] {
      transaction_.emplace(*connection_);
      return 0;
    });
  }
  void commit() override {
    guarded([&] {
      // An error in the commit leaves its outcome unknown; the caller reports it as a failure.
      transaction_->commit();
      // Once it is gone, later queries run on their own again.
      transaction_.reset();
      return 0;
    });
  }
  void rollback() override {
    guarded([&] {
      // After a failed statement guarded has already dropped the transaction, so a rollback then
      // has nothing to do.
      if (transaction_) {
        transaction_->abort();
        transaction_.reset();
      }
      return 0;
    });
  }

  bool healthy() const override { return connection_ && connection_->is_open(); }

  // Processes starting together take turns: CREATE TABLE IF NOT EXISTS is no guard against a
  // second process creating the same table at the same moment.
  void lockMigrations() override { query("SELECT pg_advisory_lock(" + kMigrationLock + ")", {}); }
  // The advisory lock belongs to the session, so it must be released on the connection that took
  // it; closing that connection releases it too.
  void unlockMigrations() override {
    query("SELECT pg_advisory_unlock(" + kMigrationLock + ")", {});
  }

 private:
  // The specific errors are caught before std::exception, which would match them as well.
  // Conflicts get their own type so that a caller can tell them from other failures. Resetting an
  // unfinished transaction aborts it.
  template <typename Work>
  auto guarded(Work&& work) -> decltype(work()) {
    try {
      return work();
    } catch (const DatabaseError&) {
      throw;
    } catch (const pqxx::deadlock_detected& error) {
      transaction_.reset();
      throw DatabaseConflict(std::string("postgresql: ") + error.what());
    } catch (const pqxx::serialization_failure& error) {
      transaction_.reset();
      throw DatabaseConflict(std::string("postgresql: ") + error.what());
    } catch (const std::exception& error) {
      transaction_.reset();
      throw DatabaseError(std::string("postgresql: ") + error.what());
    }
  }

  // Each distinct SQL text is prepared once per connection and named by the map's size:
  // statement0, statement1 and so on. Entries are never removed, so names do not repeat, and a
  // text that fails to prepare is not recorded. The returned reference survives later insertions,
  // since unordered_map does not move its elements.
  const std::string& prepared(std::string_view sql) {
    const std::string key(sql);
    if (const auto found = names_.find(key); found != names_.end()) {
      return found->second;
    }
    std::string name = "statement" + std::to_string(names_.size());
    connection_->prepare(name, key);
    return names_.emplace(key, std::move(name)).first->second;
  }

  std::optional<pqxx::connection> connection_;
  // Declared after connection_ so that it is destroyed first; a transaction must not outlive its
  // connection.
  std::optional<pqxx::work> transaction_;
  std::unordered_map<std::string, std::string> names_;
};

}  // namespace

// Each call opens a new connection, owned by the caller, with its own transaction and prepared
// names.
std::unique_ptr<Connection> PostgresDatabase::connect() {
  return std::make_unique<PostgresConnection>(connectionString_);
}

}  // namespace ranking
