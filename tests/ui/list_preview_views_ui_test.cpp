// The window list's large preview view and its background view: the panel's frame for a window,
// the picture's place, corners and shadow looks, the close on any click, and the background's
// clicks and gestures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/system/system_version.h"
#include "tests/support/virtual_runtime_fixture.h"
#include "ui/list_background_view.h"
#include "ui/list_preview_panel_view.h"

namespace ui {
namespace {

using platform::Rect;

class ListPreviewViews : public VirtualRuntimeTest {};

void press(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held, double t = 0) {
  QMouseEvent e(type, at, w.mapToGlobal(at), button, held, Qt::NoModifier);
  e.setTimestamp(static_cast<quint64>(t * 1000));
  QApplication::sendEvent(&w, &e);
}

TEST_F(ListPreviewViews, ThePanelCoversTheWindowGrownBy28AndLoweredBy8) {
  const Rect panel = WLPreviewPanelView::previewRectFromRect(Rect(100, 100, 800, 600));
  EXPECT_EQ(panel, Rect(72, 64, 856, 656));
  EXPECT_EQ(WLPreviewPanelView::windowRectFromPreviewRect(panel), Rect(100, 100, 800, 600));

  WLPreviewPanelView view;
  view.resize(856, 656);
  QImage red(800, 600, QImage::Format_ARGB32);
  red.fill(Qt::red);
  view.updatePreviewImage(red, false, false);
  view.updateRim();
  // The picture sits 28 in from the sides, 20 from the top, 36 from the bottom (y down).
  EXPECT_EQ(view.imageLayer().frame(), QRectF(28, 20, 800, 600));
  const QImage shot = renderLayerTree(view.rootLayer());
  if (qEnvironmentVariableIsSet("ZENTILE_LIST_PREVIEW_SHOT"))
    shot.save(qEnvironmentVariable("ZENTILE_LIST_PREVIEW_SHOT"));
  EXPECT_EQ(shot.pixelColor(428, 320), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(2, 320).alpha(), 0) << "the margin is clear";
  // At the window's own size the corners are the system's radius; a picture at half the window's
  // size halves it; a full-screen window has square corners.
  EXPECT_DOUBLE_EQ(view.imageLayer().cornerRadius(), MyMethod::roundedCornerRadius());
  view.setWindowSize({1600, 1200});
  view.updateRim();
  EXPECT_DOUBLE_EQ(view.imageLayer().cornerRadius(), MyMethod::roundedCornerRadius() / 2);
  view.setWindowFullscreen(true);
  view.updateRim();
  EXPECT_DOUBLE_EQ(view.imageLayer().cornerRadius(), 0);
}

// The panel kept on the display that shows most of its window (bottom-left origin; a display
// 1280 x 800 at the origin and one 1920 x 1080 to its right).
TEST(ListPreviewPanelOnDisplay, MovedInFromTheEdgesAndShrunkWhereLarger) {
  const std::vector<Rect> displays{Rect(0, 0, 1280, 800), Rect(1280, 0, 1920, 1080)};
  struct Case {
    const char* what;
    Rect window, panel;
  };
  const Case cases[] = {
      {"wholly on a display: grown by 28, lowered by 8", Rect(100, 100, 400, 300), Rect(72, 64, 456, 356)},
      {"half past the left edge", Rect(-200, 100, 400, 300), Rect(0, 64, 456, 356)},
      {"past the top", Rect(100, 600, 400, 300), Rect(72, 444, 456, 356)},
      {"past the bottom, the lowered margin in", Rect(100, -50, 400, 300), Rect(72, 0, 456, 356)},
      {"mostly on the second display, past its right", Rect(3000, 100, 400, 300), Rect(2744, 64, 456, 356)},
      {"across both, mostly the first", Rect(1000, 100, 400, 300), Rect(824, 64, 456, 356)},
      {"maximised: the picture over the window, its margins past the edges", Rect(0, 0, 1280, 800),
       Rect(-28, -36, 1336, 856)},
      {"wider than the display: shrunk in proportion, about its centre", Rect(-160, 200, 1600, 400),
       Rect(-28, 204, 1336, 376)},
      {"on no display", Rect(-900, 100, 400, 300), Rect(-928, 64, 456, 356)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rect got = previewPanelRectOnDisplay(c.window, displays);
    EXPECT_NEAR(got.origin.x, c.panel.origin.x, 1e-9);
    EXPECT_NEAR(got.origin.y, c.panel.origin.y, 1e-9);
    EXPECT_NEAR(got.size.width, c.panel.size.width, 1e-9);
    EXPECT_NEAR(got.size.height, c.panel.size.height, 1e-9);
  }
}

TEST_F(ListPreviewViews, PictureMarksShadowLooksAndCloseRequests) {
  WLPreviewPanelView view;
  view.resize(300, 200);
  EXPECT_TRUE(view.noImage());
  QImage image(10, 10, QImage::Format_ARGB32);
  image.fill(Qt::blue);
  view.updatePreviewImage(QImage(), false, false);
  EXPECT_TRUE(view.noImage()) << "no picture is always no picture";
  view.updatePreviewImage(image, false, false);
  EXPECT_FALSE(view.noImage());
  view.updatePreviewImage(image, false, true);
  EXPECT_TRUE(view.noImage());

  view.setInactiveShadowFlag(true, false);
  EXPECT_DOUBLE_EQ(view.imageLayer().shadowRadius(), 3);
  EXPECT_DOUBLE_EQ(view.rimLayer().opacity(), 0.25);
  // The plain setter stores the flag only, so the look stays inactive after it.
  view.setInactiveShadowFlag(false);
  view.setInactiveShadowFlag(false, false);
  EXPECT_DOUBLE_EQ(view.imageLayer().shadowRadius(), 3);
  view.setInactiveShadowFlag(true, false);
  view.setInactiveShadowFlag(false, false);
  EXPECT_DOUBLE_EQ(view.imageLayer().shadowRadius(), 12);
  EXPECT_EQ(view.imageLayer().shadowOffset(), QPointF(0, 8));

  int closes = 0;
  QObject::connect(&view, &WLPreviewPanelView::closeRequested, [&] { ++closes; });
  press(view, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  press(view, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
  press(view, QEvent::MouseButtonPress, {50, 50}, Qt::MiddleButton, Qt::MiddleButton);
  QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&view, &wheel);
  EXPECT_EQ(closes, 4);
}

struct BackgroundRecorder final : WLBackgroundViewDelegate {
  std::vector<std::string> calls;
  void mouseUpInWLBackgroundView(WLBackgroundView&) override { calls.push_back("click"); }
  void rightMouseDownInWLBackgroundView(WLBackgroundView&) override { calls.push_back("right down"); }
  void rightMouseUpInWLBackgroundView(WLBackgroundView&) override { calls.push_back("right up"); }
  void performMouseGesture(const QString& g, double) override { calls.push_back("perform " + g.toStdString()); }
};

TEST_F(ListPreviewViews, TheBackgroundReportsClicksRightClicksAndGestures) {
  WLBackgroundView view(QRect(0, 0, 400, 300));
  BackgroundRecorder d;
  view.setDelegate(&d);
  view.gestures().enableMouseGesture = true;
  // A click that stays within 5 points, one that moves away (nothing), a right click.
  press(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  press(view, QEvent::MouseMove, {103, 102}, Qt::NoButton, Qt::LeftButton);
  press(view, QEvent::MouseButtonRelease, {103, 102}, Qt::LeftButton, Qt::NoButton);
  press(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
  press(view, QEvent::MouseMove, {106, 100}, Qt::NoButton, Qt::LeftButton);
  press(view, QEvent::MouseButtonRelease, {106, 100}, Qt::LeftButton, Qt::NoButton);
  press(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton, 1.0);
  press(view, QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, Qt::NoButton, 1.1);
  // A right drag downward is the gesture "D".
  press(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton, 2.0);
  press(view, QEvent::MouseMove, {100, 110}, Qt::NoButton, Qt::RightButton, 2.1);
  press(view, QEvent::MouseMove, {100, 130}, Qt::NoButton, Qt::RightButton, 2.2);
  press(view, QEvent::MouseButtonRelease, {100, 130}, Qt::RightButton, Qt::NoButton, 2.3);
  EXPECT_EQ(d.calls, (std::vector<std::string>{"click", "right down", "right up", "right down", "perform D"}));
}

}  // namespace
}  // namespace ui
