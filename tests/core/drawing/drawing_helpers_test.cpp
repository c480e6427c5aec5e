// The rounded-corner mask, the corner-ellipse radius and the inverse of an animation curve.
#include <gtest/gtest.h>

#include "core/drawing/window_images.h"

using namespace MyMethod;
using platform::Point;
using platform::Rect;

namespace {

bool opaqueAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)) > 128; }

TEST(RoundedRectMask, RoundsOnlyTheChosenCorners) {
  struct Case {
    std::uint32_t corners;
    bool topLeft, topRight, bottomLeft, bottomRight;  // rounded (transparent at the very corner)
  };
  const Case cases[] = {
      {kCornerTopLeft | kCornerTopRight, true, true, false, false},
      {kCornerBottomLeft, false, false, true, false},
      {kCornerBottomRight | kCornerTopLeft, true, false, false, true},
      {0, false, false, false, false},
      {kAllCorners, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.corners);
    const ResizableImage m = roundedRectMaskImage(c.corners, 10);
    ASSERT_EQ(m.image.size(), QSize(21, 21));
    EXPECT_EQ(m.capInset, 10);
    EXPECT_TRUE(m.tiling);
    // Image rows run downwards: row 0 is the top.
    EXPECT_EQ(!opaqueAt(m.image, 0, 0), c.topLeft);
    EXPECT_EQ(!opaqueAt(m.image, 20, 0), c.topRight);
    EXPECT_EQ(!opaqueAt(m.image, 0, 20), c.bottomLeft);
    EXPECT_EQ(!opaqueAt(m.image, 20, 20), c.bottomRight);
    EXPECT_TRUE(opaqueAt(m.image, 10, 10));
    EXPECT_TRUE(opaqueAt(m.image, 10, 0));  // edges between the corners stay filled
  }
}

TEST(EllipseRadius, AlongTheAxesAndBetween) {
  const Rect r(0, 0, 100, 50);
  EXPECT_FLOAT_EQ(ellipseRadiusWithRect(r, kCornerBottomLeft, Point{40, 0}), 100);  // straight right
  EXPECT_FLOAT_EQ(ellipseRadiusWithRect(r, kCornerBottomLeft, Point{0, 30}), 50);   // straight above: min
  EXPECT_FLOAT_EQ(ellipseRadiusWithRect(r, 16, Point{40, 10}), 50);                 // no such corner
  // At 45 degrees the line meets the ellipse at x = y = w h / sqrt(w^2 + h^2).
  const double d = ellipseRadiusWithRect(r, kCornerTopRight, Point{90, 40});
  EXPECT_NEAR(d, std::sqrt(2.0) * 100 * 50 / std::sqrt(100.0 * 100 + 50 * 50), 1e-3);
}

TEST(AnimationProgress, InvertsTheCurve) {
  EXPECT_FLOAT_EQ(animationProgressForValue(0.5, AnimationCurve::Linear), 0.5f);
  EXPECT_FLOAT_EQ(animationProgressForValue(-1, AnimationCurve::EaseIn), 0.0f);
  EXPECT_FLOAT_EQ(animationProgressForValue(2, AnimationCurve::EaseOut), 1.0f);
  for (AnimationCurve c : {AnimationCurve::EaseInOut, AnimationCurve::EaseIn, AnimationCurve::EaseOut}) {
    for (double v : {0.1, 0.33, 0.8}) {
      const float p = animationProgressForValue(v, c);
      EXPECT_GE(animationCurveValue(c, p), v);
      EXPECT_LT(animationCurveValue(c, p - 0.02), v);  // the first step that reaches v
    }
  }
}

}  // namespace
