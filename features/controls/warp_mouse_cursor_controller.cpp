#include "features/controls/warp_mouse_cursor_controller.h"

#include <algorithm>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/controls/controls_log.h"
#include "features/controls/warp/warp_control_panel.h"
#include "features/controls/warp/warp_display_panels.h"
#include "features/controls/warp/warp_effect_panel.h"
#include "features/controls/warp/warp_geometry.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"

namespace features {

using platform::Event;
using platform::EventType;
using platform::Rect;

WarpMouseCursorController::WarpMouseCursorController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model),
      preferences_(preferences),
      hotKeys_(preferences),
      displayPanels_(std::make_unique<controls::WarpDisplayPanels>()) {
  // The catalogue's row of "warpMouseCursor".
  hotKeys_.addOwnRows("warpMouseCursor", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { showWarpMouseCursorView(&e); };
  });
}

WarpMouseCursorController::~WarpMouseCursorController() {
  removeWarpMouseCursorEventMonitor();
  effect_.reset();
  displayPanels_->close();
  if (panel_) panel_->onClose = nullptr;
}

void WarpMouseCursorController::awakeFromOrvan() {
  panel_ = std::make_unique<controls::WarpControlPanel>();
  panel_->onClose = [this] { windowWillClose(); };
  // The key panel makes way for the control, unless a context menu keeps it.
  panel_->onBecomeKey = [this] {
    if (!model_.orvanLaunched.load()) return;
    core::KeyPanel* key = model_.orvanKeyPanel();
    if (key && key->isVisible() && !model_.runningShowPopupContextMenu.load()) key->close();
  };
  ownPanel_ = std::make_unique<controls::WarpOwnPanel>(*panel_);
  hotKeys_.registerAllInitial();
}

std::optional<platform::PlistDictionary> WarpMouseCursorController::updateHotKeyRegister(
    const std::string& command, const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

core::OwnWindow* WarpMouseCursorController::warpMouseCursorPanel() const { return ownPanel_.get(); }

std::optional<std::vector<MyMethod::SortDescriptor>> WarpMouseCursorController::multiDisplayOrderSortDescArray() const {
  return MyMethod::multiDisplayOrderSortDescArray(preferences_.TagMultiDisplayOrder());
}

std::vector<Rect> WarpMouseCursorController::screenRects() const {
  std::vector<Rect> out;
  for (const WarpScreenEntry& e : warpScreenArray_) out.push_back(e.screenRect);
  return out;
}

void WarpMouseCursorController::postPointer(platform::Point at) {
  platform::Events& events = platform::events();
  const bool leftAlone = events.pressedMouseButtons() == 1u;
  if (warpLeftMouseDraggedFlag_ && leftAlone) {
    events.post(Event::mouse(EventType::LeftMouseDragged, at, platform::kMouseButtonLeft));
  } else {
    warpLeftMouseDraggedFlag_ = false;
    events.post(Event::mouse(EventType::MouseMoved, at, platform::kMouseButtonLeft));
  }
}

void WarpMouseCursorController::showWarpMouseCursorView(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) return;
  if (shell_ && !shell_->arbitration.beforeActing(hotKey, kWarpAsker)) return;
  if (!panel_) return;
  if (panel_->isVisible()) {
    closeControl();
    return;
  }
  closeEffect();
  if (model_.runningMouseMove.load()) {
    // A pointer glide runs: it stops at its next step.
    model_.semaphore_mouseMove().wait();
    ++model_.mouseMoveCount;
    model_.semaphore_mouseMove().signal();
    model_.runningMouseMove = false;
  }
  platform::Events& events = platform::events();
  const platform::Point pointer = events.pointerLocation();
  std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  std::optional<Rect> chosen;
  for (const platform::ScreenInfo& s : screens) {
    const Rect flipped = MyMethod::convertRectFlipped(s.frame);
    if (!chosen && MyMethod::pointInRectInclusive(flipped, pointer)) chosen = flipped;
  }
  if (!chosen)
    for (const platform::ScreenInfo& s : screens) {
      const Rect grown = platform::rectInset(MyMethod::convertRectFlipped(s.frame), -1, -1);
      if (MyMethod::pointInRectInclusive(grown, pointer)) {
        chosen = MyMethod::convertRectFlipped(s.frame);
        break;
      }
    }
  if (screens.size() >= 2) screens = MyMethod::screensInMultiDisplayOrder(screens, preferences_.TagMultiDisplayOrder());
  warpScreenArray_.clear();
  for (const platform::ScreenInfo& s : screens)
    warpScreenArray_.push_back(WarpScreenEntry{s.frame, MyMethod::convertRectFlipped(s.frame)});
  if (warpScreenArray_.size() >= 2 && chosen && preferences_.FlagWarpMouseCursorWarpNextDisplay()) {
    std::size_t after = 0;
    for (std::size_t i = 0; i < warpScreenArray_.size(); ++i)
      if (MyMethod::rectsNearlyEqual(warpScreenArray_[i].screenRect, *chosen, 1.0, 1.0)) {
        after = i + 1 == warpScreenArray_.size() ? 0 : i + 1;
        break;
      }
    chosen = warpScreenArray_[after].screenRect;
  }
  if (!chosen) {
    const auto main = platform::screens().mainScreen();
    if (!main) return;
    chosen = MyMethod::convertRectFlipped(main->frame);
  }
  warpScreenRect_ = *chosen;
  centre_ = controls::warpCentreOf(warpScreenRect_);
  warpLeftMouseDraggedFlag_ = events.pressedMouseButtons() == 1u;
  postPointer(centre_);

  beforeWarpDirection_ = controls::kWarpCentre;
  const platform::Appearance appearance = platform::uiServices().appearance();
  panel_->setAlphaValue(appearance.highContrast ? 1.0 : 0.7);
  opening_.warpType = preferences_.TagWarpMouseCursorType();
  opening_.centerRadius = static_cast<float>(preferences_.WarpMouseCursorCenterRadius());
  opening_.warpDistance = static_cast<float>(preferences_.WarpMouseCursorDistance());
  controls::WarpControlPanel::Look look;
  look.darkMode = appearance.dark;
  look.highContrast = appearance.highContrast;
  look.warpType = opening_.warpType;
  look.centerRadius = opening_.centerRadius;
  look.warpDistance = opening_.warpDistance;
  look.direction = controls::kWarpCentre;
  panel_->setLook(look);
  panel_->showOn(MyMethod::convertRectFlipped(warpScreenRect_));
  if (warpScreenArray_.size() >= 2 && preferences_.FlagWarpMouseCursorWarpDisplay()) {
    std::vector<Rect> frames;
    for (const WarpScreenEntry& e : warpScreenArray_) frames.push_back(e.normalScreenRect);
    displayPanels_->show(frames, currentIndex(), look.darkMode, look.highContrast, panel_->alphaValue());
  }
  installMonitors();
}

void WarpMouseCursorController::closeControl() {
  if (panel_ && panel_->isVisible()) panel_->close();
  else windowWillClose();
}

std::size_t WarpMouseCursorController::currentIndex() const {
  for (std::size_t i = 0; i < warpScreenArray_.size(); ++i)
    if (MyMethod::rectsNearlyEqual(warpScreenArray_[i].screenRect, warpScreenRect_, 1.0, 1.0)) return i;
  return 0;
}

void WarpMouseCursorController::windowWillClose() {
  if (!model_.orvanLaunched.load()) return;
  qCDebug(lcControls) << "the warp control closes";
  warpScreenArray_.clear();
  displayPanels_->close();
  removeWarpMouseCursorEventMonitor();
}

void WarpMouseCursorController::installMonitors() {
  if (!monitors_.empty()) return;
  platform::Events& events = platform::events();
  using platform::eventMaskBit;
  const platform::EventMask downs = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::RightMouseDown);
  const platform::EventMask moves = eventMaskBit(EventType::MouseMoved) | eventMaskBit(EventType::LeftMouseDragged) |
                                    eventMaskBit(EventType::RightMouseDragged) |
                                    eventMaskBit(EventType::OtherMouseDragged);
  const auto open = [this] { return panel_ && panel_->isVisible(); };
  const auto onMove = [this, open](const Event& e) {
    if (!open()) return windowWillClose();
    if (e.type != EventType::LeftMouseDragged) warpLeftMouseDraggedFlag_ = false;
    warpMouseCursorMouseEvent(e);
  };
  monitors_.push_back(events.addGlobalMonitor(downs, [this, open](const Event&) {
    if (!open()) return windowWillClose();
    closeControl();
  }));
  monitors_.push_back(events.addGlobalMonitor(moves, onMove));
  monitors_.push_back(events.addGlobalMonitor(eventMaskBit(EventType::KeyDown), [this, open](const Event& e) {
    if (!open()) return windowWillClose();
    if (e.windowNumber == 0 && !warpMouseCursorKeyDown(e)) platform::uiServices().beep();
  }));
  monitors_.push_back(events.addLocalMonitor(downs, [this, open](const Event& e) -> std::optional<Event> {
    if (!open()) {
      windowWillClose();
      return e;
    }
    if (e.type == EventType::RightMouseDown) {
      closeControl();
      return e;
    }
    warpLeftMouseDraggedFlag_ = false;
    if (e.windowNumber != 0 && e.windowNumber == panel_->windowNumber()) warpMouseCursorMouseEvent(e);
    else closeControl();
    return e;
  }));
  monitors_.push_back(events.addLocalMonitor(moves, [onMove](const Event& e) -> std::optional<Event> {
    onMove(e);
    return e;
  }));
  if (warpScreenArray_.size() >= 2 && preferences_.FlagWarpMouseCursorWarpDisplay()) {
    resetScroll();
    const auto onScroll = [this, open](const Event& e) {
      if (!open()) return windowWillClose();
      if (e.windowNumber != 0 && ownsWindow(e.windowNumber)) warpMouseCursorScrollWheel(e);
    };
    const platform::EventMask wheel = eventMaskBit(EventType::ScrollWheel);
    monitors_.push_back(events.addGlobalMonitor(wheel, onScroll));
    monitors_.push_back(events.addLocalMonitor(wheel, [onScroll](const Event& e) -> std::optional<Event> {
      onScroll(e);
      return e;
    }));
  }
  monitors_.push_back(
      events.addLocalMonitor(eventMaskBit(EventType::KeyDown), [this, open](const Event& e) -> std::optional<Event> {
        if (!open()) {
          windowWillClose();
          return e;
        }
        if (!warpMouseCursorKeyDown(e)) return e;
        if (model_.modifierFlagDoublePressArray()) model_.modifierFlagDoublePressArray()->clear();
        return std::nullopt;
      }));
}

void WarpMouseCursorController::removeWarpMouseCursorEventMonitor() {
  for (const int token : monitors_)
    if (token) platform::events().removeMonitor(token);
  monitors_.clear();
  resetScroll();
}

void WarpMouseCursorController::resetScroll() {
  scroll_ = controls::WarpScrollState{};
  if (scrollTimer_) scrollTimer_->invalidate();
  scrollTimer_.reset();
}

bool WarpMouseCursorController::ownsWindow(std::uint32_t windowNumber) const {
  if (panel_ && panel_->windowNumber() == windowNumber) return true;
  for (const auto& n : displayPanels_->numbers)
    if (n->windowNumber() == windowNumber) return true;
  for (const auto& b : displayPanels_->badges)
    if (b->windowNumber() == windowNumber) return true;
  return false;
}

void WarpMouseCursorController::warpMouseCursorScrollWheel(const Event& event) {
  const bool precise = event.hasPreciseScrollingDeltas;
  controls::WarpScrollSettings settings;
  settings.horizontalMode = precise ? preferences_.TagHorizontalPreciseScroll() : preferences_.TagHorizontalScroll();
  settings.threshold = precise ? preferences_.PreciseScrollThresholdValue() : preferences_.ScrollThresholdValue();
  settings.invert = precise ? preferences_.FlagPreciseScrollInvert() : preferences_.FlagScrollInvert();
  settings.horizontalInvert =
      precise ? preferences_.FlagHorizontalPreciseScrollInvert() : preferences_.FlagHorizontalScrollInvert();
  controls::WarpScrollEvent e;
  e.deltaY = event.scrollingDeltaY;
  e.deltaX = event.scrollingDeltaX;
  e.momentumNone = event.momentumPhase == platform::kEventPhaseNone;
  e.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  e.timestamp = event.timestamp;
  const controls::WarpScrollOutcome out =
      controls::warpScrollStep(scroll_, settings, e, model_.mouseDownUpTimestamp.load());
  if (!out.jumpNext) return;
  if (scrollTimer_) scrollTimer_->invalidate();
  warpMouseCursorDisplay(*out.jumpNext, 0);
  scrollTimer_ =
      platform::runtime().scheduleTimer({0.1, false, 0, platform::RunLoopMode::Default}, [this](platform::Timer&) {
        controls::warpScrollTimerEnded(scroll_);
        scrollTimer_.reset();
      });
}

void WarpMouseCursorController::warpMouseCursorMouseEvent(const Event& event) {
  if (!panel_) return;
  const platform::Point p = platform::events().pointerLocation();
  const controls::WarpPointerDirection d = controls::warpPointerDirection(
      opening_.warpType, centre_, p, controls::warpCenterMiniRadius(opening_.centerRadius));
  if (d.direction != beforeWarpDirection_ || opening_.warpType == 6) {
    controls::WarpControlPanel::Look next = panel_->look();
    next.direction = d.direction;
    next.angle = d.angle;
    panel_->setLook(next);
    beforeWarpDirection_ = d.direction;
  }
  const float dx = static_cast<float>(p.x - centre_.x), dy = static_cast<float>(p.y - centre_.y);
  const float radius = static_cast<float>(opening_.centerRadius);
  const bool inside = dx * dx + dy * dy <= radius * radius;
  if (event.type == EventType::LeftMouseDown) {
    if (d.direction != 0 && d.direction != controls::kWarpCentre && inside) warpMouseCursor(d.direction, d.angle);
    else closeControl();
    return;
  }
  if (inside) return;
  if (d.direction != 0) warpMouseCursor(d.direction, d.angle);
  else closeControl();
}

bool WarpMouseCursorController::warpMouseCursorKeyDown(const Event& event) {
  if (!panel_) return false;
  using K = controls::WarpKeyAction;
  const K action = controls::warpKeyAction(event.keyCode, opening_.warpType);
  const bool displays = warpScreenArray_.size() >= 2 && preferences_.FlagWarpMouseCursorWarpDisplay();
  qCDebug(lcControls) << "the warp control takes key" << event.keyCode;
  switch (action.kind) {
    case K::Jump: warpMouseCursor(action.value, 0); return true;
    case K::Close: closeControl(); return true;
    case K::NextDisplay:
    case K::PreviousDisplay:
      if (!displays) return false;
      warpMouseCursorDisplay(action.kind == K::NextDisplay, 0);
      return true;
    case K::DisplayNumber:
      if (!displays || warpScreenArray_.size() < static_cast<std::size_t>(std::max(2, action.value))) return false;
      warpMouseCursorDisplay(false, static_cast<std::size_t>(action.value));
      return true;
    default: return false;
  }
}

void WarpMouseCursorController::closeEffect() {
  if (!effect_) return;
  if (effect_->isVisible()) effect_->close();
  effect_.reset();
}

void WarpMouseCursorController::warpMouseCursor(int direction, double angle) {
  closeEffect();
  removeWarpMouseCursorEventMonitor();
  const double distance =
      panel_ && panel_->isVisible() ? opening_.warpDistance : preferences_.WarpMouseCursorDistance();
  const platform::Point target = controls::warpJumpTarget(direction, angle, warpScreenRect_, centre_, distance);
  postPointer(target);
  // The ripple where the pointer landed; it closes itself and is let go after its own close.
  effect_ = std::make_unique<controls::WarpEffectPanel>(target, panel_ ? panel_->alphaValue() : 0.7);
  controls::WarpEffectPanel* shown = effect_.get();
  std::weak_ptr<int> alive = alive_;
  effect_->onClose = [this, alive, shown] {
    platform::runtime().async([this, alive, shown] {
      if (!alive.expired() && effect_.get() == shown) effect_.reset();
    });
  };
  effect_->start();
  closeControl();
}

void WarpMouseCursorController::warpMouseCursorDisplay(bool next, std::size_t index) {
  const auto target = controls::warpDisplayJumpTarget(next, index, screenRects(), warpScreenRect_);
  if (!target || !panel_) return;
  const WarpScreenEntry entry = warpScreenArray_[*target];
  warpScreenRect_ = entry.screenRect;
  centre_ = controls::warpCentreOf(warpScreenRect_);
  postPointer(centre_);
  beforeWarpDirection_ = controls::kWarpCentre;
  controls::WarpControlPanel::Look look = panel_->look();
  look.direction = controls::kWarpCentre;
  look.angle = 0;
  panel_->setLook(look);
  panel_->showOn(entry.normalScreenRect);
  displayPanels_->setHighlightIndex(currentIndex());
}

// The control is always in front: it never keeps the hot key, which closes it or moves its pointer.
bool WarpMouseCursorController::keyTakingPanelIsUp() const {
  const core::OwnWindow* panel = warpMouseCursorPanel();
  return panel && panel->isVisible();
}
bool WarpMouseCursorController::keyTakingPanelIsKey() const {
  return keyTakingPanelIsUp() && warpMouseCursorPanel()->isKeyWindow();
}
bool WarpMouseCursorController::keyTakingPanelKeyDown(const Event& event) { return warpMouseCursorKeyDown(event); }
bool WarpMouseCursorController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) {
  return false;
}

}  // namespace features
