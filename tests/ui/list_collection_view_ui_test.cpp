// The window list's collection view offscreen: only the rows in sight are made and filled, the icon
// caches (keys, misses that cache nothing, the hourly pruning on virtual time), and the pointer
// vocabulary from real mouse events: a click that switches, a wobbling press, hover, a right click
// and a right-button gesture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "tests/support/virtual_runtime_fixture.h"
#include "ui/list_collection_view.h"

namespace {

using ui::ListIndexPath;
using ui::WLCollectionView;

// Two sections of 30 and 5 rows titled by their place.
struct CountingListSource : ui::WLCollectionViewDataSource {
  std::vector<std::size_t> counts{30, 5};
  int filled = 0;
  std::size_t numberOfSections(WLCollectionView&) override { return counts.size(); }
  std::size_t numberOfItems(WLCollectionView&, std::size_t s) override { return counts[s]; }
  void fillItem(WLCollectionView& view, ui::WLCollectionViewItemView& row, ListIndexPath p) override {
    ++filled;
    row.setTitle(QString("%1.%2").arg(p.section).arg(p.item));
    row.setSelected(view.selectionIndexPath() == p);
  }
  void fillHeader(WLCollectionView&, ui::WLCollectionViewHeaderView& h, std::size_t s) override {
    h.setTitle(QString("Section %1").arg(s), false);
  }
  void fillFooter(WLCollectionView&, ui::WLCollectionViewFooterView&, std::size_t) override {}
};

struct RecordingListDelegate : ui::WLCollectionViewDelegate {
  std::vector<std::string> calls;
  void mouseMovedInWLCollectionView(WLCollectionView&, QPointF p, double, bool dragged) override {
    calls.push_back(std::string(dragged ? "drag " : "hover ") + std::to_string(int(p.y())));
  }
  void executeWindowList() override { calls.push_back("execute"); }
  void rightMouseDownInWLCollectionView(WLCollectionView&, QPointF) override { calls.push_back("right down"); }
  void rightMouseUpInWLCollectionView(WLCollectionView&, QPointF) override { calls.push_back("right up"); }
  void performMouseGesture(const QString& g, double) override { calls.push_back("perform " + g.toStdString()); }
};

class ListCollectionViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    view = std::make_unique<WLCollectionView>(1300);
    view->resize(320, 400);
    view->setDataSource(&source);
    view->setMyDelegate(&delegate);
    view->layout().setItemSize({320, 36});
    view->layout().setHeaderReferenceSize({320, 20});
    view->layout().setFooterReferenceSize({320, 10});
    view->show();
    view->reloadData();
  }
  void TearDown() override {
    view.reset();
    VirtualRuntimeTest::TearDown();
  }
  QPoint rowCentre(std::size_t s, std::size_t i) {
    const QRectF f = view->layout().item(s, i)->frame;
    return QPointF(f.center().x(), f.center().y() - view->visibleRect().y()).toPoint();
  }
  CountingListSource source;
  RecordingListDelegate delegate;
  std::unique_ptr<WLCollectionView> view;
};

TEST_F(ListCollectionViewTest, OnlyRowsInSightAreMadeAndFilled) {
  // 400 points from y 0: header at 8, rows from 28, eleven rows meet the sight.
  EXPECT_EQ(source.filled, 11);
  EXPECT_TRUE(view->itemView({0, 10}));
  EXPECT_FALSE(view->itemView({0, 11}));
  EXPECT_EQ(view->itemView({0, 3})->title(), "0.3");
  EXPECT_TRUE(view->headerView(0));
  // Scrolling to the first row of the second section shows its header with it.
  view->scrollToItem(ListIndexPath{1, 0});
  const double header = view->layout().header(1)->frame.y();
  EXPECT_EQ(view->visibleRect().bottom(), view->layout().item(1, 0)->frame.bottom());
  EXPECT_TRUE(view->headerView(1));
  EXPECT_LT(view->visibleRect().y(), header);
  view->scrollToItem(ListIndexPath{0, 0});
  EXPECT_EQ(view->visibleRect().y(), 0);
  // Selecting tells the observer once.
  int told = 0;
  view->selectionIndexPathsChanged = [&told] { ++told; };
  view->setSelectionIndexPath(ListIndexPath{0, 2});
  view->setSelectionIndexPath(ListIndexPath{0, 2});
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(view->itemView({0, 2})->selected());
  EXPECT_FALSE(view->itemView({0, 1})->selected());
}

TEST_F(ListCollectionViewTest, IconCachesKeepRenderedIconsOfRunningProcesses) {
  std::vector<std::int32_t> running{5, 6, 7};
  view->runningPids = [&running] { return running; };
  view->applicationIcon = [&running](std::int32_t pid) {
    QImage i(32, 32, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::red);
    return std::count(running.begin(), running.end(), pid) ? i : QImage();
  };
  QImage icon(64, 64, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::blue);
  const QImage a = view->itemIconForPID(5, icon);
  EXPECT_EQ(a.size(), QSize(26, 26));
  EXPECT_EQ(view->itemIconForPID(5, QImage()).cacheKey(), a.cacheKey());  // a hit: the icon is not read
  // Another process showing the same icon shares the image drawn from it.
  EXPECT_EQ(view->itemIconForPID(6, icon).cacheKey(), a.cacheKey());
  EXPECT_EQ(view->itemMiniIconForPID(5, icon).size(), QSize(20, 20));
  EXPECT_TRUE(view->itemIconForPID(8, QImage()).isNull());  // nothing to render: nothing kept
  EXPECT_EQ(view->itemSpaceIconForSpacePID(6, 7).size(), QSize(22, 20));
  EXPECT_EQ(view->itemSpaceMiniIconForSpacePID(6, 0).size(), QSize(16, 16));
  EXPECT_EQ(view->spaceIconForSpacePID(7, 0).size(), QSize(24, 24));
  EXPECT_TRUE(view->itemSpaceIconForSpacePID(9, 0).isNull());
  EXPECT_EQ(view->cachedIconCount(), 6u);
  // With the screen's resolution the keys differ and the bitmaps have its density.
  view->setScreenResolution(2.0);
  EXPECT_EQ(view->itemIconForPID(5, icon).size(), QSize(52, 52));
  EXPECT_EQ(view->cachedIconCount(), 7u);
  // An hour later the icons of processes that quit are gone: 7 quit, so the pair (6, 7) goes too.
  running = {5, 6};
  rt.advance(3600);
  EXPECT_EQ(view->cachedIconCount(), 5u);
  view->resetIconDict();
  EXPECT_EQ(view->cachedIconCount(), 0u);
}

TEST_F(ListCollectionViewTest, PointerVocabularyFromRealMouseEvents) {
  view->setSelectionIndexPath(ListIndexPath{0, 2});
  QWidget* vp = view->viewport();
  // A click on the list switches to the selected window.
  QTest::mouseClick(vp, Qt::LeftButton, {}, rowCentre(0, 4));
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"execute"});
  // A press that leaves its place on an unselected row turns into a dragged hover and switches nothing.
  delegate.calls.clear();
  QTest::mousePress(vp, Qt::LeftButton, {}, rowCentre(0, 4));
  QMouseEvent drag(QEvent::MouseMove, rowCentre(0, 5), vp->mapToGlobal(rowCentre(0, 5)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(vp, &drag);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, rowCentre(0, 5));
  ASSERT_EQ(delegate.calls.size(), 1u);
  EXPECT_EQ(delegate.calls[0].rfind("drag ", 0), 0u);
  // A wobble within the selected row still switches.
  delegate.calls.clear();
  const QPoint selected = rowCentre(0, 2);
  QTest::mousePress(vp, Qt::LeftButton, {}, selected);
  QMouseEvent wobble(QEvent::MouseMove, selected + QPoint(6, 0), vp->mapToGlobal(selected + QPoint(6, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &wobble);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, selected + QPoint(6, 0));
  EXPECT_EQ(delegate.calls, std::vector<std::string>{"execute"});
  // Hover is reported only with tracking on.
  delegate.calls.clear();
  QTest::mouseMove(vp, rowCentre(0, 6));
  EXPECT_TRUE(delegate.calls.empty());
  view->setTrackingFlag(true);
  QMouseEvent hover(QEvent::MouseMove, rowCentre(0, 6), vp->mapToGlobal(rowCentre(0, 6)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
  QApplication::sendEvent(vp, &hover);
  EXPECT_EQ(delegate.calls.size(), 1u);
  // A right click, then a right-button stroke to the right.
  delegate.calls.clear();
  view->gestures().enableMouseGesture = true;
  QTest::mouseClick(vp, Qt::RightButton, {}, rowCentre(0, 3));
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"right down", "right up"}));
  delegate.calls.clear();
  // Own event times: QTest's clock moves on with every earlier QTest event of the program, and a
  // release 5 s after the stroke expires the gesture.
  const QPoint start = rowCentre(0, 3);
  const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held, quint64 ms) {
    QMouseEvent e(type, at, vp->mapToGlobal(at), button, held, Qt::NoModifier);
    e.setTimestamp(ms);
    QApplication::sendEvent(vp, &e);
  };
  send(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, 1000);
  for (int dx : {6, 20, 40}) send(QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::RightButton, 1000 + dx);
  send(QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::RightButton, Qt::NoButton, 1100);
  EXPECT_EQ(delegate.calls, (std::vector<std::string>{"right down", "perform R"}));
}

// Turning the wheel scrolls; while the list is held (Shift) a momentum phase is stopped by
// swallowing the event: nothing scrolls and nothing is posted in its place.
TEST_F(ListCollectionViewTest, MomentumWhileHeldIsSwallowed) {
  QWidget* vp = view->viewport();
  auto wheel = [&](Qt::KeyboardModifiers mods, Qt::ScrollPhase phase) {
    QWheelEvent e(QPointF(100, 100), vp->mapToGlobal(QPointF(100, 100)), QPoint(0, -40), QPoint(0, -120), Qt::NoButton,
                  mods, phase, false);
    QApplication::sendEvent(vp, &e);
    return e.isAccepted();
  };
  wheel(Qt::NoModifier, Qt::NoScrollPhase);
  const double scrolled = view->visibleRect().y();
  EXPECT_GT(scrolled, 0);
  QApplication::processEvents();
  EXPECT_TRUE(wheel(Qt::ShiftModifier, Qt::ScrollMomentum));
  QApplication::processEvents();
  EXPECT_EQ(view->visibleRect().y(), scrolled);
  // Held without momentum: the delegate hears of it (with NO), the list does not scroll.
  EXPECT_TRUE(wheel(Qt::ShiftModifier, Qt::NoScrollPhase));
  EXPECT_EQ(view->visibleRect().y(), scrolled);
}

}  // namespace
