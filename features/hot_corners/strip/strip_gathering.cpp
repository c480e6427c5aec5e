#include "features/hot_corners/strip/strip_gathering.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/stacking/gathering_batch.h"
#include "core/stacking/strip_order.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_thumbnails.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace hot_corners {

namespace {

using platform::AXElement;
using platform::AXError;
using platform::Rect;
using platform::Size;

// The focus query answers within this or counts as not answering.
constexpr double kStripFocusTimeout = 0.05;

struct StripFocusAnswer {
  std::int32_t window = 0, parent = 0;
  bool live = false, settled = false;
};

struct StripPicture {
  std::size_t index = 0;
  Rect rect;
  QImage image, icon;
  bool noImage = false;
  Size size;
  double date = 0;
};

// One gathering's inputs, held by every job (a late job may outlive the caller's wait).
struct StripRun {
  core::Model* model = nullptr;
  StripGatheringInput in;
};

}  // namespace

bool stripGatherElementStale(const AXElement& element) { return window_list::candidateElementGone(element); }

namespace {

// The bounds united with those of the visible attached windows (a child: its own only).
Rect stripGatherRect(platform::WindowServer& server, std::int32_t number, bool child) {
  Rect rect;
  if (server.getWindowBounds(static_cast<platform::WindowNumber>(number), rect) != platform::CGError::Success ||
      platform::rectIsEmpty(rect))
    return Rect();
  if (child) return rect;
  const auto associated = server.copyAssociatedWindows(static_cast<platform::WindowNumber>(number));
  if (associated.size() < 2) return rect;
  for (platform::WindowNumber w : associated) {
    if (w == 0) continue;
    double alpha = 1;
    if (server.getWindowAlpha(w, alpha) != platform::CGError::Success) alpha = 1;
    Rect b;
    if (!(alpha > 0) || server.getWindowBounds(w, b) != platform::CGError::Success || platform::rectIsEmpty(b))
      continue;
    rect = platform::rectUnion(rect, b);
  }
  return rect;
}

// The frame (bottom-left) of the display a window belongs to; none without displays.
std::optional<Rect> stripGatherDisplay(platform::WindowServer& server, const StripGatheringInput& in,
                                       std::int32_t number, const Rect& rect) {
  if (in.separateSpaces)
    if (const auto space = window_list::candidateCurrentSpace(server, number))
      for (const auto& s : in.spaceDisplays)
        if (s.first == *space) return s.second;
  const Rect flipped(rect.origin.x, in.primaryHeight - rect.origin.y - rect.size.height, rect.size.width,
                     rect.size.height);
  const auto at = MyMethod::stripWindowDisplay(flipped, in.displays);
  if (!at) return std::nullopt;
  return in.displays[*at];
}

// Steps both passes share once the element is known: child, frame, size, display. False: left out.
bool stripGatherInspect(const StripGatheringInput& in, CycleWindowsItem& r) {
  platform::WindowServer& server = platform::windowServer();
  r.child = window_list::candidateMovementParent(server, r.number) > 0;
  r.rect = stripGatherRect(server, r.number, r.child);
  if (!stripWindowFits(r.rect)) return false;
  if (r.child && in.filters.excludeChildWindow) return false;
  r.otherDisplay = false;
  if (in.displays.size() >= 2) {
    const auto display = stripGatherDisplay(server, in, r.number, r.rect);
    if (!display) return false;
    const auto other =
        stripOtherDisplay(in.displays.size(), *display, in.cornerDisplay, in.filters.excludeWindowOnOtherDisplay);
    if (!other) return false;
    r.otherDisplay = *other;
  }
  return true;
}

std::optional<CycleWindowsItem> stripGatherOnScreenRecord(core::Model& model, const StripGatheringInput& in,
                                                          std::size_t i, const StripOwnWindow* own,
                                                          bool onCenterStage) {
  const platform::WindowInfo& w = in.onScreen[i];
  CycleWindowsItem r;
  r.pid = w.ownerPid;
  r.number = static_cast<std::int32_t>(w.number);
  r.layer = w.layer;
  if (own) {
    r.orvanWindow = own->window;
  } else {
    r.element = model.cachedWindowElement(r.number, r.pid);
  }
  const auto app = platform::workspace().runningApplication(r.pid);
  if (!app) return std::nullopt;
  if (!r.orvanWindow && !r.element) return std::nullopt;
  if (!stripGatherInspect(in, r)) return std::nullopt;
  if (in.stageManager && in.filters.onlyWindowOnCenterStage && !onCenterStage) return std::nullopt;
  r.path = app->bundlePath;
  r.count = static_cast<std::int64_t>(i);
  r.fullscreen = in.fullScreenWindows.count(r.number) != 0;
  r.onCenterStage = onCenterStage;
  if (in.showTitle) r.title = window_list::candidateTitle(w.name.value_or(""), *app);
  return r;
}

std::optional<CycleWindowsItem> stripGatherOffScreenRecord(const StripGatheringInput& in, std::size_t j) {
  const StripOffScreenEntry& e = in.offScreen[j];
  platform::WindowServer& server = platform::windowServer();
  const auto level = window_list::candidateOffScreenLevel(server, e.number, in.filters.onlyNormalWindow);
  if (!level) return std::nullopt;
  const auto app = platform::workspace().runningApplication(e.pid);
  if (!app) return std::nullopt;
  CycleWindowsItem r;
  r.pid = e.pid;
  r.number = e.number;
  r.layer = *level;
  r.minimized = e.minimized;
  const bool own = e.pid == in.orvanPID;
  if (own) {
    if (!e.orvanWindow) return std::nullopt;
    r.orvanWindow = e.orvanWindow;
  } else {
    if (!e.element) return std::nullopt;
    r.hidden = app->hidden;
    r.element = e.element;
  }
  if (!stripOffScreenKeeps(own, in.stageManager, in.filters.excludeMinimizedOrHiddenWindow, r.minimized, r.hidden))
    return std::nullopt;
  if (!own && stripGatherElementStale(r.element)) return std::nullopt;
  if (!stripGatherInspect(in, r)) return std::nullopt;
  r.path = app->bundlePath;
  r.count = static_cast<std::int64_t>(in.onScreen.size() + j);
  r.onCenterStage = false;
  if (in.stageManager) r.countDate = e.date;
  if (in.showTitle) r.title = window_list::candidateTitle(window_list::candidateServerTitle(server, e.number), *app);
  return r;
}

StripFocusAnswer stripGatherFocus(core::Model& model, std::int32_t pid, std::int32_t finderPID) {
  StripFocusAnswer out;
  platform::Accessibility& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  ax.setMessagingTimeout(app, kStripFocusTimeout);
  platform::AXValue focused;
  if (ax.copyAttributeValue(app, "AXFocusedWindow", focused) == AXError::Success && focused.element()) {
    const AXElement window = *focused.element();
    ax.setMessagingTimeout(window, kStripFocusTimeout);
    platform::AXValue role;
    if (pid == finderPID && ax.copyAttributeValue(window, "AXRole", role) == AXError::Success &&
        role.string() == std::optional<std::string>("AXScrollArea")) {
      model.updateFrontmostFocusedWindowDict(pid, 0, true);
      out.settled = true;
      return out;
    }
    std::uint32_t number = 0;
    if (ax.getWindow(window, number) == AXError::Success) {
      out.live = true;
      out.window = static_cast<std::int32_t>(number);
    }
    if (out.window != 0) model.updateFrontmostFocusedWindowDict(pid, number, false);
  }
  if (out.window == 0) {
    core::SemaphoreLock lock(model.semaphore_frontmostFocusedWindowDict());
    const core::FrontmostFocusedWindowRecord& record = model.frontmostFocusedWindowDict();
    if (record.pid && *record.pid == pid && record.number) out.window = static_cast<std::int32_t>(*record.number);
    if (record.desktop.value_or(false)) out.settled = true;
  }
  if (out.window == 0) return out;
  out.parent = static_cast<std::int32_t>(window_list::candidateMovementParent(platform::windowServer(), out.window));
  return out;
}

bool stripListedOnScreen(const StripGatheringInput& in, std::int32_t number) {
  return std::any_of(in.onScreen.begin(), in.onScreen.end(),
                     [number](const platform::WindowInfo& w) { return static_cast<std::int32_t>(w.number) == number; });
}

// The thumbnail job of the record at `index` (a copy: the caller keeps the record itself).
StripPicture stripGatherPicture(const StripGatheringInput& in, std::size_t index, const CycleWindowsItem& r,
                                bool redraw) {
  StripPicture out;
  out.index = index;
  out.rect = r.rect;
  QImage captured;
  bool thumbnail = false;
  if (r.number > 0 && !in.screenPictures.empty() && !in.stageManager && stripListedOnScreen(in, r.number)) {
    captured = MyMethod::cutFromScreenPictures(in.screenPictures, r.rect, in.ownPanelAreas);
  } else if (r.number > 0) {
    const auto n = static_cast<platform::WindowNumber>(r.number);
    const Rect frame = in.stageManager ? hotCornerWindowImageInStageManger(&captured, n, &thumbnail, r.child,
                                                                           in.nominalSize, in.screenRects)
                                       : hotCornerWindowImage(&captured, n, r.child, in.nominalSize, in.screenRects);
    if (!platform::rectIsEmpty(frame)) out.rect = frame;
  }
  if (platform::rectIsEmpty(out.rect)) return out;
  out.size = MyMethod::stripThumbnailSize(out.rect.size, in.imageSize);
  out.noImage = captured.isNull() || thumbnail;
  out.image = redraw && !out.noImage ? MyMethod::imageDrawnAt(captured, out.size, in.resolution) : captured;
  if (in.showIcon) out.icon = window_list::candidateIcon(r.path, in.iconSize, in.resolution);
  out.date = platform::runtime().wallClock();
  return out;
}

}  // namespace

StripGatheringFilters stripGatheringFilters(const settings::PreferencesController& prefs) {
  StripGatheringFilters f;
  f.onlyNormalWindow = prefs.FlagHotCornerCycleWindowsOnlyNormalWindow();
  f.excludeChildWindow = prefs.FlagHotCornerCycleWindowsExcludeChildWindow();
  f.excludeWindowOnOtherDisplay = prefs.FlagHotCornerCycleWindowsExcludeWindowOnOtherDisplay();
  f.excludeMinimizedOrHiddenWindow = prefs.FlagHotCornerCycleWindowsExcludeMinimizedOrHiddenWindow();
  f.onlyWindowOnCenterStage = prefs.FlagHotCornerCycleWindowsOnlyWindowOnCenterStage();
  return f;
}

StripGatheringInput stripGatheringInputNow(core::Model& model, const platform::Rect& cornerScreen,
                                           std::int32_t cornerScreenID) {
  StripGatheringInput in;
  platform::WindowServer& server = platform::windowServer();
  const std::vector<MyMethod::ManagedSpaceRecord> spaces = MyMethod::managedDisplaySpacesArray();
  in.spacesValid = model.isValidNowSpace(&spaces, cornerScreenID);
  in.separateSpaces = MyMethod::isSeparateSpaces();
  in.systemVersion = MyMethod::systemVersion();
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  in.primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
  in.cornerDisplay = cornerScreen;
  for (const platform::ScreenInfo& s : screens) {
    in.displays.push_back(s.frame);
    in.screenRects.push_back(MyMethod::convertRectFlipped(s.frame));
  }
  for (const MyMethod::ManagedSpaceRecord& r : spaces) {
    if (!r.currentSpace) continue;
    if (in.separateSpaces && !platform::rectIsEmpty(r.displayRect))
      in.spaceDisplays.emplace_back(static_cast<platform::SpaceId>(r.id64),
                                    MyMethod::convertRectFlipped(r.displayRect));
    std::vector<std::int64_t> full;
    if (r.type == MyMethod::kSpaceTypeFullScreen) full.push_back(r.fs_wid);
    if (r.type == MyMethod::kSpaceTypeTiled) full = r.fs_widArray;
    for (std::int64_t wid : full) {
      if (wid <= 0) continue;
      in.fullScreenWindows.insert(static_cast<std::int32_t>(wid));
      const auto associated = server.copyAssociatedWindows(static_cast<platform::WindowNumber>(wid));
      if (associated.size() >= 2)
        for (platform::WindowNumber a : associated)
          if (static_cast<std::int64_t>(a) != wid) in.fullScreenCompanions.insert(static_cast<std::int32_t>(a));
    }
  }
  in.stageManager = model.WindowManagerGloballyEnabled();
  if (in.stageManager) in.sideStageWindows = MyMethod::windowManagerSideStageWindowIDSet();
  in.orvanPID = model.orvanPID.load();
  in.finderPID = model.finderPID.load();
  in.onScreen = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  in.ownWindows = window_list::candidateOwnWindows(model);
  in.offScreen = window_list::candidateOffScreenEntries(model, in.orvanPID, in.ownWindows);
  return in;
}

StripGathering gatherStripCandidates(core::Model& model, const StripGatheringInput& input) {
  platform::Runtime& rt = platform::runtime();
  const double deadline = rt.uptime() + std::max(0.0, input.wait);
  auto run = std::make_shared<StripRun>();
  run->model = &model;
  run->in = input;
  const StripGatheringInput& in = run->in;
  StripGathering out;
  out.focus.startPid = in.startPid > 0 ? in.startPid : 0;
  if (out.focus.startPid == 0)
    if (const auto front = platform::workspace().frontmostApplication()) out.focus.startPid = front->pid;
  for (const platform::WindowInfo& w : in.onScreen)
    if (w.number > 0) out.onScreenSet.insert(static_cast<std::int32_t>(w.number));
  if (!in.spacesValid) return out;

  // The focus query needs no record: it runs beside the record jobs.
  auto focus = core::GatheringBatch<StripFocusAnswer>::make();
  if (out.focus.startPid > 0)
    focus->async([run, focus, pid = out.focus.startPid] {
      focus->append(stripGatherFocus(*run->model, pid, run->in.finderPID));
    });

  auto steps = window_list::candidateStepsFrom<CycleWindowsItem>(model, run, in);
  steps->considersOnScreen = [&in](const platform::WindowInfo& w) {
    const StripScreenEntry entry{w.ownerPid, w.layer, static_cast<std::int32_t>(w.number), w.alpha, w.ownerName};
    return stripConsidersOnScreen(entry, in.filters.onlyNormalWindow, in.fullScreenCompanions, in.systemVersion);
  };
  steps->onScreenRecord = [run](std::size_t i, const StripOwnWindow* own, bool onCenterStage) {
    return stripGatherOnScreenRecord(*run->model, run->in, i, own, onCenterStage);
  };
  steps->offScreenPass = stripOffScreenPassRuns(in.stageManager, in.filters.excludeMinimizedOrHiddenWindow,
                                                in.filters.onlyWindowOnCenterStage);
  steps->offScreenRecord = [run](std::size_t j) { return stripGatherOffScreenRecord(run->in, j); };
  steps->invert = in.invert;
  if (in.pictures)
    steps->picture = [run](std::size_t p, std::size_t m, CycleWindowsItem r) {
      const bool redraw = stripRank(p, m, run->in.invert) < run->in.maxCount + 1;
      StripPicture picture = stripGatherPicture(run->in, p, r, redraw);
      r.rect = picture.rect;
      if (platform::rectIsEmpty(picture.rect)) return r;
      r.image = std::move(picture.image);
      r.icon = std::move(picture.icon);
      r.noImage = picture.noImage;
      r.size = picture.size;
      r.date = picture.date;
      return r;
    };
  window_list::CandidateGathering<CycleWindowsItem> gathered = window_list::gatherCandidatesBy(
      std::shared_ptr<const window_list::CandidateSteps<CycleWindowsItem>>(std::move(steps)), deadline);
  out.items = std::move(gathered.records);
  out.complete = gathered.complete;
  for (std::size_t p = 0; p < out.items.size(); ++p) out.items[p].indexPath = static_cast<std::int64_t>(p);

  bool focusComplete = true;
  const auto answers = focus->takeBy(deadline, &focusComplete);
  out.complete = out.complete && focusComplete;
  if (!answers.empty()) {
    out.focus.window = answers.front().window;
    out.focus.parent = answers.front().parent;
    out.focus.live = answers.front().live;
    out.focus.settled = answers.front().settled;
  }
  out.focus.onScreen = out.focus.window != 0 && out.onScreenSet.count(out.focus.window) != 0;
  if (!out.complete)
    qCInfo(lcHotCorners).nospace() << "strip gathering: some windows did not answer within " << in.wait
                                   << " s; shown without them or their thumbnails";
  return out;
}

StripFocus stripFocusNow(core::Model& model, std::int32_t pid, std::int32_t finderPID) {
  const StripFocusAnswer a = stripGatherFocus(model, pid, finderPID);
  StripFocus f;
  f.window = a.window;
  f.parent = a.parent;
  f.live = a.live;
  f.settled = a.settled;
  f.startPid = pid;
  return f;
}

void streamStripPictures(const StripGatheringInput& input, const std::vector<CycleWindowsItem>& records,
                         std::function<void(StripPictureResult)> arrived, bool readTitles) {
  auto in = std::make_shared<const StripGatheringInput>(input);
  auto handler = std::make_shared<std::function<void(StripPictureResult)>>(std::move(arrived));
  for (std::size_t p = 0; p < records.size(); ++p) {
    platform::runtime().global(platform::QoS::UserInteractive, [in, handler, p, readTitles, record = records[p]] {
      StripPicture picture = stripGatherPicture(*in, p, record, true);
      StripPictureResult r;
      r.number = record.number;
      r.rect = picture.rect;
      r.image = std::move(picture.image);
      r.icon = std::move(picture.icon);
      r.noImage = picture.noImage;
      r.size = picture.size;
      r.date = picture.date;
      if (readTitles && record.title) {
        // The window may have been renamed since its record was made.
        std::string now = window_list::candidateServerTitle(platform::windowServer(), record.number);
        if (!now.empty() && now != *record.title) r.title = std::move(now);
      }
      platform::runtime().async([handler, r = std::move(r)]() mutable { (*handler)(std::move(r)); });
    });
  }
}

}  // namespace hot_corners
