// own_window.h: what Model needs to know of Zentile's own windows and of the two panels it owns (the
// invisible key panel and the circular-gesture hint). The widgets live in ui/ (MyPanel4,
// CMGTooltipPanel) and implement these interfaces, so the model stays below the widget layer.
// Frames are in screen coordinates (origin bottom left, y up). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace core {

// What the window list shows of one of Zentile's own windows besides its frame: its title (nothing
// when it has none), its state and its style. The defaults describe a plain titled panel.
struct OwnWindowListTraits {
  std::optional<std::string> title;
  bool minimized = false;
  double alpha = 1;
  bool utility = false;  // the utility-window or the non-activating-panel style
  bool closable = true;
  bool miniaturizable = false;
  bool canBecomeMain = false;
  bool releasedWhenClosed = false;
};

// The look one of Zentile's own windows is drawn in: the system's, or light or dark whatever the
// system's is.
enum class OwnWindowAppearance { System, Light, Dark };

// One of Zentile's own top-level windows.
class OwnWindow {
 public:
  virtual ~OwnWindow() = default;
  virtual std::uint32_t windowNumber() const = 0;
  virtual bool isVisible() const = 0;
  virtual bool isKeyWindow() const = 0;
  virtual bool canBecomeKey() const = 0;
  virtual int level() const = 0;
  virtual bool ignoresMouseEvents() const = 0;
  virtual platform::Rect frame() const = 0;
  // Orders the window out and tells its close handler.
  virtual void close() = 0;
  // Makes the window key when it can become key; windows that never take the keyboard ignore it.
  virtual void makeKeyWindow() {}
  // The window a sheet is attached to; null for a window that is not a sheet.
  virtual OwnWindow* sheetParent() const { return nullptr; }
  // The sheet attached to this window, null when none; the window this one is a child window of,
  // null when it is none's.
  virtual OwnWindow* attachedSheet() const { return nullptr; }
  virtual OwnWindow* parentWindow() const { return nullptr; }
  // Whether the window is minimised now; windows that cannot be minimised never are.
  virtual bool isMiniaturized() const { return false; }
  // Minimises the window, and restores it from minimised; windows that cannot be minimised ignore
  // both.
  virtual void miniaturize() {}
  virtual void deminiaturize() {}
  // The window's title, as the menus of recently minimised windows show it.
  virtual std::string title() const { return {}; }
  // Visible child windows, front first.
  virtual std::vector<OwnWindow*> childWindows() const { return {}; }
  virtual OwnWindowListTraits windowListTraits() const { return {}; }
  virtual OwnWindowAppearance appearance() const { return OwnWindowAppearance::System; }
};

// The 1 by 1 point key panel that takes key status so a context menu can track while another
// application is active.
class KeyPanel : public OwnWindow {
 public:
  virtual void setFrameOrigin(platform::Point origin) = 0;
  virtual void makeKeyAndOrderFront() = 0;
  virtual void setLevel(int level) = 0;
  // The look a menu popped up from the panel takes: another window's, for a menu shown over it.
  virtual void setAppearance(OwnWindowAppearance appearance) = 0;
};

// The circular-gesture hint: a 42 by 42 point panel holding the mark view.
class GestureTooltipPanel : public OwnWindow {
 public:
  virtual void setFrame(const platform::Rect& frame) = 0;
  virtual void setFrameOrigin(platform::Point origin) = 0;
  virtual double alphaValue() const = 0;
  virtual void setAlphaValue(double alpha) = 0;
  // Shows the panel in front without activating Zentile.
  virtual void orderFrontRegardless() = 0;
  // Hides the panel without closing it (the end of a fade-out).
  virtual void orderOut() = 0;
  // The mark code of the view (0 none, 1 dot, 2-9 arcs); the view redraws only on a change.
  virtual std::int32_t circularDirection() const = 0;
  virtual void setCircularDirection(std::int32_t code) = 0;
  // Recompute the mark and its colours (system colours changed).
  virtual void setNeedsLayout() = 0;
  // Seconds the panel takes to animate to `frame` (the platform's resize time for that change).
  virtual double animationResizeTime(const platform::Rect& frame) const = 0;
  // Called whenever the panel closes, by close() or by a click into it.
  virtual void setWillCloseHandler(std::function<void()> handler) = 0;
};

}  // namespace core
