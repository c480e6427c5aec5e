#include "features/controls/quicktime/player_seek.h"

namespace controls {

std::int32_t playerSeekStep(std::int64_t index, bool forward) {
  static constexpr std::int32_t kSteps[] = {5, 10, 15, 30, 60};
  const std::int32_t step = index >= 0 && index < 5 ? kSteps[index] : 0;
  return forward ? step : -step;
}

std::int32_t playerSeekSeconds(std::int64_t index, bool forward, bool sequence, std::optional<double> sinceLast) {
  std::int32_t seconds = playerSeekStep(index, forward);
  if (sequence && sinceLast && *sinceLast <= 0.5) {
    // The repeat takes one second off the step: backward moves one more second back, forward one
    // less forward, but never past zero into the other direction.
    if (!forward) seconds -= 1;
    else if (seconds > 0) seconds -= 1;
  }
  return seconds;
}

}  // namespace controls
