// window_operation_controller.h: the window operation engine. Every window operation (a hot key,
// an operations-menu item, an operation number from the hub's double presses, or a request from
// the snap, the split assist, the two-window operations and the presets) runs through
// resizeRepositionWindow: it finds the window and its display, computes the frame, writes it
// through the frame primitives and keeps the window's restore history. Main thread: it waits for
// the target application's accessibility answers.
// One class in parts: WindowOperationController's members are defined at the folder's root and
// in `engine/`, `snap/`, `threadsafe/` (each file's first line says which part it holds).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <QPoint>
#include <QPointer>

#include "app/controllers/window_operation.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "features/controls/pointer_warp.h"
#include "features/window_operation/controller_properties.h"
#include "features/window_operation/desktop_windows_operations.h"
#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_switches.h"
#include "features/window_operation/engine/operation_target.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/operations_menu_hooks.h"
#include "features/window_operation/window_engine.h"
#include "platform/accessibility.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

class QAction;
class QFont;
class QMenu;
class QWidget;

namespace core {
class Model;
}
namespace app {
struct DoublePressAction;
}
namespace platform {
struct DistributedNotification;
struct RunningApplication;
}  // namespace platform
namespace settings {
class PreferencesController;
}
namespace ui {
class ShortcutRecorder;
class ShortcutRecorderDelegate;
}  // namespace ui

namespace WindowOperation {

struct ThreadSafeOperationArguments;
struct WindowOperationPanels;
class PanelFadeOut;
class DisplayMoveTweakOverlay;
class WindowSnap;

// The values one call works with and what a placing phase hands on (window_operation_engine_parts.h).
struct OperationContext;
struct OperationPhase;

// What an operation asks the shell's arbitration: the panels of the features the engine places windows
// for (the tweak overlay, the desktop-windows overlay, the split assist) are looked past.
inline const app::Asker kOperationAsker{.looksPast = {"tweak", "desktopWindows", "splitAssist"}};
// What the split assist's opening asks: every panel but the assist's own.
inline const app::Asker kAssistOpeningAsker{.name = "splitAssist"};

class WindowOperationController : public app::WindowOperationController, public WindowOperationEngine {
  // The presets act on the menus' targets, the hub's pre-check and the preview panel's slot; their
  // editor knows the tweak overlay.
  friend class WindowPresets;
  friend class PresetEditor;

 public:
  // Both outlive the controller.
  WindowOperationController(core::Model& model, settings::PreferencesController& preferences);

  // The action of every numbered operation hot key and menu item: arbitrates with the hub, then
  // runs the engine; beeps when the engine refuses.
  void preResizeRepositionWindow(const OperationSender& sender);
  // The engine. False when it refused the sender before touching the window, or when the frame it
  // computed could not be written; true otherwise, also when the operation moves nothing.
  bool resizeRepositionWindow(const OperationSender& sender) override;
  // Places a window the caller names (the desktop-windows overlay's selected item) with the
  // engine's own computation and restore history, without the fit, the split assist, the tweak
  // overlay or the follow-ups of a hot key. `preset` is read for the preset number only.
  NamedWindowPlacement placeNamedWindow(const NamedWindowTarget& target, std::uint64_t number,
                                        const std::optional<platform::PlistDictionary>& preset = std::nullopt) override;

  // The window of the last hot-key or number operation (the operations menu records its own).
  const std::optional<OperationWindowRecord>& windowOperationWindowDict() const { return windowOperationWindowDict_; }
  void setWindowOperationWindowDict(std::optional<OperationWindowRecord> record) {
    windowOperationWindowDict_ = std::move(record);
  }
  // The first window of the last two-window operation: "pid", "number", "type", "rect".
  const platform::PlistDictionary& resizeReposition2Window1Dict() const { return resizeReposition2Window1Dict_; }
  // The two-window operations clear it at their start and record a first window that did not move.
  void setResizeReposition2Window1Dict(platform::PlistDictionary d) { resizeReposition2Window1Dict_ = std::move(d); }

  // The hub's arbitration before an operation (false: the hub dealt with the key); allows all
  // until the shell sets it.
  std::function<bool(const OperationSender&)> windowOperationControllerPre;
  // Keeps a hot key quiet until the open panel that took it as a key press closes (the hub's).
  std::function<void(const platform::HotKeyEvent&)> temporarilyDisableHotKey;
  // The desktop-windows overlay's own operations, which take every call while the overlay is open
  // (Model::runningHotKeyCycleWindows); without them such calls are refused. Not owned.
  DesktopWindowsOperations* desktopWindows = nullptr;
  // The display order and Zentile's own untitled panels, for the focused-window record.
  OperationWindowContext windowContext;

  // The features the engine drives around an operation (not owned; null while absent).
  SplitAssistHooks* splitAssist = nullptr;
  TweakOverlayHooks* tweakOverlay = nullptr;
  // The features the engine wakes inside its own wake-up, in this order (the split assist, then
  // the tweak overlay): they find its panels and menus made.
  std::vector<app::FeatureController*> wokenAfterEngine;
  // The pointer-warp control: its panel keeps the keys, and it hosts the display order.
  const controls::PointerWarp* pointerWarp = nullptr;
  // The operations menu's view of the tweak panel and the cycle strip; null while they are absent.
  OperationsMenuHooks* operationsMenuHooks = nullptr;
  FitHooks* fit = nullptr;
  // The window snap's drag record, kept by the snap while it drags a window: "rect",
  // "windowScreenID", "windowVisibleScreenRect", later "beforeRect" and "beforeWindowScreenID"
  // (top-left coordinates). Requests of types 1 and 2 read it; empty when no drag is recorded.
  // Read whole (any thread: the automatic resize reads its "pid").
  AtomicValue<platform::PlistDictionary> windowOperationWindowSnapDict;
  // The last fitted operation; a quick repeat of it on the untouched window runs unfitted.
  const std::optional<FitWindowRecord>& resizeRepositionFitWindowDict() const { return resizeRepositionFitWindowDict_; }
  void setResizeRepositionFitWindowDict(std::optional<FitWindowRecord> record) {
    resizeRepositionFitWindowDict_ = std::move(record);
  }
  // ---- The thread-safe form (threadsafe/thread_safe_operation.cpp): request types 1, 3, 4 and 5
  // with the settings passed in; any thread. False when it refused the request or the number.
  bool resizeRepositionWindowThreadSafe(ResizeRepositionRequest& request,
                                        const ThreadSafeOperationArguments& args) override;

  // ---- Moves between displays (display_move_controller.cpp). The action of the display-move hot
  // keys and menu items: beeps on a refusal or when the window could not be placed.
  void preMoveWindowBetweenDisplays(const OperationSender& sender);
  // True when the window went to (or already stood at its place on) another display.
  bool moveWindowBetweenDisplays(const OperationSender& sender) override;
  // Moves a named window to `target` with the engine's placement and records the move: code 1
  // keeps its place (or its remembered frame there), 4 maximises, 14 centres it.
  NamedDisplayMove moveWindowToDisplay(const OperationWindowRecord& record, const ScreenRecord& target,
                                       int code) override;
  // The split assist's panel: whether it is shown, and closing it.
  std::function<bool()> windowOperationAssistPanelVisible;
  std::function<void()> closeWindowOperationAssistPanel;
  // The tweak overlay while it is open (not owned; null when there is none).
  DisplayMoveTweakOverlay* displayMoveTweakOverlay = nullptr;

  // The features the engine drives and asks, as the feature set (composition/) hands them over (not owned).
  void setPointerWarp(const controls::PointerWarp* warp) { pointerWarp = warp; }
  void setSplitAssist(SplitAssistHooks* assist) { splitAssist = assist; }
  void setTweakOverlay(TweakOverlayHooks* hooks, DisplayMoveTweakOverlay* displayMove) {
    tweakOverlay = hooks;
    displayMoveTweakOverlay = displayMove;
  }
  void setWokenAfterEngine(std::vector<app::FeatureController*> features) { wokenAfterEngine = std::move(features); }
  void setDesktopWindows(OperationsMenuHooks* menuHooks, DesktopWindowsOperations* operations) {
    operationsMenuHooks = menuHooks;
    desktopWindows = operations;
  }

  // app::WindowOperationController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;  // controller_setup.cpp
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  // Its table's and the operations menu's keys, and every other "Zentile.hotkey.windowOperation..."
  // identifier: the presets' numbered keys among them (window_operation_hot_keys.cpp).
  app::HotKeyClaims hotKeyClaims() override;
  // The window snap's handlers, forwarded to the snap the engine owns (window_snap.h).
  void windowOperationWindowSnapLeftMouseDown(std::int64_t windowNumber, std::int32_t pid,
                                              platform::Point locationInWindow, platform::Point pointer,
                                              core::OwnWindow* ownWindow, bool windowManager) override;
  void windowOperationWindowSnapLeftMouseUp(std::int64_t windowNumber, const platform::Event& event) override;
  void windowOperationWindowSnapLeftMouseDragged(std::int64_t windowNumber, const platform::Event& event) override;
  void windowOperationDidSpaceChange() override;
  std::uint32_t windowOperationWindowSnapWindowID() const override;
  // What the split assist shows now, for the places beside it (the snap's preview asks too).
  SplitAssistState splitAssistState(std::vector<AssistPlacedWindow>& storage) const;
  bool windowOperationPresetPreviewIsOn() const override { return false; }
  void setWindowOperationPresetPreviewOff() override {}
  void closeWindowOperationPresetPreviewPanel() override {}
  void initializeUserDefaults(platform::SettingsStore& store) override;  // settings_bridge.cpp

 public:
  using Context = OperationContext;
  using Phase = OperationPhase;

 private:
  bool run(Context& c, ResizeRepositionRequest* request);
  Phase gridOrMove(Context& c);
  Phase maximizeFamily(Context& c);
  Phase restore(Context& c);
  Phase zoom(Context& c);
  Phase customFrameOrPreset(Context& c);
  Phase applyRestore(Context& c, platform::Rect frame, std::int32_t targetScreenID);
  void recordHistory(Context& c, const Phase& p, const platform::Rect& after);
  bool takeTweakOverlayWindow(Context& c);
  void startHotKeyAssist(Context& c);
  // The assist's pictures held before a move to `target` (null: all of them now).
  void holdAssistPictures(const Context& c, const Rect& target);
  void followUps(Context& c, const Phase& p, ResizeRepositionRequest* request, const platform::Rect& after);
  NamedDisplayMove moveWindowToDisplay(const OperationWindowRecord& record, const ScreenRecord& target, int code,
                                       DisplayMoveTweakOverlay* overlay);
  // What the pure placing (operation_target.h) needs of an operation's context.
  OperationTargetInput targetInput(const Context& c) const;

  core::Model& model_;
  settings::PreferencesController& preferences_;
  AtomicPointer<const app::ShellServices> shell_;  // read and written atomically
  std::optional<OperationWindowRecord> windowOperationWindowDict_;
  // The window the last operations menu was about, until a hot key finds an application's window in
  // front: a busy manager gives the focus back only a while after the menu's key panel has gone.
  std::optional<OperationWindowRecord> menuWindow_;
  platform::PlistDictionary resizeReposition2Window1Dict_;
  std::optional<FitWindowRecord> resizeRepositionFitWindowDict_;
  std::shared_ptr<WindowSnap> snap_;  // shared: its type is complete only in the engine's sources
  // Where a named placement's run reports what it did (see placeNamedWindow).
  NamedWindowPlacement* namedOut_ = nullptr;

  // ---- set-up, hot keys, the operations menu, its status item and the settings bridge
  // (controller_setup.cpp, operations_menu.cpp, window_operation_status_item.cpp, settings_bridge.cpp)
 public:
  ~WindowOperationController() override;
  void setWindowOperationWindowFlag(bool flag) override { windowOperationWindowFlag_ = flag; }
  bool windowOperationWindowFlag() const { return windowOperationWindowFlag_; }
  // A modifier-key double press meant for the engine (double_press_entry.cpp); false when the
  // action is not the engine's or its part is not there, and nothing was done.
  bool performDoublePressAction(const app::DoublePressAction& action);
  // Pops the operations menu up at the pointer for the focused window (a hot key, a number or a
  // mouse operation's request).
  void showWindowOperationContextMenu(const OperationSender& sender) override;
  // The actions of the hot keys whose work lives in other parts of the engine (two-window
  // operations, display moves, the presets menu); unset, such a key does nothing.
  std::function<void(const OperationSender&)> preResizeRepositionWindow2Action;
  std::function<void(const OperationSender&)> preMoveWindowBetweenDisplaysAction;
  std::function<void(const OperationSender&)> showWindowOperationPresetContextMenuAction;
  // Tags of the operations menus whose features this program does not have yet (shown disabled).
  std::set<std::int64_t> notBuiltMenuTags;
  // The presets' own actions (the preset editor, a preset's hot key); unset, they do nothing.
  std::function<void(const platform::PlistDictionary&)> editWindowOperationPresetAction;
  std::function<void(const platform::HotKeyEvent&)> preExecuteWindowOperationPresetAction;
  // A preset run by reference (10000000 + its identifier), as a modifier double press names it.
  std::function<void(std::int64_t)> preExecuteWindowOperationPresetReference;
  // The inset the fit tooltip and the fit search keep; set by the wake-up from the system version.
  double fitTooltipInset = 5.0;
  // Runs the action of a window-operation hot key (the registrar's callback).
  void windowOperationHotKeyAction(const platform::HotKeyEvent& event);
  app::HotKeyRegistrar& windowOperationHotKeyRegistrar();
  // The settings application's bulk buttons (window_operation_hot_keys.cpp).
  void enableWindowOperationAllHotKey();
  void disableWindowOperationAllHotKey();
  void restoreDefaultsWindowOperationAllHotKey();
  // The settings application's requests (settings_bridge.cpp): only from the settings application
  // this program runs, only the five requests it makes, every value checked.
  void preferencesPefromSelector(const platform::DistributedNotification& notification);
  // The operations menu (operations_menu.cpp): the pop-up menu, filling a menu from the user's
  // layout, capturing the window a menu acts on as it opens, and the item key equivalents.
  QMenu* windowOperationContextMenu();
  // The pop-up's header item, named after the application the menu acts on; made at the wake-up.
  QAction* windowOperationContextAppNameMenuItem();
  void updateWindowOperationMenu(QMenu* menu);
  void updateWindowOperationMenuItemKeyEquivalent(QMenu* menu);
  void menuWillOpen(QMenu* menu);
  void menuDidClose(QMenu* menu);
  // An operations-menu item was chosen: its tag's action on the captured window.
  void windowOperationMenuItemChosen(std::int64_t tag);
  // The split assist's and the tweak overlay's questions and notices, which reach the hub through
  // the engine (engine_callbacks.cpp). The two questions answer true to refuse.
  void reEnableTemporarilyDisabledHotKeys() override;
  bool windowOperationAssistControllerPreAssist(const OperationSender& sender) override;
  bool windowOperationTweakControllerPre(const OperationSender& sender) override;
  // The split assist closed over `assistWindowRect` (accessibility coordinates): the pointer glides
  // to its centre; nothing for an empty rectangle.
  void windowOperationAssistControllerInCloseAssist(platform::Rect assistWindowRect) override;
  // The window the operations menu captured, for the tweak overlay opened from that menu.
  const std::optional<OperationWindowRecord>& windowOperationTweakControllerInShowTweakView() const override {
    return windowOperationWindowDict_;
  }
  // The mouse operations' way into the operations menu (mouse_operation_entry.cpp): the window
  // they found under the pointer, so that the menu acts on it without asking again.
  using MouseOperationMenuRequest = WindowOperation::MouseOperationMenuRequest;
  void windowOperationMouseOperation(const MouseOperationMenuRequest& request) override;
  // The record of the window a mouse operation found, as the operations and preset menus act on it.
  OperationWindowRecord mouseOperationWindowRecord(const MouseOperationMenuRequest& request);
  // The presets' pop-up menu for the window the mouse operations found.
  void windowOperationPresetMouseOperation(const MouseOperationMenuRequest& request) override;
  // The click-through: a whole click (down and up) on the menu item under the pointer, when the
  // menu is still open and the pointer has not moved more than 4 points from `pointer`.
  void subWindowOperationMouseOperation(platform::Point pointer);
  // The status item of the operations menu (window_operation_status_item.cpp); shown while
  // "FlagWindowOperationContextMenuShowInMenuBar" is on.
  void updateWindowOperationStatusItem();
  bool hasWindowOperationStatusItem() const;
  // ---- The delegate of the operations menus and the "Preset" menus (operations_menu_delegate.cpp).
  // Whether `item` may be chosen now; false for every item until start-up has ended.
  bool validateMenuItem(QAction* item);
  // Makes the controller the delegate of the shell's two operations menus and of `menu`'s
  // "Preset" submenu (the builder's).
  void connectWindowOperationMenuDelegates();
  void connectPresetSubmenuDelegate(QMenu* presets);
  // A highlight back in `menu`, which holds the preset submenu, ends the preview of a preset.
  void connectPresetPreviewOwner(QMenu* menu);

 private:
  // The window a menu opened from the menu bar or the strip acts on: the tweak overlay's, the
  // strip's selection, or the frontmost application's focused window unless another panel is busy.
  // The window a menu acts on: the tweak panel's, the cycle strip's selection, else the focused
  // window (none while another panel is busy, when asked).
  std::optional<OperationWindowRecord> windowOperationMenuTarget(std::int32_t frontPid, bool skipWhenPanelBusy);
  std::optional<OperationWindowRecord> cycleStripSelectedWindowRecord();
  bool isWindowOperationMenu(const QMenu* menu);
  bool isPresetMenu(const QMenu* menu) const;
  bool windowOperationTweakPanelVisible() const;
  bool editWindowOperationPresetItemPanelVisible() const;
  void presetMenuWillOpen(QMenu* menu);
  void presetMenuDidClose(QMenu* menu);
  std::uint64_t presetStatusMenuGeneration_ = 0;

 public:
 private:
  void awakeFromOrvanMenusAndBridge();
  // Makes the fit feature and the two-window operations and sets the hooks and actions still unset.
  void wireFeatureParts();
  // The user's display order as the shell's warp controller gives it, asked anew each time.
  std::optional<std::vector<MyMethod::SortDescriptor>> multiDisplayOrderSortDescArray() const;
  // Enables each operations-menu item for the captured window; whether another panel is busy.
  void validateWindowOperationMenu(QMenu* menu);
  bool windowOperationOtherPanelBusy() const;
  // The pop-up at `at` (accessibility coordinates; at the pointer when none), centred on it within
  // `within` when given.
  void popUpWindowOperationContextMenu(const OperationSender& sender, std::optional<platform::Point> at,
                                       std::optional<platform::Rect> within);
  // Captures the menu's target window once per opening (the tweak panel's, the cycle strip's
  // selection or the focused window of `pid`); the pop-up's header title for the record's application.
  void subShowWindowOperationContextMenu(std::int32_t pid);
  std::string operationsMenuHeaderTitle(const std::optional<platform::RunningApplication>& front) const;
  // The header's icon: the record's application's own, else the operations' icon.
  void showOperationsMenuHeaderIcon(QAction& header, const std::optional<platform::RunningApplication>& front) const;
  std::unique_ptr<app::HotKeyRegistrar> hotKeyRegistrar_;
  bool windowOperationWindowFlag_ = false;
  struct SetUpParts;                   // the menus, the status item, the cached settings and the bridge's observer
  std::shared_ptr<SetUpParts> setUp_;  // shared: the constructor elsewhere needs no complete type
  const platform::HotKeyEvent* currentHotKeyEvent_ = nullptr;  // while a hot key's action runs
  // The fit feature and the two-window operations, made at the wake-up (controller_setup.cpp).
  struct WiredParts;
  std::shared_ptr<WiredParts> wired_;

  // ---- Properties (controller_properties.cpp): what the shell connects (outlets, collaborators),
  // what the shell, the window list and the preset editor read, the state the wake-up gives a value,
  // and the eight cached settings with their setters.
 public:
  const app::ShellServices* shell() const { return shell_; }
  core::Model& model() const { return model_; }
  settings::PreferencesController& preferencesController() const { return preferences_; }
  WindowOperationOutlets outlets;
  WindowOperationGenerations generations;
  WindowOperationSnapState snapState;
  WindowOperationPresetState presetState;
  // A window is being dragged for a snap (set by the window snap).
  bool windowOperationWindowSnapFlag() const { return snapState.windowOperationWindowSnapFlag; }
  // The system font at 12 pt for the engine's tooltips; made at the wake-up.
  const QFont& monospacedDigitSystemFont() const;
  // The preset item window's state.
  bool windowOperationPresetItemAllFlag = false;
  bool windowOperationPresetItemAllAppFlag = false;
  // The preset item's hot key is on; observers connect to propertySignals().
  bool windowOperationPresetItemShortCutFlag() const { return windowOperationPresetItemShortCutFlag_; }
  void setWindowOperationPresetItemShortCutFlag(bool flag);
  WindowOperationPropertySignals& propertySignals() const { return *propertySignals_; }
  // The presets register their own hot keys (nothing while they are absent).
  // The settings import: the preset editor closes without saving.
  void closeEditWindowOperationPresetItemPanel() override {
    if (presets) presets->closePresetEditorDiscardingChanges();
  }
  void updateWindowOperationPresetHotKeyList() override {
    if (presets) presets->updateWindowOperationPresetHotKeyList();
  }
  // The snap bar view's corner length (25 pt from system 11, else 23 pt); set by the wake-up.
  double windowSnapBarCornerLength = 23.0;
  // The cached settings, named as their keys. Setting the menu layout to a different list empties
  // the four operations menus that hold items (each fills again as it opens); setting the number
  // switch to a new value re-keys their items; the status item follows its switch.
  const platform::PlistArray& WindowOperationMenuItemList() const { return cached_.windowOperationMenuItemList; }
  void setWindowOperationMenuItemList(const platform::PlistArray& list);
  bool FlagWindowOperationContextMenuNumberShortCut() const {
    return cached_.flagWindowOperationContextMenuNumberShortCut;
  }
  void setFlagWindowOperationContextMenuNumberShortCut(bool flag);
  std::int64_t FlagWindowOperationFitShowTooltip() const { return cached_.flagWindowOperationFitShowTooltip; }
  void setFlagWindowOperationFitShowTooltip(std::int64_t value);
  bool FlagWindowOperationWindowSnap() const { return cached_.flagWindowOperationWindowSnap; }
  void setFlagWindowOperationWindowSnap(bool flag);
  bool FlagWindowOperationWindowSnapBarShowTooltip() const {
    return cached_.flagWindowOperationWindowSnapBarShowTooltip;
  }
  void setFlagWindowOperationWindowSnapBarShowTooltip(bool flag);
  bool FlagWindowOperationPresetContextMenuShowPreview() const {
    return cached_.flagWindowOperationPresetContextMenuShowPreview;
  }
  void setFlagWindowOperationPresetContextMenuShowPreview(bool flag);
  bool FlagWindowOperationContextMenuShowInMenuBar() const {
    return cached_.flagWindowOperationContextMenuShowInMenuBar;
  }
  void setFlagWindowOperationContextMenuShowInMenuBar(bool flag);
  bool FlagWindowOperationPresetContextMenuShowInMenuBar() const {
    return cached_.flagWindowOperationPresetContextMenuShowInMenuBar;
  }
  void setFlagWindowOperationPresetContextMenuShowInMenuBar(bool flag);
  // The four operations menus: the pop-up, the shell's two and the status item's (null: none).
  std::vector<QMenu*> windowOperationMenus();

 private:
  bool windowOperationPresetItemShortCutFlag_ = false;
  std::unique_ptr<WindowOperationPropertySignals> propertySignals_ = std::make_unique<WindowOperationPropertySignals>();
  std::shared_ptr<QFont> monospacedDigitSystemFont_;
  WindowOperationCachedSettings cached_;
  // The wake-up's last steps: the fit tooltip, the snap bar's tooltip and the preset preview as
  // their settings ask, then on the main queue the two status items.
  void awakeFromOrvanFollowUps();
  // ---- The feedback panels and their housekeeping (controller_panels.cpp).
 public:
  WindowOperationPanels& panels();
  // The end of a fade-out made with this controller as its delegate: closes the panel it faded.
  void animationDidEnd(PanelFadeOut* animation);
  // Closes the fit tooltip at once (before an operation moves a window).
  void closeWindowOperationFitTooltip() override;
  // Redraws the panels' views in the new system colours.
  void windowOperationDidChangeSystemColors() override;

 private:
  // The wake-up's panels, animations and initial state.
  void awakeFromOrvanPanelsAndState();
  // The preset editor's outlets, where the shell connected them: the panel's level, the list's
  // drags and menu, the separator button's width, the recorder's modifier keys.
  void wirePresetEditorOutlets();
  std::shared_ptr<WindowOperationPanels> panels_;
  // Reads the eight settings at the wake-up; each the store has a value for is bound to it.
  void readCachedSettings();
  void bindProperty(const std::string& key, void (*apply)(WindowOperationController&, const platform::PlistValue&));
  // ---- the split assist's and the tweak overlay's further callbacks, the tweak overlay's context
  // menu and the preset item window's recorder (engine_callbacks_tweak.cpp, tweak_context_menu.cpp,
  // preset_item_recorder_delegate.cpp)
 public:
  // The hub closes the other features' background panels before the assist or the overlay shows.
  void windowOperationControllerPreShow() override;
  // Raises the assist's show delay (seconds) until the snap's panels have mostly faded.
  void windowOperationAssistControllerInShowAssist(double& delay) const override;
  // False: the event's window belongs to the preset editor and the overlay leaves the event alone.
  bool windowOperationTweakControllerInLocalEventMonitor(const core::OwnWindow* window) const override;
  void windowOperationTweakControllerInWindowWillClose() override;
  // False: the overlay stays open although it lost key status (the preset editor above it is key).
  bool windowOperationTweakControllerInWindowDidResignKey() const override;
  // The overlay's "Preset" menu for a context click at `globalPosition` in `view`; returns once it
  // has closed.
  void windowOperationTweakControllerShowContextMenuInView(QWidget* view, QPoint globalPosition) override;
  // Fills that menu (without showing it): undo, redo, restore initial, the header, the presets.
  void fillWindowOperationTweakContextMenu(QMenu& menu, const QWidget* view);
  // Shows a filled menu and returns once it has closed; tests replace it.
  std::function<void(QMenu&, QPoint)> popUpWindowOperationTweakContextMenu;

  void resetWindowSnapDrag() override {
    if (windowSnap) windowSnap->windowOperationWindowSnapResetParameters();
  }
  const OperationWindowContext& operationWindowContext() const override { return windowContext; }

  // The window snap (the engine's own, below) and the presets (not owned; null while absent).
  WindowSnapHooks* windowSnap = nullptr;
  WindowOperationPresetHooks* presets = nullptr;
  // The target window the preset menu builder left: "pid" and the rest of its record.
  std::optional<platform::PlistDictionary> windowOperationPresetWindowDict;
  // A preset item is being edited with the tweak overlay.
  bool runningEditWindowOperationPresetItemTweak = false;
  // The preset editor's panel and its item window, with that window's recorder, its edit field and
  // the editor's list (not owned; null while the editor is absent).
  core::OwnWindow* editWindowOperationPresetItemPanel() const override { return editWindowOperationPresetItemPanel_; }
  void setEditWindowOperationPresetItemPanel(core::OwnWindow* panel) { editWindowOperationPresetItemPanel_ = panel; }
  core::OwnWindow* windowOperationPresetItemWindow = nullptr;
  PresetEditorRowSource* editWindowOperationPresetItemArrayController = nullptr;
  ui::ShortcutRecorder* windowOperationPresetItemHotKey() const;
  // Also makes the engine the recorder's delegate.
  void setWindowOperationPresetItemHotKey(ui::ShortcutRecorder* recorder);
  // The same recorder for a window that stays its delegate: the engine's checks (the hint while it
  // records, the in-use popover with its offer), which that delegate asks first.
  ui::ShortcutRecorderDelegate* windowOperationPresetItemHotKeyChecks(ui::ShortcutRecorder* recorder);
  // The preset item window's hot-key box just ticked: without a key the recorder records at once;
  // a key another hot key or another preset of all applications holds unticks it, and the recorder
  // records beside the in-use popover, which offers to free the key.
  void enableWindowOperationPresetItemShortCut();

 private:
  bool windowOperationSnapGuardRefuses();
  core::OwnWindow* editWindowOperationPresetItemPanel_ = nullptr;
  class PresetItemRecorderDelegate;
  std::shared_ptr<PresetItemRecorderDelegate> presetItemRecorderDelegate_;
};

}  // namespace WindowOperation
