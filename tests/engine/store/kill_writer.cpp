// The writer the kill test shoots at: opens the file store at argv[1], continues from the
// iteration it holds and flushes iteration after iteration until it is killed. It reports on
// stdout: 'r' once the file is loaded, then one 'f' after every flush that returned true.
#include <unistd.h>

#include <cstdio>
#include <variant>

#include "engine/store/file_store.h"
#include "tests/engine/store/iteration_record.h"

namespace {

// Stops on its own after this many flushes, should the test die without killing it.
constexpr int kMaxFlushesPerRun = 200000;

bool report(char what) {
  return ::write(STDOUT_FILENO, &what, 1) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <settings file>\n", argv[0]);
    return 2;
  }
  engine::FileStore store(argv[1]);
  const auto held = store_test::iterationHeld(store);
  if (!std::holds_alternative<int>(held)) {
    std::fprintf(stderr, "kill writer: %s\n", std::get<std::string>(held).c_str());
    return 1;
  }
  const int start = std::get<int>(held);
  if (!report('r')) {
    return 1;
  }
  for (int iteration = start + 1; iteration <= start + kMaxFlushesPerRun; ++iteration) {
    store_test::storeIteration(store, iteration);
    if (!store.flush()) {
      return 1;
    }
    if (!report('f')) {
      return 1;  // the test went away
    }
  }
  return 0;
}
