// warp_control_panel.h: the warp control's panel over the whole display: the round hub at the
// display's centre, a dot at every jump target of the warp type, and, while the pointer points
// somewhere, the highlighted target with a line to it. Where nothing composites the screen the
// panel is cut to what it draws, so the display stays visible around it. Main thread.
#pragma once

#include <functional>

#include "core/model/own_window.h"
#include "platform/geometry.h"
#include "ui/panels.h"

namespace controls {

class WarpControlPanel : public ui::MyPanel {
  Q_OBJECT
 public:
  WarpControlPanel();

  // What the view draws; `show` lays it out for the display frame (screen coordinates) and cuts
  // the panel to it.
  struct Look {
    int warpType = 5;
    double centerRadius = 20;
    double warpDistance = 0.35;
    int direction = 5;
    double angle = 0;
    bool darkMode = false;
  };
  void setLook(const Look& look);
  const Look& look() const { return look_; }
  void showOn(const platform::Rect& screenFrame);
  // The hub's inner disc: half the hub's radius.
  double centerMiniRadius() const { return look_.centerRadius / 2; }

  // Runs when the panel closes, whoever closes it, and when it becomes key.
  std::function<void()> onClose;
  std::function<void()> onBecomeKey;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QRegion drawnRegion() const;
  Look look_;
};

// The panel as one of Zentile's own windows, as the shell and the other features see it.
class WarpOwnPanel : public core::OwnWindow {
 public:
  explicit WarpOwnPanel(WarpControlPanel& panel) : panel_(panel) {}
  std::uint32_t windowNumber() const override { return panel_.windowNumber(); }
  bool isVisible() const override { return panel_.isVisible(); }
  bool isKeyWindow() const override { return panel_.isKeyWindow(); }
  bool canBecomeKey() const override { return true; }
  int level() const override { return panel_.level(); }
  bool ignoresMouseEvents() const override { return panel_.ignoresMouseEvents(); }
  platform::Rect frame() const override { return panel_.frame(); }
  void close() override { panel_.close(); }
  void makeKeyWindow() override { panel_.makeKeyWindow(); }

 private:
  WarpControlPanel& panel_;
};

}  // namespace controls
