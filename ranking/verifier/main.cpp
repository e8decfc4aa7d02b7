// pawsprint-verifier DATA-DIR: reads one run proof on its standard input, plays the run again
// headless and writes one line of JSON on its standard output (run_check.h). The ranking service
// starts one for each proof, with no environment, no other open files and tight limits.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/files.h"
#include "ranking/verifier/run_check.h"
#include "sdl/run_proof.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pawsprint-verifier DATA-DIR < PROOF\n");
    return 2;
  }
  engine::setDataDirectory(argv[1]);
  std::string proof;
  char buffer[65536];
  while (proof.size() <= sdl::kLargestRunProof) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0) {
      std::fprintf(stderr, "cannot read the proof\n");
      return 1;
    }
    if (got == 0) {
      break;
    }
    proof.append(buffer, static_cast<std::size_t>(got));
  }
  std::cout << ranking::checkResultLine(ranking::checkRun(proof)) << std::endl;
  return 0;
}
