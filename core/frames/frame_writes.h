// frame_writes.h: the pieces setWindowRefRect and restoreWindowRef share: the write helper that
// keeps the report, the display survey of one call, and the final stage that follows a staged move
// or takes over when no direct way fits. Used only by frame_primitives.cpp and frame_restore.cpp.
#pragma once

#include <cmath>
#include <optional>

#include "core/displays/display_neighbourhood.h"
#include "core/frames/frame_write_report.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace MyMethod::frame_detail {

using platform::Point;
using platform::Rect;
using platform::Size;

inline constexpr double kSettleWait = 0.02;
// A window still overlapping another display needs longer before its size is written, or the
// system may move it back onto the display it came from.
inline constexpr double kOtherDisplayWait = 0.05;

inline double right(const Rect& r) { return r.origin.x + r.size.width; }
inline double bottom(const Rect& r) { return r.origin.y + r.size.height; }

// Issues the writes of one call and keeps its report.
class FrameWriter {
 public:
  FrameWriter(const platform::AXElement& element, FrameWriteReport& report) : element_(element), report_(report) {}
  // A deciding write counts for the result and the report; a staged one only marks the staging.
  bool position(Point p, bool deciding = true);
  bool size(Size wanted, bool deciding = true);
  std::optional<Size> readSize() const;
  std::optional<Rect> readFrame() const;

 private:
  bool record(bool ok, bool deciding, bool& written, bool& refused);
  platform::AXElement element_;
  FrameWriteReport& report_;
};

// The displays around the target's display as one call sees them.
struct Survey {
  bool multi = false;  // two or more displays
  DisplayNeighbourhood neighbourhood;
  FrameLimits limits;
  double extra = 0;  // extraBelowRoom of this display
};
Survey surveyDisplays(const Rect& screen, const Rect& visible, const Rect& current);
// The three neighbour tests: r starts left of `screen` with a display to the left, ends right of it
// with a display to the right, or ends below it with a display below (always false with one display).
bool crossesNeighbour(const Rect& r, const Rect& screen, const Survey& sv);
// The room allowed below a display that has another display adjacent below it: 24 points, 22 on
// macOS 10.13 to 10.15.
double extraBelowRoom(bool adjacentBelow);

// After a size write: reads the size the application actually took and moves the target origin so
// that the window stays inside the visible frame (an application with a larger minimum size would hang over).
void keepInsideVisible(FrameWriter& w, Rect& target, const Rect& visible);

struct FinalStage {
  Rect target, current, screen, visible;
  double widthTolerance = 1, heightTolerance = 1;
  bool moved = false;
  bool sizeDiffers = true;  // the answer until a read-back says otherwise
  bool stagedPosition = false;
  bool stagedSize = false;
  bool readBackAfterSize = false;      // apply keepInsideVisible after the final size write
  double maxWidth = 0, maxHeight = 0;  // the larger of the target's and the current width and height
};
// The final writes; true when one of them succeeded.
bool runFinalStage(FrameWriter& w, FinalStage& f, const Survey& sv);

inline bool movedBetween(const Rect& target, const Rect& current) {
  return std::abs(target.origin.x - current.origin.x) >= 1 || std::abs(target.origin.y - current.origin.y) >= 1;
}

}  // namespace MyMethod::frame_detail
