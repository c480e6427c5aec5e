#include "ui/kept_style.h"

#include <QApplication>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include "ui/font_hash.h"

namespace ui {

namespace {

enum class Kind { Primitive, Control, Complex };

// Everything the base style's drawing of one element reads: the option's fields the element shows,
// the painter's state it starts from, the widget's class (styles tell some widgets apart by it) and
// the device's resolution.
struct DrawingKey {
  Kind kind = Kind::Primitive;
  int element = 0;
  QStyle::State state;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  QSize size;
  qint64 palette = 0;
  const QMetaObject* widgetClass = nullptr;
  int dpiX = 0, dpiY = 0;
  QFont painterFont;
  QPen pen;
  QBrush brush;
  int renderHints = 0;
  Qt::LayoutDirection painterDirection = Qt::LeftToRight;
  // The option's own fields, as its type has them.
  QString text;
  qint64 icon = 0;
  QSize iconSize;
  QFont optionFont;
  int features = 0, look = 0, arrow = 0, subControls = 0, activeSubControls = 0;
  bool editable = false, frame = false;
  int lineWidth = 0, midLineWidth = 0, frameShape = 0;

  bool operator==(const DrawingKey& o) const {
    return kind == o.kind && element == o.element && state == o.state && direction == o.direction && size == o.size &&
           palette == o.palette && widgetClass == o.widgetClass && dpiX == o.dpiX && dpiY == o.dpiY &&
           renderHints == o.renderHints && painterDirection == o.painterDirection && icon == o.icon &&
           iconSize == o.iconSize && features == o.features && look == o.look && arrow == o.arrow &&
           subControls == o.subControls && activeSubControls == o.activeSubControls && editable == o.editable &&
           frame == o.frame && lineWidth == o.lineWidth && midLineWidth == o.midLineWidth &&
           frameShape == o.frameShape && text == o.text && pen == o.pen && brush == o.brush &&
           painterFont == o.painterFont && optionFont == o.optionFont;
  }
};

size_t qHash(const DrawingKey& k, size_t seed = 0) {
  seed = qHashMulti(seed, int(k.kind), k.element, int(k.state), k.size.width(), k.size.height(), k.palette, k.text,
                    k.icon, k.features, k.subControls, k.activeSubControls, k.pen.color().rgba());
  return quickFontHash(k.optionFont, quickFontHash(k.painterFont, seed));
}

// The option's fields for the types kept; false for any other option (or a later version of one),
// whose drawing is left to the base style.
bool takeOptionFields(const QStyleOption* option, DrawingKey& key) {
  if (option->type == QStyleOption::SO_ToolButton && option->version == QStyleOptionToolButton::Version) {
    const auto* o = static_cast<const QStyleOptionToolButton*>(option);
    key.text = o->text;
    key.icon = o->icon.cacheKey();
    key.iconSize = o->iconSize;
    key.optionFont = o->font;
    key.features = int(o->features);
    key.look = int(o->toolButtonStyle);
    key.arrow = int(o->arrowType);
    key.subControls = int(o->subControls);
    key.activeSubControls = int(o->activeSubControls);
    return true;
  }
  if (option->type == QStyleOption::SO_Button && option->version == QStyleOptionButton::Version) {
    const auto* o = static_cast<const QStyleOptionButton*>(option);
    key.text = o->text;
    key.icon = o->icon.cacheKey();
    key.iconSize = o->iconSize;
    key.features = int(o->features);
    return true;
  }
  if (option->type == QStyleOption::SO_ComboBox && option->version == QStyleOptionComboBox::Version) {
    const auto* o = static_cast<const QStyleOptionComboBox*>(option);
    key.text = o->currentText;
    key.icon = o->currentIcon.cacheKey();
    key.iconSize = o->iconSize;
    key.editable = o->editable;
    key.frame = o->frame;
    key.features = int(o->textAlignment);
    key.subControls = int(o->subControls);
    key.activeSubControls = int(o->activeSubControls);
    return true;
  }
  if (option->type == QStyleOption::SO_Frame && option->version == QStyleOptionFrame::Version) {
    const auto* o = static_cast<const QStyleOptionFrame*>(option);
    key.lineWidth = o->lineWidth;
    key.midLineWidth = o->midLineWidth;
    key.features = int(o->features);
    key.frameShape = int(o->frameShape);
    return true;
  }
  return false;
}

// Whether the element's whole drawing lands on pixels the base style makes opaque first (a bevel
// or panel beneath its text and icon), or is one copy of a picture of the style's own: only then is
// a copy of it drawn into a clear image the same as the drawing in place. A flat or unraised button
// draws its label straight onto what lies beneath, and a focus frame blends its edges into it.
bool keptElement(Kind kind, int element, const QStyleOption* option) {
  if (option->state & QStyle::State_HasFocus) return false;
  switch (kind) {
    case Kind::Primitive: return element == QStyle::PE_PanelButtonCommand;
    case Kind::Control:
      if (element == QStyle::CE_PushButton && option->type == QStyleOption::SO_Button)
        return !(static_cast<const QStyleOptionButton*>(option)->features & QStyleOptionButton::Flat);
      if (element == QStyle::CE_ComboBoxLabel && option->type == QStyleOption::SO_ComboBox)
        return static_cast<const QStyleOptionComboBox*>(option)->frame;
      return false;
    case Kind::Complex:
      if (element == QStyle::CC_ComboBox) return true;
      if (element == QStyle::CC_ToolButton)
        return !(option->state & QStyle::State_AutoRaise) &&
               (option->state & (QStyle::State_Raised | QStyle::State_On | QStyle::State_Sunken));
      return false;
  }
  return false;
}

}  // namespace

struct KeptStyle::Drawings {
  // Cost in bytes; QCache drops the least recently used past its bound.
  QCache<DrawingKey, QImage> images{KeptStyle::kKeptBytesBound};
};

namespace {

// The painter's state the drawing starts from, where a copy can stand for it: drawn at whole
// pixels, unscaled, fully opaque, blended over what lies beneath.
bool copyable(const QPainter* painter) {
  const QTransform t = painter->deviceTransform();
  return t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy()) &&
         painter->opacity() == 1.0 && painter->compositionMode() == QPainter::CompositionMode_SourceOver &&
         painter->device() && painter->device()->devicePixelRatio() == 1.0;
}

template <class Draw>
bool drawKept(QCache<DrawingKey, QImage>& images, Kind kind, int element, const QStyleOption* option, QPainter* painter,
              const QWidget* widget, const Draw& draw) {
  if (!option || option->rect.isEmpty() || !painter || !keptElement(kind, element, option) || !copyable(painter))
    return false;
  DrawingKey key;
  if (!takeOptionFields(option, key)) return false;
  const QRect rect = option->rect;
  const qsizetype bytes = qsizetype(rect.width()) * rect.height() * 4;
  if (bytes > KeptStyle::kKeptBytesBound / 8) return false;
  key.kind = kind;
  key.element = element;
  key.state = option->state;
  key.direction = option->direction;
  key.size = rect.size();
  key.palette = option->palette.cacheKey();
  key.widgetClass = widget ? widget->metaObject() : nullptr;
  key.dpiX = painter->device()->logicalDpiX();
  key.dpiY = painter->device()->logicalDpiY();
  key.painterFont = painter->font();
  key.pen = painter->pen();
  key.brush = painter->brush();
  key.renderHints = int(painter->renderHints());
  key.painterDirection = painter->layoutDirection();
  if (const QImage* image = images.object(key)) {
    painter->drawImage(rect.topLeft(), *image);
    return true;
  }
  auto image = std::make_unique<QImage>(rect.size(), QImage::Format_ARGB32_Premultiplied);
  // Text sized in points comes out as on the device drawn to.
  image->setDotsPerMeterX(qRound(key.dpiX / 0.0254));
  image->setDotsPerMeterY(qRound(key.dpiY / 0.0254));
  image->fill(Qt::transparent);
  {
    QPainter p(image.get());
    p.translate(-rect.topLeft());
    p.setFont(key.painterFont);
    p.setPen(key.pen);
    p.setBrush(key.brush);
    p.setBrushOrigin(painter->brushOrigin());
    p.setRenderHints(painter->renderHints());
    p.setLayoutDirection(key.painterDirection);
    draw(&p);
  }
  painter->drawImage(rect.topLeft(), *image);
  images.insert(key, image.release(), bytes);
  return true;
}

}  // namespace

KeptStyle::KeptStyle(QStyle* base) : QProxyStyle(base), drawings_(std::make_unique<Drawings>()) {}

KeptStyle::~KeptStyle() = default;

void KeptStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  if (!drawKept(drawings_->images, Kind::Primitive, element, option, painter, widget,
                [&](QPainter* p) { QProxyStyle::drawPrimitive(element, option, p, widget); }))
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void KeptStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const {
  if (!drawKept(drawings_->images, Kind::Control, element, option, painter, widget,
                [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); }))
    QProxyStyle::drawControl(element, option, painter, widget);
}

void KeptStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (!drawKept(drawings_->images, Kind::Complex, control, option, painter, widget,
                [&](QPainter* p) { QProxyStyle::drawComplexControl(control, option, p, widget); }))
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

qsizetype KeptStyle::keptBytes() const { return drawings_->images.totalCost(); }

void keepApplicationStyleDrawings() {
  QApplication::setStyle(new KeptStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace ui
