// corner_strip.h: the hot corners' cycle-windows strip. `CornerStrip` owns the strip's own state: its
// items and their records, its selection, its widgets, its thumbnails kept current and its
// animations, the mode that keeps it open off its corner with that mode's three monitors, and the
// generations of its gathering, switch and focus changes. The controller holds one and hands it the
// strip's notices; the strip reads the corner visit it belongs to (`CornerVisit`: the fired corner,
// its display, the visit's buttons and push) and asks the rest of its host (`CornerStripHost`:
// the corner's area, the end of the visit). Its members are defined in
// hot_corner_strip.cpp (gathering, layout, grid), hot_corner_strip_selection.cpp (selection,
// scrolling, the wheel), hot_corner_strip_changes.cpp (live changes), hot_corner_strip_switching.cpp
// (the switch, the fade-out, closing) and hot_corner_strip_input.cpp (the pointer off the corner,
// the monitors). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/scrolling/scroll_steps.h"
#include "features/hot_corners/corner_strip_host.h"
#include "features/hot_corners/strip/strip_animations.h"
#include "features/hot_corners/strip/strip_candidates.h"
#include "features/hot_corners/strip/strip_pictures.h"
#include "platform/events.h"
#include "ui/thumbnail_item_view.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace hot_corners {

class HCCycleWindowsStrip;

class CornerStrip : private StripPicturesHost {
 public:
  CornerStrip(CornerStripHost& host, CornerVisit& visit, core::Model& model,
              settings::PreferencesController& preferences);
  ~CornerStrip() override;
  CornerStrip(const CornerStrip&) = delete;
  CornerStrip& operator=(const CornerStrip&) = delete;

  // Makes the strip's widgets (the corner's set-up).
  void awakeFromOrvan();
  // Ends the strip's queued work, lets the widgets go before the records they show, and the
  // off-corner monitors (the corner's end).
  void tearDown();
  // Drops a gathering that has gone stale while the strip is closed.
  void forgetGathering();
  // Forgets the presses held on the strip kept open off its corner.
  void forgetOffCornerPresses();
  // The visit ended (its area closed): the strip forgets its gathering, scroll and spaces and closes.
  void visitEnded();

  // ---- what the corner reads
  HCCycleWindowsStrip* widgets() const { return strip_.get(); }
  const std::vector<CycleWindowsItem>& items() const { return cycleItems_; }
  bool runningHotCornerCycleWindows() const { return runningHotCornerCycleWindows_; }
  void stopRunning() { runningHotCornerCycleWindows_ = false; }
  // A switch made from the strip still owes the shell its activation handling.
  bool hotCornerCycleWindowsFlag() const { return hotCornerCycleWindowsFlag_; }
  bool fadingOut() const { return cycleWindowsCloseFadeOutFlag_; }
  void forgetFadeOut() { cycleWindowsCloseFadeOutFlag_ = false; }
  // Gathering or laying out now.
  bool building() const { return runningPreShowCycleWindows_ || runningShowCycleWindows_; }
  // The selected item is the window that had the focus as the strip opened (known for sure, or
  // only for now while a focus change is awaited).
  bool selectionIsFocusedWindow() const;
  bool focusedWindowTemporary() const { return cycleWindowsFocusedWindowTempFlag_; }
  bool picturesRefreshRuns() const { return pictures_.refreshRuns(); }

  // ---- the corner's notices
  core::OwnWindow* hotCornerCycleWindowsPanel() const;
  void hotCornerDidChangeFrontmostFocusedWindow(bool launched);
  void hotCornerWindowCreated(std::uint32_t windowNumber);
  void hotCornerDidTerminateApp(int pid);
  void hotCornerDidHideApp(int pid);
  void setCycleWindowsMinimized(std::uint32_t number, bool minimized);
  // The strip's look from TagThumbnailListAppearance and the system's appearance; the update
  // restyles an open strip.
  void styleThumbnailList();
  void updateThumbnailListAppearance();

  // ---- gathering, layout and the grid (hot_corner_strip.cpp)
  // Gathers the strip's windows for the fired corner (`pid` the application its focus starts from,
  // 0: the frontmost) and configures the strip for the corner's display.
  void preShowCycleWindows(std::int32_t pid);
  // Lays out and shows the strip at the fired corner (or re-lays out the open one); `reload` after
  // a new gathering; `pressedButtons` below 0: read them now.
  bool showCycleWindows(bool reload, std::int64_t pressedButtons);
  bool cycleWindowsShouldReload() const;
  bool stripVisible() const;
  void reloadCycleWindowsGrid();
  // True when a grid item shows no record or one another item shows too: a full reload of the
  // grid is then queued (skipped if the strip has gone by then).
  bool reloadCycleWindowsCollectionView();
  bool updateCycleWindowsEdgeImage();
  void renumberCycleWindows();
  void payCycleWindowsCallback();
  // The left button went down on the corner, or on the strip kept open off it.
  bool stripLeftPressedHere() const;
  void refreshCycleWindowsItemView(std::size_t index, bool image, bool parameters, bool animate);
  void refreshCycleWindowsThumbnailImage() { pictures_.drawAtItemSizes(); }
  // How many of the strip's items have their thumbnail (or know they have none) by now.
  std::size_t cycleWindowsPicturesArrived() const;

  // ---- selection, scrolling and the wheel (hot_corner_strip_selection.cpp)
  // The selected item's index; none when nothing is selected.
  std::optional<std::size_t> cycleWindowsSelection() const;
  void setCycleWindowsSelection(std::optional<std::size_t> index);
  void updateCycleWindowsActiveStatus(bool showSelection, bool animate);
  // Mirrors the selection (none: the strip's own) into the grid.
  void selectCycleWindowsCollectionView(std::optional<std::size_t> index = std::nullopt);
  void scrollCycleWindowsCollectionView(std::optional<std::size_t> index, bool center, int nextIndex, bool animate);
  // A page button's press: the item just beyond that end comes fully into view.
  void scrollCycleWindows(bool leading);
  // Scrolls the strip to `offset`, over `duration` seconds on an ease-in-out curve (0: at once).
  void animateCycleWindowsScroll(double offset, double duration);
  void magnifyCycleWindowsSelection(bool magnify);
  void cycleWindowsScrollWheel(const platform::Event& event);

  // ---- live changes (hot_corner_strip_changes.cpp)
  void removeCycleWindows(const std::vector<std::int32_t>& numbers);
  void insertCycleWindows(std::uint32_t number);
  void reorderCycleWindows();

  // ---- switching and closing (hot_corner_strip_switching.cpp)
  // Brings the selected window forward: `final` when the strip closes afterwards; `switchWindow`
  // when a scroll asked for it. False when nothing is selected or the window is gone.
  bool executeCycleWindows(bool final, bool switchWindow);
  void closeCycleWindowsWithFadeOut();
  void closeCycleWindowsPanel();
  void cycleWindowsPanelWillClose();
  void stopCycleWindowsFade();

  // ---- the pointer while the strip stays open off the corner, and its monitors
  // (hot_corner_strip_input.cpp)
  void subHotCornerMouseGesture1(const platform::Event* event, platform::Point p);
  // The pointer moved while the strip stays open off its corner.
  void pointerMovedOffCorner(const platform::Event* event, platform::Point p) {
    subHotCornerMouseGesture1(event, p);
    beforeOffCornerPoint_ = p;
  }
  // The item under the pointer off the corner, which a click there takes.
  void setOffCornerHover(std::optional<std::size_t> index) { offCornerHover_ = index; }
  void subHotCornerMouseGesture2();
  void subHotCornerMouseGesture3();
  void cycleWindowsGlobalButton(const platform::Event& event);
  std::optional<platform::Event> cycleWindowsLocalButton(const platform::Event& event);
  std::optional<platform::Event> cycleWindowsLocalScroll(const platform::Event& event);
  bool cycleWindowsMonitorsInstalled() const {
    return offCornerGlobal_ != 0 || offCornerLocal1_ != 0 || offCornerLocal2_ != 0;
  }
  void moveMouseOntoCycleWindow();
  // Ends the corner's action from the strip (the pointer left it, a click elsewhere).
  void endCornerActionFromStrip();
  bool pointInStrip(platform::Point p) const;
  bool eventInStrip(const platform::Event& e) const;
  bool eventInBackground(const platform::Event& e) const;
  std::optional<std::size_t> cycleWindowsItemAt(platform::Point screen) const;

 private:
  // Shows records inserted at (or removed from) `indexes` in the open strip, the other items sliding
  // to their places in a batch, or at once while the strip itself is resizing.
  enum class StripChangeShown { No, ReloadQueued, Reloaded, AtOnce, Animated };
  StripChangeShown showCycleWindowsChange(const std::vector<int>& indexes, bool insertion);
  // What the strip's pictures ask of it.
  std::vector<CycleWindowsItem>& stripItems() override { return cycleItems_; }
  HCCycleWindowsStrip* stripWidgets() const override { return strip_.get(); }
  bool stripShownForPictures() const override;
  bool stripBeingBuilt() const override { return building(); }
  platform::Size stripResolution() const override { return cycleResolution_; }
  void refreshStripItemView(std::size_t index, bool image, bool parameters, bool animate) override {
    refreshCycleWindowsItemView(index, image, parameters, animate);
  }

  CornerStripHost& host_;
  CornerVisit& visit_;
  core::Model& model_;
  settings::PreferencesController& prefs_;
  // False once the strip is torn down: its queued work and monitors then do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::unique_ptr<HCCycleWindowsStrip> strip_;
  std::vector<CycleWindowsItem> cycleItems_;
  std::vector<std::unique_ptr<ui::ThumbnailItemRecord>> cycleRecords_;
  // Records of removed windows, kept until no item view can show them any more.
  std::vector<std::unique_ptr<ui::ThumbnailItemRecord>> cycleLeavingRecords_;
  std::size_t cycleSelection_ = 0;  // cycleItems_.size(): none
  bool runningHotCornerCycleWindows_ = false, hotCornerCycleWindowsFlag_ = false;
  bool runningPreShowCycleWindows_ = false, runningShowCycleWindows_ = false;
  bool runningCycleWindowsScrollWheel_ = false;
  bool cycleWindowsLayoutOrderInvertFlag_ = false, cycleWindowsCloseFadeOutFlag_ = false;
  bool cycleWindowsFocusedWindowTempFlag_ = false;
  std::uint32_t cycleWindowsFocusedWindowID_ = 0;
  std::optional<double> cycleWindowsFocusedWindowDate_;
  std::vector<std::uint64_t> cycleWindowsSpaceIDArray_;
  bool cycleWindowsSpaceIDsKnown_ = false;
  MyMethod::ScrollStepState cycleScroll_;
  // The strip kept open off the corner.
  bool offCornerFlag_ = false, offCornerLeftDown_ = false, offCornerRightDown_ = false;
  platform::Point offCornerLeftAt_{-100, -100}, offCornerRightAt_{-100, -100}, beforeOffCornerPoint_;
  long offCornerOutSelection_ = -1;
  std::optional<std::size_t> offCornerHover_;
  platform::Rect beforeCycleWindowsPanelRect_;
  int offCornerGlobal_ = 0, offCornerLocal1_ = 0, offCornerLocal2_ = 0;
  // The strip's scroll, resize, batch and fade-out.
  StripAnimations animations_;
  platform::Size cycleResolution_;
  std::uint64_t cycleWindowsExecuteGeneration_ = 0, cycleWindowsFocusGeneration_ = 0, cycleWindowsShowGeneration_ = 0;
  // The gathering whose thumbnails are still arriving.
  std::uint64_t cyclePictureGeneration_ = 0;
  // The open strip's thumbnails kept current.
  StripPictures pictures_;
};

}  // namespace hot_corners
