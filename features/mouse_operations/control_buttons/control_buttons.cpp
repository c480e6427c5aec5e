#include "features/mouse_operations/control_buttons/control_buttons.h"

#include <string>

namespace mouse_operations {

namespace {
constexpr double kControlButtonBoxWidth = 100;
constexpr double kControlButtonBoxHeight = 60;
}  // namespace

bool inControlButtonBox(const platform::Rect& bounds, platform::Point pointer) {
  const platform::Rect left(bounds.minX(), bounds.minY(), kControlButtonBoxWidth, kControlButtonBoxHeight);
  const platform::Rect right(bounds.maxX() - kControlButtonBoxWidth, bounds.minY(), kControlButtonBoxWidth,
                             kControlButtonBoxHeight);
  return platform::rectContainsPoint(left, pointer) || platform::rectContainsPoint(right, pointer);
}

platform::Point controlButtonMenuAnchor(const platform::Rect& bounds, platform::Point pointer) {
  const bool right = pointer.x > bounds.midX();
  return platform::Point{right ? pointer.x : bounds.minX(), bounds.minY()};
}

int controlButtonIndex(platform::Accessibility& ax, const platform::AXElement& element) {
  std::string role, subrole;
  if (platform::axCopyString(ax, element, "AXRole", role) != platform::AXError::Success || role != "AXButton")
    return -1;
  if (platform::axCopyString(ax, element, "AXSubrole", subrole) != platform::AXError::Success) return -1;
  if (subrole == "AXCloseButton") return 0;
  if (subrole == "AXMinimizeButton") return 1;
  if (subrole == "AXZoomButton" || subrole == "AXFullScreenButton") return 2;
  return -1;
}

}  // namespace mouse_operations
