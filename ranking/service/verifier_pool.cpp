/*
 * Runs proofs in separate worker processes and turns the way each one ends into a Verdict.
 * verify() counts running and waiting callers under the mutex, then calls runWorker() with the
 * lock released. That forks a child, which confines itself in becomeWorker() before exec, while
 * the parent feeds the proof and collects the answer in one poll loop until the output closes or
 * the deadline passes. Once the child is reaped, verdictOf() judges its exit status first and
 * reads its answer only after a clean exit.
 */
#include "ranking/service/verifier_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace ranking {
namespace {

// The exit status of a child that could not start the program.
constexpr int kCannotStart = 127;
// A worker's answer is one short line; anything longer is not one.
constexpr std::size_t kLongestAnswer = 64 * 1024;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The latter is
// tested in a nested #if because a preprocessor without it could not parse the call.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Owns one file descriptor, with -1 for none. Copies are forbidden because two owners would close
// the same number twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    // Forgetting the number makes a second reset() harmless; by then another thread may have been
    // given the same number for a file of its own.
    fd_ = -1;
  }

 private:
  int fd_;
};

// Sets the soft and the hard limit together, so the worker has no room to raise the soft one
// again.
void limit(int resource, rlim_t value) {
  const rlimit bound{value, value};
  ::setrlimit(resource, &bound);
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void becomeWorker(int input, int output, int devNull, const VerifierSettings& settings,
                               char* const* argv) {
  ::dup2(input, STDIN_FILENO);
  ::dup2(output, STDOUT_FILENO);
  ::dup2(devNull, STDERR_FILENO);
  ::close_range(3, ~0u, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  // A network namespace of its own has no interfaces; where the system refuses one (no user
  // namespaces) the other limits still hold.
  ::unshare(CLONE_NEWUSER | CLONE_NEWNET);
  // This counts CPU time only. A worker that sleeps or blocks is ended by the parent's wall-clock
  // deadline instead.
  limit(RLIMIT_CPU, static_cast<rlim_t>(settings.cpuSeconds));
  // Stops regular files from growing; the answer still gets out because a pipe is not bound by
  // this limit.
  limit(RLIMIT_FSIZE, 0);
  limit(RLIMIT_CORE, 0);
  limit(RLIMIT_NPROC, 0);
  limit(RLIMIT_NOFILE, 32);
  limit(RLIMIT_MSGQUEUE, 0);
  // The sanitisers reserve terabytes of address space for their shadow: their builds (tests
  // only) go without the memory bound.
  if (!kSanitized) {
    limit(RLIMIT_AS, static_cast<rlim_t>(settings.memoryBytes));
  }
  char* const noEnvironment[] = {nullptr};
  // execve returns only when it fails, so a failed chdir and a failed start both reach the exit
  // below, and verdictOf() reads its status as Unavailable.
  if (::chdir("/") == 0) {
    ::execve(argv[0], argv, noEnvironment);
  }
  ::_exit(kCannotStart);
}

// Rounds down to whole milliseconds and never goes below 0, so with less than 1 ms left the loop
// in runWorker() already counts the time as up.
std::int64_t millisecondsLeft(std::chrono::steady_clock::time_point deadline) {
  return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                       deadline - std::chrono::steady_clock::now())
                                       .count());
}

Verdict failed(std::string reason) {
  return {Verdict::Status::Failed, std::move(reason), {}};
}

Verdict readAnswer(const std::string& answer) {
  // Without a newline find() gives npos and the whole answer is taken as the line.
  const std::string line = answer.substr(0, answer.find('\n'));
  const auto json = nlohmann::json::parse(line, nullptr, false);
  if (!json.is_object() || !json.contains("ok") || !json["ok"].is_boolean()) {
    return failed("the verifier gave no answer");
  }
  if (json["ok"].get<bool>()) {
    return {Verdict::Status::Verified, {}, line};
  }
  const std::string kind = json.value("kind", "");
  const std::string reason = json.value("reason", "refused");
  // Only the kind "rules" means an outdated game; "mismatch" and "malformed" both become Refused.
  return {kind == "rules" ? Verdict::Status::Outdated : Verdict::Status::Refused, reason, line};
}

}  // namespace

namespace {

// The worker starts in "/": relative paths are taken from the service's folder first.
VerifierSettings absolutePaths(VerifierSettings settings) {
  std::error_code error;
  for (std::string* path : {&settings.program, &settings.dataDirectory}) {
    // An empty path stays empty instead of being resolved to something the settings never named.
    // If resolving fails, the path is kept as given.
    if (!path->empty()) {
      if (const auto absolute = std::filesystem::absolute(*path, error); !error) {
        *path = absolute.string();
      }
    }
  }
  return settings;
}

}  // namespace

VerifierPool::VerifierPool(VerifierSettings settings)
    : settings_(absolutePaths(std::move(settings))) {}

Verdict VerifierPool::verify(std::string_view proof) {
  {
    std::unique_lock lock(mutex_);
    // With the default 2 workers and 16 waiting places, 18 callers can be inside at once and the
    // 19th is told Busy without blocking.
    if (running_ >= settings_.workers && waiting_ >= settings_.waiting) {
      return {Verdict::Status::Busy, "every verifier is busy", {}};
    }
    ++waiting_;
    // A caller that finds a free worker passes straight through. The slot is taken under the same
    // lock that saw it free, so two callers cannot claim it together.
    freed_.wait(lock, [this] { return running_ < settings_.workers; });
    --waiting_;
    ++running_;
  }
  Verdict verdict = runWorker(proof);
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  // One finished worker frees one slot, so waking a single waiter is enough.
  freed_.notify_one();
  return verdict;
}

Verdict VerifierPool::runWorker(std::string_view proof) const {
  int toChild[2];
  int fromChild[2];
  // O_CLOEXEC keeps these ends out of programs that other threads start meanwhile. The child's
  // dup2 copies on the standard streams do not inherit the flag, so they survive its exec.
  if (::pipe2(toChild, O_CLOEXEC) != 0) {
    return {Verdict::Status::Unavailable, "no pipe for the verifier", {}};
  }
  Fd childInput(toChild[0]);
  Fd input(toChild[1]);
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    return {Verdict::Status::Unavailable, "no pipe for the verifier", {}};
  }
  Fd output(fromChild[0]);
  Fd childOutput(fromChild[1]);
  Fd devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  // Everything the child needs is made before the fork.
  std::string program = settings_.program;
  // argv needs writable char pointers, which the const settings cannot give, hence the local
  // copies.
  std::string data = settings_.dataDirectory;
  std::array<char*, 3> argv{program.data(), data.data(), nullptr};

  const pid_t pid = ::fork();
  if (pid < 0) {
    return {Verdict::Status::Unavailable, "the verifier could not be started", {}};
  }
  if (pid == 0) {
    becomeWorker(childInput.get(), childOutput.get(), devNull.get(), settings_, argv.data());
  }
  // The parent must drop its copies of the child's ends. While it held the write end of the answer
  // pipe, read() would never report the end of the output.
  childInput.reset();
  childOutput.reset();
  ::fcntl(input.get(), F_SETFL, O_NONBLOCK);

  const auto deadline = std::chrono::steady_clock::now() + settings_.wallTime;
  std::size_t sent = 0;
  std::string answer;
  bool overran = false;
  bool closed = false;
  while (!closed) {
    const std::int64_t left = millisecondsLeft(deadline);
    if (left == 0) {
      overran = true;
      break;
    }
    // The list is rebuilt each round: the output is always entry 0, and the input is entry 1 only
    // while proof bytes remain to be sent.
    std::vector<pollfd> watched{{output.get(), POLLIN, 0}};
    if (input.get() >= 0) {
      watched.push_back({input.get(), POLLOUT, 0});
    }
    if (::poll(watched.data(), watched.size(),
               static_cast<int>(std::min<std::int64_t>(left, 1000))) < 0) {
      if (errno == EINTR) continue;
      // If poll itself fails the worker can no longer be watched, so it is killed as if it had
      // overrun.
      overran = true;
      break;
    }
    if (watched.size() > 1 && (watched[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
      // The pipe does not block, so a large proof goes out in pieces, and the parent can still
      // read the answer between them. EAGAIN just means trying again next round.
      const ssize_t wrote = ::write(input.get(), proof.data() + sent, proof.size() - sent);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
      }
      if (wrote < 0 && errno != EAGAIN) {
        input.reset();  // the worker stopped reading: its answer says why
      } else if (sent == proof.size()) {
        // Closing the pipe is how the worker learns that the proof is complete. An empty proof
        // gets here too: 0 bytes written, and sent equals the size, 0.
        input.reset();
      }
    }
    if (watched[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t got = ::read(output.get(), buffer, sizeof buffer);
      if (got <= 0) {
        closed = true;
      } else {
        answer.append(buffer, static_cast<std::size_t>(got));
        if (answer.size() > kLongestAnswer) {
          overran = true;
          break;
        }
      }
    }
  }
  // The child has not been waited for yet, so its pid cannot have passed to another process.
  if (overran) {
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Seconds and microseconds are added apart and carry by themselves: 0.7 s user and 0.6 s system
  // give 0 s + 1,300,000 us, that is 1.3 s.
  const auto cpu = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
  Verdict verdict = verdictOf(status, overran, answer);
  verdict.cpu = std::chrono::duration_cast<std::chrono::microseconds>(cpu);
  return verdict;
}

Verdict VerifierPool::verdictOf(int status, bool overran, const std::string& answer) const {
  // This must come first, since the parent's own SIGKILL would otherwise be read below as a death
  // by signal.
  if (overran) {
    return failed("the verifier took longer than " + std::to_string(settings_.wallTime.count()) +
                  " ms");
  }
  if (WIFSIGNALED(status)) {
    // The soft and hard CPU limits are equal, so the kernel may end the worker with SIGKILL rather
    // than SIGXCPU; both are reported as running out of time.
    return failed(WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL
                      ? "the verifier ran out of time"
                      : "the verifier died (signal " + std::to_string(WTERMSIG(status)) + ")");
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotStart) {
    return {Verdict::Status::Unavailable, "the verifier could not be started", {}};
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return failed("the verifier failed");
  }
  return readAnswer(answer);
}

}  // namespace ranking
