// Where the live preview stands beside the settings window: the first side with room for all of
// it, else the side where the window covers least of it, always on the screen's visible area.
#include <gtest/gtest.h>

#include <QRect>

#include "preferences/window_list/wl_preview_panel.h"

namespace {

struct BesideCase {
  const char* name;
  QRect panel, window, visible, expected;
};

TEST(WLPreviewBesideFrame, StandsWhereTheSettingsWindowLeavesItInView) {
  const QRect visible(0, 0, 1920, 1050);
  const BesideCase cases[] = {
      // Room on the right: right of the window, 8 apart, at the list's height.
      {"right", QRect(710, 300, 500, 400), QRect(100, 200, 800, 600), visible, QRect(908, 300, 500, 400)},
      // The window at the right: left of it.
      {"left", QRect(710, 300, 500, 400), QRect(1000, 200, 800, 600), visible, QRect(492, 300, 500, 400)},
      // Wide window, low on the screen: above it, its x kept.
      {"above", QRect(710, 300, 500, 300), QRect(100, 500, 1800, 500), visible, QRect(710, 192, 500, 300)},
      // Wide window at the top: below it.
      {"below", QRect(710, 300, 500, 300), QRect(100, 0, 1800, 500), visible, QRect(710, 508, 500, 300)},
      // No side has room for a 1218 x 604 list beside a centred 1202 x 725 window: above it, where
      // the window covers 1202 x 429 of it (left: 858 x 604, right: 860 x 604, below: 1202 x 454).
      {"least covered", QRect(351, 223, 1218, 604), QRect(360, 175, 1202, 725), visible, QRect(351, 0, 1218, 604)},
      // The list's own height runs off the bottom: it is pulled back onto the visible area.
      {"kept on screen", QRect(710, 800, 500, 400), QRect(100, 200, 800, 600), visible, QRect(908, 650, 500, 400)},
  };
  for (const BesideCase& c : cases) {
    EXPECT_EQ(preferences::wlPreviewBesideFrame(c.panel, c.window, c.visible), c.expected) << c.name;
  }
  // Without a window or a screen, the list's own frame.
  EXPECT_EQ(preferences::wlPreviewBesideFrame(QRect(1, 2, 3, 4), QRect(), visible), QRect(1, 2, 3, 4));
  EXPECT_EQ(preferences::wlPreviewBesideFrame(QRect(1, 2, 3, 4), QRect(0, 0, 9, 9), QRect()), QRect(1, 2, 3, 4));
}

}  // namespace
