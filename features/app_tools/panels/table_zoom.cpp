// table_zoom.cpp: see table_zoom.h.
#include "features/app_tools/panels/table_zoom.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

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

namespace app_tools {

namespace {

double primaryScreenHeight() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? primary->geometry().height() : 0;
}

platform::Rect bottomUp(const QRect& r) {
  return platform::Rect{double(r.x()), primaryScreenHeight() - r.y() - r.height(), double(r.width()),
                        double(r.height())};
}

}  // namespace

platform::Rect zoomWindowFrame(const QWidget& window) { return bottomUp(window.frameGeometry()); }

platform::Rect zoomDefaultFrame(const QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return screen ? bottomUp(screen->availableGeometry()) : zoomWindowFrame(window);
}

double zoomTitleBarHeight(const QWidget& window) {
  return window.frameGeometry().height() - window.geometry().height();
}

platform::Size zoomMinimumContent(const QWidget& window) {
  return platform::Size{double(window.minimumWidth()), double(window.minimumHeight())};
}

TableZoomInput measureTableZoom(const QWidget& window, const QTableWidget& table, int nameColumn, double nameMargin) {
  TableZoomInput in;
  in.frame = zoomWindowFrame(window);
  in.defaultFrame = zoomDefaultFrame(window);
  in.minContent = zoomMinimumContent(window);
  in.titleBarHeight = zoomTitleBarHeight(window);
  double rows = table.horizontalHeader()->isVisible() ? table.horizontalHeader()->height() : 0;
  for (int r = 0; r < table.rowCount(); ++r) rows += table.rowHeight(r);
  in.rowsHeight = rows + 2 * table.frameWidth();
  in.scrollViewHeight = table.height();
  QFont font = window.font();
  font.setPointSizeF(12);
  const QFontMetricsF metrics(font);
  double widest = 0;
  for (int r = 0; r < table.rowCount(); ++r) {
    const QTableWidgetItem* item = table.item(r, nameColumn);
    if (!item) continue;
    const QString firstLine = item->text().section(QLatin1Char('\n'), 0, 0);
    widest = std::max(widest, double(std::ceil(static_cast<float>(metrics.horizontalAdvance(firstLine)))));
  }
  in.nameWidth = widest + nameMargin;
  in.nameColumnWidth = table.horizontalHeader()->sectionSize(nameColumn);
  in.nameColumnMaxWidth = table.horizontalHeader()->maximumSectionSize();
  in.horizontalOverflow = table.horizontalScrollBar()->maximum();
  in.scrollViewWidth = table.width();
  in.visibleDocumentWidth = table.viewport()->width();
  in.verticalScrollerWidth = table.verticalScrollBar()->sizeHint().width();
  return in;
}

void zoomWindow(QWidget& window, const platform::Rect& target, std::optional<platform::Rect>& userFrame) {
  const platform::Rect now = zoomWindowFrame(window);
  const auto near = [](const platform::Rect& a, const platform::Rect& b) {
    return std::abs(a.origin.x - b.origin.x) < 1 && std::abs(a.origin.y - b.origin.y) < 1 &&
           std::abs(a.size.width - b.size.width) < 1 && std::abs(a.size.height - b.size.height) < 1;
  };
  platform::Rect to = target;
  if (userFrame && near(now, target)) to = *userFrame;
  else userFrame = now;
  const QRect outer = window.frameGeometry(), inner = window.geometry();
  window.resize(static_cast<int>(std::lround(to.size.width)) - (outer.width() - inner.width()),
                static_cast<int>(std::lround(to.size.height)) - (outer.height() - inner.height()));
  window.move(static_cast<int>(std::lround(to.origin.x)),
              static_cast<int>(std::lround(primaryScreenHeight() - to.origin.y - to.size.height)));
}

}  // namespace app_tools
