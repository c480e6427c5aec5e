// The panel's content view hands the wheel to its scroll view, so the wheel scrolls the grid from
// anywhere over the panel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include "features/desktop_windows/grid/grid_view.h"
#include "features/desktop_windows/panels/panel_view.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

class DWPanelViewTest : public VirtualRuntimeTest {};

TEST_F(DWPanelViewTest, WheelOverThePanelScrollsTheGrid) {
  desktop_windows::DWPanelView panel;
  panel.resize(500, 400);
  auto* scroll = new ui::MyScrollView(&panel);
  scroll->setGeometry(14, 14, 470, 300);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* grid = new desktop_windows::DWCollectionView;
  grid->resize(470, 1200);
  scroll->setWidget(grid);
  panel.scrollView = scroll;
  panel.collectionView = grid;
  panel.show();
  QApplication::processEvents();

  // Over the panel's margin, outside the scroll view.
  QWheelEvent wheel(QPointF(5, 390), panel.mapToGlobal(QPointF(5, 390)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&panel, &wheel);
  EXPECT_GT(scroll->verticalScrollBar()->value(), 0);
  EXPECT_TRUE(panel.isFlipped());

  // Without a scroll view the wheel goes its usual way and nothing breaks.
  desktop_windows::DWPanelView bare;
  QApplication::sendEvent(&bare, &wheel);
}

}  // namespace
