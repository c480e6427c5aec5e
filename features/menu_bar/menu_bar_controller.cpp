// menu_bar_controller.cpp: the controller's set-up, its hot key, the favourites store, and the
// opening of the pop-up: its sender, the target application, the background build and where the
// menu goes. The menu's content is menu_bar_popup_build.cpp's, choosing an item
// menu_bar_perform.cpp's.
#include "features/menu_bar/menu_bar_controller.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include "app/services/arbitration.h"
#include "app/services/feature_callbacks.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "core/spaces/space_types.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/menu_bar/editor/favorite_editor.h"
#include "features/menu_bar/menu_bar_log.h"
#include "features/menu_bar/popup/menu_bar_popup_location.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "settings/preferences_controller.h"
#include "ui/key_panel.h"
#include "ui/menu_appearance.h"
#include "ui/menu_item_keys.h"
#include "ui/popup_close_guard.h"
#include "ui/screen_rects.h"

namespace menu_bar {

namespace {

// Hands the pop-up's key presses, and its sub-menus', to the controller.
class PopupKeyFilter : public QObject {
 public:
  explicit PopupKeyFilter(MenuBarController& controller) : controller_(controller) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Which the user moves through the menus with, the keys or the pointer.
    if (event->type() == QEvent::MouseMove) controller_.setPopupInputByKey(false);
    if (event->type() != QEvent::KeyPress) return false;
    controller_.setPopupInputByKey(true);
    auto* menu = qobject_cast<QMenu*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    return menu && controller_.popupKeyPressed(menu, key->keyCombination());
  }

 private:
  MenuBarController& controller_;
};
}  // namespace

// What the favourites editor reaches of the controller.
class MenuBarController::EditorHost : public FavoriteEditorHost {
 public:
  explicit EditorHost(MenuBarController& controller) : controller_(controller) {}

  core::Model& model() const override { return controller_.model(); }
  settings::PreferencesController& preferences() const override { return controller_.preferences(); }
  const app::ShellServices* shell() const override { return controller_.shell(); }
  const std::optional<platform::RunningApplication>& menuBarApp() const override { return controller_.menuBarApp(); }
  FavoriteMenuBarItemDict& favoriteMenuBarItemDict() override { return controller_.favoriteMenuBarItemDict(); }
  std::vector<std::string>& menuBarItemPlanBAppListArray() override {
    return controller_.menuBarItemPlanBAppListArray();
  }
  void updateDefaultFavoriteMenuBarItemDict(const std::string& bundleIdentifier) override {
    controller_.updateDefaultFavoriteMenuBarItemDict(bundleIdentifier);
  }
  void storeMenuBarItemPlanBAppList() override { controller_.storeMenuBarItemPlanBAppList(); }
  const std::string& pathSeparator() const override { return controller_.pathSeparator(); }
  void buildPickMenu(const platform::RunningApplication& target, std::function<void()> done) override {
    controller_.menuBarContextMenu(target, BuildType::Pick, std::move(done));
  }
  QMenu* popupMenuBarContextMenu() const override { return controller_.popupMenuBarContextMenu(); }
  // Through the controller's replaceable member, which the tests record.
  void popUpMenu(QMenu& menu, const QPoint& at) override { controller_.popUpMenu(menu, at); }

 private:
  MenuBarController& controller_;
};

MenuBarController::MenuBarController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences), hotKeys_(preferences) {
  // The catalogue's row of "menuBar": the pop-up's hot key.
  hotKeys_.addOwnRows("menuBar", [this](std::string_view, app::OwnedHotKey& hotKey) {
    hotKey.action = [this](const platform::HotKeyEvent& e) { showPopupMenuBarContextMenu(e); };
  });
  popUpMenu = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
}

MenuBarController::~MenuBarController() = default;

void MenuBarController::awakeFromOrvan() {
  menuPathSeparator_ = menuPathSeparator(MyMethod::systemVersion());
  popupMenu_ = std::make_unique<QMenu>(QStringLiteral("MenuBar"));
  numberKeyFilter_ = std::make_unique<PopupKeyFilter>(*this);
  popupMenu_->installEventFilter(numberKeyFilter_.get());
  QObject::connect(popupMenu_.get(), &QMenu::aboutToHide, [this] {
    // A top-level menu closed while the window list runs: the list hears of it 0.1 s later.
    if (!model_.orvanLaunched.load() || !model_.runningOpenWindowList.load() || !menuBarApp_) return;
    const int pid = menuBarApp_->pid;
    std::weak_ptr<int> alive = alive_;
    platform::runtime().after(0.1, [this, alive, pid] {
      if (!alive.expired() && shell_) shell_->menuBar.menuBarControllerMenuDidClose(pid);
    });
  });
  initializeUserDefaults(preferences_.store());
  editorHost_ = std::make_unique<EditorHost>(*this);
  editor_ = std::make_unique<FavoriteEditor>(*editorHost_);
  hotKeys_.registerAllInitial();
}

std::optional<platform::PlistDictionary> MenuBarController::updateHotKeyRegister(const std::string& command,
                                                                                 const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

// ---------------------------------------------------------------- the favourites store

void MenuBarController::initializeUserDefaults(platform::SettingsStore& store) {
  menuBarItemPlanBAppListArray_.clear();
  const platform::PlistValue planB = store.object("MenuBarItemPlanBAppList");
  if (planB.kind() == platform::PlistValue::Kind::Array)
    for (const platform::PlistValue& v : planB.toArray())
      if (v.kind() == platform::PlistValue::Kind::String) menuBarItemPlanBAppListArray_.push_back(v.toString());
  favoriteMenuBarItemDict_ =
      loadFavoriteMenuBarItemDict(store.object("FavoriteMenuBarItemDict"), platform::workspace().homeDirectory());
}

void MenuBarController::updateDefaultFavoriteMenuBarItemDict(const std::string& bundleIdentifier) {
  auto& store = preferences_.store();
  const auto found = favoriteMenuBarItemDict_.find(bundleIdentifier);
  const platform::PlistDictionary updated = updatedFavoriteMenuBarItemDict(
      store.object("FavoriteMenuBarItemDict"), bundleIdentifier,
      found == favoriteMenuBarItemDict_.end() ? nullptr : &found->second, platform::workspace().homeDirectory());
  store.set("FavoriteMenuBarItemDict", platform::PlistValue::dictionary(updated));
}

void MenuBarController::storeMenuBarItemPlanBAppList() {
  platform::PlistArray list;
  for (const std::string& id : menuBarItemPlanBAppListArray_) list.push_back(platform::PlistValue::string(id));
  preferences_.store().set("MenuBarItemPlanBAppList", platform::PlistValue::array(std::move(list)));
}

// ---------------------------------------------------------------- opening

void MenuBarController::failOpening() {
  model_.runningShowPopupContextMenu.store(false);
  if (core::KeyPanel* panel = model_.orvanKeyPanel(); panel && panel->isVisible()) panel->close();
  platform::uiServices().beep();
}

void MenuBarController::showPopupMenuBarContextMenu(const PopupSender& sender) {
  const platform::HotKeyEvent* hotKey = std::get_if<platform::HotKeyEvent>(&sender);
  if (hotKey && !hotKey->pressed) return;
  if (shell_ && !shell_->arbitration.beforeActing(hotKey, kMenuBarAsker)) return;
  if (model_.runningShowPopupContextMenu.load()) return;
  if (editor_ && editor_->isVisible()) {
    editor_->bringForward();
    platform::uiServices().beep();
    return;
  }
  BuildType type = BuildType::Popup;
  const app::MenuBarPopupRequest* request = std::get_if<app::MenuBarPopupRequest>(&sender);
  if (const auto* number = std::get_if<PopupNumber>(&sender); number && number->number == 1)
    type = BuildType::FavoritesOnly;
  if (request && request->onlyFavorite) type = BuildType::FavoritesOnly;
  model_.runningShowPopupContextMenu.store(true);

  // The target: the window list's selection while the list shows, else the application in front.
  auto& workspace = platform::workspace();
  int pid = 0;
  core::OwnWindow* listPanel = windowList_ ? windowList_->windowListPanel() : nullptr;
  if (model_.runningOpenWindowList.load() && listPanel && listPanel->isVisible()) {
    pid = request && request->pid > 0 ? request->pid : (shell_ ? shell_->menuBar.menuBarControllerInShow() : 0);
    popupMenuBarInWindowList_ = true;
  } else {
    popupMenuBarInWindowList_ = false;
    if (!model_.isValidNowSpace(nullptr, -1) || model_.nowSpaceType.load() == MyMethod::kSpaceTypeSystem)
      return failOpening();
    if (request) pid = request->pid;
    else if (const auto front = workspace.frontmostApplication()) pid = front->pid;
  }
  const std::optional<platform::RunningApplication> target = pid > 0 ? workspace.runningApplication(pid) : std::nullopt;
  if (!target) return failOpening();

  if (core::KeyPanel* panel = model_.orvanKeyPanel()) {
    panel->setLevel(ui::kKeyPanelLevel);
    if (!model_.runningOpenWindowList.load() && target->pid != model_.orvanPID.load()) {
      const auto main = platform::screens().mainScreen();
      panel->setFrameOrigin(main ? main->frame.origin : platform::Point{});
      panel->makeKeyAndOrderFront();
    }
  }
  std::weak_ptr<int> alive = alive_;
  menuBarContextMenu(*target, type, [this, alive, sender, type] {
    if (!alive.expired()) popUpBuiltMenu(sender, type);
  });
}

platform::Rect MenuBarController::windowListPicture(platform::Rect& screen, platform::Rect& visible) const {
  if (!shell_) return {};
  // The list's preview when it shows, else the selected window's picture in the list's panel.
  app::WindowListPreviewAnswer answer;
  const bool preview = shell_->menuBar.menuBarControllerWindowListPreviewIsVisible(&answer);
  platform::Rect picture = answer.rect;
  std::optional<platform::ScreenInfo> display = answer.screen;
  if (!preview) {
    core::OwnWindow* list = windowList_ ? windowList_->windowListPanel() : nullptr;
    if (!list) return {};
    const platform::Rect frame = list->frame();
    picture.origin.x += frame.origin.x;
    picture.origin.y += frame.origin.y;
    const platform::Point middle{frame.midX(), frame.midY()};
    for (const platform::ScreenInfo& s : platform::screens().screens())
      if (!display && platform::rectContainsPoint(s.frame, middle)) display = s;
  }
  if (!display) return {};
  screen = display->frame;
  visible = display->visibleFrame;
  return picture;
}

void MenuBarController::popUpBuiltMenu(const PopupSender& sender, BuildType type) {
  QMenu& menu = *popupMenu_;
  if (menu.actions().isEmpty()) return failOpening();

  PopupPlacementInput place;
  const app::MenuBarPopupRequest* request = std::get_if<app::MenuBarPopupRequest>(&sender);
  if (request) {
    place.sender = PopupSenderKind::Request;
    place.requestLocation = request->location;
    place.requestScreen = request->screenRect;
    place.requestVisibleScreen = request->visibleScreenRect;
  } else if (std::holds_alternative<PopupPlain>(sender)) {
    place.sender = PopupSenderKind::Plain;
  }
  const QSize size = menu.sizeHint();
  place.menuSize = {static_cast<double>(size.width()), static_cast<double>(size.height())};
  auto& screens = platform::screens();
  for (const platform::ScreenInfo& s : screens.screens()) place.screens.emplace_back(s.frame, s.visibleFrame);
  place.displayPosition = preferences_.TagPopupMenuBarContextMenuDisplayPosition();
  place.pointer = platform::events().mouseLocation();
  if (place.sender == PopupSenderKind::HotKeyOrNumber && menuBarApp_) {
    if (place.displayPosition == 1 || place.displayPosition == 2) {
      platform::Rect screen, visible;
      const platform::Rect window = popupMenuBarInWindowList_
                                        ? windowListPicture(screen, visible)
                                        : model_.frontmostFocusedWindowRect(menuBarApp_->pid, screen, visible);
      if (!platform::rectIsEmpty(window)) {
        place.window = window;
        place.windowScreen = screen;
        place.windowVisibleScreen = visible;
      }
    } else if (place.displayPosition == 3 || place.displayPosition == 4) {
      std::optional<platform::ScreenInfo> display;
      const long which = preferences_.TagPopupMenuBarContextMenuDisplayPositionDisplay();
      const auto all = screens.screens();
      if (which == 2) {
        for (const platform::ScreenInfo& s : all) {
          const platform::Rect& f = s.frame;
          if (place.pointer.x >= f.minX() && place.pointer.x <= f.maxX() && place.pointer.y >= f.minY() &&
              place.pointer.y <= f.maxY()) {
            display = s;
            break;
          }
        }
      } else if (which == 3 && !all.empty()) {
        display = all.front();
      }
      if (!display) display = screens.mainScreen();
      if (display) place.display = std::make_pair(display->frame, display->visibleFrame);
    }
  }
  place.systemVersion11OrLater = MyMethod::systemVersion() >= MyMethod::kSystemVersion11;
  place.margins = {MyMethod::popUpMenuLocationOffsetY(), MyMethod::popUpMenuLocationMarginLeft(),
                   MyMethod::popUpMenuLocationMarginRight(), MyMethod::popUpMenuLocationMarginTop(),
                   MyMethod::popUpMenuLocationMarginBottom()};
  const platform::Point location = popupMenuLocation(place);
  (void)type;

  model_.popupContextMenuWillOpen([open = QPointer<QMenu>(&menu)] {
    if (open) ui::PopUpCloseGuard::closeAtRequest(*open, QStringLiteral("a press seen elsewhere"));
  });
  core::KeyPanel* panel = model_.orvanKeyPanel();
  if (panel) {
    panel->setFrameOrigin(location);
    // Over the window list the menu is drawn as the list is.
    if (popupMenuBarInWindowList_) panel->setAppearance(windowListAppearance());
    if (!panel->isVisible()) panel->makeKeyAndOrderFront();
  }
  platform::runtime().runFor(0.01);
  if (lcMenuBar().isDebugEnabled()) {
    QStringList titles;
    for (const QAction* a : menu.actions()) titles << (a->isSeparator() ? QStringLiteral("-") : ui::menuItemTitle(*a));
    qCDebug(lcMenuBar).noquote() << "pop-up of" << (menuBarApp_ ? menuBarApp_->localizedName.c_str() : "") << "at"
                                 << location.x << location.y
                                 << "with the entries:" << titles.join(QStringLiteral(" | "));
  }
  {
    const ui::MenuAppearance look(menu, panel ? panel->appearance() : core::OwnWindowAppearance::System);
    const ui::PopUpCloseGuard guard(menu, panel, lcMenuBar, QStringLiteral("menu-bar pop-up"));
    popUpMenu(menu, ui::qtPointFromScreen(location));
  }
  if (panel && popupMenuBarInWindowList_) panel->setAppearance(core::OwnWindowAppearance::System);
  model_.popupContextMenuDidClose();
}

core::OwnWindowAppearance MenuBarController::windowListAppearance() const {
  const core::OwnWindow* list = windowList_ ? windowList_->windowListPanel() : nullptr;
  return list ? list->appearance() : core::OwnWindowAppearance::System;
}

bool MenuBarController::popupKeyPressed(QMenu* menu, const QKeyCombination& key) {
  (void)menu;
  const QKeyCombination plain(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key());
  for (const auto& [combination, action] : numberKeys_) {
    if (combination != plain || !action || !action->isEnabled()) continue;
    QPointer<QAction> chosen = action;
    ui::PopUpCloseGuard::closeAtRequest(*popupMenu_, QStringLiteral("a number key"));
    if (chosen) chosen->trigger();
    return true;
  }
  return false;
}

core::OwnWindow* MenuBarController::editFavoriteMenuBarItemPanel() const {
  return editor_ ? editor_->panel() : nullptr;
}

void MenuBarController::closeEditFavoriteMenuBarItemPanel() {
  if (editor_) editor_->closeWithoutSaving();
}

void MenuBarController::editFavoriteMenuBarItem() {
  if (editor_) editor_->open();
}

}  // namespace menu_bar
