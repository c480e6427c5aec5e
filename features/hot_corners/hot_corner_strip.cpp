// The cycle-windows strip of the hot corners: its gathering and configuration for the corner's
// display, its layout against the corner, the grid it fills, its thumbnails kept current while it is
// open, the live changes (windows that leave or come, minimised or hidden), the selection and its
// marks, the switch to the chosen window, the wheel and the fade-out that closes it.
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <set>

#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/hot_corners/hot_corner_controller.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_gathering.h"
#include "features/hot_corners/strip/strip_layout.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "features/hot_corners/strip/strip_thumbnails.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;
using platform::Size;

constexpr std::uint32_t kStripRightButton = 1u << platform::kMouseButtonRight;
constexpr std::uint32_t kStripLeftButton = 1u << platform::kMouseButtonLeft;
// The spaces are asked again this often, this far apart, while a switch is under way.
constexpr int kStripSpacesRetries = 9;
constexpr double kStripSpacesPause = 0.02;
constexpr double kStripFadeOut = 0.2;
constexpr double kStripQuiet = 0.5;
// An open strip's change of size.
constexpr double kStripResize = 0.15;
// Items make room for a new one, or close a gap, in this time.
constexpr double kStripBatch = 0.25;

ui::ThumbnailItemRecord stripRecordOf(const CycleWindowsItem& item) {
  ui::ThumbnailItemRecord r;
  r.rect = QRectF(item.rect.origin.x, item.rect.origin.y, item.rect.size.width, item.rect.size.height);
  r.size = QSizeF(item.size.width, item.size.height);
  r.image = item.image;
  r.noImage = item.noImage || item.image.isNull();
  r.icon = item.icon;
  r.title = QString::fromStdString(item.title.value_or(""));
  r.minimized = item.minimized;
  r.hidden = item.hidden;
  r.otherDisplay = item.otherDisplay;
  r.active = item.active;
  return r;
}

bool stripRightHeld() { return (platform::events().pressedMouseButtons() & kStripRightButton) != 0; }

}  // namespace

// ---------------------------------------------------------------- state

core::OwnWindow* HotCornerController::hotCornerCycleWindowsPanel() const { return strip_ ? &strip_->own() : nullptr; }

bool HotCornerController::stripVisible() const { return strip_ && strip_->isVisible(); }

bool HotCornerController::cycleWindowsImageTimerRuns() const { return cycleImageTimer_ && cycleImageTimer_->isValid(); }

std::optional<std::size_t> HotCornerController::cycleWindowsSelection() const {
  if (cycleSelection_ < cycleItems_.size()) return cycleSelection_;
  return std::nullopt;
}

void HotCornerController::setCycleWindowsSelection(std::optional<std::size_t> index) {
  cycleSelection_ = index && *index < cycleItems_.size() ? *index : cycleItems_.size();
}

void HotCornerController::renumberCycleWindows() {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) cycleItems_[i].indexPath = static_cast<std::int64_t>(i);
}

MyMethod::ScrollStepSettings HotCornerController::scrollSettings(bool precise) const {
  MyMethod::ScrollStepSettings settings;
  settings.horizontalMode = precise ? prefs_.TagHorizontalPreciseScroll() : prefs_.TagHorizontalScroll();
  settings.threshold = precise ? prefs_.PreciseScrollThresholdValue() : prefs_.ScrollThresholdValue();
  settings.invert = precise ? prefs_.FlagPreciseScrollInvert() : prefs_.FlagScrollInvert();
  settings.horizontalInvert =
      precise ? prefs_.FlagHorizontalPreciseScrollInvert() : prefs_.FlagHorizontalScrollInvert();
  return settings;
}

void HotCornerController::payCycleWindowsCallback() {
  if (!hotCornerCycleWindowsFlag_) return;
  hotCornerCycleWindowsFlag_ = false;
  if (delegate_) delegate_->hotCornerControllerMethod();
}

// ---------------------------------------------------------------- gathering

void HotCornerController::styleThumbnailList() { styleCycleWindowsStrip(*strip_, thumbnailListAppearance_); }

void HotCornerController::updateThumbnailListAppearance() {
  // An open strip takes the new look at once; a closed one takes it as it opens.
  if (!strip_ || !stripVisible()) return;
  styleThumbnailList();
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) refreshCycleWindowsItemView(i, true, false, true);
  strip_->view().update();
}

void HotCornerController::preShowCycleWindows(std::int32_t pid) {
  runningPreShowCycleWindows_ = true;
  runningHotCornerCycleWindows_ = true;
  hotCornerCycleWindowsFlag_ = false;
  pressFlag_ = false;
  pressDelta_ = 0;
  runningCycleWindowsScrollWheel_ = false;
  const double before = cycleScroll_.beforeTimestamp;
  cycleScroll_ = MyMethod::ScrollStepState{};
  cycleScroll_.beforeTimestamp = before;
  cycleWindowsFocusedWindowTempFlag_ = false;
  cycleWindowsFocusedWindowID_ = 0;
  cycleWindowsFocusedWindowDate_.reset();
  // A pending switch or focus refresh of an earlier strip finds itself stale.
  ++cycleWindowsExecuteGeneration_;
  ++cycleWindowsFocusGeneration_;
  model_.cycleWindowsChangingWindow = false;
  if (auto timer = model_.cycleWindowsChangeWindowTimer()) timer->invalidate();
  cycleItems_.clear();
  cycleSelection_ = 0;
  if (!strip_) {
    runningPreShowCycleWindows_ = false;
    return;
  }

  // The corner's display.
  const auto screens = platform::screens().screens();
  Rect visible = screenRect_;
  bool retina = false;
  for (const platform::ScreenInfo& s : screens) {
    if (std::fabs(s.frame.origin.x - screenRect_.origin.x) < 1 &&
        std::fabs(s.frame.origin.y - screenRect_.origin.y) < 1 &&
        std::fabs(s.frame.size.width - screenRect_.size.width) < 1 &&
        std::fabs(s.frame.size.height - screenRect_.size.height) < 1)
      visible = s.visibleFrame;
    if (s.backingScaleFactor >= 2.0) retina = true;
  }

  // Sizing: the decoration mask first, the title bit decides the item height.
  const bool vertical = prefs_.TagHotCornerCycleWindowLayout() == 2;
  StripShowSettings show;
  show.appIcon = prefs_.FlagHotCornerCycleWindowShowAppIcon();
  show.minimizedHiddenIcon = prefs_.FlagHotCornerCycleWindowsShowMinimizedHiddenIcon();
  show.otherDisplayIcon = prefs_.FlagHotCornerCycleWindowsShowOtherDisplayIcon();
  show.activeWindowIcon = prefs_.FlagHotCornerCycleWindowsShowActiveWindowIcon();
  show.title = prefs_.FlagHotCornerCycleWindowShowTitle();
  const std::uint32_t mask = stripShowMask(show, screens.size());
  ui::ThumbnailItemView::setShowMask(static_cast<int>(mask));
  styleThumbnailList();
  HCCycleWindowsPanelView& view = strip_->view();
  view.setCornerType(hotCornerCorner_);
  view.setLayoutType(vertical ? 1 : 0);
  ui::ThumbnailGridView& grid = strip_->grid();
  ui::ThumbnailGridMetrics& metrics = grid.metrics();
  metrics.aspectRatio =
      stripAspectRatio(screenRect_, visible, prefs_.FlagThumbnailSizeAspectRatioExcludeMenuBar(),
                       prefs_.FlagThumbnailSizeAspectRatioExcludeDock(), prefs_.ThumbnailSizeAspectRatioMinimum(),
                       prefs_.ThumbnailSizeAspectRatioMaximum());
  metrics.scaleFactor = screenScaleFactor_;
  metrics.minimumCount = static_cast<unsigned>(std::max(0, prefs_.HotKeyCycleWindowsMinimumColumns()));
  metrics.maximumCount = prefs_.FlagThumbnailListLimitLength()
                             ? static_cast<unsigned>(std::max(0, prefs_.ThumbnailListLimitLengthMaximumCount()))
                             : std::numeric_limits<unsigned>::max();
  const StripScreenSizes sizes = stripScreenSizes(screenRect_, hotCornerPanelGap_);
  grid.updateImageParameters(prefs_.HotCornerCycleWindowsThumbnailSizeScale(), vertical ? 1 : 0,
                             QSizeF(sizes.valid.width, sizes.valid.height),
                             QSizeF(sizes.valid2.width, sizes.valid2.height), prefs_.HotCornerCycleWindowAppIconSize());
  if (!retina) metrics.nominalSize = QSizeF(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  const double spacing = stripSpacing(vertical, metrics.imageBlank, metrics.textFieldHeight,
                                      ui::itemTextFieldOffsetForFontSize(metrics.fontSize));
  cycleWindowsLayoutOrderInvertFlag_ =
      stripOrderInverted(prefs_.FlagHotCornerCycleWindowsLayoutOrderInvert(), hotCornerCorner_, vertical);
  grid.setSpacing(spacing);
  grid.setHorizontal(!vertical);
  grid.setInvertFlag(cycleWindowsLayoutOrderInvertFlag_);
  strip_->setVertical(vertical);

  // The windows: the spaces first, asked again for a moment while a switch settles.
  StripGatheringInput in =
      stripGatheringInputNow(model_, screenRect_, static_cast<std::int32_t>(screenDisplayID_.value_or(0)));
  for (int i = 0; i < kStripSpacesRetries && !in.spacesValid; ++i) {
    platform::runtime().sleep(kStripSpacesPause);
    in = stripGatheringInputNow(model_, screenRect_, static_cast<std::int32_t>(screenDisplayID_.value_or(0)));
  }
  cycleWindowsSpaceIDArray_.clear();
  for (platform::SpaceId id : platform::windowServer().copySpaces(5)) cycleWindowsSpaceIDArray_.push_back(id);
  cycleWindowsSpaceIDsKnown_ = true;
  in.filters = stripGatheringFilters(prefs_);
  in.showTitle = (mask & 32) != 0;
  in.showIcon = (mask & 1) != 0;
  in.startPid = pid;
  in.nominalSize = Size{metrics.nominalSize.width(), metrics.nominalSize.height()};
  in.imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  cycleResolution_ = Size{72.0 * screenScaleFactor_, 72.0 * screenScaleFactor_};
  in.resolution = cycleResolution_;
  in.iconSize = metrics.iconSize;
  in.maxCount = metrics.maxCount;
  in.invert = cycleWindowsLayoutOrderInvertFlag_;
  // The strip shows with its records; their thumbnails follow as each capture ends.
  in.pictures = false;
  const std::uint64_t pictures = ++cyclePictureGeneration_;
  StripGathering gathered = gatherStripCandidates(model_, in);
  if (gathered.items.empty()) {
    runningPreShowCycleWindows_ = false;
    return;
  }

  // Published: the selection and the focused window.
  cycleItems_ = std::move(gathered.items);
  renumberCycleWindows();
  StripFocus focus = gathered.focus;
  focus.focusNext =
      !stripVisible() &&
      (((hotCornerType_ == kActionCycleWindows || hotCornerType_ == kActionKeptCycleWindows) &&
        prefs_.FlagHotCornerCycleWindowFocusNextWindow()) ||
       (hotCornerType_ == kActionSwitchSpace && prefs_.FlagHotCornerSpaceChangeCycleWindowFocusNextWindow()));
  const StripSelection chosen = chooseStripSelection(cycleItems_, cycleWindowsLayoutOrderInvertFlag_, focus);
  cycleWindowsFocusedWindowID_ = static_cast<std::uint32_t>(std::max(0, chosen.focusedWindowID));
  cycleWindowsFocusedWindowTempFlag_ = chosen.tempFlag;
  if (chosen.settled) cycleWindowsFocusedWindowDate_ = platform::runtime().wallClock();
  setCycleWindowsSelection(chosen.selection);
  if (cycleWindowsFocusedWindowID_ != 0)
    for (CycleWindowsItem& item : cycleItems_)
      if (static_cast<std::uint32_t>(item.number) == cycleWindowsFocusedWindowID_) {
        item.active = 1;
        break;
      }
  std::weak_ptr<bool> alive = alive_;
  // Started once the strip has shown: the captures would otherwise compete with its first paint.
  platform::runtime().async([this, alive, pictures, in, items = cycleItems_] {
    if (const auto live = alive.lock(); !live || !*live || pictures != cyclePictureGeneration_) return;
    streamStripPictures(in, items, [this, alive, pictures](StripPictureResult r) {
      if (const auto live = alive.lock(); !live || !*live || pictures != cyclePictureGeneration_) return;
      for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
        CycleWindowsItem& item = cycleItems_[i];
        if (item.number != r.number || item.date) continue;
        if (platform::rectIsEmpty(r.rect)) {
          item.date = r.date;  // no frame: nothing to show, nothing more to wait for
          item.noImage = true;
          return;
        }
        item.rect = r.rect;
        item.image = std::move(r.image);
        item.icon = std::move(r.icon);
        item.noImage = r.noImage;
        item.size = r.size;
        item.date = r.date;
        if (stripVisible()) refreshCycleWindowsItemView(i, true, false, true);
        else if (i < cycleRecords_.size()) *cycleRecords_[i] = stripRecordOf(item);
        return;
      }
    });
  });
  if (chosen.recheck)
    platform::runtime().after(0.1, [this, alive] {
      if (const auto live = alive.lock(); live && *live && runningHotCornerCycleWindows_)
        hotCornerDidChangeFrontmostFocusedWindow(false);
    });
  if (cycleItems_.size() > metrics.maxCount + 1)
    platform::runtime().after(0.01, [this, alive] {
      if (const auto live = alive.lock(); !live || !*live) return;
      if (runningHotCorner_ && !runningPreShowCycleWindows_ && !runningShowCycleWindows_ &&
          !runningCycleWindowsImageTimer_ && stripVisible())
        refreshCycleWindowsThumbnailImage();
    });
  runningPreShowCycleWindows_ = false;
}

std::size_t HotCornerController::cycleWindowsPicturesArrived() const {
  return static_cast<std::size_t>(std::count_if(cycleItems_.begin(), cycleItems_.end(),
                                                [](const CycleWindowsItem& i) { return i.date.has_value(); }));
}

bool HotCornerController::cycleWindowsShouldReload() const {
  if (!cycleWindowsSpaceIDsKnown_) return true;
  const std::vector<platform::SpaceId> now = platform::windowServer().copySpaces(5);
  if (now.size() != cycleWindowsSpaceIDArray_.size()) return true;
  for (platform::SpaceId id : now)
    if (std::find(cycleWindowsSpaceIDArray_.begin(), cycleWindowsSpaceIDArray_.end(), id) ==
        cycleWindowsSpaceIDArray_.end())
      return true;
  return false;
}

// ---------------------------------------------------------------- layout

void HotCornerController::reloadCycleWindowsGrid() {
  if (!strip_) return;
  // The item views hold the records they show: the former ones go only once every view has its new one.
  std::vector<std::unique_ptr<ui::ThumbnailItemRecord>> records;
  std::vector<const ui::ThumbnailItemRecord*> pointers;
  for (const CycleWindowsItem& item : cycleItems_) {
    records.push_back(std::make_unique<ui::ThumbnailItemRecord>(stripRecordOf(item)));
    pointers.push_back(records.back().get());
  }
  if (cycleBatchTimer_) cycleBatchTimer_->invalidate();
  cycleBatchTimer_.reset();
  strip_->grid().setRecords(pointers);
  cycleRecords_.swap(records);
  cycleLeavingRecords_.clear();
  strip_->setScrollOffset(strip_->scrollOffset());
  selectCycleWindowsCollectionView();
  const auto selected = cycleWindowsSelection();
  if (!selected || !stripLeftPressedHere()) return;
  // The remade selected thumbnail grows while the button stays down on the strip, once the reload
  // has settled; by then the button or the selection may have moved on.
  const std::int32_t number = cycleItems_[*selected].number;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().async([this, alive, number] {
    if (const auto live = alive.lock(); !live || !*live || !strip_) return;
    const auto now = cycleWindowsSelection();
    if (!runningHotCorner_ || !stripVisible() || !now || cycleItems_[*now].number != number) return;
    if (!stripLeftPressedHere() || !(platform::events().pressedMouseButtons() & kStripLeftButton)) return;
    if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*now))) v->magnifyImage(true);
  });
}

bool HotCornerController::stripLeftPressedHere() const {
  return hotCornerType_ == kActionKeptCycleWindows ? offCornerLeftDown_ : leftMouseDown_;
}

void HotCornerController::refreshCycleWindowsItemView(std::size_t index, bool image, bool parameters, bool animate) {
  if (!strip_ || index >= cycleItems_.size() || index >= cycleRecords_.size()) return;
  const ui::ThumbnailItemRecord* record = cycleRecords_[index].get();
  *cycleRecords_[index] = stripRecordOf(cycleItems_[index]);
  // Until a batch change reaches the grid its items may still be numbered as before.
  ui::ThumbnailItemView* view = strip_->grid().item(static_cast<int>(index));
  if (view && view->record() != record) {
    view = nullptr;
    for (int i = 0; i < strip_->grid().count() && !view; ++i)
      if (strip_->grid().item(i)->record() == record) view = strip_->grid().item(i);
  }
  if (!view) return;
  if (image) {
    view->updateImage(animate);
    view->updateTitle();
  }
  if (parameters) view->updateParameters(animate);
  view->updateActiveIcon(animate);
}

bool HotCornerController::reloadCycleWindowsCollectionView() {
  if (!strip_) return false;
  std::set<const ui::ThumbnailItemRecord*> met;
  for (int i = 0; i < strip_->grid().count(); ++i) {
    const ui::ThumbnailItemView* view = strip_->grid().item(i);
    if (!view) continue;
    if (view->record() && met.insert(view->record()).second) continue;
    qCWarning(lcHotCorners) << "strip item" << i << "shows a wrong record; reloading the strip";
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().async([this, alive] {
      if (const auto live = alive.lock(); !live || !*live) return;
      if (runningHotCorner_ && stripVisible()) reloadCycleWindowsGrid();
    });
    return true;
  }
  return false;
}

HotCornerController::StripChangeShown HotCornerController::showCycleWindowsChange(const std::vector<int>& indexes,
                                                                                  bool insertion) {
  if (!strip_ || !stripVisible()) return StripChangeShown::No;
  const bool resizing = showCycleWindows(false, -1);
  if (!runningHotCorner_ || !stripVisible()) return StripChangeShown::No;
  if (reloadCycleWindowsCollectionView()) return StripChangeShown::ReloadQueued;
  ui::ThumbnailGridView& grid = strip_->grid();
  const int expected = static_cast<int>(cycleItems_.size()) + (insertion ? -1 : 1) * static_cast<int>(indexes.size());
  if (grid.count() != expected || cycleRecords_.size() != cycleItems_.size()) {
    // The grid did not show the records as they were: it is rebuilt from them instead.
    reloadCycleWindowsGrid();
    return StripChangeShown::Reloaded;
  }
  if (cycleBatchTimer_) {
    // A batch still moving is interrupted where it is; its completion no longer runs.
    cycleBatchTimer_->invalidate();
    cycleBatchTimer_.reset();
  }
  std::vector<QRect> from;
  if (insertion) {
    std::vector<const ui::ThumbnailItemRecord*> added;
    for (int i : indexes) added.push_back(cycleRecords_[static_cast<std::size_t>(i)].get());
    from = grid.insertItems(indexes, added);
  } else {
    from = grid.deleteItems(indexes);
    cycleLeavingRecords_.clear();
  }
  if (resizing) {
    grid.moveItems(from, 1);
    strip_->setScrollOffset(strip_->scrollOffset());
    return StripChangeShown::AtOnce;
  }
  const double start = platform::runtime().uptime();
  platform::TimerOptions o;
  o.interval = 1.0 / 60;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<bool> alive = alive_;
  cycleBatchTimer_ = platform::runtime().scheduleTimer(o, [this, alive, from, start](platform::Timer& t) {
    if (const auto live = alive.lock(); !live || !*live || !strip_) return;
    const double progress = std::min(1.0, (platform::runtime().uptime() - start) / kStripBatch);
    strip_->grid().moveItems(from, MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress));
    if (progress < 1) return;
    t.invalidate();
    cycleBatchTimer_.reset();
    strip_->setScrollOffset(strip_->scrollOffset());
    if (!runningHotCorner_ || !stripVisible()) return;
    if (reloadCycleWindowsCollectionView()) {
      updateCycleWindowsEdgeImage();
      return;
    }
    selectCycleWindowsCollectionView();
    if (updateCycleWindowsEdgeImage()) scrollCycleWindowsCollectionView(std::nullopt, false, 0, true);
  });
  model_.cycleWindowsDate = platform::runtime().wallClock();
  return StripChangeShown::Animated;
}

bool HotCornerController::showCycleWindows(bool reload, std::int64_t pressedButtons) {
  if (!strip_) return false;
  if (platform::rectIsEmpty(screenRect_) || hotCornerCorner_ == kCornerNone) {
    runningHotCornerCycleWindows_ = false;
    if (stripVisible()) closeCycleWindowsPanel();
    return false;
  }
  runningShowCycleWindows_ = true;
  HCCycleWindowsPanelView& view = strip_->view();
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  StripPanelInput in;
  in.corner = hotCornerCorner_;
  in.layoutType = view.layoutType();
  in.screen = screenRect_;
  in.count = cycleItems_.size();
  in.cell = Size{metrics.itemSize.width(), metrics.itemSize.height()};
  in.spacing = strip_->grid().line().spacing;
  in.blank = metrics.imageBlank;
  in.textFieldHeight = metrics.textFieldHeight;
  in.textFieldOffset = ui::itemTextFieldOffsetForFontSize(metrics.fontSize);
  in.maxCount = metrics.maxCount;
  in.maximumCount = metrics.maximumCount;
  in.scaleFactor = screenScaleFactor_;
  in.systemVersion = MyMethod::systemVersion();
  const StripPanelLayout layout = stripPanelLayout(in);

  const bool wasVisible = stripVisible();
  view.setEdgeType(layout.edgeType);
  view.setRounding(layout.rectCorner, layout.cornerRadius);
  view.updateEdgeImage(layout.edgeImageSize, metrics.imageBlank);
  const Rect current = strip_->panel().frame();
  const bool resize = wasVisible && !(current == layout.panel);
  if (!resize) {
    strip_->place(layout.panel, layout.scroll, layout.leading, layout.trailing, layout.edgeType != 0, layout.rectCorner,
                  layout.cornerRadius);
  } else {
    // The open strip grows or shrinks to its new frame; the trailing page button keeps to the far end.
    const bool vertical = layout.edgeType == 2;
    auto trailingAt = [layout, vertical](const Rect& frame) {
      Rect t = layout.trailing;
      if (vertical) t.origin.y += frame.size.height - layout.panel.size.height;
      else t.origin.x += frame.size.width - layout.panel.size.width;
      return t;
    };
    strip_->place(current, layout.scroll, layout.leading, trailingAt(current), layout.edgeType != 0, layout.rectCorner,
                  layout.cornerRadius);
    if (reload) {
      reloadCycleWindowsGrid();
      scrollCycleWindowsCollectionView(std::nullopt, true, 0, false);
    }
    if (cycleResizeTimer_) cycleResizeTimer_->invalidate();
    const double start = platform::runtime().uptime();
    platform::TimerOptions o;
    o.interval = 1.0 / 60;
    o.repeats = true;
    o.mode = platform::RunLoopMode::Common;
    std::weak_ptr<bool> alive = alive_;
    const Rect target = layout.panel;
    cycleResizeTimer_ = platform::runtime().scheduleTimer(
        o, [this, alive, current, target, trailingAt, start, edges = layout.edgeType != 0](platform::Timer& t) {
          if (const auto live = alive.lock(); !live || !*live || !strip_) return;
          const double progress = std::min(1.0, (platform::runtime().uptime() - start) / kStripResize);
          const double k = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress);
          const Rect frame{current.origin.x + (target.origin.x - current.origin.x) * k,
                           current.origin.y + (target.origin.y - current.origin.y) * k,
                           current.size.width + (target.size.width - current.size.width) * k,
                           current.size.height + (target.size.height - current.size.height) * k};
          strip_->setPanelFrame(frame);
          if (edges) strip_->setTrailingButtonFrame(trailingAt(frame));
          if (progress < 1) return;
          t.invalidate();
          cycleResizeTimer_.reset();
          if (!runningHotCorner_ || !stripVisible()) return;
          runningShowCycleWindows_ = false;
          updateCycleWindowsEdgeImage();
          scrollCycleWindowsCollectionView(std::nullopt, true, 0, true);
        });
  }

  const std::uint32_t buttons =
      pressedButtons < 0 ? platform::events().pressedMouseButtons() : static_cast<std::uint32_t>(pressedButtons);
  const bool rightHeld = (buttons & kStripRightButton) != 0;
  switch (hotCornerType_) {
    case kActionSwitchSpace:
      view.setMouseOnCorner(true);
      view.setOffCorner(prefs_.FlagHotCornerSpaceChangeCycleWindowKeep());
      view.setIsSpaceChange(true);
      view.setIsRightMouseDown(false);
      view.setShouldClose(true);
      break;
    case kActionCycleWindows:
      view.setMouseOnCorner(true);
      view.setOffCorner(prefs_.FlagHotCornerCycleWindowKeep());
      view.setIsSpaceChange(false);
      view.setIsRightMouseDown(rightHeld);
      view.setShouldClose(false);
      break;
    case kActionKeptCycleWindows:
      view.setIsRightMouseDown(rightHeld && !view.isSpaceChange());
      view.setShouldClose(view.isSpaceChange());
      break;
    default:
      view.setIsRightMouseDown(false);
      view.setShouldClose(false);
      break;
  }
  view.setBlankInsets({layout.lower, layout.left, layout.upper, layout.right});
  view.setScaleFactor(screenScaleFactor_);
  view.layoutLayers();

  if (wasVisible) {
    if (reload && !resize) {
      reloadCycleWindowsGrid();
      scrollCycleWindowsCollectionView(std::nullopt, true, 0, false);
    }
    updateCycleWindowsEdgeImage();
    if (strip_->panel().alphaValue() < 1) strip_->panel().setAlphaValue(1);
  } else {
    cycleWindowsCloseFadeOutFlag_ = false;
    stopCycleWindowsFade();
    if (!reload) updateCycleWindowsActiveStatus(false, false);
    reloadCycleWindowsGrid();
    animateCycleWindowsScroll(0, 0);
    if (cycleWindowsSelection()) scrollCycleWindowsCollectionView(std::nullopt, true, 0, false);
    else if (cycleWindowsLayoutOrderInvertFlag_ && !cycleItems_.empty())
      scrollCycleWindowsCollectionView(cycleItems_.size() - 1, true, 0, false);
    updateCycleWindowsEdgeImage();
    strip_->panel().setAlphaValue(1);
    strip_->panel().orderFrontRegardless();
    ++cycleWindowsShowGeneration_;
    qCInfo(lcHotCorners) << "cycle-windows strip shows" << cycleItems_.size() << "windows";
    if (prefs_.FlagHotCornerCycleWindowRefreshWindowImage()) {
      if (cycleImageTimer_) cycleImageTimer_->invalidate();
      runningCycleWindowsImageTimer_ = false;
      const std::uint64_t generation = ++cycleWindowsImageTimerGeneration_;
      platform::TimerOptions o;
      o.interval = std::max(0.1, prefs_.HotCornerCycleWindowRefreshWindowImageInterval());
      o.repeats = true;
      o.tolerance = o.interval / 10;
      std::weak_ptr<bool> alive = alive_;
      cycleImageTimer_ = platform::runtime().scheduleTimer(o, [this, alive, generation](platform::Timer& t) {
        if (const auto live = alive.lock(); live && *live) timerCycleWindowsImage(t, generation);
      });
    }
  }
  // A resize under way clears it when it ends.
  if (!resize) runningShowCycleWindows_ = false;
  model_.cycleWindowsDate = platform::runtime().wallClock();
  return resize;
}

bool HotCornerController::updateCycleWindowsEdgeImage() {
  if (!strip_) return false;
  HCCycleWindowsPanelView& view = strip_->view();
  const Rect V = strip_->visibleRect(), D = strip_->documentFrame();
  HCStripEdgeButton& leading = strip_->leadingButton();
  HCStripEdgeButton& trailing = strip_->trailingButton();
  if (V == D || view.edgeType() == 0) {
    leading.setImages(view.edgeImage(), view.edgePressedImage());
    trailing.setImages(view.edgeImage(), view.edgePressedImage());
    return false;
  }
  const bool y = view.layoutType() != 0;
  const double vMin = y ? V.origin.y : V.origin.x, dMin = y ? D.origin.y : D.origin.x;
  const double vMax = y ? V.maxY() : V.maxX(), dMax = y ? D.maxY() : D.maxX();
  if (dMin + 0.1 >= vMin) {
    leading.setImages(view.edgeImage(), view.edgePressedImage());
    trailing.setImages(view.trailingEdgeImage(), view.trailingEdgePressedImage());
  } else {
    leading.setImages(view.leadingEdgeImage(), view.leadingEdgePressedImage());
    if (vMax >= dMax - 0.1) trailing.setImages(view.edgeImage(), view.edgePressedImage());
    else trailing.setImages(view.trailingEdgeImage(), view.trailingEdgePressedImage());
  }
  return true;
}

// ---------------------------------------------------------------- selection and scrolling

void HotCornerController::scrollCycleWindows(bool leading) {
  if (!strip_) return;
  const Rect V = strip_->visibleRect(), D = strip_->documentFrame();
  if (V == D) return;
  const bool y = strip_->vertical();
  const ui::ThumbnailLine& line = strip_->grid().line();
  std::optional<int> index;
  if (leading && (y ? V.origin.y > D.origin.y : V.origin.x > D.origin.x))
    index = ui::thumbnailLineItemAtLeading(line, y ? V.origin.y : V.origin.x);
  else if (!leading && (y ? D.maxY() > V.maxY() : D.maxX() > V.maxX()))
    index = ui::thumbnailLineItemAtTrailing(line, y ? V.maxY() : V.maxX());
  if (index && *index >= 0) scrollCycleWindowsCollectionView(static_cast<std::size_t>(*index), false, 0, true);
}

void HotCornerController::selectCycleWindowsCollectionView(std::optional<std::size_t> index) {
  if (!strip_) return;
  const std::optional<std::size_t> shown = index ? index : cycleWindowsSelection();
  strip_->grid().setSelectedIndex(shown ? std::optional<int>(static_cast<int>(*shown)) : std::nullopt);
  if (!shown) return;
  const bool leftHeld = (platform::events().pressedMouseButtons() & kStripLeftButton) != 0;
  if (leftHeld && stripLeftPressedHere())
    if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*shown))) v->magnifyImage(true);
}

void HotCornerController::magnifyCycleWindowsSelection(bool magnify) {
  const auto selected = cycleWindowsSelection();
  if (!strip_ || !selected) return;
  if (magnify) scrollCycleWindowsCollectionView(*selected, false, 0, false);
  if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*selected))) v->magnifyImage(magnify);
}

void HotCornerController::scrollCycleWindowsCollectionView(std::optional<std::size_t> index, bool center, int nextIndex,
                                                           bool animate) {
  if (!strip_) return;
  const Rect V = strip_->visibleRect(), D = strip_->documentFrame();
  if (V == D) return;
  std::optional<std::size_t> target = index ? index : cycleWindowsSelection();
  if (!target) return;
  const ui::ThumbnailLine& line = strip_->grid().line();
  auto frameOf = [&line](std::size_t i) {
    const QRectF f = ui::thumbnailLineItemFrame(line, static_cast<int>(i));
    return Rect{f.x(), f.y(), f.width(), f.height()};
  };
  Rect F = frameOf(*target);
  if (platform::rectContainsRect(V, F)) return;
  int direction = nextIndex;
  if (center && (nextIndex == 1 || nextIndex == -1)) {
    const int step = static_cast<int>(std::ceil(strip_->grid().metrics().maxCount / 2.0)) * nextIndex;
    const long next = static_cast<long>(*target) + step;
    if (next >= 0 && static_cast<std::size_t>(next) < cycleItems_.size()) {
      const Rect nf = frameOf(static_cast<std::size_t>(next));
      if (!platform::rectIsEmpty(nf) && !platform::rectContainsRect(V, nf)) {
        F = nf;
        center = false;
      }
    }
    direction = step;
  }
  const bool y = strip_->vertical();
  const double vMin = y ? V.origin.y : V.origin.x, vLen = y ? V.size.height : V.size.width;
  const double fMin = y ? F.origin.y : F.origin.x, fLen = y ? F.size.height : F.size.width;
  double offset = 0;
  if (center) offset = fMin + fLen / 2 - vLen / 2;
  else if (direction > 0) offset = fMin + fLen - vLen;
  else if (direction < 0) offset = fMin;
  else offset = vMin + vLen / 2 < fMin + fLen / 2 ? fMin + fLen - vLen : fMin;
  double duration = 0;
  if (animate) {
    // Longer travels take longer, from a quarter to half a second.
    const double L = 0.9 * std::max(screenRect_.size.width, screenRect_.size.height);
    const double travel = std::clamp(offset, 0.0, strip_->maxScrollOffset()) - strip_->scrollOffset();
    duration = stripMoveDuration(L, std::fabs(travel));
  }
  animateCycleWindowsScroll(offset, duration);
  model_.cycleWindowsDate = platform::runtime().wallClock();
}

void HotCornerController::animateCycleWindowsScroll(double offset, double duration) {
  if (cycleScrollTimer_) cycleScrollTimer_->invalidate();
  cycleScrollTimer_.reset();
  const double from = strip_->scrollOffset(), to = std::clamp(offset, 0.0, strip_->maxScrollOffset());
  if (duration <= 0 || from == to) {
    strip_->setScrollOffset(to);
    return;
  }
  const double start = platform::runtime().uptime();
  platform::TimerOptions o;
  o.interval = 1.0 / 60;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<bool> alive = alive_;
  cycleScrollTimer_ =
      platform::runtime().scheduleTimer(o, [this, alive, from, to, start, duration](platform::Timer& t) {
        if (const auto live = alive.lock(); !live || !*live || !strip_) return;
        const double progress = std::min(1.0, (platform::runtime().uptime() - start) / duration);
        strip_->setScrollOffset(
            from + (to - from) * MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseInOut, progress));
        if (progress < 1) return;
        t.invalidate();
        cycleScrollTimer_.reset();
      });
}

void HotCornerController::updateCycleWindowsActiveStatus(bool showSelection, bool animate) {
  const bool visible = stripVisible();
  const auto selected = cycleWindowsSelection();
  std::optional<std::size_t> scrollTo;
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    CycleWindowsItem& item = cycleItems_[i];
    const bool focused =
        cycleWindowsFocusedWindowID_ != 0 && static_cast<std::uint32_t>(item.number) == cycleWindowsFocusedWindowID_;
    const bool isSelected = selected && *selected == i;
    std::int32_t active = 0;
    if (focused) active = 1;
    else if (isSelected && visible && showSelection) active = -1;
    if (isSelected && visible && (focused || showSelection)) scrollTo = i;
    if (active == item.active) continue;
    item.active = active;
    if (visible && (ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowActiveMarker))
      refreshCycleWindowsItemView(i, false, false, animate);
    else if (i < cycleRecords_.size()) cycleRecords_[i]->active = active;
  }
  if (scrollTo) scrollCycleWindowsCollectionView(*scrollTo, false, 0, false);
}

// ---------------------------------------------------------------- live changes

void HotCornerController::removeCycleWindows(const std::vector<std::int32_t>& numbers) {
  if (numbers.empty() || cycleItems_.empty()) return;
  const auto selected = cycleWindowsSelection();
  bool selectedGone = false;
  for (std::int32_t n : numbers)
    if (selected && cycleItems_[*selected].number == n) selectedGone = true;
  const std::size_t before = cycleItems_.size();
  const int offset = selectedGone && cycleWindowsLayoutOrderInvertFlag_ && *selected < before - 1 ? -1 : 0;
  // The selection of a window that stays follows it.
  const std::int32_t keep = selected && !selectedGone ? cycleItems_[*selected].number : 0;
  std::vector<int> removed;
  for (std::size_t i = 0; i < cycleItems_.size(); ++i)
    if (std::find(numbers.begin(), numbers.end(), cycleItems_[i].number) != numbers.end())
      removed.push_back(static_cast<int>(i));
  if (removed.empty()) return;
  if (cycleRecords_.size() == before) {
    // The item views may still show these records until the grid lets them go.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
      cycleLeavingRecords_.push_back(std::move(cycleRecords_[static_cast<std::size_t>(*it)]));
      cycleRecords_.erase(cycleRecords_.begin() + *it);
    }
  }
  std::size_t below = 0;
  if (selected)
    for (std::size_t i = 0; i < *selected; ++i)
      if (std::find(numbers.begin(), numbers.end(), cycleItems_[i].number) != numbers.end()) ++below;
  cycleItems_.erase(std::remove_if(cycleItems_.begin(), cycleItems_.end(),
                                   [&numbers](const CycleWindowsItem& item) {
                                     return std::find(numbers.begin(), numbers.end(), item.number) != numbers.end();
                                   }),
                    cycleItems_.end());
  if (cycleItems_.size() == before) return;
  renumberCycleWindows();
  bool reselect = false;
  if (keep != 0) {
    for (std::size_t i = 0; i < cycleItems_.size(); ++i)
      if (cycleItems_[i].number == keep) cycleSelection_ = i;
  } else if (!selected) {
    cycleSelection_ = cycleItems_.size();
  } else if (selectedGone && !cycleItems_.empty()) {
    // Which rule picks the new selection depends on the corner and the right button.
    const bool onCornerSpace =
        hotCornerType_ == kActionSwitchSpace || (hotCornerType_ == kActionKeptCycleWindows && strip_ &&
                                                 strip_->view().mouseOnCorner() && strip_->view().isSpaceChange());
    const bool onCornerStrip =
        hotCornerType_ == kActionCycleWindows || (hotCornerType_ == kActionKeptCycleWindows && strip_ &&
                                                  strip_->view().mouseOnCorner() && !strip_->view().isSpaceChange());
    bool byIndex = true, mark = false;
    const bool right = stripRightHeld();
    if (onCornerSpace) {
      byIndex = !prefs_.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling();
    } else if (onCornerStrip) {
      const bool scrolling = prefs_.FlagHotCornerCycleWindowSwitchWindowByScrolling();
      byIndex = scrolling == right;
      mark = scrolling && right;
      if (right) {
        if (hotCornerType_ == kActionCycleWindows) rightMouseDown_ = true;
        else offCornerRightDown_ = true;
        if (strip_) strip_->view().setIsRightMouseDown(true);
      }
      if (strip_) strip_->view().setShouldClose(false);
    } else if (hotCornerType_ == kActionKeptCycleWindows) {
      offCornerRightDown_ = false;
    }
    std::optional<std::size_t> focused;
    for (std::size_t i = 0; i < cycleItems_.size() && !focused; ++i)
      if (cycleWindowsFocusedWindowID_ != 0 &&
          static_cast<std::uint32_t>(cycleItems_[i].number) == cycleWindowsFocusedWindowID_)
        focused = i;
    const std::size_t oldIndex = *selected >= below ? *selected - below : 0;
    cycleSelection_ = stripSelectionAfterRemoval(cycleItems_.size(), oldIndex, offset, focused, byIndex);
    updateCycleWindowsActiveStatus(mark, false);
    reselect = true;
  } else {
    cycleSelection_ = cycleItems_.size();
  }
  if (const StripChangeShown shown = showCycleWindowsChange(removed, false);
      reselect && shown != StripChangeShown::No && shown != StripChangeShown::ReloadQueued)
    selectCycleWindowsCollectionView();
}

void HotCornerController::hotCornerDidTerminateApp(int pid) {
  std::vector<std::int32_t> gone;
  for (const CycleWindowsItem& item : cycleItems_)
    if (item.pid == pid) gone.push_back(item.number);
  removeCycleWindows(gone);
}

void HotCornerController::hotCornerDidHideApp(int pid) {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    if (cycleItems_[i].pid != pid || cycleItems_[i].hidden) continue;
    cycleItems_[i].hidden = true;
    if (stripVisible()) refreshCycleWindowsItemView(i, false, true, true);
  }
}

void HotCornerController::setCycleWindowsMinimized(std::uint32_t number, bool minimized) {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    if (static_cast<std::uint32_t>(cycleItems_[i].number) != number || cycleItems_[i].minimized == minimized) continue;
    cycleItems_[i].minimized = minimized;
    if (stripVisible()) refreshCycleWindowsItemView(i, false, true, true);
  }
}

void HotCornerController::insertCycleWindows(std::uint32_t number) {
  if (number == 0 || !strip_) return;
  for (const CycleWindowsItem& item : cycleItems_)
    if (static_cast<std::uint32_t>(item.number) == number) return;
  // The new window's record is made as the gathering makes every record, for this window alone.
  StripGatheringInput in =
      stripGatheringInputNow(model_, screenRect_, static_cast<std::int32_t>(screenDisplayID_.value_or(0)));
  if (!in.spacesValid) return;
  std::vector<platform::WindowInfo> only;
  for (const platform::WindowInfo& w : in.onScreen)
    if (w.number == number) only.push_back(w);
  if (only.empty()) return;
  in.onScreen = std::move(only);
  in.offScreen.clear();
  in.filters = stripGatheringFilters(prefs_);
  const int mask = ui::ThumbnailItemView::showMask();
  in.showTitle = (mask & 32) != 0;
  in.showIcon = (mask & 1) != 0;
  in.startPid = -1;
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  in.nominalSize = Size{metrics.nominalSize.width(), metrics.nominalSize.height()};
  in.imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  in.resolution = cycleResolution_;
  in.iconSize = metrics.iconSize;
  in.maxCount = metrics.maxCount;
  StripGathering g = gatherStripCandidates(model_, in);
  if (g.items.empty()) return;
  CycleWindowsItem added = std::move(g.items.front());
  added.count = 0;
  added.active = static_cast<std::uint32_t>(added.number) == cycleWindowsFocusedWindowID_ ? 1 : 0;
  std::vector<StripInsertKey> keys;
  for (const CycleWindowsItem& item : cycleItems_) keys.push_back({item.otherDisplay, item.layer, item.onCenterStage});
  const std::size_t at = stripInsertIndex(keys, {added.otherDisplay, added.layer, added.onCenterStage},
                                          cycleWindowsLayoutOrderInvertFlag_);
  const auto selected = cycleWindowsSelection();
  if (cycleRecords_.size() == cycleItems_.size())
    cycleRecords_.insert(cycleRecords_.begin() + static_cast<long>(at),
                         std::make_unique<ui::ThumbnailItemRecord>(stripRecordOf(added)));
  cycleItems_.insert(cycleItems_.begin() + static_cast<long>(at), std::move(added));
  renumberCycleWindows();
  if (selected) cycleSelection_ = *selected >= at ? *selected + 1 : *selected;
  else cycleSelection_ = cycleItems_.size();
  const StripChangeShown shown = showCycleWindowsChange({static_cast<int>(at)}, true);
  if (shown == StripChangeShown::ReloadQueued) return;
  if (shown == StripChangeShown::AtOnce && !reloadCycleWindowsCollectionView()) selectCycleWindowsCollectionView();
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
}

void HotCornerController::hotCornerWindowCreated(std::uint32_t windowNumber) {
  if (cycleItems_.empty()) return;
  insertCycleWindows(windowNumber);
}

void HotCornerController::reorderCycleWindows() {
  if (cycleItems_.empty()) return;
  const auto selected = cycleWindowsSelection();
  const std::int32_t keep = selected ? cycleItems_[*selected].number : 0;
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  std::vector<StripScreenEntry> entries;
  for (const platform::WindowInfo& w : list)
    entries.push_back({w.ownerPid, w.layer, static_cast<std::int32_t>(w.number), w.alpha, w.ownerName});
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  const std::set<std::int32_t> side =
      stageManager ? MyMethod::windowManagerSideStageWindowIDSet() : std::set<std::int32_t>{};
  stripRenumber(cycleItems_, entries, stageManager, MyMethod::systemVersion(),
                [&side](std::int32_t n) { return side.count(n) != 0; });
  sortCycleWindows(cycleItems_, stageManager && !prefs_.FlagHotCornerCycleWindowsOnlyWindowOnCenterStage(),
                   cycleWindowsLayoutOrderInvertFlag_);
  renumberCycleWindows();
  cycleSelection_ = cycleItems_.size();
  for (std::size_t i = 0; i < cycleItems_.size(); ++i)
    if (cycleItems_[i].number == keep) cycleSelection_ = i;
  if (stripVisible()) {
    reloadCycleWindowsGrid();
    scrollCycleWindowsCollectionView(std::nullopt, false, 0, true);
    model_.cycleWindowsDate = platform::runtime().wallClock();
  }
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
}

void HotCornerController::hotCornerDidChangeFrontmostFocusedWindow(bool launched) {
  if (!launched && cycleWindowsFocusedWindowDate_ &&
      platform::runtime().wallClock() - *cycleWindowsFocusedWindowDate_ < 0.5)
    return;
  if (cycleItems_.empty()) return;
  const std::uint64_t generation = ++cycleWindowsFocusGeneration_;
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(0.1, [this, alive, generation, launched] {
    if (const auto live = alive.lock(); !live || !*live || !runningHotCornerCycleWindows_) return;
    if (!launched && generation != cycleWindowsFocusGeneration_) return;
    const auto front = platform::workspace().frontmostApplication();
    if (!front) return;
    const StripFocus focus = stripFocusNow(model_, front->pid, model_.finderPID.load());
    if (!runningHotCornerCycleWindows_ || cycleItems_.empty()) return;
    cycleWindowsFocusedWindowTempFlag_ = false;
    // The desktop, or a focus that cannot be read, is no window: the strip then marks none.
    const std::uint32_t number = static_cast<std::uint32_t>(std::max(0, focus.window));
    const std::uint32_t parent = number != 0 ? static_cast<std::uint32_t>(std::max(0, focus.parent)) : 0;
    const std::uint32_t old = cycleWindowsFocusedWindowID_;
    if (generation == cycleWindowsFocusGeneration_ && !(old == number && (parent == 0 || parent == old))) {
      cycleWindowsFocusedWindowID_ = number;
      // A child window in the strip wins over its parent; one not in it is shown by its parent.
      for (const CycleWindowsItem& item : cycleItems_) {
        const auto n = static_cast<std::uint32_t>(item.number);
        if (number != 0 && n == number) {
          cycleWindowsFocusedWindowID_ = n;
          break;
        }
        if (parent != 0 && n == parent) cycleWindowsFocusedWindowID_ = n;
      }
      std::int32_t gone = 0;
      if (old != 0)
        for (const CycleWindowsItem& item : cycleItems_) {
          if (static_cast<std::uint32_t>(item.number) != old) continue;
          bool alive = false;
          if (item.orvanWindow) alive = item.orvanWindow->isVisible() || item.orvanWindow->isMiniaturized();
          else if (item.element) alive = !stripGatherElementStale(item.element);
          if (!alive) gone = item.number;
          break;
        }
      bool mark = false;
      const bool right = stripRightHeld();
      if (hotCornerType_ == kActionKeptCycleWindows && strip_) {
        if (strip_->view().mouseOnCorner() && !strip_->view().isSpaceChange()) {
          if (right) {
            offCornerRightDown_ = true;
            strip_->view().setIsRightMouseDown(true);
            mark = true;
          }
          strip_->view().setShouldClose(false);
        } else if (!strip_->view().mouseOnCorner()) {
          mark = right && offCornerRightDown_;
        }
      } else if (hotCornerType_ == kActionCycleWindows && strip_) {
        if (right) {
          rightMouseDown_ = true;
          strip_->view().setIsRightMouseDown(true);
          mark = true;
        }
        strip_->view().setShouldClose(false);
      }
      updateCycleWindowsActiveStatus(mark, true);
      if (gone != 0) {
        qCInfo(lcHotCorners) << "strip: the formerly focused window" << gone << "is gone";
        removeCycleWindows({gone});
      }
    }
    // A window of an application that has just launched joins the strip.
    if (launched) {
      if (parent != 0) hotCornerWindowCreated(parent);
      else if (number != 0) hotCornerWindowCreated(number);
    }
  });
}

// ---------------------------------------------------------------- thumbnails

void HotCornerController::updateCycleWindowsImage(std::int32_t number, bool insert) {
  if (number < 1 || !strip_) return;
  std::size_t index = cycleItems_.size();
  for (std::size_t i = 0; i < cycleItems_.size(); ++i)
    if (cycleItems_[i].number == number) index = i;
  if (index == cycleItems_.size()) return;
  CycleWindowsItem& item = cycleItems_[index];
  std::vector<Rect> screens;
  for (const Rect& f : platform::screens().screenFrames()) screens.push_back(MyMethod::convertRectFlipped(f));
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  const Size nominal{metrics.nominalSize.width(), metrics.nominalSize.height()};
  QImage image;
  bool thumbnail = false;
  const Rect frame =
      model_.WindowManagerGloballyEnabled()
          ? hotCornerWindowImageInStageManger(&image, static_cast<platform::WindowNumber>(number), &thumbnail,
                                              item.child, nominal, screens)
          : hotCornerWindowImage(&image, static_cast<platform::WindowNumber>(number), item.child, nominal, screens);
  if (platform::rectIsEmpty(frame)) return;
  const double ratio =
      std::max({1.0, frame.size.width / metrics.imageSize.width(), frame.size.height / metrics.imageSize.height()});
  item.size = Size{std::ceil(static_cast<float>(frame.size.width / ratio)),
                   std::ceil(static_cast<float>(frame.size.height / ratio))};
  item.rect = frame;
  item.noImage = image.isNull() || thumbnail;
  item.image = image;
  item.date = platform::runtime().wallClock();
  if (insert) return;
  if ((ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle) && item.title) {
    // The window may have been renamed since the strip opened.
    platform::PlistValue title;
    if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSWindowTitle",
                                                    title) == platform::CGError::Success) {
      const std::string now = title.toString();
      if (!now.empty()) item.title = now;
    }
  }
  refreshCycleWindowsItemView(index, true, false, true);
}

void HotCornerController::timerCycleWindowsImage(platform::Timer& timer, std::uint64_t generation) {
  if (!runningHotCorner_ || !stripVisible()) {
    timer.invalidate();
    cycleImageTimer_.reset();
    runningCycleWindowsImageTimer_ = false;
    ++cycleWindowsImageTimerGeneration_;
    return;
  }
  if (generation != cycleWindowsImageTimerGeneration_) return;
  if (model_.runningDidSpaceChange.load() || runningPreShowCycleWindows_ || runningShowCycleWindows_) return;
  if (strip_->panel().alphaValue() != 1.0 ||
      platform::runtime().wallClock() - model_.cycleWindowsDate.load() < kStripQuiet)
    return;
  if (runningCycleWindowsImageTimer_) return;
  // The windows of the items in view are captured again on the global queues; each result lands
  // in its item unless the strip changed meanwhile or the item was captured again since.
  const Rect V = strip_->visibleRect();
  const ui::ThumbnailLine& line = strip_->grid().line();
  std::vector<CycleWindowsItem> shown;
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    const QRectF f = ui::thumbnailLineItemFrame(line, static_cast<int>(i));
    if (!platform::rectIntersectsRect(V, Rect{f.x(), f.y(), f.width(), f.height()}) || cycleItems_[i].number <= 0)
      continue;
    // A window on no current space is not shown: its thumbnail stays as it is.
    if (platform::windowServer()
            .copySpacesForWindows(5, {static_cast<platform::WindowNumber>(cycleItems_[i].number)})
            .empty())
      continue;
    shown.push_back(cycleItems_[i]);
  }
  if (shown.empty()) return;
  StripGatheringInput in;
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  in.nominalSize = Size{metrics.nominalSize.width(), metrics.nominalSize.height()};
  in.imageSize = Size{metrics.imageSize.width(), metrics.imageSize.height()};
  in.resolution = cycleResolution_;
  in.stageManager = model_.WindowManagerGloballyEnabled();
  for (const Rect& f : platform::screens().screenFrames()) in.screenRects.push_back(MyMethod::convertRectFlipped(f));
  runningCycleWindowsImageTimer_ = true;
  auto left = std::make_shared<std::size_t>(shown.size());
  std::weak_ptr<bool> alive = alive_;
  streamStripPictures(
      in, shown,
      [this, alive, generation, left](StripPictureResult r) {
        if (const auto live = alive.lock(); !live || !*live || generation != cycleWindowsImageTimerGeneration_) return;
        if (--*left == 0) runningCycleWindowsImageTimer_ = false;
        if (!runningHotCorner_ || model_.runningDidSpaceChange.load() || runningPreShowCycleWindows_ ||
            runningShowCycleWindows_ || !cycleImageTimer_ || !stripVisible() || strip_->panel().alphaValue() != 1.0 ||
            platform::runtime().wallClock() - model_.cycleWindowsDate.load() < kStripQuiet)
          return;
        if (r.number <= 0 || r.image.isNull() || platform::rectIsEmpty(r.rect)) return;
        for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
          CycleWindowsItem& item = cycleItems_[i];
          if (item.number != r.number) continue;
          if (item.date && r.date <= *item.date) return;
          item.image = std::move(r.image);
          item.noImage = r.noImage;
          item.date = r.date;
          item.rect = r.rect;
          if (r.size.width > 0) item.size = r.size;
          if (r.title && (ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle)) item.title = r.title;
          const QRectF f = ui::thumbnailLineItemFrame(strip_->grid().line(), static_cast<int>(i));
          refreshCycleWindowsItemView(
              i, true, false,
              platform::rectIntersectsRect(strip_->visibleRect(), Rect{f.x(), f.y(), f.width(), f.height()}));
          return;
        }
      },
      (ui::ThumbnailItemView::showMask() & ui::ThumbnailItemView::ShowTitle) != 0);
}

void HotCornerController::refreshCycleWindowsThumbnailImage() {
  // The items past the first screenful kept their captures as they came: drawn at their size now.
  if (!strip_) return;
  runningCycleWindowsImageTimer_ = true;
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) {
    CycleWindowsItem& item = cycleItems_[i];
    if (item.number == 0 || platform::rectIsEmpty(item.rect) || item.image.isNull() || item.noImage || !item.date ||
        item.size.width <= 0)
      continue;
    const double scale = cycleResolution_.width > 0 ? cycleResolution_.width / 72.0 : 1.0;
    const QSize pixels(static_cast<int>(std::ceil(item.size.width * scale)),
                       static_cast<int>(std::ceil(item.size.height * scale)));
    if (item.image.size() == pixels) continue;
    QImage drawn = item.image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawn.setDevicePixelRatio(scale);
    item.image = drawn;
    refreshCycleWindowsItemView(i, true, false, false);
  }
  runningCycleWindowsImageTimer_ = false;
}

// ---------------------------------------------------------------- switching and closing

bool HotCornerController::executeCycleWindows(bool final, bool switchWindow) {
  ++cycleWindowsExecuteGeneration_;
  ++cycleWindowsFocusGeneration_;
  const auto selected = cycleWindowsSelection();
  if (!selected) return false;
  const std::int32_t pid = cycleItems_[*selected].pid, number = cycleItems_[*selected].number;
  const bool child = cycleItems_[*selected].child;
  bool ok = true;
  if (pid == model_.orvanPID.load()) {
    const core::OwnWindow* own = cycleItems_[*selected].orvanWindow;
    if (!own || !(own->isVisible() || own->isMiniaturized())) {
      ok = false;
    } else {
      const bool active =
          platform::workspace().frontmostApplication() && platform::workspace().frontmostApplication()->pid == pid;
      if (final && hotCornerCycleWindowsFlag_ && !active) hotCornerCycleWindowsFlag_ = false;
      if (!final && !hotCornerCycleWindowsFlag_ && !active) hotCornerCycleWindowsFlag_ = true;
      platform::workspace().activate(pid, false);
      const_cast<core::OwnWindow*>(own)->makeKeyWindow();
      model_.updateFrontmostFocusedWindowDict(pid, static_cast<std::uint32_t>(number), false);
      for (core::OwnWindowEntry& e : model_.orvanWindowListArray())
        if (e.orvanWindow == own) e.keyDate = platform::runtime().wallClock();
    }
  } else {
    const auto app = platform::workspace().runningApplication(pid);
    const platform::AXElement element = cycleItems_[*selected].element;
    if (!app || !element) {
      ok = false;
    } else {
      if (final && hotCornerCycleWindowsFlag_ && !app->active) hotCornerCycleWindowsFlag_ = false;
      if (!final && !hotCornerCycleWindowsFlag_ && !app->active) hotCornerCycleWindowsFlag_ = true;
      model_.activeApp.set(app);
      ok = MyMethod::raiseWindowAndActivate(element, *app);
      if (ok && !final && !app->active) {
        model_.cycleWindowsChangingWindow = true;
        model_.startCycleWindowsChangeWindow(pid);
      }
      if (ok && number >= 1) {
        model_.updateFrontmostFocusedWindowDict(pid, static_cast<std::uint32_t>(number), false);
        // The chosen window (after its parent, for a sheet) becomes the most recently used.
        std::int64_t parent = 0;
        if (child) {
          platform::PlistValue v;
          if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number),
                                                          "kCGSMovementParent", v) == platform::CGError::Success)
            parent = v.toInt();
        }
        const double now = platform::runtime().wallClock();
        core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
        for (core::WindowEntry& e : model_.mutableWindowListArray())
          if (parent >= 1 && static_cast<std::int64_t>(e.number) == parent) e.date = now;
        for (core::WindowEntry& e : model_.mutableWindowListArray())
          if (static_cast<std::int32_t>(e.number) == number) e.date = now;
      }
    }
  }
  if (!ok) {
    platform::uiServices().beep();
    qCInfo(lcHotCorners) << "strip: window" << number << "is gone";
    removeCycleWindows({number});
    return false;
  }
  if (number < 1) return true;
  cycleWindowsFocusedWindowTempFlag_ = false;
  cycleWindowsFocusedWindowID_ = static_cast<std::uint32_t>(number);
  ++cycleWindowsFocusGeneration_;
  cycleWindowsFocusedWindowDate_ = platform::runtime().wallClock();
  qCInfo(lcHotCorners) << "strip switched to window" << number;
  if (final) return true;

  // A preview switch: the strip stays and shows the window as it is now.
  std::size_t index = *selected;
  CycleWindowsItem& item = cycleItems_[index];
  const bool visible = stripVisible(), wasMinimized = item.minimized, wasHidden = item.hidden;
  const bool wasActive = item.active == 1;
  item.minimized = item.hidden = false;
  if (!wasActive) updateCycleWindowsActiveStatus(false, !switchWindow);
  if (wasHidden)
    for (std::size_t i = 0; i < cycleItems_.size(); ++i)
      if (i != index && cycleItems_[i].pid == pid && cycleItems_[i].hidden) {
        cycleItems_[i].hidden = false;
        if (visible) refreshCycleWindowsItemView(i, false, true, true);
      }
  if (visible) {
    if (wasMinimized || wasHidden) refreshCycleWindowsItemView(index, false, true, true);
    const std::uint64_t generation = ++cycleWindowsRefreshGeneration_;
    std::weak_ptr<bool> alive = alive_;
    auto later = [this, alive, generation, number] {
      if (const auto live = alive.lock(); !live || !*live) return;
      if (!runningHotCorner_ || generation != cycleWindowsRefreshGeneration_ || !stripVisible()) return;
      updateCycleWindowsImage(number, false);
    };
    platform::runtime().after(0.35, later);
    if (model_.WindowManagerGloballyEnabled()) platform::runtime().after(1.0, later);
  }
  model_.cycleWindowsDate = cycleWindowsFocusedWindowDate_.value_or(platform::runtime().wallClock());
  return true;
}

void HotCornerController::stopCycleWindowsFade() {
  if (cycleFadeTimer_) cycleFadeTimer_->invalidate();
  cycleFadeTimer_.reset();
}

void HotCornerController::closeCycleWindowsWithFadeOut() {
  if (!strip_) return;
  ui::Panel& panel = strip_->panel();
  if (panel.alphaValue() < 0.1) {
    closeCycleWindowsPanel();
    return;
  }
  stopCycleWindowsFade();
  for (int i = 0; i < strip_->grid().count(); ++i)
    if (ui::ThumbnailItemView* v = strip_->grid().item(i)) v->resetAnimations();
  cycleFadeStart_ = platform::runtime().uptime();
  cycleFadeFromProgress_ =
      MyMethod::animationProgressForValue(1 - panel.alphaValue(), MyMethod::AnimationCurve::EaseOut);
  cycleWindowsCloseFadeOutFlag_ = true;
  platform::TimerOptions o;
  o.interval = 1.0 / 60;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<bool> alive = alive_;
  cycleFadeTimer_ = platform::runtime().scheduleTimer(o, [this, alive](platform::Timer&) {
    if (const auto live = alive.lock(); !live || !*live || !strip_) return;
    const double progress =
        std::min(1.0, cycleFadeFromProgress_ + (platform::runtime().uptime() - cycleFadeStart_) / kStripFadeOut);
    strip_->panel().setAlphaValue(1 - MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress));
    if (progress < 1) return;
    stopCycleWindowsFade();
    if (stripVisible()) closeCycleWindowsPanel();
    else cycleWindowsCloseFadeOutFlag_ = false;
  });
}

void HotCornerController::closeCycleWindowsPanel() {
  if (!strip_) return;
  if (strip_->isVisible()) strip_->own().close();
  else cycleWindowsPanelWillClose();
}

void HotCornerController::cycleWindowsPanelWillClose() {
  if (cycleItems_.empty() && strip_) reloadCycleWindowsGrid();
  stopCycleWindowsFade();
  for (auto* timer : {&cycleScrollTimer_, &cycleResizeTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  auto& events = platform::events();
  for (int* token : {&offCornerGlobal_, &offCornerLocal1_, &offCornerLocal2_}) {
    if (*token) events.removeMonitor(*token);
    *token = 0;
  }
  runningShowCycleWindows_ = cycleWindowsCloseFadeOutFlag_ = offCornerFlag_ = false;
  offCornerLeftDown_ = offCornerRightDown_ = false;
  beforeCycleWindowsPanelRect_ = Rect();
  if (cycleImageTimer_) cycleImageTimer_->invalidate();
  cycleImageTimer_.reset();
  runningCycleWindowsImageTimer_ = false;
  ++cycleWindowsImageTimerGeneration_;
  ++cycleWindowsShowGeneration_;
  ++cyclePictureGeneration_;
  if (strip_) {
    strip_->leadingButton().setImages(QImage(), QImage());
    strip_->trailingButton().setImages(QImage(), QImage());
    strip_->panel().setAlphaValue(1);
  }
}

// ---------------------------------------------------------------- the wheel

void HotCornerController::cycleWindowsScrollWheel(const Event& event) {
  if (cycleItems_.empty()) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  const MyMethod::ScrollStepSettings settings = scrollSettings(precise);
  MyMethod::ScrollStepEvent in;
  in.deltaY = event.scrollingDeltaY;
  in.deltaX = event.scrollingDeltaX;
  in.precise = precise;
  in.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  in.momentumLater = event.momentumPhase != platform::kEventPhaseNone && !in.momentumBegan;
  in.timestamp = event.timestamp;
  const auto deltas = MyMethod::scrollStepDeltas(in, settings);
  if (!deltas) return;
  const double mouseDownUp = model_.mouseDownUpTimestamp.load();
  // The end-stop holds for one gesture only.
  if (runningCycleWindowsScrollWheel_ && (deltas->flick || event.timestamp - cycleScroll_.beforeTimestamp > 0.25 ||
                                          mouseDownUp > cycleScroll_.beforeTimestamp))
    runningCycleWindowsScrollWheel_ = false;
  const auto step = MyMethod::scrollStepAccumulate(cycleScroll_, *deltas, event.timestamp, settings, mouseDownUp);
  if (!step) return;
  if (runningCycleWindowsScrollWheel_ && step->before * step->value <= 0) runningCycleWindowsScrollWheel_ = false;

  const bool right = stripRightHeld();
  const bool inCorner = eventInBackground(event);
  bool switches = false, mark = false;
  switch (hotCornerType_) {
    case kActionSwitchSpace:
      switches = prefs_.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling();
      spaceChangeRightMouseDownTimestamp_ = -1.0;
      break;
    case kActionKeptCycleWindows:
      if (inCorner && strip_ && strip_->view().isSpaceChange()) {
        switches = prefs_.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling();
      } else if (inCorner) {
        const bool setting = prefs_.FlagHotCornerCycleWindowSwitchWindowByScrolling();
        switches = right ? !setting : setting;
        mark = setting && right;
      }
      break;
    case kActionCycleWindows: {
      const bool setting = prefs_.FlagHotCornerCycleWindowSwitchWindowByScrolling();
      switches = right ? !setting : setting;
      mark = setting && right;
      break;
    }
    default: break;
  }
  if (switches && model_.cycleWindowsChangingWindow.load()) return;

  const std::size_t n = cycleItems_.size();
  const std::size_t size = stripWheelStepSize(
      step->delta, (precise ? prefs_.FlagPreciseScrollConversion() : prefs_.FlagScrollConversion())
                       ? (precise ? prefs_.PreciseScrollConversionValue() : prefs_.ScrollConversionValue())
                       : 0);
  const auto old = cycleWindowsSelection();
  const auto next = stripWheelSelection(n, old, step->delta, size, cycleWindowsLayoutOrderInvertFlag_,
                                        &runningCycleWindowsScrollWheel_);
  if (!next) return;
  if (strip_) {
    HCCycleWindowsPanelView& view = strip_->view();
    if (hotCornerType_ == kActionKeptCycleWindows && view.mouseOnCorner() && !view.isSpaceChange()) {
      if (right) {
        offCornerRightDown_ = true;
        view.setIsRightMouseDown(true);
      }
      view.setShouldClose(false);
    } else if (hotCornerType_ == kActionKeptCycleWindows) {
      offCornerRightDown_ = false;
    } else if (hotCornerType_ == kActionCycleWindows) {
      if (right) {
        rightMouseDown_ = true;
        view.setIsRightMouseDown(true);
      }
      view.setShouldClose(false);
    }
  }
  cycleSelection_ = *next;
  bool show = true;
  if (switches) show = executeCycleWindows(false, true) && stripVisible();
  if (show) {
    selectCycleWindowsCollectionView();
    scrollCycleWindowsCollectionView(std::nullopt, true, old && *next < *old ? -1 : 1, true);
  }
  updateCycleWindowsActiveStatus(mark, false);
}

}  // namespace hot_corners
