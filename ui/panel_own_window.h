// panel_own_window.h: a feature's window as one of Zentile's own windows, as the shell and the
// other features see it. Main thread only.
//
// PanelOwnWindow: a panel; every question goes to the panel and closing closes it (whose own close
// handler then runs as the feature set it), or runs the close action the feature gives instead. By
// default the panel can become key; it can also answer that itself, or never take the keyboard. A
// panel that has gone answers as a hidden window of no number.
//
// WidgetOwnWindow: a plain Qt window or dialog (an editor, a sheet, a tool panel): its number once
// created, shown, key while active, always able to become key, never ignoring the mouse, its frame
// in screen coordinates (origin bottom left, y up, by the primary screen), closed as Qt closes it,
// at the level the feature gives, and listed by its title.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

#include "core/model/own_window.h"
#include "ui/panels.h"
#include "ui/window_frame.h"

namespace ui {

class PanelOwnWindow : public core::OwnWindow {
 public:
  // Whether the window takes the keyboard.
  enum class Keys {
    Always,  // it can become key, and is key while the panel is
    Panel,   // as the panel answers
    Never,   // never key, and making it key does nothing
  };
  explicit PanelOwnWindow(Panel& panel, Keys keys = Keys::Always, std::function<void()> closeAction = {})
      : panel_(&panel), keys_(keys), closeAction_(std::move(closeAction)) {}
  std::uint32_t windowNumber() const override { return panel_ ? panel_->windowNumber() : 0; }
  bool isVisible() const override { return panel_ && panel_->isVisible(); }
  bool isKeyWindow() const override { return keys_ != Keys::Never && panel_ && panel_->isKeyWindow(); }
  bool canBecomeKey() const override {
    switch (keys_) {
      case Keys::Always: return true;
      case Keys::Panel: return panel_ && panel_->canBecomeKeyWindow();
      case Keys::Never: return false;
    }
    return false;
  }
  int level() const override { return panel_ ? panel_->level() : 0; }
  bool ignoresMouseEvents() const override { return panel_ && panel_->ignoresMouseEvents(); }
  platform::Rect frame() const override { return panel_ ? panel_->frame() : platform::Rect(); }
  void close() override {
    if (closeAction_) closeAction_();
    else if (panel_) panel_->close();
  }
  void makeKeyWindow() override {
    if (keys_ != Keys::Never && panel_) panel_->makeKeyWindow();
  }

 protected:
  // For a window that makes its panel in its own constructor: setPanel gives it.
  explicit PanelOwnWindow(Keys keys, std::function<void()> closeAction = {})
      : keys_(keys), closeAction_(std::move(closeAction)) {}
  void setPanel(Panel& panel) { panel_ = &panel; }

 private:
  QPointer<Panel> panel_;
  Keys keys_;
  std::function<void()> closeAction_;
};

class WidgetOwnWindow : public core::OwnWindow {
 public:
  // What making the window key does.
  enum class MakeKey {
    Nothing,           // a sheet, which the window it is attached to brings forward
    Activate,          // activates it
    RaiseAndActivate,  // raises it, then activates it
  };
  // `widget` may be given later (setWidget) when the window makes it in its own constructor.
  explicit WidgetOwnWindow(QWidget* widget, int level = 0, MakeKey makeKey = MakeKey::Activate)
      : widget_(widget), level_(level), makeKey_(makeKey) {}
  std::uint32_t windowNumber() const override {
    return widget_->testAttribute(Qt::WA_WState_Created) ? static_cast<std::uint32_t>(widget_->winId()) : 0;
  }
  bool isVisible() const override { return widget_->isVisible(); }
  bool isKeyWindow() const override { return widget_->isActiveWindow(); }
  bool canBecomeKey() const override { return true; }
  int level() const override { return level_; }
  bool ignoresMouseEvents() const override { return false; }
  platform::Rect frame() const override;
  void close() override { widget_->close(); }
  void makeKeyWindow() override {
    if (makeKey_ == MakeKey::Nothing) return;
    if (makeKey_ == MakeKey::RaiseAndActivate) widget_->raise();
    widget_->activateWindow();
  }
  void setLevel(int level) { level_ = level; }
  // A titled window, as its title bar names it.
  core::OwnWindowListTraits windowListTraits() const override {
    core::OwnWindowListTraits t;
    t.title = widget_->windowTitle().toStdString();
    return t;
  }

 protected:
  void setWidget(QWidget& widget) { widget_ = &widget; }
  // The window's frame as Qt has it: top-left origin, y down.
  platform::Rect qtFrame() const {
    const QRect g = frameGeometryNow(*widget_);
    return platform::Rect{double(g.x()), double(g.y()), double(g.width()), double(g.height())};
  }

 private:
  QWidget* widget_;
  int level_;
  MakeKey makeKey_;
};

}  // namespace ui
