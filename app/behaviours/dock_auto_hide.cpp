// Dock auto-hide per application: whenever the frontmost application changes, the Dock hides or
// shows as that application's entry of the list says (else as the default says). Only the newest
// request is carried out, and only while its application is still frontmost; a resize request that
// rides along runs once the Dock's change has reached the screens' visible frames. The Dock's state
// is a system setting: it is never restored.
#include <algorithm>
#include <set>

#include "app/app_log.h"
#include "app/behaviours/behaviour_requests.h"
#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace app {

namespace {

constexpr int kDockRetryLimit = 49;

std::vector<platform::Rect> dockVisibleFrames() {
  std::vector<platform::Rect> frames;
  for (const auto& s : platform::screens().screens()) frames.push_back(s.visibleFrame);
  return frames;
}

}  // namespace

bool OrvanAppDelegate::spacesSettled(std::size_t screenCount, bool separate) {
  return MyMethod::currentSpacesSettled(screenCount, separate);
}

std::int32_t OrvanAppDelegate::dockDisplayID() {
  if (!MyMethod::isSeparateSpaces()) return -1;
  const platform::Rect dock = platform::dock().dockRect();
  if (dock.size.width == 0 && dock.size.height == 0) return -1;
  // The display holding the Dock's centre: edge tests alone can match a neighbouring display that
  // shares the Dock's edge.
  const platform::Rect flipped = MyMethod::convertRectFlipped(dock);
  const platform::Point centre{flipped.origin.x + flipped.size.width / 2, flipped.origin.y + flipped.size.height / 2};
  for (const auto& s : platform::screens().screens())
    if (MyMethod::pointInRectInclusive(s.frame, centre)) return static_cast<std::int32_t>(s.displayId);
  return -1;
}

void OrvanAppDelegate::enableDock() {
  if (!flagDock_) return;
  DockAutoHideRequest request;
  request.count = ++dockRequestCount_;
  const auto frontmost = platform::workspace().frontmostApplication();
  request.pid = frontmost ? frontmost->pid : 0;
  request.sender = "enableDock";
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, request] {
    if (!alive.expired()) hideShowDock(request);
  });
}

void OrvanAppDelegate::sendDockRequest(int pid, const std::string& sender, std::optional<AutoResizeRequest> resize,
                                       double delay) {
  DockAutoHideRequest request;
  request.count = ++dockRequestCount_;
  request.pid = pid;
  request.sender = sender;
  request.autoReArgument = resize;
  std::weak_ptr<int> alive = alive_;
  if (delay <= 0) {
    hideShowDock(request);
    return;
  }
  platform::runtime().after(delay, [this, alive, request] {
    if (!alive.expired()) hideShowDock(request);
  });
}

void OrvanAppDelegate::sendResizeRequest(const AutoResizeRequest& request, double delay) {
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive, request] {
    if (!alive.expired()) preWindowResizeReposition(request);
  });
}

std::optional<std::vector<platform::Rect>> OrvanAppDelegate::onOffAutoHideDock(bool on) {
  auto& dock = platform::dock();
  if (dock.autoHideEnabled() == on) {
    beforeFullScreenAppPID_ = 0;
    return std::nullopt;
  }
  if (MyMethod::isMissionControl()) return std::vector<platform::Rect>{};
  auto frames = dockVisibleFrames();
  dock.setAutoHideEnabled(on);
  beforeFullScreenAppPID_ = 0;
  return frames;
}

void OrvanAppDelegate::hideShowDock(DockAutoHideRequest request) {
  const auto frontmost = platform::workspace().frontmostApplication();
  const int frontmostPid = frontmost ? frontmost->pid : 0;
  if (request.count != dockRequestCount_ || request.pid != frontmostPid) {
    if (request.autoReArgument && request.autoReArgument->name == 1) sendResizeRequest(*request.autoReArgument, 0.1);
    if (request.count == dockRequestCount_) beforeFullScreenAppPID_ = 0;
    return;
  }
  if (request.retryCount > kDockRetryLimit) return;
  std::weak_ptr<int> alive = alive_;
  auto retry = [&](double delay) {
    ++request.retryCount;
    platform::runtime().after(delay, [this, alive, request] {
      if (!alive.expired()) hideShowDock(request);
    });
  };
  if (model_.runningDidSpaceChange.load()) return retry(0.1);

  const bool separate = MyMethod::isSeparateSpaces();
  const std::size_t screenCount = separate ? platform::screens().screens().size() : 1;
  std::int32_t dockDisplay = separate ? dockDisplayID() : -1;
  // A hidden Dock reports no rectangle; it is taken to sit on the primary display.
  if (separate && dockDisplay == -1) {
    const auto screens = platform::screens().screens();
    if (!screens.empty()) dockDisplay = static_cast<std::int32_t>(screens.front().displayId);
  }
  if (!spacesSettled(screenCount, separate)) return retry(0.1);
  platform::SpaceId space = 0;
  if (separate) {
    const auto spaces = MyMethod::managedDisplaySpacesArray();
    const auto it = std::find_if(spaces.begin(), spaces.end(), [&](const MyMethod::ManagedSpaceRecord& r) {
      return r.currentSpace && r.displayID == dockDisplay;
    });
    if (it == spaces.end()) return retry(0.1);
    space = static_cast<platform::SpaceId>(it->id64);
  } else {
    const auto ids = platform::windowServer().copySpaces(platform::kCGSSpaceCurrent);
    if (!ids.empty()) space = ids.front();
  }
  if (platform::windowServer().spaceGetType(space) != 0) {
    // A full-screen space on the Dock's display: the Dock is left alone until the space changes.
    beforeFullScreenAppPID_ = request.pid;
    if (request.autoReArgument) sendResizeRequest(*request.autoReArgument, 0.1);
    return;
  }

  bool hide = preferences_.FlagDefaultAutomaticallyHideTheDock();
  if (frontmost) {
    const std::string home = platform::workspace().homeDirectory();
    if (const auto list = model_.AutoHideDockAppList()) {
      for (const auto& entry : *list) {
        const auto& path = entry["path"];
        if (path.kind() == platform::PlistValue::Kind::String &&
            platform::expandTilde(path.toString(), home) == frontmost->bundlePath) {
          hide = entry["on"].toBool();
          break;
        }
      }
    }
  }
  const auto result = onOffAutoHideDock(hide);
  if (result && result->empty() && request.retryCount <= kDockRetryLimit) return retry(0.5);
  if (!request.autoReArgument) return;
  if (hideShowDockTimer_) hideShowDockTimer_->invalidate();
  hideShowDockTimer_.reset();
  if (!result || result->empty()) {
    sendResizeRequest(*request.autoReArgument, 0.1);
    return;
  }
  struct DockSettleWait {
    int count = 0;
    std::vector<platform::Rect> before;
    AutoResizeRequest resize;
  };
  auto wait = std::make_shared<DockSettleWait>(DockSettleWait{0, *result, *request.autoReArgument});
  hideShowDockTimer_ = platform::runtime().scheduleTimer(
      {0.05, true, 0, platform::RunLoopMode::Default}, [this, alive, wait](platform::Timer& timer) {
        if (alive.expired()) return timer.invalidate();
        const auto now = dockVisibleFrames();
        const bool changed = std::any_of(now.begin(), now.end(), [&](const platform::Rect& r) {
          return std::find(wait->before.begin(), wait->before.end(), r) == wait->before.end();
        });
        if (changed) {
          sendResizeRequest(wait->resize, 0.1);
        } else if (wait->count <= 98) {
          ++wait->count;
          return;
        }
        timer.invalidate();
        hideShowDockTimer_.reset();
      });
}

}  // namespace app
