// hot_corner_area_input.cpp: the fired corner's area input: the left and right presses and
// releases and the wheel, routed to the action of the corner's kind (the strip, the previous-window
// tooltip, the space switch), and the switch-space corner's right press that waits for settled spaces.
#include "features/hot_corners/hot_corner_controller.h"

#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::Point;
using platform::Rect;

// The switch-space corner's right press looks for settled spaces this often, for about a minute.
constexpr double kSpaceChangeHoldInterval = 0.2;
constexpr int kSpaceChangeHoldFirings = 300;
constexpr double kSettlingWindow = 0.5;
constexpr double kSettlingStepBack = 0.2;
constexpr double kNextStateReset = 0.25;

}  // namespace

// ---------------------------------------------------------------- the background panel's input

void HotCornerController::moveMouseToScreenCentre() {
  const Rect flipped = MyMethod::convertRectFlipped(visit_.screen);
  model_.executeMouseMove(Point{std::round(visit_.screen.origin.x + visit_.screen.size.width / 2),
                                std::round(flipped.origin.y + flipped.size.height / 2)});
}

void HotCornerController::clickThrough() {
  // What lies under the corner has had the press already: the area holds no window to take it.
  closeBackgroundPanel();
}

void HotCornerController::mouseDownInMyView(const Event& event) {
  if (backgroundVisible() && visit_.action == kActionWindowList) {
    windowListLeftMouseDown(event);
    return;
  }
  if (backgroundVisible() && visit_.action == kActionCycleWindows) {
    if (visit_.running && cornerStrip_.stripVisible()) {
      visit_.leftDown = true;
      if (visit_.rightDown) {
        visit_.rightDown = false;
        cornerStrip_.widgets()->view().setShouldClose(false);
        cornerStrip_.updateCycleWindowsActiveStatus(false, true);
      }
      cornerStrip_.magnifyCycleWindowsSelection(true);
    } else if (event.windowNumber == background_->windowNumber()) {
      clickThrough();
    }
    return;
  }
  if (!backgroundVisible() || visit_.action != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) return;
    if (cornerStrip_.stripVisible() && !cornerStrip_.fadingOut()) {
      // The press takes the strip's selection on its release.
      visit_.leftDown = true;
      if (visit_.running) cornerStrip_.magnifyCycleWindowsSelection(true);
      return;
    }
    if (cornerStrip_.stripVisible()) cornerStrip_.closeCycleWindowsPanel();
  }
  if (visit_.screen.size.width > 0 && visit_.screen.size.height > 0 &&
      prefs_.FlagHotCornerSpaceChangeMouseCursorMove()) {
    moveMouseToScreenCentre();
    if (backgroundVisible()) closeBackgroundPanel();
    return;
  }
  if (event.windowNumber != background_->windowNumber()) return;
  bool hidden = false;
  for (auto& p : spaceIndexPanels_) {
    if (p->isVisible() && p->panel().alphaValue() != 0) {
      p->panel().setAlphaValue(0);
      hidden = true;
    }
  }
  if (cornerStrip_.stripVisible()) {
    cornerStrip_.closeCycleWindowsPanel();
    isSpaceChangeHolding_ = false;
  } else if (hidden) {
    isSpaceChangeHolding_ = false;
  } else {
    clickThrough();
  }
}

void HotCornerController::mouseUpInMyView(const Event& event) {
  if (!backgroundVisible() || visit_.action == kActionNone || visit_.action == kActionKeptCycleWindows) return;
  if ((visit_.action == kActionCycleWindows || visit_.action == kActionSwitchSpace) && visit_.leftDown) {
    const bool spaces = visit_.action == kActionSwitchSpace;
    // A click on the strip's corner takes its selection (the focused window needs no switch).
    bool success = false;
    const auto selected = cornerStrip_.cycleWindowsSelection();
    if (visit_.running && cornerStrip_.stripVisible() && selected) {
      const bool needed = cornerStrip_.focusedWindowTemporary() || !cornerStrip_.selectionIsFocusedWindow();
      success = needed ? cornerStrip_.executeCycleWindows(true, false) : true;
    }
    if (!cornerStrip_.hotCornerCycleWindowsFlag() && !cornerStrip_.stripVisible()) {
      if (spaces) setBadgesAlpha(1.0);
      visit_.leftDown = false;
      return;
    }
    if (success && prefs_.FlagHotCornerCycleWindowMouseCursorAutoMove()) {
      cornerStrip_.stopRunning();
      visit_.running = false;
      cornerStrip_.moveMouseOntoCycleWindow();
      if (cornerStrip_.stripVisible()) cornerStrip_.closeCycleWindowsWithFadeOut();
      if (backgroundVisible()) closeBackgroundPanel();
    } else {
      if (spaces) {
        cornerStrip_.payCycleWindowsCallback();
        setBadgesAlpha(1.0);
      }
      if (cornerStrip_.stripVisible()) {
        if (cornerStrip_.cycleWindowsSelection()) cornerStrip_.closeCycleWindowsWithFadeOut();
        else cornerStrip_.closeCycleWindowsPanel();
      }
      if (!spaces) cornerStrip_.payCycleWindowsCallback();
    }
    visit_.leftDown = false;
    return;
  }
  if (visit_.action == kActionWindowList) windowListLeftMouseUp();
  if (backgroundVisible() && event.windowNumber == background_->windowNumber() &&
      !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
}

void HotCornerController::rightMouseDownInMyView(const Event& event) {
  if (backgroundVisible() && visit_.action == kActionWindowList) {
    windowListRightMouseDown();
    return;
  }
  if (backgroundVisible() && visit_.action == kActionCycleWindows) {
    if (visit_.leftDown) {
      if (visit_.running && cornerStrip_.stripVisible()) cornerStrip_.magnifyCycleWindowsSelection(false);
      if (cornerStrip_.stripVisible()) cornerStrip_.widgets()->view().setIsRightMouseDown(true);
      visit_.leftDown = false;
    } else if (!cornerStrip_.stripVisible()) {
      // The strip closed by a click comes back for the right button.
      cornerStrip_.showCycleWindows(false, kHCRightButton);
      visit_.push.counting = false;
      visit_.push.delta = 0;
      visit_.push.lastAt = event.timestamp > 0 ? event.timestamp : platform::runtime().uptime();
      if (visit_.action == kActionKeptCycleWindows && cornerStrip_.stripVisible())
        cornerStrip_.subHotCornerMouseGesture2();
      visit_.rightDown = false;
    } else {
      const auto selected = cornerStrip_.cycleWindowsSelection();
      if (!selected || cornerStrip_.selectionIsFocusedWindow()) cornerStrip_.widgets()->view().setShouldClose(true);
      else cornerStrip_.updateCycleWindowsActiveStatus(true, true);
      cornerStrip_.widgets()->view().setIsRightMouseDown(true);
      visit_.rightDown = true;
    }
    return;
  }
  if (!backgroundVisible() || visit_.action != kActionSwitchSpace) return;
  if (visit_.leftDown) {
    if (visit_.running && cornerStrip_.stripVisible()) cornerStrip_.magnifyCycleWindowsSelection(false);
    visit_.leftDown = false;
  }
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  if (holding == 2) {
    // The right button opens the strip at once; a quick click again on the open strip leaves the
    // held mode it latched.
    const bool reload = cornerStrip_.cycleWindowsShouldReload();
    if (reload) {
      cornerStrip_.preShowCycleWindows(0);
    } else if (isSpaceChangeHolding_ && cornerStrip_.stripVisible()) {
      isSpaceChangeHolding_ = false;
      visit_.spaceChangeRightDownAt = -1.0;
      return;
    }
    cornerStrip_.showCycleWindows(reload, kHCRightButton);
    visit_.push.counting = false;
    visit_.push.delta = 0;
    visit_.push.lastAt = event.timestamp;
    setBadgesAlpha(0.0);
    visit_.spaceChangeRightDownAt = event.timestamp;
    return;
  }
  if (holding == 1) {
    if (spaceIndexPanels_.empty()) {
      showSpaceIndex(1.0, kHCRightButton);
    } else {
      // A right press while the held mode is latched and shown ends it, starting no new hold.
      bool latched = isSpaceChangeHolding_;
      for (auto& p : spaceIndexPanels_) {
        if (auto* view = spaceIndexViewOf(p->panel())) {
          latched = latched && view->showBorder();
          view->setShowBorder(true);
        }
      }
      setBadgesAlpha(1.0);
      if (latched) {
        isSpaceChangeHolding_ = false;
        visit_.spaceChangeRightDownAt = -1.0;
        return;
      }
    }
    visit_.spaceChangeRightDownAt = event.timestamp;
  } else if (holding != 2) {
    if (spaceIndexPanels_.empty()) {
      showSpaceIndex(1.0, kHCRightButton);
    } else {
      HCOwnPanel* firstVisible = nullptr;
      for (auto& p : spaceIndexPanels_)
        if (!firstVisible && p->isVisible()) firstVisible = p.get();
      if (firstVisible && firstVisible->panel().alphaValue() >= 1.0) visit_.rightDown = true;
      else setBadgesAlpha(1.0);
    }
  }
}

void HotCornerController::rightMouseUpInMyView(const Event& event) {
  if (!backgroundVisible() || visit_.action == kActionNone || visit_.action == kActionKeptCycleWindows) return;
  if (event.windowNumber == background_->windowNumber() && !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
  if (backgroundVisible() && visit_.action == kActionWindowList) {
    windowListRightMouseUp();
    return;
  }
  if (backgroundVisible() && visit_.action == kActionCycleWindows) {
    if (visit_.rightDown) {
      if (cornerStrip_.stripVisible() && cornerStrip_.widgets()->view().shouldClose())
        cornerStrip_.closeCycleWindowsPanel();
      else if (visit_.running && cornerStrip_.stripVisible()) cornerStrip_.executeCycleWindows(false, false);
    }
    if (cornerStrip_.stripVisible()) cornerStrip_.widgets()->view().setIsRightMouseDown(false);
    visit_.rightDown = false;
    return;
  }
  if (!backgroundVisible() || visit_.action != kActionSwitchSpace) return;
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  const bool click = visit_.spaceChangeRightDownAt >= 0 && event.timestamp - visit_.spaceChangeRightDownAt <
                                                               prefs_.HotCornerSpaceChangeHoldingClickInterval();
  if (holding == 1) {
    if (click) {
      isSpaceChangeHolding_ = true;
    } else {
      for (auto& p : spaceIndexPanels_)
        if (auto* view = spaceIndexViewOf(p->panel())) view->setShowBorder(false);
      isSpaceChangeHolding_ = false;
    }
  } else if (holding == 2) {
    // A click leaves the strip open; a long press closes it on the release.
    if (click) {
      isSpaceChangeHolding_ = true;
    } else {
      cornerStrip_.payCycleWindowsCallback();
      setBadgesAlpha(1.0);
      if (cornerStrip_.stripVisible()) cornerStrip_.closeCycleWindowsPanel();
      isSpaceChangeHolding_ = false;
    }
  } else if (visit_.rightDown) {
    setBadgesAlpha(0.0);
    visit_.rightDown = false;
  }
}

void HotCornerController::hotCornerEventTapRightMouseDown(const Event& event) {
  eventTapRightMouseDown_ = true;
  if (visit_.action != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() != 2) {
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseDownInMyView(forwarded);
    return;
  }
  // The strip opens once the display's spaces have settled; what the user does meanwhile waits.
  stopSpaceChangeHold();
  spaceChangeHold_ = SpaceChangeHold{};
  visit_.spaceChangeRightDownAt = event.timestamp;
  platform::TimerOptions o;
  o.interval = kSpaceChangeHoldInterval;
  o.repeats = true;
  o.tolerance = kSpaceChangeHoldInterval / 10;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<bool> alive = alive_;
  spaceChangeRightMouseDownTimer_ = platform::runtime().scheduleTimer(o, [this, alive](platform::Timer&) {
    if (const auto live = alive.lock(); live && *live) timerSpaceChangeRightMouseDown();
  });
}

void HotCornerController::stopSpaceChangeHold() {
  if (spaceChangeRightMouseDownTimer_) spaceChangeRightMouseDownTimer_->invalidate();
  spaceChangeRightMouseDownTimer_.reset();
}

void HotCornerController::timerSpaceChangeRightMouseDown() {
  if (!visit_.running || visit_.action != kActionSwitchSpace || !backgroundVisible()) {
    stopSpaceChangeHold();
    return;
  }
  if (!visit_.displayID || !model_.isValidNowSpace(nullptr, static_cast<std::int32_t>(*visit_.displayID))) {
    if (++spaceChangeHold_.count >= kSpaceChangeHoldFirings) {
      qCInfo(lcHotCorners) << "the corner's spaces never settled; the strip stays closed";
      const bool left = spaceChangeHold_.mouseGesture;
      stopSpaceChangeHold();
      // A pointer that left meanwhile ends the visit now.
      if (left) hotCornerMouseGesture(nullptr);
    }
    return;
  }
  const SpaceChangeHold hold = std::move(spaceChangeHold_);
  spaceChangeHold_ = SpaceChangeHold{};
  stopSpaceChangeHold();
  const bool reload = cornerStrip_.cycleWindowsShouldReload();
  if (reload) cornerStrip_.preShowCycleWindows(0);
  cornerStrip_.showCycleWindows(reload, -1);
  setBadgesAlpha(0.0);
  visit_.push.counting = false;
  visit_.push.delta = 0;
  visit_.push.lastAt = platform::runtime().uptime();
  replaySpaceChangeHold(hold);
}

void HotCornerController::hotCornerEventTapRightMouseUp(const Event& event) {
  if (visit_.running && backgroundVisible() && visit_.action == kActionSwitchSpace &&
      prefs_.TagHotCornerSpaceChangeHolding() == 2 && spaceChangeRightMouseDownTimer_) {
    // Still deciding: the release is kept for the strip, or, off the corner, ends the use there.
    if (spaceChangeHold_.mouseGesture) return;
    if (cornerContains(background_->frame(), event.screenLocation)) spaceChangeHold_.events.push_back(event);
    else spaceChangeHold_.mouseGesture = true;
    return;
  }
  if (visit_.running && backgroundVisible() && visit_.action == kActionSwitchSpace) {
    if (!cornerContains(background_->frame(), event.screenLocation)) hotCornerMouseGesture(nullptr);
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseUpInMyView(forwarded);
  }
  eventTapRightMouseDown_ = false;
}

void HotCornerController::scrollWheelInMyView(const Event& event) {
  if (visit_.action == kActionCycleWindows) {
    if (backgroundVisible()) cornerStrip_.cycleWindowsScrollWheel(event);
    return;
  }
  if (!backgroundVisible() || (visit_.action != kActionSwitchSpace && visit_.action != kActionWindowList)) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  if (precise && event.windowNumber == background_->windowNumber()) {
    spaceChangeEventPhase_ = event.phase;
    spaceChangeEventMomentumPhase_ = event.momentumPhase;
  }
  if (visit_.action == kActionSwitchSpace && prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) {
      // Kept for the strip the press opens; a fling's later momentum is not.
      if ((event.momentumPhase == platform::kEventPhaseNone || event.momentumPhase == platform::kEventPhaseBegan) &&
          !spaceChangeHold_.mouseGesture)
        spaceChangeHold_.events.push_back(event);
      return;
    }
    if (cornerStrip_.stripVisible()) {
      if (!cornerStrip_.fadingOut()) {
        cornerStrip_.cycleWindowsScrollWheel(event);
        return;
      }
      // A fading strip goes at once and the wheel switches spaces again.
      cornerStrip_.closeCycleWindowsPanel();
    }
  }
  if (visit_.action == kActionWindowList) forgetClosedCornerList();
  if (visit_.action == kActionWindowList && hotCornerSubType_ == 1) {
    // The list the corner opened takes the wheel, by sections while the right button is held.
    window_list::CornerListAccess* list = windowList();
    const core::OwnWindow* panel = list ? list->windowListPanel() : nullptr;
    if (panel && panel->isVisible() &&
        list->windowListScrollWheelFromHotCorner(event,
                                                 (platform::events().pressedMouseButtons() & kHCRightButton) != 0))
      visit_.rightDown = false;
    return;
  }
  const MyMethod::ScrollStepSettings settings = cornerScrollSettings(precise);
  const auto deltas = MyMethod::scrollStepDeltas(scrollStepEventOf(event), settings);
  if (!deltas) return;
  if (visit_.action == kActionWindowList) {
    // After a switch a scroll is taken only once a space switch of it is over and the corner's
    // panel is where it belongs.
    if (hotCornerSubType_ == 1) return;
    if (hotCornerSubType_ == 2) {
      const std::int32_t code = model_.changingWindowSpaces.load();
      if (model_.changingWindow.load() && (code == 3 || code == 4) && handOverTimer_) return;
      if (precise) {
        Rect shown;
        platform::windowServer().getScreenRectForWindow(background_->windowNumber(), shown);
        if (!platform::rectIsEmpty(shown) && std::fabs(shown.origin.x - background_->frame().origin.x) >= 1) return;
      }
    }
    const auto step = MyMethod::scrollStepAccumulate(cornerScroll_, *deltas, event.timestamp, settings,
                                                     model_.mouseDownUpTimestamp.load());
    if (step) windowListScrollStep(event, step->delta);
    return;
  }

  const double t = event.timestamp;
  const double mouseDownUp = model_.mouseDownUpTimestamp.load();
  // Holding the right button (or the latched held mode) makes each step a jump.
  const bool jump = prefs_.TagHotCornerSpaceChangeHolding() == 1 &&
                    (isSpaceChangeHolding_ || (platform::events().pressedMouseButtons() & kHCRightButton) != 0);
  bool usable = !runningSpaceChange_;
  // A trackpad keeps sending after a step: what comes soon after the last switch waits, unless it flicks.
  if (usable && precise && t - beforeSpaceChangeTimestamp_ < kSettlingWindow) {
    beforeSpaceChangeTimestamp_ -= kSettlingStepBack;
    usable = deltas->flick;
  }
  if (spaceStep_.spaceChangeNextState != 0 &&
      (t - cornerScroll_.beforeTimestamp > kNextStateReset || mouseDownUp > cornerScroll_.beforeTimestamp))
    spaceStep_.spaceChangeNextState = 0;
  if (!usable) {
    cornerScroll_.beforeTimestamp = t;
    return;
  }
  const auto step = MyMethod::scrollStepAccumulate(cornerScroll_, *deltas, t, settings, mouseDownUp);
  if (!step) return;
  const std::int64_t next = spaceStep_.spaceChangeNextState;
  if (next != 0 && ((step->delta < 0 && next < 0) || (step->delta >= 0 && next > 0)))
    spaceStep_.spaceChangeNextState = 0;
  spaceChange(step->delta < 0, jump);
  if (runningSpaceChange_) beforeSpaceChangeTimestamp_ = t;
  if (jump) visit_.spaceChangeRightDownAt = -1.0;
  visit_.rightDown = false;
}

MyMethod::ScrollStepSettings HotCornerController::cornerScrollSettings(bool precise) const {
  MyMethod::ScrollStepSettings settings;
  settings.horizontalMode = precise ? prefs_.TagHorizontalPreciseScroll() : prefs_.TagHorizontalScroll();
  settings.threshold = precise ? prefs_.PreciseScrollThresholdValue() : prefs_.ScrollThresholdValue();
  settings.invert = precise ? prefs_.FlagPreciseScrollInvert() : prefs_.FlagScrollInvert();
  settings.horizontalInvert =
      precise ? prefs_.FlagHorizontalPreciseScrollInvert() : prefs_.FlagHorizontalScrollInvert();
  return settings;
}

}  // namespace hot_corners
