// warp_display_panels.h: with two or more displays, the warp control puts a large number on every
// display (its place in the user's display order) and a small position badge along the bottom of
// the number's box: one dot per display, the badge's own solid, a ring round the display the
// control is on. Each panel is cut to what it draws, so the display stays visible around it.
// Dark and increased-contrast appearances and a 2x display change the badge's colours. Main
// thread; the style functions are pure.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "ui/panels.h"

namespace controls {

// How a badge is coloured under an appearance (dark, increased contrast) on a display of that
// backing scale: the pill's outline (shown only with increased contrast), its ground, the ring.
struct WarpBadgeStyle {
  double outlineWidth = 0;
  QColor outline, ground, ring;
};
WarpBadgeStyle warpBadgeStyle(bool dark, bool highContrast, const QColor& accent);
// A dot's border and fill; `own` is the dot of the badge's own display.
struct WarpBadgeDotStyle {
  double borderWidth = 0;
  QColor border, fill;
};
WarpBadgeDotStyle warpBadgeDotStyle(bool own, bool dark, bool highContrast, bool scale2);
// The numbers' glyph colours: fill and stroke.
struct WarpNumberColours {
  QColor fill, stroke;
};
WarpNumberColours warpNumberColours(bool dark, bool highContrast);
// The numbers' font: the platform's fixed-pitch system font, 288 pixels, regular weight.
QFont warpNumberFont();

class WarpNumberPanel : public ui::MyPanel3 {
  Q_OBJECT
 public:
  WarpNumberPanel(const platform::Rect& frame, int number, bool darkMode, bool highContrast, double alpha);
  int number() const { return number_; }
  // The label's size: "00" in the numbers' font, rounded up to whole points.
  static platform::Size labelSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPainterPath glyphs() const;
  int number_;
  WarpNumberColours colours_;
};

class WarpBadgePanel : public ui::MyPanel3 {
  Q_OBJECT
 public:
  WarpBadgePanel(const platform::Rect& frame, std::size_t count, std::size_t displayIndex, std::size_t highlight,
                 bool dark = false, bool highContrast = false);
  std::size_t highlightIndex() const { return highlight_; }
  std::size_t displayIndex() const { return displayIndex_; }
  // A new index shows at the next paint.
  void setDisplayIndex(std::size_t index);
  void setAppearance(bool dark, bool highContrast);
  void setHighlightIndex(std::size_t index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::size_t count_, displayIndex_, highlight_;
  bool dark_, highContrast_;
};

// The numbers and badges of one opening.
struct WarpDisplayPanels {
  std::vector<std::unique_ptr<WarpNumberPanel>> numbers;
  std::vector<std::unique_ptr<WarpBadgePanel>> badges;
  // One of each per display (screen frames, in the display order); `current` is highlighted.
  void show(const std::vector<platform::Rect>& screens, std::size_t current, bool darkMode, bool highContrast,
            double alpha);
  void setHighlightIndex(std::size_t index);
  void close();
};

}  // namespace controls
