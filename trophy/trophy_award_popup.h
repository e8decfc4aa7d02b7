// The award popup of one trophy: a copy of data/pic/UITrophyGet.json with the trophy's name plate
// and fish bonus, sliding in from the left edge, staying and sliding out again. The root's
// content width is how far it slides, its height the step between popups of one check.
#pragma once

#include <memory>

#include "engine/core/geometry.h"

#include "engine/ui/widget.h"

namespace pawsprint {

/// Seconds between the slides of two popups of one check.
inline constexpr double kTrophyGetStagger = 0.2;
/// Seconds a slide in or out takes.
inline constexpr double kTrophyGetSlideSeconds = 0.5;
/// Seconds a popup rests fully shown.
inline constexpr double kTrophyGetStaySeconds = 2.5;

/// Seconds from one popup's start to the next one's in a band: it slides in as the last one
/// starts back out.
inline constexpr double kTrophyGetBandTurnSeconds = kTrophyGetSlideSeconds + kTrophyGetStaySeconds;

/// Where a screen shows its award popups: a band over none of its buttons and values.
struct TrophyGetBandPlace {
  engine::Vec2 origin;  // the bottom-left corner, in the units of the screen's layer
  float scale = 1;      // of the popups: the band's height over a popup's
};

/// The holder of a screen's award popups. They slide in from its left edge and show only inside
/// it, one after another, so that however many one check (or a quick second check) awards, they
/// never spread over the screen.
class TrophyGetBand : public engine::Widget {
 public:
  /// The band named "trophyGetBand" in `layer` at `zOrder`, made in `place` on first use.
  static TrophyGetBand& in(engine::Node& layer, int zOrder, const TrophyGetBandPlace& place);

  /// The delay of the next popup from now, and books its turn; the band removes itself once the
  /// last booked popup has gone.
  double bookTurn();

 private:
  double freeAt_ = 0;  // director time at which the band is free for a popup to slide in
};

/// A fresh popup of trophy `id` (0-46): the name plate of the current language in place of the
/// `imgExpTrophy` placeholder and the bonus in `dlabFish`. Not yet placed or animated.
std::shared_ptr<engine::Widget> makeTrophyGetPopup(int id);

/// Places `popup` just outside the left edge at height `y`, and after `delaySeconds` slides it
/// in, keeps it shown, slides it out and removes it with cleanup.
void runTrophyGetSlide(engine::Node& popup, double delaySeconds, int y);

}  // namespace pawsprint
