// snap_bar_layout.h: the snap bar's model: a row or a column of operation items (and separators)
// along the side, half, third or corner a window is dragged to. The layout places the bar across
// the screen's edge and along it with its first item under the pointer (or where the bar stood when
// it is rebuilt in place), keeps it clear of the corners, honours the target's direction setting,
// merges runs of equal items when asked, and works out the valid area around the bar in which it
// stays alive. The pointer feedback: which item the pointer selects (a short initial phase keeps the
// first item while the pointer settles), the bar's opacity as the pointer moves away, the tooltip's
// place beside the selected item and the mouse bar that marks the pointer along the bar.
// Pure; any thread. Screen coordinates (y up) for the panel, the pointer and the regions; item,
// separator and mouse-bar frames in the bar's own coordinates (origin top left, y down).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/system/system_version_codes.h"
#include "platform/geometry.h"

namespace WindowOperation {

// The corner of the bar where its first item sits.
enum class SnapBarStart { TopLeft, TopRight, BottomLeft, BottomRight };

struct SnapBarEntry {
  std::int64_t tag = 0;  // an operation's menu tag, a preset value, 0 for the placeholder
  platform::Rect frame;  // bar coordinates (y down)
};

struct SnapBarLayoutInput {
  int code = 0;                    // the target code
  std::vector<std::int64_t> list;  // the stored item list: tags, -1 separators, preset values
  platform::Rect screen;           // the screen's frame
  double cornerLength = 25;        // length kept free at each end of a side
  platform::Point pointer;         // screen coordinates
  bool initial = true;             // a bar shown afresh; false: rebuilt in place for the same target
  double timestamp = 0;            // of the event that lays the bar out (uptime)
  int layoutValue = 0;             // the target's direction setting (0 automatic, 1-4)
  bool mergeSame = false;          // runs of equal items and of separators merge
  platform::Rect previousPanel;    // the last layout's panel (a rebuild in place keeps its start end)
  std::int32_t systemVersion = MyMethod::kSystemVersion11;  // the metrics' and menu bar's system version code
  // Whether a value becomes an item (an operation with an icon, an existing preset with a title).
  std::function<bool(std::int64_t)> hasItem;
};

// The pointer event of a step: its time, and how far it moved (y down).
struct SnapBarPointerEvent {
  double timestamp = 0;
  double deltaX = 0, deltaY = 0;
};

// Metrics of the bar: a row's or a column's, the systems before macOS 11 drawing smaller items.
struct SnapBarMetrics {
  double itemWidth, itemHeight, xMargin, yMargin, halfSeparator, separatorInset, mouseBarLength;
  double pitch() const { return 2 * halfSeparator + 1; }
  static SnapBarMetrics of(bool horizontal, bool beforeMacOS11 = false);
};

// The rounded-corner set a target's bar uses (bits as seen on screen: 1 top-left, 2 top-right, 4
// bottom-left, 8 bottom-right), so that only the corners facing away from the edge are round; -1
// (all) for a code outside the table.
int snapBarRoundedCorners(int code);

// The direction setting of a target ("TagWindowOperationWindowSnapBarTop12EdgeLayout" for 34);
// empty for a code without one.
std::string snapBarLayoutKey(int code);

class SnapBarModel {
 public:
  // Lays the bar out; after a rebuild in place (not initial) the pointer selects at once.
  void layout(const SnapBarLayoutInput& in);
  // The selection follows the pointer; `valid` false: the pointer left the target but is still in
  // the valid area, nothing is selected. True when the selected index changed.
  bool updateSelectedItem(platform::Point pointer, bool valid, const std::optional<SnapBarPointerEvent>& event,
                          double now);
  // The bar's opacity for the pointer: 1 over the bar, falling to 0.2 across the valid area's
  // regions, 0 outside them.
  double panelAlpha(platform::Point pointer) const;
  // The tooltip panel's frame for a tooltip of `size` beside the selected item (screen
  // coordinates), or empty when nothing is selected.
  platform::Rect tooltipRect(platform::Size size) const;
  // The mouse bar's frame (bar coordinates) for the pointer; nothing when the pointer did not move.
  std::optional<platform::Rect> mouseBarFrame(platform::Point pointer);

  int code() const { return code_; }
  bool horizontal() const { return horizontal_; }
  SnapBarStart start() const { return start_; }
  const std::vector<SnapBarEntry>& items() const { return items_; }
  const std::vector<platform::Rect>& separators() const { return separators_; }
  const platform::Rect& panelRect() const { return panelRect_; }
  const platform::Rect& validRect() const { return validRect_; }
  // Regions in the order top, bottom, left, right, top-left, top-right, bottom-left, bottom-right.
  const std::array<platform::Rect, 8>& regions() const { return regions_; }
  const platform::Rect& screenRect() const { return screenRect_; }
  int selectedIndex() const { return selectedIndex_; }
  std::int64_t selectedTag() const { return selectedTag_; }
  int initialState() const { return initialState_; }
  platform::Point anchor() const { return anchor_; }

 private:
  void select(int index);
  // The pointer in bar coordinates (y down), the along coordinate rounded.
  platform::Point toBar(platform::Point pointer) const;

  int code_ = 0;
  bool horizontal_ = true;
  bool beforeMacOS11_ = false;
  SnapBarStart start_ = SnapBarStart::TopLeft;
  std::vector<SnapBarEntry> items_;
  std::vector<platform::Rect> separators_;
  platform::Rect panelRect_, validRect_, screenRect_;
  std::array<platform::Rect, 8> regions_{};
  double cornerLength_ = 25;
  platform::Point anchor_, initialDelta_, mousePoint_;
  int initialState_ = 0;
  double initialTimestamp_ = -1;
  int selectedIndex_ = -1;
  std::int64_t selectedTag_ = -1;
};

}  // namespace WindowOperation
