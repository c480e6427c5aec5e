// sim_stage_manager.h: Stage Manager in the simulated desktop. While it is on (the Dock area's
// state), the window-manager process (SimDesktop::kWindowManagerPid) shows one strip per display
// that has stages off stage, as its accessibility tree:
//
//   application "WindowManager"
//     "AXGroup"  (the strip, "AXFrame" at the side of the display's visible frame)
//       "AXList"
//         "AXButton"  one per stage off stage, most recently used first: "AXFrame" (the thumbnail),
//                     "AXWindowsIDs" (the stage's window numbers, frontmost first), "AXTitle"
//                     (its applications), actions "AXAddToStage" and "AXPress"
//
// A stage is a group of windows. On each display the most recently used stage there is on stage;
// the others fill that display's strip. "AXPress" on an entry switches the display to its stage
// (the stage on stage goes to the strip); "AXAddToStage" adds the entry's windows to the stage on
// stage. Either way the windows come forward at once (application activated, windows raised, their
// strip thumbnails gone) and the strip follows only after the reorder delay of virtual time, as
// the system's animation does. Any other change (a raise, a window closed, an application gone,
// screens changed) also reaches the strip after the delay. A strip whose entries stay the same
// stages changes their "AXWindowsIDs" in place; otherwise the tree is built anew and the old
// elements answer InvalidUIElement (-25202). The strip catches up with virtual time before every
// accessibility call into the window manager, so a caller that sleeps between reads sees it
// follow. Off-stage windows report their entry's frame as their on-screen rectangle. Every change
// is logged (kind Other, the window manager's pid).
//
// With the strip hidden (the Dock area's "AutoHide" state) each display's strip is put away past
// the display's edge: its elements keep their frames, but the thumbnails' on-screen rectangles lie
// a strip's width beyond the edge, off the display. A pointer arriving at the edge on the strip's
// side (within 1 pt, at the strip's height) brings that strip out, and the pointer leaving the
// strip puts it away again; a pointer resting at the edge does not push again. Either follows
// after the reorder delay, as the system's slide does ("strip display 0 brought out", "strip
// display 0 put away").
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/window_server.h"

namespace platform::sim {

class SimDesktop;

class SimStageManager final : public std::enable_shared_from_this<SimStageManager> {
 public:
  // The strip's geometry (accessibility points).
  static constexpr double kStripWidth = 160;
  static constexpr double kEntryWidth = 120, kEntryHeight = 90;
  static constexpr double kEntryTop = 40, kEntryGap = 20;

  // Creates the Stage Manager of a desktop (once per desktop); the desktop keeps it alive.
  static SimStageManager& attach(SimDesktop& desktop);
  explicit SimStageManager(SimDesktop& desktop);  // through attach()
  SimStageManager(const SimStageManager&) = delete;
  SimStageManager& operator=(const SimStageManager&) = delete;

  // ---- set-up for tests (each takes effect at once, without the delay)
  // Turns Stage Manager on or off, and its strip hidden or not, through the Dock area's state
  // (which notifies its observers). A hidden strip starts put away.
  void setEnabled(bool enabled, bool stripHidden = false);
  bool enabled() const;
  // The stages, most recently used first; each a list of window numbers (any order). Windows that
  // do not exist are left out.
  void setGroups(std::vector<std::vector<WindowNumber>> groups);
  // Seconds the strip takes to follow a change (default 0.05).
  void setReorderDelay(double seconds);

  // ---- inspection
  // The stages, most recently used first, each frontmost window first.
  std::vector<std::vector<WindowNumber>> groups() const;
  bool reorderPending() const;
  // The strips ("AXGroup" elements) and their entries as now shown, display by display.
  std::vector<AXElement> strips() const;
  std::vector<AXElement> entries() const;
  // The entry listing the window; null when none does.
  AXElement entryFor(WindowNumber window) const;
  // Whether the strip of the display (index in the system's order) is shown now: brought out, or
  // not hidden at all; false where the display has no strip.
  bool stripOut(int display) const;

 private:
  struct Group {
    int id = 0;
    std::vector<WindowNumber> windows;
  };
  struct Entry {
    int groupId = 0;
    AXElement button;
    Rect frame;
    std::vector<WindowNumber> windows;  // as "AXWindowsIDs" now shows them
  };
  struct Strip {
    int display = 0;
    bool right = false;  // at the display's right edge (the Dock at the left)
    bool out = true;     // on the display, not put away
    Rect frame;
    AXElement group, list;
    std::vector<Entry> entries;
  };

  void start();
  void pointerMoved(Point location);
  // Within 1 pt of the display's edge on the strip's side, at the strip's height.
  static bool atStripEdge(const Strip& s, Point p);
  // Everything below runs with the desktop's (recursive) lock held.
  void scheduleLocked();
  void catchUp();
  void refreshLocked();
  void removeTreeLocked();
  void buildTreeLocked(std::vector<Strip> strips);
  void placeWindowsLocked();
  std::vector<WindowNumber> frontFirstLocked(const Group& g) const;
  int displayOfLocked(const Group& g) const;
  AXError bringOnStage(int groupId, bool add);

  SimDesktop& d_;
  std::vector<Group> groups_;  // most recently used first
  int nextGroupId_ = 1;
  std::vector<Strip> shown_;
  std::vector<WindowNumber> inStrip_;  // windows whose on-screen rectangle is their thumbnail
  double delay_ = 0.05;
  bool on_ = false;      // the state the strips last showed
  bool hidden_ = false;  // the hidden state the strips last showed
  std::set<int> out_;    // displays whose hidden strip the pointer brought out (shown after the delay)
  Point pointer_{0, 0};
  bool pending_ = false;
  double due_ = 0;
};

}  // namespace platform::sim
