// What the shop sells: every item with its catalogue index (the tag of its list button), its kind
// and number within the kind, the name of its list button, its price in fish and its explanation
// picture. Cat 8 and ride 5 are owned from the start and never sold; ride 0 is no ride at all.
#pragma once

#include <array>
#include <string_view>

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

inline constexpr std::array<ShopItem, 21> kShopCatalogue{{
    {7, ShopKind::Chara, 0, "btnWhite", 0, "data/pic/picUIShop/expCharaWhite.png"},
    {8, ShopKind::Chara, 1, "btnAqua", 300, "data/pic/picUIShop/expCharaAqua.png"},
    {9, ShopKind::Chara, 2, "btnPink", 1000, "data/pic/picUIShop/expCharaPink.png"},
    {10, ShopKind::Chara, 3, "btnGreen", 3000, "data/pic/picUIShop/expCharaGreen.png"},
    {11, ShopKind::Chara, 4, "btnYellow", 9900, "data/pic/picUIShop/expCharaYellow.png"},
    {12, ShopKind::Chara, 5, "btnChatora", 28800, "data/pic/picUIShop/expCharaChatora.png"},
    {13, ShopKind::Chara, 6, "btnSabatora", 77000, "data/pic/picUIShop/expCharaSabatora.png"},
    {14, ShopKind::Chara, 7, "btnHachiware", 220000, "data/pic/picUIShop/expCharaHachiware.png"},
    {16, ShopKind::Ride, 1, "btnPropeller", 4700, "data/pic/picUIShop/expRidePropeller.png"},
    {17, ShopKind::Ride, 2, "btnSkate", 1400, "data/pic/picUIShop/expRideSkate.png"},
    {18, ShopKind::Ride, 3, "btnSpider", 35200, "data/pic/picUIShop/expRideSpider.png"},
    {19, ShopKind::Ride, 4, "btnRobo", 120000, "data/pic/picUIShop/expRideRobo.png"},
    {21, ShopKind::Bgm, 0, "btnBgm01", 0, "data/pic/picUIShop/expBgm01.png"},
    {22, ShopKind::Bgm, 1, "btnBgm02", 2000, "data/pic/picUIShop/expBgm02.png"},
    {23, ShopKind::Bgm, 2, "btnBgm03", 11900, "data/pic/picUIShop/expBgm03.png"},
    {24, ShopKind::Bgm, 3, "btnBgm04", 100000, "data/pic/picUIShop/expBgm04.png"},
    {25, ShopKind::Bgm, 4, "btnBgm05", 5500, "data/pic/picUIShop/expBgm05.png"},
    {26, ShopKind::Bgm, 5, "btnBgm06", 35200, "data/pic/picUIShop/expBgm06.png"},
    {27, ShopKind::Sound, 0, "btnSoundNormal", 0, "data/pic/picUIShop/expSoundNormal.png"},
    {28, ShopKind::Sound, 1, "btnSound8bit", 6600, "data/pic/picUIShop/expSound8bit.png"},
    {29, ShopKind::Sound, 2, "btnSoundYawaraka", 24000, "data/pic/picUIShop/expSoundYawaraka.png"},
}};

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
