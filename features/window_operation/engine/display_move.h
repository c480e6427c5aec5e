// display_move.h: moving a window to the next or previous display. The codes the hot keys, menu
// items, the hub's double presses and the tweak overlay send; the choice of the target display
// in the screen list; the frame the window gets there (maximised, centred, at the same relative
// place, or for a plain move its remembered frame or its kind of placement carried over). Pure:
// the controller (display_move_controller.cpp) reads the window, writes the frame and records
// the move. Rectangles in accessibility coordinates (top-left origin, y down).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/window_operation/engine/screen_list.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

namespace WindowOperation {

// The display-move codes: 1/2 plain, 4/5 maximise, 11/12 relative, 14/15 centre; the first of each
// pair goes to the next display, the second to the previous one.
enum DisplayMoveCode : int {
  kDisplayMoveNext = 1,
  kDisplayMovePrevious = 2,
  kDisplayMoveNextMaximize = 4,
  kDisplayMovePreviousMaximize = 5,
  kDisplayMoveNextRelative = 11,
  kDisplayMovePreviousRelative = 12,
  kDisplayMoveNextCenter = 14,
  kDisplayMovePreviousCenter = 15,
};

// 0 for a tag or identifier that names no display move.
int displayMoveCodeForMenuTag(std::int64_t tag);
int displayMoveCodeForIdentifier(const std::string& identifier);
bool isDisplayMoveCode(std::int64_t code);

// The index in `list` of the display a window on `list[from]` goes to: the next (or previous)
// display in the list's order, wrapping round, skipping displays whose current space is a
// full-screen one unless the window's application is an accessory (`accessory`). Nothing when no
// other display is eligible.
std::optional<std::size_t> displayMoveTargetIndex(const std::vector<ScreenRecord>& list, std::size_t from, int code,
                                                  bool accessory);

// The place of a window of size `size` centred in the working area `m` (offsets fx, fy, Stage
// Manager shift s), kept inside m's right edge, m's and the visible frame `v`'s left edge and v's
// top edge.
platform::Point displayMoveCentredOrigin(platform::Size size, const platform::Rect& m, const platform::Rect& v,
                                         platform::Point offset, double shift);

// Centre moves: W's size centred in m; relative moves: W's centre keeps its offset from the centre
// of its visible frame `sv`, scaled to `v`. Both then keep the frame inside v's top-left edges and,
// for a resizable window, no larger than v. Nothing when sv has no area.
platform::Rect displayMoveCentreFrame(const platform::Rect& w, const platform::Rect& m, const platform::Rect& v,
                                      platform::Point offset, double shift, bool resizable);
std::optional<platform::Rect> displayMoveRelativeFrame(const platform::Rect& w, const platform::Rect& sv,
                                                       const platform::Rect& v, bool resizable);

// What a plain move knows of the window and the two displays.
struct PlainDisplayMoveInput {
  const platform::PlistDictionary* memory = nullptr;  // its display-move record, when it has one
  std::optional<std::int64_t> historyType;            // its restore history's "type", when it has one
  platform::Rect window;                              // W
  platform::Rect visibleScreenRect;                   // SV: where the window is now
  platform::Rect targetScreenRect;                    // T
  platform::Rect targetVisibleScreenRect;             // V
  platform::Rect marginRect;                          // M
  std::int32_t targetScreenID = 0;
  bool resizable = false;
};
struct PlainDisplayMovePlacement {
  platform::Rect frame;
  bool remembered = false;  // the frame it last had there (written as a restore)
  std::int64_t type = 0;    // the type and manual flag it carries to the target
  bool manual = false;
};
// The frame of a plain move: the one remembered for the target display (moved or trimmed when the
// display moved or shrank since), else the base frame of the run of moves carried over by its
// kind of placement. Nothing when the base's visible frame has no area.
std::optional<PlainDisplayMovePlacement> plainDisplayMovePlacement(const PlainDisplayMoveInput& in);

// Where the anchor table puts a type: -1 left/top, 0 centre/middle, 1 right/bottom.
struct DisplayMoveAnchor {
  int horizontal = 0;
  int vertical = 0;
};
DisplayMoveAnchor displayMoveAnchor(std::int64_t type);

}  // namespace WindowOperation
