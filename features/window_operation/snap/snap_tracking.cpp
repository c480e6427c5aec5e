#include "features/window_operation/snap/snap_tracking.h"

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/own_titled_windows.h"
#include "features/window_operation/snap/snap_preview.h"
#include "features/window_operation/threadsafe/thread_safe_operation.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/snap_preview_view.h"
#include "ui/snap_tracking_view.h"

namespace WindowOperation {

using platform::PlistDictionary;
using platform::Point;
using platform::Rect;

namespace {

constexpr double kTrackingFollowUpInterval = 0.1;
constexpr double kTrackingFollowUpFirst = 0.05;
constexpr int kTrackingFollowUpTicks = 10;
constexpr double kTrackingFadeOut = 0.25;
constexpr double kTrackingSecondPass = 0.5;

std::int64_t trackingInt(const PlistDictionary& d, const std::string& key) {
  const auto it = d.find(key);
  return it == d.end() ? 0 : it->second.toInt();
}

Rect trackingBounds(std::uint32_t number) {
  Rect bounds;
  if (number == 0 || platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(number), bounds) !=
                         platform::CGError::Success) {
    return Rect();
  }
  return bounds;
}

double trackingTarget(const ui::SnapTrackingView* view) {
  return view && view->isTracking() ? 1.0 : ui::SnapTrackingView::kNoTrackingAlpha;
}

// The windows attached to `number` when the server reports two or more, else none.
std::vector<std::uint32_t> trackingGroup(std::uint32_t number) {
  std::vector<std::uint32_t> group;
  const auto attached = platform::windowServer().copyAssociatedWindows(static_cast<platform::WindowNumber>(number));
  if (attached.size() < 2) return group;
  for (const auto n : attached)
    if (n != 0) group.push_back(static_cast<std::uint32_t>(n));
  return group;
}

}  // namespace

SnapTracking::SnapTracking(WindowOperationController& engine) : engine_(engine) {}

SnapTracking::~SnapTracking() {
  *alive_ = false;
  reset();
}

SnapTracking::Areas SnapTracking::areasFor(const Rect& screen, const Rect& visible) const {
  settings::PreferencesController& prefs = engine_.preferencesController();
  Areas a;
  a.screen = screen;
  a.visible = visible;
  a.dock = trackingDockVisibleRect(screen, visible);
  a.margin = trackingMarginRect(visible, a.dock, prefs.FlagWindowOperationMargin(), prefs.WindowOperationMargin(),
                                prefs.stageManagerMargin(screen));
  a.padding = trackingPadding(prefs.FlagWindowOperationPadding(), prefs.WindowOperationPadding());
  return a;
}

bool SnapTracking::setUp(const PlistDictionary& record, bool option) {
  reset();
  settings::PreferencesController& prefs = engine_.preferencesController();
  core::Model& model = engine_.model();
  snapType_ = static_cast<int>(trackingInt(record, "snapType"));
  number_ = static_cast<std::uint32_t>(trackingInt(record, "number"));
  start_ = recordRect(record, "rect");
  const Rect screen = recordRect(record, "windowScreenRect");
  const Rect visible = recordRect(record, "windowVisibleScreenRect");
  const auto display = static_cast<std::uint32_t>(trackingInt(record, "windowScreenID"));
  if (snapType_ < 2 || snapType_ > 5 || trackingRectEmpty(start_) || trackingRectEmpty(screen)) return false;

  TrackingSetUpInput in;
  in.snapType = snapType_;
  in.screen = screen;
  in.visible = visible;
  in.window = start_;
  in.marginOn = prefs.FlagWindowOperationMargin();
  in.margin = prefs.WindowOperationMargin();
  in.stageManager = prefs.stageManagerMargin(screen);
  in.paddingOn = prefs.FlagWindowOperationPadding();
  in.padding = prefs.WindowOperationPadding();
  in.adjacent = prefs.FlagWindowOperationWindowSnapTrackingAdjacent();
  in.noParallel = prefs.FlagWindowOperationWindowSnapTrackingAdjacentNoParallel();
  in.marginExcludingOnlyMovement = prefs.FlagWindowOperationMarginExcludingOnlyMovement();
  in.option = option;
  auto history = [&model](std::uint32_t number, Rect& area, std::int64_t& type) {
    core::SemaphoreLock lock(model.semaphore_windowRectListDict());
    const auto& list = model.windowRectListDict();
    const auto it = list.find(std::to_string(number));
    if (it == list.end()) return;
    const PlistDictionary h = it->second.toDictionary();
    area = recordRect(h, "afterVisibleScreenMarginRect");
    type = trackingInt(h, "afterType");
  };
  std::int64_t ignored = 0;
  history(number_, in.windowHistoryArea, ignored);

  // The windows left out: the dragged one and the windows attached to it.
  std::set<std::uint32_t> leftOut{number_};
  platform::PlistValue parent;
  if (platform::windowServer().copyWindowProperty(number_, "kCGSMovementParent", parent) !=
          platform::CGError::Success ||
      parent.toInt() == 0) {
    for (const auto n : trackingGroup(number_)) leftOut.insert(n);
  }
  const bool separate = trackingInt(record, "isSeparateSpaces") != 0;
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  if (separate) spaces = MyMethod::managedDisplaySpacesArray();
  const int ownPid = model.orvanPID.load();
  const double titleBar = MyMethod::windowTitleBarHeight();
  bool behind = false;
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  for (const platform::WindowInfo& info : list) {
    if (info.number == number_) {
      behind = true;
      continue;
    }
    if (!behind) continue;  // in front of the dragged window
    if (info.ownerPid <= 0 || info.layer < 0 || info.layer > 9 || info.number == 0 || info.alpha <= 0) continue;
    const auto number = static_cast<std::uint32_t>(info.number);
    if (leftOut.count(number)) continue;
    if (info.ownerPid == ownPid && !isOwnTitledWindow(static_cast<std::int32_t>(number))) continue;
    const Rect b = trackingBounds(number);
    if (trackingRectEmpty(b) || b.size.width < titleBar || b.size.height < titleBar) continue;
    if (separate) {
      const auto ids = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                     {static_cast<platform::WindowNumber>(number)});
      bool here = false;
      for (const auto& s : spaces)
        here = here || (!ids.empty() && s.id64 == static_cast<std::int64_t>(ids.front()) &&
                        s.displayID == static_cast<std::int32_t>(display));
      if (!here) continue;
    } else if (!platform::rectIntersectsRect(b, screen)) {
      continue;
    }
    TrackingWindow w;
    w.pid = info.ownerPid;
    w.number = number;
    w.layer = info.layer;
    w.frame = b;
    w.group = trackingGroup(number);
    history(number, w.historyArea, w.historyType);
    in.windows.push_back(std::move(w));
  }
  if (in.windows.empty()) return false;
  for (const TrackingWindow& w : in.windows) {
    qCDebug(lcWindowOperation) << "a window behind the resized one:" << w.number << "of" << w.pid << "at"
                               << w.frame.origin.x << w.frame.origin.y << w.frame.size.width << w.frame.size.height;
  }

  std::vector<platform::AXElement> elements(in.windows.size());
  auto usable = [&](const TrackingWindow& w) {
    // The cached element, unless it no longer answers; else asked afresh.
    platform::AXElement element;
    {
      core::SemaphoreLock lock(model.semaphore_windowElementDict());
      const auto it = model.windowElementDict().find(std::to_string(w.number));
      if (it != model.windowElementDict().end()) element = it->second.element;
    }
    if (!element.isNull()) {
      platform::Accessibility& ax = platform::accessibility();
      ax.setMessagingTimeout(element, 0.01);
      platform::AXValue role;
      if (ax.copyAttributeValue(element, "AXRole", role) == platform::AXError::InvalidUIElement) {
        core::SemaphoreLock lock(model.semaphore_windowElementDict());
        model.windowElementDict().erase(std::to_string(w.number));
        element = {};
      } else {
        ax.setMessagingTimeout(element, 3.0);
      }
    }
    if (element.isNull()) {
      element = model.windowElementWithWindowID(static_cast<std::int32_t>(w.number), w.pid);
    }
    if (element.isNull()) return false;
    bool resizable = false;
    bool cached = false;
    {
      core::SemaphoreLock lock(model.semaphore_windowIsResizableDict());
      const auto it = model.windowIsResizableDict().find(std::to_string(w.number));
      if (it != model.windowIsResizableDict().end()) {
        resizable = it->second;
        cached = true;
      }
    }
    if (!cached) resizable = model.isResizable(element, static_cast<std::int32_t>(w.number));
    if (!resizable) return false;
    elements[static_cast<std::size_t>(&w - in.windows.data())] = element;
    return true;
  };
  const TrackingSetUp found = trackingSetUp(in, usable);
  qCDebug(lcWindowOperation) << "the resized window's position code" << found.draggedCode << "at" << start_.origin.x
                             << start_.origin.y << start_.size.width << start_.size.height << "in"
                             << found.marginRect.origin.x << found.marginRect.origin.y << found.marginRect.size.width
                             << found.marginRect.size.height;
  if (found.chosen.empty()) return false;

  for (const TrackingCandidate& c : found.chosen) {
    const TrackingWindow& w = in.windows[c.index];
    Neighbour n;
    n.pid = w.pid;
    n.number = w.number;
    n.element = elements[c.index];
    n.rect = w.frame;
    n.type = c.type;
    n.adjacent = c.adjacent;
    n.parallel = c.parallel;
    n.otherSide = c.otherSide;
    n.tracking = c.tracking;
    n.shown = true;
    neighbours_.push_back(std::move(n));
    Neighbour& added = neighbours_.back();
    makePanel(added);
    if (added.view) {
      added.view->setTrackingEdge(c.edge);
      added.view->setTrackingOtherSideFlag(c.panelOtherSide);
      added.view->setIsTracking(c.tracking);
      // The icon is a twelfth of the display's shorter side, within the neighbour's extent.
      const double extent = snapType_ == 3 || snapType_ == 5 ? w.frame.size.height : w.frame.size.width;
      double icon = std::round(std::min(screen.size.width, screen.size.height) / 12);
      icon = std::max(0.0, std::min(icon, extent - 2 * ui::SnapTrackingView::kIconOffset));
      added.view->setIconSize(icon);
      added.view->setIconImage(platform::workspace().applicationIcon(w.pid));
      added.view->updateStroke();
      added.view->updateIconFrame();
    }
    place(added, w.frame);
    startFadeIn(added);
  }
  for (const auto& s : platform::screens().screens())
    if (s.displayId == display) refreshRate_ = s.refreshRate > 0 ? s.refreshRate : 60;
  qCDebug(lcWindowOperation) << "the snap tracks" << neighbours_.size() << "windows beside window" << number_;
  return true;
}

void SnapTracking::makePanel(Neighbour& n) {
  // Panels are widgets: without a widget application (a command-line use) nothing is shown.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  n.panel = std::make_unique<ui::MyPanel6>(MyMethod::convertRectFlipped(n.rect),
                                           ui::kWindowStyleMaskBorderless | ui::kWindowStyleMaskNonactivatingPanel);
  n.panel->setObjectName("windowOperationWindowSnapTrackingPanel");
  n.panel->setLevel(ui::kFloatingWindowLevel);
  n.panel->setIgnoresMouseEvents(true);
  n.panel->setHasShadow(false);
  n.panel->setHidesOnDeactivate(false);
  n.panel->setCollectionBehavior(ui::kCollectionBehaviorCanJoinAllSpaces | ui::kCollectionBehaviorTransient |
                                 ui::kCollectionBehaviorIgnoresCycle | ui::kCollectionBehaviorFullScreenAuxiliary);
  n.panel->setAlphaValue(0);
  n.view = new ui::SnapTrackingView(n.panel.get());
  n.view->setGeometry(n.panel->rect());
  n.view->setStrokeInset(std::round(static_cast<float>((MyMethod::windowTitleBarHeight() - 4) / 2)));
}

void SnapTracking::setAlpha(Neighbour& n, double alpha) {
  n.alpha = alpha;
  if (!n.panel) return;
  // A panel at alpha 0 is taken off the screen: without a compositing manager it would show whole.
  if (alpha <= 0 || !n.shown) {
    if (n.panel->isVisible()) n.panel->orderOut();
    n.panel->setAlphaValue(0);
    return;
  }
  n.panel->setAlphaValue(alpha);
  if (!n.panel->isVisible()) {
    const bool shaped = !platform::uiServices().translucentWindowsAvailable();
    n.panel->setOutlineMask(shaped ? ui::SnapPreviewView::outlineRegion(n.panel->size()) : QRegion());
    snapOrderFrontAtFrame(*n.panel);
  }
}

void SnapTracking::place(Neighbour& n, const Rect& frame) {
  if (!n.panel) return;
  const Rect f = MyMethod::convertRectFlipped(frame);
  if (n.panel->frame() == f) return;
  n.panel->setFrame(f);
  if (n.view) {
    n.view->setGeometry(n.panel->rect());
    n.view->updateStroke();
    n.view->updateIconFrame();
  }
  if (!n.panel->mask().isEmpty()) n.panel->setOutlineMask(ui::SnapPreviewView::outlineRegion(n.panel->size()));
}

void SnapTracking::startFadeIn(Neighbour& n) {
  n.fadingIn = true;
  n.fadeInDate = platform::runtime().uptime();
  if (fadeInTimer_ && fadeInTimer_->isValid()) return;
  platform::TimerOptions o;
  o.interval = 1.0 / refreshRate_;
  o.tolerance = 0.2 / refreshRate_;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  fadeInTimer_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) { fadeInTick(); });
}

void SnapTracking::fadeInTick() {
  bool done = true;
  const double now = platform::runtime().uptime();
  for (Neighbour& n : neighbours_) {
    if (!n.fadingIn) continue;
    if (!n.shown) {
      n.fadingIn = false;
      continue;
    }
    const double target = trackingTarget(n.view);
    const double duration = n.view && n.view->isTracking() ? 0.25 : 0.15;
    const double progress = std::clamp((now - n.fadeInDate) / duration, 0.0, 1.0);
    const double a = snapEaseOut(progress) * target;
    if (a >= target) {
      n.fadingIn = false;
      setAlpha(n, target);
    } else {
      setAlpha(n, a);
      done = false;
    }
  }
  if (done && fadeInTimer_) {
    fadeInTimer_->invalidate();
    fadeInTimer_.reset();
  }
}

void SnapTracking::present(Neighbour& n, std::uint64_t phase, const Rect& frame, bool caught) {
  const double target = caught ? 1.0 : ui::SnapTrackingView::kNoTrackingAlpha;
  const Rect f = MyMethod::convertRectFlipped(frame);
  if (phase == 1 && n.alpha == target && n.view && n.view->isTracking() == caught && n.panel && n.panel->frame() == f) {
    return;
  }
  if (n.view) n.view->setIsTracking(caught);
  if (n.alpha != target && !n.fadingIn) {
    if (n.alpha == 0) {
      startFadeIn(n);
    } else {
      setAlpha(n, target);
    }
  }
  place(n, frame);
}

void SnapTracking::handOver(std::size_t k) {
  Neighbour& caught = neighbours_[k];
  if (!caught.adjacent && !caught.parallel) return;
  // The band across the dragged side that the caught window stands in.
  const Rect& screen = followUpState_.areas.screen;
  Rect band = screen;
  if (snapType_ == 2 || snapType_ == 4) {
    band.origin.x = caught.rect.origin.x;
    band.size.width = caught.rect.size.width;
  } else {
    band.origin.y = caught.rect.origin.y;
    band.size.height = caught.rect.size.height;
  }
  for (std::size_t i = 0; i < neighbours_.size(); ++i) {
    Neighbour& o = neighbours_[i];
    if (i == k || o.tracking || !o.shown || (!o.adjacent && !o.parallel)) continue;
    if (!platform::rectIntersectsRect(o.rect, band)) continue;
    if (caught.adjacent) {
      o.adjacent = false;
    } else {
      o.parallel = false;
    }
    if (!o.adjacent && !o.parallel) {
      // Neither role left: it is dropped for this drag.
      o.shown = false;
      o.fadingIn = false;
      setAlpha(o, 0);
      continue;
    }
    if (o.view) {
      const int edge = trackingHandOverEdge(caught.adjacent, o.view->trackingEdge(), snapType_);
      if (edge != 0) {
        o.view->setTrackingEdge(edge);
        o.view->updateStroke();
      }
    }
  }
}

void SnapTracking::step(std::uint64_t phase, const Rect& target, Point pointer, bool cancel, const Rect& screen,
                        const Rect& visible, double refreshRate) {
  if (neighbours_.empty()) return;
  if (refreshRate > 0) refreshRate_ = refreshRate;
  if (followUp_) followUp_->invalidate();
  if (followUpStart_) followUpStart_->invalidate();
  followUp_.reset();
  followUpStart_.reset();
  settings::PreferencesController& prefs = engine_.preferencesController();
  // 1. The dragged window's frame for this step.
  Rect r = target;
  if (trackingRectEmpty(r)) r = trackingBounds(number_);
  // 2. Command switches tracking off while held.
  if (prefs.FlagWindowOperationWindowSnapTrackingAdjacent() &&
      prefs.FlagWindowOperationWindowSnapTrackingAdjacentDisable() &&
      (platform::events().currentModifierFlags() & platform::kModifierCommand)) {
    cancel = true;
  }
  engine_.snapState.isWindowOperationWindowSnapTracking = true;
  if (trackingRectEmpty(r)) return;
  const Areas areas = areasFor(screen, visible);
  followUpState_.areas = areas;
  const double across = snapType_ == 2 || snapType_ == 4 ? pointer.y : pointer.x;
  const double minSize = MyMethod::windowMinSize();
  for (std::size_t i = 0; i < neighbours_.size(); ++i) {
    Neighbour& n = neighbours_[i];
    const bool role = n.adjacent || n.parallel;
    if (role) n.disabled = cancel;
    if (!n.shown || !n.panel) continue;
    if (cancel && role) {
      n.fadingIn = false;
      setAlpha(n, 0);
      continue;
    }
    if (!n.tracking) {
      const TrackingCatch c =
          trackingCatchTest(snapType_, r, across, start_, n.rect, TrackingRoles{n.adjacent, n.parallel}, areas.padding);
      if (c.caught) {
        n.tracking = true;
        const bool hadBoth = n.adjacent && n.parallel;
        n.adjacent = c.roles.adjacent;
        n.parallel = c.roles.parallel;
        if (hadBoth && n.view && c.edge != 0) {
          n.view->setTrackingEdge(c.edge);
          n.view->updateStroke();
        }
        handOver(i);
      }
    }
    Rect f = n.rect;
    if (n.tracking)
      f = trackingRect(snapType_, n.type, n.rect, n.parallel, n.otherSide, r, areas.dock, areas.margin, areas.padding);
    f = trackingRectSized(snapType_, f, visible, minSize);
    if (trackingRectEmpty(f)) {
      n.fadingIn = false;
      setAlpha(n, 0);
      continue;
    }
    present(n, phase, f, n.tracking);
  }
  // 7. While the window settles behind the pointer, the panels follow it for a second.
  if (trackingRectEmpty(target)) {
    bool follows = false;
    for (const Neighbour& n : neighbours_) follows = follows || (n.tracking && !n.disabled);
    if (follows) startFollowUp(r, areas);
  }
}

void SnapTracking::startFollowUp(const Rect& dragged, const Areas& areas) {
  followUpState_ = FollowUp{0, dragged, areas};
  platform::TimerOptions first;
  first.interval = kTrackingFollowUpFirst;
  first.tolerance = 0.01;
  first.mode = platform::RunLoopMode::Common;
  followUpStart_ = platform::runtime().scheduleTimer(first, [this](platform::Timer&) {
    followUpTick();
    if (followUpState_.count == 0 || followUpState_.count >= kTrackingFollowUpTicks) return;
    platform::TimerOptions o;
    o.interval = kTrackingFollowUpInterval;
    o.tolerance = 0.01;
    o.repeats = true;
    o.mode = platform::RunLoopMode::Common;
    followUp_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) { followUpTick(); });
  });
}

void SnapTracking::followUpTick() {
  auto stop = [this] {
    if (followUp_) followUp_->invalidate();
    followUp_.reset();
  };
  if (engine_.windowOperationWindowSnapDict.load().empty() || !engine_.snapState.isWindowOperationWindowSnapTracking) {
    stop();
    followUpState_.count = 0;
    return;
  }
  const Rect c = trackingBounds(number_);
  const Areas& areas = followUpState_.areas;
  if (!trackingRectEmpty(c) && !(c == followUpState_.rect)) {
    const double minSize = MyMethod::windowMinSize();
    for (Neighbour& n : neighbours_) {
      if (!n.tracking || n.disabled || !n.shown || !n.panel) continue;
      const Rect f = trackingRectSized(
          snapType_,
          trackingRect(snapType_, n.type, n.rect, n.parallel, n.otherSide, c, areas.dock, areas.margin, areas.padding),
          areas.visible, minSize);
      if (trackingRectEmpty(f)) {
        n.fadingIn = false;
        setAlpha(n, 0);
        continue;
      }
      const Rect p = MyMethod::convertRectFlipped(f);
      if (n.alpha == 1 && n.panel->frame() == p) continue;
      if (n.alpha != 1 && !n.fadingIn) {
        if (n.alpha == 0) {
          startFadeIn(n);
        } else {
          setAlpha(n, 1);
        }
      }
      place(n, f);
    }
    if (followUpState_.count <= 8) followUpState_.rect = c;
  }
  if (followUpState_.count >= kTrackingFollowUpTicks - 1) {
    stop();
    followUpState_.count = kTrackingFollowUpTicks;
    return;
  }
  ++followUpState_.count;
}

void SnapTracking::stopTimers() {
  for (auto* t : {&fadeInTimer_, &followUp_, &followUpStart_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
}

void SnapTracking::closeAll() {
  for (Neighbour& n : neighbours_) {
    n.shown = false;
    if (n.panel && n.panel->isVisible()) n.panel->orderOut();
  }
  neighbours_.clear();
}

void SnapTracking::reset() {
  stopTimers();
  closeAll();
  if (fadeOutTimer_) fadeOutTimer_->invalidate();
  fadeOutTimer_.reset();
  for (Fading& f : fading_)
    if (f.panel && f.panel->isVisible()) f.panel->orderOut();
  fading_.clear();
  engine_.snapState.isWindowOperationWindowSnapTracking = false;
}

SnapTracking::BatchResult SnapTracking::moveBatch(ResizeRepositionRequest* primary,
                                                  std::vector<ResizeRepositionRequest>& further,
                                                  const Rect& screenRect) {
  BatchResult result;
  result.furtherMoved.assign(further.size(), false);
  if (primary) {
    const Rect& t = primary->resizeRepositionRect;
    qCDebug(lcWindowOperation) << "window" << primary->number << "follows to" << t.origin.x << t.origin.y
                               << t.size.width << t.size.height;
  }
  if (further.empty()) {
    if (primary) result.primaryMoved = engine_.resizeRepositionWindow(primary);
    return result;
  }
  const ThreadSafeOperationArguments args = threadSafeOperationArguments(engine_.preferencesController(), screenRect);
  // An application moving two or more windows of this batch has its enhanced interface off for the
  // whole batch, so that the concurrent moves find it off and leave it off.
  std::set<std::int32_t> seen;
  if (primary) seen.insert(primary->pid);
  std::vector<std::pair<std::int32_t, bool>> enhanced;
  for (const ResizeRepositionRequest& r : further) {
    if (r.pid <= 0) continue;
    if (seen.insert(r.pid).second) continue;
    if (std::any_of(enhanced.begin(), enhanced.end(), [&r](const auto& e) { return e.first == r.pid; })) continue;
    const platform::AXElement app = platform::accessibility().createApplication(r.pid);
    if (app.isNull()) continue;
    enhanced.emplace_back(r.pid, MyMethod::disableEnhancedUserInterface(app));
  }
  // Each background move works on its own copy and answers into its own record: a move still
  // running after the wait ends there, and nobody reads it any more.
  struct TrackingMoveJob {
    ResizeRepositionRequest request;
    std::atomic<int> state{0};  // 0 running, 1 moved, 2 failed
  };
  std::vector<std::shared_ptr<TrackingMoveJob>> jobs(further.size());
  const std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  const int ownPid = engine_.model().orvanPID.load();
  WindowOperationController* engine = &engine_;
  for (std::size_t i = 0; i < further.size(); ++i) {
    if (further[i].pid == ownPid) {
      result.furtherMoved[i] = engine_.resizeRepositionWindow(&further[i]);
      continue;
    }
    auto job = std::make_shared<TrackingMoveJob>();
    job->request = further[i];
    jobs[i] = job;
    group->async(platform::QoS::UserInteractive, [engine, job, args] {
      const bool moved = engine->resizeRepositionWindowThreadSafe(job->request, args);
      job->state = moved ? 1 : 2;
    });
  }
  if (primary) result.primaryMoved = engine_.resizeRepositionWindow(primary);
  if (!group->wait(kTrackingMoveWait)) {
    qCWarning(lcWindowOperation) << "a window beside the resized one did not answer within" << kTrackingMoveWait
                                 << "s; it counts as not moved";
  }
  for (const auto& [pid, wasOn] : enhanced) {
    if (!wasOn) continue;
    const platform::AXElement app = platform::accessibility().createApplication(pid);
    if (!app.isNull()) MyMethod::enableEnhancedUserInterface(app);
  }
  for (std::size_t i = 0; i < jobs.size(); ++i)
    if (jobs[i]) result.furtherMoved[i] = jobs[i]->state.load() == 1;
  for (std::size_t i = 0; i < further.size(); ++i) {
    const Rect& t = further[i].resizeRepositionRect;
    qCDebug(lcWindowOperation) << "window" << further[i].number << "follows to" << t.origin.x << t.origin.y
                               << t.size.width << t.size.height << (result.furtherMoved[i] ? "" : "(failed)");
  }
  return result;
}

namespace {

struct TrackedRequest {
  ResizeRepositionRequest request;
  Rect rect;
  int type = 0;
  bool parallel = false, otherSide = false;
  std::size_t neighbour = 0;
};

}  // namespace

void SnapTracking::release(const Rect& maximized, double eventTime, double lastStep) {
  bool any = false;
  for (const Neighbour& n : neighbours_) any = any || (n.tracking && !n.disabled);
  if (!any) {
    stopTimers();
    closeAll();
    return;
  }
  // The dragged side may still be on its way to the pointer: give it a moment, counted from the
  // last drag step.
  if (eventTime >= 0 && lastStep >= 0 && trackingRectEmpty(maximized)) {
    const double dt = eventTime - lastStep;
    if (dt > 0 && dt < 0.4) {
      const Rect b = trackingBounds(number_);
      double wait = 0.2;
      if (!trackingRectEmpty(b)) {
        const Point p = MyMethod::convertPointFlipped(platform::events().mouseLocation());
        double d = 0;
        switch (snapType_) {
          case 2: d = std::fabs(p.y - b.origin.y); break;
          case 3: d = std::fabs(p.x - b.origin.x); break;
          case 4: d = std::fabs(p.y - (b.origin.y + b.size.height)); break;
          default: d = std::fabs(p.x - (b.origin.x + b.size.width)); break;
        }
        wait = d > MyMethod::windowMinSize() ? 0.4 : d < 4 ? 0.1 : 0.2;
      }
      if (wait > dt) platform::runtime().runFor(wait - dt);
    }
  }
  stopTimers();
  const Rect r = trackingRectEmpty(maximized) ? trackingBounds(number_) : maximized;
  qCDebug(lcWindowOperation) << "the resized window at the release:" << r.origin.x << r.origin.y << r.size.width
                             << r.size.height;
  if (trackingRectEmpty(r)) {
    closeAll();
    return;
  }
  const PlistDictionary record = engine_.windowOperationWindowSnapDict.load();
  const Rect screen = recordRect(record, "nowWindowScreenRect");
  const Rect visible = recordRect(record, "nowWindowVisibleScreenRect");
  const auto screenID = static_cast<std::int32_t>(trackingInt(record, "nowWindowScreenID"));
  const Areas areas = areasFor(screen, visible);
  const double minSize = MyMethod::windowMinSize();

  std::optional<TrackedRequest> primary;
  std::vector<TrackedRequest> further;
  for (std::size_t i = 0; i < neighbours_.size(); ++i) {
    Neighbour& n = neighbours_[i];
    if (!n.tracking || n.disabled || n.pid <= 0 || n.number == 0 || n.element.isNull() || n.type == 0) continue;
    const Rect t = trackingRectSized(
        snapType_,
        trackingRect(snapType_, n.type, n.rect, n.parallel, n.otherSide, r, areas.dock, areas.margin, areas.padding),
        visible, minSize);
    if (trackingRectEmpty(t)) continue;
    TrackedRequest q;
    q.request.type = 3;
    q.request.element = n.element;
    q.request.pid = n.pid;
    q.request.number = static_cast<std::int32_t>(n.number);
    q.request.resizeRepositionNumber = static_cast<std::uint64_t>(n.type);
    q.request.windowScreenID = screenID;
    q.request.windowScreenRect = screen;
    q.request.windowVisibleScreenRect = visible;
    q.request.resizeRepositionRect = t;
    q.request.snapType = snapType_;
    q.rect = n.rect;
    q.type = n.type;
    q.parallel = n.parallel;
    q.otherSide = n.otherSide;
    q.neighbour = i;
    if (n.panel && n.shown && n.alpha > 0 &&
        !MyMethod::rectsNearlyEqual(MyMethod::convertRectFlipped(t), n.panel->frame(), 1.0, 1.0)) {
      place(n, t);
    }
    if (i == 0) {
      primary = q;
    } else {
      further.push_back(q);
    }
  }

  std::vector<ResizeRepositionRequest> requests;
  for (const TrackedRequest& q : further) requests.push_back(q.request);
  const BatchResult moved = moveBatch(primary ? &primary->request : nullptr, requests, screen);
  // The panels of the windows that moved fade out together; the others go at once.
  std::vector<std::size_t> fade;
  if (primary) {
    if (moved.primaryMoved) {
      fade.push_back(primary->neighbour);
    } else {
      platform::uiServices().beep();
      qCWarning(lcWindowOperation) << "window" << primary->request.number << "could not follow the resized window";
      primary.reset();
    }
  }
  bool failed = false;
  std::vector<TrackedRequest> kept;
  double common = 0;
  for (std::size_t i = 0; i < further.size(); ++i) {
    if (!moved.furtherMoved[i]) {
      failed = true;
      qCWarning(lcWindowOperation) << "window" << further[i].request.number << "could not follow the resized window";
      continue;
    }
    kept.push_back(further[i]);
    Neighbour& n = neighbours_[further[i].neighbour];
    if (n.shown && n.alpha >= 0.1) {
      if (common == 0) common = n.alpha;
      if (n.alpha != common) setAlpha(n, common);
      fade.push_back(further[i].neighbour);
    }
  }
  if (failed) platform::uiServices().beep();
  for (const std::size_t i : fade) {
    Neighbour& n = neighbours_[i];
    if (!n.panel || !n.shown || n.alpha < 0.1) continue;
    fading_.push_back(Fading{std::move(n.panel), n.alpha});
    n.view = nullptr;
  }
  closeAll();
  if (!fading_.empty() && !fadeOutTimer_) {
    fadeOutDate_ = platform::runtime().uptime();
    platform::TimerOptions o;
    o.interval = 1.0 / refreshRate_;
    o.tolerance = 0.2 / refreshRate_;
    o.repeats = true;
    o.mode = platform::RunLoopMode::Common;
    fadeOutTimer_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) { fadeOutTick(); });
  }
  // Half a second later the neighbours are fitted again if the dragged side moved on.
  if (!primary && kept.empty()) return;
  std::optional<ResizeRepositionRequest> primaryRequest;
  if (primary) primaryRequest = primary->request;
  std::vector<ResizeRepositionRequest> furtherRequests;
  struct Spec {
    Rect rect;
    int type;
    bool parallel, otherSide;
  };
  std::vector<Spec> specs;
  if (primary) specs.push_back(Spec{primary->rect, primary->type, primary->parallel, primary->otherSide});
  for (const TrackedRequest& q : kept) {
    furtherRequests.push_back(q.request);
    specs.push_back(Spec{q.rect, q.type, q.parallel, q.otherSide});
  }
  const std::uint64_t generation = engine_.generations.windowSnap;
  std::weak_ptr<bool> alive = alive_;
  const std::uint32_t number = number_;
  const int snapType = snapType_;
  platform::runtime().after(kTrackingSecondPass, [this, alive, generation, number, r, snapType, areas, primaryRequest,
                                                  furtherRequests, specs] {
    if (!alive.lock()) return;
    if (generation != engine_.generations.windowSnap || engine_.snapState.windowOperationWindowSnapFlag) return;
    core::Model& model = engine_.model();
    if (model.runningOpenWindowList.load() || model.runningHotKeyCycleWindows.load()) return;
    const Rect c = trackingBounds(number);
    if (trackingRectEmpty(c) || snapType < 2 || snapType > 5) return;
    // Only the dragged side may have moved since the release.
    const double moved[4] = {std::fabs(c.origin.y - r.origin.y), std::fabs(c.origin.x - r.origin.x),
                             std::fabs(c.origin.y + c.size.height - r.origin.y - r.size.height),
                             std::fabs(c.origin.x + c.size.width - r.origin.x - r.size.width)};
    const int dragged = snapType - 2;  // top, left, bottom, right
    for (int e = 0; e < 4; ++e) {
      if ((e == dragged) != (moved[e] >= 1.0)) return;
    }
    qCDebug(lcWindowOperation) << "the resized window's side moved on after the release to" << c.origin.x << c.origin.y
                               << c.size.width << c.size.height;
    const double minSize = MyMethod::windowMinSize();
    auto refit = [&](ResizeRepositionRequest& q, const Spec& s) {
      const Rect t = trackingRectSized(
          snapType,
          trackingRect(snapType, s.type, s.rect, s.parallel, s.otherSide, c, areas.dock, areas.margin, areas.padding),
          areas.visible, minSize);
      if (trackingRectEmpty(t)) return false;
      q.resizeRepositionRect = t;
      return true;
    };
    std::optional<ResizeRepositionRequest> first = primaryRequest;
    std::size_t spec = 0;
    if (first && !refit(*first, specs[spec++])) first.reset();
    // Requests that cannot be placed are removed by their position.
    std::vector<ResizeRepositionRequest> rest;
    for (const ResizeRepositionRequest& q : furtherRequests) {
      ResizeRepositionRequest copy = q;
      if (refit(copy, specs[spec++])) rest.push_back(copy);
    }
    moveBatch(first ? &*first : nullptr, rest, areas.screen);
  });
}

void SnapTracking::fadeOutTick() {
  const double t = platform::runtime().uptime() - fadeOutDate_;
  bool done = true;
  for (Fading& f : fading_) {
    if (!f.panel) continue;
    const double v = snapEaseOut(snapEaseOutProgress(1 - f.from) + t / kTrackingFadeOut);
    if (v >= 1.0 || !f.panel->isVisible()) {
      if (f.panel->isVisible()) f.panel->orderOut();
      f.panel.reset();
      continue;
    }
    f.panel->setAlphaValue(1 - v);
    done = false;
  }
  if (!done) return;
  fading_.clear();
  if (fadeOutTimer_) fadeOutTimer_->invalidate();
  fadeOutTimer_.reset();
}

}  // namespace WindowOperation
