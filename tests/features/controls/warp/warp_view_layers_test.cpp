// The warp control's layers on a 1920 x 1080 view (bottom-up): their stack and frames, the hub's
// dividing lines, the dots, the wedge, line and ringed marker of each kind of direction, the free
// angle's rectangle, the colour sets, and a pointer move redrawing only what follows it.
#include "features/controls/warp/warp_view_layers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using controls::WarpLayer;
using controls::WarpLayerId;
using controls::WarpShape;
using controls::WarpViewLook;
using platform::Point;
using platform::Rect;

const platform::Size kView{1920, 1080};
const QColor kAccent(0, 122, 255);

std::vector<WarpLayerId> warpLayerIds(const std::vector<WarpLayer>& layers) {
  std::vector<WarpLayerId> out;
  for (const WarpLayer& l : layers) out.push_back(l.id);
  return out;
}

const WarpLayer& warpLayer(const std::vector<WarpLayer>& layers, WarpLayerId id) {
  const WarpLayer* l = controls::warpFindLayer(layers, id);
  EXPECT_TRUE(l) << static_cast<int>(id);
  static const WarpLayer kMissing;
  return l ? *l : kMissing;
}

WarpViewLook warpLookOf(int type, int direction, double degrees = 0) {
  WarpViewLook look;
  look.centerRadius = 20;
  look.warpDistance = 0.35;
  look.warpType = type;
  look.direction = direction;
  look.angle = degrees * 3.141592653589793 / 180;
  return look;
}

TEST(WarpViewLayers, TheHubLinesAndDotsStackAsLaidOut) {
  using L = WarpLayerId;
  const auto layers = controls::warpViewLayers(warpLookOf(5, 5), kView, kAccent);
  EXPECT_EQ(warpLayerIds(layers),
            (std::vector<L>{L::WarpDirection, L::Center, L::CenterDirection, L::CenterCircle, L::CenterLines,
                            L::CenterMini, L::Points, L::WarpPoint1, L::WarpPoint2}));
  const WarpLayer& hub = warpLayer(layers, L::Center);
  EXPECT_EQ(hub.frame, (Rect{940, 520, 40, 40}));
  EXPECT_EQ(hub.cornerRadius, 20);
  EXPECT_EQ(hub.background, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
  const WarpLayer& rim = warpLayer(layers, L::CenterCircle);
  EXPECT_EQ(rim.frame, (Rect{939, 519, 42, 42}));
  EXPECT_EQ(rim.borderWidth, 2);
  EXPECT_EQ(rim.border, QColor(Qt::white));
  EXPECT_EQ(warpLayer(layers, L::CenterMini).frame, (Rect{950, 530, 20, 20}));

  // Four diameters at 22.5 and 67.5 degrees either side of the axes, in the hub's square.
  const WarpLayer& lines = warpLayer(layers, L::CenterLines);
  EXPECT_EQ(lines.frame, hub.frame);
  EXPECT_FALSE(lines.fill.isValid());
  ASSERT_EQ(lines.path.size(), 4u);
  const double degrees[] = {22.5, 67.5, -22.5, -67.5};
  for (std::size_t i = 0; i < 4; ++i) {
    const WarpShape& s = lines.path[i];
    EXPECT_EQ(s.kind, WarpShape::Line);
    EXPECT_NEAR(std::hypot(s.to.x - s.from.x, s.to.y - s.from.y), 40, 1e-9) << "a full diameter";
    EXPECT_NEAR(std::atan2(s.to.y - s.from.y, s.to.x - s.from.x) * 180 / 3.141592653589793, degrees[i], 1e-9);
    EXPECT_NEAR((s.from.x + s.to.x) / 2, 20, 1e-9);
    EXPECT_NEAR((s.from.y + s.to.y) / 2, 20, 1e-9);
  }

  // Eight dots of diameter 20, up-right first (y grows upwards), then round counter-clockwise.
  const WarpLayer& points = warpLayer(layers, L::Points);
  ASSERT_EQ(points.path.size(), 8u);
  EXPECT_EQ(points.path[0].rect, (Rect{1622, 908, 20, 20}));
  EXPECT_EQ(points.path[1].rect, (Rect{950, 908, 20, 20}));
  EXPECT_EQ(points.path[7].rect, (Rect{1622, 530, 20, 20}));
  EXPECT_EQ(points.lineWidth, 2);

  // Pointing nowhere: no wedge, line or marker.
  for (const L id : {L::CenterDirection, L::WarpDirection, L::WarpPoint1, L::WarpPoint2})
    EXPECT_TRUE(warpLayer(layers, id).path.empty()) << static_cast<int>(id);
}

TEST(WarpViewLayers, EachTypesLinesAndDots) {
  struct Case {
    int type;
    std::size_t lines, dots;
  };
  const Case cases[] = {{1, 2, 4}, {2, 2, 4}, {3, 3, 6}, {4, 3, 6}, {5, 4, 8}, {6, 0, 8}, {0, 0, 0}, {7, 0, 0}};
  for (const Case& k : cases) {
    const auto layers = controls::warpViewLayers(warpLookOf(k.type, 5), kView, kAccent);
    EXPECT_EQ(warpLayer(layers, WarpLayerId::CenterLines).path.size(), k.lines) << k.type;
    EXPECT_EQ(warpLayer(layers, WarpLayerId::Points).path.size(), k.dots) << k.type;
    EXPECT_EQ(controls::warpFindLayer(layers, WarpLayerId::WarpPoint2) != nullptr, k.type > 0) << k.type;
    EXPECT_EQ(controls::warpFindLayer(layers, WarpLayerId::Rectangle1) != nullptr, k.type == 6) << k.type;
  }
  // Type 2's lines are the hub's horizontal and vertical; type 3's first the vertical one.
  const auto two = controls::warpViewLayers(warpLookOf(2, 5), kView, kAccent);
  EXPECT_EQ(warpLayer(two, WarpLayerId::CenterLines).path[0].to, (Point{40, 20}));
  EXPECT_EQ(warpLayer(two, WarpLayerId::CenterLines).path[1].to, (Point{20, 40}));
  const auto three = controls::warpViewLayers(warpLookOf(3, 5), kView, kAccent);
  EXPECT_NEAR(warpLayer(three, WarpLayerId::CenterLines).path[0].to.x, 20, 1e-9);
  EXPECT_EQ(warpLayer(three, WarpLayerId::Points).path[0].rect, (Rect{1286, 908, 20, 20})) << "(+hx, +ay)";
}

TEST(WarpViewLayers, APointedDirectionLightsItsWedgeAndRingsItsTarget) {
  struct Case {
    int type, direction;
    double degrees;
    double start, end;  // the wedge; start == end: the whole hub
    Point target;
  };
  // clang-format off
  const Case cases[] = {
      {1, 2, 0, 45, 135, {960, 918}},      {2, 7, 0, 180, 270, {288, 162}},
      {3, 11, 0, 90, 150, {624, 918}},     {4, 29, 0, 300, 360, {1632, 351}},
      {5, 6, 0, -22.5, 22.5, {1632, 540}}, {5, 1, 0, 112.5, 157.5, {288, 918}},
      // The free angle: the whole hub, the target on the rectangle's top edge, at a corner, level.
      {6, 10, 45, 0, 0, {1338, 918}},      {6, 10, 29, 0, 0, {1632, 918}}, {6, 10, 181, 0, 0, {288, 540}},
  };
  // clang-format on
  for (const Case& k : cases) {
    const auto layers = controls::warpViewLayers(warpLookOf(k.type, k.direction, k.degrees), kView, kAccent);
    const WarpLayer& wedge = warpLayer(layers, WarpLayerId::CenterDirection);
    ASSERT_EQ(wedge.path.size(), 1u) << k.type << "/" << k.direction;
    EXPECT_EQ(wedge.path[0].rect, (Rect{0, 0, 40, 40}));
    EXPECT_EQ(wedge.fill, kAccent);
    if (k.start == k.end) {
      EXPECT_EQ(wedge.path[0].kind, WarpShape::Circle);
    } else {
      EXPECT_EQ(wedge.path[0].kind, WarpShape::Wedge);
      EXPECT_EQ(wedge.path[0].startDegrees, k.start) << k.type << "/" << k.direction;
      EXPECT_EQ(wedge.path[0].endDegrees, k.end) << k.type << "/" << k.direction;
    }
    const WarpLayer& line = warpLayer(layers, WarpLayerId::WarpDirection);
    ASSERT_EQ(line.path.size(), 1u);
    EXPECT_EQ(line.path[0].from, (Point{960, 540}));
    EXPECT_EQ(line.path[0].to, k.target) << k.type << "/" << k.direction << " at " << k.degrees;
    EXPECT_TRUE(line.roundCaps);
    const Point t = k.target;
    EXPECT_EQ(warpLayer(layers, WarpLayerId::WarpPoint1).path[0].rect, (Rect{t.x - 10, t.y - 10, 20, 20}));
    const WarpLayer& ring = warpLayer(layers, WarpLayerId::WarpPoint2);
    ASSERT_EQ(ring.path.size(), 2u);
    EXPECT_EQ(ring.path[0].rect, (Rect{t.x - 8, t.y - 8, 16, 16}));
    EXPECT_EQ(ring.path[1].rect, (Rect{t.x - 12, t.y - 12, 24, 24}));
    EXPECT_TRUE(ring.evenOdd);
    EXPECT_EQ(ring.stroke, kAccent);
  }
  // A code the type does not list points nowhere.
  for (const auto& [type, direction] : std::vector<std::pair<int, int>>{{1, 3}, {2, 2}, {3, 2}, {6, 3}, {7, 2}}) {
    const auto layers = controls::warpViewLayers(warpLookOf(type, direction), kView, kAccent);
    EXPECT_TRUE(warpLayer(layers, WarpLayerId::CenterDirection).path.empty()) << type << "/" << direction;
    EXPECT_TRUE(warpLayer(layers, WarpLayerId::WarpPoint2).path.empty()) << type << "/" << direction;
  }
}

TEST(WarpViewLayers, TheFreeAnglesRectangleIsALineOutlinedOnBothSides) {
  using L = WarpLayerId;
  const auto layers = controls::warpViewLayers(warpLookOf(6, 5), kView, kAccent);
  EXPECT_EQ(warpLayerIds(layers),
            (std::vector<L>{L::WarpDirection, L::Center, L::CenterDirection, L::CenterCircle, L::CenterLines,
                            L::CenterMini, L::Rectangle2, L::Rectangle1, L::Points, L::WarpPoint1, L::WarpPoint2}));
  // The target rectangle (288, 162, 1344, 756): its line grown by 1, its outline by 2.
  const WarpLayer& edge = warpLayer(layers, L::Rectangle1);
  EXPECT_EQ(edge.frame, (Rect{287, 161, 1346, 758}));
  EXPECT_EQ(edge.borderWidth, 2);
  EXPECT_EQ(edge.border, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
  const WarpLayer& outline = warpLayer(layers, L::Rectangle2);
  EXPECT_EQ(outline.frame, (Rect{286, 160, 1348, 760}));
  EXPECT_EQ(outline.borderWidth, 4);
  EXPECT_EQ(outline.border, QColor(Qt::white));
  EXPECT_FALSE(edge.background.isValid());
}

TEST(WarpViewLayers, ColoursFollowTheAppearanceAndTheMiniRadiusTheHub) {
  struct Case {
    bool dark, highContrast;
    float outline, hub;
  };
  const Case cases[] = {
      {false, false, 1, 0.2f}, {false, true, 1, 0.2f}, {true, false, 0.2f, 0.8f}, {true, true, 0.2f, 1}};
  for (const Case& k : cases) {
    const auto c = controls::warpViewColours(k.dark, k.highContrast, kAccent);
    EXPECT_EQ(c.outline, QColor::fromRgbF(k.outline, k.outline, k.outline)) << k.dark << k.highContrast;
    EXPECT_EQ(c.hub, QColor::fromRgbF(k.hub, k.hub, k.hub)) << k.dark << k.highContrast;
    EXPECT_EQ(c.accent, kAccent);
  }
  for (const auto& [radius, mini] : std::vector<std::pair<double, double>>{{15, 7}, {19.9, 9}, {20, 10}, {40, 10}})
    EXPECT_EQ(controls::warpCenterMiniRadius(radius), mini) << radius;
  WarpViewLook look = warpLookOf(5, 5);
  look.centerRadius = 15;
  EXPECT_EQ(controls::warpFindLayer(controls::warpViewLayers(look, kView, kAccent), WarpLayerId::CenterMini)->frame,
            (Rect{953, 533, 14, 14}));
}

TEST(WarpViewLayers, APointerMoveRedrawsOnlyWhatFollowsIt) {
  auto layers = controls::warpViewLayers(warpLookOf(4, 5), kView, kAccent);
  const std::vector<WarpLayer> before = layers;
  controls::warpUpdateDirectionLayers(layers, warpLookOf(4, 21), kView);
  const auto fresh = controls::warpViewLayers(warpLookOf(4, 21), kView, kAccent);
  ASSERT_EQ(layers.size(), fresh.size());
  for (std::size_t i = 0; i < layers.size(); ++i) {
    ASSERT_EQ(layers[i].path.size(), fresh[i].path.size()) << i;
    for (std::size_t j = 0; j < layers[i].path.size(); ++j) {
      EXPECT_EQ(layers[i].path[j].rect, fresh[i].path[j].rect) << i;
      EXPECT_EQ(layers[i].path[j].to, fresh[i].path[j].to) << i;
      EXPECT_EQ(layers[i].path[j].startDegrees, fresh[i].path[j].startDegrees) << i;
    }
  }
  EXPECT_EQ(warpLayer(layers, WarpLayerId::WarpDirection).path[0].to, (Point{288, 729})) << "(-ax, +hy)";
  EXPECT_EQ(warpLayer(layers, WarpLayerId::CenterLines).path.size(),
            warpLayer(before, WarpLayerId::CenterLines).path.size());
}

}  // namespace
