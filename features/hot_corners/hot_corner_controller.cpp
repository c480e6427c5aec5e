#include "features/hot_corners/hot_corner_controller.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "app/controllers/feature_controllers.h"
#include "app/full_screen_space.h"
#include "app/orvan_app_delegate.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"

namespace hot_corners {

namespace {

using platform::Event;
using platform::EventType;
using platform::Point;
using platform::Rect;

// The live settings, in the order they are read at wake-up, with the value a key missing even
// from the registered defaults takes.
struct LiveSetting {
  const char* key;
  std::int64_t fallback;
};
constexpr LiveSetting kLiveSettings[] = {
    {"FlagHotCornerMouseGesture", 0},  {"HotCornerLeftTopCorner", 0},  {"HotCornerLeftBottomCorner", 0},
    {"HotCornerRightBottomCorner", 0}, {"HotCornerRightTopCorner", 0}, {"TagHotCornerSpaceChangeAppearance", 1},
    {"TagThumbnailListAppearance", 1},
};

constexpr std::uint32_t kHCRightButton = 1u << platform::kMouseButtonRight;
// The input the fired corner's area takes.
constexpr platform::EventMask kCornerAreaInput =
    platform::eventMaskBit(EventType::LeftMouseDown) | platform::eventMaskBit(EventType::LeftMouseUp) |
    platform::eventMaskBit(EventType::RightMouseDown) | platform::eventMaskBit(EventType::RightMouseUp) |
    platform::eventMaskBit(EventType::ScrollWheel);
constexpr double kLoopPause = 0.01;
constexpr double kPushStartAfterFiring = 0.5;
constexpr double kPushPause = 0.15;
// The switch-space corner's right press looks for settled spaces this often, for about a minute.
constexpr double kSpaceChangeHoldInterval = 0.2;
constexpr int kSpaceChangeHoldFirings = 300;
constexpr double kPushRestart = 1.0;
constexpr double kPushLength = 10.0;
constexpr double kSpaceChangeQuiet = 0.1;
constexpr double kSettlingWindow = 0.5;
constexpr double kSettlingStepBack = 0.2;
constexpr double kNextStateReset = 0.25;

bool cornerContains(const Rect& r, Point p) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}

std::vector<Rect> cornerScreenFrames() { return platform::screens().screenFrames(); }

}  // namespace

HotCornerController::HotCornerController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), prefs_(preferences), store_(preferences.store().shared_from_this()) {}

HotCornerController::~HotCornerController() {
  *alive_ = false;
  removeMonitors();
  // The strip's item views go before the records they show.
  strip_.reset();
  for (int token : {offCornerGlobal_, offCornerLocal1_, offCornerLocal2_})
    if (token) platform::events().removeMonitor(token);
  auto& events = platform::events();
  for (int token : triggerTokens_) events.removePointerEntryArea(token);
}

// ---------------------------------------------------------------- set-up and live settings

void HotCornerController::awakeFromOrvan() {
  if (MyMethod::systemVersion() >= 1100) hotCornerPanelGap_ = 5.0;
  hotCornerType_ = kActionNone;
  hotCornerSubType_ = 0;
  runningHotCorner_ = false;
  spaceStep_ = SpaceStepState{};
  beforeSpaceChangeTimestamp_ = spaceChangeRightMouseDownTimestamp_ = -1.0;
  // The space the model last found current, when it is one a corner can switch from.
  const std::int32_t nowType = model_.nowSpaceType.load();
  hotCornerSpaceChangeSpaceID_ = (nowType == 0 || nowType == 1 || nowType == 4) ? model_.nowSpaceID.load() : 0;
  background_ = std::make_unique<HCCornerArea>(
      [this](HCCornerArea& area) { windowWillClose(&area, app::CloseReason::SelfWindowWillClose); });
  tooltip_ = std::make_unique<CornerTooltipPanels>([this] { previousWindowPanelWillClose(); });
  strip_ = std::make_unique<HCCycleWindowsStrip>(
      [this](HCOwnPanel& p) { windowWillClose(&p, app::CloseReason::SelfWindowWillClose); });
  strip_->leadingButton().setClicked([this] { scrollCycleWindows(true); });
  strip_->trailingButton().setClicked([this] { scrollCycleWindows(false); });
  // Scrolling refreshes the page buttons and holds the thumbnail refresh back.
  strip_->setScrolled([this] {
    if (runningHotCorner_ && !runningShowCycleWindows_ && stripVisible()) updateCycleWindowsEdgeImage();
    model_.cycleWindowsDate = platform::runtime().wallClock();
  });
  cycleWindowsExecuteGeneration_ = cycleWindowsFocusGeneration_ = cycleWindowsShowGeneration_ = 0;
  cycleWindowsImageTimerGeneration_ = cycleWindowsRefreshGeneration_ = 0;
  bindLiveSettings();
  updateHotCornerTriggerPanel();
}

void HotCornerController::bindLiveSettings() {
  for (std::size_t i = 0; i < std::size(kLiveSettings); ++i) {
    const platform::PlistValue v = store_->object(kLiveSettings[i].key);
    const std::int64_t value = v.isNone() ? kLiveSettings[i].fallback : v.toInt(kLiveSettings[i].fallback);
    if (i == 0) flagHotCornerMouseGesture_ = value != 0;
    else if (i <= 4) corners_[i - 1] = value;
    else if (i == 6) thumbnailListAppearance_ = value;
    else spaceChangeAppearance_ = value;
    // A key the store does not know at all keeps its fallback for the process's life.
    if (v.isNone()) continue;
    auto binding = store_->bind(
        std::string("values.") + kLiveSettings[i].key,
        [this, i](const platform::PlistValue& n) { liveSettingChanged(i, n.toInt(kLiveSettings[i].fallback)); });
    if (binding) bindings_.push_back(std::move(binding));
  }
}

void HotCornerController::liveSettingChanged(std::size_t which, std::int64_t value) {
  if (which == 0) {
    if ((value != 0) == flagHotCornerMouseGesture_) return;
    flagHotCornerMouseGesture_ = value != 0;
    updateHotCornerTriggerPanel();
  } else if (which <= 4) {
    std::int64_t& stored = corners_[which - 1];
    if (stored == value) return;
    // Another action or other modifier keys keep the areas; only on and off changes them.
    const bool rebuild = (stored > 0) != (value > 0);
    stored = value;
    if (rebuild) updateHotCornerTriggerPanel();
  } else if (which == 6) {
    if (thumbnailListAppearance_ == value) return;
    thumbnailListAppearance_ = value;
    updateThumbnailListAppearance();
  } else {
    if (spaceChangeAppearance_ == value) return;
    spaceChangeAppearance_ = value;
    for (auto* list : {&spaceIndexPanels_, &recycleSpaceIndexPanels_})
      for (const auto& p : *list)
        if (auto* view = spaceIndexViewOf(p->panel())) view->setAppearanceType(value);
  }
}

std::int64_t HotCornerController::cornerSetting(std::int32_t corner) const {
  return corner >= kCornerLeftTop && corner <= kCornerRightTop ? corners_[static_cast<std::size_t>(corner - 1)] : 0;
}

std::uint64_t HotCornerController::cornerDisableFlags(std::int32_t corner) const {
  switch (corner) {
    case kCornerLeftTop: return static_cast<std::uint32_t>(prefs_.HotCornerLeftTopCornerDisableModifierFlags());
    case kCornerLeftBottom: return static_cast<std::uint32_t>(prefs_.HotCornerLeftBottomCornerDisableModifierFlags());
    case kCornerRightBottom: return static_cast<std::uint32_t>(prefs_.HotCornerRightBottomCornerDisableModifierFlags());
    case kCornerRightTop: return static_cast<std::uint32_t>(prefs_.HotCornerRightTopCornerDisableModifierFlags());
    default: return 0;
  }
}

void HotCornerController::updateHotCornerTriggerPanel() {
  auto& events = platform::events();
  for (int token : triggerTokens_) events.removePointerEntryArea(token);
  triggerTokens_.clear();
  triggerRects_.clear();
  if (flagHotCornerMouseGesture_) triggerRects_ = triggerSquares(cornerScreenFrames(), corners_);
  qCInfo(lcHotCorners) << "hot corners watch" << triggerRects_.size() << "corners";
  std::weak_ptr<bool> alive = alive_;
  for (std::size_t i = 0; i < triggerRects_.size(); ++i) {
    triggerTokens_.push_back(events.addPointerEntryArea(triggerRects_[i], [this, alive, i] {
      if (const auto live = alive.lock(); live && *live) mouseEnteredInHCTriggerPanelView(i);
    }));
  }
}

std::vector<HCOwnPanel*> HotCornerController::spaceIndexPanels() const {
  std::vector<HCOwnPanel*> out;
  for (const auto& p : spaceIndexPanels_) out.push_back(p.get());
  return out;
}

std::vector<core::OwnWindow*> HotCornerController::ownWindows() const {
  std::vector<core::OwnWindow*> out;
  for (const auto& p : spaceIndexPanels_) out.push_back(p.get());
  if (tooltip_)
    for (HCOwnPanel* p : tooltip_->all()) out.push_back(p);
  if (strip_) out.push_back(&strip_->own());
  return out;
}

// ---------------------------------------------------------------- the corner visit

void HotCornerController::mouseEnteredInHCTriggerPanelView(std::size_t index) {
  if (index >= triggerRects_.size()) return;
  qCDebug(lcHotCorners) << "pointer entered corner square" << index << "at" << platform::events().mouseLocation().x
                        << platform::events().mouseLocation().y;
  // A fast pass that has left the square again by now starts nothing.
  if (!cornerContains(triggerRects_[index], platform::events().mouseLocation())) return;
  if (globalMonitor_ && localMonitor_) return;
  const platform::EventMask mask = platform::eventMaskBit(EventType::MouseMoved) |
                                   platform::eventMaskBit(EventType::LeftMouseDragged) |
                                   platform::eventMaskBit(EventType::RightMouseDragged) |
                                   platform::eventMaskBit(EventType::OtherMouseDragged) | kCornerAreaInput;
  auto& events = platform::events();
  std::weak_ptr<bool> alive = alive_;
  // The corner's own presses, releases and wheel come in this stream too: nothing of ours lies in
  // the corner to receive them, so what lies there gets them as well.
  if (!globalMonitor_)
    globalMonitor_ = events.addGlobalMonitor(mask, [this, alive](const Event& e) {
      const auto live = alive.lock();
      if (!live || !*live) return;
      if (platform::eventMaskBit(e.type) & kCornerAreaInput) cornerAreaInput(e);
      else hotCornerMouseGesture(&e);
    });
  // One of our own windows reaching into the area (the strip's edge) leaves the area its input.
  if (!localMonitor_)
    localMonitor_ = events.addLocalMonitor(mask, [this, alive](const Event& e) -> std::optional<Event> {
      const auto live = alive.lock();
      if (!live || !*live) return e;
      if (!(platform::eventMaskBit(e.type) & kCornerAreaInput)) {
        hotCornerMouseGesture(&e);
        return e;
      }
      if (cornerAreaInput(e)) return std::nullopt;
      return e;
    });
  hotCornerMouseGesture(nullptr);
}

bool HotCornerController::busy() const {
  if (model_.runningOpenWindowList.load() && model_.wlSenderName.load() != 4) return true;
  if (model_.runningHotKeyCycleWindows.load() || model_.runningWindowOperationAssist.load()) return true;
  if (delegate_) {
    if (auto* tweak = delegate_->controllers().windowOperationTweakController) {
      const core::OwnWindow* panel = tweak->windowOperationTweakPanel();
      if (panel && panel->isVisible()) return true;
    }
  }
  return false;
}

void HotCornerController::hotCornerMouseGesture(const Event* event) {
  const Point p = platform::events().mouseLocation();
  if (busy()) {
    if (triggerRects_.empty()) return;
    for (const Rect& r : triggerRects_)
      if (cornerContains(r, p)) return;
    endVisit();
    return;
  }
  if (runningHotCorner_ && hotCornerType_ == kActionKeptCycleWindows && stripVisible()) {
    if (cycleWindowsCloseFadeOutFlag_) return;
    subHotCornerMouseGesture1(event, p);
    beforeOffCornerPoint_ = p;
    return;
  }
  if (const auto hit = cornerAt(p, cornerScreenFrames())) {
    const std::int64_t setting = cornerSetting(hit->corner);
    // A corner without an action does nothing, and leaving it is not looked at either.
    if (setting <= 0) return;
    cornerStep(event, *hit, setting);
    return;
  }
  // Into the strip from its corner: it stays open off the corner.
  if (runningHotCorner_ && stripVisible() && strip_->panel().alphaValue() == 1.0 &&
      cornerContains(strip_->panel().frame(), p) && backgroundVisible() && !cornerContains(background_->frame(), p)) {
    const Rect b = background_->frame();
    bool keep = false;
    if (hotCornerType_ == kActionCycleWindows && prefs_.FlagHotCornerCycleWindowKeep()) keep = true;
    else if (hotCornerType_ == kActionSwitchSpace && prefs_.FlagHotCornerSpaceChangeCycleWindowKeep()) keep = true;
    else if (strip_->view().layoutType() == 0) {
      const bool across = (hotCornerCorner_ == kCornerLeftTop || hotCornerCorner_ == kCornerLeftBottom)
                              ? p.x >= b.origin.x + b.size.width
                              : p.x <= b.origin.x;
      keep = hotCornerCorner_ >= kCornerLeftTop && hotCornerCorner_ <= kCornerRightTop && across && p.y >= b.origin.y &&
             p.y <= b.origin.y + b.size.height;
    } else {
      const bool across = (hotCornerCorner_ == kCornerLeftTop || hotCornerCorner_ == kCornerRightTop)
                              ? p.y <= b.origin.y
                              : p.y >= b.origin.y + b.size.height;
      keep = hotCornerCorner_ >= kCornerLeftTop && hotCornerCorner_ <= kCornerRightTop && across && p.x >= b.origin.x &&
             p.x <= b.origin.x + b.size.width;
    }
    if (keep) hotCornerType_ = kActionKeptCycleWindows;
  }
  if (hotCornerType_ == kActionKeptCycleWindows) {
    if (leftMouseDown_) {
      magnifyCycleWindowsSelection(false);
      leftMouseDown_ = false;
    }
    rightMouseDown_ = isSpaceChangeHolding_ = false;
    updateCycleWindowsActiveStatus(false, false);
    subHotCornerMouseGesture2();
    if (pointInStrip(p)) {
      if (const auto index = cycleWindowsItemAt(p)) {
        if (cycleWindowsSelection() != index) {
          setCycleWindowsSelection(index);
          selectCycleWindowsCollectionView(index);
          qCDebug(lcHotCorners) << "strip selects item" << *index;
        }
        scrollCycleWindowsCollectionView(index, false, 0, true);
        offCornerHover_ = index;
      }
    } else if (cycleWindowsSelection()) {
      setCycleWindowsSelection(std::nullopt);
      selectCycleWindowsCollectionView();
    }
    if (strip_) {
      strip_->view().setMouseOnCorner(false);
      strip_->view().setOffCorner(true);
      strip_->view().setShouldClose(strip_->view().isSpaceChange());
    }
    qCDebug(lcHotCorners) << "strip stays open off its corner";
    return;
  }
  // Off every enabled corner: within the fired corner's region nothing happens.
  if (backgroundVisible()) {
    const Rect b = background_->frame();
    Rect region = b;
    if ((b.size.width != 4 || b.size.height != 4) && !stripVisible()) {
      const double right = b.origin.x + b.size.width, top = b.origin.y + b.size.height;
      switch (hotCornerCorner_) {
        case kCornerLeftTop: region = Rect{b.origin.x, top - 4, 4, 4}; break;
        case kCornerLeftBottom: region = Rect{b.origin.x, b.origin.y, 4, 4}; break;
        case kCornerRightBottom: region = Rect{right - 4, b.origin.y, 4, 4}; break;
        default: region = Rect{right - 4, top - 4, 4, 4}; break;
      }
    }
    if (cornerContains(region, p)) return;
  }
  // A right press still waiting for settled spaces ends the visit itself once it has opened the strip,
  // which may keep the pointer that is in it by then.
  if (hotCornerType_ == kActionSwitchSpace && spaceChangeRightMouseDownTimer_) {
    spaceChangeHold_.mouseGesture = true;
    return;
  }
  endVisit();
}

void HotCornerController::removeMonitors() {
  auto& events = platform::events();
  if (globalMonitor_) events.removeMonitor(globalMonitor_);
  if (localMonitor_) events.removeMonitor(localMonitor_);
  globalMonitor_ = localMonitor_ = 0;
}

bool HotCornerController::cornerAreaInput(const Event& event) {
  if (!backgroundVisible()) {
    areaButtons_ = 0;
    return false;
  }
  const std::uint32_t bit = 1u << (event.type == EventType::LeftMouseDown || event.type == EventType::LeftMouseUp
                                       ? platform::kMouseButtonLeft
                                       : platform::kMouseButtonRight);
  const bool inside = cornerContains(background_->frame(), event.screenLocation);
  const bool down = event.type == EventType::LeftMouseDown || event.type == EventType::RightMouseDown;
  const bool up = event.type == EventType::LeftMouseUp || event.type == EventType::RightMouseUp;
  // A release belongs to the area whose press it ends, wherever the pointer is by then.
  if (!inside && !(up && (areaButtons_ & bit))) return false;
  if (down) areaButtons_ |= bit;
  if (up) areaButtons_ &= ~bit;
  Event e = event;
  e.windowNumber = background_->windowNumber();
  e.ownWindow = false;
  const Rect f = background_->frame();
  e.locationInWindow = Point{e.screenLocation.x - f.origin.x, e.screenLocation.y - f.origin.y};
  switch (event.type) {
    case EventType::LeftMouseDown: mouseDownInMyView(e); break;
    case EventType::LeftMouseUp: mouseUpInMyView(e); break;
    case EventType::RightMouseDown: rightMouseDownInMyView(e); break;
    case EventType::RightMouseUp: rightMouseUpInMyView(e); break;
    case EventType::ScrollWheel: scrollWheelInMyView(e); break;
    default: return false;
  }
  return true;
}

void HotCornerController::endVisit() {
  if (backgroundVisible()) {
    closeBackgroundPanel();
  } else {
    runningHotCornerCycleWindows_ = false;
    runningHotCorner_ = false;
    pressFlag_ = false;
    pressDelta_ = 0;
  }
  removeMonitors();
}

// ---------------------------------------------------------------- firing

void HotCornerController::cornerStep(const Event* event, const CornerHit& hit, std::int64_t setting) {
  if (backgroundVisible() && hit.corner == hotCornerCorner_ && settingHasAction(setting, hotCornerType_)) {
    if (event) pushStep(*event);
    return;
  }
  auto& events = platform::events();
  if (!modifiersLetFire(setting, cornerDisableFlags(hit.corner), events.currentModifierFlags())) return;
  const std::int32_t action = decodeCornerSetting(setting).action;

  // The frontmost application may keep the corners from firing, always or while in full screen.
  bool fullScreenRule = false;
  std::optional<platform::RunningApplication> front;
  const core::AppList excluded = model_.NotHotCornerAppList();
  if (excluded && !excluded->empty()) {
    auto& workspace = platform::workspace();
    front = workspace.frontmostApplication();
    const std::string path = front ? front->bundlePath : std::string();
    const std::string home = workspace.homeDirectory();
    for (const platform::PlistValue& entry : *excluded) {
      if (path.empty() || platform::expandTilde(entry["path"].toString(), home) != path) continue;
      if (!entry["fullscreen"].toBool()) return;
      fullScreenRule = true;
      break;
    }
  }
  if (event && !movesTowardCorner(hit.corner, event->deltaX, event->deltaY)) return;
  if (fullScreenRule && front && fullScreenBlocks(*front, hit.screen)) return;

  // Only a drag and drop may fire a corner while the left button is held; other buttons block.
  const std::uint32_t buttons = events.pressedMouseButtons();
  if (buttons & 1u) {
    if (platform::uiServices().dragPasteboardChangeCount() ==
        static_cast<long>(model_.leftMouseDownPboardChangeCount.load()))
      return;
  } else if (buttons != 0) {
    return;
  }
  if (stripVisible()) {
    closeCycleWindowsPanel();
    platform::runtime().runFor(kLoopPause);
  } else {
    cycleWindowsCloseFadeOutFlag_ = false;
  }
  if (action != kActionSwitchSpace && action != kActionWindowList && action != kActionCycleWindows) return;

  if (hotCornerType_ != action && backgroundVisible()) {
    closeBackgroundPanel();
    platform::runtime().runFor(kLoopPause);
  }
  hotCornerType_ = action;
  if (backgroundVisible() || model_.runningOpenWindowList.load()) return;
  if (action == kActionWindowList) hotCornerSubType_ = 0;
  hotCornerTimestamp_ = event ? event->timestamp : platform::runtime().uptime();
  const auto screens = platform::screens().screens();
  if (hit.screen < screens.size()) {
    screenRect_ = screens[hit.screen].frame;
    screenDisplayID_ = screens[hit.screen].displayId;
    screenScaleFactor_ = screens[hit.screen].backingScaleFactor == 2.0 ? 2.0 : 1.0;
  }

  if (action == kActionCycleWindows) {
    showHotCornerView(hit.point, hit.corner, true);
    qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: cycle-windows strip";
    preShowCycleWindows(front ? front->pid : 0);
    showCycleWindows(true, buttons);
    pressFlag_ = false;
    pressDelta_ = 0;
    beforePressTimestamp_ = event ? event->timestamp : platform::runtime().uptime();
    return;
  }
  if (action == kActionWindowList) {
    showHotCornerView(hit.point, hit.corner, false);
    if (tooltipVisible()) {
      tooltip_->tooltip().close();
    } else {
      if (handOverTimer_) handOverTimer_->invalidate();
      handOverTimer_.reset();
      if (tooltip_) tooltip_->closeCompanions();
    }
    qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: previous window";
    showPreviousWindow(false, buttons);
    return;
  }
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  showHotCornerView(hit.point, hit.corner, holding == 2);
  isSpaceChangeHolding_ = false;
  stopSpaceChangeHold();
  spaceStep_.spaceChangeSpaceIndex = spaceStep_.beforeSpaceChangeSpaceIndex = -1;
  beforeSpaceChangeTimestamp_ = spaceChangeRightMouseDownTimestamp_ = -1.0;
  spaceChangeEventPhase_ = spaceChangeEventMomentumPhase_ = 0;
  const bool rightHeld = (buttons & kHCRightButton) != 0;
  qCInfo(lcHotCorners) << "corner" << hit.corner << "fired: switch space";
  showSpaceIndex(rightHeld && holding == 2 ? 0.0 : 1.0, buttons);
}

bool HotCornerController::fullScreenBlocks(const platform::RunningApplication& front, std::size_t screen) {
  const auto screens = platform::screens().screens();
  if (screen >= screens.size()) return false;
  if (!model_.isValidNowSpace(nullptr, static_cast<std::int32_t>(screens[screen].displayId))) return false;
  const std::int32_t type = model_.nowSpaceType.load();
  if (type == 1 || type == 4) return true;
  if (type != 0) return false;
  const bool finder = front.bundleIdentifier == "com.apple.finder";
  const bool keynote = front.bundleIdentifier == "com.apple.iWork.Keynote";
  if (!finder && !keynote) return false;
  const int layer = finder ? 19 : 9;
  const Rect& f = screens[screen].frame;
  const auto list = platform::windowServer().windowListCopyWindowInfo(
      platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements, 0);
  for (const platform::WindowInfo& w : list) {
    if (w.ownerPid == front.pid && w.layer == layer) {
      const Rect b = MyMethod::convertRectFlipped(w.bounds);
      if (std::fabs(b.origin.x - f.origin.x) < 1 && std::fabs(b.origin.y - f.origin.y) < 1 &&
          std::fabs(b.size.width - f.size.width) < 1 && std::fabs(b.size.height - f.size.height) < 1)
        return true;
    }
    if (w.layer < 9) break;
  }
  return false;
}

void HotCornerController::pushStep(const Event& event) {
  if (!runningHotCorner_) return;
  app::WindowListController* list = hotCornerType_ == kActionWindowList ? windowList() : nullptr;
  if (hotCornerType_ == kActionSwitchSpace || hotCornerType_ == kActionCycleWindows) {
    // A push re-sorts the open strip.
    if (runningPreShowCycleWindows_ || runningShowCycleWindows_ ||
        !prefs_.FlagHotCornerCycleWindowsPressMouseCursor() || !stripVisible() || cycleItems_.empty())
      return;
  } else if (!list) {
    return;
  } else if (hotCornerSubType_ == 1) {
    // The list opened from the corner: a push toggles its order.
    const core::OwnWindow* panel = list->windowListPanel();
    if (!prefs_.FlagHotCornerWindowListPressMouseCursor() || !panel || !panel->isVisible()) return;
  } else {
    if (!prefs_.FlagHotCornerWindowListSelectNextPreviousWindow() || !tooltipVisible() || entries_.empty()) return;
    const std::int64_t how = prefs_.TagHotCornerWindowListSelectNextPreviousWindow();
    if (how != 1 && !(how == 2 && (platform::events().pressedMouseButtons() & kHCRightButton) != 0)) return;
  }
  if (!movesTowardCorner(hotCornerCorner_, event.deltaX, event.deltaY, true)) return;
  const double t = event.timestamp;
  if (!pressFlag_) {
    if (t - hotCornerTimestamp_ < kPushStartAfterFiring || t - beforePressTimestamp_ <= kPushPause) {
      beforePressTimestamp_ = t;
      return;
    }
    pressFlag_ = true;
  }
  const double d = std::sqrt(event.deltaX * event.deltaX + event.deltaY * event.deltaY);
  pressDelta_ = t - beforePressTimestamp_ > kPushRestart ? d : pressDelta_ + d;
  beforePressTimestamp_ = t;
  if (pressDelta_ < kPushLength) return;
  if (!list) reorderCycleWindows();
  else if (hotCornerSubType_ == 1)
    list->toggleWindowListOrder(static_cast<std::int32_t>(prefs_.TagHotCornerWindowListPressMouseCursorOrder1()),
                                static_cast<std::int32_t>(prefs_.TagHotCornerWindowListPressMouseCursorOrder2()));
  else selectNextPreviousWindow(false);
  pressFlag_ = false;
  pressDelta_ = 0;
  beforePressTimestamp_ = t;
}

// ---------------------------------------------------------------- the corner's panels

void HotCornerController::showHotCornerView(Point corner, std::int32_t code, bool strip) {
  eventTapRightMouseDown_ = rightMouseDown_ = false;
  resetCornerScroll();
  runningHotCorner_ = true;
  if (code < kCornerLeftTop || code > kCornerRightTop || !background_) return;
  hotCornerCorner_ = code;
  background_->show(backgroundPanelFrame(corner, code, strip, prefs_.TagHotCornerCycleWindowLayout()));
  areaButtons_ = 0;
  platform::runtime().runFor(kLoopPause);
}

void HotCornerController::closeBackgroundPanel() {
  if (background_) background_->close();
}

void HotCornerController::windowWillClose(core::OwnWindow* panel, app::CloseReason) {
  if (!model_.orvanLaunched.load()) return;
  if (panel && panel == background_.get()) backgroundPanelWillClose();
  else if (panel && strip_ && panel == &strip_->own()) cycleWindowsPanelWillClose();
}

void HotCornerController::backgroundPanelWillClose() {
  hotCornerType_ = kActionNone;
  hotCornerSubType_ = 0;
  windowListWindowRect_ = Rect();
  windowListWindowID_ = 0;
  eventTapRightMouseDown_ = isSpaceChangeHolding_ = false;
  pressDelta_ = 0;
  hotCornerCorner_ = kCornerNone;
  runningHotCorner_ = rightMouseDown_ = pressFlag_ = false;
  stopSpaceChangeHold();
  resetCornerScroll();
  beforeSpaceChangeTimestamp_ = spaceChangeRightMouseDownTimestamp_ = -1.0;
  runningHotCornerCycleWindows_ = leftMouseDown_ = false;
  // The strip's switches owed the hub its activation handling; paid once, before the strip empties.
  payCycleWindowsCallback();
  cycleItems_.clear();
  cycleSelection_ = 0;
  if (strip_ && !strip_->isVisible()) reloadCycleWindowsGrid();
  if (!cycleWindowsCloseFadeOutFlag_ && stripVisible()) closeCycleWindowsPanel();
  runningPreShowCycleWindows_ = runningCycleWindowsScrollWheel_ = false;
  cycleScroll_ = MyMethod::ScrollStepState{};
  cycleWindowsSpaceIDArray_.clear();
  cycleWindowsSpaceIDsKnown_ = false;
  if (strip_ && !strip_->isVisible()) strip_->view().resetParameters();
  model_.cycleWindowsChangingWindow = false;
  if (auto timer = model_.cycleWindowsChangeWindowTimer()) timer->invalidate();
  screenRect_ = Rect();
  screenDisplayID_.reset();
  spaceChangeEventPhase_ = spaceChangeEventMomentumPhase_ = 0;
  resetSpaceIndex();
  if (handOverTimer_) handOverTimer_->invalidate();
  handOverTimer_.reset();
  closePreviousWindowPanels();
}

void HotCornerController::resetCornerScroll() {
  const double before = cornerScroll_.beforeTimestamp;
  cornerScroll_ = MyMethod::ScrollStepState{};
  cornerScroll_.beforeTimestamp = before;
}

std::int32_t HotCornerController::pointerDisplayID() const {
  // The first screen holding the pointer, else the first one within 1 pt of it, else the main one.
  const Point p = platform::events().mouseLocation();
  const auto screens = platform::screens().screens();
  for (const auto& s : screens)
    if (cornerContains(s.frame, p)) return static_cast<std::int32_t>(s.displayId);
  for (const auto& s : screens) {
    const Rect grown{s.frame.origin.x - 1, s.frame.origin.y - 1, s.frame.size.width + 2, s.frame.size.height + 2};
    if (cornerContains(grown, p)) return static_cast<std::int32_t>(s.displayId);
  }
  const auto main = platform::screens().mainScreen();
  return main ? static_cast<std::int32_t>(main->displayId) : 0;
}

void HotCornerController::showSpaceIndex(double alpha, std::int64_t pressedButtons) {
  resetSpaceIndex();
  const auto records = MyMethod::managedDisplaySpacesArray();
  const auto screens = platform::screens().screens();
  const bool separate = MyMethod::isSeparateSpaces();
  std::vector<std::int64_t> current;
  if (!MyMethod::spacesSettled(screens.size(), separate, &current)) return;
  if (!screenDisplayID_) {
    if (separate) screenDisplayID_ = static_cast<std::uint32_t>(pointerDisplayID());
    else if (const auto main = platform::screens().mainScreen()) screenDisplayID_ = main->displayId;
  }
  std::vector<MyMethod::ManagedSpaceRecord> badged;
  std::int64_t currentId = 0;
  if (separate) {
    for (const auto& r : records) {
      if (!screenDisplayID_ || r.displayID != static_cast<std::int32_t>(*screenDisplayID_)) continue;
      badged.push_back(r);
      if (r.currentSpace) currentId = r.id64;
    }
  } else {
    badged = records;
    currentId = current.empty() ? 0 : current.front();
  }
  if (badged.empty()) return;
  const std::int64_t sizeType = prefs_.HotCornerSpaceChangeSize();
  const platform::Size size = HCSpaceIndexPanelView::panelSizeForSizeType(sizeType);
  const Point origin = badgeOrigin(screenRect_, hotCornerCorner_, size, hotCornerPanelGap_);
  const std::uint32_t buttons =
      pressedButtons < 0 ? platform::events().pressedMouseButtons() : static_cast<std::uint32_t>(pressedButtons);
  const bool border = prefs_.TagHotCornerSpaceChangeHolding() == 1 && (buttons & kHCRightButton) != 0;
  auto& workspace = platform::workspace();
  for (std::size_t i = 0; i < badged.size(); ++i) {
    const MyMethod::ManagedSpaceRecord& r = badged[i];
    std::unique_ptr<HCOwnPanel> panel;
    if (!recycleSpaceIndexPanels_.empty()) {
      std::unique_ptr<HCOwnPanel> first = std::move(recycleSpaceIndexPanels_.front());
      recycleSpaceIndexPanels_.erase(recycleSpaceIndexPanels_.begin());
      const Rect f = first->frame();
      if (f.size.width == size.width && f.size.height == size.height && spaceIndexViewOf(first->panel()))
        panel = std::move(first);
    }
    if (panel) {
      panel->panel().setFrame(Rect{origin.x, origin.y, size.width, size.height});
    } else {
      panel = std::make_unique<HCOwnPanel>(makeSpaceIndexPanel(origin, size, spaceChangeAppearance_), nullptr);
    }
    // A full-screen space shows the icons of its applications instead of a number.
    std::string path1, path2;
    if (r.spaceIndex < 1) {
      const std::int64_t p1 = !r.pidArray.empty() ? r.pidArray[0] : r.pid;
      const std::int64_t p2 = r.pidArray.size() > 1 ? r.pidArray[1] : 0;
      if (p1 > 0)
        if (auto a = workspace.runningApplication(static_cast<int>(p1))) path1 = a->bundlePath;
      if (!path1.empty() && p2 > 0 && p2 != p1)
        if (auto a = workspace.runningApplication(static_cast<int>(p2))) path2 = a->bundlePath;
    }
    if (auto* view = spaceIndexViewOf(panel->panel())) {
      view->initialize(sizeType, prefs_.HotCornerSpaceChangeWeight(), r.spaceIndex, path1, path2, i == 0,
                       i + 1 == badged.size(), screenScaleFactor_);
      view->setShowBorder(border);
    }
    ui::Panel& shown = panel->panel();
    shown.setAlphaValue(alpha);
    shown.orderFrontRegardless();
    // Each badge stays on its own space, so whichever space is current shows its own badge.
    if (r.id64 != currentId)
      platform::windowServer().moveOwnWindowToSpace(shown.windowNumber(), static_cast<platform::SpaceId>(r.id64));
    spaceIndexPanels_.push_back(std::move(panel));
  }
}

void HotCornerController::resetSpaceIndex() {
  if (spaceIndexPanels_.empty()) return;
  // Only the last showing's panels are kept for the next one.
  for (auto& p : recycleSpaceIndexPanels_) {
    if (p->isVisible()) p->panel().orderOut();
  }
  recycleSpaceIndexPanels_.clear();
  for (auto& p : spaceIndexPanels_) {
    if (p->isVisible()) p->panel().orderOut();
    if (auto* view = spaceIndexViewOf(p->panel())) view->resetParameters();
    recycleSpaceIndexPanels_.push_back(std::move(p));
  }
  spaceIndexPanels_.clear();
}

void HotCornerController::setBadgesAlpha(double alpha) {
  for (auto& p : spaceIndexPanels_)
    if (p->isVisible()) p->panel().setAlphaValue(alpha);
}

// ---------------------------------------------------------------- switching spaces

void HotCornerController::spaceChange(bool right, bool jump) {
  runningSpaceChange_ = true;
  bool moved = false;
  SpaceStepFacts facts;
  facts.records = MyMethod::managedDisplaySpacesArray();
  facts.separate = MyMethod::isSeparateSpaces();
  facts.settled = MyMethod::spacesSettled(platform::screens().screens().size(), facts.separate, &facts.currentIds);
  facts.pointerDisplayID = pointerDisplayID();
  facts.cycle = prefs_.FlagHotCornerSpaceChangeCycleDesktop();
  facts.jumpNumber = prefs_.TagHotCornerSpaceChangeJumpDesktopNumber();
  const SpaceStepPlan plan = planSpaceStep(spaceStep_, facts, right, jump);
  qCDebug(lcHotCorners) << "space step" << (right ? "right" : "left") << (jump ? "jump" : "") << "offers"
                        << plan.offers.size() << (facts.settled ? "settled" : "under way");
  for (const auto& record : plan.offers)
    if (subSpaceChange(&moved, record)) break;
  if (plan.forget) {
    spaceStep_.spaceChangeSpaceIndex = spaceStep_.beforeSpaceChangeSpaceIndex = -1;
  } else if (moved) {
    if (plan.indexIfMoved) spaceStep_.spaceChangeSpaceIndex = *plan.indexIfMoved;
    if (plan.beforeIfMoved) spaceStep_.beforeSpaceChangeSpaceIndex = *plan.beforeIfMoved;
  }
  spaceStep_.spaceChangeNextState = right ? 1 : -1;
  if (!moved) {
    runningSpaceChange_ = false;
    return;
  }
  // The switch animates; a scroll within that time is no new step.
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kSpaceChangeQuiet, [this, alive] {
    if (const auto live = alive.lock(); live && *live) runningSpaceChange_ = false;
  });
}

bool HotCornerController::subSpaceChange(bool* moved, const MyMethod::ManagedSpaceRecord& r) {
  switch (r.type) {
    case 0: {
      const platform::CGError result = platform::windowServer().managedDisplaySetCurrentSpace(
          r.displayIdentifier, static_cast<platform::SpaceId>(r.id64));
      if (result != platform::CGError::Success)
        qCWarning(lcHotCorners) << "the desktop" << r.spaceIndex << "could not be switched to";
      if (moved) *moved = result == platform::CGError::Success;
      return true;
    }
    case 1:
    case 4: {
      if (!app::switchToFullScreenSpace(model_, delegate_ ? delegate_->controllers().windowListController : nullptr, r))
        return false;
      if (moved) *moved = true;
      return true;
    }
    default:
      // The Dashboard and other kinds of space cannot be switched to from a corner.
      return false;
  }
}

// ---------------------------------------------------------------- the background panel's input

void HotCornerController::moveMouseToScreenCentre() {
  const Rect flipped = MyMethod::convertRectFlipped(screenRect_);
  model_.executeMouseMove(Point{std::round(screenRect_.origin.x + screenRect_.size.width / 2),
                                std::round(flipped.origin.y + flipped.size.height / 2)});
}

void HotCornerController::clickThrough() {
  // What lies under the corner has had the press already: the area holds no window to take it.
  closeBackgroundPanel();
}

void HotCornerController::mouseDownInMyView(const Event& event) {
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListLeftMouseDown(event);
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (runningHotCorner_ && stripVisible()) {
      leftMouseDown_ = true;
      if (rightMouseDown_) {
        rightMouseDown_ = false;
        strip_->view().setShouldClose(false);
        updateCycleWindowsActiveStatus(false, true);
      }
      magnifyCycleWindowsSelection(true);
    } else if (event.windowNumber == background_->windowNumber()) {
      clickThrough();
    }
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) return;
    if (stripVisible() && !cycleWindowsCloseFadeOutFlag_) {
      // The press takes the strip's selection on its release.
      leftMouseDown_ = true;
      if (runningHotCorner_) magnifyCycleWindowsSelection(true);
      return;
    }
    if (stripVisible()) closeCycleWindowsPanel();
  }
  if (screenRect_.size.width > 0 && screenRect_.size.height > 0 && prefs_.FlagHotCornerSpaceChangeMouseCursorMove()) {
    moveMouseToScreenCentre();
    if (backgroundVisible()) closeBackgroundPanel();
    return;
  }
  if (event.windowNumber != background_->windowNumber()) return;
  bool hidden = false;
  for (auto& p : spaceIndexPanels_) {
    if (p->isVisible() && p->panel().alphaValue() != 0) {
      p->panel().setAlphaValue(0);
      hidden = true;
    }
  }
  if (stripVisible()) {
    closeCycleWindowsPanel();
    isSpaceChangeHolding_ = false;
  } else if (hidden) {
    isSpaceChangeHolding_ = false;
  } else {
    clickThrough();
  }
}

void HotCornerController::mouseUpInMyView(const Event& event) {
  if (!backgroundVisible() || hotCornerType_ == kActionNone || hotCornerType_ == kActionKeptCycleWindows) return;
  if ((hotCornerType_ == kActionCycleWindows || hotCornerType_ == kActionSwitchSpace) && leftMouseDown_) {
    const bool spaces = hotCornerType_ == kActionSwitchSpace;
    // A click on the strip's corner takes its selection (the focused window needs no switch).
    bool success = false;
    const auto selected = cycleWindowsSelection();
    if (runningHotCorner_ && stripVisible() && selected) {
      const bool needed = cycleWindowsFocusedWindowTempFlag_ || cycleWindowsFocusedWindowID_ == 0 ||
                          static_cast<std::uint32_t>(cycleItems_[*selected].number) != cycleWindowsFocusedWindowID_;
      success = needed ? executeCycleWindows(true, false) : true;
    }
    if (!hotCornerCycleWindowsFlag_ && !stripVisible()) {
      if (spaces) setBadgesAlpha(1.0);
      leftMouseDown_ = false;
      return;
    }
    if (success && prefs_.FlagHotCornerCycleWindowMouseCursorAutoMove()) {
      runningHotCornerCycleWindows_ = runningHotCorner_ = false;
      moveMouseOntoCycleWindow();
      if (stripVisible()) closeCycleWindowsWithFadeOut();
      if (backgroundVisible()) closeBackgroundPanel();
    } else {
      if (spaces) {
        payCycleWindowsCallback();
        setBadgesAlpha(1.0);
      }
      if (stripVisible()) {
        if (cycleWindowsSelection()) closeCycleWindowsWithFadeOut();
        else closeCycleWindowsPanel();
      }
      if (!spaces) payCycleWindowsCallback();
    }
    leftMouseDown_ = false;
    return;
  }
  if (hotCornerType_ == kActionWindowList) windowListLeftMouseUp();
  if (backgroundVisible() && event.windowNumber == background_->windowNumber() &&
      !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
}

void HotCornerController::rightMouseDownInMyView(const Event& event) {
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListRightMouseDown();
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (leftMouseDown_) {
      if (runningHotCorner_ && stripVisible()) magnifyCycleWindowsSelection(false);
      if (stripVisible()) strip_->view().setIsRightMouseDown(true);
      leftMouseDown_ = false;
    } else if (!stripVisible()) {
      // The strip closed by a click comes back for the right button.
      showCycleWindows(false, kHCRightButton);
      pressFlag_ = false;
      pressDelta_ = 0;
      beforePressTimestamp_ = event.timestamp > 0 ? event.timestamp : platform::runtime().uptime();
      if (hotCornerType_ == kActionKeptCycleWindows && stripVisible()) subHotCornerMouseGesture2();
      rightMouseDown_ = false;
    } else {
      const auto selected = cycleWindowsSelection();
      if (!selected || (cycleWindowsFocusedWindowID_ != 0 &&
                        static_cast<std::uint32_t>(cycleItems_[*selected].number) == cycleWindowsFocusedWindowID_))
        strip_->view().setShouldClose(true);
      else updateCycleWindowsActiveStatus(true, true);
      strip_->view().setIsRightMouseDown(true);
      rightMouseDown_ = true;
    }
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  if (leftMouseDown_) {
    if (runningHotCorner_ && stripVisible()) magnifyCycleWindowsSelection(false);
    leftMouseDown_ = false;
  }
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  if (holding == 2) {
    // The right button opens the strip at once; a quick click again on the open strip leaves the
    // held mode it latched.
    const bool reload = cycleWindowsShouldReload();
    if (reload) {
      preShowCycleWindows(0);
    } else if (isSpaceChangeHolding_ && stripVisible()) {
      isSpaceChangeHolding_ = false;
      spaceChangeRightMouseDownTimestamp_ = -1.0;
      return;
    }
    showCycleWindows(reload, kHCRightButton);
    pressFlag_ = false;
    pressDelta_ = 0;
    beforePressTimestamp_ = event.timestamp;
    setBadgesAlpha(0.0);
    spaceChangeRightMouseDownTimestamp_ = event.timestamp;
    return;
  }
  if (holding == 1) {
    if (spaceIndexPanels_.empty()) {
      showSpaceIndex(1.0, kHCRightButton);
    } else {
      // A right press while the held mode is latched and shown ends it, starting no new hold.
      bool latched = isSpaceChangeHolding_;
      for (auto& p : spaceIndexPanels_) {
        if (auto* view = spaceIndexViewOf(p->panel())) {
          latched = latched && view->showBorder();
          view->setShowBorder(true);
        }
      }
      setBadgesAlpha(1.0);
      if (latched) {
        isSpaceChangeHolding_ = false;
        spaceChangeRightMouseDownTimestamp_ = -1.0;
        return;
      }
    }
    spaceChangeRightMouseDownTimestamp_ = event.timestamp;
  } else if (holding != 2) {
    if (spaceIndexPanels_.empty()) {
      showSpaceIndex(1.0, kHCRightButton);
    } else {
      HCOwnPanel* firstVisible = nullptr;
      for (auto& p : spaceIndexPanels_)
        if (!firstVisible && p->isVisible()) firstVisible = p.get();
      if (firstVisible && firstVisible->panel().alphaValue() >= 1.0) rightMouseDown_ = true;
      else setBadgesAlpha(1.0);
    }
  }
}

void HotCornerController::rightMouseUpInMyView(const Event& event) {
  if (!backgroundVisible() || hotCornerType_ == kActionNone || hotCornerType_ == kActionKeptCycleWindows) return;
  if (event.windowNumber == background_->windowNumber() && !cornerContains(background_->frame(), event.screenLocation))
    hotCornerMouseGesture(nullptr);
  if (backgroundVisible() && hotCornerType_ == kActionWindowList) {
    windowListRightMouseUp();
    return;
  }
  if (backgroundVisible() && hotCornerType_ == kActionCycleWindows) {
    if (rightMouseDown_) {
      if (stripVisible() && strip_->view().shouldClose()) closeCycleWindowsPanel();
      else if (runningHotCorner_ && stripVisible()) executeCycleWindows(false, false);
    }
    if (stripVisible()) strip_->view().setIsRightMouseDown(false);
    rightMouseDown_ = false;
    return;
  }
  if (!backgroundVisible() || hotCornerType_ != kActionSwitchSpace) return;
  const std::int64_t holding = prefs_.TagHotCornerSpaceChangeHolding();
  if (holding == 1) {
    const bool click =
        spaceChangeRightMouseDownTimestamp_ >= 0 &&
        event.timestamp - spaceChangeRightMouseDownTimestamp_ < prefs_.HotCornerSpaceChangeHoldingClickInterval();
    if (click) {
      isSpaceChangeHolding_ = true;
    } else {
      for (auto& p : spaceIndexPanels_)
        if (auto* view = spaceIndexViewOf(p->panel())) view->setShowBorder(false);
      isSpaceChangeHolding_ = false;
    }
  } else if (holding == 2) {
    // A click leaves the strip open; a long press closes it on the release.
    const bool click =
        spaceChangeRightMouseDownTimestamp_ >= 0 &&
        event.timestamp - spaceChangeRightMouseDownTimestamp_ < prefs_.HotCornerSpaceChangeHoldingClickInterval();
    if (click) {
      isSpaceChangeHolding_ = true;
    } else {
      payCycleWindowsCallback();
      setBadgesAlpha(1.0);
      if (stripVisible()) closeCycleWindowsPanel();
      isSpaceChangeHolding_ = false;
    }
  } else if (rightMouseDown_) {
    setBadgesAlpha(0.0);
    rightMouseDown_ = false;
  }
}

void HotCornerController::hotCornerEventTapRightMouseDown(const Event& event) {
  eventTapRightMouseDown_ = true;
  if (hotCornerType_ != kActionSwitchSpace) return;
  if (prefs_.TagHotCornerSpaceChangeHolding() != 2) {
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseDownInMyView(forwarded);
    return;
  }
  // The strip opens once the display's spaces have settled; what the user does meanwhile waits.
  stopSpaceChangeHold();
  spaceChangeHold_ = SpaceChangeHold{};
  spaceChangeRightMouseDownTimestamp_ = event.timestamp;
  platform::TimerOptions o;
  o.interval = kSpaceChangeHoldInterval;
  o.repeats = true;
  o.tolerance = kSpaceChangeHoldInterval / 10;
  o.mode = platform::RunLoopMode::Common;
  std::weak_ptr<bool> alive = alive_;
  spaceChangeRightMouseDownTimer_ = platform::runtime().scheduleTimer(o, [this, alive](platform::Timer&) {
    if (const auto live = alive.lock(); live && *live) timerSpaceChangeRightMouseDown();
  });
}

void HotCornerController::stopSpaceChangeHold() {
  if (spaceChangeRightMouseDownTimer_) spaceChangeRightMouseDownTimer_->invalidate();
  spaceChangeRightMouseDownTimer_.reset();
}

void HotCornerController::timerSpaceChangeRightMouseDown() {
  if (!runningHotCorner_ || hotCornerType_ != kActionSwitchSpace || !backgroundVisible()) {
    stopSpaceChangeHold();
    return;
  }
  if (!screenDisplayID_ || !model_.isValidNowSpace(nullptr, static_cast<std::int32_t>(*screenDisplayID_))) {
    if (++spaceChangeHold_.count >= kSpaceChangeHoldFirings) {
      qCInfo(lcHotCorners) << "the corner's spaces never settled; the strip stays closed";
      const bool left = spaceChangeHold_.mouseGesture;
      stopSpaceChangeHold();
      // A pointer that left meanwhile ends the visit now.
      if (left) hotCornerMouseGesture(nullptr);
    }
    return;
  }
  const SpaceChangeHold hold = std::move(spaceChangeHold_);
  spaceChangeHold_ = SpaceChangeHold{};
  stopSpaceChangeHold();
  const bool reload = cycleWindowsShouldReload();
  if (reload) preShowCycleWindows(0);
  showCycleWindows(reload, -1);
  setBadgesAlpha(0.0);
  pressFlag_ = false;
  pressDelta_ = 0;
  beforePressTimestamp_ = platform::runtime().uptime();
  replaySpaceChangeHold(hold);
}

void HotCornerController::hotCornerEventTapRightMouseUp(const Event& event) {
  if (runningHotCorner_ && backgroundVisible() && hotCornerType_ == kActionSwitchSpace &&
      prefs_.TagHotCornerSpaceChangeHolding() == 2 && spaceChangeRightMouseDownTimer_) {
    // Still deciding: the release is kept for the strip, or, off the corner, ends the use there.
    if (spaceChangeHold_.mouseGesture) return;
    if (cornerContains(background_->frame(), event.screenLocation)) spaceChangeHold_.events.push_back(event);
    else spaceChangeHold_.mouseGesture = true;
    return;
  }
  if (runningHotCorner_ && backgroundVisible() && hotCornerType_ == kActionSwitchSpace) {
    if (!cornerContains(background_->frame(), event.screenLocation)) hotCornerMouseGesture(nullptr);
    Event forwarded = event;
    if (background_) forwarded.windowNumber = background_->windowNumber();
    rightMouseUpInMyView(forwarded);
  }
  eventTapRightMouseDown_ = false;
}

void HotCornerController::scrollWheelInMyView(const Event& event) {
  if (hotCornerType_ == kActionCycleWindows) {
    if (backgroundVisible()) cycleWindowsScrollWheel(event);
    return;
  }
  if (!backgroundVisible() || (hotCornerType_ != kActionSwitchSpace && hotCornerType_ != kActionWindowList)) return;
  const bool precise = event.hasPreciseScrollingDeltas;
  if (precise && event.windowNumber == background_->windowNumber()) {
    spaceChangeEventPhase_ = event.phase;
    spaceChangeEventMomentumPhase_ = event.momentumPhase;
  }
  if (hotCornerType_ == kActionSwitchSpace && prefs_.TagHotCornerSpaceChangeHolding() == 2) {
    if (spaceChangeRightMouseDownTimer_) {
      // Kept for the strip the press opens; a fling's later momentum is not.
      if ((event.momentumPhase == platform::kEventPhaseNone || event.momentumPhase == platform::kEventPhaseBegan) &&
          !spaceChangeHold_.mouseGesture)
        spaceChangeHold_.events.push_back(event);
      return;
    }
    if (stripVisible()) {
      if (!cycleWindowsCloseFadeOutFlag_) {
        cycleWindowsScrollWheel(event);
        return;
      }
      // A fading strip goes at once and the wheel switches spaces again.
      closeCycleWindowsPanel();
    }
  }
  if (hotCornerType_ == kActionWindowList && hotCornerSubType_ == 1) {
    // The list the corner opened takes the wheel, by sections while the right button is held.
    app::WindowListController* list = windowList();
    const core::OwnWindow* panel = list ? list->windowListPanel() : nullptr;
    if (panel && panel->isVisible() &&
        list->windowListScrollWheelFromHotCorner(event,
                                                 (platform::events().pressedMouseButtons() & kHCRightButton) != 0))
      rightMouseDown_ = false;
    return;
  }
  const MyMethod::ScrollStepSettings settings = scrollSettings(precise);
  MyMethod::ScrollStepEvent in;
  in.deltaY = event.scrollingDeltaY;
  in.deltaX = event.scrollingDeltaX;
  in.precise = precise;
  in.momentumBegan = event.momentumPhase == platform::kEventPhaseBegan;
  in.momentumLater = event.momentumPhase != platform::kEventPhaseNone && !in.momentumBegan;
  in.timestamp = event.timestamp;
  const auto deltas = MyMethod::scrollStepDeltas(in, settings);
  if (!deltas) return;
  if (hotCornerType_ == kActionWindowList) {
    // After a switch a scroll is taken only once a space switch of it is over and the corner's
    // panel is where it belongs.
    if (hotCornerSubType_ == 1) return;
    if (hotCornerSubType_ == 2) {
      const std::int32_t code = model_.changingWindowSpaces.load();
      if (model_.changingWindow.load() && (code == 3 || code == 4) && handOverTimer_) return;
      if (precise) {
        Rect shown;
        platform::windowServer().getScreenRectForWindow(background_->windowNumber(), shown);
        if (!platform::rectIsEmpty(shown) && std::fabs(shown.origin.x - background_->frame().origin.x) >= 1) return;
      }
    }
    const auto step = MyMethod::scrollStepAccumulate(cornerScroll_, *deltas, event.timestamp, settings,
                                                     model_.mouseDownUpTimestamp.load());
    if (step) windowListScrollStep(event, step->delta);
    return;
  }

  const double t = event.timestamp;
  const double mouseDownUp = model_.mouseDownUpTimestamp.load();
  // Holding the right button (or the latched held mode) makes each step a jump.
  const bool jump = prefs_.TagHotCornerSpaceChangeHolding() == 1 &&
                    (isSpaceChangeHolding_ || (platform::events().pressedMouseButtons() & kHCRightButton) != 0);
  bool usable = !runningSpaceChange_;
  // A trackpad keeps sending after a step: what comes soon after the last switch waits, unless it flicks.
  if (usable && precise && t - beforeSpaceChangeTimestamp_ < kSettlingWindow) {
    beforeSpaceChangeTimestamp_ -= kSettlingStepBack;
    usable = deltas->flick;
  }
  if (spaceStep_.spaceChangeNextState != 0 &&
      (t - cornerScroll_.beforeTimestamp > kNextStateReset || mouseDownUp > cornerScroll_.beforeTimestamp))
    spaceStep_.spaceChangeNextState = 0;
  if (!usable) {
    cornerScroll_.beforeTimestamp = t;
    return;
  }
  const auto step = MyMethod::scrollStepAccumulate(cornerScroll_, *deltas, t, settings, mouseDownUp);
  if (!step) return;
  const std::int64_t next = spaceStep_.spaceChangeNextState;
  if (next != 0 && ((step->delta < 0 && next < 0) || (step->delta >= 0 && next > 0)))
    spaceStep_.spaceChangeNextState = 0;
  spaceChange(step->delta < 0, jump);
  if (runningSpaceChange_) beforeSpaceChangeTimestamp_ = t;
  if (jump) spaceChangeRightMouseDownTimestamp_ = -1.0;
  rightMouseDown_ = false;
}

// ---------------------------------------------------------------- the shell's notices

void HotCornerController::hotCornerDidChangeSystemColors() {
  for (const auto* list : {&spaceIndexPanels_, &recycleSpaceIndexPanels_})
    for (const auto& p : *list)
      if (auto* view = spaceIndexViewOf(p->panel())) view->update();
  if (tooltip_) {
    tooltip_->view().update();
    tooltip_->countView().updateAppearance();
  }
}

void HotCornerController::hotCornerDidSpaceChange() {
  // The badges stay on their spaces; an open strip is made true to the new space.
  if (!cycleItems_.empty()) model_.cycleWindowsDate = platform::runtime().wallClock();
  SpaceChangeHold hold;
  if (hotCornerType_ == kActionSwitchSpace) {
    if (prefs_.TagHotCornerSpaceChangeHolding() != 2) return;
    if (spaceChangeRightMouseDownTimer_) {
      hold = std::move(spaceChangeHold_);
      spaceChangeHold_ = SpaceChangeHold{};
      stopSpaceChangeHold();
    } else if (!stripVisible()) {
      if (!cycleItems_.empty() && cycleWindowsShouldReload()) {
        cycleItems_.clear();
        cycleSelection_ = 0;
        cycleWindowsSpaceIDsKnown_ = false;
        cycleWindowsSpaceIDArray_.clear();
      }
      return;
    }
  } else if (hotCornerType_ != kActionCycleWindows && hotCornerType_ != kActionKeptCycleWindows) {
    return;
  }
  const bool reload = cycleWindowsShouldReload();
  if (reload) preShowCycleWindows(0);
  if (hotCornerType_ == kActionKeptCycleWindows) {
    if (reload) {
      offCornerLeftDown_ = offCornerRightDown_ = false;
      offCornerOutSelection_ = -1;
      offCornerHover_.reset();
      showCycleWindows(true, -1);
    } else if (!backgroundVisible()) {
      showCycleWindows(false, -1);
    }
  } else if (hotCornerType_ == kActionCycleWindows) {
    if (reload) {
      const std::uint32_t buttons = platform::events().pressedMouseButtons();
      leftMouseDown_ = rightMouseDown_ = false;
      if (stripVisible() || (buttons & kHCRightButton) != 0) showCycleWindows(true, buttons);
    } else if (!stripVisible()) {
      showCycleWindows(false, -1);
    }
  } else {
    if (reload) showCycleWindows(true, -1);
    else if (!stripVisible()) showCycleWindows(false, -1);
    setBadgesAlpha(0.0);
  }
  pressFlag_ = false;
  pressDelta_ = 0;
  beforePressTimestamp_ = platform::runtime().uptime();
  replaySpaceChangeHold(hold);
}

void HotCornerController::replaySpaceChangeHold(const SpaceChangeHold& hold) {
  for (const Event& e : hold.events) {
    if (e.type == platform::EventType::RightMouseUp) {
      Event forwarded = e;
      if (background_) forwarded.windowNumber = background_->windowNumber();
      rightMouseUpInMyView(forwarded);
    } else if (e.type == platform::EventType::ScrollWheel && stripVisible() && !cycleWindowsCloseFadeOutFlag_) {
      cycleWindowsScrollWheel(e);
    }
  }
  if (hold.mouseGesture) hotCornerMouseGesture(nullptr);
}

}  // namespace hot_corners
