// The detail area's minimised/hidden badge and the application name's width beside it.
#include <gtest/gtest.h>

#include "features/window_list/panel/minimized_hidden_badge.h"

namespace {

using namespace window_list;

TEST(MinimizedHiddenBadgeTest, TypeFollowsTheWindowsState) {
  struct Case {
    bool show, minimized, hidden, fullscreen;
    std::int32_t type;
  };
  // clang-format off
  const Case cases[] = {
    {false, true,  true,  false, kBadgeNone},
    {true,  true,  true,  false, kBadgeBoth},
    {true,  true,  true,  true,  kBadgeMinimized},  // full screen: never shown hidden
    {true,  true,  false, false, kBadgeMinimized},
    {true,  false, true,  false, kBadgeHidden},
    {true,  false, true,  true,  kBadgeNone},
    {true,  false, false, false, kBadgeNone},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(minimizedHiddenBadgeType(c.show, c.minimized, c.hidden, c.fullscreen), c.type)
        << c.show << c.minimized << c.hidden << c.fullscreen;
}

TEST(MinimizedHiddenBadgeTest, TheApplicationNameMakesRoomForTheBadge) {
  const double badgeX = 300, fieldX = 100, titleRight = 360;
  struct Case {
    std::int32_t before, type;
    std::optional<double> width;
  };
  // clang-format off
  const Case cases[] = {
    {kBadgeNone,      kBadgeBoth,      195},           // 5 before the badge
    {kBadgeNone,      kBadgeHidden,    206},           // 6 past its left edge
    {kBadgeHidden,    kBadgeMinimized, std::nullopt},  // one mark for the other: unchanged
    {kBadgeMinimized, kBadgeNone,      260},           // to the title's right edge
    {kBadgeBoth,      kBadgeBoth,      std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases)
    EXPECT_EQ(appNameWidthForBadge(c.before, c.type, badgeX, fieldX, titleRight), c.width) << c.before << c.type;
}

}  // namespace
