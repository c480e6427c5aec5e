// The workflow panel's drop target: a hovering drag moves the frame and the arrow on one timer,
// which stops when the drag leaves or the view is hidden; a drop goes to the delegate, and without
// one it is refused.
#include "features/app_tools/workflow/drag_and_drop_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "tests/support/virtual_runtime_fixture.h"

namespace {

class DragAndDropViewTest : public VirtualRuntimeTest {
 protected:
  void enter() {
    QDragEnterEvent e(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
  }
  bool drop() {
    enter();
    QDropEvent e(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
    return e.isAccepted();
  }
  QMimeData data;
  app_tools::DragAndDropView view;
};

TEST_F(DragAndDropViewTest, AHoverAnimatesOnOneTimerUntilTheDragLeaves) {
  view.show();
  enter();
  enter();  // entering again keeps a single timer
  rt.advance(0.2);
  rt.drain();
  EXPECT_DOUBLE_EQ(view.dashPahse(), 8);
  QDragLeaveEvent leave;
  QCoreApplication::sendEvent(&view, &leave);
  EXPECT_FALSE(view.animating());
  rt.advance(0.2);
  rt.drain();
  EXPECT_DOUBLE_EQ(view.dashPahse(), 8) << "frozen at its last position";
  view.resetDragAndDropView();
  EXPECT_EQ(view.dashPahse(), 0);
  EXPECT_FALSE(view.gradientFlag());

  enter();
  view.hide();
  rt.advance(0.05);
  rt.drain();
  EXPECT_FALSE(view.animating()) << "the tick that finds the view hidden stops the timer";
}

TEST_F(DragAndDropViewTest, ADropIsTheDelegatesToTake) {
  view.show();
  data.setText("x");
  EXPECT_FALSE(drop()) << "no delegate";
  int asked = 0;
  view.performDragOperation = [&](const QMimeData& d) {
    ++asked;
    return d.hasText();
  };
  EXPECT_TRUE(drop());
  data.clear();
  EXPECT_FALSE(drop());
  EXPECT_EQ(asked, 2);
}

}  // namespace
