// list_preview_panel_view.h: WLPreviewPanelView, the content of the window list's large preview: the
// selected window's picture at the window's own place and size, with rounded corners scaled to the
// window's, a drop shadow that is large while the preview is the one the user looks at and small
// while it grows out of or shrinks back into the list, a thin dark rim and, in dark mode, a hairline
// border. The panel is the window's rectangle grown by 28 points and moved 8 points down, so the
// picture covers the window exactly. Any click or scroll on it asks for the preview to close.
// Drawn with the layer model; rim updates asked for in one turn of the main queue are done once.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include "platform/geometry.h"
#include "ui/layer_view.h"

namespace ui {

// What the window list's and the desktop-windows overlay's large previews share: the picture's
// hairline border (dark mode only, none for a full-screen window) and the dark rim round it, by the
// system's appearance and the screen's scale.
void applyPreviewLook(Layer& image, Layer& rim, bool dark, bool highContrast, double scale, bool fullscreen);
// The rim one border width round the picture, the corners scaled to the window's.
void layoutPreviewRim(Layer& image, Layer& rim, bool fullscreen, const platform::Size& windowSize);
// The panel's rectangle for a window's rectangle (both with a bottom-left origin): grown by 28
// points and moved 8 points down, so that the picture covers the window.
platform::Rect previewPanelRect(const platform::Rect& window);
// Where the large preview of a window stands: its panel (screen coordinates, bottom-left origin)
// and, in that panel (y down), the picture, which covers the window exactly.
struct PreviewPlacement {
  platform::Rect panel;
  QRectF picture;
};
// previewPanelRect's panel cut to the display (of `displays`, bottom-left origin) that shows most of
// the window; the picture stays over the window, so what of it is past that display's edges is cut
// too. A window on no display keeps the whole panel.
// A left half 640 x 800 at 0,0 of a 1280 x 800 display: the panel 0,0 668 x 800, the picture at 0,0.
PreviewPlacement previewPlacementOnDisplay(const platform::Rect& window, const std::vector<platform::Rect>& displays);
// The picture's frame in a panel of `panel` points (y down): the window's place in it.
QRectF previewImageFrame(const QSizeF& panel);
// Shows `image` in the picture layer: a substitute (`noImage`) fitted on the window background, a
// capture filling it; animated, the new image dissolves into the former one. Returns whether the
// picture is a substitute (always so without an image).
bool showPreviewImage(Layer& layer, const QImage& image, bool animate, bool noImage);

class WLPreviewPanelView : public LayerView {
  Q_OBJECT

 public:
  // The panel's rectangle for a window's rectangle (both with a bottom-left origin).
  static platform::Rect previewRectFromRect(const platform::Rect& window);
  // The window's rectangle for a panel's rectangle (the inverse).
  static platform::Rect windowRectFromPreviewRect(const platform::Rect& panel);

  explicit WLPreviewPanelView(QWidget* parent = nullptr);
  ~WLPreviewPanelView() override;

  void updatePreviewImage(const QImage& image, bool animate, bool noImage);
  // The small shadow and faint rim (inactive) or the large ones; nothing when already so. The plain
  // setter only stores the flag.
  void setInactiveShadowFlag(bool inactive, bool animate);
  void setInactiveShadowFlag(bool inactive) { inactiveShadow_ = inactive; }
  bool inactiveShadowFlag() const { return inactiveShadow_; }
  void setWindowFullscreen(bool fullscreen);
  bool windowFullscreen() const { return fullscreen_; }
  void setWindowSize(const platform::Size& size);
  platform::Size windowSize() const { return windowSize_; }
  bool noImage() const { return noImage_; }
  void resetPreviewImageAnimation();
  void updateRim();
  // Borders and colours for the current appearance, then a deferred rim update.
  void updateAppearance();

  bool fadeOutFlag = false;  // a preview being faded out or handed over; the list's code reads it

  // For tests and the list's look: the image layer, its corner radius and shadow.
  const Layer& imageLayer() const { return *image_; }
  const Layer& rimLayer() const { return *rim_; }

 signals:
  // A click or scroll on the preview: its panel is to close.
  void closeRequested();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void layoutLayers();
  void queueRimUpdate();

  std::shared_ptr<Layer> image_, rim_;
  bool dark_ = false, updateRimFlag_ = false, noImage_ = true, fullscreen_ = false, inactiveShadow_ = false;
  double scale_ = 1;
  platform::Size windowSize_;
  std::shared_ptr<WLPreviewPanelView*> alive_;
};

}  // namespace ui
