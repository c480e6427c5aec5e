// previous_window.h: the rules of the two previous-window switchers: which gathered windows are
// candidates and which of them are listed (the active window only when nothing else qualifies),
// the thumbnail panel's sizes and frames, its stepping with the three ways past the last candidate,
// and the places of the two icon panels beside the count strip. Pure functions over records and
// numbers; the gathering that feeds them is gatherPreviousWindows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/spaces/spaces.h"
#include "features/window_list/gathering/active_window.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/gathering/window_list_record.h"
#include "platform/geometry.h"

namespace core {
class Model;
}

namespace window_list {

// The previous-window conditions (the FlagHotKeyPreviousWindow… settings).
struct PreviousWindowConditions {
  bool onlyActiveApp = false;
  bool excludeHidden = false;
  bool excludeMinimized = false;
  bool onlyMainWindow = false;
  bool onlyNormalWindow = false;
  bool excludeChildWindow = true;
  bool excludeUtilityPanel = true;
  bool onlyActiveSpace = false;
};

// The application filter: false for another application than the active one when only its
// windows count, and for a hidden application when hidden windows are left out.
bool passesPreviousWindowApp(const PreviousWindowConditions& c, std::int32_t pid, std::int32_t activePid, bool hidden);

// The window filter: false when the record's state is excluded; otherwise it places the record on
// its space (`windowSpaces`: the window server's spaces of its number) and answers whether it stays
// by the active-space condition. A window that is not on screen is placed as one without a space
// first ("spaces" 4), so a space found for it says whether it is shown (2) or not (3).
bool placePreviousWindowCandidate(WindowListWindowRecord& record, const PreviousWindowConditions& c,
                                  const std::vector<std::uint64_t>& windowSpaces,
                                  const std::vector<MyMethod::ManagedSpaceRecord>& spaces);

// The listed candidates, as indices into `records` (newest first): at most `limit`, the active
// window and its movement parent put aside and listed only when nothing else is.
std::vector<std::size_t> chooseCandidates(const std::vector<WindowListWindowRecord>& records,
                                          const ActiveWindowRecord& active, std::size_t limit);

// ---- the thumbnail panel

struct PreviousWindowSizes {
  double base = 0;               // 900 × 2^scale, rounded up
  double width = 0, height = 0;  // the largest image area
  platform::Size captureLimit;   // the largest capture in pixels
};
// `screen`: the main screen's frame size; `highResolution`: some screen reports 144 dpi or more;
// `scaleFactor`: the panel view's.
PreviousWindowSizes previousWindowSizes(double sizeScale, platform::Size screen, bool highResolution,
                                        double scaleFactor);

// The count strip and the thumbnail panel in screen coordinates (origin bottom left), centred on
// the visible frame's middle at its bottom.
struct PreviousWindowFrames {
  platform::Rect strip, panel;
};
PreviousWindowFrames previousWindowFrames(const platform::Rect& visible, platform::Size area, double stripWidth,
                                          double gap, double margin, double titleHeight);
// The count strip's width for n candidates: 16 points a mark, at least one, plus 12.
double previousWindowStripWidth(std::size_t count);
// 5 points from macOS 11, 4 before.
double previousWindowGap(std::int32_t systemVersion);

// The icon on the thumbnail: its side for the icon fraction, the screen's proportions and the image
// height, never wider than the image area nor below 16 points.
double previousWindowIconSide(double fraction, platform::Size screen, double imageHeight, double areaWidth);

// The title's font size for an image height (11 to 18) and the title strip's height for it (0 for a
// size outside that range).
double previousWindowTitleFontSize(double imageHeight);
double previousWindowTitleHeight(double fontSize);

// The title shown: "Owner - (Untitled)" for an untitled or unreadable window of a named
// application, else the title.
std::string previousWindowTitle(const std::string& title, const std::string& owner);

// ---- stepping

// direction -1 back (stops at the first), 1 forward wrapping, 2 the candidate after next (wrapping),
// anything else forward with the end behaviour `selectNextTag` (0 wrap, 1 open the list, 2 close).
struct PreviousWindowStep {
  enum class Kind { Select, OpenList, Close } kind = Kind::Select;
  std::size_t index = 0;
};
PreviousWindowStep stepPreviousWindow(std::size_t selection, std::size_t count, std::int32_t direction,
                                      std::int32_t selectNextTag);

// The two icon panels beside the strip: which candidates they show (none: nothing to show) and
// their x. `stripX`, `stripWidth`: the strip's frame; `width1`, `width2`: the panels' widths.
struct IconPanelPlaces {
  std::optional<std::size_t> icon1, icon2;
  double x1 = 0, x2 = 0;
};
IconPanelPlaces iconPanelPlaces(std::size_t selection, std::size_t count, double stripX, double stripWidth,
                                double width1, double width2, double gap);

// ---- the gathering

struct PreviousWindowGathering {
  GatheringContext context;  // exclusions, title rule, spaces
  PreviousWindowConditions conditions;
  ActiveWindowRecord active;
  std::size_t limit = 1;
};
// Gathers the candidates newest first (the list's gathering: entries copied under the shared list's
// semaphore, read without it, answers written back under it) and answers them with the listed ones'
// indices.
struct PreviousWindowCandidates {
  std::vector<WindowListWindowRecord> records;
  std::vector<std::size_t> listed;
};
PreviousWindowCandidates gatherPreviousWindows(core::Model& model, const PreviousWindowGathering& gathering);

}  // namespace window_list
