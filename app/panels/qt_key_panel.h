// qt_key_panel.h: the key panel Model makes at creation, as the program makes it: a MyPanel4 seen
// through core::KeyPanel. Main thread only.
#pragma once

#include <memory>

#include "core/model/own_window.h"
#include "ui/key_panel.h"

namespace app {

class QtKeyPanel : public core::KeyPanel {
 public:
  explicit QtKeyPanel(const platform::Rect& contentRect);
  std::uint32_t windowNumber() const override;
  bool isVisible() const override;
  bool isKeyWindow() const override;
  bool canBecomeKey() const override { return true; }
  int level() const override { return panel_->level(); }
  bool ignoresMouseEvents() const override { return panel_->ignoresMouseEvents(); }
  platform::Rect frame() const override { return panel_->screenFrame(); }
  void close() override { panel_->hide(); }
  void setFrameOrigin(platform::Point origin) override { panel_->setScreenFrameOrigin(origin); }
  void makeKeyAndOrderFront() override;
  void setLevel(int level) override { panel_->setLevel(level); }
  core::OwnWindowAppearance appearance() const override { return appearance_; }
  void setAppearance(core::OwnWindowAppearance appearance) override;

 private:
  std::unique_ptr<ui::MyPanel4> panel_;
  core::OwnWindowAppearance appearance_ = core::OwnWindowAppearance::System;
};

}  // namespace app
