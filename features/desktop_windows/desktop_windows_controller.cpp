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
