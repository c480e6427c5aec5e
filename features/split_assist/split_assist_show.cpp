// split_assist_show.cpp: the open split assist: the show (layout of the list, icon and toolbar
// panels over the placed window, the preview of the selected candidate in the free area), the
// input while it is open, the live thumbnails and every way it closes.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include <QString>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/operations/operation_catalogue.h"
#include "core/spaces/spaces.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/split_assist/gathering/window_images.h"
#include "features/split_assist/geometry/area_update.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/split_assist/split_assist_log.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/geometry/move_position.h"
#include "features/window_operation/threadsafe/thread_safe_operation.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/freed_memory.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

namespace {

constexpr std::uint16_t kAssistKeyEscape = 53, kAssistKeyLeft = 123, kAssistKeyRight = 124, kAssistKeyDown = 125,
                        kAssistKeyUp = 126, kAssistKeyReturn = 36, kAssistKeyEnter = 76, kAssistKeyTab = 48,
                        kAssistKeySpace = 49, kAssistKeyHome = 115, kAssistKeyEnd = 119, kAssistKeyGrave = 50,
                        kAssistKeySection = 10, kAssistKeyOne = 18, kAssistKeyPageUp = 116, kAssistKeyPageDown = 121,
                        kAssistKeyH = 4, kAssistKeyW = 13, kAssistKeyT = 17;

std::vector<AssistListItem> assistListItemsOf(const std::vector<AssistCandidateRecord>& candidates) {
  std::vector<AssistListItem> items;
  items.reserve(candidates.size());
  for (const AssistCandidateRecord& r : candidates)
    items.push_back(
        AssistListItem{r.image, QString::fromStdString(r.title), r.size, r.minimized || r.hidden || r.otherDisplay});
  return items;
}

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
        if (const auto app = platform::workspace().runningApplication(pid)) {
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

core::OwnWindow* WindowOperationAssistController::windowOperationAssistPanel() const { return ownPanel_.get(); }

bool WindowOperationAssistController::windowOperationAssistPanelIsVisible() const {
  return panels_ && panels_->listPanel().isVisible() && !fadingOut_;
}

// ---------------------------------------------------------------- placements during the show

bool WindowOperationAssistController::deferWhileShowing(std::function<void()> work) {
  if (!runningShowWindowOperationAssist_) return false;
  deferredWhileShowing_.push_back(std::move(work));
  return true;
}

void WindowOperationAssistController::finishShowing() {
  runningShowWindowOperationAssist_ = false;
  if (deferredWhileShowing_.empty()) return;
  std::vector<std::function<void()>> work = std::move(deferredWhileShowing_);
  deferredWhileShowing_.clear();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, work] {
    if (alive.expired()) return;
    for (const auto& w : work) w();
  });
}

// ---------------------------------------------------------------- the show

bool WindowOperationAssistController::showWindowOperationAssist(bool placed, std::int32_t pid, std::int32_t windowID,
                                                                double date) {
  // One opening at a time: the wait below serves the main queue, where a second one could start.
  if (runningShowWindowOperationAssist_) return false;
  runningShowWindowOperationAssist_ = true;
  if (model_.runningWindowOperationAssist.load() || fadingOut_) closeWindowOperationAssist();
  if (platform::rectIsEmpty(panelView_.assistInvertRect) || platform::rectIsEmpty(panelView_.assistScreenInvertRect) ||
      platform::rectIsEmpty(panelView_.assistVisibleScreenInvertRect))
    edgeAreas_.clear();
  prepareWindowOperationAssist();
  if (edgeAreas_.empty() || panelView_.assistEdge == 0 || (placed && arrangedCandidates_.empty())) {
    qCDebug(lcSplitAssist) << "nothing to show:" << edgeAreas_.size() << "free areas," << arrangedCandidates_.size()
                           << "candidates";
    windowOperationAssistScreenResolution_.reset();
    arrangedCandidates_.clear();
    resetParameters();
    finishShowing();
    return false;
  }
  const bool open = openWindowOperationAssist(placed, pid, windowID, date);
  finishShowing();
  return open;
}

AssistItemMetrics WindowOperationAssistController::assistItemMetrics() const {
  AssistItemMetrics m;
  m.item = Size{gridMetrics_.itemSize.width(), gridMetrics_.itemSize.height()};
  m.image = Size{gridMetrics_.imageSize.width(), gridMetrics_.imageSize.height()};
  m.blank = gridMetrics_.imageBlank;
  m.textFieldHeight = gridMetrics_.showTitles ? gridMetrics_.textFieldHeight : 0;
  m.textFieldOffset = m.textFieldHeight > 0 ? ui::itemTextFieldOffsetForFontSize(gridMetrics_.fontSize) : 0;
  m.horizontalMax = std::max(1u, gridMetrics_.horizontalMaxCount);
  m.verticalMax = std::max(1u, gridMetrics_.verticalMaxCount);
  m.maximum = gridMetrics_.maximumCount;
  return m;
}

bool WindowOperationAssistController::openWindowOperationAssist(bool placed, std::int32_t pid, std::int32_t windowID,
                                                                double date) {
  if (!panels_) {
    panels_ = std::make_unique<AssistPanels>();
    ownPanel_ = std::make_unique<AssistOwnPanel>(panels_->listPanel(), [this] { closeWindowOperationAssist(); });
    panels_->iconView().setActivated(
        [this](int edge) { rearrangeWindowOperationAssist(edge < 0 ? std::nullopt : std::optional<int>(edge)); });
    panels_->toolbarView().setChosen([this](int index) { changeWindowOperationAssistOppositeSide(index, 0); });
    panels_->toolbarView().setAltPushed([this](bool width) { return changeWindowOperationAssistEdgeAlt(width); });
    WOAssistPanelView::PointerHandlers pointer;
    pointer.leftDown = [this](QPointF at, bool onButton) {
      windowOperationAssistListLeftMouseDown(Point{at.x(), at.y()}, onButton);
    };
    pointer.leftUp = [this] { windowOperationAssistListLeftMouseUp(); };
    pointer.moved = [this](QPointF at, bool left, bool right) {
      windowOperationAssistListMouseMoved(Point{at.x(), at.y()}, left, right);
    };
    pointer.scrolled = [this] {
      // No thumbnail is taken again while the strip scrolls.
      windowOperationAssistDate_ = platform::runtime().uptime();
      updateWindowOperationAssistPanelOrigins();
    };
    pointer.scrollHeld = [this] { return panelTimer_ && panelTimer_->isValid(); };
    panels_->listView().setPointerHandlers(std::move(pointer));
  }
  // A preview still fading from the assist before is taken over.
  stopWindowOperationAssistOppositeSideFade();
  model_.runningWindowOperationAssist = true;
  windowOperationAssistLeftMouseDownFlag_ = false;
  hoverIndex_ = -1;
  outPanelSelection_ = -1;
  if (edgeSelection_ < 0) edgeSelection_ = 0;
  const int edge = panelView_.assistEdge;
  const int n = static_cast<int>(arrangedCandidates_.size());

  // The first candidate on the placed window's layer that stands on this display, shown.
  candidateSelection_ = 0;
  for (const AssistCandidateRecord& r : arrangedCandidates_) {
    if (r.layer == windowOperationAssistWindowLayer_ && !r.minimized && !r.hidden && !r.otherDisplay) {
      candidateSelection_ = r.indexPath;
      break;
    }
  }
  if (n == 0) candidateSelection_ = -1;
  const Point pointer = platform::events().mouseLocation();

  // The list's items.
  panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
  iconImage_ = pid > 0 ? platform::workspace().applicationIcon(pid) : QImage();
  layoutWindowOperationAssist(true, pointer);

  const Rect target = selectedOppositeRect();
  if (platform::rectIsEmpty(target)) {
    closeWindowOperationAssist();
    return false;
  }

  if (pid > 0 && windowID > 0) {
    windowOperationAssistWindowPid_ = pid;
    windowOperationAssistWindowNumber_ = windowID;
  }
  // The hot corners' and mouse operations' passing panels would stand over the assist and take its
  // clicks.
  if (engine_) engine_->windowOperationControllerPreShow();
  installWindowOperationAssistMonitors();
  for (ui::Panel* p :
       {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
    p->setAlphaValue(0);
  static_cast<ui::MyPanel&>(panels_->listPanel()).setDidBecomeKeyFlag(false);
  panels_->listPanel().makeKeyAndOrderFront();
  if (!platform::rectIsEmpty(frames_.toolbar)) panels_->toolbarPanel().orderFront();
  if (!platform::rectIsEmpty(frames_.icon)) panels_->iconPanel().orderFront();
  AssistPanels::place(panels_->oppositePanel(), panels_->oppositeView(), MyMethod::convertRectFlipped(target));
  updateOppositeSidePreview();
  panels_->oppositePanel().orderFront();
  updateWindowOperationAssistOtherOppositeSide();
  // The open assist hears every key, also before the window manager focuses its panel.
  keyboardGrabbed_ = platform::events().grabKeyboard();
  double delay = placed && date > 0 ? std::max(0.0, 0.1 - (platform::runtime().wallClock() - date)) : 0.0;
  // A snap preview still fading out is mostly gone before the assist fades in.
  if (placed && engine_) engine_->windowOperationAssistControllerInShowAssist(delay);
  startOpeningTimer(delay);

  windowOperationAssistDate_ = platform::runtime().uptime();
  ++imageGeneration_;
  runningImagePass_ = false;
  startImageTimer();
  // The thumbnails past those the list shows at once kept their capture's size; drawn now.
  {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.01, [this, alive] {
      if (!alive.expired()) refreshWindowOperationAssistThumbnailImage();
    });
  }
  qCDebug(lcSplitAssist) << "assist open for edge" << edge << "with" << n << "candidates,"
                         << (placed ? "placed" : "asked");
  return true;
}

void WindowOperationAssistController::startImageTimer() {
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
  if (!preferences_.FlagWindowOperationAssistRefreshWindowImage()) return;
  const double interval = std::max(0.1, preferences_.WindowOperationAssistRefreshWindowImageInterval());
  std::weak_ptr<int> alive = alive_;
  imageTimer_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Default},
                                                  [this, alive](platform::Timer&) {
                                                    if (!alive.expired()) timerWindowOperationAssistImage();
                                                  });
}

// ---------------------------------------------------------------- layout and rearranging

Rect WindowOperationAssistController::selectedOppositeRect() const {
  if (edgeSelection_ < 0 || edgeSelection_ >= static_cast<std::int64_t>(edgeAreas_.size())) return Rect();
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  if (area.oppositeArray.empty()) return Rect();
  const std::size_t i = static_cast<std::size_t>(
      std::clamp<std::int64_t>(area.oppositeSelection, 0, static_cast<std::int64_t>(area.oppositeArray.size()) - 1));
  const Rect& alt = area.oppositeArray[i].rectFor(area.dict.altWidth, area.dict.altHeight);
  // A choice without the alternative size keeps its own.
  return platform::rectIsEmpty(alt) ? area.oppositeArray[i].rect : alt;
}

int WindowOperationAssistController::selectedOppositeEdge() const {
  if (edgeSelection_ < 0 || edgeSelection_ >= static_cast<std::int64_t>(edgeAreas_.size())) return 0;
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  if (area.oppositeSelection < 0 || area.oppositeSelection >= static_cast<std::int64_t>(area.oppositeArray.size()))
    return 0;
  return static_cast<int>(area.oppositeArray[static_cast<std::size_t>(area.oppositeSelection)].edge);
}

Rect WindowOperationAssistController::windowOperationAssistOppositeSideRect() const {
  const Rect chosen = selectedOppositeRect();
  const int type = panelView_.assistType;
  const int number = type == 3 ? 0 : MyMethod::windowOperationResizeRepositionNumberForEdge(selectedOppositeEdge());
  // By default the preview covers the whole chosen area.
  const Rect whole = platform::rectIsEmpty(chosen) ? Rect() : MyMethod::convertRectFlipped(chosen);
  if (candidateSelection_ < 0 || candidateSelection_ >= static_cast<std::int64_t>(arrangedCandidates_.size()))
    return whole;
  const AssistCandidateRecord& c = arrangedCandidates_[static_cast<std::size_t>(candidateSelection_)];
  const Rect& w = c.rect;
  if (platform::rectIsEmpty(w)) return whole;
  // Only brought forward: the window stays where it stands.
  if (type == 3) return MyMethod::convertRectFlipped(w);
  const Rect& v = c.windowVisibleScreenRect;
  const Rect& m = panelView_.assistVisibleScreenMarginRect;
  if (number <= 0 || platform::rectIsEmpty(v) || platform::rectIsEmpty(chosen)) return whole;
  WindowOperation::SplitAssistState state;
  state.running = true;
  state.assistEdge = panelView_.assistEdge;
  state.padding = panelView_.padding;
  state.assistVisibleScreenMarginRect = m;
  state.executedOpposite = panelView_.executedOppositeArray;
  const WindowOperation::OperationGeometrySettings settings = WindowOperation::operationGeometrySettings(preferences_);
  const auto at = [&](std::uint64_t n, const Rect& window, bool adjacent) -> std::optional<Rect> {
    WindowOperation::MovePositionInput in;
    in.number = n;
    in.window = window;
    in.target = chosen;
    in.visibleScreenRect = v;
    in.visibleScreenMarginRect = m;
    in.adjacentEdge = adjacent;
    in.marginDelta = panelView_.marginDelta;
    in.stageManagerMarginDelta = panelView_.stageManagerMarginDelta;
    const std::optional<Point> o = WindowOperation::resizeRepositionWindowPosition(in, settings, state);
    if (!o) return std::nullopt;
    return Rect(o->x, o->y, window.size.width, window.size.height);
  };
  const auto shown = [&whole](const std::optional<Rect>& r) {
    return r && !platform::rectIsEmpty(*r) ? MyMethod::convertRectFlipped(*r) : whole;
  };
  const auto n = static_cast<std::uint64_t>(number);
  if (type == 1 || type == 4) return platform::rectIsEmpty(m) ? whole : shown(at(n + 100, w, type == 4));
  if (type == 2 || type == 5) {
    if (!c.isResizable) return platform::rectIsEmpty(m) ? whole : shown(at(n + 200, w, type == 5));
    // The window's shape, as large as the area holds.
    Size fitted;
    if (w.size.width / w.size.height >= chosen.size.width / chosen.size.height)
      fitted = Size{chosen.size.width, ui::nearestF(w.size.height * chosen.size.width / w.size.width)};
    else fitted = Size{ui::nearestF(w.size.width * chosen.size.height / w.size.height), chosen.size.height};
    return shown(at(n + 200, Rect(0, 0, fitted.width, fitted.height), type == 5));
  }
  // A window that cannot be resized keeps its size inside the area.
  if (!c.isResizable) return platform::rectIsEmpty(m) ? whole : shown(at(n, w, false));
  return whole;
}

void WindowOperationAssistController::updateWindowOperationAssistNextIcon() {
  std::vector<int> edges;
  edges.reserve(edgeAreas_.size());
  for (const AssistEdgeEntry& a : edgeAreas_) edges.push_back(a.dict.edge);
  const std::array<int, 3> next = assistNextAreaEdges(edges, edgeSelection_);
  panels_->iconView().initializeNextButton(next[0], next[1], next[2]);
}

void WindowOperationAssistController::layoutWindowOperationAssist(bool opening, Point pointer) {
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(std::max<std::int64_t>(edgeSelection_, 0))];
  const int edge = panelView_.assistEdge;
  const bool snap = panelView_.windowSnapFlag;
  const std::int32_t version = MyMethod::systemVersion();
  const AssistPanelConstants c = assistPanelConstants(version);
  const AssistItemMetrics m = assistItemMetrics();
  const int n = static_cast<int>(arrangedCandidates_.size());

  const int layoutBefore = layoutType_;
  layoutType_ = assistLayoutType(edge);
  panelView_.layoutType = layoutType_;
  const double spacing = assistItemSpacing(layoutType_, m);
  // Rearranging measures against the visible frame whatever the opening did.
  const Rect reference = opening && snap ? panelView_.assistScreenInvertRect : panelView_.assistVisibleScreenInvertRect;
  const AssistListSize list = assistListSize(layoutType_, n, m, spacing, reference, c.screenMargin, snap ? edge : 0);

  // The toolbar: one button per opposite choice, as a share of the margin rectangle. Rearranging
  // keeps it only when it shows.
  Size toolbarSize;
  const bool toolbar =
      opening ? preferences_.FlagWindowOperationAssistShowToolbar() : panels_->toolbarPanel().isVisible();
  // The look follows the system's as it is now.
  if (opening)
    setAssistPanelsLight(assistLightAppearance(tagThumbnailListAppearance_, platform::uiServices().appearance().dark));
  if (toolbar && !area.oppositeArray.empty()) {
    std::vector<int> edges;
    for (const AssistOppositeRecord& o : area.oppositeArray) edges.push_back(static_cast<int>(o.edge));
    panels_->toolbarView().initialize(layoutType_, std::move(edges), selectedOppositeEdge(), panelView_.assistType,
                                      area.dict.altWidth, area.dict.altHeight);
    toolbarSize = panels_->toolbarView().panelSize();
  }

  AssistPlacementInput in;
  in.edge = edge;
  in.layoutType = layoutType_;
  in.area = panelView_.assistInvertRect;
  in.window = panelView_.assistWindowInvertRect;
  in.screen = panelView_.assistScreenInvertRect;
  in.visible = panelView_.assistVisibleScreenInvertRect;
  in.list = list.list;
  in.toolbar = toolbarSize;
  if (!snap) {
    iconMetrics_ = assistIconMetrics(m, c);
    in.icon = assistIconPanelSize(layoutType_, iconMetrics_, m, c);
    in.panelOffset = iconMetrics_.panelOffset;
    frames_ = assistPlaceOverWindow(in, c);
  } else {
    frames_ = assistPlaceSnapped(in, list.insets, m.item, pointer, c);
    if (frames_.pointerOutside) candidateSelection_ = -1;
  }

  WOAssistPanelView& view = panels_->listView();
  listSize_ = list;
  AssistPanels::place(panels_->listPanel(), view, frames_.list);
  view.setListGeometry(layoutType_, spacing, list.scroll, m);
  view.setEdgeType(list.edgeType, windowOperationAssistScreenScaleFactor_);
  view.setSnapSeparator(snap ? edge : 0, list.insets);
  // Centred on the selection; after a snap only brought into view. Rearranged along the same axis
  // the strip stays where it was (the panels' glide brings the selection into view at its end).
  if (!opening && layoutType_ == layoutBefore) view.setSelectionInPlace(static_cast<int>(candidateSelection_));
  else view.setSelection(static_cast<int>(candidateSelection_), !(opening && snap), 0);
  panels_->roundList(frames_.corners, assistCornerRadius(m.blank, version));

  if (!platform::rectIsEmpty(frames_.icon) || !platform::rectIsEmpty(frames_.toolbar)) {
    Rect selected = view.selectedItemRect();
    if (platform::rectIsEmpty(selected)) selected = Rect(0, 0, frames_.list.size.width, frames_.list.size.height);
    if (snap) {
      if (candidateSelection_ >= 0)
        assistAlongSelected(layoutType_, selected, panelView_.assistScreenInvertRect, c, frames_);
    } else {
      assistAlongSelected(layoutType_, selected, panelView_.assistVisibleScreenInvertRect, c, frames_);
    }
  }
  if (!platform::rectIsEmpty(frames_.icon)) {
    WOAssistIconPanelView& icon = panels_->iconView();
    icon.setIcon(iconImage_, iconMetrics_.iconSize);
    icon.setIconLayout(layoutType_, iconMetrics_.iconBlank, c.iconOffset, windowOperationAssistScreenScaleFactor_);
    updateWindowOperationAssistNextIcon();
    AssistPanels::place(panels_->iconPanel(), icon, frames_.icon);
    icon.updateNextButtonOrigin(frames_.icon.size);
    icon.updateIconFrame();
  }
  if (!platform::rectIsEmpty(frames_.toolbar))
    AssistPanels::place(panels_->toolbarPanel(), panels_->toolbarView(), frames_.toolbar);
}

void WindowOperationAssistController::updateWindowOperationAssistPanelOrigins() {
  // Gliding to another area, the panels are placed at the glide's end.
  if (!panels_ || !panels_->listPanel().isVisible() || (panelTimer_ && panelTimer_->isValid())) return;
  const bool snap = panelView_.windowSnapFlag;
  AssistFrames f;
  f.list = panels_->listPanel().frame();
  // After a snap only the toolbar follows; otherwise the icon panel, with the toolbar when shown.
  if (!snap && panels_->iconPanel().isVisible()) f.icon = panels_->iconPanel().frame();
  if (panels_->toolbarPanel().isVisible()) f.toolbar = panels_->toolbarPanel().frame();
  if (platform::rectIsEmpty(f.icon) && platform::rectIsEmpty(f.toolbar)) return;
  Rect selected = panels_->listView().selectedItemRect();
  if (platform::rectIsEmpty(selected)) selected = Rect(0, 0, f.list.size.width, f.list.size.height);
  assistAlongSelected(layoutType_, selected,
                      snap ? panelView_.assistScreenInvertRect : panelView_.assistVisibleScreenInvertRect,
                      assistPanelConstants(MyMethod::systemVersion()), f);
  if (!platform::rectIsEmpty(f.icon) && f.icon != panels_->iconPanel().frame()) {
    panels_->iconPanel().setFrame(f.icon);
    frames_.icon = f.icon;
  }
  if (!platform::rectIsEmpty(f.toolbar) && f.toolbar != panels_->toolbarPanel().frame()) {
    panels_->toolbarPanel().setFrame(f.toolbar);
    frames_.toolbar = f.toolbar;
  }
}

void WindowOperationAssistController::rearrangeWindowOperationAssist(std::optional<int> edge) {
  if (!panels_ || !model_.runningWindowOperationAssist.load()) return;
  if (panelView_.windowSnapFlag) {
    platform::uiServices().beep();
    return;
  }
  const auto count = static_cast<std::int64_t>(edgeAreas_.size());
  if (edge) {
    for (std::int64_t i = 0; i < count; ++i)
      if (edgeAreas_[static_cast<std::size_t>(i)].dict.edge == *edge) {
        edgeSelection_ = i;
        break;
      }
  } else if (count > 0) {
    edgeSelection_ = edgeSelection_ < 0 ? 0 : (edgeSelection_ + 1) % count;
  }
  if (edgeSelection_ < 0 || edgeSelection_ >= count) {
    platform::uiServices().beep();
    return;
  }
  const AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  if (area.dict.edge == 0 || assistRectEmpty(area.dict.rect)) {
    platform::uiServices().beep();
    return;
  }
  runningShowWindowOperationAssist_ = true;
  if (openingTimer_) openingTimer_->invalidate();
  openingTimer_.reset();
  panelView_.assistType = 0;
  panelView_.assistInvertRect = MyMethod::convertRectFlipped(area.dict.rect);
  panelView_.assistEdge = area.dict.edge;
  // The panels glide from where they stand to the new area's places.
  struct Before {
    ui::Panel* panel;
    QWidget* view;
    Rect frame;
  };
  std::vector<Before> before;
  for (const Before& b : {Before{&panels_->listPanel(), &panels_->listView(), Rect()},
                          Before{&panels_->iconPanel(), &panels_->iconView(), Rect()},
                          Before{&panels_->toolbarPanel(), &panels_->toolbarView(), Rect()}})
    if (b.panel->isVisible()) before.push_back(Before{b.panel, b.view, b.panel->frame()});
  layoutWindowOperationAssist(false, Point{});
  std::vector<AssistPanelMove> moves;
  for (const Before& b : before)
    if (b.panel->isVisible() && b.panel->frame() != b.frame)
      moves.push_back(AssistPanelMove{b.panel, b.view, b.frame, b.panel->frame()});
  animateWindowOperationAssistPanels(std::move(moves));
  for (ui::Panel* p :
       {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
    if (p->alphaValue() < 1.0) p->setAlphaValue(1.0);
  for (ui::Panel* p : otherOppositeSidePanels())
    if (p->alphaValue() < 1.0) p->setAlphaValue(1.0);
  if (!platform::rectIsEmpty(frames_.toolbar) && !panels_->toolbarPanel().isVisible())
    panels_->toolbarPanel().orderFront();
  const Rect target = selectedOppositeRect();
  if (!platform::rectIsEmpty(target))
    AssistPanels::place(panels_->oppositePanel(), panels_->oppositeView(), MyMethod::convertRectFlipped(target));
  updateWindowOperationAssistOtherOppositeSide();
  updateOppositeSidePreview();
  windowOperationAssistDate_ = platform::runtime().uptime();
  finishShowing();
}

void WindowOperationAssistController::changeWindowOperationAssistOppositeSide(std::optional<int> index, int step) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || edgeSelection_ < 0 ||
      edgeSelection_ >= static_cast<std::int64_t>(edgeAreas_.size()))
    return;
  AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  const auto count = static_cast<std::int64_t>(area.oppositeArray.size());
  if (count == 0) return;
  const std::int64_t at = std::max<std::int64_t>(area.oppositeSelection, 0);
  const std::int64_t next =
      index ? std::clamp<std::int64_t>(*index, 0, count - 1) : ((at + step) % count + count) % count;
  if (next == area.oppositeSelection) return;
  area.oppositeSelection = next;
  panels_->toolbarView().updateOppositeSelection(selectedOppositeEdge(), area.dict.altWidth, area.dict.altHeight);
  const Rect target = selectedOppositeRect();
  if (!platform::rectIsEmpty(target)) moveWindowOperationAssistOppositeSide(windowOperationAssistOppositeSideRect());
  updateWindowOperationAssistOtherOppositeSide();
  windowOperationAssistDate_ = platform::runtime().uptime();
}

bool WindowOperationAssistController::changeWindowOperationAssistEdgeAlt(bool width) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || edgeSelection_ < 0 ||
      edgeSelection_ >= static_cast<std::int64_t>(edgeAreas_.size()))
    return false;
  AssistEdgeEntry& area = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
  bool& flag = width ? area.dict.altWidth : area.dict.altHeight;
  flag = !flag;
  // The toolbar's buttons show the choices at their new sizes.
  if (panels_->toolbarPanel().isVisible()) layoutWindowOperationAssist(false, Point{});
  const Rect target = selectedOppositeRect();
  if (!platform::rectIsEmpty(target)) moveWindowOperationAssistOppositeSide(windowOperationAssistOppositeSideRect());
  updateWindowOperationAssistOtherOppositeSide();
  windowOperationAssistDate_ = platform::runtime().uptime();
  return true;
}

void WindowOperationAssistController::windowOperationAssistFlagsChanged() {
  // While the panels glide to another area no modifier counts.
  const bool gliding = panelTimer_ && panelTimer_->isValid();
  std::uint64_t m = gliding ? 0 : platform::events().currentModifierFlags();
  for (const std::uint64_t bit : {std::uint64_t{platform::kModifierControl}, std::uint64_t{platform::kModifierOption},
                                  std::uint64_t{platform::kModifierCommand}}) {
    if (!(windowOperationAssistInitialModifierFlags_ & bit)) continue;
    if (m & bit) m &= ~bit;                                   // held since the opening: not yet
    else windowOperationAssistInitialModifierFlags_ &= ~bit;  // let go: from now on it counts
  }
  const bool control = m & platform::kModifierControl, option = m & platform::kModifierOption,
             command = m & platform::kModifierCommand, shift = m & platform::kModifierShift;
  int type = 0;
  if (control && !option && !command && preferences_.FlagWindowOperationAssistBringForward()) type = 3;
  else if (option && !control && !command && preferences_.FlagWindowOperationAssistMovement())
    type = preferences_.FlagWindowOperationAssistMovementShift() && shift ? 4 : 1;
  else if (command && !control && !option && preferences_.FlagWindowOperationAssistProportionally())
    type = preferences_.FlagWindowOperationAssistProportionallyShift() && shift ? 5 : 2;
  const int before = panelView_.assistType;
  panelView_.assistType = type;
  if (!panels_) return;
  // Keys pressed together arrive as several changes a few milliseconds apart: the toolbar and the
  // preview follow once they have settled, so a chord does not flash the types in between.
  std::weak_ptr<int> alive = alive_;
  if (panels_->toolbarPanel().isVisible()) {
    const std::uint64_t count = ++toolbarTypeGeneration_;
    platform::runtime().after(kModifierSettleDelay, [this, alive, count] {
      if (alive.expired() || count != toolbarTypeGeneration_ || !model_.runningWindowOperationAssist.load() ||
          !panels_ || !panels_->toolbarPanel().isVisible())
        return;
      panels_->toolbarView().setAssistType(panelView_.assistType);
    });
  }
  if (type == before) return;
  const std::uint64_t move = ++oppositeMoveGeneration_;
  platform::runtime().after(kModifierSettleDelay, [this, alive, move] {
    if (alive.expired() || move != oppositeMoveGeneration_ || !model_.runningWindowOperationAssist.load() || !panels_ ||
        !panels_->listPanel().isVisible())
      return;
    // The preview shows where the window would go the new way.
    const Rect target = windowOperationAssistOppositeSideRect();
    if (panels_->oppositePanel().isVisible() && !platform::rectIsEmpty(target))
      moveWindowOperationAssistOppositeSide(target);
    // Bringing forward leaves no other area to outline; the outlines still shown are kept.
    updateWindowOperationAssistOtherOppositeSide();
  });
}

bool WindowOperationAssistController::toggleWindowOperationAssistToolbar() {
  if (!panels_ || !model_.runningWindowOperationAssist.load()) return false;
  if (panelView_.windowSnapFlag) {
    const Point pointer = MyMethod::convertPointFlipped(platform::events().mouseLocation());
    const Rect list = panels_->listPanel().frame();
    if (pointer.x < list.minX() || pointer.x > list.maxX() || pointer.y < list.minY() || pointer.y > list.maxY())
      return false;
  }
  static const std::string kKey = "FlagWindowOperationAssistShowToolbar";
  const bool on = !panels_->toolbarPanel().isVisible();
  // Back at the registered default the key leaves the user's settings.
  const platform::PlistDictionary& defaults = settings::MyUserRegistrationDefaults::defaultsDict();
  const auto registered = defaults.find(kKey);
  if (registered != defaults.end() && registered->second == platform::PlistValue::boolean(on))
    preferences_.store().remove(kKey);
  else preferences_.store().set(kKey, platform::PlistValue::boolean(on));
  if (on) {
    panels_->toolbarPanel().setAlphaValue(panels_->listPanel().alphaValue());
    panels_->toolbarPanel().orderFront();
  } else {
    panels_->toolbarPanel().orderOut();
  }
  layoutWindowOperationAssist(false, Point{});
  if (on && platform::rectIsEmpty(frames_.toolbar)) panels_->toolbarPanel().orderOut();
  return true;
}

// ---------------------------------------------------------------- the panels' moves

void WindowOperationAssistController::animateWindowOperationAssistPanels(std::vector<AssistPanelMove> moves) {
  if (panelTimer_) panelTimer_->invalidate();
  panelTimer_.reset();
  if (moves.empty() || !panels_) return;
  // The platform's pace for the panel that travels farthest.
  double duration = 0;
  for (const AssistPanelMove& m : moves) {
    const double travel = std::max({std::fabs(m.to.minX() - m.from.minX()), std::fabs(m.to.minY() - m.from.minY()),
                                    std::fabs(m.to.maxX() - m.from.maxX()), std::fabs(m.to.maxY() - m.from.maxY())});
    duration = std::max(duration, 0.2 * travel / 150.0);
  }
  const std::uint32_t corners = frames_.corners;
  const double radius = panels_->listView().cornerRadius();
  const auto apply = [this, corners, radius](const std::vector<AssistPanelMove>& all, double v) {
    for (const AssistPanelMove& m : all) {
      AssistPanels::place(*m.panel, *m.view, assistGlideFrame(m.from, m.to, v));
      if (m.panel == &panels_->listPanel()) panels_->roundList(corners, radius);
    }
  };
  if (duration <= 0) return apply(moves, 1.0);
  apply(moves, 0.0);
  const double began = platform::runtime().uptime();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  std::weak_ptr<int> alive = alive_;
  panelTimer_ = platform::runtime().scheduleTimer(
      {1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
      [this, alive, moves, began, duration, apply](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        if (!panels_ || !model_.runningWindowOperationAssist.load()) return t.invalidate();
        const double progress = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        apply(moves, MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress));
        if (progress < 1.0) return;
        t.invalidate();
        // At rest: the strip brings the selection into view (held while the panels moved), and the
        // icon panel's buttons and the satellites go along the selection again.
        if (candidateSelection_ >= 0) {
          const Rect& screen = panelView_.assistScreenInvertRect;
          panels_->listView().setSelectionAnimated(static_cast<int>(candidateSelection_), false, 0,
                                                   std::max(screen.size.width, screen.size.height));
        }
        if (panels_->iconPanel().isVisible()) {
          panels_->iconView().updateNextButtonOrigin(panels_->iconPanel().frame().size);
          panels_->iconView().updateIconFrame();
        }
        updateWindowOperationAssistPanelOrigins();
      });
}

// ---------------------------------------------------------------- the preview's move

void WindowOperationAssistController::updateWindowOperationAssistOppositeSideLabel() {
  if (!panels_) return;
  const int type = panelView_.assistType;
  const int base = type == 3 ? 0 : MyMethod::windowOperationResizeRepositionNumberForEdge(selectedOppositeEdge());
  const int number = base <= 0 ? 0 : type == 1 || type == 4 ? base + 100 : type == 2 || type == 5 ? base + 200 : base;
  bool resizable = true;
  if (candidateSelection_ >= 0 && candidateSelection_ < static_cast<std::int64_t>(arrangedCandidates_.size()))
    resizable = arrangedCandidates_[static_cast<std::size_t>(candidateSelection_)].isResizable;
  panels_->oppositeView().setOperationLabel(
      number > 0 ? QString::fromStdString(MyMethod::windowOperationTitleForResizeRepositionNumber(number)) : QString(),
      resizable);
}

void WindowOperationAssistController::moveWindowOperationAssistOppositeSide(const Rect& to) {
  ++oppositeMoveGeneration_;
  updateWindowOperationAssistOppositeSideLabel();
  ui::Panel& preview = panels_->oppositePanel();
  const bool gliding = oppositeMoveTimer_ && oppositeMoveTimer_->isValid();
  // Already on its way there: the glide goes on.
  if (gliding && to == oppositeMoveTo_) return;
  if (oppositeMoveTimer_) oppositeMoveTimer_->invalidate();
  oppositeMoveTimer_.reset();
  // A glide stopped half a point off the centre it kept would start the next one askew.
  if (gliding && !platform::rectIsEmpty(oppositeMoveFrom_) && !platform::rectIsEmpty(oppositeMoveTo_)) {
    if (const auto centred = assistCentredAfterInterruptedMove(oppositeMoveFrom_, oppositeMoveTo_, preview.frame()))
      AssistPanels::place(preview, panels_->oppositeView(), *centred);
  }
  // A choice made while the panels still fade in ends the fade: the preview glides in full view.
  if (openingTimer_ && openingTimer_->isValid()) {
    openingTimer_->invalidate();
    openingTimer_.reset();
    std::vector<ui::Panel*> shown = otherOppositeSidePanels();
    for (ui::Panel* p :
         {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
      shown.push_back(p);
    for (ui::Panel* p : shown)
      if (p->isVisible() && p->alphaValue() < 1.0) p->setAlphaValue(1.0);
  }
  const Rect from = preview.frame();
  if (from == to) return;
  // The platform's pace: 0.2 s for every 150 points the farthest edge travels.
  const double travel = std::max({std::fabs(to.minX() - from.minX()), std::fabs(to.minY() - from.minY()),
                                  std::fabs(to.maxX() - from.maxX()), std::fabs(to.maxY() - from.maxY())});
  const double duration = 0.2 * travel / 150.0;
  if (!preview.isVisible() || preview.alphaValue() < 1.0 || duration <= 0) {
    AssistPanels::place(preview, panels_->oppositeView(), to);
    return;
  }
  oppositeMoveFrom_ = from;
  oppositeMoveTo_ = to;
  const double began = platform::runtime().uptime();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  std::weak_ptr<int> alive = alive_;
  oppositeMoveTimer_ = platform::runtime().scheduleTimer(
      {1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
      [this, alive, from, to, began, duration](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        if (!panels_) return t.invalidate();
        const double progress = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        const double v = MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress);
        AssistPanels::place(panels_->oppositePanel(), panels_->oppositeView(),
                            assistGlideFrame(from, to, progress >= 1.0 ? 1.0 : v));
        if (progress >= 1.0) t.invalidate();
      });
}

// ---------------------------------------------------------------- the opening fade

void WindowOperationAssistController::startOpeningTimer(double delay) {
  if (openingTimer_) openingTimer_->invalidate();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  const double interval = 1.0 / rate;
  openingStarted_.reset();
  std::weak_ptr<int> alive = alive_;
  auto tick = [this, alive, interval](platform::Timer& t) {
    if (alive.expired()) return;
    if (!panels_ || !panels_->listPanel().isVisible()) {
      t.invalidate();
      return;
    }
    const double now = platform::runtime().uptime();
    if (!openingStarted_) openingStarted_ = now - interval;
    const double alpha = assistOpeningAlpha(now - *openingStarted_);
    std::vector<ui::Panel*> shown = otherOppositeSidePanels();
    for (ui::Panel* p :
         {&panels_->listPanel(), &panels_->iconPanel(), &panels_->toolbarPanel(), &panels_->oppositePanel()})
      shown.push_back(p);
    for (ui::Panel* p : shown)
      if (p->isVisible() && p->alphaValue() != alpha) p->setAlphaValue(alpha);
    if (alpha >= 1.0) t.invalidate();
  };
  // The fade starts no earlier than a tenth of a second after the placement.
  if (delay > interval) {
    openingTimer_ = nullptr;
    platform::runtime().after(delay, [this, alive, interval, tick] {
      if (alive.expired() || !model_.runningWindowOperationAssist.load()) return;
      openingTimer_ =
          platform::runtime().scheduleTimer({interval, true, 0.2 * interval, platform::RunLoopMode::Common}, tick);
    });
    return;
  }
  openingTimer_ =
      platform::runtime().scheduleTimer({interval, true, 0.2 * interval, platform::RunLoopMode::Common}, tick);
}

// ---------------------------------------------------------------- the selection and its preview

void WindowOperationAssistController::selectWindowOperationAssistCandidate(std::int64_t index, int step, bool center) {
  if (!panels_ || arrangedCandidates_.empty()) return;
  candidateSelection_ = std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(arrangedCandidates_.size()) - 1);
  const Rect& screen = panelView_.assistScreenInvertRect;
  panels_->listView().setSelectionAnimated(static_cast<int>(candidateSelection_), center, step,
                                           std::max(screen.size.width, screen.size.height));
  if (windowOperationAssistLeftMouseDownFlag_) magnifyWindowOperationAssist(true);
  updateWindowOperationAssistPanelOrigins();
  windowOperationAssistDate_ = platform::runtime().uptime();
  updateOppositeSidePreview();
  // Where the preview stands may depend on the window (moved only, in proportion, brought forward,
  // a window of fixed size): it follows once a quick run of steps has come to rest.
  if (!runningShowWindowOperationAssist_) moveWindowOperationAssistOppositeSideAfter(0.1);
}

void WindowOperationAssistController::moveWindowOperationAssistOppositeSideAfter(double delay) {
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t move = ++oppositeMoveGeneration_;
  platform::runtime().after(delay, [this, alive, move] {
    if (alive.expired() || move != oppositeMoveGeneration_ || !model_.runningWindowOperationAssist.load() || !panels_ ||
        !panels_->listPanel().isVisible() || platform::rectIsEmpty(selectedOppositeRect()))
      return;
    moveWindowOperationAssistOppositeSide(windowOperationAssistOppositeSideRect());
  });
}

void WindowOperationAssistController::updateOppositeSidePreview() {
  ++oppositeImageGeneration_;
  updateWindowOperationAssistOppositeSideLabel();
  WOAssistOppositeSidePanelView& preview = panels_->oppositeView();
  if (!previewImages_ || candidateSelection_ < 0 ||
      candidateSelection_ >= static_cast<std::int64_t>(arrangedCandidates_.size())) {
    preview.resetImage();
    return;
  }
  const AssistCandidateRecord& r = arrangedCandidates_[static_cast<std::size_t>(candidateSelection_)];
  preview.initializeImage(r.preview.isNull() ? r.image : r.preview,
                          previewTitles_ ? QString::fromStdString(r.title) : QString(), r.number, r.noImage);
}

// ---------------------------------------------------------------- input while open

bool WindowOperationAssistController::windowOperationAssistExemptEvent(const platform::Event& e, bool byLevel) const {
  if (e.windowNumber == 0) return false;
  if (warp_) {
    if (const core::OwnWindow* panel = warp_->warpMouseCursorPanel(); panel && panel->windowNumber() == e.windowNumber)
      return true;
  }
  if (!byLevel) return false;
  for (const ui::Panel* p : ui::Panel::orderedPanels())
    if (p->windowNumber() == e.windowNumber) return p->level() == 100;
  int level = 0;
  return platform::windowServer().getWindowLevel(static_cast<platform::WindowNumber>(e.windowNumber), level) ==
             platform::CGError::Success &&
         level == 100;
}

void WindowOperationAssistController::installWindowOperationAssistMonitors() {
  removeWindowOperationAssistMonitors();
  platform::Events& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  keyMonitor_ = events.addLocalMonitor(platform::eventMaskBit(platform::EventType::KeyDown),
                                       [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                         if (alive.expired()) return e;
                                         // Fading out: the key ends the assist and still goes on.
                                         if (!model_.runningWindowOperationAssist.load()) {
                                           closeWindowOperationAssist();
                                           return e;
                                         }
                                         if (windowOperationAssistExemptEvent(e, false)) return e;
                                         return windowOperationAssistKeyDown(e) ? std::nullopt
                                                                                : std::optional<platform::Event>(e);
                                       });
  const platform::EventMask presses = platform::eventMaskBit(platform::EventType::LeftMouseDown) |
                                      platform::eventMaskBit(platform::EventType::RightMouseDown) |
                                      platform::eventMaskBit(platform::EventType::OtherMouseDown);
  // A press in another application closes the assist; that application still gets it.
  globalMouseMonitor_ = events.addGlobalMonitor(presses, [this, alive](const platform::Event&) {
    if (!alive.expired()) closeWindowOperationAssist();
  });
  // A press in a window of ours that is not one of the assist's closes it too.
  localMouseMonitor_ =
      events.addLocalMonitor(presses, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !panels_) return e;
        // Fading out, the assist is closed already: whatever comes ends it at once.
        if (!model_.runningWindowOperationAssist.load()) {
          closeWindowOperationAssist();
          return std::nullopt;
        }
        if (windowOperationAssistExemptEvent(e, true)) return e;
        const std::uint32_t w = e.windowNumber;
        const bool list = w != 0 && w == panels_->listPanel().windowNumber();
        const bool icon = w != 0 && w == panels_->iconPanel().windowNumber();
        const bool toolbar = w != 0 && w == panels_->toolbarPanel().windowNumber();
        if (!list && !icon && !toolbar) {
          closeWindowOperationAssist();
          return e;
        }
        // After a snap the icon panel is no control: a press there ends the assist.
        if (icon && panelView_.windowSnapFlag) {
          closeWindowOperationAssist();
          return e;
        }
        if (e.type == platform::EventType::RightMouseDown) {
          // A right press lets go of an armed thumbnail, else offers the next target area (with
          // Shift the one before).
          if (windowOperationAssistLeftMouseDownFlag_) disarmWindowOperationAssist();
          else if (!panelView_.windowSnapFlag)
            changeWindowOperationAssistOppositeSide(std::nullopt,
                                                    (e.modifierFlags & platform::kModifierShift) ? -1 : 1);
        } else if (e.type == platform::EventType::LeftMouseDown && !list) {
          disarmWindowOperationAssist();
        }
        return e;
      });
  windowOperationAssistInitialModifierFlags_ =
      events.currentModifierFlags() &
      (platform::kModifierControl | platform::kModifierOption | platform::kModifierCommand);
  if (preferences_.FlagWindowOperationAssistBringForward() || preferences_.FlagWindowOperationAssistMovement() ||
      preferences_.FlagWindowOperationAssistProportionally())
    flagsMonitor_ = events.addLocalMonitor(platform::eventMaskBit(platform::EventType::FlagsChanged),
                                           [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                             if (alive.expired() || !panels_) return e;
                                             if (!model_.runningWindowOperationAssist.load()) {
                                               closeWindowOperationAssist();
                                               return std::nullopt;
                                             }
                                             if (windowOperationAssistExemptEvent(e, false)) return e;
                                             if (panels_->listPanel().isVisible()) windowOperationAssistFlagsChanged();
                                             return e;
                                           });
  // After a snap the panels fade as the pointer goes away from them, and past a margin the assist
  // closes; the window being dragged keeps the pointer, so the moves come from the global monitor.
  if (panelView_.windowSnapFlag)
    pointerMonitor_ = events.addGlobalMonitor(platform::eventMaskBit(platform::EventType::MouseMoved) |
                                                  platform::eventMaskBit(platform::EventType::LeftMouseDragged) |
                                                  platform::eventMaskBit(platform::EventType::RightMouseDragged),
                                              [this, alive](const platform::Event& e) {
                                                if (alive.expired()) return;
                                                if (!model_.runningWindowOperationAssist.load())
                                                  return closeWindowOperationAssist();
                                                windowOperationAssistSnapPointerMoved(e.screenLocation);
                                              });
  // The displays changed under the assist: its geometry no longer holds.
  screensObserver_ = platform::screens().addScreensChangedObserver([this, alive] {
    if (!alive.expired() && model_.runningWindowOperationAssist.load()) closeWindowOperationAssist();
  });
  // The placed window went away: nothing is left to put windows beside. A candidate whose window
  // went leaves the list, so that Return never picks a window that is no more.
  const auto placed = static_cast<platform::WindowNumber>(std::max(0, windowOperationAssistWindowNumber_));
  watchTimer_ = platform::runtime().scheduleTimer(
      {0.25, true, 0.05, platform::RunLoopMode::Common}, [this, alive, placed](platform::Timer&) {
        if (alive.expired() || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_ ||
            runningShowWindowOperationAssist_)
          return;
        if (placed > 0 && platform::windowServer()
                              .windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, placed)
                              .empty()) {
          qCDebug(lcSplitAssist) << "the placed window" << placed << "went away";
          closeWindowOperationAssist();
          return;
        }
        dropGoneWindowOperationAssistCandidates();
      });
  // Over the list the wheel moves the selection; a strip that scrolls keeps the wheel for itself
  // unless Shift is held.
  scrollMonitor_ = events.addLocalMonitor(
      platform::eventMaskBit(platform::EventType::ScrollWheel),
      [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !panels_) return e;
        if (!model_.runningWindowOperationAssist.load()) {
          closeWindowOperationAssist();
          return std::nullopt;
        }
        if (windowOperationAssistExemptEvent(e, true)) return e;
        if (e.windowNumber == 0 || e.windowNumber != panels_->listPanel().windowNumber()) return e;
        const WOAssistPanelView& view = panels_->listView();
        const bool scrolls = !view.leadingEdgeRect().isEmpty() || !view.trailingEdgeRect().isEmpty();
        if (scrolls && !windowOperationAssistLeftMouseDownFlag_ && !(e.modifierFlags & platform::kModifierShift))
          return e;
        // Held for the selection, a list that scrolls by itself drops a momentum tail rather
        // than moving the selection on and on.
        if (scrolls && e.momentumPhase != platform::kEventPhaseNone && e.momentumPhase != platform::kEventPhaseBegan)
          return std::nullopt;
        windowOperationAssistScrollWheel(e);
        return std::nullopt;
      });
}

void WindowOperationAssistController::dropGoneWindowOperationAssistCandidates() {
  if (!panels_ || arrangedCandidates_.empty()) return;
  const std::vector<platform::WindowInfo> windows =
      platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0);
  if (windows.empty()) return;  // an unanswered list says nothing about any window
  std::set<std::int64_t> live;
  for (const platform::WindowInfo& w : windows) live.insert(static_cast<std::int64_t>(w.number));
  const std::int32_t own = model_.orvanPID.load();
  std::int64_t selection = candidateSelection_;
  bool gone = false;
  for (std::size_t i = arrangedCandidates_.size(); i-- > 0;) {
    const AssistCandidateRecord& c = arrangedCandidates_[i];
    if (c.number <= 0 || c.pid == own || live.count(c.number)) continue;
    qCDebug(lcSplitAssist) << "candidate window" << c.number << "went away";
    arrangedCandidates_.erase(arrangedCandidates_.begin() + static_cast<std::ptrdiff_t>(i));
    if (static_cast<std::int64_t>(i) < selection) --selection;
    gone = true;
  }
  if (!gone) return;
  if (arrangedCandidates_.empty()) return closeWindowOperationAssist();
  for (std::size_t i = 0; i < arrangedCandidates_.size(); ++i)
    arrangedCandidates_[i].indexPath = static_cast<std::int64_t>(i);
  disarmWindowOperationAssist();
  hoverIndex_ = -1;
  // The selection stays on the window it was on, or moves to the one that took the gone one's slot.
  candidateSelection_ =
      selection < 0 ? -1 : std::min<std::int64_t>(selection, static_cast<std::int64_t>(arrangedCandidates_.size()) - 1);
  panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
  panels_->listView().setSelection(static_cast<int>(candidateSelection_), false, 0);
  panels_->listView().update();
  updateWindowOperationAssistPanelOrigins();
  updateOppositeSidePreview();
  moveWindowOperationAssistOppositeSideAfter(0.1);
}

void WindowOperationAssistController::windowOperationAssistScrollWheel(const platform::Event& e) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  AssistScrollSettings settings;
  if (e.hasPreciseScrollingDeltas) {
    settings.horizontalMode = preferences_.TagHorizontalPreciseScroll();
    settings.threshold = preferences_.PreciseScrollThresholdValue();
    settings.conversionValue =
        preferences_.FlagPreciseScrollConversion() ? preferences_.PreciseScrollConversionValue() : 0;
    settings.invert = preferences_.FlagPreciseScrollInvert();
    settings.invertHorizontal = preferences_.FlagHorizontalPreciseScrollInvert();
  } else {
    settings.horizontalMode = preferences_.TagHorizontalScroll();
    settings.threshold = preferences_.ScrollThresholdValue();
    settings.conversionValue = preferences_.FlagScrollConversion() ? preferences_.ScrollConversionValue() : 0;
    settings.invert = preferences_.FlagScrollInvert();
    settings.invertHorizontal = preferences_.FlagHorizontalScrollInvert();
  }
  const std::int64_t before = candidateSelection_;
  const std::optional<std::int64_t> target = assistScrollWheelStep(
      scroll_, settings, AssistScrollEvent{e.scrollingDeltaX, e.scrollingDeltaY, e.momentumPhase, e.timestamp},
      model_.mouseDownUpTimestamp.load(), static_cast<std::int64_t>(arrangedCandidates_.size()), before);
  if (target) selectWindowOperationAssistCandidate(*target, before < 0 || *target < before ? -1 : 1);
}

void WindowOperationAssistController::removeWindowOperationAssistMonitors() {
  platform::Events& events = platform::events();
  scroll_ = AssistScrollState{};
  for (int* token :
       {&keyMonitor_, &localMouseMonitor_, &globalMouseMonitor_, &scrollMonitor_, &flagsMonitor_, &pointerMonitor_}) {
    if (*token) events.removeMonitor(*token);
    *token = 0;
  }
  if (screensObserver_) platform::screens().removeScreensChangedObserver(screensObserver_);
  screensObserver_ = 0;
  if (watchTimer_) watchTimer_->invalidate();
  watchTimer_.reset();
}

bool WindowOperationAssistController::windowOperationAssistTimersRunning() const {
  for (const auto* t : {&imageTimer_, &openingTimer_, &watchTimer_, &closeTimer_, &oppositeCloseTimer_,
                        &oppositeFadeTimer_, &otherFadeTimer_})
    if (*t && (*t)->isValid()) return true;
  return false;
}

bool WindowOperationAssistController::windowOperationAssistKeyDown(const platform::Event& e) {
  if (e.type != platform::EventType::KeyDown || !model_.runningWindowOperationAssist.load()) return false;
  const bool shift = (e.modifierFlags & platform::kModifierShift) != 0;
  switch (e.keyCode) {
    case kAssistKeyReturn:
    case kAssistKeyEnter: executeWindowOperationAssist(); return true;
    case kAssistKeyEscape: closeWindowOperationAssistWithFadeOut(false); return true;
    case kAssistKeySpace: changeWindowOperationAssistOppositeSide(std::nullopt, shift ? -1 : 1); return true;
    case kAssistKeyH: return changeWindowOperationAssistEdgeAlt(false);
    case kAssistKeyW: return changeWindowOperationAssistEdgeAlt(true);
    case kAssistKeyT: return toggleWindowOperationAssistToolbar();
    default: break;
  }
  // Navigation: a single step, a page or an end of the list.
  enum class Move { None, Forward, Back, PageForward, PageBack, First, Last };
  Move move = Move::None;
  switch (e.keyCode) {
    case kAssistKeyRight:
    case kAssistKeyDown: move = Move::Forward; break;
    case kAssistKeyTab: move = shift ? Move::Back : Move::Forward; break;
    case kAssistKeyLeft:
    case kAssistKeyUp:
    case kAssistKeyGrave:
    case kAssistKeySection:
    case kAssistKeyOne: move = Move::Back; break;
    case kAssistKeyPageDown: move = Move::PageForward; break;
    case kAssistKeyPageUp: move = Move::PageBack; break;
    case kAssistKeyHome: move = Move::First; break;
    case kAssistKeyEnd: move = Move::Last; break;
    default: return false;
  }
  const auto n = static_cast<std::int64_t>(arrangedCandidates_.size());
  if (n == 0 || executingWindowOperationAssist_) return true;
  const std::int64_t s = candidateSelection_;
  const bool none = s < 0 || s >= n;
  // After a snap with the pointer away from the panels nothing is selected, and the keys are left to
  // the window in front until the pointer comes back over the list or the toolbar.
  if (none && panelView_.windowSnapFlag && panels_) {
    Rect around = panels_->listPanel().frame();
    if (panels_->toolbarPanel().isVisible()) around = platform::rectUnion(around, panels_->toolbarPanel().frame());
    const Point at = platform::events().mouseLocation();
    if (at.x < around.minX() || at.x > around.maxX() || at.y < around.minY() || at.y > around.maxY()) return false;
  }
  std::int64_t target = s;
  if (move == Move::First || move == Move::Last) {
    target = move == Move::First ? 0 : n - 1;
  } else if (none) {
    target = 0;
  } else {
    const bool forward = move == Move::Forward || move == Move::PageForward;
    const bool atEnd = forward ? s == n - 1 : s == 0;
    if (atEnd) {
      // The list wraps round, but a held key stops at its end.
      if (e.isARepeat) return true;
      target = forward ? 0 : n - 1;
    } else if (move == Move::PageForward || move == Move::PageBack) {
      target = forward ? n - 1 : 0;
    } else {
      target = forward ? s + 1 : s - 1;
    }
  }
  if (target == s || target < 0 || target >= n) return true;
  selectWindowOperationAssistCandidate(target, none || target < s ? -1 : 1);
  return true;
}

// ---------------------------------------------------------------- placing the chosen window

// ---------------------------------------------------------------- the pointer over the list

void WindowOperationAssistController::magnifyWindowOperationAssist(bool on) {
  if (!panels_) return;
  panels_->listView().setMagnified(on ? static_cast<int>(candidateSelection_) : -1);
  panels_->oppositeView().setMagnified(on && previewMagnify_);
}

void WindowOperationAssistController::disarmWindowOperationAssist() {
  if (!windowOperationAssistLeftMouseDownFlag_) return;
  windowOperationAssistLeftMouseDownFlag_ = false;
  magnifyWindowOperationAssist(false);
}

void WindowOperationAssistController::hoverWindowOperationAssist(Point at, bool leftDrag) {
  const int item = panels_->listView().itemAt(QPointF(at.x, at.y));
  if (item < 0) {
    hoverIndex_ = -1;
    return;
  }
  // Still on the same thumbnail: nothing to do, except while dragging.
  if (hoverIndex_ == item && !leftDrag) return;
  if (item != candidateSelection_) selectWindowOperationAssistCandidate(item, 0, false);
  hoverIndex_ = item;
}

void WindowOperationAssistController::windowOperationAssistSnapPointerMoved(Point pointer) {
  if (!panels_ || !panels_->listPanel().isVisible() || !panelView_.windowSnapFlag) return;
  ui::Panel& toolbar = panels_->toolbarPanel();
  const Rect around = toolbar.isVisible() ? platform::rectUnion(panels_->listPanel().frame(), toolbar.frame())
                                          : panels_->listPanel().frame();
  const AssistItemMetrics m = assistItemMetrics();
  const std::optional<double> f = assistSnapFadeFactor(around, pointer, m.item, layoutType_);
  if (!f) return closeWindowOperationAssist();
  std::vector<ui::Panel*> shown = otherOppositeSidePanels();
  shown.push_back(&panels_->listPanel());
  shown.push_back(&panels_->oppositePanel());
  if (toolbar.isVisible()) shown.push_back(&toolbar);
  if (*f <= 0) {
    // Back over the panels: fully shown again, the selection left behind given back.
    if (!(openingTimer_ && openingTimer_->isValid()))
      for (ui::Panel* p : shown)
        if (p->alphaValue() < 1.0) p->setAlphaValue(1.0);
    const auto n = static_cast<std::int64_t>(arrangedCandidates_.size());
    if (outPanelSelection_ >= 0 && candidateSelection_ < 0 && outPanelSelection_ < n)
      selectWindowOperationAssistCandidate(outPanelSelection_, 0, false);
    outPanelSelection_ = -1;
    return;
  }
  // Away from the panels nothing is selected, so nothing would be placed.
  if (candidateSelection_ >= 0) {
    outPanelSelection_ = candidateSelection_;
    candidateSelection_ = -1;
    panels_->listView().setSelection(-1);
    panels_->oppositeView().resetImage();
  }
  hoverIndex_ = -1;
  if (openingTimer_) openingTimer_->invalidate();
  openingTimer_.reset();
  for (ui::Panel* p : shown) p->setAlphaValue(1.0 - *f);
}

void WindowOperationAssistController::windowOperationAssistListLeftMouseDown(Point at, bool onButton) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  if (onButton) {
    disarmWindowOperationAssist();
    return;
  }
  // The thumbnail under the press is the one that goes, also when no move selected it first.
  hoverWindowOperationAssist(at, false);
  windowOperationAssistLeftMouseDownFlag_ = true;
  windowOperationAssistLeftMouseDownLocation_ = at;
  magnifyWindowOperationAssist(true);
}

void WindowOperationAssistController::windowOperationAssistListLeftMouseUp() {
  if (!windowOperationAssistLeftMouseDownFlag_) return;
  disarmWindowOperationAssist();
  if (panels_ && model_.runningWindowOperationAssist.load()) executeWindowOperationAssist();
}

void WindowOperationAssistController::windowOperationAssistListMouseMoved(Point at, bool left, bool right) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_) return;
  // A context menu open over the assist has the pointer; the list waits until it closes.
  if (model_.runningShowPopupContextMenu.load()) return;
  if (panelView_.windowSnapFlag && at.x >= 0 && at.y >= 0)
    windowOperationAssistSnapPointerMoved(platform::events().mouseLocation());
  if (right) {
    disarmWindowOperationAssist();
  } else if (left && windowOperationAssistLeftMouseDownFlag_) {
    const Point from = windowOperationAssistLeftMouseDownLocation_;
    // A hand's tremor keeps the press.
    if (std::fabs(at.x - from.x) < 5 && std::fabs(at.y - from.y) < 5) return;
    windowOperationAssistLeftMouseDownFlag_ = false;
    const QRectF frame =
        candidateSelection_ >= 0 ? panels_->listView().itemFrame(static_cast<int>(candidateSelection_)) : QRectF();
    if (frame.contains(QPointF(at.x, at.y))) {
      // Still on the pressed thumbnail: armed again, measured from here once well inside it.
      windowOperationAssistLeftMouseDownFlag_ = true;
      if (frame.adjusted(5, 5, -5, -5).contains(QPointF(at.x, at.y))) windowOperationAssistLeftMouseDownLocation_ = at;
    } else {
      magnifyWindowOperationAssist(false);
    }
  }
  hoverWindowOperationAssist(at, left);
}

void WindowOperationAssistController::pickWindowOperationAssistCandidate(int index) {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || executingWindowOperationAssist_ || index < 0 ||
      index >= static_cast<int>(arrangedCandidates_.size()))
    return;
  if (index != candidateSelection_) selectWindowOperationAssistCandidate(index, 0);
  executeWindowOperationAssist();
}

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
    WindowOperation::WindowOperationController* engine = engine_;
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
    view.setListGeometry(layoutType_, spacing, listSize_.scroll, m);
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

void WindowOperationAssistController::windowWillClose(core::OwnWindow*, app::CloseReason) {
  closeWindowOperationAssist();
}

void WindowOperationAssistController::closeWindowOperationAssist() {
  removeWindowOperationAssistMonitors();
  // Given back on every way out, so that the window the user returns to hears its keys.
  if (keyboardGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;
  for (std::shared_ptr<platform::Timer>* t :
       {&imageTimer_, &openingTimer_, &closeTimer_, &oppositeMoveTimer_, &panelTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  ++imageGeneration_;
  windowOperationAssistLeftMouseDownFlag_ = false;
  hoverIndex_ = -1;
  const bool wasOpen = model_.runningWindowOperationAssist.load() || fadingOut_;
  fadingOut_ = false;
  closeWindowOperationAssistOtherOppositeSide();
  // A preview waiting for the placed window fades on its own.
  if (panels_) panels_->orderOutAll(oppositeFadingOut_);
  if (!wasOpen) return;
  model_.runningWindowOperationAssist = false;
  arrangedCandidates_.clear();
  candidateSelection_ = -1;
  windowOperationAssistWindowPid_ = windowOperationAssistWindowNumber_ = 0;
  // The keys that opened this assist close no later one (a snap's or one asked for).
  windowOperationAssistCloseResizeRepositionNumber_ = 0;
  windowOperationAssistClosePresetAllID_ = 0;
  frames_ = AssistFrames{};
  windowOperationAssistScreenResolution_.reset();
  resetParameters();
  // The hot keys the hub set aside while the assist had the keyboard are its own again.
  if (engine_) engine_->reEnableTemporarilyDisabledHotKeys();
  qCDebug(lcSplitAssist) << "assist closed";
  // The opening's captures and thumbnails, freed on the capture threads' arenas as well as the
  // main one, stay resident unless handed back; soon after, unless the assist opened again.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.25, [this, alive] {
    if (!alive.expired() && !model_.runningWindowOperationAssist.load()) platform::returnFreedMemoryToSystem();
  });
}

// ---------------------------------------------------------------- fading out

std::shared_ptr<platform::Timer> WindowOperationAssistController::fadeWindowOperationAssistPanels(
    std::vector<ui::Panel*> panels, double duration, std::function<void()> done) {
  const double alpha = panels.empty() ? 1.0 : panels.front()->alphaValue();
  // The fade goes on from the alpha the panels have now.
  const double start = MyMethod::animationProgressForValue(1.0 - alpha, MyMethod::AnimationCurve::EaseOut);
  const double began = platform::runtime().uptime();
  const double rate = windowOperationAssistScreenRefreshRate_ > 0 ? windowOperationAssistScreenRefreshRate_ : 60.0;
  std::weak_ptr<int> alive = alive_;
  return platform::runtime().scheduleTimer(
      {1.0 / rate, true, 0.2 / rate, platform::RunLoopMode::Common},
      [alive, panels, duration, start, began, done](platform::Timer& t) {
        if (alive.expired()) return t.invalidate();
        const double progress = std::min(1.0, start + (platform::runtime().uptime() - began) / duration);
        const double a = 1.0 - MyMethod::animationCurveValue(MyMethod::AnimationCurve::EaseOut, progress);
        for (ui::Panel* p : panels)
          if (p->isVisible()) p->setAlphaValue(std::max(0.0, a));
        if (progress < 1.0) return;
        t.invalidate();
        done();
      });
}

void WindowOperationAssistController::closeWindowOperationAssistWithFadeOut(bool fadeOut) {
  if (!panels_ || !panels_->listPanel().isVisible()) return closeWindowOperationAssist();
  // After a snap the pointer, still over the list, goes back to the window it dragged.
  if (panelView_.windowSnapFlag && engine_ && preferences_.FlagWindowOperationWindowSnapMouseCursorAutoMove()) {
    const Point at = platform::events().mouseLocation();
    const Rect list = panels_->listPanel().frame();
    if (at.x >= list.minX() && at.x <= list.maxX() && at.y >= list.minY() && at.y <= list.maxY())
      engine_->windowOperationAssistControllerInCloseAssist(panelView_.assistWindowRect);
  }
  ui::Panel& list = panels_->listPanel();
  ui::Panel& preview = panels_->oppositePanel();
  const double alpha = list.alphaValue();
  if (alpha < 0.1) {
    if (fadeOut && preview.isVisible()) closeWindowOperationAssistOppositeSideWithFadeOut();
    return closeWindowOperationAssist();
  }
  const bool fadingIn = openingTimer_ && openingTimer_->isValid();
  if (!fadeOut && (alpha == 1.0 || !fadingIn)) return closeWindowOperationAssist();

  // From here on the assist counts as closed for everyone else; its keys are the user's again.
  model_.runningWindowOperationAssist = false;
  fadingOut_ = true;
  if (keyboardGrabbed_) platform::events().ungrabKeyboard();
  keyboardGrabbed_ = false;
  for (std::shared_ptr<platform::Timer>* t : {&imageTimer_, &openingTimer_, &closeTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  disarmWindowOperationAssist();
  std::vector<ui::Panel*> targets{&list};
  for (ui::Panel* p : {&panels_->iconPanel(), &panels_->toolbarPanel()})
    if (p->isVisible()) targets.push_back(p);
  // After a placement the preview waits for the window to arrive, then fades on its own; an
  // outline under it goes at once.
  const bool previewShown = preview.isVisible();
  if (previewShown) {
    if (fadeOut) closeWindowOperationAssistOppositeSideWithFadeOut();
    else targets.push_back(&preview);
  }
  if (otherFadeTimer_) otherFadeTimer_->invalidate();
  otherFadeTimer_.reset();
  retireOtherAreaPanels(otherClosing_);
  for (ui::Panel* p : otherOppositeSidePanels()) {
    if (previewShown && platform::rectIntersectsRect(p->frame(), preview.frame())) p->orderOut();
    else targets.push_back(p);
  }
  for (ui::Panel* p : targets)
    if (p->alphaValue() != alpha) p->setAlphaValue(alpha);
  closeTimer_ = fadeWindowOperationAssistPanels(std::move(targets), fadeOut ? 0.2 : 0.15,
                                                [this] { closeWindowOperationAssist(); });
}

void WindowOperationAssistController::stopWindowOperationAssistOppositeSideFade() {
  for (std::shared_ptr<platform::Timer>* t : {&oppositeCloseTimer_, &oppositeFadeTimer_}) {
    if (*t) (*t)->invalidate();
    t->reset();
  }
  oppositeFadingOut_ = false;
}

void WindowOperationAssistController::closeWindowOperationAssistOppositeSideWithFadeOut() {
  stopWindowOperationAssistOppositeSideFade();
  ui::Panel& preview = panels_->oppositePanel();
  auto finish = [this] {
    stopWindowOperationAssistOppositeSideFade();
    if (!panels_) return;
    if (panels_->oppositePanel().isVisible()) panels_->oppositePanel().orderOut();
    panels_->oppositeView().resetImage();
  };
  if (preview.alphaValue() < 0.1) return finish();
  oppositeFadingOut_ = true;
  const auto number = static_cast<platform::WindowNumber>(std::max(0, panels_->oppositeView().windowNumber()));
  const Rect executed = oppositeExecutedRect_;
  // The window stands where the placement put it (or there is nothing to compare).
  auto arrived = [number, executed] {
    Rect g;
    if (number == 0 || platform::rectIsEmpty(executed) ||
        platform::windowServer().getScreenRectForWindow(number, g) != platform::CGError::Success ||
        platform::rectIsEmpty(g))
      return true;
    return MyMethod::rectsNearlyEqual(executed, g, 1.0, 1.0);
  };
  auto fade = [this, finish] {
    oppositeFadeTimer_ = fadeWindowOperationAssistPanels({&panels_->oppositePanel()}, 0.25, finish);
  };
  if (arrived()) return fade();
  // At most about a second: a window that never gets there leaves the preview fading anyway.
  auto count = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  oppositeCloseTimer_ =
      platform::runtime().scheduleTimer({0.02, true, 0.005, platform::RunLoopMode::Common},
                                        [this, alive, arrived, fade, finish, count](platform::Timer& t) {
                                          if (alive.expired()) return t.invalidate();
                                          if (!panels_ || !panels_->oppositePanel().isVisible()) return finish();
                                          if (!arrived() && *count < 49) {
                                            ++*count;
                                            return;
                                          }
                                          t.invalidate();
                                          if (panels_->oppositePanel().alphaValue() < 0.1) return finish();
                                          fade();
                                        });
}

// ---------------------------------------------------------------- live thumbnails

void WindowOperationAssistController::refreshWindowOperationAssistThumbnailImage() {
  if (!panels_ || !model_.runningWindowOperationAssist.load() || runningImagePass_ || !panels_->listPanel().isVisible())
    return;
  struct Redraw {
    std::int32_t number = 0;
    QImage image;
    double date = 0;
    Size size;
  };
  std::vector<Redraw> jobs;
  for (const AssistCandidateRecord& c : arrangedCandidates_) {
    if (c.number == 0 || platform::rectIsEmpty(c.rect) || c.image.isNull() || c.noImage || c.date <= 0 ||
        c.size.width <= 0 || c.size.height <= 0)
      continue;
    const QSizeF shown = c.image.deviceIndependentSize();
    if (shown.width() == c.size.width && shown.height() == c.size.height) continue;
    jobs.push_back(Redraw{c.number, c.image, c.date, c.size});
  }
  if (jobs.empty()) return;
  runningImagePass_ = true;
  const Size resolution = windowOperationAssistScreenResolution_.value_or(Size{});
  struct Drawn {
    std::mutex lock;
    std::vector<Redraw> results;
  };
  auto drawn = std::make_shared<Drawn>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (const Redraw& job : jobs) {
    group->async(platform::QoS::Utility, [drawn, job, resolution] {
      Redraw r = job;
      r.image = assistDrawnThumbnail(job.image, job.size, resolution);
      std::lock_guard<std::mutex> hold(drawn->lock);
      drawn->results.push_back(std::move(r));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, drawn] {
    if (alive.expired()) return;
    runningImagePass_ = false;
    if (!model_.runningWindowOperationAssist.load() || !panels_ || !panels_->listPanel().isVisible()) return;
    bool changed = false;
    for (Redraw& r : drawn->results) {
      // Only onto the picture it was drawn from: a newer capture wins.
      for (AssistCandidateRecord& c : arrangedCandidates_) {
        if (c.number != r.number || c.date != r.date) continue;
        if (!r.image.isNull() && c.size == r.size) {
          c.image = std::move(r.image);
          changed = true;
        }
        break;
      }
    }
    if (!changed) return;
    panels_->listView().setItems(assistListItemsOf(arrangedCandidates_));
    panels_->listView().update();
  });
}

void WindowOperationAssistController::timerWindowOperationAssistImage() {
  if (!panels_ || !model_.runningWindowOperationAssist.load()) return;
  // Only an assist that stands still, fully shown, and only one pass at a time.
  const double now = platform::runtime().uptime();
  WOAssistPanelView& view = panels_->listView();
  if (runningShowWindowOperationAssist_ || !panels_->listPanel().isVisible() ||
      panels_->listPanel().alphaValue() != 1.0 || now - windowOperationAssistDate_ < 0.5)
    return;
  if (runningImagePass_) {
    // One pass at a time: a tick that finds one in flight looks again shortly rather than a whole
    // interval later.
    if (!imageRetryPending_) {
      imageRetryPending_ = true;
      std::weak_ptr<int> alive = alive_;
      const std::uint64_t generation = imageGeneration_;
      platform::runtime().after(0.1, [this, alive, generation] {
        if (alive.expired()) return;
        imageRetryPending_ = false;
        if (generation == imageGeneration_) timerWindowOperationAssistImage();
      });
    }
    return;
  }

  // The visible thumbnails' windows, read on a global queue.
  struct Job {
    std::int32_t number = 0;
    std::string title;  // when titles are shown
  };
  struct Result {
    std::int32_t number = 0;
    QImage image, preview;
    Rect rect;
    Size size;
    double date = 0;
    std::string title;     // the window's title when it changed
    bool reduced = false;  // taken from the Stage Manager strip
  };
  struct Pass {
    std::mutex lock;
    std::vector<Result> results;
  };
  std::vector<Job> jobs;
  // Titles are read again only where they show.
  const bool titles = gridMetrics_.showTitles || previewTitles_;
  const QRectF visible(0, 0, view.width(), view.height());
  for (const AssistCandidateRecord& r : arrangedCandidates_) {
    if (r.number <= 0 || r.indexPath < 0 || !view.itemFrame(static_cast<int>(r.indexPath)).intersects(visible))
      continue;
    jobs.push_back(Job{r.number, titles ? r.title : std::string()});
  }
  if (jobs.empty()) return;
  runningImagePass_ = true;
  const std::uint64_t generation = imageGeneration_;
  const Size imageSize{gridMetrics_.imageSize.width(), gridMetrics_.imageSize.height()};
  const Size nominal = nominalSize_;
  const std::vector<Rect> screens = screenRects_;
  const bool withPreview = previewImages_;
  // Under Stage Manager a window in the strip is taken as the strip shows it.
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  auto pass = std::make_shared<Pass>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (const Job& job : jobs) {
    group->async(platform::QoS::Utility, [pass, job, imageSize, nominal, screens, withPreview, stageManager] {
      const auto number = static_cast<platform::WindowNumber>(job.number);
      const AssistWindowImage fresh =
          stageManager
              ? assistWindowImageInStageManager(platform::windowServer(), number, nominal, screens, withPreview)
              : assistWindowImage(platform::windowServer(), number, nominal, screens, withPreview);
      std::string title;
      if (!job.title.empty()) {
        platform::PlistValue value;
        if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(job.number),
                                                        "kCGSWindowTitle", value) == platform::CGError::Success &&
            !value.toString().empty() && value.toString() != job.title)
          title = value.toString();
      }
      if (fresh.image.isNull() || platform::rectIsEmpty(fresh.bounds)) {
        if (title.empty()) return;
        Result r;
        r.number = job.number;
        r.title = std::move(title);
        std::lock_guard<std::mutex> hold(pass->lock);
        pass->results.push_back(std::move(r));
        return;
      }
      // Never drawn larger than the window itself.
      const Size size = assistThumbnailSize(fresh.bounds.size, imageSize);
      Result r;
      r.number = job.number;
      r.image = fresh.reduced ? fresh.image
                              : fresh.image.scaled(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      r.reduced = fresh.reduced;
      r.preview = fresh.preview;
      r.rect = fresh.bounds;
      r.size = size;
      r.date = platform::runtime().wallClock();
      r.title = std::move(title);
      std::lock_guard<std::mutex> hold(pass->lock);
      pass->results.push_back(std::move(r));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, pass, generation, now] {
    if (alive.expired()) return;
    runningImagePass_ = false;
    // A pass that a closing, a new opening or a visible change overtook is dropped.
    if (!model_.runningWindowOperationAssist.load() || runningShowWindowOperationAssist_ ||
        generation != imageGeneration_ || !panels_ || !panels_->listPanel().isVisible() ||
        panels_->listPanel().alphaValue() != 1.0 || now - windowOperationAssistDate_ < 0.5)
      return;
    bool changed = false;
    for (Result& r : pass->results) {
      for (AssistCandidateRecord& c : arrangedCandidates_) {
        if (c.number != r.number) continue;
        if (!r.title.empty() && r.title != c.title) {
          c.title = r.title;
          changed = true;
        }
        if (!r.image.isNull() && c.date < r.date) {
          c.image = std::move(r.image);
          c.noImage = r.reduced;
          c.date = r.date;
          if (r.size.width > 0 && r.size.height > 0) c.size = r.size;
          if (!platform::rectIsEmpty(r.rect)) {
            c.rect = r.rect;
            if (!r.preview.isNull()) c.preview = std::move(r.preview);
          }
          changed = true;
        }
        break;
      }
    }
    if (!changed) return;
    WOAssistPanelView& list = panels_->listView();
    list.setItems(assistListItemsOf(arrangedCandidates_));
    list.update();
    updateOppositeSidePreview();
  });
}

}  // namespace split_assist
