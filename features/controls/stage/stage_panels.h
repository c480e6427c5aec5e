// stage_panels.h: the panels of the stage switch: the 8 by 28 pt marker panel beside the strip
// (its content the SMPanelView) and the 28 by 28 pt number badges over the strip's entries (each an
// SMNumberPanelView on a rounded translucent square). Both ignore the mouse and leave the active
// application active. Main thread.
#pragma once

#include <functional>

#include "features/controls/stage/stage_panel_views.h"
#include "ui/panel_own_window.h"
#include "ui/panels.h"

namespace controls {

class StageSwitchPanel : public ui::MyPanel {
  Q_OBJECT
 public:
  StageSwitchPanel();
  SMPanelView* view() const { return view_; }
  void setOrigin(platform::Point origin);

  // Run when the panel hides (whoever closes it), becomes key and loses key status.
  std::function<void()> onClose, onBecomeKey, onResignKey;

 protected:
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  SMPanelView* view_;
};

class StageNumberPanel : public ui::MyPanel5 {
  Q_OBJECT
 public:
  // Badge `number` (1 for the first entry).
  explicit StageNumberPanel(long number);
  SMNumberPanelView* view() const { return view_; }
  void setOrigin(platform::Point origin);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  SMNumberPanelView* view_;
};

// The switch panel as one of Zentile's own windows, as the shell and the other features see it.
class StageOwnPanel final : public ui::PanelOwnWindow {
 public:
  explicit StageOwnPanel(StageSwitchPanel& panel) : PanelOwnWindow(panel) {}
};

}  // namespace controls
