// What the shop sells, from the catalogue: every item with its catalogue index (the tag of its
// list button), its kind and number within the kind, the name of its list button, its price in
// fish and its explanation picture. Cat 8 and ride 5 are owned from the start and never sold; ride
// 0 is no ride at all.
#pragma once

#include <array>
#include <string_view>

#include "catalogue/catalogue_tables.h"

namespace pawsprint {

enum class ShopKind { Chara, Ride, Bgm, Sound };

struct ShopItem {
  int index;                     // catalogue index, also the list button's tag
  ShopKind kind;                 // which list it belongs to
  int number;                    // cat, ride, music or sound pack id
  std::string_view button;       // the list button's widget name
  int price;                     // fish
  std::string_view explanation;  // Japanese explanation picture
};

/// The kind named `name` in the catalogue; a name it does not know stops the build (the table
/// below is built at compile time).
constexpr ShopKind shopKind(std::string_view name) {
  if (name == "Chara") return ShopKind::Chara;
  if (name == "Ride") return ShopKind::Ride;
  if (name == "Bgm") return ShopKind::Bgm;
  if (name == "Sound") return ShopKind::Sound;
  throw "a shop kind the game does not know";
}

/// The shop's items, from the catalogue (catalogue/catalogue.toml).
inline constexpr auto kShopCatalogue = [] {
  std::array<ShopItem, catalogue::kShop.size()> items{};
  for (std::size_t i = 0; i < items.size(); ++i) {
    const catalogue::ShopRow& row = catalogue::kShop[i];
    items[i] = {row.index, shopKind(row.kind), row.number, row.button, row.price, row.explanation};
  }
  return items;
}();

/// The price of an index outside the catalogue: more than anyone can pay at once.
inline constexpr int kPriceOutsideCatalogue = 999999;

/// The item of catalogue index `index`, or nullptr outside the catalogue.
constexpr const ShopItem* findShopItem(int index) {
  for (const ShopItem& item : kShopCatalogue) {
    if (item.index == index) {
      return &item;
    }
  }
  return nullptr;
}

/// One item list of the shop: its kind, its layout, its tag under the background and the tag of
/// the head tab that shows it. In the order the shop looks for the visible list.
struct ShopList {
  ShopKind kind;
  std::string_view layout;  // layout name, "_en" twin in English
  int tag;
  int tabTag;
};

inline constexpr std::array<ShopList, 4> kShopLists{{
    {ShopKind::Chara, "UIShopItemChara", 5, 2},
    {ShopKind::Ride, "UIShopItemRide", 8, 3},
    {ShopKind::Bgm, "UIShopItemBgm", 4, 4},
    {ShopKind::Sound, "UIShopItemSound", 9, 5},
}};

}  // namespace pawsprint
