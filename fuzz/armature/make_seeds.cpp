// Writes the seed corpus of the armature fuzzer: armatures with bone chains, looping and one-shot
// animations, and a few slightly broken ones. Usage: armature_seeds <folder>
#include <string>

#include "fuzz/seed_writer.h"

// Pairs file names with armature documents held as raw string literals and passes them to the
// shared seed writer along with the command line. The documents range from a full armature to a
// bare minimum and one with faulty values, giving the fuzzer different structures to mutate.
int main(int argc, char** argv) {
  // Text inside the literals is seed content, so a note added there would end up in the seed. Each
  // entry covers its own ground: the first has two keys on the same frame and a null picture, the
  // second leaves out size, bones and animations, the third has a chain four bones deep, a
  // negative scale and a looping animation of duration 0. The last mixes wrong types, a repeated
  // bone name, an unknown parent, frames in falling order and past the duration, and two
  // animations of one name.
  const fuzz_seeds::Seeds seeds = {
      {"example.ExportJson", R"({
  "format": "pawsprint-armature", "version": 1, "frameRate": 60,
  "armature": {
    "name": "ANIMCharaNoRide", "size": [230, 240],
    "bones": [
      { "name": "body", "picture": "data/pic/Charactor/white/parts/body.png",
        "anchor": [0.5, 0.2], "x": 115, "y": 60, "z": 2 },
      { "name": "head", "parent": "body", "picture": "data/pic/Charactor/white/parts/head.png",
        "anchor": [0.4, 0.15], "x": 30, "y": 70, "z": 3 },
      { "name": "tail", "parent": "body", "picture": null, "rotation": 20, "scaleX": 1.5,
        "scaleY": 0.5, "z": -1 }
    ],
    "animations": [
      { "name": "Run", "duration": 24, "loop": true, "tracks": {
          "body": [ { "frame": 0, "y": 0 }, { "frame": 12, "y": 12 }, { "frame": 24, "y": 0 } ],
          "head": [ { "frame": 0, "rotation": -4 }, { "frame": 12, "rotation": 4 },
                    { "frame": 24, "rotation": -4 } ] } },
      { "name": "Damage", "duration": 30, "loop": false, "tracks": {
          "body": [ { "frame": 0 }, { "frame": 30, "rotation": -30, "opacity": 160 } ],
          "tail": [ { "frame": 10, "x": 4, "scaleX": 2 }, { "frame": 10, "x": 8 } ] } }
    ]
  }
})"},
      {"minimal.ExportJson",
       R"({"format": "pawsprint-armature", "version": 1, "armature": {"name": "A"}})"},
      {"chain.ExportJson", R"({"format": "pawsprint-armature", "version": 1, "frameRate": 30,
  "armature": {"name": "Chain", "size": [10, 10], "bones": [
    {"name": "a", "picture": "p.png"}, {"name": "b", "parent": "a", "x": 5, "picture": "p.png"},
    {"name": "c", "parent": "b", "x": 5, "rotation": 90, "picture": "p.png", "z": 7},
    {"name": "d", "parent": "c", "y": 5, "scaleY": -1}],
  "animations": [{"name": "Wave", "duration": 0, "loop": true,
    "tracks": {"c": [{"frame": 0, "rotation": 45, "opacity": 0}]}}]}})"},
      {"defaults.ExportJson", R"({"format": "pawsprint-armature", "version": 1,
  "armature": {"name": "Bad", "size": [-1, "x"], "bones": [{"name": "a", "x": "1"},
    {"name": "a"}, {"parent": "a"}, {"name": "b", "parent": "zz", "z": 1.5}],
  "animations": [{"name": "Run", "duration": 5, "tracks": {"a": [{"frame": 9}, {"frame": 3},
    {"frame": 1}], "q": []}}, {"name": "Run", "duration": 1}]}})"},
  };
  // The writer's result becomes the exit code.
  return fuzz_seeds::writeSeeds(argc, argv, seeds);
}
