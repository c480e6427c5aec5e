// The direct Stage Manager commands of StageManagerController: stage N, add to stage N, and the
// previous stage (the one holding the most recently used window), optionally bringing the window
// that was in front along onto it.
#include <algorithm>

#include "app/services/own_windows.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "features/controls/stage/stage_geometry.h"
#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/stage/stage_panels.h"
#include "platform/accessibility.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace controls {

using MyMethod::SideStageRecord;
using platform::AXElement;
using platform::AXError;
using platform::Rect;

namespace {

constexpr const char* kStageWindowManagerBundle = "com.apple.WindowManager";

// The first stage holding the window, or one of its movement parents, with an element.
const SideStageRecord* stageHolding(const std::vector<SideStageRecord>& stages, std::uint32_t number, bool byFront) {
  std::set<std::uint32_t> seen;
  for (std::uint32_t n = number; n >= 1 && seen.insert(n).second; n = MyMethod::windowMovementParent(n)) {
    for (const SideStageRecord& s : stages) {
      const bool holds = byFront ? s.frontmostWindowID == static_cast<std::int32_t>(n)
                                 : s.windowIDSet.count(static_cast<std::int32_t>(n)) > 0;
      if (holds) {
        if (s.element) return &s;
        break;
      }
    }
  }
  return nullptr;
}

int stageWindowOwner(std::uint32_t number) {
  for (const auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                         static_cast<platform::WindowNumber>(number)))
    if (w.number == number) return w.ownerPid;
  return 0;
}

}  // namespace

void StageManagerController::stopAddTimer() {
  if (addTimer_) addTimer_->invalidate();
  addTimer_.reset();
}

void StageManagerController::switchToStageNumber(const platform::HotKeyEvent* hotKey, std::int64_t number) {
  stageNumberCommand(hotKey, number, false);
}

void StageManagerController::addStageNumber(const platform::HotKeyEvent* hotKey, std::int64_t number) {
  stageNumberCommand(hotKey, number, true);
}

void StageManagerController::stageNumberCommand(const platform::HotKeyEvent* hotKey, std::int64_t number, bool add) {
  if (!commandGate(hotKey)) return;
  std::int64_t n = number;
  if (hotKey) {
    // "...StageNumberN" and "...AddStageNumberN" carry N in their last character.
    const std::string& id = hotKey->identifier;
    const std::string stem =
        add ? "Zentile.hotkey.stageManagerAddStageNumber" : "Zentile.hotkey.stageManagerStageNumber";
    n = id.size() == stem.size() + 1 && id.compare(0, stem.size(), stem) == 0 ? id.back() - '0' : 0;
  }
  if (model_.runningStageManagerSwitchStage && panelVisible()) return executeSwitchStage(false, add, n, false);
  if (n < 1 || n > 6) return platform::uiServices().beep();
  const auto screens = platform::screens().screens();
  if (!MyMethod::spacesSettled(screens.size(), MyMethod::isSeparateSpaces()) || MyMethod::isMissionControlDesktop())
    return platform::uiServices().beep();
  if (!executeSideStage(static_cast<int>(n), add, screens.size() >= 2)) platform::uiServices().beep();
}

bool StageManagerController::executeSideStage(int number, bool add, bool multiScreen) {
  const auto apps = platform::workspace().runningApplications(kStageWindowManagerBundle);
  if (apps.empty() || apps.front().pid < 1) return false;
  platform::Accessibility& ax = platform::accessibility();
  bool readable = false;
  const auto groups =
      MyMethod::windowManagerChildrenWithRole(ax.createApplication(apps.front().pid), "AXGroup", &readable);
  if (!readable) return false;
  Rect area;
  if (multiScreen) {
    const auto main = platform::screens().mainScreen();
    area = main ? MyMethod::convertRectFlipped(main->frame) : Rect();
  }
  for (const AXElement& group : groups) {
    if (!platform::rectIsEmpty(area)) {
      const Rect f = MyMethod::getWindowRefRect(group);
      if (platform::rectIsEmpty(f)) continue;
      const platform::Point centre{f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
      if (!platform::rectContainsPoint(area, centre)) continue;
    }
    for (const AXElement& list : MyMethod::windowManagerChildrenWithRole(group, "AXList")) {
      const auto buttons = MyMethod::windowManagerChildrenWithRole(list, "AXButton");
      if (static_cast<int>(buttons.size()) < number) continue;
      return ax.performAction(buttons[static_cast<std::size_t>(number - 1)], add ? "AXAddToStage" : "AXPress") ==
             AXError::Success;
    }
  }
  return false;
}

void StageManagerController::switchToPreviousStage(const platform::HotKeyEvent* hotKey, bool addMark) {
  if (!commandGate(hotKey)) return;
  auto& ui = platform::uiServices();
  const bool add = hotKey ? hotKey->identifier == "Zentile.hotkey.stageManagerPreviousStageAdd" : addMark;
  if (model_.runningStageManagerSwitchStage && panelVisible()) {
    const bool ours = hotKey && (hotKey->identifier == "Zentile.hotkey.stageManagerPreviousStage" ||
                                 hotKey->identifier == "Zentile.hotkey.stageManagerPreviousStageAdd");
    if (ours && panelKey() && keyDownMonitor_) {
      const auto combo = platform::hotKeys().hotKeyWithIdentifier(hotKey->identifier);
      hotKeys_.setAside(hotKey->identifier);
      platform::HotKey made{hotKey->identifier, combo.value_or(hotKey->combo), nullptr};
      if (const auto event = settings::PreferencesController::eventFromHotKey(&made))
        if (switchStageKeyDown(*event)) return;
    }
    return ui.beep();
  }
  const auto screens = platform::screens().screens();
  if (!MyMethod::spacesSettled(screens.size(), MyMethod::isSeparateSpaces()) || MyMethod::isMissionControlDesktop())
    return ui.beep();
  stopAddTimer();

  const auto main = platform::screens().mainScreen();
  const Rect screen = main ? main->frame : Rect();
  const Rect area = screens.size() >= 2 ? MyMethod::convertRectFlipped(screen) : Rect();
  std::vector<SideStageRecord> stages = MyMethod::windowManagerStageArray(area);
  if (!stages.empty() && !platform::rectIsEmpty(stages.front().rect) &&
      !stageStripInPlace(stages.front().rect, screen)) {
    // Bring the strip out: our key panel at the screen's corner draws the system's attention there.
    if (core::KeyPanel* key = model_.orvanKeyPanel()) {
      key->setFrameOrigin(screen.origin);
      key->makeKeyAndOrderFront();
    }
    platform::runtime().runFor(0.02);
    for (int read = 1; read <= 5; ++read) {
      const auto again = MyMethod::windowManagerStageArray(area);
      if (!again.empty()) {
        stages = again;
        if (platform::rectIsEmpty(stages.front().rect) || stageStripInPlace(stages.front().rect, screen)) break;
      }
      if (read < 5) platform::runtime().runFor(0.02);
    }
    if (core::KeyPanel* key = model_.orvanKeyPanel()) key->close();
  }
  if (stages.empty()) return ui.beep();

  // The stage of the most recently used window (or of a window it moves with).
  const SideStageRecord* chosen = nullptr;
  {
    platform::Semaphore& lock = model_.semaphore_mutableWindowListArray();
    lock.wait();
    auto& list = model_.mutableWindowListArray();
    std::stable_sort(list.begin(), list.end(),
                     [](const core::WindowEntry& a, const core::WindowEntry& b) { return a.date > b.date; });
    for (const core::WindowEntry& w : list) {
      if (w.number < 1) continue;
      chosen = stageHolding(stages, w.number, false);
      if (chosen) break;
    }
    lock.signal();
  }
  if (!chosen) {
    // Else the stage whose front window's application was activated last; the first without dates.
    platform::Semaphore& lock = model_.semaphore_appActivateDateDict();
    lock.wait();
    std::optional<double> latest;
    for (const SideStageRecord& s : stages) {
      if (!chosen) chosen = &s;
      if (s.frontmostWindowID < 1) continue;
      const int pid = stageWindowOwner(static_cast<std::uint32_t>(s.frontmostWindowID));
      if (pid < 1) continue;
      const auto& dates = model_.appActivateDateDict();
      const auto at = dates.find(std::to_string(pid));
      if (at == dates.end()) continue;
      if (!latest || at->second > *latest) {
        latest = at->second;
        chosen = &s;
      }
    }
    lock.signal();
  }
  if (!chosen || !chosen->element) return ui.beep();

  std::uint32_t bringBack = 0;
  if (add) {
    const auto front = platform::workspace().frontmostApplication();
    const int pid = front ? front->pid : 0;
    platform::Accessibility& ax = platform::accessibility();
    if (pid > 0 && pid == model_.orvanPID.load()) {
      if (shell_)
        for (core::OwnWindow* w : shell_->ownWindows.ownWindows())
          if (w->isKeyWindow()) bringBack = w->windowNumber();
      model_.updateFrontmostFocusedWindowDict(pid, bringBack, false);
    } else if (pid > 0) {
      const AXElement app = ax.createApplication(pid);
      ax.setMessagingTimeout(app, 0.05);
      AXElement focused;
      if (platform::axCopyElement(ax, app, "AXFocusedWindow", focused) == AXError::Success) {
        ax.setMessagingTimeout(focused, 0.05);
        std::string role;
        if (pid == model_.finderPID.load() && platform::axCopyString(ax, focused, "AXRole", role) == AXError::Success &&
            role == "AXScrollArea") {
          model_.updateFrontmostFocusedWindowDict(pid, 0, true);
        } else {
          std::uint32_t n = 0;
          if (ax.getWindow(focused, n) == AXError::Success && n != 0) {
            bringBack = n;
            model_.updateFrontmostFocusedWindowDict(pid, n, false);
          }
        }
      }
    }
    if (bringBack == 0) {
      platform::Semaphore& lock = model_.semaphore_frontmostFocusedWindowDict();
      lock.wait();
      const core::FrontmostFocusedWindowRecord& r = model_.frontmostFocusedWindowDict();
      if (!r.desktop.value_or(false) && r.pid && *r.pid == pid) bringBack = r.number.value_or(0);
      lock.signal();
    }
    if (bringBack != 0) {
      const auto spaces = platform::windowServer().copySpacesForWindows(
          platform::kCGSSpaceCurrent, {static_cast<platform::WindowNumber>(bringBack)});
      if (spaces.empty()) {
        bringBack = 0;
      } else if (screens.size() >= 2) {
        bool onMain = false;
        for (const MyMethod::ManagedSpaceRecord& m : MyMethod::managedDisplaySpacesArray())
          if (m.currentSpace && m.displayRect == area)
            onMain = onMain ||
                     std::find(spaces.begin(), spaces.end(), static_cast<platform::SpaceId>(m.id64)) != spaces.end();
        if (!onMain) bringBack = 0;
      }
    }
    for (const SideStageRecord& s : stages)
      if (bringBack != 0 && s.windowIDSet.count(static_cast<std::int32_t>(bringBack))) bringBack = 0;
  }

  if (platform::accessibility().performAction(chosen->element, "AXPress") != AXError::Success) return ui.beep();
  if (bringBack == 0) return;
  AddWindowInfo info{bringBack, model_.spaceChangeCount.load(), area};
  platform::TimerOptions o;
  o.interval = 0.2;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<int> alive = alive_;
  addTimer_ = platform::runtime().scheduleTimer(o, [this, alive, info](platform::Timer&) {
    if (!alive.expired()) timerPreviousStageAddWindow(info);
  });
}

void StageManagerController::timerPreviousStageAddWindow(const AddWindowInfo& info) {
  const auto finish = [this] { stopAddTimer(); };
  if (info.windowID < 1 || model_.spaceChangeCount.load() != info.spaceChangeCount) return finish();
  const auto stages = MyMethod::windowManagerStageArray(info.mainScreenInvertRect);
  if (stages.empty()) return finish();
  if (const SideStageRecord* s = stageHolding(stages, info.windowID, true))
    platform::accessibility().performAction(s->element, "AXAddToStage");
  finish();
}

}  // namespace controls
