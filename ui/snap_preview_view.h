// snap_preview_view.h: the snap preview: a rounded, tinted rectangle showing where a dragged window
// will land, with four edge strokes for the edges that meet neighbouring windows (the fit mask), a
// label (the operation's title beside a badge telling whether the window can be resized) and the
// split-assist icon, which glides on its own straight path from its last place to the new target
// while the panel moves. Drawn on the layer model, so the settings application can show the same look.
// Where nothing can be translucent (no compositing manager), the view draws only an opaque outline
// band and tells its panel the region to shape itself to, so what lies beneath stays visible.
// Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QString>

#include "platform/geometry.h"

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
  bool isResizable() const { return resizable_; }
  void setResizable(bool resizable);

  // The split-assist icon (screen coordinates, y up): 124 x 100 points.
  static constexpr double kAssistIconWidth = 124, kAssistIconHeight = 100;
  int assistType() const { return assistType_; }
  // Sets the assist type (0 none, 1-6 as the snap announces it); remembers the one before.
  void setAssistType(int type);
  // The target frame and the margin rectangle it lies in (screen coordinates): where the icon
  // glides to; from where it is now when `animate` and an icon showed before, else it shows there.
  void setEndRect(const platform::Rect& end, const platform::Rect& marginRect, bool animate);
  // Places the icon `progress` (0-1) along its glide; `panelFrame` is the panel's frame now.
  void updateAssistIconFrame(double progress, const platform::Rect& panelFrame);
  platform::Rect assistRect() const { return assistRect_; }
  platform::Rect assistEndRect() const { return assistEndRect_; }
  // Where the icon goes for a target: the glide's end for `type` (unchanged for other types).
  static platform::Rect assistEndRectFor(int type, const platform::Rect& end, const platform::Rect& marginRect,
                                         const platform::Rect& previous);
  // The drawn icons: the assist types 1-6 and the resizable badges, templates in one colour.
  static QImage assistIcon(int type, const QColor& colour, int scale = 2);
  static QImage resizableBadge(bool resizable, const QColor& colour, int scale = 2);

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
  bool resizable_ = true;
  int assistType_ = 0, beforeAssistType_ = 0;
  platform::Rect assistRect_{0, 0, kAssistIconWidth, kAssistIconHeight};
  platform::Rect assistStartRect_{0, 0, kAssistIconWidth, kAssistIconHeight};
  platform::Rect assistEndRect_{0, 0, kAssistIconWidth, kAssistIconHeight};
  bool outlineOnly_ = false;
  bool dark_ = false;
};

}  // namespace ui
