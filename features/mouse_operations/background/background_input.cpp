// The mouse operations' background panel: showing and watching it, and what its view reports
// (scroll steps, presses, the pointer leaving), with the synthetic button events the gesture
// handlers post around it.
#include <QMouseEvent>
#include <QWheelEvent>

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/mouse_operations/mouse_operations_log.h"
#include "features/mouse_operations/scroll/scroll_accumulator.h"
#include "features/window_operation/window_engine.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"

namespace mouse_operations {

using platform::Event;
using platform::EventType;
using platform::Point;

namespace {

constexpr double kBackgroundWatchInterval = 0.5;
constexpr double kRepostDelay = 0.01;
constexpr double kSwitchSpaceQuiet = 0.5;
constexpr double kSwitchSpaceQuietStep = 0.2;

}  // namespace

// Hands the view's input to the controller as the platform's events; the pointer and the time are
// read afresh.
class MouseOperationController::BackgroundViewDelegate : public ui::MyView3Delegate {
 public:
  explicit BackgroundViewDelegate(MouseOperationController& c) : c_(c) {}
  void mouseExitedInMyView3(ui::MyView3&, QEvent&) override { c_.mouseExitedInMOBackgroundView(); }
  void mouseDownInMyView3(ui::MyView3&, QMouseEvent&) override { c_.mouseDownInMOBackgroundView(); }
  void rightMouseDownInMyView3(ui::MyView3&, QMouseEvent&) override { c_.rightMouseDownInMOBackgroundView(); }
  void scrollWheelInMyView3(ui::MyView3&, QWheelEvent& w) override {
    Event e = Event::mouse(EventType::ScrollWheel, platform::events().pointerLocation());
    e.timestamp = platform::runtime().uptime();
    e.windowNumber = c_.background_ ? c_.background_->windowNumber() : 0;
    e.ownWindow = true;
    e.hasPreciseScrollingDeltas = !w.pixelDelta().isNull();
    // A wheel notch is 120 eighths of a degree: one line.
    e.scrollingDeltaX = e.hasPreciseScrollingDeltas ? w.pixelDelta().x() : w.angleDelta().x() / 120.0;
    e.scrollingDeltaY = e.hasPreciseScrollingDeltas ? w.pixelDelta().y() : w.angleDelta().y() / 120.0;
    e.deltaX = e.scrollingDeltaX;
    e.deltaY = e.scrollingDeltaY;
    if (w.phase() == Qt::ScrollMomentum) e.momentumPhase = platform::kEventPhaseChanged;
    c_.scrollWheelInMOBackgroundView(e);
  }

 private:
  MouseOperationController& c_;
};

void MouseOperationController::showMouseOperationBackgroundView(Point point) {
  if (backgroundTimer_) backgroundTimer_->invalidate();
  backgroundTimer_.reset();
  if (!background_) {
    std::weak_ptr<bool> alive = alive_;
    background_ = std::make_unique<MOBackgroundPanel>(std::make_shared<BackgroundViewDelegate>(*this), [this, alive] {
      if (alive.lock()) backgroundPanelWillClose();
    });
  }
  background_->showAt(point, backgroundSubType_ == 2);
  platform::runtime().runFor(0.01);
}

void MouseOperationController::startMouseOperationBackgroundTimer() {
  if (backgroundTimer_) backgroundTimer_->invalidate();
  auto count = std::make_shared<int>(0);
  std::weak_ptr<bool> alive = alive_;
  backgroundTimer_ = platform::runtime().scheduleTimer(
      {kBackgroundWatchInterval, true, 0, platform::RunLoopMode::Default},
      [this, alive, count](platform::Timer& timer) {
        if (!alive.lock()) return;
        if (!background_ || !background_->isVisible()) {
          timer.invalidate();
          backgroundTimer_.reset();
          return;
        }
        if (!background_->containsPointer(platform::events().pointerLocation())) {
          timer.invalidate();
          backgroundTimer_.reset();
          closeMouseOperationBackgroundPanel();
          return;
        }
        if (++*count != 2) return;
        if (backgroundType_ == 2 || backgroundType_ == 3 || (backgroundType_ == 1 && backgroundSubType_ == 1)) {
          scroll_.run.runningScrollWheel = false;
        } else {
          // After a title-bar scroll action the panel lives about a second.
          timer.invalidate();
          backgroundTimer_.reset();
          closeMouseOperationBackgroundPanel();
        }
      });
}

void MouseOperationController::closeMouseOperationBackgroundPanel() {
  if (background_ && background_->isVisible()) background_->close();
}

void MouseOperationController::backgroundPanelWillClose() {
  if (!model_.orvanLaunched.load()) return;
  if (background_) background_->view().resetParameters();
  menuBarSwitch_ = MenuBarSwitchState{};
  backgroundType_ = backgroundSubType_ = 0;
  backgroundScroll_ = MyMethod::ScrollStepState{};
  scroll_.mouseOperationScrollWheelTimeInterval = 0;
  switchSpacePhase_ = switchSpaceMomentumPhase_ = 0;
  if (backgroundTimer_) backgroundTimer_->invalidate();
  backgroundTimer_.reset();
  windowToBackResetParameters();
}

// ---- the view's input

void MouseOperationController::scrollWheelInMOBackgroundView(const Event& event) {
  if (!background_ || !background_->isVisible()) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  if (backgroundSubType_ == 2 && precise && event.windowNumber == background_->windowNumber()) {
    switchSpacePhase_ = event.phase;
    switchSpaceMomentumPhase_ = event.momentumPhase;
  }
  MyMethod::ScrollStepSettings settings;
  settings.horizontalMode = precise ? prefs_.TagHorizontalPreciseScroll() : prefs_.TagHorizontalScroll();
  settings.threshold =
      static_cast<float>(precise ? prefs_.PreciseScrollThresholdValue() : prefs_.ScrollThresholdValue());
  settings.invert = precise ? prefs_.FlagPreciseScrollInvert() : prefs_.FlagScrollInvert();
  settings.horizontalInvert =
      precise ? prefs_.FlagHorizontalPreciseScrollInvert() : prefs_.FlagHorizontalScrollInvert();
  double conversion = 0;
  if (precise ? prefs_.FlagPreciseScrollConversion() : prefs_.FlagScrollConversion())
    conversion = precise ? prefs_.PreciseScrollConversionValue() : prefs_.ScrollConversionValue();

  MyMethod::ScrollStepEvent e;
  e.deltaY = event.scrollingDeltaY;
  e.deltaX = event.scrollingDeltaX;
  e.precise = precise;
  e.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  e.momentumLater = event.momentumPhase > platform::kEventPhaseBegan;
  e.timestamp = event.timestamp;
  const std::optional<MyMethod::ScrollStepDeltas> deltas = MyMethod::scrollStepDeltas(e, settings);
  if (!deltas) return;
  if (scroll_.run.runningScrollWheel &&
      (deltas->flick || event.timestamp - backgroundScroll_.beforeTimestamp > kScrollLatchPause))
    scroll_.run.runningScrollWheel = false;
  if (backgroundSubType_ == 2) {
    // A desktop switch under way swallows the scroll; so does a trackpad's right after a switch,
    // and a hold switch while the desktop has not settled.
    if (menuBarSwitch_.running) {
      backgroundScroll_.beforeTimestamp = event.timestamp;
      return;
    }
    if (precise && event.timestamp - menuBarSwitch_.beforeScrollTimestamp < kSwitchSpaceQuiet) {
      menuBarSwitch_.beforeScrollTimestamp -= kSwitchSpaceQuietStep;
      if (!deltas->flick) {
        backgroundScroll_.beforeTimestamp = event.timestamp;
        return;
      }
    }
    if (menuBarSwitch_.holdFlag && !model_.isValidNowSpace(nullptr, menuBarSwitch_.screenID)) {
      backgroundScroll_.beforeTimestamp = event.timestamp;
      return;
    }
  }
  const std::optional<MyMethod::ScrollStep> step =
      MyMethod::scrollStepAccumulate(backgroundScroll_, *deltas, event.timestamp, settings, 0);
  if (!step) return;
  if (scroll_.run.runningScrollWheel && step->before * step->value <= 0) scroll_.run.runningScrollWheel = false;
  if (!background_->containsPointer(platform::events().pointerLocation())) {
    closeMouseOperationBackgroundPanel();
    return;
  }
  if (!subScrollWheelInMOBackgroundView(event.timestamp, step->delta, conversion)) return;
  // Nothing here takes it: the scroll goes on to the application below.
  closeMouseOperationBackgroundPanel();
  Event again = event;
  again.phase = platform::kEventPhaseNone;
  again.ownWindow = false;
  again.windowNumber = 0;
  platform::runtime().after(kRepostDelay, [again] { platform::events().post(again); });
}

bool MouseOperationController::subScrollWheelInMOBackgroundView(double timestamp, double delta, double conversion) {
  if (backgroundType_ == 2) return tabBarContinuationStep(delta, conversion);
  if (backgroundSubType_ == 2) return menuBarContinuationStep(timestamp, delta);
  return !scroll_.run.runningScrollWheel;
}

void MouseOperationController::mouseExitedInMOBackgroundView() {
  if (!background_ || !background_->isVisible()) return;
  if (backgroundSubType_ == 2 && background_->containsPointer(platform::events().pointerLocation())) return;
  closeMouseOperationBackgroundPanel();
}

void MouseOperationController::mouseDownInMOBackgroundView() {
  if (!background_ || !background_->isVisible()) return;
  // The press goes through to the application below: release, panel away, press again.
  model_.mouseOperationLeftMouseDoubleClickTimestamp = -1.0;
  model_.quickTimePlayerLeftMouseDoubleClickTimestamp = -1.0;
  const Point at = platform::events().pointerLocation();
  if (executeLeftMouseUp(at, false))
    platform::runtime().after(kRepostDelay, [at] {
      platform::events().post(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
    });
  closeMouseOperationBackgroundPanel();
}

void MouseOperationController::rightMouseDownInMOBackgroundView() {
  const bool leftHeld = (platform::events().pressedMouseButtons() & 1u) != 0;
  if (backgroundSubType_ == 1 && windowToBackState().windowToBackWindowDict() && !busy() && leftHeld) {
    // A further right press during the hold pushes the same window on.
    windowToBack(false, Point{}, windowToBackState().windowToBackGeneration(), 0);
    backgroundScroll_.beforeDelta = 0;
    return;
  }
  if (!background_ || !background_->isVisible()) return;
  model_.rightMouseDoubleClickTimestamp = -1.0;
  const Point at = platform::events().pointerLocation();
  platform::events().post(Event::mouse(EventType::RightMouseUp, at, platform::kMouseButtonRight));
  platform::runtime().after(kRepostDelay, [at] {
    platform::events().post(Event::mouse(EventType::RightMouseDown, at, platform::kMouseButtonRight));
  });
  closeMouseOperationBackgroundPanel();
}

bool MouseOperationController::executeLeftMouseUp(Point point, bool pboard) {
  if ((platform::events().pressedMouseButtons() & 1u) == 0) return false;
  if (pboard && platform::uiServices().dragPasteboardChangeCount() !=
                    static_cast<long>(model_.leftMouseDownPboardChangeCount.load()))
    return false;
  // The drag ends here, not as a drop: the snap must not take the release for one.
  if (pboard && engine_) engine_->resetWindowSnapDrag();
  platform::events().post(Event::mouse(EventType::LeftMouseUp, point, platform::kMouseButtonLeft));
  return true;
}

void MouseOperationController::executeLeftMouseDownInMOBackgroundPanel() {
  if (!background_ || !background_->isVisible()) return;
  const Point at = platform::events().pointerLocation();
  if (!background_->containsPointer(at)) return;
  background_->view().setMouseDownIgnoreFlag(true);
  platform::events().post(Event::mouse(EventType::LeftMouseDown, at, platform::kMouseButtonLeft));
}

}  // namespace mouse_operations
