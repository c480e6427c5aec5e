// frame_primitives.h: reading and writing the frame of another application's window through the
// accessibility interface. Every feature that moves or resizes a foreign window (window operations,
// presets, moves between displays, restore, automatic resize, snap, tweak, desktop-windows actions,
// mouse operations) calls these; they decide the order of the position and size writes, when to
// pass through an intermediate position near neighbouring displays and the Dock, and how long to
// wait between writes. Stateless and synchronous: each call blocks its thread for its waits (made
// through the runtime, so tests see them) and may run on any thread. All rectangles are in
// accessibility coordinates (origin top left of the primary display, y down).
#pragma once

#include <optional>

#include "core/frames/frame_write_report.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace MyMethod {

// What a caller passes to setWindowRefRect and restoreWindowRef. Missing rectangles are zero.
struct WindowFrameArgumentRecord {
  platform::Rect newWindowRect;            // the target frame
  platform::Rect windowRect;               // the current frame, as the caller last read it
  platform::Rect windowScreenRect;         // the frame of the display that holds the target
  platform::Rect windowVisibleScreenRect;  // the visible frame of that display
  bool maximize = false;                   // enables the two tolerances below (set only)
  float widthDelta = 1.0f;                 // a smaller width change counts as none (with maximize)
  float heightDelta = 1.0f;
  // The display the window is on now (restore only); without both, that check is skipped.
  std::optional<platform::Rect> nowWindowScreenRect;
  std::optional<platform::Rect> nowWindowVisibleScreenRect;
};

// The element's "AXFrame"; the zero rectangle for a null element or an unreadable attribute.
platform::Rect getWindowRefRect(const platform::AXElement& element);
// The same, telling a failed read apart from a zero frame.
std::optional<platform::Rect> readWindowRefRect(const platform::AXElement& element);

// Writes "AXPosition" / "AXSize"; after a success waits 0.02 s and answers true. A null element or a
// failed write answers false without waiting.
bool setWindowRefPosition(const platform::AXElement& element, platform::Point position);
bool setWindowRefSize(const platform::AXElement& element, platform::Size size);

// Moves and resizes the window to args.newWindowRect. True when the deciding writes succeeded;
// false when they failed, for a null element, or when nothing had to change (no write at all).
bool setWindowRefRect(const platform::AXElement& element, const WindowFrameArgumentRecord& args,
                      FrameWriteReport* report = nullptr);

// Puts a saved frame back onto the display the window is on now (frame_restore.cpp); same result
// convention.
bool restoreWindowRef(const platform::AXElement& element, const WindowFrameArgumentRecord& args,
                      FrameWriteReport* report = nullptr);

// Applications in enhanced user-interface mode animate or drop frame writes. The movers turn it off
// around their writes: if "AXEnhancedUserInterface" of the application element reads true, it is set
// to false and the answer is true (whatever that write answered), and the caller turns it back on
// afterwards; false when it is off, unreadable or the element is null.
bool disableEnhancedUserInterface(const platform::AXElement& application);
void enableEnhancedUserInterface(const platform::AXElement& application);

}  // namespace MyMethod
