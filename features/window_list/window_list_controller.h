// window_list_controller.h: WindowListController, the controller of the window list, of the
// favourite window and of the two previous-window switchers (PreviousWindowSwitchers, which it
// owns), as the application shell knows it (app::WindowListController). It owns the list's six hot
// keys and sets them aside while its panel has the keyboard, keeps the list's state in the settings
// (the current condition set at quit and after an import, the default set on demand, the favourite
// window), follows its own few settings (appearance, recent-use sections, order items) and runs an
// opening: the gathering and placement of every window, handed to its panels. Main thread, except
// the favourite's lock.
// One class in parts: WindowListController's members are defined at the folder's root and in
// `actions/`, `controls/`, `input/`, `previous/` (each file's first line says which part it holds).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/window_list.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/key_taking_panel.h"
#include "core/spaces/spaces.h"
#include "features/controls/pointer_warp.h"
#include "features/tweak/tweak_overlay.h"
#include "features/window_list/actions/window_moves.h"
#include "features/window_list/controls/list_control_hooks.h"
#include "features/window_list/controls/list_controls_model.h"
#include "features/window_list/gathering/active_window.h"
#include "features/window_list/gathering/list_sender.h"
#include "features/window_list/gathering/sender_code.h"
#include "features/window_list/gathering/window_list_record.h"
#include "features/window_list/input/list_keys.h"
#include "features/window_list/input/list_mouse_gestures.h"
#include "features/window_list/input/list_trackpad_gestures.h"
#include "features/window_list/list_access.h"
#include "features/window_list/list_peers.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/order/list_rebuild.h"
#include "features/window_list/order/list_state.h"
#include "features/window_list/order/opening_placement.h"
#include "features/window_list/panel/window_list_panels.h"
#include "features/window_list/previous/previous_window_switchers.h"
#include "platform/hot_keys.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "ui/key_take_back.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}
namespace ui {
class MGTooltipPanel;
}

namespace window_list {

class ControlActionHost;
class ControlActions;

class WindowListController final : public app::WindowListController,
                                   public CornerListAccess,
                                   public ListPointerHandler,
                                   public app::KeyTakingPanel {
 public:
  // `panels` may be null: the unbuilt stand-in shows nothing.
  WindowListController(core::Model& model, settings::PreferencesController& prefs, WindowListPanels* panels = nullptr);
  ~WindowListController() override;

  // ---- app::FeatureController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  // ---- app::KeyTakingPanel: the open list, or its previous-window panel, takes the others' hot keys as its keys.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "windowList"; }
  int keyTakingPanelRank() const override { return 30; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;

  // ---- app::WindowListController
  core::OwnWindow* windowListPanel() const override { return panels_->listPanel(); }
  core::OwnWindow* windowListPreviousWindowPanel() const override { return panels_->previousWindowPanel(); }
  void updateUserDefaults() override;
  void initializeUserDefaults(platform::SettingsStore& store) override;
  std::uint64_t initializeWindowListArrayAddIndexList() override;
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override;
  bool performDoublePress(const std::string& entry) override;
  void openWindowList(bool menu) override;
  bool withFavoriteWindowDict(const std::function<void(app::FavoriteWindowRecord&)>& use) override;
  void windowListSetFavoriteWindowElement(const platform::AXElement& element, int pid, std::uint32_t number,
                                          const std::string& path, const std::string& title) override;
  void windowListForgetFavoriteWindowOf(int pid) override;
  void windowListMayShowChange() override;
  void setHotCornerPreviousWindowFlag(bool on) override { switchers_->setHotCornerFlag(on); }
  void clearFavoriteWindow() override;
  std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate& candidate) override;
  bool windowListCloseAnimation() const override { return closeAnimation_ != nullptr; }
  void windowListDidChangeScreen() override;
  // The window tracking, while the list is open: an application ended (its rows go at once), or
  // another became the active one (the application control follows).
  void windowListDidTerminateApp(int pid) override;
  void windowListChangeApp() override;
  // The status menu's and the menu-bar tools' questions while the list is open (window_list_menus.cpp).
  bool windowListValidateMenuItem(int code) override;
  int windowListSelectedAppPID() const override;
  void windowListMenuDidClose(int pid) override;

  // ---- the previous-window switchers (PreviousWindowSwitchers), the favourite and the hot
  // corners' entries (window_list_previous.cpp)
  void hotKeyPreviousWindow(const SwitcherSender& sender) { switchers_->hotKeyPreviousWindow(sender); }
  void switchToPreviousWindow(std::int32_t code) { switchers_->switchToPreviousWindow(code); }
  bool previousWindowRepeatRunning() const { return switchers_->repeatRunning(); }
  void showWindowListPreviousWindow(const SwitcherSender& sender) { switchers_->showWindowListPreviousWindow(sender); }
  void executeWindowListPreviousWindow() { switchers_->executeWindowListPreviousWindow(); }
  void selectNextWindowListPreviousWindow(std::int32_t direction) {
    switchers_->selectNextWindowListPreviousWindow(direction);
  }
  bool windowListPreviousWindowKeyDown(const platform::Event& event) {
    return switchers_->windowListPreviousWindowKeyDown(event);
  }
  bool windowListPreviousWindowKeyDownLocalEventMonitorInstalled() const { return switchers_->keyMonitorInstalled(); }
  bool previousWindowWaiting() const { return switchers_->waiting(); }
  void showFavoriteWindow() override { showFavoriteWindow(SwitcherSender::ofKind(SwitcherSender::Kind::Menu)); }
  void showFavoriteWindow(const SwitcherSender& sender);
  void replaceFavoriteWindow() override { replaceFavoriteWindow(SwitcherSender::ofKind(SwitcherSender::Kind::Menu)); }
  void replaceFavoriteWindow(const SwitcherSender& sender);
  // The open list selects the favourite window (a row of its own when the filters hide it); a beep
  // without one.
  void selectWindowListFavoriteWindow();
  // Makes the open list's selected window the favourite; false when it cannot be one.
  bool subReplaceFavoriteWindow();
  bool hotCornerPreviousWindowFlag() const override { return switchers_->hotCornerFlag(); }
  void updatePreviousWindowCandidates(std::size_t limit, bool afterSwitch) override {
    switchers_->updateCandidates(limit, afterSwitch);
  }
  std::vector<app::PreviousWindowCandidate> previousWindowCandidates() const override {
    return switchers_->candidates();
  }
  std::size_t previousWindowSelection() const override { return switchers_->candidateList().selection; }
  // The previous-window switcher's candidates (their records hold the pictures it shows).
  const ListModel& previousWindowCandidateList() const { return switchers_->candidateList(); }
  void selectPreviousWindowCandidate(std::size_t index) override { switchers_->selectCandidate(index); }
  void switchToPreviousWindow(const platform::Event& mouseEvent) override {
    switchers_->switchToPreviousWindow(mouseEvent);
  }
  void openWindowListFromHotCorner(bool drive) override;
  void setWindowListPreviousWindowSelectedWindowID(std::uint32_t windowID) override {
    switchers_->setSelectedWindowID(windowID);
  }
  void toggleWindowListOrder(std::int32_t order1, std::int32_t order2) override;
  void windowListHotCornerRightMouseDown() override;
  std::pair<platform::Rect, std::uint32_t> windowListSwitchFromHotCorner() override;
  void magnifyWindowListImage(bool magnify) override;
  void closeWindowListFromHotCorner() override { closeWindowList(); }
  void windowListHotCornerScrollWheel(double delta, double timestamp) override;
  bool windowListScrollWheelFromHotCorner(const platform::Event& event, bool category) override;
  platform::Point windowListBestMousePoint() const override;
  app::WindowListSwitch switchToSelectedWindow() override;
  // The list's scroll state, which the corner's scroll prepares for the list's own scroll handling.
  const ListScrollState& listScrollState() const { return scroll_; }
  ListScrollState& mutableListScrollState() { return scroll_; }

  // ---- the opening: every way of asking for the list ends here
  void openWindowList(const ListSender& sender);
  // Something the closed list would show may have changed (windows, their states, the active
  // window, the screens, the look): once things are quiet, the list is drawn ahead for its next
  // opening.
  void listMayShowChange();

  // ---- switching to the chosen window
  struct SwitchResult {
    platform::Rect rect;  // the window's frame; the zero rectangle when nothing was switched to
    std::int32_t number = 0;
  };
  // Brings the window of `record` forward (null: the list's selected item), closes the list in the
  // way that suits the switch and leaves the retry timers running until the window shows.
  SwitchResult windowChange(const WindowListWindowRecord* record);
  // Switches to the selected item and, when asked to, moves the pointer onto the window.
  void executeWindowList();

  // ---- the keyboard of the open list (list_key_focus.cpp)
  // The list panel or the previous-window panel became key: back with the keys after another
  // window had them, a hot-key list switches when its modifiers were released meanwhile.
  void windowDidBecomeKey(core::OwnWindow* panel);
  // One of them lost the keyboard while open: it takes it back a moment later (a list opened
  // without the keyboard grab would otherwise send its keys to the other window).
  void windowDidResignKey(core::OwnWindow* panel);
  // When one of them was last made key again (uptime); none since it was shown.
  std::optional<double> windowListMakeKeyDate() const { return keyTakeBack_.date(); }

  // ---- closing
  // Without a switch (cancel): the focus goes back to the application that was active.
  void closeWindowList();
  // After a switch on a shown space.
  void closeWindowListWithFadeOut();
  // Closes the background panels of an expanded preview and stops their fade.
  void closeWindowListBackground();
  // The previous-window panel after a switch on a shown space: its fade, with its count strip and
  // icon panels.
  void closeWindowListPreviousWindowWithFadeOut() { switchers_->closeWithFadeOut(); }
  bool closeAnimationRuns() const { return closeAnimation_ != nullptr; }
  bool backgroundCloseAnimationRuns() const { return backgroundCloseAnimation_ != nullptr; }
  // How long the list's own fades still run (s), 0 when none runs.
  double listFadesRemaining() const;
  // The modifiers were released while the list could not hear it (a menu of the list was open, or
  // the panel was not key): switch when they are still up 0.2 s later.
  void updateWindowListHotKeyModifierFlags();

  // ---- the open list's input: the monitors that switch on the modifiers' release, close on a click
  // outside and hand keys to the list; installed as the panel shows, removed at the tear-down.
  void subOpenWindowList2();
  bool monitorsInstalled() const { return globalMonitor_ != 0; }
  bool trackpadMonitorInstalled() const { return trackpadMonitor_ != 0; }
  // A trackpad gesture in one of the list's panels: a swipe down closes the list, a swipe left or
  // right switches the space or application filter between all and the active one.
  void windowListTrackpadGesture(const platform::Event& event);
  bool windowListKeyDownUpLocalEventMonitorInstalled() const { return keyMonitor_ != 0; }
  bool keyboardGrabbed() const { return keyboardGrabbed_; }
  // The open list's items and selection (empty while closed).
  const ListModel& listModel() const { return listModel_; }
  bool delayTimerRunning() const { return listTimer_ != nullptr; }

  // ---- the hot keys' set-aside while the panel has the keyboard
  void unregisterWindowListHotKey(const std::string& identifier);
  void registerWindowListHotKey();
  const app::HotKeyRegistrar& hotKeys() const { return hotKeys_; }

  // ---- the default condition set, from the panel's menu, keys and typed commands
  // `rebuild`: the list is rebuilt afterwards, on the main queue, if it is still open (the menu
  // item); without it the caller rebuilds.
  void restoreWindowListConditionDefault(bool rebuild = false);
  void saveWindowListConditionDefault();

  // ---- the open list's keys, typed commands and actions on the selected window
  // (window_list_keys.cpp, window_list_actions.cpp)
  // True when the key was the list's (also when refused with the beep); false lets it go on to the
  // search field.
  bool windowListKeyDown(const platform::Event& event);
  // Runs the search field's text as a command and clears the field; `flags`: the switch key's.
  void windowListExecuteCommand(platform::ModifierFlags flags);
  // Each acts on the selected window and beeps when it cannot.
  void windowListMinimizeWindow();
  void windowListCloseWindow();
  void windowListHideApplication();
  void windowListQuitApplication();
  // Captures the selected window afresh and saves it as an image file.
  void windowListScreenShot() override;
  enum class DeleteSender { ExcludeWindowTitle, ExcludeApplication, DeleteItem };
  void deleteWindowListItem(DeleteSender sender);
  // Takes gone windows out of the list (and out of the shared window list).
  void removeGoneRecords(const std::vector<const WindowListWindowRecord*>& gone);
  // `space`: none for the current space. `withSender` false (Shift-Return, a held button) switches
  // to the window when it is there already or has been moved.
  void windowListMoveToSpace(std::optional<std::uint64_t> space, bool withSender);
  void windowListMoveToLeftRightSpace(bool right, bool edge, bool repeating);
  // `command`: a typed command, which re-sorts after clearing the field itself.
  void windowListOrderUpDown(const FixedOrderMove& move, bool command);
  void windowListAllMinimize(bool minimize);
  void windowListAllHide(bool hide);
  // ---- the open list's menus (window_list_menus.cpp), validated as they open; titles are plain text
  // The item menu of the selected window, at the pointer.
  void showWindowListItemMenu();
  // The move-to-space menu by itself; from the keyboard (a key, a typed command) its entries carry
  // keys. A second request while a menu is open is ignored.
  void showWindowListMoveSpacesMenu(bool withKeys);
  // The conditions menu at `at` (screen coordinates), its minimised and hidden entries mirroring
  // their controls while those are hidden.
  void showWindowListConditionMenu(QPoint at);
  // Closes the list and opens the settings application at the list's exclusion page.
  void showExcludeWindowList();
  // The shown list (the panel's while it shows, else the opening's).
  ListModel& shownListModel();

  // ---- the per-window control row (list_controls.cpp)
  // Fills the row for the request's record: the look-up runs in the background and its result is
  // applied on the main thread while the request is still current (or forced).
  void windowListSetController(const WindowListControlRequest& request);
  // Empties the row.
  void subWindowListSetController();
  // Asks for the selected window's controls at a new generation, or empties the row when the switch
  // is off or the application is taken out of the row.
  void requestWindowListControls(bool force);
  // The item menu's switch of the row: turns it on or off and grows or shrinks the open panel.
  void windowListEnableDisableController();
  // The item menu's entry that takes the selected window's application out of the row (tag 0) or
  // gives the row back to it (tag 1).
  void windowListAddRemoveController(std::int32_t tag);
  const WindowListControlFields& controlFields() const { return controls_; }
  WindowListControlFields& mutableControlFields() { return controls_; }
  void setControlHooks(const WindowListControlHooks& hooks) { controlHooks_ = hooks; }
  const WindowListControlHooks& controlHooks() const { return controlHooks_; }
  // The application kinds' look-up (run off the main thread); null restores the stand-in.
  void setApplicationControlsLookup(ApplicationControlsLookup lookup);
  // The features the list stands back for or asks (not owned; null: absent): the warp control's
  // and the tweak overlay's panels keep the keys while they show, the corner that opened the list
  // keeps the clicks on its area, the raised favourite editor keeps the keyboard, and the
  // application tools hide the others for the desktop entry.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }
  void setTweakOverlay(const tweak::TweakOverlay* tweak) { tweak_ = tweak; }
  void setOpeningCorner(const OpeningCorner* corner) { corner_ = corner; }
  void setFavoriteEditorWindow(const FavoriteEditorWindow* editor) { favoriteEditor_ = editor; }
  void setApplicationHiding(ApplicationHiding* tools) { applicationHiding_ = tools; }
  // The selection's detail was filled for `record` (null: none): the row is locked, then asked for
  // 0.1 s later, emptied, or left as it is when it already shows the record.
  void windowListSelectionControls(const WindowListWindowRecord* record, bool fromCollectionView, bool buttonsOffered);
  // The music player's change notice: its track text, and the row's buttons while it is selected.
  void iTunesDidChangeInfo(const platform::DistributedNotification& n);
  // A media player's change notice (the process `pid`): while the row shows that process's window,
  // the player's state is read again off the main thread and its track and play-pause faces follow
  // (a player that plays video: its play-pause and loop faces).
  void mediaPlayerDidChange(long pid);
  // Shows a media player's track text in place of the selected window's title ("" shows the title).
  void showMediaPlayerTrack(const WindowListWindowRecord& record, const std::string& track);

  // ---- the control row's actions (window_list_control_actions.cpp): pushes of the three buttons
  // (`fromKey`: a key or gesture, which shows the click), right pushes, the slider and its end buttons.
  // They call into the row above (list_controls.cpp), which keeps the row's state and never calls them.
  void pushWindowListControlButton(int n, bool fromKey);
  void rightMousePushWindowListControlButton(int n, bool fromKey);
  double changeWindowListControlSlider(double value, bool changed, double deltaValue, bool precise, bool tracking);
  void pushWindowListControlSliderButton(bool right);
  // The knob's release after a drag: `applied` when the release sent a change. A release refused
  // because the row was locked (a look-up under way as the knob was pressed) is kept, and sent once
  // the row is unlocked while the same window is selected.
  void controlKnobReleased(bool applied);
  void sendKeptKnobRelease();
  // The list's keys for the row: a button (Shift: its right push) or a slider step.
  bool controlRowKey(ListKey key, bool shift, bool repeat, double timestamp);
  ControlActions& controlActions();
  // Connects the row's widgets to the actions, once per widget.
  void connectControlRowActions();
  bool selectedScrollArea();

  // ---- pointer input over the open list (list_pointer_input.cpp)
  bool hoverMaySelect(double timestamp) const override;
  void appendedMouseGesture(const QString& gesture, ui::MouseGestureState state) override;
  void performMouseGesture(const QString& gesture, double timestamp) override;
  void performMouseGesture2(const QString& gesture) override;
  bool scrollWheelMouseGesture(bool rightAlone, const ListScrollEvent& event) override;
  // Steps the selection by the scroll; `category` asks for section jumps. True when it stepped.
  bool windowListScrollWheel(const ListScrollEvent& event, bool category);
  void closeGestureTooltip() override;
  // The detail area's buttons: left clicks act on the selected window; right clicks take the
  // button's larger action (quit, hide, a screenshot, to the end of the order or the edge space,
  // to the current space); the move-to-space button's press opens its menu.
  void detailButtonInput(DetailButton button, DetailButtonInput input) override;
  // The application icon's press: the menu-bar pop-up of the selected window's application.
  void showApplicationMenuBarPopup();
  const ListScrollState& scrollState() const { return scroll_; }
  const ui::MGTooltipPanel* gestureTooltip() const { return gestureTooltip_.get(); }

  // ---- the settings the controller follows itself
  void setTagWindowListAppearance(std::int32_t tag);
  void setOrderActiveSeparate(std::size_t threshold, bool on);
  void setWindowListOrderItemList(const std::vector<OrderItem>& list);
  // The recent-use sections: made at the first arrangement in recent-use order, which also starts
  // following the eleven thresholds' settings; rebuilt in place from then on.
  void makeWindowListOrderActiveSeparateArray();
  void updateWindowListOrderActiveSeparateArray();

  // ---- state, for the panels and tests
  const FilterBar& filterBar() const { return filterBar_; }
  FilterBar& mutableFilterBar() {
    conditionsChanged_ = true;
    return filterBar_;
  }
  const ListConditions& selection() const { return selection_; }
  std::optional<FavoriteWindow> favoriteWindow() const;
  std::int32_t appearanceTag() const { return appearanceTag_; }
  const std::vector<OrderItem>& orderItemList() const { return orderItemList_; }
  const OrderPopUp& orderPopUp() const { return orderPopUp_; }
  const std::optional<std::vector<RecentUseSeparator>>& orderActiveSeparateArray() const { return separators_; }
  const std::vector<WindowListWindowRecord>& windowListArray() const { return records_; }
  std::int32_t windowListHotKeyAltType() const { return altType_; }
  std::int32_t rowHeight() const { return rowHeight_; }
  // The fixed order's windows stored at the last quit, each with its 1-based place; nothing when
  // none was stored.
  struct FixedOrderEntry {
    std::string owner, title;
    std::uint64_t index = 0;
    bool operator==(const FixedOrderEntry&) const = default;
  };
  const std::optional<std::vector<FixedOrderEntry>>& windowListArrayAddIndexList() const { return addIndexList_; }

 private:
  void addHotKeys();
  void endOpening();
  // Gives back the keyboard the list or a switcher took, if it did: once the window switched to has
  // the focus after a switch, at once after none.
  void releaseKeyboard();
  // Moves the pointer onto the opening list or switcher: a glide starts now; a jump waits until the
  // opening is done, so it lands on the panel that is shown.
  void movePointerForOpening(platform::Point point);
  void listHotKeyPressed(const platform::HotKeyEvent& e);
  void updateFavoriteWindowDict(const platform::DistributedNotification& n);
  // The element of a window the settings application named: the cached one while it lives.
  platform::AXElement favoriteElement(std::uint32_t windowID, std::int32_t pid);
  void loadCurrentState(const platform::SettingsStore& store);
  // Follows a setting the controller keeps itself: `apply` gets its value now and at every change.
  void bindProperty(const std::string& key, std::function<void(const platform::PlistValue&)> apply);
  std::string home() const;

  core::Model& model_;
  // The hot key the arbitration handed over went to the list panel (not the previous-window one).
  bool hotKeyTakenByListPanel_ = false;
  settings::PreferencesController& prefs_;
  const app::ShellServices* shell_ = nullptr;
  const controls::PointerWarp* warp_ = nullptr;
  const tweak::TweakOverlay* tweak_ = nullptr;
  const OpeningCorner* corner_ = nullptr;
  const FavoriteEditorWindow* favoriteEditor_ = nullptr;
  ApplicationHiding* applicationHiding_ = nullptr;
  UnbuiltWindowListPanels unbuilt_;
  WindowListPanels* panels_;
  app::HotKeyRegistrar hotKeys_;

  FilterBar filterBar_;
  ListConditions selection_;  // the space and application filters in memory
  // Whether the user changed the conditions (the bar's controls, a restore of the default set) since
  // they were read or an opening took them from a set: only then does the quit write them.
  bool conditionsChanged_ = false;
  std::shared_ptr<FavoriteWindowSlot> favorite_;
  std::vector<WindowListWindowRecord> records_;
  std::optional<std::size_t> favoriteRecord_;
  std::optional<std::vector<FixedOrderEntry>> addIndexList_;

  std::int32_t appearanceTag_ = 1;
  std::vector<bool> separatorSwitches_;
  std::optional<std::vector<RecentUseSeparator>> separators_;
  std::vector<OrderItem> orderItemList_;
  OrderPopUp orderPopUp_;

  // Set-up values.
  std::int32_t rowHeight_ = 34, sectionGapHeight_ = 4;
  std::int32_t altType_ = 0;
  std::int32_t rowShowMask_ = 0;
  double windowListDate_ = 0, windowListChangedControllerDate_ = 0;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> favoriteObservation_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  // ---- the switch and the closing
  struct WindowChangeInfo {  // the retry timer's user info
    int count = 0;
    platform::RunningApplication activateApp;
    std::int32_t number = 0;  // 0: none, ask for a refresh of the application's windows at the end
    std::optional<std::int32_t> screenID;
    platform::AXElement element;
    // The window takes no focus: the switch ends once it is in front, its application never comes
    // to the front.
    bool withoutFocus = false;
  };
  struct PreWindowChangeInfo {
    int count = 0, executeCount = 0;
    platform::RunningApplication activateApp;
    std::int32_t windowID = 0;
    bool child = false, isSeparateSpaces = false;
    platform::AXElement element;
    std::int32_t frontmostAppPID = 0, frontmostWindowID = 0;
    bool withoutFocus = false;
  };
  // What windowChange does with each panel once the switch is made.
  enum class PanelEnd { Close, FadeOut };
  void closePanelsWithoutSwitch();
  bool raise(const platform::AXElement& element);
  void stampWindowEntries(const platform::AXElement& element, std::int32_t number, bool child);
  void startWindowChangeTimer(WindowChangeInfo info);
  // The look for the switched-to window off the shown space, every interval (after a space switch
  // by keystroke, a moment later).
  void startPreWindowChangeTimer(PreWindowChangeInfo info, bool afterKeystroke);
  void timerPreWindowChange(platform::Timer& timer, PreWindowChangeInfo& info);
  void timerWindowChange(platform::Timer& timer, WindowChangeInfo& info);
  void finishWindowChange(const WindowChangeInfo& info);
  void startCloseSpaceChangeTimer();
  // Runs `close` once the space has changed, at the latest at the tenth look; `slot` holds the watch.
  void watchSpaceChange(std::shared_ptr<platform::Timer>& slot, std::function<void()> close);
  void stopBackgroundCloseAnimation();
  // Closes the list panel when it shows, else runs the closing's tear-down itself.
  void closeListPanel();
  void stopCloseAnimation();

  void removeMonitors();
  // Adds the trackpad monitor for the openers that get one while its setting is on, and drops it
  // when the setting is off.
  void updateTrackpadMonitor();
  std::optional<platform::Event> localTrackpadGesture(const platform::Event& e);
  // Builds the opening's items and chooses the first selection.
  void subOpenWindowList3(std::int32_t code, bool fromPreviousWindowPanel,
                          const std::optional<ActiveWindowRecord>& activeWindow);
  // The opening's conditions, windows and items (`ahead`: for the list drawn while closed, which
  // moves no pointer and tells no one of an opening).
  void gatherOpening(std::int32_t code, bool fromPreviousWindowPanel, bool ahead);
  // The list the last opening's sender would open now, drawn on the hidden panel and kept.
  void drawListAhead();
  void drawListAheadOnceQuiet(double delay);
  // Shows the panel with the opening's items; false when none shows (the opening has ended).
  bool showPanel(std::int32_t code);
  // Whether an opening by `code` is of a list opened to stay (the status menu, the controller, keep,
  // a double press, a corner) rather than one held by its hot key.
  static bool openedToStay(std::int32_t code);
  // The first responder an opening by `code` gives its panel: the search field (true) or the panel
  // as set, for a list opened to stay; none for the others.
  std::optional<bool> openingFirstResponder(std::int32_t code) const;
  // Switches to the selection without showing the panel and ends the opening.
  void switchAtOnce();
  // Moves the selection one item on, wrapping to the first.
  void advanceSelection();
  void timerWindowList(platform::Timer& timer);
  std::string openingHotKeyIdentifier() const;
  struct OpeningView;
  // "To close the list": the panel when it shows, else the tear-down itself.
  std::optional<platform::Event> localClickOrModifier(const platform::Event& e);
  std::optional<platform::Event> localScroll(const platform::Event& e);
  std::optional<platform::Event> localKey(const platform::Event& e);
  void globalEvent(const platform::Event& e);
  bool modifiersUp() const;
  void moveSelection(bool forward);

  // The selected item's record of the shown list; null without one.
  WindowListWindowRecord* selectedListRecord();
  // Runs a matched key's row.
  bool runListKey(const ListKeyMatch& match, const platform::Event& event, bool searchFocused,
                  platform::ModifierFlags assignModifiers);
  platform::ModifierFlags keyAssignModifiers() const;
  // The order the shown list is arranged in (-1 when no panel shows).
  std::int32_t shownOrder();
  void stepListSelection(const Step& step, bool repeat);
  // Takes the records out of the shown list (out of the shared window list too with `goneMark`);
  // the list closes when nothing but the Show Desktop item is left.
  void removeRecords(const std::vector<const WindowListWindowRecord*>& chosen, bool goneMark);
  // Reads a window's spaces back after a move into its record.
  void readSpacesBack(WindowListWindowRecord& record, std::optional<std::uint64_t> chosen);
  // Writes the fixed order when the user moved a window in it during this opening.
  void saveFixedOrderIfMoved();
  // The refresh of a record's state after an action, while the list is still open.
  void refreshAfterAction(double delay);

  ListModel listModel_;
  PlacementResult placement_;
  ListConditions openingConditions_;
  std::unique_ptr<ListViewHooks> listHooks_;
  std::shared_ptr<platform::Timer> listTimer_;
  bool listTimerSkip_ = false;
  int globalMonitor_ = 0, localMonitor_ = 0, keyMonitor_ = 0, scrollMonitor_ = 0, trackpadMonitor_ = 0;
  bool keyboardGrabbed_ = false;
  // The window the open list or a switcher switched to while it held the keyboard (0: none, or one
  // that takes no focus): the keyboard goes back once it has the focus.
  std::uint32_t switchedTo_ = 0;
  std::int32_t windowListScreenID_ = -1;
  std::int32_t windowChangedAppPID_ = 0;
  std::int32_t windowListFrontmostWindowID_ = 0;
  bool windowListActiveAppMoveSpaceFlag_ = false;
  std::shared_ptr<platform::Timer> preWindowChangeTimer_, windowChangeTimer_, closeSpaceChangeTimer_;
  std::shared_ptr<platform::Timer> closeAnimation_, backgroundCloseAnimation_;
  double listFadesEnd_ = 0;  // when the latest of the two ends (runtime uptime)
  // The switch to `record` hands the preview over to it (window_switch.cpp).
  void startPreviewHandOver(const WindowListWindowRecord& record);

  // Pointer input.
  GestureTitleFacts gestureTitleFacts();
  // The minimised or hidden control's gesture: `alternative` the left press during the drag.
  void changeStateFilter(bool hidden, bool alternative);
  ListScrollState scroll_;
  ListTrackpadState trackpad_;
  std::optional<std::uint16_t> previewKeyCode_;  // the key that last asked for the preview
  double mouseGestureTimestamp_ = -1;
  std::shared_ptr<ui::MGTooltipPanel> gestureTooltip_;
  // ---- the previous-window switchers and the favourite
  class ControllerPreviousHost;
  std::unique_ptr<ControllerPreviousHost> previousHost_;
  std::unique_ptr<PreviousWindowSwitchers> switchers_;
  std::uint64_t favoriteRequestCount_ = 0;
  std::uint64_t hotCornerScrollGeneration_ = 0;
  std::uint64_t closings_ = 0;  // the list's tear-downs: a later release sees whether it reopened
  // The drawing ahead: the last opening's sender and alternative (none before the first opening),
  // the time of the latest change, and whether a wait for quiet is under way.
  std::optional<std::pair<std::int32_t, std::int32_t>> aheadSender_;
  double aheadChangedAt_ = 0;
  bool aheadWaiting_ = false;
  std::vector<int> workspaceObservers_;
  int screensObserver_ = -1, appearanceObserver_ = -1;

  // ---- the control row (list_controls.cpp)
  void initializeControlRow();
  void setControlRowLocked(bool locked);
  // The switch is on and the application is not taken out of the row.
  bool controlsOfferedFor(const WindowListWindowRecord& record);
  // The application is on the list of those without controls.
  bool controlsTakenOut(const std::string& path);
  void applyWindowListControls(const WindowListControlRequest& request, const WindowListControlState& state);
  void finishWindowListControls(const WindowListControlRequest& request, bool gone);
  void applyControlSlider(const WindowListControlRow& row, const WindowListControlSliderState& slider);
  WindowListControlFields controls_;
  WindowListControlHooks controlHooks_;
  ApplicationControlsLookup applicationControls_ = applicationControlsNotAvailable;
  class ControllerControlHost;
  std::shared_ptr<ControlActionHost> controlHost_;
  std::shared_ptr<ControlActions> controlActions_;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> musicObservation_;
  // One read of a player's state at a time for its change notices; a notice during it reads again.
  struct MediaPlayerNotice {
    bool reading = false;
    bool again = false;
  } mediaPlayerNotice_;
  // A look-up asked for while the slider's knob is held: it runs at the release, unless the
  // release's own change brings a refresh of its own.
  std::optional<WindowListControlRequest> knobHeldRequest_;
  // The window whose knob was let go while the row was locked, until the release is sent.
  std::optional<WindowListWindowRecord> keptKnobRelease_;
  // The row's player faces after a change notice: the play-pause image and the buttons' right
  // alternatives for a playing, paused (running) or stopped player.
  void showPlayerFaces(bool playing, bool running, bool stopped);
  // The same for a media player that plays video: button 2's play-pause image and its loop toggle
  // (left as it is when the player has no loop setting).
  void showVideoPlayerFaces(bool playing, std::optional<bool> looping);

  ui::KeyTakeBack keyTakeBack_;    // the list panel and the previous-window panel keep the keyboard
  bool listDidBecomeKey_ = false;  // the list panel was key since this opening showed it
  // The menu-bar tools' favourite-item editor, raised over the list, or a sheet on it has the keys.
  bool favoriteEditorHasKey() const;
  // The check that gives the list panel (or the previous-window panel) its keys back.
  ui::KeyTakeBack::Check keyCheck(bool listPanel, const char* tookBack);
  // After a showing: the list made key as asked, or given the keyboard now.
  void checkListTookKeyboard();
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace window_list
