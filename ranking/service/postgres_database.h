// PostgreSQL, for a service that outgrows one file: reached by a libpq connection string
// ("host=/run/postgresql dbname=ranking"), running the same SQL as the SQLite default.
#pragma once

#include <string>

#include "ranking/service/database.h"

namespace ranking {

class PostgresDatabase final : public Database {
 public:
  explicit PostgresDatabase(std::string connectionString)
      : connectionString_(std::move(connectionString)) {}
  std::unique_ptr<Connection> connect() override;
  std::string_view kind() const override { return "postgresql"; }
  bool singleWriter() const override { return false; }

 private:
  std::string connectionString_;
};

}  // namespace ranking
