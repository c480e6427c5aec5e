// window_list_previous.cpp: the two previous-window switchers (the direct switch with its key
// repeat, and the thumbnail switcher with its waiting, monitors, keys and stepping), the favourite
// window's hot key and replacement, and the hot corners' entries into the list.
#include <algorithm>
#include <cmath>

#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/active_window_update.h"
#include "features/window_list/gathering/lock_order.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/previous/previous_window.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_names.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

using platform::eventMaskBit;
using platform::EventType;

constexpr platform::ModifierFlags kSwitcherModifiers = 0x1E0000;  // Shift, Control, Option, Command
constexpr double kSwitcherRetryDelay = 0.1;
constexpr int kSwitcherRetries = 50;

std::string previousHotKeyId() { return settings::hotKeyIdentifier("hotKeyPreviousWindow"); }
std::string previousPanelHotKeyId() { return settings::hotKeyIdentifier("windowListPreviousWindow"); }

platform::Event switcherKeyEvent(const platform::HotKeyEvent& hotKey) {
  return platform::Event::keyboard(static_cast<std::uint16_t>(hotKey.combo.keyCode), true,
                                   platform::flagsFromHotKeyModifiers(hotKey.combo.modifiers));
}

bool switcherShows(const core::OwnWindow* w) { return w && w->isVisible(); }

}  // namespace

// ---- the candidates

void WindowListController::updatePreviousWindowListArray(std::size_t limit,
                                                         const std::optional<ActiveWindowRecord>& active,
                                                         const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  PreviousWindowGathering g;
  g.context.ignoreWindowTitle = prefs_.FlagIgnoreWindowTitle();
  g.context.exclusions = splitExclusions(prefs_.store().arrayForKey("NotWindowListAppTitleList"), home());
  g.context.spaces = spaces;
  g.conditions.onlyActiveApp = prefs_.FlagHotKeyPreviousWindowOnlyActiveAppWindow();
  g.conditions.excludeHidden = prefs_.FlagHotKeyPreviousWindowExcludeHiddenWindow();
  g.conditions.excludeMinimized = prefs_.FlagHotKeyPreviousWindowExcludeMinimizedWindow();
  g.conditions.onlyMainWindow = prefs_.FlagHotKeyPreviousWindowOnlyMainWindow();
  g.conditions.onlyNormalWindow = prefs_.FlagHotKeyPreviousWindowOnlyNormalWindow();
  g.conditions.excludeChildWindow = prefs_.FlagHotKeyPreviousWindowExcludeChildWindow();
  g.conditions.excludeUtilityPanel = prefs_.FlagHotKeyPreviousWindowExcludeUtilityPanel();
  g.conditions.onlyActiveSpace = prefs_.FlagHotKeyPreviousWindowOnlyActiveSpaceWindow();
  g.active = active.value_or(ActiveWindowRecord{});
  g.limit = limit;
  PreviousWindowCandidates c = gatherPreviousWindows(model_, g);
  records_ = std::move(c.records);
  listModel_ = ListModel{};
  listModel_.open(&records_);
  const std::uint64_t nowSpace = model_.nowSpaceID.load();
  std::int32_t activePid = 0;
  if (const auto app = model_.activeApp.get()) activePid = app->pid;
  for (std::size_t i : c.listed) {
    WindowListWindowRecord& r = records_[i];
    WindowListItem item;
    item.dict = &r;
    item.desktop = r.spaces == kPlaceShowDesktop;
    item.nowSpace = r.spaceID == nowSpace;
    item.activeApp = r.pid == activePid;
    item.date = r.date;
    item.pid = r.pid;
    item.owner = QString::fromStdString(r.owner);
    item.spaceIndexNumber = r.spaceIndexNumber;
    item.addIndex = r.addIndex;
    item.onCurrentSpace = r.onCurrentSpace;
    item.hidden = r.hidden;
    item.minimized = r.minimized;
    listModel_.items.push_back(std::move(item));
  }
  listModel_.selection = 0;
  qCDebug(lcWindowList) << "previous-window candidates:" << listModel_.items.size() << "of" << records_.size()
                        << "windows (limit" << limit << ")";
}

void WindowListController::clearPreviousWindowCandidates() {
  listModel_ = ListModel{};
  records_.clear();
}

std::optional<std::vector<MyMethod::ManagedSpaceRecord>> WindowListController::startPreviousWindowRun() {
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  const auto main = platform::screens().mainScreen();
  windowListScreenID_ = main ? static_cast<std::int32_t>(main->displayId) : -1;
  if (!model_.isValidNowSpace(&spaces, windowListScreenID_)) {
    windowListScreenID_ = -1;
    platform::uiServices().beep();
    return std::nullopt;
  }
  clearGroundForPreviousWindow();
  model_.runningOpenWindowList = true;
  model_.changingWindow = false;
  windowListFrontmostWindowID_ = 0;
  return spaces;
}

void WindowListController::clearGroundForPreviousWindow() {
  closeWindowListBackground();
  if (FadingPanel* off = panels_->expandOffPanel(); off && off->isVisible()) off->close();
  if (core::OwnWindow* previous = panels_->previousWindowPanel(); switcherShows(previous)) previous->close();
  if (switcherShows(panels_->listPanel())) closeListPanel();
}

// ---- the direct switch

bool WindowListController::previousWindowBusy() const {
  if (model_.runningOpenWindowList.load() || model_.changingWindow.load() || model_.runningHotKeyCycleWindows.load())
    return true;
  if (!delegate_) return false;
  const app::FeatureControllers& c = delegate_->controllers();
  if (c.windowOperationTweakController && switcherShows(c.windowOperationTweakController->windowOperationTweakPanel()))
    return true;
  return c.warpMouseCursorController && switcherShows(c.warpMouseCursorController->warpMouseCursorPanel());
}

void WindowListController::stopPreviousWindowRepeat() {
  for (auto* timer : {&repeatTimer1_, &repeatTimer2_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
}

void WindowListController::hotKeyPreviousWindow(const SwitcherSender& sender) {
  const platform::HotKeyEvent* hotKey = sender.hotKey ? &*sender.hotKey : nullptr;
  if (hotKey && !hotKey->pressed) {
    stopPreviousWindowRepeat();
    return;
  }
  std::uint64_t generation = 0;
  int retryCount = 0;
  if (sender.generation) {
    // A newer press makes the pending retries of an older one worthless.
    if (*sender.generation != previousWindowHotKeyGeneration_) return;
    generation = *sender.generation;
    retryCount = sender.retryCount;
  } else {
    generation = ++previousWindowHotKeyGeneration_;
  }
  if (delegate_ && !delegate_->windowListControllerPreOpen(hotKey)) {
    stopPreviousWindowRepeat();
    return;
  }
  const bool running = model_.runningOpenWindowList.load();
  const core::OwnWindow* listPanel = panels_->listPanel();
  const core::OwnWindow* previousPanel = panels_->previousWindowPanel();
  if (running && switcherShows(listPanel)) {
    // Meant for the open list: its key, once the list hears it itself.
    if (hotKey && hotKey->identifier == previousHotKeyId() && listPanel->isKeyWindow() && keyMonitor_) {
      unregisterWindowListHotKey(hotKey->identifier);
      if (!windowListKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
    } else {
      platform::uiServices().beep();
    }
    return;
  }
  if (running && switcherShows(previousPanel)) {
    if (hotKey && previousPanel->isKeyWindow() && previousKeyMonitor_) {
      if (!windowListPreviousWindowKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
    } else {
      platform::uiServices().beep();
    }
    return;
  }
  if (!running && !model_.changingWindow.load()) {
    if (hotKey && hotKey->pressed) {
      if (repeatTimer1_) repeatTimer1_->invalidate();
      std::weak_ptr<int> alive = alive_;
      const std::string id = hotKey->identifier;
      repeatTimer1_ = platform::runtime().scheduleTimer(
          {platform::events().keyRepeatDelay(), false, 0, platform::RunLoopMode::Common},
          [this, alive, id](platform::Timer& t) {
            if (!alive.expired()) timerHotKeyPreviousWindow1(t, id);
          });
    }
    switchToPreviousWindow(kSenderPreviousWindowHotKey);
    return;
  }
  // A switch or a list is busy: try again shortly, at most 50 times.
  if (retryCount >= kSwitcherRetries) {
    platform::uiServices().beep();
    return;
  }
  SwitcherSender retry = sender;
  retry.generation = generation;
  retry.retryCount = retryCount + 1;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(kSwitcherRetryDelay, [this, alive, retry] {
    if (!alive.expired()) hotKeyPreviousWindow(retry);
  });
}

void WindowListController::timerHotKeyPreviousWindow1(platform::Timer& timer, const std::string& identifier) {
  if (repeatTimer1_.get() != &timer) return;
  if (platform::hotKeys().isPressed(identifier)) {
    if (repeatTimer2_) repeatTimer2_->invalidate();
    std::weak_ptr<int> alive = alive_;
    repeatTimer2_ = platform::runtime().scheduleTimer(
        {platform::events().keyRepeatInterval(), true, 0, platform::RunLoopMode::Common},
        [this, alive, identifier](platform::Timer& t) {
          if (alive.expired() || repeatTimer2_.get() != &t) return;
          if (!platform::hotKeys().isPressed(identifier)) {
            t.invalidate();
            repeatTimer2_.reset();
            return;
          }
          // A busy tick is skipped, not retried.
          if (!previousWindowBusy()) switchToPreviousWindow(kSenderPreviousWindowHotKeyRepeat);
        });
    if (!previousWindowBusy()) switchToPreviousWindow(kSenderPreviousWindowHotKeyRepeat);
  }
  timer.invalidate();
  if (repeatTimer1_.get() == &timer) repeatTimer1_.reset();
}

void WindowListController::switchToPreviousWindow(const platform::Event& mouseEvent) {
  (void)mouseEvent;
  if (delegate_ && !delegate_->windowListControllerPreOpen(nullptr)) return;
  switchToPreviousWindow(kSenderHotCornerPreviousWindow);
}

void WindowListController::switchToPreviousWindow(std::int32_t code) {
  if (code != kSenderHotCornerPreviousWindow && code != kSenderPreviousWindowHotKey &&
      code != kSenderPreviousWindowHotKeyRepeat)
    return;
  if (model_.runningOpenWindowList.load() && !model_.changingWindow.load()) {
    if (switcherShows(panels_->listPanel()) || switcherShows(panels_->previousWindowPanel())) {
      platform::uiServices().beep();
      return;
    }
    model_.runningOpenWindowList = false;
  }
  if (model_.runningOpenWindowList.load()) return;
  const auto started = startPreviousWindowRun();
  if (!started) return;
  const std::vector<MyMethod::ManagedSpaceRecord>& spaces = *started;
  for (auto* timer : {&preWindowChangeTimer_, &windowChangeTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  model_.wlSenderName = code;
  if (delegate_) delegate_->windowListControllerInOpen(1);
  if (hotCornerPreviousWindowFlag_) {
    hotCornerPreviousWindowFlag_ = false;
  } else {
    const auto active = updateActiveWindow(model_, code == kSenderPreviousWindowHotKeyRepeat, [this] {
      if (delegate_) delegate_->windowListControllerInOpen(2);
    });
    updatePreviousWindowListArray(1, active, spaces);
  }
  SwitchResult result;
  if (const WindowListItem* item = listModel_.selectedItem(); item && item->dict) {
    const WindowListWindowRecord record = *item->dict;
    result = windowChange(&record);
  }
  if (delegate_)
    delegate_->windowListControllerPostOpen(code == kSenderHotCornerPreviousWindow ? 1 : 2, result.rect,
                                            static_cast<std::uint32_t>(std::max(0, result.number)));
  clearPreviousWindowCandidates();
  model_.runningOpenWindowList = false;
}

// ---- the thumbnail switcher

void WindowListController::showWindowListPreviousWindow(const SwitcherSender& sender) {
  windowListDate_ = platform::runtime().wallClock();
  const platform::HotKeyEvent* hotKey = sender.hotKey ? &*sender.hotKey : nullptr;
  if ((hotKey && !hotKey->pressed) || (delegate_ && !delegate_->windowListControllerPreOpen(hotKey))) {
    stopPreviousWindowRepeat();
    return;
  }
  core::OwnWindow* previousPanel = panels_->previousWindowPanel();
  if (model_.runningOpenWindowList.load()) {
    if (model_.changingWindow.load()) return;
    if (model_.wlSenderName.load() == kSenderPreviousWindowPanelHotKey && previousWindowTimer_) {
      // Pressed again while the switcher waits: the next candidate, and the panel at once.
      if (switcherShows(previousPanel)) selectNextWindowListPreviousWindow(0);
      else if (listModel_.selection + 1 < listModel_.items.size()) ++listModel_.selection;
      const std::shared_ptr<platform::Timer> timer = previousWindowTimer_;
      previousWindowTimerSkip_ = true;
      timer->fire();
      return;
    }
    const core::OwnWindow* listPanel = panels_->listPanel();
    if (switcherShows(listPanel)) {
      if (hotKey && hotKey->identifier == previousPanelHotKeyId() && listPanel->isKeyWindow() && keyMonitor_) {
        unregisterWindowListHotKey(hotKey->identifier);
        if (!windowListKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
      } else {
        platform::uiServices().beep();
      }
      return;
    }
    if (switcherShows(previousPanel)) {
      if (hotKey) selectNextWindowListPreviousWindow(0);
      return;
    }
    model_.runningOpenWindowList = false;
  }
  const auto started = startPreviousWindowRun();
  if (!started) return;
  const std::vector<MyMethod::ManagedSpaceRecord>& spaces = *started;
  for (auto* timer : {&previousWindowTimer_, &preWindowChangeTimer_, &windowChangeTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  std::int32_t code = kSenderRefused;
  switch (sender.kind) {
    case SwitcherSender::Kind::HotKey:
      if (hotKey && hotKey->identifier == previousPanelHotKeyId())
        code = hotKey->combo.modifiers != 0 && !prefs_.FlagWindowListPreviousWindowKeep()
                   ? kSenderPreviousWindowPanelHotKey
                   : kSenderPreviousWindowPanelKeep;
      break;
    case SwitcherSender::Kind::Controller: code = kSenderPreviousWindowPanel; break;
    case SwitcherSender::Kind::Number: code = kSenderPreviousWindowPanelDoublePress; break;
    case SwitcherSender::Kind::Menu: break;
  }
  model_.wlSenderName = code;
  if (code == kSenderRefused) {
    model_.runningOpenWindowList = false;
    return;
  }
  if (delegate_) delegate_->windowListControllerInOpen(1);
  const auto active = updateActiveWindow(model_, false, [this] {
    if (delegate_) delegate_->windowListControllerInOpen(2);
  });
  const std::int32_t limit = prefs_.WindowListPreviousWindowMaximumCount();
  updatePreviousWindowListArray(static_cast<std::size_t>(std::max(1, limit)), active, spaces);

  if (code != kSenderPreviousWindowPanelHotKey) {
    subShowWindowListPreviousWindow2();
    subShowWindowListPreviousWindow1();
    return;
  }
  if ((platform::events().currentModifierFlags() & kSwitcherModifiers) == 0) {
    // Let go before the candidates were gathered: switch at once, nothing shown.
    executeWindowListPreviousWindow();
    clearPreviousWindowCandidates();
    model_.runningOpenWindowList = false;
    return;
  }
  // The release must reach the switcher, also before its panel has the keyboard.
  keyboardGrabbed_ = platform::events().grabKeyboard();
  if (prefs_.FlagWindowListPreviousWindowDelay()) {
    std::weak_ptr<int> alive = alive_;
    previousWindowTimerSkip_ = false;
    previousWindowTimer_ = platform::runtime().scheduleTimer(
        {0.01, true, 0.002, platform::RunLoopMode::Default}, [this, alive](platform::Timer& t) {
          if (!alive.expired()) timerWindowListPreviousWindow(t, previousWindowTimerSkip_);
        });
    return;
  }
  subShowWindowListPreviousWindow2();
  subShowWindowListPreviousWindow1();
}

void WindowListController::timerWindowListPreviousWindow(platform::Timer& timer, bool& skip) {
  if (previousWindowTimer_.get() != &timer) return;
  auto stop = [this, &timer] {
    timer.invalidate();
    previousWindowTimer_.reset();
  };
  if (!model_.runningOpenWindowList.load() || model_.wlSenderName.load() != kSenderPreviousWindowPanelHotKey) {
    stop();
    return;
  }
  if ((platform::events().currentModifierFlags() & kSwitcherModifiers) == 0) {
    stop();
    executeWindowListPreviousWindow();
    clearPreviousWindowCandidates();
    model_.runningOpenWindowList = false;
    if (keyboardGrabbed_) platform::events().ungrabKeyboard();
    keyboardGrabbed_ = false;
    return;
  }
  if (!skip && platform::runtime().wallClock() - windowListDate_ <= prefs_.WindowListPreviousWindowDelay()) return;
  stop();
  subShowWindowListPreviousWindow2();
  subShowWindowListPreviousWindow1();
}

void WindowListController::subShowWindowListPreviousWindow1() {
  const bool shown = panels_->showPreviousWindow(listModel_);
  if (!shown) {
    // Nothing can show: the switcher ends as its panel's closing would end it.
    previousWindowWillClose();
    return;
  }
  if (core::OwnWindow* p = panels_->previousWindowPanel()) p->makeKeyWindow();
}

void WindowListController::subShowWindowListPreviousWindow2() {
  auto& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  const platform::EventMask clicks = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown) |
                                     eventMaskBit(EventType::FlagsChanged);
  if (!previousGlobalMonitor_)
    previousGlobalMonitor_ = events.addGlobalMonitor(clicks, [this, alive](const platform::Event& e) {
      if (!alive.expired()) previousWindowEvent(e, false);
    });
  if (!previousLocalMonitor_)
    previousLocalMonitor_ =
        events.addLocalMonitor(clicks | eventMaskBit(EventType::LeftMouseUp), [this, alive](const platform::Event& e) {
          if (!alive.expired()) previousWindowEvent(e, true);
          return std::optional<platform::Event>(e);
        });
  if (!previousKeyMonitor_)
    previousKeyMonitor_ = events.addLocalMonitor(
        eventMaskBit(EventType::KeyDown), [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
          if (alive.expired() || !model_.runningOpenWindowList.load()) return e;
          const core::OwnWindow* panel = panels_->previousWindowPanel();
          const bool toPanel =
              keyboardGrabbed_ || e.windowNumber == 0 || (panel && e.windowNumber == panel->windowNumber());
          if (toPanel && windowListPreviousWindowKeyDown(e)) {
            if (auto& presses = model_.modifierFlagDoublePressArray()) presses->clear();
            return std::nullopt;
          }
          return e;
        });
}

void WindowListController::previousWindowEvent(const platform::Event& e, bool local) {
  core::OwnWindow* panel = panels_->previousWindowPanel();
  if (!model_.runningOpenWindowList.load()) {
    if (e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown) closePreviousWindowPanel();
    return;
  }
  if (e.type == EventType::FlagsChanged) {
    if (model_.wlSenderName.load() == kSenderPreviousWindowPanelHotKey &&
        (platform::events().currentModifierFlags() & kSwitcherModifiers) == 0)
      executeWindowListPreviousWindow();
    return;
  }
  const int hit = panels_->previousWindowHit(e.windowNumber);
  if (e.type == EventType::LeftMouseUp) {
    if (!local) return;
    switch (hit) {
      case 0: executeWindowListPreviousWindow(); break;
      case 1: selectNextWindowListPreviousWindow(0); break;
      case 2: selectNextWindowListPreviousWindow(1); break;
      case 3: selectNextWindowListPreviousWindow(2); break;
      default: break;
    }
    return;
  }
  // A press elsewhere closes the switcher.
  if (local && hit >= 0) return;
  if (!local && e.ownWindow) return;
  qCDebug(lcWindowList) << "a click outside closes the previous-window switcher";
  if (switcherShows(panel)) panel->close();
  else previousWindowWillClose();
  if (!local && e.type == EventType::LeftMouseDown && delegate_) delegate_->windowListControllerMethod(1);
}

void WindowListController::removePreviousWindowMonitors() {
  for (int* token : {&previousGlobalMonitor_, &previousLocalMonitor_, &previousKeyMonitor_}) {
    if (*token) platform::events().removeMonitor(*token);
    *token = 0;
  }
}

bool WindowListController::windowListPreviousWindowKeyDown(const platform::Event& e) {
  using platform::ModifierFlags;
  constexpr ModifierFlags kShift = platform::kModifierShift;
  if (prefs_.FlagWindowListPreviousWindowShift() && (e.modifierFlags & kShift)) {
    if (const auto own = platform::hotKeys().hotKeyWithIdentifier(previousPanelHotKeyId())) {
      const ModifierFlags hotKeyFlags = platform::flagsFromHotKeyModifiers(own->modifiers) & kSwitcherModifiers;
      if (!(hotKeyFlags & kShift) && (e.modifierFlags & kSwitcherModifiers) == (hotKeyFlags | kShift)) {
        if (!e.isARepeat) selectNextWindowListPreviousWindow(-1);
        return true;
      }
    }
  }
  const core::OwnWindow* panel = panels_->previousWindowPanel();
  qCDebug(lcWindowList) << "previous-window switcher key" << e.keyCode << "flags" << e.modifierFlags;
  switch (e.keyCode) {
    case 36:
    case 76:
    case 126:
      if (!e.isARepeat) executeWindowListPreviousWindow();
      return true;
    case 53:
    case 125:
      if (!switcherShows(panel)) return false;
      if (!e.isARepeat) const_cast<core::OwnWindow*>(panel)->close();
      return true;
    case 10:
    case 18:
    case 50:
    case 123:
      if (!e.isARepeat) selectNextWindowListPreviousWindow(-1);
      return true;
    case 48:
      if (!e.isARepeat) selectNextWindowListPreviousWindow((e.modifierFlags & kShift) ? -1 : 0);
      return true;
    case 124:
      if (!e.isARepeat) selectNextWindowListPreviousWindow(0);
      return true;
    default: return false;
  }
}

void WindowListController::executeWindowListPreviousWindow() {
  const WindowListItem* item = listModel_.selectedItem();
  if (!item || !item->dict) {
    closePreviousWindowPanel();
    return;
  }
  const WindowListWindowRecord record = *item->dict;
  qCDebug(lcWindowList).nospace() << "previous-window switcher: switching to \"" << record.title.c_str() << "\"";
  const SwitchResult result = windowChange(&record);
  if (!switcherShows(panels_->previousWindowPanel())) previousWindowWillClose();
  if (!prefs_.FlagWindowListPreviousWindowMoveMouseCursorSwitch() || result.rect.size.width <= 0 ||
      result.rect.size.height <= 0)
    return;
  const platform::Rect on = MyMethod::windowScreenIntersectionRect(result.rect, result.number);
  if (on.size.width <= 0 || on.size.height <= 0) return;
  model_.executeMouseMove({std::round(on.origin.x + on.size.width / 2), std::round(on.origin.y + on.size.height / 2)});
}

void WindowListController::selectNextWindowListPreviousWindow(std::int32_t direction) {
  const std::size_t n = listModel_.items.size();
  const PreviousWindowStep step =
      stepPreviousWindow(listModel_.selection, n, direction, prefs_.TagWindowListPreviousWindowSelectNext());
  qCDebug(lcWindowList) << "previous-window switcher steps" << direction << "from" << listModel_.selection;
  if (step.kind == PreviousWindowStep::Kind::Close) {
    closePreviousWindowPanel();
    return;
  }
  if (step.kind == PreviousWindowStep::Kind::OpenList) {
    // The list takes the switcher's place and its sender code. A switcher that shows is closed by
    // the opening, which reads its selection first; one still waiting for its delay ends here.
    if (!switcherShows(panels_->previousWindowPanel())) closePreviousWindowPanel();
    previousWindowFlag_ = true;
    openWindowList(ListSender::none());
    if (!switcherShows(panels_->listPanel())) previousWindowFlag_ = false;
    return;
  }
  if (step.index < n) listModel_.selection = step.index;
  panels_->previousWindowSelectionChanged(listModel_);
}

// ---- the favourite window

void WindowListController::showFavoriteWindow(const SwitcherSender& sender) {
  const platform::HotKeyEvent* hotKey = sender.hotKey ? &*sender.hotKey : nullptr;
  if (hotKey && !hotKey->pressed) return;
  std::uint64_t count = 0;
  int retryCount = 0;
  if (sender.generation) {
    if (*sender.generation != favoriteRequestCount_) return;
    count = *sender.generation;
    retryCount = sender.retryCount;
  } else {
    count = ++favoriteRequestCount_;
  }
  if (delegate_ && !delegate_->windowListControllerPreOpen(hotKey)) return;
  const bool running = model_.runningOpenWindowList.load();
  const core::OwnWindow* previousPanel = panels_->previousWindowPanel();
  if (running && switcherShows(previousPanel)) {
    if (hotKey && previousPanel->isKeyWindow() && previousKeyMonitor_) {
      if (!windowListPreviousWindowKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
    } else {
      platform::uiServices().beep();
    }
    return;
  }
  if (!favoriteWindow()) {
    platform::uiServices().beep();
    return;
  }
  if (running) {
    selectWindowListFavoriteWindow();
    return;
  }
  if (model_.changingWindow.load()) {
    if (retryCount >= kSwitcherRetries - 1) {
      platform::uiServices().beep();
      return;
    }
    SwitcherSender retry = sender;
    retry.generation = count;
    retry.retryCount = retryCount + 1;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(kSwitcherRetryDelay, [this, alive, retry] {
      if (!alive.expired()) showFavoriteWindow(retry);
    });
    return;
  }
  // Read under the lock, asked without it.
  FavoriteWindow favorite;
  {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    if (!favorite_->window) return;
    favorite = *favorite_->window;
  }
  auto& ax = platform::accessibility();
  bool valid = favorite.element && favorite.pid > 0 && platform::workspace().runningApplication(favorite.pid);
  if (valid) {
    ax.setMessagingTimeout(favorite.element, 0.01);
    platform::AXValue role;
    valid = ax.copyAttributeValue(favorite.element, "AXRole", role) != platform::AXError::InvalidUIElement;
    ax.setMessagingTimeout(favorite.element, 3.0);
  }
  if (!valid) {
    {
      OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
      if (favorite_->window && favorite_->window->element == favorite.element) {
        favorite_->window->element = {};
        favorite_->window->pid = 0;
        favorite_->window->number = 0;
      }
    }
    qCInfo(lcWindowList) << "the favourite window is not open; it is found again by its application and title";
    platform::uiServices().beep();
    return;
  }
  WindowListWindowRecord record;
  record.element = favorite.element;
  record.pid = favorite.pid;
  record.number = static_cast<std::int32_t>(favorite.number);
  record.spaces = kPlaceMinimized;
  record.screenID = -1;
  if (record.number <= 0) {
    std::uint32_t n = 0;
    if (ax.getWindow(favorite.element, n) == platform::AXError::Success) record.number = static_cast<std::int32_t>(n);
  }
  auto& ws = platform::windowServer();
  if (record.number > 0) {
    const auto n = static_cast<platform::WindowNumber>(record.number);
    platform::PlistValue parent;
    record.child =
        ws.copyWindowProperty(n, "kCGSMovementParent", parent) == platform::CGError::Success && parent.toInt() != 0;
    const auto spaces = MyMethod::managedDisplaySpacesArray();
    if (prefs_.FlagFavoriteWindowMoveActiveSpace() && !record.child && model_.isValidNowSpace(&spaces, -1)) {
      const std::uint64_t shown = model_.nowSpaceID.load();
      const bool fullScreen = std::any_of(spaces.begin(), spaces.end(), [&](const MyMethod::ManagedSpaceRecord& s) {
        return s.fs_wid == record.number ||
               std::find(s.fs_widArray.begin(), s.fs_widArray.end(), record.number) != s.fs_widArray.end();
      });
      const auto on = ws.copySpacesForWindows(7, {n});
      if (shown != 0 && !fullScreen && std::find(on.begin(), on.end(), shown) == on.end())
        ws.moveWindowsToManagedSpace({n}, shown);
    }
    const auto on = ws.copySpacesForWindows(7, {n});
    const MyMethod::ManagedSpaceRecord* chosen = nullptr;
    for (std::uint64_t id : on)
      for (const auto& s : spaces)
        if (static_cast<std::uint64_t>(s.id64) == id && s.currentSpace && !chosen) chosen = &s;
    if (!chosen && !on.empty())
      for (const auto& s : spaces)
        if (static_cast<std::uint64_t>(s.id64) == on.front()) chosen = &s;
    if (chosen) {
      record.spaceID = static_cast<std::uint64_t>(chosen->id64);
      record.spaceIndex = chosen->spaceIndex;
      record.screenID = chosen->displayID;
      record.spaces = chosen->currentSpace ? kPlaceOnScreen : kPlaceOffScreen;
      record.onCurrentSpace = chosen->currentSpace;
    }
  }
  windowChange(&record);
}

void WindowListController::selectWindowListFavoriteWindow() {
  // The open list selects it; the filters hiding it, it gets a row of its own.
  if (!favoriteWindow() || !switcherShows(panels_->listPanel()) || !favoriteRecord_ || !panels_->shownList()) {
    platform::uiServices().beep();
    return;
  }
  ListModel& shown = *panels_->shownList();
  const WindowListWindowRecord* favorite = &records_[*favoriteRecord_];
  for (std::size_t i = 0; i < shown.items.size(); ++i) {
    if (shown.items[i].dict && shown.items[i].dict->element == favorite->element &&
        shown.items[i].dict->number == favorite->number) {
      shown.selection = i;
      panels_->showSelection();
      return;
    }
  }
  if (!panels_->addAndSelectHiddenWindow(favorite->element, favorite->number)) platform::uiServices().beep();
}

void WindowListController::replaceFavoriteWindow(const SwitcherSender& sender) {
  if (model_.runningOpenWindowList.load()) {
    if (!subReplaceFavoriteWindow()) platform::uiServices().beep();
    return;
  }
  if (sender.kind != SwitcherSender::Kind::Menu) {
    platform::uiServices().beep();
    return;
  }
  // The list is closed: the frontmost application's focused window.
  const auto app = platform::workspace().frontmostApplication();
  const std::string preferencesId = model_.orvanPreferencesIdentifier.get();
  if (!app || app->bundlePath.empty() || app->pid <= 0 || app->pid == model_.orvanPID.load() ||
      (!preferencesId.empty() && app->bundleIdentifier == preferencesId)) {
    qCInfo(lcWindowList) << "the front application's window cannot be the favourite window";
    platform::uiServices().beep();
    return;
  }
  auto& ax = platform::accessibility();
  auto& ws = platform::windowServer();
  const platform::AXElement application = ax.createApplication(app->pid);
  platform::AXValue focused;
  if (ax.copyAttributeValue(application, "AXFocusedWindow", focused) != platform::AXError::Success ||
      !focused.element()) {
    qCInfo(lcWindowList) << "the front application has no focused window to make the favourite";
    platform::uiServices().beep();
    return;
  }
  platform::AXElement window = *focused.element();
  std::uint32_t number = 0;
  if (ax.getWindow(window, number) != platform::AXError::Success || number == 0) {
    qCInfo(lcWindowList) << "the front window's number cannot be read; it cannot be the favourite";
    platform::uiServices().beep();
    return;
  }
  auto roleIsWindow = [&ax](const platform::AXElement& e) {
    platform::AXValue role;
    return ax.copyAttributeValue(e, "AXRole", role) == platform::AXError::Success &&
           role.string().value_or("") == "AXWindow";
  };
  platform::PlistValue parent;
  const std::int64_t parentNumber =
      ws.copyWindowProperty(number, "kCGSMovementParent", parent) == platform::CGError::Success ? parent.toInt() : 0;
  if (parentNumber < 0) {
    platform::uiServices().beep();
    return;
  }
  if (parentNumber > 0) {
    // A sheet or child window: its parent becomes the favourite.
    platform::AXValue windows;
    bool found = false;
    if (ax.copyAttributeValue(application, "AXWindows", windows) == platform::AXError::Success)
      for (const platform::AXElement& w : windows.elements().value_or(std::vector<platform::AXElement>{})) {
        std::uint32_t n = 0;
        if (w && ax.getWindow(w, n) == platform::AXError::Success && static_cast<std::int64_t>(n) == parentNumber &&
            roleIsWindow(w)) {
          window = w;
          number = n;
          found = true;
          break;
        }
      }
    if (!found) {
      platform::uiServices().beep();
      return;
    }
  } else if (!roleIsWindow(window)) {
    platform::uiServices().beep();
    return;
  }
  std::optional<std::string> serverName;
  const auto infos = ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number);
  if (!infos.empty()) {
    serverName = infos.front().name;
  } else {
    platform::PlistValue title;
    if (ws.copyWindowProperty(number, "kCGSWindowTitle", title) == platform::CGError::Success &&
        title.kind() == platform::PlistValue::Kind::String)
      serverName = title.toString();
  }
  std::string title;
  platform::AXValue axTitle;
  if (serverName && !serverName->empty()) title = *serverName;
  else if (ax.copyAttributeValue(window, "AXTitle", axTitle) == platform::AXError::Success &&
           !axTitle.string().value_or("").empty())
    title = *axTitle.string();
  else title = serverName ? "(Untitled)" : "(null)";
  {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    favorite_->window = FavoriteWindow{app->bundlePath, title, window, app->pid, number};
  }
  saveFavorite(prefs_.store(), favoriteWindow(), home());
}

bool WindowListController::subReplaceFavoriteWindow() {
  WindowListWindowRecord* r = selectedListRecord();
  const std::string preferencesId = model_.orvanPreferencesIdentifier.get();
  if (!r || r->path.empty() || !r->element || r->child || r->spaces < kPlaceOnScreen ||
      (!preferencesId.empty() && r->identifier == preferencesId))
    return false;
  {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    favorite_->window =
        FavoriteWindow{r->path, r->title, r->element, r->pid, static_cast<std::uint32_t>(std::max(0, r->number))};
  }
  for (std::size_t i = 0; i < records_.size(); ++i)
    if (&records_[i] == r) favoriteRecord_ = i;
  saveFavorite(prefs_.store(), favoriteWindow(), home());
  panels_->refreshItems(false);
  return true;
}

// ---- the hot corners' entries

void WindowListController::updatePreviousWindowCandidates(std::size_t limit, bool afterSwitch) {
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  const auto active = updateActiveWindow(model_, afterSwitch, [this] {
    if (delegate_) delegate_->windowListControllerInOpen(2);
  });
  updatePreviousWindowListArray(limit, active, spaces);
}

std::vector<app::PreviousWindowCandidate> WindowListController::previousWindowCandidates() const {
  std::vector<app::PreviousWindowCandidate> out;
  for (const WindowListItem& item : listModel_.items)
    if (item.dict)
      out.push_back({item.dict->pid, item.dict->number, item.dict->title, item.dict->owner, item.dict->path,
                     item.dict->rect, item.dict->child});
  return out;
}

void WindowListController::selectPreviousWindowCandidate(std::size_t index) {
  if (index < listModel_.items.size()) listModel_.selection = index;
}

void WindowListController::openWindowListFromHotCorner(bool drive) {
  openWindowList(ListSender::corner(drive ? HotCornerSender::HotCorner : HotCornerSender::HotCorner2));
  previousWindowSelectedWindowID_ = 0;
}

void WindowListController::toggleWindowListOrder(std::int32_t order1, std::int32_t order2) {
  panels_->changeConditions([order1, order2](ListConditions& c) {
    const std::int32_t to = c.order == order1 ? order2 : order1;
    if (to == c.order) return ListTrigger::Nothing;
    c.order = to;
    return ListTrigger::OrderPopUp;
  });
}

std::pair<platform::Rect, std::uint32_t> WindowListController::windowListSwitchFromHotCorner() {
  const SwitchResult switched = windowChange(nullptr);
  return {switched.rect, static_cast<std::uint32_t>(switched.number)};
}

void WindowListController::magnifyWindowListImage(bool magnify) {
  const core::OwnWindow* panel = panels_->listPanel();
  if (model_.runningOpenWindowList.load() && panel && panel->isVisible()) panels_->magnifySelectedPicture(magnify);
}

void WindowListController::windowListHotCornerRightMouseDown() {
  model_.wlSenderName = kSenderController;
  if (prefs_.FlagMouseCursorAutoMove()) movePointerForOpening(windowListBestMousePoint());
  subOpenWindowList2();
  panels_->handOverFromHotCorner(prefs_.FlagWindowListSearchFieldFirstResponder());
  if (prefs_.FlagWindowListLocalTrackpadGesture()) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningOpenWindowList.load())
        platform::workspace().activate(model_.orvanPID.load(), true);
    });
  }
}

void WindowListController::windowListHotCornerScrollWheel(double delta, double timestamp) {
  openWindowList(ListSender::corner(HotCornerSender::HotCorner));
  const std::uint64_t generation = ++hotCornerScrollGeneration_;
  const ListModel* shown = panels_->shownList();
  const std::size_t n = shown ? shown->items.size() : listModel_.items.size();
  const std::size_t s = shown ? shown->selection : listModel_.selection;
  if (delta > 0) {
    scroll_.disabled = true;
    if (s == 0) {
      scroll_.endHold = true;
      scroll_.beforeDelta = 0.001;
      scroll_.beforeTimestamp = timestamp;
    }
  } else if (delta < 0) {
    scroll_.disabled = true;
    if (n > 0 && s + 1 == n) {
      scroll_.endHold = true;
      scroll_.beforeDelta = -0.001;
      scroll_.beforeTimestamp = timestamp;
    }
  }
  if (!scroll_.disabled) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive, generation] {
    if (!alive.expired() && hotCornerScrollGeneration_ == generation) scroll_.disabled = false;
  });
}

platform::Point WindowListController::windowListBestMousePoint() const {
  const auto frames = panels_->bestPointFrames();
  const WindowListPanels::BestPointFrames f = frames.value_or(WindowListPanels::BestPointFrames{});
  const double x = std::floor(static_cast<float>(f.expandButton.origin.x + f.expandButton.size.width * 0.5));
  const double y = std::ceil(static_cast<float>(f.scrollView.origin.y + f.scrollView.size.height - 20.0 -
                                                1.5 * rowHeight_ - f.collectionViewOffsetY - f.firstHeaderOffsetY));
  return MyMethod::convertPointFlipped({x + f.panel.origin.x, y + f.panel.origin.y});
}

}  // namespace window_list
