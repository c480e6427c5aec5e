// Where a live preview's panel stands: wholly on the work area, moved the least way from the frame
// its preview asks for, and cut to the work area where it is larger.
#include <gtest/gtest.h>

#include <QRect>

#include "preferences/framework/live_preview_host.h"

namespace {

struct OnWorkAreaCase {
  const char* name;
  QRect frame, expected;
};

TEST(PreviewFrameOnWorkArea, MovesTheLeastWayOntoTheWorkArea) {
  // A 1920 x 1080 screen with a 30-high panel of the desktop's at its bottom.
  const QRect work(0, 0, 1920, 1050);
  const OnWorkAreaCase cases[] = {
      {"inside stays", QRect(362, 0, 1195, 604), QRect(362, 0, 1195, 604)},
      {"below the bottom", QRect(0, 990, 1218, 604), QRect(0, 446, 1218, 604)},
      {"over the desktop's panel", QRect(100, 1030, 1633, 201), QRect(100, 849, 1633, 201)},
      {"left of the screen", QRect(-50, 10, 300, 200), QRect(0, 10, 300, 200)},
      {"right of the screen", QRect(1800, 10, 300, 200), QRect(1620, 10, 300, 200)},
      {"above the screen", QRect(10, -20, 300, 200), QRect(10, 0, 300, 200)},
      {"larger than the work area", QRect(-10, -10, 2000, 1100), QRect(0, 0, 1920, 1050)},
      {"taller only", QRect(500, 100, 300, 1200), QRect(500, 0, 300, 1050)},
  };
  for (const OnWorkAreaCase& c : cases)
    EXPECT_EQ(preferences::previewFrameOnWorkArea(c.frame, work), c.expected) << c.name;
  // A work area beside the main one (a second screen to the right, its top 24 taken).
  EXPECT_EQ(preferences::previewFrameOnWorkArea(QRect(1900, 0, 400, 300), QRect(1920, 24, 1280, 776)),
            QRect(1920, 24, 400, 300));
  // Without a work area (no screen) or a frame, nothing moves.
  EXPECT_EQ(preferences::previewFrameOnWorkArea(QRect(0, 990, 10, 10), QRect()), QRect(0, 990, 10, 10));
  EXPECT_EQ(preferences::previewFrameOnWorkArea(QRect(), work), QRect());
}

}  // namespace
