// menu_bar_controller.h: MenuBarController, the menu-bar tools: a pop-up copy of an application's
// menu bar, read live through the accessibility interface, with that application's favourite
// items (menu items, key presses, scripts, workflows), their store and their editor. The pop-up
// opens from its hot key, a modifier double press, the window list (a request at a place, or its
// gesture) and is read off the main thread: the menu shows when the read is done, sub-menus are
// read when they open. Choosing a copied item picks its element (or clicks it, for the listed
// applications); favourites run through menu_bar_perform.cpp. An entry with a sub-menu chosen by
// its number key pops the sub-menu up on its own. It implements the shell's app::MenuBarController. Main thread only.
#pragma once

#include <QKeyCombination>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/controllers/menu_bar.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "core/model/own_window.h"
#include "features/menu_bar/favorites/favorite_item.h"
#include "features/menu_bar/favorites/favorite_lookup.h"
#include "features/menu_bar/menu_bar_popup.h"
#include "features/menu_bar/reading/menu_bar_reading.h"
#include "features/window_list/list_access.h"
#include "features/window_list/list_peers.h"
#include "platform/hot_keys.h"
#include "platform/workspace.h"

class QAction;
class QMenu;
class QPoint;

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace menu_bar {

class FavoriteEditor;

// Who asked for a pop-up.
struct PopupNumber {
  std::int64_t number = 0;  // 1: the favourites only
};
struct PopupPlain {};
using PopupSender = std::variant<platform::HotKeyEvent, PopupNumber, app::MenuBarPopupRequest, PopupPlain>;

// The builds of the copy: the pop-up, the editor's pick menu, the favourites alone.
enum class BuildType { Popup = 0, Pick = 1, FavoritesOnly = 2 };

// What a choosable item of the editor's pick menu carries.
struct MenuBarItemPick {
  std::string cmdChar;
  long cmdModifiers = -1;
  bool subMenu = false;
  bool super = false;
};

// The dynamic property of a favourite's sub-menu entry: the text of its menu path.
inline constexpr const char* kMenuPathTextProperty = "menuBarPathText";

// What the pop-up asks the shell's arbitration: it shows over the window list, whose panel it looks past.
inline const app::Asker kMenuBarAsker{.looksPast = {"windowList"}};

class MenuBarController : public app::MenuBarController, public MenuBarPopup, public window_list::FavoriteEditorWindow {
 public:
  MenuBarController(core::Model& model, settings::PreferencesController& preferences);
  ~MenuBarController() override;

  // ---- app::FeatureController
  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  // The window list, whose panel the pop-up goes beside and takes its look from (not owned; null:
  // no list).
  void setWindowList(const window_list::WindowListAccess* list) { windowList_ = list; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  // ---- app::MenuBarController
  void initializeUserDefaults(platform::SettingsStore& store) override;
  void closeEditFavoriteMenuBarItemPanel() override;
  void showPopupMenuBarContextMenuNumber(std::int64_t number) override {
    showPopupMenuBarContextMenu(PopupNumber{number});
  }
  void showPopupMenuBarContextMenuRequest(const app::MenuBarPopupRequest& r) override {
    showPopupMenuBarContextMenu(r);
  }
  void showPopupMenuBarContextMenuPlain() override { showPopupMenuBarContextMenu(PopupPlain{}); }
  core::OwnWindow* editFavoriteMenuBarItemPanel() const override;

  // ---- the pop-up
  void showPopupMenuBarContextMenu(const PopupSender& sender);
  // Rebuilds the copy for `target` off the main thread and calls `done` on the main thread with
  // the menu filled (empty when nothing could be shown).
  void menuBarContextMenu(const platform::RunningApplication& target, BuildType type, std::function<void()> done);
  // Fills a sub-menu that still holds its placeholder (its opening); nothing otherwise.
  void menuWillOpen(QMenu* menu);
  // An entry with a sub-menu chosen rather than opened (its number key): the sub-menu pops up on
  // its own at the pointer, read first when it still holds its placeholder, under a header naming
  // it.
  void executeMenuBarSubMenu(QAction* sender);
  // The rest of it once the sub-menu's entries are in: its header, and the pop-up at the pointer.
  void popUpMenuBarSubMenu(QAction* sender);
  // A key pressed in the pop-up or one of its sub-menus: a favourite's number key chooses it.
  bool popupKeyPressed(QMenu* menu, const QKeyCombination& key);
  QMenu* popupMenuBarContextMenu() const { return popupMenu_.get(); }
  const std::optional<platform::RunningApplication>& menuBarApp() const { return menuBarApp_; }

  // ---- performing
  void executeMenuBarItem(const platform::AXElement& element);
  void executeFavoriteMenuBarItem(const platform::AXElement& element);
  void executeFavoriteItemSendKey(std::int64_t keyCode, std::uint64_t modifierFlags);
  void executeFavoriteItemAppleScript(const std::string& path);
  void executeFavoriteItemAutomatorWorkflow(const std::string& path, bool input);

  // ---- the favourites store
  FavoriteMenuBarItemDict& favoriteMenuBarItemDict() { return favoriteMenuBarItemDict_; }
  std::vector<std::string>& menuBarItemPlanBAppListArray() { return menuBarItemPlanBAppListArray_; }
  void updateDefaultFavoriteMenuBarItemDict(const std::string& bundleIdentifier);
  void storeMenuBarItemPlanBAppList();
  const std::string& pathSeparator() const { return menuPathSeparator_; }

  // ---- the editor
  void editFavoriteMenuBarItem();
  FavoriteEditor* editor() const { return editor_.get(); }
  const app::ShellServices* shell() const { return shell_; }
  // The pop-up's key filter tells what the user last moved through its menus with.
  void setPopupInputByKey(bool byKey) { popupInputByKey_ = byKey; }
  core::Model& model() const { return model_; }
  settings::PreferencesController& preferences() const { return preferences_; }

  // How a menu pops up (the menu's own tracking; tests record it instead), at a global position
  // with y down. Returns when the menu has closed.
  std::function<void(QMenu&, const QPoint&)> popUpMenu;

 private:
  class EditorHost;  // the editor's FavoriteEditorHost
  struct BuildResult {
    MenuBarRead bar;
    std::vector<FavoriteRead> favorites;
    bool favoritesRead = false;
  };
  void buildMenu(const BuildResult& result, BuildType type);
  void addFavoritesSection(const BuildResult& result, BuildType type);
  QAction* makeItemAction(QMenu& parent, const MenuItemRead& read, bool pick);
  void addPlaceholder(QMenu& subMenu, const std::vector<platform::AXElement>& elements, bool pick);
  void fillSubMenu(QMenu* menu, const std::vector<MenuItemRead>& items, bool pick);
  void applyMark(QAction& action, const std::optional<std::string>& mark);
  void setKeyText(QAction& action, const std::string& keyEquivalent, long modifiers, bool numbered);
  // Inside the window list, what pop-up positions 1 and 2 place the menu over (screen coordinates)
  // and its display's frames; empty when the list tells nothing.
  platform::Rect windowListPicture(platform::Rect& screen, platform::Rect& visible) const;
  // The look of the window list's panel, the system's without one.
  core::OwnWindowAppearance windowListAppearance() const;
  void popUpBuiltMenu(const PopupSender& sender, BuildType type);
  void failOpening();
  void executeMenuBarItem2(QAction* action);
  void connectSubMenuPopUp(QAction& action);
  void performMenuItem(const platform::AXElement& element, bool favorite);
  void clickMenuItem(const platform::AXElement& element, bool favorite);
  // Its walk, off the main thread: the menus opened level by level, the item clicked at its place
  // (`pointer` put back after, `mainFrame` the main display's), the events posted on the main
  // thread while `alive` holds.
  void clickMenuItemChain(const std::weak_ptr<int>& alive, const platform::AXElement& element, bool favorite,
                          platform::Point pointer, platform::Rect mainFrame);
  std::string displayName(const platform::RunningApplication& app) const;

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  const window_list::WindowListAccess* windowList_ = nullptr;
  app::HotKeyRegistrar hotKeys_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);

  FavoriteMenuBarItemDict favoriteMenuBarItemDict_;
  std::vector<std::string> menuBarItemPlanBAppListArray_;
  std::optional<platform::RunningApplication> menuBarApp_;
  bool popupMenuBarInWindowList_ = false;
  std::string menuPathSeparator_;
  std::unique_ptr<QMenu> popupMenu_;
  // The favourites' number keys of the current build: Qt's menus do not answer their items'
  // shortcuts while they pop up, so the pop-up's key filter does.
  std::vector<std::pair<QKeyCombination, QPointer<QAction>>> numberKeys_;
  std::unique_ptr<QObject> numberKeyFilter_;
  bool popupInputByKey_ = false;            // the last input in the pop-up was a key, not a pointer move
  std::unique_ptr<EditorHost> editorHost_;  // outlives the editor
  std::unique_ptr<FavoriteEditor> editor_;
  std::uint64_t buildCount_ = 0;
};

}  // namespace menu_bar
