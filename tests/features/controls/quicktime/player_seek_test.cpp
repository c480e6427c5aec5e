// The seek keys' seconds: each step index in both directions, the sequence rule for quick repeats,
// and a forward step of 0 that stays 0 however quickly it repeats.
#include "features/controls/quicktime/player_seek.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerSeekSeconds, StepsAndTheSequenceRule) {
  struct Case {
    std::int64_t index;
    bool forward, sequence;
    std::optional<double> sinceLast;
    std::int32_t expected;
  };
  // clang-format off
  const Case cases[] = {
      {0, false, false, {},   -5},  {1, false, false, {},   -10}, {4, true, false, {},  60}, {2, true, false, 0.1, 15},
      {1, false, true,  0.3,  -11}, {1, true,  true,  0.3,  9},   {1, true, true,  0.6, 10}, {1, false, true, {}, -10},
      {1, false, true,  0.5,  -11}, {7, false, true,  0.2,  -1},  {7, true, true,  0.2, 0},  {-1, true, false, {}, 0},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(controls::playerSeekSeconds(c.index, c.forward, c.sequence, c.sinceLast), c.expected)
        << c.index << " forward " << c.forward << " sequence " << c.sequence;
}

}  // namespace
