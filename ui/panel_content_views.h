// panel_content_views.h: two content views for panels. MyBlurPanelView gives its panel a dimmed or
// blurred background (the window list's and the desktop windows' backgrounds derive from it);
// MyPopoverView is the flipped content view of popovers that draws in the plain light or dark look.
#pragma once

#include <QWidget>

namespace ui {

class MyBlurPanelView : public QWidget {
  Q_OBJECT

 public:
  explicit MyBlurPanelView(const QRect& frame = QRect(), QWidget* parent = nullptr);

  // Applies a black background at `alpha` (held to 0-1) and a window-server blur of `blurRadius`
  // (negative as 0) to the view's window; nothing when both equal the values last applied. With
  // alpha 0 and a blur the background is black at 10/255, so the blurred area still takes clicks.
  void updateBackgroundAlpha(double alpha, int blurRadius);

  // The values last applied; plain accessors that only store or return.
  double backgroundAlpha() const { return backgroundAlpha_; }
  void setBackgroundAlpha(double alpha) { backgroundAlpha_ = alpha; }
  int backgroundBlurRadius() const { return backgroundBlurRadius_; }
  void setBackgroundBlurRadius(int radius) { backgroundBlurRadius_ = radius; }

 private:
  double backgroundAlpha_ = -1.0;
  int backgroundBlurRadius_ = 0;
};

class MyPopoverView : public QWidget {
  Q_OBJECT

 public:
  explicit MyPopoverView(QWidget* parent = nullptr);

  // Origin top left, y down.
  bool isFlipped() const { return true; }
  // "NSAppearanceNameDarkAqua" or "NSAppearanceNameAqua" from the system's appearance (always the
  // light one on macOS 10.13), rather than a popover's vibrant look.
  QString effectiveAppearance() const;
  // Takes the palette of the effective appearance (at creation and when the appearance changes).
  void updateAppearance();

 protected:
  void changeEvent(QEvent* event) override;
};

}  // namespace ui
