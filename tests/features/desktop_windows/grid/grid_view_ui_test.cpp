// One display's grid of the desktop-windows overlay: cells and section headers where the flow layout
// puts them, the selection moving between cells, the pointer reports to the delegate, and the
// inside flag that settles 10 ms after each crossing. With ZENTILE_DW_RENDER_DUMP set the grid is
// grabbed there as a PNG (run with QT_QPA_PLATFORM=xcb to grab it from an X server).
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include "core/localization.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_view.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using desktop_windows::DesktopWindowItem;
using desktop_windows::DWCollectionView;
using desktop_windows::DWGridSection;
using desktop_windows::DWIndexPath;

struct RecordingGridDelegate : desktop_windows::DWCollectionViewDelegate {
  void mouseMovedInDWCollectionView(DWCollectionView&, QPointF location, double, bool inside) override {
    moves.push_back(location);
    insides.push_back(inside);
  }
  void mouseExitedInDWCollectionView(DWCollectionView&) override { ++exits; }
  std::vector<QPointF> moves;
  std::vector<bool> insides;
  int exits = 0;
};

class DWGridViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    core::setLocalizationTable(
        {{"displayString", "Display"}, {"windowCountString", "window"}, {"windowsCountString", "windows"}});
    desktop_windows::setShowMask(1 | 8 | 16 | 32);
    for (int i = 0; i < 4; ++i) {
      DesktopWindowItem& r = records[static_cast<std::size_t>(i)];
      r.hotKeyScreenID = 1;
      r.windowScreenID = i < 3 ? 1 : 2;
      r.rect = platform::Rect(0, 0, 1000, 700);
      r.size = platform::Size{186, 130};
      r.image = QImage(186, 130, QImage::Format_ARGB32_Premultiplied);
      r.image.fill(QColor::fromHsv(i * 80, 160, 220));
      r.title = "Window " + std::to_string(i + 1);
      r.displayNumberString = i < 3 ? "1" : "2";
    }
    grid.screenID = 1;
    grid.imageBlank = 11;
    grid.iconSize = 52;
    grid.fontSize = 14;
    grid.imageSize = {208, 130};
    grid.itemSize = {230, 174};
    grid.layout.itemSize = {230, 174};
    grid.layout.minimumInteritemSpacing = 9;
    grid.layout.minimumLineSpacing = 11;
    grid.layout.layoutColumn = 2;
    grid.layout.textFieldHeight = 22;
    grid.layout.headerReferenceSize = {0, 34};
    grid.layout.sectionInset = {9, 0, 13, 0};
    grid.myDelegate = &delegate;
    grid.reloadData({DWGridSection{{&records[0], &records[1], &records[2]}, true, 1, QString(), 3},
                     DWGridSection{{&records[3]}, false, 2, QStringLiteral("\u2192"), 1}});
  }
  void TearDown() override {
    desktop_windows::setShowMask(0);
    core::resetLocalizationTable();
    VirtualRuntimeTest::TearDown();
  }
  void enter() {
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&grid, &event);
  }
  void leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&grid, &event);
  }

  std::array<DesktopWindowItem, 4> records;
  RecordingGridDelegate delegate;
  DWCollectionView grid;
};

TEST_F(DWGridViewTest, CellsAndHeadersWhereTheLayoutPutsThem) {
  // Section 0: header 34 + inset 9, two rows; section 1 after its bottom inset of 13.
  ASSERT_NE(grid.itemView({0, 2}), nullptr);
  EXPECT_EQ(grid.itemView({0, 0})->geometry(), QRect(0, 43, 230, 174));
  EXPECT_EQ(grid.itemView({0, 1})->geometry(), QRect(239, 43, 230, 174));
  EXPECT_EQ(grid.itemView({0, 2})->geometry(), QRect(0, 228, 230, 174));
  EXPECT_EQ(grid.headerView(1)->geometry(), QRect(0, 415, 469, 34));
  EXPECT_EQ(grid.itemView({1, 0})->geometry(), QRect(0, 458, 230, 174));
  EXPECT_EQ(grid.itemView({1, 1}), nullptr);
  EXPECT_EQ(grid.size(), QSize(469, 637));
  // The cell of the window on the other display is dimmed; the header counts the section's windows.
  EXPECT_EQ(grid.itemView({1, 0})->imageOpacity(), 0.85);
  EXPECT_EQ(grid.headerView(0)->rootLayer().find("windowCount")->text(), QStringLiteral("3 windows"));

  grid.setSelectionIndexPath(DWIndexPath{0, 1});
  EXPECT_TRUE(grid.itemView({0, 1})->selected());
  grid.setSelectionIndexPath(DWIndexPath{1, 0});
  EXPECT_FALSE(grid.itemView({0, 1})->selected());
  EXPECT_TRUE(grid.itemView({1, 0})->selected());

  if (const char* dir = std::getenv("ZENTILE_DW_RENDER_DUMP")) {
    QWidget backing;
    backing.setStyleSheet("background: rgb(50, 50, 58)");
    backing.resize(grid.size() + QSize(40, 40));
    grid.setParent(&backing);
    grid.move(20, 20);
    backing.show();
    QApplication::processEvents();
    backing.grab().save(QDir(dir).filePath("grid.png"));
    grid.setParent(nullptr);
  }
}

// Loaded again in another order with one record fewer (a reorder after a removal), the grid keeps
// its cells: each shows its new record, none stays selected or marked under the pointer, and the
// cell no longer needed goes.
TEST_F(DWGridViewTest, ReloadingKeepsTheCellsAndGivesThemTheirNewRecords) {
  grid.setTrackingFlag(true);
  enter();
  rt.advance(0.02);
  rt.drain();
  grid.setSelectionIndexPath(DWIndexPath{0, 0});
  grid.setMouseInIndexPath(DWIndexPath{0, 0});
  ASSERT_TRUE(grid.itemView({0, 0})->closeButtonShown());
  const QPointer<desktop_windows::DWCollectionViewItemView> first = grid.itemView({0, 0});
  const auto title = [this](DWIndexPath p) { return grid.itemView(p)->rootLayer().find("title")->text(); };

  grid.reloadData({DWGridSection{{&records[2], &records[0]}, true, 1, QString(), 2},
                   DWGridSection{{&records[3]}, false, 2, QStringLiteral("\u2192"), 1}});
  ASSERT_FALSE(first.isNull()) << "the same cell, not made anew";
  EXPECT_EQ(grid.itemView({0, 0}), first.data());
  EXPECT_EQ(title({0, 0}), QStringLiteral("Window 3"));
  EXPECT_EQ(title({0, 1}), QStringLiteral("Window 1"));
  EXPECT_EQ(title({1, 0}), QStringLiteral("Window 4"));
  EXPECT_EQ(grid.itemView({0, 2}), nullptr);
  EXPECT_FALSE(grid.itemView({0, 0})->selected());
  EXPECT_FALSE(grid.itemView({0, 0})->closeButtonShown());
  EXPECT_EQ(grid.itemView({1, 0})->geometry(), QRect(0, 273, 230, 174)) << "placed for one row fewer";
  grid.setSelectionIndexPath(DWIndexPath{0, 1});
  EXPECT_TRUE(grid.itemView({0, 1})->selected());
}

TEST_F(DWGridViewTest, InsideFlagSettlesAfterEachCrossing) {
  QSignalSpy changes(&grid, &DWCollectionView::mouseInFlagChanged);
  // Tracking off: crossings count for nothing.
  enter();
  rt.advance(0.02);
  EXPECT_FALSE(grid.mouseInFlag());
  EXPECT_EQ(grid.mouseEnteredAndExitedCount(), 0u);

  grid.setTrackingFlag(true);
  grid.setTrackingFlag(true);
  EXPECT_TRUE(grid.hasMouseTracking());
  // In and out within 10 ms: the entry's update finds a newer count.
  enter();
  rt.advance(0.005);
  leave();
  rt.advance(0.02);
  EXPECT_FALSE(grid.mouseInFlag());
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(delegate.exits, 1);
  // Out and back in within 10 ms: inside.
  leave();
  enter();
  rt.advance(0.02);
  EXPECT_TRUE(grid.mouseInFlag());
  // A reset of the count drops the update still pending.
  leave();
  grid.setMouseEnteredAndExitedCount(0);
  rt.advance(0.02);
  EXPECT_TRUE(grid.mouseInFlag());
}

TEST_F(DWGridViewTest, MovesAreReportedWhileTracking) {
  grid.show();
  QMouseEvent move(QEvent::MouseMove, QPointF(100, 60), QPointF(100, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&grid, &move);
  EXPECT_TRUE(delegate.moves.empty());
  grid.setTrackingFlag(true);
  QApplication::sendEvent(&grid, &move);
  ASSERT_EQ(delegate.moves.size(), 1u);
  EXPECT_EQ(delegate.moves[0], QPointF(100, 60));
  EXPECT_TRUE(delegate.insides[0]);
  grid.setTrackingFlag(false);
  EXPECT_FALSE(grid.hasMouseTracking());
}

}  // namespace
