// mouse_operation_controller.h: the mouse operations: gestures the user makes on other
// applications' title bars. The shell's mouse monitors feed the entry points; a press that can be
// a gesture (the second click of a double click) goes to the hit test, which finds out whether the
// pointer lies on a window's title bar and hands the gesture to the title-bar handler. A double
// click there arms the double-click-drag move: the release moves the window, keeping its size, to
// the edge, corner or centre of its display the drag pointed to, shown meanwhile by a tooltip.
// The title-bar scroll actions maximise or restore through the window operation engine. Main
// thread only. The controller also sends the focused window back, a step at a time by its hot key
// or double press, or behind all others from the status menu (back/window_to_back.h).
// One class in parts: MouseOperationController's members are defined at the folder's root and
// in `background/`, `bars/`, `control_buttons/`, `gestures/`, `scroll/` (each file's first line
// says which part it holds).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/mouse_operation.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "core/scrolling/scroll_steps.h"
#include "features/controls/pointer_warp.h"
#include "features/desktop_windows/cycle_windows_gesture.h"
#include "features/menu_bar/menu_bar_popup.h"
#include "features/mouse_operations/back/window_to_back.h"
#include "features/mouse_operations/background/background_panel.h"
#include "features/mouse_operations/gestures/gesture_mask.h"
#include "features/mouse_operations/move/title_bar_move.h"
#include "features/mouse_operations/scroll/scroll_gesture.h"
#include "features/mouse_operations/targets/window_screen.h"
#include "features/split_assist/split_assist_access.h"
#include "features/tweak/tweak_overlay.h"
#include "features/window_list/list_access.h"
#include "platform/accessibility.h"
#include "platform/settings_store/settings_store.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace platform {
class Timer;
}
namespace WindowOperation {
class WindowOperationEngine;
}
namespace MyMethod {
struct ManagedSpaceRecord;
}

namespace mouse_operations {

class MoveTooltipPanel;
class MOMoveWindowTooltipPanelView;

// A pending double click: the press's time (its identity), the window under the pointer, and
// where the button came up, once it has.
struct MouseOperationClickRecord {
  double timestamp = 0;
  std::int32_t number = 0;
  std::optional<platform::Point> point;
};

// The window a double-click-drag move acts on, as the double click found it.
struct TitleBarMoveRecord {
  std::int32_t pid = 0;
  std::int32_t windowNumber = 0;
  MoveFrames frames;
  platform::AXElement windowElement;
  std::int32_t screenID = 0;       // S, the target display
  std::int32_t existScreenID = 0;  // Sc, the display holding the window now
};

// A right press on a control button, kept until the release: the button (0 close, 1 minimise,
// 2 zoom), the window, its owner, its number, the button's frame and where the press was.
struct ControlButtonClickRecord {
  int type = 0;
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  platform::Rect rect;
  platform::Point point;
};

// What the hit test found under a title-bar gesture.
struct TitleBarHit {
  std::int32_t gesture = 0;
  std::int32_t windowNumber = 0;
  double timestamp = 0;
  platform::Point pointer;
  std::uint32_t mask = 0;
  platform::AXElement window;
  std::int32_t pid = 0;
  std::string bundlePath;
  platform::Rect windowFrame;
  bool precise = false;  // a scroll with precise deltas (trackpads)
};

// What sending a window to the back asks the shell's arbitration: every panel, and no window being changed.
inline const app::Asker kSendWindowToBackAsker{.refusedWhileWindowChanges = true};

class MouseOperationController : public app::MouseOperationController {
 public:
  MouseOperationController(core::Model& model, settings::PreferencesController& preferences);
  ~MouseOperationController() override;

  // The engine the title-bar maximise and restore go through (not owned).
  void setWindowOperationEngine(WindowOperation::WindowOperationEngine* engine) { engine_ = engine; }
  // The features the gestures open or stand back for (not owned; null: absent). The warp control's
  // and the tweak overlay's panels refuse the gestures while they show; the control buttons open
  // the tweak overlay, the split assist and the menu-bar pop-up; the menu bar's scroll and
  // double-click open the desktop-windows overlay.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }
  void setTweakOverlay(tweak::TweakOverlay* tweak) { tweak_ = tweak; }
  void setSplitAssist(split_assist::SplitAssistAccess* assist) { assist_ = assist; }
  void setMenuBarPopup(menu_bar::MenuBarPopup* popup) { menuBarPopup_ = popup; }
  void setCycleWindowsGesture(desktop_windows::CycleWindowsGesture* overlay) { cycleWindows_ = overlay; }
  // The window list the menu bar's gestures open, and which brings a full-screen space's window
  // forward.
  void setWindowList(window_list::WindowListAccess* list) { windowList_ = list; }

  // ---- the shell's interface
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  // The send-to-back hot key ("Zentile.hotkey.sendWindowToBack"); every other identifier, the
  // backmost one included, is left alone.
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  // Its registrar's key, and the backmost identifier too, which is routed here but never registered.
  app::HotKeyClaims hotKeyClaims() override;
  void mouseOperationLeftMouseDown(std::int32_t windowNumber, double timestamp, platform::Point locationInWindow,
                                   std::int32_t pid, std::uint32_t pressedButtons, double doubleClickInterval,
                                   platform::Point pointer, core::OwnWindow* ownWindow) override;
  void mouseOperationLeftMouseUp(std::int32_t windowNumber, double timestamp) override;
  void mouseOperationLeftMouseDragged() override;
  void mouseOperationRightMouseDown(std::int32_t windowNumber, double timestamp, platform::Point locationInWindow,
                                    std::uint32_t pressedButtons, platform::Point pointer,
                                    core::OwnWindow* ownWindow) override;
  void mouseOperationRightMouseUp(std::int32_t windowNumber, double timestamp) override;
  void mouseOperationScrollWheel(const platform::Event& event, bool global) override;
  std::int32_t mouseOperationBackgroundSubType() const override { return backgroundSubType_; }
  core::OwnWindow* mouseOperationBackgroundPanel() const override { return background_.get(); }
  std::uint32_t mouseOperationSwitchSpaceEventPhase() const override { return switchSpacePhase_; }
  std::uint32_t mouseOperationSwitchSpaceEventMomentumPhase() const override { return switchSpaceMomentumPhase_; }

  // ---- the background panel (background/background_input.cpp): shown under the pointer after a
  // gesture fired with the kind of gesture it serves (1 title bar, 2 tab bar, 3 menu bar) and its
  // variant (with the title bar 1: send to back by the right-button hold), watched by a 0.5 s
  // timer; its view's input comes here.
  void showMouseOperationBackgroundView(platform::Point point);
  void startMouseOperationBackgroundTimer();
  void closeMouseOperationBackgroundPanel();
  std::int32_t mouseOperationBackgroundType() const { return backgroundType_; }
  void setMouseOperationBackground(std::int32_t type, std::int32_t subType) {
    backgroundType_ = type;
    backgroundSubType_ = subType;
  }
  bool runningMouseOperationScrollWheel() const { return scroll_.run.runningScrollWheel; }
  void setRunningMouseOperationScrollWheel(bool running) { scroll_.run.runningScrollWheel = running; }
  void scrollWheelInMOBackgroundView(const platform::Event& event) override;
  void mouseOperationDidChangeSystemColors() override;
  // One step of a scroll that continues over the panel: true when nothing here takes it (the panel
  // closes and the scroll goes on to the application below).
  bool subScrollWheelInMOBackgroundView(double timestamp, double delta, double conversion);
  void mouseExitedInMOBackgroundView();
  void mouseDownInMOBackgroundView();
  void rightMouseDownInMOBackgroundView();
  // Lets go of the held left button at `point` (true when it was held and the release posted);
  // `pboard`: not when something was dragged since the press, and the window snap's drag ends.
  bool executeLeftMouseUp(platform::Point point, bool pboard);
  // Presses the left button again inside the panel, the press the panel then swallows.
  void executeLeftMouseDownInMOBackgroundPanel();
  void sendWindowToBackmost() override { sendWindowToBackmost(nullptr); }

  // ---- send to back: the hot key's action (null: a modifier double press), the status menu's and
  // the double press's backmost, one step (`done` hears the final outcome, also after retries),
  // and the end of a sequence.
  void sendWindowToBack(const platform::HotKeyEvent* hotKey) { toBack_->sendWindowToBack(hotKey); }
  void sendWindowToBackmost(const platform::HotKeyEvent* hotKey) { toBack_->sendWindowToBackmost(hotKey); }
  void windowToBack(bool pointerMode, platform::Point mousePoint, std::uint64_t generation, int retryCount,
                    std::function<void(bool)> done = {}) {
    toBack_->windowToBack(pointerMode, mousePoint, generation, retryCount, std::move(done));
  }
  void windowToBackResetParameters() { toBack_->windowToBackResetParameters(); }
  const WindowToBack& windowToBackState() const { return *toBack_; }
  // Zentile's own windows at the moment: a titled one takes part like another application's.
  void setOwnWindows(std::function<std::vector<core::OwnWindow*>()> ownWindows) { ownWindows_ = std::move(ownWindows); }

  // ---- the master switch ("FlagMouseGestureOnWindowsTitlebar"); any change drops what is pending.
  bool FlagMouseGestureOnWindowsTitlebar() const { return flagTitlebar_; }
  void setFlagMouseGestureOnWindowsTitlebar(bool on);

  // ---- the gesture stages
  // Builds the mask, records a pending double click, runs the hit test on a background queue and
  // the gesture on the main queue.
  void preMouseOperationGesture(std::int32_t code, std::int32_t windowNumber, double timestamp, platform::Point pointer,
                                std::uint32_t pressedButtons);
  // The hit test under the pointer: calls the title-bar handler when the gesture lies on one.
  void mouseOperationGesture(std::int32_t code, std::int32_t windowNumber, double timestamp, platform::Point pointer,
                             std::uint32_t mask) {
    mouseOperationGesture(code, windowNumber, timestamp, pointer, mask, gestureHitTest(pointer));
  }
  // The same with what lies under the pointer found already: the element and its role ("(null)"
  // when nothing does). Asking for it may wait on another application, so it is asked off the main
  // thread; the rest reads only the window server.
  struct GestureHitElement {
    platform::AXElement element;
    std::string role;
    platform::Rect menuBarFrame;  // the element's frame, when it is a menu bar
  };
  static GestureHitElement gestureHitTest(platform::Point pointer);
  void mouseOperationGesture(std::int32_t code, std::int32_t windowNumber, double timestamp, platform::Point pointer,
                             std::uint32_t mask, const GestureHitElement& found);
  void mouseOperationTitleBarGesture(const TitleBarHit& hit);
  // Maximise (operation 10, 13, 14 or 80) unless the window already has that frame or came there by
  // it, then restore; through the engine, which keeps the restore history.
  void titleBarMaximizeOrRestore(const TitleBarHit& hit, std::int32_t operation);
  // One engine operation on the window (10, 13, 14, 80; 11 the restore; 5 the application's custom
  // frame), with the window's display as the target.
  // True when the window was placed (or already stood there).
  bool titleBarOperation(const TitleBarHit& hit, std::int32_t operation);
  // The window's zoom ("AXZoomButton", "AXZoomWindow") or minimise ("AXMinimizeButton", "AXPress")
  // button; `held` lets go of the held title bar first.
  bool titleBarPressButton(const TitleBarHit& hit, const char* button, const char* action, bool held);
  // The window operations' (11) or presets' (12) pop-up menu for the window, at the pointer.
  void titleBarMenu(const TitleBarHit& hit, const WindowScreen& screen, std::int32_t action, bool held);
  // The size the restore history remembers, the pointer keeping its place across the width.
  // `keepPosition`: the window's left and top edges stay (kept inside the visible frame) instead.
  bool titleBarSizeOnlyRestore(const TitleBarHit& hit, const WindowScreen& screen, bool held,
                               bool keepPosition = false);
  // Only the size of the application's custom frame, the pointer keeping its place across the width.
  // `keepPosition`: the window's top-left corner stays (kept inside the visible frame) rather than
  // the pointer's share of the width.
  bool titleBarSizeOnlyCustomFrame(const TitleBarHit& hit, const WindowScreen& screen, bool held,
                                   bool keepPosition = false);
  // The size-only custom frame, or the size from before it when the window already has that size.
  void controlButtonSizeOnlyCustomFrame(const ControlButtonClickRecord& record);
  // A full restore after a size-only one goes back to the frame before it.
  bool titleBarReturnFromSizeOnlyRestore(const TitleBarHit& hit, const WindowScreen& screen, bool held);

  // ---- scroll gestures (scroll/, control_buttons/, bars/)
  // Runs the hit test of a scroll gesture on a background queue.
  void preMouseOperationScrollGesture(ScrollGesture gesture);
  // The scroll gesture's hit test: a control button the application draws, a title bar, the menu
  // bar or a tab bar under the pointer gets it.
  void mouseOperationScrollGesture(const ScrollGesture& gesture);
  void mouseOperationControlButtonScrollWheel(std::int32_t gesture, std::int32_t windowNumber, bool precise,
                                              platform::Point pointer, int buttonIndex,
                                              const platform::AXElement& window, std::int32_t pid,
                                              platform::Rect bounds);
  // Closes the menu the system shows under a window's hovered zoom button.
  void subMouseOperationControlButtonScrollWheel(const platform::AXElement& window);
  // Another application's tab bar: the previous or next tab (called off the main thread).
  void mouseOperationTabBarScrollWheel(const platform::AXElement& element, const std::string& role, std::int32_t pid,
                                       double delta, double conversion, platform::Point pointer, bool precise);
  // After a tab step: the background panel (type 2) under the pointer, when it has stayed within a
  // point of where the scroll was; true when the panel shows.
  bool subMouseOperationTabBarScrollWheel(platform::Point pointer, bool precise);
  // A scroll over that panel steps the recorded tab group on, off the main thread, one step at a
  // time; true when there is nothing to step (the scroll then goes on to the application below).
  bool tabBarContinuationStep(double delta, double conversion);
  void mouseOperationMenuBarGesture(std::int32_t code, double timestamp, double delta, bool precise,
                                    platform::Point pointer, platform::Rect menuBarFrame);
  void mouseOperationMenuBarSwitchSpace(double delta, std::int64_t nowSpace,
                                        const std::vector<MyMethod::ManagedSpaceRecord>& spaces);
  bool subMouseOperationMenuBarSwitchSpace(bool& moved, const MyMethod::ManagedSpaceRecord& space);
  // The display's desktops for a switch on the menu bar of `screenID`, and the current one when the
  // list has settled; `enough` is false with fewer than two desktops in all.
  std::vector<MyMethod::ManagedSpaceRecord> menuBarSpaces(std::int32_t screenID, std::optional<std::int64_t>& now,
                                                          bool& enough) const;
  // A scroll over the panel of a running switch moves one desktop more; true when there is
  // nothing to switch.
  bool menuBarContinuationStep(double timestamp, double delta);
  // The right button pressed on the menu bar while the left is held: the window under the pointer
  // goes one step back, the panel left there for further presses.
  void mouseOperationMenuBarRightMouseDownHold(platform::Point pointer);
  const ScrollEntryState& scrollEntryState() const { return scroll_; }
  // The right click on a control button (control_buttons/control_button_right_click.cpp).
  void mouseOperationControlButtonRightMouseDown(std::int32_t windowNumber, double timestamp, platform::Point pointer,
                                                 int buttonIndex, platform::Rect buttonFrame,
                                                 const platform::AXElement& window, std::int32_t pid);
  void mouseOperationControlButtonRightMouseUp(const ControlButtonClickRecord& record, platform::Point mousePoint);
  const std::optional<ControlButtonClickRecord>& mouseOperationControlButtonRightMouseClickDict() const {
    return rightClick_;
  }

  // ---- the double-click-drag move
  void mouseOperationTitleBarMoveWindow(const TitleBarMoveRecord& record, platform::Point mousePoint);
  void mouseOperationTitleBarLeftMouseDragged();
  void timerMouseOperationTitleBarDoubleClick();

  // ---- read by tests and the shell
  const std::optional<TitleBarMoveRecord>& mouseOperationMoveWindowDict() const { return moveWindow_; }
  const std::vector<MouseOperationClickRecord>& mouseOperationLeftMouseDownArray() const { return leftDowns_; }
  const std::vector<MouseOperationClickRecord>& mouseOperationRightMouseDownArray() const { return rightDowns_; }
  MoveTooltipPanel* mouseOperationMoveWindowTooltipPanel() const { return tooltip_.get(); }
  MOMoveWindowTooltipPanelView* mouseOperationMoveWindowTooltipPanelView() const;
  std::vector<core::OwnWindow*> ownWindows() const { return {}; }

 private:
  GestureSwitches switches() const;
  // Another feature's panel or a window change is under way.
  bool busy() const;
  class BackgroundViewDelegate;
  void backgroundPanelWillClose();
  // The right-button hold on a title bar: the window goes back one step, the panel catching the
  // further right presses that push it on.
  void titleBarSendToBack(const TitleBarHit& hit, const WindowScreen& screen);
  // After an action: the panel stays with its watch restarted; without one it closes.
  void titleBarGestureActed();
  void titleBarGestureDidNothing();
  void cancelMove();
  void closeTooltip();
  void fadeOutTooltip();
  std::vector<DisplayFrames> displays() const;
  // The display holding the window's space, when displays keep spaces of their own.
  static std::optional<std::int32_t> spaceDisplay(std::uint32_t windowNumber);
  ScrollSettings scrollSettings(bool precise) const;
  std::int32_t controlButtonScrollAction(std::int32_t gesture, int index) const;
  bool menuBarGestureRefused() const;
  void controlButtonRightPress(std::int32_t windowNumber, double timestamp, platform::Point pointer,
                               std::uint32_t pressedButtons);
  void controlButtonRightRelease(std::int32_t windowNumber, double timestamp);
  std::int32_t controlButtonRightClickAction(int index) const;
  bool customFrameApplied(std::int32_t windowNumber, const platform::Rect& frame);
  // The tweak overlay (13, 14: grid) or the split assist (21) on the clicked window.
  void openOnNamedWindow(const ControlButtonClickRecord& record, std::int32_t code);
  void openWindowListFromMenuBar();
  // A menu-bar desktop switch under way (the background view's menu-bar fields).
  struct MenuBarSwitchState {
    std::int32_t screenID = -1;
    bool holdFlag = false, running = false;
    std::int64_t spaceIndex = -1, beforeSpaceIndex = -1;
    double beforeScrollTimestamp = -1.0;
  };

  core::Model& model_;
  settings::PreferencesController& prefs_;
  const app::ShellServices* shell_ = nullptr;
  WindowOperation::WindowOperationEngine* engine_ = nullptr;
  const controls::PointerWarp* warp_ = nullptr;
  tweak::TweakOverlay* tweak_ = nullptr;
  split_assist::SplitAssistAccess* assist_ = nullptr;
  menu_bar::MenuBarPopup* menuBarPopup_ = nullptr;
  desktop_windows::CycleWindowsGesture* cycleWindows_ = nullptr;
  window_list::WindowListAccess* windowList_ = nullptr;

  bool flagTitlebar_ = true;
  bool tabStepRunning_ = false;  // a tab step on the panel is being made off the main thread
  std::shared_ptr<platform::SettingsStore::Subscription> flagSubscription_;
  double beforeLeftMouseDownTimestamp_ = 0;
  std::int32_t beforeLeftMouseDownWindowNumber_ = -1;
  double beforeRightMouseDownTimestamp_ = 0;
  std::int32_t beforeRightMouseDownWindowNumber_ = -1;
  platform::Point leftMouseDownMousePoint_;
  platform::Point beforeLeftMouseDownMousePoint_;
  std::vector<MouseOperationClickRecord> leftDowns_;
  std::vector<MouseOperationClickRecord> rightDowns_;
  std::optional<TitleBarMoveRecord> moveWindow_;
  std::shared_ptr<platform::Timer> doubleClickTimer_;
  std::unique_ptr<MoveTooltipPanel> tooltip_;
  std::shared_ptr<platform::Timer> fadeTimer_;
  std::function<std::vector<core::OwnWindow*>()> ownWindows_;
  std::unique_ptr<MOBackgroundPanel> background_;
  std::int32_t backgroundType_ = 0;
  std::int32_t backgroundSubType_ = 0;
  MyMethod::ScrollStepState backgroundScroll_;
  std::uint32_t switchSpacePhase_ = 0;
  std::uint32_t switchSpaceMomentumPhase_ = 0;
  std::shared_ptr<platform::Timer> backgroundTimer_;
  app::HotKeyRegistrar hotKeys_;
  std::unique_ptr<WindowToBack> toBack_;
  // The entry's run; its latch and repeat window serve the background panel's steps as well.
  ScrollEntryState scroll_;
  std::optional<ControlButtonClickRecord> rightClick_;
  MenuBarSwitchState menuBarSwitch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace mouse_operations
