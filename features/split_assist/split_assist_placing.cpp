// split_assist_placing.cpp: the open split assist placing the chosen window: the move through
// the engine (with Stage Manager's strip handled on a background job), then the free areas and
// the list brought up to date for what is left, or the close.
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/operations/operation_catalogue.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/split_assist/geometry/area_update.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "features/window_operation/threadsafe/thread_safe_operation.h"
#include "features/window_operation/window_engine.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace split_assist {

namespace {

// Waits for a background job while the main queue keeps turning, looking every millisecond so
// that the placement goes on as soon as the job is done.
void splitAssistWaitServing(platform::Semaphore& done) {
  while (!done.wait(0)) platform::runtime().runFor(0.001);
}

// Stage Manager handling of a candidate of another process, run on the placement's background
// job: the window may stand in the strip or off screen, and its application may have to come
// forward for a moment so that the window can be raised.
struct AssistStageJob {
  platform::AXElement element;
  std::int32_t pid = 0;
  std::int32_t number = 0;
  bool child = false, minimized = false, hidden = false, otherDisplay = false;
  bool raised = false, inStrip = false;
  std::optional<platform::RunningApplication> front;  // to be given the front back
  // The window the assist was opened for, when it belongs to the candidate's application.
  std::int32_t placedPid = 0, placedNumber = 0;

  static bool done(platform::AXError e) { return e != platform::AXError::InvalidUIElement; }
  bool raise() { return done(platform::accessibility().performAction(element, "AXRaise")); }
  void rememberFront() { front = platform::workspace().frontmostApplication(); }
  static bool frontIs(int pid) {
    const auto f = platform::workspace().frontmostApplication();
    return f && f->pid == pid;
  }
  // At most ten checks, 0.02 s apart.
  template <class F>
  static bool poll(F check) {
    for (int i = 0; i < 10; ++i) {
      if (check()) return true;
      if (i < 9) platform::runtime().sleep(0.02);
    }
    return false;
  }
  void waitForStrip() {
    if (poll([this] { return MyMethod::windowManagerWindowIsSideStage(number); })) inStrip = true;
  }
  bool stripHolds() const {
    if (!child) return MyMethod::windowManagerWindowIsSideStage(number);
    const std::set<std::int32_t> strip = MyMethod::windowManagerSideStageWindowIDSet();
    std::uint32_t n = static_cast<std::uint32_t>(number);
    for (int depth = 0; n > 0 && depth < 64; ++depth) {  // a cycle of parents ends too
      if (strip.count(static_cast<std::int32_t>(n))) return true;
      n = MyMethod::windowMovementParent(n);
    }
    return false;
  }

  // Before the move.
  void prepare() {
    bool offScreen = false;
    if (!otherDisplay) {
      inStrip = stripHolds();
      if (inStrip) rememberFront();
      else {
        const auto info = platform::windowServer().windowListCopyWindowInfo(
            platform::kCGWindowListOptionIncludingWindow, static_cast<platform::WindowNumber>(number));
        for (const platform::WindowInfo& w : info)
          if (static_cast<std::int32_t>(w.number) == number) offScreen = !w.isOnscreen;
      }
    }
    platform::Accessibility& ax = platform::accessibility();
    if (offScreen || minimized) {
      rememberFront();
      if (frontIs(pid)) {
        platform::AXValue focused;
        if (ax.copyAttributeValue(platform::accessibility().createApplication(pid), "AXFocusedWindow", focused) ==
                platform::AXError::Success &&
            focused.element() && raise()) {
          raised = true;
          if (done(ax.performAction(*focused.element(), "AXRaise"))) waitForStrip();
        }
      } else if (raise()) {
        raised = true;
        // A window that takes no focus never brings its application to the front: raised only.
        if (const auto app = platform::workspace().runningApplication(pid); app && core::windowTakesFocus(element)) {
          MyMethod::activateApplication(*app);
          poll([this] { return frontIs(pid); });
        }
        if (front) {
          MyMethod::activateApplication(*front);
          const int frontPid = front->pid;
          poll([frontPid] { return frontIs(frontPid); });
        }
        waitForStrip();
      }
    } else if (hidden) {
      rememberFront();
      if (raise()) {
        platform::runtime().sleep(0.02);
        raised = true;
        if (MyMethod::windowManagerWindowIsSideStage(number)) inStrip = true;
      }
    }
  }

  void addToStage() {
    int r = MyMethod::windowManagerAddWindowToStage(number, element);
    if (r == -1) {
      for (int i = 0; i < 10; ++i) {
        r = MyMethod::windowManagerAddWindowToStage(number, platform::AXElement());
        if (r == 1) break;
        if (i < 9) platform::runtime().sleep(0.02);
      }
    }
    if (r == 1) platform::runtime().sleep(0.1);
  }

  // After the move.
  void finish() {
    if (!inStrip && otherDisplay) {
      platform::runtime().sleep(0.1);
      if (MyMethod::windowManagerWindowIsSideStage(number)) {
        if (!front) rememberFront();
        if (!raised) raise();
        addToStage();
      } else if (!raised) {
        raise();
      }
    } else if (inStrip) {
      addToStage();
    } else if (!raised) {
      raise();
    }
  }

  // A window of the placed window's own application must not stay in front of it: the placed
  // window is raised again, through its cached element when that still answers.
  void raisePlacedAgain(core::Model& model) const {
    if (placedPid <= 0 || placedNumber <= 0) return;
    const platform::AXElement placed = model.cachedWindowElement(placedNumber, placedPid);
    if (!placed.isNull()) platform::accessibility().performAction(placed, "AXRaise");
  }

  // The application that had the front before gets it back.
  void giveFrontBack() const {
    if (front && !frontIs(front->pid)) MyMethod::activateApplication(*front);
  }
};

AssistStageJob assistStageJobFor(const AssistCandidateRecord& c) {
  AssistStageJob j;
  j.element = c.element;
  j.pid = c.pid;
  j.number = c.number;
  j.child = c.child;
  j.minimized = c.minimized;
  j.hidden = c.hidden;
  j.otherDisplay = c.otherDisplay;
  return j;
}

}  // namespace

// ---------------------------------------------------------------- placing the chosen window

void WindowOperationAssistController::executeWindowOperationAssist() {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  const std::size_t k0 = arrangedCandidates_.size();
  if (k0 == 0 || candidateSelection_ < 0 || candidateSelection_ >= static_cast<std::int64_t>(k0) || !engine_) {
    closeWindowOperationAssist();
    return;
  }
  // What still moves ends where it was going.
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
  if (openingTimer_) openingTimer_->invalidate();
  openingTimer_.reset();
  for (ui::Panel* p :
       {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
    if (p->isVisible() && p->alphaValue() < 1.0) p->setAlphaValue(1.0);

  const AssistCandidateRecord candidate = arrangedCandidates_[static_cast<std::size_t>(candidateSelection_)];
  const int type = panelView_.assistType;
  const std::int64_t placedArea = edgeSelection_;
  int edge = 0;
  Rect chosen;
  if (type != 3 && placedArea >= 0 && placedArea < static_cast<std::int64_t>(edgeAreas_.size())) {
    const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(placedArea)];
    if (area.oppositeSelection >= 0 && area.oppositeSelection < static_cast<std::int64_t>(area.oppositeArray.size())) {
      const AssistOppositeRecord& choice = area.oppositeArray[static_cast<std::size_t>(area.oppositeSelection)];
      edge = static_cast<int>(choice.edge);
      chosen = choice.rectFor(area.dict.altWidth, area.dict.altHeight);
      if (platform::rectIsEmpty(chosen)) chosen = choice.rect;
    }
  }
  // While the window is on its way the preview shows its picture filling the place, as for an
  // armed thumbnail.
  if (previewMagnify_ && panels_->oppositePanel().isVisible()) panels_->oppositeView().setMagnified(true);
  if (type == 3) {
    // Only brought forward, where it stands; then the assist is done.
    if (!candidate.element.isNull()) {
      executingWindowOperationAssist_ = true;
      std::shared_ptr<platform::Semaphore> done = platform::runtime().makeSemaphore(0);
      const platform::AXElement element = candidate.element;
      // Under Stage Manager a window in the strip is brought into the stage rather than raised.
      auto stage = std::make_shared<AssistStageJob>(assistStageJobFor(candidate));
      stage->placedPid = windowOperationAssistWindowPid_ == candidate.pid ? windowOperationAssistWindowPid_ : 0;
      stage->placedNumber = stage->placedPid > 0 ? windowOperationAssistWindowNumber_ : 0;
      const bool stageManager = model_.WindowManagerGloballyEnabled() && !candidate.otherDisplay;
      core::Model* model = &model_;
      platform::runtime().global(platform::QoS::UserInteractive, [element, done, stage, stageManager, model] {
        if (!stageManager) {
          platform::accessibility().performAction(element, "AXRaise");
        } else {
          stage->prepare();
          if (stage->inStrip) stage->addToStage();
          else if (!stage->raised) stage->raise();
        }
        stage->raisePlacedAgain(*model);
        stage->giveFrontBack();
        done->signal();
      });
      splitAssistWaitServing(*done);
      executingWindowOperationAssist_ = false;
    }
    oppositeExecutedRect_ = Rect();
    closeWindowOperationAssistWithFadeOut(true);
    return;
  }
  const std::uint64_t base =
      edge == 0 ? 0
                : static_cast<std::uint64_t>(std::max(0, MyMethod::windowOperationResizeRepositionNumberForEdge(edge)));
  if (base == 0 || candidate.element.isNull()) {
    closeWindowOperationAssist();
    return;
  }
  const std::uint64_t number = type == 1 || type == 4 ? base + 100 : type == 2 || type == 5 ? base + 200 : base;

  // The user sees where the window goes before the accessibility work starts.
  if (panels_->oppositePanel().isVisible() && !platform::rectIsEmpty(chosen)) {
    // Where the window is going, as the preview has been showing it.
    const Rect at = windowOperationAssistOppositeSideRect();
    if (oppositeMoveTimer_) oppositeMoveTimer_->invalidate();
    oppositeMoveTimer_.reset();
    if (panels_->oppositePanel().frame() != at) {
      AssistPanels::place(panels_->oppositePanel(), panels_->oppositeView(), at);
      platform::runtime().runFor(0.01);
    }
  }

  WindowOperation::ResizeRepositionRequest request;
  request.type = 4;
  request.element = candidate.element;
  request.resizeRepositionNumber = number;
  request.pid = candidate.pid;
  request.number = candidate.number;
  request.windowScreenRect = candidate.windowScreenRect;
  request.windowVisibleScreenRect = candidate.windowVisibleScreenRect;
  request.windowScreenID = candidate.windowScreenID;
  request.child = candidate.child;
  request.resizeRepositionRect = chosen;
  request.adjacentEdge = type == 4 || type == 5;

  executingWindowOperationAssist_ = true;
  runningShowWindowOperationAssist_ = true;
  bool ok = false;
  Rect after;
  if (candidate.pid == model_.orvanPID.load()) {
    // One of our own windows moves on the main thread.
    request.isSeparateSpaces = candidate.isSeparateSpaces;
    if (candidate.screenListArray) request.screenListArray = *candidate.screenListArray;
    ok = engine_->resizeRepositionWindow(&request);
    if (ok && request.afterWindowRect) after = *request.afterWindowRect;
  } else {
    // Another application's window may answer slowly: the engine runs on a global queue while the
    // main queue keeps turning.
    request.assistEdge = panelView_.assistEdge;
    request.assistExecutedOppositeArray = panelView_.executedOppositeArray;
    struct Job {
      WindowOperation::ResizeRepositionRequest request;
      bool ok = false;
    };
    auto job = std::make_shared<Job>();
    job->request = std::move(request);
    const bool raiseFirst = candidate.minimized || candidate.hidden;
    const WindowOperation::ThreadSafeOperationArguments args =
        WindowOperation::threadSafeOperationArguments(preferences_, candidate.windowScreenRect);
    std::shared_ptr<platform::Semaphore> done = platform::runtime().makeSemaphore(0);
    WindowOperation::WindowOperationEngine* engine = engine_;
    auto stage = std::make_shared<AssistStageJob>(assistStageJobFor(candidate));
    stage->placedPid = windowOperationAssistWindowPid_ == candidate.pid ? windowOperationAssistWindowPid_ : 0;
    stage->placedNumber = stage->placedPid > 0 ? windowOperationAssistWindowNumber_ : 0;
    const bool stageManager = model_.WindowManagerGloballyEnabled();
    core::Model* model = &model_;
    platform::runtime().global(
        platform::QoS::UserInteractive, [job, args, done, engine, raiseFirst, stage, stageManager, model] {
          platform::Accessibility& ax = platform::accessibility();
          const platform::AXElement element = job->request.element;
          if (!stageManager) {
            // A minimised or hidden window comes back before it is moved, any other after.
            stage->raised = raiseFirst && ax.performAction(element, "AXRaise") == platform::AXError::Success;
          } else {
            stage->prepare();
          }
          job->ok = engine->resizeRepositionWindowThreadSafe(job->request, args);
          if (job->ok) {
            if (!stageManager) {
              if (!stage->raised) ax.performAction(element, "AXRaise");
            } else {
              stage->finish();
            }
            stage->raisePlacedAgain(*model);
            stage->giveFrontBack();
          }
          done->signal();
        });
    splitAssistWaitServing(*done);
    ok = job->ok;
    if (ok && job->request.afterWindowRect) after = *job->request.afterWindowRect;
  }
  executingWindowOperationAssist_ = false;
  // Closed while the engine worked (Escape, a click elsewhere, a reset): nothing more to do.
  if (!model_.runningWindowOperationAssist.load() || !panels_) {
    runningShowWindowOperationAssist_ = false;
    return;
  }
  qCDebug(lcSplitAssist) << "placed window" << candidate.number << "at area code" << edge << (ok ? "" : "(refused)");

  // The placed thumbnail as the list showed it, for the toolbar to stay on.
  const Rect selectedBefore = panels_->toolbarPanel().isVisible() ? panels_->listView().selectedItemRect() : Rect();
  bool goingOn = false;
  if (!ok) {
    platform::uiServices().beep();
    if (k0 >= 2) {
      arrangedCandidates_.erase(arrangedCandidates_.begin() + candidateSelection_);
      goingOn = true;
    }
  } else if (k0 >= 2) {
    const Rect& margin = panelView_.assistVisibleScreenMarginRect;
    Rect executed = chosen;
    if (platform::rectIsEmpty(chosen)) executed = platform::rectIntersection(after, margin);
    else if (!platform::rectIsEmpty(after))
      executed = platform::rectUnion(platform::rectIntersection(after, margin), chosen);
    panelView_.executedOppositeArray.push_back(AssistPlacedWindow{panelView_.assistEdge, edge, executed});
    goingOn = continueWindowOperationAssist(placedArea, executed, edge);
  }
  if (!goingOn) {
    runningShowWindowOperationAssist_ = false;
    // The preview stays until the window stands where it was put, then fades with the rest.
    oppositeExecutedRect_ = platform::rectIsEmpty(after) ? chosen : after;
    closeWindowOperationAssistWithFadeOut(ok);
    return;
  }
  // The preview now stands for the next window, at its own size.
  panels_->oppositeView().setMagnified(false);
  // The list without the placed window, the selection on the one that took its place.
  for (std::size_t i = 0; i < arrangedCandidates_.size(); ++i)
    arrangedCandidates_[i].indexPath = static_cast<std::int64_t>(i);
  const auto removed = static_cast<int>(candidateSelection_);
  candidateSelection_ =
      std::clamp<std::int64_t>(candidateSelection_, 0, static_cast<std::int64_t>(arrangedCandidates_.size()) - 1);
  panelView_.assistType = 0;
  const AssistEdgeEntry& next = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  if (next.dict.edge != panelView_.assistEdge && !panelView_.windowSnapFlag) {
    panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
    runningShowWindowOperationAssist_ = false;
    rearrangeWindowOperationAssist(next.dict.edge);
  } else {
    // The placed thumbnail leaves the strip while the rest close up; the icon panel or toolbar
    // then finds the selection where it came to rest.
    std::weak_ptr<int> alive = alive_;
    panels_->listView().removeItemAnimated(removed, assistListItemsOf(arrangedCandidates_), 0.25, [this, alive] {
      if (alive.expired() || !model_.runningWindowOperationAssist.load() || !panels_ ||
          !panels_->listPanel().isVisible())
        return;
      updateWindowOperationAssistPanelOrigins();
    });
    relayoutWindowOperationAssistAfterPlacement(selectedBefore);
    updateWindowOperationAssistOtherOppositeSide();
    updateWindowOperationAssistOppositeSideLabel();
    finishShowing();
  }
  panels_->listView().update();
  windowOperationAssistDate_ = platform::runtime().uptime();
  startImageTimer();
  scheduleOppositeSideAfterPlacement();
}

void WindowOperationAssistController::relayoutWindowOperationAssistAfterPlacement(const Rect& selectedBefore) {
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(std::max<std::int64_t>(edgeSelection_, 0))];
  const bool snap = panelView_.windowSnapFlag;
  const std::int32_t version = MyMethod::systemVersion();
  const AssistPanelConstants c = assistPanelConstants(version);
  const int k = static_cast<int>(arrangedCandidates_.size());
  ui::Panel& listPanel = panels_->listPanel();
  ui::Panel& toolbarPanel = panels_->toolbarPanel();
  WOAssistPanelView& view = panels_->listView();
  const bool toolbar = toolbarPanel.isVisible();
  const Rect screen = snap ? panelView_.assistScreenInvertRect : panelView_.assistVisibleScreenInvertRect;

  // The toolbar for the area's choices, on the thumbnail just placed.
  if (toolbar && !area.oppositeArray.empty()) {
    std::vector<int> edges;
    for (const AssistOppositeRecord& o : area.oppositeArray) edges.push_back(static_cast<int>(o.edge));
    panels_->toolbarView().initialize(layoutType_, std::move(edges), selectedOppositeEdge(), 0, area.dict.altWidth,
                                      area.dict.altHeight);
    AssistFrames f;
    f.list = listPanel.frame();
    f.toolbar = Rect(toolbarPanel.frame().origin, panels_->toolbarView().panelSize());
    Rect selected = selectedBefore;
    if (platform::rectIsEmpty(selected)) selected = Rect(Point{}, f.list.size);
    assistAlongSelected(layoutType_, selected, screen, c, f);
    AssistPanels::place(toolbarPanel, panels_->toolbarView(), f.toolbar);
    frames_.toolbar = f.toolbar;
  }

  // The list keeps its size, so that the thumbnails stay under the pointer, until the rest fits
  // without scrolling.
  const AssistItemMetrics m = assistItemMetrics();
  const double spacing = assistItemSpacing(layoutType_, m);
  const unsigned fitting = layoutType_ == 0 ? m.horizontalMax : m.verticalMax;
  const auto shrunk = assistListAfterPlacement(layoutType_, listPanel.frame(), listSize_, k, m, spacing,
                                               snap ? panelView_.assistEdge : 0);
  if (shrunk) {
    listSize_ = shrunk->size;
    frames_.list = shrunk->frame;
    AssistPanels::place(listPanel, view, frames_.list);
    const Rect& whole = panelView_.assistScreenInvertRect;
    view.setListGeometry(layoutType_, spacing, listSize_.scroll, m, std::max(whole.size.width, whole.size.height));
    view.setEdgeType(0, windowOperationAssistScreenScaleFactor_);
    view.setSnapSeparator(snap ? panelView_.assistEdge : 0, listSize_.insets);
    panels_->roundList(frames_.corners, assistCornerRadius(m.blank, version));
  }
  view.setSelection(static_cast<int>(candidateSelection_), true, 0);
  if (shrunk || (k >= 2 && static_cast<unsigned>(k) <= fitting)) updateWindowOperationAssistPanelOrigins();

  std::vector<ui::Panel*> shown{&listPanel, &panels_->oppositePanel()};
  if (toolbar) shown.push_back(&toolbarPanel);
  for (ui::Panel* p : otherOppositeSidePanels()) shown.push_back(p);
  bool opaque = true;
  if (!snap) {
    updateWindowOperationAssistNextIcon();
    WOAssistIconPanelView& icon = panels_->iconView();
    icon.updateNextButtonOrigin(panels_->iconPanel().frame().size);
    icon.updateIconFrame();
    shown.push_back(&panels_->iconPanel());
  } else {
    // After a snap the panels come back only under the pointer.
    Rect around = listPanel.frame();
    if (toolbar) around = platform::rectUnion(around, toolbarPanel.frame());
    const Point at = platform::events().mouseLocation();
    opaque = at.x >= around.minX() && at.x <= around.maxX() && at.y >= around.minY() && at.y <= around.maxY();
  }
  if (opaque)
    for (ui::Panel* p : shown)
      if (p->isVisible() && p->alphaValue() < 1.0) p->setAlphaValue(1.0);
}

void WindowOperationAssistController::scheduleOppositeSideAfterPlacement() {
  moveWindowOperationAssistOppositeSideAfter(0.2);
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t image = ++oppositeImageGeneration_;
  platform::runtime().after(0.15, [this, alive, image] {
    if (alive.expired() || image != oppositeImageGeneration_ || !model_.runningWindowOperationAssist.load() ||
        !panels_ || !panels_->listPanel().isVisible() || !panels_->oppositePanel().isVisible())
      return;
    updateOppositeSidePreview();
  });
}

bool WindowOperationAssistController::continueWindowOperationAssist(std::int64_t placedArea, const Rect& executed,
                                                                    int edge) {
  // What the window took from every free area: flags, parts filled from a neighbour and the
  // choices that still fit; an area without a choice goes.
  const bool onlyThisArea = preferences_.FlagWindowOperationAssistRemoveOtherAssistEdgeAfter();
  const AssistGeometry geometry = assistGeometry();
  const AssistPlacement placement{panelView_.assistEdge, edge, executed};
  std::vector<bool> keep(edgeAreas_.size(), false);
  for (std::size_t i = 0; i < edgeAreas_.size(); ++i) {
    if (onlyThisArea && static_cast<std::int64_t>(i) != placedArea) continue;
    AssistEdgeEntry& area = edgeAreas_[i];
    keep[i] = assistUpdateAreaAfterPlacement(area.dict, area.oppositeArray, placement, geometry);
    area.oppositeSelection = keep[i] ? 0 : -1;
  }
  // The area just filled, or the first one after it that still has a choice, else the nearest
  // one before it.
  std::int64_t selected = -1;
  const auto count = static_cast<std::int64_t>(edgeAreas_.size());
  if (placedArea >= 0 && placedArea < count) {
    for (std::int64_t i = placedArea; i < count && selected < 0; ++i)
      if (keep[static_cast<std::size_t>(i)]) selected = i;
    for (std::int64_t i = placedArea - 1; i >= 0 && selected < 0; --i)
      if (keep[static_cast<std::size_t>(i)]) selected = i;
  }
  std::vector<AssistEdgeEntry> kept;
  std::int64_t newSelection = -1;
  for (std::size_t i = 0; i < edgeAreas_.size(); ++i) {
    if (!keep[i]) continue;
    if (static_cast<std::int64_t>(i) == selected) newSelection = static_cast<std::int64_t>(kept.size());
    kept.push_back(std::move(edgeAreas_[i]));
  }
  edgeAreas_ = std::move(kept);
  edgeSelection_ = newSelection;
  if (edgeAreas_.empty() || edgeSelection_ < 0) return false;
  if (platform::rectIsEmpty(selectedOppositeRect())) return false;
  arrangedCandidates_.erase(arrangedCandidates_.begin() + candidateSelection_);
  return !arrangedCandidates_.empty();
}

}  // namespace split_assist
