// window_operation_tweak_controller.h: WindowOperationTweakController, the tweak overlay: an
// overlay over one window through which the user moves and resizes that window precisely, one
// step per key. Opened by its two hot keys (normal and grid mode), the operations menu, a modifier
// double press and the desktop-windows overlay's selection; it finds the target window and its
// display, lays its panel over that display and takes the keyboard until it closes. A step is
// computed from the window's frame (geometry/tweak_step.h), written through the frame primitives,
// corrected when the application refused the size, and kept as one undo step; the window
// operation engine (its delegate) acts on the same window while the overlay is open, undo and
// redo included. Closing, however it happens, gives the keyboard back and enters the result into
// the window's restore history. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <QImage>

#include "app/controllers/window_operation.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/key_taking_panel.h"
#include "core/localization.h"
#include "features/controls/pointer_warp.h"
#include "features/tweak/geometry/tweak_step.h"
#include "features/tweak/panel/tweak_control_panel.h"
#include "features/tweak/panel/tweak_grid_count_panel.h"
#include "features/tweak/panel/tweak_overlay_panel.h"
#include "features/tweak/panel/tweak_target_state.h"
#include "features/tweak/tweak_desktop_windows.h"
#include "features/tweak/tweak_overlay.h"
#include "features/window_operation/display_move_tweak_overlay.h"
#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "ui/key_take_back.h"
#include "ui/undo_manager.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace WindowOperation {
class WindowOperationEngine;
}

namespace ui {
class MGTooltipPanel;
}

namespace tweak {

// The texts of the gesture tooltip, for the string-table test.
std::vector<core::TextKey> tweakGestureTextKeys();

// What asks the overlay to open on a given window (the mouse operations' control button); a
// missing element means the focused window. Rectangles in accessibility coordinates.
struct TweakWindowRequest {
  platform::AXElement element;
  platform::Rect windowRect, windowScreenRect, windowVisibleScreenRect;
  std::int32_t windowScreenID = 0;
  bool isResizable = false, child = false;
  std::int32_t pid = 0, windowID = 0;
  bool gridMode = false;
};

// Who opens the overlay: a hot key, an operations-menu item (by tag), a number (the double press
// and the desktop-windows overlay: grid mode or not) or a request.
struct TweakHotKeySender {
  std::string identifier;
  bool pressed = true;
};
struct TweakMenuItemSender {
  std::int64_t tag = 0;
};
struct TweakNumberSender {
  bool grid = false;
};
using TweakSender = std::variant<TweakHotKeySender, TweakMenuItemSender, TweakNumberSender, TweakWindowRequest>;

class WindowOperationTweakController : public app::WindowOperationTweakController,
                                       public WindowOperation::TweakOverlayHooks,
                                       public WindowOperation::DisplayMoveTweakOverlay,
                                       public TweakOverlay,
                                       public app::KeyTakingPanel {
 public:
  WindowOperationTweakController(core::Model& model, settings::PreferencesController& preferences);
  ~WindowOperationTweakController() override;

  // The window operation engine, the overlay's delegate (not owned).
  void setEngine(WindowOperation::WindowOperationEngine* engine) { engine_ = engine; }
  // The desktop-windows overlay, when the tweak may be opened from it (not owned; null: none).
  void setDesktopWindows(TweakDesktopWindows* overlay) { desktopWindows_ = overlay; }
  // The pointer-warp control, whose panel keeps its presses and keys while the overlay shows.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }

  // ---- app::FeatureController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  // ---- app::WindowOperationTweakController
  core::OwnWindow* windowOperationTweakPanel() const override { return panel_.get(); }
  bool windowOperationTweakDesktopWindowsFlag() const override { return target_.desktopWindowsFlag; }
  void windowOperationTweakDidChangeScreen(const std::vector<platform::ScreenInfo>& screens) override;
  bool keyDownInWOTweakPanel(const platform::Event& event) override;
  // ---- app::KeyTakingPanel: the overlay takes the others' hot keys as its keys while it shows.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "tweak"; }
  int keyTakingPanelRank() const override { return 20; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;
  void showWindowOperationTweakView(bool grid) override { showWindowOperationTweakView(TweakNumberSender{grid}); }
  void showWindowOperationTweakViewForWindow(const app::NamedWindowRequest& r) override {
    showWindowOperationTweakView(TweakWindowRequest{r.element, r.windowRect, r.windowScreenRect,
                                                    r.windowVisibleScreenRect, r.windowScreenID, r.isResizable, r.child,
                                                    r.pid, r.windowID, r.gridMode});
  }
  void showWindowOperationTweakViewFromMenu(std::int64_t tag) override {
    showWindowOperationTweakView(TweakMenuItemSender{tag});
  }
  void windowOperationTweakPanelHandOverModifierFlags() override;
  void windowOperationTweakDidChangeSystemColors() override;
  void registerTweakHotKeyAgain(const std::string& identifier) override {
    updateHotKeyRegister("register2", identifier);
  }

  // Opens the overlay, or closes it when it is open.
  void showWindowOperationTweakView(const TweakSender& sender);

  // ---- the step geometry and its application
  // The window's next frame for a step (accessibility coordinates). `repeat` is cleared after a
  // grid step or a jump.
  platform::Rect tweakWindowRect(StepRect step, bool* repeat, bool jump, platform::ModifierFlags modifiers,
                                 bool gridCount, bool rightBottom);
  // Writes `requested` to the window on the display S / V / screenID, corrects a refused size,
  // notes the placement and re-fits the overlay.
  void executeWindowOperationTweak(const platform::Rect& requested, const platform::Rect& screenRect,
                                   const platform::Rect& visibleScreenRect, std::int32_t screenID, bool display,
                                   bool fix, bool center, bool rightBottom);
  // The jump to the nearest alignment line ahead: the change of frame (accessibility convention).
  platform::Rect tweakAlignmentEdgeWindowDeltaRect(StepRect step) const;
  // The grid step, or the frame for a cell rectangle with `gridCount`.
  platform::Rect tweakGridWindowRect(StepRect step, bool gridCount, bool otherSide, bool rightBottom);
  // True when stepping to `frame` would leave an edge or centre line the view marks as aligned.
  bool subKeyDownInWOTweakPanel(const platform::Rect& frame) const;
  // Runs when the overlay's panel closes, by whatever means.
  void windowWillClose();
  // The overlay's panel took or lost the keyboard focus.
  void windowDidBecomeKey();
  void windowDidResignKey();

  // ---- alignment targets and the grid
  // The other windows' edges and centres on the target's display (front to back).
  void subShowWindowOperationTweakView1(bool separateSpaces);
  // The columns, rows and padding of `view`'s grid from its grid area and the settings.
  void subShowWindowOperationTweakView2(WOTweakPanelView& view);
  // Places the grid count panel at the overlay's top-left corner; `show` orders it front.
  void displayWindowOperationTweakGridCount(bool show);
  // Grid mode switched (the grid button's state already changed).
  void changeWindowOperationTweakControlGrid();
  // The count panel changed a count.
  void changeWindowOperationTweakGridCount();
  // Cells dragged on `view` (its coordinates): the window onto them; false when nothing was done.
  bool executeDragRectInWOTweakPanelView(WOTweakPanelView& view, const platform::Rect& dragRect);
  WOTweakGridCountPanel& gridCountPanel() { return *gridCountPanel_; }

  // ---- the right button over an overlay view (its coordinates): a click opens the context menu
  // (at the press with gestures off, at the release with them on); a drawn gesture or a left click
  // while the right button is held runs the action its table binds.
  void rightMouseDownInWOTweakPanelView(WOTweakPanelView& view, platform::Point p);
  // A left click closes the control panel when it shows, else the overlay; a Control-click opens
  // the context menu.
  void mouseUpInWOTweakPanelView();
  void controlMouseDownInWOTweakPanelView(WOTweakPanelView& view, platform::Point p);
  void rightMouseUpInWOTweakPanelView(WOTweakPanelView& view, platform::Point p);
  void appendedMouseGestureInWOTweakPanelView(WOTweakPanelView& view, const QString& gesture,
                                              ui::MouseGestureState state);
  void performMouseGestureInWOTweakPanelView(WOTweakPanelView& view, const QString& gesture);
  void performMouseGesture2InWOTweakPanelView(WOTweakPanelView& view, const QString& gesture);
  // The right button held still for the long-press time: the control panel under the pointer.
  void rightMouseDownHoldInWOTweakPanelView(WOTweakPanelView& view, platform::Point p);

  // ---- the control panel
  // A button's click (a point's step; `periodic` a repetition while held).
  void controlWindowOperationTweakValue(TweakControlButton button, bool periodic);
  // A button's right click (ten points' step, the grid fit on the grid button).
  void rightMouseClickInMyButton(ui::MyButton& button, bool periodic);
  WOTweakControlPanel& controlPanel() { return *controlPanel_; }
  ui::MGTooltipPanel& gestureTooltip() { return *gestureTooltip_; }

  // ---- WindowOperation::TweakOverlayHooks (the engine acting on the overlay's window)
  bool windowOperationTweakPanelIsVisible() const override { return panel_->isVisible(); }
  WindowOperation::TweakPanelTarget windowOperationTweakPanelTarget() const override;
  void updateUndoDict(bool flag) override { target_.updateUndoDict(flag); }
  void setResizeRepositionType(std::int64_t type) override { target_.resizeRepositionType = type; }
  void setVisibleScreenMarginRect(const platform::Rect& rect) override { target_.visibleScreenMarginRect = rect; }
  void setManualFlag(bool manual) override { target_.manualFlag = manual; }
  void setScreenRect(const platform::Rect& rect) override { target_.screenRect = rect; }
  void setVisibleScreenRect(const platform::Rect& rect) override { target_.visibleScreenRect = rect; }
  void setScreenID(std::int32_t screenID) override { target_.screenID = screenID; }
  void changeWindowOperationTweakView(const platform::Rect& frame, bool moveDisplay, bool display) override;
  void setAppEnhancedUserInterfaceEnabledState(int state) override {
    target_.appEnhancedUserInterfaceEnabledState = state;
  }
  void undo() override { undoManager_.undo(); }
  void redo() override { undoManager_.redo(); }
  bool isWindowOperationTweakPanelView(const QWidget* view) const override;
  bool windowOperationTweakPanelDesktopWindowsFlag() const override { return target_.desktopWindowsFlag; }
  bool windowOperationTweakPanelIsKeyWindow() const override { return panel_->isKeyWindow(); }

  // ---- WindowOperation::DisplayMoveTweakOverlay (the engine's moves between displays)
  bool displayMovePanelVisible() const override { return panel_->isVisible(); }
  std::optional<WindowOperation::OperationWindowRecord> displayMoveWindow() const override;
  void displayMoveDidMoveWindow(const WindowOperation::DisplayMoveOverlayUpdate& update) override;

  // ---- state, for the shell and tests
  TweakTargetState& target() { return target_; }
  WOTweakPanel& panel() { return *panel_; }
  WOTweakPanelView& view() { return panel_->view(); }
  ui::UndoManager& undoManager() { return undoManager_; }
  bool gridButtonState() const { return gridButton_; }
  bool keyboardGrabbed() const { return keyboardGrabbed_; }
  // The background panels' views of the current opening (one per other display).
  std::vector<WOTweakPanelView*> backgroundViews() const;

 private:
  struct Opening;
  bool takeTarget(const TweakSender& sender, Opening& o);
  void installMonitors();
  // Closes the overlay when its window (or that window's application) goes away.
  void watchTargetWindow(int pid, const platform::AXElement& window);
  void wireFocus();
  void removeMonitors();
  void closeFromMonitor();
  // The local monitor's rule for a mouse event in one of Zentile's own windows: let through
  // (the event) or swallowed (nothing); a press elsewhere in Zentile closes the overlay.
  std::optional<platform::Event> sortOwnWindowEvent(const platform::Event& event);
  void makeBackgroundPanels();
  void closeOtherDisplaysPanels();
  void refitView(bool newDisplay);
  void registerUndoStep();
  bool applyStep(const platform::Event& event, StepRect request, bool gridCount, bool center, bool rightBottom);
  void toggleGrid();
  void gatherAlignmentTargets();
  // The grid's counts: what the overlay wrote last until the settings object reads it back (its
  // properties follow the store on the main queue), else the settings.
  std::pair<int, int> gridCounts();
  void writeGridCount(bool rows, std::int64_t value);
  std::optional<std::int64_t> writtenColumns_, writtenRows_;
  void shapeForMode();
  // The screen within `frame` (a panel's) as it showed when this grid episode first covered it.
  QImage gridScreenPicture(const platform::Rect& frame);
  void wireView(WOTweakPanelView& view);
  void changeGridCount(bool rows, int delta);
  void closeFitTooltip();
  void showContextMenu(WOTweakPanelView& view, platform::Point p);
  // An engine operation (`moveDisplay` clear) or display move by number; a refusal beeps.
  void subPerformMouseGesture(std::uint64_t number, bool moveDisplay);
  void gridToggleByClick(WOTweakPanelView& clicked);
  void gridFitByGesture();
  void makeControlPanel();
  // The controls as an opening or a grid switch leaves them.
  void resetControlPanel(bool opening);
  void applyButtonStep(const TweakControlStep& step, platform::ModifierFlags modifiers, bool jump, bool center,
                       bool periodic);
  double workingMargin() const;

  core::Model& model_;
  settings::PreferencesController& prefs_;
  const app::ShellServices* shell_ = nullptr;
  WindowOperation::WindowOperationEngine* engine_ = nullptr;
  const controls::PointerWarp* warp_ = nullptr;
  TweakDesktopWindows* desktopWindows_ = nullptr;
  app::HotKeyRegistrar hotKeys_;
  std::unique_ptr<WOTweakPanel> panel_;
  std::unique_ptr<WOTweakGridCountPanel> gridCountPanel_;
  std::unique_ptr<WOTweakControlPanel> controlPanel_;
  std::unique_ptr<ui::MGTooltipPanel> gestureTooltip_;
  std::shared_ptr<ui::MyButtonDelegate> buttonDelegate_;
  TweakTargetState target_;
  ui::UndoManager undoManager_;
  std::vector<std::unique_ptr<ui::Panel>> backgroundPanels_;
  std::vector<WOTweakPanelView*> backgroundViews_;
  std::vector<std::unique_ptr<ui::Panel>> retiredBackgroundPanels_;
  // The control panel's state the overlay reads whether or not the panel shows.
  bool gridButton_ = false;
  // Where nothing composites the screen: each display's picture under the opaque grid, by frame.
  std::vector<std::pair<platform::Rect, QImage>> gridScreenPictures_;
  bool windowOperationTweakNotUndoFlag = false;
  double beforeWindowOperationTweakTimestamp = -1.0;
  int globalMonitor_ = 0, localMonitor_ = 0, keyMonitor_ = 0;
  bool keyboardGrabbed_ = false;
  ui::KeyTakeBack keyTakeBack_;  // the overlay takes the keyboard focus back from another window
  std::shared_ptr<platform::AXObserver> windowObserver_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace tweak
