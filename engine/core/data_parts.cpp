/*
 * Keeps one process-wide map from part name to the fraction that has come, in which a missing
 * entry means the part is in place. Expecting a part adds its entry at 0, progress updates it and
 * arrival erases it, so the queries need only look at what is left.
 */
#include "engine/core/data_parts.h"

#include <algorithm>
#include <map>

namespace engine {
namespace {

// Each part still arriving, with how much of it has come.
std::map<std::string, float, std::less<>>& arriving() {
  static std::map<std::string, float, std::less<>> parts;
  return parts;
}

}  // namespace

void expectDataPart(std::string_view part) {
  arriving().insert_or_assign(std::string(part), 0.0F);
}

void setDataPartProgress(std::string_view part, float fraction) {
  // Without an entry the report is dropped, so a late one cannot make an arrived part pending
  // again.
  if (const auto found = arriving().find(part); found != arriving().end()) {
    found->second = std::clamp(fraction, 0.0F, 1.0F);
  }
}

void dataPartArrived(std::string_view part) {
  if (const auto found = arriving().find(part); found != arriving().end()) {
    arriving().erase(found);
  }
}

bool dataPartsInPlace(std::span<const std::string_view> parts) {
  return std::none_of(parts.begin(), parts.end(),
                      [](std::string_view part) { return arriving().contains(part); });
}

float dataPartsProgress(std::span<const std::string_view> parts) {
  if (parts.empty()) {
    return 1;
  }
  float sum = 0;
  for (const std::string_view part : parts) {
    const auto found = arriving().find(part);
    // Parts weigh the same whatever their size: one in place and one at 0.5 give (1 + 0.5) / 2 =
    // 0.75.
    sum += found == arriving().end() ? 1.0F : found->second;
  }
  return sum / static_cast<float>(parts.size());
}

bool anyDataStillArriving() {
  return !arriving().empty();
}

void forgetDataParts() {
  arriving().clear();
}

}  // namespace engine
