// hot_corner_controller.h: the hot corners. The controller keeps a pointer entry area on every
// enabled corner of every display (no window: the platform reports the pointer entering it), and
// while a corner visit runs it watches every pointer movement, press, release and wheel step: at an
// enabled corner whose modifier keys, frontmost application, movement and mouse buttons allow it the
// corner fires and its area (4 x 4 pt over the corner, still no window, so a panel there keeps its
// clicks) takes the corner's input; the switch-space action shows the space-index badges and
// switches spaces by the wheel or clicks in that area, while the window-list action shows the
// previous-window tooltip at the corner, steps through the previous windows on a push and switches
// on a click (through the window list). The visit ends when the pointer leaves the corner; closing
// the area returns every corner state to waiting. Main thread only.
// One class in parts: HotCornerController's members are defined at the folder's root and in
// `previous/` (each file's first line says which part it holds).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QSizeF>
#include <QString>

#include "app/controllers/hot_corner.h"
#include "app/controllers/window_list.h"
#include "core/drawing/window_images.h"
#include "core/scrolling/scroll_steps.h"
#include "core/spaces/spaces.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/corner_strip_host.h"
#include "features/hot_corners/detection/corner_geometry.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/previous/corner_tooltip_panels.h"
#include "features/hot_corners/spaces/space_stepping.h"
#include "features/hot_corners/strip/strip_animations.h"
#include "features/hot_corners/strip/strip_candidates.h"
#include "features/hot_corners/strip/strip_pictures.h"
#include "features/tweak/tweak_overlay.h"
#include "features/window_list/list_access.h"
#include "features/window_list/list_peers.h"
#include "platform/events.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "ui/thumbnail_item_view.h"

namespace platform {
class HeldScreenArea;
}

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace hot_corners {

class HCCycleWindowsStrip;

class HotCornerController : public app::HotCornerController,
                            public window_list::OpeningCorner,
                            private CornerStripHost {
 public:
  HotCornerController(core::Model& model, settings::PreferencesController& preferences);
  ~HotCornerController() override;

  // ---- the shell's interface
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  // The tweak overlay: while its panel shows, the corners do not act (not owned; null: absent).
  void setTweakOverlay(const tweak::TweakOverlay* tweak) { tweak_ = tweak; }
  // The window list the corners open and whose previous-window candidates they show (not owned;
  // null: no list).
  void setWindowList(window_list::CornerListAccess* list) { windowList_ = list; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  app::HotKeyClaims hotKeyClaims() override { return {}; }
  std::int32_t hotCornerType() const override { return visit_.action; }
  void setHotCornerType(std::int32_t type) override { visit_.action = type; }
  std::int32_t hotCornerSubType() const override { return hotCornerSubType_; }
  core::OwnWindow* hotCornerBackgroundPanel() const override { return background_.get(); }
  bool hotCornerEventTapRightMouseDownFlag() const override { return eventTapRightMouseDown_; }
  std::uint32_t hotCornerSpaceChangeEventPhase() const override { return spaceChangeEventPhase_; }
  std::uint32_t hotCornerSpaceChangeEventMomentumPhase() const override { return spaceChangeEventMomentumPhase_; }
  void mouseDownInMyView(const platform::Event& event) override;
  void scrollWheelInMyView(const platform::Event& event) override;
  void hotCornerEventTapRightMouseDown(const platform::Event& event) override;
  void hotCornerEventTapRightMouseUp(const platform::Event& event) override;
  void updateHotCornerTriggerPanel() override;
  void hotCornerDidChangeScreen() override;
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override;
  void hotCornerWindowListControllerPostOpen(const platform::Rect& rect, std::uint32_t windowID) override;
  void hotCornerDidSpaceChange() override;
  void hotCornerDidChangeSystemColors() override;
  void setHotCornerSpaceChangeSpaceID(std::uint64_t spaceID) override { hotCornerSpaceChangeSpaceID_ = spaceID; }

  // ---- the corner visit (hot_corner_visit.cpp; the area's input in hot_corner_area_input.cpp)
  // The pointer came into the entry area of `index` in triggerAreas().
  void mouseEnteredInHCTriggerPanelView(std::size_t index);
  // One evaluation of the pointer where it is now; `event` the movement that asked for it, if any.
  void hotCornerMouseGesture(const platform::Event* event);
  // The background panel's other buttons (its content view reports them).
  void mouseUpInMyView(const platform::Event& event);
  void rightMouseDownInMyView(const platform::Event& event);
  void rightMouseUpInMyView(const platform::Event& event);

  // ---- switching spaces (hot_corner_space_switch.cpp)
  // One step right (the next space) or left, or a jump.
  void spaceChange(bool right, bool jump);
  // Switches to the space of `record`; false when the record cannot be handled. `moved` receives
  // whether a switch was asked for.
  bool subSpaceChange(bool* moved, const MyMethod::ManagedSpaceRecord& record);
  void showSpaceIndex(double alpha, std::int64_t pressedButtons);
  void resetSpaceIndex();

  // ---- the window-list corner's previous-window tooltip (corner_previous_window.cpp)
  core::OwnWindow* hotCornerPreviousWindowPanel() const override;
  void showPreviousWindow() override { showPreviousWindow(false, ~0u); }
  // Gathers the previous windows through the window list and shows the tooltip for the selected one;
  // `afterSwitch`: rebuilt after a switch made from the corner.
  void showPreviousWindow(bool afterSwitch, std::uint32_t pressedButtons);
  // One entry on (wrapping), or back to the first with `toFirst`.
  void selectNextPreviousWindow(bool toFirst);
  // The window list was asked to switch, or reported a switch: the tooltip comes back once it settled.
  void executedWindowListPreviousWindow();
  void setHotCornerWindowListWindowRect(const platform::Rect& rect) override { windowListWindowRect_ = rect; }
  void setHotCornerWindowListWindowID(std::uint32_t id) override { windowListWindowID_ = id; }
  std::size_t previousWindowSelection() const { return selection_; }
  std::size_t previousWindowCount() const { return entries_.size(); }
  bool windowListSelectedLastPreviousWindowFlag() const { return lastPreviousWindowFlag_; }
  const CornerTooltipPanels* tooltipPanels() const { return tooltip_.get(); }

  // ---- the cycle-windows strip: a class of its own (corner_strip.h)
  core::OwnWindow* hotCornerCycleWindowsPanel() const override { return cornerStrip_.hotCornerCycleWindowsPanel(); }
  bool runningHotCornerCycleWindows() const override { return cornerStrip_.runningHotCornerCycleWindows(); }
  bool hotCornerCycleWindowsFlag() const override { return cornerStrip_.hotCornerCycleWindowsFlag(); }
  void hotCornerDidChangeFrontmostFocusedWindow() override { hotCornerDidChangeFrontmostFocusedWindow(false); }
  void hotCornerDidChangeFrontmostFocusedWindow(bool launched) override {
    cornerStrip_.hotCornerDidChangeFrontmostFocusedWindow(launched);
  }
  void hotCornerWindowCreated(std::uint32_t windowNumber) override {
    cornerStrip_.hotCornerWindowCreated(windowNumber);
  }
  void hotCornerWindowMiniaturized(std::uint32_t windowNumber) override {
    cornerStrip_.setCycleWindowsMinimized(windowNumber, true);
  }
  void hotCornerWindowDeminiaturized(std::uint32_t windowNumber) override {
    cornerStrip_.setCycleWindowsMinimized(windowNumber, false);
  }
  void hotCornerDidTerminateApp(int pid) override { cornerStrip_.hotCornerDidTerminateApp(pid); }
  void hotCornerDidHideApp(int pid) override { cornerStrip_.hotCornerDidHideApp(pid); }
  CornerStrip& cornerStrip() { return cornerStrip_; }
  const CornerStrip& cornerStrip() const { return cornerStrip_; }

  // ---- what tests and the shell's panel list read
  const std::vector<platform::Rect>& triggerAreas() const { return triggerRects_; }
  std::int32_t hotCornerCorner() const { return visit_.corner; }
  bool runningHotCorner() const { return visit_.running; }
  bool cornerVisitRuns() const { return globalMonitor_ != 0 || localMonitor_ != 0; }
  bool isSpaceChangeHolding() const { return isSpaceChangeHolding_; }
  // The space the last change led to, as the shell tells it.
  std::uint64_t hotCornerSpaceChangeSpaceID() const { return hotCornerSpaceChangeSpaceID_; }
  const SpaceStepState& spaceStepState() const { return spaceStep_; }
  std::vector<HCOwnPanel*> spaceIndexPanels() const;
  // Zentile's own windows of the hot corners that exist now.
  std::vector<core::OwnWindow*> ownWindows() const;

 private:
  // ---- what the strip asks of its corner
  HCCornerArea* cornerArea() const override { return background_.get(); }
  bool cornerAreaVisible() const override { return backgroundVisible(); }
  void closeCornerArea() override;
  const std::vector<platform::Rect>& cornerEntryAreas() const override { return triggerRects_; }
  void stopWatchingVisit() override { removeMonitors(); }
  void endCornerVisit() override { endVisit(); }
  std::int64_t stripAppearance() const override { return thumbnailListAppearance_; }
  void stripPanelWillClose(core::OwnWindow& panel) override {
    windowWillClose(&panel, app::CloseReason::SelfWindowWillClose);
  }
  void stripSwitchesDone() override;

  std::int64_t cornerSetting(std::int32_t corner) const;
  std::uint64_t cornerDisableFlags(std::int32_t corner) const;
  void bindLiveSettings();
  void liveSettingChanged(std::size_t which, std::int64_t value);
  bool busy() const;
  void endVisit();
  void removeMonitors();
  // A press, release or wheel step of the visit's watch for the fired corner's area; whether it
  // was the area's.
  bool cornerAreaInput(const platform::Event& event);
  // The firing rules at an enabled corner.
  void cornerStep(const platform::Event* event, const CornerHit& hit, std::int64_t setting);
  void pushStep(const platform::Event& event);
  bool fullScreenBlocks(const platform::RunningApplication& front, std::size_t screen);
  void showHotCornerView(platform::Point corner, std::int32_t code, bool strip);
  void closeBackgroundPanel();
  void backgroundPanelWillClose();
  bool backgroundVisible() const { return background_ && background_->isVisible(); }
  std::int32_t pointerDisplayID() const;
  void moveMouseToScreenCentre();
  void clickThrough();
  void setBadgesAlpha(double alpha) override;
  void resetCornerScroll();
  // The window-list corner.
  struct TooltipEntry {
    app::PreviousWindowCandidate candidate;
    bool child = false, captured = false, noImage = true;
    QImage image, icon, previousIcon;
    double previousIconSide = 0;
  };
  window_list::CornerListAccess* windowList() const { return windowList_; }
  bool tooltipVisible() const;
  void closePreviousWindowPanels();
  void previousWindowPanelWillClose();
  TooltipEntry* selectedEntry();
  void captureEntry(TooltipEntry& e);
  void entryContent(TooltipEntry& e, QSizeF* area, QSizeF* thumbnail);
  QString entryTitle(const TooltipEntry& e) const;
  QImage entryIcon(std::size_t index);
  void placeTooltip(platform::Size area);
  void shapeTooltip(QSizeF thumbnail);
  void placeCompanions();
  void updateCountAndIcons(bool build);
  void timerPreviousWindowImage(platform::Timer& timer);
  void timerWindowListPreviousWindow(platform::Timer& timer, int& count, std::uint64_t spaceChanges);
  // Asks the window list to switch to the previous window, for a left click (`wheel` none: the
  // pointer may follow the switched window) or a wheel step of that delta (only on a reversal).
  // `forget`: the window the last switch went to is forgotten first.
  void switchFromCorner(const platform::Event& event, std::optional<double> wheel = std::nullopt, bool forget = true);
  // What the window-list corner does for the setting `code` of its left click or a wheel direction,
  // the same codes for both: 1 opens the window list, 2 opens it driven from the corner, 3 switches
  // to the previous window, others close the tooltip. `wheel`: the step's delta, none for the click.
  void windowListCornerAction(std::int64_t code, const platform::Event& event, std::optional<double> wheel);
  void movePointerOntoSwitchedWindow();
  void movePointerOntoWindow(const platform::Rect& rect, std::uint32_t windowID);
  // The left release on the corner of the list it opened: a switch to the list's selection.
  void windowListLeftMouseUp();
  // Under Stage Manager: until the switched window stopped moving (briefly, the main loop running).
  void waitForSwitchedWindow();
  // Hands the tooltip's choice to the window list about to open from the corner.
  void copyTooltipChoice();
  void windowListLeftMouseDown(const platform::Event& event);
  void windowListRightMouseDown();
  // The list the corner opened was closed from the list (its keys, a click elsewhere) while the
  // pointer stayed: the corner's next press or wheel acts as when no list was open.
  void forgetClosedCornerList();
  void windowListRightMouseUp();
  void windowListScrollStep(const platform::Event& event, double delta);
  // A right press steps at once (right-press stepping): true when it did.
  bool stepOnRightPress();
  // The corner's wheel settings, also the strip's.
  MyMethod::ScrollStepSettings cornerScrollSettings(bool precise) const override;
  // The right press of the switch-space corner's strip mode: waits for the spaces, then opens the strip.
  void timerSpaceChangeRightMouseDown();
  void stopSpaceChangeHold();
  struct SpaceChangeHold;
  // Hands what came while the right press waited to the strip and the corner, in order.
  void replaySpaceChangeHold(const SpaceChangeHold& hold);

  core::Model& model_;
  settings::PreferencesController& prefs_;
  const app::ShellServices* shell_ = nullptr;
  const tweak::TweakOverlay* tweak_ = nullptr;
  window_list::CornerListAccess* windowList_ = nullptr;
  std::shared_ptr<platform::SettingsStore> store_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;

  // The live settings: FlagHotCornerMouseGesture, the four corners, the badges' appearance.
  bool flagHotCornerMouseGesture_ = false;
  std::array<std::int64_t, 4> corners_{};
  std::int64_t spaceChangeAppearance_ = 1;
  std::int64_t thumbnailListAppearance_ = 1;  // TagThumbnailListAppearance: the strip's look

  std::vector<platform::Rect> triggerRects_;
  std::vector<int> triggerTokens_;
  int globalMonitor_ = 0, localMonitor_ = 0;

  std::unique_ptr<HCCornerArea> background_;
  // The buttons pressed in the area whose release it waits for.
  std::uint32_t areaButtons_ = 0;
  std::vector<std::unique_ptr<HCOwnPanel>> spaceIndexPanels_, recycleSpaceIndexPanels_;

  // The corner visit, shared with the strip.
  CornerVisit visit_;
  std::int32_t hotCornerSubType_ = 0;
  bool eventTapRightMouseDown_ = false;
  std::uint64_t hotCornerSpaceChangeSpaceID_ = 0;

  // Switching spaces.
  SpaceStepState spaceStep_;
  bool runningSpaceChange_ = false;
  bool isSpaceChangeHolding_ = false;
  double beforeSpaceChangeTimestamp_ = -1.0;
  std::uint32_t spaceChangeEventPhase_ = 0, spaceChangeEventMomentumPhase_ = 0;
  MyMethod::ScrollStepState cornerScroll_;
  // The window-list corner.
  std::unique_ptr<CornerTooltipPanels> tooltip_;
  std::vector<TooltipEntry> entries_;
  std::size_t selection_ = 0, tooltipMaximum_ = 1;
  bool lastPreviousWindowFlag_ = false;
  double beforeScrollDeltaHotCorner_ = 0, previousWindowDate_ = 0, tooltipIconScale_ = 0;
  platform::Size tooltipBox_, tooltipNominal_;
  platform::Rect windowListWindowRect_;
  std::uint32_t windowListWindowID_ = 0;
  std::shared_ptr<platform::Timer> imageTimer_, handOverTimer_;
  // Where the screen is a window's only picture: the displays as they showed before the tooltip
  // mapped, the windows on screen then and the areas of our panels on them.
  std::vector<std::shared_ptr<platform::HeldScreenArea>> tooltipScreens_;
  std::vector<std::int32_t> tooltipOnScreen_;
  std::vector<platform::Rect> tooltipHeldPanels_;
  // What the switch-space corner's right press waits with.
  struct SpaceChangeHold {
    int count = 0;                        // firings that found the spaces unsettled
    bool mouseGesture = false;            // the release came off the corner
    std::vector<platform::Event> events;  // releases on the corner and scrolls, in order
  };
  SpaceChangeHold spaceChangeHold_;
  std::shared_ptr<platform::Timer> spaceChangeRightMouseDownTimer_;
  // The cycle-windows strip.
  CornerStrip cornerStrip_{*this, visit_, model_, prefs_};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hot_corners
