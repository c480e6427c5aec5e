// window_snap.cpp: a snapping drag from the press to the drop: the start once the window moves, each
// step of the drag that finds the target under the pointer, the fit a target gives the window, and
// the release that runs the target's operation.

#include "features/window_operation/snap/window_snap.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/operations/operation_numbers.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "features/window_operation/engine/operation_switches.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/engine/snap_drag_base.h"
#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/geometry/single_precision.h"
#include "features/window_operation/own_titled_windows.h"
#include "features/window_operation/snap/snap_assist_preset.h"
#include "features/window_operation/snap/snap_preview_frame.h"
#include "features/window_operation/snap/snap_rules.h"
#include "features/window_operation/snap/window_snap_factory.h"
#include "features/window_operation/snap/window_snap_reads.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "settings/window_snap_assignment.h"

namespace WindowOperation {

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;

constexpr double kStartRetryInterval = 0.2;
constexpr int kStartRetryTicks = 5;
constexpr double kSharedSideDwell = 0.2;

// The display of a window (top-left bounds): the largest overlap, else the nearest origin.
std::optional<std::size_t> snapWindowScreen(const std::vector<platform::ScreenInfo>& screens, const Rect& bounds) {
  std::optional<std::size_t> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const Rect f = MyMethod::convertRectFlipped(screens[i].frame);
    const double w = std::min(f.origin.x + f.size.width, bounds.origin.x + bounds.size.width) -
                     std::max(f.origin.x, bounds.origin.x);
    const double h = std::min(f.origin.y + f.size.height, bounds.origin.y + bounds.size.height) -
                     std::max(f.origin.y, bounds.origin.y);
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = i;
    }
  }
  if (best) return best;
  float nearest = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const Rect f = MyMethod::convertRectFlipped(screens[i].frame);
    const float dx = static_cast<float>(f.origin.x - bounds.origin.x);
    const float dy = static_cast<float>(f.origin.y - bounds.origin.y);
    if (!best || dx * dx + dy * dy < nearest) {
      nearest = dx * dx + dy * dy;
      best = i;
    }
  }
  return best;
}

}  // namespace

WindowSnapHooks* windowSnapHooks(WindowSnap& snap) { return &snap; }

std::shared_ptr<WindowSnap> makeWindowSnap(WindowOperationController& engine) {
  return std::make_shared<WindowSnap>(engine);
}

WindowSnap::WindowSnap(WindowOperationController& engine)
    : engine_(engine), tracking_(std::make_unique<SnapTracking>(engine)) {}

void WindowOperationController::windowOperationWindowSnapLeftMouseDown(std::int64_t windowNumber, std::int32_t pid,
                                                                       platform::Point locationInWindow,
                                                                       platform::Point pointer,
                                                                       core::OwnWindow* ownWindow, bool windowManager) {
  snap_->leftMouseDown(windowNumber, pid, locationInWindow, pointer, ownWindow, windowManager);
}

void WindowOperationController::windowOperationWindowSnapLeftMouseUp(std::int64_t windowNumber,
                                                                     const platform::Event& event) {
  snap_->leftMouseUp(windowNumber, event);
}

void WindowOperationController::windowOperationWindowSnapLeftMouseDragged(std::int64_t windowNumber,
                                                                          const platform::Event& event) {
  snap_->leftMouseDragged(windowNumber, event);
}

void WindowOperationController::windowOperationDidSpaceChange() { snap_->didSpaceChange(); }

std::uint32_t WindowOperationController::windowOperationWindowSnapWindowID() const { return snap_->windowID(); }

WindowSnap::~WindowSnap() {
  removeModifierMonitors();
  stopStartRetryTimer();
  stopDwellTimer();
}

void WindowSnap::stopDwellTimer() {
  if (dwellTimer_) dwellTimer_->invalidate();
  dwellTimer_.reset();
}

PlistDictionary WindowSnap::record() const { return engine_.windowOperationWindowSnapDict.load(); }

void WindowSnap::storeRecord(PlistDictionary record) { engine_.windowOperationWindowSnapDict = std::move(record); }

std::uint32_t WindowSnap::windowID() const { return static_cast<std::uint32_t>(snapInt(record(), "number")); }

void WindowSnap::removeModifierMonitors() {
  if (globalModifierMonitor_) platform::events().removeMonitor(globalModifierMonitor_);
  if (localModifierMonitor_) platform::events().removeMonitor(localModifierMonitor_);
  globalModifierMonitor_ = localModifierMonitor_ = 0;
}

void WindowSnap::stopStartRetryTimer() {
  if (startRetryTimer_) startRetryTimer_->invalidate();
  startRetryTimer_.reset();
}

void WindowSnap::fullReset() {
  WindowOperationSnapState& s = engine_.snapState;
  s.windowOperationWindowSnapFlag = false;
  s.windowOperationWindowSnapEdge = 0;
  ++engine_.generations.windowSnap;
  s.windowOperationWindowSnapTimestamp = -1.0;
  s.windowOperationWindowSnapMissionControlDelayFlag = false;
  s.windowOperationWindowSnapMoveSpaceFlag = false;
  s.isWindowOperationWindowSnapTracking = false;
  removeModifierMonitors();
  stopStartRetryTimer();
  stopDwellTimer();
  element_ = {};
  previewKey_ = {};
  restoreSize_.reset();
  restoreSizeRetaken_ = false;
  fitState_ = -1;
  fitCache_.clear();
  if (preview_) preview_->close();
  if (bar_) bar_->close();
  previewFrame_ = Rect();
  tracking_->reset();
}

void WindowSnap::enableWindowOperationWindowSnap() {
  fullReset();
  storeRecord({});
}

void WindowSnap::windowOperationWindowSnapResetParameters() {
  if (record().empty()) return;
  storeRecord({});
  if (!engine_.snapState.windowOperationWindowSnapFlag) return;
  fullReset();
}

void WindowSnap::leftMouseDown(std::int64_t windowNumber, std::int32_t pid, Point locationInWindow, Point pointer,
                               core::OwnWindow* ownWindow, bool windowManager) {
  if (!engine_.FlagWindowOperationWindowSnap()) return;
  fullReset();
  storeRecord({});
  if (windowNumber <= 0) return;
  if (pid == engine_.model().orvanPID.load()) {
    // Zentile's own titled windows snap like any other; its panels never do.
    if (!ownWindow || !isOwnTitledWindow(static_cast<std::int32_t>(windowNumber))) return;
  }
  const auto number = static_cast<std::uint32_t>(windowNumber);
  if (number == 0) return;
  // The window-manager overlay of Stage Manager has no counterpart here: such a press snaps nothing.
  if (windowManager) return;
  int level = -1;
  if (platform::windowServer().getWindowLevel(number, level) != platform::CGError::Success) level = -1;
  if (level < 0 || level > 9) return;
  const Rect bounds = windowBounds(number);
  if (platform::rectIsEmpty(bounds)) return;
  // The press in window-server coordinates: the location is relative to the window's bottom left.
  const Point press{bounds.origin.x + locationInWindow.x, bounds.origin.y + bounds.size.height - locationInWindow.y};
  auto component = [](double pointer, double pressed) {
    const double d = std::floor(static_cast<float>(pointer - pressed));
    return std::fabs(d) < 0.001 ? 0.0 : d;
  };
  const Point delta{component(pointer.x, press.x), component(pointer.y, press.y)};
  storeRecord(
      {{"pid", PlistValue::integer(pid)},
       {"number", PlistValue::integer(number)},
       {"windowNumber", PlistValue::integer(windowNumber)},
       {"rect", rectValue(bounds)},
       {"visibleRect", rectValue(Rect())},
       {"point", PlistValue::dictionary({{"X", PlistValue::real(pointer.x)}, {"Y", PlistValue::real(pointer.y)}})},
       {"delta", PlistValue::dictionary({{"X", PlistValue::real(delta.x)}, {"Y", PlistValue::real(delta.y)}})}});
}

void WindowSnap::leftMouseDragged(std::int64_t windowNumber, const platform::Event& event) {
  if (windowNumber <= 0 || !engine_.FlagWindowOperationWindowSnap()) return;
  const PlistDictionary r = record();
  if (r.empty()) return;
  if (static_cast<std::int64_t>(static_cast<std::int32_t>(snapInt(r, "windowNumber"))) != windowNumber) return;
  if (engine_.model().runningOpenWindowList.load() || engine_.model().runningHotKeyCycleWindows.load()) {
    fullReset();
    storeRecord({});
    return;
  }
  windowOperationWindowSnap(1, &event);
}

void WindowSnap::leftMouseUp(std::int64_t windowNumber, const platform::Event& event) {
  if (!engine_.FlagWindowOperationWindowSnap()) return;
  const PlistDictionary r = record();
  if (r.empty()) return;
  const bool ownDrop = windowNumber > 0 && static_cast<std::int32_t>(snapInt(r, "windowNumber")) == windowNumber &&
                       !engine_.model().runningOpenWindowList.load() &&
                       !engine_.model().runningHotKeyCycleWindows.load();
  if (ownDrop && !engine_.snapState.windowOperationWindowSnapFlag && snapInt(r, "resizing") == 0) {
    // A busy window manager may move the window only after the drag's last step was heard (the
    // release waits for it to finish): the window stands elsewhere than at the press, so the release
    // is the drag's last step.
    const Rect now = windowBounds(static_cast<std::uint32_t>(snapInt(r, "number")));
    if (!platform::rectIsEmpty(now) && !(now == recordRect(r, "rect"))) {
      qCDebug(lcWindowOperation) << "the snap of window" << windowNumber
                                 << "starts at the release: the window moved after the drag's last step";
      windowOperationWindowSnap(1, &event);
      if (!engine_.snapState.windowOperationWindowSnapFlag && !record().empty())
        qCWarning(lcWindowOperation) << "the snap could not start at the release of window" << windowNumber
                                     << "moved to" << now.origin.x << now.origin.y;
    }
  }
  if (ownDrop && engine_.snapState.windowOperationWindowSnapFlag) {
    windowOperationWindowSnap(2, &event);
    return;
  }
  // A release that ends an armed snap elsewhere (another window's release, an open list) places nothing.
  if (engine_.snapState.windowOperationWindowSnapFlag && engine_.snapState.windowOperationWindowSnapEdge != 0) {
    qCWarning(lcWindowOperation) << "a release of window" << windowNumber << "ended the snap of window"
                                 << snapInt(r, "windowNumber") << "at target"
                                 << engine_.snapState.windowOperationWindowSnapEdge << "without placing it";
  }
  const bool snapping = engine_.snapState.windowOperationWindowSnapFlag;
  windowOperationWindowSnapResetParameters();
  if (snapping) engine_.model().closeCircularMouseGestureTooltip(1);
}

void WindowSnap::didSpaceChange() {
  if (!engine_.snapState.windowOperationWindowSnapFlag) return;
  if (platform::events().pressedMouseButtons() & 1u) {
    PlistDictionary r = record();
    if (r.erase("fullscreenIDSet")) storeRecord(r);
    windowOperationWindowSnap(4, nullptr);
    return;
  }
  fullReset();
  storeRecord({});
}

void WindowSnap::windowOperationWindowSnap(std::uint64_t phase, const platform::Event* event) {
  if (phase == 0 || phase > 5) return;
  if (phase == 1 || phase == 2) ++engine_.generations.windowSnap;
  if (phase == 2) {
    release(event);
    return;
  }
  if ((phase == 1 || phase == 5) && !engine_.snapState.windowOperationWindowSnapFlag) {
    const PlistDictionary r = record();
    if (r.empty() || snapInt(r, "resizing") != 0) return;
    if (!startSnap(phase)) return;
  }
  update(phase, event);
}

void WindowSnap::startRetryTimer() {
  stopStartRetryTimer();
  startRetryCount_ = 0;
  const std::uint64_t generation = engine_.generations.windowSnap;
  platform::TimerOptions o;
  o.interval = kStartRetryInterval;
  o.repeats = true;
  o.mode = platform::RunLoopMode::Common;
  startRetryTimer_ = platform::runtime().scheduleTimer(o, [this, generation](platform::Timer& timer) {
    if (generation != engine_.generations.windowSnap || engine_.snapState.windowOperationWindowSnapFlag) {
      timer.invalidate();
      return;
    }
    windowOperationWindowSnap(5, nullptr);
    if (engine_.snapState.windowOperationWindowSnapFlag || ++startRetryCount_ >= kStartRetryTicks) timer.invalidate();
  });
}

bool WindowSnap::windowOperationWindowSnapIsResizbale(std::uint32_t windowNumber) {
  PlistDictionary r = record();
  if (const auto it = r.find("isResizable"); it != r.end()) return it->second.toBool();
  const bool resizable = engine_.model().isResizable(element_, static_cast<std::int32_t>(windowNumber));
  if (!r.empty()) {
    r["isResizable"] = PlistValue::boolean(resizable);
    storeRecord(std::move(r));
  }
  return resizable;
}

bool WindowSnap::startSnap(std::uint64_t phase) {
  PlistDictionary r = record();
  const auto number = static_cast<std::uint32_t>(snapInt(r, "number"));
  const Rect pressed = recordRect(r, "rect");
  const Rect now = windowBounds(number);
  if (platform::rectIsEmpty(now)) return false;
  const auto pointAt = [&](const std::string& key) {
    const auto it = r.find(key);
    if (it == r.end()) return Point();
    const PlistDictionary p = it->second.toDictionary();
    return Point{snapHas(p, "X") ? p.at("X").toDouble() : 0, snapHas(p, "Y") ? p.at("Y").toDouble() : 0};
  };
  const Point press = pointAt("point");
  settings::PreferencesController& prefs = engine_.preferencesController();
  // Side drags matter when they may maximise along a side or take the windows beside along.
  const bool sideDrags =
      prefs.FlagWindowOperationWindowSnapMaximizeVerticalHorizontal() || prefs.FlagWindowOperationWindowSnapTracking();
  const SnapDragStart start = snapDragStart(pressed, now, press, sideDrags);
  if (start.kind == kSnapDragNone) {
    if (phase == 1 && now == pressed) {
      // Pressed on a side that the application has not moved yet: look again shortly.
      const bool valid = startRetryTimer_ && startRetryTimer_->isValid();
      if (valid) {
        startRetryTimer();
      } else if (sideDrags) {
        const double x = press.x, y = press.y, rx = pressed.origin.x, ry = pressed.origin.y;
        const double rw = pressed.size.width, rh = pressed.size.height;
        const bool onSide =
            (x >= rx + 15 && x <= rx + rw - 15 && (std::fabs(y - ry) < 4 || std::fabs(y - (ry + rh)) < 4)) ||
            (y >= ry + 15 && y <= ry + rh - 15 && (std::fabs(x - rx) < 4 || std::fabs(x - (rx + rw)) < 4));
        if (onSide) {
          element_ = engine_.model().windowElementWithWindowID(static_cast<std::int32_t>(number),
                                                               static_cast<std::int32_t>(snapInt(r, "pid")));
          if (windowOperationWindowSnapIsResizbale(number)) startRetryTimer();
        }
      }
    } else if (start.resizing) {
      r = record();
      r["resizing"] = PlistValue::boolean(true);
      storeRecord(std::move(r));
    }
    return false;
  }
  // A window that fills a full-screen space is never snapped.
  std::set<std::int64_t> fullscreenDisplays;
  platform::PlistArray fullscreenDisplayValues;
  for (const auto& space : MyMethod::managedDisplaySpacesArray()) {
    if (!space.currentSpace ||
        (space.type != MyMethod::kSpaceTypeFullScreen && space.type != MyMethod::kSpaceTypeTiled))
      continue;
    std::vector<std::int64_t> windows =
        space.type == MyMethod::kSpaceTypeFullScreen ? std::vector<std::int64_t>{space.fs_wid} : space.fs_widArray;
    if (std::find(windows.begin(), windows.end(), static_cast<std::int64_t>(number)) != windows.end()) {
      storeRecord({});
      return false;
    }
    if (space.displayID > 0 && fullscreenDisplays.insert(space.displayID).second) {
      fullscreenDisplayValues.push_back(PlistValue::integer(space.displayID));
    }
  }
  const auto screens = platform::screens().screens();
  const auto screen = snapWindowScreen(screens, now);
  if (!screen) {
    storeRecord({});
    return false;
  }
  const std::int32_t pid = static_cast<std::int32_t>(snapInt(r, "pid"));
  platform::AXElement element = engine_.model().windowElementWithWindowID(static_cast<std::int32_t>(number), pid);
  if (!element) return false;  // the next drag step asks again
  element_ = element;
  engine_.snapState.windowOperationWindowSnapFlag = true;
  const platform::ScreenInfo& s = screens[*screen];
  r["windowScreenID"] = PlistValue::integer(s.displayId);
  r["windowScreenRect"] = rectValue(MyMethod::convertRectFlipped(s.frame));
  r["windowVisibleScreenRect"] = rectValue(MyMethod::convertRectFlipped(s.visibleFrame));
  r["snapType"] = PlistValue::integer(start.kind);
  r["isSeparateSpaces"] = PlistValue::boolean(MyMethod::isSeparateSpaces());
  r["fullscreenIDSet"] = PlistValue::array(fullscreenDisplayValues);
  if (start.kind == kSnapDragMove) {
    const Point delta = pointAt("delta");
    if (std::fabs(delta.x) >= 1 || std::fabs(delta.y) >= 1) {
      r["rect0"] = r["rect"];
      Rect corrected = MyMethod::offsetRect(pressed, false, delta.x, delta.y);
      if (!prefs.FlagWindowOperationWindowSnapRestore()) {
        // Where the last operation put the window tells which of the two frames is right.
        Rect after;
        {
          core::SemaphoreLock lock(engine_.model().semaphore_windowRectListDict());
          const auto& list = engine_.model().windowRectListDict();
          if (const auto it = list.find(std::to_string(number)); it != list.end()) {
            after = recordRect(it->second.toDictionary(), "afterRect");
          }
        }
        corrected = snapCorrectedStartRect(corrected, pressed, after, delta);
      }
      r["rect"] = rectValue(corrected);
    }
  }
  if (const auto app = platform::workspace().runningApplication(pid)) {
    r["activationPolicy"] = PlistValue::integer(static_cast<int>(app->activationPolicy));
  }
  storeRecord(std::move(r));
  if (start.kind >= kSnapDragTop && start.kind <= kSnapDragRight) {
    // Windows tiled beside another application's window follow the side it is resized by.
    bool tracked = false;
    if (prefs.FlagWindowOperationWindowSnapTracking() && pid != engine_.model().orvanPID.load()) {
      tracked =
          tracking_->setUp(record(), (platform::events().currentModifierFlags() & platform::kModifierOption) != 0);
    }
    if (!tracked && !prefs.FlagWindowOperationWindowSnapMaximizeVerticalHorizontal()) {
      // Nothing to do for this resize: it goes on without the snap.
      fullReset();
      storeRecord({});
      return false;
    }
  }
  if (start.kind == kSnapDragMove && prefs.FlagWindowOperationWindowSnapRestore()) windowOperationWindowSnapRestore(s);
  fitState_ =
      start.kind == kSnapDragMove && prefs.FlagWindowOperationFit() && prefs.TagWindowOperationFitWindowSnap() != 0
          ? 1
          : -1;
  fitTimestamp_ = -5.0;
  fitCache_.clear();
  engine_.closeWindowOperationFitTooltip();
  startCircle(MyMethod::convertPointFlipped(press));
  modifierFlags_ = platform::events().currentModifierFlags();
  const platform::EventMask mask = platform::eventMaskBit(platform::EventType::FlagsChanged);
  auto onModifiers = [this] {
    if (engine_.snapState.windowOperationWindowSnapFlag) {
      windowOperationWindowSnap(4, nullptr);
    } else {
      removeModifierMonitors();
    }
  };
  if (!globalModifierMonitor_) {
    globalModifierMonitor_ =
        platform::events().addGlobalMonitor(mask, [onModifiers](const platform::Event&) { onModifiers(); });
  }
  if (!localModifierMonitor_) {
    localModifierMonitor_ = platform::events().addLocalMonitor(mask, [onModifiers](const platform::Event& e) {
      onModifiers();
      return std::optional<platform::Event>(e);
    });
  }
  if (phase != 5) stopStartRetryTimer();
  return true;
}

// A manager that holds a window's size still while it moves it (openbox) puts the size the drag-away
// restore took away back at the next step: the move is then taken over once with the restored size.
void WindowSnap::keepRestoredSizeDuringMove() {
  if (!restoreSize_ || restoreSizeRetaken_ || element_.isNull()) return;
  const Rect now = MyMethod::getWindowRefRect(element_);
  if (platform::rectIsEmpty(now) ||
      (std::fabs(now.size.width - restoreSize_->width) < 1 && std::fabs(now.size.height - restoreSize_->height) < 1)) {
    return;
  }
  restoreSizeRetaken_ = true;
  const Point pointer = MyMethod::convertPointFlipped(platform::events().mouseLocation());
  // The pointer keeps its share of the width, so the title bar stays under it.
  Rect frame(now.origin, *restoreSize_);
  frame.origin.x = std::round(pointer.x - (pointer.x - now.origin.x) * restoreSize_->width / now.size.width);
  const platform::CGError result = platform::windowServer().setWindowFrameDuringMove(windowID(), frame, pointer);
  qCDebug(lcWindowOperation) << "the manager put back the size of window" << windowID() << "during its move:"
                             << (result == platform::CGError::Success ? "taken over with" : "could not give it")
                             << restoreSize_->width << restoreSize_->height;
}

void WindowSnap::update(std::uint64_t phase, const platform::Event* event) {
  WindowOperationSnapState& st = engine_.snapState;
  if (!st.windowOperationWindowSnapFlag) return;
  PlistDictionary r = record();
  if (r.empty()) return;
  settings::PreferencesController& prefs = engine_.preferencesController();
  const int kind = static_cast<int>(snapInt(r, "snapType"));
  if (kind == kSnapDragMove && !(event && event->type == platform::EventType::LeftMouseUp))
    keepRestoredSizeDuringMove();
  // A release taken as the drag's last step reads the keys it carries: the keyboard may have moved on.
  const platform::ModifierFlags flags = event && event->type == platform::EventType::LeftMouseUp
                                            ? event->modifierFlags
                                            : platform::events().currentModifierFlags();
  const double now = event ? event->timestamp : platform::runtime().uptime();
  Point pointer = platform::events().mouseLocation();
  int code = 0;

  // Shift keeps every target away while held; Control does for a side drag.
  const bool disabled = (prefs.FlagWindowOperationWindowSnapDisable() && (flags & platform::kModifierShift)) ||
                        (kind >= kSnapDragTop && prefs.FlagWindowOperationWindowSnapResizeDisable() &&
                         (flags & platform::kModifierControl));

  const auto screens = platform::screens().screens();
  // The Function key pressed with the window at a left or right side arms the move to the
  // neighbouring Space; letting go of it disarms.
  if (prefs.FlagWindowOperationWindowSnapMoveSpace()) {
    if (!(flags & platform::kModifierFunction)) {
      st.windowOperationWindowSnapMoveSpaceFlag = false;
    } else if (!(modifierFlags_ & platform::kModifierFunction) && snapMoveSpaceSide(st.windowOperationWindowSnapEdge)) {
      st.windowOperationWindowSnapMoveSpaceFlag = true;
    }
  }

  // A circle drawn with the pointer sends the window to the next or previous display; a disabling
  // key breaks it.
  bool circleMoved = false;
  if (screens.size() >= 2 && prefs.FlagWindowOperationWindowSnapCircularMove()) {
    if (disabled) {
      circle_.reset();
      engine_.model().closeCircularMouseGestureTooltip(0);
      ++*circleTicks_;
    } else if (phase == 1) {
      const SnapCircleStep step = circle_.step(pointer, prefs.FlagWindowOperationWindowSnapCircularMoveShowTooltip());
      applyCircleStep(step, pointer);
      if (step.complete != 0) {
        const std::optional<Point> moved = circularMove(step.complete, pointer, screens);
        applyCircleStep(circle_.afterMove(moved.has_value(), moved.value_or(pointer)), moved.value_or(pointer));
        if (moved) {
          pointer = *moved;
          circleMoved = true;
        }
      }
    }
  }

  const std::vector<Rect> frames = snapScreenFrames(screens);
  const auto hit = disabled ? std::nullopt : snapScreenUnderPointer(frames, pointer);
  if (disabled && phase != 3) stopDwellTimer();
  if (!disabled && !hit) {
    if (event) st.windowOperationWindowSnapTimestamp = now;
    return;
  }
  bool displayAbove = false;
  double topLine = 0;
  // The display of the step, which the preview reads after the target is chosen.
  const SnapScreenHit hitAt = hit.value_or(SnapScreenHit{});
  const platform::ScreenInfo* stepScreen = hit && hitAt.index < screens.size() ? &screens[hitAt.index] : nullptr;
  if (stepScreen) {
    const platform::ScreenInfo& screen = *stepScreen;
    SnapZoneInput zone;
    zone.frame = screen.frame;
    zone.neighbours = screens.size() > 1 ? snapNeighbours(frames, hitAt.index) : SnapNeighbours{};
    displayAbove = zone.neighbours.above;
    topLine = screen.frame.origin.y + screen.frame.size.height;
    zone.kind = kind;
    zone.menuBarHeight = MyMethod::menuBarHeight();
    zone.cornerLength = engine_.windowSnapBarCornerLength;
    zone.rim = hitAt.rim;
    code = snapZoneCode(zone, pointer);
    if (code != 0 && kind != kSnapDragMove) {
      const bool sameScreen = !snapInt(r, "isSeparateSpaces") ||
                              snapInt(r, "windowScreenID") == static_cast<std::int64_t>(screen.displayId);
      if (!prefs.FlagWindowOperationWindowSnapMaximizeVerticalHorizontal() || !sameScreen ||
          !snapSideDragInSpan(kind, recordRect(r, "rect"), MyMethod::convertPointFlipped(pointer))) {
        code = 0;
      }
    }
    // A regular application's window finds nothing on a display showing a full-screen space.
    if (code != 0 && snapInt(r, "activationPolicy", -1) == 0 && screen.displayId > 0) {
      const auto it = r.find("fullscreenIDSet");
      if (it != r.end()) {
        for (const auto& id : it->second.toArray()) {
          if (id.toInt() == static_cast<std::int64_t>(screen.displayId)) code = 0;
        }
      }
    }
    // A pointer crossing quickly onto the next display through a shared side is not aiming at that
    // side: a side or corner with a display beyond waits until the pointer slows down or stays.
    if (phase == 1 && st.windowOperationWindowSnapEdge == 0) {
      const bool moving = event && code != 0 && snapNeighbourBeyond(code, zone.neighbours) &&
                          (std::fabs(event->deltaX) > 1 || std::fabs(event->deltaY) > 1);
      if (dwellTimer_ && moving && dwellTimer_->isValid() && dwellCode_ == code) return;
      if (dwellTimer_) stopDwellTimer();
      if (moving) {
        dwellCode_ = code;
        platform::TimerOptions o;
        o.interval = kSharedSideDwell;
        o.mode = platform::RunLoopMode::Common;
        dwellTimer_ = platform::runtime().scheduleTimer(o, [this](platform::Timer&) {
          if (engine_.snapState.windowOperationWindowSnapEdge == 0) windowOperationWindowSnap(3, nullptr);
        });
        return;
      }
    }
    const int modifierType =
        settings::windowSnapModifierFlagsType(flags, prefs.FlagWindowOperationWindowSnapModifierKeys());
    // An armed Space move at a left or right side switches the Space; that step chooses nothing more.
    const bool spaceMoved = kind == kSnapDragMove && (code == 1 || code == 2) &&
                            st.windowOperationWindowSnapMoveSpaceFlag && moveSpace(code, screen);
    if (kind == kSnapDragMove && !spaceMoved) {
      // After a modifier change with the pointer still, a segment goes back to its side so that the
      // new combination's division applies.
      const std::int64_t last = st.windowOperationWindowSnapEdge;
      if (phase == 4 && last != 0 && flags != modifierFlags_ && std::fabs(pointer.x - beforeMousePoint_.x) < 1 &&
          std::fabs(pointer.y - beforeMousePoint_.y) < 1) {
        const int side = snapSideOfSegment(static_cast<int>(last));
        if (side != last) code = side;
      }
      if (code >= 1 && code <= 4) {
        code = snapSegmentCode(code, settings::windowOperationWindowSnapSideType(prefs, code, modifierType),
                               screen.frame, pointer);
      }
    }
    r["nowWindowScreenID"] = PlistValue::integer(screen.displayId);
    r["nowWindowScreenRect"] = rectValue(MyMethod::convertRectFlipped(screen.frame));
    r["nowWindowVisibleScreenRect"] = rectValue(MyMethod::convertRectFlipped(screen.visibleFrame));
    r["modifierFlagsType"] = PlistValue::integer(modifierType);
    storeRecord(std::move(r));
  }
  // The pointer over a shown snap bar keeps its target, also off the side's zone.
  if (kind == kSnapDragMove && !disabled && bar_ && stepScreen) {
    const int modifierType =
        settings::windowSnapModifierFlagsType(flags, prefs.FlagWindowOperationWindowSnapModifierKeys());
    if (const int under = bar_->codeUnder(pointer, modifierType, stepScreen->frame)) code = under;
  }
  // The step that moved the window to another display chooses no target there.
  if (circleMoved) code = 0;
  // Pushing a window against the top of a display would open Mission Control: at the whole top
  // side the pointer is held one point below the top for the set delay, so the target stays there.
  if (kind == kSnapDragMove && prefs.FlagWindowOperationWindowSnapDelayMissionControl()) {
    if (code != 3 || !hit || displayAbove) {
      st.windowOperationWindowSnapMissionControlDelayFlag = false;
    } else if (pointer.y >= topLine && platform::screens().screensHaveSeparateSpaces()) {
      bool hold = false;
      if (!st.windowOperationWindowSnapMissionControlDelayFlag) {
        missionControlDelayDate_ = now;
        st.windowOperationWindowSnapMissionControlDelayFlag = true;
        hold = true;
      } else {
        hold = missionControlDelayDate_ >= 0 &&
               now - missionControlDelayDate_ <= prefs.WindowOperationWindowSnapMissionControlDelay();
      }
      if (hold) {
        platform::Event held = platform::Event::mouse(platform::EventType::LeftMouseDragged,
                                                      MyMethod::convertPointFlipped(Point{pointer.x, topLine - 1}), 0);
        platform::events().post(held, platform::EventTapLocation::HID);
      }
    }
  }
  // Fit to neighbours: leaving a target and coming back to it (or near the same spot) within 2 s
  // switches the fit off; the next target gained switches it on again.
  if (fitState_ >= 0) {
    const std::int64_t last = st.windowOperationWindowSnapEdge;
    if (code != 0 && last == 0) {
      if (fitState_ == 1 && now - fitTimestamp_ <= 2.0) {
        const float dx = static_cast<float>(pointer.x - beforeMousePoint_.x);
        const float dy = static_cast<float>(pointer.y - beforeMousePoint_.y);
        const std::int64_t before = st.beforeWindowOperationWindowSnapEdge;
        if (before == 0 || before == code || dx * dx + dy * dy <= 10000.0f) fitState_ = 0;
      } else if (fitState_ == 0) {
        fitState_ = 1;
      }
    } else if (code == 0 && last != 0) {
      fitTimestamp_ = now;
    }
  }
  // The step end.
  {
    const int modifierType =
        settings::windowSnapModifierFlagsType(flags, prefs.FlagWindowOperationWindowSnapModifierKeys());
    if (kind == kSnapDragMove &&
        updateBar(code, static_cast<int>(st.windowOperationWindowSnapEdge), modifierType, stepScreen, pointer, event)) {
      previewKey_ = {};
    }
    updatePreview(code, static_cast<int>(st.windowOperationWindowSnapEdge), kind, modifierType, stepScreen, pointer);
    // The bar follows the pointer off its target: its opacity falls with the distance.
    if (bar_ && bar_->isVisible()) {
      bar_->setShowsMouseBar(prefs.store().integerForKey("FlagWindowOperationWindowSnapBarShowMouseBar") == 1);
      bar_->stepEnd(code, pointer, flags != modifierFlags_ && prefs.FlagWindowOperationWindowSnapModifierKeys());
    }
    if (kind >= kSnapDragTop && kind <= kSnapDragRight && tracking_->active() && phase != 2) {
      const PlistDictionary now = record();
      const Rect screenRect =
          stepScreen ? MyMethod::convertRectFlipped(stepScreen->frame) : recordRect(now, "windowScreenRect");
      const Rect visibleRect = stepScreen ? MyMethod::convertRectFlipped(stepScreen->visibleFrame)
                                          : recordRect(now, "windowVisibleScreenRect");
      tracking_->step(phase, code != 0 ? previewFrame_ : Rect(), MyMethod::convertPointFlipped(pointer), disabled,
                      screenRect, visibleRect, stepScreen ? stepScreen->refreshRate : 60);
    }
  }
  st.windowOperationWindowSnapEdge = code;
  if (code != 0) {
    st.beforeWindowOperationWindowSnapEdge = code;
    beforeMousePoint_ = pointer;
  }
  modifierFlags_ = flags;
  if (event) st.windowOperationWindowSnapTimestamp = now;
}

WindowSnap::SnapFit WindowSnap::snapFit(std::uint64_t number, const platform::ScreenInfo& screen) {
  const int cell = snapFitCell(number);
  settings::PreferencesController& prefs = engine_.preferencesController();
  const std::int32_t tag = prefs.TagWindowOperationFitWindowSnap();
  const bool applies = fitState_ >= 0 && ((tag == 1 && fitState_ == 1) || (tag != 1 && fitState_ == 0));
  if (cell == 0 || !applies || !engine_.fit) return {};
  const std::string key = std::to_string(cell) + "_" + std::to_string(screen.displayId);
  if (const auto it = fitCache_.find(key); it != fitCache_.end()) return it->second;
  const PlistDictionary r = record();
  FitDriverArguments a;
  a.number = static_cast<std::uint64_t>(cell);
  a.windowID = static_cast<std::int32_t>(snapInt(r, "number"));
  a.screenID = static_cast<std::int32_t>(screen.displayId);
  a.screenRect = MyMethod::convertRectFlipped(screen.frame);
  a.visibleScreenRect = MyMethod::convertRectFlipped(screen.visibleFrame);
  a.isSeparateSpaces = snapInt(r, "isSeparateSpaces") != 0;
  a.screenListArray = screenListArray(platform::screens().screens(), a.isSeparateSpaces, engine_.model(),
                                      engine_.windowContext.currentDisplayOrder());
  SnapFit fit;
  FitTooltipState tooltip;
  fit.rect = engine_.fit->resizeRepositionWindowFitRect(a);
  if (auto* own = dynamic_cast<WindowOperationFit*>(engine_.fit)) tooltip = own->tooltip().state();
  const bool fitted = !platform::rectIsEmpty(fit.rect);
  fit.mask = snapFitMask(cell, fitted, fitted ? tooltip.edge : 0, fitted ? tooltip.edge2 : 0);
  fitCache_[key] = fit;
  return fit;
}

void WindowSnap::release(const platform::Event* event) {
  WindowOperationSnapState& st = engine_.snapState;
  st.windowOperationWindowSnapFlag = false;
  st.windowOperationWindowSnapMissionControlDelayFlag = false;
  st.windowOperationWindowSnapMoveSpaceFlag = false;
  removeModifierMonitors();
  stopStartRetryTimer();
  stopDwellTimer();
  const PlistDictionary r = record();
  const int kind = static_cast<int>(snapInt(r, "snapType"));
  const int code = static_cast<int>(st.windowOperationWindowSnapEdge);
  if (kind == kSnapDragMove) recordDisplayMove(r);
  settings::PreferencesController& prefs = engine_.preferencesController();
  previewKey_ = {};
  if (preview_) preview_->fadeOut(true);
  std::optional<PlistDictionary> preset;
  // The keys of the last drag step, which the preview showed: the keyboard read now may already
  // have moved on while that step's preview still stands.
  const int modifierType =
      settings::windowSnapModifierFlagsType(modifierFlags_, prefs.FlagWindowOperationWindowSnapModifierKeys());
  const std::uint64_t number = targetOperation(code, kind, modifierType, preset);
  qCDebug(lcWindowOperation) << "the snap released window" << snapInt(r, "number") << "at target" << code
                             << "with operation" << number;
  if (number == 0 && kind == kSnapDragMove && !platform::rectIsEmpty(previewFrame_)) {
    qCWarning(lcWindowOperation) << "the snap found no operation for window" << snapInt(r, "number")
                                 << "at the previewed target" << code;
  }
  if (bar_) bar_->fadeOut();
  // The fitted frame the drag prepared for this target, if fit to neighbours applies.
  Rect fitted;
  if (number != 0) {
    for (const platform::ScreenInfo& screen : platform::screens().screens()) {
      if (static_cast<std::int64_t>(screen.displayId) != snapInt(r, "nowWindowScreenID")) continue;
      fitted = snapFit(number, screen).rect;
      break;
    }
  }
  // The split assist follows when the operation's switch asks for it, or for a listed preset that
  // leaves free room beside the window.
  SplitAssistHooks* assist = engine_.splitAssist;
  bool withAssist = false, alongEdge = false;
  if (!platform::rectIsEmpty(fitted)) {
    // A window fitted between its neighbours leaves no area for the split assist.
  } else if (number == MyMethod::kOperationPresetRequest && assist && assist->FlagWindowOperationWindowSnapAssist()) {
    const SnapAssistDecision decision = presetAssistDecision(r, preset, code);
    withAssist = decision.assist;
    alongEdge = decision.alongEdge;
  } else if (number != 0 && assist && assist->FlagWindowOperationWindowSnapAssist()) {
    const auto key = windowSnapAssistSwitch(number);
    withAssist = key && prefs.flag(*key);
    alongEdge = withAssist && prefs.FlagWindowOperationWindowSnapAssistAlongDisplayEdge() &&
                snapAssistAlongDisplayEdge(number, code);
  }
  Rect maximized;  // where the maximise of a dragged side put the window
  if (number != 0) {
    const Rect nowScreen = recordRect(r, "nowWindowScreenRect");
    if (withAssist) {
      // The assist gathers its candidates while the window still has its old frame.
      assist->resetParameters();
      assist->setWindowSnapFlag(alongEdge);
      assist->preShowWindowOperationAssist(
          static_cast<std::int32_t>(snapInt(r, "number")), nowScreen, recordRect(r, "nowWindowVisibleScreenRect"),
          static_cast<std::int32_t>(snapInt(r, "nowWindowScreenID")), snapInt(r, "isSeparateSpaces") != 0);
      if (alongEdge) {
        assist->windowOperationAssistWindowOperationWindowSnap1(number, nowScreen);
        platform::runtime().runFor(0.01);
      }
    }
    ResizeRepositionRequest request;
    request.type = 1;
    if (!platform::rectIsEmpty(fitted)) {
      request.type = 2;
      request.resizeRepositionRect = fitted;
    }
    request.element = element_;
    request.pid = static_cast<std::int32_t>(snapInt(r, "pid"));
    request.number = static_cast<std::int32_t>(snapInt(r, "number"));
    request.resizeRepositionNumber = number;
    request.windowScreenRect = recordRect(r, "nowWindowScreenRect");
    request.windowVisibleScreenRect = recordRect(r, "nowWindowVisibleScreenRect");
    request.windowScreenID = static_cast<std::int32_t>(snapInt(r, "nowWindowScreenID"));
    request.isSeparateSpaces = snapInt(r, "isSeparateSpaces") != 0;
    request.presetDict = preset;
    if (!engine_.resizeRepositionWindow(&request)) {
      if (withAssist) assist->windowOperationAssistWindowOperationWindowSnap2(false);
      qCWarning(lcWindowOperation) << "the snap could not place window" << request.number << "with operation" << number;
      platform::uiServices().beep();
    } else {
      // The assist, once shown, keeps the pointer where it is; otherwise it may follow the window.
      const bool assistShown = withAssist && assist->showWindowOperationAssist(true, request.pid, request.number,
                                                                               platform::runtime().wallClock());
      const Rect placed = request.afterWindowRect.value_or(Rect());
      if (kind != kSnapDragMove) maximized = placed;
      if (!assistShown && prefs.FlagWindowOperationWindowSnapMouseCursorAutoMove() && !platform::rectIsEmpty(placed)) {
        engine_.model().executeMouseMove(Point{roundSingle(placed.origin.x + placed.size.width / 2),
                                               roundSingle(placed.origin.y + placed.size.height / 2)});
      }
    }
  }
  // A window given its earlier size at the drag's start that is dropped without an operation keeps
  // that size, also where the window manager held the size still while it moved the window.
  if (number == 0 && restoreSize_ && !element_.isNull()) {
    const Rect now = MyMethod::getWindowRefRect(element_);
    if (!platform::rectIsEmpty(now) && (std::fabs(now.size.width - restoreSize_->width) >= 1 ||
                                        std::fabs(now.size.height - restoreSize_->height) >= 1)) {
      MyMethod::setWindowRefSize(element_, *restoreSize_);
    }
  }
  restoreSize_.reset();
  restoreSizeRetaken_ = false;
  fitState_ = -1;
  fitCache_.clear();
  if (kind >= kSnapDragTop && kind <= kSnapDragRight && tracking_->active()) {
    tracking_->release(maximized, event ? event->timestamp : -1.0, st.windowOperationWindowSnapTimestamp);
  }
  previewFrame_ = Rect();
  // The common exit.
  storeRecord({});
  st.windowOperationWindowSnapEdge = 0;
  st.beforeWindowOperationWindowSnapEdge = 0;
  st.isWindowOperationWindowSnapTracking = false;
  st.windowOperationWindowSnapTimestamp = -1.0;
  element_ = {};
  // The circular gesture's hint goes once it is idle: its time-out acts only while a snap is on.
  engine_.model().closeCircularMouseGestureTooltip(1);
}

}  // namespace WindowOperation
