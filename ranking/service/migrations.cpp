/*
 * Brings a database's schema up to date by running the scripts that schema_migrations does not
 * list yet. The lock is taken before that table is created or read, so a process that waited sees
 * what the previous one applied.
 */
#include "ranking/service/migrations.h"

#include <chrono>
#include <set>

namespace ranking {

int migrate(Connection& connection, const std::vector<Migration>& migrations) {
  connection.lockMigrations();
  // Releases the lock on every way out, including a failed script. The destructor must not let an
  // error escape, as that would end the program.
  struct Unlock {
    Connection& connection;
    ~Unlock() {
      try {
        connection.unlockMigrations();
      } catch (const DatabaseError&) {
        // A lost connection has let go of the lock with itself.
      }
    }
  } unlock{connection};
  connection.executeScript(
      "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, name TEXT NOT "
      "NULL, applied_at BIGINT NOT NULL)");
  std::set<std::int64_t> applied;
  for (const SqlRow& row : connection.query("SELECT version FROM schema_migrations", {})) {
    applied.insert(row.integer(0));
  }
  int ran = 0;
  for (const Migration& migration : migrations) {
    if (applied.contains(migration.version)) {
      continue;
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // The script and its record commit together, so a failed script is not listed and is tried
    // again next time.
    inTransaction(connection, true, [&] {
      connection.executeScript(migration.sql);
      connection.query(
          "INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
          {std::int64_t{migration.version}, std::string(migration.name), std::int64_t{now}});
    });
    ++ran;
  }
  return ran;
}

}  // namespace ranking
