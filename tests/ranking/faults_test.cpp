// Faults of the service met from outside, each against the real program: bodies and framing a
// client (or a proxy in front) could abuse, the log, keep-alive answers, streamed files, the
// SQLite log file, and a player's deletion of their data.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/ranking/api_client.h"
#include "tests/ranking/raw_connection.h"
#include "tests/ranking/service_process.h"
#include "tests/support/temp_folder.h"

namespace ranking_test {
namespace {

using namespace std::chrono_literals;

class FaultsTest : public testing::Test {
 protected:
  std::unique_ptr<ServiceProcess> start(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments{"--db", folder_.file("ranking.sqlite3")};
    arguments.insert(arguments.end(), kNoLimits.begin(), kNoLimits.end());
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto service = std::make_unique<ServiceProcess>(arguments, folder_.file("service.log"));
    EXPECT_TRUE(service->started()) << "see " << folder_.file("service.log");
    return service;
  }
  std::string log() const {
    std::ifstream in(folder_.file("service.log"));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::TempFolder folder_{"pawsprint-ranking-faults"};
};

std::string submissionHead(const std::string& token, const std::string& framing) {
  return "POST /v1/scores HTTP/1.1\r\nHost: ranking\r\nAuthorization: Bearer " + token +
         "\r\nContent-Type: application/json\r\n" + framing + "\r\n";
}

TEST_F(FaultsTest, AChunkedBodyIsRefusedOnceItPassesTheLimitNotAfterItEnds) {
  const auto service = start();
  RawConnection connection(service->port());
  // 5,000 bytes in one chunk, and the body never ends: refused at once all the same.
  ASSERT_TRUE(connection.send(submissionHead(newToken(), "Transfer-Encoding: chunked\r\n") +
                              "1388\r\n" + std::string(5000, ' ') + "\r\n"));
  const std::string answer = connection.receiveAnswers(1, 2s);
  EXPECT_EQ(statuses(answer), std::vector<int>{413}) << answer;
  // A chunked body within the limit is taken as before.
  RawConnection small(service->port());
  const std::string body = R"({"values": [{"board": 0, "value": 7}]})";
  char size[16];
  std::snprintf(size, sizeof size, "%zx", body.size());
  ASSERT_TRUE(small.send(submissionHead(newToken(), "Transfer-Encoding: chunked\r\n") + size +
                         "\r\n" + body + "\r\n0\r\n\r\n"));
  EXPECT_EQ(statuses(small.receiveAnswers(1, 5s)), std::vector<int>{200});
}

TEST_F(FaultsTest, FramingAProxyCouldReadOtherwiseIsRefusedAndTheConnectionClosed) {
  const auto service = start();
  const std::string body = R"({"values": [{"board": 0, "value": 7}]})";
  const std::string length = std::to_string(body.size());
  struct Case {
    const char* what;
    std::string framing;
  };
  const std::vector<Case> cases{
      {"two different lengths", "Content-Length: " + length + "\r\nContent-Length: " +
                                    std::to_string(body.size() + 1) + "\r\n"},
      {"a signed length", "Content-Length: +" + length + "\r\n"},
      {"white space before the colon",
       "Transfer-Encoding : chunked\r\nContent-Length: " + length + "\r\n"},
      {"both headers", "Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n"},
      {"another encoding", "Transfer-Encoding: gzip, chunked\r\n"},
  };
  for (const Case& c : cases) {
    RawConnection connection(service->port());
    // A second request behind the first: never answered once the first is refused.
    ASSERT_TRUE(connection.send(submissionHead(newToken(), c.framing) + body +
                                "GET /v1/health HTTP/1.1\r\nHost: ranking\r\n\r\n"));
    const std::string answer = connection.receiveAnswers(2, 2s);
    EXPECT_EQ(statuses(answer), std::vector<int>{400}) << c.what << ": " << answer;
    connection.receive(1s);
    EXPECT_TRUE(connection.closed()) << c.what;
  }
}

TEST_F(FaultsTest, TheLogHoldsNoRawControlBytesAndNoStalePlayer) {
  {
    const auto service = start({});
    RawConnection connection(service->port());
    const std::string token = newToken();
    // Same connection, so the same request thread: a player's request, then one the library
    // refuses by itself before any handler runs.
    ASSERT_TRUE(connection.send("GET /v1/boards/0 HTTP/1.1\r\nHost: r\r\nAuthorization: Bearer " +
                                token + "\r\n\r\n"));
    ASSERT_EQ(statuses(connection.receiveAnswers(1, 2s)), std::vector<int>{200});
    ASSERT_TRUE(connection.send("GET /v1/boards/0?x=" + std::string(9000, 'a') +
                                " HTTP/1.1\r\nHost: r\r\n\r\n"));
    ASSERT_EQ(statuses(connection.receiveAnswers(1, 2s)), std::vector<int>{414});
    ApiClient api(service->port());
    api.get("/v1/boards/%0a127.0.0.1%20GET%20/forged%20200%1b[31m");
    EXPECT_EQ(service->stop(), 0);
  }
  const std::string text = log();
  EXPECT_NE(text.find(" 200 player "), std::string::npos) << text;
  const auto refused = text.find(" 414");
  ASSERT_NE(refused, std::string::npos) << text;
  EXPECT_EQ(text.substr(refused, text.find('\n', refused) - refused), " 414")
      << "no player on the refused request's line: " << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
  EXPECT_EQ(text.find("\n127.0.0.1 GET /forged"), std::string::npos) << text;
  EXPECT_NE(text.find("/v1/boards/\\x0a127.0.0.1\\x20GET\\x20/forged\\x20200\\x1b[31m 404"),
            std::string::npos)
      << text;
}

TEST_F(FaultsTest, AnswersOnAReusedConnectionAreNotHeldBack) {
  const auto service = start();
  RawConnection connection(service->port());
  // Held back, each answer waited for the client's delayed acknowledgement (about 40 ms): twenty
  // took 800 ms or more. Answered at once they take a few.
  const auto started = std::chrono::steady_clock::now();
  for (int index = 0; index < 20; ++index) {
    ASSERT_TRUE(connection.send("GET /v1/boards/0 HTTP/1.1\r\nHost: r\r\n\r\n"));
    ASSERT_EQ(statuses(connection.receiveAnswers(1, 2s)), std::vector<int>{200}) << index;
    if (index == 18) {
      break;  // the connection's twentieth request is its last
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, 600ms);
}

long residentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with("VmRSS:")) {
      return std::atol(line.c_str() + 6);
    }
  }
  return 0;
}

TEST_F(FaultsTest, StaticFilesAreStreamedNotHeldWholePerReader) {
  const std::filesystem::path site = folder_.file("site");
  std::filesystem::create_directories(site);
  {
    std::ofstream big(site / "big.data", std::ios::binary);
    const std::string block(1 << 20, 'x');
    for (int index = 0; index < 64; ++index) {
      big << block;
    }
  }
  const auto service = start({"--static", site.string()});
  const long before = residentKilobytes(service->pid());
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int index = 0; index < 8; ++index) {
    readers.push_back(std::make_unique<RawConnection>(service->port()));
    ASSERT_TRUE(readers.back()->send("GET /big.data HTTP/1.1\r\nHost: r\r\n\r\n"));
    // Each reads a little, then stalls.
    EXPECT_NE(readers.back()->receive(200ms).find("200 OK"), std::string::npos);
  }
  std::this_thread::sleep_for(300ms);
  // Whole, the file per reader would be 512 MiB.
  EXPECT_LT(residentKilobytes(service->pid()) - before, 128 * 1024);
  // And a reader that reads on gets every byte.
  readers.clear();
  httplib::Client client("127.0.0.1", service->port());
  const auto whole = client.Get("/big.data");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->body.size(), 64u << 20);
}

TEST_F(FaultsTest, TheSqliteLogStaysShortWhileReadsOverlapTheWrites) {
  const auto service = start();
  // Readers that always overlap each other, as busy request threads did.
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int reader = 0; reader < 2; ++reader) {
    readers.emplace_back([&, reader] {
      sqlite3* handle = nullptr;
      sqlite3_open(folder_.file("ranking.sqlite3").c_str(), &handle);
      sqlite3_busy_timeout(handle, 1000);
      std::this_thread::sleep_for(std::chrono::milliseconds(3 * reader));
      while (!stop) {
        sqlite3_exec(handle, "BEGIN; SELECT COUNT(*) FROM scores;", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(6ms);
        sqlite3_exec(handle, "COMMIT;", nullptr, nullptr, nullptr);
      }
      sqlite3_close(handle);
    });
  }
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 8; ++writer) {
    writers.emplace_back([&] {
      ApiClient api(service->port());
      for (int index = 0; index < 400; ++index) {
        api.submit(newToken(), ApiClient::values({{0, 1 + index}, {6, 5000}, {8, 10}}));
      }
    });
  }
  for (auto& writer : writers) {
    writer.join();
  }
  stop = true;
  for (auto& reader : readers) {
    reader.join();
  }
  const auto wal = std::filesystem::file_size(folder_.file("ranking.sqlite3-wal"));
  // The log starts over at about 4 MiB (1,000 pages); unchecked it grew past 30.
  EXPECT_LT(wal, 12u << 20);
}

TEST_F(FaultsTest, APlayerDeletesTheirDataAndItStaysDeleted) {
  auto service = start();
  ApiClient api(service->port());
  const std::string mike = newToken(), tama = newToken();
  ASSERT_EQ(api.submit(mike, ApiClient::values({{0, 900}, {7, 3}}, "Mike")).status, 200);
  ASSERT_EQ(api.submit(tama, ApiClient::values({{0, 500}}, "Tama")).status, 200);
  httplib::Client client("127.0.0.1", service->port());
  EXPECT_EQ(client.Delete("/v1/players/me")->status, 401);
  const auto deleted = client.Delete("/v1/players/me", {{"Authorization", "Bearer " + mike}});
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 200);
  EXPECT_EQ(nlohmann::json::parse(deleted->body), (nlohmann::json{{"deleted", true}}));
  const auto check = [&](ApiClient& reader) {
    const Answer board = reader.get("/v1/boards/0", mike);
    EXPECT_EQ(board.body["players"], 1);
    EXPECT_EQ(board.body["rows"][0]["name"], "Tama");
    EXPECT_EQ(board.body["rows"][0]["rank"], 1);
    EXPECT_TRUE(board.body["you"].is_null());
    EXPECT_EQ(reader.get("/v1/boards/7").body["players"], 0);
  };
  check(api);
  EXPECT_EQ(client.Delete("/v1/players/me", {{"Authorization", "Bearer " + mike}})->body,
            R"({"deleted":false})");
  // Nor does a restart (the index built again from the database) bring it back.
  service->stop();
  service = start();
  ApiClient again(service->port());
  check(again);
}

}  // namespace
}  // namespace ranking_test
