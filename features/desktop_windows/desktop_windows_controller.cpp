#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_hot_keys.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_texts.h"
#include "features/desktop_windows/grid/grid_geometry.h"
#include "features/desktop_windows/grid/grid_scrolling.h"
#include "features/desktop_windows/grid/item_view.h"
#include "features/desktop_windows/grid/panel_geometry.h"
#include "features/desktop_windows/grid/window_items.h"
#include "features/desktop_windows/input/overlay_keys.h"
#include "features/desktop_windows/panels/preview_view.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

HotKeyOpening hotKeyOpening(const std::string& identifier, std::uint32_t modifiers, bool keep) {
  HotKeyOpening out;
  if (identifier == kMainIdentifier) out.altType = 0;
  else if (identifier == kAlt1Identifier) out.altType = 1;
  else if (identifier == kAlt2Identifier) out.altType = 2;
  else return out;
  out.type = keep || modifiers == 0 ? kOpeningKeep : kOpeningHold;
  return out;
}

std::optional<std::size_t> nextSelection(std::size_t count, std::size_t selection) {
  if (count == 0) return std::nullopt;
  const std::size_t next = selection + 1 < count ? selection + 1 : 0;
  if (next == selection) return std::nullopt;
  return next;
}

bool holdReleased(platform::ModifierFlags flags) {
  return (flags & (platform::kModifierShift | platform::kModifierControl | platform::kModifierOption |
                   platform::kModifierCommand)) == 0;
}

// What the wheel, the trackpad and the gestures ask of the overlay: its presses, its selection and
// the actions on the selected window.
class DesktopWindowsController::InputHost final : public DWOverlayInputHost {
 public:
  explicit InputHost(DesktopWindowsController& c) : c_(c) {}

  bool inputHandedOver() const override { return c_.tweakHandedOver_; }
  void leftPressInGrid(QPointF location) override { c_.leftPressAt_ = location; }
  void leftDragInGrid(QPointF location) override { c_.leftDragInGrid(location); }
  bool leftPressHeld() const override { return c_.state_.hotKeyCycleWindowsLeftMouseDownFlag; }
  void dropLeftPress() override { c_.state_.hotKeyCycleWindowsLeftMouseDownFlag = false; }
  void rightPressInGrid() override {
    if (c_.state_.hotKeyCycleWindowsLeftMouseDownFlag) c_.pressLook(false);
    c_.previewRestore();
    c_.state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  }
  void gridPanelDidResignKey() override { c_.hotKeyCycleWindowsPanelDidResignKey(); }
  std::size_t itemCount() const override { return c_.items_.size(); }
  std::optional<std::size_t> selectedItem() const override { return c_.selection_; }
  bool selectedItemMinimized() const override {
    return c_.selection_ && *c_.selection_ < c_.items_.size() && c_.items_[*c_.selection_].minimized;
  }
  std::vector<SelectionMoveItem> selectionMoveItems() const override { return c_.selectionMoveItems(); }
  SelectionMoveGrid selectionMoveGrid() const override { return c_.selectionMoveGrid(); }
  void selectFromWheel(std::size_t index, unsigned scrollMode, int direction) override {
    c_.setSelection(index);
    c_.scrollHotKeyCycleWindows(scrollMode, direction, c_.panels_.isShown());
  }
  void selectItemAt(const DWCollectionView& grid, QPointF location) override {
    if (const std::optional<std::size_t> i = c_.itemAt(grid, location); i && i != c_.selection_) {
      c_.setSelection(*i);
      c_.scrollHotKeyCycleWindows(0, 0, false);
    }
  }
  bool sendSelectedWindowToFront() override { return c_.hotKeyCycleWindowsSendWindowToFront(); }
  void showItemMenuAt(QPoint globalPosition) override {
    c_.showHotKeyCycleWindowsPopupMenu(c_.panels_.collectionView(), globalPosition);
  }
  bool performGestureAction(const DWGestureAction& action) override { return c_.performGestureAction(action); }
  void setMouseGestureTimestamp(double timestamp) override {
    c_.state_.hotKeyCycleWindowsMouseGestureTimestamp = timestamp;
  }

 private:
  DesktopWindowsController& c_;
};

DesktopWindowsController::DesktopWindowsController(core::Model& model, settings::PreferencesController& prefs)
    : model_(model),
      prefs_(prefs),
      hotKeys_(prefs),
      arrived_(std::make_shared<std::vector<CaptureResult>>()),
      arrivedLock_(std::make_shared<std::mutex>()) {
  // The catalogue's rows of "desktopWindows": the overlay's hot key and its two alternatives. Set
  // aside while the grid shows, so further presses reach the grid as keys.
  hotKeys_.addOwnRows("desktopWindows", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { hotKeyCycleWindows(e); };
    hotKey.canBeSetAside = true;
  });
  DWPreviewPanelController::Host host;
  host.selectedItem = [this]() -> const DesktopWindowItem* {
    return selection_ && *selection_ < items_.size() ? &items_[*selection_] : nullptr;
  };
  host.previewOf = [this](const DesktopWindowItem& item) { return previewOfShown(item); };
  host.mainPanelLevel = [this] {
    return panels_.gridPanel() ? panels_.gridPanel()->level() : DWOverlayPanels::kGridLevel;
  };
  host.mainPanelShownOpaque = [this] {
    const ui::Panel* panel = panels_.gridPanel();
    return model_.runningHotKeyCycleWindows.load() && panel && panel->isVisible() && panel->alphaValue() == 1.0;
  };
  // The kept picture fades only once the overlay's own close fades have ended.
  host.closeAnimationsRemaining = [this] {
    double remaining = 0;
    for (const std::unique_ptr<DWPanelFade>& fade : fades_) remaining = std::max(remaining, fade->remaining());
    return remaining;
  };
  preview_ = std::make_unique<DWPreviewPanelController>(model_, prefs_, state_, std::move(host));
  inputHost_ = std::make_unique<InputHost>(*this);
  input_ = std::make_unique<DWOverlayInput>(model_, prefs_, panels_, *inputHost_);
  hotKeys_.setPanelShows([this] {
    const core::OwnWindow* panel = panels_.ownGridPanel();
    return panel && panel->isVisible();
  });
  panels_.onOwnClose = [this] { windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose); };
  // A click on the background: closes without activating when the user asked for it, else picks
  // the selection. Either way after the event has been handled.
  panels_.onBackgroundClick = [this] {
    if (!model_.runningHotKeyCycleWindows.load()) return;
    const bool justClose = prefs_.FlagHotKeyCycleWindowsCloseDesktopWindowsClickBackground() || items_.empty();
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive, justClose] {
      if (alive.expired() || !model_.runningHotKeyCycleWindows.load()) return;
      if (justClose) closeHotKeyCycleWindows();
      else activateAndClose();
    });
  };
  // A right click on the background closes without activating.
  panels_.onBackgroundRightClick = [this] {
    if (!model_.runningHotKeyCycleWindows.load()) return;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
    });
  };
}

DesktopWindowsController::~DesktopWindowsController() {
  if (itemMenu_) delete itemMenu_->menu;
  stopImageTimer();
  for (auto& [grid, timer] : scrollTimers_)
    if (timer) timer->invalidate();
  for (LayoutAnimation& animation : layoutAnimations_) animation.timer->invalidate();
  if (captureCancel_) captureCancel_->store(true);
  removeMonitors();
  if (delayTimer_) delayTimer_->invalidate();
  if (mergeTimer_) mergeTimer_->invalidate();
}

void DesktopWindowsController::awakeFromOrvan() {
  hotKeys_.registerAllInitial();
  // The look: a missing setting leaves the system's appearance, not followed until the next start.
  const platform::PlistValue appearance = prefs_.store().object("TagThumbnailListAppearance");
  thumbnailListAppearance_ = appearance.isNumber() ? appearance.toInt() : 1;
  if (appearance.isNumber()) {
    std::weak_ptr<int> alive = alive_;
    auto binding =
        prefs_.store().bind("values.TagThumbnailListAppearance", [this, alive](const platform::PlistValue& v) {
          if (!alive.expired() && v.isNumber()) setTagThumbnailListAppearance(v.toInt());
        });
    if (binding) bindings_.push_back(std::move(binding));
  }
  updateThumbnailListAppearance();
}

void DesktopWindowsController::setTagThumbnailListAppearance(std::int64_t type) {
  if (type == thumbnailListAppearance_) return;
  thumbnailListAppearance_ = type;
  updateThumbnailListAppearance();
}

void DesktopWindowsController::updateThumbnailListAppearance() {
  const int type = static_cast<int>(thumbnailListAppearance_);
  DWCollectionViewItemView::setAppearanceType(type);
  ui::MyWindowStatusView::setAppearanceType(type);
  applyAppearanceFlags();
  input_->setGestureTooltipAppearance(dwMainPanelAppearance(thumbnailListAppearance_));
  // An open overlay changes its look at once.
  if (model_.runningHotKeyCycleWindows.load()) reloadGrid();
}

void DesktopWindowsController::applyAppearanceFlags() {
  const platform::Appearance system = platform::uiServices().appearance();
  const AppearanceFlags flags = appearanceFlagsFor(
      MyMethod::systemVersion(), mainPanelAppearanceName(thumbnailListAppearance_, system.dark, system.highContrast),
      MyMethod::increaseContrastEnabled(), DWCollectionViewItemView::darkModeFlag());
  DWCollectionViewItemView::setDarkModeFlag(flags.dark);
  DWCollectionViewItemView::setHighContrastFlag(flags.highContrast);
  panels_.setGridTint(dwGridPanelTint(thumbnailListAppearance_, flags.dark));
  qCDebug(lcDesktopWindows) << "appearance" << thumbnailListAppearance_ << "dark" << flags.dark << "high contrast"
                            << flags.highContrast;
}

std::optional<platform::PlistDictionary> DesktopWindowsController::updateHotKeyRegister(const std::string& command,
                                                                                        const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

void DesktopWindowsController::unregisterHotKeyCycleWindowsHotKey(const std::string& identifier) {
  hotKeys_.setAside(identifier);
}

void DesktopWindowsController::registerHotKeyCycleWindowsHotKey() { hotKeys_.registerSetAside(); }

void DesktopWindowsController::hotKeyCycleWindowsFromMenu() { hotKeyCycleWindowsOfType(kOpeningMenuItem); }

// ---------------------------------------------------------------- the entry

void DesktopWindowsController::hotKeyCycleWindows(const platform::HotKeyEvent& hotKey) {
  if (!hotKey.pressed) return;
  const std::int32_t alt = hotKey.identifier == kAlt1Identifier ? 1 : hotKey.identifier == kAlt2Identifier ? 2 : 0;
  const HotKeyOpening o = hotKeyOpening(hotKey.identifier, hotKey.combo.modifiers, filterSettingsFor(prefs_, alt).keep);
  if (shell_ && !shell_->arbitration.beforeActing(&hotKey, kOverlayAsker)) return;
  if (model_.runningHotKeyCycleWindows.load()) pressWhileOpen(o.type, &hotKey);
  else open(o.type, o.altType, &hotKey);
}

void DesktopWindowsController::hotKeyCycleWindowsOfType(std::int32_t type) {
  if (shell_ && !shell_->arbitration.beforeActing(nullptr, kOverlayAsker)) return;
  if (model_.runningHotKeyCycleWindows.load()) pressWhileOpen(type, nullptr);
  else open(type, 0, nullptr);
}

void DesktopWindowsController::pressWhileOpen(std::int32_t type, const platform::HotKeyEvent* hotKey) {
  qCDebug(lcDesktopWindows) << "the hot key again while open (type" << type << ")";
  // Cutting the open delay short.
  if (state_.hotKeyCycleWindowsType == kOpeningHold && type == kOpeningHold && delayTimer_ && delayTimer_->isValid()) {
    moveSelection(1);
    timerInfo_.skip = true;
    delayTimer_->fire();
    return;
  }
  if (type != kOpeningHold && type != kOpeningKeep) return;
  const core::OwnWindow* panel = panels_.ownGridPanel();
  if (hotKey && panel && panel->isVisible() && panel->isKeyWindow() && keyMonitor_) {
    unregisterHotKeyCycleWindowsHotKey(hotKey->identifier);
    platform::Event e = platform::Event::keyboard(static_cast<std::uint16_t>(hotKey->combo.keyCode), true,
                                                  platform::events().currentModifierFlags());
    if (!hotKeyCycleWindowsKeyDown(e)) platform::uiServices().beep();
    return;
  }
  moveSelection(1);
}

// ---------------------------------------------------------------- the operations menu

std::optional<WindowOperation::CycleStripMenuItem> DesktopWindowsController::cycleStripFirstSelectedItem() const {
  if (!model_.runningHotKeyCycleWindows.load() || !selection_ || *selection_ >= items_.size()) return std::nullopt;
  const DesktopWindowItem& item = items_[*selection_];
  WindowOperation::CycleStripMenuItem out;
  out.element = item.element;
  out.rect = item.rect;
  out.windowScreenRect = item.windowScreenRect;
  out.windowVisibleScreenRect = item.windowVisibleScreenRect;
  out.windowScreenID = item.windowScreenID;
  out.pid = item.pid;
  out.number = item.number;
  out.child = item.child;
  out.fullscreen = item.fullscreen;
  out.isSeparateSpaces = item.isSeparateSpaces;
  return out;
}

bool DesktopWindowsController::cycleStripPanelVisible() const {
  const core::OwnWindow* panel = panels_.ownGridPanel();
  return panel && panel->isVisible();
}

void DesktopWindowsController::hotKeyCycleWindowsMouseOperation(double delta, double timestamp, bool withEvent) {
  hotKeyCycleWindowsOfType(withEvent ? kOpeningMenuBar : kOpeningController);
  if (model_.runningHotKeyCycleWindows.load()) input_->menuBarScroll(delta, timestamp);
}

// ---------------------------------------------------------------- a gesture's action

bool DesktopWindowsController::performGestureAction(const DWGestureAction& action) {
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
    case DWGestureKind::None: return false;
    case DWGestureKind::Operation:
      if (!resizeRepositionWindow(NumberSender{static_cast<std::uint64_t>(action.number)})) {
        qCInfo(lcDesktopWindows) << "gesture operation" << action.number << "refused";
        ui.beep();
        return false;
      }
      return true;
    case DWGestureKind::DisplayMove:
      // With one display there is nowhere to go: said, not done silently.
      if (platform::screens().screens().size() < 2 ||
          !moveWindowBetweenDisplays(NumberSender{static_cast<std::uint64_t>(action.number)})) {
        qCInfo(lcDesktopWindows) << "gesture display move" << action.number << "refused";
        ui.beep();
        return false;
      }
      return true;
    case DWGestureKind::CloseOverlay: later([this] { closeHotKeyCycleWindows(); }); return true;
    case DWGestureKind::BringToFront:
      if (hotKeyCycleWindowsSendWindowToFront()) return true;
      ui.beep();
      return false;
    case DWGestureKind::ItemMenu:
      later([this] { showHotKeyCycleWindowsPopupMenu(panels_.collectionView(), QCursor::pos()); });
      return true;
    case DWGestureKind::Tweak:
    case DWGestureKind::TweakGrid:
      if (shell_) shell_->desktopWindows.desktopWindowsControllerMethod(action.kind == DWGestureKind::Tweak ? 2 : 3);
      return true;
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
      return true;
    case DWGestureKind::Minimize:
      if (hotKeyCycleWindowsMinimizeWindow()) return true;
      ui.beep();
      return false;
    case DWGestureKind::Activate:
      later([this] {
        const int front =
            platform::workspace().frontmostApplication() ? platform::workspace().frontmostApplication()->pid : 0;
        const int picked = executeHotKeyCycleWindows(true, !prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch());
        if (picked < 1) return;  // nothing activated: the overlay stays
        closeAfterKey(picked);
        if (state_.hotKeyCycleWindowsSendToFrontFlag) {
          state_.hotKeyCycleWindowsSendToFrontFlag = false;
          if (picked == front && shell_) shell_->desktopWindows.desktopWindowsControllerMethod(1);
        }
      });
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- the tweak overlay

bool DesktopWindowsController::hotKeyCycleWindowsHasPanel(std::uint32_t windowNumber) const {
  if (windowNumber == 0) return false;
  auto is = [windowNumber](const ui::Panel* panel) { return panel && panel->windowNumber() == windowNumber; };
  if (is(panels_.gridPanel())) return true;
  for (const DWDisplayPanels& d : panels_.displays())
    if (is(d.background.get()) || is(d.grid.get())) return true;
  return false;
}

std::optional<WindowOperation::OperationWindowRecord>
DesktopWindowsController::hotKeyCycleWindowsShowWindowOperationTweak() {
  if (!model_.runningHotKeyCycleWindows.load() || tweakHandedOver_ || !selection_ || *selection_ >= items_.size())
    return std::nullopt;
  DesktopWindowItem& item = items_[*selection_];
  if (item.fullscreen || (!item.element && !item.orvanWindow)) return std::nullopt;
  if (item.orvanWindow) {
    // One of Zentile's own windows: made key and brought in front.
    if (item.number == 0) return std::nullopt;
    state_.hotKeyCycleWindowsSendToFrontFlag = true;
    state_.hotKeyCycleWindowsMinimizeCloseFlag = false;
    platform::workspace().activate(model_.orvanPID.load(), false);
    const_cast<core::OwnWindow*>(item.orvanWindow)->makeKeyWindow();
    model_.activeApp = platform::workspace().runningApplication(model_.orvanPID.load());
    markMostRecentlyUsed(item);
  } else {
    const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
    if (!app) return std::nullopt;
    state_.hotKeyCycleWindowsSendToFrontFlag = true;
    state_.hotKeyCycleWindowsMinimizeCloseFlag = false;
    keyTakeBack_.forget();
    if (core::bringPickedWindowForward(model_, item.element, *app, item.number, item.child) == core::PickedWindow::Gone)
      return std::nullopt;
  }
  if (clearMarksAfterRaise(item.number)) updateHotKeyCycleWindowsParameters(item, false);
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

  // The raised window goes first in the grid, which shows it so when the overlay comes back.
  if (prefs_.FlagHotKeyCycleWindowsReorderAfterAction() &&
      prefs_.FlagHotKeyCycleWindowsReorderAfterResizeReposition()) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive, number = item.number] {
      if (alive.expired() || !model_.runningHotKeyCycleWindows.load()) return;
      if (const DesktopWindowItem* raised = itemWithNumber(number))
        hotKeyCycleWindowsReorderAfterAction(*raised, true, -1);
    });
  }

  // Invisible and deaf, still open. Where a compositing manager shows alpha the panels turn
  // transparent and still take the pointer; elsewhere they are hidden, stand-ins keeping their
  // place. Either way the tweak overlay swallows what falls there, so a press neither reaches the
  // window below nor closes the tweak.
  tweakHandedOver_ = true;
  removeMonitors();
  stopImageTimer();
  if (showFade_) showFade_->stop();
  showFade_.reset();
  if (platform::uiServices().translucentWindowsAvailable()) {
    auto hide = [](ui::Panel* panel) {
      if (panel) panel->setAlphaValue(0);
    };
    hide(panels_.gridPanel());
    for (const DWDisplayPanels& d : panels_.displays()) {
      hide(d.background.get());
      hide(d.grid.get());
      hide(d.badge.get());
    }
  } else {
    panels_.holdHidden();
  }
  for (const DWDisplayPanels& d : panels_.displays())
    if (d.backgroundView) d.backgroundView->resetParameters();
  if (preview_->isVisible()) preview_->closeHotKeyCycleWindowsPreview();
  state_.hotKeyCycleWindowsPreviewFrontFlag = state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
  state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag = false;
  if (ui::MGTooltipPanel* tooltip = input_->gestureTooltip()) {
    if (tooltip->isVisible()) tooltip->close();
    else tooltip->reset();
  }
  qCDebug(lcDesktopWindows) << "handed window" << item.number << "to the tweak overlay"
                            << (panels_.heldHidden() ? "(panels hidden)" : "(panels transparent)");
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
      if (shell_) shell_->desktopWindows.desktopWindowsControllerMethod(1);
    }
    return;
  }
  DesktopWindowItem* selected = selection_ && *selection_ < items_.size() ? &items_[*selection_] : nullptr;
  if (selected && selected->number == static_cast<std::int32_t>(windowID)) {
    DesktopWindowItem& item = *selected;
    if (rect.size.width > 0 && rect.size.height > 0)
      item.rect = item.child ? rect : withAttachedWindows(item.number, rect);
    if (screenID >= 1 && item.screenListArray) {
      const ScreenList& list = *item.screenListArray;
      const auto place = std::find_if(
          list.begin(), list.end(), [screenID](const DesktopWindowsScreenRecord& s) { return s.screenID == screenID; });
      if (place != list.end()) {
        setItemDisplay(item, static_cast<std::size_t>(place - list.begin()));
        if (filters_.excludeWindowOnOtherDisplay)
          state_.hotKeyCycleWindowsMoveDisplayDelayWindowID =
              item.windowScreenID == item.hotKeyScreenID ? 0 : static_cast<std::int32_t>(windowID);
        if (orderMask() & kOrderByDisplayNumber) {
          if (reorderTimer_) reorderTimer_->invalidate();
          reorderTimer_.reset();
          showHotKeyCycleWindows(0, false, true, 0);
        }
      }
    }
    // Its picture is taken again now: the live refresh may be off, or not due for a while.
    ++generations().itemRefresh;
    updateHotKeyCycleWindowsImage(static_cast<std::int32_t>(windowID), true);
  }
  // The re-sort may have moved the item: look it up again.
  selected = selection_ && *selection_ < items_.size() ? &items_[*selection_] : nullptr;
  if (wasHandedOver && selected && preview_->hotKeyCycleWindowsShowPreviewFlag) preview_->showAfterHandBack(*selected);
  if (!wasHandedOver) return;
  // Back: the monitors, the panels (the grid key, the backgrounds fading in) and the live images.
  installMonitors();
  std::vector<QPointer<ui::Panel>> backgrounds = backgroundsFadingIn();
  if (panels_.heldHidden()) {
    panels_.showHeld(true);
    takeInputHeardWhileMapping();
  } else {
    auto show = [](ui::Panel* panel) {
      if (panel) panel->setAlphaValue(1);
    };
    show(panels_.gridPanel());
    if (ui::Panel* grid = panels_.gridPanel()) grid->makeKeyWindow();
    for (const DWDisplayPanels& d : panels_.displays()) {
      show(d.grid.get());
      show(d.badge.get());
      if (std::find(backgrounds.begin(), backgrounds.end(), d.background.get()) == backgrounds.end())
        show(d.background.get());
    }
  }
  keyTakeBack_.forget();
  fadeBackgroundsIn(std::move(backgrounds));
  if (prefs_.FlagHotKeyCycleWindowsRefreshWindowImage()) startImageTimer();
}

QImage DesktopWindowsController::previewOfShown(const DesktopWindowItem& shown) {
  if (!shown.preview.isNull() || shown.number <= 0 || shown.minimized || shown.hidden || shown.noImage.value_or(false))
    return shown.preview;
  // Cut from the displays' pictures, a preview comes with the opening's capture; read now, it would
  // show our own panels over the window.
  platform::WindowServer& server = platform::windowServer();
  if (!server.windowImagesKeptWhole()) return shown.preview;
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [&shown](const DesktopWindowItem& i) { return i.number == shown.number; });
  if (it == items_.end()) return shown.preview;
  // Read at an earlier opening, and kept only while the watch finds the window unchanged.
  if (keptPreview_.number == it->number && keptPreview_.size == it->rect.size && !keptPreview_.picture.isNull()) {
    qCDebug(lcDesktopWindows) << "the preview of window" << it->number << "kept from an earlier opening";
    it->preview = keptPreview_.picture;
    return it->preview;
  }
  // Only the window shown is read, once: the opening read none of those the content watch kept
  // unchanged, and the capture may not have come for the others yet.
  const WindowCapture capture = desktopWindowsWindowPreviewImage(
      server, static_cast<platform::WindowNumber>(it->number), it->child, openingDisplayRects_);
  qCDebug(lcDesktopWindows) << "the preview of window" << it->number << "read as it shows"
                            << (capture.preview.isNull() ? "(none)" : "");
  it->preview = capture.preview;
  // Kept only where the watch follows the window from this opening on.
  if (std::binary_search(watchedWindows_.begin(), watchedWindows_.end(), it->number))
    keptPreview_ = {it->number, it->rect.size, capture.preview};
  return it->preview;
}

std::set<std::int32_t> DesktopWindowsController::unchangedSinceLastRead(std::vector<std::int32_t> windows) {
  if (windows.empty()) {
    contentWatch_.reset();
    watchedWindows_.clear();
    keptThumbnails_->doubtAllBut({});
    keptPreview_ = {};
    return {};
  }
  std::sort(windows.begin(), windows.end());
  std::unique_ptr<platform::WindowContentWatch> last = std::move(contentWatch_);
  // Another set of windows: the new watch is made before the last one answers, so that a change
  // after that answer is in the new one.
  if (windows == watchedWindows_) contentWatch_ = std::move(last);
  else contentWatch_ = platform::windowServer().watchWindowContents({windows.begin(), windows.end()});
  platform::WindowContentWatch* asked = last ? last.get() : contentWatch_.get();
  std::set<std::int32_t> unchanged;
  if (asked) {
    unchanged.insert(watchedWindows_.begin(), watchedWindows_.end());
    for (platform::WindowNumber changed : asked->takeChangedWindows())
      unchanged.erase(static_cast<std::int32_t>(changed));
  }
  QString ids;
  for (std::int32_t w : unchanged) ids += QStringLiteral(" %1").arg(w);
  qCDebug(lcDesktopWindows).noquote() << "windows unchanged since their last read:" << unchanged.size() << "of"
                                      << windows.size() << ":" << ids;
  watchedWindows_ = std::move(windows);
  keptThumbnails_->doubtAllBut(unchanged);
  if (!unchanged.contains(keptPreview_.number)) keptPreview_ = {};
  return unchanged;
}

bool DesktopWindowsController::keyTakingPanelIsUp() const { return model_.runningHotKeyCycleWindows; }
bool DesktopWindowsController::keyTakingPanelIsKey() const {
  const core::OwnWindow* panel = hotKeyCycleWindowsPanel();
  return panel && panel->isVisible() && panel->isKeyWindow() && hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled();
}
bool DesktopWindowsController::keyTakingPanelKeyDown(const platform::Event& event) {
  return hotKeyCycleWindowsKeyDown(event);
}
bool DesktopWindowsController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) {
  return panelVisibleForTweak();
}

void DesktopWindowsController::giveCellIcons(double iconPoints) {
  std::vector<std::int32_t> others;
  for (const OtherGridSetup& other : otherGridSetups_) others.push_back(other.screenID);
  platform::Workspace& workspace = platform::workspace();
  // One read of every window answers each process's look for its windows' icon, where each look
  // would otherwise go through every window again.
  const std::shared_ptr<const void> heldReads = platform::windowServer().holdWindowReads();
  giveApplicationIcons(items_, others,
                       {[&workspace](const std::string& path) { return workspace.iconForFile(path); },
                        [&workspace](std::int32_t pid) { return workspace.applicationIcon(pid); }},
                       iconPoints, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, &sizedIcons_);
}

}  // namespace desktop_windows
