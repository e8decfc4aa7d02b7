#include "tests/ranking/test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <pqxx/pqxx>

namespace ranking_test {

TestDatabase::TestDatabase(const std::string& kind) {
  if (kind == "sqlite") {
    arguments_ = {"--db", folder_.file("ranking.sqlite3")};
    return;
  }
  const char* server = std::getenv("PAWSPRINT_TEST_POSTGRES");
  if (server == nullptr || *server == '\0') {
    return;
  }
  // One database per test, so tests never see each other's players. The name is ours, not input.
  static std::atomic<int> counter{0};
  const std::string name =
      "ranking_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  pqxx::connection admin(std::string(server) + " dbname=postgres");
  pqxx::nontransaction work(admin);
  work.exec("CREATE DATABASE " + work.quote_name(name));
  arguments_ = {"--postgres", std::string(server) + " dbname=" + name};
}

}  // namespace ranking_test
