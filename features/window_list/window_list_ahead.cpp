// window_list_ahead.cpp: the closed list drawn ahead for its next opening: after the close and
// after each change of what it would show, once things are quiet, the list the last opening's
// sender would open is laid out on the hidden panel and drawn, and that opening shows the picture
// when nothing in it has changed.
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/window_list_controller.h"
#include "platform/runtime.h"

namespace window_list {

namespace {

// A burst of changes (windows appearing by the hundred, a switch and its focus changes) is drawn
// once, this long after its last change; a hot key within it finds the opening drawing as ever.
constexpr double kDrawAheadQuiet = 0.2;

}  // namespace

void WindowListController::windowListMayShowChange() {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive] {
    if (!alive.expired()) listMayShowChange();
  });
}

void WindowListController::listMayShowChange() {
  aheadChangedAt_ = platform::runtime().uptime();
  if (std::exchange(aheadWaiting_, true)) return;
  drawListAheadOnceQuiet(kDrawAheadQuiet);
}

void WindowListController::drawListAheadOnceQuiet(double delay) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive] {
    if (alive.expired()) return;
    const double quiet = platform::runtime().uptime() - aheadChangedAt_;
    if (quiet < kDrawAheadQuiet) {
      drawListAheadOnceQuiet(kDrawAheadQuiet - quiet);
      return;
    }
    // Another overlay of ours moves the focus again as it closes: the list is drawn once after
    // that, not also while it is open (a grid over a hundred windows gathers them all again).
    if (model_.runningHotKeyCycleWindows.load() || model_.runningWindowOperationAssist.load()) {
      drawListAheadOnceQuiet(kDrawAheadQuiet);
      return;
    }
    aheadWaiting_ = false;
    drawListAhead();
  });
}

void WindowListController::drawListAhead() {
  // An opening draws its own list (and asks again at its close), as does one a switch still runs.
  if (!aheadSender_ || model_.runningOpenWindowList.load() || model_.changingWindow.load() || listTimer_) return;
  for (const auto* timer : {&preWindowChangeTimer_, &windowChangeTimer_})
    if (*timer && (*timer)->isValid()) return;
  const core::OwnWindow* list = panels_->listPanel();
  const core::OwnWindow* previous = panels_->previousWindowPanel();
  if (!list || list->isVisible() || (previous && previous->isVisible()) || !panels_->canShow()) return;
  // What the last opening left for the next stays as it was.
  const ListConditions selection = selection_;
  const FilterBar filterBar = filterBar_;
  const std::int32_t senderName = model_.wlSenderName.load(), altType = altType_;
  const double openedAt = windowListDate_;
  const bool musicControls = controls_.iTunesEnableControllerFlag;
  const auto [code, alternative] = *aheadSender_;
  windowListDate_ = platform::runtime().wallClock();
  altType_ = alternative;
  model_.wlSenderName = code;
  model_.runningOpenWindowList = true;
  panels_->initializeWindowListScreen();
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  if (model_.isValidNowSpace(&spaces, panels_->listScreenID())) {
    gatherOpening(code, false, true);
    panels_->drawListAhead({records_, placement_, code, rowShowMask_, &openingConditions_,
                            separators_ ? &*separators_ : nullptr, &listModel_, openingFirstResponder(code)});
  }
  model_.runningOpenWindowList = false;
  model_.wlSenderName = senderName;
  altType_ = altType;
  windowListDate_ = openedAt;
  controls_.iTunesEnableControllerFlag = musicControls;
  selection_ = selection;
  filterBar_ = filterBar;
  listModel_ = ListModel{};
  records_.clear();
  placement_ = PlacementResult{};
  favoriteRecord_.reset();
}

}  // namespace window_list
