// The default database: one SQLite file in write-ahead-log mode with full synchronisation, so a
// commit is on the disk before the service answers.
#pragma once

#include <string>

#include "ranking/service/database.h"

namespace ranking {

class SqliteDatabase final : public Database {
 public:
  /// The database file at `path`, created when missing.
  explicit SqliteDatabase(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<Connection> connect() override;
  std::string_view kind() const override { return "sqlite"; }
  bool singleWriter() const override { return true; }

 private:
  std::string path_;
};

}  // namespace ranking
