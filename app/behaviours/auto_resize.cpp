// Automatic resize and reposition: when an application becomes active, is launched or the space
// changes, its ordinary windows are fitted into the usable part of their screen (the target comes
// from auto_resize_geometry.h), and each change is written into the window's restore history in the
// window operation engine's format. Runs are exclusive; requests wait for a running one, a space
// change or unsettled spaces in 100 ms steps.
#include <algorithm>
#include <cmath>

#include "app/app_log.h"
#include "app/behaviours/auto_resize_geometry.h"
#include "app/behaviours/behaviour_requests.h"
#include "app/orvan_app_delegate.h"
#include "app/window_tracking/window_tracking.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/frames/window_rect_type.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/spaces.h"
#include "platform/dock.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/stage_manager_margin.h"

namespace app {

namespace {

using platform::PlistValue;
using platform::Rect;

constexpr int kResizeRetryLimit = 49;

// What one run reads once, besides the request.
struct AutoResizeRun {
  AutoResizeRequest request;
  platform::RunningApplication application;
  std::vector<platform::ScreenInfo> screens;
  bool notResize = false, separate = false;
  AutoResizeGeometryInput settings;  // the request-wide fields; per-window fields filled later
  std::uint32_t snapWindowID = 0;
};

PlistValue autoResizeRectValue(const Rect& r) {
  return PlistValue::dictionary({{"X", PlistValue::real(r.origin.x)},
                                 {"Y", PlistValue::real(r.origin.y)},
                                 {"Width", PlistValue::real(r.size.width)},
                                 {"Height", PlistValue::real(r.size.height)}});
}

Rect autoResizeRectFrom(const PlistValue& v) {
  if (v.kind() != PlistValue::Kind::Dictionary) return {};
  return {v["X"].toDouble(), v["Y"].toDouble(), v["Width"].toDouble(), v["Height"].toDouble()};
}

bool autoResizeNear(const Rect& a, const Rect& b) { return MyMethod::rectsNearlyEqualEach(a, b, 1, 1, 1, 1); }

double autoResizeOverlap(const Rect& a, const Rect& b) {
  const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
  const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
  return w > 0 && h > 0 ? w * h : 0;
}

// The window's screen: its space's display with separate spaces, else the screen it overlaps most,
// else the one whose origin is nearest.
std::optional<platform::ScreenInfo> autoResizeScreenOf(const AutoResizeRun& run, const Rect& frame,
                                                       std::uint32_t number,
                                                       const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  if (run.separate && number != 0) {
    const auto ids = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceAll, {number});
    if (!ids.empty()) {
      for (const auto& s : spaces) {
        if (s.id64 != static_cast<std::int64_t>(ids.front())) continue;
        for (const auto& screen : run.screens)
          if (static_cast<std::int32_t>(screen.displayId) == s.displayID) return screen;
        break;
      }
    }
  }
  std::optional<platform::ScreenInfo> best;
  double bestArea = 0;
  for (const auto& screen : run.screens) {
    const double area = autoResizeOverlap(MyMethod::convertRectFlipped(screen.frame), frame);
    if (area > bestArea) {
      bestArea = area;
      best = screen;
    }
  }
  if (best) return best;
  double bestDistance = 0;
  for (const auto& screen : run.screens) {
    const Rect f = MyMethod::convertRectFlipped(screen.frame);
    const double dx = f.origin.x - frame.origin.x, dy = f.origin.y - frame.origin.y;
    if (!best || dx * dx + dy * dy < bestDistance) {
      bestDistance = dx * dx + dy * dy;
      best = screen;
    }
  }
  return best;
}

// Writes the change into the window's restore history.
void autoResizeRecord(platform::PlistDictionary& dict, std::uint32_t number, int pid, int typeCode, bool sizeSet,
                      const Rect& W, const Rect& N2, std::int32_t screenID, const AutoResizeGeometry& g,
                      bool ignoreMargin) {
  const std::string key = std::to_string(number);
  Rect area = g.area;
  int t = typeCode;
  if (typeCode == 0 && sizeSet) {
    if (g.fullArea.size.width > 0 && g.fullArea.size.height > 0) area = g.fullArea;
    const bool w = std::fabs(N2.size.width - W.size.width) >= 1, h = std::fabs(N2.size.height - W.size.height) >= 1;
    t = w && h ? 10 : w ? 14 : h ? 13 : 0;
    if (w && g.strip != 0 && ignoreMargin) t = 0;
  }
  auto fresh = [&] {
    platform::PlistDictionary r;
    r["pid"] = PlistValue::integer(pid);
    r["rect"] = autoResizeRectValue(W);
    r["screenID"] = PlistValue::integer(screenID);
    r["type"] = PlistValue::integer(t);
    r["manual"] = PlistValue::boolean(false);
    r["snapRestore"] = PlistValue::boolean(false);
    r["afterRect"] = autoResizeRectValue(N2);
    r["afterVisibleScreenMarginRect"] = autoResizeRectValue(area);
    r["afterScreenID"] = PlistValue::integer(screenID);
    r["afterType"] = PlistValue::integer(t);
    r["afterManual"] = PlistValue::boolean(false);
    dict[key] = PlistValue::dictionary(std::move(r));
  };
  auto it = dict.find(key);
  if (it == dict.end() || it->second.kind() != PlistValue::Kind::Dictionary) return fresh();
  platform::PlistDictionary R = it->second.toDictionary();
  const std::int64_t rType = R["type"].toInt();
  if (rType == 0 || rType == 5 || rType == 35 || rType == 45 || rType == 55 || R["afterScreenID"].toInt() != screenID)
    return fresh();
  bool manual = false;
  const Rect after = autoResizeRectFrom(R["afterRect"]);
  if (autoResizeNear(W, after)) {
    if (autoResizeNear(W, autoResizeRectFrom(R["rect"])) && R["screenID"].toInt() == screenID) return fresh();
  } else if (MyMethod::windowRectTypeEqualRects(static_cast<int>(rType), W, after)) {
    R["afterRect"] = autoResizeRectValue(W);
    manual = true;
  } else {
    return fresh();
  }
  for (const char* k : {"Rect", "VisibleScreenMarginRect", "ScreenID", "Type", "Manual"}) {
    const std::string before = std::string("before") + k, afterKey = std::string("after") + k;
    R[before] = R[afterKey];
  }
  R["type"] = PlistValue::integer(t);
  R["manual"] = PlistValue::boolean(manual);
  R["snapRestore"] = PlistValue::boolean(false);
  R["afterRect"] = autoResizeRectValue(N2);
  R["afterVisibleScreenMarginRect"] = autoResizeRectValue(area);
  R["afterScreenID"] = PlistValue::integer(screenID);
  R["afterType"] = PlistValue::integer(t);
  R["afterManual"] = PlistValue::boolean(manual);
  for (const char* k : {"restoreRect", "restoreScreenID", "restoreType", "restoreManual", "restoreBefore",
                        "restoreBeforeRect", "restoreBeforeScreenID", "snapRect", "snapScreenID"})
    R.erase(k);
  it->second = PlistValue::dictionary(std::move(R));
}

}  // namespace

void OrvanAppDelegate::enableAutoResizeReposition() {
  if (!flagAutoResizeReposition_) return;
  if (model_.runningOpenWindowList.load() || model_.runningHotKeyCycleWindows.load()) return;
  if (controllers_.hotCornerController && controllers_.hotCornerController->hotCornerCycleWindowsFlag()) return;
  const auto frontmost = platform::workspace().frontmostApplication();
  AutoResizeRequest request;
  request.pid = frontmost ? frontmost->pid : 0;
  request.background = true;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, request] {
    if (!alive.expired()) preWindowResizeReposition(request);
  });
}

void OrvanAppDelegate::preWindowResizeReposition(AutoResizeRequest request) {
  if (model_.runningOpenWindowList.load() || model_.runningHotKeyCycleWindows.load()) return;
  auto visible = [](core::OwnWindow* w) { return w && w->isVisible(); };
  if (controllers_.windowOperationTweakController &&
      visible(controllers_.windowOperationTweakController->windowOperationTweakPanel()))
    return;
  if (controllers_.warpMouseCursorController && visible(controllers_.warpMouseCursorController->warpMouseCursorPanel()))
    return;
  auto& workspace = platform::workspace();
  const auto frontmost = workspace.frontmostApplication();
  if (!frontmost || frontmost->pid != request.pid) return;
  const auto application = workspace.runningApplication(request.pid);
  if (!application) return;

  AutoResizeRun run;
  if (const auto list = model_.NotResizeRepositionAppList()) {
    const std::string home = workspace.homeDirectory();
    for (const auto& entry : *list) {
      const auto& path = entry["path"];
      if (path.kind() != PlistValue::Kind::String ||
          platform::expandTilde(path.toString(), home) != application->bundlePath)
        continue;
      if (entry["reposition"].toBool()) return;
      run.notResize = true;
      break;
    }
  }
  run.screens = platform::screens().screens();
  run.separate = run.screens.size() >= 2 && MyMethod::isSeparateSpaces();
  if (runningWindowResizeReposition_ || model_.runningDidSpaceChange.load() ||
      !spacesSettled(run.screens.size(), run.separate)) {
    if (request.retryCount > kResizeRetryLimit) return;
    ++request.retryCount;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.1, [this, alive, request] {
      if (!alive.expired()) preWindowResizeReposition(request);
    });
    return;
  }

  run.request = request;
  run.application = *application;
  auto& p = preferences_;
  AutoResizeGeometryInput& s = run.settings;
  s.widthScale = p.WidthSliderValue() / 100.0;
  s.heightScale = p.HeightSliderValue() / 100.0;
  const bool margins = p.FlagWindowOperationMargin();
  s.margin = margins ? p.WindowOperationMargin() : 0;
  s.marginEnableType = margins ? 1 + (p.FlagWindowOperationMarginExcludingMaximize() ? 0 : 2) +
                                     (p.FlagWindowOperationMarginExcludingOnlyMovement() ? 0 : 4)
                               : 0;
  s.resizeWidth = p.FlagAutoResizeRepositionWidth();
  s.resizeHeight = p.FlagAutoResizeRepositionHeight();
  s.trigger = request.name;
  const bool stage = model_.WindowManagerGloballyEnabled() && p.FlagWindowOperationStageManagerMargin() &&
                     !(model_.WindowManagerAutoHide() && p.FlagWindowOperationStageManagerMarginNot());
  if (stage) {
    s.stageManagerMarginType = p.TagWindowOperationStageManagerMargin();
    s.stageManagerMarginWidthType = p.TagWindowOperationStageManagerMarginWidth();
    s.stageManagerMarginWidth = static_cast<float>(p.WindowOperationStageManagerMarginWidth());  // read as a float
    s.stageManagerIgnoreMargin = p.FlagAutoResizeRepositionStageManagerIgnoreMargin();
    if (p.FlagWindowOperationStageManagerMarginDisplay())
      if (const auto table = p.windowOperationStageManagerMarginDisplayListDict())
        for (const auto& [key, entry] : *table)
          s.stageManagerMarginDisplayList[key] = {entry.type, entry.widthType, entry.width};
  }
  if (p.FlagDockOffset()) s.dockSize = {1, 1};  // marks the offset as wanted; the run reads the size
  if (controllers_.windowOperationController)
    run.snapWindowID = controllers_.windowOperationController->windowOperationWindowSnapWindowID();

  runningWindowResizeReposition_ = true;
  std::weak_ptr<int> alive = alive_;
  if (request.background && request.pid != model_.orvanPID.load()) {
    runTrackedJob(platform::QoS::UserInitiated, [this, alive, run] {
      if (alive.expired()) return;
      windowResizeReposition(run.request, run.application, run.screens, run.notResize, run.separate, run.settings,
                             run.snapWindowID);
      platform::runtime().async([this, alive] {
        if (!alive.expired()) runningWindowResizeReposition_ = false;
      });
    });
  } else {
    windowResizeReposition(run.request, run.application, run.screens, run.notResize, run.separate, run.settings,
                           run.snapWindowID);
    runningWindowResizeReposition_ = false;
  }
}

void OrvanAppDelegate::windowResizeReposition(const AutoResizeRequest& request,
                                              const platform::RunningApplication& application,
                                              const std::vector<platform::ScreenInfo>& screens, bool notResize,
                                              bool separate, AutoResizeGeometryInput settings,
                                              std::uint32_t snapWindowID) {
  auto& ax = platform::accessibility();
  auto& ws = platform::windowServer();
  auto& dock = platform::dock();
  const int ownPid = model_.orvanPID.load();
  const bool own = application.pid == ownPid;

  // The Dock's facts, once per run.
  const bool dockOffset = settings.dockSize.width != 0;
  settings.dockSize = {};
  bool orientationRead = false;
  if (dockOffset && dock.autoHideEnabled()) {
    for (const auto& d : platform::workspace().runningApplications("com.apple.dock")) {
      platform::AXValue children;
      if (ax.copyAttributeValue(ax.createApplication(d.pid), "AXChildren", children) == platform::AXError::Success) {
        const auto list = children.elements().value_or(std::vector<platform::AXElement>{});
        platform::AXValue size;
        if (!list.empty() && ax.copyAttributeValue(list.front(), "AXSize", size) == platform::AXError::Success &&
            size.size())
          settings.dockSize = *size.size();
      }
      break;
    }
    if (request.name == 1) {
      settings.dockOrientation = static_cast<int>(dock.orientation());
      orientationRead = true;
    } else {
      settings.dockRect = dock.dockRect();
    }
  }
  if (settings.stageManagerMarginType > 0 && !orientationRead)
    settings.dockOrientation = static_cast<int>(dock.orientation());
  AutoResizeRun run;
  run.screens = screens;
  run.separate = separate;
  const auto spaces = separate ? MyMethod::managedDisplaySpacesArray() : std::vector<MyMethod::ManagedSpaceRecord>{};

  const platform::AXElement appElement = ax.createApplication(application.pid);
  platform::AXValue windowsValue;
  if (ax.copyAttributeValue(appElement, "AXWindows", windowsValue) != platform::AXError::Success) return;
  bool touched = false, enhanced = false;
  for (const auto& window : windowsValue.elements().value_or(std::vector<platform::AXElement>{})) {
    if (tracking::axString(window, "AXRole").value_or("") != "AXWindow") continue;
    const std::uint32_t number = tracking::windowNumberOf(window);
    int layer = 0;
    if (number != 0) {
      const auto list = ws.windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, number);
      if (!list.empty()) {
        layer = list.front().layer;
      } else {
        if (own) continue;
        ws.getWindowLevel(number, layer);
      }
    } else if (own) {
      continue;
    }
    if (snapWindowID > 0 && number == snapWindowID) continue;
    if (layer < 0 || layer > 9) continue;
    if (tracking::axBool(window, "AXFullScreen").value_or(false)) continue;
    const auto subrole = tracking::axString(window, "AXSubrole").value_or("");
    if (subrole == "AXUnknown" || (own && subrole == "AXSystemDialog")) continue;
    const Rect W = MyMethod::getWindowRefRect(window);
    if (W.size.width <= 0 || W.size.height <= 0) continue;

    bool notResizable = false;
    const bool resizable = model_.isResizable(window, static_cast<std::int32_t>(number));
    platform::PlistValue parent;
    const bool hasParent = number != 0 &&
                           ws.copyWindowProperty(number, "kCGSMovementParent", parent) == platform::CGError::Success &&
                           parent.isNumber();
    if (hasParent) {
      if (!resizable) continue;
    } else if (!resizable) {
      notResizable = true;
    }
    const auto screen = autoResizeScreenOf(run, W, number, spaces);
    if (!screen) continue;
    const std::int32_t screenID = static_cast<std::int32_t>(screen->displayId);
    const Rect S = MyMethod::convertRectFlipped(screen->frame);
    const Rect V = MyMethod::convertRectFlipped(screen->visibleFrame);

    int typeCode = 0;
    if (request.name != 1 && number != 0) {
      core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
      auto& dict = model_.windowRectListDict();
      if (auto it = dict.find(std::to_string(number)); it != dict.end()) {
        const auto& r = it->second;
        const int type = static_cast<int>(r["type"].toInt());
        const Rect after = autoResizeRectFrom(r["afterRect"]);
        if (type > 0 && r["afterScreenID"].toInt() == screenID &&
            (autoResizeNear(W, after) || MyMethod::windowRectTypeEqualRects(type, W, after)))
          typeCode = type;
      }
    }

    AutoResizeGeometryInput in = settings;
    in.window = W;
    in.screen = S;
    in.visible = V;
    in.typeCode = typeCode;
    in.notResize = notResize;
    in.notResizable = notResizable;
    const AutoResizeGeometry g = autoResizeTarget(in);
    const Rect& N = g.target;
    const bool sameSize = std::fabs(N.size.width - W.size.width) < 1 && std::fabs(N.size.height - W.size.height) < 1;
    const bool sameOrigin = std::fabs(N.origin.x - W.origin.x) < 1 && std::fabs(N.origin.y - W.origin.y) < 1;
    if (sameSize && sameOrigin) continue;
    if (!touched) {
      enhanced = MyMethod::disableEnhancedUserInterface(appElement);
      touched = true;
    }
    bool moved = false;
    if (sameSize) {
      moved = MyMethod::setWindowRefPosition(window, N.origin);
    } else {
      MyMethod::WindowFrameArgumentRecord args;
      args.newWindowRect = N;
      args.windowRect = W;
      args.windowScreenRect = S;
      args.windowVisibleScreenRect = V;
      args.maximize = true;
      moved = MyMethod::setWindowRefRect(window, args);
    }
    if (!moved || number == 0) continue;
    const Rect N2 = MyMethod::getWindowRefRect(window);
    if (N2.size.width <= 0 || N2.size.height <= 0 || autoResizeNear(N2, W)) continue;
    core::SemaphoreLock lock(model_.semaphore_windowRectListDict());
    autoResizeRecord(model_.windowRectListDict(), number, application.pid, typeCode, !sameSize, W, N2, screenID, g,
                     settings.stageManagerIgnoreMargin);
  }
  if (enhanced) MyMethod::enableEnhancedUserInterface(appElement);
}

}  // namespace app
