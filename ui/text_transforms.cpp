#include "ui/text_transforms.h"

#include <memory>

#include <QFontMetricsF>
#include <QPainter>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include "ui/pixels.h"

namespace ui {

QString stringTransformWithTransform(const QString& text, const char* transform, bool reverse) {
  QString copy = text;
  if (copy.isEmpty() || !transform) return copy;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
      icu::UnicodeString::fromUTF8(transform), reverse ? UTRANS_REVERSE : UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !t) return copy;
  icu::UnicodeString s(reinterpret_cast<const UChar*>(copy.utf16()), static_cast<int32_t>(copy.size()));
  t->transliterate(s);
  return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

QRectF textBoxForString(const QString& text, const TextAttributes& attributes, QSizeF size) {
  const QFontMetricsF metrics(attributes.font);
  const QSizeF box(metrics.horizontalAdvance(text), metrics.height());
  return QRectF(QPointF((size.width() - box.width()) / 2, (size.height() - box.height()) / 2), box);
}

QImage imageWithString(const QString& text, const TextAttributes& attributes, QSizeF size) {
  QImage image(qMax(1, toPixelRounded(size.width())), qMax(1, toPixelRounded(size.height())),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setFont(attributes.font);
  painter.setPen(attributes.color);
  const QRectF box = textBoxForString(text, attributes, size);
  painter.drawText(QPointF(box.x(), box.y() + QFontMetricsF(attributes.font).ascent()), text);
  return image;
}

}  // namespace ui
