// preview_view.h: DWPreviewPanelView, the content of the large preview the desktop-windows overlay
// shows of the selected window at the window's own place: the captured image with a soft shadow and
// a thin rim, outlined 6 points outside by an accent-coloured frame with four rounded corner marks.
// The panel is the window's rectangle grown by 28 points and moved 8 points down, so the image
// covers the window exactly and its shadow has room; cut at a display's edge, it is told where the
// picture stands in it, and the accent frame stays inside it. A click or a scroll on it asks for
// the close.
// Drawn with the layer model; rim updates asked for in one turn of the main queue are done once.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QImage>

#include "platform/geometry.h"
#include "ui/layer_view.h"

namespace desktop_windows {

class DWPreviewPanelView : public ui::LayerView {
  Q_OBJECT

 public:
  // The panel's rectangle (screen coordinates, origin bottom left) for a window's rectangle.
  static platform::Rect previewRectFromRect(const platform::Rect& window);
  // The corner mark's outline, in its own y-down square of `size`, for corner 1 (bottom left) to 4
  // (top left), with arc radius `arc` and margin `margin`.
  static QPainterPath cornerMarkPath(int corner, double size, double arc, double margin);

  explicit DWPreviewPanelView(QWidget* parent = nullptr);
  ~DWPreviewPanelView() override;

  // Borders and colours for the current appearance, then a deferred rim update.
  void updateAppearance();
  void updateRim();
  // The frame layer's rectangle in screen coordinates, for the view's panel at `panelFrame`.
  platform::Rect windowFrame(const platform::Rect& panelFrame) const;
  // What the view draws opaquely, in its own coordinates: the picture and its accent frame (the
  // picture alone for a full-screen window). Where nothing can be translucent the panel is shaped to it.
  QRectF opaqueShape() const;

  // Where the picture stands in the view (y down; it may reach past the view where the panel is
  // cut); until set, 28 points in from the sides, 20 from the top and 36 from the bottom.
  void setPictureFrame(const QRectF& picture);
  QRectF pictureFrame() const;

  void updatePreviewImage(const QImage& image, bool animate, bool noImage);
  void setPreviewImageOpacity(double opacity, bool animate);
  // The frame fades in 0.28 s, less when it is already part of the way.
  void setPreviewFrameOpacity(double opacity, bool animate);
  void resetPreviewImageAnimation();

  bool fadeOutFlag = false;  // kept for the preview's showing and closing steps
  std::int32_t windowNumber = 0;
  bool noImage() const { return noImage_; }
  bool windowFullscreen() const { return fullscreen_; }
  void setWindowFullscreen(bool fullscreen);
  platform::Size windowSize() const { return windowSize_; }
  void setWindowSize(const platform::Size& size);
  bool darkModeFlag() const { return dark_; }
  // The last frame fade's length in seconds (0 when none started).
  double lastFrameFadeDuration() const { return lastFade_; }

 signals:
  // A click or scroll on the preview: the panel is to close.
  void closeRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void layoutLayers();
  void queueRimUpdate();
  // The accent frame round the picture, kept inside the view.
  QRectF accentFrame() const;

  std::optional<QRectF> picture_;
  std::shared_ptr<ui::Layer> image_, rim_, frame_;
  std::shared_ptr<ui::Layer> corners_[4];
  bool dark_ = false, updateRimFlag_ = false, noImage_ = true, fullscreen_ = false;
  double scale_ = 1, lastFade_ = 0;
  platform::Size windowSize_;
  std::shared_ptr<DWPreviewPanelView*> alive_;
};

}  // namespace desktop_windows
