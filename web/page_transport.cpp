/*
 * Turns each request or delay into a numbered entry in one table shared by all transports, and
 * hands only that number to the browser. When the browser calls back, the number finds the entry,
 * which is taken out and run only if the transport that made it still exists. A late answer
 * therefore never reaches through a destroyed object.
 */
#include "web/page_transport.h"

#include <emscripten/eventloop.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace web {
namespace {

using AnswerCallback = void (*)(int id, int status, const char* retryAfter, const char* body,
                                int length);

extern "C" void pawsprint_fetch(int id, const char* method, const char* path,
                                const char* authorization, const char* body, int timeoutMs,
                                AnswerCallback answered);

// What waits for the browser: an answer or a timer, with the transport that asked for it.
struct Waiting {
  std::weak_ptr<const bool> owner;
  std::function<void(ranking::HttpAnswer)> answered;
  std::function<void()> elapsed;
};

std::unordered_map<int, Waiting>& waiting() {
  static std::unordered_map<int, Waiting> table;
  return table;
}

// Ids start at 1 and are not reused after an answer, so a late callback cannot pick up another
// request's entry.
int remember(Waiting entry) {
  static int lastId = 0;
  const int id = ++lastId;
  waiting().emplace(id, std::move(entry));
  return id;
}

// The entry for `id` when its transport is still there.
std::optional<Waiting> takeLive(int id) {
  const auto found = waiting().find(id);
  if (found == waiting().end()) {
    return std::nullopt;
  }
  // The entry leaves the table before its callback runs, so the callback may start new requests or
  // timers, and a second answer for the same id finds nothing.
  Waiting entry = std::move(found->second);
  waiting().erase(found);
  if (entry.owner.expired()) {
    return std::nullopt;
  }
  return entry;
}

void answered(int id, int status, const char* retryAfter, const char* body, int length) {
  if (auto entry = takeLive(id)) {
    entry->answered({status, std::string(body, static_cast<std::size_t>(length)), retryAfter});
  }
}

void elapsed(void* id) {
  if (auto entry = takeLive(static_cast<int>(reinterpret_cast<std::intptr_t>(id)))) {
    entry->elapsed();
  }
}

}  // namespace

PageTransport::PageTransport(std::chrono::milliseconds timeout)
    : timeout_(timeout), alive_(std::make_shared<const bool>(true)) {}

PageTransport::~PageTransport() = default;

void PageTransport::fetch(const ranking::HttpRequest& request,
                          std::function<void(ranking::HttpAnswer)> done) {
  // Stored before the browser is asked, so the entry is there however soon the answer comes.
  const int id = remember({alive_, std::move(done), {}});
  pawsprint_fetch(id, request.method.c_str(), request.path.c_str(), request.authorization.c_str(),
                  request.body.c_str(), static_cast<int>(timeout_.count()), &answered);
}

void PageTransport::after(std::chrono::milliseconds delay, std::function<void()> then) {
  const int id = remember({alive_, {}, std::move(then)});
  // The timer carries one pointer-sized argument: the id itself travels in it, not an address.
  emscripten_set_timeout(&elapsed, static_cast<double>(delay.count()),
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
}

}  // namespace web
