// The Adjust Windows preview on the simulated desktop: a table of Dock sides, sizes and auto-hide
// states against the bars' length for both layouts; the Stage Manager band by the Dock's side; the
// strip opened beside the settings window, floating above it and taking clicks; its pixels (bars in
// the accent, the rest see-through) and a click of any button closing it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_dock.h"
#include "preferences/adjust_windows/adjust_windows_preview.h"
#include "preferences/framework/live_preview_host.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::DockOrientation;
using platform::PlistValue;
using platform::Rect;
using preferences::AutoResizePanelRequest;

class AutoResizePreviewTest : public PreferencesSimTest {};

TEST_F(AutoResizePreviewTest, TheBarsLeaveOutAHiddenDockAlongTheirOwnEdge) {
  // The primary display is 1440 x 900 with a 25-point menu bar; a hidden Dock leaves 4 points.
  const struct {
    DockOrientation side;
    double thickness;
    bool autoHide, allowance, heightLayout;
    double dockWidth, length;
  } cases[] = {
      {DockOrientation::Bottom, 70, true, true, true, 70, 761},   // (871 - 70) x 0.95
      {DockOrientation::Bottom, 48, true, true, true, 48, 782},   // (871 - 48) x 0.95 = 781.85
      {DockOrientation::Bottom, 70, false, true, true, 0, 765},   // shown: the free area is already less
      {DockOrientation::Bottom, 70, true, false, true, 0, 827},   // no allowance
      {DockOrientation::Bottom, 70, true, true, false, 0, 1368},  // not along the width
      {DockOrientation::Left, 64, true, true, false, 64, 1303},   // (1436 - 64) x 0.95 = 1303.4
      {DockOrientation::Right, 90, true, true, false, 90, 1279},  // (1436 - 90) x 0.95 = 1278.7
      {DockOrientation::Left, 64, true, true, true, 0, 831},      // not along the height: 875 x 0.95
  };
  scene().primary(1440, 900);
  for (const auto& c : cases) {
    desk().setDockThickness(c.thickness);
    scene().dock(c.side, c.autoHide);
    AutoResizePanelRequest request;
    request.heightLayout = c.heightLayout;
    request.threshold = 95;
    request.dockAllowance = c.allowance;
    const auto placement = preferences::autoResizePanelPlacement(request, *zentile);
    EXPECT_EQ(placement.dockWidth, c.dockWidth) << static_cast<int>(c.side) << " " << c.thickness;
    const Rect bounds(0, 0, placement.panel.size.width, placement.panel.size.height);
    EXPECT_EQ(preferences::autoResizeBarLength(c.heightLayout, bounds, 95, placement.dockWidth), c.length)
        << static_cast<int>(c.side) << " " << c.thickness;
  }
}

TEST_F(AutoResizePreviewTest, TheStageManagerBandMovesWithTheDock) {
  zentile->set("FlagWindowOperationStageManagerMargin", PlistValue::boolean(true));
  zentile->set("TagWindowOperationStageManagerMargin", PlistValue::integer32(11));
  platform::sim::simDock(desk()).setStageManager(true, false);
  const struct {
    DockOrientation side;
    bool ignore;
    double margin;
  } cases[] = {
      {DockOrientation::Bottom, false, 51}, {DockOrientation::Left, false, -47}, {DockOrientation::Bottom, true, 0}};
  scene().primary(1440, 900).separateSpaces(true);
  for (const auto& c : cases) {
    scene().dock(c.side, false);
    AutoResizePanelRequest request;
    request.ignoreStageManagerMargin = c.ignore;
    const auto placement = preferences::autoResizePanelPlacement(request, *zentile);
    EXPECT_EQ(placement.stageManagerMargin, c.margin) << static_cast<int>(c.side);
    EXPECT_EQ(placement.panel.size.width, placement.visible.size.width - std::abs(c.margin));
    EXPECT_EQ(placement.panel.origin.x, placement.visible.origin.x + std::max(c.margin, 0.0));
    request.heightLayout = true;
    EXPECT_EQ(preferences::autoResizePanelPlacement(request, *zentile).stageManagerMargin, 0) << "width only";
  }
}

TEST_F(AutoResizePreviewTest, TheStripOpensBesideTheWindowShowsOnlyItsBarsAndClosesOnAnyClick) {
  scene().primary(1440, 900).dock(DockOrientation::Bottom, false);
  QWidget settingsWindow;
  settingsWindow.setGeometry(100, 100, 900, 560);  // Qt's frame: y down from the top
  AutoResizePanelRequest request;
  request.heightLayout = true;
  request.threshold = 50;
  request.paneWindow = &settingsWindow;
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QPointer<preferences::LivePreviewHost> host = preferences::openAutoResizePanel(request, *zentile);
    ASSERT_NE(host, nullptr);
    ui::Panel* panel = host->panel();
    // Right of the window, as high as the free area (25 menu bar at the top, 70 Dock at the bottom).
    EXPECT_EQ(panel->geometry(), QRect(settingsWindow.frameGeometry().right() + 1 + 12, 25, 77, 805));
    // Shown at once at the status level, above the settings window, whose stacking stays alone.
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->level(), ui::kStatusWindowLevel);
    EXPECT_DOUBLE_EQ(panel->alphaValue(), 1.0);
    EXPECT_FALSE(panel->ignoresMouseEvents());
    EXPECT_FALSE(panel->canBecomeKeyWindow());
    EXPECT_EQ(host->settingsWindowLevel(), 0);
    auto* view = preferences::autoResizePanelView(host);
    ASSERT_NE(view, nullptr);
    const QImage image = view->grab().toImage();
    const auto& top = view->bars()[0].bar;  // hangs from the top, x 12 to 15
    EXPECT_EQ(image.pixelColor(13, 5).rgb(), view->barColor().rgb());
    EXPECT_FALSE(panel->mask().contains(QPoint(30, 400))) << "between the bars clicks pass through";
    EXPECT_TRUE(panel->mask().contains(QPoint(13, 5)));
    EXPECT_EQ(top.size.height, 403);  // n(805 x 0.5) = 402.5 away from zero
    // The outline is white at 0.6, at 0.5 in a dark appearance.
    EXPECT_NEAR(view->backgroundColor().alphaF(), 0.6, 0.01);
    QPalette dark = view->palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    view->setPalette(dark);
    EXPECT_NEAR(view->backgroundColor().alphaF(), 0.5, 0.01);
    EXPECT_NEAR(view->grab().toImage().pixelColor(11, 200).alphaF(), 0.5, 0.01)
        << "an outline pixel beside the top bar";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(13, 5), QPointF(13, 5), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &press);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull()) << "closed and gone after button " << button;
  }
}

}  // namespace
