// window_operation.h: the window operation engine, the split assist and the tweak overlay as the
// application shell sees them: the snap's mouse entry points, the preset preview the shell closes
// when Zentile resigns active, and the tweak overlay's screen-change hook. The engine wakes the
// assist and the tweak overlay itself.
#pragma once

#include <cstdint>
#include <vector>

#include "app/controllers/feature_controller.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/screens.h"

namespace platform {
class SettingsStore;
}

namespace app {

class WindowOperationController : public FeatureController {
 public:
  virtual void windowOperationWindowSnapLeftMouseDown(std::int64_t windowNumber, std::int32_t pid,
                                                      platform::Point locationInWindow, platform::Point pointer,
                                                      core::OwnWindow* ownWindow, bool windowManager) = 0;
  virtual void windowOperationWindowSnapLeftMouseUp(std::int64_t windowNumber, const platform::Event& event) = 0;
  virtual void windowOperationWindowSnapLeftMouseDragged(std::int64_t windowNumber, const platform::Event& event) = 0;
  // Whether the preset editor's preview button is on; switching it off and closing the preview.
  virtual bool windowOperationPresetPreviewIsOn() const = 0;
  virtual void setWindowOperationPresetPreviewOff() = 0;
  virtual void closeWindowOperationPresetPreviewPanel() = 0;
  virtual void initializeUserDefaults(platform::SettingsStore& store) = 0;
  // ---- asked by the desktop-windows overlay through the shell: whether the next operation's
  // window is the one the overlay chose.
  virtual void setWindowOperationWindowFlag(bool) {}
  // ---- the status menu and the settings import: the engine's operations item, the preset editor
  // (closed as its cancel button and its close alert would), the preset hot keys registered anew.
  virtual void setWindowOperationMenuItemEnabled(bool) {}
  virtual void closeEditWindowOperationPresetItemPanel() {}
  virtual void updateWindowOperationPresetHotKeyList() {}
  // ---- told by the window tracking and the automatic resize (main thread).
  // The active space changed: a snap in progress ends or is suspended.
  virtual void windowOperationDidSpaceChange() {}
  // The window being dragged for a snap (0: none).
  virtual std::uint32_t windowOperationWindowSnapWindowID() const { return 0; }
  // The preset editor's panel (null: none).
  virtual core::OwnWindow* editWindowOperationPresetItemPanel() const { return nullptr; }
  // ---- told by the hub when the system colours changed: redraw the panels.
  virtual void windowOperationDidChangeSystemColors() {}
};

// A window another feature names for the split assist or the tweak overlay (a mouse gesture on
// one of its buttons): the element, its frame, its display's frame, visible frame and number
// (accessibility coordinates; -1 and zero rectangles for none) and its facts.
struct NamedWindowRequest {
  platform::AXElement element;
  platform::Rect windowRect, windowScreenRect, windowVisibleScreenRect;
  std::int32_t windowScreenID = -1;
  bool isResizable = false, child = false, isSeparateSpaces = false, gridMode = false;
  std::int32_t pid = 0, windowID = 0;
};

class WindowOperationAssistController : public FeatureController {
 public:
  virtual core::OwnWindow* windowOperationAssistPanel() const = 0;
  // ---- the status menu's split-assist item; the panel closed through its close handler.
  virtual void windowOperationAssistFromMenu() {}
  // ---- the assist for a named window.
  virtual void windowOperationAssistForWindow(const NamedWindowRequest& /*request*/) {}
  virtual void windowWillClose(core::OwnWindow* /*panel*/, CloseReason /*reason*/) {}
};

class WindowOperationTweakController : public FeatureController {
 public:
  virtual core::OwnWindow* windowOperationTweakPanel() const = 0;
  // True when the open overlay was opened from the desktop-windows overlay.
  virtual bool windowOperationTweakDesktopWindowsFlag() const = 0;
  // With the current screens: rebuilds the open overlay's screens, background panels and grid.
  virtual void windowOperationTweakDidChangeScreen(const std::vector<platform::ScreenInfo>& screens) = 0;
  // ---- arbitration before another feature acts: the open panel's key monitor and key handler
  // (true when the handler used the key event made from a hot key).
  virtual bool keyDownInWOTweakPanel(const platform::Event&) { return false; }
  // ---- opened from the desktop-windows overlay through the shell (grid: the grid mode).
  virtual void showWindowOperationTweakView(bool /*grid*/) {}
  // ---- opened on a named window.
  virtual void showWindowOperationTweakViewForWindow(const NamedWindowRequest& /*request*/) {}
  // ---- opened from the operations menu's item `tag` (127: grid mode) on the window the menu acts on.
  virtual void showWindowOperationTweakViewFromMenu(std::int64_t tag) { showWindowOperationTweakView(tag == 127); }
  // ---- a menu over the open overlay closed: the panel hands its current modifier keys to its view.
  virtual void windowOperationTweakPanelHandOverModifierFlags() {}
  // ---- told by the hub when the system colours changed: the open overlay is laid out again.
  virtual void windowOperationTweakDidChangeSystemColors() {}
};

}  // namespace app
