// Writes the seed corpus of the particle plist fuzzer: systems using every key, the smallest
// valid one and a few slightly broken ones. Usage: plist_seeds <folder>
#include <string>

#include "fuzz/seed_writer.h"

// Prepares all the plist texts before writeSeeds looks at the arguments; its result becomes the
// exit code.
int main(int argc, char** argv) {
  // The prologue opens the plist element and every seed closes it with its own end tag, so the two
  // must change together. It is a std::string because two plain literals could not be joined with
  // +.
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  // The numbers matter to the fuzzer's particle limit. In rain.plist 120 particles a second living
  // about 1.2 seconds make some 144 at once, under the limit of 160, while burst.plist asks for
  // 100000 a second over 0.1 seconds, just its limit of 10000. In defaults.plist the faults sit
  // beside the three keys of minimal.plist: a word as speed, one number for gravity, a string for
  // a colour, negative duration and size, and a last key with no value. It also swaps integer and
  // real for maxParticles and lifetime.
  const fuzz_seeds::Seeds seeds = {
      {"rain.plist", head + R"(<dict>
  <key>texture</key><string>data/pic/Particle/rain/particle_texture.png</string>
  <key>maxParticles</key><integer>160</integer>
  <key>lifetime</key><real>1.2</real>
  <key>lifetimeVariance</key><real>0.2</real>
  <key>emissionRate</key><real>120</real>
  <key>duration</key><real>-1</real>
  <key>speed</key><real>1100</real>
  <key>speedVariance</key><real>100</real>
  <key>angle</key><real>250</real>
  <key>angleVariance</key><real>3</real>
  <key>gravity</key><array><real>0</real><real>-200</real></array>
  <key>sourcePosition</key><array><real>10</real><real>20</real></array>
  <key>sourcePositionVariance</key><array><real>1100</real><real>0</real></array>
  <key>startSize</key><real>40</real>
  <key>startSizeVariance</key><real>4</real>
  <key>endSize</key><real>40</real>
  <key>endSizeVariance</key><real>2</real>
  <key>startColor</key><array><real>0.8</real><real>0.9</real><real>1</real><real>0.8</real></array>
  <key>startColorVariance</key><array><real>0.1</real><real>0</real><real>0</real><real>0.1</real></array>
  <key>endColor</key><array><real>0.8</real><real>0.9</real><real>1</real><real>0.4</real></array>
  <key>endColorVariance</key><array><real>0</real><real>0.1</real><real>0</real><real>0</real></array>
  <key>blendAdditive</key><false/>
</dict>
</plist>
)"},
      {"burst.plist", head + R"(<dict>
  <key>texture</key><string>data/pic/Particle/BlockBreak/particle_texture.png</string>
  <key>maxParticles</key><integer>10000</integer>
  <key>lifetime</key><real>0.5</real>
  <key>emissionRate</key><real>100000</real>
  <key>duration</key><real>0.1</real>
  <key>speed</key><real>600</real>
  <key>angleVariance</key><real>180</real>
  <key>gravity</key><array><integer>0</integer><integer>-2000</integer></array>
  <key>endSize</key><real>0</real>
  <key>blendAdditive</key><true/>
</dict>
</plist>
)"},
      {"minimal.plist", head + R"(<dict><key>texture</key><string>t.png</string>
<key>maxParticles</key><integer>1</integer><key>lifetime</key><real>1</real></dict></plist>)"},
      {"defaults.plist", head + R"(<dict><key>texture</key><string>t.png</string>
<key>maxParticles</key><real>5</real><key>lifetime</key><integer>2</integer>
<key>speed</key><real>fast</real><key>gravity</key><array><real>1</real></array>
<key>startColor</key><string>red</string><key>duration</key><real>-3</real>
<key>endSize</key><real>-2</real><key>angle</key></dict></plist>)"},
  };
  // Seeds are written in table order and the first failure stops the run, so earlier files remain.
  return fuzz_seeds::writeSeeds(argc, argv, seeds);
}
