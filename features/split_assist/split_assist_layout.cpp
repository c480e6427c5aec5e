// split_assist_layout.cpp: the open split assist's layout: the list, icon and toolbar panels
// sized and placed for the selected free area, switching free areas and choices, the modifier
// keys' effect on the toolbar, the panels' glide and the preview's label and glide.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include <QString>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/operations/operation_catalogue.h"
#include "core/system/system_version.h"
#include "features/split_assist/panels/assist_panels.h"
#include "features/split_assist/split_assist_controller.h"
#include "features/window_operation/engine/geometry_settings_reader.h"
#include "features/window_operation/geometry/move_position.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "ui/thumbnail_metrics.h"

namespace split_assist {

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
  const Rect& screen = panelView_.assistScreenInvertRect;
  view.setListGeometry(layoutType_, spacing, list.scroll, m, std::max(screen.size.width, screen.size.height));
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
  // After a snap the key is left to the window in front unless the pointer is over the list (both
  // in screen coordinates, origin bottom left).
  if (panelView_.windowSnapFlag) {
    const Point pointer = platform::events().mouseLocation();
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
  if (!on) {
    panels_->toolbarPanel().orderOut();
    if (!panelView_.windowSnapFlag) layoutWindowOperationAssist(false, Point{});
    return true;
  }
  panels_->toolbarPanel().setAlphaValue(panels_->listPanel().alphaValue());
  if (panelView_.windowSnapFlag) {
    // The list stays where the drop put it: only the toolbar comes, beside it on the selection.
    placeSnappedToolbar();
    panels_->toolbarPanel().orderFront();
    return true;
  }
  panels_->toolbarPanel().orderFront();
  layoutWindowOperationAssist(false, Point{});
  if (platform::rectIsEmpty(frames_.toolbar)) panels_->toolbarPanel().orderOut();
  return true;
}

void WindowOperationAssistController::placeSnappedToolbar() {
  const bool area = edgeSelection_ >= 0 && edgeSelection_ < static_cast<std::int64_t>(edgeAreas_.size());
  std::vector<int> edges;
  bool altWidth = false, altHeight = false;
  if (area) {
    const AssistEdgeEntry& a = edgeAreas_[static_cast<std::size_t>(edgeSelection_)];
    for (const AssistOppositeRecord& o : a.oppositeArray) edges.push_back(static_cast<int>(o.edge));
    altWidth = a.dict.altWidth;
    altHeight = a.dict.altHeight;
  }
  WOAssistToolbarPanelView& toolbar = panels_->toolbarView();
  toolbar.initialize(layoutType_, std::move(edges), selectedOppositeEdge(), panelView_.assistType, altWidth, altHeight);
  const AssistPanelConstants c = assistPanelConstants(MyMethod::systemVersion());
  AssistFrames f;
  f.list = panels_->listPanel().frame();
  const Rect& p = f.list;
  const Size size = toolbar.panelSize();
  // On the list's side away from the edge it stands along.
  Point origin;
  switch (panelView_.assistEdge) {
    case 1: origin.x = p.maxX() + c.toolbarOffset; break;
    case 2: origin.x = p.minX() - c.toolbarOffset - size.width; break;
    case 3: origin.y = p.minY() - c.toolbarOffset - size.height; break;
    case 4: origin.y = p.maxY() + c.toolbarOffset; break;
    default: break;
  }
  f.toolbar = Rect(origin, size);
  Rect selected = panels_->listView().selectedItemRect();
  if (platform::rectIsEmpty(selected)) selected = Rect(0, 0, p.size.width, p.size.height);
  assistAlongSelected(layoutType_, selected, panelView_.assistScreenInvertRect, c, f);
  AssistPanels::place(panels_->toolbarPanel(), toolbar, f.toolbar);
  frames_.toolbar = f.toolbar;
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

}  // namespace split_assist
