/*
 * Turns the bytes of an XML property list into a particle configuration and a list of problems.
 * The parsed document's top dictionary is flattened into a map from key to value element, and a
 * reader fetches typed values from that map. Texture, maximum count and lifetime are required:
 * failing one of them ends the work without a configuration, while other bad values are reported
 * and take defaults. The map holds handles into the document, so the document must outlive it.
 */
#include "engine/particle/plist_reader.h"

#include <pugixml.hpp>

#include <cmath>
#include <map>

#include "engine/core/decimal.h"

namespace engine {
namespace {

// Design units, seconds and rates beyond this are mistakes; they would also overflow the float
// simulation long before they could mean anything on screen.
constexpr double kMaxMagnitude = 1e7;

// The result is a view into the same characters, so it lives only as long as they do. In "  a b "
// the first kept index is 2 and the last 4, giving length 3.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A <real> or <integer> element whose whole text is a finite number of sensible size.
std::optional<double> parseNumber(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  if (name != "real" && name != "integer") {
    return std::nullopt;
  }
  const std::string_view text = trimmed(node.child_value());
  const std::optional<double> value = parseDecimal(text);
  // NaN compares false with everything, so the size test alone would let it through; the limit
  // itself, 1e7, still passes.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > kMaxMagnitude) {
    return std::nullopt;
  }
  return value;
}

// Typed access to the collected entries: a missing key is silent, an unusable value is reported,
// and both give none, false or the caller's fallback. The map and the problem list are borrowed
// and must outlive it.
class Reader {
 public:
  Reader(const std::map<std::string, pugi::xml_node, std::less<>>& entries,
         std::vector<std::string>& problems)
      : entries_(entries), problems_(problems) {}

  void problem(std::string_view key, std::string_view what) {
    problems_.push_back(std::string(key) + ": " + std::string(what));
  }

  const pugi::xml_node* find(std::string_view key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }

  // A number key; none when missing, and when unparsable or outside [min, max] (reported).
  std::optional<double> number(std::string_view key, double min = -kMaxMagnitude,
                               double max = kMaxMagnitude) {
    const pugi::xml_node* node = find(key);
    if (!node) {
      return std::nullopt;
    }
    const auto value = parseNumber(*node);
    if (!value) {
      problem(key, "not a <real> or <integer> number");
      return std::nullopt;
    }
    if (*value < min || *value > max) {
      problem(key, "out of range");
      return std::nullopt;
    }
    return value;
  }

  // Chosen when the second argument is a float, as in 0.0f; a double there would pick the overload
  // above and be taken as the minimum. The fallback serves for a missing key and for a reported
  // one.
  float number(std::string_view key, float fallback) {
    return static_cast<float>(number(key).value_or(fallback));
  }

  std::optional<std::string> text(std::string_view key) {
    const pugi::xml_node* node = find(key);
    if (!node) {
      return std::nullopt;
    }
    if (std::string_view(node->name()) != "string") {
      problem(key, "not a <string>");
      return std::nullopt;
    }
    return std::string(trimmed(node->child_value()));
  }

  bool flag(std::string_view key, bool fallback) {
    const pugi::xml_node* node = find(key);
    if (!node) {
      return fallback;
    }
    const std::string_view name = node->name();
    if (name != "true" && name != "false") {
      problem(key, "not <true/> or <false/>");
      return fallback;
    }
    return name == "true";
  }

  // An <array> of exactly `count` numbers into `values`; false (reported if present) otherwise.
  bool numbers(std::string_view key, float* values, std::size_t count) {
    const pugi::xml_node* node = find(key);
    if (!node) {
      return false;
    }
    if (std::string_view(node->name()) != "array") {
      problem(key, "not an <array>");
      return false;
    }
    std::size_t index = 0;
    for (const pugi::xml_node& item : node->children()) {
      if (item.type() != pugi::node_element) {
        continue;
      }
      const auto value = parseNumber(item);
      // The index test comes before the write below, so a surplus element cannot run past the
      // caller's buffer. A failure midway leaves the earlier values written, which is why callers
      // use the buffer only after true.
      if (index >= count || !value) {
        problem(key, "not an <array> of " + std::to_string(count) + " numbers");
        return false;
      }
      values[index++] = static_cast<float>(*value);
    }
    if (index != count) {
      problem(key, "not an <array> of " + std::to_string(count) + " numbers");
      return false;
    }
    return true;
  }

  Vec2 pair(std::string_view key, Vec2 fallback) {
    float values[2];
    return numbers(key, values, 2) ? Vec2{values[0], values[1]} : fallback;
  }

  // `given` is set only when the file's colour was usable and is left untouched otherwise, so its
  // starting value must already mean no.
  ParticleColor color(std::string_view key, ParticleColor fallback, bool* given = nullptr) {
    float values[4];
    if (!numbers(key, values, 4)) {
      return fallback;
    }
    if (given) {
      *given = true;
    }
    return {values[0], values[1], values[2], values[3]};
  }

 private:
  const std::map<std::string, pugi::xml_node, std::less<>>& entries_;
  std::vector<std::string>& problems_;
};

// The top <dict>'s keys with their value elements; a later key replaces an earlier one.
bool collectEntries(const pugi::xml_node& dict,
                    std::map<std::string, pugi::xml_node, std::less<>>& entries,
                    std::vector<std::string>& problems) {
  // Elements alternate between key and value: while this is empty, a key element is due next.
  std::optional<std::string> key;
  for (const pugi::xml_node& node : dict.children()) {
    if (node.type() != pugi::node_element) {
      continue;
    }
    if (!key) {
      if (std::string_view(node.name()) != "key") {
        problems.push_back(std::string("dict: a <") + node.name() + "> where a <key> belongs");
        return false;
      }
      key = trimmed(node.child_value());
      continue;
    }
    entries[*key] = node;
    key.reset();
  }
  // A trailing key without a value costs only itself: it is reported, and the pairs before it are
  // still used.
  if (key) {
    problems.push_back(*key + ": no value after the key");
  }
  return true;
}

}  // namespace

ParticleFileContent readParticleFile(std::string_view bytes) {
  ParticleFileContent content;
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
  if (!parsed) {
    content.problems.push_back(std::string("file: not XML (") + parsed.description() + ")");
    return content;
  }
  const pugi::xml_node dict = document.child("plist").child("dict");
  if (!dict) {
    content.problems.emplace_back("file: no <plist><dict>");
    return content;
  }
  std::map<std::string, pugi::xml_node, std::less<>> entries;
  if (!collectEntries(dict, entries, content.problems)) {
    return content;
  }
  Reader reader(entries, content.problems);

  ParticleConfig config;
  const auto texture = reader.text("texture");
  const auto maxParticles = reader.number("maxParticles");
  const auto lifetime = reader.number("lifetime");
  if (!texture || texture->empty()) {
    reader.problem("texture", "missing: the system is empty");
    return content;
  }
  // The limits are tested before the conversion to int further down, and the truncation test
  // refuses fractions such as 2.5.
  if (!maxParticles || *maxParticles < ParticleConfig::kMinParticles ||
      *maxParticles > ParticleConfig::kMaxParticles || std::trunc(*maxParticles) != *maxParticles) {
    reader.problem("maxParticles", "missing or not a whole number 1-10000: the system is empty");
    return content;
  }
  if (!lifetime || *lifetime <= 0) {
    reader.problem("lifetime", "missing or not above 0: the system is empty");
    return content;
  }
  config.texture = *texture;
  config.maxParticles = static_cast<int>(*maxParticles);
  config.lifetime = static_cast<float>(*lifetime);
  config.lifetimeVariance = reader.number("lifetimeVariance", 0.0f);
  // By default a full pool is replaced once per lifetime: 200 particles living 4 seconds give 50 a
  // second. The division relies on the lifetime check above, which rules out zero.
  config.emissionRate = static_cast<float>(
      reader.number("emissionRate", 0, kMaxMagnitude).value_or(*maxParticles / *lifetime));
  if (const auto duration = reader.number("duration")) {
    if (*duration >= 0 || *duration == ParticleConfig::kUntilStopped) {
      config.duration = static_cast<float>(*duration);
    } else {
      reader.problem("duration", "neither -1 nor at least 0");
    }
  }
  config.speed = reader.number("speed", 0.0f);
  config.speedVariance = reader.number("speedVariance", 0.0f);
  config.angle = reader.number("angle", 0.0f);
  config.angleVariance = reader.number("angleVariance", 0.0f);
  config.gravity = reader.pair("gravity", {});
  config.sourcePosition = reader.pair("sourcePosition", {});
  config.sourcePositionVariance = reader.pair("sourcePositionVariance", {});
  config.startSize = static_cast<float>(reader.number("startSize", 0, kMaxMagnitude).value_or(32));
  config.startSizeVariance = reader.number("startSizeVariance", 0.0f);
  if (const auto endSize = reader.number("endSize")) {
    // The one negative value accepted is -1, stored as it stands; -2 is reported and the default
    // remains.
    if (*endSize >= 0 || *endSize == -1) {
      config.endSize = static_cast<float>(*endSize);
    } else {
      reader.problem("endSize", "neither -1 nor at least 0");
    }
  }
  config.endSizeVariance = reader.number("endSizeVariance", 0.0f);
  config.startColor = reader.color("startColor", {});
  config.startColorVariance = reader.color("startColorVariance", {0, 0, 0, 0});
  // Must follow the start colour, which is its fallback; the flag records whether the file gave an
  // end colour of its own, since the two may be equal.
  config.endColor = reader.color("endColor", config.startColor, &config.hasEndColor);
  config.endColorVariance = reader.color("endColorVariance", {0, 0, 0, 0});
  config.blendAdditive = reader.flag("blendAdditive", false);
  // The only place the configuration is set, so each earlier return leaves it empty, with the
  // reason in the problem list.
  content.config = std::move(config);
  return content;
}

}  // namespace engine
