// program_icons.cpp: see program_icons.h. The shapes are those of the SVG files, on their 128-unit
// canvas, so the window's icon and the installed theme icon are the same picture.
#include "ui/program_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

const QColor kFrame(0x2b, 0x3a, 0x55);
const QColor kWindow(0x7f, 0xb3, 0xff);
const QColor kPane(0xe8, 0xee, 0xf9);
const QColor kKnob(0xf2, 0xb1, 0x34);

void fillRounded(QPainter& p, const QRectF& r, double radius, const QColor& c) {
  QPainterPath path;
  path.addRoundedRect(r, radius, radius);
  p.fillPath(path, c);
}

// A canvas of `size` pixels scaled to the SVG's 128 units, with the common frame and window drawn.
template <typename Rest>
QImage drawIcon(int size, Rest rest) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 128.0, size / 128.0);
  fillRounded(p, {4, 4, 120, 120}, 24, kFrame);
  fillRounded(p, {20, 20, 52, 88}, 8, kWindow);
  rest(p);
  return image;
}

QIcon iconOf(QImage (*draw)(int)) {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128}) icon.addPixmap(QPixmap::fromImage(draw(size)));
  return icon;
}

}  // namespace

QImage zentileIconImage(int size) {
  return drawIcon(size, [](QPainter& p) {
    fillRounded(p, {80, 20, 28, 40}, 8, kPane);
    fillRounded(p, {80, 68, 28, 40}, 8, kPane);
  });
}

QImage preferencesIconImage(int size) {
  return drawIcon(size, [](QPainter& p) {
    fillRounded(p, {80, 20, 28, 88}, 8, kPane);
    p.setPen(QPen(kFrame, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(94, 34), QPointF(94, 94));
    for (const QLineF& line : {QLineF(32, 40, 60, 40), QLineF(32, 58, 60, 58), QLineF(32, 76, 52, 76)})
      p.drawLine(line);
    p.setPen(QPen(kFrame, 4));
    p.setBrush(kKnob);
    for (double y : {52.0, 80.0}) p.drawEllipse(QPointF(94, y), 9, 9);
  });
}

QIcon zentileIcon() { return iconOf(zentileIconImage); }
QIcon preferencesIcon() { return iconOf(preferencesIconImage); }

}  // namespace ui
