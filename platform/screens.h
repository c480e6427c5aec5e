// screens.h: the displays. Frames are in screen coordinates (origin at the bottom left of the
// primary display, y up); the first screen of the list is the primary one, with the menu bar.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

struct ScreenInfo {
  Rect frame;         // screen coordinates
  Rect visibleFrame;  // frame minus the menu bar and the Dock (or docks and panels)
  double backingScaleFactor = 1;
  std::uint32_t displayId = 0;
  std::string uuid;
  double refreshRate = 60;  // Hz; 0 when the display does not say
  std::string localizedName;
  bool operator==(const ScreenInfo&) const = default;
};

class Screens {
 public:
  virtual ~Screens() = default;
  // All screens, the primary (menu-bar) screen first.
  virtual std::vector<ScreenInfo> screens() const = 0;
  // The frames of screens() alone, in its order: for callers that need no visible frame, which a
  // backend may have to read afresh.
  virtual std::vector<Rect> screenFrames() const {
    std::vector<Rect> frames;
    for (const ScreenInfo& s : screens()) frames.push_back(s.frame);
    return frames;
  }
  // The screen holding the key window or, without one, the pointer; distinct from the primary.
  virtual std::optional<ScreenInfo> mainScreen() const = 0;
  // Whether each display has spaces of its own (false: all displays share one set of spaces).
  virtual bool screensHaveSeparateSpaces() const = 0;
  // Called on the main queue after the screen set or a screen's frames changed. Returns a token.
  virtual int addScreensChangedObserver(std::function<void()> handler) = 0;
  virtual void removeScreensChangedObserver(int token) = 0;
  // Where the primary display's top-left corner lies in the coordinates our own top-level widgets
  // are placed in (y down). Zero where those are anchored at the primary, as accessibility
  // coordinates are; an X root is anchored at the top left of all monitors together, so with the
  // primary at y = 120 beside a taller monitor this is (0, 120).
  virtual Point primaryOriginInWidgetCoordinates() const = 0;
};

}  // namespace platform
