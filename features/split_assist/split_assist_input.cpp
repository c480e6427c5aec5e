// split_assist_input.cpp: the open split assist's input: the selection and its preview, the
// event monitors, the keys, the wheel and the pointer over the list.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>

#include <QString>

#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace split_assist {

namespace {

constexpr std::uint16_t kAssistKeyEscape = 53, kAssistKeyLeft = 123, kAssistKeyRight = 124, kAssistKeyDown = 125,
                        kAssistKeyUp = 126, kAssistKeyReturn = 36, kAssistKeyEnter = 76, kAssistKeyTab = 48,
                        kAssistKeySpace = 49, kAssistKeyHome = 115, kAssistKeyEnd = 119, kAssistKeyGrave = 50,
                        kAssistKeySection = 10, kAssistKeyOne = 18, kAssistKeyPageUp = 116, kAssistKeyPageDown = 121,
                        kAssistKeyH = 4, kAssistKeyW = 13, kAssistKeyT = 17;

}  // namespace

// ---------------------------------------------------------------- the selection and its preview

void WindowOperationAssistController::selectWindowOperationAssistCandidate(std::int64_t index, int step, bool center) {
  if (!panels_ || arrangedCandidates_.empty()) return;
  candidateSelection_ = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(arrangedCandidates_.size()) - 1);
  const Rect& screen = panelView_.assistScreenInvertRect;
  panels_->listView().setSelectionAnimated(static_cast<int>(candidateSelection_), center, step,
                                           std::max(screen.size.width, screen.size.height));
  if (windowOperationAssistLeftMouseDownFlag_) magnifyWindowOperationAssist(true);
  updateWindowOperationAssistPanelOrigins();
  windowOperationAssistDate_ = platform::runtime().uptime();
  updateOppositeSidePreview();
  // Where the preview stands may depend on the window (moved only, in proportion, brought forward,
  // a window of fixed size): it follows once a quick run of steps has come to rest.
  if (!runningShowWindowOperationAssist_) moveWindowOperationAssistOppositeSideAfter(0.1);
}

void WindowOperationAssistController::moveWindowOperationAssistOppositeSideAfter(double delay) {
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t move = ++oppositeMoveGeneration_;
  platform::runtime().after(delay, [this, alive, move] {
    if (alive.expired() || move != oppositeMoveGeneration_ || !model_.runningWindowOperationAssist.load() || !panels_ ||
        !panels_->listPanel().isVisible() || platform::rectIsEmpty(selectedOppositeRect()))
      return;
    moveWindowOperationAssistOppositeSide(windowOperationAssistOppositeSideRect());
  });
}

void WindowOperationAssistController::updateOppositeSidePreview() {
  ++oppositeImageGeneration_;
  updateWindowOperationAssistOppositeSideLabel();
  WOAssistOppositeSidePanelView& preview = panels_->oppositeView();
  if (!previewImages_ || candidateSelection_ < 0 ||
      candidateSelection_ >= static_cast<std::int64_t>(arrangedCandidates_.size())) {
    preview.resetImage();
    return;
  }
  const AssistCandidateRecord& r = arrangedCandidates_[static_cast<std::size_t>(candidateSelection_)];
  preview.initializeImage(r.preview.isNull() ? r.image : r.preview,
                          previewTitles_ ? QString::fromStdString(r.title) : QString(), r.number, r.noImage);
}

// ---------------------------------------------------------------- input while open

bool WindowOperationAssistController::windowOperationAssistExemptEvent(const platform::Event& e, bool byLevel) const {
  if (e.windowNumber == 0) return false;
  if (warp_) {
    if (const core::OwnWindow* panel = warp_->warpMouseCursorPanel(); panel && panel->windowNumber() == e.windowNumber)
      return true;
  }
  if (!byLevel) return false;
  for (const ui::Panel* p : ui::Panel::orderedPanels())
    if (p->windowNumber() == e.windowNumber) return p->level() == 100;
  int level = 0;
  return platform::windowServer().getWindowLevel(static_cast<platform::WindowNumber>(e.windowNumber), level) ==
             platform::CGError::Success &&
         level == 100;
}

void WindowOperationAssistController::installWindowOperationAssistMonitors() {
  removeWindowOperationAssistMonitors();
  platform::Events& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  keyMonitor_ = events.addLocalMonitor(platform::eventMaskBit(platform::EventType::KeyDown),
                                       [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                         if (alive.expired()) return e;
                                         // Fading out: the key ends the assist and still goes on.
                                         if (!model_.runningWindowOperationAssist.load()) {
                                           closeWindowOperationAssist();
                                           return e;
                                         }
                                         if (windowOperationAssistExemptEvent(e, false)) return e;
                                         return windowOperationAssistKeyDown(e) ? std::nullopt
                                                                                : std::optional<platform::Event>(e);
                                       });
  const platform::EventMask presses = platform::eventMaskBit(platform::EventType::LeftMouseDown) |
                                      platform::eventMaskBit(platform::EventType::RightMouseDown) |
                                      platform::eventMaskBit(platform::EventType::OtherMouseDown);
  // A press in another application closes the assist; that application still gets it.
  globalMouseMonitor_ = events.addGlobalMonitor(presses, [this, alive](const platform::Event&) {
    if (!alive.expired()) closeWindowOperationAssist();
  });
  // A press in a window of ours that is not one of the assist's closes it too.
  localMouseMonitor_ =
      events.addLocalMonitor(presses, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !panels_) return e;
        // Fading out, the assist is closed already: whatever comes ends it at once.
        if (!model_.runningWindowOperationAssist.load()) {
          closeWindowOperationAssist();
          return std::nullopt;
        }
        if (windowOperationAssistExemptEvent(e, true)) return e;
        const std::uint32_t w = e.windowNumber;
        const bool list = w != 0 && w == panels_->listPanel().windowNumber();
        const bool icon = w != 0 && w == panels_->iconPanel().windowNumber();
        const bool toolbar = w != 0 && w == panels_->toolbarPanel().windowNumber();
        if (!list && !icon && !toolbar) {
          closeWindowOperationAssist();
          return e;
        }
        // After a snap the icon panel is no control: a press there ends the assist.
        if (icon && panelView_.windowSnapFlag) {
          closeWindowOperationAssist();
          return e;
        }
        if (e.type == platform::EventType::RightMouseDown) {
          // A right press lets go of an armed thumbnail, else offers the next target area (with
          // Shift the one before).
          if (windowOperationAssistLeftMouseDownFlag_) disarmWindowOperationAssist();
          else if (!panelView_.windowSnapFlag)
            changeWindowOperationAssistOppositeSide(std::nullopt,
                                                    (e.modifierFlags & platform::kModifierShift) ? -1 : 1);
        } else if (e.type == platform::EventType::LeftMouseDown && !list) {
          disarmWindowOperationAssist();
        }
        return e;
      });
  windowOperationAssistInitialModifierFlags_ =
      events.currentModifierFlags() &
      (platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand);
  if (preferences_.FlagWindowOperationAssistBringForward() || preferences_.FlagWindowOperationAssistMovement() ||
      preferences_.FlagWindowOperationAssistProportionally())
    flagsMonitor_ = events.addLocalMonitor(platform::eventMaskBit(platform::EventType::FlagsChanged),
                                           [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                             if (alive.expired() || !panels_) return e;
                                             if (!model_.runningWindowOperationAssist.load()) {
                                               closeWindowOperationAssist();
                                               return std::nullopt;
                                             }
                                             if (windowOperationAssistExemptEvent(e, false)) return e;
                                             if (panels_->listPanel().isVisible()) windowOperationAssistFlagsChanged();
                                             return e;
                                           });
  // After a snap the panels fade as the pointer goes away from them, and past a margin the assist
  // closes; the window being dragged keeps the pointer, so the moves come from the global monitor.
  if (panelView_.windowSnapFlag)
    pointerMonitor_ = events.addGlobalMonitor(platform::eventMaskBit(platform::EventType::MouseMoved) |
                                                  platform::eventMaskBit(platform::EventType::LeftMouseDragged) |
                                                  platform::eventMaskBit(platform::EventType::RightMouseDragged),
                                              [this, alive](const platform::Event& e) {
                                                if (alive.expired()) return;
                                                if (!model_.runningWindowOperationAssist.load())
                                                  return closeWindowOperationAssist();
                                                windowOperationAssistSnapPointerMoved(e.screenLocation);
                                              });
  // The displays changed under the assist: its geometry no longer holds.
  screensObserver_ = platform::screens().addScreensChangedObserver([this, alive] {
    if (!alive.expired() && model_.runningWindowOperationAssist.load()) closeWindowOperationAssist();
  });
  // The placed window went away: nothing is left to put windows beside. A candidate whose window
  // went leaves the list, so that Return never picks a window that is no more.
  const auto placed = static_cast<platform::WindowNumber>(std::max(0, windowOperationAssistWindowNumber_));
  watchTimer_ = platform::runtime().scheduleTimer(
      {0.25, true, 0.05, platform::RunLoopMode::Common}, [this, alive, placed](platform::Timer&) {
        if (alive.expired() || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_ ||
            runningShowWindowOperationAssist_)
          return;
        // A window can only have gone once the content watch told of a change among them.
        takeContentChanges();
        if (contentWatch_ && !windowsChangedSinceWatch_) return;
        windowsChangedSinceWatch_ = false;
        if (placed > 0 && platform::windowServer()
                              .windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, placed)
                              .empty()) {
          qCDebug(lcSplitAssist) << "the placed window" << placed << "went away";
          closeWindowOperationAssist();
          return;
        }
        dropGoneWindowOperationAssistCandidates();
      });
  // Over the list the wheel moves the selection; a strip that scrolls keeps the wheel for itself
  // unless Shift is held.
  scrollMonitor_ = events.addLocalMonitor(
      platform::eventMaskBit(platform::EventType::ScrollWheel),
      [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !panels_) return e;
        if (!model_.runningWindowOperationAssist.load()) {
          closeWindowOperationAssist();
          return std::nullopt;
        }
        if (windowOperationAssistExemptEvent(e, true)) return e;
        if (e.windowNumber == 0 || e.windowNumber != panels_->listPanel().windowNumber()) return e;
        const WOAssistPanelView& view = panels_->listView();
        const bool scrolls = !view.leadingEdgeRect().isEmpty() || !view.trailingEdgeRect().isEmpty();
        if (scrolls && !windowOperationAssistLeftMouseDownFlag_ && !(e.modifierFlags & platform::kModifierShift))
          return e;
        // Held for the selection, a list that scrolls by itself drops a momentum tail rather
        // than moving the selection on and on.
        if (scrolls && e.momentumPhase != platform::kEventPhaseNone && e.momentumPhase != platform::kEventPhaseBegan)
          return std::nullopt;
        windowOperationAssistScrollWheel(e);
        return std::nullopt;
      });
}

void WindowOperationAssistController::dropGoneWindowOperationAssistCandidates() {
  if (!panels_ || arrangedCandidates_.empty()) return;
  const std::vector<platform::WindowInfo> windows =
      platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0);
  if (windows.empty()) return;  // an unanswered list says nothing about any window
  std::set<std::int64_t> live;
  for (const platform::WindowInfo& w : windows) live.insert(static_cast<std::int64_t>(w.number));
  const std::int32_t own = model_.orvanPID.load();
  std::int64_t selection = candidateSelection_;
  bool gone = false;
  for (std::size_t i = arrangedCandidates_.size(); i-- > 0;) {
    const AssistCandidateRecord& c = arrangedCandidates_[i];
    if (c.number <= 0 || c.pid == own || live.count(c.number)) continue;
    qCDebug(lcSplitAssist) << "candidate window" << c.number << "went away";
    arrangedCandidates_.erase(arrangedCandidates_.begin() + static_cast<std::ptrdiff_t>(i));
    if (static_cast<std::int64_t>(i) < selection) --selection;
    gone = true;
  }
  if (!gone) return;
  if (arrangedCandidates_.empty()) return closeWindowOperationAssist();
  for (std::size_t i = 0; i < arrangedCandidates_.size(); ++i)
    arrangedCandidates_[i].indexPath = static_cast<std::int64_t>(i);
  disarmWindowOperationAssist();
  hoverIndex_ = -1;
  // The selection stays on the window it was on, or moves to the one that took the gone one's slot.
  candidateSelection_ =
      selection < 0 ? -1 : std::min<std::int64_t>(selection, static_cast<std::int64_t>(arrangedCandidates_.size()) - 1);
  panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
  panels_->listView().setSelection(static_cast<int>(candidateSelection_), false, 0);
  panels_->listView().update();
  updateWindowOperationAssistPanelOrigins();
  updateOppositeSidePreview();
  moveWindowOperationAssistOppositeSideAfter(0.1);
}

void WindowOperationAssistController::windowOperationAssistScrollWheel(const platform::Event& e) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  AssistScrollSettings settings;
  if (e.hasPreciseScrollingDeltas) {
    settings.horizontalMode = preferences_.TagHorizontalPreciseScroll();
    settings.threshold = preferences_.PreciseScrollThresholdValue();
    settings.conversionValue =
        preferences_.FlagPreciseScrollConversion() ? preferences_.PreciseScrollConversionValue() : 0;
    settings.invert = preferences_.FlagPreciseScrollInvert();
    settings.invertHorizontal = preferences_.FlagHorizontalPreciseScrollInvert();
  } else {
    settings.horizontalMode = preferences_.TagHorizontalScroll();
    settings.threshold = preferences_.ScrollThresholdValue();
    settings.conversionValue = preferences_.FlagScrollConversion() ? preferences_.ScrollConversionValue() : 0;
    settings.invert = preferences_.FlagScrollInvert();
    settings.invertHorizontal = preferences_.FlagHorizontalScrollInvert();
  }
  const std::int64_t before = candidateSelection_;
  const std::optional<std::int64_t> target = assistScrollWheelStep(
      scroll_, settings, AssistScrollEvent{e.scrollingDeltaX, e.scrollingDeltaY, e.momentumPhase, e.timestamp},
      model_.mouseDownUpTimestamp.load(), static_cast<std::int64_t>(arrangedCandidates_.size()), before);
  if (target) selectWindowOperationAssistCandidate(*target, before < 0 || *target < before ? -1 : 1);
}

void WindowOperationAssistController::removeWindowOperationAssistMonitors() {
  platform::Events& events = platform::events();
  scroll_ = AssistScrollState{};
  for (int* token :
       {&keyMonitor_, &localMouseMonitor_, &globalMouseMonitor_, &scrollMonitor_, &flagsMonitor_, &pointerMonitor_}) {
    if (*token) events.removeMonitor(*token);
    *token = 0;
  }
  if (screensObserver_) platform::screens().removeScreensChangedObserver(screensObserver_);
  screensObserver_ = 0;
  if (watchTimer_) watchTimer_->invalidate();
  watchTimer_.reset();
}

bool WindowOperationAssistController::windowOperationAssistTimersRunning() const {
  for (const auto* t : {&imageTimer_, &openingTimer_, &watchTimer_, &closeTimer_, &oppositeCloseTimer_,
                        &oppositeFadeTimer_, &otherFadeTimer_})
    if (*t && (*t)->isValid()) return true;
  return false;
}

bool WindowOperationAssistController::windowOperationAssistKeyDown(const platform::Event& e) {
  if (e.type != platform::EventType::KeyDown || !model_.runningWindowOperationAssist.load()) return false;
  const bool shift = (e.modifierFlags & platform::kModifierShift) != 0;
  switch (e.keyCode) {
    case kAssistKeyReturn:
    case kAssistKeyEnter: executeWindowOperationAssist(); return true;
    case kAssistKeyEscape: closeWindowOperationAssistWithFadeOut(false); return true;
    case kAssistKeySpace: changeWindowOperationAssistOppositeSide(std::nullopt, shift ? -1 : 1); return true;
    case kAssistKeyH: return changeWindowOperationAssistEdgeAlt(false);
    case kAssistKeyW: return changeWindowOperationAssistEdgeAlt(true);
    case kAssistKeyT: return toggleWindowOperationAssistToolbar();
    default: break;
  }
  // Navigation: a single step, a page or an end of the list.
  enum class Move { None, Forward, Back, PageForward, PageBack, First, Last };
  Move move = Move::None;
  switch (e.keyCode) {
    case kAssistKeyRight:
    case kAssistKeyDown: move = Move::Forward; break;
    case kAssistKeyTab: move = shift ? Move::Back : Move::Forward; break;
    case kAssistKeyLeft:
    case kAssistKeyUp:
    case kAssistKeyGrave:
    case kAssistKeySection:
    case kAssistKeyOne: move = Move::Back; break;
    case kAssistKeyPageDown: move = Move::PageForward; break;
    case kAssistKeyPageUp: move = Move::PageBack; break;
    case kAssistKeyHome: move = Move::First; break;
    case kAssistKeyEnd: move = Move::Last; break;
    default: return false;
  }
  const auto n = static_cast<std::int64_t>(arrangedCandidates_.size());
  if (n == 0 || executingWindowOperationAssist_) return true;
  const std::int64_t s = candidateSelection_;
  const bool none = s < 0 || s >= n;
  // After a snap with the pointer away from the panels nothing is selected, and the keys are left to
  // the window in front until the pointer comes back over the list or the toolbar.
  if (none && panelView_.windowSnapFlag && panels_) {
    Rect around = panels_->listPanel().frame();
    if (panels_->toolbarPanel().isVisible()) around = platform::rectUnion(around, panels_->toolbarPanel().frame());
    const Point at = platform::events().mouseLocation();
    if (at.x < around.minX() || at.x > around.maxX() || at.y < around.minY() || at.y > around.maxY()) return false;
  }
  std::int64_t target = s;
  if (move == Move::First || move == Move::Last) {
    target = move == Move::First ? 0 : n - 1;
  } else if (none) {
    target = 0;
  } else {
    const bool forward = move == Move::Forward || move == Move::PageForward;
    const bool atEnd = forward ? s == n - 1 : s == 0;
    if (atEnd) {
      // The list wraps round, but a held key stops at its end.
      if (e.isARepeat) return true;
      target = forward ? 0 : n - 1;
    } else if (move == Move::PageForward || move == Move::PageBack) {
      target = forward ? n - 1 : 0;
    } else {
      target = forward ? s + 1 : s - 1;
    }
  }
  if (target == s || target < 0 || target >= n) return true;
  selectWindowOperationAssistCandidate(target, none || target < s ? -1 : 1);
  return true;
}

// ---------------------------------------------------------------- the pointer over the list

void WindowOperationAssistController::magnifyWindowOperationAssist(bool on) {
  if (!panels_) return;
  panels_->listView().setMagnified(on ? static_cast<int>(candidateSelection_) : -1);
  panels_->oppositeView().setMagnified(on && previewMagnify_);
}

void WindowOperationAssistController::disarmWindowOperationAssist() {
  if (!windowOperationAssistLeftMouseDownFlag_) return;
  windowOperationAssistLeftMouseDownFlag_ = false;
  magnifyWindowOperationAssist(false);
}

void WindowOperationAssistController::hoverWindowOperationAssist(Point at, bool leftDrag) {
  const int item = panels_->listView().itemAt(QPointF(at.x, at.y));
  if (item < 0) {
    hoverIndex_ = -1;
    return;
  }
  // Still on the same thumbnail: nothing to do, except while dragging.
  if (hoverIndex_ == item && !leftDrag) return;
  if (item != candidateSelection_) selectWindowOperationAssistCandidate(item, 0, false);
  hoverIndex_ = item;
}

void WindowOperationAssistController::windowOperationAssistSnapPointerMoved(Point pointer) {
  if (!panels_ || !panels_->listPanel().isVisible() || !panelView_.windowSnapFlag) return;
  ui::Panel& toolbar = panels_->toolbarPanel();
  const Rect around = toolbar.isVisible() ? platform::rectUnion(panels_->listPanel().frame(), toolbar.frame())
                                          : panels_->listPanel().frame();
  const AssistItemMetrics m = assistItemMetrics();
  const std::optional<double> f = assistSnapFadeFactor(around, pointer, m.item, layoutType_);
  if (!f) return closeWindowOperationAssist();
  std::vector<ui::Panel*> shown = otherOppositeSidePanels();
  shown.push_back(&panels_->listPanel());
  shown.push_back(&panels_->oppositePanel());
  if (toolbar.isVisible()) shown.push_back(&toolbar);
  if (*f <= 0) {
    // Back over the panels: fully shown again, the selection left behind given back.
    if (!(openingTimer_ && openingTimer_->isValid()))
      for (ui::Panel* p : shown)
        if (p->alphaValue() < 1.0) p->setAlphaValue(1.0);
    const auto n = static_cast<std::int64_t>(arrangedCandidates_.size());
    if (outPanelSelection_ >= 0 && candidateSelection_ < 0 && outPanelSelection_ < n)
      selectWindowOperationAssistCandidate(outPanelSelection_, 0, false);
    outPanelSelection_ = -1;
    return;
  }
  // Away from the panels nothing is selected, so nothing would be placed.
  if (candidateSelection_ >= 0) {
    outPanelSelection_ = candidateSelection_;
    candidateSelection_ = -1;
    panels_->listView().setSelection(-1);
    panels_->oppositeView().resetImage();
  }
  hoverIndex_ = -1;
  if (openingTimer_) openingTimer_->invalidate();
  openingTimer_.reset();
  for (ui::Panel* p : shown) p->setAlphaValue(1.0 - *f);
}

void WindowOperationAssistController::windowOperationAssistListLeftMouseDown(Point at, bool onButton) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  if (onButton) {
    disarmWindowOperationAssist();
    return;
  }
  // The thumbnail under the press is the one that goes, also when no move selected it first.
  hoverWindowOperationAssist(at, false);
  windowOperationAssistLeftMouseDownFlag_ = true;
  windowOperationAssistLeftMouseDownLocation_ = at;
  magnifyWindowOperationAssist(true);
}

void WindowOperationAssistController::windowOperationAssistListLeftMouseUp() {
  if (!windowOperationAssistLeftMouseDownFlag_) return;
  disarmWindowOperationAssist();
  if (panels_ && model_.runningWindowOperationAssist.load()) executeWindowOperationAssist();
}

void WindowOperationAssistController::windowOperationAssistListMouseMoved(Point at, bool left, bool right) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  // A context menu open over the assist has the pointer; the list waits until it closes.
  if (model_.runningShowPopupContextMenu.load()) return;
  if (panelView_.windowSnapFlag && at.x >= 0 && at.y >= 0)
    windowOperationAssistSnapPointerMoved(platform::events().mouseLocation());
  if (right) {
    disarmWindowOperationAssist();
  } else if (left && windowOperationAssistLeftMouseDownFlag_) {
    const Point from = windowOperationAssistLeftMouseDownLocation_;
    // A hand's tremor keeps the press.
    if (std::fabs(at.x - from.x) < 5 && std::fabs(at.y - from.y) < 5) return;
    windowOperationAssistLeftMouseDownFlag_ = false;
    const QRectF frame =
        candidateSelection_ >= 0 ? panels_->listView().itemFrame(static_cast<int>(candidateSelection_)) : QRectF();
    if (frame.contains(QPointF(at.x, at.y))) {
      // Still on the pressed thumbnail: armed again, measured from here once well inside it.
      windowOperationAssistLeftMouseDownFlag_ = true;
      if (frame.adjusted(5, 5, -5, -5).contains(QPointF(at.x, at.y))) windowOperationAssistLeftMouseDownLocation_ = at;
    } else {
      magnifyWindowOperationAssist(false);
    }
  }
  hoverWindowOperationAssist(at, left);
}

void WindowOperationAssistController::pickWindowOperationAssistCandidate(int index) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_ || index < 0 ||
      index >= static_cast<int>(arrangedCandidates_.size()))
    return;
  if (index != candidateSelection_) selectWindowOperationAssistCandidate(index, 0);
  executeWindowOperationAssist();
}

}  // namespace split_assist
