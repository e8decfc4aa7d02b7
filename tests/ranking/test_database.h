// The database a service under test keeps its boards in: a SQLite file in a fresh folder, or a
// fresh database on the PostgreSQL server that tests/ranking/with-postgres started (its address in
// PAWSPRINT_TEST_POSTGRES).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace ranking_test {

class TestDatabase {
 public:
  /// `kind` is "sqlite" or "postgresql".
  explicit TestDatabase(const std::string& kind);

  /// False when PostgreSQL was asked for and none is running.
  bool available() const { return !arguments_.empty(); }
  /// The service's arguments that select this database.
  const std::vector<std::string>& arguments() const { return arguments_; }
  /// A file in the test's own folder (the service's log, a client's files).
  std::string file(const std::string& name) const { return folder_.file(name); }

 private:
  testing_support::TempFolder folder_{"pawsprint-ranking"};
  std::vector<std::string> arguments_;
};

}  // namespace ranking_test
