// The database schema as numbered scripts (ranking/migrations/NNNN_name.sql, built into the
// program), applied in order to a database that lacks them, each once, in its own transaction.
#pragma once

#include <string_view>
#include <vector>

#include "ranking/service/database.h"

namespace ranking {

struct Migration {
  int version;
  std::string_view name;
  std::string_view sql;
};

/// The scripts built into the program, in version order.
const std::vector<Migration>& builtInMigrations();

/// Applies the scripts of `migrations` that `connection`'s database has not seen; returns how many
/// ran. Throws DatabaseError when one fails (that one is rolled back, earlier ones stay).
int migrate(Connection& connection, const std::vector<Migration>& migrations);

}  // namespace ranking
