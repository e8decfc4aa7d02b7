// The player data singleton: loads the saved record (or makes first-run defaults) when first used,
// and writes it back to the engine's settings store only when a scene calls saveAll.
// Fish, equipment, ownership, distances, totals and bonus state are stored scrambled so that the
// store shows neither numbers nor owned items in readable form; options and trophies are plain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/player_data.h"

namespace pawsprint {

class CustomUserDefault : public PlayerData {
  struct ConstructionKey {
    explicit ConstructionKey() = default;
  };

 public:
  /// Reached through getInstance(); the key keeps other code from making a second record.
  explicit CustomUserDefault(ConstructionKey) {}
  CustomUserDefault(const CustomUserDefault&) = delete;
  CustomUserDefault& operator=(const CustomUserDefault&) = delete;

  /// The record, created and initialize()d from engine::settingsStore() on first use.
  static CustomUserDefault* getInstance();
  /// Drops the record so that the next getInstance() loads afresh, as after a restart. Tests only.
  static void resetInstanceForTesting();

  /// Creates first-run defaults or loads each version's fields; never writes to the store.
  void initialize();
  /// Writes every stored field in the save format's order, then flushes once. Returns whether
  /// the flush reached lasting storage (the values stay in the store's memory either way).
  bool saveAll() const;

  /// Whether cat `id` (0-8) is owned; false for an id outside the table.
  bool getBuyChara(int id) const;
  /// Whether ride `id` (0-5) is owned; false for an id outside the table.
  bool getBuyRide(int id) const;
  /// Whether music pack `id` (0-5) is owned; false for an id outside the table.
  bool getBuyBgm(int id) const;
  /// Whether sound pack `id` (0-2) is owned; false for an id outside the table.
  bool getBuySound(int id) const;
  /// Marks cat `id` owned or not; an id outside the table changes nothing.
  void setBuyChara(bool owned, int id);
  /// Marks ride `id` owned or not; an id outside the table changes nothing.
  void setBuyRide(bool owned, int id);
  /// Marks music pack `id` owned or not; an id outside the table changes nothing.
  void setBuyBgm(bool owned, int id);
  /// Marks sound pack `id` owned or not; an id outside the table changes nothing.
  void setBuySound(bool owned, int id);

  /// Whether today's share bonus has been paid (also true for a flag never written).
  bool getAdvertiseBonus() const;
  /// Whether the review request has been answered (also true for a flag never written).
  bool getReviewBonus() const;
  /// Sets or clears the share-bonus flag.
  void setAdvertiseBonus(bool paid);
  /// Sets or clears the review-bonus flag.
  void setReviewBonus(bool answered);

  /// The number of trophies earned, 0 to kTrophyCount (ranking board 7).
  int getTrophyPoint() const;

  /// `value` exclusive-or the integer scrambling constant; its own inverse.
  static int xorInt(int value);
  /// Every byte of `text` exclusive-or the text scrambling constant, cut at the first zero byte
  /// that makes; its own inverse for every text the game stores.
  static std::string xorString(std::string_view text);
  /// A zero-terminated copy of `text` (its size is text.size() + 1) for xorString to work on.
  static std::vector<char> changeStringChar(std::string_view text);

 private:
  void createFirstVersionDefaults();
  void loadFirstVersion();
  void createSecondVersionDefaults();
  void loadSecondVersion();
  bool storeHoldsFirstVersionData() const;

  bool getBuyFlag(player_data::BuyKind kind, int id) const;
  void setBuyFlag(player_data::BuyKind kind, bool owned, int id);
};

}  // namespace pawsprint
