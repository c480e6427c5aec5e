// customize_rows.h: the rows of the per-application custom frames ("WindowOperationCustomizeAppList",
// one CustomizeAppEntry per application and the "Default" entry for every other one): loading them
// with the "Default" row first (made when missing, repeated ones dropped), the texts the table
// shows for a frame (x, y, width and height with their units and anchors, or the grid cells, and
// the remark letters), the frame a new application starts from, and the list written back with
// the home folder as "~". Pure.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/window_operation/geometry/preset_parameters.h"
#include "platform/plist_value.h"

namespace preferences {

inline constexpr const char* kCustomizeDefaultPath = "Default";

// What the table shows of one frame.
struct CustomizeFrameTexts {
  QString xString, yString, widthString, heightString;
  QString xUnit, yUnit, widthUnit, heightUnit;
  std::string xIcon, yIcon;  // anchor template names; empty in grid mode or when unset
  bool xCentred = false, yCentred = false, widthCentred = false, heightCentred = false;  // "-" shown centred
  QString remark, remarkTooltip;
};
CustomizeFrameTexts customizeFrameTexts(const platform::PlistDictionary& entry);

// One row: the stored entry (its path expanded) and the name shown.
struct CustomizeAppRow {
  platform::PlistDictionary entry;
  QString name;
  QString index;  // "0" for the "Default" row, then "1", "2", ...
  bool isDefault() const;
  std::string path() const;
};

// The "Default" entry as the page makes it: centred, two thirds wide and three quarters high, the
// grid of the tweak overlay (`columns` x `rows`, each kept within 1 to 10).
platform::PlistDictionary customizeDefaultEntry(std::int64_t columns, std::int64_t rows);
// A new application's frame: the "Default" row's, its grid numbers kept within their ranges.
platform::PlistDictionary customizeAppEntryFrom(const platform::PlistDictionary& defaultEntry);

// The stored list as rows: paths expanded against `home`, the first "Default" entry first (later
// ones dropped; one made when missing), numbered. `nameOf` gives an application's name by path.
std::vector<CustomizeAppRow> customizeRowsOfList(const platform::PlistValue& list, const std::string& home,
                                                 const std::function<QString(const std::string&)>& nameOf,
                                                 std::int64_t gridColumns, std::int64_t gridRows);
// Keeps the "Default" row first and numbers the others.
void reorderCustomizeRows(std::vector<CustomizeAppRow>& rows);
platform::PlistArray customizeListOfRows(const std::vector<CustomizeAppRow>& rows, const std::string& home);
// An edited frame written into an entry (its path kept).
void applyCustomizeParameters(platform::PlistDictionary& entry, const WindowOperation::PresetParameterSet& p);

// The display of a picked window (all frames origin top left): the one it overlaps most; when it
// overlaps none, the one whose origin is nearest its own; nothing without displays.
std::optional<std::size_t> customizePickedScreen(const std::vector<QRect>& screens, const QRect& window);

// The table's picture of an anchor template ("PositionXCenterTemplate" and its nine siblings): a
// 16-point frame with a bar where the edge or line the frame is anchored to lies; null for other names.
QImage customizeAnchorImage(const std::string& name);

}  // namespace preferences
