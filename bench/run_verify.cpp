// The cost of proving runs. `run_verify cost VERIFIER DATA PROOF...`: each proof played again by a
// fresh verifier worker (the service's pool, one at a time), the worker's CPU time (user + system,
// from its rusage) against the run's frames, then a straight line through them: the cost of a
// one-minute and a five-minute run. `run_verify flood PORT SECONDS PROOF...`: honest clients send
// the proofs (each from a new player) while flooders send the same runs with one meter more
// claimed, each found out only at the end of its replay; verified and refused runs per second.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ranking/player_token.h"
#include "ranking/service/verifier_pool.h"

namespace {

std::string readAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long long fieldOf(const std::string& proof, const std::string& key) {
  const std::size_t at = proof.find("\n" + key + " ");
  return at == std::string::npos ? -1 : std::stoll(proof.substr(at + key.size() + 2));
}

std::string withMoreMeters(std::string proof) {
  const std::size_t at = proof.find("\nmeters ") + 8;
  const std::size_t end = proof.find('\n', at);
  proof.replace(at, end - at, std::to_string(std::stoll(proof.substr(at, end - at)) + 1));
  return proof;
}

int cost(const std::string& verifier, const std::string& data, std::vector<std::string> proofs) {
  ranking::VerifierSettings settings;
  settings.program = verifier;
  settings.dataDirectory = data;
  settings.workers = 1;
  ranking::VerifierPool pool(settings);
  struct Point {
    double frames;
    double milliseconds;
  };
  std::vector<Point> points;
  std::printf("| frames | bytes | CPU ms |\n|---|---|---|\n");
  for (const std::string& proof : proofs) {
    const ranking::Verdict verdict = pool.verify(proof);
    if (verdict.status != ranking::Verdict::Status::Verified) {
      std::fprintf(stderr, "not verified: %s\n", verdict.reason.c_str());
      return 1;
    }
    const double ms = static_cast<double>(verdict.cpu.count()) / 1000.0;
    points.push_back({static_cast<double>(fieldOf(proof, "frames")), ms});
    std::printf("| %lld | %zu | %.1f |\n", fieldOf(proof, "frames"), proof.size(), ms);
  }
  // Least squares: CPU = start + perFrame * frames.
  double frames = 0, bytes = 0;
  for (std::size_t i = 0; i < proofs.size(); ++i) {
    frames += points[i].frames;
    bytes += static_cast<double>(proofs[i].size());
  }
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Point& p : points) {
    sx += p.frames;
    sy += p.milliseconds;
    sxx += p.frames * p.frames;
    sxy += p.frames * p.milliseconds;
  }
  const double n = static_cast<double>(points.size());
  const double perFrame = (n * sxy - sx * sy) / std::max(1e-9, n * sxx - sx * sx);
  const double start = (sy - perFrame * sx) / n;
  std::printf(
      "\nfit: %.1f ms to start + %.2f us a frame; 1 minute (3600 frames) %.1f ms, "
      "5 minutes (18000 frames) %.1f ms of CPU\n",
      start, perFrame * 1000, start + perFrame * 3600, start + perFrame * 18000);
  std::printf("proof size: %.1f bytes a second of play; ten minutes about %.0f KB\n",
              bytes / frames * 60, bytes / frames * 36000 / 1000);
  return 0;
}

int flood(int port, int seconds, const std::vector<std::string>& proofs) {
  std::atomic<bool> running = true;
  std::atomic<int> verified = 0, refused = 0, busy = 0, forgeriesCounted = 0;
  std::vector<double> latencies;
  std::mutex latencyMutex;
  // The answer's status (0: none), as a new player.
  const auto post = [port](const std::string& proof) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(60, 0);
    const std::string token = ranking::newPlayerToken().value_or("");
    const auto result = client.Post("/v1/runs", {{"Authorization", "Bearer " + token}},
                                    nlohmann::json{{"proof", proof}}.dump(), "application/json");
    return result ? result->status : 0;
  };
  std::vector<std::thread> threads;
  // Flooders: the four longest runs, each with a claim one meter too long (never sent honestly,
  // so each forgery costs a whole replay); the honest clients send the others.
  std::vector<std::string> sorted = proofs;
  std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return fieldOf(a, "frames") > fieldOf(b, "frames");
  });
  const std::vector<std::string> longest(sorted.begin(), sorted.begin() + 4);
  const std::vector<std::string> honest(sorted.begin() + 4, sorted.end());
  std::atomic<int> honestRefused = 0;
  for (int f = 0; f < 8; ++f) {
    threads.emplace_back([&, f] {
      const std::string forged = withMoreMeters(longest[static_cast<std::size_t>(f % 4)]);
      while (running) {
        const int status = post(forged);
        if (status == 200)
          forgeriesCounted++;
        else if (status == 503)
          busy++;
        else
          refused++;
      }
    });
  }
  // Honest players: each proof once, two at a time.
  std::atomic<std::size_t> next = 0;
  for (int h = 0; h < 2; ++h) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; running && i < honest.size(); i = next++) {
        const auto started = std::chrono::steady_clock::now();
        for (;;) {
          const int status = post(honest[i]);
          if (status == 503) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
          }
          if (status != 200) {
            honestRefused++;
            std::fprintf(stderr, "an honest run was answered %d\n", status);
          } else {
            verified++;
            const std::lock_guard lock(latencyMutex);
            latencies.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - started)
                                    .count());
          }
          break;
        }
      }
    });
  }
  // Until the honest runs are all in, or `seconds` at most.
  const auto began = std::chrono::steady_clock::now();
  while (next < honest.size() + 2 &&
         std::chrono::steady_clock::now() - began < std::chrono::seconds(seconds)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  running = false;
  for (std::thread& thread : threads) thread.join();
  std::sort(latencies.begin(), latencies.end());
  const auto at = [&](double q) {
    return latencies.empty() ? 0.0
                             : latencies[static_cast<std::size_t>(q * (latencies.size() - 1))];
  };
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "in %.1f s: honest runs verified %d of %zu (%.1f/s, p50 %.0f ms, p99 %.0f ms, %d refused); "
      "forgeries refused %d (%.1f/s), turned away busy %d, counted %d\n",
      elapsed, verified.load(), honest.size(), verified / elapsed, at(0.5), at(0.99),
      honestRefused.load(), refused.load(), refused / elapsed, busy.load(),
      forgeriesCounted.load());
  return forgeriesCounted == 0 && honestRefused == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 4 && arguments[0] == "cost") {
    std::vector<std::string> proofs;
    for (std::size_t i = 3; i < arguments.size(); ++i)
      proofs.push_back(readAll(arguments[i].c_str()));
    return cost(arguments[1], arguments[2], proofs);
  }
  if (arguments.size() >= 4 && arguments[0] == "flood") {
    std::vector<std::string> proofs;
    for (std::size_t i = 3; i < arguments.size(); ++i)
      proofs.push_back(readAll(arguments[i].c_str()));
    return flood(std::stoi(arguments[1]), std::stoi(arguments[2]), proofs);
  }
  std::fprintf(
      stderr,
      "usage: run_verify cost VERIFIER DATA PROOF... | run_verify flood PORT SECONDS PROOF...\n");
  return 2;
}
