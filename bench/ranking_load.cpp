// Load on the ranking service: CLIENTS players at once, each submitting a result as soon as the
// last was answered (a fresh connection each time, as a game does after a run), for SECONDS.
// Prints submissions per second and latency percentiles, then reads every player's boards back
// and counts acknowledged submissions that are missing (there must be none).
//
//   ranking_load --port 8420 [--processes 1] [--clients 200] [--seconds 10]
//
// With --processes K the clients spread over the ports PORT ... PORT+K-1 (one service in K
// processes, scripts/ranking-cluster).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ranking/player_token.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Settings {
  int port = 8420;
  int processes = 1;
  int clients = 200;
  double seconds = 10;
};

struct ClientRecord {
  std::string token;
  // Number of the last run answered with 200. Runs are numbered without gaps, so this is also the
  // count of successes.
  long long acknowledged = 0;
  long long failures = 0;
  std::vector<double> latencies;  // milliseconds, acknowledged submissions only
};

bool parse(int argc, char** argv, Settings& settings) {
  for (int index = 1; index + 1 < argc; index += 2) {
    const std::string_view name = argv[index];
    const std::string_view value = argv[index + 1];
    double number = 0;
    const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || stop != value.data() + value.size() || number <= 0) {
      return false;
    }
    if (name == "--port") {
      settings.port = static_cast<int>(number);
    } else if (name == "--processes") {
      settings.processes = static_cast<int>(number);
    } else if (name == "--clients") {
      settings.clients = static_cast<int>(number);
    } else if (name == "--seconds") {
      settings.seconds = number;
    } else {
      return false;
    }
  }
  return true;
}

// Needs ascending input. The index is rounded down with no interpolation: for ten samples p99
// gives 8.91, so the ninth value is returned.
double percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) {
    return 0;
  }
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

void play(int port, ClientRecord& record, Clock::time_point end) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(10, 0);
  client.set_read_timeout(30, 0);
  const httplib::Headers headers{{"Authorization", "Bearer " + record.token}};
  // Each result raises the total distance and the Easy best, as runs do.
  for (long long run = 1; Clock::now() < end; ++run) {
    const nlohmann::json body{{"values",
                               {{{"board", 0}, {"value", run}},
                                {{"board", 6}, {"value", run * 3}},
                                {{"board", 8}, {"value", run * 2}}}}};
    const auto start = Clock::now();
    const auto result = client.Post("/v1/scores", headers, body.dump(), "application/json");
    const auto elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (result && result->status == 200) {
      record.acknowledged = run;
      record.latencies.push_back(elapsed);
    } else {
      ++record.failures;
      --run;  // the same values again
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!parse(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: ranking_load --port P [--processes K] [--clients N] [--seconds S]\n");
    return 2;
  }
  std::vector<ClientRecord> records(static_cast<std::size_t>(settings.clients));
  for (ClientRecord& record : records) {
    record.token = ranking::newPlayerToken().value_or("");
  }
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(settings.seconds));
  {
    std::vector<std::jthread> threads;
    for (std::size_t index = 0; index < records.size(); ++index) {
      const int port = settings.port + static_cast<int>(index) % settings.processes;
      threads.emplace_back([&, index, port] { play(port, records[index], end); });
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> latencies;
  long long acknowledged = 0;
  long long failures = 0;
  for (const ClientRecord& record : records) {
    latencies.insert(latencies.end(), record.latencies.begin(), record.latencies.end());
    acknowledged += static_cast<long long>(record.latencies.size());
    failures += record.failures;
  }
  std::sort(latencies.begin(), latencies.end());

  // Every acknowledged value must read back (the rate of reads is the service's own limit).
  long long lost = 0;
  long long unreadable = 0;
  httplib::Client reader("127.0.0.1", settings.port);
  for (const ClientRecord& record : records) {
    if (record.acknowledged == 0) {
      continue;
    }
    const auto result =
        reader.Get("/v1/boards/6?top=1", {{"Authorization", "Bearer " + record.token}});
    const auto body = result && result->status == 200
                          ? nlohmann::json::parse(result->body, nullptr, false)
                          : nlohmann::json();
    if (!body.is_object() || !body.contains("you")) {
      ++unreadable;
      continue;
    }
    const long long held = body["you"].is_object() ? body["you"]["value"].get<long long>() : 0;
    if (held < record.acknowledged * 3) {
      ++lost;
    }
  }
  std::printf(
      "clients %d, %.1f s: %lld acknowledged (%.0f submissions/s), %lld failed or refused\n",
      settings.clients, elapsed, acknowledged, static_cast<double>(acknowledged) / elapsed,
      failures);
  std::printf("latency ms: p50 %.1f, p90 %.1f, p99 %.1f, max %.1f\n", percentile(latencies, 0.5),
              percentile(latencies, 0.9), percentile(latencies, 0.99),
              latencies.empty() ? 0.0 : latencies.back());
  std::printf("acknowledged but missing: %lld (players unreadable: %lld)\n", lost, unreadable);
  return lost == 0 && unreadable == 0 ? 0 : 1;
}
