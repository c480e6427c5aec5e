#include "features/mouse_operations/targets/window_screen.h"

#include "core/displays/coordinate_flips.h"

namespace mouse_operations {

using platform::Rect;

std::optional<WindowScreen> windowScreen(const std::vector<DisplayFrames>& displays, const Rect& window,
                                         platform::Point pointer, std::optional<std::int32_t> spaceDisplay) {
  WindowScreen s;
  auto setTarget = [&s](const DisplayFrames& d) {
    s.targetID = d.id;
    s.targetFrame = d.frame;
    s.targetVisible = d.visibleFrame;
  };
  auto setCurrent = [&s](const DisplayFrames& d) {
    s.currentID = d.id;
    s.currentFrame = d.frame;
    s.currentVisible = d.visibleFrame;
  };
  if (spaceDisplay) {
    for (const DisplayFrames& d : displays)
      if (d.id == *spaceDisplay) {
        setTarget(d);
        setCurrent(d);
        break;
      }
  }
  for (double grow : {0.0, 1.0}) {
    if (!platform::rectIsEmpty(s.targetVisible)) break;
    for (const DisplayFrames& d : displays)
      if (MyMethod::pointInRectInclusive(platform::rectInset(d.frame, -grow, -grow), pointer)) {
        setTarget(d);
        break;
      }
  }
  if (platform::rectIsEmpty(s.targetVisible) || platform::rectIsEmpty(s.currentVisible)) {
    double best = 0;
    for (const DisplayFrames& d : displays) {
      const Rect i = platform::rectIntersection(d.frame, window);
      const double area = platform::rectIsEmpty(i) ? 0 : i.size.width * i.size.height;
      if (area > best) {
        best = area;
        setCurrent(d);
        if (platform::rectIsEmpty(s.targetVisible)) setTarget(d);
      }
    }
    if (best == 0) {
      float nearest = 0;
      bool first = true;
      for (const DisplayFrames& d : displays) {
        const float dx = static_cast<float>(window.minX() - d.frame.minX());
        const float dy = static_cast<float>(window.minY() - d.frame.minY());
        const float dist = dx * dx + dy * dy;
        if (first || dist < nearest) {
          nearest = dist;
          first = false;
          setCurrent(d);
          if (platform::rectIsEmpty(s.targetVisible)) setTarget(d);
        }
      }
    }
  }
  if (platform::rectIsEmpty(s.targetVisible)) return std::nullopt;
  return s;
}

}  // namespace mouse_operations
