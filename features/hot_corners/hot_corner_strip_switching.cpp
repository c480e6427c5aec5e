// hot_corner_strip_switching.cpp: the switch to the strip's chosen window, and the strip's closing,
// with or without its fade-out.
#include <algorithm>

#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "features/hot_corners/corner_strip.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/panels/corner_panels.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace hot_corners {

namespace {

using platform::Rect;

constexpr double kStripFadeOut = 0.2;

}  // namespace

// ---------------------------------------------------------------- switching and closing

bool CornerStrip::executeCycleWindows(bool final, bool switchWindow) {
  ++cycleWindowsExecuteGeneration_;
  ++cycleWindowsFocusGeneration_;
  const auto selected = cycleWindowsSelection();
  if (!selected) return false;
  const std::int32_t pid = cycleItems_[*selected].pid, number = cycleItems_[*selected].number;
  const bool child = cycleItems_[*selected].child;
  bool ok = true;
  // A window that takes no focus is only raised (core/model/picked_window.h): the strip keeps the
  // window that has the focus as its focused one, as the list and the grid keep theirs.
  bool raisedOnly = false;
  if (pid == model_.orvanPID.load()) {
    const core::OwnWindow* own = cycleItems_[*selected].orvanWindow;
    if (!own || !(own->isVisible() || own->isMiniaturized())) {
      ok = false;
    } else {
      const bool active =
          platform::workspace().frontmostApplication() && platform::workspace().frontmostApplication()->pid == pid;
      if (final && hotCornerCycleWindowsFlag_ && !active) hotCornerCycleWindowsFlag_ = false;
      if (!final && !hotCornerCycleWindowsFlag_ && !active) hotCornerCycleWindowsFlag_ = true;
      platform::workspace().activate(pid, false);
      const_cast<core::OwnWindow*>(own)->makeKeyWindow();
      model_.updateFrontmostFocusedWindowDict(pid, static_cast<std::uint32_t>(number), false);
      for (core::OwnWindowEntry& e : model_.orvanWindowListArray())
        if (e.orvanWindow == own) e.keyDate = platform::runtime().wallClock();
    }
  } else {
    const auto app = platform::workspace().runningApplication(pid);
    const platform::AXElement element = cycleItems_[*selected].element;
    if (!app || !element) {
      ok = false;
    } else {
      const core::PickedWindow brought = core::bringPickedWindowForward(model_, element, *app, number, child);
      ok = brought != core::PickedWindow::Gone;
      raisedOnly = brought == core::PickedWindow::RaisedOnly;
      // Only an activation owes the shell its activation handling.
      if (final && hotCornerCycleWindowsFlag_ && !app->active) hotCornerCycleWindowsFlag_ = false;
      if (!final && !hotCornerCycleWindowsFlag_ && !app->active && !raisedOnly) hotCornerCycleWindowsFlag_ = true;
      if (brought == core::PickedWindow::Activated && !final && !app->active) {
        model_.cycleWindowsChangingWindow = true;
        model_.startCycleWindowsChangeWindow(pid);
      }
    }
  }
  if (!ok) {
    platform::uiServices().beep();
    qCInfo(lcHotCorners) << "strip: window" << number << "is gone";
    removeCycleWindows({number});
    return false;
  }
  if (number < 1) return true;
  if (!raisedOnly) {
    cycleWindowsFocusedWindowTempFlag_ = false;
    cycleWindowsFocusedWindowID_ = static_cast<std::uint32_t>(number);
    ++cycleWindowsFocusGeneration_;
    cycleWindowsFocusedWindowDate_ = platform::runtime().wallClock();
  }
  qCInfo(lcHotCorners) << "strip switched to window" << number;
  if (final) return true;

  // A preview switch: the strip stays and shows the window as it is now.
  std::size_t index = *selected;
  CycleWindowsItem& item = cycleItems_[index];
  const bool visible = stripVisible(), wasMinimized = item.minimized, wasHidden = item.hidden;
  const bool wasActive = item.active == 1;
  item.minimized = item.hidden = false;
  if (!wasActive && !raisedOnly) updateCycleWindowsActiveStatus(false, !switchWindow);
  if (wasHidden)
    for (std::size_t i = 0; i < cycleItems_.size(); ++i)
      if (i != index && cycleItems_[i].pid == pid && cycleItems_[i].hidden) {
        cycleItems_[i].hidden = false;
        if (visible) refreshCycleWindowsItemView(i, false, true, true);
      }
  if (visible) {
    if (wasMinimized || wasHidden) refreshCycleWindowsItemView(index, false, true, true);
    pictures_.updateImageSoon(number);
  }
  model_.cycleWindowsDate = raisedOnly ? platform::runtime().wallClock()
                                       : cycleWindowsFocusedWindowDate_.value_or(platform::runtime().wallClock());
  return true;
}

void CornerStrip::stopCycleWindowsFade() { animations_.stop(StripAnimations::kFade); }

void CornerStrip::closeCycleWindowsWithFadeOut() {
  if (!strip_) return;
  ui::Panel& panel = strip_->panel();
  if (panel.alphaValue() < 0.1) {
    closeCycleWindowsPanel();
    return;
  }
  stopCycleWindowsFade();
  for (int i = 0; i < strip_->grid().count(); ++i)
    if (ui::ThumbnailItemView* v = strip_->grid().item(i)) v->resetAnimations();
  const double fromProgress =
      MyMethod::animationProgressForValue(1 - panel.alphaValue(), MyMethod::AnimationCurve::EaseOut);
  cycleWindowsCloseFadeOutFlag_ = true;
  animations_.run(
      StripAnimations::kFade, kStripFadeOut, fromProgress, MyMethod::AnimationCurve::EaseOut,
      [this](double k) { strip_->panel().setAlphaValue(1 - k); },
      [this] {
        if (stripVisible()) closeCycleWindowsPanel();
        else cycleWindowsCloseFadeOutFlag_ = false;
      });
}

void CornerStrip::closeCycleWindowsPanel() {
  if (!strip_) return;
  if (strip_->isVisible()) strip_->own().close();
  else cycleWindowsPanelWillClose();
}

void CornerStrip::cycleWindowsPanelWillClose() {
  if (cycleItems_.empty() && strip_) reloadCycleWindowsGrid();
  stopCycleWindowsFade();
  animations_.stop(StripAnimations::kScroll);
  animations_.stop(StripAnimations::kResize);
  auto& events = platform::events();
  for (int* token : {&offCornerGlobal_, &offCornerLocal1_, &offCornerLocal2_}) {
    if (*token) events.removeMonitor(*token);
    *token = 0;
  }
  runningShowCycleWindows_ = cycleWindowsCloseFadeOutFlag_ = offCornerFlag_ = false;
  offCornerLeftDown_ = offCornerRightDown_ = false;
  beforeCycleWindowsPanelRect_ = Rect();
  pictures_.stop();
  ++cycleWindowsShowGeneration_;
  ++cyclePictureGeneration_;
  if (strip_) {
    strip_->leadingButton().setImages(QImage(), QImage());
    strip_->trailingButton().setImages(QImage(), QImage());
    strip_->panel().setAlphaValue(1);
  }
}

}  // namespace hot_corners
