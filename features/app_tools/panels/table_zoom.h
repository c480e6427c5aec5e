// table_zoom.h: the frame a zoom gives a panel that holds a table: tall enough for every row (no
// lower than its minimum, no taller than the screen allows), wide enough for the longest name in the
// name column (no wider than that column may grow), its top-left corner kept and then moved inside
// the screen's frame. Frames are in screen coordinates (origin bottom left, y up). The first two
// functions are pure; the rest read and move Qt windows, main thread only.
#pragma once

#include <optional>

#include "platform/geometry.h"

namespace app_tools {

struct TableZoomInput {
  platform::Rect frame;         // the window's frame now, title bar included
  platform::Rect defaultFrame;  // the most the zoom may take (the screen's visible frame)
  platform::Size minContent;    // the window's minimum content size
  double titleBarHeight = 0;
  double rowsHeight = 0;        // the table's height for all its rows
  double scrollViewHeight = 0;  // the height of the table's scroll view now
  double nameWidth = 0;         // the widest name's fitting width plus the cell's margins
  double nameColumnWidth = 0, nameColumnMaxWidth = 0;
  double horizontalOverflow = 0;  // how far the table's document is wider than what shows
  double scrollViewWidth = 0, visibleDocumentWidth = 0, verticalScrollerWidth = 0;
};

platform::Rect tableZoomFrame(const TableZoomInput& in);

// The frame a zoom gives a panel whose table does not show: its minimum content size plus the
// title bar, its top-left corner kept and then moved inside the default frame.
platform::Rect minimumZoomFrame(const platform::Rect& frame, const platform::Rect& defaultFrame,
                                platform::Size minContent, double titleBarHeight);

}  // namespace app_tools

class QTableWidget;
class QWidget;

namespace app_tools {

// The Qt side: the window's frame and its screen's visible frame in screen coordinates, what the
// zoom needs of a window and its table (the first line of each name in `nameColumn`, measured in
// the 12-point system font, plus `nameMargin`), and the zoom itself: to `target`, or back to the
// frame remembered in `userFrame` when the window has the target frame already.
platform::Rect zoomWindowFrame(const QWidget& window);
platform::Rect zoomDefaultFrame(const QWidget& window);
double zoomTitleBarHeight(const QWidget& window);
platform::Size zoomMinimumContent(const QWidget& window);
TableZoomInput measureTableZoom(const QWidget& window, const QTableWidget& table, int nameColumn, double nameMargin);
void zoomWindow(QWidget& window, const platform::Rect& target, std::optional<platform::Rect>& userFrame);

}  // namespace app_tools
