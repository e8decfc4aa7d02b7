// What decides a run, apart from the touches: the rules it was played by, the course's seed, the
// difficulty and variant, the cat and ride (and so the skill powers) and the options that change
// play; and what the run came to. Both travel as "key value" lines in a run's proof, written by
// the game at the run's start and end and read back by the service's verifier, which plays the
// run again from them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace pawsprint::run {

/// The rules the game plays by. Any change of what a recorded run comes to (a golden replay's
/// hash among them) must raise it: a run proof names it, and the service verifies a proof only
/// by the rules it names.
inline constexpr int kRulesVersion = 4;

struct RunStart {
  int rules = kRulesVersion;
  std::uint64_t seed = 0;  // the course generator's
  int difficulty = 0;      // 0 easy, 1 normal, 2 hard
  bool secret = false;
  int cat = 0;
  int ride = 0;
  bool tapJump = false;
  std::array<int, 4> flickLength{};  // up, right, down, left
  int quality = 0;                   // background quality 0-2
  bool charaEffect = false;
  bool weatherEffect = false;

  bool operator==(const RunStart&) const = default;
};

struct RunOutcome {
  int meters = 0;
  int fish = 0;
  int fishGained = 0;  // with the ride's bonus: what the player's fish grow by
  int jumps = 0;
  int slides = 0;
  int attacks = 0;
  int shields = 0;

  bool operator==(const RunOutcome&) const = default;
};

/// The lines of a proof's fields, in order and without duplicates.
using ProofFields = std::map<std::string, std::string, std::less<>>;

/// The start as lines ("rules 1\nseed ...\n...").
std::string startLines(const RunStart& start);
/// The outcome as lines ("meters 1200\nfish 31\n...").
std::string outcomeLines(const RunOutcome& outcome);

/// The start in `fields`, or what is missing or out of range. The rules version is read first,
/// so that a proof of other rules is named as such whatever else it holds.
std::variant<RunStart, std::string> readStart(const ProofFields& fields);
/// The outcome in `fields`, or what is missing or out of range.
std::variant<RunOutcome, std::string> readOutcome(const ProofFields& fields);

}  // namespace pawsprint::run
