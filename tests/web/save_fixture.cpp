// Saves made and read by the game's own code, for the browser tests:
//   save_fixture write FILE FISH [METERS]
//                                  a first-run player holding FISH fish, saved to FILE; with
//                                  METERS, that far run in all and the distance trophies it has
//                                  earned (which open the story's chapters), their fish not paid
//   save_fixture show FILE         "fish N" and "cats I J ..." (the cats owned) of the save in FILE
//   save_fixture check FILE...     the player-data rules of the monkey soak over saves taken one
//                                  after another: each must open cleanly and keep every rule
//                                  alone and against the one before; one line per breach, exit 1
#include <charconv>
#include <iostream>
#include <string_view>

#include "core/custom_user_default.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"
#include "tests/soak/player_invariants.h"
#include "tests/soak/save_check.h"
#include "trophy/trophy_catalogue.h"

namespace {

constexpr int kCatCount = 9;

int usage() {
  std::cerr << "usage: save_fixture write FILE FISH [METERS] | save_fixture show FILE | "
               "save_fixture check FILE...\n";
  return 2;
}

// Each save read as the next launch would, its record checked against the one before.
int check(int count, char** files) {
  soak::PlayerInvariants invariants;
  int breaches = 0;
  for (int i = 0; i < count; ++i) {
    engine::FileStore store(files[i]);
    if (!store.setAsidePath().empty()) {
      std::cout << files[i] << ": damaged, set aside as " << store.setAsidePath() << '\n';
      ++breaches;
      continue;
    }
    for (const std::string& breach : invariants.check(soak::loadRecord(store))) {
      std::cout << files[i] << ": " << breach << '\n';
      ++breaches;
    }
  }
  return breaches == 0 ? 0 : 1;
}

bool parseCount(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The lifetime distance and the trophies that look at it alone, as a player who ran it has them.
void runInAll(pawsprint::CustomUserDefault& data, int meters) {
  data.mTotalScore = meters;
  for (std::size_t id = 0; id < pawsprint::kTrophies.size(); ++id) {
    if (pawsprint::kTrophies[id].condition == pawsprint::TrophyCondition::TotalScore &&
        pawsprint::isTrophyDue(static_cast<int>(id), data, false)) {
      data.mTrophyFlag[id] = true;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view mode = argv[1];
  if (mode == "check") {
    return check(argc - 2, argv + 2);
  }
  engine::FileStore store(argv[2]);
  engine::setSettingsStore(&store);
  pawsprint::CustomUserDefault& data = *pawsprint::CustomUserDefault::getInstance();
  int status = 0;
  if (mode == "write" && (argc == 4 || argc == 5)) {
    int fish = 0;
    int meters = 0;
    if (!parseCount(argv[3], fish) || (argc == 5 && !parseCount(argv[4], meters))) {
      status = usage();
    } else {
      data.mCurrentCatfood = fish;
      if (argc == 5) {
        runInAll(data, meters);
      }
      status = data.saveAll() ? 0 : 1;
    }
  } else if (mode == "show" && argc == 3) {
    std::cout << "fish " << data.mCurrentCatfood << "\ncats";
    for (int cat = 0; cat < kCatCount; ++cat) {
      if (data.getBuyChara(cat)) std::cout << ' ' << cat;
    }
    std::cout << '\n';
  } else {
    status = usage();
  }
  engine::setSettingsStore(nullptr);
  return status;
}
