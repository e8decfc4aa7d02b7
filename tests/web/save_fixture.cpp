// Saves made and read by the game's own code, for the browser tests:
//   save_fixture write FILE FISH   a first-run player holding FISH fish, saved to FILE
//   save_fixture show FILE         "fish N" and "cats I J ..." (the cats owned) of the save in FILE
#include <charconv>
#include <iostream>
#include <string_view>

#include "core/custom_user_default.h"
#include "engine/store/file_store.h"
#include "engine/store/settings_store.h"

namespace {

constexpr int kCatCount = 9;

int usage() {
  std::cerr << "usage: save_fixture write FILE FISH | save_fixture show FILE\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string_view mode = argv[1];
  engine::FileStore store(argv[2]);
  engine::setSettingsStore(&store);
  pawsprint::CustomUserDefault& data = *pawsprint::CustomUserDefault::getInstance();
  int status = 0;
  if (mode == "write" && argc == 4) {
    const std::string_view text = argv[3];
    int fish = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fish);
    if (error != std::errc() || end != text.data() + text.size()) {
      status = usage();
    } else {
      data.mCurrentCatfood = fish;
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
