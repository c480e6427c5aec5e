// list_event_monitors.cpp: the open list's event monitors: the modifiers' release switches to the
// selection (hot-key lists), a click outside closes the list, keys go to the list's handler.
#include <QApplication>

#include "app/controllers/hot_corner.h"
#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "features/window_list/gathering/sender_code.h"
#include "features/window_list/window_list_controller.h"
#include "features/window_list/window_list_log.h"
#include "platform/events.h"
#include "platform/platform.h"

namespace window_list {

namespace {

using platform::eventMaskBit;
using platform::EventType;

constexpr platform::ModifierFlags kListModifiers = 0x1E0000;  // Shift, Control, Option, Command
constexpr platform::EventMask kClickAndModifierMask = eventMaskBit(EventType::LeftMouseDown) |
                                                      eventMaskBit(EventType::RightMouseDown) |
                                                      eventMaskBit(EventType::FlagsChanged);
constexpr platform::EventMask kKeyMask = eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::KeyUp);

}  // namespace

bool WindowListController::modifiersUp() const {
  // The keyboard's state now, not the event's: a release of one of two held modifiers is no release.
  return (platform::events().currentModifierFlags() & kListModifiers) == 0;
}

void WindowListController::subOpenWindowList2() {
  auto& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  // Each opening scrolls afresh.
  if (!globalMonitor_) scroll_.reset();
  if (!globalMonitor_)
    globalMonitor_ = events.addGlobalMonitor(kClickAndModifierMask, [this, alive](const platform::Event& e) {
      if (!alive.expired()) globalEvent(e);
    });
  if (!localMonitor_)
    localMonitor_ = events.addLocalMonitor(kClickAndModifierMask,
                                           [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                             if (alive.expired()) return e;
                                             return localClickOrModifier(e);
                                           });
  if (!keyMonitor_)
    keyMonitor_ =
        events.addLocalMonitor(kKeyMask, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
          if (alive.expired()) return e;
          return localKey(e);
        });
  if (!scrollMonitor_)
    scrollMonitor_ = events.addLocalMonitor(eventMaskBit(EventType::ScrollWheel),
                                            [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
                                              if (alive.expired()) return e;
                                              return localScroll(e);
                                            });
  updateTrackpadMonitor();
}

void WindowListController::removeMonitors() {
  for (int* token : {&globalMonitor_, &localMonitor_, &keyMonitor_, &scrollMonitor_, &trackpadMonitor_}) {
    if (*token) platform::events().removeMonitor(*token);
    *token = 0;
  }
}

void WindowListController::globalEvent(const platform::Event& e) {
  if (!model_.runningOpenWindowList.load()) {
    if (e.type != EventType::FlagsChanged) closeListPanel();
    return;
  }
  if (e.type == EventType::FlagsChanged) {
    if (model_.wlSenderName.load() == kSenderHotKey && !model_.runningShowPopupContextMenu.load() && modifiersUp())
      executeWindowList();
    return;
  }
  // A click into one of our own windows is the list's own business.
  if (e.ownWindow) return;
  // A click on the corner that opened the list is the corner's, which takes the list's selection:
  // the corner holds no window of ours, so its clicks come here as clicks elsewhere.
  if (model_.wlSenderName.load() == kSenderHotCorner && shell_) {
    const core::OwnWindow* area = corner_ ? corner_->hotCornerBackgroundPanel() : nullptr;
    if (area && area->isVisible()) {
      const platform::Rect f = area->frame();
      const platform::Point p = e.screenLocation;
      if (p.x >= f.origin.x && p.x <= f.origin.x + f.size.width && p.y >= f.origin.y &&
          p.y <= f.origin.y + f.size.height)
        return;
    }
  }
  closeListPanel();
  if (e.type == EventType::LeftMouseDown && shell_) shell_->windowList.windowListControllerMethod(1);
}

std::optional<platform::Event> WindowListController::localClickOrModifier(const platform::Event& e) {
  if (model_.runningMouseMove.load() && e.type != EventType::FlagsChanged) return std::nullopt;
  if (!model_.runningOpenWindowList.load()) {
    if (e.type != EventType::FlagsChanged) closeListPanel();
    return e;
  }
  if (model_.runningShowPopupContextMenu.load()) {
    // The open menu is one of our windows and takes its own clicks and keys; other clicks wait until it closes.
    if (e.type == EventType::FlagsChanged || e.ownWindow || QApplication::activePopupWidget()) return e;
    return std::nullopt;
  }
  if (e.type == EventType::FlagsChanged && model_.wlSenderName.load() == kSenderHotKey && modifiersUp())
    executeWindowList();
  if (e.type == EventType::LeftMouseDown) {
    // A click below the window's picture takes a fresh one; the event goes on.
    const WindowListPanels::PanelPart part = panels_->panelPartAt(e);
    if (part == WindowListPanels::PanelPart::BelowImage || part == WindowListPanels::PanelPart::ControlsArea)
      panels_->refreshSelectedPicture(part == WindowListPanels::PanelPart::ControlsArea);
  }
  return e;
}

namespace {
ListScrollEvent listScrollEventOf(const platform::Event& e) {
  ListScrollEvent s;
  s.deltaY = e.scrollingDeltaY;
  s.deltaX = e.scrollingDeltaX;
  s.precise = e.hasPreciseScrollingDeltas;
  s.momentum = e.momentumPhase == platform::kEventPhaseNone    ? ListScrollEvent::Momentum::None
               : e.momentumPhase == platform::kEventPhaseBegan ? ListScrollEvent::Momentum::Began
                                                               : ListScrollEvent::Momentum::Other;
  s.timestamp = e.timestamp;
  return s;
}
}  // namespace

bool WindowListController::windowListScrollWheelFromHotCorner(const platform::Event& e, bool category) {
  if (!model_.runningOpenWindowList.load()) return false;
  return windowListScrollWheel(listScrollEventOf(e), category);
}

std::optional<platform::Event> WindowListController::localScroll(const platform::Event& e) {
  if (model_.runningMouseMove.load()) return std::nullopt;
  if (!model_.runningOpenWindowList.load() || model_.runningShowPopupContextMenu.load()) return e;
  // The rows, the window's picture and the slider take their own wheel; the rest of the panel
  // steps the list.
  using Part = WindowListPanels::PanelPart;
  const Part part = panels_->panelPartAt(e);
  if (part == Part::Outside || part == Part::Rows || part == Part::WindowImage || part == Part::Slider) return e;
  windowListScrollWheel(listScrollEventOf(e), false);
  return std::nullopt;
}

std::optional<platform::Event> WindowListController::localKey(const platform::Event& e) {
  // An open menu of the list has the keyboard.
  if (model_.runningShowPopupContextMenu.load()) return e;
  // Keys of the list panel only; while the list holds the whole keyboard every key is its.
  const std::uint32_t panel = panels_->listPanelNumber();
  const bool toList = keyboardGrabbed_ || (panel != 0 && e.windowNumber == panel) || e.windowNumber == 0;
  if (!model_.runningOpenWindowList.load() || !toList) return e;
  // The preview key's release takes back a preview it holds; the event goes on.
  if (e.type == EventType::KeyUp && previewKeyCode_ && e.keyCode == *previewKeyCode_) panels_->previewKeyUp();
  // A menu of the list takes the keys while it is open.
  if (QApplication::activePopupWidget()) return e;
  if (e.type == EventType::KeyDown && (windowListKeyDown(e) || panels_->keyDown(e))) {
    if (auto& presses = model_.modifierFlagDoublePressArray()) presses->clear();
    return std::nullopt;
  }
  return e;
}

}  // namespace window_list
