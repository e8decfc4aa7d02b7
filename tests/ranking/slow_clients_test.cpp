// The service among clients on slow networks, and clients that hold connections open on purpose:
// a crowd of them sending a request a byte at a time must not keep a quick client waiting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/ranking/service_process.h"
#include "tests/support/temp_folder.h"

namespace ranking_test {
namespace {

using namespace std::chrono_literals;

// A connection that sends the start of a request, then one more byte of a header that never
// ends each time it is asked: each byte comes well within the service's read timeout.
class Dribbler {
 public:
  explicit Dribbler(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ =
        socket_ >= 0 &&
        ::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        write("POST /v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
  }
  ~Dribbler() {
    if (socket_ >= 0) {
      ::close(socket_);
    }
  }
  Dribbler(const Dribbler&) = delete;
  Dribbler& operator=(const Dribbler&) = delete;

  bool connected() const { return connected_; }
  void dribble() { write("x"); }

 private:
  bool write(std::string_view bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

  int socket_;
  bool connected_ = false;
};

TEST(ServiceConnections, AQuickClientIsServedWhileManySlowOnesDribble) {
  testing_support::TempFolder folder("pawsprint-ranking-slow");
  ServiceProcess service({"--db", folder.file("r.sqlite3"), "--quiet"}, folder.file("service.log"));
  ASSERT_TRUE(service.started());

  // Three times the request threads the service once had, far fewer than it has now.
  constexpr int kSlowClients = 48;
  std::vector<std::unique_ptr<Dribbler>> slow;
  for (int client = 0; client < kSlowClients; ++client) {
    slow.push_back(std::make_unique<Dribbler>(service.port()));
    ASSERT_TRUE(slow.back()->connected());
  }
  // Stopped (and joined) when the test ends, however it ends.
  const std::jthread dribbling([&slow](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      for (const auto& client : slow) {
        client->dribble();
      }
      std::this_thread::sleep_for(200ms);
    }
  });
  std::this_thread::sleep_for(500ms);  // every slow client has been taken in by now

  httplib::Client quick("127.0.0.1", service.port());
  quick.set_connection_timeout(2s);
  quick.set_read_timeout(2s);
  for (int request = 0; request < 10; ++request) {
    const auto result = quick.Get("/v1/health");
    ASSERT_TRUE(result) << "request " << request << " got no answer within 2 s while "
                        << kSlowClients << " slow clients held their connections";
    EXPECT_EQ(result->status, 200);
  }
}

TEST(ServiceConnections, TheOperatorsPortAnswersWhileSlowClientsHoldEveryRequestThread) {
  testing_support::TempFolder folder("pawsprint-ranking-slow");
  const int opsPort = freePort();
  // Fewer request threads than slow clients: the public port is starved on purpose.
  ServiceProcess service({"--db", folder.file("r.sqlite3"), "--quiet", "--threads", "16",
                          "--ops-listen", "127.0.0.1:" + std::to_string(opsPort)},
                         folder.file("service.log"));
  ASSERT_TRUE(service.started());
  std::vector<std::unique_ptr<Dribbler>> slow;
  for (int client = 0; client < 40; ++client) {
    slow.push_back(std::make_unique<Dribbler>(service.port()));
    ASSERT_TRUE(slow.back()->connected());
  }
  const std::jthread dribbling([&slow](const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      for (const auto& client : slow) {
        client->dribble();
      }
      std::this_thread::sleep_for(200ms);
    }
  });
  std::this_thread::sleep_for(500ms);

  httplib::Client ops("127.0.0.1", opsPort);
  ops.set_connection_timeout(2s);
  ops.set_read_timeout(2s);
  for (const char* path : {"/v1/health", "/v1/ready", "/metrics"}) {
    const auto result = ops.Get(path);
    ASSERT_TRUE(result) << path << " got no answer within 2 s";
    EXPECT_EQ(result->status, 200) << path;
  }
  EXPECT_NE(ops.Get("/metrics")->body.find("pawsprint_ranking_ranks_indexed 1"), std::string::npos);
  // Only those: the boards are not on the operators' port.
  EXPECT_EQ(ops.Get("/v1/boards/0")->status, 404);
}

}  // namespace
}  // namespace ranking_test
