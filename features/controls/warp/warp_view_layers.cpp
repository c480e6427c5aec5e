#include "features/controls/warp/warp_view_layers.h"

#include <cmath>

#include "features/controls/warp/warp_geometry.h"

namespace controls {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

struct WarpWedge {
  int direction;
  double start, end;
};

// The wedge of the hub each direction lights, per warp type 1-5.
const std::vector<WarpWedge>& warpWedgesOf(int type) {
  static const std::vector<WarpWedge> kNone;
  static const std::vector<WarpWedge> kTypes[] = {
      {{2, 45, 135}, {4, 135, 225}, {6, -45, 45}, {8, 225, 315}},
      {{1, 90, 180}, {3, 0, 90}, {7, 180, 270}, {9, 270, 360}},
      {{4, 150, 210}, {6, -30, 30}, {11, 90, 150}, {13, 30, 90}, {17, 210, 270}, {19, 270, 330}},
      {{2, 60, 120}, {8, 240, 300}, {21, 120, 180}, {23, 0, 60}, {27, 180, 240}, {29, 300, 360}},
      {{1, 112.5, 157.5},
       {2, 67.5, 112.5},
       {3, 22.5, 67.5},
       {4, 157.5, 202.5},
       {6, -22.5, 22.5},
       {7, 202.5, 247.5},
       {8, 247.5, 292.5},
       {9, 292.5, 337.5}},
  };
  return type >= 1 && type <= 5 ? kTypes[type - 1] : kNone;
}

const WarpWedge* warpWedgeFor(int type, int direction) {
  for (const WarpWedge& w : warpWedgesOf(type))
    if (w.direction == direction) return &w;
  return nullptr;
}

Point warpViewCentre(Size size) { return warpCentreOf(Rect(0, 0, size.width, size.height)); }

// A direction's target in the view: the jump geometry is top-down, the view bottom-up.
Point warpViewPointFor(int direction, double angle, Size size, double distance) {
  const Point c = warpViewCentre(size);
  const Point t = warpUnclampedJumpTarget(direction, angle, size, Point{c.x, size.height - c.y}, distance);
  return Point{t.x, size.height - t.y};
}

WarpShape warpCircle(const Rect& square) {
  WarpShape s;
  s.kind = WarpShape::Circle;
  s.rect = square;
  return s;
}

WarpShape warpLine(Point from, Point to) {
  WarpShape s;
  s.kind = WarpShape::Line;
  s.from = from;
  s.to = to;
  return s;
}

Rect warpSquareAround(Point p, double half) { return Rect(p.x - half, p.y - half, 2 * half, 2 * half); }

// The diameters of a hub of radius R at the given angles, in the hub's square (origin at its
// bottom left).
std::vector<WarpShape> warpDiameters(double R, std::initializer_list<double> degrees) {
  std::vector<WarpShape> out;
  for (const double d : degrees) {
    const double a = d * 3.141592653589793 / 180, x = R * std::cos(a), y = R * std::sin(a);
    out.push_back(warpLine(Point{R - x, R - y}, Point{R + x, R + y}));
  }
  return out;
}

std::vector<WarpShape> warpCenterLines(int type, double R) {
  switch (type) {
    case 1: return warpDiameters(R, {45, -45});
    case 2: return {warpLine(Point{0, R}, Point{2 * R, R}), warpLine(Point{R, 0}, Point{R, 2 * R})};
    case 3: return warpDiameters(R, {90, 150, 30});
    case 4: return warpDiameters(R, {0, 60, -60});
    case 5: return warpDiameters(R, {22.5, 67.5, -22.5, -67.5});
    default: return {};
  }
}

std::vector<WarpShape> warpCenterDirection(const WarpViewLook& look, const Rect& bounds) {
  if (look.warpType == 6 && look.direction == kWarpFreeAngle) return {warpCircle(bounds)};
  const WarpWedge* w = warpWedgeFor(look.warpType, look.direction);
  if (!w) return {};
  WarpShape s;
  s.kind = WarpShape::Wedge;
  s.rect = bounds;
  s.startDegrees = w->start;
  s.endDegrees = w->end;
  return {s};
}

WarpLayer* warpLayerIn(std::vector<WarpLayer>& layers, WarpLayerId id) {
  for (WarpLayer& l : layers)
    if (l.id == id) return &l;
  return nullptr;
}

}  // namespace

double warpCenterMiniRadius(double centerRadius) {
  return centerRadius < 20 ? std::floor(static_cast<float>(centerRadius) / 2.0f) : 10.0;
}

WarpViewColours warpViewColours(bool darkMode, bool highContrast, const QColor& accent) {
  WarpViewColours c;
  c.outline = darkMode ? QColor::fromRgbF(0.2f, 0.2f, 0.2f) : QColor(Qt::white);
  c.hub = !darkMode      ? QColor::fromRgbF(0.2f, 0.2f, 0.2f)
          : highContrast ? QColor(Qt::white)
                         : QColor::fromRgbF(0.8f, 0.8f, 0.8f);
  c.accent = accent;
  return c;
}

std::vector<int> warpViewDotDirections(int type) {
  switch (type) {
    case 1: return {2, 4, 8, 6};
    case 2: return {3, 1, 7, 9};
    case 3: return {13, 11, 4, 17, 19, 6};
    case 4: return {23, 2, 21, 27, 8, 29};
    case 5:
    case 6: return {3, 2, 1, 4, 7, 8, 9, 6};
    default: return {};
  }
}

std::optional<Point> warpViewTarget(const WarpViewLook& look, Size size) {
  const bool listed =
      look.warpType == 6 ? look.direction == kWarpFreeAngle : warpWedgeFor(look.warpType, look.direction) != nullptr;
  if (!listed) return std::nullopt;
  return warpViewPointFor(look.direction, look.angle, size, look.warpDistance);
}

std::vector<WarpLayer> warpViewLayers(const WarpViewLook& look, Size size, const QColor& accent) {
  const WarpViewColours colours = warpViewColours(look.darkMode, look.highContrast, accent);
  const Point c = warpViewCentre(size);
  const Rect bounds(0, 0, size.width, size.height);
  const double R = look.centerRadius, r = warpCenterMiniRadius(R);
  const Rect hub = warpSquareAround(c, R);
  std::vector<WarpLayer> layers;
  layers.reserve(11);  // all there can be: the references `add` hands out stay valid
  const auto add = [&layers](WarpLayerId id, const Rect& frame) -> WarpLayer& {
    layers.emplace_back();
    layers.back().id = id;
    layers.back().frame = frame;
    return layers.back();
  };

  if (look.warpType > 0) {
    WarpLayer& line = add(WarpLayerId::WarpDirection, bounds);
    line.isShape = true;
    line.stroke = colours.accent;
    line.lineWidth = 2;
    line.roundCaps = true;
  }
  WarpLayer& center = add(WarpLayerId::Center, hub);
  center.background = colours.hub;
  center.cornerRadius = R;
  if (look.warpType > 0) {
    WarpLayer& wedge = add(WarpLayerId::CenterDirection, hub);
    wedge.isShape = true;
    wedge.fill = colours.accent;
  }
  WarpLayer& rim = add(WarpLayerId::CenterCircle, warpSquareAround(c, R + 1));
  rim.cornerRadius = R + 1;
  rim.borderWidth = 2;
  rim.border = colours.outline;
  WarpLayer& lines = add(WarpLayerId::CenterLines, hub);
  lines.isShape = true;
  lines.stroke = colours.outline;
  lines.path = warpCenterLines(look.warpType, R);
  WarpLayer& mini = add(WarpLayerId::CenterMini, warpSquareAround(c, r));
  mini.background = colours.outline;
  mini.cornerRadius = r;
  if (look.warpType == 6) {
    const double ax = warpRounded(size.width * look.warpDistance), ay = warpRounded(size.height * look.warpDistance);
    const Rect target(c.x - ax, c.y - ay, 2 * ax, 2 * ay);
    WarpLayer& outline = add(WarpLayerId::Rectangle2, platform::rectInset(target, -2, -2));
    outline.borderWidth = 4;
    outline.border = colours.outline;
    WarpLayer& edge = add(WarpLayerId::Rectangle1, platform::rectInset(target, -1, -1));
    edge.borderWidth = 2;
    edge.border = colours.hub;
  }
  WarpLayer& points = add(WarpLayerId::Points, bounds);
  points.isShape = true;
  points.fill = colours.hub;
  points.stroke = colours.outline;
  points.lineWidth = 2;
  for (const int d : warpViewDotDirections(look.warpType))
    points.path.push_back(warpCircle(warpSquareAround(warpViewPointFor(d, 0, size, look.warpDistance), 10)));
  if (look.warpType > 0) {
    WarpLayer& dot = add(WarpLayerId::WarpPoint1, bounds);
    dot.isShape = true;
    dot.fill = colours.accent;
    WarpLayer& ring = add(WarpLayerId::WarpPoint2, bounds);
    ring.isShape = true;
    ring.fill = colours.outline;
    ring.stroke = colours.accent;
    ring.lineWidth = 2;
    ring.evenOdd = true;
  }
  warpUpdateDirectionLayers(layers, look, size);
  return layers;
}

void warpUpdateDirectionLayers(std::vector<WarpLayer>& layers, const WarpViewLook& look, Size size) {
  if (WarpLayer* wedge = warpLayerIn(layers, WarpLayerId::CenterDirection))
    wedge->path = warpCenterDirection(look, Rect(0, 0, wedge->frame.size.width, wedge->frame.size.height));
  WarpLayer* line = warpLayerIn(layers, WarpLayerId::WarpDirection);
  WarpLayer* dot = warpLayerIn(layers, WarpLayerId::WarpPoint1);
  WarpLayer* ring = warpLayerIn(layers, WarpLayerId::WarpPoint2);
  if (!line || !dot || !ring) return;
  line->path.clear();
  dot->path.clear();
  ring->path.clear();
  const std::optional<Point> target = warpViewTarget(look, size);
  if (!target) return;
  line->path.push_back(warpLine(warpViewCentre(size), *target));
  dot->path.push_back(warpCircle(warpSquareAround(*target, 10)));
  ring->path.push_back(warpCircle(warpSquareAround(*target, 8)));
  ring->path.push_back(warpCircle(warpSquareAround(*target, 12)));
}

const WarpLayer* warpFindLayer(const std::vector<WarpLayer>& layers, WarpLayerId id) {
  for (const WarpLayer& l : layers)
    if (l.id == id) return &l;
  return nullptr;
}

}  // namespace controls
