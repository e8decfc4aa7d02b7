// Writes the seed corpus of the input-record fuzzer: a record of every event kind as the recorder
// writes it, a hand-edited one and a few slightly broken ones. Usage: replay_seeds <folder>
#include <string>

#include "fuzz/seed_writer.h"

int main(int argc, char** argv) {
  const std::string head =
      "# pawsprint input record 1\n# FRAME touch began|moved|ended|cancelled ID X Y | FRAME "
      "background|foreground|pause\nseed 42\n";
  const fuzz_seeds::Seeds seeds = {
      {"every-kind.record", head + "120 touch began 0 1024.5 768\n121 touch moved 0 1100 768\n"
                                   "123 touch ended 0 1190 770\n124 touch cancelled 3 -1 1e+06\n"
                                   "300 background\n420 foreground\n500 pause\n"},
      {"hand-edited.record",
       "seed 18446744073709551615\n\n  7\ttouch  began 1048576 0.1 -0\r\n"
       "# a comment\n7 pause\n"},
      {"no-seed.record", "0 touch began 0 1.17549435e-38 3.40282347e+05\n"},
      {"decreasing.record", "5 pause\n4 pause\n"},
      {"bad-location.record", "1 touch began 0 nan 1\n"},
      {"unknown.record", "1 jump\n"},
  };
  return fuzz_seeds::writeSeeds(argc, argv, seeds);
}
