/*
 * Drives the exchange with the ranking service as a small state machine with at most one request
 * under way. Public calls record what is wanted in the queue or in flags and then call next(),
 * which picks one piece of work: finding the service, delivering the head of the queue, or
 * fetching standings. Each request's callback clears busy_, updates the state and calls next()
 * again, so the work chains itself until nothing is due. Failed searches and deliveries set a
 * timer whose pause doubles, and the queue keeps its entries meanwhile.
 */
#include "ranking/client/async_ranking.h"

#include "engine/core/log.h"

namespace ranking {
namespace {

constexpr std::string_view kTag = "ranking";

// Status 0 stands for no answer at all. These statuses mean "try again later"; any other answer
// that is not a health answer makes lookForService() settle on Absent.
bool answeredLater(int status) {
  return status == 0 || status == 408 || status == 429 || status >= 500;
}

std::string unreachable(const HttpAnswer& answer) {
  return answer.status == 0
             ? "the ranking service cannot be reached"
             : "the ranking service is busy (status " + std::to_string(answer.status) + ")";
}

}  // namespace

// The initialisers read settings_, not the moved-from parameter, so settings_ must stay declared
// before the members built from it.
AsyncRanking::AsyncRanking(AsyncRankingSettings settings, std::unique_ptr<AsyncTransport> transport)
    : settings_(std::move(settings)),
      name_(settings_.identity.name),
      transport_(std::move(transport)),
      queue_(settings_.queuePath),
      pause_(settings_.firstPause) {
  queue_.load();
  next();
}

void AsyncRanking::send(int board, std::int64_t value) {
  if (!boardById(board)) {
    engine::log(engine::LogLevel::Warning, kTag,
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  queue_.add(board, value);
  if (writeDue_) {
    return;
  }
  writeDue_ = true;
  // A zero delay runs this after the current event. Until then writeDue_ holds next() back, so
  // nine send() calls in a row give one file write and can leave in one request.
  transport_->after(std::chrono::milliseconds(0), [this] {
    writeDue_ = false;
    writeQueue();
    next();
  });
}

void AsyncRanking::sendRun(std::string proof) {
  queue_.addRun(std::move(proof));
  writeQueue();
  next();
}

void AsyncRanking::requestStandings() {
  standingsWanted_ = true;
  next();
}

std::optional<GlobalStandings> AsyncRanking::standings() const {
  return standings_;
}

std::uint64_t AsyncRanking::standingsVersion() const {
  return standingsVersion_;
}

bool AsyncRanking::standingsFailed() const {
  return standingsFailed_;
}

std::string AsyncRanking::displayName() const {
  return name_;
}

void AsyncRanking::setDisplayName(std::string name) {
  if (name == name_) {
    return;
  }
  name_ = std::move(name);
  if (keepDisplayName(settings_.identityPath, settings_.identity, name_) &&
      settings_.filesWritten) {
    settings_.filesWritten();
  }
}

// An empty queue can be settled even while the service is unreachable, because next() drops the
// wish for standings during a pause. With Absent, queued values keep this false.
bool AsyncRanking::settled() const {
  return !busy_ && !writeDue_ && !standingsWanted_ && queue_.empty();
}

void AsyncRanking::next() {
  if (busy_ || writeDue_) {
    return;
  }
  switch (service_) {
    case Service::Unknown:
      if (!pausing_) {
        lookForService();
      } else if (standingsWanted_) {
        // Asked for while the service is away: the panel says so at once.
        standingsWanted_ = false;
        standingsFailed_ = true;
      }
      return;
    // Nothing leaves this state, since the search runs only from Unknown. Sends are still queued
    // and written to the queue file.
    case Service::Absent:
      standingsWanted_ = false;
      standingsFailed_ = true;
      return;
    case Service::Present:
      // Deliveries go before standings: three queued runs are sent one after another, then a
      // single fetch shows their effect. During a pause the standings may still be fetched.
      if (!queue_.empty() && !pausing_) {
        deliver();
      } else if (standingsWanted_) {
        fetchStandings();
      }
      return;
  }
}

void AsyncRanking::lookForService() {
  busy_ = true;
  transport_->fetch({"GET", std::string(kHealthPath), {}, {}}, [this](const HttpAnswer& answer) {
    busy_ = false;
    if (isHealthAnswer(answer.status, answer.body)) {
      if (pause_ > settings_.firstPause) {
        engine::log(engine::LogLevel::Info, kTag, "the ranking service answers again");
      }
      service_ = Service::Present;
      pause_ = settings_.firstPause;
      standingsWanted_ = true;
    } else if (answeredLater(answer.status)) {
      pauseAfterFailure(unreachable(answer), std::nullopt);
    } else {
      service_ = Service::Absent;
      engine::log(engine::LogLevel::Info, kTag,
                  "no ranking service behind this page (" + std::string(kHealthPath) +
                      " answered " + std::to_string(answer.status) +
                      "); the ranking stays on this device");
    }
    next();
  });
}

void AsyncRanking::deliver() {
  busy_ = true;
  // Values of an older game first (the service refuses them now), then the runs in order.
  const bool values = queue_.hasValues();
  const BoardValues sending = queue_.values();
  const std::string run = values || queue_.runs().empty() ? std::string() : queue_.runs().front();
  // Holds copies of what was sent, because send() and sendRun() can change the queue while the
  // request is under way.
  const auto drop = [this, values, sending, run] {
    if (values) {
      queue_.remove(sending);
    } else {
      queue_.removeRun(run);
    }
    writeQueue();
  };
  transport_->fetch(
      values ? HttpRequest{"POST", std::string(kScoresPath), bearer(settings_.identity.token),
                           submissionBody(sending, name_)}
             : HttpRequest{"POST", std::string(kRunsPath), bearer(settings_.identity.token),
                           runBody(run, name_)},
      [this, drop](const HttpAnswer& answer) {
        busy_ = false;
        // Nothing is dropped here, so the same entry is sent again once a later search finds the
        // service.
        if (answer.status == 404 || answer.status == 405) {
          // Something else answers at the address now: look for the service again later.
          service_ = Service::Unknown;
          pauseAfterFailure("the ranking service is gone from this page's origin", std::nullopt);
          next();
          return;
        }
        const SendResult result =
            answer.status == 0 ? SendResult{Delivery::RetryLater, unreachable(answer), std::nullopt}
                               : submissionOutcome(answer.status, answer.body, answer.retryAfter);
        switch (result.delivery) {
          case Delivery::Delivered:
            if (pause_ > settings_.firstPause) {
              engine::log(engine::LogLevel::Info, kTag, "queued results delivered to the ranking");
            }
            // Reset only after the check above, which uses the grown pause to tell that an outage
            // has ended.
            pause_ = settings_.firstPause;
            drop();
            // New runs change the ranks.
            standingsWanted_ = true;
            break;
          case Delivery::Refused:
            // Kept, it would be refused for ever; the local boards still hold the run's values.
            engine::log(engine::LogLevel::Warning, kTag,
                        "the ranking refused a result: " + result.message + "; it is dropped");
            drop();
            break;
          case Delivery::RetryLater:
            pauseAfterFailure(result.message, result.retryAfter);
            break;
        }
        next();
      });
}

void AsyncRanking::fetchStandings() {
  busy_ = true;
  // Cleared before the request, so a wish that arrives meanwhile causes another fetch. A failed
  // fetch is not repeated by itself, and the earlier standings stay available.
  standingsWanted_ = false;
  transport_->fetch({"GET", standingsPath(settings_.top), bearer(settings_.identity.token), {}},
                    [this](const HttpAnswer& answer) {
                      busy_ = false;
                      auto fetched =
                          answer.status == 200 ? parseStandings(answer.body) : std::nullopt;
                      standingsFailed_ = !fetched;
                      if (fetched) {
                        standings_ = std::move(fetched);
                        ++standingsVersion_;
                      }
                      next();
                    });
}

void AsyncRanking::writeQueue() {
  // A failed save is only logged; the queue in memory carries on, and filesWritten is not called.
  if (const auto problem = queue_.save()) {
    engine::log(engine::LogLevel::Warning, kTag, *problem);
  } else if (settings_.filesWritten) {
    settings_.filesWritten();
  }
}

void AsyncRanking::pauseAfterFailure(const std::string& message,
                                     std::optional<std::chrono::seconds> asked) {
  // Takes the pause before it is doubled: with the defaults the waits are 2, 4, 8 seconds and so
  // on up to 256, then 300. If the service asks for 30 seconds when the pause is 4, the wait is 30
  // and the next pause is 8.
  auto wait = pause_;
  if (asked && *asked > wait) {
    wait = *asked;
  }
  if (pause_ == settings_.firstPause) {
    // Once per outage, not at every attempt.
    engine::log(engine::LogLevel::Info, kTag,
                message + "; the values wait in the queue and go later");
  }
  pause_ = std::min(pause_ * 2, settings_.longestPause);
  pausing_ = true;
  transport_->after(wait, [this] {
    pausing_ = false;
    next();
  });
}

}  // namespace ranking
