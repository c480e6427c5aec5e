// warp_view_layers.h: what the warp control draws, as a stack of layers in the view's own
// coordinates (origin bottom left, y up, angles in degrees counter-clockwise from the right): the
// hub with its rim, the lines dividing it by warp type and its inner disc, a dot at every jump
// target, the target rectangle of the free angle, and, while the pointer points somewhere, the lit
// wedge of the hub, the line to the chosen target and the ringed marker on it. The panel paints the
// layers bottom to top; tests read them. Pure; any thread.
#pragma once

#include <QColor>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace controls {

// One piece of a layer's path.
struct WarpShape {
  enum Kind { Line, Circle, Wedge } kind = Line;
  platform::Point from, to;                 // a line
  platform::Rect rect;                      // a circle: the square it fills; a wedge: its circle's square
  double startDegrees = 0, endDegrees = 0;  // a wedge, drawn counter-clockwise, closed at the centre
};

enum class WarpLayerId {
  WarpDirection,    // the line from the centre to the chosen target
  Center,           // the hub disc
  CenterDirection,  // the lit wedge of the hub
  CenterCircle,     // the hub's rim
  CenterLines,      // the lines dividing the hub
  CenterMini,       // the small disc in the middle
  Rectangle2,       // the free angle's rectangle: its outline
  Rectangle1,       // the free angle's rectangle: its line
  Points,           // the targets' dots
  WarpPoint1,       // the marker's dot
  WarpPoint2,       // the marker's ring
};

struct WarpLayer {
  WarpLayerId id = WarpLayerId::Center;
  platform::Rect frame;  // in the view
  // A plain layer: a background and a border drawn inside the frame, both following the corners.
  QColor background;  // invalid: none
  double cornerRadius = 0, borderWidth = 0;
  QColor border;
  // A shape layer: a path in the layer's own coordinates (origin at the frame's), filled, then
  // stroked.
  bool isShape = false;
  std::vector<WarpShape> path;
  QColor fill, stroke;  // invalid: none
  double lineWidth = 1;
  bool evenOdd = false, roundCaps = false;
};

// What the view draws, given whole by whoever shows it. The hub's radius and the targets' distance
// are the settings' values as read (the settings hold them in their ranges, so the outline stays a
// size that can be built); the view has no defaults of its own for them.
struct WarpViewLook {
  int warpType = 5;  // 1-6; any other draws the hub alone
  double centerRadius = 0;
  double warpDistance = 0;
  int direction = 5;  // 5 and codes the type does not list point nowhere
  double angle = 0;   // radians, the free angle of type 6 (direction 10)
  bool darkMode = false;
  bool highContrast = false;
};

// The inner disc's radius for a hub of `centerRadius`: half of it, rounded down, at most 10.
double warpCenterMiniRadius(double centerRadius);

struct WarpViewColours {
  QColor outline, hub, accent;
};
WarpViewColours warpViewColours(bool darkMode, bool highContrast, const QColor& accent);

// The directions whose targets the type shows as dots, in drawing order.
std::vector<int> warpViewDotDirections(int warpType);
// Where the pointer's direction leads in a view of `size` (view coordinates), or nothing when the
// type does not list it.
std::optional<platform::Point> warpViewTarget(const WarpViewLook& look, platform::Size size);

// The layers of a view of `size`, bottom to top: the free angle's rectangle only with type 6, the
// wedge, line and marker layers only with a type above 0.
std::vector<WarpLayer> warpViewLayers(const WarpViewLook& look, platform::Size size, const QColor& accent);
// Redraws what follows the pointer (the wedge, the line and the marker) for `look`'s direction and
// angle; the rest stays as it was laid out.
void warpUpdateDirectionLayers(std::vector<WarpLayer>& layers, const WarpViewLook& look, platform::Size size);
const WarpLayer* warpFindLayer(const std::vector<WarpLayer>& layers, WarpLayerId id);

}  // namespace controls
