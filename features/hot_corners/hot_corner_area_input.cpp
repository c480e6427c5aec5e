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
  const Rect flipped = MyMethod::convertRectFlipped(screenRect_);
  model_.executeMouseMove(Point{std::round(screenRect_.origin.x + screenRect_.size.width / 2),
                                std::round(flipped.origin.y + flipped.size.height / 2)});
}

void HotCornerController::clickThrough() {
  // What lies under the corner has had the press already: the area holds no window to take it.
  closeBackgroundPanel();
}

void HotCornerController::mouseDownInMyView(const Event& event) {
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListLeftMouseDown(event);
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (runningHotCorner_ && cornerStrip_.stripVisible()) {
      leftMouseDown_ = true;
      if (rightMouseDown_) {
        rightMouseDown_ = false;
        cornerStrip_.strip_->view().setShouldClose(false);
        cornerStrip_.updateCycleWindowsActiveStatus(false, true);
      }
      cornerStrip_.magnifyCycleWindowsSelection(true);
    } else if (event.windowNumber == background_->windowNumber()) {
      clickThrough();
    }
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) return;
    if (cornerStrip_.stripVisible() && !cornerStrip_.cycleWindowsCloseFadeOutFlag_) {
      // The press takes the strip's selection on its release.
      leftMouseDown_ = true;
      if (runningHotCorner_) cornerStrip_.magnifyCycleWindowsSelection(true);
      return;
    }
    if (cornerStrip_.stripVisible()) cornerStrip_.closeCycleWindowsPanel();
  }
  if (screenRect_.size.width > 0 && screenRect_.size.height > 0 && prefs_.FlagHotCornerSpaceChangeMouseCursorMove()) {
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
  if (!backgroundVisible() || hotCornerType_ == kActionNone || hotCornerType_ == kActionKeptCycleWindows) return;
  if ((hotCornerType_ == kActionCycleWindows || hotCornerType_ == kActionSwitchSpace) && leftMouseDown_) {
    const bool spaces = hotCornerType_ == kActionSwitchSpace;
    // A click on the strip's corner takes its selection (the focused window needs no switch).
    bool success = false;
    const auto selected = cornerStrip_.cycleWindowsSelection();
    if (runningHotCorner_ && cornerStrip_.stripVisible() && selected) {
      const bool needed = cornerStrip_.cycleWindowsFocusedWindowTempFlag_ ||
                          cornerStrip_.cycleWindowsFocusedWindowID_ == 0 ||
                          static_cast<std::uint32_t>(cornerStrip_.cycleItems_[*selected].number) !=
                              cornerStrip_.cycleWindowsFocusedWindowID_;
      success = needed ? cornerStrip_.executeCycleWindows(true, false) : true;
    }
    if (!cornerStrip_.hotCornerCycleWindowsFlag_ && !cornerStrip_.stripVisible()) {
      if (spaces) setBadgesAlpha(1.0);
      leftMouseDown_ = false;
      return;
    }
    if (success && prefs_.FlagHotCornerCycleWindowMouseCursorAutoMove()) {
      cornerStrip_.runningHotCornerCycleWindows_ = runningHotCorner_ = false;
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
    leftMouseDown_ = false;
    return;
  }
  if (hotCornerType_ == kActionWindowList) windowListLeftMouseUp();
  if (backgroundVisible() && event.windowNumber == background_->windowNumber() &&
      !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
}

void HotCornerController::rightMouseDownInMyView(const Event& event) {
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListRightMouseDown();
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (leftMouseDown_) {
      if (runningHotCorner_ && cornerStrip_.stripVisible()) cornerStrip_.magnifyCycleWindowsSelection(false);
      if (cornerStrip_.stripVisible()) cornerStrip_.strip_->view().setIsRightMouseDown(true);
      leftMouseDown_ = false;
    } else if (!cornerStrip_.stripVisible()) {
      // The strip closed by a click comes back for the right button.
      cornerStrip_.showCycleWindows(false, kHCRightButton);
      pressFlag_ = false;
      pressDelta_ = 0;
      beforePressTimestamp_ = event.timestamp > 0 ? event.timestamp : platform::runtime().uptime();
      if (hotCornerType_ == kActionKeptCycleWindows && cornerStrip_.stripVisible())
        cornerStrip_.subHotCornerMouseGesture2();
      rightMouseDown_ = false;
    } else {
      const auto selected = cornerStrip_.cycleWindowsSelection();
      if (!selected || (cornerStrip_.cycleWindowsFocusedWindowID_ != 0 &&
                        static_cast<std::uint32_t>(cornerStrip_.cycleItems_[*selected].number) ==
                            cornerStrip_.cycleWindowsFocusedWindowID_))
        cornerStrip_.strip_->view().setShouldClose(true);
      else cornerStrip_.updateCycleWindowsActiveStatus(true, true);
      cornerStrip_.strip_->view().setIsRightMouseDown(true);
      rightMouseDown_ = true;
    }
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  if (leftMouseDown_) {
    if (runningHotCorner_ && cornerStrip_.stripVisible()) cornerStrip_.magnifyCycleWindowsSelection(false);
    leftMouseDown_ = false;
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
      spaceChangeRightMouseDownTimestamp_ = -1.0;
      return;
    }
    cornerStrip_.showCycleWindows(reload, kHCRightButton);
    pressFlag_ = false;
    pressDelta_ = 0;
    beforePressTimestamp_ = event.timestamp;
    setBadgesAlpha(0.0);
    spaceChangeRightMouseDownTimestamp_ = event.timestamp;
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
        spaceChangeRightMouseDownTimestamp_ = -1.0;
        return;
      }
    }
    spaceChangeRightMouseDownTimestamp_ = event.timestamp;
  } else if (holding != 2) {
    if (spaceIndexPanels_.empty()) {
      showSpaceIndex(1.0, kHCRightButton);
    } else {
      HCOwnPanel* firstVisible = nullptr;
      for (auto& p : spaceIndexPanels_)
        if (!firstVisible && p->isVisible()) firstVisible = p.get();
      if (firstVisible && firstVisible->panel().alphaValue() >= 1.0) rightMouseDown_ = true;
      else setBadgesAlpha(1.0);
    }
  }
}

void HotCornerController::rightMouseUpInMyView(const Event& event) {
  if (!backgroundVisible() || hotCornerType_ == kActionNone || hotCornerType_ == kActionKeptCycleWindows) return;
  if (event.windowNumber == background_->windowNumber() && !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListRightMouseUp();
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (rightMouseDown_) {
      if (cornerStrip_.stripVisible() && cornerStrip_.strip_->view().shouldClose())
        cornerStrip_.closeCycleWindowsPanel();
      else if (runningHotCorner_ && cornerStrip_.stripVisible()) cornerStrip_.executeCycleWindows(false, false);
    }
    if (cornerStrip_.stripVisible()) cornerStrip_.strip_->view().setIsRightMouseDown(false);
    rightMouseDown_ = false;
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  const bool click = spaceChangeRightMouseDownTimestamp_ >= 0 && event.timestamp - spaceChangeRightMouseDownTimestamp_ <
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
  } else if (rightMouseDown_) {
    setBadgesAlpha(0.0);
    rightMouseDown_ = false;
  }
}

void HotCornerController::hotCornerEventTapRightMouseDown(const Event& event) {
  eventTapRightMouseDown_ = true;
  if (hotCornerType_ != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() != 2) {
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseDownInMyView(forwarded);
    return;
  }
  // The strip opens once the display's spaces have settled; what the user does meanwhile waits.
  stopSpaceChangeHold();
  spaceChangeHold_ = SpaceChangeHold{};
  spaceChangeRightMouseDownTimestamp_ = event.timestamp;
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
  if (!runningHotCorner_ || hotCornerType_ != kActionSwitchSpace || !backgroundVisible()) {
    stopSpaceChangeHold();
    return;
  }
  if (!screenDisplayID_ || !model_.isValidNowSpace(nullptr, static_cast<std::int32_t>(*screenDisplayID_))) {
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
  pressFlag_ = false;
  pressDelta_ = 0;
  beforePressTimestamp_ = platform::runtime().uptime();
  replaySpaceChangeHold(hold);
}

void HotCornerController::hotCornerEventTapRightMouseUp(const Event& event) {
  if (runningHotCorner_ && backgroundVisible() && hotCornerType_ == kActionSwitchSpace &&
      prefs_.TagHotCornerSpaceChangeHolding() == 2 && spaceChangeRightMouseDownTimer_) {
    // Still deciding: the release is kept for the strip, or, off the corner, ends the use there.
    if (spaceChangeHold_.mouseGesture) return;
    if (cornerContains(background_->frame(), event.screenLocation)) spaceChangeHold_.events.push_back(event);
    else spaceChangeHold_.mouseGesture = true;
    return;
  }
  if (runningHotCorner_ && backgroundVisible() && hotCornerType_ == kActionSwitchSpace) {
    if (!cornerContains(background_->frame(), event.screenLocation)) hotCornerMouseGesture(nullptr);
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseUpInMyView(forwarded);
  }
  eventTapRightMouseDown_ = false;
}

void HotCornerController::scrollWheelInMyView(const Event& event) {
  if (hotCornerType_ == kActionCycleWindows) {
    if (backgroundVisible()) cornerStrip_.cycleWindowsScrollWheel(event);
    return;
  }
  if (!backgroundVisible() || (hotCornerType_ != kActionSwitchSpace && hotCornerType_ != kActionWindowList)) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  if (precise && event.windowNumber == background_->windowNumber()) {
    spaceChangeEventPhase_ = event.phase;
    spaceChangeEventMomentumPhase_ = event.momentumPhase;
  }
  if (hotCornerType_ == kActionSwitchSpace && prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) {
      // Kept for the strip the press opens; a fling's later momentum is not.
      if ((event.momentumPhase == platform::kEventPhaseNone || event.momentumPhase == platform::kEventPhaseBegan) &&
          !spaceChangeHold_.mouseGesture)
        spaceChangeHold_.events.push_back(event);
      return;
    }
    if (cornerStrip_.stripVisible()) {
      if (!cornerStrip_.cycleWindowsCloseFadeOutFlag_) {
        cornerStrip_.cycleWindowsScrollWheel(event);
        return;
      }
      // A fading strip goes at once and the wheel switches spaces again.
      cornerStrip_.closeCycleWindowsPanel();
    }
  }
  if (hotCornerType_ == kActionWindowList) forgetClosedCornerList();
  if (hotCornerType_ == kActionWindowList && hotCornerSubType_ == 1) {
    // The list the corner opened takes the wheel, by sections while the right button is held.
    app::WindowListController* list = windowList();
    const core::OwnWindow* panel = list ? list->windowListPanel() : nullptr;
    if (panel && panel->isVisible() &&
        list->windowListScrollWheelFromHotCorner(event,
                                                 (platform::events().pressedMouseButtons() & kHCRightButton) != 0))
      rightMouseDown_ = false;
    return;
  }
  const MyMethod::ScrollStepSettings settings = scrollSettings(precise);
  const auto deltas = MyMethod::scrollStepDeltas(scrollStepEventOf(event), settings);
  if (!deltas) return;
  if (hotCornerType_ == kActionWindowList) {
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
  if (jump) spaceChangeRightMouseDownTimestamp_ = -1.0;
  rightMouseDown_ = false;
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

}  // namespace hot_corners
