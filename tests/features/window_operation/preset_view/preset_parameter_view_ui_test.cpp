// The preset parameter editor view offscreen: drags on its screen map, typed commands in its
// fields, pop-up conversions, undo and redo, and what the host hears of the live preview.
#include "features/window_operation/preset_view/preset_parameter_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <vector>

#include "tests/support/sim_scenarios.h"
#include "ui/undo_manager.h"

namespace {

using platform::Point;
using platform::Rect;
using namespace WindowOperation;

class PresetParameterViewTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    PresetEditContext c;
    c.windowScreenID = 1;
    c.windowScreenRect = Rect(0, 0, 1000, 800);
    c.windowVisibleScreenRect = Rect(0, 0, 1000, 800);
    c.windowRect = Rect(100, 100, 400, 300);
    c.screens = {{1, c.windowScreenRect, c.windowVisibleScreenRect}};
    view.setContext(c);
    view.resize(700, 520);
    view.show();
    QApplication::processEvents();
    view.didChangeParameters = [this](const Rect& r, int state) { heard.push_back({r, state}); };
  }
  static PresetParameterSet framed() {
    PresetParameterSet p;
    p.xFlag = p.yFlag = p.widthFlag = p.heightFlag = true;
    p.xValue = 100;
    p.yValue = 100;
    p.widthValue = 400;
    p.heightValue = 300;
    return p;
  }
  void mouse(QEvent::Type type, Point at, Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = {}) {
    PresetScreenMap* map = view.screenMap();
    const QPointF local(at.x, at.y);
    QMouseEvent e(type, local, map->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, mods);
    QCoreApplication::sendEvent(map, &e);
  }
  // A press at `from`, moves to each point, a release at the last.
  void drag(Point from, const std::vector<Point>& path, Qt::KeyboardModifiers mods = {}) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, mods);
    for (const Point& p : path) mouse(QEvent::MouseMove, p, Qt::LeftButton, mods);
    mouse(QEvent::MouseButtonRelease, path.empty() ? from : path.back(), Qt::NoButton, mods);
  }
  void key(QWidget* to, int k, Qt::KeyboardModifiers mods = {}, bool repeat = false) {
    QKeyEvent e(QEvent::KeyPress, k, mods, QString(), repeat);
    QCoreApplication::sendEvent(to, &e);
  }
  double scaleX() const { return 1000 / view.screenMap()->mapArea().size.width; }

  WOCustomizePresetView view;
  struct Heard {
    Rect rect;
    int state;
  };
  std::vector<Heard> heard;
};

TEST_F(PresetParameterViewTest, DraggingTheRightEdgeResizesInOneUndoStepAndMovesThePreview) {
  view.updateParameters(framed());
  EXPECT_EQ(view.previewRect(), Rect(100, 100, 400, 300));
  view.previewButton()->click();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard.back().state, kPresetPreviewOn);
  EXPECT_EQ(heard.back().rect, Rect(100, 100, 400, 300));

  const Rect v = view.screenMap()->viewRect();
  const Point edge{v.maxX(), v.origin.y + v.size.height / 2};
  drag(edge, {Point{edge.x + 20, edge.y}, Point{edge.x + 40, edge.y + 3}});
  const double grown = std::round(40 * scaleX());
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 400 + grown);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 100) << "the left edge stays";
  EXPECT_DOUBLE_EQ(view.parameters().heightValue, 300) << "the other axis is not touched";
  EXPECT_DOUBLE_EQ(view.valueField(2)->value(), 400 + grown) << "the field follows";
  EXPECT_EQ(view.undoManager().undoCount(), 1u) << "the live steps record nothing, the release one step";
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.back().state, kPresetPreviewMoved);
  EXPECT_EQ(heard.back().rect.size.width, 400 + grown);

  view.undoManager().undo();
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 400);
  EXPECT_EQ(view.previewRect(), Rect(100, 100, 400, 300));
  view.undoManager().redo();
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 400 + grown);

  // A plain click changes nothing and records nothing; the preview switched off is told once.
  mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, edge, Qt::NoButton);
  EXPECT_EQ(view.undoManager().undoCount(), 1u);
  view.previewButton()->click();
  EXPECT_EQ(heard.back().state, kPresetPreviewOff);
  const std::size_t told = heard.size();
  view.valueField(0)->setValue(150);
  EXPECT_EQ(heard.size(), told) << "with the preview off nothing is reported";
}

TEST_F(PresetParameterViewTest, MovingHoldsToOneAxisWithShiftPressedMidDrag) {
  view.updateParameters(framed());
  const Rect v = view.screenMap()->viewRect();
  const Point inside{v.origin.x + v.size.width / 2, v.origin.y + v.size.height / 2};
  mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton);
  EXPECT_EQ(view.screenMap()->dragType(), kPresetDragMove);
  mouse(QEvent::MouseMove, Point{inside.x + 30, inside.y + 10}, Qt::LeftButton);
  EXPECT_GT(view.parameters().yValue, 100);
  mouse(QEvent::MouseMove, Point{inside.x + 30, inside.y + 10}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(view.parameters().yValue, 100) << "Shift drops the smaller offset";
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 100 + std::round(30 * scaleX()));
  mouse(QEvent::MouseButtonRelease, Point{inside.x + 30, inside.y + 10}, Qt::NoButton, Qt::ShiftModifier);
  EXPECT_FALSE(view.screenMap()->dragging());
  EXPECT_EQ(view.undoManager().undoCount(), 1u);
}

TEST_F(PresetParameterViewTest, GridDragSelectsTheCellsBetweenPressAndRelease) {
  PresetParameterSet g;
  g.modeType = 1;
  g.horizontalGrid = 6;
  g.verticalGrid = 4;
  view.updateParameters(g);
  const Rect r = view.screenMap()->mapArea();
  const auto cell = [&r](double column, double row) {
    return Point{r.origin.x + (column - 0.5) * r.size.width / 6, r.origin.y + (row - 0.5) * r.size.height / 4};
  };
  drag(cell(4, 2), {cell(3, 3), cell(2, 3)});
  EXPECT_EQ(view.parameters().xGrid, 2);
  EXPECT_EQ(view.parameters().widthGrid, 3);
  EXPECT_EQ(view.parameters().yGrid, 2);
  EXPECT_EQ(view.parameters().heightGrid, 2);
  EXPECT_EQ(view.titleString(), "( 2/6 , 2/4 ) [ 3/6 , 2/4 ]");
  const Rect v = view.screenMap()->viewRect();
  EXPECT_NEAR(v.origin.x, r.origin.x + r.size.width / 6, 2);
  EXPECT_NEAR(v.size.width, r.size.width / 2, 2);
}

TEST_F(PresetParameterViewTest, TypedCommandsStepConvertAndSwitchOff) {
  PresetParameterSet p = framed();
  p.xValue = 120;
  p.yUnitTag = 1;
  p.yValue = 33.33;
  view.updateParameters(p);
  WOCustomizePresetTextField* x = view.valueField(0);
  WOCustomizePresetTextField* y = view.valueField(1);
  key(x, Qt::Key_Up);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 121);
  key(x, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 131);
  key(x, Qt::Key_Up, Qt::AltModifier);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 132) << "no tenths in points";
  key(y, Qt::Key_Up);
  EXPECT_NEAR(view.parameters().yValue, 33.43, 1e-6);
  key(y, Qt::Key_Up, Qt::AltModifier);
  EXPECT_NEAR(view.parameters().yValue, 33.44, 1e-6);
  const std::size_t steps = view.undoManager().undoCount();
  for (int i = 0; i < 10; ++i) key(y, Qt::Key_Down, {}, i > 0);
  EXPECT_NEAR(view.parameters().yValue, 32.44, 1e-6);
  EXPECT_EQ(view.undoManager().undoCount(), steps + 1) << "a held key is one step";
  view.undoManager().undo();
  EXPECT_NEAR(view.parameters().yValue, 33.44, 1e-6);

  // Anchors walk along the axis and the value follows, so the frame stays.
  const Rect before = view.previewRect();
  key(x, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(view.parameters().xTag, 3);
  EXPECT_EQ(view.anchorPopUp(0)->currentIndex(), 3);
  EXPECT_EQ(view.previewRect(), before);
  key(x, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(view.parameters().xTag, 1);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 132 - 300);
  EXPECT_EQ(view.previewRect(), before);
  // The unit toggles, the value converted.
  key(view.valueField(2), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(view.parameters().widthUnitTag, 1);
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 40);
  EXPECT_EQ(view.unitPopUp(2)->currentIndex(), 1);
  // Option-Escape switches the width off.
  key(view.valueField(2), Qt::Key_Escape, Qt::AltModifier);
  EXPECT_FALSE(view.parameters().widthFlag);
  EXPECT_FALSE(view.valueField(2)->isEnabled());
  EXPECT_FALSE(view.checkBox(2)->isChecked());
}

TEST_F(PresetParameterViewTest, PopUpsQuickButtonsRestoreAndTitle) {
  PresetParameterSet p = framed();
  view.updateParameters(p);
  view.anchorPopUp(0)->setCurrentIndex(2);  // right
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 500);
  view.anchorPopUp(0)->setCurrentIndex(2);
  view.unitPopUp(0)->setCurrentIndex(1);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 50);
  EXPECT_EQ(view.undoManager().undoCount(), 2u) << "the same item again records nothing";
  view.undoManager().undo();
  EXPECT_EQ(view.parameters().xUnitTag, 0);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 500);

  view.quickButton(2)->click();  // x centred
  EXPECT_EQ(view.parameters().xTag, 1);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 0);
  view.quickButton(5)->click();  // full width
  EXPECT_EQ(view.parameters().widthUnitTag, 1);
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 100);
  EXPECT_EQ(view.previewRect(), Rect(0, 100, 1000, 300));
  view.transformPopUp()->setCurrentIndex(1);
  EXPECT_EQ(view.titleString(), "( 0 , 100 ) [ 100.00 , 300 ] M");

  // The field's restore puts back the anchor, unit and value it opened with.
  view.valueField(0)->restoreInitialValue();
  EXPECT_EQ(view.parameters().xTag, 0);
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 100);
  std::unique_ptr<QMenu> menu(view.valueField(2)->contextMenu());
  EXPECT_NE(menu->actions().front()->text().indexOf(QStringLiteral("400 px")), -1);
}

TEST_F(PresetParameterViewTest, APickedFrameFillsBothModesAndBecomesTheInitialValues) {
  PresetParameterSet g;
  g.modeType = 1;
  g.horizontalGrid = 4;
  g.verticalGrid = 2;
  g.xFlag = g.widthFlag = true;
  view.updateParameters(g);
  view.gridField(0)->setValue(3);
  ASSERT_EQ(view.undoManager().undoCount(), 1u);
  const Rect before = view.previewRect();
  // In grid mode the values wait: no new preview, the history stays.
  view.updateValueParameters(Rect(250, 0, 500, 400));
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 250);
  EXPECT_DOUBLE_EQ(view.parameters().widthValue, 500);
  EXPECT_EQ(view.previewRect(), before);
  EXPECT_EQ(view.undoManager().undoCount(), 1u);
  view.updateGridParameters(Rect(250, 0, 500, 400));
  EXPECT_EQ(view.parameters().xGrid, 2);
  EXPECT_EQ(view.parameters().widthGrid, 2);
  EXPECT_EQ(view.parameters().heightGrid, 1);
  EXPECT_EQ(view.undoManager().undoCount(), 0u);
  EXPECT_EQ(view.previewRect(), Rect(250, 0, 500, 400));
  // The picked values are what a restore returns to.
  view.valueField(0)->setValue(10);
  view.valueField(0)->restoreInitialValue();
  EXPECT_DOUBLE_EQ(view.parameters().xValue, 250);
}

}  // namespace
