#include "ui/snap_preview_view.h"

#include <QPainterPath>

namespace ui {

namespace {

constexpr double kPreviewCornerRadius = 10;
constexpr double kStrokeThickness = 4;
constexpr double kStrokeInset = 12;  // from the corners, as the title bar's height sets it
constexpr double kLookDuration = 0.15;

const char* const kStrokeNames[4] = {"topStroke", "leftStroke", "rightStroke", "bottomStroke"};

}  // namespace

SnapPreviewView::SnapPreviewView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Layer& root = rootLayer();
  root.setCornerRadius(kPreviewCornerRadius);
  for (const char* name : kStrokeNames) {
    auto stroke = Layer::make(LayerKind::Plain, name);
    stroke->setCornerRadius(2);
    stroke->setOpacity(0);
    root.addSublayer(stroke);
  }
  auto text = Layer::make(LayerKind::Text, "label");
  text->setAlignment(Qt::AlignCenter);
  QFont font = text->font();
  font.setBold(true);
  text->setFont(font);
  root.addSublayer(text);
  applyLook(false);
}

QColor SnapPreviewView::edgeColor(int type, bool dark) {
  switch (type) {
    case 1: return dark ? QColor(20, 142, 255) : QColor(0, 112, 245);
    case 2: return dark ? QColor(60, 225, 85) : QColor(30, 195, 55);
    case 3: return dark ? QColor(90, 205, 250) : QColor(65, 175, 220);
    default: return dark ? QColor(200, 200, 205) : QColor(90, 90, 100);
  }
}

QColor SnapPreviewView::fillColor(int type, bool dark, bool outlineOnly) {
  // Without translucency the band is drawn opaque; otherwise a light tint lets the desktop show.
  QColor c = edgeColor(type, dark);
  if (outlineOnly) return c;
  if (type < 1 || type > 3) return dark ? QColor(60, 60, 66, 110) : QColor(235, 235, 240, 110);
  c.setAlphaF(0.2f);
  return c;
}

double SnapPreviewView::strokeOpacity(int mask, int fullBit, int quarterBit) {
  if (mask & fullBit) return 1.0;
  if (mask & quarterBit) return 0.25;
  return 0;
}

QRegion SnapPreviewView::outlineRegion(const QSize& size) {
  if (size.width() <= 0 || size.height() <= 0) return QRegion();
  const QRect outer(QPoint(0, 0), size);
  const QRect inner = outer.adjusted(kOutlineBand, kOutlineBand, -kOutlineBand, -kOutlineBand);
  if (inner.width() <= 0 || inner.height() <= 0) return QRegion(outer);
  return QRegion(outer).subtracted(QRegion(inner));
}

void SnapPreviewView::setType(int type, bool animate) {
  if (type == type_) return;
  type_ = type;
  applyLook(animate);
}

void SnapPreviewView::setFitMask(int mask, bool animate) {
  if (mask == fitMask_) return;
  fitMask_ = mask;
  applyLook(animate);
}

void SnapPreviewView::setLabel(const QString& text) {
  if (text == label_) return;
  label_ = text;
  if (Layer* l = rootLayer().find("label")) l->setText(text);
}

void SnapPreviewView::setOutlineOnly(bool outlineOnly) {
  if (outlineOnly == outlineOnly_) return;
  outlineOnly_ = outlineOnly;
  applyLook(false);
}

void SnapPreviewView::setDarkAppearance(bool dark) {
  if (dark == dark_) return;
  dark_ = dark;
  applyLook(false);
}

void SnapPreviewView::applyLook(bool animate) {
  Layer& root = rootLayer();
  const QColor fill = fillColor(type_, dark_, outlineOnly_);
  const QColor edge = edgeColor(type_, dark_);
  if (animate && root.backgroundColor().isValid() && root.backgroundColor() != fill) {
    LayerAnimation a;
    a.property = LayerAnimation::Property::BackgroundColor;
    a.fromColor = root.presentationBackgroundColor();
    a.toColor = fill;
    a.duration = kLookDuration;
    root.addAnimation("tint", a);
  }
  root.setBackgroundColor(fill);
  root.setBorder(edge, outlineOnly_ ? 0 : 1);
  // A shaped panel keeps square corners: outside a rounded corner nothing could be see-through.
  root.setCornerRadius(outlineOnly_ ? 0 : kPreviewCornerRadius);
  const int bits[4][2] = {{kFitTop, 0x10}, {kFitLeft, 0x20}, {kFitRight, 0x40}, {kFitBottom, 0x80}};
  for (int i = 0; i < 4; ++i) {
    Layer* stroke = root.find(kStrokeNames[i]);
    if (!stroke) continue;
    // The strokes stand out against the tint: white over an opaque band, the edge colour otherwise.
    stroke->setBackgroundColor(outlineOnly_ ? QColor(255, 255, 255) : edge);
    const double to = strokeOpacity(fitMask_, bits[i][0], bits[i][1]);
    if (animate && stroke->presentationOpacity() != to) {
      LayerAnimation a;
      a.property = LayerAnimation::Property::Opacity;
      a.fromValue = stroke->presentationOpacity();
      a.toValue = to;
      a.duration = kLookDuration;
      stroke->addAnimation("fit", a);
    }
    stroke->setOpacity(to);
  }
  if (Layer* l = root.find("label")) {
    l->setTextColor(dark_ ? QColor(255, 255, 255) : QColor(0, 0, 0));
    l->setHidden(outlineOnly_);
  }
}

void SnapPreviewView::updateLayers() {
  Layer& root = rootLayer();
  const QRectF b = root.bounds();
  const double w = b.width(), h = b.height();
  const double t = kStrokeThickness;
  const double along = kStrokeInset;
  const QRectF frames[4] = {
      QRectF(along, 0, std::max(0.0, w - 2 * along), t), QRectF(0, along, t, std::max(0.0, h - 2 * along)),
      QRectF(w - t, along, t, std::max(0.0, h - 2 * along)), QRectF(along, h - t, std::max(0.0, w - 2 * along), t)};
  for (int i = 0; i < 4; ++i) {
    if (Layer* stroke = root.find(kStrokeNames[i])) stroke->setFrame(frames[i]);
  }
  if (Layer* l = root.find("label")) l->setFrame(b.adjusted(20, 20, -20, -20));
}

}  // namespace ui
