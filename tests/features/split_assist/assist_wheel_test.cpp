// The split assist's wheel stepping: sums against the threshold, the conversion's several steps,
// a turn stopping at an end and wrapping round after a pause, the forgiven reversal, the swipe.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "features/split_assist/assist_wheel.h"
#include "platform/events.h"

namespace {

using split_assist::AssistScrollEvent;
using split_assist::AssistScrollSettings;
using split_assist::AssistScrollState;
using split_assist::assistScrollWheelStep;

struct WheelEventCase {
  double dy = 0, dx = 0, at = 0;
  std::uint32_t momentum = platform::kEventPhaseNone;
  std::optional<std::int64_t> target;  // what the event selects
};
WheelEventCase wheelTurn(double dy, double dx, double at, std::optional<std::int64_t> target = std::nullopt,
                         std::uint32_t momentum = platform::kEventPhaseNone) {
  WheelEventCase e;
  e.dy = dy;
  e.dx = dx;
  e.at = at;
  e.momentum = momentum;
  e.target = target;
  return e;
}
struct WheelCase {
  const char* name;
  AssistScrollSettings settings;
  std::int64_t count, selection;
  std::vector<WheelEventCase> events;
};

TEST(AssistWheel, EventsMoveTheSelectionOnceTheirSumPassesTheThreshold) {
  AssistScrollSettings plain;
  plain.threshold = 10;
  AssistScrollSettings converting = plain;
  converting.conversionValue = 5;
  AssistScrollSettings swiping = plain;
  swiping.horizontalMode = 2;
  const std::vector<WheelCase> cases = {
      {"three small turns make one step",
       plain,
       5,
       1,
       {wheelTurn(-4, 0, 1), wheelTurn(-4, 0, 1.1), wheelTurn(-4, 0, 1.2, 2, 0)}},
      {"the conversion makes several", converting, 6, 0, {wheelTurn(-12, 0, 1, 3, 0)}},
      {"nothing selected: the first", plain, 3, -1, {wheelTurn(-12, 0, 1, 0, 0)}},
      {"a turn stops at the end, a pause wraps round",
       plain,
       3,
       1,
       {wheelTurn(-12, 0, 1, 2, 0), wheelTurn(-12, 0, 1.1, std::nullopt, 0), wheelTurn(-12, 0, 1.5, 0, 0)}},
      {"upwards from the first wraps to the last", plain, 3, 0, {wheelTurn(12, 0, 1, 2, 0)}},
      {"one reversal is forgiven, a second empties the sum",
       plain,
       5,
       0,
       {wheelTurn(-6, 0, 1), wheelTurn(2, 0, 1.1), wheelTurn(-6, 0, 1.2, 1, 0), wheelTurn(-6, 0, 1.3),
        wheelTurn(2, 0, 1.4), wheelTurn(2, 0, 1.5), wheelTurn(-6, 0, 1.6)}},
      {"a sideways swipe moves once, slow sideways scrolling not",
       swiping,
       4,
       1,
       {wheelTurn(0, -6, 1, 2, platform::kEventPhaseBegan), wheelTurn(0, -3, 1.1), wheelTurn(0, -3, 1.2)}},
      {"momentum after its beginning does nothing",
       plain,
       4,
       1,
       {wheelTurn(-20, 0, 1, std::nullopt, platform::kEventPhaseChanged)}},
  };
  for (const WheelCase& c : cases) {
    AssistScrollState state;
    std::int64_t selection = c.selection;
    for (std::size_t i = 0; i < c.events.size(); ++i) {
      const WheelEventCase& ev = c.events[i];
      const auto target = assistScrollWheelStep(state, c.settings, AssistScrollEvent{ev.dx, ev.dy, ev.momentum, ev.at},
                                                0, c.count, selection);
      EXPECT_EQ(target, ev.target) << c.name << ", event " << i;
      if (target) selection = *target;
    }
  }
}

}  // namespace
