#include "features/split_assist/gathering/candidate_gathering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QPainter>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/stacking/strip_order.h"
#include "features/split_assist/gathering/assist_window_pictures.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/workspace.h"

namespace split_assist {

namespace {

using platform::AXElement;

// One gathering's shared working state; every job holds it.
struct GatheringRun {
  core::Model* model = nullptr;
  std::shared_ptr<const AssistGatheringInput> in;
  std::vector<std::pair<Rect, QImage>> screenPictures;  // read from the held displays, top-left frames
};

// A cached element that answers with the invalid-element error is stale and leaves the index.
AXElement gatheringIndexedElement(core::Model& model, std::int32_t number, bool dropStale) {
  const std::string key = std::to_string(number);
  AXElement element;
  {
    core::SemaphoreLock lock(model.semaphore_windowElementDict());
    const auto it = model.windowElementDict().find(key);
    if (it != model.windowElementDict().end()) element = it->second.element;
  }
  if (!element) return element;
  if (window_list::candidateElementGone(element)) {
    if (dropStale) {
      core::SemaphoreLock lock(model.semaphore_windowElementDict());
      model.windowElementDict().erase(key);
    }
    return {};
  }
  return element;
}

Rect gatheringFrame(platform::WindowServer& server, std::int32_t number) {
  Rect bounds;
  if (server.getWindowBounds(static_cast<platform::WindowNumber>(number), bounds) != platform::CGError::Success ||
      platform::rectIsEmpty(bounds))
    return Rect();
  return bounds;
}

// The display a window is on: its space's display with separate spaces, else the one it overlaps
// most, else the one whose origin lies nearest.
std::int32_t gatheringScreenID(platform::WindowServer& server, const AssistGatheringInput& in, std::int32_t number,
                               const Rect& frame) {
  const std::vector<WindowOperation::ScreenRecord>& screens = *in.screens;
  if (screens.empty()) return -1;
  if (in.isSeparateSpaces)
    if (const auto space = window_list::candidateCurrentSpace(server, number))
      for (const WindowOperation::ScreenRecord& s : screens)
        if (s.spaceID == *space) return s.screenID;
  const auto topLeft = [&in](const Rect& r) {
    return Rect(r.origin.x, in.primaryHeight - r.origin.y - r.size.height, r.size.width, r.size.height);
  };
  std::vector<Rect> frames;
  for (const WindowOperation::ScreenRecord& s : screens) frames.push_back(topLeft(s.screenRect));
  const auto at = MyMethod::stripWindowDisplay(frame, frames);
  return at ? screens[*at].screenID : -1;
}

bool gatheringResizable(core::Model& model, const AXElement& element, std::int32_t number) {
  {
    core::SemaphoreLock lock(model.semaphore_windowIsResizableDict());
    const auto it = model.windowIsResizableDict().find(std::to_string(number));
    if (it != model.windowIsResizableDict().end()) return it->second;
  }
  return model.isResizable(element, number);
}

// Steps shared by both phases: child, frame, display, the size and display filters, resizability.
// False when the window is no candidate.
bool gatheringInspect(GatheringRun& run, AssistCandidateRecord& r) {
  const AssistGatheringInput& in = *run.in;
  platform::WindowServer& server = platform::windowServer();
  r.child = window_list::candidateMovementParent(server, r.number) > 0;
  r.rect = gatheringFrame(server, r.number);
  r.windowScreenID = gatheringScreenID(server, in, r.number, r.rect);
  if (r.rect.size.width < 20 || r.rect.size.height < 10) return false;
  if (r.child && in.filters.excludeChildWindow) return false;
  r.otherDisplay = r.windowScreenID != in.screenID;
  if (r.otherDisplay && in.filters.excludeWindowOnOtherDisplay) return false;
  r.isResizable = gatheringResizable(*run.model, r.element, r.number);
  if (!r.isResizable && (in.filters.excludeNonResizableWindow || r.child)) return false;
  r.windowScreenRect = in.screenRect;
  r.windowVisibleScreenRect = in.visibleScreenRect;
  r.isSeparateSpaces = in.isSeparateSpaces;
  r.screenListArray = in.screens;
  return true;
}

std::optional<AssistCandidateRecord> gatheringOnScreenRecord(GatheringRun& run, std::size_t index,
                                                             const AssistOwnWindow* own, bool onCenterStage) {
  const platform::WindowInfo& info = run.in->onScreen[index];
  const AssistGatheringInput& in = *run.in;
  const auto app = platform::workspace().runningApplication(info.ownerPid);
  if (!app) return std::nullopt;
  if (in.fullScreenTarget && app->activationPolicy == platform::ActivationPolicy::Regular) return std::nullopt;
  AssistCandidateRecord r;
  r.pid = info.ownerPid;
  r.number = static_cast<std::int32_t>(info.number);
  r.layer = info.layer;
  r.element = gatheringIndexedElement(*run.model, r.number, true);
  if (!r.element) r.element = run.model->windowElementWithWindowID(r.number, r.pid);
  if (!r.element) return std::nullopt;
  r.onCenterStage = onCenterStage;
  if (in.filters.onlyWindowOnCenterStage && !onCenterStage) return std::nullopt;
  if (!gatheringInspect(run, r)) return std::nullopt;
  r.path = app->bundlePath;
  r.count = index;
  r.orvanWindow = own ? own->window : nullptr;
  if (in.needTitle) r.title = window_list::candidateTitle(own ? own->title : info.name.value_or(""), *app);
  return r;
}

std::optional<AssistCandidateRecord> gatheringOffScreenRecord(GatheringRun& run, std::size_t index) {
  const AssistOffScreenEntry& entry = run.in->offScreen[index];
  const AssistGatheringInput& in = *run.in;
  platform::WindowServer& server = platform::windowServer();
  const auto level = window_list::candidateOffScreenLevel(server, entry.number, in.filters.onlyNormalWindow);
  if (!level) return std::nullopt;
  const auto app = platform::workspace().runningApplication(entry.pid);
  if (!app) return std::nullopt;
  AssistCandidateRecord r;
  r.pid = entry.pid;
  r.number = entry.number;
  r.layer = *level;
  r.minimized = entry.minimized;
  const bool exclude = in.filters.excludeMinimizedOrHiddenWindow;
  if (entry.pid == in.orvanPID) {
    if (!entry.orvanWindow) return std::nullopt;
    if (!window_list::candidateOffScreenKeeps(true, in.stageManager, exclude, entry.minimized, false))
      return std::nullopt;
    r.element = gatheringIndexedElement(*run.model, r.number, true);
    if (!r.element) r.element = run.model->windowElementWithWindowID(r.number, r.pid);
    if (!r.element) return std::nullopt;
    r.orvanWindow = entry.orvanWindow;
  } else {
    if (!entry.element) return std::nullopt;
    r.hidden = app->hidden;
    if (!window_list::candidateOffScreenKeeps(false, in.stageManager, exclude, r.minimized, r.hidden))
      return std::nullopt;
    if (in.fullScreenTarget && app->activationPolicy == platform::ActivationPolicy::Regular) return std::nullopt;
    r.element = entry.element;
    if (window_list::candidateElementGone(r.element)) return std::nullopt;
  }
  if (!gatheringInspect(run, r)) return std::nullopt;
  r.onCenterStage = false;
  r.path = app->bundlePath;
  r.count = in.onScreen.size() + index;
  if (in.stageManager) r.countDate = entry.date.value_or(0);
  if (in.needTitle)
    r.title = window_list::candidateTitle(window_list::candidateServerTitle(server, entry.number), *app);
  return r;
}

// A window's picture cut from the display pictures: at the density of the first display that shows
// part of it, transparent where none does; null when none does.
QImage gatheringCut(const std::vector<std::pair<Rect, QImage>>& pictures, const Rect& window) {
  double scale = 0;
  for (const auto& picture : pictures) {
    if (!picture.second.isNull() && platform::rectIntersectsRect(picture.first, window) &&
        picture.first.size.width > 0) {
      scale = picture.second.width() / picture.first.size.width;
      break;
    }
  }
  if (!(scale > 0)) return {};
  QImage out(std::max(1, static_cast<int>(std::lround(window.size.width * scale))),
             std::max(1, static_cast<int>(std::lround(window.size.height * scale))),
             QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  for (const auto& picture : pictures) {
    const Rect part = platform::rectIntersection(picture.first, window);
    if (picture.second.isNull() || platform::rectIsEmpty(part)) continue;
    const double s = picture.second.width() / picture.first.size.width;
    const QRectF source((part.origin.x - picture.first.origin.x) * s, (part.origin.y - picture.first.origin.y) * s,
                        part.size.width * s, part.size.height * s);
    const QRectF target((part.origin.x - window.origin.x) * scale, (part.origin.y - window.origin.y) * scale,
                        part.size.width * scale, part.size.height * scale);
    painter.drawImage(target, picture.second, source);
  }
  return out;
}

AssistCandidateRecord gatheringPictured(const GatheringRun& run, std::size_t index, AssistCandidateRecord r) {
  const AssistGatheringInput& in = *run.in;
  Rect frame = r.rect;
  AssistWindowImage captured;
  const bool listedOnScreen = r.count < in.onScreen.size();
  if (r.number > 0 && listedOnScreen && !run.screenPictures.empty()) {
    platform::WindowServer& server = platform::windowServer();
    Rect bounds;
    if (server.getWindowBounds(static_cast<platform::WindowNumber>(r.number), bounds) == platform::CGError::Success &&
        !platform::rectIsEmpty(bounds)) {
      captured.bounds = bounds;
      captured.image = MyMethod::withoutUnseenParts(gatheringCut(run.screenPictures, bounds), bounds, in.ownPanelAreas);
      if (in.previewImages) captured.preview = captured.image;
    }
  } else if (r.number > 0) {
    platform::WindowServer& server = platform::windowServer();
    const auto n = static_cast<platform::WindowNumber>(r.number);
    captured = in.stageManager
                   ? assistWindowImageInStageManager(server, n, in.nominalSize, in.screenRects, in.previewImages)
                   : assistWindowImage(server, n, in.nominalSize, in.screenRects, in.previewImages);
    if (!platform::rectIsEmpty(captured.bounds)) {
      r.rect = captured.bounds;
      frame = captured.bounds;
    }
  }
  if (platform::rectIsEmpty(frame)) return r;
  r.size = assistThumbnailSize(frame.size, in.imageSize);
  r.noImage = captured.image.isNull() || captured.reduced;
  r.image = captured.image;
  // Only what the list can show at once is redrawn at its size; the rest keep the capture.
  if (index < in.maxCount + 1 && !r.noImage) r.image = MyMethod::imageDrawnAt(captured.image, r.size, in.resolution);
  r.preview = captured.preview;
  if ((in.showMask & kAssistShowAppIcon) != 0) r.icon = window_list::candidateIcon(r.path, in.iconSize, in.resolution);
  r.date = platform::runtime().wallClock();
  return r;
}

// The displays held when the gathering began, read once for every cut picture.
void gatheringReadHeldScreens(GatheringRun& run) {
  for (const auto& held : run.in->heldScreens)
    if (held.second) run.screenPictures.emplace_back(held.second->bounds(), held.second->read(platform::rectNull()));
  platform::WindowServer& server = platform::windowServer();
  for (const Rect& area : run.in->laterHeldAreas)
    if (const auto held = server.holdScreenArea(area))
      run.screenPictures.emplace_back(held->bounds(), held->read(platform::rectNull()));
}

}  // namespace

QImage assistDrawnThumbnail(const QImage& source, const Size& size, const Size& resolution) {
  return MyMethod::imageDrawnAt(source, size, resolution);
}

void sortAssistCandidates(std::vector<AssistCandidateRecord>& records, bool stageManagerOrder) {
  MyMethod::sortStripRecords(records, stageManagerOrder, false);
}

Size assistThumbnailSize(const Size& frame, const Size& imageSize) {
  return MyMethod::stripThumbnailSize(frame, imageSize);
}

std::int32_t assistPlacedWindowLayer(const AssistGatheringInput& input) {
  for (const platform::WindowInfo& w : input.onScreen)
    if (static_cast<std::int32_t>(w.number) == input.windowID) return w.layer;
  return 0;
}

void startAssistGathering(core::Model& model, std::shared_ptr<const AssistGatheringInput> input,
                          std::function<bool()> current, std::function<void(std::vector<AssistCandidateRecord>)> done) {
  auto run = std::make_shared<GatheringRun>();
  run->model = &model;
  run->in = std::move(input);
  const AssistGatheringInput& in = *run->in;
  auto steps = window_list::candidateStepsFrom<AssistCandidateRecord>(model, run, in);
  // Neither the window being placed nor a full-screen window (nor its companions) is offered.
  steps->considersOnScreen = [&in](const platform::WindowInfo& w) {
    return window_list::candidateConsidersOnScreen(w.ownerPid, w.layer, static_cast<std::int32_t>(w.number), w.alpha,
                                                   w.ownerName, in.filters.onlyNormalWindow,
                                                   in.skipWindowManagerOwner) &&
           static_cast<std::int32_t>(w.number) != in.windowID && in.fullScreenWindows.count(w.number) == 0;
  };
  steps->onScreenRecord = [run](std::size_t i, const AssistOwnWindow* own, bool onCenterStage) {
    return gatheringOnScreenRecord(*run, i, own, onCenterStage);
  };
  steps->offScreenPass = in.offScreenPhase;
  steps->leavesOutOffScreen = [&in](std::uint32_t n) { return in.fullScreenWindows.count(n) != 0; };
  steps->offScreenRecord = [run](std::size_t j) { return gatheringOffScreenRecord(*run, j); };
  steps->ownLastUseFromSharedList = true;
  steps->beforePictures = [run] { gatheringReadHeldScreens(*run); };
  steps->picture = [run](std::size_t index, std::size_t, AssistCandidateRecord r) {
    return gatheringPictured(*run, index, std::move(r));
  };
  steps->current = std::move(current);
  window_list::startCandidates(
      std::shared_ptr<const window_list::CandidateSteps<AssistCandidateRecord>>(std::move(steps)), std::move(done));
}

}  // namespace split_assist
