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

// The large preview over its window, cut to the display that shows most of it (bottom-left origin;
// the picture in the panel y down). One display 1280 x 800 at the origin; two: the same and one
// 1920 x 1080 to its right whose top is 120 lower.
TEST(ListPreviewPanelOnDisplay, ThePictureStaysOverItsWindowAndOnlyWhatIsPastTheDisplayIsCut) {
  const std::vector<Rect> one{Rect(0, 0, 1280, 800)}, two{Rect(0, 0, 1280, 800), Rect(1280, -400, 1920, 1080)};
  struct Case {
    const char* what;
    const std::vector<Rect>* displays;
    Rect window, panel;
    QRectF picture;
  };
  const Case cases[] = {
      {"wholly on the display: grown by 28, lowered by 8", &one, Rect(100, 100, 400, 300), Rect(72, 64, 456, 356),
       QRectF(28, 20, 400, 300)},
      {"left half", &one, Rect(0, 0, 640, 800), Rect(0, 0, 668, 800), QRectF(0, 0, 640, 800)},
      {"right half", &one, Rect(640, 0, 640, 800), Rect(612, 0, 668, 800), QRectF(28, 0, 640, 800)},
      {"top-left quarter", &one, Rect(0, 400, 640, 400), Rect(0, 364, 668, 436), QRectF(0, 0, 640, 400)},
      {"bottom-right quarter", &one, Rect(640, 0, 640, 400), Rect(612, 0, 668, 420), QRectF(28, 20, 640, 400)},
      {"maximised", &one, Rect(0, 0, 1280, 800), Rect(0, 0, 1280, 800), QRectF(0, 0, 1280, 800)},
      {"half past the left edge: what is past it is cut", &one, Rect(-200, 100, 400, 300), Rect(0, 64, 228, 356),
       QRectF(-200, 20, 400, 300)},
      {"larger than the display", &one, Rect(-160, -100, 1600, 1000), Rect(0, 0, 1280, 800),
       QRectF(-160, -100, 1600, 1000)},
      {"on no display: whole", &one, Rect(-900, 100, 400, 300), Rect(-928, 64, 456, 356), QRectF(28, 20, 400, 300)},
      {"left half of the lower display: nothing above its top", &two, Rect(1280, -400, 960, 1080),
       Rect(1280, -400, 988, 1080), QRectF(0, 0, 960, 1080)},
      {"right half of the first: nothing on the second", &two, Rect(640, 0, 640, 800), Rect(612, 0, 668, 800),
       QRectF(28, 0, 640, 800)},
      {"across both, mostly the second", &two, Rect(1200, 100, 400, 300), Rect(1280, 64, 348, 356),
       QRectF(-80, 20, 400, 300)},
      {"maximised on the second", &two, Rect(1280, -400, 1920, 1080), Rect(1280, -400, 1920, 1080),
       QRectF(0, 0, 1920, 1080)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PreviewPlacement got = previewPlacementOnDisplay(c.window, *c.displays);
    EXPECT_EQ(got.panel, c.panel);
    EXPECT_EQ(got.picture, c.picture);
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
