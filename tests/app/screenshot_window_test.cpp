// The screenshot's size rule: the full-resolution capture shown at the windows' size in points.
#include <gtest/gtest.h>

#include "app/status_menu/screenshot_window.h"

namespace {

QImage screenshotTestImage(int w, int h) {
  if (w == 0) return {};
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::gray);
  return image;
}

TEST(ScreenshotSizeRuleTest, FullCaptureAtThePointSizeOfTheBoundsOrOfTheNominalCapture) {
  struct Row {
    const char* what;
    QSize full, nominal;
    platform::Rect bounds;
    bool withShadow;
    QSizeF points;  // empty: no result
  };
  const platform::Rect none{};
  const std::vector<Row> rows = {
      {"with shadow: nominal size", {1240, 840}, {620, 420}, {0, 0, 600, 400}, true, {620, 420}},
      {"without shadow: the bounds", {1200, 800}, {}, {10, 10, 600, 400}, false, {600, 400}},
      {"without shadow, no bounds: nominal size", {1200, 800}, {600, 400}, none, false, {600, 400}},
      {"capture under 3 pixels", {2, 800}, {1, 400}, {0, 0, 1, 400}, false, {}},
      {"nominal under 2 pixels", {3, 3}, {1, 1}, none, true, {}},
      {"no capture", {}, {600, 400}, none, true, {}},
  };
  for (const auto& r : rows) {
    const QImage out =
        app::screenshotAtPointSize(screenshotTestImage(r.full.width(), r.full.height()),
                                   screenshotTestImage(r.nominal.width(), r.nominal.height()), r.bounds, r.withShadow);
    if (r.points.isEmpty()) {
      EXPECT_TRUE(out.isNull()) << r.what;
      continue;
    }
    ASSERT_FALSE(out.isNull()) << r.what;
    EXPECT_EQ(out.size(), r.full) << r.what << ": the pixels are kept";
    EXPECT_EQ(out.deviceIndependentSize(), r.points) << r.what;
  }
}

}  // namespace
