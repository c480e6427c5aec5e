// hot_corner_controller.cpp: the hot corners' set-up: the live settings bound to the store, the entry
// areas on every enabled corner, the windows the shell lists, and the shell's notices (system colours,
// a space change).
#include "features/hot_corners/hot_corner_controller.h"

#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/hot_corners/hot_corner_shared.h"
#include "features/hot_corners/hot_corners_log.h"
#include "features/hot_corners/strip/strip_panel.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "settings/preferences_controller.h"
#include "ui/previous_window_count_view.h"
#include "ui/previous_window_view.h"

namespace hot_corners {

namespace {

using platform::Event;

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

}  // namespace

HotCornerController::HotCornerController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), prefs_(preferences), store_(preferences.store().shared_from_this()) {}

HotCornerController::~HotCornerController() {
  *alive_ = false;
  removeMonitors();
  cornerStrip_.tearDown();
  auto& events = platform::events();
  for (int token : triggerTokens_) events.removePointerEntryArea(token);
}

// ---------------------------------------------------------------- set-up and live settings

void HotCornerController::awakeFromOrvan() {
  if (MyMethod::systemVersion() >= MyMethod::kSystemVersion11) visit_.panelGap = 5.0;
  visit_.action = kActionNone;
  hotCornerSubType_ = 0;
  visit_.running = false;
  spaceStep_ = SpaceStepState{};
  beforeSpaceChangeTimestamp_ = visit_.spaceChangeRightDownAt = -1.0;
  // The space the model last found current, when it is one a corner can switch from.
  const std::int32_t nowType = model_.nowSpaceType.load();
  hotCornerSpaceChangeSpaceID_ = (nowType == 0 || nowType == 1 || nowType == 4) ? model_.nowSpaceID.load() : 0;
  background_ = std::make_unique<HCCornerArea>(
      [this](HCCornerArea& area) { windowWillClose(&area, app::CloseReason::SelfWindowWillClose); });
  tooltip_ = std::make_unique<CornerTooltipPanels>([this] { previousWindowPanelWillClose(); });
  cornerStrip_.awakeFromOrvan();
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
    cornerStrip_.updateThumbnailListAppearance();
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
  if (flagHotCornerMouseGesture_) triggerRects_ = triggerSquares(platform::screens().screenFrames(), corners_);
  std::weak_ptr<bool> alive = alive_;
  for (std::size_t i = 0; i < triggerRects_.size(); ++i) {
    triggerTokens_.push_back(events.addPointerEntryArea(triggerRects_[i], [this, alive, i] {
      if (const auto live = alive.lock(); live && *live) mouseEnteredInHCTriggerPanelView(i);
    }));
  }
  // Told once the areas are in place: a pointer that reaches a corner after this line is seen entering.
  qCInfo(lcHotCorners) << "hot corners watch" << triggerRects_.size() << "corners";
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
  if (cornerStrip_.widgets()) out.push_back(&cornerStrip_.widgets()->own());
  return out;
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
  if (!cornerStrip_.items().empty()) model_.cycleWindowsDate = platform::runtime().wallClock();
  SpaceChangeHold hold;
  if (visit_.action == kActionSwitchSpace) {
    if (prefs_.TagHotCornerSpaceChangeHolding() != 2) return;
    if (spaceChangeRightMouseDownTimer_) {
      hold = std::move(spaceChangeHold_);
      spaceChangeHold_ = SpaceChangeHold{};
      stopSpaceChangeHold();
    } else if (!cornerStrip_.stripVisible()) {
      if (!cornerStrip_.items().empty() && cornerStrip_.cycleWindowsShouldReload()) {
        cornerStrip_.forgetGathering();
      }
      return;
    }
  } else if (visit_.action != kActionCycleWindows && visit_.action != kActionKeptCycleWindows) {
    return;
  }
  const bool reload = cornerStrip_.cycleWindowsShouldReload();
  if (reload) cornerStrip_.preShowCycleWindows(0);
  if (visit_.action == kActionKeptCycleWindows) {
    if (reload) {
      cornerStrip_.forgetOffCornerPresses();
      cornerStrip_.showCycleWindows(true, -1);
    } else if (!backgroundVisible()) {
      cornerStrip_.showCycleWindows(false, -1);
    }
  } else if (visit_.action == kActionCycleWindows) {
    if (reload) {
      const std::uint32_t buttons = platform::events().pressedMouseButtons();
      visit_.leftDown = visit_.rightDown = false;
      if (cornerStrip_.stripVisible() || (buttons & kHCRightButton) != 0) cornerStrip_.showCycleWindows(true, buttons);
    } else if (!cornerStrip_.stripVisible()) {
      cornerStrip_.showCycleWindows(false, -1);
    }
  } else {
    if (reload) cornerStrip_.showCycleWindows(true, -1);
    else if (!cornerStrip_.stripVisible()) cornerStrip_.showCycleWindows(false, -1);
    setBadgesAlpha(0.0);
  }
  visit_.push.counting = false;
  visit_.push.delta = 0;
  visit_.push.lastAt = platform::runtime().uptime();
  replaySpaceChangeHold(hold);
}

void HotCornerController::replaySpaceChangeHold(const SpaceChangeHold& hold) {
  for (const Event& e : hold.events) {
    if (e.type == platform::EventType::RightMouseUp) {
      Event forwarded = e;
      if (background_) forwarded.windowNumber = background_->windowNumber();
      rightMouseUpInMyView(forwarded);
    } else if (e.type == platform::EventType::ScrollWheel && cornerStrip_.stripVisible() && !cornerStrip_.fadingOut()) {
      cornerStrip_.cycleWindowsScrollWheel(e);
    }
  }
  if (hold.mouseGesture) hotCornerMouseGesture(nullptr);
}

}  // namespace hot_corners
