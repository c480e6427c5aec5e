// desktop_windows_opening.cpp: the overlay's opening (the hot key's way in, the grids and their
// panels, the delayed show; the gathering and the capture's jobs are in desktop_windows_gathering.cpp
// and desktop_windows_capture.cpp) and its closing (the pick, the fades, the end of an opening),
// with the removal and reorder of items while it is open.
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
#include <set>

#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/model/picked_window.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/desktop_windows/desktop_windows_hot_keys.h"
#include "features/desktop_windows/desktop_windows_log.h"
#include "features/desktop_windows/desktop_windows_opening.h"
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
#include "platform/freed_memory.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/layer_view.h"
#include "ui/panels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

// How long the overlay stays closed before the memory its opening freed and its panels' backing
// stores go back to the system: past a quick reopening, which would fault the pages in again.
constexpr double kReturnFreedMemoryDelay = 1.0;
// How long the overlay stays closed before the kept thumbnails and the painter's kept decorations
// go: an opening after that scales and draws them anew.
constexpr double kReleaseKeptPicturesDelay = 10.0;

// Presses and releases on the grid reach the controller through this filter on the grid.
class DWGridClickFilter : public QObject {
 public:
  struct Handlers {
    std::function<void(QPointF)> leftDown, leftUp, controlClick;
    std::function<void(QPointF, QPoint)> rightDown;
  };
  DWGridClickFilter(Handlers handlers, QObject* parent) : QObject(parent), handlers_(std::move(handlers)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
      return QObject::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (mouse->button() == Qt::LeftButton) {
      // Control-click is the one-button way to the thumbnail's menu.
      const Qt::KeyboardModifiers mods = mouse->modifiers() & ~Qt::KeypadModifier;
      if (press && mods == Qt::ControlModifier) handlers_.controlClick(mouse->position());
      else if (press) handlers_.leftDown(mouse->position());
      else handlers_.leftUp(mouse->position());
      return true;
    }
    if (mouse->button() == Qt::RightButton) {
      if (press) handlers_.rightDown(mouse->position(), mouse->globalPosition().toPoint());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  Handlers handlers_;
};

}  // namespace

// ---------------------------------------------------------------- opening

void DesktopWindowsController::open(std::int32_t type, std::int32_t altType, const platform::HotKeyEvent* hotKey) {
  (void)hotKey;
  openDate_ = platform::runtime().wallClock();
  if (type == kOpeningRefused) {
    platform::uiServices().beep();
    return;
  }
  Opening opening;
  opening.spaces = MyMethod::managedDisplaySpacesArray();
  if (!model_.isValidNowSpace(&opening.spaces, -1)) {
    platform::uiServices().beep();
    return;
  }
  const double began = platform::runtime().uptime();
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  // The displays pictured behind the grid where windows show no alpha, thumbnails cut from them
  // where the window server keeps no whole window images.
  const bool cut = !platform::windowServer().windowImagesKeptWhole();
  const bool pictured = cut || !platform::uiServices().translucentWindowsAvailable();
  // Where thumbnails are cut from them, the display pictures' buffer (one display's), given back after a
  // long rest, comes in while the opening gets ready; elsewhere only the server writes and shows them.
  if (cut && !screens.empty()) platform::windowServer().readyScreenPictureBuffer(screens.front().frame);
  frontAtOpening_ = platform::workspace().frontmostApplication();
  stopFades();
  stopLayoutAnimations();
  panels_.close();
  panels_.readyKeptBackingStores();
  if (reorderTimer_) reorderTimer_->invalidate();
  reorderTimer_.reset();
  // A picture kept from the last activation goes with the new opening.
  preview_->openingReset();
  if (preview_->isVisible()) preview_->closePanel();
  stopImageTimer();
  removeMonitors();

  state_ = DesktopWindowsOverlayState{};
  state_.hotKeyCycleWindowsType = type;
  state_.hotKeyCycleWindowsHotKeyAltType = altType;
  state_.runningPreShowHotKeyCycleWindows = true;
  model_.runningHotKeyCycleWindows = true;
  DesktopWindowsGenerations& g = generations();
  ++g.open, ++g.show, ++g.closeWindow, ++g.keyDown, ++g.flagsChanged, ++g.reorder, ++g.preview, ++g.magnify, ++g.rotate;
  filters_ = filterSettingsFor(prefs_, altType);
  items_.clear();
  selection_.reset();

  // Where pictured, the displays are pictured now, before any panel of ours maps, and the thumbnails
  // cut from those pictures where they are cut. (Taken on a global queue while the windows are
  // gathered, they saved the main thread's time but cost a loaded machine's opening more.)
  opening.primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
  opening.pointer = platform::events().mouseLocation();
  std::vector<DisplaySnapshot> snapshots;
  std::vector<std::shared_ptr<platform::HeldScreenArea>> snapshotHolds;
  if (pictured) {
    for (const platform::ScreenInfo& s : screens) {
      const platform::Rect topLeft(s.frame.origin.x, opening.primaryHeight - s.frame.origin.y - s.frame.size.height,
                                   s.frame.size.width, s.frame.size.height);
      // The background shows the display from the window system's own copy (no display-sized store
      // of ours to fill and hand over). The thumbnails are cut from the same copy, read ahead so that
      // the server reads it while the windows are gathered and the capture takes the answer.
      std::shared_ptr<platform::HeldScreenArea> held = platform::windowServer().holdScreenAreaAhead(topLeft);
      if (held && cut) held->readAhead();
      snapshots.push_back({topLeft, held ? QImage()
                                         : platform::windowServer().windowListCreateImage(
                                               topLeft, platform::kCGWindowListOptionOnScreenOnly, 0, 0)});
      snapshotHolds.push_back(held);
      if (held) opening.held[static_cast<std::int32_t>(s.displayId)] = std::move(held);
    }
  }
  holdDisplaysUnderCompositor(screens, opening.primaryHeight, pictured);

  if (!gather(opening)) {
    model_.runningHotKeyCycleWindows = false;
    return;
  }
  std::map<std::int32_t, QImage> pictures;
  for (std::size_t i = 0; i < snapshots.size() && i < screens.size(); ++i)
    pictures[static_cast<std::int32_t>(screens[i].displayId)] = snapshots[i].image;
  layoutAndBuildPanels(opening, std::move(pictures));
  startCapture(opening, cut ? std::move(snapshots) : decltype(snapshots){},
               cut ? std::move(snapshotHolds) : decltype(snapshotHolds){});
  if (!items_.empty()) {
    const std::size_t index = initialSelection(items_, filters_.selectItem, opening.focusedNumber, orderMask());
    selection_ = std::min(index, items_.size() - 1);
    qCDebug(lcDesktopWindows) << "first selection" << *selection_ << "of" << items_.size() << "(focused window"
                              << opening.focusedNumber << ", select-item tag" << filters_.selectItem << ")";
  }
  reloadGrid();

  // The settings' values (their registered defaults until the start-up has loaded them), not
  // whether they are loaded.
  state_.hotKeyCycleWindowsHotKeyModifierFlags =
      (prefs_.FlagHotKeyCycleWindowsKeyAssignModifierKeysControl().value_or(false) ? platform::kModifierControl : 0) |
      (prefs_.FlagHotKeyCycleWindowsKeyAssignModifierKeysAlternate().value_or(true) ? platform::kModifierOption : 0) |
      (prefs_.FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand().value_or(true) ? platform::kModifierCommand : 0);
  installMonitors();

  timerInfo_ = DesktopWindowsOpenTimerInfo{openDate_, items_.size() > grid_.capturedAtOnce, false};
  if (delayTimer_) delayTimer_->invalidate();
  delayTimer_.reset();
  const bool delayed = type == kOpeningHold && filters_.delayOn && filters_.delay > 0;
  if (delayed) {
    std::weak_ptr<int> alive = alive_;
    const std::uint64_t generation = g.open;
    delayTimer_ = platform::runtime().scheduleTimer({0.01, true, 0.002, platform::RunLoopMode::Common},
                                                    [this, alive, generation](platform::Timer& timer) {
                                                      if (alive.expired() || generation != generations().open) {
                                                        timer.invalidate();
                                                        return;
                                                      }
                                                      onDelayTimer(timer);
                                                    });
  } else {
    showPanels();
  }
  state_.runningPreShowHotKeyCycleWindows = false;
  qCInfo(lcDesktopWindows).nospace() << "opened (type " << type << "): " << items_.size() << " windows on "
                                     << opening.displays.screens.size() << " displays in "
                                     << static_cast<int>((platform::runtime().uptime() - began) * 1000) << " ms";
}

void DesktopWindowsController::layoutAndBuildPanels(Opening& opening, std::map<std::int32_t, QImage> pictures) {
  const DisplayPassResult& d = opening.displays;
  const std::int32_t systemVersion = MyMethod::systemVersion();
  MainGridInput in;
  in.main = d.main;
  in.showMask = d.showMask;
  in.orderMask = d.orderMask;
  in.rowLayout = prefs_.TagHotKeyCycleWindowsRowLayout();
  in.limitLength = prefs_.FlagThumbnailListLimitLength();
  in.limitLengthCount = prefs_.ThumbnailListLimitLengthMaximumCount();
  in.limitHeight = prefs_.FlagThumbnailListLimitHeight();
  in.limitHeightCount = prefs_.ThumbnailListLimitHeightMaximumCount();
  in.systemVersion = systemVersion;
  in.headerSizeForFontSize = [systemVersion](double f, bool horizontal) {
    return headerSizeForFontSize(headerKindFor(horizontal, systemVersion), f);
  };
  in.badgePanelHeightForFontSize = [](double f) { return DWDisplayNumberPanelView::panelHeightForFontSize(f); };
  grid_ = mainGridSetup(in);
  state_.hotKeyCycleWindowsDisplayNumberPanelHeight = grid_.displayNumberPanelHeight;

  const HotKeyCycleWindowsPanelGeometry geometry =
      computeHotKeyCycleWindowsPanelGeometry(panelGeometryInput(grid_, d.main.imageBlank, std::nullopt));
  grid_.layout.layoutColumn = static_cast<std::int64_t>(geometry.layoutColumn);
  grid_.panel.layoutColumn = geometry.layoutColumn;

  std::vector<DWOverlayPanels::Display> displays;
  for (std::size_t i = 0; i < d.screens.size(); ++i)
    displays.push_back({d.screens[i].screenID, d.screens[i].screenRect, static_cast<std::uint32_t>(i + 1),
                        d.screens[i].screenID == d.main.screenID});
  DWOverlayLook look;
  look.dimAlpha = backgroundDimAlpha();
  for (const DesktopWindowsScreenRecord& screen : d.screens) {
    look.displayPictures.push_back(pictures[screen.screenID]);
    const auto held = opening.held.find(screen.screenID);
    look.displayHolds.push_back(held == opening.held.end() ? nullptr : held->second);
  }
  backgroundShows_ = look.dimAlpha > 0 || !pictures.empty();
  look.badgeFontSize = grid_.fontSize;
  look.badgeHeight = grid_.displayNumberPanelHeight;
  look.mouseGesture = prefs_.FlagHotKeyCycleWindowsMouseGesture();
  look.mouseGestureScroll = look.mouseGesture && prefs_.TagHotKeyCycleWindowsMouseGestureScroll() > 0;
  panels_.build(displays, look, geometry.panelFrame, grid_.panel.cornerRadius);
  otherGridSetups_.clear();
  setUpGrid(*panels_.collectionView(), grid_, d.main, geometry);
  // The other displays' own grids, each with its display's thumbnail size and sizing rule.
  if ((d.showMask & kShowOtherDisplays) != 0) {
    for (std::size_t i = 0; i < d.screens.size(); ++i) {
      const DesktopWindowsScreenRecord& record = d.screens[i];
      if (record.screenID == d.main.screenID) continue;
      MainDisplay display;
      display.screenID = record.screenID;
      display.frame = record.screenRect;
      display.visibleFrame = record.visibleScreenRect;
      display.resolution = record.screenResolutionSize;
      display.imageSize = record.imageSize;
      display.imageBlank = record.imageBlank;
      display.iconSize = record.iconSize;
      display.validScreenSize = record.validScreenSize;
      MainGridInput other = in;
      other.main = display;
      // Room for the badge, whose height follows the main grid's labels on every display.
      const double badgeHeight = grid_.displayNumberPanelHeight;
      other.badgePanelHeightForFontSize = [badgeHeight](double) { return badgeHeight; };
      MainGridSetup setup = mainGridSetup(other);
      const HotKeyCycleWindowsPanelGeometry placed =
          computeHotKeyCycleWindowsPanelGeometry(panelGeometryInput(setup, record.imageBlank, std::nullopt));
      setup.layout.layoutColumn = static_cast<std::int64_t>(placed.layoutColumn);
      setup.panel.layoutColumn = placed.layoutColumn;
      panels_.buildOtherGrid(i, placed.panelFrame, setup.panel.cornerRadius);
      if (DWCollectionView* grid = panels_.displays()[i].collectionView) {
        setUpGrid(*grid, setup, display, placed);
        otherGridSetups_.push_back({record.screenID, setup, record.imageBlank, record.imageSize});
      }
    }
  }
  // The cells' flags from the main panel's appearance as it is now.
  applyAppearanceFlags();

  // Icons first: a cell shows its application's icon until its image comes.
  if (prefs_.FlagHotKeyCycleWindowsShowAppIcon()) giveCellIcons(d.main.iconSize);
}

std::vector<std::pair<std::int32_t, platform::Size>> DesktopWindowsController::otherGridImageSizes() const {
  std::vector<std::pair<std::int32_t, platform::Size>> out;
  for (const OtherGridSetup& other : otherGridSetups_) out.emplace_back(other.screenID, other.imageSize);
  return out;
}

PanelGeometryInput DesktopWindowsController::panelGeometryInput(const MainGridSetup& setup, double imageBlank,
                                                                std::optional<DWIndexPath> selection) const {
  PanelGeometryInput g;
  g.panel = setup.panel;
  g.layout = setup.layout;
  g.imageBlank = imageBlank;
  g.fontSize = setup.fontSize;
  g.itemCount = items_.size();
  if (sections_ && (orderMask() & kOrderSectionPerDisplay)) {
    std::vector<std::int64_t> counts;
    for (const DesktopWindowsDisplaySection& s : *sections_) counts.push_back(s.count);
    g.sections = counts;
  }
  g.selection = selection;
  g.limitLength = prefs_.FlagThumbnailListLimitLength();
  g.limitLengthCount = prefs_.ThumbnailListLimitLengthMaximumCount();
  g.limitHeight = prefs_.FlagThumbnailListLimitHeight();
  g.limitHeightCount = prefs_.ThumbnailListLimitHeightMaximumCount();
  g.verticalPosition = prefs_.HotKeyCycleWindowsVerticalPosition();
  g.displayNumberPanelHeight = setup.displayNumberPanelHeight;
  g.systemVersion = MyMethod::systemVersion();
  return g;
}

void DesktopWindowsController::setUpGrid(DWCollectionView& grid, const MainGridSetup& setup, const MainDisplay& display,
                                         const HotKeyCycleWindowsPanelGeometry& geometry) {
  DWPanelView* view = panels_.panelViewOf(&grid);
  view->geometry = setup.panel;
  placeDWScrollView(*view, geometry);
  grid.screenID = display.screenID;
  grid.imageBlank = display.imageBlank;
  grid.iconSize = display.iconSize;
  grid.fontSize = setup.fontSize;
  grid.scaleFactor = setup.scaleFactor;
  grid.itemSize = setup.itemSize;
  grid.imageSize = display.imageSize;
  grid.layout = setup.layout;
  grid.headerKind = headerKindFor(setup.layout.horizontal, MyMethod::systemVersion());
  grid.myDelegate = this;
  grid.setMouseInIndexPath(std::nullopt);
  std::weak_ptr<int> alive = alive_;
  QPointer<DWCollectionView> on(&grid);
  DWGridClickFilter::Handlers handlers;
  handlers.leftDown = [this, alive, on](QPointF p) {
    if (!alive.expired() && on) leftMouseDownInGrid(*on, p);
  };
  handlers.leftUp = [this, alive, on](QPointF p) {
    if (!alive.expired() && on) leftMouseUpInGrid(*on, p);
  };
  handlers.controlClick = [this, alive, on](QPointF p) {
    if (alive.expired() || !on || !model_.runningHotKeyCycleWindows.load()) return;
    if (const auto i = itemAt(*on, p)) setSelection(*i);
    state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
    const QPoint at = on->mapToGlobal(p.toPoint());
    // After the press is handled: the menu runs its own event loop.
    platform::runtime().async([this, alive, on, at] {
      if (!alive.expired() && on && model_.runningHotKeyCycleWindows.load()) showHotKeyCycleWindowsPopupMenu(on, at);
    });
  };
  handlers.rightDown = [this, alive, on](QPointF p, QPoint global) {
    if (!alive.expired() && on) rightMouseDownInGrid(*on, p, global);
  };
  // Once per grid: a grid serves opening after opening, and its handlers ask nothing of one opening.
  const QString name = QStringLiteral("dwGridClickFilter");
  if (!grid.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) {
    auto* filter = new DWGridClickFilter(std::move(handlers), &grid);
    filter->setObjectName(name);
    grid.installEventFilter(filter);
  }
}

void DesktopWindowsController::reloadGrid() {
  const std::vector<DWCollectionView*> grids = panels_.grids();
  if (grids.empty()) return;
  std::vector<DWGridSection> sections;
  if (sections_ && (orderMask() & kOrderSectionPerDisplay)) {
    for (std::size_t k = 0; k < sections_->size(); ++k) {
      const DesktopWindowsDisplaySection& s = (*sections_)[k];
      DWGridSection section;
      section.currentDisplay = s.currentDisplay == 1;
      section.displayIndex = s.index;
      section.windowCount = s.count;
      for (const DesktopWindowItem& item : items_)
        if (item.indexPath && item.indexPath->section == static_cast<std::int64_t>(k)) section.items.push_back(&item);
      sections.push_back(std::move(section));
    }
  } else {
    DWGridSection section;
    for (const DesktopWindowItem& item : items_) section.items.push_back(&item);
    sections.push_back(std::move(section));
  }
  for (DWCollectionView* grid : grids) {
    grid->reloadData(sections);
    if (selection_ && *selection_ < items_.size()) grid->setSelectionIndexPath(items_[*selection_].indexPath);
  }
}

// ---------------------------------------------------------------- showing, delay

void DesktopWindowsController::onDelayTimer(platform::Timer& timer) {
  const double elapsed = platform::runtime().wallClock() - timerInfo_.date;
  if (!timerInfo_.skip && elapsed - filters_.delay <= -0.02) return;
  timer.invalidate();
  showPanels();
}

void DesktopWindowsController::showPanels() {
  if (!model_.runningHotKeyCycleWindows.load() || panels_.isShown()) return;
  std::vector<QPointer<ui::Panel>> backgrounds = backgroundsFadingIn();
  for (const QPointer<ui::Panel>& background : backgrounds) background->setAlphaValue(0);
  for (DWCollectionView* grid : panels_.grids()) {
    grid->setMouseEnteredAndExitedCount(0);
    grid->setTrackingFlag(true);
  }
  scrollHotKeyCycleWindows(1, 0, false);
  // The preview maps before the grids (over the backgrounds, under the grid as it stacks), so that
  // it is drawn ahead of the grid's first frame, the opening's longest: mapped after the grid, it
  // stayed empty until that frame was done.
  panels_.show(true, [this] { preview_->showAtOpening(platform::events().currentModifierFlags()); });
  takeInputHeardWhileMapping();
  keyTakeBack_.forget();
  fadeBackgroundsIn(std::move(backgrounds));
  if (prefs_.FlagHotKeyCycleWindowsRefreshWindowImage()) startImageTimer();
  if (timerInfo_.refresh) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.01, [this, alive] {
      if (alive.expired() || !model_.runningHotKeyCycleWindows.load() || state_.runningPreShowHotKeyCycleWindows ||
          runningImageTimer_ || !cycleStripPanelVisible())
        return;
      refreshHotKeyCycleWindowsThumbnailImage();
    });
  }
  // The hot key that opened a hold overlay is set aside: held again, it reaches the grid as a key.
  if (state_.hotKeyCycleWindowsType == kOpeningHold || state_.hotKeyCycleWindowsType == kOpeningKeep) {
    const char* identifier = state_.hotKeyCycleWindowsHotKeyAltType == 1   ? kAlt1Identifier
                             : state_.hotKeyCycleWindowsHotKeyAltType == 2 ? kAlt2Identifier
                                                                           : kMainIdentifier;
    unregisterHotKeyCycleWindowsHotKey(identifier);
  }
  // A hold overlay whose modifiers were released before it showed is picked at once.
  if (state_.hotKeyCycleWindowsType == kOpeningHold && holdReleased(platform::events().currentModifierFlags())) {
    std::weak_ptr<int> alive = alive_;
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) activateAndClose();
    });
  }
}

std::vector<QPointer<ui::Panel>> DesktopWindowsController::backgroundsFadingIn() const {
  // A dimmed or blurred background fades in where a compositing manager shows alpha; elsewhere it
  // is there at once, and with it the displays' pictures.
  std::vector<QPointer<ui::Panel>> backgrounds;
  if (backgroundShows_ && platform::uiServices().translucentWindowsAvailable() &&
      (prefs_.FlagHotKeyCycleWindowsShowDarkBackground() || prefs_.FlagHotKeyCycleWindowsShowBlurBackground()))
    for (const DWDisplayPanels& d : panels_.displays())
      if (d.background) backgrounds.emplace_back(d.background.get());
  return backgrounds;
}

void DesktopWindowsController::fadeBackgroundsIn(std::vector<QPointer<ui::Panel>> backgrounds) {
  if (showFade_) showFade_->stop();
  showFade_.reset();
  if (backgrounds.empty()) return;
  showFade_ = std::make_unique<DWPanelFade>(std::move(backgrounds), 0.28, true);
  showFade_->start();
}

// ---------------------------------------------------------------- activating and closing

int DesktopWindowsController::executeHotKeyCycleWindows(bool keep, bool moveMouseCursor) {
  if (!selection_ || *selection_ >= items_.size()) return 0;
  const DesktopWindowItem item = items_[*selection_];
  qCDebug(lcDesktopWindows) << "picks window" << item.number << "(item" << *selection_ << ")";
  platform::Accessibility& ax = platform::accessibility();
  int result = 0;
  // The chosen window's picture stays over it until the window is in front.
  const bool keepPreview = keep && cycleStripPanelVisible();
  if (item.pid != model_.orvanPID.load()) {
    const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
    if (!item.element) return 0;
    // Gone before its notice came: the pick takes its item away, as the notice would have, and the
    // overlay stays on the next one.
    platform::AXValue role;
    ax.setMessagingTimeout(item.element, 0.1);
    if (!app || ax.copyAttributeValue(item.element, "AXRole", role) == platform::AXError::InvalidUIElement) {
      qCInfo(lcDesktopWindows) << "the chosen window" << item.number << "is gone: its item is dropped";
      dropClosedWindow(item.number);
      return kPickedWindowGone;
    }
    model_.runningHotKeyCycleWindows = false;
    state_.hotKeyCycleWindowsType = 0;
    if (keepPreview) preview_->hotKeyCycleWindowsPreviewClose(item, item.pid, item.number, item.rect);
    // Activated at once: the kept picture's wait for the window in front starts here.
    if (core::bringPickedWindowForward(model_, item.element, *app, item.number, item.child, 0) ==
        core::PickedWindow::Gone) {
      qCInfo(lcDesktopWindows) << "the chosen window" << item.number << "is gone";
      return 0;
    }
    result = item.pid;
    if (keyboardGrabbed_ && item.number > 0 && core::windowTakesFocus(item.element))
      pickedWithKeyboard_ = static_cast<std::uint32_t>(item.number);
  } else {
    const core::OwnWindow* own = item.orvanWindow;
    if (!own || !own->isVisible()) return 0;
    model_.runningHotKeyCycleWindows = false;
    state_.hotKeyCycleWindowsType = 0;
    if (keepPreview) preview_->hotKeyCycleWindowsPreviewClose(item, item.pid, item.number, item.rect);
    const_cast<core::OwnWindow*>(own)->makeKeyWindow();
    model_.updateFrontmostFocusedWindowDict(item.pid, static_cast<std::uint32_t>(item.number), false);
    result = item.pid;
    if (keyboardGrabbed_ && item.number > 0) pickedWithKeyboard_ = static_cast<std::uint32_t>(item.number);
  }
  if (keep && moveMouseCursor && result >= 1 && !platform::rectIsEmpty(item.rect)) {
    const platform::Rect i = platform::rectIntersection(item.windowScreenRect, item.rect);
    if (!platform::rectIsEmpty(i))
      model_.executeMouseMove({std::round(static_cast<float>(i.origin.x + i.size.width / 2)),
                               std::round(static_cast<float>(i.origin.y + i.size.height / 2))});
  }
  return result;
}

void DesktopWindowsController::activateAndClose() {
  const int picked = executeHotKeyCycleWindows(true, prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch());
  if (picked == kPickedWindowGone) return;
  if (picked < 1) {
    closeHotKeyCycleWindows();
    return;
  }
  qCInfo(lcDesktopWindows) << "activated a window of process" << picked;
  closeHotKeyCycleWindowsWithFadeOut();
}

void DesktopWindowsController::closeHotKeyCycleWindows() {
  const bool wasRunning = model_.runningHotKeyCycleWindows.load();
  windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose);
  // Nothing was picked: the application that was active before keeps the focus.
  if (wasRunning && shell_) shell_->desktopWindows.desktopWindowsControllerPostClose(frontAtOpening_);
}

void DesktopWindowsController::closeHotKeyCycleWindowsWithFadeOut() {
  ui::Panel* grid = panels_.gridPanel();
  const double alpha = grid && grid->isVisible() ? grid->alphaValue() : 0;
  const std::int32_t mode = prefs_.StateHotKeyCycleWindowsFadeOut();
  // Without a compositing manager a panel's alpha does not show: fading would only hold a picture
  // of the screen as it was over the window just activated.
  if (alpha < 0.1 || mode == 0 || !platform::uiServices().translucentWindowsAvailable()) {
    windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose);
    return;
  }
  stopFades();
  // The hot keys come back before the fade, so the next press opens the overlay again at once.
  registerHotKeyCycleWindowsHotKey();
  std::vector<QPointer<ui::Panel>> backgrounds, others;
  for (const DWDisplayPanels& d : panels_.displays()) {
    if (d.background && d.background->isVisible()) backgrounds.emplace_back(d.background.get());
    if (d.badge && d.badge->isVisible()) others.emplace_back(d.badge.get());
    if (d.grid && d.grid->isVisible()) others.emplace_back(d.grid.get());
  }
  others.emplace_back(grid);
  if (mode == 1) {
    for (const QPointer<ui::Panel>& p : others)
      if (p && p->alphaValue() != alpha) p->setAlphaValue(alpha);
    fades_.push_back(std::make_unique<DWPanelFade>(std::move(others), 0.2));
  } else {
    for (const QPointer<ui::Panel>& p : others)
      if (p) p->orderOut();
  }
  if (backgroundShows_ && !backgrounds.empty())
    fades_.push_back(std::make_unique<DWPanelFade>(std::move(backgrounds), 0.28));
  endOverlay(fades_.empty());
  std::weak_ptr<int> alive = alive_;
  for (const std::unique_ptr<DWPanelFade>& fade : fades_) {
    DWPanelFade* raw = fade.get();
    fade->setDidEnd([this, alive, raw] {
      if (alive.expired()) return;
      // The last fade to end drops the panels, after the timer's callback has returned.
      if (std::none_of(fades_.begin(), fades_.end(),
                       [raw](const std::unique_ptr<DWPanelFade>& f) { return f.get() != raw && f->isAnimating(); })) {
        platform::runtime().async([this, alive] {
          if (alive.expired() || model_.runningHotKeyCycleWindows.load()) return;
          fades_.clear();
          panels_.close();
        });
      }
    });
    fade->start();
  }
}

void DesktopWindowsController::stopFades() {
  if (showFade_) showFade_->stop();
  showFade_.reset();
  for (const std::unique_ptr<DWPanelFade>& fade : fades_) fade->stop();
  fades_.clear();
}

void DesktopWindowsController::windowWillClose(core::OwnWindow* panel, app::CloseReason reason) {
  if (panel && panel != panels_.ownGridPanel()) return;
  qCDebug(lcDesktopWindows) << "the overlay closes (reason" << static_cast<int>(reason) << ")";
  stopFades();
  endOverlay(true);
}

void DesktopWindowsController::endOverlay(bool dropPanels) {
  ++generations().open;
  ++generations().keyDown;
  ++generations().flagsChanged;
  ++generations().reorder;
  model_.runningHotKeyCycleWindows = false;
  state_.hotKeyCycleWindowsType = 0;
  state_.hotKeyCycleWindowsCloseButtonFlag = state_.hotKeyCycleWindowsCloseButtonMouseFlag = false;
  closeButtonPressed_.clear();
  removeMonitors();
  preview_->overlayWillClose();
  state_.hotKeyCycleWindowsPreviewFrontFlag = state_.hotKeyCycleWindowsPreviewFrontKeyDownFlag = false;
  state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = state_.hotKeyCycleWindowsPreviewFrontModifierKeysFlag =
      false;
  stopImageTimer();
  runningImageTimer_ = false;
  ++generations().imageRefresh;
  for (auto& [grid, timer] : scrollTimers_)
    if (timer) timer->invalidate();
  scrollTimers_.clear();
  stopLayoutAnimations();
  ++generations().show;
  if (delayTimer_) delayTimer_->invalidate();
  if (mergeTimer_) mergeTimer_->invalidate();
  if (reorderTimer_) reorderTimer_->invalidate();
  reorderTimer_.reset();
  if (captureCancel_) captureCancel_->store(true);
  {
    std::lock_guard<std::mutex> lock(*arrivedLock_);
    arrived_->clear();
  }
  pendingCaptures_ = 0;
  // Hidden and emptied, not destroyed: safe inside their own handlers, and kept for the next opening.
  if (dropPanels) panels_.close();
  registerHotKeyCycleWindowsHotKey();
  items_.clear();
  selection_.reset();
  // The opening's images (display pictures, captures, thumbnails, painted copies) were freed on
  // the capture threads' arenas as well as the main one; unless handed back they stay resident.
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t generation = generations().open;
  platform::runtime().after(kReturnFreedMemoryDelay, [this, alive, generation] {
    if (alive.expired() || generation != generations().open || model_.runningHotKeyCycleWindows.load()) return;
    // Past a quick reopening the kept panels' backing stores (a display's size each) go too, but the
    // main grid's; their windows stay, which cost far more to make again. The next opening makes
    // the stores again while it gathers the windows.
    if (fades_.empty()) panels_.releaseKeptBackingStores();
    platform::returnFreedMemoryToSystem();
  });
  // The kept panels' windows stay however long the overlay is closed: made anew, they cost the next
  // opening their creation and the manager's framing before the first can map, and they hold no
  // pixels once their stores are given back.
  platform::runtime().after(kReleaseKeptPicturesDelay, [this, alive, generation] {
    if (alive.expired() || generation != generations().open || model_.runningHotKeyCycleWindows.load() ||
        !fades_.empty())
      return;
    // The window reads' segment goes (a window's size, up to a display's), and so does the
    // pictures': the next opening brings its pages in again while it gets ready.
    platform::windowServer().releaseKeptImageBuffers();
    // The first cells' thumbnails and the latest decorations stay: a few MB that the next opening
    // would otherwise spend most of its drawing time making again.
    keptThumbnails_->trimTo(KeptThumbnails::kRestingBytes);
    keptPreview_ = {};
    ui::releaseKeptDecorations(ui::kRestingDecorationBytes);
    platform::returnFreedMemoryToSystem();
  });
}

}  // namespace desktop_windows
