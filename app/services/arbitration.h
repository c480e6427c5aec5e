// arbitration.h: what a feature asks the shell before it opens its panel or acts on a hot key, and
// the hot keys a panel takes over. The shell's delegate answers (app/arbitration.cpp): a hot key
// being recorded is refused silently; while another feature's panel is up, the hot key becomes a
// key event for that panel (and goes quiet while the panel keeps it), and anything else beeps.
// Main thread only.
#pragma once

namespace platform {
struct HotKeyEvent;
}

namespace app {

class Arbitration {
 public:
  // The sender is the hot key that fired, or null for a modifier double press or a menu. True: go
  // ahead; false: do nothing (the key may have been handed to an open panel, or the beep sounded).
  //
  // A feature with no panel of its own that others must look at asks this one: every open panel
  // of the other features (the pointer's, the tweak overlay's, the window list's, the desktop
  // windows', the split assist's and the stage switcher's) is looked at in that order.
  virtual bool beforeActing(const platform::HotKeyEvent* hotKey) = 0;

  // The features the shell knows by name, each with the panels it must look past.
  virtual bool mouseOperationControllerPreSendWindowToBack(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool focusWindowControllerPre(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool quickTimePlayerControllerPre(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool windowListControllerPreOpen(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool menuBarControllerPreShow(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool windowOperationControllerPre(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool windowOperationControllerPreAssist(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool stageManagerControllerPre(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool desktopWindowsControllerPre(const platform::HotKeyEvent* hotKey) = 0;
  virtual bool warpMouseCursorControllerPreShow(const platform::HotKeyEvent* hotKey) = 0;

  // A panel that took over a hot key: it stays quiet until the panel closes and calls
  // reEnableTemporarilyDisabledHotKeys().
  virtual void temporarilyDisableHotKey(const platform::HotKeyEvent& hotKey) = 0;
  virtual void reEnableTemporarilyDisabledHotKeys() = 0;

 protected:
  ~Arbitration() = default;
};

}  // namespace app
