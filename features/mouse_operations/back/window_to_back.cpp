#include "features/mouse_operations/back/window_to_back.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace mouse_operations {

using platform::AXError;
using platform::Point;
using platform::Rect;
using platform::WindowInfo;

namespace {

constexpr std::uint32_t kBackListOptions =
    platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements;
constexpr int kMaxRetries = 29;
constexpr double kRetryInterval = 0.1;
constexpr platform::ModifierFlags kHeldModifiers =
    platform::kModifierShift | platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand;

bool backIsWindowManager(const WindowInfo& w) {
  return MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && w.ownerName == "WindowManager";
}

// Where a window stacks: its layer, and in front of the rest of it when kept above. A raise
// reorders windows of one band only.
std::pair<int, bool> backStackingBand(const WindowInfo& w) { return {w.layer, w.keptAbove}; }

bool backIsDockOverlay(const WindowInfo& w) {
  return w.ownerPid > 0 && (w.layer == 27 || w.layer == 18) && w.ownerName == "Dock";
}

std::int32_t backMovementParent(std::int32_t number) {
  platform::PlistValue v;
  if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                  v) != platform::CGError::Success)
    return 0;
  return static_cast<std::int32_t>(v.toInt(0));
}

Rect backServerBounds(std::int32_t number) {
  Rect r;
  if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(number), r) !=
      platform::CGError::Success)
    return Rect();
  return r;
}

double backArea(const Rect& r) { return r.size.width * r.size.height; }

}  // namespace

WindowToBack::WindowToBack(core::Model& model, Hooks hooks) : model_(model), hooks_(std::move(hooks)) {}

WindowToBack::~WindowToBack() {
  *alive_ = false;
  stopKeyRepeat();
  removeMonitors();
}

// ---- the commands

void WindowToBack::sendWindowToBack(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) {
    stopKeyRepeat();
    return;
  }
  if (hooks_.pre && !hooks_.pre(hotKey)) return;
  if (hooks_.closeBackgroundPanel) hooks_.closeBackgroundPanel();
  auto dropActivationWatch = [this] {
    model_.cycleWindowsChangingWindow = false;
    if (auto t = model_.cycleWindowsChangeWindowTimer()) t->invalidate();
  };
  if (!hotKey) {
    // A double press: one step of a fresh sequence, a beep when nothing came forward.
    windowToBackResetParameters();
    dropActivationWatch();
    bool moved = false;
    windowToBack(false, Point{}, generation_, kNoRetry, [&moved](bool ok) { moved = ok; });
    if (!moved) platform::uiServices().beep();
    windowToBackResetParameters();
    return;
  }
  if (globalMonitor_ == 0 || localMonitor_ == 0) {
    windowToBackResetParameters();
    dropActivationWatch();
  }
  stopKeyRepeat();
  auto& events = platform::events();
  std::weak_ptr<bool> alive = alive_;
  const std::string identifier = hotKey->identifier;
  repeatDelayTimer_ = platform::runtime().scheduleTimer(
      {events.keyRepeatDelay(), false, 0, platform::RunLoopMode::Default}, [this, alive, identifier](platform::Timer&) {
        if (!alive.lock()) return;
        repeatDelayTimer_.reset();
        if (!platform::hotKeys().isPressed(identifier)) return;
        if (repeatTimer_) repeatTimer_->invalidate();
        repeatTimer_ = platform::runtime().scheduleTimer(
            {platform::events().keyRepeatInterval(), true, 0, platform::RunLoopMode::Default},
            [this, alive, identifier](platform::Timer& timer) {
              if (!alive.lock()) return;
              if (!platform::hotKeys().isPressed(identifier)) {
                timer.invalidate();
                repeatTimer_.reset();
                return;
              }
              if (!target_ || (hooks_.busy && hooks_.busy())) return;
              windowToBack(false, Point{}, generation_, kNoRetry);
            });
      });
  // The sequence lasts while a modifier key is held.
  auto modifiersReleased = [this, alive] {
    if (!alive.lock()) return;
    if ((platform::events().currentModifierFlags() & kHeldModifiers) == 0) windowToBackResetParameters();
  };
  const platform::EventMask mask = platform::eventMaskBit(platform::EventType::FlagsChanged);
  if (globalMonitor_ == 0)
    globalMonitor_ =
        events.addGlobalMonitor(mask, [modifiersReleased](const platform::Event&) { modifiersReleased(); });
  if (localMonitor_ == 0)
    localMonitor_ = events.addLocalMonitor(mask, [modifiersReleased](const platform::Event& e) {
      modifiersReleased();
      return std::optional<platform::Event>(e);
    });
  windowToBack(false, Point{}, generation_, 0);
}

void WindowToBack::windowToBackResetParameters() {
  ++generation_;
  target_.reset();
  removeMonitors();
  stopKeyRepeat();
}

void WindowToBack::stopKeyRepeat() {
  if (repeatDelayTimer_) repeatDelayTimer_->invalidate();
  repeatDelayTimer_.reset();
  if (repeatTimer_) repeatTimer_->invalidate();
  repeatTimer_.reset();
}

void WindowToBack::removeMonitors() {
  auto& events = platform::events();
  if (globalMonitor_ != 0) events.removeMonitor(globalMonitor_);
  if (localMonitor_ != 0) events.removeMonitor(localMonitor_);
  globalMonitor_ = localMonitor_ = 0;
}

// ---- one step

void WindowToBack::windowToBack(bool pointerMode, Point mousePoint, std::uint64_t generation, int retryCount,
                                std::function<void(bool)> done) {
  auto finish = [&done](bool ok) {
    if (done) done(ok);
  };
  if (model_.cycleWindowsChangingWindow.load()) {
    // An application an earlier step activated is still coming forward.
    if (retryCount > kMaxRetries || generation != generation_) return finish(false);
    if (retryCount >= 1 && hooks_.busy && hooks_.busy()) return finish(false);
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kRetryInterval, [this, alive, pointerMode, mousePoint, generation, retryCount, done] {
      if (!alive.lock()) {
        if (done) done(false);
        return;
      }
      windowToBack(pointerMode, mousePoint, generation, retryCount + 1, done);
    });
    return;
  }
  if (generation != generation_ && retryCount > 0) return finish(false);
  finish(step(pointerMode, mousePoint));
}

bool WindowToBack::readScene(Scene& scene) {
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  scene.screenCount = screens.size();
  scene.separate = screens.size() >= 2 && MyMethod::isSeparateSpaces();
  std::vector<std::int64_t> current;
  const bool settled = MyMethod::spacesSettled(screens.size(), scene.separate, &current);
  if (!scene.separate && !current.empty()) model_.nowSpaceID = static_cast<std::uint64_t>(current.front());
  if (!settled) return false;
  scene.list = platform::windowServer().windowListCopyWindowInfo(kBackListOptions, 0);
  return true;
}

bool WindowToBack::step(bool pointerMode, Point mousePoint) {
  Scene scene;
  if (!readScene(scene)) return false;
  if (!target_) {
    const std::optional<Target> chosen = chooseTarget(scene, false);
    if (chosen) {
      const Place place = placeOf(scene, *chosen);
      if (!platform::rectIsEmpty(place.display))
        target_ = WindowToBackRecord{chosen->pid, chosen->number, place.spaceID, place.display};
    }
    if (!target_) return false;
  }
  if (scene.list.empty()) {
    target_.reset();
    return false;
  }
  const Place place{target_->windowSpaceID, target_->windowScreenRect};

  // The window right behind the target.
  std::optional<RaiseCandidateRecord> candidate;
  std::pair<int, bool> candidateBand{}, targetBand{};
  bool seen = false;
  for (const WindowInfo& w : scene.list) {
    if (seen && w.ownerPid > 0 && w.layer >= 0 && w.layer <= 9 && w.number > 0 && !backIsWindowManager(w) &&
        w.alpha > 0 && eligible(scene, w, place)) {
      if ((candidate = raiseCandidate(w))) {
        candidateBand = backStackingBand(w);
        break;
      }
    }
    if (backIsDockOverlay(w)) return false;  // Mission Control shows
    if (w.ownerPid == target_->windowAppPID && static_cast<std::int32_t>(w.number) == target_->windowNumber) {
      seen = true;
      targetBand = backStackingBand(w);
    }
  }
  if (!candidate) {
    // The target is at the bottom of its group: the front window becomes the target.
    target_.reset();
    std::optional<WindowToBackRecord> first;
    std::pair<int, bool> firstBand{};
    for (const WindowInfo& w : scene.list) {
      if (!(w.ownerPid > 0 && (w.layer == 0 || w.layer == 1) && w.number > 0 && !backIsWindowManager(w) &&
            w.alpha > 0 && eligible(scene, w, place)))
        continue;
      if (!first) {
        first = WindowToBackRecord{w.ownerPid, static_cast<std::int32_t>(w.number), place.spaceID, place.display};
        firstBand = backStackingBand(w);
        continue;
      }
      if ((candidate = raiseCandidate(w))) {
        candidateBand = backStackingBand(w);
        break;
      }
    }
    if (!first) return false;
    target_ = first;
    targetBand = firstBand;
    if (!candidate) {
      // A single window: it comes forward unless it has the focus already.
      if (first->windowAppPID == model_.orvanPID.load()) {
        core::OwnWindow* own = ownTitledWindow(first->windowNumber);
        if (!own) return false;
        const auto front = platform::workspace().frontmostApplication();
        if (front && front->pid == first->windowAppPID && own->isKeyWindow()) return false;
        candidate = RaiseCandidateRecord{first->windowAppPID, first->windowNumber, {}, own};
      } else {
        const platform::AXElement element = model_.cachedWindowElement(first->windowNumber, first->windowAppPID);
        if (!element) return false;
        const auto front = platform::workspace().frontmostApplication();
        if (front && front->pid == first->windowAppPID) {
          auto& ax = platform::accessibility();
          ax.setMessagingTimeout(element, 0.1);
          bool focused = false;
          const AXError err = platform::axCopyBool(ax, element, "AXFocused", focused);
          ax.setMessagingTimeout(element, 3.0);
          if (err == AXError::Success && focused) return false;
        }
        candidate = RaiseCandidateRecord{first->windowAppPID, first->windowNumber, element, nullptr};
      }
      candidateBand = targetBand;
    }
  }
  if (candidateBand != targetBand) {
    // A window of another layer, or one kept above, stays above or below whatever we ask: it
    // becomes the target.
    target_ = WindowToBackRecord{candidate->pid, candidate->number, place.spaceID, place.display};
  }
  scene.list.clear();
  return raiseAndActivate(*candidate, pointerMode, mousePoint);
}

// ---- target, place, eligibility

std::optional<WindowToBack::Target> WindowToBack::chooseTarget(const Scene& scene, bool backmost) {
  Target t;
  const auto front = platform::workspace().frontmostApplication();
  t.pid = front ? front->pid : 0;
  bool desktop = false;
  std::uint32_t number = 0;
  if (t.pid > 0) {
    auto& ax = platform::accessibility();
    const platform::AXElement app = ax.createApplication(t.pid);
    ax.setMessagingTimeout(app, 0.05);
    platform::AXElement focused;
    if (platform::axCopyElement(ax, app, "AXFocusedWindow", focused) == AXError::Success && focused) {
      ax.setMessagingTimeout(focused, 0.05);
      std::string role;
      if (t.pid == model_.finderPID.load() && platform::axCopyString(ax, focused, "AXRole", role) == AXError::Success &&
          role == "AXScrollArea") {
        model_.updateFrontmostFocusedWindowDict(t.pid, 0, true);
        desktop = true;
      } else if (ax.getWindow(focused, number) == AXError::Success && number != 0) {
        model_.updateFrontmostFocusedWindowDict(t.pid, number, false);
      } else {
        number = 0;
      }
    }
    if (!desktop && number == 0) {
      core::SemaphoreLock lock(model_.semaphore_frontmostFocusedWindowDict());
      const core::FrontmostFocusedWindowRecord& r = model_.frontmostFocusedWindowDict();
      if (r.pid.value_or(0) == t.pid) number = r.number.value_or(0);
    }
  }
  if (!desktop && number != 0) {
    if (const std::int32_t parent = backMovementParent(static_cast<std::int32_t>(number)); parent != 0)
      number = static_cast<std::uint32_t>(parent);
    if (t.pid >= 1) {
      for (const WindowInfo& w : scene.list) {
        if (w.ownerPid != t.pid || w.number != number || w.ownerPid <= 0 || w.number == 0) continue;
        if (w.layer < 0 || w.layer > 9 || w.alpha <= 0) break;
        Rect bounds = backServerBounds(static_cast<std::int32_t>(number));
        // While Stage Manager shows a window in its strip, its listed bounds are not where it is.
        if (w.layer == 0 && model_.WindowManagerGloballyEnabled() &&
            !MyMethod::rectsNearlyEqual(w.bounds, bounds, 1, 1)) {
          if (!backmost) break;
          bounds = Rect();
        }
        if (backmost) {
          if (platform::rectIsEmpty(bounds)) break;
          t.rect = backMovementParent(static_cast<std::int32_t>(number)) != 0
                       ? bounds
                       : MyMethod::windowUnionRect(bounds, static_cast<std::int32_t>(number));
        }
        t.number = static_cast<std::int32_t>(number);
        t.layer = w.layer;
        return t;
      }
    }
  }
  // The frontmost normal window that may take part.
  const Place anywhere;
  for (const WindowInfo& w : scene.list) {
    if (w.ownerPid <= 0 || (w.layer != 0 && w.layer != 1) || w.number == 0 || backIsWindowManager(w) || w.alpha <= 0)
      continue;
    Scene one{1, false, {}};  // the display test comes later, with the target's display
    if (!eligible(one, w, anywhere)) continue;
    Rect bounds;
    listedBounds(w, bounds);
    return Target{w.ownerPid, static_cast<std::int32_t>(w.number), w.layer,
                  MyMethod::windowUnionRect(bounds, static_cast<std::int32_t>(w.number))};
  }
  return std::nullopt;
}

WindowToBack::Place WindowToBack::placeOf(const Scene& scene, const Target& target) {
  Place p;
  if (scene.separate) {
    const auto spaces = platform::windowServer().copySpacesForWindows(
        platform::kCGSSpaceCurrent, {static_cast<platform::WindowNumber>(target.number)});
    if (!spaces.empty())
      for (const MyMethod::ManagedSpaceRecord& r : MyMethod::managedDisplaySpacesArray())
        if (r.id64 == static_cast<std::int64_t>(spaces.front())) {
          p.spaceID = static_cast<std::uint64_t>(r.id64);
          p.display = r.displayRect;
          break;
        }
  }
  if (!platform::rectIsEmpty(p.display)) return p;
  p.spaceID = model_.nowSpaceID.load();
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  if (screens.size() >= 2) {
    Rect rect = target.rect;
    if (platform::rectIsEmpty(rect)) {
      const Rect bounds = backServerBounds(target.number);
      if (!platform::rectIsEmpty(bounds))
        rect = backMovementParent(target.number) != 0 ? bounds : MyMethod::windowUnionRect(bounds, target.number);
    }
    if (!platform::rectIsEmpty(rect)) {
      double best = 0;
      for (const platform::ScreenInfo& s : screens) {
        const Rect f = MyMethod::convertRectFlipped(s.frame);
        const double area = backArea(platform::rectIntersection(f, rect));
        if (area > best) best = area, p.display = f;
      }
      if (best <= 0) {
        float nearest = std::numeric_limits<float>::max();
        for (const platform::ScreenInfo& s : screens) {
          const Rect f = MyMethod::convertRectFlipped(s.frame);
          const float dx = static_cast<float>(f.origin.x - rect.origin.x);
          const float dy = static_cast<float>(f.origin.y - rect.origin.y);
          if (dx * dx + dy * dy < nearest) nearest = dx * dx + dy * dy, p.display = f;
        }
      }
    }
  }
  if (platform::rectIsEmpty(p.display))
    if (const auto main = platform::screens().mainScreen()) p.display = MyMethod::convertRectFlipped(main->frame);
  return p;
}

bool WindowToBack::listedBounds(const WindowInfo& w, Rect& bounds) const {
  bounds = backServerBounds(static_cast<std::int32_t>(w.number));
  if (w.layer == 0 && model_.WindowManagerGloballyEnabled() && !MyMethod::rectsNearlyEqual(w.bounds, bounds, 1, 1))
    bounds = Rect();
  return !platform::rectIsEmpty(bounds);
}

bool WindowToBack::eligible(const Scene& scene, const WindowInfo& w, const Place& place) {
  const auto number = static_cast<std::int32_t>(w.number);
  if (backMovementParent(number) != 0) return false;
  Rect bounds;
  if (!listedBounds(w, bounds)) return false;
  const Rect united = MyMethod::windowUnionRect(bounds, number);
  if (united.size.width < 20 || united.size.height < 10) return false;
  if (scene.screenCount < 2) return true;
  if (scene.separate) {
    const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                      {static_cast<platform::WindowNumber>(number)});
    return spaces.empty() || static_cast<std::uint64_t>(spaces.front()) == place.spaceID;
  }
  return platform::rectIntersectsRect(united, place.display);
}

// ---- raising

core::OwnWindow* WindowToBack::ownTitledWindow(std::int32_t number) const {
  if (!hooks_.ownWindows || number <= 0) return nullptr;
  for (core::OwnWindow* w : hooks_.ownWindows())
    if (w && static_cast<std::int32_t>(w->windowNumber()) == number && w->isVisible() &&
        !w->windowListTraits().title.value_or("").empty())
      return w;
  return nullptr;
}

std::optional<RaiseCandidateRecord> WindowToBack::raiseCandidate(const WindowInfo& w) {
  const auto number = static_cast<std::int32_t>(w.number);
  if (w.ownerPid == model_.orvanPID.load()) {
    core::OwnWindow* own = ownTitledWindow(number);
    if (!own) return std::nullopt;
    return RaiseCandidateRecord{w.ownerPid, number, {}, own};
  }
  const platform::AXElement element = model_.cachedWindowElement(number, w.ownerPid);
  if (!element) return std::nullopt;
  return RaiseCandidateRecord{w.ownerPid, number, element, nullptr};
}

bool WindowToBack::raiseAndActivate(const RaiseCandidateRecord& c, bool pointerMode, Point mousePoint) {
  auto& workspace = platform::workspace();
  if (pointerMode && hooks_.releaseLeftButton) hooks_.releaseLeftButton(mousePoint);
  if (c.orvanWindow) {
    const auto self = workspace.runningApplication(c.pid);
    if (!self || !self->active) {
      workspace.activate(c.pid, false);
      model_.startCycleWindowsChangeWindow(c.pid);
    }
    c.orvanWindow->makeKeyWindow();
    model_.updateFrontmostFocusedWindowDict(c.pid, static_cast<std::uint32_t>(c.number), false);
    return true;
  }
  const auto app = workspace.runningApplication(c.pid);
  if (!app || !c.element) return false;
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(c.element, 0.1);
  if (ax.performAction(c.element, "AXRaise") == AXError::InvalidUIElement) {
    qCInfo(lcMouseOperations) << "window" << c.number << "went away before it could come forward";
    return false;
  }
  ax.setMessagingTimeout(c.element, 3.0);
  if (!app->active) {
    platform::runtime().sleep(0.01);
    MyMethod::activateApplication(*app);
    model_.startCycleWindowsChangeWindow(c.pid);
  }
  if (c.number >= 1) {
    model_.updateFrontmostFocusedWindowDict(c.pid, static_cast<std::uint32_t>(c.number), false);
    core::SemaphoreLock lock(model_.semaphore_mutableWindowListArray());
    for (core::WindowEntry& e : model_.mutableWindowListArray())
      if (static_cast<std::int32_t>(e.number) == c.number) {
        e.date = platform::runtime().wallClock();
        break;
      }
  }
  return true;
}

// ---- to the very back

void WindowToBack::sendWindowToBackmost(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) return;
  if (hooks_.pre && !hooks_.pre(hotKey)) return;
  windowToBackResetParameters();
  model_.cycleWindowsChangingWindow = false;
  if (auto t = model_.cycleWindowsChangeWindowTimer()) t->invalidate();
  auto& ui = platform::uiServices();
  Scene scene;
  if (!readScene(scene)) return ui.beep();
  const std::optional<Target> target = chooseTarget(scene, true);
  if (!target || target->pid < 1 || target->number == 0 || platform::rectIsEmpty(target->rect)) return ui.beep();
  const Place place = placeOf(scene, *target);
  if (platform::rectIsEmpty(place.display)) return ui.beep();

  std::set<std::int32_t> excluded{target->number};
  const auto associated =
      platform::windowServer().copyAssociatedWindows(static_cast<platform::WindowNumber>(target->number));
  if (associated.size() >= 2)
    for (const platform::WindowNumber a : associated)
      if (a != 0) excluded.insert(static_cast<std::int32_t>(a));
  std::vector<RaiseCandidateRecord> windows;
  const std::int32_t ownPid = model_.orvanPID.load();
  for (const WindowInfo& w : scene.list) {
    if (backIsDockOverlay(w)) return ui.beep();  // Mission Control shows
    const auto number = static_cast<std::int32_t>(w.number);
    if (w.ownerPid <= 0 || w.layer != target->layer || number <= 0 || excluded.count(number) || w.alpha <= 0 ||
        backIsWindowManager(w) || !eligible(scene, w, place))
      continue;
    if (w.ownerPid == ownPid) {
      if (core::OwnWindow* own = ownTitledWindow(number)) windows.push_back({w.ownerPid, number, {}, own});
    } else {
      windows.push_back({w.ownerPid, number, {}, nullptr});
    }
  }
  const bool ownTarget = target->pid == ownPid;
  if (windows.empty() && !ownTarget) return;
  // One request to the manager: under the backmost of them, or to the back of its layer.
  platform::windowServer().orderWindowBelow(
      static_cast<platform::WindowNumber>(target->number),
      windows.empty() ? 0 : static_cast<platform::WindowNumber>(windows.back().number));
  if (windows.empty()) return;
  RaiseCandidateRecord front = windows.front();
  if (!front.orvanWindow) {
    const auto app = platform::workspace().runningApplication(front.pid);
    if (!app || (app->activationPolicy != platform::ActivationPolicy::Regular &&
                 app->activationPolicy != platform::ActivationPolicy::Accessory))
      return;
    front.element = model_.cachedWindowElement(front.number, front.pid);
    if (!front.element) return;
  }
  raiseAndActivate(front, false, Point{});
}

}  // namespace mouse_operations
