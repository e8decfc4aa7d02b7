/*
 * Collects request counts and durations and writes them, with the registered gauges, as Prometheus
 * text. request updates a counter and a histogram under one lock, and text formats both under the
 * same lock, so a scrape sees a request in both or in neither. routeOf reduces a path to one of a
 * few names, which keeps the number of series small.
 */
#include "ranking/service/metrics.h"

#include <cstdio>

namespace ranking {
namespace {

// Seventeen significant digits let a double be read back exactly, so 0.1 is written as
// 0.10000000000000001.
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

std::string_view routeOf(std::string_view path) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kRoutes{{
      {"/v1/scores", "scores"},
      {"/v1/boards/", "boards"},
      {"/v1/standings", "standings"},
      {"/v1/players/", "players"},
      {"/v1/health", "health"},
      {"/v1/ready", "ready"},
      {"/metrics", "metrics"},
  }};
  // The first matching prefix wins. "/v1/boards" without its closing slash matches none and
  // becomes "other".
  for (const auto& [prefix, route] : kRoutes) {
    if (path.starts_with(prefix)) {
      return route;
    }
  }
  return path.starts_with("/v1/") ? "other" : "static";
}

void Metrics::request(std::string_view route, int status, double seconds) {
  const std::lock_guard lock(mutex_);
  ++requests_[{std::string(route), status}];
  Histogram& histogram = durations_[std::string(route)];
  for (std::size_t index = 0; index < kBuckets.size(); ++index) {
    // Buckets are cumulative, as Prometheus expects: 0.03 s raises the six from 0.05 up to 2.5. A
    // request of 3 s raises none and shows only in count, which text writes as the +Inf bucket.
    if (seconds <= kBuckets[index]) {
      ++histogram.buckets[index];
    }
  }
  ++histogram.count;
  histogram.sum += seconds;
}

void Metrics::gauge(std::string name, std::string help, Gauge read) {
  const std::lock_guard lock(mutex_);
  gauges_.push_back({std::move(name), std::move(help), std::move(read)});
}

std::string Metrics::text() const {
  std::vector<Registered> gauges;
  std::string out;
  {
    const std::lock_guard lock(mutex_);
    // Copied so that the callbacks can run after the lock is released without a concurrent gauge
    // call changing the list under them.
    gauges = gauges_;
    out +=
        "# HELP pawsprint_ranking_requests_total Requests answered, by route and status.\n"
        "# TYPE pawsprint_ranking_requests_total counter\n";
    for (const auto& [key, count] : requests_) {
      out += "pawsprint_ranking_requests_total{route=\"" + key.first + "\",status=\"" +
             std::to_string(key.second) + "\"} " + std::to_string(count) + "\n";
    }
    out +=
        "# HELP pawsprint_ranking_request_duration_seconds Time to answer a request, by route.\n"
        "# TYPE pawsprint_ranking_request_duration_seconds histogram\n";
    for (const auto& [route, histogram] : durations_) {
      const std::string labels = "route=\"" + route + "\"";
      for (std::size_t index = 0; index < kBuckets.size(); ++index) {
        out += "pawsprint_ranking_request_duration_seconds_bucket{" + labels + ",le=\"" +
               number(kBuckets[index]) + "\"} " + std::to_string(histogram.buckets[index]) + "\n";
      }
      out += "pawsprint_ranking_request_duration_seconds_bucket{" + labels + ",le=\"+Inf\"} " +
             std::to_string(histogram.count) + "\n";
      out += "pawsprint_ranking_request_duration_seconds_sum{" + labels + "} " +
             number(histogram.sum) + "\n";
      out += "pawsprint_ranking_request_duration_seconds_count{" + labels + "} " +
             std::to_string(histogram.count) + "\n";
    }
  }
  // Gauges are read outside the lock: they may ask the rank index or the database.
  for (const Registered& gauge : gauges) {
    // HELP and TYPE lines take the bare metric name, so labels are cut off; without a brace, find
    // returns npos and the whole name stays.
    const std::string base = gauge.name.substr(0, gauge.name.find('{'));
    out += "# HELP " + base + " " + gauge.help + "\n# TYPE " + base + " gauge\n";
    for (const auto& [name, value] : gauge.read()) {
      out += name + " " + number(value) + "\n";
    }
  }
  return out;
}

}  // namespace ranking
