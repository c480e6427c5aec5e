// table_zoom.cpp: see table_zoom.h.
#include "features/app_tools/panels/table_zoom.h"

#include <algorithm>

namespace app_tools {

namespace {

// The top edge stays; then the frame is pushed back inside `bounds`, left and bottom edges first.
platform::Rect keepTopInside(const platform::Rect& frame, const platform::Rect& bounds, double width, double height) {
  double x = frame.origin.x;
  double y = frame.origin.y + frame.size.height - height;
  if (x < bounds.origin.x) x = bounds.origin.x;
  else if (x + width > bounds.origin.x + bounds.size.width) x = bounds.origin.x + bounds.size.width - width;
  if (y < bounds.origin.y) y = bounds.origin.y;
  else if (y + height > bounds.origin.y + bounds.size.height) y = bounds.origin.y + bounds.size.height - height;
  return platform::Rect{x, y, width, height};
}

}  // namespace

platform::Rect tableZoomFrame(const TableZoomInput& in) {
  double dH = in.rowsHeight - in.scrollViewHeight;
  double height = in.frame.size.height + dH;
  const double least = in.minContent.height + in.titleBarHeight;
  if (least > height) {
    height = least;
    dH = 0;
  } else if (height > in.defaultFrame.size.height) {
    height = in.defaultFrame.size.height;
    dH = 0;
  }
  const double name = std::min(in.nameWidth, in.nameColumnMaxWidth > 0 ? in.nameColumnMaxWidth : in.nameWidth);
  double dW = std::max(0.0, name - in.nameColumnWidth);
  dW += std::max(0.0, in.horizontalOverflow);
  // Every row will show, so the vertical scroller goes away.
  if (dH > 0 && in.scrollViewWidth - in.visibleDocumentWidth > 10) dW -= in.verticalScrollerWidth;
  double width = in.frame.size.width + dW;
  if (in.minContent.width > width) width = in.minContent.width;
  else width = std::min(width, in.defaultFrame.size.width);
  return keepTopInside(in.frame, in.defaultFrame, width, height);
}

platform::Rect minimumZoomFrame(const platform::Rect& frame, const platform::Rect& defaultFrame,
                                platform::Size minContent, double titleBarHeight) {
  return keepTopInside(frame, defaultFrame, minContent.width, minContent.height + titleBarHeight);
}

}  // namespace app_tools
