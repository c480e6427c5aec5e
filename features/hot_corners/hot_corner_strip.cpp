// The cycle-windows strip of the hot corners: its gathering and configuration for the corner's
// display, its layout against the corner and the grid it fills. Its selection and wheel are in
// hot_corner_strip_selection.cpp, the live changes in hot_corner_strip_changes.cpp, the thumbnails
// kept current by StripPictures (strip/strip_pictures.h), the switch and the fade-out in
// hot_corner_strip_switching.cpp, the pointer and monitors in hot_corner_strip_input.cpp.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/strip/strip_gathering.h"
#include "features/hot_corners/strip/strip_layout.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Rect;
using platform::Size;

// The spaces are asked again this often, this far apart, while a switch is under way.
constexpr int kStripSpacesRetries = 9;
constexpr double kStripSpacesPause = 0.02;
// An open strip's change of size.
constexpr double kStripResize = 0.15;
// Items make room for a new one, or close a gap, in this time.
constexpr double kStripBatch = 0.25;

// The strip shown: its items in its order, and which is the focused window.
void logStripShown(const std::vector<CycleWindowsItem>& items, std::uint32_t focused) {
  qCInfo(lcHotCorners) << "cycle-windows strip shows" << items.size() << "windows";
  for (std::size_t i = 0; i < items.size(); ++i)
    qCDebug(lcHotCorners) << "  strip item" << i << "window" << items[i].number << "focused"
                          << (static_cast<std::uint32_t>(items[i].number) == focused);
}

}  // namespace

CornerStrip::CornerStrip(CornerStripHost& host, CornerVisit& visit, core::Model& model,
                         settings::PreferencesController& preferences)
    : host_(host), visit_(visit), model_(model), prefs_(preferences), pictures_(model_, *this) {}

CornerStrip::~CornerStrip() = default;

void CornerStrip::awakeFromOrvan() {
  strip_ = std::make_unique<HCCycleWindowsStrip>([this](HCOwnPanel& p) { host_.stripPanelWillClose(p); });
  strip_->leadingButton().setClicked([this] { scrollCycleWindows(true); });
  strip_->trailingButton().setClicked([this] { scrollCycleWindows(false); });
  // Scrolling refreshes the page buttons and holds the thumbnail refresh back.
  strip_->setScrolled([this] {
    if (visit_.running && !runningShowCycleWindows_ && stripVisible()) updateCycleWindowsEdgeImage();
    model_.cycleWindowsDate = platform::runtime().wallClock();
  });
  cycleWindowsExecuteGeneration_ = cycleWindowsFocusGeneration_ = cycleWindowsShowGeneration_ = 0;
}

void CornerStrip::tearDown() {
  *alive_ = false;
  // The strip's item views go before the records they show.
  strip_.reset();
  for (int token : {offCornerGlobal_, offCornerLocal1_, offCornerLocal2_})
    if (token) platform::events().removeMonitor(token);
}

void CornerStrip::forgetGathering() {
  cycleItems_.clear();
  cycleSelection_ = 0;
  cycleWindowsSpaceIDsKnown_ = false;
  cycleWindowsSpaceIDArray_.clear();
}

void CornerStrip::visitEnded() {
  runningHotCornerCycleWindows_ = false;
  // The strip's switches owed the hub its activation handling; paid once, before the strip empties.
  payCycleWindowsCallback();
  cycleItems_.clear();
  cycleSelection_ = 0;
  if (strip_ && !strip_->isVisible()) reloadCycleWindowsGrid();
  if (!cycleWindowsCloseFadeOutFlag_ && stripVisible()) closeCycleWindowsPanel();
  runningPreShowCycleWindows_ = runningCycleWindowsScrollWheel_ = false;
  cycleScroll_ = MyMethod::ScrollStepState{};
  cycleWindowsSpaceIDArray_.clear();
  cycleWindowsSpaceIDsKnown_ = false;
  if (strip_ && !strip_->isVisible()) strip_->view().resetParameters();
}

bool CornerStrip::selectionIsFocusedWindow() const {
  const auto selected = cycleWindowsSelection();
  return selected && cycleWindowsFocusedWindowID_ != 0 &&
         static_cast<std::uint32_t>(cycleItems_[*selected].number) == cycleWindowsFocusedWindowID_;
}

void CornerStrip::forgetOffCornerPresses() {
  offCornerLeftDown_ = offCornerRightDown_ = false;
  offCornerOutSelection_ = -1;
  offCornerHover_.reset();
}

bool CornerStrip::stripShownForPictures() const { return visit_.running && stripVisible(); }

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

// ---------------------------------------------------------------- state

core::OwnWindow* CornerStrip::hotCornerCycleWindowsPanel() const { return strip_ ? &strip_->own() : nullptr; }

bool CornerStrip::stripVisible() const { return strip_ && strip_->isVisible(); }

std::optional<std::size_t> CornerStrip::cycleWindowsSelection() const {
  if (cycleSelection_ < cycleItems_.size()) return cycleSelection_;
  return std::nullopt;
}

void CornerStrip::setCycleWindowsSelection(std::optional<std::size_t> index) {
  cycleSelection_ = index && *index < cycleItems_.size() ? *index : cycleItems_.size();
}

void CornerStrip::renumberCycleWindows() {
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) cycleItems_[i].indexPath = static_cast<std::int64_t>(i);
}

void CornerStrip::payCycleWindowsCallback() {
  if (!hotCornerCycleWindowsFlag_) return;
  hotCornerCycleWindowsFlag_ = false;
  host_.stripSwitchesDone();
}

// ---------------------------------------------------------------- gathering

void CornerStrip::styleThumbnailList() { styleCycleWindowsStrip(*strip_, host_.stripAppearance()); }

void CornerStrip::updateThumbnailListAppearance() {
  // An open strip takes the new look at once; a closed one takes it as it opens.
  if (!strip_ || !stripVisible()) return;
  styleThumbnailList();
  for (std::size_t i = 0; i < cycleItems_.size(); ++i) refreshCycleWindowsItemView(i, true, false, true);
  strip_->view().update();
}

void CornerStrip::preShowCycleWindows(std::int32_t pid) {
  runningPreShowCycleWindows_ = true;
  runningHotCornerCycleWindows_ = true;
  hotCornerCycleWindowsFlag_ = false;
  visit_.push.counting = false;
  visit_.push.delta = 0;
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
  // Where the screen is a window's only picture, the displays are held now, before the strip maps,
  // and the thumbnails cut from them. An open strip lies on them: the windows it covers keep the
  // pictures they have in it.
  std::vector<CycleWindowsItem> shownBefore;
  if (stripVisible()) shownBefore = std::move(cycleItems_);
  std::vector<std::shared_ptr<platform::HeldScreenArea>> screenPictures = MyMethod::holdDisplayPictures();
  std::vector<Rect> ownPanels;
  if (!screenPictures.empty()) ownPanels = ownPanelAreasNow();
  cycleItems_.clear();
  cycleSelection_ = 0;
  if (!strip_) {
    runningPreShowCycleWindows_ = false;
    return;
  }

  // The corner's display.
  const auto screens = platform::screens().screens();
  Rect visible = visit_.screen;
  bool retina = false;
  for (const platform::ScreenInfo& s : screens) {
    if (std::fabs(s.frame.origin.x - visit_.screen.origin.x) < 1 &&
        std::fabs(s.frame.origin.y - visit_.screen.origin.y) < 1 &&
        std::fabs(s.frame.size.width - visit_.screen.size.width) < 1 &&
        std::fabs(s.frame.size.height - visit_.screen.size.height) < 1)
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
  view.setCornerType(visit_.corner);
  view.setLayoutType(vertical ? 1 : 0);
  ui::ThumbnailGridView& grid = strip_->grid();
  ui::ThumbnailGridMetrics& metrics = grid.metrics();
  metrics.aspectRatio =
      stripAspectRatio(visit_.screen, visible, prefs_.FlagThumbnailSizeAspectRatioExcludeMenuBar(),
                       prefs_.FlagThumbnailSizeAspectRatioExcludeDock(), prefs_.ThumbnailSizeAspectRatioMinimum(),
                       prefs_.ThumbnailSizeAspectRatioMaximum());
  metrics.scaleFactor = visit_.scaleFactor;
  metrics.minimumCount = static_cast<unsigned>(prefs_.HotKeyCycleWindowsMinimumColumns());
  metrics.maximumCount = prefs_.FlagThumbnailListLimitLength()
                             ? static_cast<unsigned>(prefs_.ThumbnailListLimitLengthMaximumCount())
                             : std::numeric_limits<unsigned>::max();
  const StripScreenSizes sizes = stripScreenSizes(visit_.screen, visit_.panelGap);
  grid.updateImageParameters(prefs_.HotCornerCycleWindowsThumbnailSizeScale(), vertical ? 1 : 0,
                             QSizeF(sizes.valid.width, sizes.valid.height),
                             QSizeF(sizes.valid2.width, sizes.valid2.height), prefs_.HotCornerCycleWindowAppIconSize());
  if (!retina) metrics.nominalSize = QSizeF(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  const double spacing = stripSpacing(vertical, metrics.imageBlank, metrics.textFieldHeight,
                                      ui::itemTextFieldOffsetForFontSize(metrics.fontSize));
  cycleWindowsLayoutOrderInvertFlag_ =
      stripOrderInverted(prefs_.FlagHotCornerCycleWindowsLayoutOrderInvert(), visit_.corner, vertical);
  grid.setSpacing(spacing);
  grid.setHorizontal(!vertical);
  grid.setInvertFlag(cycleWindowsLayoutOrderInvertFlag_);
  strip_->setVertical(vertical);

  // The windows: the spaces first, asked again for a moment while a switch settles.
  StripGatheringInput in =
      stripGatheringInputNow(model_, visit_.screen, static_cast<std::int32_t>(visit_.displayID.value_or(0)));
  for (int i = 0; i < kStripSpacesRetries && !in.spacesValid; ++i) {
    platform::runtime().sleep(kStripSpacesPause);
    in = stripGatheringInputNow(model_, visit_.screen, static_cast<std::int32_t>(visit_.displayID.value_or(0)));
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
  cycleResolution_ = Size{72.0 * visit_.scaleFactor, 72.0 * visit_.scaleFactor};
  in.resolution = cycleResolution_;
  in.iconSize = metrics.iconSize;
  in.maxCount = metrics.maxCount;
  in.invert = cycleWindowsLayoutOrderInvertFlag_;
  // The strip shows with its records; their thumbnails follow as each capture ends.
  in.pictures = false;
  in.screenPictures = std::move(screenPictures);
  in.ownPanelAreas = std::move(ownPanels);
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
      (((visit_.action == kActionCycleWindows || visit_.action == kActionKeptCycleWindows) &&
        prefs_.FlagHotCornerCycleWindowFocusNextWindow()) ||
       (visit_.action == kActionSwitchSpace && prefs_.FlagHotCornerSpaceChangeCycleWindowFocusNextWindow()));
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
  std::vector<CycleWindowsItem> toTake;
  for (CycleWindowsItem& item : cycleItems_) {
    if (coveredByOwnPanel(item.rect, in.ownPanelAreas)) {
      const auto kept = std::find_if(shownBefore.begin(), shownBefore.end(), [&item](const CycleWindowsItem& b) {
        return b.number == item.number && b.date && !b.noImage && !b.image.isNull() && b.rect == item.rect;
      });
      if (kept != shownBefore.end()) {
        item.image = kept->image;
        item.icon = kept->icon;
        item.noImage = false;
        item.size = kept->size;
        item.date = kept->date;
        continue;
      }
    }
    toTake.push_back(item);
  }
  shownBefore.clear();
  std::weak_ptr<bool> alive = alive_;
  // Started once the strip has shown: the captures would otherwise compete with its first paint.
  platform::runtime().async([this, alive, pictures, in, items = std::move(toTake)] {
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
        // The opening's pictures take their places at once, as if they had been there when the strip
        // showed (they come within its first frames); only later refreshes cross-fade.
        if (stripVisible()) refreshCycleWindowsItemView(i, true, false, false);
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
      if (visit_.running && !runningPreShowCycleWindows_ && !runningShowCycleWindows_ && !pictures_.busy() &&
          stripVisible())
        refreshCycleWindowsThumbnailImage();
    });
  runningPreShowCycleWindows_ = false;
}

std::size_t CornerStrip::cycleWindowsPicturesArrived() const {
  return static_cast<std::size_t>(std::count_if(cycleItems_.begin(), cycleItems_.end(),
                                                [](const CycleWindowsItem& i) { return i.date.has_value(); }));
}

bool CornerStrip::cycleWindowsShouldReload() const {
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

void CornerStrip::reloadCycleWindowsGrid() {
  if (!strip_) return;
  // The item views hold the records they show: the former ones go only once every view has its new one.
  std::vector<std::unique_ptr<ui::ThumbnailItemRecord>> records;
  std::vector<const ui::ThumbnailItemRecord*> pointers;
  for (const CycleWindowsItem& item : cycleItems_) {
    records.push_back(std::make_unique<ui::ThumbnailItemRecord>(stripRecordOf(item)));
    pointers.push_back(records.back().get());
  }
  animations_.stop(StripAnimations::kBatch);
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
    if (!visit_.running || !stripVisible() || !now || cycleItems_[*now].number != number) return;
    if (!stripLeftPressedHere() || !(platform::events().pressedMouseButtons() & kHCLeftButton)) return;
    if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*now))) v->magnifyImage(true);
  });
}

bool CornerStrip::stripLeftPressedHere() const {
  return visit_.action == kActionKeptCycleWindows ? offCornerLeftDown_ : visit_.leftDown;
}

void CornerStrip::refreshCycleWindowsItemView(std::size_t index, bool image, bool parameters, bool animate) {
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

bool CornerStrip::reloadCycleWindowsCollectionView() {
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
      if (visit_.running && stripVisible()) reloadCycleWindowsGrid();
    });
    return true;
  }
  return false;
}

CornerStrip::StripChangeShown CornerStrip::showCycleWindowsChange(const std::vector<int>& indexes, bool insertion) {
  if (!strip_ || !stripVisible()) return StripChangeShown::No;
  const bool resizing = showCycleWindows(false, -1);
  if (!visit_.running || !stripVisible()) return StripChangeShown::No;
  if (reloadCycleWindowsCollectionView()) return StripChangeShown::ReloadQueued;
  ui::ThumbnailGridView& grid = strip_->grid();
  const int expected = static_cast<int>(cycleItems_.size()) + (insertion ? -1 : 1) * static_cast<int>(indexes.size());
  if (grid.count() != expected || cycleRecords_.size() != cycleItems_.size()) {
    // The grid did not show the records as they were: it is rebuilt from them instead.
    reloadCycleWindowsGrid();
    return StripChangeShown::Reloaded;
  }
  // A batch still moving is interrupted where it is; its completion no longer runs.
  animations_.stop(StripAnimations::kBatch);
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
  animations_.run(
      StripAnimations::kBatch, kStripBatch, 0, MyMethod::AnimationCurve::EaseInOut,
      [this, from](double k) { strip_->grid().moveItems(from, k); },
      [this] {
        strip_->setScrollOffset(strip_->scrollOffset());
        if (!visit_.running || !stripVisible()) return;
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

bool CornerStrip::showCycleWindows(bool reload, std::int64_t pressedButtons) {
  if (!strip_) return false;
  if (platform::rectIsEmpty(visit_.screen) || visit_.corner == kCornerNone) {
    runningHotCornerCycleWindows_ = false;
    if (stripVisible()) closeCycleWindowsPanel();
    return false;
  }
  runningShowCycleWindows_ = true;
  HCCycleWindowsPanelView& view = strip_->view();
  const ui::ThumbnailGridMetrics& metrics = strip_->grid().metrics();
  StripPanelInput in;
  in.corner = visit_.corner;
  in.layoutType = view.layoutType();
  in.screen = visit_.screen;
  in.count = cycleItems_.size();
  in.cell = Size{metrics.itemSize.width(), metrics.itemSize.height()};
  in.spacing = strip_->grid().line().spacing;
  in.blank = metrics.imageBlank;
  in.textFieldHeight = metrics.textFieldHeight;
  in.textFieldOffset = ui::itemTextFieldOffsetForFontSize(metrics.fontSize);
  in.maxCount = metrics.maxCount;
  in.maximumCount = metrics.maximumCount;
  in.scaleFactor = visit_.scaleFactor;
  in.systemVersion = MyMethod::systemVersion();
  const StripPanelLayout layout = stripPanelCutTo(stripPanelLayout(in), visit_.screen);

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
    const Rect target = layout.panel;
    const bool edges = layout.edgeType != 0;
    animations_.run(
        StripAnimations::kResize, kStripResize, 0, MyMethod::AnimationCurve::EaseInOut,
        [this, current, target, trailingAt, edges](double k) {
          const Rect frame{current.origin.x + (target.origin.x - current.origin.x) * k,
                           current.origin.y + (target.origin.y - current.origin.y) * k,
                           current.size.width + (target.size.width - current.size.width) * k,
                           current.size.height + (target.size.height - current.size.height) * k};
          strip_->setPanelFrame(frame);
          if (edges) strip_->setTrailingButtonFrame(trailingAt(frame));
        },
        [this] {
          if (!visit_.running || !stripVisible()) return;
          runningShowCycleWindows_ = false;
          updateCycleWindowsEdgeImage();
          scrollCycleWindowsCollectionView(std::nullopt, true, 0, true);
        });
  }

  const std::uint32_t buttons =
      pressedButtons < 0 ? platform::events().pressedMouseButtons() : static_cast<std::uint32_t>(pressedButtons);
  const bool rightHeld = (buttons & kHCRightButton) != 0;
  switch (visit_.action) {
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
  view.setScaleFactor(visit_.scaleFactor);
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
    logStripShown(cycleItems_, cycleWindowsFocusedWindowID_);
    if (prefs_.FlagHotCornerCycleWindowRefreshWindowImage()) {
      pictures_.startRefresh(prefs_.HotCornerCycleWindowRefreshWindowImageInterval());
    }
  }
  // A resize under way clears it when it ends.
  if (!resize) runningShowCycleWindows_ = false;
  model_.cycleWindowsDate = platform::runtime().wallClock();
  return resize;
}

bool CornerStrip::updateCycleWindowsEdgeImage() {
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

}  // namespace hot_corners
