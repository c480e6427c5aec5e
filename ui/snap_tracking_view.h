// snap_tracking_view.h: the view over a neighbouring window that follows a dragged side: a tinted
// rounded rectangle with one or two edge strokes marking which of the neighbour's edges follows (a
// thin stroke for an edge that follows the dragged window's opposite side) and the neighbour's
// application icon beside the stroke. Drawn on the layer model; it only draws, its panel is sized
// and moved by the window snap. Main thread only.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <optional>

#include "ui/layer_view.h"

namespace ui {

class SnapTrackingView : public LayerView {
  Q_OBJECT

 public:
  // A neighbour not caught yet is shown at this alpha; a caught one at 1.
  static constexpr double kNoTrackingAlpha = 0.5;
  static constexpr double kIconOffset = 8.0;

  explicit SnapTrackingView(QWidget* parent = nullptr);

  // Edge codes: 1 left, 2 right, 3 top, 4 bottom; 5-8 two edges (left and right, right and left,
  // top and bottom, bottom and top: the second drawn with the other-side border); others none.
  int trackingEdge() const { return edge_; }
  void setTrackingEdge(int edge) { edge_ = edge; }
  bool trackingOtherSideFlag() const { return otherSide_; }
  void setTrackingOtherSideFlag(bool flag) { otherSide_ = flag; }
  bool isTracking() const { return tracking_; }
  void setIsTracking(bool tracking) { tracking_ = tracking; }
  double iconSize() const { return iconSize_; }
  void setIconSize(double size) { iconSize_ = size; }
  void setIconImage(const QImage& image);
  // The inset of the strokes from the corners (half the title bar less 4).
  void setStrokeInset(double inset) { inset_ = inset; }
  double strokeInset() const { return inset_; }
  void setScaleFactor(double scale) { scale_ = scale; }
  // Lays the strokes out for the edge code and the present size; call after changing them.
  void updateStroke();
  // Sizes, places, shows or hides the icon.
  void updateIconFrame();

  // The layout, in a y-up frame with the origin at the bottom left (points).
  struct Strokes {
    QRectF main;
    std::optional<QRectF> second;
    double mainBorder = 2, secondBorder = 2;
  };
  static Strokes strokeLayout(int edge, QSizeF size, double inset, bool otherSide);
  // Nothing: the icon is hidden.
  static std::optional<QRectF> iconLayout(int edge, QSizeF size, double inset, double iconSize, double scale);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QRectF toLayer(const QRectF& upFrame) const;

  int edge_ = 0;
  bool otherSide_ = false;
  bool tracking_ = false;
  double iconSize_ = 16;
  double inset_ = 12;
  double scale_ = 1;
};

}  // namespace ui
