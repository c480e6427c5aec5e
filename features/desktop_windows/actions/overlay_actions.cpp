// overlay_actions.cpp: the actions on the overlay's selected window that leave the overlay open:
// window operations and display moves (placed by the window operation engine, the overlay adding
// its target, the raise, the item's refresh and the reorder), send to front, and the refresh of
// one item and the reorder after any of them.
#include <algorithm>
#include <cmath>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/stage_manager/stage_manager.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/actions/overlay_operations.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "platform/accessibility.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/key_take_back.h"
#include "ui/pixels.h"

namespace desktop_windows {

namespace {

// The engine's form of the opening's display list.
std::vector<WindowOperation::ScreenRecord> engineScreens(const ScreenList& list) {
  std::vector<WindowOperation::ScreenRecord> out;
  out.reserve(list.size());
  for (const DesktopWindowsScreenRecord& s : list) {
    WindowOperation::ScreenRecord r;
    r.screenID = s.screenID;
    r.screenRect = s.screenRect;
    r.visibleScreenRect = s.visibleScreenRect;
    r.spaceID = s.spaceID;
    r.spaceType = s.spaceType;
    r.screenOriginX = s.screenOriginX;
    r.screenOriginY = s.screenOriginY;
    out.push_back(r);
  }
  return out;
}

bool fullScreenWindow(const platform::AXElement& element) {
  platform::AXValue v;
  return platform::accessibility().copyAttributeValue(element, "AXFullScreen", v) == platform::AXError::Success &&
         v.boolean().value_or(false);
}

bool onScreenNow(std::int32_t number) {
  const std::vector<platform::WindowInfo> list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionIncludingWindow, static_cast<platform::WindowNumber>(number));
  return !list.empty() && list.front().isOnscreen;
}

// The list place of the display that holds most of `frame` (top-left origin), if any does.
std::optional<std::size_t> displayHolding(const ScreenList& list, const platform::Rect& frame) {
  std::optional<std::size_t> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const platform::Rect r = platform::rectIntersection(MyMethod::convertRectFlipped(list[i].screenRect), frame);
    const double area = platform::rectIsEmpty(r) ? 0 : r.size.width * r.size.height;
    if (area > bestArea) {
      bestArea = area;
      best = i;
    }
  }
  return best;
}

}  // namespace

DesktopWindowItem* DesktopWindowsController::itemWithNumber(std::int32_t windowNumber) {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [windowNumber](const DesktopWindowItem& i) { return i.number == windowNumber; });
  return it == items_.end() ? nullptr : &*it;
}

DWCollectionViewItemView* DesktopWindowsController::cellOf(const DesktopWindowItem& item) const {
  DWCollectionView* grid = panels_.collectionView();
  return grid && item.indexPath ? grid->itemView(*item.indexPath) : nullptr;
}

// ---------------------------------------------------------------- raising the selected window

void DesktopWindowsController::keepOverlayKeys() {
  // Raising a window gives it the keyboard focus where the window manager focuses what it raises;
  // the open overlay takes it back so that its keys go on working.
  if (!model_.runningHotKeyCycleWindows.load()) return;
  if (core::OwnWindow* panel = panels_.ownGridPanel(); panel && panel->isVisible()) panel->makeKeyWindow();
}

void DesktopWindowsController::hotKeyCycleWindowsPanelDidResignKey() {
  // Another window took the focus while the overlay is open (a window the window manager focused,
  // a click elsewhere): the overlay takes it back a moment later, once the other window's own
  // activation has settled; not while the tweak overlay works on an item or the warp control,
  // shown over the overlay, has the keys (its hot keys go to it).
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_) return;
  core::OwnWindow* panel = panels_.ownGridPanel();
  if (!panel || !panel->isVisible()) return;
  if (controls::pointerWarpShows(warp_)) return;
  ui::KeyTakeBack::Check check;
  check.panel = [this]() -> core::OwnWindow* {
    core::OwnWindow* grid = panels_.ownGridPanel();
    return model_.runningHotKeyCycleWindows.load() && grid && grid->isVisible() ? grid : nullptr;
  };
  check.closeForModal = [this](core::OwnWindow& grid) {
    qCDebug(lcDesktopWindows) << "a modal window took the focus: the overlay closes";
    windowWillClose(&grid, app::CloseReason::SelfWindowWillClose);
  };
  check.tookBack = [this] {
    qCDebug(lcDesktopWindows) << "the overlay takes the keyboard back";
    state_.hotKeyCycleWindowsSendToFrontFlag = true;
  };
  keyTakeBack_.panelDidResignKey(model_.orvanPID.load(), std::move(check));
}

void DesktopWindowsController::markMostRecentlyUsed(const DesktopWindowItem& item) {
  model_.markWindowUsed(item.pid, item.number, item.child);
}

DesktopWindowsController::Raise DesktopWindowsController::raiseSelectedWindow(const DesktopWindowItem& item,
                                                                              bool activate) {
  if (item.pid == model_.orvanPID.load()) {
    core::OwnWindow* own = const_cast<core::OwnWindow*>(item.orvanWindow);
    if (!own || (!own->isVisible() && !own->isMiniaturized())) return Raise::Failed;
    if (activate) {
      state_.hotKeyCycleWindowsSendToFrontFlag = true;
      state_.hotKeyCycleWindowsMinimizeCloseFlag = false;
      platform::workspace().activate(model_.orvanPID.load(), false);
      model_.activeApp = platform::workspace().runningApplication(model_.orvanPID.load());
      markMostRecentlyUsed(item);
    }
    own->makeKeyWindow();
    return activate ? Raise::SentToFront : Raise::Raised;
  }
  if (!item.element) return Raise::Failed;
  const std::optional<platform::RunningApplication> app =
      activate ? platform::workspace().runningApplication(item.pid) : std::nullopt;
  if (app) {
    // The window sent to the front takes the keyboard on purpose (where the raise activates it, as
    // a window manager does, already before its application is asked): the overlay takes it back
    // even when it did so a moment ago.
    keyTakeBack_.forget();
    switch (core::bringPickedWindowForward(model_, item.element, *app, item.number, item.child)) {
      case core::PickedWindow::Gone:
        qCInfo(lcDesktopWindows) << "the window" << item.number << "is gone";
        return Raise::Failed;
      case core::PickedWindow::RaisedOnly: keepOverlayKeys(); return Raise::RaisedOnly;
      case core::PickedWindow::Activated:
        state_.hotKeyCycleWindowsSendToFrontFlag = true;
        state_.hotKeyCycleWindowsMinimizeCloseFlag = false;
        keepOverlayKeys();
        return Raise::SentToFront;
    }
    keepOverlayKeys();
    return Raise::Raised;
  }
  platform::Accessibility& ax = platform::accessibility();
  ax.setMessagingTimeout(item.element, 0.1);
  if (ax.performAction(item.element, "AXRaise") == platform::AXError::InvalidUIElement) {
    qCInfo(lcDesktopWindows) << "the window" << item.number << "is gone";
    return Raise::Failed;
  }
  ax.setMessagingTimeout(item.element, 3.0);
  keepOverlayKeys();
  return Raise::Raised;
}

// Clears the item's minimised and hidden marks after it was raised; a hidden application shows
// again as a whole, so its other items lose the mark too. Answers whether a mark was cleared.
bool DesktopWindowsController::clearMarksAfterRaise(std::int32_t windowNumber) {
  DesktopWindowItem* item = itemWithNumber(windowNumber);
  if (!item) return false;
  bool cleared = false;
  if (item->minimized) {
    item->minimized = false;
    cleared = true;
  }
  if (item->hidden) {
    item->hidden = false;
    cleared = true;
    const std::int32_t pid = item->pid;
    for (DesktopWindowItem& other : items_)
      if (other.number != windowNumber && other.pid == pid && other.hidden) {
        other.hidden = false;
        updateHotKeyCycleWindowsParameters(other, false);
      }
  }
  return cleared;
}

bool DesktopWindowsController::hotKeyCycleWindowsSendWindowToFront() {
  if (!selection_ || *selection_ >= items_.size()) {
    platform::uiServices().beep();
    return false;
  }
  const DesktopWindowItem item = items_[*selection_];
  const bool reorder =
      prefs_.FlagHotKeyCycleWindowsReorderAfterAction() && prefs_.FlagHotKeyCycleWindowsReorderAfterSendToFront();
  const std::int64_t windowCount =
      item.fullscreen && reorder ? preHotKeyCycleWindowsReorderAfterAction(item.number) : std::int64_t{-1};
  if (item.pid != model_.orvanPID.load() &&
      (!item.element || !platform::workspace().runningApplication(item.pid).has_value())) {
    platform::uiServices().beep();
    return false;
  }
  // A window that takes no focus is raised only, and counts as sent; one raised without its
  // application (gone since the check above) was not sent, and is refused as such.
  const Raise raise = raiseSelectedWindow(item, true);
  if (raise != Raise::SentToFront && raise != Raise::RaisedOnly) {
    qCInfo(lcDesktopWindows) << "the window" << item.number << "was not sent to the front";
    platform::uiServices().beep();
    return false;
  }
  if (clearMarksAfterRaise(item.number))
    if (DesktopWindowItem* i = itemWithNumber(item.number)) updateHotKeyCycleWindowsParameters(*i, true);
  scheduleItemRefresh(item.number, false);
  if (reorder)
    if (const DesktopWindowItem* i = itemWithNumber(item.number))
      hotKeyCycleWindowsReorderAfterAction(*i, !item.fullscreen, windowCount);
  return true;
}

// ---------------------------------------------------------------- window operations

bool DesktopWindowsController::resizeRepositionWindow(const WindowOperation::OperationSender& sender) {
  std::optional<platform::PlistDictionary> preset;
  if (const auto* request = std::get_if<WindowOperation::ResizeRepositionRequest*>(&sender)) {
    if (!*request || (*request)->type != 7) return false;
    preset = (*request)->presetDict;
  }
  return placeSelectedWindow(overlayOperationNumber(sender), preset);
}

bool DesktopWindowsController::resizeRepositionWindowForKey(const platform::Event& keyDown) {
  const bool shift = (keyDown.modifierFlags & platform::kModifierShift) != 0;
  return placeSelectedWindow(
      overlayOperationNumberForKey(keyDown.keyCode, shift, overlayKeyAssignments(prefs_).windowOperations), {});
}

bool DesktopWindowsController::placeSelectedWindow(std::uint64_t number,
                                                   const std::optional<platform::PlistDictionary>& preset) {
  // A number the overlay does not place is refused, so that its caller beeps.
  if (number == 0 || !overlayPlacesOperation(number) || !engine_) return false;
  if (!selection_ || *selection_ >= items_.size()) return false;
  const DesktopWindowItem item = items_[*selection_];
  if (!item.element || item.pid <= 0 || item.number == 0 || platform::rectIsEmpty(item.windowVisibleScreenRect))
    return false;
  const platform::Rect before = MyMethod::getWindowRefRect(item.element);
  if (fullScreenWindow(item.element) || platform::rectIsEmpty(before)) return false;
  if (item.child && !model_.isResizable(item.element, item.number)) return false;

  bool reorder =
      prefs_.FlagHotKeyCycleWindowsReorderAfterAction() && prefs_.FlagHotKeyCycleWindowsReorderAfterResizeReposition();
  std::int64_t windowCount = -1;
  if (onScreenNow(item.number)) {
    if (reorder) windowCount = preHotKeyCycleWindowsReorderAfterAction(item.number);
  } else {
    platform::accessibility().performAction(item.element, "AXRaise");
    keepOverlayKeys();
  }

  WindowOperation::NamedWindowTarget target;
  target.element = item.element;
  target.pid = item.pid;
  target.windowID = item.number;
  target.child = item.child;
  target.isSeparateSpaces = item.isSeparateSpaces;
  if (item.screenListArray) target.screens = engineScreens(*item.screenListArray);
  target.screenRect = item.windowScreenRect;
  target.visibleScreenRect = item.windowVisibleScreenRect;
  target.screenID = item.windowScreenID;
  const WindowOperation::NamedWindowPlacement placed = engine_->placeNamedWindow(target, number, preset);
  qCDebug(lcDesktopWindows) << "operation" << number << "on window" << item.number
                            << (placed.refused  ? "refused"
                                : placed.placed ? "placed"
                                                : "not placed");
  if (placed.refused) return false;

  const Raise raise = raiseSelectedWindow(item, prefs_.FlagHotKeyCycleWindowsSendToFrontAfterResizeReposition());
  const bool sentToFront = raise == Raise::SentToFront;
  if (placed.placed && !platform::rectIsEmpty(placed.after))
    if (DesktopWindowItem* i = itemWithNumber(item.number)) updateHotKeyCycleWindowsImageRect(*i, placed.after);
  const bool cleared = clearMarksAfterRaise(item.number);

  const bool otherDisplay = placed.placed && placed.movedDisplay && item.screenListArray;
  if (DesktopWindowItem* i = itemWithNumber(item.number)) {
    if (otherDisplay) {
      const ScreenList& list = *item.screenListArray;
      const auto it = std::find_if(list.begin(), list.end(), [&placed](const DesktopWindowsScreenRecord& s) {
        return s.screenID == placed.targetScreenID;
      });
      if (it != list.end()) {
        setItemDisplay(*i, static_cast<std::size_t>(it - list.begin()));
        afterDisplayChange(*i, reorder, windowCount);
      }
    }
    if (otherDisplay || cleared) updateHotKeyCycleWindowsParameters(*i, true);
  }
  scheduleItemRefresh(item.number, true);
  if (reorder)
    if (const DesktopWindowItem* i = itemWithNumber(item.number))
      hotKeyCycleWindowsReorderAfterAction(*i, sentToFront, windowCount);
  model_.cycleWindowsDate = platform::runtime().wallClock();
  return true;
}

void DesktopWindowsController::setItemDisplay(DesktopWindowItem& item, std::size_t place) {
  const DesktopWindowsScreenRecord& s = (*item.screenListArray)[place];
  item.windowScreenRect = MyMethod::convertRectFlipped(s.screenRect);
  item.windowVisibleScreenRect = MyMethod::convertRectFlipped(s.visibleScreenRect);
  item.windowScreenIndex = static_cast<std::uint32_t>(place + 1);
  item.windowScreenID = s.screenID;
  item.currentDisplay = s.screenID == item.hotKeyScreenID ? 1 : 0;
  if (showMask() & kShowDisplayNumber) updateHotKeyCycleWindowsDisplayNumber(item);
}

void DesktopWindowsController::afterDisplayChange(const DesktopWindowItem& item, bool& reorder,
                                                  std::int64_t& windowCount) {
  if (filters_.excludeWindowOnOtherDisplay) {
    if (item.windowScreenID != item.hotKeyScreenID) {
      // It leaves the overlay once the selection moves on.
      reorder = false;
      state_.hotKeyCycleWindowsMoveDisplayDelayWindowID = item.number;
    } else {
      if (reorder && state_.hotKeyCycleWindowsMoveDisplayDelayWindowID > 0) windowCount = -1;
      state_.hotKeyCycleWindowsMoveDisplayDelayWindowID = 0;
    }
  }
  if (orderMask() & kOrderByDisplayNumber) {
    if (reorderTimer_) reorderTimer_->invalidate();
    reorderTimer_.reset();
    reorder = false;
    resortSoon(0.1, 0);
  }
}

// ---------------------------------------------------------------- moves to another display

bool DesktopWindowsController::moveWindowBetweenDisplays(const WindowOperation::OperationSender& sender) {
  if (std::holds_alternative<WindowOperation::ResizeRepositionRequest*>(sender)) return false;
  return moveSelectedWindowToDisplay(overlayDisplayMoveCode(sender));
}

bool DesktopWindowsController::moveWindowBetweenDisplaysForKey(const platform::Event& keyDown) {
  const bool shift = (keyDown.modifierFlags & platform::kModifierShift) != 0;
  return moveSelectedWindowToDisplay(
      overlayDisplayMoveCodeForKey(keyDown.keyCode, shift, overlayKeyAssignments(prefs_).displayMoves));
}

bool DesktopWindowsController::moveSelectedWindowToDisplay(int code) {
  if (code == 0 || !engine_ || !selection_ || *selection_ >= items_.size()) return false;
  const DesktopWindowItem item = items_[*selection_];
  if (!item.element || !item.screenListArray || item.windowScreenIndex == 0 || item.number == 0 || item.child)
    return false;
  const platform::Rect w = MyMethod::getWindowRefRect(item.element);
  const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
  if (fullScreenWindow(item.element) || !app || platform::rectIsEmpty(w)) return false;

  const ScreenList& list = *item.screenListArray;
  std::vector<OverlayMoveDisplay> displays;
  for (const DesktopWindowsScreenRecord& s : list) displays.push_back({s.screenID, s.spaceType});
  const bool accessory = app->activationPolicy == platform::ActivationPolicy::Accessory;
  const std::optional<std::size_t> place =
      overlayDisplayMoveTarget(displays, item.windowScreenIndex, code, item.hotKeyScreenID, accessory);
  qCDebug(lcDesktopWindows) << "display move" << code << "of window" << item.number << "from display"
                            << item.windowScreenID << "to" << (place ? list[*place].screenID : -1);
  if (!place) return false;
  if (list[*place].screenID == item.windowScreenID) {
    // Already there: the own-display codes act in place, the others have nothing to do.
    if (code == 3 || code >= 1000) return true;
    if (code == 6) return placeSelectedWindow(10, {});
    if (code == 16) return placeSelectedWindow(25, {});
    return false;
  }

  bool reorder =
      prefs_.FlagHotKeyCycleWindowsReorderAfterAction() && prefs_.FlagHotKeyCycleWindowsReorderAfterMoveDisplay();
  std::int64_t windowCount = -1;
  if (onScreenNow(item.number)) {
    if (reorder) windowCount = preHotKeyCycleWindowsReorderAfterAction(item.number);
  } else {
    platform::accessibility().performAction(item.element, "AXRaise");
    keepOverlayKeys();
  }

  WindowOperation::OperationWindowRecord record;
  record.element = item.element;
  record.pid = item.pid;
  record.windowID = item.number;
  record.windowRect = w;
  record.windowScreenRect = item.windowScreenRect;
  record.windowVisibleScreenRect = item.windowVisibleScreenRect;
  record.windowScreenID = item.windowScreenID;
  record.isSeparateSpaces = item.isSeparateSpaces;
  record.screenListArray = engineScreens(list);
  const WindowOperation::NamedDisplayMove moved =
      engine_->moveWindowToDisplay(record, record.screenListArray[*place], overlayEngineDisplayMoveCode(code));
  // A window the application kept where it was has not changed display: the item stays as it is.
  if (moved.result == WindowOperation::NamedDisplayMove::Result::Refused) {
    qCInfo(lcDesktopWindows) << "the window" << item.number << "was not moved to display" << list[*place].screenID;
    return false;
  }

  const Raise raise = raiseSelectedWindow(item, prefs_.FlagHotKeyCycleWindowsSendToFrontAfterMove());
  const bool sentToFront = raise == Raise::SentToFront;
  if (!platform::rectIsEmpty(moved.after))
    if (DesktopWindowItem* i = itemWithNumber(item.number)) updateHotKeyCycleWindowsImageRect(*i, moved.after);
  clearMarksAfterRaise(item.number);
  if (DesktopWindowItem* i = itemWithNumber(item.number)) {
    // The display is the one the window was found on after the move.
    const std::optional<std::size_t> now =
        platform::rectIsEmpty(moved.after) ? place : displayHolding(list, moved.after);
    setItemDisplay(*i, now.value_or(*place));
    afterDisplayChange(*i, reorder, windowCount);
    updateHotKeyCycleWindowsParameters(*i, true);
  }
  scheduleItemRefresh(item.number, true);
  if (reorder)
    if (const DesktopWindowItem* i = itemWithNumber(item.number))
      hotKeyCycleWindowsReorderAfterAction(*i, sentToFront, windowCount);
  model_.cycleWindowsDate = platform::runtime().wallClock();
  return true;
}

// ---------------------------------------------------------------- refreshing one item

platform::Rect DesktopWindowsController::withAssociatedWindows(std::int32_t windowNumber, platform::Rect area) {
  platform::WindowServer& ws = platform::windowServer();
  const auto number = static_cast<platform::WindowNumber>(windowNumber);
  const std::vector<platform::WindowNumber> associated = ws.copyAssociatedWindows(number);
  if (associated.size() < 2) return area;
  for (const platform::WindowNumber other : associated) {
    if (other == number || other == 0) continue;
    double alpha = 0;
    platform::Rect bounds;
    if (ws.getWindowAlpha(other, alpha) != platform::CGError::Success || alpha <= 0) continue;
    if (ws.getWindowBounds(other, bounds) != platform::CGError::Success || platform::rectIsEmpty(bounds)) continue;
    area = platform::rectUnion(area, bounds);
  }
  return area;
}

platform::Rect DesktopWindowsController::withAttachedWindows(std::int32_t windowNumber, const platform::Rect& rect) {
  // Only a frame the window really stands at takes its sheets in: a rect the tweak set that the
  // window did not take is kept as it is.
  platform::Rect bounds;
  if (windowNumber <= 0 ||
      platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(windowNumber), bounds) !=
          platform::CGError::Success ||
      platform::rectIsEmpty(bounds) || !MyMethod::rectsNearlyEqual(bounds, rect, 1.0, 1.0))
    return rect;
  return withAssociatedWindows(windowNumber, rect);
}

void DesktopWindowsController::scheduleItemRefresh(std::int32_t windowNumber, bool rectFlag, double delay) {
  const std::uint64_t generation = ++generations().itemRefresh;
  std::weak_ptr<int> alive = alive_;
  auto refresh = [this, alive, generation, windowNumber, rectFlag] {
    if (alive.expired() || generation != generations().itemRefresh || !model_.runningHotKeyCycleWindows.load() ||
        !itemWithNumber(windowNumber))
      return;
    updateHotKeyCycleWindowsImage(windowNumber, rectFlag);
  };
  platform::runtime().after(delay, refresh);
  if (model_.WindowManagerGloballyEnabled() && delay < 1.0) platform::runtime().after(1.0, refresh);
}

void DesktopWindowsController::updateHotKeyCycleWindowsImage(std::int32_t windowNumber, bool rectFlag) {
  const DesktopWindowItem* item = itemWithNumber(windowNumber);
  if (!item) return;
  // Where no compositing manager keeps whole window images, a window is read from the screen, and
  // our open panels cover it there: a picture taken now would show them (or nothing, black) in
  // place of the window. The cell keeps the picture of the opening, fitted to the new frame.
  if (!platform::windowServer().windowImagesKeptWhole()) {
    qCDebug(lcDesktopWindows) << "picture of window" << windowNumber << "kept: covered by the overlay";
    return;
  }
  // Captured, scaled and its title read off the main thread, as the opening's captures are; applied
  // here while the same opening still shows the item.
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  const bool child = item->child, readTitle = (showMask() & kShowTitle) && item->title;
  const platform::Size nominal = item->hotKeyNominalSize, imageSize = item->hotKeyImageSize;
  const std::vector<platform::Rect> displays = openingDisplayRects_;
  const std::uint64_t opening = generations().open;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().global(platform::QoS::UserInteractive, [=, this] {
    platform::WindowServer& server = platform::windowServer();
    const auto number = static_cast<platform::WindowNumber>(windowNumber);
    WindowCapture capture = stageManager
                                ? desktopWindowsWindowImageInStageManager(server, number, child, nominal, displays)
                                : desktopWindowsWindowImage(server, number, child, nominal, displays);
    const bool substitute = capture.thumbnailFlag || capture.thumbnail.isNull();
    // Scaled here, so that the main thread only takes the thumbnail over.
    if (!substitute && !platform::rectIsEmpty(capture.rect))
      capture.thumbnail = scaledThumbnail(capture.thumbnail, thumbnailSizeFor(capture.rect.size, imageSize));
    std::string title;
    platform::PlistValue value;
    if (readTitle && server.copyWindowProperty(number, "kCGSWindowTitle", value) == platform::CGError::Success)
      title = value.toString();
    platform::runtime().async([=, this, capture = std::move(capture)] {
      if (alive.expired() || opening != generations().open || !model_.runningHotKeyCycleWindows.load()) return;
      applyHotKeyCycleWindowsImage(windowNumber, rectFlag, capture, title);
    });
  });
}

void DesktopWindowsController::applyHotKeyCycleWindowsImage(std::int32_t windowNumber, bool rectFlag,
                                                            const WindowCapture& capture, const std::string& title) {
  DesktopWindowItem* item = itemWithNumber(windowNumber);
  if (!item) return;
  if (rectFlag && !platform::rectIsEmpty(capture.rect) &&
      !MyMethod::rectsNearlyEqual(capture.rect, item->rect, 1.0, 1.0)) {
    // The window has not reached its new frame yet: look again a little later.
    scheduleItemRefresh(windowNumber, false);
    return;
  }
  if (platform::rectIsEmpty(capture.rect)) return;
  const bool substitute = capture.thumbnailFlag || capture.thumbnail.isNull();
  applyCapture(*item, capture, false);
  item->rect = capture.rect;
  item->noImage = substitute;
  item->date = platform::runtime().wallClock();
  if (!title.empty() && item->title && title != *item->title) {
    item->title = title;
    if (DWCollectionViewItemView* cell = cellOf(*item)) cell->updateTitleTextFieldString();
  }
  if (DWCollectionViewItemView* cell = cellOf(*item)) cell->updateImage(cell->isVisible());
  if (preview_->isVisible() && preview_->view()->windowNumber == windowNumber &&
      !preview_->fadeOutAnimation()->isAnimating() && !item->preview.isNull()) {
    preview_->view()->setWindowSize(item->rect.size);
    preview_->view()->updatePreviewImage(item->preview, false, substitute);
  }
}

void DesktopWindowsController::updateHotKeyCycleWindowsImageRect(DesktopWindowItem& item, const platform::Rect& rect) {
  item.rect = rect;
  if (item.hotKeyImageSize.width > 0 && item.hotKeyImageSize.height > 0)
    item.size = thumbnailSizeFor(rect.size, item.hotKeyImageSize);
  item.date = platform::runtime().wallClock();
  if (DWCollectionViewItemView* cell = cellOf(item)) cell->updateImageRect(false);
}

void DesktopWindowsController::updateHotKeyCycleWindowsDisplayNumber(DesktopWindowItem& item) {
  if (item.windowScreenIndex == 0) return;
  const std::string number = std::to_string(item.windowScreenIndex);
  auto arrow = [this, &item](std::int32_t grid) {
    const auto& table = state_.hotKeyCycleWindowsDisplayPositionDict;
    if (!table) return std::string();
    const auto row = table->find(grid);
    if (row == table->end()) return std::string();
    const auto cell = row->second.find(item.windowScreenID);
    return cell == row->second.end() ? std::string() : cell->second;
  };
  item.displayNumberString = arrow(item.hotKeyScreenID) + number;
  for (auto& [grid, text] : item.displayNumberStrings) text = arrow(grid) + number;
  if (DWCollectionViewItemView* cell = cellOf(item)) cell->updateDisplayNumberTextFieldString();
}

void DesktopWindowsController::updateHotKeyCycleWindowsParameters(DesktopWindowItem& item, bool animate) {
  if (DWCollectionViewItemView* cell = cellOf(item)) cell->updateParameters(animate);
}

// ---------------------------------------------------------------- the reorder after an action

std::int64_t DesktopWindowsController::preHotKeyCycleWindowsReorderAfterAction(std::int32_t windowNumber) const {
  const auto onScreen = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  return reorderWindowIndex(reorderConsideredWindows(onScreen, MyMethod::systemVersion()), windowNumber);
}

void DesktopWindowsController::hotKeyCycleWindowsReorderAfterAction(const DesktopWindowItem& item, bool sendToFront,
                                                                    std::int64_t windowCount) {
  if (reorderTimer_) reorderTimer_->invalidate();
  reorderTimer_.reset();
  ReorderWatch watch{item.number, item.pid, item.layer, sendToFront, windowCount};
  reorderWindow_ = item.number;
  const std::uint64_t generation = ++generations().reorder;
  if (sendToFront) resortSoon(0.1, item.number);
  scheduleReorderTick(watch, generation, 0, sendToFront ? 0.2 : 0.1);
}

void DesktopWindowsController::scheduleReorderTick(ReorderWatch watch, std::uint64_t generation, int count,
                                                   double delay) {
  std::weak_ptr<int> alive = alive_;
  reorderTimer_ = platform::runtime().scheduleTimer(
      {delay, false, 0.02, platform::RunLoopMode::Common}, [this, alive, watch, generation, count](platform::Timer&) {
        if (alive.expired() || generation != generations().reorder) return;
        reorderTimer_.reset();
        if (!model_.runningHotKeyCycleWindows.load()) return;
        const auto onScreen = platform::windowServer().windowListCopyWindowInfo(
            platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
        const auto considered = reorderConsideredWindows(onScreen, MyMethod::systemVersion());
        auto associated = [](std::int32_t number) {
          std::vector<std::int32_t> out;
          for (platform::WindowNumber n :
               platform::windowServer().copyAssociatedWindows(static_cast<platform::WindowNumber>(number)))
            out.push_back(static_cast<std::int32_t>(n));
          return out;
        };
        std::int32_t layer = watch.windowLayer;
        if (reorderTickResorts(considered, watch, associated, &layer)) {
          resortSoon(0.1, 0);
          return;
        }
        // At most ten ticks, about two seconds; later ticks look on the layer this one found it.
        ReorderWatch next = watch;
        next.windowLayer = layer;
        if (count < 9) scheduleReorderTick(next, generation, count + 1, 0.2);
      });
}

void DesktopWindowsController::resortSoon(double delay, std::int32_t frontWindowNumber) {
  const std::uint64_t generation = ++resortGeneration_;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(delay, [this, alive, generation, frontWindowNumber] {
    if (alive.expired() || generation != resortGeneration_) return;
    reorderHotKeyCycleWindows(frontWindowNumber);
  });
}

}  // namespace desktop_windows

namespace desktop_windows {

// ---------------------------------------------------------------- minimise and close

namespace {

// Reads "AXMinimized" up to ten times, running the run loop 0.01 s between reads, until it is
// `target`.
bool minimizedReadsBack(const platform::AXElement& element, bool target) {
  platform::Accessibility& ax = platform::accessibility();
  for (int read = 0; read < 10; ++read) {
    if (read > 0) platform::runtime().runFor(0.01);
    platform::AXValue v;
    if (ax.copyAttributeValue(element, "AXMinimized", v) == platform::AXError::Success && v.boolean() == target)
      return true;
  }
  return false;
}

}  // namespace

void DesktopWindowsController::stepAsideForActiveApplication(std::int32_t pid) {
  // The application keeps its key window while Zentile's panel has the focus otherwise.
  if (const auto active = model_.activeApp.get(); active && active->pid == pid) {
    platform::workspace().activate(model_.orvanPID.load(), false);
    platform::runtime().runFor(0.02);
  }
}

bool DesktopWindowsController::hotKeyCycleWindowsMinimizeWindow() {
  if (!selection_ || *selection_ >= items_.size()) return false;
  const DesktopWindowItem item = items_[*selection_];
  if (item.fullscreen || item.pid == model_.orvanPID.load() || !item.element) return false;
  model_.cycleWindowsDate = platform::runtime().wallClock();
  const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
  if (!app || app->hidden) return false;
  platform::Accessibility& ax = platform::accessibility();
  platform::AXValue button, enabled;
  if (ax.copyAttributeValue(item.element, "AXMinimizeButton", button) != platform::AXError::Success ||
      !button.element())
    return false;
  if (ax.copyAttributeValue(*button.element(), "AXEnabled", enabled) != platform::AXError::Success ||
      enabled.boolean() != true)
    return false;
  bool target = !item.minimized;
  if (model_.WindowManagerGloballyEnabled() && !item.minimized) {
    // Under Stage Manager the minimise button sends the window to the strip, where a window
    // already off stage cannot go; the window itself never reads as minimised.
    if (MyMethod::windowManagerWindowIsSideStage(item.number)) return false;
    if (ax.performAction(*button.element(), "AXPress") != platform::AXError::Success) return false;
    keepOverlayKeys();
    target = false;
  } else {
    stepAsideForActiveApplication(item.pid);
    bool confirmed =
        ax.setAttributeValue(item.element, "AXMinimized", platform::AXValue(target)) == platform::AXError::Success &&
        minimizedReadsBack(item.element, target);
    if (!confirmed) {
      // The minimise button, for windows that refuse the attribute.
      if (ax.performAction(*button.element(), "AXPress") != platform::AXError::Success) return false;
      confirmed = minimizedReadsBack(item.element, target);
    }
    keepOverlayKeys();
    if (!confirmed) {
      qCInfo(lcDesktopWindows) << "the window" << item.number << "did not" << (target ? "minimise" : "come back");
      return false;
    }
  }
  DesktopWindowItem* now = itemWithNumber(item.number);
  if (!now) return true;
  now->minimized = target;
  const bool excluded = filters_.excludeMinimizedOrHiddenWindow;
  if (target) {
    if (const auto active = model_.activeApp.get();
        active && active->pid == item.pid && item.pid != model_.finderPID.load())
      state_.hotKeyCycleWindowsMinimizeCloseFlag = true;
    // It stays, shown as minimised, until the selection leaves it.
    if (excluded) state_.hotKeyCycleWindowsMinimizeDelayWindowID = item.number;
  } else if (excluded) {
    state_.hotKeyCycleWindowsMinimizeDelayWindowID = 0;
  }
  updateHotKeyCycleWindowsParameters(*now, true);
  scheduleItemRefresh(item.number, false);
  if (prefs_.FlagHotKeyCycleWindowsReorderAfterAction()) {
    if (target && prefs_.FlagHotKeyCycleWindowsReorderAfterMinimize()) {
      if (reorderTimer_) reorderTimer_->invalidate();
      reorderTimer_.reset();
      resortSoon(0.2, 0);
    } else if (!target && prefs_.FlagHotKeyCycleWindowsReorderAfterDeminimize()) {
      hotKeyCycleWindowsReorderAfterAction(*now, false, -1);
    }
  }
  return true;
}

bool DesktopWindowsController::hotKeyCycleWindowsCloseWindow(bool fromButton) {
  if (!selection_ || *selection_ >= items_.size()) return false;
  const DesktopWindowItem item = items_[*selection_];
  auto failed = [this, &item] {
    scheduleItemRefresh(item.number, false, 0.1);
    return false;
  };
  if (item.fullscreen || item.pid == model_.orvanPID.load() || !item.element) return failed();
  model_.cycleWindowsDate = platform::runtime().wallClock();
  platform::Accessibility& ax = platform::accessibility();
  platform::AXValue button, value;
  if (ax.copyAttributeValue(item.element, "AXCloseButton", button) != platform::AXError::Success || !button.element())
    return failed();
  const platform::AXElement close = *button.element();
  if (ax.copyAttributeValue(close, "AXEnabled", value) != platform::AXError::Success || value.boolean() != true)
    return failed();
  // A window with unsaved changes, or one that cannot say, is not closed from here.
  if (ax.copyAttributeValue(close, "AXEdited", value) != platform::AXError::Success || value.boolean() != false)
    return failed();
  stepAsideForActiveApplication(item.pid);
  const platform::AXError pressed = ax.performAction(close, "AXPress");
  keepOverlayKeys();
  platform::AXValue role;
  if (pressed != platform::AXError::Success &&
      ax.copyAttributeValue(item.element, "AXRole", role) == platform::AXError::Success) {
    qCInfo(lcDesktopWindows) << "the window" << item.number << "did not close";
    return failed();
  }
  if (ax.copyAttributeValue(item.element, "AXRole", role) == platform::AXError::Success) {
    // Still answering: gone once the window server no longer lists it a moment later.
    if (item.number <= 0) return failed();
    platform::runtime().sleep(0.2);
    if (!platform::windowServer()
             .windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                       static_cast<platform::WindowNumber>(item.number))
             .empty()) {
      qCInfo(lcDesktopWindows) << "the window" << item.number << "is still open after its close was pressed";
      return failed();
    }
  }
  if (const auto active = model_.activeApp.get();
      active && active->pid == item.pid && item.pid != model_.finderPID.load())
    state_.hotKeyCycleWindowsMinimizeCloseFlag = true;
  dropClosedWindow(item.number, fromButton ? -1.0 : 0.5);
  if (items_.empty() || !fromButton) return true;
  // The grid stays as it is while the pointer is in it, so that the next cell, now under the
  // pointer, can be closed by a click at the same place; for a quarter second a click there goes to
  // its close button even before the pointer moves.
  state_.hotKeyCycleWindowsCloseButtonFlag = true;
  state_.hotKeyCycleWindowsCloseButtonMouseFlag = true;
  const std::uint64_t generation = ++generations().closeWindow;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.25, [this, alive, generation] {
    if (!alive.expired() && generation == generations().closeWindow)
      state_.hotKeyCycleWindowsCloseButtonMouseFlag = false;
  });
  for (DWCollectionView* grid : panels_.grids()) {
    if (!grid->mouseInFlag()) continue;
    if (const std::optional<DWIndexPath> path = grid->selectionIndexPath(); path && grid->itemView(*path))
      grid->setMouseInIndexPath(path);
    break;
  }
  return true;
}

// ---------------------------------------------------------------- the cells' close buttons

DWCollectionViewItemView* DesktopWindowsController::closeButtonAt(DWCollectionView& grid, QPointF location) const {
  const std::optional<std::size_t> index = cellAt(grid, location);
  if (!index || !items_[*index].indexPath) return nullptr;
  DWCollectionViewItemView* cell = grid.itemView(*items_[*index].indexPath);
  if (!cell || !cell->closeButtonFrame().contains(location - QPointF(cell->geometry().topLeft()))) return nullptr;
  // Right after a close-button close the button counts even before the pointer moved onto it.
  const bool justClosed = state_.hotKeyCycleWindowsCloseButtonMouseFlag && cell->selected() && !cell->magnifyFlag();
  return cell->closeButtonShown() || justClosed ? cell : nullptr;
}

bool DesktopWindowsController::closeButtonMouseDown(DWCollectionView& grid, QPointF location) {
  closeButtonPressed_ = closeButtonAt(grid, location);
  if (!closeButtonPressed_) return false;
  closeButtonPressed_->setCloseButtonPressed(true);
  return true;
}

bool DesktopWindowsController::closeButtonMouseUp(DWCollectionView& grid, QPointF location) {
  if (!closeButtonPressed_) return false;
  DWCollectionViewItemView* cell = closeButtonPressed_;
  closeButtonPressed_.clear();
  cell->setCloseButtonPressed(false);
  // A button acts when released over itself.
  if (closeButtonAt(grid, location) != cell) return true;
  if (!hotKeyCycleWindowsCloseWindow(true)) platform::uiServices().beep();
  return true;
}

}  // namespace desktop_windows

namespace desktop_windows {

// ---------------------------------------------------------------- the move-pointer hot key

platform::Rect DesktopWindowsController::hotKeyCycleWindowsMoveMouseCursor() {
  const auto frontApp = platform::workspace().frontmostApplication();
  const int front = frontApp ? frontApp->pid : 0;
  if (!selection_ || *selection_ >= items_.size()) return {};
  const DesktopWindowItem item = items_[*selection_];
  const bool ownWindow = item.pid == model_.orvanPID.load();
  const int picked = executeHotKeyCycleWindows(true, false);
  if (picked < 1) {
    // A window that vanished under the raise ends the overlay; a missing application leaves it open.
    if (!model_.runningHotKeyCycleWindows.load()) closeAfterKey(0);
    return {};
  }
  if (ownWindow && prefs_.FlagHotKeyCycleWindowsTrackpadGesture()) state_.hotKeyCycleWindowsSendToFrontFlag = true;

  platform::Rect result;
  if (item.number >= 1) {
    platform::WindowServer& ws = platform::windowServer();
    platform::Rect bounds;
    const auto number = static_cast<platform::WindowNumber>(item.number);
    if (!platform::rectIsEmpty(item.windowScreenRect) &&
        ws.getWindowBounds(number, bounds) == platform::CGError::Success && !platform::rectIsEmpty(bounds)) {
      // The window's sheets and drawers count with it; a child window counts alone.
      const platform::Rect area = item.child ? bounds : withAssociatedWindows(item.number, bounds);
      if (!platform::rectIsEmpty(area)) result = platform::rectIntersection(area, item.windowScreenRect);
      if (platform::rectIsNull(result)) result = {};
    }
  }
  closeAfterKey(picked);
  if (state_.hotKeyCycleWindowsSendToFrontFlag) {
    state_.hotKeyCycleWindowsSendToFrontFlag = false;
    if (picked == front && shell_) shell_->desktopWindows.desktopWindowsControllerMethod(1);
  }
  return result;
}

std::optional<platform::Point> DesktopWindowsController::hotKeyCycleWindowsCenterPoint() const {
  DWCollectionView* grid = panels_.collectionView();
  if (!grid) return std::nullopt;
  const QRect visible = grid->visibleRegion().boundingRect();
  const QPoint centre(ui::toPixelFloor(static_cast<float>(visible.x() + visible.width() * 0.5)),
                      ui::toPixelFloor(static_cast<float>(visible.y() + visible.height() * 0.5)));
  // Widget positions on screen are already top-left global coordinates.
  const QPoint global = grid->mapToGlobal(centre);
  return platform::Point{double(global.x()), double(global.y())};
}

}  // namespace desktop_windows
