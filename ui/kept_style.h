// The application's style with the controls its panels draw most (tool buttons, push buttons, combo
// boxes) kept as drawn pictures of its own: Qt's pixmap cache, where the style keeps its bevels, is
// trimmed while the program is idle, and the rest is drawn anew at every paint, so a panel opened
// after a rest had all of them drawn from nothing. A kept drawing is the base style's own, drawn once
// into an image and copied where it is asked for again, pixel for pixel as the base style draws it
// in place; what the copy could not stand for is drawn in place as before.
#pragma once

#include <QProxyStyle>
#include <memory>

namespace ui {

class KeptStyle : public QProxyStyle {
 public:
  // `base` is the style drawn and kept (the proxy owns it); null for the application's default.
  explicit KeptStyle(QStyle* base = nullptr);
  ~KeptStyle() override;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;

  // The kept drawings' bytes, never over `kKeptBytesBound` (the least recently used dropped).
  qsizetype keptBytes() const;
  static constexpr qsizetype kKeptBytesBound = 2 * 1024 * 1024;

  struct Drawings;

 private:
  std::unique_ptr<Drawings> drawings_;
};

// The application's style made a `KeptStyle` over the one it has.
void keepApplicationStyleDrawings();

}  // namespace ui
