// Parts of the game's data that a host brings in while the game already runs: the web page
// streams them in behind the first screens, in the order they are likely to be wanted, and a
// screen that needs one waits for it. A part no host has named is in place (the desktop, the
// tests and the replays have everything from the start).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

/// The host is bringing `part` in; none of it is there yet.
void expectDataPart(std::string_view part);
/// How much of `part` has come, from 0 to 1 (ignored once the part is in place).
void setDataPartProgress(std::string_view part, float fraction);
/// Every file of `part` is in place.
void dataPartArrived(std::string_view part);

bool dataPartsInPlace(std::span<const std::string_view> parts);
/// How much of `parts` together has come, from 0 to 1 (1 when all are in place).
float dataPartsProgress(std::span<const std::string_view> parts);
/// Whether any part the host named is still arriving.
bool anyDataStillArriving();

/// Forgets every part (tests).
void forgetDataParts();

}  // namespace engine
