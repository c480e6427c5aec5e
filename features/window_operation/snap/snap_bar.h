// snap_bar.h: the snap bar panel: for a target assigned the bar, a row or column of the target's
// operations along the screen's edge; the item under the pointer is selected and decides what the
// release does. Made at the first bar shown; never focused or clicked; fades in over 0.15 s when a
// drag first reaches the target (at full opacity at once when it comes from another target) and
// out over 0.15 s. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "features/window_operation/snap/snap_bar_layout.h"
#include "platform/geometry.h"
#include "platform/runtime.h"

namespace ui {
class LayerView;
class Panel;
class SnapBarView;
}  // namespace ui

namespace WindowOperation {

class SnapBarPanel {
 public:
  SnapBarPanel();
  ~SnapBarPanel();
  SnapBarPanel(const SnapBarPanel&) = delete;
  SnapBarPanel& operator=(const SnapBarPanel&) = delete;

  // Lays the bar out for target `code` (modifier type `modifierType`) on the screen `screen` with
  // the list's tags and shows it; `fresh`: the drag comes to it from no target.
  void show(int code, int modifierType, const std::vector<std::int64_t>& list, const platform::Rect& screen,
            platform::Point pointer, bool fresh, double cornerLength, double refreshRate);
  // The pointer moved: the selection follows it. True when another item is selected.
  bool follow(platform::Point pointer);
  // The selected item's tag (0: none).
  std::int64_t selectedTag() const;
  // The target the shown bar belongs to when the pointer is over the bar (or within a few points of
  // it), so that moving along the bar keeps it even off the side's zone; 0 otherwise.
  int codeUnder(platform::Point pointer) const;
  // Whether the bar shows (not fading out) for this target, modifier type and screen.
  bool showsFor(int code, int modifierType, const platform::Rect& screen) const;
  void fadeOut();
  void close();
  // The tooltip beside the selected item naming it (empty: none), on the side away from the edge.
  void setTooltip(const QString& text);
  bool tooltipVisible() const;
  platform::Rect tooltipFrame() const;

  bool isVisible() const;
  double alpha() const;
  const SnapBarLayout& layout() const { return layout_; }
  ui::Panel& panel() { return *panel_; }
  ui::SnapBarView& view() { return *view_; }

 private:
  void stopTimers();

  void placeTooltip();
  void setAlpha(double alpha);

  std::unique_ptr<ui::Panel> panel_;
  ui::SnapBarView* view_ = nullptr;
  std::unique_ptr<ui::Panel> tooltip_;
  ui::LayerView* tooltipView_ = nullptr;
  QString tooltipText_;
  SnapBarLayout layout_;
  int code_ = 0, modifierType_ = -1;
  std::shared_ptr<platform::Timer> fadeIn_, fadeOut_;
  double fadeDate_ = 0;
  double fadeFrom_ = 1;
};

}  // namespace WindowOperation
