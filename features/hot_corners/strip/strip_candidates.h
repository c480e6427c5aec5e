// strip_candidates.h: which windows the cycle-windows strip offers and in what order: the record of
// one strip window, the filters of the on-screen and off-screen passes, the display a window
// belongs to, the strip order (display, hidden, minimised, centre stage, last use, stacking), the
// ranks of an inverted strip, the first selection with the focused item, the
// stacking renumbering of an open strip and the length of its move animation. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace core {
class OwnWindow;
}

namespace hot_corners {

// One window of the strip.
struct CycleWindowsItem {
  std::int32_t number = 0;  // always above 0
  std::int32_t pid = 0;
  platform::AXElement element;                   // another application's window
  const core::OwnWindow* orvanWindow = nullptr;  // one of Zentile's own windows
  platform::Rect rect;                           // top-left-origin screen coordinates, with attached windows
  bool child = false;
  std::int32_t layer = 0;
  std::string path;        // the owner's bundle; empty without one
  std::int64_t count = 0;  // stacking place; off screen after every on-screen window, newest first
  bool minimized = false, hidden = false, fullscreen = false, otherDisplay = false, onCenterStage = true;
  std::int32_t active = 0;  // 1 the focused window, -1 the right-press mark
  std::optional<std::string> title;
  std::optional<double> countDate;  // last use, while Stage Manager is on
  // The thumbnail step's; none of them when the window had no frame (`date` then stays empty).
  QImage image, icon;
  bool noImage = false;         // no usable picture came back
  platform::Size size;          // the thumbnail's size in points
  std::optional<double> date;   // when the thumbnail was made (wall clock)
  std::int64_t indexPath = -1;  // its place in the arranged list
};

// The layer test: 0 or 1 for normal windows only, else 0 to 9.
bool stripLayerPasses(std::int32_t layer, bool onlyNormal);

// One entry of the window server's on-screen list.
struct StripScreenEntry {
  std::int32_t pid = 0, layer = 0, number = 0;
  double alpha = 1;
  std::string owner;
};
// Whether the on-screen pass considers the entry: a live owner and window, a passing layer, not
// transparent, not the companion of a full-screen window and not the Stage Manager's own window.
bool stripConsidersOnScreen(const StripScreenEntry& e, bool onlyNormal, const std::set<std::int32_t>& companions,
                            std::int32_t systemVersion);

// Whether the off-screen pass runs: with Stage Manager off unless minimised and hidden windows are
// left out; with it on unless only the centre stage counts.
bool stripOffScreenPassRuns(bool stageManager, bool excludeMinimizedOrHidden, bool onlyCenterStage);
// Whether an off-screen window stays: without Stage Manager only minimised windows (and those of
// hidden applications); with it every window unless minimised or hidden ones are left out.
bool stripOffScreenKeeps(bool own, bool stageManager, bool excludeMinimizedOrHidden, bool minimized, bool hidden);

// At least 20 × 10 points.
bool stripWindowFits(const platform::Rect& rect);

// The display (index into `displays`, bottom-left frames) a bottom-left rectangle belongs to: the one
// it overlaps most (the first on a tie, a zero overlap never counts), else the one whose origin is
// nearest (single precision, the first on a tie); none without displays.
std::optional<std::size_t> stripWindowDisplay(const platform::Rect& rect, const std::vector<platform::Rect>& displays);

// The other-display mark of a window whose display frame is `display`: none when the window is left
// out (another display while those are excluded); with one display always false.
std::optional<bool> stripOtherDisplay(std::size_t displayCount, const platform::Rect& display,
                                      const platform::Rect& corner, bool excludeOtherDisplay);

// Sorts into strip order (MyMethod::sortStripRecords): other display, hidden, minimised, then (Stage
// Manager on with all stages) centre stage first and the latest use first, then the stacking place;
// `invert` reverses every key. The thumbnail size is MyMethod::stripThumbnailSize.
void sortCycleWindows(std::vector<CycleWindowsItem>& items, bool stageManagerAllStages, bool invert);

// The rank of the item at `index` of m: its index, or m - 1 - index in an inverted strip.
std::size_t stripRank(std::size_t index, std::size_t m, bool invert);

// What the focus query found.
struct StripFocus {
  std::int32_t window = 0, parent = 0;  // the focused window and its movement parent (0: none)
  bool live = false;                    // the number came from the accessibility answer
  bool settled = false;                 // the desktop has the focus
  bool onScreen = false;                // the focused window is on screen (in or out of the strip)
  std::int32_t startPid = 0;            // the application the strip starts from
  bool focusNext = false;               // the focus-next setting applies
};
// The first selection and the focused item of arranged `items`.
struct StripSelection {
  std::size_t selection = 0;  // an index of the arranged items; m for none
  std::int32_t focusedWindowID = 0;
  bool tempFlag = false;  // the focused window is a guess
  bool settled = false;   // stamp the focus date
  bool recheck = false;   // ask for the focus again 100 ms later
};
StripSelection chooseStripSelection(const std::vector<CycleWindowsItem>& items, bool invert, const StripFocus& f);

// Renumbers an open strip by the current stacking: every record moves back by the list's length; a
// listed window of a record takes its place (the Stage Manager's own windows, layers above 9 and
// numbers below 1 are passed over) and is on the centre stage unless, with Stage Manager on, a
// layer-0 window is in the side strip (`sideStage`, asked with the window's number).
void stripRenumber(std::vector<CycleWindowsItem>& items, const std::vector<StripScreenEntry>& list, bool stageManager,
                   std::int32_t systemVersion, const std::function<bool(std::int32_t)>& sideStage);

// The move animation's length for the longest move `d` with L = 0.9 × the display's larger side:
// 0.25 s up to a tenth of L, growing to 0.5 s at L and beyond.
double stripMoveDuration(double L, double d);

}  // namespace hot_corners
