// The award popup of one trophy: a copy of data/pic/UITrophyGet.json with the trophy's name plate
// and fish bonus, sliding in from the left edge, staying and sliding out again. The root's
// content width is how far it slides, its height the step between popups of one check.
#pragma once

#include <memory>

#include "engine/ui/widget.h"

namespace pawsprint {

/// Seconds between the slides of two popups of one check.
inline constexpr double kTrophyGetStagger = 0.2;
/// Seconds a slide in or out takes.
inline constexpr double kTrophyGetSlideSeconds = 0.5;
/// Seconds a popup rests fully shown.
inline constexpr double kTrophyGetStaySeconds = 2.5;

/// A fresh popup of trophy `id` (0-46): the name plate of the current language in place of the
/// `imgExpTrophy` placeholder and the bonus in `dlabFish`. Not yet placed or animated.
std::shared_ptr<engine::Widget> makeTrophyGetPopup(int id);

/// Places `popup` just outside the left edge at height `y`, and after `delaySeconds` slides it
/// in, keeps it shown, slides it out and removes it with cleanup.
void runTrophyGetSlide(engine::Node& popup, double delaySeconds, int y);

}  // namespace pawsprint
