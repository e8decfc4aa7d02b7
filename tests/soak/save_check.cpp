/*
 * Loads a save file back and compares it with the record that was written. readBackProblem() opens
 * the file in a store of its own and hands it to loadRecord(). That swaps the store and a blank
 * record in for the live ones, loads, and puts both back.
 */
#include "tests/soak/save_check.h"

#include <filesystem>

#include "core/custom_user_default.h"
#include "engine/store/file_store.h"
#include "tests/robustness/saved_fields.h"

namespace soak {

pawsprint::PlayerData loadRecord(engine::SettingsStore& store) {
  pawsprint::CustomUserDefault& record = *pawsprint::CustomUserDefault::getInstance();
  auto& fields = static_cast<pawsprint::PlayerData&>(record);
  const pawsprint::PlayerData live = fields;
  engine::SettingsStore& previous = engine::settingsStore();
  engine::setSettingsStore(&store);
  fields = pawsprint::PlayerData{};  // as a new process has it before loading
  record.initialize();
  // Copied out before the next line puts the live values back over the same fields.
  const pawsprint::PlayerData loaded = fields;
  fields = live;
  engine::setSettingsStore(&previous);
  return loaded;
}

std::string readBackProblem(const std::string& path, const pawsprint::PlayerData& saved) {
  if (!std::filesystem::exists(path)) {
    return "there is no save file at " + path;
  }
  engine::FileStore file(path);
  if (!file.setAsidePath().empty()) {
    return "the save file was damaged and set aside as " + file.setAsidePath();
  }
  const pawsprint::PlayerData loaded = loadRecord(file);
  std::string problem;
  for (const robustness::SavedField& field : robustness::savedFields()) {
    const std::string wrote = field.show(saved);
    const std::string read = field.show(loaded);
    if (wrote != read) {
      problem += field.key + " saved " + wrote + " but read " + read + "; ";
    }
  }
  // Catches fields missing from savedFields(); skipped when a keyed difference already explains
  // the mismatch.
  if (problem.empty() && loaded != saved) {
    problem = "a field that is not saved by key came back otherwise";
  }
  return problem;
}

}  // namespace soak
