// corner_strip_host.h: what the cycle-windows strip shares with the corner visit it belongs to. The
// visit's state (`CornerVisit`) is the corner's; the strip reads it and moves the parts a strip
// visit changes (the buttons held, the push, the action once the strip is kept open off its
// corner). `CornerStripHost` is the little the strip asks of the corner: its area, its badges,
// the end of the visit and the corner's settings. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/scrolling/scroll_steps.h"
#include "features/hot_corners/detection/corner_geometry.h"
#include "platform/geometry.h"

namespace core {
class OwnWindow;
}

namespace hot_corners {

class HCCornerArea;

// A push against the corner: counted from the first movement half a second after the corner fired.
struct CornerPush {
  bool counting = false;
  double delta = 0;
  double lastAt = 0;  // the last movement that counted (or reset the count)
};

// The corner visit as it runs now.
struct CornerVisit {
  std::int32_t corner = kCornerNone;  // the fired corner
  std::int32_t action = kActionNone;  // its action (kActionKeptCycleWindows once the strip stays open)
  // The fired corner's display.
  platform::Rect screen;
  std::optional<std::uint32_t> displayID;
  double scaleFactor = 1.0;
  bool running = false;                      // the corner fired and its action runs
  bool leftDown = false, rightDown = false;  // pressed on the corner
  double firedAt = 0;
  CornerPush push;
  // The switch-space corner's right press waiting for the spaces (-1: none).
  double spaceChangeRightDownAt = -1.0;
  double panelGap = 4.0;  // between the corner and the panels it shows
};

class CornerStripHost {
 public:
  virtual ~CornerStripHost() = default;

  // The fired corner's area (none before the corner's set-up), and whether it is shown.
  virtual HCCornerArea* cornerArea() const = 0;
  virtual bool cornerAreaVisible() const = 0;
  // Closes the area, or finishes its close when it is already gone: the visit ends.
  virtual void closeCornerArea() = 0;
  virtual void setBadgesAlpha(double alpha) = 0;
  // Where the pointer fires a corner.
  virtual const std::vector<platform::Rect>& cornerEntryAreas() const = 0;
  // Stops watching the pointer for the visit, or ends the visit altogether.
  virtual void stopWatchingVisit() = 0;
  virtual void endCornerVisit() = 0;
  // The corner's wheel settings, and the strip's look (TagThumbnailListAppearance).
  virtual MyMethod::ScrollStepSettings cornerScrollSettings(bool precise) const = 0;
  virtual std::int64_t stripAppearance() const = 0;
  virtual void stripPanelWillClose(core::OwnWindow& panel) = 0;
  // The strip's switches owed the shell its activation handling.
  virtual void stripSwitchesDone() = 0;
};

}  // namespace hot_corners
