// list_trackpad_monitor.cpp: the open list's trackpad monitor, for lists opened from the menu, the
// controller, a kept hot key, a double press or the second hot corner while its setting is on:
// gestures in the list's panels are the list's (a pinch opens or takes back the enlarged preview, a
// rotation moves the selected window a space, a swipe down closes it, a swipe sideways switches a
// filter); elsewhere they pass. A platform that reports no gestures never calls it.
#include "core/model/model.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "settings/preferences_controller.h"

namespace window_list {

namespace {

using platform::eventMaskBit;
using platform::EventType;

constexpr platform::EventMask kTrackpadGestureMask =
    eventMaskBit(EventType::Rotate) | eventMaskBit(EventType::Magnify) | eventMaskBit(EventType::Swipe);

bool trackpadOpener(std::int32_t code) {
  return code == kSenderController || code == kSenderMenu || code == kSenderHotKeyKeep || code == kSenderDoublePress ||
         code == kSenderHotCorner2;
}

}  // namespace

void WindowListController::updateTrackpadMonitor() {
  // Lists that end on the modifiers' release or with the pointer leaving a corner take no gestures.
  if (!trackpadOpener(model_.wlSenderName.load())) return;
  if (!prefs_.FlagWindowListLocalTrackpadGesture()) {
    if (trackpadMonitor_) platform::events().removeMonitor(trackpadMonitor_);
    trackpadMonitor_ = 0;
    return;
  }
  if (trackpadMonitor_) return;
  trackpad_.opened();
  std::weak_ptr<int> alive = alive_;
  trackpadMonitor_ = platform::events().addLocalMonitor(
      kTrackpadGestureMask, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired()) return e;
        return localTrackpadGesture(e);
      });
}

std::optional<platform::Event> WindowListController::localTrackpadGesture(const platform::Event& e) {
  if (model_.runningMouseMove.load()) return std::nullopt;
  if (!model_.runningOpenWindowList.load()) return e;
  // The list's context menu holds the pointer: its gestures go nowhere.
  if (model_.runningShowPopupContextMenu.load()) return std::nullopt;
  const std::uint32_t panel = panels_->listPanelNumber();
  bool ours = panel != 0 && e.windowNumber == panel;
  for (const FadingPanel* background : panels_->backgroundPanels())
    ours = ours || (background->isVisible() && background->windowNumber() == e.windowNumber);
  ours = ours || panels_->previewBackgroundPanel(e.windowNumber);
  if (const FadingPanel* expandOff = panels_->expandOffPanel(); expandOff && expandOff->isVisible())
    ours = ours || expandOff->windowNumber() == e.windowNumber;
  if (!ours) return e;
  windowListTrackpadGesture(e);
  return std::nullopt;
}

void WindowListController::windowListTrackpadGesture(const platform::Event& e) {
  if (e.type == EventType::Magnify || e.type == EventType::Rotate) {
    const bool pinch = e.type == EventType::Magnify;
    ListTrackpadOutcome out;
    if (pinch) {
      ListPinchFacts f;
      f.enabled = prefs_.FlagWindowListLocalTrackpadGestureZoomInOut();
      f.expandEnabled = panels_->expandButtonEnabled();
      f.previewVisible = panels_->previewShown();
      out = listPinch(trackpad_, e.magnification, f);
    } else {
      out = listRotate(trackpad_, e.rotation, prefs_.FlagWindowListLocalTrackpadGestureRotate());
    }
    if (out.accepted) {
      // The burst is forgotten a second after its last event.
      std::weak_ptr<int> alive = alive_;
      const std::uint64_t generation = out.generation;
      platform::runtime().after(1.0, [this, alive, pinch, generation] {
        if (!alive.expired()) listTrackpadReset(trackpad_, pinch, generation);
      });
    }
    switch (out.step) {
      case ListTrackpadStep::None: break;
      case ListTrackpadStep::ExpandPreview:
      case ListTrackpadStep::CollapsePreview: panels_->expandWindowImage(false); break;
      case ListTrackpadStep::MoveLeftSpace: windowListMoveToLeftRightSpace(false, false, false); break;
      case ListTrackpadStep::MoveRightSpace: windowListMoveToLeftRightSpace(true, false, false); break;
    }
    return;
  }
  if (e.type != EventType::Swipe) return;
  // Up and down swipes come with no sideways part: up expands the preview, down takes it back or
  // closes the list.
  if (e.deltaX == 0 && e.deltaY > 0) {
    if (prefs_.FlagWindowListLocalTrackpadGestureSwipeUp() && panels_->expandButtonEnabled())
      panels_->expandWindowImage(false);
  } else if (e.deltaX == 0 && e.deltaY < 0) {
    if (!prefs_.FlagWindowListLocalTrackpadGestureSwipeDown()) return;
    if (panels_->previewShown()) panels_->expandWindowImage(false);
    else if (const core::OwnWindow* panel = panels_->listPanel(); panel && panel->isVisible()) closeWindowList();
  } else if (e.deltaX > 0) {
    if (prefs_.FlagWindowListLocalTrackpadGestureSwipeLeft()) panels_->toggleFilterSegment(false);
  } else if (e.deltaX < 0) {
    if (prefs_.FlagWindowListLocalTrackpadGestureSwipeRight()) panels_->toggleFilterSegment(true);
  }
}

}  // namespace window_list
