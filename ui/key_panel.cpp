#include "ui/key_panel.h"

#include <cmath>

#include "ui/menu_appearance.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"

namespace ui {

using platform::Point;
using platform::Rect;

namespace {

class OrvanKeyPanel final : public core::KeyPanel {
 public:
  explicit OrvanKeyPanel(const Rect& contentRect) : panel_(contentRect) {
    panel_.setWindowFlag(Qt::NoDropShadowWindowHint, true);
    panel_.setAttribute(Qt::WA_TranslucentBackground, true);
    panel_.setLevel(kKeyPanelLevel);
    panel_.setCollectionBehavior(kKeyPanelCollectionBehavior);
    panel_.setIgnoresMouseEvents(true);
    panel_.setAlphaValue(0);
  }

  std::uint32_t windowNumber() const override { return static_cast<std::uint32_t>(panel_.winId()); }
  bool isVisible() const override { return panel_.isVisible(); }
  bool isKeyWindow() const override { return panel_.isActiveWindow(); }
  bool canBecomeKey() const override { return panel_.canBecomeKeyWindow(); }
  int level() const override { return panel_.level(); }
  bool ignoresMouseEvents() const override { return panel_.ignoresMouseEvents(); }
  Rect frame() const override { return panel_.screenFrame(); }
  void close() override { panel_.close(); }
  void setFrameOrigin(Point origin) override { panel_.setScreenFrameOrigin(origin); }
  void makeKeyAndOrderFront() override {
    prepareOwnPanelWindow(panel_);
    panel_.show();
    panel_.raise();
    panel_.activateWindow();
  }
  void setLevel(int level) override { panel_.setLevel(level); }
  core::OwnWindowAppearance appearance() const override { return appearance_; }
  void setAppearance(core::OwnWindowAppearance appearance) override {
    appearance_ = appearance;
    applyAppearance(panel_, appearance);
  }

 private:
  MyPanel4 panel_;
  core::OwnWindowAppearance appearance_ = core::OwnWindowAppearance::System;
};

}  // namespace

MyPanel4::MyPanel4(const Rect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setGeometry(qtRectFromScreen(contentRect));
}

void MyPanel4::setIgnoresMouseEvents(bool ignores) {
  ignoresMouseEvents_ = ignores;
  setWindowFlag(Qt::WindowTransparentForInput, ignores);
  setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void MyPanel4::setAlphaValue(double alpha) {
  alpha_ = alpha;
  setWindowOpacity(alpha);
}

Rect MyPanel4::screenFrame() const { return screenRectFromQt(geometry()); }

void MyPanel4::setScreenFrameOrigin(Point origin) {
  const Rect f = screenFrame();
  setGeometry(qtRectFromScreen(Rect(origin, f.size)));
}

std::unique_ptr<core::KeyPanel> makeOrvanKeyPanel(const Rect& contentRect) {
  return std::make_unique<OrvanKeyPanel>(contentRect);
}

}  // namespace ui
