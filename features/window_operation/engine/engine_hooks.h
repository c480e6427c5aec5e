// engine_hooks.h: the features the engine drives around an operation without owning them: the
// split assist, the tweak overlay, the fit to neighbouring windows, the window snap and the
// presets. Each implements one small interface and hands it to the engine (a non-owning pointer on
// the controller); while a pointer is null the engine behaves as if that feature were switched
// off. Main thread, like the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/geometry/move_position.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/geometry.h"
#include "platform/plist_value.h"

class QMenu;
class QWidget;

namespace core {
class OwnWindow;
}

namespace WindowOperation {

// What the split assist's panel view holds, for the positions of the middle-third places.
struct SplitAssistPanelState {
  int assistEdge = 0;  // 1 left, 2 right, 3 top, 4 bottom; 0 none
  double padding = 0;
  platform::Rect assistVisibleScreenMarginRect;
  std::vector<AssistPlacedWindow> executedOppositeArray;
};

class SplitAssistHooks {
 public:
  virtual ~SplitAssistHooks() = default;
  // The candidate panel (null while it does not exist), for an operation that closes it first.
  virtual core::OwnWindow* windowOperationAssistPanel() const { return nullptr; }
  // The candidate panel.
  virtual bool windowOperationAssistPanelIsVisible() const = 0;
  virtual void closeWindowOperationAssistPanel() = 0;
  // The assist's own copies of its two master switches.
  virtual bool FlagWindowOperationHotKeyAssist() const = 0;
  virtual bool FlagWindowOperationWindowSnapAssist() const = 0;
  // While the assist runs, an operation number asked for by a hot key, a menu item or a number;
  // false when the number means nothing to the open assist.
  virtual bool windowOperationAssistPreResizeRepositionWindow(std::uint64_t number) = 0;
  // While the assist runs, a preset asked for by its hot key or its reference ("presetAllID"): true
  // when it is the preset that opened the assist, which then closes; false beeps.
  virtual bool windowOperationAssistPreExecuteWindowOperationPreset(std::int64_t /*presetAllID*/) { return false; }
  virtual SplitAssistPanelState windowOperationAssistPanelViewState() const = 0;
  // Starting the assist for an operation, before the window moves: the panel view forgets the
  // last assist and its snap mark, then the candidates of every screen and space are gathered.
  virtual void resetParameters() = 0;
  virtual void setWindowSnapFlag(bool flag) = 0;
  virtual void preShowWindowOperationAssist(std::int32_t windowID, const platform::Rect& screenRect,
                                            const platform::Rect& visibleScreenRect, std::int32_t screenID,
                                            bool isSeparate) = 0;
  // Before the pre-show of a hot key's operation: its gathering waits for
  // holdAssistPicturesBeforeMove, so that what the screen's copy ahead of the move holds is only
  // what the move will cover.
  virtual void holdPicturesUntilMove() {}
  // Just before the window's first frame write (all top-left coordinates): the other windows'
  // pictures where `target` will cover them are held and the gathering starts; the null rect: all
  // of them now (no move follows, or one whose frame is not known). Nothing once done.
  virtual void holdAssistPicturesBeforeMove(const platform::Rect& /*target*/) {}
  // After the window was placed: the free areas around `placedArea` (all top-left coordinates).
  virtual void windowOperationAssistResizeRepositionWindow1(std::uint64_t number, const platform::Rect& target,
                                                            const platform::Rect& placedArea,
                                                            const platform::Rect& windowRect,
                                                            const platform::Rect& marginRect,
                                                            platform::Point marginDelta, double stageManagerDelta) = 0;
  // Then shows the assist; `date` (wall-clock seconds) is absent when the window did not move.
  virtual void windowOperationAssistResizeRepositionWindow2(std::uint64_t number, std::int64_t presetAllID,
                                                            std::int32_t pid, std::int32_t windowID,
                                                            std::optional<double> date) = 0;
  // ---- the window snap's release, around its request (after resetParameters, setWindowSnapFlag
  // and preShowWindowOperationAssist). Placed along the display's edge: the operation and the
  // display's frame (top-left coordinates), before the window moves.
  virtual void windowOperationAssistWindowOperationWindowSnap1(std::uint64_t /*number*/,
                                                               const platform::Rect& /*windowSnapScreenRect*/) {}
  // A preset's snap: the free areas beside a window placed at `windowRect` in the preset's frame
  // `presetRect`, within `marginRect` (top-left coordinates), as the operation numbers that would
  // fill them.
  virtual std::vector<std::uint64_t> windowOperationAssistResizeRepositionNumberArray(
      const platform::Rect& /*presetRect*/, const platform::Rect& /*windowRect*/, const platform::Rect& /*marginRect*/,
      double /*padding*/) {
    return {};
  }
  // The snap's request failed; `offStage`: the window stood off the stage.
  virtual void windowOperationAssistWindowOperationWindowSnap2(bool /*offStage*/) {}
  // From an operation's key until the assist it starts shows, the keys typed are the assist's: held
  // and handed to it once it shows (Escape among them: it does not show); true when this call took
  // them. An operation that took them and ends without the show lets them go.
  virtual bool holdKeysUntilShown() { return false; }
  virtual void releaseHeldKeys() {}
  // While the assist is being shown, an operation asked for meanwhile waits for the show: true when
  // `work` was kept to run once it is done.
  virtual bool deferUntilShown(std::function<void()> /*work*/) { return false; }
  // The request placed the window at `date` (wall-clock seconds): shows the assist; true when it
  // shows (the pointer then stays where it is).
  virtual bool showWindowOperationAssist(bool /*show*/, std::int32_t /*pid*/, std::int32_t /*windowID*/,
                                         double /*date*/) {
    return false;
  }
};

// The window the tweak overlay shows and the state it lays itself out with.
struct TweakPanelTarget {
  platform::AXElement windowElement;  // null: the overlay holds no window
  std::int32_t pid = 0;
  std::int32_t windowID = 0;
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screenListArray;
  platform::Rect screenRect, visibleScreenRect;  // top-left coordinates
  std::int32_t screenID = 0;
  bool childWindow = false;
  platform::Rect beforeWindowRect;  // the window's frame when the overlay opened on it
  std::int32_t beforeScreenID = 0;
  platform::Rect windowRect;  // the window's frame now (top-left coordinates)
  bool isResizable = true;
};

class TweakOverlayHooks {
 public:
  virtual ~TweakOverlayHooks() = default;
  virtual bool windowOperationTweakPanelIsVisible() const = 0;
  virtual TweakPanelTarget windowOperationTweakPanelTarget() const = 0;
  // With false: the panel keeps its present frame, display, type and manual flag as its undo step.
  virtual void updateUndoDict(bool flag) = 0;
  virtual void setResizeRepositionType(std::int64_t type) = 0;
  virtual void setVisibleScreenMarginRect(const platform::Rect& rect) = 0;
  virtual void setManualFlag(bool manual) = 0;
  virtual void setScreenRect(const platform::Rect& rect) = 0;
  virtual void setVisibleScreenRect(const platform::Rect& rect) = 0;
  virtual void setScreenID(std::int32_t screenID) = 0;
  // Lays the overlay out again around the window's new frame.
  virtual void changeWindowOperationTweakView(const platform::Rect& frame, bool moveDisplay, bool display) = 0;
  // A write switched the application's enhanced interface off; the overlay turns it on when it closes.
  virtual void setAppEnhancedUserInterfaceEnabledState(int state) = 0;
  // ---- the overlay's context menu: the undo and redo of its panel, and whether a view is the
  // panel's own view.
  virtual void undo() {}
  virtual void redo() {}
  virtual bool isWindowOperationTweakPanelView(const QWidget* /*view*/) const { return false; }
  // The panel lays out the desktop's windows rather than one window.
  virtual bool windowOperationTweakPanelDesktopWindowsFlag() const { return false; }
  // ---- another operation's hot key pressed while the panel is open is a key press for it: whether
  // the panel is the key window, and its key handler (true when it used the key).
  virtual bool windowOperationTweakPanelIsKeyWindow() const { return false; }
  virtual bool keyDownInWOTweakPanel(const platform::Event& /*event*/) { return false; }
  // ---- outside an operation: the panel (null while it does not exist), the opening from an
  // operations-menu item, the modifiers handed to the key panel after a menu closed, and one of
  // the overlay's hot keys registered again when the engine's come back.
  virtual core::OwnWindow* windowOperationTweakPanel() const { return nullptr; }
  virtual void showWindowOperationTweakViewFromMenu(std::int64_t /*tag*/) {}
  virtual void windowOperationTweakPanelHandOverModifierFlags() {}
  virtual void registerTweakHotKeyAgain(const std::string& /*identifier*/) {}
};

// A closing animation of one of the window snap's panels, as far as the split assist's show
// waits for it.
struct SnapPanelClosing {
  bool panelVisible = false;
  bool animating = false;
  double progress = 0;  // 0 to 1
  double duration = 0;  // seconds
};

// The window snap as the engine reaches it: cancelling a drag and its bar's tooltip. Its panels
// and their fade-outs belong to the controller (controller_panels.h).
class WindowSnapHooks {
 public:
  virtual ~WindowSnapHooks() = default;
  // Ends the snap under way as if the drag had been abandoned.
  virtual void windowOperationWindowSnapResetParameters() = 0;
  // Builds or drops the snap bar's tooltip panel as "FlagWindowOperationWindowSnapBarShowTooltip" asks.
  virtual void updateWindowOperationWindowSnapBarTooltip() {}
};

// Raises `delay` to when a closing panel will have mostly faded (80 % of its animation); never
// lowers it.
void waitForClosingSnapPanel(double& delay, const std::optional<SnapPanelClosing>& closing);

// The presets as the engine's callbacks reach them.
class WindowOperationPresetHooks {
 public:
  virtual ~WindowOperationPresetHooks() = default;
  // Fills a preset menu with the preset items (process id 0: the frontmost application's window)
  // and leaves the preset target window in the engine's windowOperationPresetWindowDict.
  virtual void windowOperationPresetContextMenu(QMenu& menu, std::int32_t frontmostAppPID) = 0;
  // Whether a combination is free of every other registered hot key.
  virtual bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t modifierFlags) = 0;
  // A preset menu opens and closes (the preview and the presets' own state follow).
  virtual void presetMenuWillOpen(QMenu&) {}
  virtual void presetMenuDidClose(QMenu&) {}
  // The highlight moved in a menu of the engine's own that holds the preset submenu.
  virtual void ownerMenuWillHighlightItem() {}
  // Registers the presets' own hot keys from the model's presets.
  virtual void updateWindowOperationPresetHotKeyList() {}
  // Builds the preset menu's highlight preview panel.
  virtual void updateWindowOperationPresetPreview() {}
  // Shows the presets' own status item.
  virtual void updateWindowOperationPresetStatusItem() {}
  // Closes the preset editor, its sheet and its save alert without saving anything.
  virtual void closePresetEditorDiscardingChanges() {}
  // The menu of the presets' own status item, null while there is none.
  virtual QMenu* windowOperationPresetStatusItemMenu() const { return nullptr; }
  // The settings of the preview and of the status item changed.
  virtual void setFlagWindowOperationPresetContextMenuShowPreview(bool /*on*/) {}
  virtual void setFlagWindowOperationPresetContextMenuShowInMenuBar(bool /*on*/) {}
};

// The preset editor's list as the recorder's checks read it: its rows (PresetEditorRow
// dictionaries: "item", "all", "shortcut", "hotkey", "hotkey1String", "hotkey2String"), kept where
// the unregister button can change a row, and the selected row, which may lie outside the list.
class PresetEditorRowSource {
 public:
  virtual ~PresetEditorRowSource() = default;
  virtual std::vector<platform::PlistDictionary>& arrangedObjects() = 0;
  virtual std::optional<std::size_t> selectionIndex() const = 0;
  // After a recording check changed arranged rows in place: the owner shows them and makes the
  // change one undo step.
  virtual void arrangedObjectsDidChange() {}
};

// What the fit driver is asked with.
struct FitDriverArguments {
  std::uint64_t number = 0;
  std::int32_t windowID = 0;
  std::int32_t screenID = 0;
  platform::Rect screenRect, visibleScreenRect;  // top-left coordinates
  bool isSeparateSpaces = false;
  std::vector<ScreenRecord> screenListArray;
};

class FitHooks {
 public:
  virtual ~FitHooks() = default;
  // The fit driver: the frame that meets the neighbouring windows, the zero rectangle when the
  // window is not fitted. Keeps the tooltip state for the tooltip below.
  virtual platform::Rect resizeRepositionWindowFitRect(const FitDriverArguments& arguments) = 0;
  // After a fitted operation, once the fit record is written: marks the seam, kept inside
  // `visibleScreenRect` (the display of the operation's window).
  virtual void showWindowOperationFitTooltip(const platform::Rect& visibleScreenRect) = 0;
  virtual void closeWindowOperationFitTooltip() = 0;
};

}  // namespace WindowOperation
