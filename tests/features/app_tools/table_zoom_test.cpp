// The zoom of a panel with a table: it grows or shrinks to show every row within its minimum and the
// default frame, widens for a long name up to the column's limit, drops the scroller's width when
// every row shows, and keeps its top-left corner unless that would leave the default frame.
#include "features/app_tools/panels/table_zoom.h"

#include <gtest/gtest.h>

namespace {

using app_tools::TableZoomInput;
using platform::Rect;

TableZoomInput zoomPanel() {
  TableZoomInput in;
  in.frame = Rect{100, 300, 400, 400};
  in.defaultFrame = Rect{0, 0, 1000, 800};
  in.minContent = platform::Size{380, 300};
  in.titleBarHeight = 22;
  in.rowsHeight = 200;
  in.scrollViewHeight = 250;
  in.nameWidth = 150;
  in.nameColumnWidth = 200;
  in.nameColumnMaxWidth = 1000;
  in.scrollViewWidth = in.visibleDocumentWidth = 360;
  in.verticalScrollerWidth = 15;
  return in;
}

TEST(TableZoomTest, TheFrameFitsTheRowsWithinTheMinimumAndTheDefaultFrame) {
  struct Case {
    const char* what;
    double rowsHeight, nameWidth, overflow, scrollViewWidth;
    Rect expected;
  };
  const Case cases[] = {
      {"few rows: down to the minimum plus the title bar, top edge kept", 100, 150, 0, 360, Rect{100, 378, 400, 322}},
      {"more rows: taller by the difference", 400, 150, 0, 360, Rect{100, 150, 400, 550}},
      {"many rows stop at the default height, pushed up inside", 2000, 150, 0, 360, Rect{100, 0, 400, 800}},
      {"a long name widens by what the column lacks", 250, 260, 0, 360, Rect{100, 300, 460, 400}},
      {"a name past the column's limit stops there, the default width too", 250, 1500, 0, 360, Rect{0, 300, 1000, 400}},
      {"the document's overflow is added", 250, 150, 30, 360, Rect{100, 300, 430, 400}},
      {"a taller frame loses the scroller's width", 400, 260, 0, 380, Rect{100, 150, 445, 550}},
  };
  for (const Case& c : cases) {
    TableZoomInput in = zoomPanel();
    in.rowsHeight = c.rowsHeight;
    in.nameWidth = c.nameWidth;
    in.horizontalOverflow = c.overflow;
    in.scrollViewWidth = c.scrollViewWidth;
    if (c.nameWidth == 1500) in.nameColumnMaxWidth = 900;
    EXPECT_EQ(app_tools::tableZoomFrame(in), c.expected) << c.what;
  }
}

TEST(TableZoomTest, TheFrameStaysInsideTheDefaultFrameAndNeverBelowTheMinimumWidth) {
  TableZoomInput in = zoomPanel();
  in.frame = Rect{800, 300, 400, 400};  // its right edge past the default frame's
  in.rowsHeight = 250;
  EXPECT_EQ(app_tools::tableZoomFrame(in), (Rect{600, 300, 400, 400}));
  in.frame = Rect{-50, 300, 300, 400};
  EXPECT_EQ(app_tools::tableZoomFrame(in), (Rect{0, 300, 380, 400})) << "the minimum width, moved inside";
  EXPECT_EQ(app_tools::minimumZoomFrame(Rect{100, 300, 500, 500}, in.defaultFrame, in.minContent, 22),
            (Rect{100, 478, 380, 322}));
}

}  // namespace
