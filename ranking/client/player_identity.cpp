/*
 * Keeps the player's id and name as a small text file of "id " and "name " lines.
 * loadOrCreateIdentity reads it through parse(), or makes a new id when the file is absent or has
 * been set aside. saveIdentity writes the form that parse() reads, and keepDisplayName goes
 * through it to change the name.
 */
#include "ranking/client/player_identity.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/file_reading.h"
#include "engine/core/log.h"
#include "engine/core/quoted_text.h"
#include "engine/store/private_file.h"
#include "ranking/player_name.h"
#include "ranking/player_token.h"

namespace ranking {
namespace {

constexpr std::string_view kTag = "ranking";
constexpr std::string_view kHeader = "# PawSprint ranking player: keep this file private";

// Lines with neither prefix, such as the header, are passed over, and the last of repeated lines
// wins. Without a valid id there is no identity; a name that is not allowed costs only the name.
std::optional<PlayerIdentity> parse(const std::string& content) {
  PlayerIdentity identity;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("id ")) {
      identity.token = line.substr(3);
    } else if (line.starts_with("name ")) {
      identity.name = line.substr(5);
    }
  }
  if (!isPlayerToken(identity.token)) {
    return std::nullopt;
  }
  if (!identity.name.empty() && nameProblem(identity.name)) {
    engine::log(engine::LogLevel::Warning, kTag,
                "the ranking name kept beside the save is not allowed; the default is used");
    identity.name.clear();
  }
  return identity;
}

}  // namespace

std::optional<std::string> saveIdentity(const std::string& path, const PlayerIdentity& identity) {
  std::string content = std::string(kHeader) + "\nid " + identity.token + "\n";
  if (!identity.name.empty()) {
    content += "name " + identity.name + "\n";
  }
  return engine::replaceFile(path, content);
}

bool keepDisplayName(const std::string& path, PlayerIdentity identity, const std::string& name) {
  if (path.empty()) {
    return false;
  }
  // identity is a copy, so the caller's keeps its old name; the id goes back into the file with
  // the new one.
  identity.name = name;
  if (const auto problem = saveIdentity(path, identity)) {
    engine::log(engine::LogLevel::Warning, kTag,
                "cannot keep the display name: " + *problem + "; it holds for this session");
    return false;
  }
  return true;
}

std::optional<PlayerIdentity> loadOrCreateIdentity(const std::string& path) {
  using Outcome = engine::FileReading::Outcome;
  const engine::FileReading reading = engine::readRegularFile(path, engine::kLargestSmallFile);
  const std::string name = "the ranking player file " + engine::quotedPath(path);
  if (reading.outcome == Outcome::Failed) {
    // The player's id may be intact: a new one written over it would lose their standing.
    engine::log(engine::LogLevel::Error, kTag,
                name + " " + reading.problem +
                    "; it is left as it is and the online ranking stays off this run");
    return std::nullopt;
  }
  if (reading.outcome != Outcome::Missing) {
    // A file that could not be read here and one without a valid id both fall through to being set
    // aside.
    if (reading.read()) {
      if (auto identity = parse(reading.bytes)) {
        return identity;
      }
    }
    const auto aside = engine::setFileAside(path);
    // Going on would write a new id over the damaged file, from which the old one might still be
    // recovered.
    if (!aside) {
      engine::log(engine::LogLevel::Error, kTag,
                  name + " is damaged and cannot be moved aside; the online ranking stays off");
      return std::nullopt;
    }
    engine::log(engine::LogLevel::Warning, kTag,
                name + (reading.read() ? std::string(" is damaged") : " " + reading.problem) +
                    "; set aside as " + engine::quotedPath(*aside) + " and a new player made");
  }
  const auto token = newPlayerToken();
  if (!token) {
    engine::log(engine::LogLevel::Warning, kTag,
                "the system gives no random numbers; the online ranking stays off");
    return std::nullopt;
  }
  PlayerIdentity identity{*token, {}};
  // An identity is returned only once it is written: an unsaved id would be replaced by another at
  // the next start, and results sent under it would no longer belong to the player.
  if (const auto problem = saveIdentity(path, identity)) {
    engine::log(engine::LogLevel::Warning, kTag, *problem + "; the online ranking stays off");
    return std::nullopt;
  }
  return identity;
}

}  // namespace ranking
