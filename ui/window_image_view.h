// window_image_view.h: WLWindowImageView, the selected window's picture in the window list's detail
// area. Built from layers: a container that can hide the whole picture, a frame with the window's
// rounded corners (scaled to the shown size), its soft shadow and, in dark mode, a hairline border,
// the image inside it, and a thin dark rim just outside. It shows the full preview (fitted into the
// view less its blank margin, scaled down with the high-quality filter when asked), a thumbnail at
// its own size, or a placeholder of the window's proportions in the window background colour. A left
// press on it (or on the list) grows the picture by 5 % on every side until the release. It makes
// the thumbnails too (any thread), and reports clicks, Control-clicks, right clicks, drags out of it
// and right-button gestures to its delegate. Free of the list's controller, so the settings
// application's preview can use it. Main thread only, except makeThumbnail.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "core/system/system_version_codes.h"
#include "ui/layer_view.h"
#include "ui/list_collection_view.h"
#include "ui/mouse_gesture_recognizer.h"

class QMouseEvent;

namespace ui {

class WLWindowImageView;

class WLWindowImageViewDelegate : public MouseGestureDelegate {
 public:
  // A left drag that started on the view is now outside it (view coordinates, y up; event time).
  virtual void mouseDraggedInWLWindowImageView(WLWindowImageView& view, QPointF location, double timestamp) {
    (void)view, (void)location, (void)timestamp;
  }
  virtual void executeWindowList() {}
  // Control-click.
  virtual void showWindowListPopupMenuInView(WLWindowImageView& view, QPointF location) { (void)view, (void)location; }
  virtual void rightMouseDownInWLWindowImageView(WLWindowImageView& view) { (void)view; }
  // A right click released with no button left pressed.
  virtual void rightMouseUpInWLWindowImageView(WLWindowImageView& view) { (void)view; }
};

// ---- the picture's geometry, pure (sizes in points, rectangles y up)

// The size a picture of size `s` is shown at in `area`: itself when it fits, else scaled down to fit
// and rounded up to whole points; `ratio` gets the reduction (1 when it fits).
QSizeF fitWindowImageSize(QSizeF s, QSizeF area, double* ratio = nullptr);
// The magnified size: each side grows by twice the whole number nearest 5 % of it.
QSizeF magnifiedWindowImageSize(QSizeF d);
// The frame of a picture of size `d` centred in `area` (origin y up: x floored, y ceiled).
QRectF centredWindowImageFrame(const QRectF& area, QSizeF d);
// The thumbnail of `image` for a window of size `windowSize`: the image itself when the window fits
// in `maximumSize`, else drawn anew at the reduced size (whole points), at `resolution` pixels a
// point when given. Any thread.
QImage makeWindowImageThumbnail(const QImage& image, QSizeF windowSize, QSizeF maximumSize,
                                std::optional<double> resolution);

class WLWindowImageView : public LayerView, public WLWindowImageMagnifier {
  Q_OBJECT

 public:
  // The two minification filters the picture is drawn with.
  static constexpr const char* kFilterLanczos = "lanczos";
  static constexpr const char* kFilterTrilinear = "trilinear";

  explicit WLWindowImageView(std::int32_t systemVersion = MyMethod::kSystemVersion13, QWidget* parent = nullptr);
  ~WLWindowImageView() override;

  WLWindowImageViewDelegate* delegate() const { return delegate_; }
  void setDelegate(WLWindowImageViewDelegate* delegate);

  QImage previewImage;
  QImage thumbnailImage;
  std::optional<double> screenResolution;  // pixels a point for thumbnails; none: plain drawing
  QSizeF windowSize;                       // the window's own size
  QSizeF maximumSize;                      // largest size of a thumbnail
  QSizeF blankSize;                        // margin kept free: width left and right, height top and bottom
  bool windowFullscreen = false;           // square corners
  double scaleFactor = 1;

  // Prepares for the look (the system's dark and contrast flags, or the given ones) and the scale;
  // empties the picture.
  void initializeWindowImage();
  void initializeWindowImage(bool dark, bool highContrast);
  // Empties the picture and forgets the images and sizes.
  void resetWindowImage();
  void resetWindowImageAnimation();
  // Forgets the pointer and gesture state.
  void resetMouseGesture();
  MouseGestureRecognizer& gestures() { return gestures_; }

  // Shows the thumbnail (`thumbnail`) or the preview; `lanczos` asks for the high-quality filter
  // when the preview is scaled down; `noImage` shows the placeholder of the window's proportions.
  void updateWindowImage(bool thumbnail, bool animate, bool lanczos, bool noImage);
  // Where a preview of size `s` is shown (y up); the current frame for a size that is not positive.
  QRectF windowImageRect(QSizeF s) const;
  bool magnifyFlag() const override { return magnifyFlag_; }
  void setMagnifyFlag(bool on) { magnifyFlag_ = on; }
  void magnifyWindowImage(bool magnify) override;
  QImage windowImageThumbnail(const QImage& image, QSizeF windowRectSize) const;
  void showHideWindowImage(bool show);
  bool windowImageIsHidden() const;

  // ---- what shows, for tests and the preview
  QRectF imageFrame() const;  // the frame layer's frame, y up
  QSizeF windowImageSize() const { return windowImageSize_; }
  const std::string& minificationFilter() const { return filter_; }
  double imageCornerRadius() const;
  double rimCornerRadius() const;
  double rimWidth() const;
  QColor rimColor() const;
  const QImage& shownImage() const;
  QColor placeholderColor() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  QRectF area() const;  // y up
  QRectF toLayer(const QRectF& upFrame) const;
  QRectF fromLayer(const QRectF& downFrame) const;
  void setFilter(const char* filter);
  void placeFrame(const QRectF& frame, double radius);
  QImage imageForFilter(const QImage& image, QSizeF shown) const;

  std::int32_t systemVersion_;
  WLWindowImageViewDelegate* delegate_ = nullptr;
  MouseGestureRecognizer gestures_;
  std::shared_ptr<Layer> shadow_, frame_, image_, rim_;
  QSizeF windowImageSize_;
  bool magnifyFlag_ = false;
  std::string filter_ = kFilterLanczos;
  QImage source_;  // the image last given, before any reduction for the filter
  // The left press.
  QPointF mouseDownPoint_;
  bool mouseDownFlag_ = false;
};

}  // namespace ui
