// previous_window_view.h: PreviousWindowView, the content of the previous-window tooltip: the window
// thumbnail in a thin rounded frame inside a margin, the application icon over one bottom corner and,
// when titles are on, the title in a strip under the thumbnail. The static functions are the sizing
// rules the owning feature applies before it sizes the tooltip panel; the view lays its layers out by
// the same rules. Geometry never animates; only a refreshed image given with `animate` dissolves into
// the former one (on the runtime's timers). Main thread only.
#pragma once

#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QString>

#include "ui/layer_view.h"

namespace ui {

class PreviousWindowView : public LayerView {
  Q_OBJECT

 public:
  // The margin around the image area: 6 points on current systems (5 before macOS 11).
  static double imageMargin();

  explicit PreviousWindowView(QWidget* parent = nullptr);

  // Icon placement: 0 left, 1 right, 2 centred (anything else like 0).
  int cornerType() const { return cornerType_; }
  void setCornerType(int type) { cornerType_ = type; }
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double scale) { scaleFactor_ = scale; }
  bool appIconCeilFlag() const { return appIconCeilFlag_; }
  void setAppIconCeilFlag(bool ceil) { appIconCeilFlag_ = ceil; }
  double fontSize() const { return fontSize_; }
  double titleHeight() const { return titleHeight_; }
  // Stores both and creates, places or removes the title strip (nothing when both are unchanged).
  void setFontSize(double fontSize, double titleHeight);
  bool hasTitle() const { return title_ != nullptr; }

  // Lays out and fills the tooltip for one window; a zero thumbnail size fills the image area.
  void initialize(QSizeF thumbnailSize, const QRectF& windowRect, const QImage& image, bool noImage, const QImage& icon,
                  const QString& title);
  void updateThumbnailSize(QSizeF thumbnailSize, const QRectF& windowRect);
  // Animated (a refresh of the same window while the tooltip stays open), the new image dissolves
  // into the former one over 0.25 s.
  void updateImage(const QImage& image, bool noImage, bool animate = false);
  void updateIcon(const QImage& icon);
  void updateTitle(const QString& title);
  void resetImageAndIcon();
  bool hasIconLayer() const { return icon_ != nullptr; }

  // Layout rules, in the view's coordinates (y down).
  QRectF imageRect(QSizeF thumbnailSize) const;
  double cornerRadius(const QRectF& imageRect, const QRectF& windowRect) const;
  QRectF iconRectForSize(QSizeF iconSize) const;
  // What the view draws, for a panel cut to it where nothing composites the screen (its see-through
  // margin would show black): the picture within its frame line, the icon's own pixels and the
  // title strip.
  QRegion drawnRegion(QSizeF thumbnailSize) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyGeometry(QSizeF thumbnailSize, const QRectF& windowRect);
  // The title strip keeps its distance to the bottom and the sides when the view's size changes
  // (the owner sets the title before it sizes the panel).
  void placeTitle();
  void makeIconLayer();
  void setIconContents(const QImage& icon);

  std::shared_ptr<Layer> image_, frame_, icon_, title_;
  QImage source_;
  bool noImage_ = false;
  int cornerType_ = 0;
  double scaleFactor_ = 1.0;
  bool appIconCeilFlag_ = false;
  double fontSize_ = 0, titleHeight_ = 0;
};

}  // namespace ui
