// The alignment targets gathered from the window server, the grid's cells and its count panel,
// grid steps, switching grid mode and the window placed on dragged cells.
#include <algorithm>
#include <cmath>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/tweak/geometry/tweak_alignment.h"
#include "features/tweak/geometry/tweak_grid.h"
#include "features/tweak/tweak_log.h"
#include "features/tweak/window_operation_tweak_controller.h"
#include "features/window_operation/own_titled_windows.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "settings/preferences_controller.h"

namespace tweak {

using platform::Rect;
using platform::WindowNumber;

namespace {

// The narrowest and lowest window whose edges count.
constexpr double kAlignmentMinimumWidth = 20;
constexpr double kAlignmentMinimumHeight = 10;
// How long the windows beneath the overlay's labels get to draw those places again before the
// grid's picture of the screen is taken: a client answers an exposure within a frame or two.
constexpr double kGridPictureSettle = 0.06;

WindowNumber tweakMovementParent(platform::WindowServer& server, WindowNumber n) {
  platform::PlistValue v;
  if (server.copyWindowProperty(n, "kCGSMovementParent", v) != platform::CGError::Success) return 0;
  return static_cast<WindowNumber>(std::max<std::int64_t>(0, v.toInt()));
}

}  // namespace

// ---------------------------------------------------------------- alignment targets

void WindowOperationTweakController::subShowWindowOperationTweakView1(bool separateSpaces) {
  WOTweakPanelView& view = panel_->view();
  const Rect s = target_.screenRect;
  const auto t = static_cast<WindowNumber>(target_.windowID);
  const std::int32_t d = target_.screenID;
  platform::WindowServer& server = platform::windowServer();
  std::vector<std::int64_t> excluded{static_cast<std::int64_t>(t)};
  if (tweakMovementParent(server, t) == 0) {
    const auto associated = server.copyAssociatedWindows(t);
    if (associated.size() >= 2)
      for (const WindowNumber a : associated)
        if (a != t && a != 0) excluded.push_back(a);
  }
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  if (separateSpaces) spaces = MyMethod::managedDisplaySpacesArray();
  const bool hasWindowManager = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  const std::int32_t ownPid = model_.orvanPID.load();
  const Rect bounds(0, 0, s.size.width, s.size.height);

  std::vector<AlignmentWindow> windows;
  for (const platform::WindowInfo& info : server.windowListCopyWindowInfo(
           platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0)) {
    const auto number = static_cast<std::int64_t>(info.number);
    if (info.layer < 0 || info.layer > 9 || number <= 0) continue;
    if (std::find(excluded.begin(), excluded.end(), number) != excluded.end()) continue;
    if (hasWindowManager && info.ownerName == "WindowManager") continue;
    if (!(static_cast<float>(info.alpha) > 0)) continue;
    // Only this program's titled windows count.
    if (info.ownerPid == ownPid && !WindowOperation::isOwnTitledWindow(static_cast<std::int32_t>(number))) continue;
    Rect frame;
    if (server.getWindowBounds(info.number, frame) != platform::CGError::Success) continue;
    if (info.layer == 0 && stageManager && !MyMethod::rectsNearlyEqual(info.bounds, frame, 1.0, 1.0)) continue;
    if (platform::rectIsEmpty(frame)) continue;
    const Rect r = viewRect(frame, s);
    if (r.size.width < kAlignmentMinimumWidth || r.size.height < kAlignmentMinimumHeight) continue;
    if (separateSpaces) {
      const auto ids = server.copySpacesForWindows(platform::kCGSSpaceAll, {info.number});
      if (ids.empty()) continue;
      const auto record = std::find_if(spaces.begin(), spaces.end(), [&](const MyMethod::ManagedSpaceRecord& m) {
        return m.id64 == static_cast<std::int64_t>(ids.front());
      });
      if (record == spaces.end() || record->displayID != d) continue;
    }
    if (!platform::rectIntersectsRect(r, bounds)) continue;
    AlignmentWindow w;
    w.pid = info.ownerPid;
    w.number = number;
    w.frame = r;
    const auto associated = server.copyAssociatedWindows(info.number);
    if (associated.size() >= 2)
      for (const WindowNumber a : associated)
        if (a != 0) w.associated.push_back(a);
    windows.push_back(std::move(w));
  }
  AlignmentTargets targets = alignmentTargets(windows, s.size.width, s.size.height, view.visibleScreenRect,
                                              prefs_.FlagWindowOperationTweakAlignmentEdgeAssist());
  view.leftRectArray = std::move(targets.left);
  view.rightRectArray = std::move(targets.right);
  view.topRectArray = std::move(targets.top);
  view.bottomRectArray = std::move(targets.bottom);
  view.verticalCenterRectArray = std::move(targets.verticalCenter);
  view.horizontalCenterRectArray = std::move(targets.horizontalCenter);
  qCDebug(lcTweak) << "alignment targets from" << windows.size() << "windows";
}

void WindowOperationTweakController::gatherAlignmentTargets() {
  WOTweakPanelView& view = panel_->view();
  if (!gridButton_ &&
      (prefs_.FlagWindowOperationTweakAlignmentEdgeAssist() || prefs_.FlagWindowOperationTweakDistanceDisplay())) {
    subShowWindowOperationTweakView1(target_.isSeparateSpaces);
  } else {
    view.leftRectArray = view.rightRectArray = view.topRectArray = view.bottomRectArray = std::nullopt;
    view.verticalCenterRectArray = view.horizontalCenterRectArray = std::nullopt;
  }
}

Rect WindowOperationTweakController::tweakAlignmentEdgeWindowDeltaRect(StepRect step) const {
  const WOTweakPanelView& v = panel_->view();
  AlignmentView a;
  a.window = v.windowRect;
  a.visible = v.visibleScreenRect;
  a.dockOrientation = v.dockOrientation;
  a.resizable = target_.isResizable;
  a.margin = v.margin;
  a.padding2 = v.padding2;
  a.stageManagerMargin = v.stageManagerMargin;
  a.left = v.leftRectArray;
  a.right = v.rightRectArray;
  a.top = v.topRectArray;
  a.bottom = v.bottomRectArray;
  a.verticalCenter = v.verticalCenterRectArray;
  a.horizontalCenter = v.horizontalCenterRectArray;
  return alignmentJumpDelta(a, step);
}

// ---------------------------------------------------------------- the grid

std::pair<int, int> WindowOperationTweakController::gridCounts() {
  const std::int64_t columns = prefs_.WindowOperationTweakGridWidth(), rows = prefs_.WindowOperationTweakGridHeight();
  if (writtenColumns_ == columns) writtenColumns_.reset();
  if (writtenRows_ == rows) writtenRows_.reset();
  return {clampedGridCount(writtenColumns_.value_or(columns)), clampedGridCount(writtenRows_.value_or(rows))};
}

void WindowOperationTweakController::writeGridCount(bool rows, std::int64_t value) {
  // Written even when it equals the default, as the stepper would.
  prefs_.store().set(rows ? "WindowOperationTweakGridHeight" : "WindowOperationTweakGridWidth",
                     platform::PlistValue::integer(value));
  (rows ? writtenRows_ : writtenColumns_) = value;
}

void WindowOperationTweakController::subShowWindowOperationTweakView2(WOTweakPanelView& view) {
  const Rect g = view.gridScreenRect;
  const auto [columns, rows] = gridCounts();
  const GridCells cells =
      gridCells(g.size.width, g.size.height, columns, rows, prefs_.FlagWindowOperationTweakGridIgnore(),
                prefs_.FlagWindowOperationPadding(), prefs_.WindowOperationPadding());
  view.gridPadding = cells.padding;
  view.gridWidthArray = cells.widths;
  view.gridHeightArray = cells.heights;
  view.moveRect = Rect();
}

void WindowOperationTweakController::displayWindowOperationTweakGridCount(bool show) {
  const Rect p = panel_->isVisible() || panel_->frame().size.width > 0 ? panel_->frame() : Rect();
  ui::MyPanel& countPanel = gridCountPanel_->panel();
  const double h0 = countPanel.frame().size.height;
  const double w = gridCountPanel_->view().updateStringAndSizeToFit();
  const double h1 = countPanel.frame().size.height;
  const Rect frame(p.origin.x, p.origin.y + p.size.height - h0, w, h1);
  countPanel.setFrame(frame);
  gridCountPanel_->view().setGeometry(QRect(QPoint(0, 0), countPanel.size()));
  panel_->view().gridCountPanelRect = Rect(frame.origin.x - p.origin.x, frame.origin.y - p.origin.y, w, h1);
  if (show && !countPanel.isVisible()) countPanel.orderFront();
}

Rect WindowOperationTweakController::tweakGridWindowRect(StepRect step, bool gridCount, bool otherSide,
                                                         bool rightBottom) {
  const WOTweakPanelView& view = panel_->view();
  GridStepInput in;
  in.window = target_.windowRect;
  in.visible = target_.visibleScreenRect;
  in.resizable = target_.isResizable;
  const bool ignore = prefs_.FlagWindowOperationTweakGridIgnore();
  in.area = gridAreaTopLeft(in.visible, view.dockOrientation, ignore ? -1.0 : workingMargin(), view.stageManagerMargin,
                            ignore, &in.dockOffset);
  const double p = view.gridPadding;
  in.columns = gridStops(in.area.origin.x, view.gridWidthArray.value_or(std::vector<double>{}), p);
  in.rows = gridStops(in.area.origin.y, view.gridHeightArray.value_or(std::vector<double>{}), p);
  return gridStepFrame(in, step, gridCount, otherSide, rightBottom);
}

void WindowOperationTweakController::changeWindowOperationTweakControlGrid() {
  WOTweakPanelView& view = panel_->view();
  resetControlPanel(false);
  if (view.gridMode) {
    view.gridMode = false;
    gridCountPanel_->view().setGridMode(false);
    for (WOTweakPanelView* bg : backgroundViews_) bg->gridMode = false;
  }
  if (gridButton_) {
    displayWindowOperationTweakGridCount(true);
    view.moveRect = Rect();
  } else {
    // Back to the steps by points: the other windows' edges are the targets again.
    gatherAlignmentTargets();
    if (gridCountPanel_->panel().isVisible()) gridCountPanel_->panel().orderOut();
  }
  shapeForMode();
  view.setNeedsDisplay();
  for (std::size_t i = 0; i < backgroundViews_.size(); ++i) {
    WOTweakPanelView* bg = backgroundViews_[i];
    if (bg->noMoveFlag) continue;
    if (gridButton_) bg->moveRect = Rect();
    bg->setNeedsDisplay();
  }
}

void WindowOperationTweakController::changeWindowOperationTweakGridCount() {
  if (gridCountPanel_->panel().isVisible()) displayWindowOperationTweakGridCount(false);
  subShowWindowOperationTweakView2(panel_->view());
  panel_->view().setNeedsDisplay();
  for (WOTweakPanelView* bg : backgroundViews_) {
    if (bg->noMoveFlag) continue;
    subShowWindowOperationTweakView2(*bg);
    bg->setNeedsDisplay();
  }
}

QImage WindowOperationTweakController::gridScreenPicture(const Rect& frame) {
  // Each display is taken once a grid episode: later its picture would hold the grid itself.
  for (const auto& [f, picture] : gridScreenPictures_)
    if (f == frame) return picture;
  const auto held = platform::windowServer().holdScreenArea(MyMethod::convertRectFlipped(frame));
  QImage picture = held ? held->read(platform::rectNull()) : QImage();
  gridScreenPictures_.emplace_back(frame, picture);
  return picture;
}

void WindowOperationTweakController::shapeForMode() {
  // In grid mode the overlay takes the pointer over the whole display for its cells and, where
  // nothing composites the screen, draws an opaque grid; otherwise it is cut to the window.
  WOTweakPanelView& view = panel_->view();
  view.opaqueBackground = !platform::uiServices().translucentWindowsAvailable();
  // The opaque grid shows the screen as it was beneath it, taken before the grid covers it.
  const bool pictured = gridButton_ && view.opaqueBackground;
  if (!pictured) gridScreenPictures_.clear();
  const Rect frame = panel_->frame();
  const bool taken = std::any_of(gridScreenPictures_.begin(), gridScreenPictures_.end(),
                                 [&frame](const auto& kept) { return kept.first == frame; });
  if (pictured && !taken && panel_->isVisible()) {
    // The shown overlay's own labels and key hints lie on the screen too: the panel shows its
    // outline alone while the windows beneath draw those places again, and the screen is read
    // after that.
    view.screenPicture = QImage();
    panel_->cutToOutlineAlone(view.windowRect);
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(kGridPictureSettle, [this, alive] {
      if (alive.expired() || !gridButton_ || !panel_->isVisible()) return;
      gridScreenPicture(panel_->frame());
      shapeForMode();
      panel_->view().setNeedsDisplay();
      for (WOTweakPanelView* bg : backgroundViews_)
        if (!bg->noMoveFlag) bg->setNeedsDisplay();
    });
    return;
  }
  view.screenPicture = pictured ? gridScreenPicture(frame) : QImage();
  if (gridButton_) panel_->uncut();
  else panel_->cutToWindowOutline(view.windowRect);
  for (std::size_t i = 0; i < backgroundPanels_.size(); ++i) {
    ui::Panel& bg = *backgroundPanels_[i];
    WOTweakPanelView* bgView = backgroundViews_[i];
    bgView->opaqueBackground = view.opaqueBackground;
    const bool shows = gridButton_ && !bgView->noMoveFlag && panel_->isVisible();
    bgView->screenPicture = pictured && shows ? gridScreenPicture(bg.frame()) : QImage();
    if (shows && !bg.isVisible()) bg.orderFront();
    else if (!shows && bg.isVisible()) bg.orderOut();
  }
}

bool WindowOperationTweakController::executeDragRectInWOTweakPanelView(WOTweakPanelView& view, const Rect& dragRect) {
  if (target_.windowElement.isNull()) return false;
  const Rect current = target_.windowRect;
  const bool ignore = prefs_.FlagWindowOperationTweakGridIgnore();
  const bool grid = gridButton_;
  Rect s, v, holder;
  std::int32_t screenID = 0;
  int dock = 0;
  if (&view == &panel_->view()) {
    s = target_.screenRect;
    v = target_.visibleScreenRect;
    screenID = target_.screenID;
    dock = view.dockOrientation;
    holder = panel_->frame();
  } else {
    const auto it = std::find(backgroundViews_.begin(), backgroundViews_.end(), &view);
    if (it == backgroundViews_.end()) return false;
    holder = backgroundPanels_[static_cast<std::size_t>(it - backgroundViews_.begin())]->frame();
    const auto record = std::find_if(target_.screenListArray.begin(), target_.screenListArray.end(),
                                     [&](const WindowOperation::ScreenRecord& r) {
                                       return MyMethod::rectsNearlyEqual(r.screenRect, holder, 10, 10);
                                     });
    if (record == target_.screenListArray.end()) {
      platform::uiServices().beep();
      return false;
    }
    s = MyMethod::convertRectFlipped(record->screenRect);
    v = MyMethod::convertRectFlipped(record->visibleScreenRect);
    screenID = record->screenID;
    dock = dockSide(s, v, true);
  }
  platform::Point offset{0, 0};
  const Rect area =
      gridAreaTopLeft(v, dock, ignore ? -1.0 : workingMargin(), prefs_.stageManagerMargin(s), ignore, &offset);
  const Rect dragged =
      MyMethod::convertRectFlipped(Rect(dragRect.origin.x + holder.origin.x, dragRect.origin.y + holder.origin.y,
                                        dragRect.size.width, dragRect.size.height));
  const Rect f = dragCellsFrame(dragged, current, target_.isResizable, area, v, offset);
  if (f == current) {
    if (!grid) return false;
    panel_->close();
    return true;
  }
  executeWindowOperationTweak(f, s, v, screenID, !grid, true, true, true);
  if (grid) panel_->close();
  return true;
}

}  // namespace tweak
