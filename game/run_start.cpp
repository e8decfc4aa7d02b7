/*
 * Turns a run's start and outcome into "key value" lines and turns a map of such fields back into
 * the two structs. Reading goes through a FieldReader, which parses one number after another
 * straight into the struct and remembers the first failure. Each read function asks for that
 * problem at its end and hands back either the filled struct or the message, so a half-filled
 * struct never gets out. The key names are the only link between the writing and the reading side
 * and must match letter for letter.
 */
#include "game/run_start.h"

#include <charconv>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/player_data.h"

namespace pawsprint::run {
namespace {

// The largest count a run's outcome may hold: no run of hours comes near.
constexpr std::int64_t kLargestCount = 999'999'999;

// Both bounds are inclusive. A missing key and unusable text look the same to the caller: nullopt.
std::optional<std::int64_t> integerIn(const ProofFields& fields, std::string_view key,
                                      std::int64_t low, std::int64_t high) {
  const auto found = fields.find(key);
  if (found == fields.end()) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const std::string& text = found->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" yields 12 with `end` at the
  // x; comparing `end` with the text's end refuses it. Empty text and numbers beyond 64 bits come
  // back as an error.
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Reads integers by key into the members listed, keeping the first problem.
class FieldReader {
 public:
  explicit FieldReader(const ProofFields& fields) : fields_(fields) {}

  template <typename Integer>
  void read(std::string_view key, Integer& target, std::int64_t low, std::int64_t high) {
    // Once one read has failed the later ones do nothing, so their targets keep their defaults and
    // the message names the earliest bad key.
    if (!problem_.empty()) {
      return;
    }
    if (const auto value = integerIn(fields_, key, low, high)) {
      // The bounds a caller passes must fit Integer, as the cast does not check; the largest used
      // for counts, 999999999, fits a 32-bit int.
      target = static_cast<Integer>(*value);
    } else {
      problem_ = "'" + std::string(key) + "' is missing or not a whole number from " +
                 std::to_string(low) + " to " + std::to_string(high);
    }
  }
  void flag(std::string_view key, bool& target) {
    int value = 0;
    read(key, value, 0, 1);
    // A failed read leaves value at 0, so the target becomes false even if it was true before; the
    // problem tells the two cases apart.
    target = value == 1;
  }
  const std::string& problem() const { return problem_; }

 private:
  // Only a reference: the map must outlive the reader.
  const ProofFields& fields_;
  std::string problem_;
};

}  // namespace

// Flags are written as 1 or 0, the only values FieldReader::flag takes back.
std::string startLines(const RunStart& start) {
  std::ostringstream out;
  out << "rules " << start.rules << "\nseed " << start.seed << "\ndifficulty " << start.difficulty
      << "\nsecret " << (start.secret ? 1 : 0) << "\ncat " << start.cat << "\nride " << start.ride
      << "\ntap-jump " << (start.tapJump ? 1 : 0) << "\nflick-up " << start.flickLength[0]
      << "\nflick-right " << start.flickLength[1] << "\nflick-down " << start.flickLength[2]
      << "\nflick-left " << start.flickLength[3] << "\nquality " << start.quality
      << "\nchara-effect " << (start.charaEffect ? 1 : 0) << "\nweather-effect "
      << (start.weatherEffect ? 1 : 0) << "\n";
  return out.str();
}

std::string outcomeLines(const RunOutcome& outcome) {
  std::ostringstream out;
  out << "meters " << outcome.meters << "\nfish " << outcome.fish << "\nfish-gained "
      << outcome.fishGained << "\njumps " << outcome.jumps << "\nslides " << outcome.slides
      << "\nattacks " << outcome.attacks << "\nshields " << outcome.shields << "\n";
  return out.str();
}

std::variant<RunStart, std::string> readStart(const ProofFields& fields) {
  RunStart start;
  FieldReader reader(fields);
  reader.read("rules", start.rules, 1, std::numeric_limits<int>::max());
  // This has to return before the comparison: start.rules begins as kRulesVersion, so a missing
  // field would otherwise pass for a match.
  if (!reader.problem().empty()) {
    return reader.problem();
  }
  if (start.rules != kRulesVersion) {
    return "rules version " + std::to_string(start.rules) + " is not this game's (" +
           std::to_string(kRulesVersion) + ")";
  }
  // The seed takes all 64 bits: read apart from the signed fields.
  const auto seed = fields.find("seed");
  if (seed == fields.end() ||
      std::from_chars(seed->second.data(), seed->second.data() + seed->second.size(), start.seed)
              .ptr != seed->second.data() + seed->second.size() ||
      seed->second.empty()) {
    return std::string("'seed' is missing or not a whole number");
  }
  // Options in the ranges the game's settings allow (the flick lengths are design units).
  reader.read("difficulty", start.difficulty, 0, 2);
  reader.flag("secret", start.secret);
  reader.read("cat", start.cat, 0, player_data::kCatCount - 1);
  reader.read("ride", start.ride, 0, player_data::kRideCount - 1);
  reader.flag("tap-jump", start.tapJump);
  reader.read("flick-up", start.flickLength[0], 1, 2048);
  reader.read("flick-right", start.flickLength[1], 1, 2048);
  reader.read("flick-down", start.flickLength[2], 1, 2048);
  reader.read("flick-left", start.flickLength[3], 1, 2048);
  reader.read("quality", start.quality, 0, 2);
  reader.flag("chara-effect", start.charaEffect);
  reader.flag("weather-effect", start.weatherEffect);
  // One check is enough for the whole group of reads: with difficulty 3 and quality 9 the message
  // is about difficulty.
  if (!reader.problem().empty()) {
    return reader.problem();
  }
  return start;
}

std::variant<RunOutcome, std::string> readOutcome(const ProofFields& fields) {
  RunOutcome outcome;
  FieldReader reader(fields);
  reader.read("meters", outcome.meters, 0, kLargestCount);
  reader.read("fish", outcome.fish, 0, kLargestCount);
  reader.read("fish-gained", outcome.fishGained, 0, kLargestCount);
  reader.read("jumps", outcome.jumps, 0, kLargestCount);
  reader.read("slides", outcome.slides, 0, kLargestCount);
  reader.read("attacks", outcome.attacks, 0, kLargestCount);
  reader.read("shields", outcome.shields, 0, kLargestCount);
  if (!reader.problem().empty()) {
    return reader.problem();
  }
  return outcome;
}

}  // namespace pawsprint::run
