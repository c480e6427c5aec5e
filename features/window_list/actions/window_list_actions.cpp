// window_list_actions.cpp: the open list's actions on its selected window: minimise, close, hide and
// quit; excluding and removing items; moving the window to another space; moving it in the fixed
// order; and minimising or hiding every listed window. Windows of other applications are driven
// through the accessibility interface, spaces through the window server. Main thread only.
//
// The read-back waits run nested run-loop passes, in which a click can close the list: every wait
// is followed by a check that the list is still open, and records are found again by window number
// afterwards, never held across a wait.
#include <unistd.h>

#include <algorithm>
#include <limits>

#include "app/services/preferences_link.h"
#include "app/services/shell_services.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "features/window_list/order/exclusion_list.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/accessibility.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

void beepOnce() { platform::uiServices().beep(); }

bool otherAppWindow(const WindowListWindowRecord& r) {
  return r.spaces == kPlaceOnScreen || r.spaces == kPlaceOffScreen || r.spaces == kPlaceMinimized;
}

std::optional<bool> readBool(const platform::AXElement& e, const std::string& attribute) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success) return std::nullopt;
  return v.boolean();
}

std::optional<platform::AXElement> readElement(const platform::AXElement& e, const std::string& attribute) {
  platform::AXValue v;
  if (platform::accessibility().copyAttributeValue(e, attribute, v) != platform::AXError::Success) return std::nullopt;
  return v.element();
}

// The window's element is gone (the probe's short time-out, then the usual one back).
bool elementGone(const platform::AXElement& e) {
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(e, 0.01);
  platform::AXValue role;
  const platform::AXError error = ax.copyAttributeValue(e, "AXRole", role);
  if (error == platform::AXError::InvalidUIElement) return true;
  ax.setMessagingTimeout(e, 3.0);
  return false;
}

}  // namespace

namespace {
// Finds a record of the shown list again by its window number (records move when items are
// removed, and a nested run-loop pass may have ended the list).
WindowListWindowRecord* recordWithNumber(ListModel& list, std::int32_t number) {
  if (!list.records || number == 0) return nullptr;
  for (WindowListWindowRecord& r : *list.records)
    if (r.number == number) return &r;
  return nullptr;
}

// The own panel of a record, while it is still one of Zentile's listed windows (a nested run-loop
// pass may have closed and released it).
core::OwnWindow* ownPanelOf(core::Model& model, const WindowListWindowRecord& r) {
  if (r.spaces != kPlaceOwnPanel || !r.orvanWindow) return nullptr;
  for (const core::OwnWindowEntry& e : model.orvanWindowListArray())
    if (e.orvanWindow == r.orvanWindow) return const_cast<core::OwnWindow*>(e.orvanWindow);
  return nullptr;
}

enum class OwnMinimize { NotMinimisable, NotOnCurrentSpace, Done };

// Minimises one of Zentile's own panels (`minimize`) or restores it. Under Stage Manager a panel
// that shows goes into the side strip by its minimise action, and one already there comes to the
// front instead.
OwnMinimize minimizeOwnPanel(core::OwnWindow& panel, bool minimize, bool stageManager, bool onCurrentSpace,
                             std::int32_t number) {
  if (!panel.windowListTraits().miniaturizable) return OwnMinimize::NotMinimisable;
  if (!stageManager || panel.isMiniaturized()) {
    if (minimize) panel.miniaturize();
    else panel.deminiaturize();
    return OwnMinimize::Done;
  }
  if (!onCurrentSpace) return OwnMinimize::NotOnCurrentSpace;
  if (MyMethod::windowManagerWindowIsSideStage(number)) panel.makeKeyWindow();
  else panel.miniaturize();
  return OwnMinimize::Done;
}
}  // namespace

void WindowListController::refreshAfterAction(double delay) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive] {
    if (alive.expired() || !model_.runningOpenWindowList.load()) return;
    panels_->refreshItems(false);
  });
}

void WindowListController::windowListMinimizeWindow() {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record) return;
  const std::int32_t number = record->number;
  const auto markNotMinimisable = [&] {
    if (WindowListWindowRecord* r = recordWithNumber(shownListModel(), number)) r->minimizeButton = false;
  };
  bool ok = false;
  const bool wasMinimized = record->minimized;
  bool nowMinimized = !wasMinimized;
  if (otherAppWindow(*record) && !record->fullscreen && !record->hidden) {
    const platform::AXElement element = record->element;
    const std::optional<platform::AXElement> button = element ? readElement(element, "AXMinimizeButton") : std::nullopt;
    if (!element) {
      ok = false;
    } else if (!button || readBool(*button, "AXEnabled") != true) {
      markNotMinimisable();
    } else {
      auto& rt = platform::runtime();
      auto& ax = platform::accessibility();
      const auto active = model_.activeApp.get();
      if (active && active->pid == record->pid) {
        // The application would bring another of its windows forward in this one's place.
        platform::workspace().activate(::getpid(), false);
        rt.runFor(0.02);
      }
      const bool wanted = !wasMinimized;
      const auto readBack = [&] {
        for (int i = 0; i < 10; ++i) {
          if (readBool(element, "AXMinimized") == wanted) return true;
          if (i < 9) {
            rt.runFor(0.01);
            if (!model_.runningOpenWindowList.load()) return false;
          }
        }
        return false;
      };
      ok = ax.setAttributeValue(element, "AXMinimized", platform::AXValue(wanted)) == platform::AXError::Success &&
           readBack();
      if (!ok && model_.runningOpenWindowList.load() &&
          ax.performAction(*button, "AXPress") == platform::AXError::Success)
        ok = readBack();
    }
  } else if (core::OwnWindow* panel = ownPanelOf(model_, *record)) {
    const bool stageManager = model_.WindowManagerGloballyEnabled();
    switch (minimizeOwnPanel(*panel, !panel->isMiniaturized(), stageManager, record->onCurrentSpace, number)) {
      case OwnMinimize::NotMinimisable:
      case OwnMinimize::NotOnCurrentSpace: markNotMinimisable(); break;
      case OwnMinimize::Done:
        ok = true;
        // In the side strip a panel is not minimised.
        if (stageManager) nowMinimized = false;
        break;
    }
  } else {
    markNotMinimisable();
  }
  if (!model_.runningOpenWindowList.load()) return;
  WindowListWindowRecord* r = recordWithNumber(shownListModel(), number);
  if (!ok || !r) {
    beepOnce();
    panels_->refreshItems(false);
    return;
  }
  r->minimized = nowMinimized;
  // The windows that go with it (an application's sheets and drawers) follow; those that have gone
  // meanwhile leave the list.
  std::vector<const WindowListWindowRecord*> gone;
  for (std::int32_t associated : r->associatedIDSet) {
    WindowListWindowRecord* other = recordWithNumber(shownListModel(), associated);
    if (!other) continue;
    if (otherAppWindow(*other) && !other->fullscreen && other->element) {
      if (elementGone(other->element)) gone.push_back(other);
      else if (const auto m = readBool(other->element, "AXMinimized")) other->minimized = *m;
    } else if (other->spaces == kPlaceOwnPanel) {
      const core::OwnWindow* panel = other->orvanWindow;
      if (!panel || (!panel->isVisible() && !panel->isMiniaturized())) gone.push_back(other);
      else other->minimized = panel->isMiniaturized();
    }
  }
  if (!gone.empty()) {
    qCDebug(lcWindowList) << gone.size() << "windows that went with the minimised one have gone";
    removeGoneRecords(gone);
    if (!model_.runningOpenWindowList.load()) return;
  } else {
    panels_->refreshItems(false);
  }
  refreshAfterAction(0.3);
  if (shownOrder() >= 0) {
    bool filtered = false;
    panels_->changeConditions([&filtered](ListConditions& c) {
      filtered = c.minimizedIndex >= 0;
      return ListTrigger::Nothing;
    });
    if (filtered) shownListModel().changeListDelayFlag = true;
  }
}

void WindowListController::windowListCloseWindow() {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record) return;
  const std::int32_t number = record->number;
  const auto notClosable = [&] {
    if (WindowListWindowRecord* r = recordWithNumber(shownListModel(), number)) r->closeButton = false;
    beepOnce();
    refreshAfterAction(0.1);
  };
  if (otherAppWindow(*record)) {
    const platform::AXElement element = record->element;
    if (!element) {
      beepOnce();
      refreshAfterAction(0.1);
      return;
    }
    const std::optional<platform::AXElement> button = readElement(element, "AXCloseButton");
    // A document with unsaved changes is not closed from the list: no save dialog opens.
    if (!button || readBool(*button, "AXEnabled") != true || readBool(*button, "AXEdited") != false) {
      notClosable();
      return;
    }
    const auto active = model_.activeApp.get();
    if (active && active->pid == record->pid) {
      platform::workspace().activate(::getpid(), false);
      platform::runtime().runFor(0.02);
      if (!model_.runningOpenWindowList.load()) return;
    }
    if (platform::accessibility().performAction(*button, "AXPress") != platform::AXError::Success) {
      beepOnce();
      refreshAfterAction(0.1);
      return;
    }
    const auto gone = [this](std::int32_t n) {
      if (WindowListWindowRecord* r = recordWithNumber(shownListModel(), n)) removeGoneRecords({r});
    };
    if (elementGone(element)) {
      gone(number);
      return;
    }
    if (number <= 0) {
      beepOnce();
      return;
    }
    // The window server is asked again 0.2 s later, on a timer: the main thread does not sleep.
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.2, [this, alive, number, gone] {
      if (alive.expired() || !model_.runningOpenWindowList.load()) return;
      const auto still = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                           static_cast<platform::WindowNumber>(number));
      if (still.empty()) {
        gone(number);
      } else {
        beepOnce();
        panels_->refreshItems(false);
      }
    });
    return;
  }
  if (record->spaces == kPlaceOwnPanel && record->orvanWindow) {
    auto* panel = const_cast<core::OwnWindow*>(record->orvanWindow);
    if (panel->attachedSheet()) {
      notClosable();
      return;
    }
    panel->close();
    if (!panel->isVisible() && !panel->isMiniaturized()) {
      if (WindowListWindowRecord* r = recordWithNumber(shownListModel(), number)) removeGoneRecords({r});
      return;
    }
  }
  notClosable();
}

void WindowListController::windowListScreenShot() {
  const WindowListWindowRecord* record = selectedListRecord();
  if (!record || record->number <= 0 || record->spaces == kPlaceShowDesktop) {
    beepOnce();
    return;
  }
  platform::Rect frame;
  const double huge = std::numeric_limits<double>::max();
  QImage image =
      MyMethod::windowImage(static_cast<platform::WindowNumber>(record->number), &frame, record->child, {huge, huge});
  if (!image.isNull()) {
    // The fresh picture is the list's too: the record, the detail area and a still preview.
    panels_->showCapturedPicture(image, frame);
  } else if (record->noImage || record->image.isNull()) {
    beepOnce();
    return;
  } else {
    // The window cannot be captured now: the picture taken when the list opened is saved.
    image = record->image;
  }
  if (!prefs_.screenShotWithImage(image, record->owner))
    qCWarning(lcWindowList) << "the window's screenshot was not saved";
}

void WindowListController::windowListHideApplication() {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record || record->pid <= 0 || !otherAppWindow(*record)) return;
  const int pid = record->pid;
  const bool hide = !record->hidden;
  auto& ax = platform::accessibility();
  const platform::AXError result = ax.setAttributeValue(ax.createApplication(pid), "AXHidden", platform::AXValue(hide));
  if (result != platform::AXError::Success) {
    qCWarning(lcWindowList) << (hide ? "hiding" : "showing") << "the application" << pid
                            << "was refused:" << static_cast<int>(result);
    return;
  }
  record->hidden = hide;
  for (WindowListWindowRecord& r : *shownListModel().records)
    if (r.pid == pid && r.spaces != kPlaceShowDesktop && !r.fullscreen) r.hidden = hide;
  panels_->refreshItems(false);
  refreshAfterAction(0.3);
}

void WindowListController::windowListQuitApplication() {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record || record->identifier == "com.apple.finder" || record->pid <= 0 || !otherAppWindow(*record)) return;
  auto& workspace = platform::workspace();
  const int pid = record->pid;
  const auto app = workspace.runningApplication(pid);
  if (!app) return;
  workspace.terminate(pid);
  // The quitting application's windows may take the keyboard as they go: the list takes it back.
  keyTakeBack_.forget();
  // A regular application's end reaches the list through the window tracking; for others the list
  // watches for it, up to about 5 s.
  if (app->activationPolicy == platform::ActivationPolicy::Regular) return;
  std::weak_ptr<int> alive = alive_;
  auto count = std::make_shared<int>(0);
  platform::TimerOptions options;
  options.interval = 0.1;
  options.repeats = true;
  platform::runtime().scheduleTimer(options, [this, alive, pid, count](platform::Timer& timer) {
    if (alive.expired()) {
      timer.invalidate();
      return;
    }
    if (platform::workspace().runningApplication(pid)) {
      if (++*count >= 50) timer.invalidate();
      return;
    }
    timer.invalidate();
    if (!model_.runningOpenWindowList.load()) return;
    std::vector<const WindowListWindowRecord*> gone;
    for (const WindowListWindowRecord& r : *shownListModel().records)
      if (r.pid == pid) gone.push_back(&r);
    if (!gone.empty()) removeGoneRecords(gone);
  });
}

void WindowListController::windowListDidTerminateApp(int pid) {
  if (pid <= 0 || !model_.runningOpenWindowList.load()) return;
  ListModel& list = shownListModel();
  if (!list.records) return;
  std::vector<const WindowListWindowRecord*> gone;
  for (const WindowListWindowRecord& r : *list.records)
    if (r.pid == pid && r.spaces != kPlaceShowDesktop) gone.push_back(&r);
  if (gone.empty()) return;
  qCDebug(lcWindowList) << "an application quit while the list is open:" << gone.size() << "windows go";
  const bool shown = panels_->shownList() != nullptr;
  std::int32_t selectedNumber = 0;
  if (!shown)
    if (const WindowListItem* item = listModel_.selectedItem(); item && item->dict) selectedNumber = item->dict->number;
  removeGoneRecords(gone);
  if (!model_.runningOpenWindowList.load()) return;
  panels_->changeWindowListApp();
  if (shown) return;
  // Not shown yet (waiting for its delay): the opening's items are made again, the selection kept
  // when its window is still there.
  subOpenWindowList3(model_.wlSenderName.load(), false, std::nullopt);
  for (std::size_t i = 0; selectedNumber != 0 && i < listModel_.items.size(); ++i)
    if (listModel_.items[i].dict && listModel_.items[i].dict->number == selectedNumber) {
      listModel_.selection = i;
      if (listHooks_) listHooks_->selectionDidChange();
      break;
    }
}

void WindowListController::windowListChangeApp() {
  if (model_.runningOpenWindowList.load()) panels_->changeWindowListApp();
}

void WindowListController::showExcludeWindowList() {
  closeListPanel();
  if (shell_) shell_->preferences.openPreferences(app::PreferencesNavigationRequest::windowListExclusion());
}

void WindowListController::deleteWindowListItem(DeleteSender sender) {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record) {
    beepOnce();
    return;
  }
  const bool listed = record->spaces == kPlaceOwnPanel || otherAppWindow(*record);
  if (record->spaces == kPlaceShowDesktop && sender == DeleteSender::ExcludeWindowTitle) {
    prefs_.store().set("FlagWindowListShowDesktop", platform::PlistValue::boolean(false));
  } else if (!listed) {
    beepOnce();
    return;
  } else if (sender != DeleteSender::DeleteItem) {
    const bool all = sender == DeleteSender::ExcludeApplication;
    ExclusionEntry entry{record->path, all ? "-" : record->title, all, all ? false : record->utility};
    if (addExclusionEntry(prefs_.store(), entry, home())) {
      const int preferences = model_.orvanPreferencesPID.load();
      // Said either way: a settings page that did not reload shows whether it was told.
      qCDebug(lcWindowList) << "excluded a window from the list; the settings application"
                            << (preferences > 0 ? "is told, process" : "is not known to run") << preferences;
      if (preferences > 0)
        platform::distributedCenter().post("Zentile.reinitializeInWLExclusion", std::to_string(preferences), {}, true);
    }
  }
  std::vector<const WindowListWindowRecord*> chosen{record};
  if (sender == DeleteSender::ExcludeApplication)
    for (const WindowListWindowRecord& r : *shownListModel().records)
      if (&r != record && r.path == record->path && r.spaces != kPlaceShowDesktop) chosen.push_back(&r);
  // Excluded windows stay in the shared window list; a deleted item's window is gone from it too.
  removeRecords(chosen, sender == DeleteSender::DeleteItem);
}

void WindowListController::removeGoneRecords(const std::vector<const WindowListWindowRecord*>& gone) {
  removeRecords(gone, true);
}

void WindowListController::removeRecords(const std::vector<const WindowListWindowRecord*>& chosen, bool goneMark) {
  ListModel& list = shownListModel();
  if (!list.records) return;
  std::vector<std::int32_t> removedPids;
  if (goneMark) {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    auto& shared = model_.mutableWindowListArray();
    for (const WindowListWindowRecord* r : chosen) {
      if (!r->element) continue;
      const auto at = std::find_if(shared.begin(), shared.end(),
                                   [r](const core::WindowEntry& e) { return e.element == r->element; });
      if (at != shared.end()) shared.erase(at);
    }
  }
  // The selection stays as the list's array controller keeps it: on its window, or on the row that
  // takes the place of a removed selected one.
  const std::size_t oldSelection = list.selection;
  std::int32_t selectedNumber = 0;
  bool selectedGone = false;
  if (const WindowListItem* item = list.selectedItem(); item && item->dict) {
    selectedNumber = item->dict->number;
    selectedGone = std::find(chosen.begin(), chosen.end(), item->dict) != chosen.end();
  }
  std::vector<const WindowListWindowRecord*> sorted = chosen;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  for (const WindowListWindowRecord* r : sorted) {
    const auto at = list.records->begin() + (r - list.records->data());
    if (at < list.records->begin() || at >= list.records->end()) continue;
    // Items point into the records: they go first and the rebuild makes them again.
    list.items.clear();
    list.records->erase(at);
  }
  const auto& records = *list.records;
  const bool onlyDesktop = records.size() == 1 && records.front().spaces == kPlaceShowDesktop;
  if (records.empty() || onlyDesktop) {
    closeListPanel();
    return;
  }
  panels_->refreshItems(true);
  ListModel& rebuilt = shownListModel();
  const std::size_t n = rebuilt.items.size();
  if (n == 0 || (!selectedGone && selectedNumber == 0)) return;
  std::size_t want = std::min(oldSelection, n - 1);
  if (!selectedGone)
    for (std::size_t i = 0; i < n; ++i)
      if (rebuilt.items[i].dict && rebuilt.items[i].dict->number == selectedNumber) want = i;
  if (want == rebuilt.selection) return;
  rebuilt.selection = want;
  if (panels_->shownList()) panels_->showSelection();
  else if (listHooks_) listHooks_->selectionDidChange();
}

void WindowListController::readSpacesBack(WindowListWindowRecord& record, std::optional<std::uint64_t> chosenId) {
  const std::vector<MyMethod::ManagedSpaceRecord> spaces = MyMethod::managedDisplaySpacesArray();
  const MyMethod::ManagedSpaceRecord* chosen = nullptr;
  if (chosenId)
    for (const auto& s : spaces)
      if (static_cast<std::uint64_t>(s.id64) == *chosenId) chosen = &s;
  if (chosen) {
    record.spaceIndex = chosen->spaceIndex;
    record.spacePID = static_cast<std::int32_t>(chosen->pidArray.empty() ? chosen->pid : chosen->pidArray.front());
    record.spacePID2 = chosen->pidArray.size() >= 2 ? static_cast<std::int32_t>(chosen->pidArray[1]) : 0;
    record.screenID = chosen->displayID;
    record.spaceID = static_cast<std::uint64_t>(chosen->id64);
    record.spaceIndexNumber = chosen->index;
    if (record.spaces != kPlaceOwnPanel) record.spaces = chosen->currentSpace ? kPlaceOnScreen : kPlaceOffScreen;
    record.onCurrentSpace = record.spaces == kPlaceOnScreen || chosen->currentSpace;
  } else {
    record.spaceIndex = 0;
    record.spacePID = record.spacePID2 = 0;
    record.screenID = -1;
    record.spaceIndexNumber = 100;
    if (chosenId) record.spaceID = *chosenId;
    record.onCurrentSpace = record.spaces == kPlaceOnScreen;
  }
}

namespace {
// The space that now describes a window: with several, the first that is current.
std::optional<std::uint64_t> describingSpace(const std::vector<platform::SpaceId>& ids) {
  const std::vector<MyMethod::ManagedSpaceRecord> spaces = MyMethod::managedDisplaySpacesArray();
  for (platform::SpaceId id : ids)
    for (const auto& s : spaces)
      if (static_cast<std::uint64_t>(s.id64) == id && s.currentSpace) return id;
  if (!ids.empty()) return ids.front();
  return std::nullopt;
}

std::vector<std::uint64_t> spacesOf(std::int32_t number) {
  std::vector<std::uint64_t> on;
  for (platform::SpaceId id : platform::windowServer().copySpacesForWindows(
           platform::kCGSSpaceAll, {static_cast<platform::WindowNumber>(number)}))
    if (id) on.push_back(id);
  return on;
}

bool accessoryApp(std::int32_t pid) {
  const auto app = platform::workspace().runningApplication(pid);
  return app && app->activationPolicy == platform::ActivationPolicy::Accessory;
}
}  // namespace

void WindowListController::windowListMoveToSpace(std::optional<std::uint64_t> space, bool withSender) {
  const std::uint64_t target = space ? *space : model_.nowSpaceID.load();
  WindowListWindowRecord* record = selectedListRecord();
  if (!model_.runningOpenWindowList.load() || !record || target == 0) {
    beepOnce();
    return;
  }
  if (record->spaces != kPlaceShowDesktop && record->spaceID == target) {
    if (!withSender) executeWindowList();
    return;
  }
  const bool toCurrent = !space;
  const bool accessory = accessoryApp(record->pid);
  if (!windowMovable(*record) ||
      (toCurrent && !movableToCurrentSpace(*record, model_.nowSpaceType.load(), accessory))) {
    beepOnce();
    return;
  }
  const std::int32_t number = record->number;
  const auto active = model_.activeApp.get();
  const bool wasCurrent = record->spaces == kPlaceOnScreen;
  auto& server = platform::windowServer();
  server.moveWindowsToManagedSpace({static_cast<platform::WindowNumber>(number)}, target);
  const std::vector<std::uint64_t> now = spacesOf(number);
  readSpacesBack(*record, describingSpace(now));
  const bool moved = std::find(now.begin(), now.end(), target) != now.end();
  qCDebug(lcWindowList) << "moved window" << number << "to space" << target << (moved ? "" : "(not there)");
  if (moved && withSender && active && active->pid == record->pid && wasCurrent && !toCurrent)
    windowListActiveAppMoveSpaceFlag_ = true;
  if (moved && !withSender) {
    executeWindowList();
    return;
  }
  for (platform::WindowNumber associated : server.copyAssociatedWindows(static_cast<platform::WindowNumber>(number)))
    if (associated != 0 && static_cast<std::int32_t>(associated) != number)
      if (WindowListWindowRecord* other = recordWithNumber(shownListModel(), static_cast<std::int32_t>(associated)))
        readSpacesBack(*other, describingSpace(spacesOf(other->number)));
  if (shownOrder() == kOrderSpace) panels_->changeConditions([](ListConditions&) { return ListTrigger::OrderPopUp; });
  else panels_->refreshItems(false);
  bool filtered = false;
  panels_->changeConditions([&filtered](ListConditions& c) {
    filtered = c.spaceSelectedTag != 0;
    return ListTrigger::Nothing;
  });
  if (filtered) shownListModel().changeListDelayFlag = true;
  if (!moved) beepOnce();
}

void WindowListController::windowListMoveToLeftRightSpace(bool right, bool edge, bool repeating) {
  WindowListWindowRecord* record = selectedListRecord();
  if (!record || !windowMovable(*record)) {
    beepOnce();
    return;
  }
  const auto target = leftRightTarget(MyMethod::managedDisplaySpacesArray(), spacesOf(record->number),
                                      accessoryApp(record->pid), record->spaceIndexNumber, right, edge, repeating);
  if (target) windowListMoveToSpace(*target, true);
}

void WindowListController::windowListOrderUpDown(const FixedOrderMove& move, bool command) {
  ListModel& list = shownListModel();
  if (shownOrder() != kOrderFixed || !list.hasSelection()) return;
  std::vector<std::uint64_t> places;
  for (const WindowListItem& item : list.items) places.push_back(item.addIndex);
  const WindowListWindowRecord* selected = list.items[list.selection].dict;
  const auto target = fixedOrderTarget(places, list.selection, !list.items.empty() && list.items.back().desktop,
                                       selected ? selected->spaces : -1, move);
  if (!target) return;
  const std::uint64_t from = places[list.selection], to = places[*target];
  qCDebug(lcWindowList).nospace() << "fixed order: the selected window moves from " << list.selection << " to "
                                  << *target << (move.repeating ? " (repeating)" : "");
  for (WindowListWindowRecord& r : *list.records) r.addIndex = renumberedPlace(r.addIndex, from, to);
  for (WindowListItem& item : list.items) item.addIndex = item.dict ? item.dict->addIndex : item.addIndex;
  for (core::OwnWindowEntry& e : model_.orvanWindowListArray()) e.index = renumberedPlace(e.index, from, to);
  {
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (core::WindowEntry& e : model_.mutableWindowListArray()) e.index = renumberedPlace(e.index, from, to);
  }
  list.changeOrderState = 1;
  if (!command) panels_->changeConditions([](ListConditions&) { return ListTrigger::OrderPopUp; });
}

void WindowListController::saveFixedOrderIfMoved() {
  ListModel& list = shownListModel();
  if (list.changeOrderState != 1 || !list.records) return;
  list.changeOrderState = 0;
  std::vector<const WindowListWindowRecord*> sorted;
  for (const WindowListWindowRecord& r : *list.records) sorted.push_back(&r);
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto* a, const auto* b) { return a->addIndex < b->addIndex; });
  platform::PlistArray entries;
  for (const WindowListWindowRecord* r : sorted)
    if (!r->owner.empty() && !r->title.empty())
      entries.push_back(platform::PlistValue::dictionary(
          {{"owner", platform::PlistValue::string(r->owner)}, {"title", platform::PlistValue::string(r->title)}}));
  if (entries.empty()) prefs_.store().remove("WindowListArrayAddIndexList");
  else prefs_.store().set("WindowListArrayAddIndexList", platform::PlistValue::array(std::move(entries)));
}

void WindowListController::windowListAllMinimize(bool minimize) {
  ListModel& list = shownListModel();
  if (!list.records) return;
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  // A snapshot of what to change, in the list's order: the waits below may end the list.
  struct Target {
    std::int32_t number;
    platform::AXElement element;  // another application's window; none for an own panel
    bool minimized;
    bool onCurrentSpace;
  };
  std::vector<Target> targets;
  for (const WindowListWindowRecord& r : *list.records) {
    if (r.minimized == minimize || r.spaces == kPlaceShowDesktop || r.fullscreen || r.child) continue;
    if (otherAppWindow(r) && r.element) targets.push_back({r.number, r.element, r.minimized, r.onCurrentSpace});
    else if (r.spaces == kPlaceOwnPanel && r.orvanWindow && r.number != 0)
      targets.push_back({r.number, {}, r.minimized, r.onCurrentSpace});
  }
  auto& ax = platform::accessibility();
  auto& rt = platform::runtime();
  for (const Target& t : targets) {
    if (!model_.runningOpenWindowList.load()) return;
    if (!t.element) {
      WindowListWindowRecord* r = recordWithNumber(shownListModel(), t.number);
      core::OwnWindow* panel = r ? ownPanelOf(model_, *r) : nullptr;
      if (panel && minimizeOwnPanel(*panel, minimize, stageManager, t.onCurrentSpace, t.number) == OwnMinimize::Done)
        r->minimized = minimize;
      continue;
    }
    const auto button = readElement(t.element, "AXMinimizeButton");
    if (!button || readBool(*button, "AXEnabled") != true) continue;
    const auto readBack = [&] {
      for (int i = 0; i < 10; ++i) {
        if (readBool(t.element, "AXMinimized") == minimize) return true;
        if (i < 9) {
          rt.runFor(0.01);
          if (!model_.runningOpenWindowList.load()) return false;
        }
      }
      return false;
    };
    bool changed = false;
    if (stageManager && !t.minimized) {
      // Stage Manager's minimise button puts the window into the side strip; one there already, or
      // on another space, stays.
      if (!t.onCurrentSpace || MyMethod::windowManagerWindowIsSideStage(t.number)) continue;
      changed = ax.performAction(*button, "AXPress") == platform::AXError::Success;
    } else {
      changed =
          ax.setAttributeValue(t.element, "AXMinimized", platform::AXValue(minimize)) == platform::AXError::Success &&
          readBack();
      if (!changed && model_.runningOpenWindowList.load() &&
          ax.performAction(*button, "AXPress") == platform::AXError::Success)
        changed = readBack();
    }
    if (!model_.runningOpenWindowList.load()) return;
    if (changed)
      if (WindowListWindowRecord* r = recordWithNumber(shownListModel(), t.number)) r->minimized = minimize;
  }
}

void WindowListController::windowListAllHide(bool hide) {
  ListModel& list = shownListModel();
  if (!list.records) return;
  std::vector<std::int32_t> handled;
  auto& ax = platform::accessibility();
  for (WindowListWindowRecord& r : *list.records) {
    if (r.pid <= 0) continue;
    if (std::find(handled.begin(), handled.end(), r.pid) != handled.end()) {
      r.hidden = hide;
      continue;
    }
    if (r.hidden == hide || r.identifier == "com.apple.finder" || !otherAppWindow(r) || r.fullscreen) continue;
    const auto app = platform::workspace().runningApplication(r.pid);
    if (!app || app->activationPolicy != platform::ActivationPolicy::Regular) continue;
    const platform::AXError result =
        ax.setAttributeValue(ax.createApplication(r.pid), "AXHidden", platform::AXValue(hide));
    if (result == platform::AXError::Success) {
      r.hidden = hide;
      handled.push_back(r.pid);
    } else {
      qCWarning(lcWindowList) << (hide ? "hiding" : "showing") << "the application" << r.pid
                              << "was refused:" << static_cast<int>(result);
    }
  }
}

}  // namespace window_list
