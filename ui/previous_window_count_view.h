// previous_window_count_view.h: PreviousWindowCountView, the capsule beside the previous-window tooltip:
// one dot per window the user can step to, the current step's dot filled white and an optional ring
// around the dot of the cycle's last step. A badge for a right-hand corner mirrors the order. Steps
// recolour the dots in place; nothing animates. Main thread only.
#pragma once

#include <vector>

#include "ui/layer_view.h"

namespace ui {

class PreviousWindowCountView : public LayerView {
  Q_OBJECT

 public:
  // Badge size for n steps (0 is sized as 1) and its height.
  static double countWidthForCount(unsigned count);
  static double countHeight() { return 20; }

  explicit PreviousWindowCountView(QWidget* parent = nullptr);

  unsigned indexCount() const { return indexCount_; }
  void setIndexCount(unsigned count);
  long selectionIndex() const { return selectionIndex_; }
  void setSelectionIndex(long index);
  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double scale);
  bool rightFlag() const { return rightFlag_; }
  void setRightFlag(bool right);
  bool highlightFlag() const { return highlightFlag_; }
  void setHighlightFlag(bool highlight);
  bool highlightEnabled() const { return highlightEnabled_; }
  void setHighlightEnabled(bool enabled);

  bool isSelectionForIndex(unsigned index) const;
  QColor indexBorderColor() const;
  QColor indexBackgroundColor(unsigned index) const;
  double indexBorderWidth(unsigned index) const;
  QRectF highlightLayerRect() const;
  // The appearance pass: reads the system look and recolours the badge, the dots and the ring.
  void updateAppearance();

  const Layer* dot(unsigned index) const { return index < dots_.size() ? dots_[index].get() : nullptr; }
  const Layer* ring() const { return ring_.get(); }

 private:
  void recolourDots();

  std::vector<std::shared_ptr<Layer>> dots_;
  std::shared_ptr<Layer> ring_;
  unsigned indexCount_ = 0;
  long selectionIndex_ = 0;
  double scaleFactor_ = 1.0;
  bool rightFlag_ = false, highlightFlag_ = false, highlightEnabled_ = false;
  bool darkModeFlag_ = false, highContrastFlag_ = false;
};

}  // namespace ui
