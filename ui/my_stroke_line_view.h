// my_stroke_line_view.h: MyStrokeLineView, one rounded rectangle, filled or outlined, in a colour with
// an extra alpha factor. The window-operation overlays stack these for their frames and separators
// and give them a new colour when the system colours change. The setters only store; the owner asks
// for a redraw (update()) after changing them, and the shape is rebuilt when the view draws.
#pragma once

#include <QColor>

#include "ui/layer_view.h"

namespace ui {

class MyStrokeLineView : public LayerView {
  Q_OBJECT

 public:
  explicit MyStrokeLineView(const QRect& frame = QRect(), QWidget* parent = nullptr);

  // Black, alpha factor 1.0, radius 0, border width 0 (a filled rectangle).
  void initialize();

  QColor strokeColor() const { return strokeColor_; }
  void setStrokeColor(const QColor& color) { strokeColor_ = color; }
  // Multiplies the colour's own alpha when below 1; 0 or less draws nothing.
  double strokeAlpha() const { return strokeAlpha_; }
  void setStrokeAlpha(double alpha) { strokeAlpha_ = alpha; }
  // Corner radius of the outer edge.
  double strokeRadius() const { return strokeRadius_; }
  void setStrokeRadius(double radius) { strokeRadius_ = radius; }
  // 0 or less: a filled rectangle; above 0: an outline inset by half this width.
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double width) { borderWidth_ = width; }

  // The shape as it will be drawn: hidden when nothing is drawn.
  const Layer& shapeLayer() const { return *shape_; }
  // Rebuilds the shape from the properties (done before every paint).
  void display() { updateLayers(); }

 protected:
  void updateLayers() override;

 private:
  QColor strokeColor_;
  double strokeAlpha_ = 1;
  double strokeRadius_ = 0;
  double borderWidth_ = 0;
  std::shared_ptr<Layer> shape_;
};

}  // namespace ui
