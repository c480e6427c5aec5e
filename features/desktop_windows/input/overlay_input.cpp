// overlay_input.cpp: the open overlay's wheel, trackpad and right-button gestures. The grid hands
// right-button presses, drags and releases to the main display's background view while gestures
// are on, so a gesture may start over the grid; the backgrounds report gestures, right clicks and
// the wheel back here, where the fixed gesture table picks the action on the selected window. The
// wheel over a grid that fits its panel (or with the left button pressed or Shift held) moves the
// selection; over a grid that can scroll it scrolls the grid.
#include <QCursor>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "app/orvan_app_delegate.h"
#include "core/frames/frame_primitives.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/input/overlay_keys.h"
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

DWBackgroundView* DesktopWindowsController::mainGestureView() const {
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.main) return d.backgroundView;
  return panels_.displays().empty() ? nullptr : panels_.displays().front().backgroundView;
}

void DesktopWindowsController::installInputMonitors() {
  // Each opening starts the wheel and the trackpad afresh.
  scroll_ = DWScrollState{};
  trackpad_.magnifyFlag = trackpad_.rotateFlag = false;
  trackpad_.magnification = trackpad_.rotation = 0;
  ++trackpad_.magnifyGeneration;
  ++trackpad_.rotateGeneration;
  ++menuBarScrollGeneration_;
  gridRightClick_.reset();
  state_.hotKeyCycleWindowsMouseGestureTimestamp = -1.0;
  if (gestureTooltip_) {
    if (gestureTooltip_->isVisible()) gestureTooltip_->close();
    else gestureTooltip_->reset();
  }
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
      if (e->type() == QEvent::WindowDeactivate) hotKeyCycleWindowsPanelDidResignKey();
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
          hotKeyCycleWindowsTrackpadGesture(e);
          return e;
        });
  }
}

void DesktopWindowsController::removeInputMonitors() {
  if (trackpadMonitor_) platform::events().removeMonitor(trackpadMonitor_);
  trackpadMonitor_ = 0;
  scroll_ = DWScrollState{};
  gridRightClick_.reset();
  if (gestureTooltip_) {
    if (gestureTooltip_->isVisible()) gestureTooltip_->close();
    else gestureTooltip_->reset();
  }
}

// ---------------------------------------------------------------- the grid's pointer input

bool DesktopWindowsController::gridInput(QEvent* event) {
  if (tweakHandedOver_) return false;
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
    return wheelOverGrid(dwScrollEventOf(*wheel), buttons, wheel->modifiers() & Qt::ShiftModifier);
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  // In the grid's coordinates, wherever in the panel the event arrived.
  const DWCollectionView* grid = panels_.collectionView();
  const QPointF local = grid ? grid->mapFromGlobal(mouse->globalPosition()) : mouse->position();
  if (type != QEvent::MouseMove) mouseDownUp_ = dwInputSeconds(mouse);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) leftPressAt_ = local;
  if (type == QEvent::MouseMove && mouse->buttons() == Qt::LeftButton && model_.runningHotKeyCycleWindows.load())
    leftDragInGrid(local);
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
    if (state_.hotKeyCycleWindowsLeftMouseDownFlag) pressLook(false);
    previewRestore();
    state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
    return true;
  }
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && (buttons & kDWRightButton)) {
    view->subMouseDown(at, buttons);
    state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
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

void DesktopWindowsController::leftDragInGrid(QPointF location) {
  // A click stays a click within 5 points.
  constexpr double kDragStart = 5.0;
  if (!state_.hotKeyCycleWindowsLeftMouseDownFlag) return;
  if (std::abs(location.x() - leftPressAt_.x()) < kDragStart && std::abs(location.y() - leftPressAt_.y()) < kDragStart)
    return;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  // Still on the pressed, selected thumbnail (and not over a preview in front): the press holds,
  // moved along when well inside the thumbnail.
  DWCollectionView* grid = panels_.collectionView();
  const bool previewInFront = state_.hotKeyCycleWindowsPreviewFrontFlag && preview_->isVisible();
  const std::optional<std::size_t> at = grid ? itemAt(*grid, location) : std::nullopt;
  if (grid && !previewInFront && at && at == selection_ && items_[*at].indexPath) {
    state_.hotKeyCycleWindowsLeftMouseDownFlag = true;
    if (const DWCollectionViewItemView* cell = grid->itemView(*items_[*at].indexPath))
      if (cell->itemFrame().adjusted(kDragStart, kDragStart, -kDragStart, -kDragStart).contains(location))
        leftPressAt_ = location;
    return;
  }
  pressLook(false);
  previewRestore();
}

bool DesktopWindowsController::wheelOverGrid(const DWScrollEvent& event, unsigned buttons, bool shift) {
  (void)buttons;
  DWPanelView* panelView = panels_.panelView();
  const QScrollArea* area = panelView ? panelView->scrollView.data() : nullptr;
  const bool fits = !area || (area->verticalScrollBar()->maximum() <= 0 && area->horizontalScrollBar()->maximum() <= 0);
  if (fits) {
    hotKeyCycleWindowsScrollWheel(event, false, false);
    return true;
  }
  if (state_.hotKeyCycleWindowsLeftMouseDownFlag || shift) {
    // A momentum that goes on after the step is swallowed (the grid does not drift).
    if (event.momentumPhase <= platform::kEventPhaseBegan) hotKeyCycleWindowsScrollWheel(event, false, false);
    return true;
  }
  return false;  // the grid scrolls itself
}

bool DesktopWindowsController::hotKeyCycleWindowsScrollWheel(const DWScrollEvent& event, bool vertical, bool display) {
  if (!model_.runningHotKeyCycleWindows.load()) return false;
  const DWScrollSettings settings = dwScrollSettings(prefs_, event.precise);
  const DWWheelOutcome out =
      dwScrollWheelStep(scroll_, settings, event, mouseDownUp_, vertical, display, selectionMoveItems(),
                        selection_.value_or(items_.size()), selectionMoveGrid());
  if (out.selection && *out.selection < items_.size()) {
    setSelection(*out.selection);
    scrollHotKeyCycleWindows(out.scrollMode, out.direction, panels_.isShown());
  }
  return out.taken;
}

// ---------------------------------------------------------------- the trackpad

void DesktopWindowsController::hotKeyCycleWindowsTrackpadGesture(const platform::Event& e) {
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
  performGestureAction(out.action);
}

// ---------------------------------------------------------------- the menu bar

void DesktopWindowsController::hotKeyCycleWindowsMouseOperation(double delta, double timestamp, bool withEvent) {
  hotKeyCycleWindowsOfType(withEvent ? kOpeningMenuBar : kOpeningController);
  if (!model_.runningHotKeyCycleWindows.load()) return;
  const std::uint64_t generation = ++menuBarScrollGeneration_;
  const std::size_t n = items_.size();
  const std::size_t at = selection_.value_or(n);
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

// ---------------------------------------------------------------- gestures

void DesktopWindowsController::performGestureAction(const DWGestureAction& action) {
  using WindowOperation::NumberSender;
  platform::UiServices& ui = platform::uiServices();
  std::weak_ptr<int> alive = alive_;
  // Closing, activating and refreshing rebuild or drop the panels whose view is reporting: they
  // run after its event.
  auto later = [this, alive](std::function<void()> step) {
    platform::runtime().async([this, alive, step = std::move(step)] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) step();
    });
  };
  switch (action.kind) {
    case DWGestureKind::None: return;
    case DWGestureKind::Operation:
      if (!resizeRepositionWindow(NumberSender{static_cast<std::uint64_t>(action.number)})) {
        qCInfo(lcDesktopWindows) << "gesture operation" << action.number << "refused";
        ui.beep();
      }
      return;
    case DWGestureKind::DisplayMove:
      // With one display there is nowhere to go: said, not done silently.
      if (platform::screens().screens().size() < 2 ||
          !moveWindowBetweenDisplays(NumberSender{static_cast<std::uint64_t>(action.number)})) {
        qCInfo(lcDesktopWindows) << "gesture display move" << action.number << "refused";
        ui.beep();
      }
      return;
    case DWGestureKind::CloseOverlay: later([this] { closeHotKeyCycleWindows(); }); return;
    case DWGestureKind::BringToFront:
      if (!hotKeyCycleWindowsSendWindowToFront()) ui.beep();
      return;
    case DWGestureKind::ItemMenu:
      later([this] { showHotKeyCycleWindowsPopupMenu(panels_.collectionView(), QCursor::pos()); });
      return;
    case DWGestureKind::Tweak:
    case DWGestureKind::TweakGrid:
      if (delegate_) delegate_->desktopWindowsControllerMethod(action.kind == DWGestureKind::Tweak ? 2 : 3);
      return;
    case DWGestureKind::Refresh:
      later([this] {
        // Deferred removals finish now, whether or not their window is still selected.
        deferredRemovals(0);
        if (items_.empty()) {
          closeHotKeyCycleWindows();
          return;
        }
        if (reorderTimer_) reorderTimer_->invalidate();
        reorderTimer_.reset();
        reorderHotKeyCycleWindows(0);
      });
      return;
    case DWGestureKind::Minimize:
      if (!hotKeyCycleWindowsMinimizeWindow()) ui.beep();
      return;
    case DWGestureKind::Activate:
      later([this] {
        const int front =
            platform::workspace().frontmostApplication() ? platform::workspace().frontmostApplication()->pid : 0;
        const int picked = executeHotKeyCycleWindows(true, !prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch());
        if (picked < 1) return;  // nothing activated: the overlay stays
        closeAfterKey(picked);
        if (state_.hotKeyCycleWindowsSendToFrontFlag) {
          state_.hotKeyCycleWindowsSendToFrontFlag = false;
          if (picked == front && delegate_) delegate_->desktopWindowsControllerMethod(1);
        }
      });
      return;
  }
}

void DesktopWindowsController::rightMouseDownInDWBackgroundView(DWBackgroundView&) {
  if (!model_.runningHotKeyCycleWindows.load() || !gestureTooltip_) return;
  if (gestureTooltip_->isVisible()) gestureTooltip_->close();
  else gestureTooltip_->reset();
}

void DesktopWindowsController::rightMouseUpInDWBackgroundView(DWBackgroundView&, double) {
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return;
  if (prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick() == 1) {
    if (!hotKeyCycleWindowsSendWindowToFront()) platform::uiServices().beep();
    return;
  }
  // Over the grid the thumbnail under the pointer is selected first; elsewhere the menu acts on
  // the selection as it is.
  if (gridRightClick_) {
    const DWCollectionView* grid = panels_.collectionView();
    if (const std::optional<std::size_t> i = grid ? itemAt(*grid, *gridRightClick_) : std::nullopt;
        i && i != selection_) {
      setSelection(*i);
      scrollHotKeyCycleWindows(0, 0, false);
    }
  }
  const QPoint at = QCursor::pos();
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, at] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load())
      showHotKeyCycleWindowsPopupMenu(panels_.collectionView(), at);
  });
}

void DesktopWindowsController::appendedMouseGestureInDWBackgroundView(DWBackgroundView& view,
                                                                      const std::string& gesture, std::uint64_t state) {
  if (!model_.runningHotKeyCycleWindows.load() || !prefs_.FlagHotKeyCycleWindowsMouseGestureShowTooltip()) return;
  DWGestureTooltipInput in;
  in.gesture = gesture;
  in.state = state;
  in.rightClickTag = prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick();
  in.moveCursorSwitch = prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch();
  in.selectedMinimized = selection_ && *selection_ < items_.size() && items_[*selection_].minimized;
  in.scrollTag = prefs_.TagHotKeyCycleWindowsMouseGestureScroll();
  in.orderedByDisplay = (orderMask() & kOrderByDisplayNumber) != 0;
  in.screenCount = platform::screens().screens().size();
  const std::optional<QString> text = dwGestureTooltipText(
      in, [](const core::TextKey& key) { return QString::fromStdString(core::localizedString(key)); });
  if (!text) return;
  if (!gestureTooltip_) gestureTooltip_ = std::make_unique<ui::MGTooltipPanel>(DWOverlayPanels::kGridLevel + 2);
  platform::Rect frame;
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.backgroundView == &view) frame = d.frame;
  gestureTooltip_->setMouseGestureString(*text, frame, state >= kGesturePerform);
}

void DesktopWindowsController::performMouseGestureInDWBackgroundView(DWBackgroundView&, const std::string& gesture,
                                                                     double timestamp) {
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_) return;
  state_.hotKeyCycleWindowsMouseGestureTimestamp = timestamp;
  qCDebug(lcDesktopWindows) << "gesture" << QString::fromStdString(gesture);
  performGestureAction(dwGestureAction(gesture, prefs_.TagHotKeyCycleWindowsMouseGestureRightMouseClick()));
}

void DesktopWindowsController::performMouseGesture2InDWBackgroundView(DWBackgroundView&, const std::string& gesture) {
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_) return;
  const bool minimized = selection_ && *selection_ < items_.size() && items_[*selection_].minimized;
  performGestureAction(dwGesture2Action(gesture, prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch(), minimized));
}

bool DesktopWindowsController::scrollWheelInDWBackgroundView(DWBackgroundView& view, bool mouseGesture) {
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_) return false;
  bool vertical = false, display = false;
  if (view.enableMouseGestureScroll && mouseGesture) {
    if (prefs_.TagHotKeyCycleWindowsMouseGestureScroll() == 2) display = (orderMask() & kOrderByDisplayNumber) != 0;
    else vertical = true;
  }
  return hotKeyCycleWindowsScrollWheel(pendingScroll_, vertical, display);
}

// ---------------------------------------------------------------- the tweak overlay

std::optional<WindowOperation::OperationWindowRecord>
DesktopWindowsController::hotKeyCycleWindowsShowWindowOperationTweak() {
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_ || !selection_ || *selection_ >= items_.size())
    return std::nullopt;
  DesktopWindowItem& item = items_[*selection_];
  if (item.fullscreen || (!item.element && !item.orvanWindow)) return std::nullopt;
  state_.hotKeyCycleWindowsSendToFrontFlag = true;
  if (item.orvanWindow) {
    // One of Zentile's own windows: made key and brought in front.
    if (item.number == 0) return std::nullopt;
    const_cast<core::OwnWindow*>(item.orvanWindow)->makeKeyWindow();
  } else {
    if (!platform::workspace().runningApplication(item.pid)) return std::nullopt;
    if (platform::accessibility().performAction(item.element, "AXRaise") == platform::AXError::InvalidUIElement)
      return std::nullopt;
    platform::workspace().activate(item.pid, false);
  }
  if (item.minimized || item.hidden) {
    item.minimized = item.hidden = false;
    reloadGrid();
  }
  WindowOperation::OperationWindowRecord record;
  record.element = item.element;
  record.pid = item.pid;
  record.windowID = item.number;
  record.child = item.child;
  record.windowRect = MyMethod::getWindowRefRect(item.element);
  record.windowScreenRect = item.windowScreenRect;
  record.windowVisibleScreenRect = item.windowVisibleScreenRect;
  record.windowScreenID = item.windowScreenID;
  record.isResizable = model_.isResizable(item.element, item.number);
  record.isSeparateSpaces = item.isSeparateSpaces;
  if (item.screenListArray)
    for (const DesktopWindowsScreenRecord& sc : *item.screenListArray)
      record.screenListArray.push_back({sc.screenID, sc.screenRect, sc.visibleScreenRect, sc.spaceID, sc.spaceType,
                                        sc.screenOriginX, sc.screenOriginY});
  // The window stays raised; the overlay is left as it was.
  if (record.windowRect.size.width <= 0 || record.windowRect.size.height <= 0 ||
      record.windowScreenRect.size.width <= 0 || record.windowScreenRect.size.height <= 0)
    return std::nullopt;

  // Invisible and deaf, still open.
  tweakHandedOver_ = true;
  removeMonitors();
  stopImageTimer();
  // Transparent panels still catch the pointer here: they let it through while the tweak works.
  auto hide = [](ui::Panel* panel) {
    if (!panel) return;
    panel->setAlphaValue(0);
    panel->setIgnoresMouseEvents(true);
  };
  hide(panels_.gridPanel());
  for (const DWDisplayPanels& d : panels_.displays()) {
    hide(d.background.get());
    hide(d.badge.get());
    if (d.backgroundView) d.backgroundView->resetParameters();
  }
  if (preview_->isVisible()) preview_->closeHotKeyCycleWindowsPreview();
  state_.hotKeyCycleWindowsPreviewFrontFlag = state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
  return record;
}

void DesktopWindowsController::hotKeyCycleWindowsCloseWindowOperationTweak(std::uint32_t windowID,
                                                                           const platform::Rect& rect,
                                                                           std::int32_t screenID) {
  const bool wasHandedOver = tweakHandedOver_;
  tweakHandedOver_ = false;
  if (!model_.runningHotKeyCycleWindows.load()) {
    // Closed meanwhile: the return completes the close and hands a pending bring-to-front on.
    windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose);
    if (state_.hotKeyCycleWindowsSendToFrontFlag) {
      state_.hotKeyCycleWindowsSendToFrontFlag = false;
      if (delegate_) delegate_->desktopWindowsControllerMethod(1);
    }
    return;
  }
  if (selection_ && *selection_ < items_.size() && items_[*selection_].number == static_cast<std::int32_t>(windowID)) {
    DesktopWindowItem& item = items_[*selection_];
    if (rect.size.width > 0 && rect.size.height > 0) item.rect = rect;
    if (screenID >= 1 && item.screenListArray) {
      const ScreenList& list = *item.screenListArray;
      const auto screens = platform::screens().screens();
      const double primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].screenID != screenID) continue;
        auto flip = [primaryHeight](const platform::Rect& r) {
          return platform::Rect{r.origin.x, primaryHeight - r.origin.y - r.size.height, r.size.width, r.size.height};
        };
        item.windowScreenRect = flip(list[i].screenRect);
        item.windowVisibleScreenRect = flip(list[i].visibleScreenRect);
        item.windowScreenIndex = static_cast<std::uint32_t>(i + 1);
        item.windowScreenID = screenID;
        item.currentDisplay = screenID == item.hotKeyScreenID ? 1 : 0;
        if (filters_.excludeWindowOnOtherDisplay)
          state_.hotKeyCycleWindowsMoveDisplayDelayWindowID =
              item.windowScreenID == item.hotKeyScreenID ? 0 : static_cast<std::int32_t>(windowID);
        break;
      }
    }
  }
  if (!wasHandedOver) return;
  // Back: the monitors, the panels and the live images.
  installMonitors();
  auto show = [](ui::Panel* panel) {
    if (!panel) return;
    panel->setIgnoresMouseEvents(false);
    panel->setAlphaValue(1);
  };
  show(panels_.gridPanel());
  if (ui::Panel* grid = panels_.gridPanel()) grid->makeKeyWindow();
  for (const DWDisplayPanels& d : panels_.displays()) {
    show(d.background.get());
    show(d.badge.get());
  }
  if (prefs_.FlagHotKeyCycleWindowsRefreshWindowImage()) startImageTimer();
}

// ---------------------------------------------------------------- the modifier preview

void DesktopWindowsController::hotKeyCycleWindowsModifierPreview(platform::ModifierFlags flags) {
  if (!model_.runningHotKeyCycleWindows.load() || !prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys()) return;
  // A hold opening released by this change picks its window: any pending preview change is dropped.
  if (state_.hotKeyCycleWindowsType == kOpeningHold && holdReleased(flags)) {
    ++generations().previewModifier;
    return;
  }
  const bool held = dwPreviewModifiersHeld(flags, prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysControl(),
                                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate(),
                                           prefs_.FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand());
  if (held == state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag) return;
  state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag = held;
  const std::uint64_t generation = ++generations().previewModifier;
  if (held == state_.hotKeyCycleWindowsPreviewFrontFlag) return;          // already in front, or already behind
  if (!held && state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return;  // the preview key holds it
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.05, [this, alive, generation, held] {
    if (alive.expired() || generation != generations().previewModifier) return;
    if (state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag != held ||
        state_.hotKeyCycleWindowsPreviewFrontFlag == held)
      return;
    if (!held && state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return;
    const ui::Panel* panel = panels_.gridPanel();
    if (!model_.runningHotKeyCycleWindows.load() || !panel || !panel->isVisible() || panel->alphaValue() != 1.0) return;
    if (held) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = true;
      if (!preview_->showHotKeyCycleWindowsPreview()) state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      return;
    }
    if (preview_->isVisible()) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
        preview_->subShowHotKeyCycleWindowsPreview(true);
        model_.cycleWindowsDate = platform::runtime().wallClock();
      } else {
        preview_->closeHotKeyCycleWindowsPreview();
      }
    }
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  });
}

// ---------------------------------------------------------------- the preview key

bool DesktopWindowsController::previewCanComeToFront() const {
  const ui::Panel* panel = panels_.gridPanel();
  return model_.runningHotKeyCycleWindows.load() && panel && panel->isVisible() && panel->alphaValue() == 1.0;
}

void DesktopWindowsController::sendPreviewBack() {
  // A preview the overlay keeps shown goes back behind the grid; one the key brought goes away.
  if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
    preview_->subShowHotKeyCycleWindowsPreview(true);
    model_.cycleWindowsDate = platform::runtime().wallClock();
  } else {
    preview_->closeHotKeyCycleWindowsPreview();
  }
}

bool DesktopWindowsController::hotKeyCycleWindowsPreviewKeyDown(const platform::Event& e) {
  state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
  if (e.isARepeat) return true;
  state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = true;
  const std::uint64_t generation = ++generations().previewKey;
  if (!state_.hotKeyCycleWindowsPreviewFrontFlag) {
    if (previewCanComeToFront()) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = true;
      if (preview_->showHotKeyCycleWindowsPreview()) {
        state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
        return true;
      }
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
    }
    state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = -1.0;
    return false;
  }
  if (state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag || !preview_->isVisible()) {
    state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
    return true;
  }
  sendPreviewBack();
  state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  // Held on past the key-repeat delay, the key brings the preview back in front.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(platform::events().keyRepeatDelay(), [this, alive, generation] {
    if (alive.expired() || generation != generations().previewKey ||
        !state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag || state_.hotKeyCycleWindowsPreviewFrontFlag ||
        !previewCanComeToFront())
      return;
    state_.hotKeyCycleWindowsPreviewFrontFlag = true;
    if (preview_->showHotKeyCycleWindowsPreview()) {
      state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = platform::runtime().uptime();
    } else {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = -1.0;
    }
  });
  state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp = e.timestamp;
  return true;
}

bool DesktopWindowsController::hotKeyCycleWindowsPreviewKeyUp(const platform::Event& e) {
  if (!model_.runningHotKeyCycleWindows.load() || e.type != platform::EventType::KeyUp) return false;
  if (static_cast<std::int32_t>(e.keyCode) != overlayKeyAssignments(prefs_).preview) return false;
  ++generations().previewKey;
  if (!state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag) return false;
  state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = false;
  bool swallowed = false;
  const double pressed = state_.hotKeyCycleWindowsPreviewFrontKeyDownTimestamp;
  // A short press toggled the preview and leaves it; a hold showed it only while held.
  if (state_.hotKeyCycleWindowsPreviewFrontFlag && !state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag &&
      pressed >= 0 && e.timestamp - pressed >= platform::events().keyRepeatDelay()) {
    if (preview_->isVisible()) {
      sendPreviewBack();
      swallowed = true;
    }
    state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  }
  return swallowed;
}

}  // namespace desktop_windows
