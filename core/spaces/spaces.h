// spaces.h: where the spaces of every display are, whether displays have separate spaces, whether
// a space switch is under way, whether Mission Control is showing, which display a window belongs
// to and how far its attached windows reach, and switching spaces by the system's own space-switching shortcuts. Nearly every feature
// asks these; all but hotKeyMoveSpace (main thread) are stateless and callable from any thread.
// Rectangles are in accessibility coordinates (origin top left of the primary display, y down).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/workspace.h"

namespace MyMethod {

// One space of one display, in the window server's order.
struct ManagedSpaceRecord {
  std::int64_t id64 = 0;
  // Desktops (type 0) count 1, 2, 3 ... across all displays; 0 for every other type.
  std::int32_t spaceIndex = 0;
  bool currentSpace = false;
  // 0 desktop, 1 full screen, 2 system, 4 tiled full screen; other types get no record.
  std::int64_t type = 0;
  std::string uuid = "(null)";
  std::int64_t fs_wid = 0;  // type 1 only
  std::int64_t pid = 0;     // type 1 only
  // A display UUID, "Main" when all displays share one set of spaces, "(null)" when absent.
  std::string displayIdentifier = "(null)";
  std::int32_t displayID = 0;
  platform::Rect displayRect;  // zero when the display is not known
  // Position among all spaces of all displays, counting those without a record too.
  std::int32_t index = 0;
  std::vector<std::int64_t> fs_widArray;  // type 4: the tiles' windows, in tile order
  std::vector<std::int64_t> pidArray;     // type 4: the tiles' processes
  bool operator==(const ManagedSpaceRecord&) const = default;
};

std::vector<ManagedSpaceRecord> managedDisplaySpacesArray();
// The id of the current space of a display among `records`; nothing when none is marked current.
std::optional<std::int64_t> currentSpaceOfDisplay(const std::vector<ManagedSpaceRecord>& records,
                                                  std::int32_t displayID);

// Displays have separate spaces and at least two are attached.
bool isSeparateSpaces();

// Puts a window into `space` when it is not there yet and takes it out of the spaces it was in
// (added once more afterwards, so that it is never in none). Space 0 does nothing.
void moveWindowIntoSpace(std::int32_t windowID, std::uint64_t space);

// The settled-spaces test: no space switch is under way when the window server's current spaces
// (mask 5) hold one entry per display with spaces of its own (one when displays share them), an id
// seen before counting once more. `current`, when given, receives the ids read.
bool spacesSettled(std::size_t screenCount, bool separate, std::vector<std::int64_t>* current = nullptr);

// Mission Control is showing: a Dock window at layer 27, or at layer 18 while the Dock's element
// has two or more children (or does not answer within 0.1 s).
bool isMissionControl();
// A Dock window at layer 27 or 18 is on screen.
bool isMissionControlDesktop();

// Switches one space left (left), one space right (right, left false) or to desktop n (1-16, both
// flags false) by binding the system shortcut to a spare key code for 50 ms and posting that key.
// False only for a desktop number out of range with no flag.
bool hotKeyMoveSpace(std::int32_t desktop, bool left, bool right);

// Closes a pop-up menu another application shows next to the point.
void popupMenuClear(platform::Point point);

// The record of the window's first space, when displays have separate spaces and a record holds
// the space the window server names for it.
std::optional<ManagedSpaceRecord> windowSpaceRecord(std::int32_t windowID);
// The part of the rectangle on the window's display (its space's display with separate spaces,
// else the screen with the largest overlap); the zero rectangle when it lies on no display.
platform::Rect windowScreenIntersectionRect(const platform::Rect& rect, std::int32_t windowID);
// The window the window moves with ("kCGSMovementParent": the owner of a sheet or drawer); 0 when
// none, or when the window server has no such number.
std::uint32_t windowMovementParent(std::uint32_t number);
// The rectangle grown over the visible windows attached to the window (sheets, drawers).
platform::Rect windowUnionRect(const platform::Rect& rect, std::int32_t windowID);

// Brings the application to the front with only its front window.
void activateApplication(const platform::RunningApplication& application);

// Raises another application's window and brings the application forward: "AXRaise" with a 0.1 s
// time-out (then 3.0 s again); when the application is not active, 10 ms later it is activated.
// False, with nothing activated, when the element is gone; any other refusal still activates.
bool raiseWindowAndActivate(const platform::AXElement& element, const platform::RunningApplication& application);

}  // namespace MyMethod
