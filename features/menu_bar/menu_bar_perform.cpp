// menu_bar_perform.cpp: what choosing an entry of the pop-up does: a copied or favourite menu
// item is picked through its accessibility element, or, for the applications listed for it
// ("MenuBarItemPlanBAppList"), its menus are opened level by level and it is clicked with posted
// mouse events, the pointer put back after; a key press goes to the application the
// pop-up copied, once it is in front again (the pop-up took the keyboard), as real input; script
// and workflow files go to the application shell, which runs them.
#include "app/services/script_runs.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_log.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"

namespace menu_bar {

namespace {

// How long a key press waits for its application to come to the front, and how often it looks.
constexpr double kFrontPollInterval = 0.02;
constexpr int kFrontPollTicks = 50;
// How long a clicked item's menu has to open: polls of a copied item, of a favourite.
constexpr int kOpenPolls = 50;
constexpr double kOpenPollInterval = 0.01;
constexpr double kFavoriteOpenPollInterval = 0.1;

std::string menuItemRole(platform::Accessibility& ax, const platform::AXElement& element) {
  std::string role;
  if (!element || platform::axCopyString(ax, element, "AXRole", role) != platform::AXError::Success) return {};
  return role;
}

void postMenuClickEvent(platform::EventType type, platform::Point at) {
  platform::Event e;
  e.type = type;
  e.location = at;
  if (type != platform::EventType::MouseMoved) e.clickCount = 1;
  platform::events().post(e, platform::EventTapLocation::HID);
}

}  // namespace

void MenuBarController::executeMenuBarItem(const platform::AXElement& element) { performMenuItem(element, false); }

void MenuBarController::executeFavoriteMenuBarItem(const platform::AXElement& element) {
  performMenuItem(element, true);
}

void MenuBarController::performMenuItem(const platform::AXElement& element, bool favorite) {
  if (!element) return;
  const std::string bundle = menuBarApp_ ? menuBarApp_->bundleIdentifier : std::string();
  const auto& planB = menuBarItemPlanBAppListArray_;
  if (bundle.empty() || std::find(planB.begin(), planB.end(), bundle) == planB.end()) {
    // A failed pick is not reported: the item simply does not run. The item is another
    // application's, which may not answer: picked off the main thread.
    platform::runtime().askOther([element] {
      const platform::AXError err = platform::accessibility().performAction(element, "AXPick");
      if (err != platform::AXError::Success)
        qCDebug(lcMenuBar) << "picking a menu item answered" << platform::axErrorName(err);
    });
    return;
  }
  const auto owner = platform::workspace().menuBarOwningApplication();
  const int ownPid = model_.orvanPID.load();
  if (!owner || owner->pid != ownPid || !menuBarApp_ || menuBarApp_->pid == ownPid) {
    clickMenuItem(element, favorite);
    return;
  }
  // The pop-up's key panel has the keyboard (on X11 that makes this program the front one): the
  // application comes forward again first, and its menus are opened once it is in front.
  const int pid = menuBarApp_->pid;
  if (const auto app = platform::workspace().runningApplication(pid)) MyMethod::activateApplication(*app);
  auto ticks = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  platform::TimerOptions options;
  options.interval = kFrontPollInterval;
  options.repeats = true;
  options.mode = platform::RunLoopMode::Common;
  platform::runtime().scheduleTimer(options, [this, alive, pid, ticks, element, favorite](platform::Timer& timer) {
    if (alive.expired()) return timer.invalidate();
    const auto now = platform::workspace().menuBarOwningApplication();
    if ((now && now->pid == pid) || ++*ticks >= kFrontPollTicks) {
      timer.invalidate();
      clickMenuItem(element, favorite);
    }
  });
}

void MenuBarController::clickMenuItem(const platform::AXElement& element, bool favorite) {
  // Some applications run no item on its pick: their menus are opened level by level and the item
  // clicked, as the user would, only while they still own the menu bar.
  const auto owner = platform::workspace().menuBarOwningApplication();
  if (!owner || !menuBarApp_ || owner->bundleIdentifier != menuBarApp_->bundleIdentifier) {
    qCDebug(lcMenuBar) << "no click: another application owns the menu bar";
    return;
  }
  if (model_.runningOpenWindowList.load()) return;
  // The menus are another application's, which may not answer: walked and waited for off the
  // main thread, the clicks posted from the main thread.
  const platform::Point pointer = platform::events().pointerLocation();
  // Positions are top-left coordinates, the main screen's frame bottom-left: turned to agree.
  const auto main = platform::screens().mainScreen();
  const platform::Rect mainFrame = main ? MyMethod::convertRectFlipped(main->frame) : platform::Rect{};
  std::weak_ptr<int> alive = alive_;
  platform::runtime().askOther([this, alive, element, favorite, pointer, mainFrame] {
    if (!alive.expired()) clickMenuItemChain(alive, element, favorite, pointer, mainFrame);
  });
}

void MenuBarController::clickMenuItemChain(const std::weak_ptr<int>& alive, const platform::AXElement& element,
                                           bool favorite, platform::Point pointer, platform::Rect mainFrame) {
  platform::Accessibility& ax = platform::accessibility();
  // Posted on the main thread, while this controller lives.
  const auto post = [this, &alive](platform::EventType type, platform::Point at, bool click) {
    platform::runtime().syncMain([&] {
      if (alive.expired()) return;
      if (click) {
        // The synthetic click must not pair with an earlier click into a double click.
        model_.mouseOperationLeftMouseDoubleClickTimestamp = -1;
        model_.quickTimePlayerLeftMouseDoubleClickTimestamp = -1;
      }
      postMenuClickEvent(type, at);
    });
  };
  // The chain from the menu-bar item down to the chosen item.
  std::vector<platform::AXElement> chain{element};
  for (int depth = 0; depth < 64; ++depth) {
    platform::AXElement menu, parent;
    if (platform::axCopyElement(ax, chain.front(), "AXParent", menu) != platform::AXError::Success || !menu ||
        platform::axCopyElement(ax, menu, "AXParent", parent) != platform::AXError::Success || !parent)
      break;
    const std::string role = menuItemRole(ax, parent);
    if (role != "AXMenuItem" && role != "AXMenuBarItem") break;
    chain.insert(chain.begin(), parent);
  }

  const platform::AXElement systemWide = ax.createSystemWide();
  const double interval = favorite ? kFavoriteOpenPollInterval : kOpenPollInterval;
  bool clicked = false;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    platform::Point at{0, 0};
    if (platform::axCopyPoint(ax, chain[i], "AXPosition", at) != platform::AXError::Success) at = {0, 0};
    if (at.x == 0 && at.y == 0) {
      qCDebug(lcMenuBar) << "no click: the menu entry at level" << i << "has no position";
      break;
    }
    if (!favorite &&
        !(at.x >= mainFrame.minX() && at.x <= mainFrame.maxX() && at.y >= mainFrame.minY() && at.y <= mainFrame.maxY()))
      break;
    const platform::Point probe{static_cast<double>(static_cast<float>(at.x)),
                                static_cast<double>(static_cast<float>(at.y))};
    const auto hitRole = [&] {
      platform::AXElement hit;
      if (ax.copyElementAtPosition(systemWide, probe, hit) != platform::AXError::Success) return std::string();
      return menuItemRole(ax, hit);
    };
    if (i == 0) {
      if (const std::string role = hitRole(); role != "AXMenuBarItem") {
        qCDebug(lcMenuBar) << "no click: the menu bar shows" << role.c_str() << "at the menu's place";
        break;
      }
    } else {
      bool shown = hitRole() == "AXMenuItem";
      for (int poll = 0; !shown && poll < kOpenPolls; ++poll) {
        platform::runtime().sleep(interval);
        shown = hitRole() == "AXMenuItem";
      }
      if (!shown) {
        qCDebug(lcMenuBar) << "a menu did not open in time for a click";
        break;
      }
    }
    if (i + 1 < chain.size()) {
      if (ax.performAction(chain[i], "AXPick") != platform::AXError::Success) break;
      continue;
    }
    post(platform::EventType::LeftMouseDown, at, true);
    platform::runtime().sleep(0.01);
    post(platform::EventType::LeftMouseUp, at, false);
    clicked = true;
  }
  if (clicked) post(platform::EventType::MouseMoved, pointer, false);
}

void MenuBarController::executeFavoriteItemSendKey(std::int64_t keyCode, std::uint64_t modifierFlags) {
  const int pid = menuBarApp_ ? menuBarApp_->pid : 0;
  auto& workspace = platform::workspace();
  const auto app = pid > 0 ? workspace.runningApplication(pid) : std::nullopt;
  if (keyCode < 0 || !app) {
    platform::uiServices().beep();
    return;
  }
  const auto post = [pid, keyCode, modifierFlags] {
    auto& events = platform::events();
    platform::Event down;
    down.type = platform::EventType::KeyDown;
    down.keyCode = static_cast<std::uint16_t>(keyCode);
    down.modifierFlags = modifierFlags;
    down.targetPid = pid;
    platform::Event up = down;
    up.type = platform::EventType::KeyUp;
    up.modifierFlags = 0;
    events.postToPid(pid, down);
    events.postToPid(pid, up);
    // The modifiers named are let go of, so the application does not keep one held.
    const std::pair<platform::ModifierFlags, std::uint16_t> modifiers[] = {{platform::kModifierControl, 59},
                                                                           {platform::kModifierOption, 58},
                                                                           {platform::kModifierShift, 56},
                                                                           {platform::kModifierCommand, 55}};
    for (const auto& [flag, code] : modifiers) {
      if (!(modifierFlags & flag)) continue;
      platform::Event release;
      release.type = platform::EventType::KeyUp;
      release.keyCode = code;
      release.targetPid = pid;
      events.postToPid(pid, release);
    }
  };
  const auto front = workspace.frontmostApplication();
  if (front && front->pid == pid) {
    post();
    return;
  }
  // The pop-up's key panel had the keyboard: the application comes forward first, and the key
  // goes once it is in front (a key for a process behind would reach no window on X11).
  MyMethod::activateApplication(*app);
  auto ticks = std::make_shared<int>(0);
  platform::TimerOptions options;
  options.interval = kFrontPollInterval;
  options.repeats = true;
  options.mode = platform::RunLoopMode::Common;
  platform::runtime().scheduleTimer(options, [pid, ticks, post](platform::Timer& timer) {
    const auto now = platform::workspace().frontmostApplication();
    if (now && now->pid == pid) {
      timer.invalidate();
      post();
      return;
    }
    if (++*ticks >= kFrontPollTicks) {
      timer.invalidate();
      qCWarning(lcMenuBar) << "a favourite key was not sent: process" << pid << "did not come to the front";
    }
  });
}

void MenuBarController::executeFavoriteItemAppleScript(const std::string& path) {
  if (path.empty() || !platform::workspace().fileExists(path) || !shell_) {
    platform::uiServices().beep();
    return;
  }
  shell_->scriptRuns.menuBarControllerInExecuteAppleScript(path);
}

void MenuBarController::executeFavoriteItemAutomatorWorkflow(const std::string& path, bool input) {
  if (path.empty() || !platform::workspace().fileExists(path) || !shell_ ||
      !shell_->scriptRuns.menuBarControllerInExecuteAutomatorWorkflow(path, input))
    platform::uiServices().beep();
}

}  // namespace menu_bar
