// hot_corner_strip_selection.cpp: the cycle-windows strip's selection and its marks, the scrolling
// that keeps the selected item in view (page buttons, animated offsets) and the wheel that steps it.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "features/hot_corners/strip/strip_panel_layout.h"
#include "platform/platform.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::Rect;

}  // namespace

// ---------------------------------------------------------------- selection and scrolling

void CornerStrip::scrollCycleWindows(bool leading) {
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

void CornerStrip::selectCycleWindowsCollectionView(std::optional<std::size_t> index) {
  if (!strip_) return;
  const std::optional<std::size_t> shown = index ? index : cycleWindowsSelection();
  strip_->grid().setSelectedIndex(shown ? std::optional<int>(static_cast<int>(*shown)) : std::nullopt);
  if (!shown) return;
  const bool leftHeld = (platform::events().pressedMouseButtons() & kHCLeftButton) != 0;
  if (leftHeld && stripLeftPressedHere())
    if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*shown))) v->magnifyImage(true);
}

void CornerStrip::magnifyCycleWindowsSelection(bool magnify) {
  const auto selected = cycleWindowsSelection();
  if (!strip_ || !selected) return;
  if (magnify) scrollCycleWindowsCollectionView(*selected, false, 0, false);
  if (ui::ThumbnailItemView* v = strip_->grid().item(static_cast<int>(*selected))) v->magnifyImage(magnify);
}

void CornerStrip::scrollCycleWindowsCollectionView(std::optional<std::size_t> index, bool center, int nextIndex,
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
    const double L = 0.9 * std::max(visit_.screen.size.width, visit_.screen.size.height);
    const double travel = std::clamp(offset, 0.0, strip_->maxScrollOffset()) - strip_->scrollOffset();
    duration = stripMoveDuration(L, std::fabs(travel));
  }
  animateCycleWindowsScroll(offset, duration);
  model_.cycleWindowsDate = platform::runtime().wallClock();
}

void CornerStrip::animateCycleWindowsScroll(double offset, double duration) {
  animations_.stop(StripAnimations::kScroll);
  const double from = strip_->scrollOffset(), to = std::clamp(offset, 0.0, strip_->maxScrollOffset());
  if (duration <= 0 || from == to) {
    strip_->setScrollOffset(to);
    return;
  }
  animations_.run(StripAnimations::kScroll, duration, 0, MyMethod::AnimationCurve::EaseInOut,
                  [this, from, to](double k) { strip_->setScrollOffset(from + (to - from) * k); });
}

void CornerStrip::updateCycleWindowsActiveStatus(bool showSelection, bool animate) {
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

// ---------------------------------------------------------------- the wheel

void CornerStrip::cycleWindowsScrollWheel(const Event& event) {
  if (cycleItems_.empty()) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  const MyMethod::ScrollStepSettings settings = host_.cornerScrollSettings(precise);
  const auto deltas = MyMethod::scrollStepDeltas(scrollStepEventOf(event), settings);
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
  switch (visit_.action) {
    case kActionSwitchSpace:
      switches = prefs_.FlagHotCornerSpaceChangeCycleWindowSwitchWindowByScrolling();
      visit_.spaceChangeRightDownAt = -1.0;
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
    if (visit_.action == kActionKeptCycleWindows && view.mouseOnCorner() && !view.isSpaceChange()) {
      if (right) {
        offCornerRightDown_ = true;
        view.setIsRightMouseDown(true);
      }
      view.setShouldClose(false);
    } else if (visit_.action == kActionKeptCycleWindows) {
      offCornerRightDown_ = false;
    } else if (visit_.action == kActionCycleWindows) {
      if (right) {
        visit_.rightDown = true;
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
