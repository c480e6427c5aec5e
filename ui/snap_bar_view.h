// snap_bar_view.h: the snap bar: a strip of operation icons (template images, tinted here) with thin
// separators, the selected item on a highlight, and the mouse bar, a short line that marks the
// pointer along the bar. Only the corners facing away from the screen's edge are rounded. Drawn on
// the layer model; it knows nothing of operations: the caller hands it the icons and their frames.
// Light, dark and high-contrast looks. Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <optional>
#include <vector>

#include "ui/layer_view.h"

namespace ui {

class SnapBarView : public LayerView {
  Q_OBJECT

 public:
  struct Item {
    QImage icon;  // a template image
    QRectF frame;
  };
  // Rounded-corner bits as seen on screen.
  static constexpr int kCornerTopLeft = 1, kCornerTopRight = 2, kCornerBottomLeft = 4, kCornerBottomRight = 8;
  static constexpr double kCornerRadius = 6;

  explicit SnapBarView(QWidget* parent = nullptr);

  // The items and the separators' line frames (1 pt thick).
  void setItems(const std::vector<Item>& items, const std::vector<QRectF>& separators);
  // Which corners are round (-1: all).
  void setRoundedCorners(int corners);
  int roundedCorners() const { return corners_; }
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  int itemCount() const { return static_cast<int>(items_.size()); }
  // The mouse bar: shown at the frame, or taken away.
  void setMouseBar(const std::optional<QRectF>& frame);
  std::optional<QRectF> mouseBar() const;
  void setAppearance(bool dark, bool highContrast);

  static QColor highlightColor() { return QColor(0, 112, 245); }
  static QColor iconColor(bool selected) { return selected ? QColor(255, 255, 255) : QColor(40, 40, 45); }
  static QColor iconColor(bool selected, bool dark) {
    return selected || dark ? QColor(255, 255, 255) : QColor(40, 40, 45);
  }
  static QColor separatorColor(bool dark, bool highContrast);
  static QColor backgroundColor(bool dark);
  static QColor labelColor(bool dark);

 protected:
  void updateLayers() override;

 private:
  void applySelection();
  void applyLook();

  std::vector<Item> items_;
  std::vector<QRectF> separators_;
  int selected_ = -1;
  int corners_ = -1;
  bool dark_ = false, highContrast_ = false;
};

}  // namespace ui
