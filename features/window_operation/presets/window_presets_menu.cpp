// window_presets_menu.cpp: the preset menu — its two groups filled alike wherever it shows (the pop-up,
// the operations menu's submenu, the tweak overlay's and the status item's menus), the pop-up for the
// frontmost application's window and the mouse operations' way into it.

#include "features/window_operation/presets/window_presets.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "core/bundle_resources.h"
#include "core/displays/coordinate_flips.h"
#include "core/localization.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/window_operation/controller_panels.h"
#include "features/window_operation/engine/restore_history.h"
#include "features/window_operation/engine/screen_list.h"
#include "features/window_operation/operations_menu_pop_up.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_log.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"
#include "ui/menu_item_keys.h"
#include "ui/operations_menu_keys.h"
#include "ui/panels.h"
#include "ui/popup_close_guard.h"
#include "ui/screen_rects.h"

namespace WindowOperation {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;

namespace {

bool isTopLevel(QMenu& menu) {
  for (QObject* holder : menu.menuAction()->associatedObjects())
    if (qobject_cast<QMenu*>(holder)) return false;
  return true;
}

std::string bundleNameWithoutExtension(const std::string& path) {
  std::string name = platform::workspace().displayNameAtPath(path);
  if (name.empty()) {
    name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    name = name.substr(name.find_last_of('/') + 1);
  }
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace

std::optional<PlistDictionary> WindowPresets::presetOf(const QAction* action) {
  if (!action) return std::nullopt;
  const QVariant v = action->property(kPresetItemProperty);
  if (!v.isValid()) return std::nullopt;
  // The item travels as its index into a list kept on the menu.
  const auto* menu = qobject_cast<QMenu*>(action->parent());
  if (!menu) return std::nullopt;
  const auto* items =
      static_cast<const std::vector<PlistDictionary>*>(menu->property("zentilePresetItems").value<void*>());
  const auto index = static_cast<std::size_t>(v.toULongLong());
  if (!items || index >= items->size()) return std::nullopt;
  return (*items)[index];
}

// ---- Filling a preset menu

void WindowPresets::fillGroup(QMenu& menu, const PlistArray& items, const QIcon& icon, int& running, bool numberKeys,
                              bool second) {
  auto* kept = static_cast<std::vector<PlistDictionary>*>(menu.property("zentilePresetItems").value<void*>());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind() != PlistValue::Kind::Dictionary) continue;
    const PlistDictionary& element = items[i].toDictionary();
    if (PresetStore::isHidden(element)) continue;
    if (PresetStore::hasTitle(element)) {
      auto* action = new QAction(QString::fromStdString(PresetStore::title(element)), &menu);
      action->setIcon(icon);
      // A positive tag, so the menu's validation treats it as an item to enable.
      action->setData(QVariant::fromValue<qlonglong>(kPresetReferenceBase + running));
      kept->push_back(element);
      action->setProperty(kPresetItemProperty, QVariant::fromValue<qulonglong>(kept->size() - 1));
      if (numberKeys && running <= 10) {
        // The second group's keys with Command, shown and taken as the platform's users read it.
        const int digit = running == 10 ? 0 : running;
        ui::setMenuItemKeys(*action, second ? platform::kModifierCommand : platform::ModifierFlags{0},
                            static_cast<Qt::Key>(Qt::Key_0 + digit), QString::number(digit));
      }
      QObject::connect(action, &QAction::triggered, [this, action, alive = std::weak_ptr<bool>(alive_)] {
        if (!alive.lock()) return;
        if (const auto item = presetOf(action)) executeWindowOperationPreset(*item, true);
        else platform::uiServices().beep();
      });
      menu.addAction(action);
      ++running;
      continue;
    }
    if (!PresetStore::isSeparator(element) || running < 2 || i + 1 >= items.size()) continue;
    // Only between shown items: the next shown element must be an item.
    for (std::size_t j = i + 1; j < items.size(); ++j) {
      if (items[j].kind() != PlistValue::Kind::Dictionary) continue;
      const PlistDictionary& next = items[j].toDictionary();
      if (PresetStore::isHidden(next)) continue;
      if (PresetStore::hasTitle(next)) menu.addSeparator();
      break;
    }
  }
}

namespace {

// The pointer leaving a preset menu takes its highlight off every item, which Qt does not report
// as a highlight: told here once the menu has dropped it.
class PresetMenuLeaveFilter final : public QObject {
 public:
  PresetMenuLeaveFilter(QMenu& menu, std::function<void()> noHighlight)
      : QObject(&menu), menu_(&menu), noHighlight_(std::move(noHighlight)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!menu_.isNull() && watched == menu_.data() && event->type() == QEvent::Leave) {
      platform::runtime().async([menu = menu_, noHighlight = noHighlight_] {
        const auto* open = qobject_cast<const QMenu*>(menu.data());
        if (open && !open->activeAction()) noHighlight();
      });
    }
    return false;
  }

 private:
  // QObject: a menu being destroyed (only a QWidget by then) is told it was left as it hides.
  QPointer<QObject> menu_;
  std::function<void()> noHighlight_;
};

}  // namespace

void WindowPresets::windowOperationPresetContextMenu(QMenu& menu, std::int32_t frontmostAppPID) {
  if (!engine_.presetState.windowOperationPresetFlag) setTarget(resolveTarget(frontmostAppPID, !isTopLevel(menu)), {});
  menu.clear();
  // The menu keeps the items its actions stand for until it is filled again or goes.
  auto* kept = static_cast<std::vector<PlistDictionary>*>(menu.property("zentilePresetItems").value<void*>());
  if (!kept) {
    kept = new std::vector<PlistDictionary>();
    menu.setProperty("zentilePresetItems", QVariant::fromValue<void*>(kept));
    QObject::connect(&menu, &QObject::destroyed, [kept] { delete kept; });
    QObject::connect(&menu, &QMenu::hovered, [this, m = &menu, alive = std::weak_ptr<bool>(alive_)](QAction* item) {
      if (alive.lock()) menuWillHighlightItem(*m, item);
    });
    menu.installEventFilter(new PresetMenuLeaveFilter(menu, [this, m = &menu, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.lock()) menuWillHighlightItem(*m, nullptr);
    }));
    ui::installOperationMenuKeys(menu);
  }
  kept->clear();

  const PlistDictionary& presets = model_.windowOperationPresetDict();
  const PlistArray* all = PresetStore::allItems(presets);
  const PlistArray* own = nullptr;
  std::optional<platform::RunningApplication> app;
  if (target_) app = applicationOf(target_->pid);
  if (app && !app->bundleIdentifier.empty()) {
    own = PresetStore::applicationItems(presets, app->bundleIdentifier);
    setTarget(target_, app->bundleIdentifier);
  }
  QIcon allIcon, ownIcon;
  if (all && !all->empty()) allIcon = bundleIcon("WindowOperationAllMenuItemTemplate");
  if (own && !own->empty() && app) {
    QImage image = platform::workspace().iconForFile(app->bundlePath.empty() ? app->executablePath : app->bundlePath);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    if (!image.isNull())
      pixmap = QPixmap::fromImage(image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(2);
    ownIcon = QIcon(pixmap);
  }

  const bool numberKeys = preferences_.store().boolForKey("FlagWindowOperationPresetContextMenuNumberShortCut");
  const bool allFirst = preferences_.store().boolForKey("FlagWindowOperationPresetAllOrderUp");
  int allRunning = 1, ownRunning = 1;
  const PlistArray empty;
  const PlistArray& first = allFirst ? (all ? *all : empty) : (own ? *own : empty);
  const PlistArray& second = allFirst ? (own ? *own : empty) : (all ? *all : empty);
  int& firstRunning = allFirst ? allRunning : ownRunning;
  int& secondRunning = allFirst ? ownRunning : allRunning;
  fillGroup(menu, first, allFirst ? allIcon : ownIcon, firstRunning, numberKeys, false);
  const int n = static_cast<int>(menu.actions().size());
  fillGroup(menu, second, allFirst ? ownIcon : allIcon, secondRunning, numberKeys, n > 0);
  if (n > 0 && secondRunning >= 2) {
    QAction* at = menu.actions().at(n);
    menu.insertSeparator(at);
  }
  if (allRunning == 1 && ownRunning == 1) {
    QAction* none = menu.addAction(QString::fromStdString(core::localizedString(texts::kNoItem)));
    none->setEnabled(false);
  }

  // The editor's item; while the cycle strip runs without the tweak overlay it has no action.
  menu.addSeparator();
  QAction* edit = menu.addAction(QString::fromStdString(core::localizedString(texts::kPresetEdit)));
  const bool stripOnly = model_.runningHotKeyCycleWindows.load() && !engine_.windowOperationTweakPanelVisible();
  edit->setEnabled(!stripOnly && static_cast<bool>(engine_.editWindowOperationPresetAction));
  QObject::connect(edit, &QAction::triggered, [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.lock() || !engine_.editWindowOperationPresetAction) return;
    PlistDictionary payload;
    if (target_) {
      payload["windowScreenRect"] = rectValue(target_->windowScreenRect);
      payload["windowVisibleScreenRect"] = rectValue(target_->windowVisibleScreenRect);
      payload["windowScreenID"] = PlistValue::integer(target_->windowScreenID);
      payload["windowRect"] = rectValue(target_->windowRect);
    }
    engine_.editWindowOperationPresetAction(payload);
  });
  if (preferences_.store().boolForKey("FlagWindowOperationPresetContextMenuHideEdit")) {
    // Shown only while Option is held, as the operations menu's alternates are.
    edit->setProperty("zentileAlternate", true);
    edit->setProperty("zentileModifiers", QVariant::fromValue<qulonglong>(platform::kModifierOption));
    edit->setVisible(false);
  }
  engine_.presetState.windowOperationPresetFlag = true;
}

std::string WindowPresets::menuTitleFor(std::int32_t frontPid) const {
  std::optional<platform::RunningApplication> app;
  if (target_) app = applicationOf(target_->pid);
  else if (frontPid > 0) app = applicationOf(frontPid);
  if (!app) return core::localizedString(texts::kPresetHeaderTitle);
  if (!app->bundlePath.empty()) {
    const std::string name = bundleNameWithoutExtension(app->bundlePath);
    if (!name.empty()) return name;
  }
  return app->localizedName.empty() ? core::localizedString(texts::kPresetHeaderTitle) : app->localizedName;
}

// ---- The pop-up

std::optional<platform::RunningApplication> WindowPresets::applicationOf(std::int32_t pid) const {
  if (openingApplication_ && openingApplication_->pid == pid) return openingApplication_;
  return platform::workspace().runningApplication(pid);
}

void WindowPresets::showWindowOperationPresetContextMenu(const PresetMenuSender& sender) {
  if (const auto* key = std::get_if<platform::HotKeyEvent>(&sender); key && !key->pressed) return;
  const auto* request = std::get_if<PresetMenuPopupRequest>(&sender);
  if (request && model_.runningHotKeyCycleWindows.load()) return platform::uiServices().beep();
  if (engine_.windowOperationControllerPre) {
    OperationSender asked = MenuItemSender{0};
    if (const auto* key = std::get_if<platform::HotKeyEvent>(&sender)) asked = HotKeySender{key->identifier, true};
    else if (const auto* number = std::get_if<std::uint64_t>(&sender)) asked = NumberSender{*number};
    if (!engine_.windowOperationControllerPre(asked)) return;
  }
  const bool fromMenu = std::holds_alternative<QAction*>(sender);
  if (model_.runningShowPopupContextMenu.load() && !fromMenu) return;
  if (engine_.splitAssist && engine_.splitAssist->windowOperationAssistPanelIsVisible()) {
    if (model_.runningWindowOperationAssist.load()) return platform::uiServices().beep();
    engine_.splitAssist->closeWindowOperationAssistPanel();
    platform::runtime().runFor(0.01);
  }
  if (editorBlocks()) return;
  model_.runningShowPopupContextMenu = true;
  // Not while a space switch is under way, nor over a full-screen space.
  if (!model_.isValidNowSpace(nullptr, -1) || model_.nowSpaceType.load() == MyMethod::kSpaceTypeSystem) {
    model_.runningShowPopupContextMenu = false;
    platform::uiServices().beep();
    return;
  }

  std::unique_ptr<QMenu> ownMenu;
  QMenu& menu = popupMenuForOpening(ownMenu);
  const bool keptMenu = &menu == popupMenu_.get();
  if (keptMenu) popupMenuInUse_ = true;
  const std::optional<platform::RunningApplication> front = platform::workspace().frontmostApplication();
  const std::int32_t frontPid = front ? front->pid : 0;
  // The front application read once for the opening: its filling and title name it again.
  openingApplication_ = front;
  const bool stripRuns = model_.runningHotKeyCycleWindows.load();
  const bool tweakShown = engine_.windowOperationTweakPanelVisible();
  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  // Read before the key panel shows (see OperationsMenuPopUp::pointer).
  const platform::Point pointer = platform::events().mouseLocation();
  if (keyPanel && !stripRuns && !tweakShown && frontPid != model_.orvanPID.load()) {
    const auto main = platform::screens().mainScreen();
    keyPanel->setFrameOrigin(main ? main->frame.origin : platform::Point{});
    keyPanel->makeKeyAndOrderFront();
  }
  windowOperationPresetContextMenu(menu, frontPid);
  QAction* first = menu.actions().isEmpty() ? nullptr : menu.actions().first();
  auto* header = new QAction(QString::fromStdString(menuTitleFor(frontPid)), &menu);
  header->setEnabled(false);
  header->setIcon(bundleIcon("WindowOperationPresetIconTemplate"));
  menu.insertAction(first, header);
  menu.insertSeparator(first);

  // Where the menu's top-left corner goes, by the operations menu's rules with the presets' setting.
  OperationsMenuPopUp popUp;
  popUp.fromHotKey = std::holds_alternative<platform::HotKeyEvent>(sender);
  popUp.fromNumber = std::holds_alternative<std::uint64_t>(sender);
  popUp.fromMenuItem = fromMenu;
  popUp.presetMenu = true;
  popUp.pointer = pointer;
  if (request) {
    OperationsMenuPopUpPlace at;
    at.location = request->location;
    at.screenRect = request->screenRect;
    at.visibleScreenRect = request->visibleScreenRect;
    if (!platform::rectIsEmpty(request->windowRect)) at.windowRect = MyMethod::convertRectFlipped(request->windowRect);
    at.locationShift = request->locationShift;
    popUp.request = at;
  }
  popUp.displayPosition = preferences_.store().integerForKey("TagWindowOperationPresetContextMenuDisplayPosition");
  popUp.cycleStripRuns = stripRuns;
  popUp.tweakDesktopWindowsFlag =
      engine_.tweakOverlay && engine_.tweakOverlay->windowOperationTweakPanelDesktopWindowsFlag();
  popUp.target = target_ ? &*target_ : nullptr;
  popUp.frontPid = frontPid;
  if (fromMenu) popUp.pointerShift = {-11, 10};
  const platform::Point location = operationsMenuPopUpLocation(menu, model_, popUp);
  openingApplication_.reset();

  model_.popupContextMenuWillOpen([open = QPointer<QMenu>(&menu)] {
    if (open) ui::PopUpCloseGuard::closeAtRequest(*open, QStringLiteral("a press seen elsewhere"));
  });
  if (keyPanel) {
    keyPanel->setFrameOrigin(location);
    if (!keyPanel->isVisible()) keyPanel->makeKeyAndOrderFront();
  }
  platform::runtime().runFor(0.01);
  // A menu for a window that goes away while it is open has nothing left to act on: it closes.
  std::shared_ptr<platform::Timer> watch;
  if (target_ && target_->windowID > 0) {
    const auto window = static_cast<platform::WindowNumber>(target_->windowID);
    watch = platform::runtime().scheduleTimer(
        {0.25, true, 0.05, platform::RunLoopMode::Common}, [open = QPointer<QMenu>(&menu), window](platform::Timer& t) {
          if (!open) return t.invalidate();
          if (!platform::windowServer()
                   .windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow, window)
                   .empty())
            return;
          qCDebug(lcWindowOperation) << "the preset menu's window" << window << "went away";
          t.invalidate();
          ui::PopUpCloseGuard::closeAtRequest(*open, QStringLiteral("its window went away"));
        });
  }
  {
    const ui::PopUpCloseGuard guard(menu, keyPanel, lcWindowOperation, QStringLiteral("preset menu"));
    menu.exec(ui::qtPointFromScreen(location));
  }
  if (watch) watch->invalidate();
  if (keptMenu) popupMenuInUse_ = false;
  model_.popupContextMenuDidClose();
}

QMenu& WindowPresets::popupMenuForOpening(std::unique_ptr<QMenu>& own) {
  const auto made = [this] {
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(QString::fromStdString(core::localizedString(texts::kPresetMenuTitle)));
    menu->setMinimumWidth(kMenuMinimumWidth);
    QObject::connect(menu.get(), &QMenu::aboutToShow, [this, m = menu.get()] { engine_.menuWillOpen(m); });
    QObject::connect(menu.get(), &QMenu::aboutToHide, [this, m = menu.get()] { engine_.menuDidClose(m); });
    return menu;
  };
  if (!popupMenu_) popupMenu_ = made();
  // A preset menu opened from an item of the open one (its tracking still runs) gets its own.
  if (!popupMenuInUse_) return *popupMenu_;
  own = made();
  return *own;
}

const QIcon& WindowPresets::bundleIcon(const char* name) {
  auto found = bundleIcons_.find(std::string_view(name));
  if (found == bundleIcons_.end()) {
    const QImage image = core::imageNamed(name, 2);
    found = bundleIcons_.emplace(name, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image))).first;
  }
  return found->second;
}

void WindowPresets::windowOperationPresetMouseOperation(const WindowOperationController::MouseOperationMenuRequest& r) {
  if (editorBlocks()) return;
  const platform::Point pointer = MyMethod::convertPointFlipped(r.pointer);
  std::vector<std::pair<Rect, Rect>> screens;
  for (const platform::ScreenInfo& screen : platform::screens().screens())
    screens.emplace_back(screen.frame, screen.visibleFrame);
  const auto [screenRect, visibleScreenRect] = operationsMenuRequestScreen(pointer, screens);
  PresetMenuPopupRequest request;
  request.location = pointer;
  if (r.atWindowCorner) {
    const platform::Point corner = MyMethod::convertPointFlipped(r.windowRect.origin);
    request.location = {corner.x, corner.y - MyMethod::popUpMenuLocationOffsetY()};
  }
  request.screenRect = screenRect;
  request.visibleScreenRect = visibleScreenRect;
  request.windowRect = r.windowRect;
  request.locationShift = !r.atWindowCorner;

  OperationWindowRecord record = engine_.mouseOperationWindowRecord(r);
  // The filling leaves this target in place.
  engine_.presetState.windowOperationPresetFlag = true;
  setTarget(std::move(record), {});
  if (r.clickThrough) {
    const platform::Point at = r.pointer;
    platform::TimerOptions options;
    options.interval = 0.01;
    options.mode = platform::RunLoopMode::Common;
    platform::runtime().scheduleTimer(options, [this, at, alive = std::weak_ptr<bool>(alive_)](platform::Timer&) {
      if (alive.lock()) engine_.subWindowOperationMouseOperation(at);
    });
  }
  showWindowOperationPresetContextMenu(request);
  engine_.presetState.windowOperationPresetFlag = false;
}

}  // namespace WindowOperation
