// The window list's picture of the selected window: where a preview, a thumbnail or a blank of the
// window's proportions is shown and with which corners and filter; the magnified picture while the
// left button is held and the click that switches; thumbnails; and the picture as drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "core/system/system_version.h"
#include "ui/window_image_view.h"

namespace {

QImage filledWindowImage(int w, int h, QColor colour = QColor(200, 40, 40)) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(colour);
  return image;
}

class WindowImageViewTest : public testing::Test {
 protected:
  void SetUp() override {
    radius_ = MyMethod::roundedCornerRadius();
    MyMethod::setRoundedCornerRadius(10);
    view.resize(420, 320);
    view.blankSize = QSizeF(10, 10);  // the area is 400 x 300
    view.maximumSize = QSizeF(400, 300);
    view.initializeWindowImage(false, false);
  }
  void TearDown() override { MyMethod::setRoundedCornerRadius(radius_); }

  ui::WLWindowImageView view;
  double radius_ = 0;
};

TEST_F(WindowImageViewTest, PreviewThumbnailAndBlankAreFittedCentredAndRounded) {
  struct Case {
    const char* name;
    QSize image;  // none: no image
    QSizeF window;
    bool thumbnail, lanczos, noImage, fullscreen;
    QRectF frame;  // y up
    double radius;
    const char* filter;
  };
  const Case cases[] = {
      {"a small preview at its own size",
       {200, 100},
       {200, 100},
       false,
       true,
       false,
       false,
       {110, 110, 200, 100},
       10,
       "trilinear"},
      {"a large preview halved, with the high-quality filter",
       {800, 400},
       {800, 400},
       false,
       true,
       false,
       false,
       {10, 60, 400, 200},
       5,
       "lanczos"},
      {"the same without it", {800, 400}, {800, 400}, false, false, false, false, {10, 60, 400, 200}, 5, "trilinear"},
      {"a full-screen window has square corners",
       {800, 600},
       {800, 600},
       false,
       true,
       false,
       true,
       {10, 10, 400, 300},
       0,
       "lanczos"},
      {"a thumbnail at its size, corners scaled by the window",
       {100, 50},
       {400, 200},
       true,
       true,
       false,
       false,
       {160, 135, 100, 50},
       2.5,
       "trilinear"},
      {"a blank of the window's proportions never uses lanczos",
       {300, 300},
       {1000, 500},
       false,
       true,
       true,
       false,
       {10, 60, 400, 200},
       4,
       "trilinear"},
      {"the radius stays within half the shorter side",
       {300, 6},
       {300, 6},
       false,
       true,
       false,
       false,
       {60, 157, 300, 6},
       3,
       "trilinear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.initializeWindowImage(false, false);
    const QImage image = c.image.isEmpty() ? QImage() : filledWindowImage(c.image.width(), c.image.height());
    (c.thumbnail ? view.thumbnailImage : view.previewImage) = image;
    view.windowSize = c.window;
    view.windowFullscreen = c.fullscreen;
    view.updateWindowImage(c.thumbnail, false, c.lanczos, c.noImage);
    EXPECT_EQ(view.imageFrame(), c.frame);
    EXPECT_DOUBLE_EQ(view.imageCornerRadius(), c.radius);
    EXPECT_DOUBLE_EQ(view.rimCornerRadius(), c.radius > 0 ? c.radius + 1 : 0);
    EXPECT_EQ(view.minificationFilter(), c.filter);
    if (!c.thumbnail) {
      EXPECT_EQ(view.windowImageRect(c.window), c.frame);
    }
  }

  // An image under a point on a side counts as none: the frame takes the fitted size, no contents.
  view.previewImage = filledWindowImage(1, 1);
  view.previewImage.setDevicePixelRatio(2);
  view.windowSize = QSizeF(0.5, 0.5);
  view.updateWindowImage(false, false, true, false);
  EXPECT_TRUE(view.shownImage().isNull());
  EXPECT_EQ(view.imageFrame().size(), QSizeF(0.5, 0.5));
}

TEST_F(WindowImageViewTest, APressMagnifiesByFivePercentAndAReleaseInsideSwitches) {
  struct Recorder : ui::WLWindowImageViewDelegate {
    int executed = 0, rightUps = 0;
    QPointF draggedOut;
    void executeWindowList() override { ++executed; }
    void rightMouseUpInWLWindowImageView(ui::WLWindowImageView&) override { ++rightUps; }
    void mouseDraggedInWLWindowImageView(ui::WLWindowImageView&, QPointF p, double) override { draggedOut = p; }
  } recorder;
  view.setDelegate(&recorder);
  view.previewImage = filledWindowImage(200, 100);
  view.windowSize = QSizeF(200, 100);
  view.updateWindowImage(false, false, true, false);
  const QRectF plain = view.imageFrame();

  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, view.mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &e);
  };
  send(QEvent::MouseButtonPress, {210, 160}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(view.magnifyFlag());
  EXPECT_EQ(view.imageFrame(), QRectF(100, 105, 220, 110)) << "10 % larger, centred";
  EXPECT_EQ(view.windowImageRect(QSizeF(200, 100)), view.imageFrame());
  view.magnifyWindowImage(true);  // again: nothing changes
  EXPECT_EQ(view.imageFrame(), QRectF(100, 105, 220, 110));
  send(QEvent::MouseButtonRelease, {211, 161}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(recorder.executed, 1);

  // A drag of five points disarms the press; outside the view it is reported, and the release
  // switches to nothing.
  view.magnifyWindowImage(false);
  EXPECT_EQ(view.imageFrame(), plain);
  send(QEvent::MouseButtonPress, {210, 160}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, {216, 160}, Qt::NoButton, Qt::LeftButton);
  EXPECT_FALSE(view.magnifyFlag());
  EXPECT_TRUE(recorder.draggedOut.isNull()) << "inside the view nothing is reported";
  send(QEvent::MouseMove, {500, 300}, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(recorder.draggedOut, QPointF(500, 20)) << "in the view's y-up coordinates";
  send(QEvent::MouseButtonRelease, {210, 160}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(recorder.executed, 1);

  // A right click is reported and takes the magnification away.
  view.magnifyWindowImage(true);
  send(QEvent::MouseButtonPress, {210, 160}, Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(view.magnifyFlag());
  send(QEvent::MouseButtonRelease, {210, 160}, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(recorder.rightUps, 1);
  view.setDelegate(nullptr);
}

TEST_F(WindowImageViewTest, ThumbnailsAreReducedOnlyPastTheMaximumSize) {
  const QImage big = filledWindowImage(1000, 600);
  struct Case {
    QSizeF window;
    std::optional<double> resolution;
    QSize pixels;  // empty: the input itself
  };
  const Case cases[] = {
      {{400, 300}, std::nullopt, {}},                                           // equal to the maximum on both sides
      {{400, 200}, std::nullopt, {}},                                           // equal on one, within on the other
      {{1000, 600}, std::nullopt, {400, 240}}, {{1000, 600}, 2.0, {800, 480}},  // drawn for the screen's resolution
      {{401, 100}, std::nullopt, {400, 100}},                                   // rounded up to whole points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window.width() << "x" << c.window.height());
    const QImage t = ui::makeWindowImageThumbnail(big, c.window, QSizeF(400, 300), c.resolution);
    if (c.pixels.isEmpty()) {
      EXPECT_EQ(t.cacheKey(), big.cacheKey());
      continue;
    }
    EXPECT_EQ(t.size(), c.pixels);
    EXPECT_EQ(t.deviceIndependentSize(), QSizeF(c.pixels) / c.resolution.value_or(1.0));
  }
}

TEST_F(WindowImageViewTest, ThePictureShowsOverItsShadowAndTheBlankInTheWindowColour) {
  const auto render = [&] {
    QImage out(view.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    view.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    if (!qEnvironmentVariableIsEmpty("ZENTILE_WINDOW_IMAGE_PNG"))
      out.save(qEnvironmentVariable("ZENTILE_WINDOW_IMAGE_PNG"));
    return out;
  };
  view.previewImage = filledWindowImage(800, 400);
  view.windowSize = QSizeF(800, 400);
  view.updateWindowImage(false, false, true, false);
  QImage shown = render();
  EXPECT_EQ(shown.pixelColor(210, 160), QColor(200, 40, 40)) << "the window's own pixels";
  EXPECT_EQ(shown.pixelColor(210, 5), QColor(Qt::white)) << "nothing above the picture";
  EXPECT_LT(shown.pixelColor(210, 262).lightness(), 250) << "the soft shadow beneath";
  EXPECT_GT(shown.pixelColor(10, 60).lightness(), 200) << "a rounded corner lets the backing through";

  view.previewImage = QImage();
  view.updateWindowImage(false, false, true, true);
  shown = render();
  const QColor blank = view.placeholderColor();
  EXPECT_NEAR(shown.pixelColor(210, 160).red(), blank.red(), 2);
  EXPECT_NEAR(shown.pixelColor(210, 160).blue(), blank.blue(), 2);

  // Hidden, nothing of it shows.
  view.showHideWindowImage(false);
  EXPECT_TRUE(view.windowImageIsHidden());
  EXPECT_EQ(render().pixelColor(210, 160), QColor(Qt::white));
}

}  // namespace
