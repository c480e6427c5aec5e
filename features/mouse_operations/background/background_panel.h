// background_panel.h: the mouse operations' background panel: a 5 x 5 pt transparent panel the
// gesture handlers put under the pointer after a gesture fired, so that further clicks and scroll
// steps at that spot reach Zentile rather than the application below, until the pointer moves
// away. Its view reports the pointer leaving, left and right presses and the wheel to the
// controller; it also carries the tab-bar and menu-bar state those gestures keep while it shows.
// Main thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/model/own_window.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "ui/event_forwarding_views.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace mouse_operations {

inline constexpr double kBackgroundPanelSide = 5;

class MOBackgroundView : public ui::MyView3 {
  Q_OBJECT

 public:
  using ui::MyView3::MyView3;

  // The next left press is swallowed once (a press the controller posted itself).
  bool mouseDownIgnoreFlag() const { return mouseDownIgnoreFlag_; }
  void setMouseDownIgnoreFlag(bool flag) { mouseDownIgnoreFlag_ = flag; }
  // What the tab-bar and menu-bar gestures keep while the panel shows.
  platform::AXElement tabBarObject;
  bool tabBarChildrenFlag = false;
  platform::Rect tabBarRect;
  std::int32_t menuBarScreenID = -1;
  bool menuBarHoldFlag = false;
  bool menuBarRunningSwitchSpace = false;
  std::int64_t menuBarSpaceIndexSwitchSpace = -1;
  std::int64_t menuBarBeforeSpaceIndexSwitchSpace = -1;
  double menuBarBeforeScrollTimestampSwitchSpace = -1.0;
  // Tracking off, every field but the delegate back to its first value.
  void resetParameters();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool mouseDownIgnoreFlag_ = false;
};

// The panel as one of Zentile's own windows; closing it orders it out and tells `willClose`.
// It takes the pointer's presses, so it never ignores the mouse; closing tells the handler only when
// it was shown.
class MOBackgroundPanel : public ui::PanelOwnWindow {
 public:
  MOBackgroundPanel(std::shared_ptr<ui::MyView3Delegate> delegate, std::function<void()> willClose);
  ~MOBackgroundPanel() override;
  bool ignoresMouseEvents() const override { return false; }
  void close() override;

  MOBackgroundView& view() const { return *view_; }
  ui::Panel& panel() const { return *panel_; }
  // Centres the panel on `point` (accessibility coordinates), on every space or only the current
  // one, in front without activating Zentile.
  void showAt(platform::Point point, bool allSpaces);
  // Whether `pointer` (accessibility coordinates) lies in the panel.
  bool containsPointer(platform::Point pointer) const;

 private:
  std::unique_ptr<ui::Panel> panel_;
  MOBackgroundView* view_ = nullptr;
  std::function<void()> willClose_;
};

}  // namespace mouse_operations
