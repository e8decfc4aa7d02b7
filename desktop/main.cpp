// pawsprint: the game on the desktop. See `pawsprint --help`.
#include <SDL.h>

#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "desktop/command_line.h"
#include "desktop/program.h"

int main(int argc, char** argv) {
  // Past a file-size limit (ulimit -f) a write must fail with "File too large" and be reported,
  // whichever file it is (the save, a record, a screenshot): never end the process unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  auto parsed = desktop::parseCommandLine(arguments);
  if (const auto* problem = std::get_if<std::string>(&parsed)) {
    std::cerr << "pawsprint: " << *problem << '\n';
    return 2;
  }
  const int status = desktop::runProgram(std::get<desktop::Options>(parsed), std::cout);
  SDL_Quit();
  return status;
}
