#include "ranking/service/sqlite_database.h"

#include <sqlite3.h>

#include <unordered_map>

namespace ranking {
namespace {

// How long a reader or a checkpoint waits on another connection's lock before giving up.
constexpr int kBusyTimeoutMilliseconds = 5000;

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseCloser {
  // sqlite3_close_v2 accepts null, and puts off the real closing while statements are still
  // unfinalised.
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};

// SQLite numbers its parameters ?1, ?2...; the shared SQL writes them $1, $2... as PostgreSQL does.
// The shared SQL holds no other '$'.
std::string numberedParameters(std::string_view sql) {
  // "$1, $2, $3, $3" becomes "?1, ?2, ?3, ?3": a repeated number still refers to the same value.
  std::string text(sql);
  for (char& c : text) {
    if (c == '$') {
      c = '?';
    }
  }
  return text;
}

class SqliteConnection final : public Connection {
 public:
  explicit SqliteConnection(const std::string& path) {
    sqlite3* handle = nullptr;
    const int status =
        sqlite3_open_v2(path.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    handle_.reset(handle);
    if (status != SQLITE_OK) {
      throw DatabaseError("cannot open " + path + ": " +
                          (handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(status)));
    }
    sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
    // The log mode lives in the file; synchronous and foreign keys belong to each connection.
    executeScript(
        "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    sqlite3_wal_hook(handle, &SqliteConnection::checkpointWhenLong, nullptr);
  }

  // SQLite's own checkpoint after a commit (PASSIVE) gives up on pages a reader still sees, and
  // the log starts over only when none does: with reads overlapping all the time it never did,
  // and grew without end. Once it is this long, the committing writer waits for the readers
  // under way (the busy timeout) and empties the file.
  static int checkpointWhenLong(void*, sqlite3* handle, const char*, int pages) {
    constexpr int kCheckpointPages = 1000;
    if (pages >= kCheckpointPages) {
      sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    return SQLITE_OK;
  }

  std::vector<SqlRow> query(std::string_view sql,
                            const std::vector<SqlValue>& parameters) override {
    sqlite3_stmt* statement = prepared(sql);
    // An earlier use may have ended in a failed bind, and a reset by itself keeps the old
    // bindings, so both are cleared first.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t index = 0; index < parameters.size(); ++index) {
      const int position = static_cast<int>(index) + 1;
      const int status = std::visit(
          [&](const auto& value) {
            using Type = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Type, std::int64_t>) {
              return sqlite3_bind_int64(statement, position, value);
            } else {
              // SQLITE_TRANSIENT makes SQLite copy the text, so the binding does not depend on how
              // long the caller's string lives. Positions count from 1.
              return sqlite3_bind_text(statement, position, value.data(),
                                       static_cast<int>(value.size()), SQLITE_TRANSIENT);
            }
          },
          parameters[index]);
      check(status, "bind");
    }
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement);
    for (;;) {
      const int status = sqlite3_step(statement);
      if (status == SQLITE_DONE) {
        break;
      }
      if (status != SQLITE_ROW) {
        // Reset before check() throws, as a statement left halfway would stay active and could
        // hold its locks.
        sqlite3_reset(statement);
        check(status, "step");
      }
      std::vector<std::string> row;
      row.reserve(static_cast<std::size_t>(columns));
      for (int column = 0; column < columns; ++column) {
        const auto* text = sqlite3_column_text(statement, column);
        // Asked for after the text: reading an integer column as text converts it, and the length
        // must be that of the converted form. NULL gives no pointer and zero bytes, hence an empty
        // string.
        const int bytes = sqlite3_column_bytes(statement, column);
        row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "",
                         static_cast<std::size_t>(bytes));
      }
      rows.emplace_back(std::move(row));
    }
    sqlite3_reset(statement);
    return rows;
  }

  void executeScript(std::string_view sql) override {
    char* message = nullptr;
    const std::string text(sql);
    // Runs the statements one after another and stops at the first error; what ran before it is
    // undone only by a surrounding transaction. Parameters are not translated or bound here.
    const int status = sqlite3_exec(handle_.get(), text.c_str(), nullptr, nullptr, &message);
    if (status != SQLITE_OK) {
      const std::string reason = message != nullptr ? message : sqlite3_errstr(status);
      // SQLite allocated the message, so it is freed here, after its text has been copied.
      sqlite3_free(message);
      throw DatabaseError("sqlite: " + reason);
    }
  }

  // A writer takes the write lock at the start, where the busy timeout applies. A transaction that
  // began by reading could be refused at its first write without waiting, if another connection
  // had written meanwhile.
  void begin(bool writes) override { executeScript(writes ? "BEGIN IMMEDIATE" : "BEGIN"); }
  void commit() override { executeScript("COMMIT"); }
  void rollback() override { executeScript("ROLLBACK"); }

 private:
  sqlite3_stmt* prepared(std::string_view sql) {
    const std::string key(sql);
    if (const auto found = statements_.find(key); found != statements_.end()) {
      return found->second.get();
    }
    const std::string text = numberedParameters(sql);
    sqlite3_stmt* statement = nullptr;
    // Stored after the check, so a text that fails to compile leaves no entry behind. The key is
    // the original text, before its parameters are rewritten.
    check(sqlite3_prepare_v3(handle_.get(), text.c_str(), static_cast<int>(text.size()),
                             SQLITE_PREPARE_PERSISTENT, &statement, nullptr),
          "prepare");
    return statements_.emplace(key, Statement(statement)).first->second.get();
  }

  void check(int status, std::string_view what) const {
    if (status != SQLITE_OK) {
      // The message belongs to the connection's latest call, so check() must directly follow the
      // call it judges, apart from the reset of the same statement.
      throw DatabaseError("sqlite " + std::string(what) + ": " + sqlite3_errmsg(handle_.get()));
    }
  }

  std::unique_ptr<sqlite3, DatabaseCloser> handle_;
  // Declared after the handle so the statements are finalised before it closes.
  std::unordered_map<std::string, Statement> statements_;
};

}  // namespace

std::unique_ptr<Connection> SqliteDatabase::connect() {
  return std::make_unique<SqliteConnection>(path_);
}

}  // namespace ranking
