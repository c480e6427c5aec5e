// snap_bar_entries.h: the entries of a snap-bar list as the settings application shows them: what
// each stored value names (an operation by its menu tag, an all-applications preset, a separator),
// the rows of the list editor with their numbers (a merged repeat counting once), the list written
// back, the operation the diagram previews, the snap-bar button's row of icons, and the layout
// setting of each target. The functions take the looks of entries from outside, so they are pure.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/plist_value.h"

namespace preferences {

// A stored value above this names the all-applications preset whose "presetAllID" is the rest.
inline constexpr std::int64_t kSnapBarPresetBase = 10000000;

// What an entry shows: its title and icon. A separator has the title "-" and no icon.
struct SnapBarEntryLook {
  QString title;
  QImage icon;
};
// The look of a stored value, or nothing when it names nothing that can be shown.
using SnapBarEntryLooks = std::function<std::optional<SnapBarEntryLook>(std::int64_t)>;

// The looks in the settings application: operations 101-206 by `windowOperationTitle` and
// `windowOperationIcon` (one without an icon, customize, by "WOFrameTemplate"), presets of
// `allPresets` by their title with "WOPresetAllTemplate"; 207 and the rest name nothing.
SnapBarEntryLooks snapBarEntryLooks(platform::PlistArray allPresets);

// One row of the list editor.
struct SnapBarItemRow {
  std::int64_t tag = 0;        // the stored value
  QString item;                // the title ("" for a separator)
  QImage icon;                 // none for a separator
  std::uint64_t id = 0;        // the row's identity in one editor (undo compares these)
  QString index;               // the number in front of the row
  bool indexDisabled = false;  // the number in the disabled colour
};

// The rows of a stored list; values that name nothing shown are left out and `dropped` says so.
// `nextId` gives each row made its identity.
struct SnapBarRowsLoad {
  std::vector<SnapBarItemRow> rows;
  bool dropped = false;
};
SnapBarRowsLoad snapBarRowsOfList(const platform::PlistValue& stored, const SnapBarEntryLooks& looks,
                                  const std::function<std::uint64_t()>& nextId);

// Numbers the rows: separators "-", operations and presets counted from 1; with `mergeSame` a row
// equal to the one before shows no number and a separator after a separator is greyed.
void numberSnapBarRows(std::vector<SnapBarItemRow>& rows, bool mergeSame);

// The stored list of the rows.
platform::PlistArray snapBarListOfRows(const std::vector<SnapBarItemRow>& rows);

// The operation number the diagram previews: that of the first operation or preset row (a preset
// value passes unchanged); 0 without one.
std::uint64_t snapBarFirstResizeRepositionNumber(const std::vector<SnapBarItemRow>& rows);

// ---- The snap-bar button's row of items.

struct SnapBarButtonItem {
  enum class Kind { Icon, Separator, Ellipsis, None };
  Kind kind = Kind::None;
  double x = 0, y = 0;  // the item's origin; 19 x 15 points (a separator's line 1 wide)
  std::int64_t tag = 0;
  QString tooltip;
  QImage icon;
};

inline constexpr double kSnapBarButtonItemWidth = 19, kSnapBarButtonItemHeight = 15;

// The y of the row in a button of `height` whose bounds start at `originY`: centred, rounded down
// unless the scale factor is exactly 2, less one point.
double snapBarButtonRowY(double height, double originY, double scaleFactor);

// The items for `list` in `viewWidth` points, row at `y`; nothing when the width is 0 or less (the
// button keeps what it shows). A list showing no operation or preset gives the none item; entries
// past the width fold into an ellipsis whose tooltip lists their titles.
std::optional<std::vector<SnapBarButtonItem>> snapBarButtonItems(const platform::PlistArray& list,
                                                                 const SnapBarEntryLooks& looks, bool mergeSame,
                                                                 double viewWidth, double y);

// ---- The layout section: which setting lays out the bar of a target.

struct SnapBarLayoutSetting {
  std::string key;           // one of the 28 "TagWindowOperationWindowSnapBar...Layout" keys
  int sideName = 0;          // 0-7: left, right, top, bottom, top-left ... bottom-right corner
  std::string fraction;      // "" (format 1) or "1/2", "2/3" ... (format 2)
  std::vector<int> columns;  // the layout values offered
};
// For `target` (1-16) whose side is split `split` ways (0 whole, 1 halves, 2 thirds); nothing for a
// target outside 1-16 or a segment of a side in one piece. The key is the snap's own
// (`windowSnapBarLayoutKey`).
std::optional<SnapBarLayoutSetting> snapBarLayoutSetting(int target, int split);

}  // namespace preferences
