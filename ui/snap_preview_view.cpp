#include "ui/snap_preview_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace ui {

namespace {

constexpr double kPreviewCornerRadius = 10;
constexpr double kStrokeThickness = 4;
constexpr double kStrokeInset = 12;  // from the corners, as the title bar's height sets it
constexpr double kLookDuration = 0.15;
constexpr double kLabelBlank = 20;      // the title bar's height less 8
constexpr double kTitleBarHeight = 28;  // where the assist icon sits from a target's edge

const char* const kStrokeNames[4] = {"topStroke", "leftStroke", "rightStroke", "bottomStroke"};

}  // namespace

SnapPreviewView::SnapPreviewView(QWidget* parent) : LayerView(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  Layer& root = rootLayer();
  root.setCornerRadius(kPreviewCornerRadius);
  // The assist icon lies beneath everything else.
  auto assist = Layer::make(LayerKind::Image, "assistIcon");
  assist->setGravity(ImageGravity::Center);
  assist->setHidden(true);
  root.addSublayer(assist);
  for (const char* name : kStrokeNames) {
    auto stroke = Layer::make(LayerKind::Plain, name);
    stroke->setCornerRadius(2);
    stroke->setOpacity(0);
    root.addSublayer(stroke);
  }
  // The label: a badge at its top left and the title beside it, wrapped.
  auto box = Layer::make(LayerKind::Plain, "labelBox");
  auto badge = Layer::make(LayerKind::Image, "badge");
  badge->setGravity(ImageGravity::Center);
  badge->setFrame(QRectF(5, 5, 18, 18));
  box->addSublayer(badge);
  auto text = Layer::make(LayerKind::Text, "label");
  text->setAlignment(Qt::Alignment::fromInt(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap));
  QFont font = text->font();
  font.setPointSizeF(14);
  font.setWeight(QFont::Medium);
  text->setFont(font);
  box->addSublayer(text);
  root.addSublayer(box);
  applyLook(false);
}

void SnapPreviewView::setResizable(bool resizable) {
  if (resizable == resizable_) return;
  resizable_ = resizable;
  applyLook(false);
}

QImage SnapPreviewView::resizableBadge(bool resizable, const QColor& colour, int scale) {
  QImage image(18 * scale, 18 * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
  if (resizable) {
    // A diagonal double arrow: the window takes the target's size.
    p.drawLine(QPointF(5.5, 12.5), QPointF(12.5, 5.5));
    p.drawPolyline(QPolygonF({QPointF(8.5, 5.5), QPointF(12.5, 5.5), QPointF(12.5, 9.5)}));
    p.drawPolyline(QPolygonF({QPointF(5.5, 8.5), QPointF(5.5, 12.5), QPointF(9.5, 12.5)}));
  } else {
    // A bar across: the window keeps its size and only moves.
    p.drawLine(QPointF(5, 9), QPointF(13, 9));
  }
  return image;
}

QImage SnapPreviewView::assistIcon(int type, const QColor& colour, int scale) {
  if (type < 1 || type > 6) return QImage();
  const double w = kAssistIconWidth, h = kAssistIconHeight;
  QImage image(static_cast<int>(w) * scale, static_cast<int>(h) * scale, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  image.setDevicePixelRatio(scale);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A small display split in two: the part the window takes filled, the part the assist offers
  // drawn as three thumbnails waiting to be chosen.
  const QRectF d(22, 20, 80, 60);
  p.setPen(QPen(colour, 3));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(d, 6, 6);
  const bool horizontal = type == 1 || type == 4 || type == 5;
  QRectF taken, offered;
  if (horizontal) {
    const bool top = type != 4;
    taken = top ? QRectF(d.x(), d.y(), d.width(), d.height() / 2)
                : QRectF(d.x(), d.center().y(), d.width(), d.height() / 2);
    offered = top ? QRectF(d.x(), d.center().y(), d.width(), d.height() / 2)
                  : QRectF(d.x(), d.y(), d.width(), d.height() / 2);
  } else {
    const bool left = type != 3;
    taken = left ? QRectF(d.x(), d.y(), d.width() / 2, d.height())
                 : QRectF(d.center().x(), d.y(), d.width() / 2, d.height());
    offered = left ? QRectF(d.center().x(), d.y(), d.width() / 2, d.height())
                   : QRectF(d.x(), d.y(), d.width() / 2, d.height());
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(taken.adjusted(5, 5, -5, -5), 3, 3);
  const QRectF o = offered.adjusted(6, 6, -6, -6);
  for (int i = 0; i < 3; ++i) {
    const QRectF thumb = horizontal ? QRectF(o.x() + i * o.width() / 3 + 1, o.y(), o.width() / 3 - 2, o.height())
                                    : QRectF(o.x(), o.y() + i * o.height() / 3 + 1, o.width(), o.height() / 3 - 2);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(thumb, 2, 2);
  }
  return image;
}

void SnapPreviewView::setAssistType(int type) {
  beforeAssistType_ = assistType_;
  if (type == assistType_) return;
  assistType_ = type;
  if (Layer* icon = rootLayer().find("assistIcon")) {
    icon->setImage(assistIcon(type, edgeColor(type_ == 0 ? 0 : type_, dark_)));
    icon->setHidden(type < 1 || type > 6 || outlineOnly_);
  }
}

platform::Rect SnapPreviewView::assistEndRectFor(int type, const platform::Rect& e, const platform::Rect& v,
                                                 const platform::Rect& previous) {
  // A target centred on the screen within a point gets an icon centred on the screen exactly.
  auto correction = [](double vMid, double eMid) {
    const double d = vMid - eMid;
    return std::fabs(d) > 0 && std::fabs(d) <= 1.0 ? d : 0.0;
  };
  const double eMidX = e.origin.x + e.size.width / 2, eMidY = e.origin.y + e.size.height / 2;
  const double cx = correction(v.origin.x + v.size.width / 2, eMidX);
  const double cy = correction(v.origin.y + v.size.height / 2, eMidY);
  const double t = kTitleBarHeight, w = kAssistIconWidth, h = kAssistIconHeight;
  platform::Rect r = previous;
  r.size = platform::Size{w, h};
  switch (type) {
    case 1: r.origin = {eMidX - w / 2 + cx, e.origin.y + e.size.height - t + 30 - h}; break;
    case 4: r.origin = {eMidX - w / 2 + cx, e.origin.y + t - 30}; break;
    case 5: r.origin = {eMidX - w / 2 + cx, eMidY - h / 2 + cy}; break;
    case 2: r.origin = {e.origin.x + t - 38, eMidY - h / 2 + cy}; break;
    case 3: r.origin = {e.origin.x + e.size.width - t + 38 - w, eMidY - h / 2 + cy}; break;
    case 6: r.origin = {eMidX - w / 2 + cx, eMidY - h / 2 + cy}; break;
    default: break;
  }
  return r;
}

void SnapPreviewView::setEndRect(const platform::Rect& end, const platform::Rect& marginRect, bool animate) {
  assistEndRect_ = assistEndRectFor(assistType_, end, marginRect, assistEndRect_);
  assistStartRect_ = animate && beforeAssistType_ != 0 ? assistRect_ : assistEndRect_;
}

void SnapPreviewView::updateAssistIconFrame(double progress, const platform::Rect& panelFrame) {
  const double scale = devicePixelRatioF() >= 2 ? 2 : 1;
  const platform::Point s = assistStartRect_.origin, e = assistEndRect_.origin;
  double x = s.x + (e.x - s.x) * progress, y = s.y + (e.y - s.y) * progress;
  // On the device pixel grid: x down, y up.
  x = std::floor(static_cast<float>(x * scale)) / scale;
  y = std::ceil(static_cast<float>(y * scale)) / scale;
  assistRect_.origin = platform::Point{x, y};
  if (Layer* icon = rootLayer().find("assistIcon")) {
    // The view's coordinates run down from the panel's top.
    const double top = panelFrame.origin.y + panelFrame.size.height;
    icon->setFrame(QRectF(x - panelFrame.origin.x, top - (y + assistRect_.size.height), assistRect_.size.width,
                          assistRect_.size.height));
  }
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
  if (Layer* box = rootLayer().find("labelBox")) box->setHidden(outlineOnly_ || label_.isEmpty());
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
  const QColor text = dark_ ? QColor(255, 255, 255) : QColor(0, 0, 0);
  if (Layer* l = root.find("label")) l->setTextColor(text);
  if (Layer* badge = root.find("badge")) badge->setImage(resizableBadge(resizable_, text));
  if (Layer* box = root.find("labelBox")) box->setHidden(outlineOnly_ || label_.isEmpty());
  if (Layer* icon = root.find("assistIcon")) {
    icon->setImage(assistIcon(assistType_, edgeColor(type_, dark_)));
    icon->setHidden(assistType_ < 1 || assistType_ > 6 || outlineOnly_);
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
  if (Layer* box = root.find("labelBox")) {
    const QRectF label(kLabelBlank, kLabelBlank, std::max(0.0, w - 2 * kLabelBlank),
                       std::max(0.0, h - 2 * kLabelBlank));
    box->setFrame(label);
    // A label too narrow for a line of text keeps only its badge.
    const double textWidth = label.width() - 31 >= 19 ? label.width() - 31 : 0;
    if (Layer* l = root.find("label")) l->setFrame(QRectF(26, 5, textWidth, 38));
  }
}

}  // namespace ui
