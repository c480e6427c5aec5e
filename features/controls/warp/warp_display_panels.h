// warp_display_panels.h: with two or more displays, the warp control puts a large number on every
// display (its place in the user's display order) and a small position badge along the bottom of
// the number's box: one dot per display, the badge's own solid, a ring round the display the
// control is on. Each panel is cut to what it draws, so the display stays visible around it.
// Main thread.
#pragma once

#include <QFont>
#include <QPainterPath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/geometry.h"
#include "ui/panels.h"

namespace controls {

class WarpNumberPanel : public ui::MyPanel3 {
  Q_OBJECT
 public:
  WarpNumberPanel(const platform::Rect& frame, int number, bool darkMode, double alpha);
  int number() const { return number_; }
  // The label's size: "00" in the numbers' font, rounded up to whole points.
  static platform::Size labelSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPainterPath glyphs() const;
  int number_;
  bool dark_;
};

class WarpBadgePanel : public ui::MyPanel3 {
  Q_OBJECT
 public:
  WarpBadgePanel(const platform::Rect& frame, std::size_t count, std::size_t displayIndex, std::size_t highlight);
  std::size_t highlightIndex() const { return highlight_; }
  void setHighlightIndex(std::size_t index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::size_t count_, displayIndex_, highlight_;
};

// The numbers and badges of one opening.
struct WarpDisplayPanels {
  std::vector<std::unique_ptr<WarpNumberPanel>> numbers;
  std::vector<std::unique_ptr<WarpBadgePanel>> badges;
  // One of each per display (screen frames, in the display order); `current` is highlighted.
  void show(const std::vector<platform::Rect>& screens, std::size_t current, bool darkMode, double alpha);
  void setHighlightIndex(std::size_t index);
  void close();
};

}  // namespace controls
