// How a host with one thread reaches the ranking service: requests and timers that answer later,
// on that same thread, from the host's event loop (the browser's: fetch and setTimeout). Nothing
// blocks.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace ranking {

struct HttpRequest {
  std::string method;  // "GET" or "POST"
  std::string path;    // "/v1/standings?top=10", on the service's origin
  std::string authorization;
  std::string body;  // JSON, for a POST
};

struct HttpAnswer {
  /// The HTTP status; 0 when no answer came (unreachable, refused, timed out).
  int status = 0;
  std::string body;
  std::string retryAfter;
};

class AsyncTransport {
 public:
  virtual ~AsyncTransport() = default;

  /// Starts `request`; `done` runs later with the answer, never from inside this call and never
  /// once the transport is gone.
  virtual void fetch(const HttpRequest& request, std::function<void(HttpAnswer)> done) = 0;
  /// Runs `then` once `delay` has passed, under the same promises as fetch().
  virtual void after(std::chrono::milliseconds delay, std::function<void()> then) = 0;

 protected:
  AsyncTransport() = default;
  AsyncTransport(const AsyncTransport&) = default;
  AsyncTransport& operator=(const AsyncTransport&) = default;
};

}  // namespace ranking
