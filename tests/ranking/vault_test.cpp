// The transfer-code vault of the real service on SQLite: a save kept for a code comes back once
// for that code (typed in any case, with or without dashes) and never for another; the database
// holds neither the save nor the code in the clear; guesses are limited per address.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "ranking/service/save_vault.h"
#include "tests/ranking/api_client.h"
#include "tests/ranking/service_process.h"
#include "tests/ranking/test_database.h"

namespace {

using nlohmann::json;
using ranking_test::Answer;
using ranking_test::ApiClient;
using ranking_test::ServiceProcess;
using ranking_test::TestDatabase;

std::string contentOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The SQLite file of the test's database and its write-ahead log.
std::string databaseBytes(const TestDatabase& database) {
  const std::string path = database.file("ranking.sqlite3");
  return contentOf(path) + contentOf(path + "-wal");
}

TEST(SaveVault, AKeptSaveComesBackOnceForItsCodeAndIsSealedInTheDatabase) {
  TestDatabase database("sqlite");
  ServiceProcess service(database.arguments(), database.file("service.log"));
  ASSERT_TRUE(service.started());
  ApiClient client(service.port());
  const std::string token = ranking_test::newToken();
  const std::string save = "PAWSPRINT-SAVE fish=12345 cats=0,1,4 " + std::string(3000, 'x');

  const Answer kept = client.post("/v1/vault", token, json{{"save", save}}.dump());
  ASSERT_EQ(kept.status, 200) << kept.body.dump();
  const std::string code = kept.body.at("code");
  EXPECT_TRUE(
      std::regex_match(code, std::regex("[0-9A-HJKMNP-TV-Z]{4}(-[0-9A-HJKMNP-TV-Z]{4}){3}")))
      << code;
  const std::string canonical = *ranking::canonicalTransferCode(code);
  const std::string bytes = databaseBytes(database);
  EXPECT_EQ(bytes.find("fish=12345"), std::string::npos) << "the save is sealed";
  EXPECT_EQ(bytes.find(canonical), std::string::npos) << "the code is not stored";

  // Another code (the last character changed) opens nothing.
  std::string other = code;
  other.back() = other.back() == '0' ? '1' : '0';
  EXPECT_EQ(client.post("/v1/vault/open", "", json{{"code", other}}.dump()).status, 404);

  // Typed by hand: lower case, no dashes, spaces.
  std::string typed;
  for (const char c : canonical) typed += static_cast<char>(std::tolower(c));
  typed.insert(8, " ");
  const Answer opened = client.post("/v1/vault/open", "", json{{"code", typed}}.dump());
  ASSERT_EQ(opened.status, 200) << opened.body.dump();
  EXPECT_EQ(opened.body.at("save"), save);
  EXPECT_EQ(client.post("/v1/vault/open", "", json{{"code", code}}.dump()).status, 404)
      << "a code opens once";
}

TEST(SaveVault, RequestsThatCannotBeKeptOrOpenedAreRefusedAndGuessesAreLimited) {
  TestDatabase database("sqlite");
  ServiceProcess service(database.arguments(), database.file("service.log"));
  ASSERT_TRUE(service.started());
  ApiClient client(service.port());
  struct Case {
    const char* what;
    std::string path;
    std::string token;
    std::string body;
    int status;
  };
  const std::string token = ranking_test::newToken();
  const Case cases[] = {
      {"no player id", "/v1/vault", "", R"({"save": "s"})", 401},
      {"no save", "/v1/vault", token, R"({"other": "s"})", 422},
      {"an empty save", "/v1/vault", token, R"({"save": ""})", 422},
      {"a save too large", "/v1/vault", token,
       json{{"save", std::string(ranking::kLargestVaultSave + 1, 's')}}.dump(), 422},
      {"not JSON", "/v1/vault/open", "", "{", 422},
      {"a code too short", "/v1/vault/open", "", R"({"code": "ABCD-EFGH"})", 422},
      {"a letter no code has", "/v1/vault/open", "", R"({"code": "UUUU-UUUU-UUUU-UUUU"})", 422},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(client.post(c.path, c.token, c.body).status, c.status) << c.what;
  }
  // Ten guesses an hour from one address (three spent above on malformed codes).
  int refused = 0;
  for (int guess = 0; guess < 10; ++guess) {
    const Answer answer = client.post(
        "/v1/vault/open", "", json{{"code", "0000-0000-0000-000" + std::to_string(guess)}}.dump());
    if (answer.status == 429) {
      ++refused;
      EXPECT_FALSE(answer.retryAfter.empty());
    } else {
      EXPECT_EQ(answer.status, 404);
    }
  }
  EXPECT_EQ(refused, 3);
}

TEST(TransferCode, TypedFormsReadAsTheCodeAndOthersAsNone) {
  EXPECT_EQ(ranking::canonicalTransferCode("7k2m-q9xd-4hrt-b8nc"), "7K2MQ9XD4HRTB8NC");
  EXPECT_EQ(ranking::canonicalTransferCode("7K2M Q9XD 4HRT B8NC"), "7K2MQ9XD4HRTB8NC");
  EXPECT_EQ(ranking::canonicalTransferCode("OIL0-0000-0000-0000"), "0110000000000000");
  EXPECT_EQ(ranking::canonicalTransferCode("7K2M-Q9XD-4HRT-B8N"), std::nullopt);
  EXPECT_EQ(ranking::canonicalTransferCode("7K2M-Q9XD-4HRT-B8NCA"), std::nullopt);
  EXPECT_EQ(ranking::canonicalTransferCode("7K2M-Q9XD-4HRT-B8N!"), std::nullopt);
  EXPECT_EQ(ranking::shownTransferCode("7K2MQ9XD4HRTB8NC"), "7K2M-Q9XD-4HRT-B8NC");
}

}  // namespace
