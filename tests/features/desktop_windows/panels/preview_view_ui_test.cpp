// The large preview of the selected window: the panel around the window, the image covering it, the
// accent frame and its corner marks, the corners scaled with the shown size, full screen, the frame
// fades and the close on a click or scroll. With ZENTILE_DW_RENDER_DUMP set it is written as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>

#include "core/system/system_version.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using desktop_windows::DWPreviewPanelView;
using platform::Rect;

class DWPreviewViewTest : public VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    const Rect panel = DWPreviewPanelView::previewRectFromRect(Rect(100, 100, 400, 300));
    view = std::make_unique<DWPreviewPanelView>();
    view->resize(int(panel.size.width), int(panel.size.height));
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 200, 60));
    view->updatePreviewImage(image, false, false);
    rt.drain();
  }
  void TearDown() override {
    view.reset();
    VirtualRuntimeTest::TearDown();
  }
  std::unique_ptr<DWPreviewPanelView> view;
};

TEST_F(DWPreviewViewTest, PanelImageAndFrameGeometry) {
  EXPECT_EQ(DWPreviewPanelView::previewRectFromRect(Rect(100, 100, 400, 300)), Rect(72, 64, 456, 356));
  // The frame's rectangle on screen: the window grown by 6.
  EXPECT_EQ(view->windowFrame(Rect(72, 64, 456, 356)), Rect(94, 94, 412, 312));
  EXPECT_EQ(view->rootLayer().find("previewImage")->frame(), QRectF(28, 20, 400, 300));
  EXPECT_EQ(view->rootLayer().find("previewFrame")->frame(), QRectF(22, 14, 412, 312));
  // Corner marks 20 points square 2 points inside the frame's inner edge (before macOS 11).
  EXPECT_EQ(view->rootLayer().find("corner1")->frame(), QRectF(8, 312 - 6 - 2 - 20, 20, 20));
  EXPECT_EQ(view->rootLayer().find("corner3")->frame(), QRectF(412 - 6 - 2 - 20, 8, 20, 20));

  const QImage image = ui::renderLayerTree(view->rootLayer(), 1);
  if (const char* dir = std::getenv("ZENTILE_DW_RENDER_DUMP")) {
    QImage backed(image.size(), QImage::Format_ARGB32_Premultiplied);
    backed.fill(QColor(210, 210, 215));
    QPainter(&backed).drawImage(0, 0, image);
    backed.save(QDir(dir).filePath("preview.png"));
  }
  // A corner mark lies over the image's top-left corner in the accent colour, not the image's.
  const QColor mark = image.pixelColor(22 + 8 + 3, 14 + 8 + 3);
  EXPECT_LT(mark.green(), 180);
  EXPECT_EQ(image.pixelColor(228, 170), QColor(40, 200, 60));  // the image in the middle
}

// A left half's preview, cut at the display's left, top and bottom: the picture where it is told,
// the accent frame and the opaque shape kept inside the panel, over the picture's edge there.
TEST_F(DWPreviewViewTest, APanelCutAtTheDisplaysEdgesKeepsItsFrameInside) {
  view->resize(668, 800);
  view->setPictureFrame(QRectF(0, 0, 640, 800));
  rt.drain();
  EXPECT_EQ(view->rootLayer().find("previewImage")->frame(), QRectF(0, 0, 640, 800));
  EXPECT_EQ(view->rootLayer().find("previewFrame")->frame(), QRectF(0, 0, 646, 800));
  EXPECT_EQ(view->opaqueShape(), QRectF(0, 0, 646, 800));
  view->setPictureFrame(QRectF(28, 0, 640, 800));  // the right half's, its panel at 612,0
  EXPECT_EQ(view->rootLayer().find("previewFrame")->frame(), QRectF(22, 0, 646, 800));
  EXPECT_EQ(view->windowFrame(Rect(612, 0, 668, 800)), Rect(634, 0, 646, 800));
}

TEST_F(DWPreviewViewTest, CornersFollowTheShownSizeAndFullScreen) {
  const double r = MyMethod::roundedCornerRadius();
  view->setWindowSize({800, 600});  // shown at half its size
  view->setWindowSize({800, 600});
  rt.drain();
  EXPECT_DOUBLE_EQ(view->rootLayer().find("previewImage")->cornerRadius(), r / 2);
  EXPECT_DOUBLE_EQ(view->rootLayer().find("previewRim")->cornerRadius(), r / 2 + 1);
  view->setWindowFullscreen(true);
  rt.drain();
  EXPECT_EQ(view->rootLayer().find("previewImage")->cornerRadius(), 0);
  EXPECT_EQ(view->rootLayer().find("previewRim")->cornerRadius(), 0);
  EXPECT_EQ(view->rootLayer().find("previewFrame")->borderWidth(), 0);
}

TEST_F(DWPreviewViewTest, NoImageAndFrameFades) {
  view->updatePreviewImage(QImage(), false, false);
  EXPECT_TRUE(view->noImage());
  EXPECT_EQ(view->rootLayer().find("previewImage")->backgroundColor(), QColor(Qt::transparent));
  EXPECT_EQ(view->rootLayer().find("previewImage")->gravity(), ui::ImageGravity::Resize);

  view->setPreviewFrameOpacity(1, true);  // already there: nothing starts
  EXPECT_EQ(view->lastFrameFadeDuration(), 0);
  view->setPreviewFrameOpacity(0, true);
  EXPECT_DOUBLE_EQ(view->lastFrameFadeDuration(), 0.28);
  view->setPreviewFrameOpacity(0.5, false);
  view->setPreviewFrameOpacity(0, true);
  EXPECT_LT(view->lastFrameFadeDuration(), 0.28);
  EXPECT_GT(view->lastFrameFadeDuration(), 0);
}

TEST_F(DWPreviewViewTest, ClickOrScrollClosesIt) {
  QSignalSpy closes(view.get(), &DWPreviewPanelView::closeRequested);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), button, button, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &press);
  }
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_EQ(closes.count(), 4);
}

}  // namespace
