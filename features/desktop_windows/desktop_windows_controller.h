// desktop_windows_controller.h: DesktopWindowsController, the desktop-windows overlay as the
// application shell knows it (app::DesktopWindowsController): its three hot keys, set aside while
// its grid has the keyboard; the opening on every display (the displays measured, the windows
// gathered, admitted and ordered, the grid laid out, the panels built); the capture, which the
// showing never waits for (a cell shows its icon until its image comes, merged at most once a
// frame, visible cells first); the open delay; moving the selection; activating the chosen window;
// and the closing. While open, the grid follows the selection, the visible thumbnails are captured
// again at the live-image interval, the large preview shows the selection at its window's place,
// the pointer selects what it rests on and a right click opens the thumbnail's menu. It answers
// the operations menu's questions about its selection. Main thread.
// One class in parts: DesktopWindowsController's members are defined at the folder's root and
// in `actions/`, `capture/`, `grid/` (each file's first line says which part it holds).
#pragma once

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/desktop_windows.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "app/services/key_taking_panel.h"
#include "features/controls/pointer_warp.h"
#include "features/desktop_windows/actions/item_menu.h"
#include "features/desktop_windows/actions/overlay_operations.h"
#include "features/desktop_windows/capture/live_images.h"
#include "features/desktop_windows/capture/thumbnail_capture.h"
#include "features/desktop_windows/cycle_windows_gesture.h"
#include "features/desktop_windows/desktop_windows_records.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/filter_settings.h"
#include "features/desktop_windows/grid/main_grid.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/grid/window_items.h"
#include "features/desktop_windows/input/overlay_gestures.h"
#include "features/desktop_windows/input/overlay_input.h"
#include "features/desktop_windows/input/overlay_wheel.h"
#include "features/desktop_windows/input/selection_moves.h"
#include "features/desktop_windows/panels/background_view.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "features/desktop_windows/panels/panel_fade.h"
#include "features/desktop_windows/panels/preview_panel.h"
#include "features/tweak/tweak_desktop_windows.h"
#include "features/window_operation/desktop_windows_operations.h"
#include "features/window_operation/operations_menu_hooks.h"
#include "features/window_operation/window_engine.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/workspace.h"
#include "ui/gesture_tooltip_panel.h"
#include "ui/key_take_back.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace desktop_windows {

// How the overlay was opened (`hotKeyCycleWindowsType`).
enum OpeningType : std::int32_t {
  kOpeningRefused = 0,
  kOpeningHold = 1,        // a hot key held with modifiers: released, it activates and closes
  kOpeningKeep = 2,        // a hot key with its keep setting on, or without modifiers
  kOpeningController = 3,  // the controller or the delegate
  kOpeningMenuBar = 4,
  kOpeningMenuItem = 5,
  kOpeningNumber = 6,
};

// The opening type and alternative of a hot key of the overlay (identifier, modifiers, its keep
// setting); type 0 for another identifier.
struct HotKeyOpening {
  std::int32_t type = kOpeningRefused;
  std::int32_t altType = 0;
};
HotKeyOpening hotKeyOpening(const std::string& identifier, std::uint32_t modifiers, bool keep);

// The selection after one step forward (wrapping to the first), or nothing when it does not move.
std::optional<std::size_t> nextSelection(std::size_t count, std::size_t selection);

// Whether a modifier change ends a hold opening: no modifier key (Shift, Control, Option, Command) is down.
bool holdReleased(platform::ModifierFlags flags);

// What the overlay's opening asks the shell's arbitration: every panel but its own, no window being
// changed, and the background panels closed before it covers the desktop.
inline const app::Asker kOverlayAsker{
    .name = "desktopWindows", .refusedWhileWindowChanges = true, .coversTheDesktop = true};

class DesktopWindowsController final : public app::DesktopWindowsController,
                                       public WindowOperation::OperationsMenuHooks,
                                       public WindowOperation::DesktopWindowsOperations,
                                       public tweak::TweakDesktopWindows,
                                       public CycleWindowsGesture,
                                       public app::KeyTakingPanel,
                                       private DWCollectionViewDelegate {
 public:
  DesktopWindowsController(core::Model& model, settings::PreferencesController& prefs);
  ~DesktopWindowsController() override;

  // ---- app::FeatureController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  // ---- app::KeyTakingPanel: the open overlay takes the others' hot keys as its keys.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "desktopWindows"; }
  int keyTakingPanelRank() const override { return 40; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;

  // ---- app::DesktopWindowsController
  core::OwnWindow* hotKeyCycleWindowsPanel() const override { return panels_.ownGridPanel(); }
  bool hotKeyCycleWindowsHasPanel(std::uint32_t windowNumber) const override;
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override;
  void hotKeyCycleWindowsDidChangeScreen() override;
  bool hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled() const { return keyMonitor_ != 0; }
  bool hotKeyCycleWindowsKeyDown(const platform::Event& event);
  // The preview key: pressed, it brings the large preview in front or sends it back (held after
  // that, it comes back); released after a hold, the preview goes back. True: the key was used.
  bool hotKeyCycleWindowsPreviewKeyDown(const platform::Event& e);
  // The key-up side, as the overlay's key monitor passes every key-up to it.
  bool hotKeyCycleWindowsPreviewKeyUp(const platform::Event& e);
  void unregisterHotKeyCycleWindowsHotKey(const std::string& identifier);
  void hotKeyCycleWindowsFromMenu() override;
  // A menu of another feature over the overlay closed (the operations menu): the held modifiers are
  // checked again.
  void hotKeyCycleWindowsMenuDidClose() override { updateHotKeyCycleWindowsHotKeyModifierFlags(); }
  // Activates the selection and closes the overlay: the part of its window (with its sheets, unless
  // it is a child window) on its display, top-left; empty when nothing was activated.
  platform::Rect hotKeyCycleWindowsMoveMouseCursor() override;
  // The centre of the main grid's visible area, floored, top-left; nothing without a grid.
  std::optional<platform::Point> hotKeyCycleWindowsCenterPoint() const override;

  // ---- WindowOperation::OperationsMenuHooks
  std::optional<WindowOperation::CycleStripMenuItem> cycleStripFirstSelectedItem() const override;
  bool cycleStripPanelVisible() const override;
  void cycleStripMenuDidClose() override { hotKeyCycleWindowsMenuDidClose(); }

  // ---- the entry of every opener: a hot key (press or release) or another kind of sender.
  void hotKeyCycleWindows(const platform::HotKeyEvent& hotKey);
  void hotKeyCycleWindowsOfType(std::int32_t type);

  // Activates the selected item's window: its application's process id, 0 when nothing was activated,
  // kPickedWindowGone when the window had gone (its item dropped, the overlay open unless it was the
  // last).
  static constexpr int kPickedWindowGone = -1;
  int executeHotKeyCycleWindows(bool keep, bool moveMouseCursor);
  // The activate-and-close sequence of a pick.
  void activateAndClose();
  // Closes the overlay without activating anything.
  void closeHotKeyCycleWindows();
  // Closes it after an activation, fading as "StateHotKeyCycleWindowsFadeOut" asks: 0 at once, 1
  // the panels and the background, anything else the background only.
  void closeHotKeyCycleWindowsWithFadeOut();
  void registerHotKeyCycleWindowsHotKey();

  // ---- scrolling every grid to the selection: 0 into view, 1 centred, 2 to its display's section.
  void scrollHotKeyCycleWindows(unsigned mode, int nextIndex, bool animate);

  // ---- live images: one tick of the live-image timer, and the refresh of off-size thumbnails.
  void timerHotKeyCycleWindowsImage();
  void refreshHotKeyCycleWindowsThumbnailImage();
  bool runningHotKeyCycleWindowsImageTimer() const { return runningImageTimer_; }
  bool hotKeyCycleWindowsImageTimerRunning() const { return imageTimer_ != nullptr; }
  // Main-thread seconds the last tick's snapshot and the last apply took (for the benchmarks).
  double liveImageTickSeconds() const { return liveTickSeconds_; }
  double liveImageApplySeconds() const { return liveApplySeconds_; }

  // ---- the item menu: for a view and its event, or at the pointer (a gesture) without them.
  void showHotKeyCycleWindowsPopupMenu(QWidget* view, std::optional<QPoint> globalPosition);
  // Pops the menu up and returns when it closed; tests replace it.
  std::function<void(QMenu& menu, QPoint globalPosition)> popUpItemMenu;
  const DWItemMenu& itemMenu();
  std::int32_t hotKeyCycleWindowsMenuScreenID() const { return menuScreenID_; }
  // After a menu over the overlay closed or its panel became key again: a hold overlay whose
  // modifiers are no longer held picks its selection 0.2 s later.
  void updateHotKeyCycleWindowsHotKeyModifierFlags();

  // ---- pointer input on a grid (location in the grid), as the grid reports it.
  void leftMouseDownInGrid(DWCollectionView& grid, QPointF location);
  void leftMouseUpInGrid(DWCollectionView& grid, QPointF location);
  void rightMouseDownInGrid(DWCollectionView& grid, QPointF location, QPoint globalPosition);
  void mouseExitedGrid(DWCollectionView& grid, QPointF location);

  DWPreviewPanelController& preview() { return *preview_; }

  // ---- the wheel, the trackpad and the pointer's gestures (DWOverlayInput, input/overlay_input.h)
  // A scroll event as selection moves: rows (`vertical`), displays (`display`) or steps. True
  // when it was taken as a move, also when the selection stayed.
  bool hotKeyCycleWindowsScrollWheel(const DWScrollEvent& event, bool vertical, bool display) {
    return input_->scrollWheel(event, vertical, display);
  }
  // A pinch, rotation or swipe over one of the overlay's panels.
  void hotKeyCycleWindowsTrackpadGesture(const platform::Event& event) { input_->trackpadGesture(event); }
  // The menu-bar gesture: `delta` the scroll's signed amount (0 for a double-click), `withEvent`
  // whether a scroll event came with it.
  void hotKeyCycleWindowsMouseOperation(double delta, double timestamp, bool withEvent) override;
  const DWScrollState& scrollState() const { return input_->scrollState(); }
  // ---- the hand-over to the tweak overlay (desktop_windows_controller.cpp)
  // The tweak overlay takes the selected window: it is raised and the overlay, still open, goes
  // invisible and deaf. Nothing when there is no window to hand over (the tweak then beeps).
  std::optional<WindowOperation::OperationWindowRecord> hotKeyCycleWindowsShowWindowOperationTweak();
  // The tweak overlay closed: the window's frame as it left it (top-left origin) and its display
  // when it changed (else -1); the overlay comes back.
  void hotKeyCycleWindowsCloseWindowOperationTweak(std::uint32_t windowID, const platform::Rect& rect,
                                                   std::int32_t screenID);
  // The same, as the tweak overlay asks (tweak::TweakDesktopWindows).
  std::optional<WindowOperation::OperationWindowRecord> takeSelectionForTweak() override {
    return hotKeyCycleWindowsShowWindowOperationTweak();
  }
  void takeBackFromTweak(std::uint32_t windowID, const platform::Rect& rect, std::int32_t screenID) override {
    hotKeyCycleWindowsCloseWindowOperationTweak(windowID, rect, screenID);
  }
  bool panelVisibleForTweak() const override {
    const core::OwnWindow* panel = hotKeyCycleWindowsPanel();
    return panel && panel->isVisible();
  }
  void keepHotKeyBackForTweak(const std::string& identifier) override {
    unregisterHotKeyCycleWindowsHotKey(identifier);
  }
  bool hasPanelForTweak(std::uint32_t windowNumber) const override {
    const core::OwnWindow* panel = hotKeyCycleWindowsPanel();
    return (panel && windowNumber != 0 && panel->windowNumber() == windowNumber) ||
           hotKeyCycleWindowsHasPanel(windowNumber);
  }
  bool tweakHasOverlay() const { return tweakHandedOver_; }
  // When the overlay last took the keyboard back (uptime); none since it was shown or activated a
  // window.
  std::optional<double> hotKeyCycleWindowsMakeKeyDate() const { return keyTakeBack_.date(); }
  ui::MGTooltipPanel* gestureTooltip() const { return input_->gestureTooltip(); }

  // ---- state, for the panels and tests
  const std::vector<DesktopWindowItem>& items() const { return items_; }
  std::optional<std::size_t> selection() const { return selection_; }
  void setSelection(std::size_t index);
  // Removes one item from the overlay (its window closed or no longer wanted): the index paths and
  // section counts follow, the grid is filled again and a removed selection passes to the item now
  // in its place. Answers whether it was there.
  // The panels follow in a layout pass `layoutDelay` seconds later (none when it is negative).
  bool deleteHotKeyCycleWindows(std::int32_t windowNumber, double layoutDelay = 0.5);
  // A window of the overlay is gone: its preview goes if it shows, its item is deleted and the
  // overlay closes when it was the last.
  void dropClosedWindow(std::int32_t windowNumber, double layoutDelay = 0.5);
  void hotKeyCycleWindowsWindowDestroyed(const platform::AXElement& element) override;
  // Sorts the items into the windows' stacking order now (the reorder key and the reorder after an
  // action); `frontWindowNumber` counts as the front window of its layer.
  void reorderHotKeyCycleWindows(std::int32_t frontWindowNumber);
  // The layout pass over every grid panel, now or after `delay` seconds (a newer request, an
  // opening or a closing drops a delayed one): `reorder` sorts the items into the stacking order
  // now and glides the thumbnails to their new cells; otherwise panels whose frame changes glide
  // to it. `initial` places everything at once.
  void showHotKeyCycleWindows(double delay, bool initial, bool reorder, std::int32_t frontWindowNumber);
  // Layout animations still running.
  std::size_t layoutAnimationsRunning() const { return layoutAnimations_.size(); }
  // The actions on the selected window, as their keys run them: answer whether they did it. A close
  // from a cell's close button (`fromButton`) leaves the grid as it is until the pointer leaves it,
  // the cell that took the closed one's place showing its close button under the pointer at once.
  bool hotKeyCycleWindowsCloseWindow(bool fromButton = false);
  bool hotKeyCycleWindowsMinimizeWindow();
  // Raises and activates the selected window, the overlay staying open.
  bool hotKeyCycleWindowsSendWindowToFront();
  // Places the selected window with the engine's own placement: the operation comes from an
  // in-overlay key (its assignment), a number (gestures), a menu item's tag or a hot key. False
  // when the request or the window cannot be used (callers beep).
  bool resizeRepositionWindow(const WindowOperation::OperationSender& sender) override;
  bool resizeRepositionWindowForKey(const platform::Event& keyDown);
  // Moves the selected window to another display: the move code from an in-overlay key (Shift
  // turning the maximising ones into centred moves), a number, a menu item's tag or a hot key.
  bool moveWindowBetweenDisplays(const WindowOperation::OperationSender& sender) override;
  bool moveWindowBetweenDisplaysForKey(const platform::Event& keyDown);
  // The window operation engine the overlay places windows with (not owned; while it is unset the
  // placing actions refuse).
  void setWindowOperationEngine(WindowOperation::WindowOperationEngine* engine) { engine_ = engine; }
  // The pointer-warp control, shown over the overlay: it keeps the keys while it shows.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }
  // ---- one item brought up to date after an action on its window (overlay_actions.cpp): captured
  // again off the main thread and applied when the picture arrives (with `rectFlag`, only once the
  // window stands at the frame recorded for it), its new
  // frame recorded, its display-number texts, its cell's marks.
  void updateHotKeyCycleWindowsImage(std::int32_t windowNumber, bool rectFlag);
  void applyHotKeyCycleWindowsImage(std::int32_t windowNumber, bool rectFlag, const WindowCapture& capture,
                                    const std::string& title);
  void updateHotKeyCycleWindowsImageRect(DesktopWindowItem& item, const platform::Rect& rect);
  void updateHotKeyCycleWindowsDisplayNumber(DesktopWindowItem& item);
  void updateHotKeyCycleWindowsParameters(DesktopWindowItem& item, bool animate);
  // `area` grown by the bounds of the window's sheets and drawers (its associated windows that
  // show); and the tweak's rect so grown when the window stands at it (within a point).
  static platform::Rect withAssociatedWindows(std::int32_t windowNumber, platform::Rect area);
  static platform::Rect withAttachedWindows(std::int32_t windowNumber, const platform::Rect& rect);
  // ---- the reorder after an action: the window's place in the stacking before the action (-1
  // when it is not listed), and the watch that re-sorts the grid once the window shows up where
  // the action put it (at most ten ticks 0.2 s apart).
  std::int64_t preHotKeyCycleWindowsReorderAfterAction(std::int32_t windowNumber) const;
  void hotKeyCycleWindowsReorderAfterAction(const DesktopWindowItem& item, bool sendToFront, std::int64_t windowCount);
  // The panels fading out after an activation, while they fade.
  bool isFadingOut() const { return !fades_.empty(); }
  const DesktopWindowsOverlayState& overlayState() const { return state_; }
  std::int32_t hotKeyCycleWindowsType() const { return state_.hotKeyCycleWindowsType; }
  const DWOverlayPanels& panels() const { return panels_; }
  const app::HotKeyRegistrar& hotKeys() const { return hotKeys_; }

  // The overlay's look ("TagThumbnailListAppearance"), followed live once the setting exists: the
  // cells' class-wide appearance type and the grid panels' tint, at once also while open.
  std::int64_t tagThumbnailListAppearance() const { return thumbnailListAppearance_; }
  void setTagThumbnailListAppearance(std::int64_t type);
  void updateThumbnailListAppearance();
  // Captures merged so far, and those still due.
  std::size_t capturesMerged() const { return merged_; }
  std::size_t capturesPending() const { return pendingCaptures_; }

 private:
  struct Opening;
  void open(std::int32_t type, std::int32_t altType, const platform::HotKeyEvent* hotKey);
  void pressWhileOpen(std::int32_t type, const platform::HotKeyEvent* hotKey);
  void moveSelection(int step);
  bool applyMove(SelectionMove move, bool held);
  bool selectEnd(bool last);
  std::optional<std::pair<std::int32_t, platform::ModifierFlags>> openingHotKey() const;
  // Removes the windows minimised from the overlay or moved off its display that its filter
  // excludes, unless `selected` (0: none) is theirs.
  void deferredRemovals(std::int32_t selected);
  void closeAfterKey(int activated);
  // The backgrounds that fade in as the panels show (none where their alpha does not show or the
  // background is neither dimmed nor blurred), and their fade from where each stands to 1.
  std::vector<QPointer<ui::Panel>> backgroundsFadingIn() const;
  void fadeBackgroundsIn(std::vector<QPointer<ui::Panel>> backgrounds);
  // Ends the opening's state; the panels are dropped too unless a fade still shows them.
  void endOverlay(bool dropPanels);
  void stopFades();
  bool gather(Opening& opening);
  void layoutAndBuildPanels(Opening& opening, std::map<std::int32_t, QImage> pictures);
  // Each cell's application icon, `iconPoints` square.
  void giveCellIcons(double iconPoints);
  // `holds` beside the snapshots: a display's hold whose picture was read ahead, read on the capture
  // thread into its snapshot.
  // Of `windows`, those the window server saw unchanged since the last opening's read, each watched
  // from now on until the next opening; the kept thumbnails of the others are doubted. None: no
  // window is read whole, and nothing is watched.
  std::set<std::int32_t> unchangedSinceLastRead(std::vector<std::int32_t> windows);
  // The large picture of an item the preview shows, read now when the opening has none for it
  // (or the one read at an earlier opening, where nothing of the window has changed since).
  QImage previewOfShown(const DesktopWindowItem& shown);
  void startCapture(const Opening& opening, std::vector<DisplaySnapshot> snapshots,
                    std::vector<std::shared_ptr<platform::HeldScreenArea>> holds);
  void mergeCaptures();
  void showPanels();
  void installMonitors();
  void removeMonitors();
  // The background's dim, 0 to 1 (0: none).
  double backgroundDimAlpha();
  // Where the opening's background is only dimmed (a compositing manager shows alpha), the
  // displays are held as they show before any panel maps, for the background to show should the
  // manager end under the open grid (compositorChangedUnderGrid, heard through installMonitors).
  void holdDisplaysUnderCompositor(const std::vector<platform::ScreenInfo>& screens, double primaryHeight,
                                   bool pictured);
  void compositorChangedUnderGrid();
  // The modifiers changed while the overlay is open: the preview follows, a hold overlay picks.
  void onFlagsChanged(const platform::Event& e);
  // Input heard while the panels map (see DWOverlayPanels::showing) is kept, and handled in order
  // once they show (after each call that shows them).
  bool deferredWhilePanelsMap(const platform::Event& e);
  void takeInputHeardWhileMapping();
  void onDelayTimer(platform::Timer& timer);
  void reloadGrid();
  // The item whose thumbnail holds the point of a grid, and the cell under it.
  std::optional<std::size_t> itemAt(const DWCollectionView& grid, QPointF location) const;
  std::optional<std::size_t> cellAt(const DWCollectionView& grid, QPointF location) const;
  PanelGeometryInput panelGeometryInput(const MainGridSetup& setup, double imageBlank,
                                        std::optional<DWIndexPath> selection) const;
  void setUpGrid(DWCollectionView& grid, const MainGridSetup& setup, const MainDisplay& display,
                 const HotKeyCycleWindowsPanelGeometry& geometry);
  void selectItem(std::size_t index, bool scroll);
  void scrollGridTo(DWCollectionView& grid, const DWIndexPath& path, bool center, int step, bool animate);
  void scrollGridToSection(DWCollectionView& grid, const DWIndexPath& path);
  void scrollClipView(DWCollectionView& grid, platform::Point point, double duration, bool easeOut);
  void startImageTimer();
  void stopImageTimer();
  void applyLiveImages(std::uint64_t generation, std::vector<DWLiveImageResult> results);
  void pressLook(bool on);
  // The cells' dark and high-contrast flags and the grids' tint from the main panel's appearance.
  void applyAppearanceFlags();
  void previewRestore();
  SelectionMoveGrid selectionMoveGrid() const;
  std::vector<SelectionMoveItem> selectionMoveItems() const;
  // ---- presses and the preview key (desktop_windows_selection.cpp)
  // A drag with the left button held: the press survives while the pointer stays on the pressed,
  // selected thumbnail.
  void leftDragInGrid(QPointF location);
  // A modifier change: with the modifier-preview setting, holding its combination brings the
  // preview in front 0.05 s later and releasing it sends the preview back.
  void hotKeyCycleWindowsModifierPreview(platform::ModifierFlags flags);
  bool previewCanComeToFront() const;
  void sendPreviewBack();
  // ---- a gesture's action on the selected window (desktop_windows_controller.cpp)
  bool performGestureAction(const DWGestureAction& action);
  // ---- the actions on the selected window (overlay_actions.cpp)
  // RaisedOnly: a window that takes no focus, raised and counted as sent to the front.
  enum class Raise { Failed, Raised, RaisedOnly, SentToFront };
  Raise raiseSelectedWindow(const DesktopWindowItem& item, bool activate);
  void markMostRecentlyUsed(const DesktopWindowItem& item);
  bool clearMarksAfterRaise(std::int32_t windowNumber);
  bool placeSelectedWindow(std::uint64_t number, const std::optional<platform::PlistDictionary>& preset);
  bool moveSelectedWindowToDisplay(int code);
  void setItemDisplay(DesktopWindowItem& item, std::size_t place);
  void afterDisplayChange(const DesktopWindowItem& item, bool& reorder, std::int64_t& windowCount);
  void scheduleItemRefresh(std::int32_t windowNumber, bool rectFlag, double delay = 0.35);
  void scheduleReorderTick(ReorderWatch watch, std::uint64_t generation, int count, double delay);
  void resortSoon(double delay, std::int32_t frontWindowNumber);
  DesktopWindowItem* itemWithNumber(std::int32_t windowNumber);
  void runAfterItemMenu(std::function<void()> action);
  void stepAsideForActiveApplication(std::int32_t pid);
  void keepOverlayKeys();
  // The grid panel lost the keyboard focus while the overlay is open.
  void hotKeyCycleWindowsPanelDidResignKey();
  DWCollectionViewItemView* cellOf(const DesktopWindowItem& item) const;
  // A left press or release on a cell's close button (pressed in the grid): true when it was one.
  bool closeButtonMouseDown(DWCollectionView& grid, QPointF location);
  bool closeButtonMouseUp(DWCollectionView& grid, QPointF location);
  DWCollectionViewItemView* closeButtonAt(DWCollectionView& grid, QPointF location) const;
  // ---- DWCollectionViewDelegate: the pointer over the grid selects the item under it.
  void mouseMovedInDWCollectionView(DWCollectionView& grid, QPointF location, double timestamp,
                                    bool mouseInBounds) override;
  void mouseExitedInDWCollectionView(DWCollectionView& grid) override;

  core::Model& model_;
  settings::PreferencesController& prefs_;
  const app::ShellServices* shell_ = nullptr;
  app::HotKeyRegistrar hotKeys_;

  DesktopWindowsOverlayState state_;
  DesktopWindowsFilterSettings filters_;
  std::vector<DesktopWindowItem> items_;
  std::optional<std::size_t> selection_;
  std::optional<std::vector<DesktopWindowsDisplaySection>> sections_;
  MainGridSetup grid_;
  // The grids of the other displays, when they show one.
  struct OtherGridSetup {
    std::int32_t screenID = 0;
    MainGridSetup setup;
    double imageBlank = 0;
    platform::Size imageSize;
  };
  std::vector<OtherGridSetup> otherGridSetups_;
  std::vector<std::pair<std::int32_t, platform::Size>> otherGridImageSizes() const;
  // The layout pass and its animations (each applies its progress, 0 to 1, eased).
  void layoutPass(bool initial, bool reorder, std::int32_t frontWindowNumber);
  void startLayoutAnimation(double duration, std::function<void(double)> apply, std::function<void()> done);
  void stopLayoutAnimations();
  void showSelectionIn(DWCollectionView* grid, bool center);
  struct LayoutAnimation {
    std::shared_ptr<platform::Timer> timer;
    std::function<void(double)> apply;
  };
  std::vector<LayoutAnimation> layoutAnimations_;
  DWOverlayPanels panels_;
  double openDate_ = 0;
  // The application in front when the overlay opened: it keeps the focus when nothing is picked.
  std::optional<platform::RunningApplication> frontAtOpening_;
  std::shared_ptr<platform::Timer> delayTimer_;
  std::shared_ptr<platform::Timer> mergeTimer_;
  DesktopWindowsOpenTimerInfo timerInfo_;
  int globalMonitor_ = 0, keyMonitor_ = 0;
  bool keyboardGrabbed_ = false;
  // The window picked while the overlay held the keyboard (0: none, or one that takes no focus): the
  // keyboard goes back once it has the focus.
  std::uint32_t pickedWithKeyboard_ = 0;
  std::vector<platform::Event> heardWhileMapping_;
  std::unique_ptr<DWPreviewPanelController> preview_;
  std::optional<DWItemMenu> itemMenu_;
  std::int32_t menuScreenID_ = -2;
  std::shared_ptr<platform::Timer> imageTimer_;
  bool runningImageTimer_ = false;
  std::uint64_t imageTimerGeneration_ = 0;
  double liveTickSeconds_ = 0, liveApplySeconds_ = 0;
  std::vector<platform::Rect> openingDisplayRects_;  // every display's frame, top-left origin
  // One scroll animation per grid.
  std::map<const QObject*, std::shared_ptr<platform::Timer>> scrollTimers_;

  // Captured results waiting for the next merge, by window number.
  struct CaptureResult {
    std::int32_t number = 0;
    WindowCapture capture;
    bool scaled = false;
    std::vector<std::pair<std::int32_t, DesktopWindowsThumbnail>> others;  // by display id
  };
  std::shared_ptr<std::vector<CaptureResult>> arrived_;
  std::shared_ptr<std::mutex> arrivedLock_;
  // Set when the opening the running capture serves has closed or been replaced.
  std::shared_ptr<std::atomic<bool>> captureCancel_;
  // The last opening's thumbnails, taken again for windows whose pixels have not changed.
  std::shared_ptr<KeptThumbnails> keptThumbnails_ = std::make_shared<KeptThumbnails>();
  SizedIcons sizedIcons_;  // the applications' icons at the cells' size, from one opening to the next
  // Where windows are read whole: what changed of the windows the last opening read (sorted
  // numbers), so that the next one reads again only those.
  std::unique_ptr<platform::WindowContentWatch> contentWatch_;
  std::vector<std::int32_t> watchedWindows_;
  // The large preview's picture read as it showed, for the next openings while the watch finds its
  // window unchanged (a window's size, up to a display's: let go with the other kept pictures).
  struct KeptPreview {
    std::int32_t number = 0;
    platform::Size size;
    QImage picture;
  };
  KeptPreview keptPreview_;
  std::size_t merged_ = 0, pendingCaptures_ = 0;
  std::vector<std::unique_ptr<DWPanelFade>> fades_;
  std::unique_ptr<DWPanelFade> showFade_;  // the backgrounds fading in as the overlay shows
  // Whether this opening's backgrounds show anything (dimmed, or the displays' pictures).
  bool backgroundShows_ = false;
  std::shared_ptr<platform::Timer> reorderTimer_;
  std::int32_t reorderWindow_ = 0;      // the window the pending reorder is for
  QPointF leftPressAt_;                 // where the pending left press began, in the grid
  bool tweakHandedOver_ = false;        // the tweak overlay works on the selected window
  std::uint64_t resortGeneration_ = 0;  // delayed re-sorts after an action
  // The cell whose close button the left button pressed, while it is held.
  QPointer<DWCollectionViewItemView> closeButtonPressed_;
  WindowOperation::WindowOperationEngine* engine_ = nullptr;
  const controls::PointerWarp* warp_ = nullptr;
  std::int64_t thumbnailListAppearance_ = 1;
  ui::KeyTakeBack keyTakeBack_;  // the overlay takes the keyboard back from another window
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  // The wheel, the trackpad and the gestures: their own state, reaching the overlay through the host.
  class InputHost;
  std::unique_ptr<InputHost> inputHost_;
  std::unique_ptr<DWOverlayInput> input_;
  std::map<std::int32_t, std::shared_ptr<platform::HeldScreenArea>> heldUnderCompositor_;  // by display id
  int translucencyObserver_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace desktop_windows
