// window_list_previous.cpp: the favourite window's hot key and replacement, and the hot corners'
// entries into the list; the previous-window switchers themselves are PreviousWindowSwitchers.
#include <algorithm>
#include <cmath>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/window_list/gathering/active_window_update.h"
#include "features/window_list/gathering/lock_order.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/list_arbitration.h"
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

constexpr double kFavoriteRetryDelay = 0.1;
constexpr int kFavoriteRetries = 50;

platform::Event hotKeyAsKeyEvent(const platform::HotKeyEvent& hotKey) {
  return platform::Event::keyboard(static_cast<std::uint16_t>(hotKey.combo.keyCode), true,
                                   platform::flagsFromHotKeyModifiers(hotKey.combo.modifiers));
}

bool ownPanelShows(const core::OwnWindow* w) { return w && w->isVisible(); }

}  // namespace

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
  if (shell_ && !shell_->arbitration.beforeActing(hotKey, kListOpeningAsker)) return;
  const bool running = model_.runningOpenWindowList.load();
  const core::OwnWindow* previousPanel = panels_->previousWindowPanel();
  if (running && ownPanelShows(previousPanel)) {
    if (hotKey && previousPanel->isKeyWindow() && switchers_->keyMonitorInstalled()) {
      if (!windowListPreviousWindowKeyDown(hotKeyAsKeyEvent(*hotKey))) platform::uiServices().beep();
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
    if (retryCount >= kFavoriteRetries - 1) {
      platform::uiServices().beep();
      return;
    }
    SwitcherSender retry = sender;
    retry.generation = count;
    retry.retryCount = retryCount + 1;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(kFavoriteRetryDelay, [this, alive, retry] {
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
  if (!favoriteWindow() || !ownPanelShows(panels_->listPanel()) || !favoriteRecord_ || !panels_->shownList()) {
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

void WindowListController::openWindowListFromHotCorner(bool drive) {
  openWindowList(ListSender::corner(drive ? HotCornerSender::HotCorner : HotCornerSender::HotCorner2));
  switchers_->setSelectedWindowID(0);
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
  keyTakeBack_.forget();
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
