// What the service tells a Prometheus server at /metrics (its text format, version 0.0.4):
// requests by route and status, their durations as a histogram, and gauges read at each scrape.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ranking {

class Metrics {
 public:
  /// Counts one answered request of `route` ("scores", "boards", ...) with `status`, which took
  /// `seconds` from its first byte read to its answer.
  void request(std::string_view route, int status, double seconds);

  /// A value read when scraped: `name` (with its labels, as `name{board="0"}`), its help line.
  using Gauge = std::function<std::vector<std::pair<std::string, double>>()>;
  void gauge(std::string name, std::string help, Gauge read);

  /// Everything in Prometheus' text format.
  std::string text() const;

 private:
  static constexpr std::array<double, 12> kBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                   0.05,   0.1,   0.25,   0.5,   1.0,  2.5};
  struct Histogram {
    std::array<std::uint64_t, kBuckets.size()> buckets{};
    std::uint64_t count = 0;
    double sum = 0;
  };
  struct Registered {
    std::string name;
    std::string help;
    Gauge read;
  };

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, std::uint64_t> requests_;
  std::map<std::string, Histogram> durations_;
  std::vector<Registered> gauges_;
};

/// The route a path belongs to, as the metrics name it.
std::string_view routeOf(std::string_view path);

}  // namespace ranking
