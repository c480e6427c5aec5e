// The context-menu guard, the key hand-over, the bring-forward timer and the pointer move.
#include "core/model/runtime_services.h"

#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"

namespace core {

using platform::Point;
using platform::Rect;

int glideStepCount(Point from, Point to, float velocity, double refreshRate) {
  const float dx = static_cast<float>(to.x - from.x), dy = static_cast<float>(to.y - from.y);
  const float d = std::sqrt(dx * dx + dy * dy);
  float f = d < 1000 ? std::pow(d / 1000.0f, 0.3f) : d / 1000.0f;
  f = std::clamp(f, 1.0f / 3.0f, 4.0f / 3.0f);
  return static_cast<int>(std::lround(static_cast<double>(f) * velocity * refreshRate));
}

Point glideStepPoint(Point from, Point to, int step, int steps) {
  auto at = [&](double a, double b) {
    return static_cast<double>(std::round(static_cast<float>(a + (b - a) * step / steps)));
  };
  return Point{at(from.x, to.x), at(from.y, to.y)};
}

GlidePace glidePace(int step, int skipped, double elapsedSeconds, double refreshRate) {
  const double due = (step - skipped) / refreshRate;
  if (due > elapsedSeconds) return GlidePace{due - elapsedSeconds, step + 1};
  const double behindFrames = (elapsedSeconds - due) * refreshRate * 0.5;
  return GlidePace{0, step + 1 + static_cast<int>(std::floor(behindFrames))};
}

// ---- context-menu guard

void Model::popupContextMenuWillOpen(std::function<void()> cancelTracking) {
  platform::Events& events = platform::events();
  // A newer menu: a clean-up still pending for an older one must leave this one alone.
  ++popupContextMenuGeneration_;
  if (popupContextMenuGlobalEventMoinitor_) events.removeMonitor(*popupContextMenuGlobalEventMoinitor_);
  const platform::EventMask mask = platform::eventMaskBit(platform::EventType::LeftMouseDown) |
                                   platform::eventMaskBit(platform::EventType::RightMouseDown) |
                                   platform::eventMaskBit(platform::EventType::OtherMouseDown);
  std::weak_ptr<int> token = alive();
  popupContextMenuGlobalEventMoinitor_ =
      events.addGlobalMonitor(mask, [this, token, cancelTracking](const platform::Event&) {
        if (token.expired()) return;
        if (cancelTracking) cancelTracking();
        if (popupContextMenuGlobalEventMoinitor_) {
          platform::events().removeMonitor(*popupContextMenuGlobalEventMoinitor_);
          popupContextMenuGlobalEventMoinitor_.reset();
        }
      });
}

void Model::popupContextMenuDidClose() {
  const std::uint64_t generation = popupContextMenuGeneration_;
  std::weak_ptr<int> token = alive();
  platform::runtime().after(0.05, [this, token, generation] {
    if (token.expired() || generation != popupContextMenuGeneration_) return;
    runningShowPopupContextMenu = false;
    if (popupContextMenuGlobalEventMoinitor_) {
      platform::events().removeMonitor(*popupContextMenuGlobalEventMoinitor_);
      popupContextMenuGlobalEventMoinitor_.reset();
    }
    if (orvanKeyPanel_ && orvanKeyPanel_->isVisible()) {
      orvanKeyPanel_->close();
      // What was mapped while the menu held the keys (a notice that takes no focus) can turn the
      // manager's own hand-over away from the person's window: the keyboard is looked after.
      if (platform::backend().uiServices) platform::uiServices().ownWindowLeftKeyboard(orvanKeyPanel_->windowNumber());
    }
  });
}

// ---- key hand-over

bool Model::makeKeyOrvanPanelInsteadOfKeyWindow(const OwnWindow* window) {
  bool active = false;
  if (env_.applicationIsActive) {
    active = env_.applicationIsActive();
  } else {
    const auto front = platform::workspace().frontmostApplication();
    active = front && front->pid == orvanPID.load();
  }
  if (!active || !orvanKeyPanel_) return false;
  const auto app = activeApp.get();
  if (app && app->pid == orvanPID.load()) return false;
  if (!window || !window->isKeyWindow()) return false;
  if (!env_.ownWindows) return false;
  for (OwnWindow* w : env_.ownWindows()) {
    if (!w || w == window || !w->canBecomeKey()) continue;
    const auto main = platform::screens().mainScreen();
    orvanKeyPanel_->setFrameOrigin(main ? main->frame.origin : Point{0, 0});
    orvanKeyPanel_->makeKeyAndOrderFront();
    platform::runtime().runFor(0.01, platform::runtime().currentMode());
    return true;
  }
  return false;
}

// ---- bring-forward wait

void Model::timerCycleWindowsChangeWindow(platform::Timer& timer, CycleWindowsTimerInfo& info) {
  const auto front = platform::workspace().frontmostApplication();
  const int frontPid = front ? front->pid : 0;
  if (frontPid != info.pid && info.count < 299 && cycleWindowsChangingWindow.load()) {
    ++info.count;
    return;
  }
  cycleWindowsChangingWindow = false;
  timer.invalidate();
  cycleWindowsChangeWindowTimer_ = nullptr;
}

void Model::startCycleWindowsChangeWindow(std::int32_t pid) {
  cycleWindowsChangingWindow = true;
  if (auto old = cycleWindowsChangeWindowTimer_.get()) old->invalidate();
  platform::TimerOptions o;
  o.interval = 0.01;
  o.repeats = true;
  auto info = std::make_shared<CycleWindowsTimerInfo>(CycleWindowsTimerInfo{0, pid});
  cycleWindowsChangeWindowTimer_ = platform::runtime().scheduleTimer(
      o, [this, info](platform::Timer& t) { timerCycleWindowsChangeWindow(t, *info); });
}

// ---- pointer move

void Model::pointerMoveTo(Point p, bool warp) {
  platform::Events& events = platform::events();
  if (warp) {
    events.warpPointer(p);
  } else {
    events.post(platform::Event::mouse(platform::EventType::MouseMoved, p));
  }
}

void Model::executeMouseMove(Point point) {
  runningMouseMove = true;
  mouseMoveMousePoint_ = point;
  std::uint64_t generation = 0;
  {
    SemaphoreLock lock(*semaphore_mouseMove_);
    generation = ++mouseMoveCount;
  }
  const float velocity = static_cast<float>(MoveMouseCursorVelocity());
  // With the window list or the desktop windows open, posted moves would reach their panels.
  const bool warp = runningOpenWindowList.load() || runningHotKeyCycleWindows.load();
  if (!(velocity > 0)) {
    pointerMoveTo(point, warp);
    runningMouseMove = false;
    return;
  }
  std::weak_ptr<int> token = alive();
  platform::runtime().global(platform::QoS::UserInteractive, [this, token, point, velocity, generation, warp] {
    if (token.expired()) return;
    glide(point, velocity, generation, warp);
  });
}

void Model::glide(Point target, float velocity, std::uint64_t generation, bool warp) {
  platform::Runtime& rt = platform::runtime();
  platform::Screens& screens = platform::screens();
  const std::vector<platform::ScreenInfo> all = screens.screens();
  std::vector<Rect> frames;
  double rate = 0;
  if (all.size() >= 2) {
    for (const platform::ScreenInfo& s : all) {
      frames.push_back(MyMethod::convertRectFlipped(s.frame));
      rate = std::max(rate, s.refreshRate);
    }
  } else if (all.size() == 1) {
    rate = all.front().refreshRate;
  } else if (const auto main = screens.mainScreen()) {
    rate = main->refreshRate;
  }
  const Point start = platform::events().pointerLocation();
  // A newer move takes over, and the end of the program stops the glide where it is.
  auto current = [&] {
    if (rt.ending()) return false;
    SemaphoreLock lock(*semaphore_mouseMove_);
    return mouseMoveCount.load() == generation;
  };

  bool interrupted = false;
  if (std::fabs(target.x - start.x) >= 1 || std::fabs(target.y - start.y) >= 1) {
    if (!(rate > 0)) rate = kGlideFallbackRefreshRate;
    const int steps = glideStepCount(start, target, velocity, rate);
    if (steps > 1) {
      const double begin = rt.uptime();
      int skipped = 0;
      for (int i = 1; i < steps;) {
        if (!current()) {
          interrupted = true;  // a newer move starts from wherever we are
          break;
        }
        const Point p = glideStepPoint(start, target, i, steps);
        if (!frames.empty() && std::none_of(frames.begin(), frames.end(),
                                            [&](const Rect& f) { return MyMethod::pointInRectInclusive(f, p); })) {
          ++skipped;  // off every display: no move and no wait
          ++i;
          continue;
        }
        pointerMoveTo(p, warp);
        const GlidePace pace = glidePace(i, skipped, rt.uptime() - begin, rate);
        if (pace.sleepSeconds > 0) rt.sleep(pace.sleepSeconds);
        i = pace.nextStep;
      }
    }
    if (!interrupted) {
      SemaphoreLock lock(*semaphore_mouseMove_);
      if (mouseMoveCount.load() == generation) pointerMoveTo(target, warp);
    }
  }
  std::weak_ptr<int> token = alive();
  rt.async([this, token, generation] {
    if (token.expired()) return;
    SemaphoreLock lock(*semaphore_mouseMove_);
    if (mouseMoveCount.load() == generation) runningMouseMove = false;
  });
}

}  // namespace core
