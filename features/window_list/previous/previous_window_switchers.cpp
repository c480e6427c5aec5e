// previous_window_switchers.cpp: the two previous-window switchers (the direct switch with its key
// repeat, and the thumbnail switcher with its waiting, monitors, keys, stepping and its panel's
// closings) and the hot corners' candidates.
#include "features/window_list/previous/previous_window_switchers.h"

#include <algorithm>
#include <cmath>

#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/actions/list_fade.h"
#include "features/window_list/gathering/active_window_update.h"
#include "features/window_list/gathering/sender_code.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/list_arbitration.h"
#include "features/window_list/order/list_state.h"
#include "features/window_list/panel/window_list_panels.h"
#include "features/window_list/previous/previous_window.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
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

PreviousWindowSwitchers::PreviousWindowSwitchers(PreviousWindowHost& host, core::Model& model,
                                                 settings::PreferencesController& prefs, WindowListPanels& panels)
    : host_(host), model_(model), prefs_(prefs), panels_(panels) {}

PreviousWindowSwitchers::~PreviousWindowSwitchers() = default;

// ---- the candidates

void PreviousWindowSwitchers::updateCandidateArray(std::size_t limit, const std::optional<ActiveWindowRecord>& active,
                                                   const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  PreviousWindowGathering g;
  g.context.ignoreWindowTitle = prefs_.FlagIgnoreWindowTitle();
  g.context.exclusions = splitExclusions(prefs_.store().arrayForKey("NotWindowListAppTitleList"), host_.home());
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
  std::vector<WindowListWindowRecord>& records = candidateRecords_;
  ListModel& model = candidates_;
  records = std::move(c.records);
  model = ListModel{};
  model.open(&records);
  const std::uint64_t nowSpace = model_.nowSpaceID.load();
  std::int32_t activePid = 0;
  if (const auto app = model_.activeApp.get()) activePid = app->pid;
  for (std::size_t i : c.listed) {
    WindowListWindowRecord& r = records[i];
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
    model.items.push_back(std::move(item));
  }
  model.selection = 0;
  qCDebug(lcWindowList) << "previous-window candidates:" << model.items.size() << "of" << records.size()
                        << "windows (limit" << limit << ")";
}

void PreviousWindowSwitchers::clearCandidates() {
  candidates_ = ListModel{};
  candidateRecords_.clear();
}

std::optional<std::vector<MyMethod::ManagedSpaceRecord>> PreviousWindowSwitchers::startRun() {
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  const auto main = platform::screens().mainScreen();
  const std::int32_t screenID = main ? static_cast<std::int32_t>(main->displayId) : -1;
  host_.setOpeningScreen(screenID);
  if (!model_.isValidNowSpace(&spaces, screenID)) {
    host_.setOpeningScreen(-1);
    platform::uiServices().beep();
    return std::nullopt;
  }
  clearGround();
  model_.runningOpenWindowList = true;
  model_.changingWindow = false;
  host_.forgetOpeningFrontmostWindow();
  return spaces;
}

void PreviousWindowSwitchers::clearGround() {
  host_.closeListBackground();
  if (FadingPanel* off = panels_.expandOffPanel(); off && off->isVisible()) off->close();
  if (core::OwnWindow* previous = panels_.previousWindowPanel(); switcherShows(previous)) previous->close();
  if (switcherShows(panels_.listPanel())) host_.closeListPanel();
}

// ---- the direct switch

bool PreviousWindowSwitchers::busy() const {
  if (model_.runningOpenWindowList.load() || model_.changingWindow.load() || model_.runningHotKeyCycleWindows.load())
    return true;
  return host_.shell() && host_.otherPanelShows();
}

void PreviousWindowSwitchers::stopRepeat() {
  for (auto* timer : {&repeatTimer1_, &repeatTimer2_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
}

void PreviousWindowSwitchers::hotKeyPreviousWindow(const SwitcherSender& sender) {
  const platform::HotKeyEvent* hotKey = sender.hotKey ? &*sender.hotKey : nullptr;
  if (hotKey && !hotKey->pressed) {
    stopRepeat();
    return;
  }
  std::uint64_t generation = 0;
  int retryCount = 0;
  if (sender.generation) {
    // A newer press makes the pending retries of an older one worthless.
    if (*sender.generation != hotKeyGeneration_) return;
    generation = *sender.generation;
    retryCount = sender.retryCount;
  } else {
    generation = ++hotKeyGeneration_;
  }
  if (host_.shell() && !host_.shell()->arbitration.beforeActing(hotKey, kListOpeningAsker)) {
    stopRepeat();
    return;
  }
  const bool running = model_.runningOpenWindowList.load();
  const core::OwnWindow* listPanel = panels_.listPanel();
  const core::OwnWindow* previousPanel = panels_.previousWindowPanel();
  if (running && switcherShows(listPanel)) {
    // Meant for the open list: its key, once the list hears it itself.
    if (hotKey && hotKey->identifier == previousHotKeyId() && listPanel->isKeyWindow() && host_.listHearsKeys()) {
      host_.unregisterListHotKey(hotKey->identifier);
      if (!host_.listKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
    } else {
      platform::uiServices().beep();
    }
    return;
  }
  if (running && switcherShows(previousPanel)) {
    if (hotKey && previousPanel->isKeyWindow() && keyMonitor_) {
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
            if (!alive.expired()) timerRepeat1(t, id);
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

void PreviousWindowSwitchers::timerRepeat1(platform::Timer& timer, const std::string& identifier) {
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
          if (!busy()) switchToPreviousWindow(kSenderPreviousWindowHotKeyRepeat);
        });
    if (!busy()) switchToPreviousWindow(kSenderPreviousWindowHotKeyRepeat);
  }
  timer.invalidate();
  if (repeatTimer1_.get() == &timer) repeatTimer1_.reset();
}

void PreviousWindowSwitchers::switchToPreviousWindow(const platform::Event& mouseEvent) {
  (void)mouseEvent;
  if (host_.shell() && !host_.shell()->arbitration.beforeActing(nullptr, kListOpeningAsker)) return;
  switchToPreviousWindow(kSenderHotCornerPreviousWindow);
}

void PreviousWindowSwitchers::switchToPreviousWindow(std::int32_t code) {
  if (code != kSenderHotCornerPreviousWindow && code != kSenderPreviousWindowHotKey &&
      code != kSenderPreviousWindowHotKeyRepeat)
    return;
  if (model_.runningOpenWindowList.load() && !model_.changingWindow.load()) {
    if (switcherShows(panels_.listPanel()) || switcherShows(panels_.previousWindowPanel())) {
      platform::uiServices().beep();
      return;
    }
    model_.runningOpenWindowList = false;
  }
  if (model_.runningOpenWindowList.load()) return;
  const auto started = startRun();
  if (!started) return;
  const std::vector<MyMethod::ManagedSpaceRecord>& spaces = *started;
  host_.stopWindowChangeTimers();
  model_.wlSenderName = code;
  if (host_.shell()) host_.shell()->windowList.windowListControllerInOpen(1);
  if (hotCornerFlag_) {
    hotCornerFlag_ = false;
  } else {
    const auto active = updateActiveWindow(model_, code == kSenderPreviousWindowHotKeyRepeat, [this] {
      if (host_.shell()) host_.shell()->windowList.windowListControllerInOpen(2);
    });
    updateCandidateArray(1, active, spaces);
  }
  PreviousWindowHost::Switched result;
  if (const WindowListItem* item = candidates_.selectedItem(); item && item->dict) {
    const WindowListWindowRecord record = *item->dict;
    result = host_.switchToWindow(record);
  }
  if (host_.shell())
    host_.shell()->windowList.windowListControllerPostOpen(code == kSenderHotCornerPreviousWindow ? 1 : 2, result.rect,
                                                           static_cast<std::uint32_t>(std::max(0, result.number)));
  clearCandidates();
  model_.runningOpenWindowList = false;
}

// ---- the thumbnail switcher

void PreviousWindowSwitchers::showWindowListPreviousWindow(const SwitcherSender& sender) {
  host_.setOpeningDate(platform::runtime().wallClock());
  const platform::HotKeyEvent* hotKey = sender.hotKey ? &*sender.hotKey : nullptr;
  if ((hotKey && !hotKey->pressed) ||
      (host_.shell() && !host_.shell()->arbitration.beforeActing(hotKey, kListOpeningAsker))) {
    stopRepeat();
    return;
  }
  core::OwnWindow* previousPanel = panels_.previousWindowPanel();
  if (model_.runningOpenWindowList.load()) {
    if (model_.changingWindow.load()) return;
    if (model_.wlSenderName.load() == kSenderPreviousWindowPanelHotKey && timer_) {
      // Pressed again while the switcher waits: the next candidate, and the panel at once.
      if (switcherShows(previousPanel)) selectNextWindowListPreviousWindow(0);
      else if (ListModel& model = candidates_; model.selection + 1 < model.items.size()) ++model.selection;
      const std::shared_ptr<platform::Timer> timer = timer_;
      timerSkip_ = true;
      timer->fire();
      return;
    }
    const core::OwnWindow* listPanel = panels_.listPanel();
    if (switcherShows(listPanel)) {
      if (hotKey && hotKey->identifier == previousPanelHotKeyId() && listPanel->isKeyWindow() &&
          host_.listHearsKeys()) {
        host_.unregisterListHotKey(hotKey->identifier);
        if (!host_.listKeyDown(switcherKeyEvent(*hotKey))) platform::uiServices().beep();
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
  const auto started = startRun();
  if (!started) return;
  const std::vector<MyMethod::ManagedSpaceRecord>& spaces = *started;
  if (timer_) timer_->invalidate();
  timer_.reset();
  host_.stopWindowChangeTimers();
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
  if (host_.shell()) host_.shell()->windowList.windowListControllerInOpen(1);
  const auto active = updateActiveWindow(model_, false, [this] {
    if (host_.shell()) host_.shell()->windowList.windowListControllerInOpen(2);
  });
  const std::int32_t limit = prefs_.WindowListPreviousWindowMaximumCount();
  updateCandidateArray(static_cast<std::size_t>(std::max(1, limit)), active, spaces);

  if (code != kSenderPreviousWindowPanelHotKey) {
    addMonitors();
    showPanel();
    return;
  }
  if ((platform::events().currentModifierFlags() & kSwitcherModifiers) == 0) {
    // Let go before the candidates were gathered: switch at once, nothing shown.
    executeWindowListPreviousWindow();
    clearCandidates();
    model_.runningOpenWindowList = false;
    return;
  }
  // The release must reach the switcher, also before its panel has the keyboard.
  host_.setKeyboardGrabbed(platform::events().grabKeyboard());
  if (prefs_.FlagWindowListPreviousWindowDelay()) {
    std::weak_ptr<int> alive = alive_;
    timerSkip_ = false;
    timer_ = platform::runtime().scheduleTimer({0.01, true, 0.002, platform::RunLoopMode::Default},
                                               [this, alive](platform::Timer& t) {
                                                 if (!alive.expired()) timerWaiting(t, timerSkip_);
                                               });
    return;
  }
  addMonitors();
  showPanel();
}

void PreviousWindowSwitchers::timerWaiting(platform::Timer& timer, bool& skip) {
  if (timer_.get() != &timer) return;
  auto stop = [this, &timer] {
    timer.invalidate();
    timer_.reset();
  };
  if (!model_.runningOpenWindowList.load() || model_.wlSenderName.load() != kSenderPreviousWindowPanelHotKey) {
    stop();
    return;
  }
  if ((platform::events().currentModifierFlags() & kSwitcherModifiers) == 0) {
    stop();
    executeWindowListPreviousWindow();
    clearCandidates();
    model_.runningOpenWindowList = false;
    host_.releaseKeyboard();
    return;
  }
  if (!skip && platform::runtime().wallClock() - host_.openingDate() <= prefs_.WindowListPreviousWindowDelay()) return;
  stop();
  addMonitors();
  showPanel();
}

void PreviousWindowSwitchers::showPanel() {
  const bool shown = panels_.showPreviousWindow(candidates_);
  if (!shown) {
    // Nothing can show: the switcher ends as its panel's closing would end it.
    willClose();
    return;
  }
  host_.forgetMakeKeyDate();
  if (core::OwnWindow* p = panels_.previousWindowPanel()) p->makeKeyWindow();
}

void PreviousWindowSwitchers::addMonitors() {
  auto& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  const platform::EventMask clicks = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown) |
                                     eventMaskBit(EventType::FlagsChanged);
  if (!globalMonitor_)
    globalMonitor_ = events.addGlobalMonitor(clicks, [this, alive](const platform::Event& e) {
      if (!alive.expired()) monitoredEvent(e, false);
    });
  if (!localMonitor_)
    localMonitor_ =
        events.addLocalMonitor(clicks | eventMaskBit(EventType::LeftMouseUp), [this, alive](const platform::Event& e) {
          if (!alive.expired()) monitoredEvent(e, true);
          return std::optional<platform::Event>(e);
        });
  if (!keyMonitor_)
    keyMonitor_ = events.addLocalMonitor(
        eventMaskBit(EventType::KeyDown), [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
          if (alive.expired() || !model_.runningOpenWindowList.load()) return e;
          const core::OwnWindow* panel = panels_.previousWindowPanel();
          const bool toPanel =
              host_.keyboardGrabbed() || e.windowNumber == 0 || (panel && e.windowNumber == panel->windowNumber());
          if (toPanel && windowListPreviousWindowKeyDown(e)) {
            if (auto& presses = model_.modifierFlagDoublePressArray()) presses->clear();
            return std::nullopt;
          }
          return e;
        });
}

void PreviousWindowSwitchers::monitoredEvent(const platform::Event& e, bool local) {
  core::OwnWindow* panel = panels_.previousWindowPanel();
  if (!model_.runningOpenWindowList.load()) {
    if (e.type == EventType::LeftMouseDown || e.type == EventType::RightMouseDown) closePanel();
    return;
  }
  if (e.type == EventType::FlagsChanged) {
    if (model_.wlSenderName.load() == kSenderPreviousWindowPanelHotKey &&
        (platform::events().currentModifierFlags() & kSwitcherModifiers) == 0)
      executeWindowListPreviousWindow();
    return;
  }
  const int hit = panels_.previousWindowHit(e.windowNumber);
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
  else willClose();
  if (!local && e.type == EventType::LeftMouseDown && host_.shell())
    host_.shell()->windowList.windowListControllerMethod(1);
}

void PreviousWindowSwitchers::removeMonitors() {
  for (int* token : {&globalMonitor_, &localMonitor_, &keyMonitor_}) {
    if (*token) platform::events().removeMonitor(*token);
    *token = 0;
  }
}

bool PreviousWindowSwitchers::windowListPreviousWindowKeyDown(const platform::Event& e) {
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
  const core::OwnWindow* panel = panels_.previousWindowPanel();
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

void PreviousWindowSwitchers::executeWindowListPreviousWindow() {
  const WindowListItem* item = candidates_.selectedItem();
  if (!item || !item->dict) {
    closePanel();
    return;
  }
  const WindowListWindowRecord record = *item->dict;
  qCDebug(lcWindowList).nospace() << "previous-window switcher: switching to \"" << record.title.c_str() << "\"";
  const PreviousWindowHost::Switched result = host_.switchToWindow(record);
  if (!switcherShows(panels_.previousWindowPanel())) willClose();
  if (!prefs_.FlagWindowListPreviousWindowMoveMouseCursorSwitch() || result.rect.size.width <= 0 ||
      result.rect.size.height <= 0)
    return;
  const platform::Rect on = MyMethod::windowScreenIntersectionRect(result.rect, result.number);
  if (on.size.width <= 0 || on.size.height <= 0) return;
  model_.executeMouseMove({std::round(on.origin.x + on.size.width / 2), std::round(on.origin.y + on.size.height / 2)});
}

void PreviousWindowSwitchers::selectNextWindowListPreviousWindow(std::int32_t direction) {
  ListModel& model = candidates_;
  const std::size_t n = model.items.size();
  const PreviousWindowStep step =
      stepPreviousWindow(model.selection, n, direction, prefs_.TagWindowListPreviousWindowSelectNext());
  qCDebug(lcWindowList) << "previous-window switcher steps" << direction << "from" << model.selection;
  if (step.kind == PreviousWindowStep::Kind::Close) {
    closePanel();
    return;
  }
  if (step.kind == PreviousWindowStep::Kind::OpenList) {
    // The list takes the switcher's place and its sender code. A switcher that shows is closed by
    // the opening, which reads its selection first; one still waiting for its delay ends here.
    if (!switcherShows(panels_.previousWindowPanel())) closePanel();
    listInPlace_ = true;
    host_.openListInSwitcherPlace();
    if (!switcherShows(panels_.listPanel())) listInPlace_ = false;
    return;
  }
  if (step.index < n) model.selection = step.index;
  panels_.previousWindowSelectionChanged(model);
}

// ---- the panel's closings

void PreviousWindowSwitchers::closeWithFadeOut() {
  core::OwnWindow* previous = panels_.previousWindowPanel();
  if (!previous) return;
  const double alpha = panels_.previousWindowAlpha();
  if (alpha < 0.1) {
    previous->close();
    return;
  }
  std::vector<FadingAlpha> fading{{alpha, [this](double a) { panels_.setPreviousWindowAlpha(a); }}};
  // The count strip and the icons fade with the panel, from the panel's alpha.
  for (FadingPanel* side : panels_.previousWindowSidePanels()) {
    if (!side->isVisible()) continue;
    if (side->alphaValue() < 0.1) {
      side->close();
      continue;
    }
    if (side->alphaValue() != alpha) side->setAlphaValue(alpha);
    fading.push_back({alpha, [side](double a) { side->setAlphaValue(a); }});
  }
  stopCloseAnimation();
  closeAnimation_ = startFade(std::move(fading), alpha, kFadeOutSeconds, alive_, [this] {
    closeAnimation_.reset();
    if (core::OwnWindow* panel = panels_.previousWindowPanel(); panel && panel->isVisible()) panel->close();
  });
}

void PreviousWindowSwitchers::stopCloseAnimation() {
  if (!closeAnimation_) return;
  closeAnimation_->invalidate();
  closeAnimation_.reset();
}

void PreviousWindowSwitchers::closePanel() {
  core::OwnWindow* previous = panels_.previousWindowPanel();
  if (previous && previous->isVisible()) {
    previous->close();  // its close handler runs the tear-down
    return;
  }
  willClose();
}

void PreviousWindowSwitchers::willClose() {
  model_.runningOpenWindowList = false;
  stopCloseAnimation();
  if (closeSpaceChangeTimer_) closeSpaceChangeTimer_->invalidate();
  closeSpaceChangeTimer_.reset();
  for (FadingPanel* side : panels_.previousWindowSidePanels())
    if (side->isVisible()) side->close();
  if (timer_) timer_->invalidate();
  timer_.reset();
  removeMonitors();
  host_.releaseKeyboard();
  panels_.previousWindowDidClose();
  // The list that took the switcher's place keeps its own windows.
  const std::int32_t code = model_.wlSenderName.load();
  if (code >= kSenderPreviousWindowPanel && code <= kSenderPreviousWindowPanelDoublePress) clearCandidates();
}

void PreviousWindowSwitchers::startCloseSpaceChangeTimer() {
  host_.watchSpaceChange(closeSpaceChangeTimer_, [this] { closePanel(); });
}

// ---- the hot corners' candidates

void PreviousWindowSwitchers::updateCandidates(std::size_t limit, bool afterSwitch) {
  const auto spaces = MyMethod::managedDisplaySpacesArray();
  const auto active = updateActiveWindow(model_, afterSwitch, [this] {
    if (host_.shell()) host_.shell()->windowList.windowListControllerInOpen(2);
  });
  const auto app = model_.activeApp.get();
  cornerActive_.reset();
  if (active && app) cornerActive_.emplace(app->pid, active->number);
  updateCandidateArray(limit, active, spaces);
}

std::optional<ActiveWindowRecord> PreviousWindowSwitchers::takeCornerActiveWindow() {
  const auto seen = std::exchange(cornerActive_, std::nullopt);
  if (!seen) return std::nullopt;
  return renewActiveWindow(model_, seen->first, seen->second);
}

std::vector<app::PreviousWindowCandidate> PreviousWindowSwitchers::candidates() const {
  std::vector<app::PreviousWindowCandidate> out;
  for (const WindowListItem& item : candidates_.items)
    if (item.dict)
      out.push_back({item.dict->pid, item.dict->number, item.dict->title, item.dict->owner, item.dict->path,
                     item.dict->rect, item.dict->child});
  return out;
}

void PreviousWindowSwitchers::selectCandidate(std::size_t index) {
  if (index < candidates_.items.size()) candidates_.selection = index;
}

void PreviousWindowSwitchers::setHotCornerFlag(bool on) {
  // The listed candidates point into the records: both go together, unless an opening owns them now.
  if (hotCornerFlag_ && !on && !model_.runningOpenWindowList.load()) clearCandidates();
  hotCornerFlag_ = on;
}

void PreviousWindowSwitchers::resetHotCorner() {
  hotCornerFlag_ = false;
  selectedWindowID_ = 0;
  cornerActive_.reset();
}

}  // namespace window_list
