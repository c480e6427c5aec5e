// The display-order badges as built for two displays: hidden until the first numbering, one per
// display the size of "00" in the 288-pixel fixed-pitch font, the one under the list moved beside
// it, numbered for each code and shown, 0.7 opaque or opaque with high contrast; none with one
// display.
#include <gtest/gtest.h>

#include "preferences/framework/display_number_badges.h"

namespace {

using preferences::DisplayNumberBadges;

TEST(DisplayNumberBadgesUi, BuiltHiddenThenNumberedForEachCodeAndShown) {
  const std::vector<QRect> displays = {{0, 0, 1440, 900}, {1440, 0, 1440, 900}};
  const QRect menu(600, 25, 180, 875);
  DisplayNumberBadges badges;
  badges.open(menu, {displays[0]}, false, false);
  EXPECT_FALSE(badges.isOpen()) << "a single display has none";

  badges.open(menu, displays, false, false);
  ASSERT_TRUE(badges.isOpen());
  const QFont font = DisplayNumberBadges::badgeFont();
  EXPECT_EQ(font.pixelSize(), 288);
  const QSize size = DisplayNumberBadges::badgeSize(font);
  EXPECT_GT(size.width(), 0);
  const auto frames = badges.frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames, preferences::displayBadgeFrames(displays, size, menu));
  EXPECT_EQ(frames[0].left(), 780) << "under the list, whose centre is left of its own: on the list's right";
  EXPECT_EQ(frames[1].size(), size);
  for (auto* label : badges.labels()) {
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible()) << "not shown before the first highlight";
    EXPECT_NEAR(label->windowOpacity(), 0.7, 0.01);
    EXPECT_EQ(label->look().fill, QColor(Qt::white));
  }

  struct Case {
    std::int64_t code;
    std::vector<QString> shown;
  };
  const Case cases[] = {{1, {"1", "2"}}, {3, {"2", "1"}}, {0, {"1", "2"}}, {7, {"1", "2"}}, {4, {"2", "1"}}};
  for (const auto& c : cases) {
    badges.number(c.code);
    EXPECT_EQ(badges.shownNumbers(), c.shown) << c.code;
  }
  for (auto* label : badges.labels()) EXPECT_TRUE(label->isVisible());

  // High contrast: opaque badges.
  badges.open(menu, displays, true, true);
  for (auto* label : badges.labels()) {
    EXPECT_NEAR(label->windowOpacity(), 1.0, 0.01);
    EXPECT_EQ(label->look().stroke, QColor(Qt::white));
  }
  badges.close();
  EXPECT_FALSE(badges.isOpen());
  EXPECT_TRUE(badges.labels().empty());
}

}  // namespace
