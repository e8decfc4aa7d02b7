// Writes the seed corpus of the ranking-file fuzzer: boards as the game writes them, and a file
// with every kind of bad line. Usage: ranking_seeds <folder>
#include "fuzz/seed_writer.h"

int main(int argc, char** argv) {
  const fuzz_seeds::Seeds seeds = {
      {"written.txt",
       "# PawSprint ranking boards: BOARD BEST\n0 1200\n1 -5\n6 2147483647\n"
       "7 47\n8 -2147483648\n"},
      {"bad-lines.txt",
       "# comment\n1 50\nnot a line\n9 70\n-1 3\n3 x\n4 99999999999\n1 40\n"
       "5 8 extra\n6 -5\n2  7\n3 +4\n\r\n"},
      {"empty.txt", ""},
  };
  return fuzz_seeds::writeSeeds(argc, argv, seeds);
}
