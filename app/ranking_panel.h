// The ranking panel over the running screen (the title or a run's result): the player's best on
// each of the nine boards with the day it was set and the best it beat and, with an online
// ranking, a page per board of the top ten and the player's own place, redrawn when new standings
// arrive, an offline line when the last fetch failed, and the player's display name with the
// button that opens the name picker. It reads what the host hands it and never touches the player
// data. Its root takes every touch (nothing under it can be pressed); its close button, Escape and
// the pad's B (the screens' way back) close it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/ranking_rows.h"
#include "app/ranking_standings_source.h"
#include "engine/scene/node.h"
#include "engine/ui/widget.h"

namespace pawsprint {

/// Z-order and tag of the panel in the screen layer: above the screen's bands and popups, below
/// the no-browser popup.
inline constexpr int kRankingPanelZOrder = 90;
inline constexpr int kRankingPanelTag = 901;

class RankingPanel : public engine::Node {
 public:
  enum class Page { Local, Global };

  /// A panel of `local` and, unless null, the standings of `online`, which must outlive it.
  RankingPanel(LocalRanking local, StandingsSource* online);
  ~RankingPanel() override;

  Page page() const { return page_; }
  /// The board whose global rows show.
  int selectedBoard() const { return board_; }
  /// The loaded layout.
  engine::Widget& layout() const { return *layout_; }

  void showPage(Page page);
  void selectBoard(int board);
  /// Folds the panel up and removes it (with its name picker, if open).
  void close();
  /// Opens the name picker over the panel (online only).
  void openNamePicker();

  /// Redraws the global page when the source has new standings or lost them.
  void update(float seconds) override;

 private:
  void wire();
  void fillLocal();
  void fillGlobal();
  void fillName();

  LocalRanking local_;
  StandingsSource* online_;
  std::shared_ptr<engine::Widget> layoutHolder_;
  engine::Widget* layout_ = nullptr;
  Page page_ = Page::Local;
  int board_ = 0;
  std::uint64_t shownVersion_ = 0;
  bool shownFailed_ = false;
  bool closing_ = false;
};

/// Opens the panel over the running screen (a panel already open is replaced) and returns it;
/// nullptr when no screen runs.
RankingPanel* openRankingPanel(const LocalRanking& local, StandingsSource* online);

}  // namespace pawsprint
