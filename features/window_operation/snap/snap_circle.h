// snap_circle.h: the circle a user draws with the pointer while dragging a window, to send it to the
// next display (clockwise) or the previous one (counterclockwise). Pure: it takes the pointer of each
// drag step (screen coordinates, y up) and says what to do with the hint panel and whether a circle
// is complete; the window snap does the move and runs the time-out. Main thread.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/geometry.h"

namespace WindowOperation {

// The heading of a pointer movement: sectors 1 (right) to 6 counterclockwise, bands -1 (up) and -2
// (down); `angle` in degrees, 0 <= angle < 360, counterclockwise from +x.
int snapCircleDirection(float angle);
// +1 a counterclockwise step between adjacent sectors, -1 a clockwise one, 0 none.
int snapCircleRotation(int from, int to);

struct SnapCircleEntry {
  int direction = 0;
  platform::Point point;
};

// What one drag step asks of the hint panel and the snap.
struct SnapCircleStep {
  bool sampled = false;      // false: the pointer moved too little to count
  bool tick = false;         // a tick: the time-out starts afresh
  std::optional<int> close;  // close the hint panel with this mode (0 quietly, 1 broken, 2 refused)
  struct Show {
    int type = 0, direction = 0;
    platform::Point center;
  };
  std::optional<Show> show;
  bool update = false;  // move the shown hint panel with the pointer
  int complete = 0;     // a whole circle: -1 clockwise (next display), +1 counterclockwise (previous)
};

class SnapCircle {
 public:
  // A new snap: nothing drawn yet, everything at the press.
  void start(platform::Point press);
  // The circle is broken (a disabling key, the time-out): `Pp` back to the last tick's point.
  void reset();
  SnapCircleStep step(platform::Point pointer, bool showHint);
  // After a complete circle: the window moved (the pointer is now `pointer`) or the move was refused.
  SnapCircleStep afterMove(bool moved, platform::Point pointer);

  const std::vector<SnapCircleEntry>& entries() const { return entries_; }

 private:
  void commonEnd(SnapCircleStep& out, platform::Point p, int code, bool hintShown);
  void hint(SnapCircleStep& out, platform::Point p, int d);

  std::vector<SnapCircleEntry> entries_;
  platform::Point pb_, pb2_, pp_;
  int db_ = 0, dp_ = 0;
  int completedDirection_ = 0;
};

}  // namespace WindowOperation
