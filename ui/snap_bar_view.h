// snap_bar_view.h: the snap bar: a rounded strip of operation icons (template images, tinted here)
// with thin separators, the selected item on a highlight. Drawn on the layer model; it knows nothing
// of operations: the caller hands it the icons and their frames. Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <vector>

#include "ui/layer_view.h"

namespace ui {

class SnapBarView : public LayerView {
  Q_OBJECT

 public:
  struct Item {
    QImage icon;  // null for a separator
    QRectF frame;
  };
  explicit SnapBarView(QWidget* parent = nullptr);

  void setItems(const std::vector<Item>& items);
  int selectedIndex() const { return selected_; }
  void setSelectedIndex(int index);
  int itemCount() const { return static_cast<int>(items_.size()); }

  static QColor highlightColor() { return QColor(0, 112, 245); }
  static QColor iconColor(bool selected) { return selected ? QColor(255, 255, 255) : QColor(40, 40, 45); }

 private:
  void applySelection();

  std::vector<Item> items_;
  int selected_ = -1;
};

}  // namespace ui
