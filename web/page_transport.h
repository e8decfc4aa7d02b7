// The online ranking's requests in the browser: the page's fetch() to its own origin
// (page/ranking_fetch.js) and the browser's timers, both answered from its event loop between
// frames. Answers still to come when the transport goes are dropped.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "ranking/client/async_transport.h"

namespace web {

class PageTransport final : public ranking::AsyncTransport {
 public:
  explicit PageTransport(std::chrono::milliseconds timeout = std::chrono::seconds(8));
  ~PageTransport() override;
  PageTransport(const PageTransport&) = delete;
  PageTransport& operator=(const PageTransport&) = delete;

  void fetch(const ranking::HttpRequest& request,
             std::function<void(ranking::HttpAnswer)> done) override;
  void after(std::chrono::milliseconds delay, std::function<void()> then) override;

 private:
  std::chrono::milliseconds timeout_;
  // Callbacks hold a weak copy: once this is gone, nothing answers.
  std::shared_ptr<const bool> alive_;
};

}  // namespace web
