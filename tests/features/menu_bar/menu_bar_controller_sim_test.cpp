// The menu-bar tools with the real application delegate on the simulated desktop: the hot key
// pops up a copy of the front application's menu bar whose sub-menus are read as they open and
// whose items pick their elements; the favourites section finds its menu items again, numbers its
// entries and sends keys; an application that does not answer and this program itself get the
// notice entries; the editor adds a picked item and a separator, undoes, and stores its list.
#include <gmock/gmock.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "app/controllers/feature_controllers.h"
#include "app/panels/qt_key_panel.h"
#include "core/localization.h"
#include "core/model/own_window.h"
#include "core/system/system_version.h"
#include "features/menu_bar/editor/favorite_editor.h"
#include "features/menu_bar/editor/item_sheet.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/menu_bar/menu_bar_texts.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_workspace.h"
#include "tests/app/app_delegate_fixture.h"
#include "ui/menu_item_keys.h"
#include "ui/screen_rects.h"

namespace {

using platform::sim::MenuItemSpec;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<std::string> titlesOf(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* a : menu.actions())
    out.push_back(a->isSeparator() ? std::string("---") : ui::menuItemTitle(*a).toStdString());
  return out;
}

QAction* actionTitled(const QMenu& menu, const std::string& title) {
  for (QAction* a : menu.actions())
    if (!a->isSeparator() && ui::menuItemTitle(*a).toStdString() == title) return a;
  return nullptr;
}

MenuItemSpec item(const std::string& title, const std::string& cmdChar = "", int modifiers = 0) {
  MenuItemSpec s;
  s.title = title;
  s.cmdChar = cmdChar;
  s.cmdModifiers = modifiers;
  return s;
}

class MenuBarControllerSimTest : public app_test::AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    namespace t = menu_bar::texts;
    core::setLocalizationTable({{std::string(t::kFavorite.key), "Favourites"},
                                {std::string(t::kEdit.key), "Edit…"},
                                {std::string(t::kNoResponding.key), "Not responding"},
                                {std::string(t::kNoMenuBar.key), "No menu bar"},
                                {std::string(t::kSpace.key), "Space"},
                                {std::string(t::kSendKeyInfo.key), "Choose a key"},
                                {std::string(t::kTitleInfo.key), "Enter a title"}});
    auto builder = scene();
    builder.app("Editor", {{"Notes", platform::Rect{100, 100, 600, 400}}});
    editorPid = builder.pids().back();
    MenuItemSpec recent = item("Open Recent");
    recent.submenu = {item("Notes.txt"), item("Plan.txt")};
    MenuItemSpec close = item("Close", "w");
    close.enabled = false;
    MenuItemSpec wrap = item("Wrap Lines");
    wrap.markChar = "\xE2\x9C\x93";
    desk().setMenuBar(editorPid, {{"Apple", {item("About Editor")}},
                                  {"File", {item("New", "N"), item("Open…", "O", 1), recent, item(""), close}},
                                  {"View", {wrap}}});
  }
  void TearDown() override {
    delegate.reset();
    menuBar.reset();
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers c = AppDelegateTest::controllers();
    c.menuBarController = menuBar.get();
    if (windowList) c.windowListController = windowList.get();
    return c;
  }
  // The window list as the pop-up asks it: its panel and, when `previewShown`, its preview, both
  // shown where the test puts them (screen coordinates), with the editor selected.
  struct ShownPanel : core::OwnWindow {
    platform::Rect at;
    std::uint32_t windowNumber() const override { return 0; }
    bool isVisible() const override { return true; }
    bool isKeyWindow() const override { return false; }
    bool canBecomeKey() const override { return false; }
    int level() const override { return 0; }
    bool ignoresMouseEvents() const override { return true; }
    platform::Rect frame() const override { return at; }
    void close() override {}
    core::OwnWindowAppearance appearance() const override { return look; }
    core::OwnWindowAppearance look = core::OwnWindowAppearance::System;
  };
  struct OpenWindowList : app::NullWindowListController, window_list::WindowListAccess {
    ShownPanel list, preview;
    bool previewShown = false;
    int pid = 0;
    core::OwnWindow* windowListPanel() const override { return const_cast<ShownPanel*>(&list); }
    void openWindowList(bool) override {}
    std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate&) override { return std::nullopt; }
    core::OwnWindow* windowListPreviewPanel() const override {
      return previewShown ? const_cast<ShownPanel*>(&preview) : nullptr;
    }
    std::optional<platform::ScreenInfo> windowListPreviewPanelScreen() const override {
      return platform::screens().screens().front();
    }
    platform::Rect windowListWindowImageViewFrame() const override { return {20, 40, 200, 150}; }
    platform::Size windowListWindowImageViewBlankSize() const override { return {10, 5}; }
    int windowListSelectedAppPID() const override { return pid; }
  };
  std::unique_ptr<OpenWindowList> windowList;
  void start() {
    makeModel();
    menuBar = std::make_unique<menu_bar::MenuBarController>(*model, *preferences);
    menuBar->popUpMenu = [this](QMenu& menu, const QPoint&) {
      ++popUps;
      shown = &menu;
      if (onPopUp) onPopUp(menu);
    };
    if (windowList) menuBar->setWindowList(windowList.get());
    makeDelegate();
    delegate->applicationDidFinishLaunching();
    settle(2.0);
    workspace().activate(editorPid, false);
    settle(0.1);
    log().clear();
  }
  void settle(double seconds) {
    rt.drain();
    rt.advance(seconds);
    rt.drain();
  }
  void pressPopupKey() {
    hotKeys().press("Zentile.hotkey.popupMenuBarContextMenu");
    settle(0.2);
  }
  // Opens the sub-menu of `title` in `menu` and waits for its read.
  QMenu* open(QMenu& menu, const std::string& title) {
    QAction* a = actionTitled(menu, title);
    if (!a || !a->menu()) return nullptr;
    menuBar->menuWillOpen(a->menu());
    settle(0.01);
    return a->menu();
  }
  void storeFavorites(const std::vector<menu_bar::FavoriteMenuBarItem>& list) {
    platform::PlistArray entries;
    for (const auto& f : list) entries.push_back(platform::PlistValue::dictionary(f.toPlist()));
    store->set("FavoriteMenuBarItemDict",
               platform::PlistValue::dictionary({{"com.example.Editor", platform::PlistValue::array(entries)}}));
    menuBar->initializeUserDefaults(*store);
  }

  // The element titled `title` among the menu bar's menus (no parent) or a menu item's items.
  platform::AXElement menuElement(const platform::AXElement& parent, const std::string& title) {
    platform::Accessibility& ax = platform::accessibility();
    platform::AXElement from = parent;
    if (!from &&
        platform::axCopyElement(ax, ax.createApplication(editorPid), "AXMenuBar", from) != platform::AXError::Success)
      return {};
    std::vector<platform::AXElement> children;
    platform::axCopyElements(ax, from, "AXChildren", children);
    if (parent && !children.empty()) platform::axCopyElements(ax, children.front(), "AXChildren", children);
    for (const platform::AXElement& c : children) {
      std::string t;
      if (platform::axCopyString(ax, c, "AXTitle", t) == platform::AXError::Success && t == title) return c;
    }
    return {};
  }
  // Picking `item` opens its menu: its items show in a column to its right (below, for a menu).
  void opensWhenPicked(const platform::AXElement& item, platform::Point at) {
    platform::Accessibility& ax = platform::accessibility();
    std::vector<platform::AXElement> menus, items;
    platform::axCopyElements(ax, item, "AXChildren", menus);
    ASSERT_FALSE(menus.empty());
    platform::axCopyElements(ax, menus.front(), "AXChildren", items);
    desk().setActionHandler(item, "AXPick", [this, items, at] {
      for (std::size_t i = 0; i < items.size(); ++i)
        desk().showMenuItem(items[i], platform::Rect{at.x, at.y + 22.0 * static_cast<double>(i), 150, 22});
      return platform::AXError::Success;
    });
  }
  std::vector<std::string> posted() { return log().texts({platform::sim::LogKind::Event}); }

  int editorPid = 0;
  std::unique_ptr<menu_bar::MenuBarController> menuBar;
  std::function<void(QMenu&)> onPopUp;
  QPointer<QMenu> shown;
  int popUps = 0;
};

TEST_F(MenuBarControllerSimTest, HotKeyPopsUpTheMenuBarReadsSubMenusAsTheyOpenAndPicksTheChosenItem) {
  start();
  pressPopupKey();
  ASSERT_EQ(popUps, 1);
  ASSERT_TRUE(shown);
  const std::string edit = core::localizedString(menu_bar::texts::kEdit);
  const std::string favourites = core::localizedString(menu_bar::texts::kFavorite);
  EXPECT_THAT(titlesOf(*shown), ElementsAre(menu_bar::kAppleMenuTitle, "File", "View", "---", favourites, edit));
  EXPECT_FALSE(model->runningShowPopupContextMenu.load()) << "cleared after the menu closed";

  QMenu* file = open(*shown, "File");
  ASSERT_TRUE(file);
  EXPECT_THAT(titlesOf(*file), ElementsAre("New", "Open…", "Open Recent", "---", "Close"));
  EXPECT_EQ(ui::shownMenuItemKeys(*actionTitled(*file, "New")).toStdString(), "\xE2\x8C\x98N");
  EXPECT_EQ(ui::shownMenuItemKeys(*actionTitled(*file, "Open…")).toStdString(), "\xE2\x87\xA7\xE2\x8C\x98O");
  EXPECT_FALSE(actionTitled(*file, "Close")->isEnabled());
  QMenu* recent = open(*file, "Open Recent");
  ASSERT_TRUE(recent);
  EXPECT_THAT(titlesOf(*recent), ElementsAre("Notes.txt", "Plan.txt"));
  menuBar->menuWillOpen(recent);  // read once only
  settle(0.01);
  EXPECT_EQ(recent->actions().size(), 2);
  QMenu* view = open(*shown, "View");
  ASSERT_TRUE(view);
  EXPECT_TRUE(actionTitled(*view, "Wrap Lines")->isChecked());

  log().clear();
  actionTitled(*recent, "Plan.txt")->trigger();
  EXPECT_THAT(log().texts({platform::sim::LogKind::Action}), ElementsAre("AXPick"));
  EXPECT_TRUE(log().texts({platform::sim::LogKind::Event}).empty()) << "a pick, no synthetic input";
}

// Inside the window list, positions 1 and 2 place the pop-up over the list's preview, or over the
// selected window's picture in the list when no preview shows; not over the application's window.
TEST_F(MenuBarControllerSimTest, InTheWindowListThePopUpGoesOverThePreviewOrTheListsPicture) {
  windowList = std::make_unique<OpenWindowList>();
  windowList->pid = editorPid;
  windowList->list.at = {300, 200, 500, 400};
  windowList->preview.at = {700, 300, 400, 300};
  store->set("TagPopupMenuBarContextMenuDisplayPosition", platform::PlistValue::integer(2));
  start();
  QPoint at;
  menuBar->popUpMenu = [&](QMenu&, const QPoint& p) {
    ++popUps;
    at = p;
  };
  const double offset = MyMethod::popUpMenuLocationOffsetY();
  struct Case {
    bool preview;
    platform::Rect picture;  // screen coordinates (y up)
  };
  const Case cases[] = {
      {true, {700 + 28, 300 + 36, 400 - 56, 300 - 56}},  // the preview without its margin
      {false, {300 + 20 + 10, 200 + 40 + 5, 180, 140}},  // the picture view inside the list's panel
  };
  for (const Case& c : cases) {
    windowList->previewShown = c.preview;
    model->runningOpenWindowList = true;
    const int before = popUps;
    pressPopupKey();
    ASSERT_EQ(popUps, before + 1) << c.preview;
    EXPECT_EQ(at, ui::qtPointFromScreen(platform::Point{c.picture.minX(), c.picture.maxY() - offset})) << c.preview;
    model->runningOpenWindowList = false;
  }
}

// Over the window list the pop-up is drawn in the list's look whatever the system's is, sub-menus
// read while it is open too, and only while it is open; the key panel it pops up from is at the
// main-menu level.
TEST_F(MenuBarControllerSimTest, OverTheWindowListThePopUpTakesTheListsLook) {
  makeKeyPanel = [](const platform::Rect& r) { return std::make_unique<app::QtKeyPanel>(r); };
  windowList = std::make_unique<OpenWindowList>();
  windowList->pid = editorPid;
  windowList->list.at = {300, 200, 500, 400};
  start();
  const auto lightness = [](const QWidget& w) { return w.palette().color(QPalette::Window).lightness(); };
  const int system = lightness(*menuBar->popupMenuBarContextMenu());
  struct Case {
    core::OwnWindowAppearance list;
    bool inList;
    bool dark;  // the menu is drawn dark
  };
  const bool systemDark = system < 128;
  const Case cases[] = {
      {core::OwnWindowAppearance::Dark, true, true},
      {core::OwnWindowAppearance::Light, true, false},
      {core::OwnWindowAppearance::System, true, systemDark},
      {core::OwnWindowAppearance::Dark, false, systemDark},  // the list is not open
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.list) * 10 + c.inList);
    windowList->list.look = c.list;
    model->runningOpenWindowList = c.inList;
    int menuLook = -1, subMenuLook = -1, level = -1;
    core::OwnWindowAppearance panelLook{};
    menuBar->popUpMenu = [&](QMenu& menu, const QPoint&) {
      ++popUps;
      menuLook = lightness(menu);
      level = model->orvanKeyPanel()->level();
      panelLook = model->orvanKeyPanel()->appearance();
      // The title's sub-menu is made as it is read, once the menu shows.
      QMenu* file = open(menu, "File");
      QMenu* recent = file ? open(*file, "Open Recent") : nullptr;
      if (!recent) return;
      recent->ensurePolished();
      subMenuLook = lightness(*recent);
    };
    const int before = popUps;
    pressPopupKey();
    ASSERT_EQ(popUps, before + 1);
    EXPECT_EQ(level, 24);
    EXPECT_EQ(panelLook, c.inList ? c.list : core::OwnWindowAppearance::System);
    EXPECT_EQ(menuLook < 128, c.dark);
    ASSERT_NE(subMenuLook, -1) << "the sub-menu was read";
    EXPECT_EQ(subMenuLook < 128, c.dark);
    EXPECT_EQ(lightness(*menuBar->popupMenuBarContextMenu()), system) << "its own look once closed";
    EXPECT_EQ(model->orvanKeyPanel()->appearance(), core::OwnWindowAppearance::System);
  }
  model->runningOpenWindowList = false;
}

TEST_F(MenuBarControllerSimTest, NoticesForAnApplicationThatDoesNotAnswerAndForThisProgram) {
  platform::sim::Behaviour frozenBehaviour;
  frozenBehaviour.noAnswer = true;
  auto builder = scene();
  builder.app("Frozen", {{"Stuck", platform::Rect{300, 300, 400, 300}}}, frozenBehaviour);
  const int frozen = builder.pids().back();
  desk().setMenuBar(frozen, {{"File", {item("New")}}});
  start();
  workspace().activate(frozen, false);
  settle(0.1);
  pressPopupKey();
  ASSERT_TRUE(shown);
  const std::vector<std::string> titles = titlesOf(*shown);
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[0], "Frozen");
  EXPECT_EQ(titles[1], core::localizedString(menu_bar::texts::kNoResponding));

  // This program itself has no menu bar to copy.
  platform::RunningApplication own;
  own.pid = model->orvanPID.load();
  own.localizedName = "Zentile";
  bool done = false;
  menuBar->menuBarContextMenu(own, menu_bar::BuildType::Popup, [&done] { done = true; });
  settle(0.01);
  ASSERT_TRUE(done);
  EXPECT_EQ(titlesOf(*menuBar->popupMenuBarContextMenu())[1], core::localizedString(menu_bar::texts::kNoMenuBar));
}

TEST_F(MenuBarControllerSimTest, FavouritesAreFoundAgainNumberedAndSendTheirKeyToTheApplication) {
  using menu_bar::FavoriteMenuBarItem;
  start();
  FavoriteMenuBarItem newItem{"New", {"File", "New"}, "", -1, false, -1, "", 0};
  FavoriteMenuBarItem byKey{"Opener", {"File", "Opener"}, "o", 1, false, -1, "", 0};  // found by its key
  FavoriteMenuBarItem pattern{"Open R***", {"File", "Open R***"}, "", -1, true, -1, "", 0};
  FavoriteMenuBarItem gone{"Print", {"File", "Print"}, "", -1, false, -1, "", 0};
  FavoriteMenuBarItem separator{"", {}, "", 0, false, -1, "", -1};
  FavoriteMenuBarItem sendKey{"Select All", {}, "A", static_cast<std::int64_t>(platform::kModifierControl),
                              false,        0,  "",  1};
  FavoriteMenuBarItem script{"Script", {}, "", 0, false, -1, "/nowhere/missing.scpt", 2};
  storeFavorites({newItem, byKey, pattern, separator, separator, gone, sendKey, script, separator});
  pressPopupKey();
  ASSERT_TRUE(shown);
  const std::string favourites = core::localizedString(menu_bar::texts::kFavorite);
  const std::vector<std::string> titles = titlesOf(*shown);
  const auto heading = std::find(titles.begin(), titles.end(), favourites);
  ASSERT_NE(heading, titles.end());
  EXPECT_THAT(std::vector<std::string>(heading + 1, titles.end()),
              ElementsAre("New", "Open…", "Open Recent", "---", "Print", "Select All", "Script", "---",
                          core::localizedString(menu_bar::texts::kEdit)));
  // Number keys in order; separators take none; two in a row collapse and one at the end goes.
  const std::vector<std::string> keyed{"New", "Open…", "Open Recent", "Print", "Select All", "Script"};
  for (std::size_t i = 0; i < keyed.size(); ++i)
    EXPECT_EQ(ui::shownMenuItemKeys(*actionTitled(*shown, keyed[i])).toStdString(), std::to_string(i + 1)) << keyed[i];
  EXPECT_FALSE(actionTitled(*shown, "Print")->isEnabled()) << "not in the menu bar any more";
  EXPECT_FALSE(actionTitled(*shown, "Script")->isEnabled()) << "its file is missing";
  ASSERT_TRUE(actionTitled(*shown, "Open Recent")->menu());

  log().clear();
  actionTitled(*shown, "New")->trigger();
  EXPECT_THAT(log().texts({platform::sim::LogKind::Action}), ElementsAre("AXPick"));
  // Its number key chooses it while the menu is open; the key goes to the application in front
  // (the pop-up's), Control let go of after it.
  log().clear();
  EXPECT_FALSE(menuBar->popupKeyPressed(shown, QKeyCombination(Qt::Key_9)));
  EXPECT_TRUE(menuBar->popupKeyPressed(shown, QKeyCombination(Qt::Key_5)));
  settle(0.1);
  const std::string to = "post to " + std::to_string(editorPid) + " ";
  EXPECT_THAT(log().texts({platform::sim::LogKind::Event}),
              ElementsAre(to + "key down 0 flags 262144", to + "key up 0", to + "key up 59"));
}

TEST_F(MenuBarControllerSimTest, TheEditorAddsAPickedItemAndASeparatorUndoesAndStoresItsList) {
  start();
  pressPopupKey();
  ASSERT_TRUE(shown);
  actionTitled(*shown, core::localizedString(menu_bar::texts::kEdit))->trigger();
  settle(0.01);
  menu_bar::FavoriteEditor* editor = menuBar->editor();
  ASSERT_TRUE(editor && editor->isVisible());

  // The add menu is the application's menu bar as picks, then the kinds of the add menu.
  onPopUp = [this](QMenu& menu) {
    QMenu* file = open(menu, "File");
    ASSERT_TRUE(file);
    EXPECT_EQ(titlesOf(*file).front(), "File") << "the menu itself can be picked";
    QMenu* recent = open(*file, "Open Recent");
    ASSERT_TRUE(recent);
    actionTitled(*recent, "Plan.txt")->trigger();
  };
  editor->addEditFavoriteMenuBarItem();
  settle(0.1);
  ASSERT_EQ(editor->rows().size(), 1u);
  const menu_bar::EditFavoriteMenuBarItemRow& picked = editor->rows()[0];
  EXPECT_THAT(picked.favorite.menuArray, ElementsAre("File", "Open Recent", "Plan.txt"));
  EXPECT_EQ(picked.favorite.type, 0);
  EXPECT_EQ(picked.tooltip, "File \xE2\x9D\xAF Open Recent \xE2\x9D\xAF");
  EXPECT_EQ(picked.index, "1");
  onPopUp = nullptr;

  editor->addFavoriteItemSeparator();
  ASSERT_EQ(editor->rows().size(), 2u);
  EXPECT_EQ(editor->rows()[1].index, "-");
  EXPECT_TRUE(editor->edited());
  editor->select({0});
  editor->removeEditFavoriteMenuBarItem();
  ASSERT_EQ(editor->rows().size(), 1u);
  editor->undo();
  settle(0.01);
  ASSERT_EQ(editor->rows().size(), 2u);
  EXPECT_EQ(editor->rows()[0].favorite.item, "Plan.txt");
  EXPECT_TRUE(editor->edited()) << "two steps, one undone";
  editor->undo();
  editor->undo();
  settle(0.01);
  EXPECT_TRUE(editor->rows().empty());
  EXPECT_FALSE(editor->edited()) << "everything undone";
  editor->redo();
  editor->redo();
  settle(0.01);
  ASSERT_EQ(editor->rows().size(), 2u);

  editor->pushOKEditFavoriteMenuBarItem();
  EXPECT_FALSE(editor->isVisible());
  const platform::PlistValue stored = store->object("FavoriteMenuBarItemDict")["com.example.Editor"];
  ASSERT_EQ(stored.toArray().size(), 2u);
  EXPECT_EQ(stored.at(0)["item"].toString(), "Plan.txt");
  EXPECT_EQ(stored.at(1)["type"].toInt(), -1);
  EXPECT_EQ(stored.at(0).toDictionary().size(), 8u) << "only the stored keys";

  // The next pop-up shows the new favourite, found again.
  pressPopupKey();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(actionTitled(*shown, "Plan.txt"));
}

TEST_F(MenuBarControllerSimTest, TheSendKeySheetValidatesAndAddsARowWithItsModifiers) {
  start();
  pressPopupKey();
  actionTitled(*shown, core::localizedString(menu_bar::texts::kEdit))->trigger();
  settle(0.01);
  menu_bar::FavoriteEditor* editor = menuBar->editor();
  ASSERT_TRUE(editor->isVisible());
  editor->addFavoriteItemSendKey(std::nullopt);
  settle(0.01);
  menu_bar::ItemSheet* sheet = editor->sheet(menu_bar::SheetKind::SendKey);
  ASSERT_TRUE(sheet->isVisible());
  EXPECT_FALSE(sheet->okButton()->isEnabled());
  EXPECT_EQ(sheet->infoField()->text().toStdString(), core::localizedString(menu_bar::texts::kSendKeyInfo));
  sheet->selectSendKey(49);  // Space from the key menu
  EXPECT_EQ(sheet->keyView()->keyAssignEquivalent(), " ");
  EXPECT_EQ(sheet->keyView()->keyAssignString(), core::localizedString(menu_bar::texts::kSpace));
  EXPECT_EQ(sheet->infoField()->text().toStdString(), core::localizedString(menu_bar::texts::kTitleInfo));
  sheet->selectSendKey(0);
  sheet->modifierBox(0)->setChecked(true);
  sheet->modifierBox(3)->setChecked(true);
  sheet->addTitle();
  EXPECT_EQ(sheet->titleField()->text().toStdString(),
            "\xE2\x8C\x83\xE2\x8C\x98"
            "A");
  EXPECT_TRUE(sheet->okButton()->isEnabled());
  sheet->pushOK();
  EXPECT_FALSE(sheet->isVisible());
  ASSERT_EQ(editor->rows().size(), 1u);
  const menu_bar::FavoriteMenuBarItem& f = editor->rows()[0].favorite;
  EXPECT_EQ(f.type, 1);
  EXPECT_EQ(f.keyCode, 0);
  EXPECT_EQ(f.cmdChar, "A");
  EXPECT_EQ(static_cast<std::uint64_t>(f.cmdModifiers), platform::kModifierControl | platform::kModifierCommand);
  EXPECT_EQ(editor->rows()[0].shortCut1, "\xE2\x8C\x83\xE2\x8C\x98");

  // While the editor shows, the pop-up's key brings it forward and beeps.
  log().clear();
  pressPopupKey();
  EXPECT_EQ(popUps, 1);
  EXPECT_THAT(log().texts({platform::sim::LogKind::Sound}), ElementsAre("beep"));
}

TEST_F(MenuBarControllerSimTest, ListedApplicationsHaveTheirItemsClickedThroughTheirOpenedMenus) {
  store->set("MenuBarItemPlanBAppList",
             platform::PlistValue::array({platform::PlistValue::string("com.example.Editor")}));
  start();
  const platform::AXElement fileMenu = menuElement({}, "File");
  const platform::AXElement recent = menuElement(fileMenu, "Open Recent");
  ASSERT_TRUE(fileMenu && recent);
  opensWhenPicked(fileMenu, {94, 25});
  opensWhenPicked(recent, {244, 91});  // beside its entry, the third of its menu
  platform::events().warpPointer({700, 500});
  pressPopupKey();
  ASSERT_TRUE(shown);
  QMenu* file = open(*shown, "File");
  ASSERT_TRUE(file);
  QMenu* recentMenu = open(*file, "Open Recent");
  ASSERT_TRUE(recentMenu);

  // The menus open one after the other, then the item is clicked and the pointer goes back.
  log().clear();
  actionTitled(*recentMenu, "Plan.txt")->trigger();
  EXPECT_THAT(log().texts({platform::sim::LogKind::Action}), ElementsAre("AXPick", "AXPick"));
  EXPECT_THAT(posted(), ElementsAre("post left mouse down (244, 113)", "post left mouse up (244, 113)",
                                    "post mouse moved (700, 500)"));
  EXPECT_EQ(platform::events().pointerLocation(), (platform::Point{700, 500}));
  EXPECT_EQ(model->mouseOperationLeftMouseDoubleClickTimestamp.load(), -1) << "not paired into a double click";

  // This program in front (its key panel had the keyboard): the application comes forward first.
  workspace().activate(model->orvanPID.load(), false);
  settle(0.1);
  log().clear();
  actionTitled(*recentMenu, "Notes.txt")->trigger();
  EXPECT_TRUE(posted().empty()) << "not yet in front";
  settle(0.2);
  EXPECT_EQ(workspace().frontmostApplication()->pid, editorPid);
  EXPECT_THAT(posted(), ElementsAre("post left mouse down (244, 91)", "post left mouse up (244, 91)",
                                    "post mouse moved (700, 500)"));

  // Another application owns the menu bar: nothing happens.
  auto builder = scene();
  builder.app("Other", {{"Other", platform::Rect{300, 300, 300, 200}}});
  workspace().activate(builder.pids().back(), false);
  settle(0.1);
  log().clear();
  menuBar->executeMenuBarItem(menuElement(menuElement({}, "File"), "Open Recent"));
  EXPECT_TRUE(log().texts({platform::sim::LogKind::Action}).empty());
  EXPECT_TRUE(posted().empty());
}

TEST_F(MenuBarControllerSimTest, AMenuItemWhoseMenuNeverOpensIsNotClicked) {
  store->set("MenuBarItemPlanBAppList",
             platform::PlistValue::array({platform::PlistValue::string("com.example.Editor")}));
  start();
  const platform::AXElement fileMenu = menuElement({}, "File");
  ASSERT_TRUE(fileMenu);
  const platform::AXElement newItem = menuElement(fileMenu, "New");
  desk().showMenuItem(newItem, platform::Rect{94, 25, 150, 22}, false);
  desk().setActionHandler(fileMenu, "AXPick", [] { return platform::AXError::Success; });
  pressPopupKey();  // the copy of this application's menu bar
  log().clear();
  const double before = rt.uptime();
  menuBar->executeMenuBarItem(newItem);
  EXPECT_THAT(log().texts({platform::sim::LogKind::Action}), ElementsAre("AXPick"));
  EXPECT_TRUE(posted().empty()) << "no click, no pointer move";
  EXPECT_NEAR(rt.uptime() - before, 0.5, 0.02) << "fifty polls of a hundredth of a second";
}

TEST_F(MenuBarControllerSimTest, AnEntryChosenByItsNumberPopsUpItsSubMenuOnItsOwnUnderAHeader) {
  using menu_bar::FavoriteMenuBarItem;
  start();
  FavoriteMenuBarItem pattern{"Open R***", {"File", "Open R***"}, "", -1, true, -1, "", 0};
  storeFavorites({pattern});
  pressPopupKey();
  ASSERT_TRUE(shown);
  QAction* favourite = actionTitled(*shown, "Open Recent");
  ASSERT_TRUE(favourite && favourite->menu());
  const QString pathText = favourite->toolTip();
  std::vector<std::string> titles;
  QString headerTip;
  bool runningWhileShown = false;
  onPopUp = [&](QMenu& menu) {
    titles = titlesOf(menu);
    headerTip = menu.actions().front()->toolTip();
    runningWhileShown = model->runningShowPopupContextMenu.load();
  };
  EXPECT_TRUE(menuBar->popupKeyPressed(shown, QKeyCombination(Qt::Key_1)));
  rt.drain();
  ASSERT_EQ(popUps, 2);
  const std::string glyph = "\xE2\x9D\xAF";
  EXPECT_THAT(titles, ElementsAre("Open Recent " + glyph, "---", "Notes.txt", "Plan.txt"));
  EXPECT_EQ(headerTip, pathText);
  EXPECT_FALSE(shown->actions().front()->isEnabled()) << "the header is no entry";
  EXPECT_TRUE(runningWhileShown);
  settle(0.2);
  EXPECT_FALSE(model->runningShowPopupContextMenu.load()) << "cleared after the sub-menu closed";

  // A sub-menu entry inside a copied menu: its menus' path is the tooltip.
  pressPopupKey();
  QMenu* file = open(*shown, "File");
  ASSERT_TRUE(file);
  menuBar->executeMenuBarSubMenu(actionTitled(*file, "Open Recent"));
  rt.drain();  // its entries are read off the main thread, and it pops up once they are in
  EXPECT_THAT(titles, ElementsAre("Open Recent " + glyph, "---", "Notes.txt", "Plan.txt"));
  EXPECT_EQ(headerTip.toStdString(), "File " + glyph);
  // A top-level menu: only a header.
  menuBar->executeMenuBarSubMenu(actionTitled(*menuBar->popupMenuBarContextMenu(), "View"));
  rt.drain();
  EXPECT_THAT(titles, ElementsAre("View " + glyph, "---", "Wrap Lines"));
  EXPECT_EQ(headerTip.toStdString(), "View " + glyph) << "no tooltip of its own";
  settle(0.2);
}

TEST_F(MenuBarControllerSimTest, RowsDroppedInTheEditorsListMoveTogetherAsOneUndoStep) {
  start();
  pressPopupKey();
  actionTitled(*shown, core::localizedString(menu_bar::texts::kEdit))->trigger();
  settle(0.01);
  menu_bar::FavoriteEditor* editor = menuBar->editor();
  ASSERT_TRUE(editor && editor->isVisible());
  for (const char* title : {"A", "B", "C", "D", "E"}) {
    menu_bar::FavoriteMenuBarItem f{title, {}, "A", 0, false, 0, "", 1};
    editor->select({});
    editor->insertNewRow(f);
  }
  const auto order = [editor] {
    std::string out;
    for (const auto& row : editor->rows()) out += row.favorite.item;
    return out;
  };
  ASSERT_EQ(order(), "ABCDE");
  QTableWidget* table = editor->table();
  const auto inRow = [table](int row, bool lowerHalf) {
    return QPoint(4, table->rowViewportPosition(row) + (lowerHalf ? table->rowHeight(row) - 2 : 2));
  };

  // Rows 1 and 2 dropped on row 4 land at 2 and 3, in their order, selected; one undo step.
  editor->select({1, 2});
  EXPECT_EQ(editor->dropRowAt(inRow(4, false)), 4);
  EXPECT_EQ(editor->dropRowAt(inRow(4, true)), 5) << "below a row's middle: after it";
  ASSERT_TRUE(editor->acceptDrop(table, inRow(4, false)));
  EXPECT_EQ(order(), "ADBCE");
  EXPECT_EQ(editor->selection(), (std::set<std::size_t>{2, 3}));
  EXPECT_EQ(editor->rows()[2].index, "3") << "renumbered";
  EXPECT_TRUE(editor->edited());
  editor->undo();
  settle(0.01);
  EXPECT_EQ(order(), "ABCDE");
  editor->redo();
  settle(0.01);
  EXPECT_EQ(order(), "ADBCE");

  // Dropped back where they were: no change, no undo step.
  editor->select({2, 3});
  ASSERT_TRUE(editor->acceptDrop(table, inRow(2, false)));
  EXPECT_EQ(order(), "ADBCE");
  editor->undo();
  settle(0.01);
  EXPECT_EQ(order(), "ABCDE") << "the undo is still the first drop's";

  // A drag from anywhere else is refused.
  QTableWidget other;
  editor->select({0});
  EXPECT_FALSE(editor->acceptDrop(&other, inRow(4, false)));
  EXPECT_FALSE(editor->acceptDrop(nullptr, inRow(4, false)));
  EXPECT_EQ(order(), "ABCDE");
}

}  // namespace
