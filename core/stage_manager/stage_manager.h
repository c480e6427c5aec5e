// stage_manager.h: the Stage Manager strip as the system window manager's accessibility tree shows
// it: the stages beside the current one with their windows and frames, which windows sit in the
// strip, and bringing a window's stage from the strip into the current one. Read afresh at every
// call; callable from any thread (the calls block on the window manager's answers).
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace MyMethod {

// The children of an element of the window manager's tree with the role, in order; `readable`, when
// given, tells whether the children could be read at all.
std::vector<platform::AXElement> windowManagerChildrenWithRole(const platform::AXElement& parent, const char* role,
                                                               bool* readable = nullptr);

// One entry of a strip.
struct SideStageRecord {
  platform::AXElement element;         // the entry's button
  platform::Rect rect;                 // its frame in screen coordinates (y up)
  std::set<std::int32_t> windowIDSet;  // every positive window number of "AXWindowsIDs"
  std::int32_t frontmostWindowID = 0;  // the first number when positive, else 0
  bool operator==(const SideStageRecord&) const = default;
};

// The entries of the first strip (whose centre lies in `display`, accessibility coordinates; an
// empty rectangle for any strip) that has a list, in the strip's order.
std::vector<SideStageRecord> windowManagerStageArray(const platform::Rect& display);
std::set<std::int32_t> windowManagerSideStageWindowIDSet();
bool windowManagerWindowIsSideStage(std::int32_t windowID);

// Brings the entry holding the window into the current stage. 1: added; -1: the window was raised
// to the front of its entry (the entry leads with it only a moment later: call again without an
// element); 0: nothing was done or an accessibility call failed, so that a caller repeating on -1
// always comes to an end.
int windowManagerAddWindowToStage(std::int32_t windowID, const platform::AXElement& element);

}  // namespace MyMethod
