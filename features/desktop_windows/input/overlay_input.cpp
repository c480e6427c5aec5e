// overlay_input.cpp: DWOverlayInput, the open overlay's wheel, trackpad and right-button gestures. The grid hands
// right-button presses, drags and releases to the main display's background view while gestures
// are on, so a gesture may start over the grid; the backgrounds report gestures, right clicks and
// the wheel back here, where the fixed gesture table picks the action on the selected window. The
// wheel over a grid that fits its panel (or with the left button pressed or Shift held) moves the
// selection; over a grid that can scroll it scrolls the grid.
#include "features/desktop_windows/input/overlay_input.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "core/frames/frame_primitives.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/grid_view.h"
#include "features/desktop_windows/panels/overlay_panels.h"
#include "features/desktop_windows/panels/panel_view.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/gesture_tooltip_panel.h"

namespace desktop_windows {

namespace {

constexpr unsigned kDWLeftButton = 1, kDWRightButton = 2;

unsigned dwInputButtons(Qt::MouseButtons buttons) {
  unsigned mask = 0;
  if (buttons & Qt::LeftButton) mask |= kDWLeftButton;
  if (buttons & Qt::RightButton) mask |= kDWRightButton;
  if (buttons & ~(Qt::LeftButton | Qt::RightButton)) mask |= 4;
  return mask;
}

double dwInputSeconds(const QInputEvent* event) { return static_cast<double>(event->timestamp()) / 1000.0; }

// A wheel notch is 120 eighths of a degree: one line. A trackpad gives points.
DWScrollEvent dwScrollEventOf(const QWheelEvent& e) {
  DWScrollEvent out;
  out.precise = !e.pixelDelta().isNull();
  if (out.precise) {
    out.deltaX = e.pixelDelta().x();
    out.deltaY = e.pixelDelta().y();
  } else {
    out.deltaX = e.angleDelta().x() / 120.0;
    out.deltaY = e.angleDelta().y() / 120.0;
  }
  // Qt does not tell the momentum's first event: every momentum event counts as a later one.
  if (e.phase() == Qt::ScrollMomentum) out.momentumPhase = platform::kEventPhaseChanged;
  out.timestamp = dwInputSeconds(&e);
  return out;
}

// Hands a widget's events to a function first; true swallows them.
class DWInputFilter : public QObject {
 public:
  DWInputFilter(std::function<bool(QEvent*)> handler, QObject* parent)
      : QObject(parent), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (handler_(event)) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool(QEvent*)> handler_;
};

}  // namespace

DWOverlayInput::DWOverlayInput(core::Model& model, settings::PreferencesController& prefs,
                               const DWOverlayPanels& panels, DWOverlayInputHost& host)
    : model_(model), prefs_(prefs), panels_(panels), host_(host) {}

DWOverlayInput::~DWOverlayInput() = default;

DWBackgroundView* DWOverlayInput::mainGestureView() const {
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.main) return d.backgroundView;
  return panels_.displays().empty() ? nullptr : panels_.displays().front().backgroundView;
}

void DWOverlayInput::setGestureTooltipAppearance(core::OwnWindowAppearance appearance) {
  if (!gestureTooltip_) gestureTooltip_ = std::make_unique<ui::MGTooltipPanel>(DWOverlayPanels::kGridLevel + 2);
  gestureTooltip_->setAppearance(appearance);
}

void DWOverlayInput::closeTooltip() {
  if (!gestureTooltip_) return;
  if (gestureTooltip_->isVisible()) gestureTooltip_->close();
  else gestureTooltip_->reset();
}

void DWOverlayInput::install() {
  // Each opening starts the wheel and the trackpad afresh.
  scroll_ = DWScrollState{};
  trackpad_.magnifyFlag = trackpad_.rotateFlag = false;
  trackpad_.magnification = trackpad_.rotation = 0;
  ++trackpad_.magnifyGeneration;
  ++trackpad_.rotateGeneration;
  ++menuBarScrollGeneration_;
  gridRightClick_.reset();
  host_.setMouseGestureTimestamp(-1.0);
  closeTooltip();
  std::weak_ptr<int> alive = alive_;
  // Once per widget: the panels serve opening after opening (and the monitors come back after the
  // tweak's hand-over), while a filter asks nothing of one opening.
  const QString name = QStringLiteral("dwInputFilter");
  auto filterOnce = [&name](QObject* on, std::function<bool(QEvent*)> handler) {
    if (on->findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new DWInputFilter(std::move(handler), on);
    filter->setObjectName(name);
    on->installEventFilter(filter);
  };
  for (const DWDisplayPanels& d : panels_.displays()) {
    DWBackgroundView* view = d.backgroundView;
    if (!view) continue;
    view->delegate = this;
    view->resetParameters();
    // The view's own wheel events: their deltas, for the delegate's answer; and every click's time.
    filterOnce(view, [this, alive](QEvent* e) {
      if (alive.expired()) return false;
      if (e->type() == QEvent::Wheel) pendingScroll_ = dwScrollEventOf(*static_cast<QWheelEvent*>(e));
      if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
        mouseDownUp_ = dwInputSeconds(static_cast<QMouseEvent*>(e));
      return false;
    });
  }
  // The grid, and the rest of its panel (margins, header) whose events its widgets leave to it.
  if (DWCollectionView* grid = panels_.collectionView())
    filterOnce(grid, [this, alive](QEvent* e) { return !alive.expired() && gridInput(e); });
  if (ui::Panel* panel = panels_.gridPanel())
    filterOnce(panel, [this, alive](QEvent* e) {
      if (alive.expired()) return false;
      if (e->type() == QEvent::WindowDeactivate) host_.gridPanelDidResignKey();
      return gridInput(e);
    });

  if (prefs_.FlagHotKeyCycleWindowsTrackpadGesture()) {
    using platform::EventType;
    const platform::EventMask mask = platform::eventMaskBit(EventType::Rotate) |
                                     platform::eventMaskBit(EventType::Magnify) |
                                     platform::eventMaskBit(EventType::Swipe);
    trackpadMonitor_ = platform::events().addLocalMonitor(
        mask, [this, alive](const platform::Event& e) -> std::optional<platform::Event> {
          if (alive.expired()) return e;
          if (model_.runningMouseMove.load()) return std::nullopt;
          if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return e;
          trackpadGesture(e);
          return e;
        });
  }
}

void DWOverlayInput::remove() {
  if (trackpadMonitor_) platform::events().removeMonitor(trackpadMonitor_);
  trackpadMonitor_ = 0;
  scroll_ = DWScrollState{};
  gridRightClick_.reset();
  closeTooltip();
}

// ---------------------------------------------------------------- the grid's pointer input

bool DWOverlayInput::gridInput(QEvent* event) {
  if (host_.inputHandedOver()) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (model_.runningMouseMove.load()) return true;
    if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return false;
    const unsigned buttons = dwInputButtons(wheel->buttons());
    DWBackgroundView* view = mainGestureView();
    if (view && view->enableMouseGesture && buttons == kDWRightButton) {
      // A right-button scroll belongs to the gesture, whether or not the wheel takes part.
      if (view->enableMouseGestureScroll) {
        pendingScroll_ = dwScrollEventOf(*wheel);
        view->subScrollWheel(view->mapFromGlobal(wheel->globalPosition()), kDWRightButton, buttons);
      }
      return true;
    }
    return wheelOverGrid(dwScrollEventOf(*wheel), wheel->modifiers() & Qt::ShiftModifier);
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  // In the grid's coordinates, wherever in the panel the event arrived.
  const DWCollectionView* grid = panels_.collectionView();
  const QPointF local = grid ? grid->mapFromGlobal(mouse->globalPosition()) : mouse->position();
  if (type != QEvent::MouseMove) mouseDownUp_ = dwInputSeconds(mouse);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) host_.leftPressInGrid(local);
  if (type == QEvent::MouseMove && mouse->buttons() == Qt::LeftButton && model_.runningHotKeyCycleWindows.load())
    host_.leftDragInGrid(local);
  DWBackgroundView* view = mainGestureView();
  if (!view || !view->enableMouseGesture || !model_.runningHotKeyCycleWindows.load()) return false;
  if (model_.runningShowPopupContextMenu.load()) return false;
  const unsigned buttons = dwInputButtons(mouse->buttons());
  const QPointF at = view->mapFromGlobal(mouse->globalPosition());
  const double t = dwInputSeconds(mouse);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::RightButton) {
    // The gesture starts even though the pointer is over the grid.
    gridRightClick_ = local;
    view->subRightMouseDown(at, buttons);
    host_.rightPressInGrid();
    return true;
  }
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && (buttons & kDWRightButton)) {
    view->subMouseDown(at, buttons);
    host_.dropLeftPress();
    return true;
  }
  if (type == QEvent::MouseMove && (buttons & kDWRightButton)) {
    view->subRightMouseDragged(at, t, buttons);
    return true;
  }
  if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton) {
    gridRightClick_ = local;
    view->subRightMouseUp(at, t, buttons);
    gridRightClick_.reset();
    return true;
  }
  return false;
}

bool DWOverlayInput::wheelOverGrid(const DWScrollEvent& event, bool shift) {
  DWPanelView* panelView = panels_.panelView();
  const QScrollArea* area = panelView ? panelView->scrollView.data() : nullptr;
  const bool fits = !area || (area->verticalScrollBar()->maximum() <= 0 && area->horizontalScrollBar()->maximum() <= 0);
  if (fits) {
    scrollWheel(event, false, false);
    return true;
  }
  if (host_.leftPressHeld() || shift) {
    // A momentum that goes on after the step is swallowed (the grid does not drift).
    if (event.momentumPhase <= platform::kEventPhaseBegan) scrollWheel(event, false, false);
    return true;
  }
  return false;  // the grid scrolls itself
}

bool DWOverlayInput::scrollWheel(const DWScrollEvent& event, bool vertical, bool display) {
  if (!model_.runningHotKeyCycleWindows.load()) return false;
  const DWScrollSettings settings = dwScrollSettings(prefs_, event.precise);
  const std::size_t count = host_.itemCount();
  const DWWheelOutcome out =
      dwScrollWheelStep(scroll_, settings, event, mouseDownUp_, vertical, display, host_.selectionMoveItems(),
                        host_.selectedItem().value_or(count), host_.selectionMoveGrid());
  if (out.selection && *out.selection < count) host_.selectFromWheel(*out.selection, out.scrollMode, out.direction);
  return out.taken;
}

// ---------------------------------------------------------------- the trackpad

void DWOverlayInput::trackpadGesture(const platform::Event& e) {
  // Only gestures over the overlay's own panels count.
  bool ours = false;
  auto isPanel = [&e](const ui::Panel* p) { return p && p->windowNumber() == e.windowNumber; };
  if (e.windowNumber != 0) {
    ours = isPanel(panels_.gridPanel()) || isPanel(gestureTooltip_.get());
    for (const DWDisplayPanels& d : panels_.displays())
      ours = ours || isPanel(d.background.get()) || isPanel(d.badge.get());
  }
  if (!ours) return;
  DWTrackpadSettings s;
  s.zoom = prefs_.FlagHotKeyCycleWindowsTrackpadGestureZoomInOut();
  s.rotate = prefs_.FlagHotKeyCycleWindowsTrackpadGestureRotate();
  s.swipeUp = prefs_.FlagHotKeyCycleWindowsTrackpadGestureSwipeUp();
  s.swipeDown = prefs_.FlagHotKeyCycleWindowsTrackpadGestureSwipeDown();
  s.swipeLeft = prefs_.FlagHotKeyCycleWindowsTrackpadGestureSwipeLeft();
  s.swipeRight = prefs_.FlagHotKeyCycleWindowsTrackpadGestureSwipeRight();
  DWTrackpadEvent te;
  te.type = static_cast<std::uint32_t>(e.type);
  te.magnification = e.magnification;
  te.rotation = e.rotation;
  te.deltaX = e.deltaX;
  te.deltaY = e.deltaY;
  const DWTrackpadOutcome out = dwTrackpadGesture(trackpad_, s, te, platform::screens().screens().size());
  if (out.endType != 0) {
    std::weak_ptr<int> alive = alive_;
    const std::uint32_t endType = out.endType;
    const std::uint64_t count = out.endCount;
    platform::runtime().after(1.0, [this, alive, endType, count] {
      if (!alive.expired()) dwTrackpadGestureEnd(trackpad_, endType, count);
    });
  }
  host_.performGestureAction(out.action);
}

// ---------------------------------------------------------------- the menu bar

void DWOverlayInput::menuBarScroll(double delta, double timestamp) {
  const std::uint64_t generation = ++menuBarScrollGeneration_;
  const std::size_t n = host_.itemCount();
  const std::size_t at = host_.selectedItem().value_or(n);
  // The wheel pauses briefly; a scroll that left the selection at an end is a turn already under
  // way there, so the wheel does not wrap straight away.
  if (delta > 0) {
    scroll_.disabled = true;
    if (at == 0) {
      scroll_.running = true;
      scroll_.beforeDelta = 0.001;
      scroll_.beforeTimestamp = timestamp;
    }
  } else if (delta < 0) {
    scroll_.disabled = true;
    if (n > 0 && at == n - 1) {
      scroll_.running = true;
      scroll_.beforeDelta = -0.001;
      scroll_.beforeTimestamp = timestamp;
    }
  }
  if (!scroll_.disabled) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.1, [this, alive, generation] {
    if (!alive.expired() && generation == menuBarScrollGeneration_) scroll_.disabled = false;
  });
}

// ---------------------------------------------------------------- the backgrounds' gestures

void DWOverlayInput::rightMouseDownInDWBackgroundView(DWBackgroundView&) {
  if (!model_.runningHotKeyCycleWindows.load() || !gestureTooltip_) return;
  closeTooltip();
}

void DWOverlayInput::rightMouseUpInDWBackgroundView(DWBackgroundView&, double) {
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return;
  if (prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick() == 1) {
    if (!host_.sendSelectedWindowToFront()) platform::uiServices().beep();
    return;
  }
  // Over the grid the thumbnail under the pointer is selected first; elsewhere the menu acts on
  // the selection as it is.
  if (gridRightClick_)
    if (const DWCollectionView* grid = panels_.collectionView()) host_.selectItemAt(*grid, *gridRightClick_);
  const QPoint at = QCursor::pos();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, at] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) host_.showItemMenuAt(at);
  });
}

void DWOverlayInput::appendedMouseGestureInDWBackgroundView(DWBackgroundView& view, const std::string& gesture,
                                                            std::uint64_t state) {
  performedTooltip_.reset();
  if (!model_.runningHotKeyCycleWindows.load() || !prefs_.FlagHotKeyCycleWindowsMouseGestureShowTooltip()) return;
  DWGestureTooltipInput in;
  in.gesture = gesture;
  in.state = state;
  in.rightClickTag = prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick();
  in.moveCursorSwitch = prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch();
  in.selectedMinimized = host_.selectedItemMinimized();
  in.scrollTag = prefs_.TagHotKeyCycleWindowsMouseGestureScroll();
  in.orderedByDisplay = (orderMask() & kOrderByDisplayNumber) != 0;
  in.screenCount = platform::screens().screens().size();
  showGestureTooltip(view, in);
  if (state == kGesturePerform || state == kGestureLeftClick) performedTooltip_.emplace(&view, in);
}

void DWOverlayInput::showGestureTooltip(DWBackgroundView& view, const DWGestureTooltipInput& in) {
  const std::optional<QString> text = dwGestureTooltipText(
      in, [](const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); });
  if (!text) return;
  qCDebug(lcDesktopWindows).noquote() << "gesture tooltip:" << *text;
  if (!gestureTooltip_) gestureTooltip_ = std::make_unique<ui::MGTooltipPanel>(DWOverlayPanels::kGridLevel + 2);
  platform::Rect frame;
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.backgroundView == &view) frame = d.frame;
  gestureTooltip_->setMouseGestureString(*text, frame, in.state >= kGesturePerform);
}

void DWOverlayInput::sayRefused(const std::string& gesture, bool secondKind) {
  if (!performedTooltip_) return;
  auto [view, in] = *performedTooltip_;
  performedTooltip_.reset();
  if (in.gesture != gesture || (in.state == kGestureLeftClick) != secondKind) return;
  // The view may have gone with the panels: only a view still shown is told.
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.backgroundView == view) {
      in.refused = true;
      showGestureTooltip(*view, in);
      return;
    }
}

void DWOverlayInput::performMouseGestureInDWBackgroundView(DWBackgroundView&, const std::string& gesture,
                                                           double timestamp) {
  if (!model_.runningHotKeyCycleWindows.load() || host_.inputHandedOver()) return;
  host_.setMouseGestureTimestamp(timestamp);
  qCDebug(lcDesktopWindows) << "gesture" << QString::fromStdString(gesture);
  if (!host_.performGestureAction(dwGestureAction(gesture, prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick())))
    sayRefused(gesture, false);
}

void DWOverlayInput::performMouseGesture2InDWBackgroundView(DWBackgroundView&, const std::string& gesture) {
  if (!model_.runningHotKeyCycleWindows.load() || host_.inputHandedOver()) return;
  qCDebug(lcDesktopWindows) << "gesture" << QString::fromStdString(gesture) << "with a left click";
  if (!host_.performGestureAction(dwGesture2Action(gesture, prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch(),
                                                   host_.selectedItemMinimized())))
    sayRefused(gesture, true);
}

bool DWOverlayInput::scrollWheelInDWBackgroundView(DWBackgroundView& view, bool mouseGesture) {
  if (!model_.runningHotKeyCycleWindows.load() || host_.inputHandedOver()) return false;
  bool vertical = false, display = false;
  if (view.enableMouseGestureScroll && mouseGesture) {
    if (prefs_.TagHotKeyCycleWindowsMouseGestureScroll() == 2) display = (orderMask() & kOrderByDisplayNumber) != 0;
    else vertical = true;
  }
  return scrollWheel(pendingScroll_, vertical, display);
}

}  // namespace desktop_windows
