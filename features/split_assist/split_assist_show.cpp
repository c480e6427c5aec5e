// split_assist_show.cpp: the open split assist's showing: the candidates waited for, the list's
// items and panels set up, the monitors installed, the panels ordered front and the opening fade;
// a placement arriving while the show is being built runs once it is done.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include <QString>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "features/window_operation/window_engine.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

std::vector<AssistListItem> WindowOperationAssistController::assistListItemsOf(
    const std::vector<AssistCandidateRecord>& candidates) {
  std::vector<AssistListItem> items;
  items.reserve(candidates.size());
  for (const AssistCandidateRecord& r : candidates)
    items.push_back(
        AssistListItem{r.image, QString::fromStdString(r.title), r.size, r.minimized || r.hidden || r.otherDisplay});
  return items;
}

core::OwnWindow* WindowOperationAssistController::windowOperationAssistPanel() const { return ownPanel_.get(); }

bool WindowOperationAssistController::windowOperationAssistPanelIsVisible() const {
  return panels_ && panels_->listPanel().isVisible() && !fadingOut_;
}

// ---------------------------------------------------------------- placements during the show

bool WindowOperationAssistController::deferWhileShowing(std::function<void()> work) {
  if (!runningShowWindowOperationAssist_) return false;
  deferredWhileShowing_.push_back(std::move(work));
  return true;
}

void WindowOperationAssistController::finishShowing() {
  runningShowWindowOperationAssist_ = false;
  if (deferredWhileShowing_.empty()) return;
  std::vector<std::function<void()>> work = std::move(deferredWhileShowing_);
  deferredWhileShowing_.clear();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, work] {
    if (alive.expired()) return;
    for (const auto& w : work) w();
  });
}

// ---------------------------------------------------------------- keys typed before the show

namespace {

// At most this long are keys held for an assist that has not shown (a show that cannot come must
// not keep the keyboard).
constexpr double kKeyHoldLimitSeconds = 2.0;
constexpr std::uint16_t kEscapeKeyCode = 53;
// How long the end of a hold waits for a hot key pressed under it to come up.
constexpr double kHotKeyReleaseWaitSeconds = 0.5;
// How often an open assist asks again for a keyboard another program holds.
constexpr double kKeyboardRetrySeconds = 0.1;

}  // namespace

bool WindowOperationAssistController::holdKeysUntilShown() {
  platform::Events& events = platform::events();
  // Another of our panels (or an assist still open) has the keys already.
  if (holdMonitor_ != 0 || events.keyboardGrabbed()) return false;
  // Not waited for: the window's move comes next. Refused, no key reaches the hold, and the show
  // asks again as it would have.
  events.grabKeyboardAhead();
  holdGrabbed_ = true;
  heldKeys_.clear();
  showCancelled_ = false;
  std::weak_ptr<int> alive = alive_;
  holdMonitor_ = events.addLocalMonitor(platform::eventMaskBit(platform::EventType::KeyDown),
                                        [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                          if (alive.expired()) return e;
                                          heldKeys_.push_back(e);
                                          return std::nullopt;
                                        });
  const std::uint64_t hold = ++holdGeneration_;
  platform::runtime().after(kKeyHoldLimitSeconds, [this, alive, hold] {
    if (!alive.expired() && hold == holdGeneration_ && holdMonitor_ != 0) releaseHeldKeys();
  });
  qCDebug(lcSplitAssist) << "keys held until the assist shows";
  return true;
}

void WindowOperationAssistController::endKeyHold(bool keep, const std::vector<platform::Event>& typed) {
  if (holdMonitor_ == 0) return;
  platform::Events& events = platform::events();
  events.removeMonitor(holdMonitor_);
  holdMonitor_ = 0;
  ++holdGeneration_;
  if (holdGrabbed_ && !keep && !keyboardGrabbed_) {
    events.ungrabKeyboardTyping(typed);
  } else {
    for (platform::Event e : typed) {
      events.post(e);
      e.type = platform::EventType::KeyUp;
      events.post(e);
    }
  }
  holdGrabbed_ = false;
}

void WindowOperationAssistController::releaseHeldKeys() {
  if (holdMonitor_ == 0) return;
  // The keys the server has sent meanwhile are taken in first: after the keyboard goes they would
  // reach no one.
  for (int turn = 0; turn < 2; ++turn) platform::runtime().runFor(0);
  // A hot key pressed meanwhile (under the hold, so heard through it) is let go first: its release
  // would otherwise reach the window alone, and the hot key would stay held for us.
  platform::HotKeys& hotKeys = platform::hotKeys();
  const auto hotKeyDown = [&hotKeys] {
    for (const std::string& id : hotKeys.allHotKeys())
      if (hotKeys.isPressed(id)) return true;
    return false;
  };
  const double until = platform::runtime().uptime() + kHotKeyReleaseWaitSeconds;
  while (holdMonitor_ != 0 && hotKeyDown() && platform::runtime().uptime() < until) platform::runtime().runFor(0.005);
  if (holdMonitor_ == 0) return;
  std::vector<platform::Event> held = std::move(heldKeys_);
  heldKeys_.clear();
  // Escape ended a show that would have come: it and the keys before it were the assist's, those
  // after it are typed once the assist is gone. Otherwise no assist came for any of them (Escape
  // too): they go to the window that has the keyboard now, as if typed there, before any typed later.
  auto from = held.begin();
  if (showCancelled_)
    from = std::next(
        std::find_if(held.begin(), held.end(), [](const platform::Event& e) { return e.keyCode == kEscapeKeyCode; }));
  const std::vector<platform::Event> typed(from, held.end());
  endKeyHold(false, typed);
  if (!typed.empty())
    qCDebug(lcSplitAssist) << typed.size() << "keys typed for an assist that did not show, handed back";
}

// ---------------------------------------------------------------- the show

bool WindowOperationAssistController::showWindowOperationAssist(bool placed, std::int32_t pid, std::int32_t windowID,
                                                                double date) {
  // One opening at a time: the wait below serves the main queue, where a second one could start.
  if (runningShowWindowOperationAssist_) return false;
  runningShowWindowOperationAssist_ = true;
  if (model_.runningWindowOperationAssist.load() || fadingOut_) closeWindowOperationAssist();
  if (platform::rectIsEmpty(panelView_.assistInvertRect) || platform::rectIsEmpty(panelView_.assistScreenInvertRect) ||
      platform::rectIsEmpty(panelView_.assistVisibleScreenInvertRect))
    edgeAreas_.clear();
  prepareWindowOperationAssist();
  // The keys the server has sent since the operation's key, taken in before anything shows.
  if (holdMonitor_ != 0) platform::runtime().runFor(0);
  // Escape typed since the operation's key keeps an assist that would show from showing; where none
  // would, it is a key like any other.
  const bool nothing = edgeAreas_.empty() || panelView_.assistEdge == 0 || (placed && arrangedCandidates_.empty());
  showCancelled_ = !nothing && std::any_of(heldKeys_.begin(), heldKeys_.end(),
                                           [](const platform::Event& e) { return e.keyCode == kEscapeKeyCode; });
  if (showCancelled_) qCDebug(lcSplitAssist) << "Escape typed before the assist showed: not shown";
  if (showCancelled_ || nothing) {
    releaseHeldKeys();
    qCDebug(lcSplitAssist) << "nothing to show:" << edgeAreas_.size() << "free areas," << arrangedCandidates_.size()
                           << "candidates";
    windowOperationAssistScreenResolution_.reset();
    arrangedCandidates_.clear();
    resetParameters();
    finishShowing();
    return false;
  }
  const bool open = openWindowOperationAssist(placed, pid, windowID, date);
  if (open) {
    // The keys typed before it showed are the assist's, in the order typed.
    std::vector<platform::Event> held = std::move(heldKeys_);
    heldKeys_.clear();
    endKeyHold(true);
    if (!held.empty()) qCDebug(lcSplitAssist) << held.size() << "keys typed before the assist showed, handed to it";
    for (const platform::Event& e : held) {
      if (!model_.runningWindowOperationAssist.load()) break;
      if (!windowOperationAssistExemptEvent(e, false)) windowOperationAssistKeyDown(e);
    }
  } else {
    releaseHeldKeys();
  }
  finishShowing();
  return open;
}

AssistItemMetrics WindowOperationAssistController::assistItemMetrics() const {
  AssistItemMetrics m;
  m.item = Size{gridMetrics_.itemSize.width(), gridMetrics_.itemSize.height()};
  m.image = Size{gridMetrics_.imageSize.width(), gridMetrics_.imageSize.height()};
  m.blank = gridMetrics_.imageBlank;
  m.textFieldHeight = gridMetrics_.showTitles ? gridMetrics_.textFieldHeight : 0;
  m.textFieldOffset = m.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(gridMetrics_.fontSize) : 0;
  m.horizontalMax = std::max(1u, gridMetrics_.horizontalMaxCount);
  m.verticalMax = std::max(1u, gridMetrics_.verticalMaxCount);
  m.maximum = gridMetrics_.maximumCount;
  return m;
}

bool WindowOperationAssistController::openWindowOperationAssist(bool placed, std::int32_t pid, std::int32_t windowID,
                                                                double date) {
  if (!panels_) {
    panels_ = std::make_unique<AssistPanels>();
    ownPanel_ = std::make_unique<AssistOwnPanel>(panels_->listPanel(), [this] { closeWindowOperationAssist(); });
    panels_->iconView().setActivated(
        [this](int edge) { rearrangeWindowOperationAssist(edge < 0 ? std::nullopt : std::optional<int>(edge)); });
    panels_->toolbarView().setChosen([this](int index) { changeWindowOperationAssistOppositeSide(index, 0); });
    panels_->toolbarView().setAltPushed([this](bool width) { return changeWindowOperationAssistEdgeAlt(width); });
    WOAssistPanelView::PointerHandlers pointer;
    pointer.leftDown = [this](QPointF at, bool onButton) {
      windowOperationAssistListLeftMouseDown(Point{at.x(), at.y()}, onButton);
    };
    pointer.leftUp = [this] { windowOperationAssistListLeftMouseUp(); };
    pointer.moved = [this](QPointF at, bool left, bool right) {
      windowOperationAssistListMouseMoved(Point{at.x(), at.y()}, left, right);
    };
    pointer.scrolled = [this] {
      // No thumbnail is taken again while the strip scrolls.
      windowOperationAssistDate_ = platform::runtime().uptime();
      updateWindowOperationAssistPanelOrigins();
    };
    pointer.scrollHeld = [this] { return panelTimer_ && panelTimer_->isValid(); };
    panels_->listView().setPointerHandlers(std::move(pointer));
  }
  // A preview still fading from the assist before is taken over.
  stopWindowOperationAssistOppositeSideFade();
  model_.runningWindowOperationAssist = true;
  windowOperationAssistLeftMouseDownFlag_ = false;
  hoverIndex_ = -1;
  outPanelSelection_ = -1;
  if (edgeSelection_ < 0) edgeSelection_ = 0;
  const int edge = panelView_.assistEdge;
  const int n = static_cast<int>(arrangedCandidates_.size());

  // The first candidate on the placed window's layer that stands on this display, shown.
  candidateSelection_ = 0;
  for (const AssistCandidateRecord& r : arrangedCandidates_) {
    if (r.layer == windowOperationAssistWindowLayer_ && !r.minimized && !r.hidden && !r.otherDisplay) {
      candidateSelection_ = r.indexPath;
      break;
    }
  }
  if (n == 0) candidateSelection_ = -1;
  const Point pointer = platform::events().mouseLocation();

  // The list's items.
  panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
  iconImage_ = pid > 0 ? platform::workspace().applicationIcon(pid) : QImage();
  layoutWindowOperationAssist(true, pointer);

  const Rect target = selectedOppositeRect();
  if (platform::rectIsEmpty(target)) {
    closeWindowOperationAssist();
    return false;
  }

  if (pid > 0 && windowID > 0) {
    windowOperationAssistWindowPid_ = pid;
    windowOperationAssistWindowNumber_ = windowID;
  }
  // The hot corners' and mouse operations' passing panels would stand over the assist and take its
  // clicks.
  if (engine_) engine_->windowOperationControllerPreShow();
  installWindowOperationAssistMonitors();
  // The open assist hears every key, also before the window manager focuses its panel, and from
  // before its list reaches the screen: a key pressed on seeing it is the assist's.
  keyboardGrabbed_ = platform::events().grabKeyboard();
  if (!keyboardGrabbed_) takeKeyboardOnceFree();
  for (ui::Panel* p :
       {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
    p->setAlphaValue(0);
  static_cast<ui::MyPanel&>(panels_->listPanel()).setDidBecomeKeyFlag(false);
  panels_->listPanel().makeKeyAndOrderFront();
  if (!platform::rectIsEmpty(frames_.toolbar)) panels_->toolbarPanel().orderFront();
  if (!platform::rectIsEmpty(frames_.icon)) panels_->iconPanel().orderFront();
  AssistPanels::place(panels_->oppositePanel(), panels_->oppositeView(), MyMethod::convertRectFlipped(target));
  updateOppositeSidePreview();
  panels_->oppositePanel().orderFront();
  updateWindowOperationAssistOtherOppositeSide();
  double delay = placed && date > 0 ? std::max(0.0, 0.1 - (platform::runtime().wallClock() - date)) : 0.0;
  // A snap preview still fading out is mostly gone before the assist fades in.
  if (placed && engine_) engine_->windowOperationAssistControllerInShowAssist(delay);
  startOpeningTimer(delay);

  windowOperationAssistDate_ = platform::runtime().uptime();
  ++imageGeneration_;
  runningImagePass_ = false;
  startContentWatch();
  startImageTimer();
  // The thumbnails past those the list shows at once kept their capture's size; drawn now.
  {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.01, [this, alive] {
      if (!alive.expired()) refreshWindowOperationAssistThumbnailImage();
    });
  }
  qCDebug(lcSplitAssist) << "assist open for edge" << edge << "with" << n << "candidates,"
                         << (placed ? "placed" : "asked");
  return true;
}

void WindowOperationAssistController::takeKeyboardOnceFree() {
  // A client's menu opened by the same right click holds the keyboard (and the pointer) until it
  // closes: the assist stays and takes the keyboard then, rather than closing on what the user
  // asked for; its keys go to that menu meanwhile.
  qCWarning(lcSplitAssist) << "the keyboard is held by another program (a menu of its own?): the assist takes it"
                              " once it is let go";
  if (keyboardTimer_) keyboardTimer_->invalidate();
  std::weak_ptr<int> alive = alive_;
  keyboardTimer_ = platform::runtime().scheduleTimer(
      {kKeyboardRetrySeconds, true, 0.2 * kKeyboardRetrySeconds, platform::RunLoopMode::Common},
      [this, alive](platform::Timer& t) {
        if (alive.expired()) return;
        if (!model_.runningWindowOperationAssist.load() || keyboardGrabbed_) {
          t.invalidate();
          return;
        }
        if (!platform::events().grabKeyboard()) return;
        keyboardGrabbed_ = true;
        t.invalidate();
        qCDebug(lcSplitAssist) << "the keyboard taken for the open assist";
      });
}

// ---------------------------------------------------------------- the opening fade

void WindowOperationAssistController::startOpeningTimer(double delay) {
  if (openingTimer_) openingTimer_->invalidate();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  const double interval = 1.0 / rate;
  openingStarted_.reset();
  std::weak_ptr<int> alive = alive_;
  auto tick = [this, alive, interval](platform::Timer& t) {
    if (alive.expired()) return;
    if (!panels_ || !panels_->listPanel().isVisible()) {
      t.invalidate();
      return;
    }
    const double now = platform::runtime().uptime();
    if (!openingStarted_) openingStarted_ = now - interval;
    const double alpha = assistOpeningAlpha(now - *openingStarted_);
    std::vector<ui::Panel*> shown = otherOppositeSidePanels();
    for (ui::Panel* p :
         {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
      shown.push_back(p);
    for (ui::Panel* p : shown)
      if (p->isVisible() && p->alphaValue() != alpha) p->setAlphaValue(alpha);
    if (alpha >= 1.0) t.invalidate();
  };
  // The fade starts no earlier than a tenth of a second after the placement.
  if (delay > interval) {
    openingTimer_ = nullptr;
    platform::runtime().after(delay, [this, alive, interval, tick] {
      if (alive.expired() || !model_.runningWindowOperationAssist.load()) return;
      openingTimer_ =
          platform::runtime().scheduleTimer({interval, true, 0.2 * interval, platform::RunLoopMode::Common}, tick);
    });
    return;
  }
  openingTimer_ =
      platform::runtime().scheduleTimer({interval, true, 0.2 * interval, platform::RunLoopMode::Common}, tick);
}

bool WindowOperationAssistController::keyTakingPanelIsUp() const { return model_.runningWindowOperationAssist; }
bool WindowOperationAssistController::keyTakingPanelIsKey() const {
  const core::OwnWindow* panel = windowOperationAssistPanel();
  return panel && panel->isVisible() && panel->isKeyWindow() &&
         windowOperationAssistKeyDownLocalEventMonitorInstalled();
}
bool WindowOperationAssistController::keyTakingPanelKeyDown(const platform::Event& event) {
  return windowOperationAssistKeyDown(event);
}
bool WindowOperationAssistController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) {
  const core::OwnWindow* panel = windowOperationAssistPanel();
  return panel && panel->isVisible();
}

}  // namespace split_assist
