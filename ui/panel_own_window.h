// panel_own_window.h: a feature's panel as one of Zentile's own windows, as the shell and the other
// features see it: every question goes to the panel and closing closes it, whose own close handler
// then runs as the feature set it. The panel can become key. Main thread only.
#pragma once

#include "core/model/own_window.h"
#include "ui/panels.h"

namespace ui {

class PanelOwnWindow : public core::OwnWindow {
 public:
  explicit PanelOwnWindow(Panel& panel) : panel_(panel) {}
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
  Panel& panel_;
};

}  // namespace ui
