#include "features/mouse_operations/hit_test/title_bar_geometry.h"

#include "core/displays/coordinate_flips.h"

namespace mouse_operations {

using platform::Rect;

bool inTitleBarBand(const Rect& bounds, platform::Point pointer) {
  return pointer.y >= bounds.minY() && pointer.y <= bounds.minY() + kTitleBarBand;
}

Rect buttonsSpan(const Rect& frame, const std::optional<Rect>& close, const std::optional<Rect>& zoom) {
  if (!close || platform::rectIsEmpty(*close) || !platform::rectContainsRect(frame, *close)) return Rect();
  Rect span = *close;
  if (zoom && !platform::rectIsEmpty(*zoom) && platform::rectContainsRect(frame, *zoom) && zoom->minX() > close->minX())
    span.size.width = zoom->maxX() - span.minX();
  return span;
}

Rect titleBarRect(const Rect& frame, double manualHeight, const std::optional<Rect>& toolbar, const Rect& buttons,
                  double fallback) {
  double height = fallback;
  if (manualHeight > 0) height = manualHeight;
  else if (toolbar && toolbar->maxY() > frame.minY()) height = toolbar->maxY() - frame.minY();
  else if (!platform::rectIsEmpty(buttons) && buttons.minY() > frame.minY() - 1e-9 &&
           buttons.minY() + buttons.size.height / 2 > frame.minY())
    height = 2 * (buttons.minY() + buttons.size.height / 2 - frame.minY());
  return Rect(frame.minX(), frame.minY(), frame.size.width, height);
}

}  // namespace mouse_operations
