// window_list_controller.cpp: the list's set-up, hot keys, saved state and opening.
#include "features/window_list/window_list_controller.h"

#include <filesystem>

#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/preferences_link.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_list/gathering/active_window_update.h"
#include "features/window_list/gathering/lock_order.h"
#include "features/window_list/gathering/window_gathering.h"
#include "features/window_list/list_arbitration.h"
#include "features/window_list/order/list_selection.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/freed_memory.h"
#include "platform/media_players/media_players.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/hot_key_names.h"
#include "settings/preferences_controller.h"
#include "ui/layer_view.h"

namespace window_list {

namespace {

constexpr const char* kFavoriteNotification = "ZentilePreferences.updateFavoriteWindowDict";
// Long after the last opening the closed list gives back its panel's backing store and the heap its
// openings freed: an opening after it makes the store anew, some 5 ms more to its first frame, which
// a person switching every few seconds should not pay.
constexpr double kReleaseAfterCloseDelay = 10.0;

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

std::string displayNameWithoutExtension(const std::string& path) {
  std::string name = platform::workspace().displayNameAtPath(path);
  const auto dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

}  // namespace

// What the previous-window switchers need of the list: its model and records for their
// candidates, its switch, its keys and its panels' closings.
class WindowListController::ControllerPreviousHost final : public PreviousWindowHost {
 public:
  explicit ControllerPreviousHost(WindowListController& c) : c_(c) {}
  const app::ShellServices* shell() const override { return c_.shell_; }
  std::string home() const override { return c_.home(); }
  bool otherPanelShows() const override {
    return tweak::tweakOverlayShows(c_.tweak_) || controls::pointerWarpShows(c_.warp_);
  }
  void setOpeningScreen(std::int32_t screenID) override { c_.windowListScreenID_ = screenID; }
  void forgetOpeningFrontmostWindow() override { c_.windowListFrontmostWindowID_ = 0; }
  double openingDate() const override { return c_.windowListDate_; }
  void setOpeningDate(double date) override { c_.windowListDate_ = date; }
  void closeListBackground() override { c_.closeWindowListBackground(); }
  void closeListPanel() override { c_.closeListPanel(); }
  void stopWindowChangeTimers() override {
    for (auto* timer : {&c_.preWindowChangeTimer_, &c_.windowChangeTimer_}) {
      if (*timer) (*timer)->invalidate();
      timer->reset();
    }
  }
  Switched switchToWindow(const WindowListWindowRecord& record) override {
    const SwitchResult result = c_.windowChange(&record);
    return {result.rect, result.number};
  }
  bool listHearsKeys() const override { return c_.keyMonitor_ != 0; }
  void unregisterListHotKey(const std::string& identifier) override { c_.unregisterWindowListHotKey(identifier); }
  bool listKeyDown(const platform::Event& event) override { return c_.windowListKeyDown(event); }
  bool keyboardGrabbed() const override { return c_.keyboardGrabbed_; }
  void setKeyboardGrabbed(bool grabbed) override { c_.keyboardGrabbed_ = grabbed; }
  void releaseKeyboard() override { c_.releaseKeyboard(); }
  void forgetMakeKeyDate() override { c_.keyTakeBack_.forget(); }
  void openListInSwitcherPlace() override { c_.openWindowList(ListSender::none()); }
  void watchSpaceChange(std::shared_ptr<platform::Timer>& slot, std::function<void()> close) override {
    c_.watchSpaceChange(slot, std::move(close));
  }

 private:
  WindowListController& c_;
};

WindowListController::WindowListController(core::Model& model, settings::PreferencesController& prefs,
                                           WindowListPanels* panels)
    : model_(model), prefs_(prefs), panels_(panels ? panels : &unbuilt_), hotKeys_(prefs) {
  previousHost_ = std::make_unique<ControllerPreviousHost>(*this);
  switchers_ = std::make_unique<PreviousWindowSwitchers>(*previousHost_, model_, prefs_, *panels_);
  addHotKeys();
  hotKeys_.setPanelShows([this] {
    const core::OwnWindow* panel = panels_->listPanel();
    return panel && panel->isVisible();
  });
  panels_->setFilterBarObserver([this](const FilterBar& bar, const ListConditions& recorded) {
    filterBar_ = bar;
    conditionsChanged_ = true;
    selection_.spaceSelectedTag = recorded.spaceSelectedTag;
    selection_.appSelectedTag = recorded.appSelectedTag;
    selection_.appSelectedName = recorded.appSelectedName;
  });
  panels_->setSwitchHandler([this] {
    if (model_.runningOpenWindowList.load()) executeWindowList();
  });
  panels_->setItemMenuHandler([this] { showWindowListItemMenu(); });
  panels_->setKeyStatusHandler([this](core::OwnWindow& panel, bool key) {
    if (key) windowDidBecomeKey(&panel);
    else windowDidResignKey(&panel);
  });
  panels_->setPointerHandler(this);
  panels_->setConditionMenuHandler([this](QPoint at) { showWindowListConditionMenu(at); });
  panels_->setSelectionControlsHandler([this](const WindowListWindowRecord* r, bool rows, bool offered) {
    windowListSelectionControls(r, rows, offered);
  });
}

WindowListController::~WindowListController() {
  // The panels outlive the controller at the program's end, and a list open then loses the keyboard
  // as its panel goes: that must no longer reach here.
  panels_->setKeyStatusHandler({});
  for (int token : workspaceObservers_) platform::workspace().removeObserver(token);
  if (screensObserver_ >= 0) platform::screens().removeScreensChangedObserver(screensObserver_);
  if (appearanceObserver_ >= 0) platform::uiServices().removeAppearanceObserver(appearanceObserver_);
}

void WindowListController::addHotKeys() {
  if (!panels_->canShow()) {
    qCInfo(lcWindowList) << "the window list's hot keys stay free until the list can show";
    return;
  }
  // The catalogue's rows of "windowList": the list's three, the favourite window's and the two
  // previous-window switchers'. All but the favourite window's are set aside while the list shows.
  hotKeys_.addOwnRows("windowList", [this](std::string_view name, app::OwnedHotKey& hotKey) {
    hotKey.canBeSetAside = name != "favoriteWindow";
    // The previous-window switchers hear their releases: a held key repeats, a release stops it.
    hotKey.wantsRelease = name == "hotKeyPreviousWindow" || name == "windowListPreviousWindow";
    hotKey.action = [this, name = std::string(name)](const platform::HotKeyEvent& e) {
      if (name == "hotKeyPreviousWindow") hotKeyPreviousWindow(SwitcherSender::of(e));
      else if (name == "windowListPreviousWindow") showWindowListPreviousWindow(SwitcherSender::of(e));
      else if (name == "favoriteWindow") showFavoriteWindow(SwitcherSender::of(e));
      else listHotKeyPressed(e);
    };
  });
}

std::string WindowListController::home() const { return platform::workspace().homeDirectory(); }

void WindowListController::awakeFromOrvan() {
  initializeControlRow();
  connectControlRowActions();
  {
    std::weak_ptr<int> alive = alive_;
    musicObservation_ =
        platform::distributedCenter().observe(controls_.iTunesIdentifier + ".playerInfo", std::nullopt,
                                              [this, alive](const platform::DistributedNotification& n) {
                                                if (!alive.expired()) iTunesDidChangeInfo(n);
                                              });
  }
  // The desktop's media players stand in for the music player's notice: one subscription, the
  // notices name the player's process.
  if (platform::MediaPlayers* players = platform::backend().mediaPlayers) {
    std::weak_ptr<int> alive = alive_;
    players->observeChanges([this, alive](long pid) {
      if (!alive.expired()) mediaPlayerDidChange(pid);
    });
  }
  // The closed list is drawn ahead again when the applications, the spaces, the screens or the look
  // change what it shows.
  {
    std::weak_ptr<int> alive = alive_;
    const auto changed = [this, alive] {
      if (!alive.expired()) listMayShowChange();
    };
    using N = platform::WorkspaceNotification;
    for (N n : {N::DidLaunchApplication, N::DidTerminateApplication, N::DidActivateApplication, N::DidHideApplication,
                N::DidUnhideApplication, N::ActiveSpaceDidChange})
      workspaceObservers_.push_back(
          platform::workspace().addObserver(n, [changed](const platform::WorkspaceEvent&) { changed(); }));
    screensObserver_ = platform::screens().addScreensChangedObserver(changed);
    appearanceObserver_ = platform::uiServices().addAppearanceObserver(changed);
  }
  // Interface metrics by system version.
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion11) {
    rowHeight_ = 36;
    sectionGapHeight_ = 10;
  }
  const double now = platform::runtime().wallClock();
  windowListDate_ = windowListChangedControllerDate_ = now;
  records_.clear();
  separators_.reset();
  altType_ = 0;
  switchers_->setListInSwitcherPlace(false);

  auto& store = prefs_.store();
  loadCurrentState(store);

  favorite_ = std::make_shared<FavoriteWindowSlot>();
  favorite_->lock = platform::runtime().makeSemaphore(1);
  favorite_->window = loadFavorite(store, home(), fileExists);

  // The settings application's favourite: its sender is checked before the payload is decoded.
  std::weak_ptr<int> alive = alive_;
  favoriteObservation_ = platform::distributedCenter().observe(
      std::string(kFavoriteNotification), std::nullopt,
      [this, alive](const platform::DistributedNotification& n) {
        if (!alive.expired()) updateFavoriteWindowDict(n);
      },
      [this, alive](const platform::DistributedNotification& n) {
        return !alive.expired() && shell_ && shell_->preferences.isMessageFromPreferences(n, kFavoriteNotification);
      });

  hotKeys_.registerAllInitial();

  // The controller's own settings, followed from now on; a missing one takes its fallback and is
  // not followed.
  const platform::PlistValue appearance = store.object("TagWindowListAppearance");
  appearanceTag_ = appearance.isNumber() ? static_cast<std::int32_t>(appearance.toInt()) : 1;
  const auto orderItems = readOrderItemList(store);
  orderItemList_ = orderItems.value_or(defaultOrderItemList());
  switchers_->resetHotCorner();
  if (appearance.isNumber())
    bindProperty("TagWindowListAppearance", [this](const platform::PlistValue& v) {
      if (v.isNumber()) setTagWindowListAppearance(static_cast<std::int32_t>(v.toInt()));
    });
  if (orderItems)
    bindProperty("WindowListOrderItemList", [this](const platform::PlistValue&) {
      if (const auto list = readOrderItemList(prefs_.store())) setWindowListOrderItemList(*list);
    });
  panels_->setAppearance(appearanceTag_);
  orderPopUp_ = arrangeOrderPopUp({{0, 1, 2, 3, 4, 5}, {}, filterBar_.orderTag}, orderItemList_);
  panels_->setOrderPopUp(orderPopUp_);
}

void WindowListController::bindProperty(const std::string& key,
                                        std::function<void(const platform::PlistValue&)> apply) {
  std::weak_ptr<int> alive = alive_;
  auto binding = prefs_.store().bind("values." + key, [alive, apply](const platform::PlistValue& v) {
    if (!alive.expired()) apply(v);
  });
  if (binding) bindings_.push_back(std::move(binding));
}

void WindowListController::loadCurrentState(const platform::SettingsStore& store) {
  // The whole current set comes back: the order and the window-kind flags too.
  const ListConditions current = loadCurrentSet(store);
  applyToFilterBar(current, filterBar_);
  selection_.spaceSelectedTag = current.spaceSelectedTag;
  selection_.appSelectedTag = current.appSelectedTag;
  selection_.appSelectedName = current.appSelectedName;
}

std::optional<platform::PlistDictionary> WindowListController::updateHotKeyRegister(const std::string& command,
                                                                                    const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

void WindowListController::unregisterWindowListHotKey(const std::string& identifier) {
  hotKeys_.setAside(identifier);
  qCDebug(lcWindowList) << "set aside" << identifier.c_str() << hotKeys_.isSetAside(identifier);
}

void WindowListController::registerWindowListHotKey() {
  hotKeys_.registerSetAside();
  qCDebug(lcWindowList) << "the set-aside hot keys are registered again";
}

// ---- saved state

void WindowListController::updateUserDefaults() {
  auto& store = prefs_.store();
  // The conditions an opening took from a set are that set's, not a change of the user's: written,
  // they would stand as changes at an exit the folder cannot take.
  if (conditionsChanged_) saveCurrentSet(store, filterBar_, selection_);
  std::optional<FavoriteWindow> favorite;
  if (favorite_) {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    favorite = favorite_->window;
  }
  saveFavorite(store, favorite, home());
}

void WindowListController::initializeUserDefaults(platform::SettingsStore& store) {
  loadCurrentState(store);
  if (!favorite_) return;
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  favorite_->window = reloadFavorite(favorite_->window, store, home(), fileExists);
}

std::uint64_t WindowListController::initializeWindowListArrayAddIndexList() {
  const platform::PlistValue stored = prefs_.store().object("WindowListArrayAddIndexList");
  addIndexList_.reset();
  if (stored.kind() != platform::PlistValue::Kind::Array) return 0;
  addIndexList_.emplace();
  std::uint64_t index = 0;
  for (const platform::PlistValue& entry : stored.toArray()) {
    ++index;
    const platform::PlistValue& owner = entry["owner"];
    const platform::PlistValue& title = entry["title"];
    if (owner.kind() == platform::PlistValue::Kind::String && title.kind() == platform::PlistValue::Kind::String)
      addIndexList_->push_back({owner.toString(), title.toString(), index});
  }
  // Incomplete entries count too: the shared list numbers its new windows after all of them.
  return index;
}

void WindowListController::windowWillClose(core::OwnWindow* panel, app::CloseReason) {
  if (!panel) return;
  if (panel == panels_->listPanel()) endOpening();
  else if (panel == panels_->previousWindowPanel()) switchers_->willClose();
}

// ---- the default condition set

void WindowListController::restoreWindowListConditionDefault(bool rebuild) {
  std::string active;
  if (const auto app = model_.activeApp.get()) {
    active = app->bundlePath.empty() ? app->localizedName : displayNameWithoutExtension(app->bundlePath);
    if (active.empty()) active = app->localizedName;
  }
  restoreDefaultSet(prefs_.store(), filterBar_, home(), displayNameWithoutExtension, active);
  conditionsChanged_ = true;
  if (!rebuild) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive] {
    if (!alive.expired() && model_.runningOpenWindowList.load()) panels_->changeList();
  });
}

void WindowListController::saveWindowListConditionDefault() {
  saveDefaultSet(prefs_.store(), filterBar_, records_, home());
}

// ---- the controller's own settings

void WindowListController::setTagWindowListAppearance(std::int32_t tag) {
  if (tag == appearanceTag_) return;
  appearanceTag_ = tag;
  panels_->setAppearance(tag);
}

void WindowListController::setOrderActiveSeparate(std::size_t threshold, bool on) {
  if (threshold >= separatorSwitches_.size() || separatorSwitches_[threshold] == on) return;
  separatorSwitches_[threshold] = on;
  updateWindowListOrderActiveSeparateArray();
}

void WindowListController::makeWindowListOrderActiveSeparateArray() {
  if (separators_) return;
  separators_.emplace();
  auto& store = prefs_.store();
  separatorSwitches_.assign(kSeparatorThresholds, true);
  for (std::size_t i = 0; i < kSeparatorThresholds; ++i) {
    const std::string key = separatorSwitchKey(i);
    const platform::PlistValue value = store.object(key);
    if (value.isNone()) continue;
    separatorSwitches_[i] = value.toBool();
    bindProperty(key, [this, i](const platform::PlistValue& v) { setOrderActiveSeparate(i, v.toBool()); });
  }
  updateWindowListOrderActiveSeparateArray();
}

void WindowListController::updateWindowListOrderActiveSeparateArray() {
  // Nothing before the first arrangement in recent-use order made the array.
  if (!separators_) return;
  separators_ = recentUseSeparators(separatorSwitches_);
}

void WindowListController::setWindowListOrderItemList(const std::vector<OrderItem>& list) {
  if (list == orderItemList_) return;
  orderItemList_ = list;
  orderPopUp_ = arrangeOrderPopUp(orderPopUp_, orderItemList_);
  if (orderPopUp_.selected) filterBar_.orderTag = static_cast<std::int32_t>(*orderPopUp_.selected);
  panels_->setOrderPopUp(orderPopUp_);
}

// ---- the favourite window

std::optional<FavoriteWindow> WindowListController::favoriteWindow() const {
  if (!favorite_) return std::nullopt;
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  return favorite_->window;
}

bool WindowListController::withFavoriteWindowDict(const std::function<void(app::FavoriteWindowRecord&)>& use) {
  if (!favorite_) return false;
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  if (!favorite_->window) return false;
  app::FavoriteWindowRecord record;
  record.path = favorite_->window->path;
  record.title = favorite_->window->title;
  record.hasElement = !favorite_->window->element.isNull();
  record.number = favorite_->window->number;
  use(record);
  if (record.title) favorite_->window->title = *record.title;
  return true;
}

void WindowListController::windowListSetFavoriteWindowElement(const platform::AXElement& element, int pid,
                                                              std::uint32_t number, const std::string& path,
                                                              const std::string& title) {
  if (!favorite_) return;
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  auto& favorite = favorite_->window;
  if (!favorite) return;
  const bool matches =
      favorite->element.isNull() ? favorite->path == path && favorite->title == title : favorite->element == element;
  if (!matches) return;
  favorite->element = element;
  if (pid > 0) favorite->pid = pid;
  if (number > 0) favorite->number = number;
  if (!title.empty()) favorite->title = title;
}

void WindowListController::windowListForgetFavoriteWindowOf(int pid) {
  if (!favorite_ || pid <= 0) return;
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  auto& favorite = favorite_->window;
  if (!favorite || favorite->pid != pid) return;
  favorite->element = {};
  favorite->pid = 0;
  favorite->number = 0;
}

void WindowListController::clearFavoriteWindow() {
  if (favorite_) {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    favorite_->window.reset();
  }
  favoriteRecord_.reset();
  prefs_.store().remove("FavoriteWindowDict");
}

void WindowListController::updateFavoriteWindowDict(const platform::DistributedNotification& n) {
  if (model_.orvanPreferencesPID.load() <= 0 || !favorite_) return;
  std::string why;
  const auto update = parseFavoriteUpdate(n.userInfo, fileExists, &why);
  if (!update) {
    qCWarning(lcWindowList) << "the settings application's favourite window message was ignored:" << why.c_str();
    return;
  }
  if (update->kind == FavoriteUpdate::Kind::Clear) {
    OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
    favorite_->window.reset();
    return;
  }
  // The settings application stores the favourite before it posts: the message must name it.
  const auto stored = loadFavorite(prefs_.store(), home(), fileExists);
  if (!stored || stored->path != update->path || stored->title != update->title) {
    qCWarning(lcWindowList) << "the settings application's favourite window message names another window than"
                            << "the stored favourite; it was ignored";
    return;
  }
  const platform::AXElement element = favoriteElement(update->windowID, update->pid);
  OrderedLock hold(*favorite_->lock, ListLock::FavoriteWindow);
  if (element) {
    favorite_->window = FavoriteWindow{update->path, update->title, element, update->pid, update->windowID};
  } else if (favorite_->window) {
    favorite_->window = FavoriteWindow{update->path, update->title, {}, 0, 0};
  }
}

platform::AXElement WindowListController::favoriteElement(std::uint32_t windowID, std::int32_t pid) {
  const std::string key = std::to_string(windowID);
  platform::AXElement cached;
  {
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    const auto& dict = model_.windowElementDict();
    if (const auto it = dict.find(key); it != dict.end()) cached = it->second.element;
  }
  if (cached) {
    // A quick probe first: an application that hangs must not stall the main thread for long.
    auto& ax = platform::accessibility();
    ax.setMessagingTimeout(cached, 0.01);
    platform::AXValue role;
    const platform::AXError probe = ax.copyAttributeValue(cached, "AXRole", role);
    ax.setMessagingTimeout(cached, 3.0);
    if (probe != platform::AXError::InvalidUIElement) return cached;
    core::SemaphoreLock lock(model_.semaphore_windowElementDict());
    model_.windowElementDict().erase(key);
  }
  // A window the tracking has not cached (or whose cached element died) is looked up afresh.
  return model_.windowElementWithWindowID(static_cast<std::int32_t>(windowID), pid);
}

// ---- the opening

bool WindowListController::performDoublePress(const std::string& entry) {
  const SwitcherSender number = SwitcherSender::ofKind(SwitcherSender::Kind::Number);
  if (entry == "openWindowList") openWindowList(ListSender::number());
  else if (entry == "hotKeyPreviousWindow") hotKeyPreviousWindow(number);
  else if (entry == "showWindowListPreviousWindow") showWindowListPreviousWindow(number);
  else if (entry == "showFavoriteWindow") showFavoriteWindow(number);
  else return false;
  return true;
}

void WindowListController::openWindowList(bool menu) {
  openWindowList(menu ? ListSender::menuItem() : ListSender::controller());
}

void WindowListController::listHotKeyPressed(const platform::HotKeyEvent& e) {
  openWindowList(ListSender::hotKeyEvent(e));
}

void WindowListController::openWindowList(const ListSender& sender) {
  windowListDate_ = platform::runtime().wallClock();
  const platform::HotKeyEvent* hotKey = sender.kind == ListSender::Kind::HotKey ? sender.hotKey : nullptr;
  // A hot key's release opens nothing.
  if (hotKey && !hotKey->pressed) return;
  if (shell_ && !shell_->arbitration.beforeActing(hotKey, kListOpeningAsker)) return;
  // A switch under way takes no new opening.
  if (model_.runningOpenWindowList.load() && model_.changingWindow.load()) return;
  // The previous-window switcher shows: a list hot key is one of its keys; any other opening
  // takes its place, carrying its selected window over when the switcher's conditions are to
  // apply to the list.
  bool fromPreviousWindowPanel = false;
  if (const core::OwnWindow* previous = panels_->previousWindowPanel(); previous && previous->isVisible()) {
    if (hotKey && model_.runningOpenWindowList.load()) {
      const bool used = windowListPreviousWindowKeyDown(
          platform::Event::keyboard(static_cast<std::uint16_t>(hotKey->combo.keyCode), true,
                                    platform::flagsFromHotKeyModifiers(hotKey->combo.modifiers)));
      if (!used) platform::uiServices().beep();
      return;
    }
    if (model_.runningOpenWindowList.load()) {
      fromPreviousWindowPanel = true;
      switchers_->setSelectedWindowID(0);
      const WindowListItem* item = switchers_->selectedCandidate();
      if (prefs_.FlagWindowListPreviousWindowMatchListConditions() && item && item->dict) {
        switchers_->setSelectedWindowID(item->dict->number);
        // Only this opening takes it over.
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([this, alive] {
          if (!alive.expired()) switchers_->setSelectedWindowID(0);
        });
      }
    }
    switchers_->closePanel();
  }
  if (model_.runningOpenWindowList.load()) {
    const core::OwnWindow* panel = panels_->listPanel();
    const bool panelVisible = panel && panel->isVisible();
    // The hot key again while the delay runs: the next item, and the panel at once.
    if (model_.wlSenderName.load() == kSenderHotKey && listTimer_ && listTimer_->isValid()) {
      advanceSelection();
      listTimerSkip_ = true;
      const std::shared_ptr<platform::Timer> timer = listTimer_;  // the tick may drop the member
      timer->fire();
      return;
    }
    if (hotKey) {
      const bool listHotKey = hotKeySender(hotKey->identifier, 0, false).code != kSenderRefused;
      if (listHotKey && panelVisible && panel->isKeyWindow() && keyMonitor_) {
        // The panel hears its hot key as a key from now on.
        unregisterWindowListHotKey(hotKey->identifier);
        const platform::Event key =
            platform::Event::keyboard(static_cast<std::uint16_t>(hotKey->combo.keyCode), true,
                                      platform::flagsFromHotKeyModifiers(hotKey->combo.modifiers));
        if (!windowListKeyDown(key)) platform::uiServices().beep();
        return;
      }
      moveSelection(true);
      return;
    }
    if (panelVisible) return;
    model_.runningOpenWindowList = false;
  }
  model_.runningOpenWindowList = true;
  model_.changingWindow = false;
  windowListFrontmostWindowID_ = 0;
  // A knob let go as the last opening closed is not this one's.
  keptKnobRelease_.reset();
  // The previous switch's retry timers end here.
  for (auto* timer : {&preWindowChangeTimer_, &windowChangeTimer_}) {
    if (*timer) (*timer)->invalidate();
    timer->reset();
  }
  altType_ = 0;

  const std::array<bool, 3> keep = {prefs_.FlagWindowListKeep(), prefs_.FlagWindowListAlt1Keep(),
                                    prefs_.FlagWindowListAlt2Keep()};
  const OpeningSender opened =
      openingSender(sender, switchers_->listInSwitcherPlace(), model_.wlSenderName.load(), keep);
  if (sender.kind != ListSender::Kind::None) switchers_->setListInSwitcherPlace(false);
  const std::int32_t code = opened.code;
  altType_ = opened.altType;
  model_.wlSenderName = code;
  if (code == kSenderRefused) {
    model_.runningOpenWindowList = false;
    return;
  }
  if (!fromPreviousWindowPanel) aheadSender_ = {code, altType_};
  panels_->initializeWindowListScreen();
  // No list while a space switch is under way: the windows' places are not settled.
  {
    const auto spaces = MyMethod::managedDisplaySpacesArray();
    windowListScreenID_ = panels_->listScreenID();
    if (!model_.isValidNowSpace(&spaces, windowListScreenID_)) {
      qCDebug(lcWindowList) << "no list during a space switch";
      windowListScreenID_ = -1;
      model_.runningOpenWindowList = false;
      platform::uiServices().beep();
      return;
    }
  }
  closeWindowListBackground();
  panels_->closePreviewForOpening();

  gatherOpening(code, fromPreviousWindowPanel, false);

  // A hot-key list hears every key from now on, also before the window manager focuses its panel:
  // the second press, Escape and the modifiers' release must not go to the window that had the
  // focus.
  if (hotKey && (code == kSenderHotKey || code == kSenderHotKeyKeep))
    keyboardGrabbed_ = platform::events().grabKeyboard();

  // The list a corner drives (its wheel's, or a click's) shows with the keyboard, as the panel past
  // the manager takes it: its keys and a click elsewhere are the list's as for any other opening,
  // while the corner's own clicks and wheel still drive it.
  if (openedToStay(code)) {
    if (code == kSenderHotKeyKeep) unregisterWindowListHotKey(openingHotKeyIdentifier());
    subOpenWindowList2();
    showPanel(code);
    return;
  }
  switch (code) {
    case kSenderHotKey: {
      const bool delay = altType_ == 1   ? prefs_.FlagWindowListAlt1Delay()
                         : altType_ == 2 ? prefs_.FlagWindowListAlt2Delay()
                                         : prefs_.FlagWindowListDelay();
      // The modifiers were released before the windows were gathered: the switch is at once.
      if (modifiersUp()) {
        switchAtOnce();
        return;
      }
      if (delay && !switchers_->listInSwitcherPlace()) {
        std::weak_ptr<int> alive = alive_;
        listTimerSkip_ = false;
        listTimer_ = platform::runtime().scheduleTimer({0.01, true, 0.002, platform::RunLoopMode::Default},
                                                       [this, alive](platform::Timer& t) {
                                                         if (!alive.expired()) timerWindowList(t);
                                                       });
        return;
      }
      unregisterWindowListHotKey(openingHotKeyIdentifier());
      subOpenWindowList2();
      showPanel(code);
      return;
    }
    default:
      endOpening();
      platform::uiServices().beep();
      return;
  }
}

void WindowListController::gatherOpening(std::int32_t code, bool fromPreviousWindowPanel, bool ahead) {
  // The conditions of this opening.
  OpeningFacts facts;
  facts.senderCode = code;
  facts.previousWindowSelectedWindowID = switchers_->selectedWindowID();
  facts.altType = altType_;
  facts.fromPreviousWindowPanel = fromPreviousWindowPanel;
  const bool previousWindowConditions =
      (fromPreviousWindowPanel || code == kSenderHotCorner || code == kSenderHotCorner2) &&
      switchers_->selectedWindowID() > 0;
  if (const auto chosen = conditionsAtOpening(facts, prefs_, home(), displayNameWithoutExtension)) {
    applyToFilterBar(*chosen, filterBar_);
    // What the list shows now is the set's again; a list drawn ahead puts the state back itself.
    if (!ahead) conditionsChanged_ = false;
    selection_.spaceSelectedTag = chosen->spaceSelectedTag;
    selection_.appSelectedTag = chosen->appSelectedTag;
    selection_.appSelectedName = chosen->appSelectedName;
  }

  // The pointer onto the list for the openers that leave it where it was.
  if (!ahead && !switchers_->listInSwitcherPlace() &&
      (code == kSenderMenu || code == kSenderController || code == kSenderHotCorner2) &&
      prefs_.FlagMouseCursorAutoMove())
    if (const auto target = panels_->openingPointerTarget()) movePointerForOpening(*target);

  if (shell_ && !ahead) shell_->windowList.windowListControllerInOpen(1);
  std::optional<ActiveWindowRecord> activeWindow;
  // A corner's list starts from the window the corner found in use when it fired. The focus may
  // have moved since with the very press that opens the list: a panel or the manager in the corner
  // gets that press too (fluxbox's toolbar switches windows by the wheel).
  if (!previousWindowConditions && !ahead && (code == kSenderHotCorner || code == kSenderHotCorner2))
    activeWindow = switchers_->takeCornerActiveWindow();
  if (!previousWindowConditions && !activeWindow)
    activeWindow = updateActiveWindow(model_, false, [this, ahead] {
      if (shell_ && !ahead) shell_->windowList.windowListControllerInOpen(2);
    });

  rowShowMask_ =
      rowShowMask(prefs_.FlagWindowListItemShowActiveSpaceIcon(), prefs_.FlagWindowListItemShowMinimizedHiddenIcon(),
                  prefs_.FlagWindowListItemShowFavoriteWindowIcon());
  GatheringContext context;
  context.ignoreWindowTitle = prefs_.FlagIgnoreWindowTitle();
  context.exclusions = splitExclusions(prefs_.store().arrayForKey("NotWindowListAppTitleList"), home());
  context.spaces = MyMethod::managedDisplaySpacesArray();
  context.showDesktop = prefs_.FlagWindowListShowDesktop();
  GatheringResult gathered = gatherWindows(model_, context);
  records_ = std::move(gathered.records);

  ListConditions conditions = selection_;
  conditions.onlyMainWindow = filterBar_.onlyMainWindow;
  conditions.onlyNormalWindow = filterBar_.onlyNormalWindow;
  conditions.excludeChildWindow = filterBar_.excludeChildWindow;
  conditions.excludeUtilityPanel = filterBar_.excludeUtilityPanel;
  conditions.minimizedIndex = filterBar_.minimizedIndex;
  conditions.hiddenIndex = filterBar_.hiddenIndex;
  conditions.order = filterBar_.orderTag;
  PlacementInputs inputs;
  inputs.spaces = context.spaces;
  inputs.nowSpaceID = model_.nowSpaceID.load();
  inputs.stageManager = model_.WindowManagerGloballyEnabled();
  if (const auto active = model_.activeApp.get()) inputs.activePID = active->pid;
  inputs.enableController = prefs_.FlagWindowListEnableController();
  inputs.musicIdentifier = controls_.iTunesIdentifier;
  // An application filter remembered by name takes the pid of a gathered window of that name.
  if (conditions.appSelectedTag == -2)
    for (const WindowListWindowRecord& r : records_)
      if (r.pid > 0 && r.owner == conditions.appSelectedName) {
        conditions.appSelectedTag = r.pid;
        break;
      }
  placement_ = placeAndFilter(model_, records_, conditions, inputs, favorite_);
  openingConditions_ = conditions;
  const PlacementResult& placement = placement_;
  // The stale filters were reset by the placement.
  selection_.spaceSelectedTag = conditions.spaceSelectedTag;
  selection_.appSelectedTag = conditions.appSelectedTag;
  selection_.appSelectedName = conditions.appSelectedName;
  favoriteRecord_ = placement.favorite;
  // The music player's row follows its change notices only while its controls are on for it.
  controls_.iTunesEnableControllerFlag = placement.musicControllerEnabled;
  qCDebug(lcWindowList).nospace() << (ahead ? "drawing ahead" : "opening") << " (sender " << code << "): gathered "
                                  << records_.size() << " windows, " << placement.listed.size() << " listed, "
                                  << gathered.lateReaders << " read late";
  if (!ahead)
    for (std::size_t i : placement.listed)
      qCDebug(lcWindowList).nospace() << "  listed: \"" << records_[i].title.c_str() << "\" pid " << records_[i].pid
                                      << " desktop " << records_[i].spaceIndex;

  subOpenWindowList3(code, fromPreviousWindowPanel, activeWindow);
}

std::string WindowListController::openingHotKeyIdentifier() const {
  if (switchers_->listInSwitcherPlace()) return settings::hotKeyIdentifier("windowListPreviousWindow");
  return settings::hotKeyIdentifier(altType_ == 1 ? "windowListAlt1" : altType_ == 2 ? "windowListAlt2" : "windowList");
}

// The rebuild's views, as the controller wires them: the panel's collection and detail area.
struct WindowListController::OpeningView final : ListViewHooks {
  explicit OpeningView(WindowListPanels*& panels) : panels_(panels) {}
  void reloadCollection(std::size_t count) override { panels_->reloadCollection(count); }
  void selectionDidChange() override { panels_->selectionDidChange(); }
  WindowListPanels*& panels_;
};

void WindowListController::subOpenWindowList3(std::int32_t code, bool fromPreviousWindowPanel,
                                              const std::optional<ActiveWindowRecord>& activeWindow) {
  if (!listHooks_) listHooks_ = std::make_unique<OpeningView>(panels_);
  listModel_ = ListModel{};
  listModel_.open(&records_);
  listModel_.changeOrderState = -1;
  listModel_.spaceSelectedTag = selection_.spaceSelectedTag;
  listModel_.appSelectedTag = selection_.appSelectedTag;
  listModel_.appSelectedName = selection_.appSelectedName;

  const std::int32_t activePid = [this] {
    const auto active = model_.activeApp.get();
    return active ? active->pid : 0;
  }();
  FilterControls controls;
  controls.conditions = selection_;
  controls.conditions.onlyMainWindow = filterBar_.onlyMainWindow;
  controls.conditions.onlyNormalWindow = filterBar_.onlyNormalWindow;
  controls.conditions.excludeChildWindow = filterBar_.excludeChildWindow;
  controls.conditions.excludeUtilityPanel = filterBar_.excludeUtilityPanel;
  controls.conditions.minimizedIndex = filterBar_.minimizedIndex;
  controls.conditions.hiddenIndex = filterBar_.hiddenIndex;
  controls.conditions.order = filterBar_.orderTag;
  if (filterBar_.orderTag == kOrderRecentUse) makeWindowListOrderActiveSeparateArray();
  ListEnvironment env;
  env.model = &model_;
  env.item.showMask = rowShowMask_;
  env.item.nowSpaceID = model_.nowSpaceID.load();
  env.item.activePid = activePid;
  env.search = readSearchSettings(prefs_);
  env.order = readOrderSettings(prefs_);
  env.sections.listDate = windowListDate_;
  if (separators_) env.sections.separators = &*separators_;
  env.selectFirstAfterChange = prefs_.FlagWindowListSelectFirstWindowAfterChange();
  env.selectSearchMatchAfterChange = prefs_.FlagWindowListSelectSearchMatchWindowAfterChange();
  // The items are built once, with the panel's icons and names: the panel shows them as they are.
  panels_->completeEnvironment(env);
  SearchField field;
  rebuildList(listModel_, ListTrigger::Controller, controls, field, env, *listHooks_);

  InitialSelectionFacts facts;
  facts.fromPreviousWindowPanel = fromPreviousWindowPanel;
  facts.senderCode = code;
  facts.previousWindowSelectedWindowID = switchers_->selectedWindowID();
  facts.altType = altType_;
  facts.selectItem = prefs_.TagWindowListSelectItem();
  facts.alt1SelectItemOn = prefs_.FlagWindowListAlt1SelectItem();
  facts.alt1SelectItem = prefs_.TagWindowListAlt1SelectItem();
  facts.alt2SelectItemOn = prefs_.FlagWindowListAlt2SelectItem();
  facts.alt2SelectItem = prefs_.TagWindowListAlt2SelectItem();
  facts.activeWindow = activeWindow;
  facts.order = filterBar_.orderTag;
  facts.orderSettings = env.order;
  facts.previousWindow = readPreviousWindowFlags(prefs_);
  facts.activePid = activePid;
  const InitialSelection chosen = initialSelection(listModel_.items, records_, facts);
  if (chosen.addRecord) addItemAndSelect(listModel_, *chosen.addRecord, filterBar_.orderTag, env);
  else listModel_.selection = chosen.index;
  listHooks_->selectionDidChange();
}

bool WindowListController::openedToStay(std::int32_t code) {
  switch (code) {
    case kSenderController:
    case kSenderMenu:
    case kSenderHotKeyKeep:
    case kSenderDoublePress:
    case kSenderHotCorner2:
    case kSenderHotCorner: return true;
    default: return false;
  }
}

std::optional<bool> WindowListController::openingFirstResponder(std::int32_t code) const {
  if (!openedToStay(code)) return std::nullopt;
  return prefs_.FlagWindowListSearchFieldFirstResponder();
}

bool WindowListController::showPanel(std::int32_t code) {
  // Shown and made key afresh: its first key status is not a return to it.
  listDidBecomeKey_ = false;
  keyTakeBack_.forget();
  if (panels_->showList({records_, placement_, code, rowShowMask_, &openingConditions_,
                         separators_ ? &*separators_ : nullptr, &listModel_, openingFirstResponder(code)})) {
    checkListTookKeyboard();
    return true;
  }
  endOpening();
  return false;
}

void WindowListController::switchAtOnce() {
  executeWindowList();
  endOpening();
}

void WindowListController::moveSelection(bool forward) {
  if (panels_->moveSelection(forward)) return;
  const std::size_t n = listModel_.items.size();
  if (n == 0) return;
  if (forward) {
    advanceSelection();
    return;
  }
  listModel_.selection = listModel_.hasSelection() ? (listModel_.selection + n - 1) % n : 0;
  listHooks_->selectionDidChange();
}

void WindowListController::advanceSelection() {
  const std::size_t n = listModel_.items.size();
  if (n == 0) return;
  const std::size_t next = listModel_.selection + 1 < n ? listModel_.selection + 1 : 0;
  if (next == listModel_.selection) return;
  listModel_.selection = next;
  if (listHooks_) listHooks_->selectionDidChange();
}

void WindowListController::timerWindowList(platform::Timer& timer) {
  auto end = [&] {
    timer.invalidate();
    if (listTimer_.get() == &timer) listTimer_.reset();
  };
  if (!model_.runningOpenWindowList.load() || model_.wlSenderName.load() != kSenderHotKey) {
    end();
    return;
  }
  if (modifiersUp()) {
    end();
    switchAtOnce();
    return;
  }
  const double delay = altType_ == 1   ? prefs_.WindowListAlt1Delay()
                       : altType_ == 2 ? prefs_.WindowListAlt2Delay()
                                       : prefs_.DelayWindowList();
  if (!listTimerSkip_ && platform::runtime().wallClock() - windowListDate_ <= delay) return;
  end();
  unregisterWindowListHotKey(openingHotKeyIdentifier());
  subOpenWindowList2();
  showPanel(kSenderHotKey);
}

void WindowListController::movePointerForOpening(platform::Point point) {
  if (model_.MoveMouseCursorVelocity() > 0) {
    model_.executeMouseMove(point);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, point] {
    if (!alive.expired()) model_.executeMouseMove(point);
  });
}

void WindowListController::releaseKeyboard() {
  // The keys typed after a switch reach the grab while the manager has yet to focus the window
  // switched to: they wait for it there, and go to it.
  if (keyboardGrabbed_) platform::events().ungrabKeyboardOnceFocused(switchedTo_);
  keyboardGrabbed_ = false;
  switchedTo_ = 0;
}

void WindowListController::endOpening() {
  // The tear-down of an opening: the one place where the open list's state is dropped.
  saveFixedOrderIfMoved();
  model_.runningOpenWindowList = false;
  if (listTimer_) listTimer_->invalidate();
  listTimer_.reset();
  stopCloseAnimation();
  if (closeSpaceChangeTimer_) closeSpaceChangeTimer_->invalidate();
  closeSpaceChangeTimer_.reset();
  // A fade of the background panels closes them when it ends.
  if (!backgroundCloseAnimation_) closeWindowListBackground();
  if (FadingPanel* expandOff = panels_->expandOffPanel(); expandOff && expandOff->isVisible()) expandOff->close();
  removeMonitors();
  closeGestureTooltip();
  releaseKeyboard();
  registerWindowListHotKey();
  if (shell_) shell_->arbitration.reEnableTemporarilyDisabledHotKeys();
  listModel_ = ListModel{};
  if (listHooks_) listHooks_->reloadCollection(0);
  records_.clear();
  favoriteRecord_.reset();
  switchers_->setListInSwitcherPlace(false);
  altType_ = 0;
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t closing = ++closings_;
  listMayShowChange();
  platform::runtime().after(kReleaseAfterCloseDelay, [this, alive, closing] {
    if (alive.expired() || closing != closings_ || model_.runningOpenWindowList.load()) return;
    panels_->releaseKeptBackingStore();
    ui::releaseKeptDecorations(ui::kRestingDecorationBytes);
    // The records, items, icons and pictures the opening made were freed on the main arena and the
    // gathering's threads'; unless handed back they stay resident.
    platform::returnFreedMemoryToSystem();
  });
}

// While the list runs, the list panel takes the key, else its previous-window panel (which never
// keeps it); neither able to: a beep.
bool WindowListController::keyTakingPanelIsUp() const { return model_.runningOpenWindowList; }
bool WindowListController::keyTakingPanelIsKey() const {
  auto isKey = [](const core::OwnWindow* panel) { return panel && panel->isVisible() && panel->isKeyWindow(); };
  return (isKey(windowListPanel()) && windowListKeyDownUpLocalEventMonitorInstalled()) ||
         (isKey(windowListPreviousWindowPanel()) && windowListPreviousWindowKeyDownLocalEventMonitorInstalled());
}
bool WindowListController::keyTakingPanelKeyDown(const platform::Event& event) {
  const core::OwnWindow* list = windowListPanel();
  hotKeyTakenByListPanel_ =
      list && list->isVisible() && list->isKeyWindow() && windowListKeyDownUpLocalEventMonitorInstalled();
  return hotKeyTakenByListPanel_ ? windowListKeyDown(event) : windowListPreviousWindowKeyDown(event);
}
bool WindowListController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) {
  const core::OwnWindow* list = windowListPanel();
  return hotKeyTakenByListPanel_ && list && list->isVisible();
}

}  // namespace window_list
