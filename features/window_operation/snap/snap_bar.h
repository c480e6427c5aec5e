// snap_bar.h: the snap bar panel: for a target assigned the bar, a row or column of the target's
// operations and presets along the screen's edge (model: snap_bar_layout.h); the item under the
// pointer is selected and decides what the release does. The bar stays while the pointer is in its
// valid area around it, fading as the pointer moves away; a mouse bar marks the pointer along it and
// a tooltip beside the selected item names it. Made at the first bar shown; never focused or
// clicked; fades in over 0.15 s when a drag first reaches the target (at full opacity at once when
// it comes from another target) and out over 0.15 s. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>

#include "features/window_operation/snap/snap_bar_layout.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"
#include "platform/runtime.h"

namespace ui {
class Panel;
class SnapBarTooltipView;
class SnapBarView;
}  // namespace ui

namespace WindowOperation {

// The settings and facts one showing of the bar reads.
struct SnapBarShowing {
  int code = 0;
  int modifierType = 0;
  std::vector<std::int64_t> list;
  platform::Rect screen;  // the screen's frame
  platform::Point pointer;
  bool fresh = true;     // the drag comes to the target from no target
  double timestamp = 0;  // of the step's event (uptime)
  double cornerLength = 25;
  double refreshRate = 60;
  int layoutValue = 0;  // the target's direction setting
  bool mergeSame = false;
  bool showsMouseBar = true;
  platform::PlistArray presets;  // the presets for all applications, for preset items
};

// The drawn icon of a bar item: an operation's template image, the preset badge for a preset
// value, the bare display outline for the placeholder (tag 0).
QImage snapBarItemIcon(std::int64_t tag);

class SnapBarPanel {
 public:
  SnapBarPanel();
  ~SnapBarPanel();
  SnapBarPanel(const SnapBarPanel&) = delete;
  SnapBarPanel& operator=(const SnapBarPanel&) = delete;

  // Lays the bar out for the target and shows it; rebuilt in place (keeping its place) when it
  // shows for the same target on the same screen.
  void show(const SnapBarShowing& showing);
  // The pointer moved: the selection follows it (`valid` false: it left the target but is in the
  // valid area). True when another item is selected.
  bool follow(platform::Point pointer, bool valid, const std::optional<SnapBarPointerEvent>& event);
  // The selected item's tag (0: none or the placeholder).
  std::int64_t selectedTag() const;
  // The target the bar belongs to when the bar shows (not fading out) and the pointer is over it;
  // 0 otherwise.
  int codeUnder(platform::Point pointer, int modifierType, const platform::Rect& screen) const;
  // Whether the pointer lies in the valid area of a shown bar.
  bool inValidArea(platform::Point pointer) const;
  // Whether the bar shows (not fading out) for this target, modifier type and screen.
  bool showsFor(int code, int modifierType, const platform::Rect& screen) const;
  // The pointer left the target but stays in the valid area: the bar stays.
  void keep();
  // The bar is in charge: no fade in or out, fully opaque.
  void makeOpaque();
  // The mouse bar's switch, followed at once (shown again at the pointer's next move).
  void setShowsMouseBar(bool on);
  // The end of a drag step: at a target the mouse bar follows; off it the bar's opacity follows
  // the pointer's distance (closing at 0), or it fades out when `modifiersClose`.
  void stepEnd(int code, platform::Point pointer, bool modifiersClose);
  // Fades out from the present opacity; closes at once when there is nothing to fade.
  void fadeOut();
  void close();
  // The tooltip beside the selected item (empty: none), with its fit or assist icon.
  void setTooltip(const QString& text, int fitMask, int assistType);
  // The tooltip panel exists only while its setting is on; the icons follow their settings.
  void setTooltipEnabled(bool enabled, bool fitIcons, bool assistIcons);
  bool tooltipVisible() const;
  platform::Rect tooltipFrame() const;

  bool isVisible() const;
  bool fadingOut() const { return fadeOut_ != nullptr; }
  double alpha() const;
  const SnapBarModel& model() const { return model_; }
  int modifierType() const { return modifierType_; }
  ui::Panel& panel() { return *panel_; }
  ui::SnapBarView& view() { return *view_; }
  ui::SnapBarTooltipView* tooltipView() { return tooltipView_; }

 private:
  void stopTimers();
  void placeTooltip();
  void setAlpha(double alpha);
  void applySelection();

  std::unique_ptr<ui::Panel> panel_;
  ui::SnapBarView* view_ = nullptr;
  std::unique_ptr<ui::Panel> tooltip_;
  ui::SnapBarTooltipView* tooltipView_ = nullptr;
  bool tooltipEnabled_ = true;
  QString tooltipText_;
  SnapBarModel model_;
  bool showsMouseBar_ = true;
  int modifierType_ = -1;
  std::shared_ptr<platform::Timer> fadeIn_, fadeOut_;
  double fadeDate_ = 0;
  double fadeFrom_ = 1;
};

}  // namespace WindowOperation
