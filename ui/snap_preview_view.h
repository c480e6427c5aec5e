// snap_preview_view.h: the snap preview: a rounded, tinted rectangle showing where a dragged window
// will land, with four edge strokes for the edges that meet neighbouring windows (the fit mask) and
// an optional label. Drawn on the layer model, so the settings application can show the same look.
// Where nothing can be translucent (no compositing manager), the view draws only an opaque outline
// band and tells its panel the region to shape itself to, so what lies beneath stays visible.
// Main thread only.
#pragma once

#include <QColor>
#include <QRegion>
#include <QString>

#include "ui/layer_view.h"

namespace ui {

class SnapPreviewView : public LayerView {
  Q_OBJECT

 public:
  // Fit-mask bits: a low bit draws that edge's stroke fully, else its high bit at a quarter.
  static constexpr int kFitTop = 0x01, kFitLeft = 0x02, kFitRight = 0x04, kFitBottom = 0x08;
  // The outline band kept by a shaped panel, in points.
  static constexpr int kOutlineBand = 6;

  explicit SnapPreviewView(QWidget* parent = nullptr);

  // Tint code: 1 blue (moves), 2 green (keeping proportions), 3 teal, anything else neutral.
  int type() const { return type_; }
  void setType(int type, bool animate);
  int fitMask() const { return fitMask_; }
  void setFitMask(int mask, bool animate);
  const QString& label() const { return label_; }
  void setLabel(const QString& text);
  bool outlineOnly() const { return outlineOnly_; }
  void setOutlineOnly(bool outlineOnly);
  void setDarkAppearance(bool dark);

  // The fill and edge colours of a tint code.
  static QColor fillColor(int type, bool dark, bool outlineOnly);
  static QColor edgeColor(int type, bool dark);
  // The region an outline-only panel of that size keeps: a band along the rounded edges.
  static QRegion outlineRegion(const QSize& size);
  // A stroke's opacity for one edge's two bits of the mask.
  static double strokeOpacity(int mask, int fullBit, int quarterBit);

 protected:
  void updateLayers() override;

 private:
  void applyLook(bool animate);

  int type_ = 0;
  int fitMask_ = 0;
  QString label_;
  bool outlineOnly_ = false;
  bool dark_ = false;
};

}  // namespace ui
