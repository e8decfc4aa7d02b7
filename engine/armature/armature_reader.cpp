/*
 * Checks an armature file's JSON and turns it into ArmatureData, collecting a problem text for
 * what it refuses. A failure in the outer frame (syntax, format, version, armature object or its
 * name) ends the read without an armature. After that nothing rejects the file: a bad value falls
 * back to a default, and a bad bone, animation, track or key frame is left out. Bones are read
 * before animations, because tracks are resolved to bone indices. The result keeps the rules the
 * posing code relies on: parents before children, key frames in rising order and no empty tracks.
 */
#include "engine/armature/armature_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace engine {
namespace {

using Json = nlohmann::json;

// Design units, degrees and scale factors beyond this are mistakes, and would overflow the float
// transforms long before they could mean anything on screen.
constexpr double kMaxMagnitude = 1e7;
// Ten hours at 60 frames a second: longer is a broken file, not an animation.
constexpr double kMaxFrames = 60.0 * 60 * 60 * 10;
// The lower limit of the frame rate is given where it is read.
constexpr double kMaxFrameRate = 1000;
// Applies to both signs; whole values up to this size fit an int.
constexpr double kMaxZ = 1e6;

// The checks behind readArmatureFile. Each takes `where`, the JSON path so far, and extends it for
// its own messages. The problem list is held by reference, so it must outlive the reader.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  // Gives entries such as "armature.bones[2].x: out of range".
  void problem(const std::string& where, std::string_view what) {
    problems_.push_back(where + ": " + std::string(what));
  }

  // A finite number in [min, max]; anything else is reported and gives the fallback.
  double number(const Json& object, const char* key, double fallback, const std::string& where,
                double min = -kMaxMagnitude, double max = kMaxMagnitude) {
    // A missing key gives the fallback without a report; only a value that is present and bad is
    // recorded.
    const auto found = object.find(key);
    if (found == object.end()) {
      return fallback;
    }
    if (!found->is_number()) {
      problem(where + "." + key, "not a number");
      return fallback;
    }
    const double value = found->get<double>();
    // The finite test is needed as well as the limits, since a NaN compares false with both. The
    // limits also keep the callers' casts to float in range.
    if (!std::isfinite(value) || value < min || value > max) {
      problem(where + "." + key, "out of range");
      return fallback;
    }
    return value;
  }

  // Like number(), but the value must also be whole; none when missing or bad.
  std::optional<int> integer(const Json& object, const char* key, const std::string& where,
                             double min, double max) {
    const auto found = object.find(key);
    if (found == object.end()) {
      return std::nullopt;
    }
    if (!found->is_number()) {
      problem(where + "." + key, "not a number");
      return std::nullopt;
    }
    const double value = found->get<double>();
    // The range is tested before the cast, because converting a double that doesn't fit an int is
    // undefined. A value of 3.0 passes and gives 3, while 3.5 is refused.
    if (!std::isfinite(value) || value < min || value > max || std::trunc(value) != value) {
      problem(where + "." + key, "not a whole number in range");
      return std::nullopt;
    }
    return static_cast<int>(value);
  }

  bool flag(const Json& object, const char* key, bool fallback, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
      return fallback;
    }
    // Numbers are not taken as flags, so 0 or 1 gives the fallback and a report.
    if (!found->is_boolean()) {
      problem(where + "." + key, "not true or false");
      return fallback;
    }
    return found->get<bool>();
  }

  // A string key; none when missing or not a string (the latter reported).
  std::optional<std::string> text(const Json& object, const char* key, const std::string& where) {
    const auto found = object.find(key);
    if (found == object.end()) {
      return std::nullopt;
    }
    if (!found->is_string()) {
      problem(where + "." + key, "not a string");
      return std::nullopt;
    }
    return found->get<std::string>();
  }

  // A pair [a, b] of numbers in [min, max]; the fallback when missing or bad.
  std::pair<float, float> pair(const Json& object, const char* key,
                               std::pair<float, float> fallback, const std::string& where,
                               double min = -kMaxMagnitude) {
    const auto found = object.find(key);
    if (found == object.end()) {
      return fallback;
    }
    // The size is tested first: indexing a const JSON array past its end is undefined.
    if (!found->is_array() || found->size() != 2 || !(*found)[0].is_number() ||
        !(*found)[1].is_number()) {
      problem(where + "." + key, "not a pair of numbers");
      return fallback;
    }
    const double first = (*found)[0].get<double>();
    const double second = (*found)[1].get<double>();
    // The pair is accepted or refused as a whole. With a minimum of 0, [-1, 50] gives the fallback
    // for both numbers instead of keeping the 50.
    for (const double value : {first, second}) {
      if (!std::isfinite(value) || value < min || value > kMaxMagnitude) {
        problem(where + "." + key, "out of range");
        return fallback;
      }
    }
    return {static_cast<float>(first), static_cast<float>(second)};
  }

  // The objects of the array `key` of `parent`, each made by `make(entry, where, earlier)`;
  // entries it turns down (none) are left out.
  template <typename T, typename Make>
  std::vector<T> list(const Json& parent, const char* key, Make make) {
    // Holds accepted entries only, and is what `make` sees as `earlier`. An index into it is
    // therefore the entry's final index, while `where` counts places in the file: if bones[1] is
    // left out, the entry reported as bones[2] is stored at index 1.
    std::vector<T> items;
    const auto found = parent.find(key);
    if (found == parent.end()) {
      return items;
    }
    const std::string listWhere = std::string("armature.") + key;
    if (!found->is_array()) {
      problem(listWhere, "not an array");
      return items;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
      const std::string where = listWhere + "[" + std::to_string(i) + "]";
      if (!(*found)[i].is_object()) {
        problem(where, "not an object");
      } else if (auto item = make((*found)[i], where, items)) {
        items.push_back(std::move(*item));
      }
    }
    return items;
  }

  // The required "name" of a bone or an animation, unique among the earlier ones.
  template <typename T>
  std::optional<std::string> uniqueName(const Json& entry, const std::string& where,
                                        const std::vector<T>& earlier) {
    // A name that isn't a string is reported twice, once by text() and once as missing.
    auto name = text(entry, "name", where);
    if (!name || name->empty()) {
      problem(where + ".name", "missing: left out");
      return std::nullopt;
    }
    // The first entry of a name wins. Because of this, the name searches for parents and tracks
    // have at most one match.
    for (const T& other : earlier) {
      if (other.name == *name) {
        problem(where + ".name", "a second one of this name is left out");
        return std::nullopt;
      }
    }
    return name;
  }

  // Reads one bone. Only a bad name drops it; every other bad key leaves the bone in place with a
  // default.
  std::optional<BoneData> bone(const Json& entry, const std::string& where,
                               const std::vector<BoneData>& earlier) {
    BoneData bone;
    auto name = uniqueName(entry, where, earlier);
    if (!name) {
      return std::nullopt;
    }
    bone.name = std::move(*name);
    // A missing or empty parent is a root bone without a report. Searching only the earlier bones
    // keeps each parent index below the bone's own, which rules out cycles: a bone naming itself
    // or a later bone becomes a root.
    if (const auto parent = text(entry, "parent", where); parent && !parent->empty()) {
      for (std::size_t i = 0; i < earlier.size(); ++i) {
        if (earlier[i].name == *parent) {
          bone.parent = i;
        }
      }
      if (!bone.parent) {
        problem(where + ".parent", "no earlier bone of this name: taken as a root bone");
      }
    }
    // Looked up directly instead of through text(), because null is a valid way to say the bone
    // has no picture and must not be reported.
    if (const auto picture = entry.find("picture"); picture != entry.end()) {
      if (picture->is_string()) {
        bone.picture = picture->get<std::string>();
      } else if (!picture->is_null()) {
        problem(where + ".picture", "not a string or null");
      }
    }
    const auto [anchorX, anchorY] = pair(entry, "anchor", {0.5f, 0.5f}, where);
    bone.anchor = {anchorX, anchorY};
    bone.rest.x = static_cast<float>(number(entry, "x", 0, where));
    bone.rest.y = static_cast<float>(number(entry, "y", 0, where));
    bone.rest.rotation = static_cast<float>(number(entry, "rotation", 0, where));
    bone.rest.scaleX = static_cast<float>(number(entry, "scaleX", 1, where));
    bone.rest.scaleY = static_cast<float>(number(entry, "scaleY", 1, where));
    bone.z = integer(entry, "z", where, -kMaxZ, kMaxZ).value_or(0);
    return bone;
  }

  // Reads one animation against the bones already accepted. It is left out for a bad name or
  // duration; faults in its tracks cost only those tracks or key frames.
  std::optional<AnimationData> animation(const Json& entry, const std::string& where,
                                         const std::vector<BoneData>& bones,
                                         const std::vector<AnimationData>& earlier) {
    AnimationData animation;
    auto name = uniqueName(entry, where, earlier);
    if (!name) {
      return std::nullopt;
    }
    animation.name = std::move(*name);
    // Zero is allowed; key frames can then be at frame 0 only.
    const auto duration = integer(entry, "duration", where, 0, kMaxFrames);
    if (!duration) {
      problem(where + ".duration", "missing or bad: the animation is left out");
      return std::nullopt;
    }
    animation.duration = *duration;
    animation.loop = flag(entry, "loop", false, where);
    const auto tracks = entry.find("tracks");
    // An animation without tracks is kept, with its name, duration and loop flag.
    if (tracks == entry.end()) {
      return animation;
    }
    if (!tracks->is_object()) {
      problem(where + ".tracks", "not an object");
      return animation;
    }
    // Keys of a parsed JSON object are unique and so are bone names, so a bone gets at most one
    // track per animation.
    for (const auto& [boneName, keys] : tracks->items()) {
      const std::string trackWhere = where + ".tracks." + boneName;
      std::optional<std::size_t> bone;
      for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
          bone = i;
        }
      }
      if (!bone) {
        problem(trackWhere, "no bone of this name: the track is left out");
        continue;
      }
      if (!keys.is_array()) {
        problem(trackWhere, "not an array");
        continue;
      }
      // `this->` is needed because the loop variable `keys` hides the method.
      Track track{*bone, this->keys(keys, trackWhere, animation.duration)};
      // A track whose key frames were all refused is dropped, since sampleKeys needs at least one.
      if (!track.keys.empty()) {
        animation.tracks.push_back(std::move(track));
      }
    }
    return animation;
  }

  // Reads a track's key frames in file order, without sorting them. Each kept frame number lies
  // between 0 and `duration`, and values missing from an entry get the neutral ones: offset 0,
  // scale 1, opacity 255.
  std::vector<KeyFrame> keys(const Json& list, const std::string& where, int duration) {
    std::vector<KeyFrame> keys;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& entry = list[i];
      const std::string keyWhere = where + "[" + std::to_string(i) + "]";
      if (!entry.is_object()) {
        problem(keyWhere, "not an object");
        continue;
      }
      const auto frame = integer(entry, "frame", keyWhere, 0, duration);
      if (!frame) {
        problem(keyWhere + ".frame", "missing or bad: the key frame is left out");
        continue;
      }
      // Compares with the last accepted key frame, so frames 0, 20, 10, 15 keep only 0 and 20.
      // Equal frames are allowed and make a jump: with two keys at 10, sampling just before 10
      // heads for the first, and at 10 gives the second.
      if (!keys.empty() && *frame < keys.back().frame) {
        problem(keyWhere + ".frame", "earlier than the key frame before: left out");
        continue;
      }
      KeyFrame key;
      key.frame = *frame;
      key.x = static_cast<float>(number(entry, "x", 0, keyWhere));
      key.y = static_cast<float>(number(entry, "y", 0, keyWhere));
      key.rotation = static_cast<float>(number(entry, "rotation", 0, keyWhere));
      key.scaleX = static_cast<float>(number(entry, "scaleX", 1, keyWhere));
      key.scaleY = static_cast<float>(number(entry, "scaleY", 1, keyWhere));
      key.opacity = static_cast<float>(number(entry, "opacity", 255, keyWhere, 0, 255));
      keys.push_back(key);
    }
    return keys;
  }

 private:
  std::vector<std::string>& problems_;
};

}  // namespace

// Problems go straight into `content`, so each early return carries what was found so far and
// leaves `armature` unset.
ArmatureFileContent readArmatureFile(std::string_view bytes) {
  ArmatureFileContent content;
  Reader reader(content.problems);
  // The last argument turns exceptions off: bad syntax gives a discarded value, tested next,
  // instead of a throw. The null argument means no parser callback.
  const Json document = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (document.is_discarded()) {
    reader.problem("file", "not JSON (truncated or damaged)");
    return content;
  }
  if (!document.is_object()) {
    reader.problem("file", "not a JSON object");
    return content;
  }
  const auto format = document.find("format");
  // A value of another type simply compares unequal, so no string test is needed first.
  if (format == document.end() || *format != "pawsprint-armature") {
    reader.problem("format", "not \"pawsprint-armature\"");
    return content;
  }
  const auto version = document.find("version");
  if (version == document.end() || !version->is_number() || *version != 1) {
    reader.problem("version", "not 1: this reader knows version 1 only");
    return content;
  }
  const auto armature = document.find("armature");
  if (armature == document.end() || !armature->is_object()) {
    reader.problem("armature", "missing or not an object");
    return content;
  }
  const auto name = reader.text(*armature, "name", "armature");
  if (!name || name->empty()) {
    reader.problem("armature.name", "missing");
    return content;
  }

  // From here on the file counts as usable, whatever else is reported.
  ArmatureData data;
  data.name = *name;
  // Zero frames a second would make every time infinite.
  data.frameRate = reader.number(document, "frameRate", 60, "file", 1e-3, kMaxFrameRate);
  // The minimum of 0 refuses negative sizes, and a bad pair gives 0 x 0.
  const auto [width, height] = reader.pair(*armature, "size", {0, 0}, "armature", 0);
  data.size = {width, height};
  data.bones = reader.list<BoneData>(
      *armature, "bones", [&](const Json& entry, const std::string& where, const auto& earlier) {
        return reader.bone(entry, where, earlier);
      });
  // Must follow the bones: the lambda reads data.bones to resolve track names, and the stored
  // indices stay valid only while that list is unchanged.
  data.animations = reader.list<AnimationData>(
      *armature, "animations",
      [&](const Json& entry, const std::string& where, const auto& earlier) {
        return reader.animation(entry, where, data.bones, earlier);
      });
  content.armature = std::move(data);
  return content;
}

}  // namespace engine
