#include "features/desktop_windows/desktop_windows_controller.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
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
#include "platform/freed_memory.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/hot_key_record.h"
#include "settings/preferences_controller.h"
#include "ui/panels.h"
#include "ui/pixels.h"
#include "ui/screen_rects.h"
#include "ui/window_status_view.h"

namespace desktop_windows {

namespace {

constexpr const char* kMainIdentifier = "Zentile.hotkey.hotKeyCycleWindows";
constexpr const char* kAlt1Identifier = "Zentile.hotkey.hotKeyCycleWindowsAlt1";
constexpr const char* kAlt2Identifier = "Zentile.hotkey.hotKeyCycleWindowsAlt2";
// Results of the capture are merged at most once a display frame.
constexpr double kMergeInterval = 1.0 / 60;
// How long the overlay stays closed before the memory its opening freed goes back to the system:
// past a quick reopening, which would fault the pages in again.
constexpr double kReturnFreedMemoryDelay = 1.0;
// How long the overlay stays closed before its kept panels give back their windows and backing
// stores (a full display's picture each): an opening after that makes new ones.
constexpr double kReleaseKeptWindowsDelay = 10.0;
// Background jobs of one live-image tick.
constexpr std::size_t kLiveImageJobs = 4;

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

bool rectIsEmptyDW(const platform::Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

platform::Rect toRect(const QRectF& r) { return platform::Rect(r.x(), r.y(), r.width(), r.height()); }

std::vector<platform::Rect> topLeftFrames(const ScreenList& screens, double primaryHeight) {
  std::vector<platform::Rect> out;
  for (const DesktopWindowsScreenRecord& s : screens)
    out.emplace_back(s.screenRect.origin.x, primaryHeight - s.screenRect.origin.y - s.screenRect.size.height,
                     s.screenRect.size.width, s.screenRect.size.height);
  return out;
}

}  // namespace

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

struct DesktopWindowsController::Opening {
  std::vector<MyMethod::ManagedSpaceRecord> spaces;
  DisplayPassResult displays;
  double primaryHeight = 0;
  std::int32_t focusedNumber = 0;
};

DesktopWindowsController::DesktopWindowsController(core::Model& model, settings::PreferencesController& prefs)
    : model_(model),
      prefs_(prefs),
      hotKeys_(prefs),
      arrived_(std::make_shared<std::vector<CaptureResult>>()),
      arrivedLock_(std::make_shared<std::mutex>()) {
  // "Zentile.hotkey.hotKeyCycleWindows" and its two alternatives: records "<name>HotKey", switches
  // "Flag<Name>ShortCut". Set aside while the grid shows, so further presses reach the grid as keys.
  for (const char* name : {"hotKeyCycleWindows", "hotKeyCycleWindowsAlt1", "hotKeyCycleWindowsAlt2"}) {
    app::OwnedHotKey key =
        app::OwnedHotKey::named(name, [this](const platform::HotKeyEvent& e) { hotKeyCycleWindows(e); });
    key.canBeSetAside = true;
    hotKeys_.add(std::move(key));
  }
  DWPreviewPanelController::Host host;
  host.selectedItem = [this]() -> const DesktopWindowItem* {
    return selection_ && *selection_ < items_.size() ? &items_[*selection_] : nullptr;
  };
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
  if (delegate_ && !delegate_->desktopWindowsControllerPre(&hotKey)) return;
  if (model_.runningHotKeyCycleWindows.load()) pressWhileOpen(o.type, &hotKey);
  else open(o.type, o.altType, &hotKey);
}

void DesktopWindowsController::hotKeyCycleWindowsOfType(std::int32_t type) {
  if (delegate_ && !delegate_->desktopWindowsControllerPre(nullptr)) return;
  if (model_.runningHotKeyCycleWindows.load()) pressWhileOpen(type, nullptr);
  else open(type, 0, nullptr);
}

void DesktopWindowsController::pressWhileOpen(std::int32_t type, const platform::HotKeyEvent* hotKey) {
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
  frontAtOpening_ = platform::workspace().frontmostApplication();
  stopFades();
  stopLayoutAnimations();
  panels_.close();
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

  // Where no compositing manager keeps whole window images, the displays are pictured now, before
  // any panel of ours maps, and the thumbnails cut from those pictures. (Taken on a global queue
  // while the windows are gathered, the pictures saved the main thread's time but cost the opening
  // more on a loaded machine, where the main thread then waited for them.)
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  opening.primaryHeight = screens.empty() ? 0 : screens.front().frame.size.height;
  std::vector<DisplaySnapshot> snapshots;
  if (!platform::windowServer().windowImagesKeptWhole()) {
    for (const platform::ScreenInfo& s : screens) {
      const platform::Rect topLeft(s.frame.origin.x, opening.primaryHeight - s.frame.origin.y - s.frame.size.height,
                                   s.frame.size.width, s.frame.size.height);
      snapshots.push_back({topLeft, platform::windowServer().windowListCreateImage(
                                        topLeft, platform::kCGWindowListOptionOnScreenOnly, 0, 0)});
    }
  }

  if (!gather(opening)) {
    model_.runningHotKeyCycleWindows = false;
    return;
  }
  std::map<std::int32_t, QImage> pictures;
  for (std::size_t i = 0; i < snapshots.size() && i < screens.size(); ++i)
    pictures[static_cast<std::int32_t>(screens[i].displayId)] = snapshots[i].image;
  layoutAndBuildPanels(opening, std::move(pictures));
  startCapture(opening, std::move(snapshots));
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

bool DesktopWindowsController::gather(Opening& opening) {
  platform::WindowServer& server = platform::windowServer();
  platform::Screens& screens = platform::screens();
  const bool separate = screens.screensHaveSeparateSpaces();
  const std::optional<platform::ScreenInfo> mainScreen = screens.mainScreen();

  DisplayPassInput in;
  for (const platform::ScreenInfo& s : screens.screens()) {
    DisplayPassScreen d;
    d.screenID = static_cast<std::int32_t>(s.displayId);
    d.frame = s.frame;
    d.visibleFrame = s.visibleFrame;
    d.resolution = {72 * s.backingScaleFactor, 72 * s.backingScaleFactor};
    d.isMainScreen = mainScreen && mainScreen->displayId == s.displayId;
    d.spaceID = currentSpaceForDisplay(d.screenID, separate, opening.spaces, model_.nowSpaceID.load());
    d.spaceType = static_cast<std::uint32_t>(std::max(0, server.spaceGetType(d.spaceID)));
    in.screens.push_back(std::move(d));
  }
  DisplayPassSettings& st = in.settings;
  st.displayPosition = prefs_.TagHotKeyCycleWindowsDisplayPosition();
  st.thumbnailSizeScale = static_cast<float>(prefs_.HotKeyCycleWindowsThumbnailSizeScale());
  st.minimumColumns = static_cast<std::uint64_t>(std::max<std::int64_t>(0, prefs_.HotKeyCycleWindowsMinimumColumns()));
  st.appIconSize = prefs_.HotKeyCycleWindowsAppIconSize();
  st.aspectRatioExcludeMenuBar = prefs_.FlagThumbnailSizeAspectRatioExcludeMenuBar();
  st.aspectRatioExcludeDock = prefs_.FlagThumbnailSizeAspectRatioExcludeDock();
  st.aspectRatioMaximum = prefs_.ThumbnailSizeAspectRatioMaximum();
  st.aspectRatioMinimum = prefs_.ThumbnailSizeAspectRatioMinimum();
  st.orderDisplayNumber = prefs_.FlagHotKeyCycleWindowsOrderDisplayNumber();
  st.orderDisplayNumberFirstCurrent = prefs_.FlagHotKeyCycleWindowsOrderDisplayNumberFirstCurrent();
  st.orderDisplayNumberSeparate = prefs_.FlagHotKeyCycleWindowsOrderDisplayNumberSeparate();
  st.showAppIcon = prefs_.FlagHotKeyCycleWindowsShowAppIcon();
  st.showMinimizedIcon = prefs_.FlagHotKeyCycleWindowsShowMinimizedIcon();
  st.showOtherDisplayIcon = prefs_.FlagHotKeyCycleWindowsShowOtherDisplayIcon();
  st.showTitle = prefs_.FlagHotKeyCycleWindowsShowTitle();
  st.showDisplayNumber = prefs_.FlagHotKeyCycleWindowsShowDisplayNumber();
  st.showCloseButton = prefs_.FlagHotKeyCycleWindowsShowCloseButton();
  st.showOtherDisplays = prefs_.FlagHotKeyCycleWindowsShowOtherDisplays();
  in.excludeWindowOnOtherDisplay = filters_.excludeWindowOnOtherDisplay;
  in.pointer = platform::events().mouseLocation();
  in.systemVersion = MyMethod::systemVersion();
  in.associatedWindows = [&server](std::int32_t w) {
    std::vector<std::int32_t> out;
    for (platform::WindowNumber n : server.copyAssociatedWindows(static_cast<platform::WindowNumber>(w)))
      out.push_back(static_cast<std::int32_t>(n));
    return out;
  };
  opening.displays = displayPass(in);
  if (opening.displays.main.screenID < 0) {
    qCWarning(lcDesktopWindows) << "no display can show the overlay";
    return false;
  }
  setShowMask(opening.displays.showMask);
  setOrderMask(opening.displays.orderMask);

  // The windows: every listed one from the shared list (read with a bounded wait), placed in the
  // window server's front-to-back order.
  window_list::GatheringContext context;
  context.spaces = opening.spaces;
  context.readerWaitSeconds = 0.25;
  window_list::GatheringResult gathered = window_list::gatherWindows(model_, context);
  std::map<std::int32_t, std::pair<std::int64_t, platform::WindowInfo>> onScreen;
  const auto list = server.windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].number > 0)
      onScreen.emplace(static_cast<std::int32_t>(list[i].number),
                       std::make_pair(static_cast<std::int64_t>(i), list[i]));

  std::vector<GatheredWindow> windows;
  const std::int32_t orvanPID = model_.orvanPID.load();
  for (const window_list::WindowListWindowRecord& r : gathered.records) {
    if (r.number <= 0 || r.spaces == window_list::kPlaceShowDesktop) continue;
    const auto on = onScreen.find(r.number);
    GatheredWindow w;
    w.pid = r.orvanWindow ? orvanPID : r.pid;
    w.number = r.number;
    w.rect = r.rect;
    w.child = r.child;
    w.fullscreen = r.fullscreen;
    w.date = r.date;
    w.element = r.element;
    w.orvanWindow = r.orvanWindow;
    w.path = r.path;
    w.title = r.title == "(null)" || r.title == "(Untitled)" ? r.owner : r.title;
    w.onScreen = on != onScreen.end() && !r.minimized && r.spaces != window_list::kPlaceOffScreen;
    if (w.onScreen) {
      w.onScreenIndex = on->second.first;
      w.layer = on->second.second.layer;
      w.alpha = on->second.second.alpha;
    } else {
      w.layer = r.layer == window_list::kLayerUnset ? 0 : r.layer;
      w.minimized = r.minimized;
      w.hidden = r.hidden;
    }
    windows.push_back(std::move(w));
  }

  ItemFilter filter;
  filter.onlyNormalWindow = filters_.onlyNormalWindow;
  filter.excludeChildWindow = filters_.excludeChildWindow;
  filter.excludeMinimizedOrHiddenWindow = filters_.excludeMinimizedOrHiddenWindow;
  filter.excludeWindowOnOtherDisplay = filters_.excludeWindowOnOtherDisplay;
  const std::optional<platform::RunningApplication> front = platform::workspace().frontmostApplication();
  if (filters_.onlyActiveAppWindow && front) filter.onlyPID = front->pid;

  ItemContext ctx;
  ctx.main = opening.displays.main;
  ctx.screens = std::make_shared<const ScreenList>(opening.displays.screens);
  ctx.primaryHeight = opening.primaryHeight;
  ctx.separateSpaces = separate;
  ctx.showMask = opening.displays.showMask;
  ctx.orderMask = opening.displays.orderMask;
  ctx.directions = opening.displays.directionTable;
  ctx.nominalSize = opening.displays.nominalSize;
  ctx.now = openDate_;
  items_ = admitWindows(windows, filter, ctx);
  sections_ = displaySections(opening.displays.screens, opening.displays.main.screenID, opening.displays.orderMask);
  orderItems(items_, opening.displays.orderMask, sections_);
  state_.hotKeyCycleWindowsDisplayCountArray = sections_;
  state_.hotKeyCycleWindowsDisplayPositionDict = opening.displays.directionTable;

  // The focused window of the frontmost application, for the initial selection.
  if (front) {
    platform::Accessibility& ax = platform::accessibility();
    const platform::AXElement app = ax.createApplication(front->pid);
    ax.setMessagingTimeout(app, 0.05);
    platform::AXValue focused;
    if (ax.copyAttributeValue(app, "AXFocusedWindow", focused) == platform::AXError::Success) {
      if (const auto element = focused.element()) {
        std::uint32_t number = 0;
        if (ax.getWindow(*element, number) == platform::AXError::Success)
          opening.focusedNumber = static_cast<std::int32_t>(number);
      }
    }
    if (opening.focusedNumber != 0) model_.updateFrontmostFocusedWindowDict(front->pid, opening.focusedNumber, false);
  }
  qCDebug(lcDesktopWindows).nospace() << "gathered " << gathered.records.size() << " windows, " << items_.size()
                                      << " admitted, " << gathered.lateReaders << " read late";
  for (const DesktopWindowItem& item : items_)
    qCDebug(lcDesktopWindows).nospace() << "  window " << item.number << " of process " << item.pid << " layer "
                                        << item.layer << (item.minimized ? " minimised" : "")
                                        << (item.hidden ? " hidden" : "");
  return true;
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
  // X11 has no background blur: a blurred background is dimmed as a dark one of the default alpha.
  look.dimAlpha = prefs_.FlagHotKeyCycleWindowsShowDarkBackground()
                      ? std::clamp(prefs_.HotKeyCycleWindowsShowDarkBackgroundAlpha(), 0.0, 1.0)
                  : prefs_.FlagHotKeyCycleWindowsShowBlurBackground() ? 0.2
                                                                      : 0.0;
  for (const DesktopWindowsScreenRecord& screen : d.screens) look.displayPictures.push_back(pictures[screen.screenID]);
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
  if (prefs_.FlagHotKeyCycleWindowsShowAppIcon()) {
    std::map<std::string, QImage> icons;
    for (DesktopWindowItem& item : items_) {
      if (item.path.empty()) continue;
      auto it = icons.find(item.path);
      if (it == icons.end()) it = icons.emplace(item.path, platform::workspace().iconForFile(item.path)).first;
      item.icon = it->second;
      for (const OtherGridSetup& other : otherGridSetups_) item.otherDisplays[other.screenID].icon = it->second;
    }
  }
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

// ---------------------------------------------------------------- capture

void DesktopWindowsController::startCapture(const Opening& opening, std::vector<DisplaySnapshot> snapshots) {
  struct Job {
    std::int32_t number = 0;
    bool child = false;
    bool onScreen = false;
    platform::Rect rect;
    platform::Size imageSize;
  };
  // Visible cells first: the grid's order is the order the cells are laid out.
  std::vector<Job> jobs;
  for (const DesktopWindowItem& item : items_)
    jobs.push_back({item.number, item.child, !item.minimized && !item.hidden, item.rect, item.hotKeyImageSize});
  pendingCaptures_ = jobs.size();
  merged_ = 0;
  {
    std::lock_guard<std::mutex> lock(*arrivedLock_);
    arrived_->clear();
  }
  if (jobs.empty()) return;
  const platform::Size nominal = opening.displays.nominalSize;
  const std::vector<platform::Rect> rects = topLeftFrames(opening.displays.screens, opening.primaryHeight);
  openingDisplayRects_ = rects;
  const std::uint64_t generation = generations().open;
  auto arrived = arrived_;
  auto lock = arrivedLock_;
  // The other displays' grids take thumbnails of their own sizes.
  std::vector<std::pair<std::int32_t, platform::Size>> others = otherGridImageSizes();
  if (captureCancel_) captureCancel_->store(true);
  captureCancel_ = std::make_shared<std::atomic<bool>>(false);
  platform::runtime().global(
      platform::QoS::UserInteractive,
      [jobs, nominal, rects, arrived, lock, others, cancel = captureCancel_, snapshots = std::move(snapshots)] {
        for (const Job& job : jobs) {
          // A closed or newer opening wants nothing more of this one.
          if (cancel->load()) return;
          CaptureResult result;
          result.number = job.number;
          if (!snapshots.empty()) {
            // What was on screen at the opening; minimised windows have no image.
            result.capture.rect = job.rect;
            if (job.onScreen) {
              const QImage cut = cutFromDisplaySnapshots(snapshots, job.rect);
              result.capture.thumbnail =
                  cut.isNull() ? cut : scaledThumbnail(cut, thumbnailSizeFor(job.rect.size, job.imageSize));
              result.capture.preview = cut;
            }
          } else {
            result.capture = desktopWindowsWindowImage(
                platform::windowServer(), static_cast<platform::WindowNumber>(job.number), job.child, nominal, rects);
            result.scaled = true;
          }
          if (!others.empty())
            result.others = otherDisplayThumbnails(
                result.capture.preview.isNull() ? result.capture.thumbnail : result.capture.preview,
                result.capture.rect, others);
          std::lock_guard<std::mutex> l(*lock);
          if (!cancel->load()) arrived->push_back(std::move(result));
        }
      });
  std::weak_ptr<int> alive = alive_;
  if (mergeTimer_) mergeTimer_->invalidate();
  mergeTimer_ = platform::runtime().scheduleTimer({kMergeInterval, true, 0, platform::RunLoopMode::Common},
                                                  [this, alive, generation](platform::Timer& timer) {
                                                    if (alive.expired() || generation != generations().open) {
                                                      timer.invalidate();
                                                      return;
                                                    }
                                                    mergeCaptures();
                                                    if (pendingCaptures_ == 0) timer.invalidate();
                                                  });
}

void DesktopWindowsController::mergeCaptures() {
  std::vector<CaptureResult> batch;
  {
    std::lock_guard<std::mutex> lock(*arrivedLock_);
    batch.swap(*arrived_);
  }
  if (batch.empty()) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  for (CaptureResult& r : batch) {
    if (pendingCaptures_ > 0) --pendingCaptures_;
    // By window number: the items may have been reordered or removed since the capture began.
    auto it =
        std::find_if(items_.begin(), items_.end(), [&r](const DesktopWindowItem& i) { return i.number == r.number; });
    if (it == items_.end()) continue;
    applyCapture(*it, r.capture, r.scaled);
    for (auto& [screenID, thumbnail] : r.others) {
      DesktopWindowsThumbnail& on = it->otherDisplays[screenID];
      on.image = std::move(thumbnail.image);
      on.size = thumbnail.size;
    }
    ++merged_;
    // The preview shown before its window's image came takes it now.
    if (preview_->isVisible() && preview_->view()->windowNumber == it->number &&
        !preview_->fadeOutAnimation()->isAnimating() && !it->preview.isNull())
      preview_->view()->updatePreviewImage(it->preview, false, it->noImage.value_or(false));
    if (it->indexPath)
      for (DWCollectionView* grid : grids)
        if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) cell->updateImage(false);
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
  // A dimmed background fades in (where a compositing manager shows alpha; elsewhere it is there
  // at once, and with it the displays' pictures).
  std::vector<QPointer<ui::Panel>> backgrounds;
  if (backgroundShows_ && platform::windowServer().windowImagesKeptWhole() &&
      (prefs_.FlagHotKeyCycleWindowsShowDarkBackground() || prefs_.FlagHotKeyCycleWindowsShowBlurBackground()))
    for (const DWDisplayPanels& d : panels_.displays())
      if (d.background) {
        d.background->setAlphaValue(0);
        backgrounds.emplace_back(d.background.get());
      }
  for (DWCollectionView* grid : panels_.grids()) {
    grid->setMouseEnteredAndExitedCount(0);
    grid->setTrackingFlag(true);
  }
  scrollHotKeyCycleWindows(1, 0, false);
  panels_.show(true);
  if (!backgrounds.empty()) {
    showFade_ = std::make_unique<DWPanelFade>(std::move(backgrounds), 0.28, true);
    showFade_->start();
  }
  preview_->showAtOpening(platform::events().currentModifierFlags());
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

// ---------------------------------------------------------------- input

void DesktopWindowsController::installMonitors() {
  platform::Events& events = platform::events();
  std::weak_ptr<int> alive = alive_;
  const platform::EventMask flags = platform::eventMaskBit(platform::EventType::FlagsChanged);
  auto onFlags = [this, alive](const platform::Event& e) {
    if (alive.expired() || !model_.runningHotKeyCycleWindows.load()) return;
    // While the thumbnail's menu is open its close checks the modifiers again.
    if (model_.runningShowPopupContextMenu.load()) return;
    hotKeyCycleWindowsModifierPreview(e.modifierFlags);
    if (state_.hotKeyCycleWindowsType != kOpeningHold || !holdReleased(e.modifierFlags)) return;
    if (delayTimer_ && delayTimer_->isValid()) return;  // picked when it shows
    activateAndClose();
  };
  installInputMonitors();
  globalMonitor_ = events.addGlobalMonitor(flags, onFlags);
  keyMonitor_ = events.addLocalMonitor(
      flags | platform::eventMaskBit(platform::EventType::KeyDown) | platform::eventMaskBit(platform::EventType::KeyUp),
      [this, alive, onFlags](const platform::Event& e) -> std::optional<platform::Event> {
        if (alive.expired() || !model_.runningHotKeyCycleWindows.load()) return e;
        // The open menu takes the keys (Escape closes the menu, not the overlay).
        if (model_.runningShowPopupContextMenu.load()) return e;
        if (e.type == platform::EventType::FlagsChanged) {
          onFlags(e);
          return e;
        }
        if (e.type == platform::EventType::KeyUp)
          return hotKeyCycleWindowsPreviewKeyUp(e) ? std::nullopt : std::optional<platform::Event>(e);
        return hotKeyCycleWindowsKeyDown(e) ? std::nullopt : std::optional<platform::Event>(e);
      });
}

void DesktopWindowsController::removeMonitors() {
  platform::Events& events = platform::events();
  if (globalMonitor_) events.removeMonitor(globalMonitor_);
  if (keyMonitor_) events.removeMonitor(keyMonitor_);
  globalMonitor_ = keyMonitor_ = 0;
  removeInputMonitors();
}

std::optional<std::pair<std::int32_t, platform::ModifierFlags>> DesktopWindowsController::openingHotKey() const {
  if (state_.hotKeyCycleWindowsType != kOpeningHold && state_.hotKeyCycleWindowsType != kOpeningKeep)
    return std::nullopt;
  const char* record = state_.hotKeyCycleWindowsHotKeyAltType == 1   ? "hotKeyCycleWindowsAlt1HotKey"
                       : state_.hotKeyCycleWindowsHotKeyAltType == 2 ? "hotKeyCycleWindowsAlt2HotKey"
                                                                     : "hotKeyCycleWindowsHotKey";
  const settings::HotKeyRecord r =
      settings::HotKeyRecord::fromPlist(settings::storedHotKeyRecordValue(prefs_.store(), record));
  if (!r.hasKey) return std::nullopt;
  return std::make_pair(r.keyCode, r.modifierFlags);
}

bool DesktopWindowsController::hotKeyCycleWindowsKeyDown(const platform::Event& e) {
  if (!model_.runningHotKeyCycleWindows.load() || e.type != platform::EventType::KeyDown) return false;
  OverlayKeyInput in;
  in.keyCode = e.keyCode;
  in.modifiers = e.modifierFlags;
  in.hotKey = openingHotKey();
  in.shiftTag = prefs_.TagHotKeyCycleWindowsKeyAssignShortCutShift();
  in.orderedByDisplay = (orderMask() & kOrderByDisplayNumber) != 0;
  in.screenCount = platform::screens().screens().size();
  const OverlayKeyAction action = overlayKeyAction(in, overlayKeyAssignments(prefs_));
  const bool held = e.isARepeat;
  switch (action) {
    case OverlayKeyAction::Close: closeAfterKey(0); return true;
    case OverlayKeyAction::Activate:
      closeAfterKey(executeHotKeyCycleWindows(true, prefs_.FlagHotKeyCycleWindowsMoveMouseCursorSwitch()));
      return true;
    case OverlayKeyAction::StepForward: return applyMove(SelectionMove::StepForward, held);
    case OverlayKeyAction::StepBack: return applyMove(SelectionMove::StepBack, held);
    case OverlayKeyAction::RowDown: return applyMove(SelectionMove::RowDown, held);
    case OverlayKeyAction::RowUp: return applyMove(SelectionMove::RowUp, held);
    case OverlayKeyAction::PreviousDisplay: return applyMove(SelectionMove::PreviousDisplay, held);
    case OverlayKeyAction::NextDisplay: return applyMove(SelectionMove::NextDisplay, held);
    case OverlayKeyAction::SelectFirst: return selectEnd(false);
    case OverlayKeyAction::SelectLast: return selectEnd(true);
    case OverlayKeyAction::Minimize:
      if (!hotKeyCycleWindowsMinimizeWindow()) platform::uiServices().beep();
      return true;
    case OverlayKeyAction::CloseWindow:
      if (!hotKeyCycleWindowsCloseWindow()) platform::uiServices().beep();
      return true;
    case OverlayKeyAction::Reorder:
      deferredRemovals(0);
      if (!model_.runningHotKeyCycleWindows.load()) return true;
      if (items_.empty()) {
        closeAfterKey(0);
        return true;
      }
      if (reorderTimer_) reorderTimer_->invalidate();
      reorderTimer_.reset();
      reorderHotKeyCycleWindows(0);
      return true;
    case OverlayKeyAction::SendToFront: hotKeyCycleWindowsSendWindowToFront(); return true;
    case OverlayKeyAction::WindowOperation: return resizeRepositionWindowForKey(e);
    case OverlayKeyAction::MoveToDisplay: return moveWindowBetweenDisplaysForKey(e);
    case OverlayKeyAction::Preview: return hotKeyCycleWindowsPreviewKeyDown(e);
    default:
      // The tweak overlay is not a key of this overlay yet: the caller beeps or passes the key on.
      return false;
  }
}

void DesktopWindowsController::closeAfterKey(int activated) {
  const core::OwnWindow* panel = panels_.ownGridPanel();
  if (panel && panel->isVisible()) {
    if (activated > 0) closeHotKeyCycleWindowsWithFadeOut();
    else closeHotKeyCycleWindows();
  } else {
    windowWillClose(panels_.ownGridPanel(), app::CloseReason::SelfWindowWillClose);
  }
}

bool DesktopWindowsController::applyMove(SelectionMove move, bool held) {
  if (items_.empty()) return true;
  const std::size_t current = selection_.value_or(items_.size());
  if (const std::optional<std::size_t> next =
          selectionAfterMove(move, selectionMoveItems(), current, held, selectionMoveGrid()))
    setSelection(*next);
  return true;
}

std::vector<SelectionMoveItem> DesktopWindowsController::selectionMoveItems() const {
  std::vector<SelectionMoveItem> moveItems;
  moveItems.reserve(items_.size());
  for (const DesktopWindowItem& item : items_) moveItems.push_back({item.windowScreenIndex, item.indexPath});
  return moveItems;
}

SelectionMoveGrid DesktopWindowsController::selectionMoveGrid() const {
  SelectionMoveGrid grid;
  grid.columns = static_cast<std::int64_t>(std::max<std::uint64_t>(1, grid_.panel.layoutColumn));
  if (sections_ && (orderMask() & kOrderSectionPerDisplay)) {
    for (const DesktopWindowsDisplaySection& s : *sections_) grid.sectionCounts.push_back(s.count);
  } else {
    grid.sectionCounts.push_back(static_cast<std::int64_t>(items_.size()));
  }
  grid.singleRow =
      grid_.panel.rowLayoutType == 1 ||
      (grid.sectionCounts.size() == 1 && grid.sectionCounts[0] <= static_cast<std::int64_t>(grid_.panel.maxColumn));
  return grid;
}

bool DesktopWindowsController::selectEnd(bool last) {
  if (items_.empty()) return true;
  setSelection(last ? items_.size() - 1 : 0);
  return true;
}

void DesktopWindowsController::setSelection(std::size_t index) {
  if (index >= items_.size()) return;
  const std::int32_t selectedNumber = items_[index].number;
  // A window minimised from the overlay, or moved off its display, leaves it once the selection has
  // left it, when the opening's filter excludes it.
  const std::int32_t minimized = state_.hotKeyCycleWindowsMinimizeDelayWindowID;
  const std::int32_t moved = state_.hotKeyCycleWindowsMoveDisplayDelayWindowID;
  if ((minimized > 0 && minimized != selectedNumber) || (moved > 0 && moved != selectedNumber)) {
    const std::size_t before = items_.size();
    deferredRemovals(selectedNumber);
    if (items_.size() != before) {
      if (items_.empty()) {
        std::weak_ptr<int> alive = alive_;
        platform::runtime().async([this, alive] {
          if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
        });
        return;
      }
      const auto it = std::find_if(items_.begin(), items_.end(),
                                   [selectedNumber](const DesktopWindowItem& i) { return i.number == selectedNumber; });
      if (it == items_.end()) return;
      index = static_cast<std::size_t>(it - items_.begin());
    }
  }
  const bool changed = selection_ != index;
  selection_ = index;
  if (reorderTimer_ && reorderWindow_ > 0 && reorderWindow_ != selectedNumber) {
    // The reorder was for a window the user has left.
    reorderTimer_->invalidate();
    reorderTimer_.reset();
  }
  for (DWCollectionView* grid : panels_.grids()) {
    grid->setSelectionIndexPath(items_[index].indexPath);
    // Selected while the left button is held on it: the pressed look.
    if (state_.hotKeyCycleWindowsLeftMouseDownFlag && (platform::events().pressedMouseButtons() & 1) &&
        items_[index].indexPath)
      if (DWCollectionViewItemView* cell = grid->itemView(*items_[index].indexPath)) cell->magnifyImage(true);
  }
  if (changed) {
    model_.cycleWindowsDate = platform::runtime().wallClock();
    preview_->selectionDidChange();
  }
}

void DesktopWindowsController::moveSelection(int step) {
  const std::size_t n = items_.size();
  if (n == 0) return;
  const std::size_t s = selection_.value_or(0);
  if (step >= 0) {
    if (const auto next = nextSelection(n, s)) setSelection(*next);
  } else {
    setSelection(s == 0 ? n - 1 : s - 1);
  }
  scrollHotKeyCycleWindows(1, step >= 0 ? 1 : -1, panels_.isShown());
}

std::optional<std::size_t> DesktopWindowsController::cellAt(const DWCollectionView& grid, QPointF location) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (!items_[i].indexPath) continue;
    const DWCollectionViewItemView* cell = grid.itemView(*items_[i].indexPath);
    if (cell && cell->geometry().contains(location.toPoint())) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> DesktopWindowsController::itemAt(const DWCollectionView& grid, QPointF location) const {
  const std::optional<std::size_t> i = cellAt(grid, location);
  if (!i) return std::nullopt;
  // Only the thumbnail counts, not the labels or the blank around it.
  const DWCollectionViewItemView* cell = grid.itemView(*items_[*i].indexPath);
  return cell->itemFrame().contains(location) ? i : std::nullopt;
}

// ---------------------------------------------------------------- scrolling

void DesktopWindowsController::scrollHotKeyCycleWindows(unsigned mode, int nextIndex, bool animate) {
  if (!selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath) return;
  const DWIndexPath path = *items_[*selection_].indexPath;
  for (DWCollectionView* grid : panels_.grids()) {
    if (mode == 2) scrollGridToSection(*grid, path);
    else scrollGridTo(*grid, path, mode == 1, nextIndex, animate);
  }
}

namespace {

QScrollArea* scrollAreaOf(DWCollectionView& grid) {
  QWidget* viewport = grid.parentWidget();
  return viewport ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

GridScrollView scrollViewOf(DWCollectionView& grid, QScrollArea* area) {
  GridScrollView view;
  view.document = platform::Rect(0, 0, grid.width(), grid.height());
  view.visible = area ? platform::Rect(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value(),
                                       std::min(area->viewport()->width(), grid.width()),
                                       std::min(area->viewport()->height(), grid.height()))
                      : view.document;
  view.horizontal = grid.layout.horizontal;
  view.layoutColumn = grid.layout.layoutColumn;
  return view;
}

}  // namespace

void DesktopWindowsController::scrollGridTo(DWCollectionView& grid, const DWIndexPath& path, bool center, int step,
                                            bool animate) {
  QScrollArea* area = scrollAreaOf(grid);
  const DWCollectionViewItemView* cell = grid.itemView(path);
  if (!area || !cell) return;
  GridScrollItem item;
  item.frame = toRect(QRectF(cell->geometry()));
  item.item = path.item;
  item.section = path.section;
  std::int64_t count = 0;
  while (grid.itemView({path.section, count})) ++count;
  item.sectionCount = count;
  item.separateSections = (orderMask() & kOrderSectionPerDisplay) != 0 && sections_.has_value();
  item.frameInSection = [&grid, &path](std::int64_t i) {
    const DWCollectionViewItemView* other = grid.itemView({path.section, i});
    return other ? toRect(QRectF(other->geometry())) : platform::Rect();
  };
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<GridScrollTarget> target = gridScrollToItem(view, item, center, step, animate);
  if (!target) return;
  scrollClipView(grid, target->point, animate ? gridScrollDuration(target->delta, view.visible) : 0, false);
}

void DesktopWindowsController::scrollGridToSection(DWCollectionView& grid, const DWIndexPath& path) {
  QScrollArea* area = scrollAreaOf(grid);
  if (!area) return;
  const bool separate = (orderMask() & kOrderSectionPerDisplay) != 0 && sections_.has_value();
  QRectF frame;
  if (separate) {
    if (const DWCollectionViewHeaderView* header = grid.headerView(path.section)) frame = QRectF(header->geometry());
  } else if (const DWCollectionViewItemView* cell = grid.itemView(path)) {
    frame = QRectF(cell->geometry());
  }
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<GridScrollTarget> target = gridScrollToSection(view, toRect(frame));
  if (!target) return;
  scrollClipView(grid, target->point, gridScrollDuration(target->delta, view.visible), false);
}

void DesktopWindowsController::scrollClipView(DWCollectionView& grid, platform::Point point, double duration,
                                              bool easeOut) {
  QScrollArea* area = scrollAreaOf(grid);
  if (!area) return;
  std::shared_ptr<platform::Timer>& scrollTimer = scrollTimers_[area];
  if (scrollTimer) scrollTimer->invalidate();
  scrollTimer.reset();
  QPointer<QScrollArea> target(area);
  const QPoint from(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value());
  const QPoint to(ui::toPixelRounded(point.x), ui::toPixelRounded(point.y));
  // Scrolling holds the live images back for a moment.
  model_.cycleWindowsDate = platform::runtime().wallClock();
  const auto place = [target](QPoint p) {
    if (!target) return;
    target->horizontalScrollBar()->setValue(p.x());
    target->verticalScrollBar()->setValue(p.y());
  };
  if (duration <= 0 || from == to) {
    place(to);
    return;
  }
  const double began = platform::runtime().uptime();
  const MyMethod::AnimationCurve curve =
      easeOut ? MyMethod::AnimationCurve::EaseOut : MyMethod::AnimationCurve::EaseInOut;
  scrollTimer = platform::runtime().scheduleTimer(
      {1.0 / 60, true, 0, platform::RunLoopMode::Common},
      [this, target, from, to, duration, began, curve, place](platform::Timer& timer) {
        const double t = std::min(1.0, (platform::runtime().uptime() - began) / duration);
        const double v = MyMethod::animationCurveValue(curve, t);
        place(QPoint(ui::toPixelRounded(from.x() + (to.x() - from.x()) * v),
                     ui::toPixelRounded(from.y() + (to.y() - from.y()) * v)));
        model_.cycleWindowsDate = platform::runtime().wallClock();
        if (t >= 1 || !target) timer.invalidate();
      });
}

// ---------------------------------------------------------------- hover

void DesktopWindowsController::mouseMovedInDWCollectionView(DWCollectionView& grid, QPointF location, double timestamp,
                                                            bool mouseInBounds) {
  state_.hotKeyCycleWindowsCloseButtonMouseFlag = false;
  qCDebug(lcDesktopWindows) << "pointer at" << location << "in bounds" << mouseInBounds << "menu"
                            << model_.runningShowPopupContextMenu.load() << "moving" << model_.runningMouseMove.load();
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load() ||
      model_.runningMouseMove.load())
    return;
  // Right after a gesture the pointer is still where the gesture ended: it selects nothing.
  const double gesture = state_.hotKeyCycleWindowsMouseGestureTimestamp;
  if (timestamp >= gesture && timestamp - gesture < 0.2) return;
  std::optional<DWIndexPath>& memorised = state_.hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath;
  const auto moveHover = [&grid](const std::optional<DWIndexPath>& p) { grid.setMouseInIndexPath(p); };

  // Over the picture of a preview in front, the pointer only marks the cell it is over.
  if (state_.hotKeyCycleWindowsPreviewFrontFlag && preview_->isVisible() &&
      !preview_->fadeOutAnimation()->isAnimating()) {
    const QPoint global = grid.mapToGlobal(location.toPoint());
    const platform::Point screen = ui::screenPointFromQt(global);
    const platform::Rect picture = DWPreviewPanelView::windowFrame(preview_->panel()->frame());
    if (screen.x >= picture.origin.x && screen.x <= picture.origin.x + picture.size.width &&
        screen.y >= picture.origin.y && screen.y <= picture.origin.y + picture.size.height) {
      if (!mouseInBounds || items_.empty()) return;
      const std::optional<std::size_t> cell = cellAt(grid, location);
      moveHover(cell ? items_[*cell].indexPath : std::nullopt);
      return;
    }
  }
  if (!mouseInBounds || items_.empty()) {
    memorised.reset();
    moveHover(std::nullopt);
    return;
  }
  const std::optional<std::size_t> cell = cellAt(grid, location);
  if (!cell) {
    memorised.reset();
    moveHover(std::nullopt);
    return;
  }
  const DWIndexPath path = *items_[*cell].indexPath;
  moveHover(path);
  if (!itemAt(grid, location)) {
    memorised.reset();
    return;
  }
  // Resting on the thumbnail it selected, the pointer leaves later key or wheel selections alone.
  if (memorised == path) return;
  memorised = path;
  qCDebug(lcDesktopWindows) << "the pointer selects window" << items_[*cell].number;
  if (selection_ != cell) setSelection(*cell);
  scrollHotKeyCycleWindows(0, 0, true);
}

void DesktopWindowsController::mouseExitedInDWCollectionView(DWCollectionView& grid) {
  mouseExitedGrid(grid, grid.mapFromGlobal(QCursor::pos()));
}

void DesktopWindowsController::mouseExitedGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  state_.hotKeyCycleWindowsMouseMovedChangeSelectionIndexPath.reset();
  grid.setMouseInIndexPath(std::nullopt);
  // The grid kept its cells in place after close-button closes; it is laid out again now.
  if (state_.hotKeyCycleWindowsCloseButtonFlag) showHotKeyCycleWindows(0, false, false, 0);
  // Leaving a sideways grid beside a cut-off selected thumbnail slides it into view.
  QScrollArea* area = scrollAreaOf(grid);
  if (!grid.layout.horizontal || !area || !selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath)
    return;
  const platform::Rect document(0, 0, grid.width(), grid.height() - grid.layout.textFieldHeight);
  if (location.x() < document.origin.x || location.x() > document.origin.x + document.size.width ||
      location.y() < document.origin.y || location.y() > document.origin.y + document.size.height)
    return;
  const DWCollectionViewItemView* cell = grid.itemView(*items_[*selection_].indexPath);
  if (!cell) return;
  const GridScrollView view = scrollViewOf(grid, area);
  const std::optional<double> x =
      gridExitSlideX(platform::Rect(0, 0, grid.width(), grid.height()), view.visible, toRect(QRectF(cell->geometry())),
                     grid.layout.minimumInteritemSpacing, location.x());
  if (x) scrollClipView(grid, platform::Point{*x, 0}, 0.1, true);
}

// ---------------------------------------------------------------- presses, the long press and the menu

void DesktopWindowsController::pressLook(bool on) {
  if (!selection_ || *selection_ >= items_.size() || !items_[*selection_].indexPath) return;
  const DWIndexPath path = *items_[*selection_].indexPath;
  for (DWCollectionView* grid : panels_.grids()) {
    if (on) scrollGridTo(*grid, path, false, 0, false);
    if (DWCollectionViewItemView* cell = grid->itemView(path)) cell->magnifyImage(on);
  }
}

void DesktopWindowsController::previewRestore() {
  if (!state_.hotKeyCycleWindowsPreviewFrontFlag || !state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag) return;
  if (preview_->isVisible()) {
    if (preview_->hotKeyCycleWindowsShowPreviewFlag) {
      state_.hotKeyCycleWindowsPreviewFrontFlag = false;
      preview_->subShowHotKeyCycleWindowsPreview(true);
      model_.cycleWindowsDate = platform::runtime().wallClock();
    } else {
      preview_->closeHotKeyCycleWindowsPreview();
    }
  }
  state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = false;
}

void DesktopWindowsController::leftMouseDownInGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  if (closeButtonMouseDown(grid, location)) return;
  if (model_.runningMouseMove.load()) {
    state_.hotKeyCycleWindowsLeftMouseDownFlag = state_.hotKeyCycleWindowsRightMouseDownFlag = false;
    return;
  }
  (void)grid;
  (void)location;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = true;
  pressLook(true);
  if (state_.hotKeyCycleWindowsPreviewFrontFlag || !prefs_.FlagHotKeyCycleWindowsShowPreviewFrontLongPress()) return;
  // Held long enough, the press brings the selected window's preview in front of the grid.
  const std::uint64_t generation = ++generations().keyDown;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(prefs_.HotKeyCycleWindowsShowPreviewInFrontLongPressDelay(), [this, alive, generation] {
    if (alive.expired() || generation != generations().keyDown || !state_.hotKeyCycleWindowsLeftMouseDownFlag ||
        state_.hotKeyCycleWindowsPreviewFrontFlag)
      return;
    const ui::Panel* panel = panels_.gridPanel();
    if (!model_.runningHotKeyCycleWindows.load() || !panel || !panel->isVisible() || panel->alphaValue() != 1.0) return;
    state_.hotKeyCycleWindowsPreviewFrontLeftMouseDownFlag = true;
    state_.hotKeyCycleWindowsPreviewFrontFlag = true;
    if (!preview_->showHotKeyCycleWindowsPreview()) state_.hotKeyCycleWindowsPreviewFrontFlag = false;
  });
}

void DesktopWindowsController::leftMouseUpInGrid(DWCollectionView& grid, QPointF location) {
  if (!model_.runningHotKeyCycleWindows.load()) return;
  if (closeButtonMouseUp(grid, location)) return;
  const bool pending = state_.hotKeyCycleWindowsLeftMouseDownFlag;
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  std::weak_ptr<int> alive = alive_;
  if (items_.empty()) {
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
    });
    return;
  }
  if (!pending) {
    previewRestore();
    return;
  }
  // A click on a thumbnail picks it (hovering has normally selected it already).
  if (const std::optional<std::size_t> i = itemAt(grid, location)) setSelection(*i);
  platform::runtime().async([this, alive] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) activateAndClose();
  });
}

void DesktopWindowsController::rightMouseDownInGrid(DWCollectionView& grid, QPointF location, QPoint globalPosition) {
  if (!model_.runningHotKeyCycleWindows.load() || model_.runningShowPopupContextMenu.load()) return;
  const std::optional<std::size_t> before = selection_;
  if ((platform::events().pressedMouseButtons() & ~2u) == 0)
    if (const std::optional<std::size_t> i = itemAt(grid, location)) setSelection(*i);
  const bool selectedNew = selection_ != before;
  if (state_.hotKeyCycleWindowsLeftMouseDownFlag) pressLook(false);
  if (!selectedNew) previewRestore();
  state_.hotKeyCycleWindowsLeftMouseDownFlag = false;
  std::weak_ptr<int> alive = alive_;
  // After the press is handled: the menu runs its own event loop.
  QPointer<DWCollectionView> on(&grid);
  platform::runtime().async([this, alive, on, globalPosition] {
    if (!alive.expired() && on && model_.runningHotKeyCycleWindows.load())
      showHotKeyCycleWindowsPopupMenu(on, globalPosition);
  });
}

const DWItemMenu& DesktopWindowsController::itemMenu() {
  if (itemMenu_) return *itemMenu_;
  itemMenu_ = makeItemMenu();
  std::weak_ptr<int> alive = alive_;
  QObject::connect(itemMenu_->closeDesktopWindows, &QAction::triggered, [this, alive] {
    // After the menu has closed and its loop returned.
    platform::runtime().async([this, alive] {
      if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) closeHotKeyCycleWindows();
    });
  });
  QObject::connect(itemMenu_->moveDisplaysMenu, &QMenu::aboutToShow, [this, alive] {
    if (alive.expired() || !itemMenu_->moveDisplaysMenu->isEmpty() || !selection_ || *selection_ >= items_.size())
      return;
    const DesktopWindowItem& item = items_[*selection_];
    MoveDisplayInput in;
    if (item.screenListArray)
      for (const DesktopWindowsScreenRecord& s : *item.screenListArray)
        in.displays.push_back({s.screenID, s.spaceType});
    in.windowScreenIndex = item.windowScreenIndex;
    in.hotKeyScreenID = item.hotKeyScreenID;
    in.menuScreenID = menuScreenID_;
    const std::optional<platform::RunningApplication> app =
        item.pid > 0 ? platform::workspace().runningApplication(item.pid) : std::nullopt;
    in.blocked = item.fullscreen || item.child || !app;
    in.accessoryApp = app && app->activationPolicy == platform::ActivationPolicy::Accessory;
    in.displayFormat = core::localizedString(texts::kDisplayFormat);
    in.currentDisplayText = core::localizedString(texts::kCurrentDisplay);
    fillMoveDisplaysMenu(*itemMenu_, moveDisplayEntries(in), [this, alive](int tag) {
      runAfterItemMenu([this, tag] {
        if (!moveWindowBetweenDisplays(WindowOperation::MenuItemSender{tag})) platform::uiServices().beep();
      });
    });
  });
  QObject::connect(itemMenu_->sendToFront, &QAction::triggered,
                   [this] { runAfterItemMenu([this] { hotKeyCycleWindowsSendWindowToFront(); }); });
  QObject::connect(itemMenu_->minimize, &QAction::triggered, [this] {
    runAfterItemMenu([this] {
      if (!hotKeyCycleWindowsMinimizeWindow()) platform::uiServices().beep();
    });
  });
  QObject::connect(itemMenu_->close, &QAction::triggered, [this] {
    runAfterItemMenu([this] {
      if (!hotKeyCycleWindowsCloseWindow()) platform::uiServices().beep();
    });
  });
  return *itemMenu_;
}

void DesktopWindowsController::runAfterItemMenu(std::function<void()> action) {
  // After the menu has closed and its loop returned, while the overlay is still open.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive, action = std::move(action)] {
    if (!alive.expired() && model_.runningHotKeyCycleWindows.load()) action();
  });
}

void DesktopWindowsController::showHotKeyCycleWindowsPopupMenu(QWidget* view, std::optional<QPoint> globalPosition) {
  model_.runningShowPopupContextMenu = true;
  menuScreenID_ = -2;
  const DWItemMenu& menu = itemMenu();
  // What the menu offers for the selection.
  ItemMenuSubject subject;
  if (selection_ && *selection_ < items_.size()) {
    const DesktopWindowItem& item = items_[*selection_];
    subject.selected = true;
    subject.own = item.pid == model_.orvanPID.load();
    subject.ownWindowKnown = item.orvanWindow != nullptr;
    subject.fullscreen = item.fullscreen;
    subject.minimized = item.minimized;
    subject.displayCount = item.screenListArray ? item.screenListArray->size() : 0;
    if (!subject.own) {
      const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
      subject.appRunning = app.has_value();
      subject.appHidden = app && app->hidden;
      subject.hasElement = static_cast<bool>(item.element);
    }
  }
  applyItemMenuState(menu, itemMenuState(subject), true, true, true, true);
  if (delegate_) delegate_->desktopWindowsControllerMethod(4);

  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  QPoint at;
  if (view && globalPosition) {
    const QPoint centre = view->window()->geometry().center();
    const platform::Point p = ui::screenPointFromQt(centre);
    for (const platform::ScreenInfo& s : screens)
      if (MyMethod::pointInRectInclusive(s.frame, p)) {
        menuScreenID_ = static_cast<std::int32_t>(s.displayId);
        break;
      }
    at = *globalPosition;
  } else {
    model_.popupContextMenuWillOpen([m = QPointer<QMenu>(menu.menu)] {
      if (m) m->close();
    });
    std::vector<ItemMenuScreen> list;
    for (const platform::ScreenInfo& s : screens) list.push_back({s.frame, s.visibleFrame});
    std::optional<std::size_t> index;
    const platform::Point p =
        itemMenuLocation(platform::events().mouseLocation(), menu.menu->sizeHint().width(), list,
                         MyMethod::popUpMenuLocationMarginLeft(), MyMethod::popUpMenuLocationMarginRight(),
                         MyMethod::popUpMenuLocationMarginTop(), &index);
    if (index) menuScreenID_ = static_cast<std::int32_t>(screens[*index].displayId);
    if (core::KeyPanel* key = model_.orvanKeyPanel()) {
      key->setFrameOrigin(p);
      if (!key->isVisible()) key->makeKeyAndOrderFront();
      platform::runtime().runFor(0.01);
    }
    at = ui::qtPointFromScreen(p);
  }
  if (popUpItemMenu) popUpItemMenu(*menu.menu, at);
  else menu.menu->exec(at);
  // The menu closed.
  if (delegate_) delegate_->desktopWindowsControllerMethod(4);
  updateHotKeyCycleWindowsHotKeyModifierFlags();
  model_.popupContextMenuDidClose();
}

void DesktopWindowsController::updateHotKeyCycleWindowsHotKeyModifierFlags() {
  if (!model_.runningHotKeyCycleWindows.load() || state_.hotKeyCycleWindowsType != kOpeningHold) return;
  std::weak_ptr<int> alive = alive_;
  platform::runtime().after(0.2, [this, alive] {
    if (alive.expired() || !model_.runningHotKeyCycleWindows.load() || state_.hotKeyCycleWindowsType != kOpeningHold)
      return;
    // Caps Lock and Function do not count as held.
    if (!holdReleased(platform::events().currentModifierFlags())) return;
    activateAndClose();
  });
}

// ---------------------------------------------------------------- live images

void DesktopWindowsController::startImageTimer() {
  stopImageTimer();
  runningImageTimer_ = false;
  const std::uint64_t generation = ++generations().imageRefresh;
  imageTimerGeneration_ = generation;
  const double interval = std::max(0.05, prefs_.HotKeyCycleWindowsRefreshWindowImageInterval());
  std::weak_ptr<int> alive = alive_;
  imageTimer_ = platform::runtime().scheduleTimer({interval, true, interval / 10, platform::RunLoopMode::Common},
                                                  [this, alive, generation](platform::Timer& timer) {
                                                    if (alive.expired() || generation != generations().imageRefresh) {
                                                      timer.invalidate();
                                                      return;
                                                    }
                                                    timerHotKeyCycleWindowsImage();
                                                  });
}

void DesktopWindowsController::stopImageTimer() {
  if (imageTimer_) imageTimer_->invalidate();
  imageTimer_.reset();
}

void DesktopWindowsController::timerHotKeyCycleWindowsImage() {
  if (!model_.runningHotKeyCycleWindows.load()) {
    stopImageTimer();
    runningImageTimer_ = false;
    ++generations().imageRefresh;
    return;
  }
  if (state_.runningPreShowHotKeyCycleWindows || !cycleStripPanelVisible()) return;
  const double now = platform::runtime().wallClock();
  // It stands back while the user works the overlay.
  if (now - model_.cycleWindowsDate.load() < 0.5) return;
  if (runningImageTimer_) {
    const std::uint64_t generation = imageTimerGeneration_;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.1, [this, alive, generation] {
      if (!alive.expired() && generation == generations().imageRefresh && !runningImageTimer_)
        timerHotKeyCycleWindowsImage();
    });
    return;
  }
  // Without whole window images a capture now would show our own panels over the windows: the
  // thumbnails keep what the opening took.
  if (!platform::windowServer().windowImagesKeptWhole()) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  if (grids.empty()) return;
  const auto began = std::chrono::steady_clock::now();
  std::vector<QRect> visible;
  for (const DWCollectionView* grid : grids) visible.push_back(grid->visibleRegion().boundingRect());
  const bool titles = (showMask() & kShowTitle) != 0;
  auto records = std::make_shared<std::vector<DWLiveImageRecord>>();
  for (const DesktopWindowItem& item : items_) {
    if (item.number <= 0 || !item.indexPath) continue;
    // Seen on any of the grids.
    for (std::size_t g = 0; g < grids.size(); ++g) {
      const DWCollectionViewItemView* cell = grids[g]->itemView(*item.indexPath);
      if (cell && cell->geometry().intersects(visible[g])) {
        records->push_back(liveImageRecord(item, titles));
        break;
      }
    }
  }
  if (records->empty()) return;
  // The displays as the opening measured them: asking the server again costs milliseconds.
  const std::vector<platform::Rect>& rects = openingDisplayRects_;
  runningImageTimer_ = true;
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  auto results = std::make_shared<std::vector<DWLiveImageResult>>();
  auto lock = std::make_shared<std::mutex>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  // A few jobs share the windows: queueing one job per window costs the main thread more than the
  // captures gain from running side by side.
  const std::size_t jobs = std::min<std::size_t>(kLiveImageJobs, records->size());
  for (std::size_t first = 0; first < jobs; ++first) {
    group->async(platform::QoS::Utility,
                 [records, first, jobs, rects, stageManager, now, results, lock, others = otherGridImageSizes()] {
                   for (std::size_t i = first; i < records->size(); i += jobs) {
                     std::optional<DWLiveImageResult> r =
                         liveImageJob(platform::windowServer(), (*records)[i], rects, stageManager, now);
                     if (!r) continue;
                     if (!others.empty())
                       r->others = otherDisplayThumbnails(r->preview.isNull() ? r->image : r->preview, r->rect, others);
                     std::lock_guard<std::mutex> l(*lock);
                     results->push_back(std::move(*r));
                   }
                 });
  }
  std::weak_ptr<int> alive = alive_;
  const std::uint64_t generation = imageTimerGeneration_;
  group->notify([this, alive, generation, results] {
    if (alive.expired()) return;
    const auto applying = std::chrono::steady_clock::now();
    applyLiveImages(generation, std::move(*results));
    liveApplySeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - applying).count();
  });
  liveTickSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void DesktopWindowsController::applyLiveImages(std::uint64_t generation, std::vector<DWLiveImageResult> results) {
  const bool keep = model_.runningHotKeyCycleWindows.load() && !state_.runningPreShowHotKeyCycleWindows &&
                    generation == generations().imageRefresh && imageTimer_ && cycleStripPanelVisible() &&
                    platform::runtime().wallClock() - model_.cycleWindowsDate.load() >= 0.5;
  runningImageTimer_ = false;
  if (!keep) return;
  const std::vector<DWCollectionView*> grids = panels_.grids();
  const bool titles = (showMask() & kShowTitle) != 0;
  const bool previewed = preview_->hotKeyCycleWindowsShowPreviewFlag || state_.hotKeyCycleWindowsPreviewFrontFlag;
  // The images replaced are freed off the main thread: giving back a few dozen large previews
  // costs milliseconds.
  auto replaced = std::make_shared<std::vector<QImage>>();
  for (const DWLiveImageResult& r : results) {
    auto it =
        std::find_if(items_.begin(), items_.end(), [&r](const DesktopWindowItem& i) { return i.number == r.number; });
    if (it == items_.end()) continue;
    replaced->push_back(it->image);
    replaced->push_back(it->preview);
    const DWLiveImageApplied applied = applyLiveImage(*it, r, titles);
    if (!applied.applied) continue;
    for (const auto& other : r.others) {
      DesktopWindowsThumbnail& on = it->otherDisplays[other.first];
      replaced->push_back(on.image);
      on.image = other.second.image;
      on.size = other.second.size;
    }
    const bool selected = selection_ && &items_[*selection_] == &*it;
    if (previewed && selected && !rectIsEmptyDW(r.rect) && preview_->isVisible() &&
        preview_->view()->windowNumber == r.number && !preview_->fadeOutAnimation()->isAnimating()) {
      preview_->view()->setWindowFullscreen(it->fullscreen);
      preview_->view()->setWindowSize(r.rect.size);
      preview_->view()->updatePreviewImage(it->preview, true, r.noImage);
      preview_->hotKeyCycleWindowsPreviewAnimate(r.rect);
    }
    if (!it->indexPath) continue;
    for (DWCollectionView* grid : grids)
      if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) {
        cell->updateImage(cell->geometry().intersects(grid->visibleRegion().boundingRect()));
        if (applied.retitled) cell->updateTitleTextFieldString();
      }
  }
  for (DWLiveImageResult& r : results) {
    replaced->push_back(std::move(r.image));
    replaced->push_back(std::move(r.preview));
    for (auto& other : r.others) replaced->push_back(std::move(other.second.image));
  }
  results.clear();
  platform::runtime().global(platform::QoS::Background, [gone = std::move(replaced)]() mutable { gone.reset(); });
}

void DesktopWindowsController::refreshHotKeyCycleWindowsThumbnailImage() {
  struct Job {
    std::int32_t number = 0;
    double date = 0;
    QImage image;
    std::optional<platform::Size> size;
  };
  auto jobs = std::make_shared<std::vector<Job>>();
  for (const DesktopWindowItem& item : items_) {
    if (item.number == 0 || rectIsEmptyDW(item.rect) || item.image.isNull() || item.noImage.value_or(true)) continue;
    jobs->push_back({item.number, item.date, item.image, item.size});
  }
  if (jobs->empty()) return;
  runningImageTimer_ = true;
  auto results = std::make_shared<std::vector<std::pair<std::size_t, QImage>>>();
  auto lock = std::make_shared<std::mutex>();
  std::shared_ptr<platform::Group> group = platform::runtime().makeGroup();
  for (std::size_t i = 0; i < jobs->size(); ++i) {
    group->async(platform::QoS::Utility, [jobs, i, results, lock] {
      std::optional<QImage> image = refreshedThumbnail((*jobs)[i].image, (*jobs)[i].size);
      if (!image) return;
      std::lock_guard<std::mutex> l(*lock);
      results->emplace_back(i, std::move(*image));
    });
  }
  std::weak_ptr<int> alive = alive_;
  group->notify([this, alive, jobs, results] {
    if (alive.expired()) return;
    runningImageTimer_ = false;
    if (!model_.runningHotKeyCycleWindows.load() || state_.runningPreShowHotKeyCycleWindows ||
        !cycleStripPanelVisible())
      return;
    DWCollectionView* grid = panels_.collectionView();
    for (auto& [index, image] : *results) {
      const Job& job = (*jobs)[index];
      const std::int32_t number = job.number;
      auto it = std::find_if(items_.begin(), items_.end(),
                             [number](const DesktopWindowItem& i) { return i.number == number; });
      // The item got another image meanwhile.
      if (it == items_.end() || it->date != job.date) continue;
      it->image = image;
      if (grid && it->indexPath)
        if (DWCollectionViewItemView* cell = grid->itemView(*it->indexPath)) cell->updateImage(false);
    }
  });
}

// ---------------------------------------------------------------- activating and closing

int DesktopWindowsController::executeHotKeyCycleWindows(bool keep, bool moveMouseCursor) {
  if (!selection_ || *selection_ >= items_.size()) return 0;
  const DesktopWindowItem item = items_[*selection_];
  platform::Accessibility& ax = platform::accessibility();
  int result = 0;
  // The chosen window's picture stays over it until the window is in front.
  const bool keepPreview = keep && cycleStripPanelVisible();
  if (item.pid != model_.orvanPID.load()) {
    const std::optional<platform::RunningApplication> app = platform::workspace().runningApplication(item.pid);
    if (!app || !item.element) return 0;
    model_.runningHotKeyCycleWindows = false;
    state_.hotKeyCycleWindowsType = 0;
    if (keepPreview) preview_->hotKeyCycleWindowsPreviewClose(item, item.pid, item.number, item.rect);
    ax.setMessagingTimeout(item.element, 0.1);
    if (ax.performAction(item.element, "AXRaise") == platform::AXError::InvalidUIElement) {
      qCInfo(lcDesktopWindows) << "the chosen window" << item.number << "is gone";
      return 0;
    }
    ax.setMessagingTimeout(item.element, 3.0);
    model_.activeApp = app;
    if (!app->active) MyMethod::activateApplication(*app);
    markMostRecentlyUsed(item);
    result = item.pid;
  } else {
    const core::OwnWindow* own = item.orvanWindow;
    if (!own || !own->isVisible()) return 0;
    model_.runningHotKeyCycleWindows = false;
    state_.hotKeyCycleWindowsType = 0;
    if (keepPreview) preview_->hotKeyCycleWindowsPreviewClose(item, item.pid, item.number, item.rect);
    const_cast<core::OwnWindow*>(own)->makeKeyWindow();
    model_.updateFrontmostFocusedWindowDict(item.pid, static_cast<std::uint32_t>(item.number), false);
    result = item.pid;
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
  if (wasRunning && delegate_) delegate_->desktopWindowsControllerPostClose(frontAtOpening_);
}

void DesktopWindowsController::closeHotKeyCycleWindowsWithFadeOut() {
  ui::Panel* grid = panels_.gridPanel();
  const double alpha = grid && grid->isVisible() ? grid->alphaValue() : 0;
  const std::int32_t mode = prefs_.StateHotKeyCycleWindowsFadeOut();
  // Without a compositing manager a panel's alpha does not show: fading would only hold a picture
  // of the screen as it was over the window just activated.
  if (alpha < 0.1 || mode == 0 || !platform::windowServer().windowImagesKeptWhole()) {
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
    platform::returnFreedMemoryToSystem();
  });
  platform::runtime().after(kReleaseKeptWindowsDelay, [this, alive, generation] {
    if (alive.expired() || generation != generations().open || model_.runningHotKeyCycleWindows.load() ||
        !fades_.empty())
      return;
    panels_.releaseKeptWindows();
    platform::returnFreedMemoryToSystem();
  });
}

// ---------------------------------------------------------------- removing, reordering, actions

bool DesktopWindowsController::deleteHotKeyCycleWindows(std::int32_t windowNumber, double layoutDelay) {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [windowNumber](const DesktopWindowItem& i) { return i.number == windowNumber; });
  if (it == items_.end()) return false;
  const std::size_t index = static_cast<std::size_t>(it - items_.begin());
  items_.erase(it);
  renumberItems(items_, orderMask(), sections_);
  state_.hotKeyCycleWindowsDisplayCountArray = sections_;
  if (items_.empty()) selection_.reset();
  else if (selection_ && *selection_ > index) selection_ = *selection_ - 1;
  else if (selection_) selection_ = std::min(*selection_, items_.size() - 1);
  stopLayoutAnimations();
  reloadGrid();
  if (!items_.empty() && layoutDelay >= 0) showHotKeyCycleWindows(layoutDelay, false, false, 0);
  return true;
}

void DesktopWindowsController::deferredRemovals(std::int32_t selected) {
  auto find = [this](std::int32_t number) {
    return std::find_if(items_.begin(), items_.end(),
                        [number](const DesktopWindowItem& i) { return i.number == number; });
  };
  if (const std::int32_t number = state_.hotKeyCycleWindowsMinimizeDelayWindowID; number > 0 && number != selected) {
    const auto it = find(number);
    if (filters_.excludeMinimizedOrHiddenWindow && it != items_.end() && it->minimized)
      deleteHotKeyCycleWindows(number, 0.25);
    state_.hotKeyCycleWindowsMinimizeDelayWindowID = 0;
  }
  if (const std::int32_t number = state_.hotKeyCycleWindowsMoveDisplayDelayWindowID; number > 0 && number != selected) {
    const auto it = find(number);
    if (filters_.excludeWindowOnOtherDisplay && it != items_.end() && it->hotKeyScreenID != it->windowScreenID)
      deleteHotKeyCycleWindows(number, 0.25);
    state_.hotKeyCycleWindowsMoveDisplayDelayWindowID = 0;
  }
}

void DesktopWindowsController::reorderHotKeyCycleWindows(std::int32_t frontWindowNumber) {
  if (!model_.runningHotKeyCycleWindows.load() || items_.empty()) return;
  showHotKeyCycleWindows(0, false, true, frontWindowNumber);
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

}  // namespace desktop_windows
