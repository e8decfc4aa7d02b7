/*
 * Passes results from the host's threads to one worker thread, which alone touches the queue and
 * the network. Callers leave values, run proofs, a name or a wish for standings in fields under
 * mutex_ and wake the worker. Its loop moves the offers into its own queue, saves it, attempts a
 * delivery, fetches standings and stores them under the lock for the getters. mutex_ is let go
 * around disk and network work, so a caller waits only for short copies.
 */
#include "ranking/client/online_ranking.h"

#include "engine/core/log.h"

namespace ranking {
namespace {

constexpr std::string_view kTag = "ranking";
using Clock = std::chrono::steady_clock;

}  // namespace

OnlineRanking::OnlineRanking(OnlineRankingSettings settings)
    : settings_(std::move(settings)),
      client_(settings_.address, settings_.identity.token, settings_.timeout),
      name_(settings_.identity.name),
      worker_([this] { work(); }) {}

OnlineRanking::~OnlineRanking() {
  {
    // Set under the lock, so the worker cannot test its wait condition, miss the change and then
    // sleep through the notification.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void OnlineRanking::sendRun(std::string proof) {
  {
    const std::lock_guard lock(mutex_);
    offeredRuns_.push_back(std::move(proof));
    offeredAny_ = true;
  }
  wake_.notify_all();
}

void OnlineRanking::send(int board, std::int64_t value) {
  if (!boardById(board)) {
    engine::log(engine::LogLevel::Warning, kTag,
                "no board " + std::to_string(board) + " (boards are 0 to 8); value dropped");
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    auto& slot = offered_[static_cast<std::size_t>(board)];
    // Only the highest value per board survives until the worker takes it: 500 followed by 300
    // leaves 500.
    if (!slot || value > *slot) {
      slot = value;
    }
    offeredAny_ = true;
  }
  wake_.notify_all();
}

void OnlineRanking::requestStandings() {
  {
    const std::lock_guard lock(mutex_);
    standingsWanted_ = true;
  }
  wake_.notify_all();
}

std::optional<GlobalStandings> OnlineRanking::standings() const {
  const std::lock_guard lock(mutex_);
  return standings_;
}

std::uint64_t OnlineRanking::standingsVersion() const {
  const std::lock_guard lock(mutex_);
  return standingsVersion_;
}

bool OnlineRanking::standingsFailed() const {
  const std::lock_guard lock(mutex_);
  return standingsFailed_;
}

std::string OnlineRanking::displayName() const {
  const std::lock_guard lock(mutex_);
  return name_;
}

void OnlineRanking::setDisplayName(std::string name) {
  {
    const std::lock_guard lock(mutex_);
    if (name == name_) {
      return;
    }
    name_ = std::move(name);
    nameToSave_ = true;
  }
  wake_.notify_all();
}

void OnlineRanking::saveName(const std::string& name) const {
  keepDisplayName(settings_.identityPath, settings_.identity, name);
}

// The request flags alone would not do: offers leave them before they are delivered, so busy_
// covers the pass in between, and queueEmpty_ mirrors the worker's own queue, which other threads
// must not read.
bool OnlineRanking::settled() const {
  const std::lock_guard lock(mutex_);
  return !busy_ && !offeredAny_ && !standingsWanted_ && !nameToSave_ && queueEmpty_;
}

// Sends one thing per call, either all queued values together or the oldest run, and returns false
// only for RetryLater. Must be called without mutex_ held, since displayName() takes it.
bool OnlineRanking::deliver(SubmissionQueue& queue, Clock::time_point& nextAttempt,
                            std::chrono::milliseconds& pause) {
  // Values of an older game first (the service refuses them now), then the runs in order.
  SendResult result;
  if (queue.hasValues()) {
    const BoardValues sending = queue.values();
    result = client_.submit(sending, displayName());
    if (result.delivery != Delivery::RetryLater) {
      queue.remove(sending);
    }
  } else if (!queue.runs().empty()) {
    const std::string sending = queue.runs().front();
    result = client_.submitRun(sending, displayName(), settings_.runTimeout);
    if (result.delivery != Delivery::RetryLater) {
      queue.removeRun(sending);
    }
  } else {
    return true;
  }
  switch (result.delivery) {
    case Delivery::Delivered:
      if (pause > settings_.firstPause) {
        engine::log(engine::LogLevel::Info, kTag, "queued results delivered to the ranking");
      }
      pause = settings_.firstPause;
      break;
    case Delivery::Refused:
      // Kept, it would be refused for ever; the local boards still hold the run's values.
      engine::log(engine::LogLevel::Warning, kTag,
                  "the ranking refused a result: " + result.message + "; it is dropped");
      break;
    case Delivery::RetryLater: {
      // With the default settings the pauses run 2 s, 4 s, 8 s up to 256 s and then stay at 300 s.
      // A longer Retry-After stretches this wait only: with a pause of 2 s and an answer of 30,
      // the wait is 30 s and the next pause is 4 s.
      auto wait = pause;
      if (result.retryAfter && *result.retryAfter > wait) {
        wait = *result.retryAfter;
      }
      if (pause == settings_.firstPause) {
        engine::log(engine::LogLevel::Info, kTag,
                    result.message + "; the results wait in the queue and go later");
      }
      nextAttempt = Clock::now() + wait;
      pause = std::min(pause * 2, settings_.longestPause);
      return false;
    }
  }
  if (const auto problem = queue.save()) {
    engine::log(engine::LogLevel::Warning, kTag, *problem);
  }
  return true;
}

void OnlineRanking::work() {
  SubmissionQueue queue(settings_.queuePath);
  queue.load();
  auto nextAttempt = Clock::now();
  auto pause = settings_.firstPause;
  std::unique_lock lock(mutex_);
  for (;;) {
    queueEmpty_ = queue.empty();
    busy_ = false;
    const auto due = [&] { return !queue.empty() && Clock::now() >= nextAttempt; };
    const auto ready = [&] {
      return stopping_ || offeredAny_ || standingsWanted_ || nameToSave_ || due();
    };
    if (queue.empty()) {
      wake_.wait(lock, ready);
    } else {
      // Returns at once when nextAttempt has passed, so several queued runs go out one per pass
      // without sleeping in between.
      wake_.wait_until(lock, nextAttempt, ready);
    }
    busy_ = true;
    if (nameToSave_) {
      // Cleared before the lock is released: a name chosen during the write raises it again and is
      // saved in the next pass.
      nameToSave_ = false;
      const std::string name = name_;
      lock.unlock();
      saveName(name);
      lock.lock();
    }
    // The wait releases the lock so that further sends get in; their notifications do not shorten
    // it, because its condition looks at stopping_ only.
    if (offeredAny_ && !stopping_) {
      // One result sends nine boards in a row: gather them into one delivery.
      wake_.wait_for(lock, settings_.gather, [&] { return stopping_; });
    }
    if (offeredAny_) {
      for (int board = 0; board < kBoardCount; ++board) {
        if (const auto& value = offered_[static_cast<std::size_t>(board)]) {
          queue.add(board, *value);
        }
      }
      offered_.fill(std::nullopt);
      for (std::string& proof : offeredRuns_) {
        queue.addRun(std::move(proof));
      }
      offeredRuns_.clear();
      offeredAny_ = false;
      lock.unlock();
      if (const auto problem = queue.save()) {
        engine::log(engine::LogLevel::Warning, kTag, *problem);
      }
      lock.lock();
      // New values go at once, unless the service asked for a pause.
      if (pause == settings_.firstPause) {
        nextAttempt = Clock::now();
      }
    }
    if (stopping_) {
      // A player who quits right after a run: one last try, unless the service is known to be
      // away (the values then wait in the file for the next start).
      lock.unlock();
      if (!queue.empty() && pause == settings_.firstPause) {
        deliver(queue, nextAttempt, pause);
      }
      return;
    }
    bool wantStandings = standingsWanted_;
    lock.unlock();
    // Wanted standings bring a queued delivery forward, so that the ranks can include it, but not
    // during a longer pause. due() needs no lock here: queue and nextAttempt belong to this
    // thread.
    if (due() || (wantStandings && !queue.empty() && pause == settings_.firstPause)) {
      // New values change the ranks: fetch them afresh after every delivery.
      wantStandings = deliver(queue, nextAttempt, pause) || wantStandings;
    }
    std::optional<GlobalStandings> standings;
    if (wantStandings) {
      standings = client_.standings(settings_.top);
    }
    lock.lock();
    if (wantStandings) {
      // Cleared after a failure too: left set, it would end the next wait immediately and the loop
      // would fetch without a pause. A failed fetch keeps the earlier standings and their version.
      standingsWanted_ = false;
      standingsFailed_ = !standings;
      if (standings) {
        standings_ = std::move(standings);
        ++standingsVersion_;
      }
    }
  }
}

}  // namespace ranking
