// window_presets.h: the window presets as Zentile runs them — the preset menu (pop-up, the
// operations menu's "Preset" submenu, the tweak overlay's menu and the status item's menu, all
// filled alike), the translucent preview of the highlighted preset's frame, running a preset on
// its target window through the engine, and the presets' own hot keys. One object the engine
// controller owns, known to it as its WindowOperationPresetHooks. Main thread.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QRect>
#include <vector>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "features/window_operation/engine/engine_hooks.h"
#include "features/window_operation/engine/operation_window_record.h"
#include "features/window_operation/presets/preset_target_frame.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "platform/plist_value.h"
#include "platform/workspace.h"

class QAction;
class QMenu;

namespace core {
class Model;
}
namespace platform {
class StatusItem;
class Timer;
}  // namespace platform
namespace settings {
class PreferencesController;
}
namespace ui {
class Panel;
class SnapPreviewView;
}  // namespace ui

namespace WindowOperation {

class PresetEditor;
class WindowOperationController;

// Where a preset menu item's preset lives on the action (a copy of the item).
inline constexpr const char* kPresetItemProperty = "zentilePresetItem";
// The prefix of the presets' own hot-key identifiers, numbered 1, 2, … per registration pass.
inline constexpr const char* kPresetItemHotKeyPrefix = "Zentile.hotkey.windowOperationPresetItem";

// What the mouse operations hand the pop-up: where it goes and the window it acts on.
struct PresetMenuPopupRequest {
  platform::Point location;                      // screen coordinates
  platform::Rect screenRect, visibleScreenRect;  // the display under the pointer, screen coordinates
  platform::Rect windowRect;                     // top-left coordinates
  bool locationShift = true;                     // the location is the pointer's and is shifted
};

// What opens the preset menu: a hot key, a number (a double press), the mouse operations, an item
// of another menu, or nothing in particular.
using PresetMenuSender =
    std::variant<std::monostate, platform::HotKeyEvent, std::uint64_t, PresetMenuPopupRequest, QAction*>;
// What runs a preset by reference: its hot key or 10000000 + its identifier.
using PresetRunSender = std::variant<platform::HotKeyEvent, std::int64_t>;

class WindowPresets : public WindowOperationPresetHooks {
 public:
  WindowPresets(WindowOperationController& engine, core::Model& model, settings::PreferencesController& preferences);
  ~WindowPresets() override;
  WindowPresets(const WindowPresets&) = delete;
  WindowPresets& operator=(const WindowPresets&) = delete;

  // ---- WindowOperationPresetHooks
  void windowOperationPresetContextMenu(QMenu& menu, std::int32_t frontmostAppPID) override;
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t keyCode, std::uint64_t modifierFlags) override;
  void presetMenuWillOpen(QMenu& menu) override;
  void presetMenuDidClose(QMenu& menu) override;
  void ownerMenuWillHighlightItem() override;
  void updateWindowOperationPresetHotKeyList() override;
  void updateWindowOperationPresetPreview() override;
  void updateWindowOperationPresetStatusItem() override;
  QMenu* windowOperationPresetStatusItemMenu() const override;
  void closePresetEditorDiscardingChanges() override;

  // The pop-up preset menu for the frontmost application's window; returns once it has closed.
  void showWindowOperationPresetContextMenu(const PresetMenuSender& sender);
  // The mouse operations' way into the pop-up: the menu acts on the window they found under the
  // pointer and opens at the pointer or at that window's top-left corner; the click-through
  // chooses the item under the pointer once the menu is open.
  void windowOperationPresetMouseOperation(const WindowOperationController::MouseOperationMenuRequest& request);
  // A preset's hot key or a reference: resolves the preset and the target window, then runs it.
  void preExecuteWindowOperationPreset(const PresetRunSender& sender);
  // Runs `item` on the target window the menu or preExecute left; `fromMenu` when a menu item was
  // chosen (the preview then jumps to the frame and fades out).
  void executeWindowOperationPreset(const platform::PlistDictionary& item, bool fromMenu);
  // The status item's switch; the preview's, which builds or drops the preview panel.
  void setFlagWindowOperationPresetContextMenuShowInMenuBar(bool on) override;
  void setFlagWindowOperationPresetContextMenuShowPreview(bool on) override;

  // The preset editor: opened for the preset menu's window or, by the settings application's request
  // (marked "sender" "ZentilePreferences"), for the all-applications presets.
  void editWindowOperationPreset(const platform::PlistDictionary& request);
  PresetEditor* editor() const { return editor_.get(); }
  // Unregisters the presets' own hot keys (the editor holds them off while it is open).
  void unregisterWindowOperationPresetHotKeys();

  // The frame `item` gives the current target window (nothing to preview: empty).
  PresetFrame windowOperationPresetRect(const platform::PlistDictionary& item, int assistType = 0) const;
  // The current target window, as the last menu opening or preset run resolved it.
  const std::optional<OperationWindowRecord>& target() const { return target_; }
  // Identifier -> preset of the registered preset hot keys.
  const std::map<std::string, platform::PlistDictionary>& hotKeyPresets() const { return hotKeyPresets_; }
  // The preview panel (null while the preview is off).
  ui::Panel* previewPanel() const;
  // The preset editor's live preview of the preset being edited: a panel like the menu's at
  // `frame` (top-left coordinates) in the transform's colour; state 1 fades it in, 0 fades it out,
  // -1 moves it at once. It stands at `aboveLevel` + 5 when given (the tweak overlay's level).
  // Nothing of it is drawn over `keepClear` (global top-left rectangles: the editor and its sheet,
  // which it stands above).
  void didChangeParametersInWOCustomizePresetView(const platform::Rect& frame, int transformType, int previewState,
                                                  std::optional<int> aboveLevel = std::nullopt,
                                                  const std::vector<QRect>& keepClear = {});
  // Closes the editor's preview at once.
  void closeWindowOperationPresetPreviewPanel();
  ui::Panel* editorPreviewPanel() const;
  // The highlight of a preset menu's item (null: none), as the menu reports it.
  void menuWillHighlightItem(QMenu& menu, QAction* item);

 private:
  struct Preview;
  class EditorHost;
  // The narrowest a preset menu is drawn (the status item's and the pop-up's).
  static constexpr int kMenuMinimumWidth = 100;
  // The preset a preset menu's item stands for (none: not a preset item).
  static std::optional<platform::PlistDictionary> presetOf(const QAction* action);
  void fillGroup(QMenu& menu, const platform::PlistArray& items, const QIcon& icon, int& running, bool numberKeys,
                 bool second);
  std::optional<OperationWindowRecord> resolveTarget(std::int32_t pid, bool submenu) const;
  void setTarget(std::optional<OperationWindowRecord> record, const std::string& bundleIdentifier);
  std::string menuTitleFor(std::int32_t frontPid) const;
  // The running application `pid`: the one the pop-up read for its opening, else asked anew.
  std::optional<platform::RunningApplication> applicationOf(std::int32_t pid) const;
  // The pop-up's menu for one opening: the kept one, or a menu of its own while the kept one is in use.
  QMenu& popupMenuForOpening(std::unique_ptr<QMenu>& own);
  // One of the bundle's images as a menu item's icon, read from disk once.
  const QIcon& bundleIcon(const char* name);
  bool editorBlocks();
  void showStep(std::uint64_t generation, const platform::PlistDictionary& item);
  void reverseStep(std::uint64_t generation, const std::optional<platform::PlistDictionary>& item);
  void schedule(double delay, std::function<void()> task);
  void fadePreviewOut(double duration);
  void fadePreviewIn();
  std::unique_ptr<Preview> makePreview(const char* name, int level) const;

  WindowOperationController& engine_;
  core::Model& model_;
  settings::PreferencesController& preferences_;
  std::optional<OperationWindowRecord> target_;
  std::map<std::string, platform::PlistDictionary> hotKeyPresets_;
  // The identifiers of the last pass whose keys the library refused (marked held), and whether the
  // start's pass, whose refusals go into the start-up notice, has run.
  std::vector<std::string> refusedHotKeyIdentifiers_;
  bool startPassDone_ = false;
  std::unique_ptr<Preview> preview_;
  std::unique_ptr<Preview> editorPreview_;
  std::shared_ptr<platform::StatusItem> statusItem_;
  std::unique_ptr<QMenu> statusItemMenu_;
  // Kept between openings, so that its window and drawing buffer are not made anew on the key.
  std::unique_ptr<QMenu> popupMenu_;
  bool popupMenuInUse_ = false;
  std::optional<platform::RunningApplication> openingApplication_;  // while the pop-up prepares
  std::map<std::string, QIcon, std::less<>> bundleIcons_;
  std::unique_ptr<EditorHost> editorHost_;  // declared before the editor, so it outlives it
  std::unique_ptr<PresetEditor> editor_;
  std::shared_ptr<bool> alive_;
};

}  // namespace WindowOperation
