#include "features/split_assist/gathering/candidate_gathering.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include <QPainter>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/stacking/gathering_batch.h"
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
  std::function<bool()> current;
  std::function<void(std::vector<AssistCandidateRecord>)> done;
  std::shared_ptr<core::GatheringBatch<AssistCandidateRecord>> batch;
  std::vector<AssistCandidateRecord> records;           // the batch's, once every inspecting job has ended
  std::vector<std::pair<Rect, QImage>> screenPictures;  // read from the held displays, top-left frames
};

const platform::QoS kGatheringQoS = platform::QoS::UserInteractive;

// One step of a gathering: its jobs on a global queue, and the last of them to end hands on to
// `then`. No step waits for a turn of the main queue, which the operation's settle waits hold while
// the gathering runs.
class GatheringStep : public std::enable_shared_from_this<GatheringStep> {
 public:
  static std::shared_ptr<GatheringStep> make(platform::Task then) {
    return std::shared_ptr<GatheringStep>(new GatheringStep(std::move(then)));
  }
  void add(platform::Task job) {
    pending_.fetch_add(1);
    platform::runtime().global(kGatheringQoS, [self = shared_from_this(), job = std::move(job)] {
      job();
      self->leave();
    });
  }
  // Every job added: `then` runs once they have ended (at once, on this thread, without any).
  void close() { leave(); }

 private:
  explicit GatheringStep(platform::Task then) : then_(std::move(then)) {}
  void leave() {
    if (pending_.fetch_sub(1) == 1) then_();
  }
  std::atomic<long> pending_{1};
  platform::Task then_;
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

void gatheringAppend(GatheringRun& run, AssistCandidateRecord r) { run.batch->append(std::move(r)); }

void gatheringOnScreenJob(GatheringRun& run, std::size_t index, const platform::WindowInfo& info,
                          const AssistOwnWindow* own, bool onCenterStage) {
  if (!run.current()) return;
  const AssistGatheringInput& in = *run.in;
  const auto app = platform::workspace().runningApplication(info.ownerPid);
  if (!app) return;
  if (in.fullScreenTarget && app->activationPolicy == platform::ActivationPolicy::Regular) return;
  AssistCandidateRecord r;
  r.pid = info.ownerPid;
  r.number = static_cast<std::int32_t>(info.number);
  r.layer = info.layer;
  r.element = gatheringIndexedElement(*run.model, r.number, true);
  if (!r.element) r.element = run.model->windowElementWithWindowID(r.number, r.pid);
  if (!r.element) return;
  r.onCenterStage = onCenterStage;
  if (in.filters.onlyWindowOnCenterStage && !onCenterStage) return;
  if (!gatheringInspect(run, r)) return;
  r.path = app->bundlePath;
  r.count = index;
  r.orvanWindow = own ? own->window : nullptr;
  if (in.needTitle) r.title = window_list::candidateTitle(own ? own->title : info.name.value_or(""), *app);
  gatheringAppend(run, std::move(r));
}

void gatheringOffScreenJob(GatheringRun& run, std::size_t index, const AssistOffScreenEntry& entry) {
  if (!run.current()) return;
  const AssistGatheringInput& in = *run.in;
  platform::WindowServer& server = platform::windowServer();
  const auto level = window_list::candidateOffScreenLevel(server, entry.number, in.filters.onlyNormalWindow);
  if (!level) return;
  const auto app = platform::workspace().runningApplication(entry.pid);
  if (!app) return;
  AssistCandidateRecord r;
  r.pid = entry.pid;
  r.number = entry.number;
  r.layer = *level;
  r.minimized = entry.minimized;
  const bool exclude = in.filters.excludeMinimizedOrHiddenWindow;
  if (entry.pid == in.orvanPID) {
    if (!entry.orvanWindow) return;
    if (in.stageManager ? (entry.minimized && exclude) : !entry.minimized) return;
    r.element = gatheringIndexedElement(*run.model, r.number, true);
    if (!r.element) r.element = run.model->windowElementWithWindowID(r.number, r.pid);
    if (!r.element) return;
    r.orvanWindow = entry.orvanWindow;
  } else {
    if (!entry.element) return;
    r.hidden = app->hidden;
    if (in.stageManager ? (exclude && (r.hidden || r.minimized)) : (!r.minimized && !r.hidden)) return;
    if (in.fullScreenTarget && app->activationPolicy == platform::ActivationPolicy::Regular) return;
    r.element = entry.element;
    if (window_list::candidateElementGone(r.element)) return;
  }
  if (!gatheringInspect(run, r)) return;
  r.onCenterStage = false;
  r.path = app->bundlePath;
  r.count = in.onScreen.size() + index;
  if (in.stageManager) r.countDate = entry.date;
  if (in.needTitle)
    r.title = window_list::candidateTitle(window_list::candidateServerTitle(server, entry.number), *app);
  gatheringAppend(run, std::move(r));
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

void gatheringImageJob(GatheringRun& run, std::size_t index) {
  if (!run.current()) return;
  const AssistGatheringInput& in = *run.in;
  AssistCandidateRecord& r = run.records[index];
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
  if (platform::rectIsEmpty(frame)) return;
  r.size = assistThumbnailSize(frame.size, in.imageSize);
  r.noImage = captured.image.isNull() || captured.reduced;
  r.image = captured.image;
  // Only what the list can show at once is redrawn at its size; the rest keep the capture.
  if (index < in.maxCount + 1 && !r.noImage) r.image = MyMethod::imageDrawnAt(captured.image, r.size, in.resolution);
  r.preview = captured.preview;
  if ((in.showMask & kAssistShowAppIcon) != 0) r.icon = window_list::candidateIcon(r.path, in.iconSize, in.resolution);
  r.date = platform::runtime().wallClock();
}

void gatheringImages(const std::shared_ptr<GatheringRun>& run) {
  std::shared_ptr<GatheringStep> step = GatheringStep::make([run] {
    platform::runtime().async([run] {
      if (run->current()) run->done(std::move(run->records));
    });
  });
  for (std::size_t i = 0; i < run->records.size(); ++i) step->add([run, i] { gatheringImageJob(*run, i); });
  step->close();
}

void gatheringComplete(const std::shared_ptr<GatheringRun>& run) {
  if (!run->current()) return;
  const AssistGatheringInput& in = *run->in;
  run->records = run->batch->take();
  if (run->records.empty()) {
    platform::runtime().async([run] {
      if (run->current()) run->done({});
    });
    return;
  }
  const bool stageOrder = in.stageManager && !in.filters.onlyWindowOnCenterStage;
  if (stageOrder) {
    for (AssistCandidateRecord& r : run->records) {
      if (r.onCenterStage || r.countDate) continue;
      // Zentile's own windows from the copy the caller made; other windows from the shared list.
      for (const AssistOwnWindow& own : in.ownWindows)
        if (static_cast<std::int32_t>(own.number) == r.number && own.date) r.countDate = own.date;
      if (r.countDate) continue;
      core::SemaphoreLock lock(run->model->semaphore_mutableWindowListArray());
      for (const core::WindowEntry& e : run->model->mutableWindowListArray()) {
        if (static_cast<std::int32_t>(e.number) == r.number) {
          r.countDate = e.date;
          break;
        }
      }
    }
  }
  sortAssistCandidates(run->records, stageOrder);
  for (const auto& held : in.heldScreens)
    if (held.second) run->screenPictures.emplace_back(held.second->bounds(), held.second->read(platform::rectNull()));
  gatheringImages(run);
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
  run->current = std::move(current);
  run->done = std::move(done);
  run->batch = core::GatheringBatch<AssistCandidateRecord>::make();
  const AssistGatheringInput& in = *run->in;
  // The held pictures are read on a global queue too: reading waits for the server's copy.
  std::shared_ptr<GatheringStep> step =
      GatheringStep::make([run] { platform::runtime().global(kGatheringQoS, [run] { gatheringComplete(run); }); });
  const std::uint32_t layerLimit = in.filters.onlyNormalWindow ? 2u : 10u;
  for (std::size_t i = 0; i < in.onScreen.size(); ++i) {
    const platform::WindowInfo& w = in.onScreen[i];
    const auto number = static_cast<std::int32_t>(w.number);
    if (w.ownerPid <= 0 || static_cast<std::uint32_t>(w.layer) >= layerLimit || number <= 0 || !(w.alpha > 0) ||
        number == in.windowID || in.fullScreenWindows.count(w.number) != 0 ||
        (in.skipWindowManagerOwner && w.ownerName == "WindowManager"))
      continue;
    const AssistOwnWindow* own = nullptr;
    if (w.ownerPid == in.orvanPID) {
      for (const AssistOwnWindow& o : in.ownWindows)
        if (o.number == w.number) own = &o;
      if (!own || !own->titled) continue;
    }
    const bool onCenterStage =
        !(in.stageManager && w.layer == 0) ||
        window_list::candidateOnCenterStage(platform::windowServer(), number, [&in](std::int64_t n) {
          return in.sideStageWindows.count(static_cast<std::uint32_t>(n)) != 0;
        });
    step->add(
        [run, i, own, onCenterStage] { gatheringOnScreenJob(*run, i, run->in->onScreen[i], own, onCenterStage); });
  }
  if (in.offScreenPhase) {
    std::set<std::uint32_t> onScreenNumbers;
    for (const platform::WindowInfo& w : in.onScreen)
      if (w.number > 0) onScreenNumbers.insert(w.number);
    for (std::size_t j = 0; j < in.offScreen.size(); ++j) {
      const AssistOffScreenEntry& e = in.offScreen[j];
      const auto n = static_cast<std::uint32_t>(e.number);
      if (e.pid <= 0 || e.number <= 0 || onScreenNumbers.count(n) != 0 || in.fullScreenWindows.count(n) != 0) continue;
      step->add([run, j] { gatheringOffScreenJob(*run, j, run->in->offScreen[j]); });
    }
  }
  step->close();
}

}  // namespace split_assist
