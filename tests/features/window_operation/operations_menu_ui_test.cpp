// The operations menus as widgets over the simulated desktop: built from the user's layout when
// they open empty, acting on the window captured at opening, emptied when the layout changes, and
// the status item following its setting.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "core/localization.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_texts.h"
#include "platform/accessibility.h"
#include "platform/key_display_notation.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_ui_services.h"
#include "platform/workspace.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"
#include "tests/features/window_operation/quiet_tweak_overlay.h"
#include "tests/support/sim_scenarios.h"
#include "ui/menu_item_keys.h"

namespace {

using platform::PlistValue;
using platform::Rect;

class OperationsMenuScenario : public window_operation_tests::EngineScenarioTest {
 protected:
  void SetUp() override {
    EngineScenarioTest::SetUp();
    model->orvanLaunched = true;
  }
  void setLayout(std::initializer_list<std::int64_t> tags) {
    platform::PlistArray list;
    for (std::int64_t tag : tags) list.push_back(PlistValue::dictionary({{"tag", PlistValue::integer(tag)}}));
    store->set("WindowOperationMenuItemList", PlistValue::array(std::move(list)));
    rt.drain();
  }
  static std::vector<qlonglong> tagsOf(QMenu& menu) {
    std::vector<qlonglong> tags;
    for (QAction* a : menu.actions()) tags.push_back(a->isSeparator() ? -1 : a->data().toLongLong());
    return tags;
  }
  QAction* actionWithTag(QMenu& menu, qlonglong tag) {
    for (QAction* a : menu.actions())
      if (a->data().toLongLong() == tag) return a;
    return nullptr;
  }
  platform::sim::SimUiServices& ui() { return platform::sim::simUiServices(desk()); }
};

TEST_F(OperationsMenuScenario, AMenuFillsOnOpeningAndItsItemActsOnTheWindowCapturedThen) {
  setLayout({103, -1, 104});
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  engine->awakeFromOrvan();
  engine->menuWillOpen(&menu);
  EXPECT_EQ(tagsOf(menu), (std::vector<qlonglong>{103, -1, 104}));
  EXPECT_TRUE(engine->windowOperationWindowFlag());

  // The menu closes before its item's action runs (as Qt does it); the item acts on the captured
  // window.
  const platform::WindowNumber captured = windows[0][0];
  engine->menuDidClose(&menu);
  EXPECT_FALSE(engine->windowOperationWindowFlag());
  actionWithTag(menu, 103)->trigger();
  rt.drain();
  EXPECT_EQ(desk().window(captured)->frame, Rect(0, 25, 714, 804));

  // A new layout empties the built menus; the next opening shows it.
  QMenu* popUp = engine->windowOperationContextMenu();
  engine->updateWindowOperationMenu(popUp);
  ASSERT_FALSE(popUp->isEmpty());
  setLayout({101});
  EXPECT_TRUE(popUp->isEmpty());
}

// Left half, maximize and restore by hot key, then maximize from the menu: the restore that follows
// returns the window to the frame it had before the menu's maximize, not to the left half.
TEST_F(OperationsMenuScenario, RestoreAfterAMenuMaximizeReturnsToTheFrameBeforeIt) {
  setLayout({101, 114});
  engine->awakeFromOrvan();
  auto& keys = platform::sim::simHotKeys(desk());
  auto tap = [&](const char* identifier) {
    ASSERT_TRUE(keys.press(identifier));
    rt.drain();
    keys.release(identifier);
    rt.drain();
  };
  // A terminal: its sizes snap to whole cells, so no frame is exactly the one asked for.
  platform::sim::Behaviour cells;
  cells.sizeIncrement = {7, 14};
  desk().setBehaviour(alpha, cells);
  const platform::WindowNumber w = windows[0][0];
  desk().editWindow(w, [](platform::sim::Window& win) { win.frame = Rect(100, 100, 798, 588); });
  const Rect start = desk().window(w)->frame;
  tap("Zentile.hotkey.windowOperationLeft");
  const Rect left = desk().window(w)->frame;
  ASSERT_LT(left.size.width, 720.0);
  tap("Zentile.hotkey.windowOperationMaximize");
  const Rect maximized = desk().window(w)->frame;
  ASSERT_NE(maximized, start);
  tap("Zentile.hotkey.windowOperationRestore");
  ASSERT_EQ(desk().window(w)->frame, start);

  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  engine->menuWillOpen(&menu);
  engine->menuDidClose(&menu);
  actionWithTag(menu, 101)->trigger();
  rt.drain();
  EXPECT_EQ(desk().window(w)->frame, maximized);
  tap("Zentile.hotkey.windowOperationRestore");
  EXPECT_EQ(desk().window(w)->frame, start);

  // The same with the restore chosen from the menu too.
  engine->menuWillOpen(&menu);
  engine->menuDidClose(&menu);
  actionWithTag(menu, 101)->trigger();
  rt.drain();
  engine->menuWillOpen(&menu);
  engine->menuDidClose(&menu);
  actionWithTag(menu, 114)->trigger();
  rt.drain();
  EXPECT_EQ(desk().window(w)->frame, start);
}

TEST_F(OperationsMenuScenario, NumberKeysFollowTheirSettingOnBuiltMenus) {
  setLayout({101, 102});
  engine->awakeFromOrvan();
  QMenu* popUp = engine->windowOperationContextMenu();
  engine->updateWindowOperationMenu(popUp);
  EXPECT_TRUE(actionWithTag(*popUp, 102)->shortcut().isEmpty());
  store->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(actionWithTag(*popUp, 102)->shortcut(), QKeySequence("2"));
}

// The cycle strip as the menu sees it.
class MenuCaptureHooksForTest : public WindowOperation::OperationsMenuHooks {
 public:
  std::optional<WindowOperation::CycleStripMenuItem> stripItem;
  std::optional<WindowOperation::CycleStripMenuItem> cycleStripFirstSelectedItem() const override { return stripItem; }
  bool cycleStripPanelVisible() const override { return stripItem.has_value(); }
};

// The tweak overlay's panel as the menu sees it.
using MenuCaptureTweakOverlay = window_operation_tests::QuietTweakOverlay;

// The pop-up captures the window the tweak panel holds, else the cycle strip's selection (none for
// an item without element or in full screen), else the focused window; each pop-up once.
TEST_F(OperationsMenuScenario, ThePopUpCapturesTheTweakPanelsWindowTheStripsSelectionOrTheFocusedOne) {
  setLayout({103});
  engine->awakeFromOrvan();
  MenuCaptureHooksForTest hooks;
  engine->operationsMenuHooks = &hooks;
  auto popUpAndClose = [&] {
    QTimer::singleShot(0, engine->windowOperationContextMenu(), [&] { engine->windowOperationContextMenu()->close(); });
    engine->showWindowOperationContextMenu(WindowOperation::HotKeySender{"Zentile.hotkey.windowOperationContextMenu"});
    rt.advance(0.1);  // the pop-up's guard clears 50 ms after the menu closed
    EXPECT_FALSE(model->runningShowPopupContextMenu.load());
    EXPECT_FALSE(engine->windowOperationWindowFlag());
    const auto& record = engine->windowOperationWindowDict();
    return record ? record->windowID : -1;
  };
  EXPECT_EQ(popUpAndClose(), static_cast<std::int32_t>(windows[0][0])) << "the focused window";
  // The header names the window's application with its own icon, shown as it is though the item
  // is disabled.
  QAction* header = engine->windowOperationContextAppNameMenuItem();
  ASSERT_FALSE(header->icon().isNull());
  const QImage own = platform::workspace().applicationIcon(engine->windowOperationWindowDict()->pid);
  EXPECT_EQ(header->icon().pixmap(own.size(), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32),
            own.convertToFormat(QImage::Format_ARGB32));
  EXPECT_FALSE(header->isEnabled());

  const platform::AXElement other = platform::accessibility().createApplication(beta);
  hooks.stripItem = WindowOperation::CycleStripMenuItem{};
  hooks.stripItem->element = other;
  hooks.stripItem->number = 4242;
  hooks.stripItem->pid = beta;
  model->runningHotKeyCycleWindows = true;
  EXPECT_EQ(popUpAndClose(), 4242) << "the strip's selection";
  hooks.stripItem->fullscreen = true;
  EXPECT_EQ(popUpAndClose(), -1) << "a full-screen selection";
  hooks.stripItem->fullscreen = false;
  hooks.stripItem->element = platform::AXElement();
  EXPECT_EQ(popUpAndClose(), -1) << "a selection without element";

  MenuCaptureTweakOverlay tweak;
  tweak.target.windowElement = other;
  tweak.target.windowID = 31;
  tweak.target.pid = gamma;
  tweak.shown = true;
  engine->tweakOverlay = &tweak;
  EXPECT_EQ(popUpAndClose(), 31) << "the tweak panel's window, before the strip";
  model->runningHotKeyCycleWindows = false;
  engine->tweakOverlay = nullptr;
}

TEST_F(OperationsMenuScenario, TheStatusItemFollowsItsSetting) {
  store->set("FlagWindowOperationContextMenuShowInMenuBar", PlistValue::boolean(true));
  engine->awakeFromOrvan();
  EXPECT_FALSE(engine->hasWindowOperationStatusItem()) << "made after the wake-up has returned";
  rt.drain();
  EXPECT_TRUE(engine->hasWindowOperationStatusItem());
  EXPECT_EQ(ui().statusItems().size(), 1u);
  store->set("FlagWindowOperationContextMenuShowInMenuBar", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(ui().statusItems().size(), 1u) << "one item however often it is switched on";
  store->set("FlagWindowOperationContextMenuShowInMenuBar", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(engine->hasWindowOperationStatusItem());
  EXPECT_TRUE(ui().statusItems().empty());
}

// The presets as the delegate sees them: each filling replaces the menu's items with one preset.
class FillingPresetMenus : public WindowOperation::WindowOperationPresetHooks {
 public:
  explicit FillingPresetMenus(WindowOperation::WindowOperationController& engine) : engine_(engine) {}
  void windowOperationPresetContextMenu(QMenu& menu, std::int32_t pid) override {
    ++fillings;
    EXPECT_EQ(pid, 0);
    menu.clear();
    menu.addAction("Preset 1");
    if (setsTarget)
      engine_.windowOperationPresetWindowDict = platform::PlistDictionary{{"pid", PlistValue::integer(1)}};
  }
  bool windowOperationPresetItemHotKeyShouldRecord(std::int32_t, std::uint64_t) override { return true; }
  QMenu* windowOperationPresetStatusItemMenu() const override { return statusMenu; }
  int fillings = 0;
  bool setsTarget = true;
  QMenu* statusMenu = nullptr;

 private:
  WindowOperation::WindowOperationController& engine_;
};

// The status menu's operations submenu: its close leaves the capture alone (the hub clears it when
// the status menu opens or closes), so each opening after that captures the focused window again.
TEST_F(OperationsMenuScenario, ItemsOfFeaturesNotBuiltStayDisabled) {
  setLayout({103, 121, 128});
  QMenu statusMenu;
  QMenu* submenu = statusMenu.addMenu("Window Operation");
  engine->outlets.windowOperationMenu = submenu;
  engine->notBuiltMenuTags = {121, 127, 128};
  engine->awakeFromOrvan();
  engine->menuWillOpen(submenu);
  for (qlonglong tag : {103, 121, 128}) ASSERT_NE(actionWithTag(*submenu, tag), nullptr) << tag;
  EXPECT_TRUE(actionWithTag(*submenu, 103)->isEnabled());
  EXPECT_FALSE(actionWithTag(*submenu, 121)->isEnabled());
  EXPECT_FALSE(actionWithTag(*submenu, 128)->isEnabled());
}

TEST_F(OperationsMenuScenario, ASubmenuKeepsItsCaptureUntilTheHubClearsItAndOtherMenusCaptureNothing) {
  setLayout({103, 115});
  QMenu statusMenu;
  QMenu* submenu = statusMenu.addMenu("Window Operation");
  engine->outlets.windowOperationMenu = submenu;
  engine->awakeFromOrvan();
  engine->menuWillOpen(submenu);
  ASSERT_TRUE(engine->windowOperationWindowDict());
  EXPECT_EQ(engine->windowOperationWindowDict()->windowID, static_cast<std::int32_t>(windows[0][0]));
  EXPECT_TRUE(actionWithTag(*submenu, 115)->isEnabled()) << "two displays";
  engine->menuDidClose(submenu);
  EXPECT_TRUE(engine->windowOperationWindowFlag()) << "a submenu's close keeps the capture";

  desk().focusWindow(windows[0][1]);
  engine->menuWillOpen(submenu);
  EXPECT_EQ(engine->windowOperationWindowDict()->windowID, static_cast<std::int32_t>(windows[0][0]));
  engine->setWindowOperationWindowFlag(false);
  engine->menuWillOpen(submenu);
  EXPECT_EQ(engine->windowOperationWindowDict()->windowID, static_cast<std::int32_t>(windows[0][1]));

  // A menu that is none of the operations menus is left alone.
  engine->setWindowOperationWindowFlag(false);
  QMenu other;
  engine->menuWillOpen(&other);
  EXPECT_TRUE(other.isEmpty());
  EXPECT_FALSE(engine->windowOperationWindowFlag());

  // The preset editor open: nothing captured, every item disabled.
  QWidget editor;
  editor.show();
  engine->outlets.editWindowOperationPresetItemPanel = &editor;
  engine->menuWillOpen(submenu);
  EXPECT_FALSE(engine->windowOperationWindowDict());
  EXPECT_FALSE(actionWithTag(*submenu, 103)->isEnabled());
  engine->outlets.editWindowOperationPresetItemPanel = nullptr;

  // Before start-up has ended the delegate does nothing and no item may be chosen.
  engine->setWindowOperationWindowFlag(false);
  model->orvanLaunched = false;
  engine->menuWillOpen(submenu);
  EXPECT_FALSE(engine->windowOperationWindowFlag());
  EXPECT_FALSE(engine->validateMenuItem(actionWithTag(*submenu, 103)));
}

TEST_F(OperationsMenuScenario, ThePresetSubmenuIsFilledAtEachOpeningAndEmptiedAfterItsParentCloses) {
  setLayout({101, 128});
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  FillingPresetMenus presets(*engine);
  presets.setsTarget = false;
  engine->presets = &presets;
  engine->awakeFromOrvan();
  engine->menuWillOpen(&menu);
  QMenu* submenu = actionWithTag(menu, 128)->menu();
  ASSERT_NE(submenu, nullptr);
  EXPECT_TRUE(submenu->isEmpty());

  engine->menuWillOpen(submenu);
  ASSERT_EQ(presets.fillings, 1);
  EXPECT_FALSE(submenu->actions().front()->isEnabled()) << "no preset target was left";
  engine->menuDidClose(submenu);
  engine->menuDidClose(&menu);
  EXPECT_FALSE(submenu->isEmpty()) << "emptied only once the menu's tracking has ended";
  rt.drain();
  EXPECT_TRUE(submenu->isEmpty());

  presets.setsTarget = true;
  engine->presetState.windowOperationPresetFlag = true;
  engine->menuWillOpen(submenu);
  EXPECT_EQ(presets.fillings, 1) << "the presets' own menu is open: not filled as a submenu";
  engine->presetState.windowOperationPresetFlag = false;
  engine->menuWillOpen(submenu);
  EXPECT_EQ(presets.fillings, 2);
  EXPECT_TRUE(submenu->actions().front()->isEnabled());
  engine->presets = nullptr;
}

TEST_F(OperationsMenuScenario, ReopeningThePresetsStatusMenuBeforeItsDeferredEmptyingKeepsItsItems) {
  QMenu statusMenu(QString::fromStdString(core::localizedString(WindowOperation::texts::kPresetMenuTitle)));
  FillingPresetMenus presets(*engine);
  presets.statusMenu = &statusMenu;
  engine->presets = &presets;
  engine->awakeFromOrvan();
  engine->menuWillOpen(&statusMenu);
  ASSERT_EQ(presets.fillings, 1);
  engine->menuDidClose(&statusMenu);
  engine->menuWillOpen(&statusMenu);
  rt.drain();
  EXPECT_FALSE(statusMenu.isEmpty());
  engine->menuDidClose(&statusMenu);
  rt.drain();
  EXPECT_TRUE(statusMenu.isEmpty());
  engine->presets = nullptr;
}

// Holding Option shows the alternate in its item's place; a number key chooses the shown item, with
// the alternate's keys the alternate.
TEST_F(OperationsMenuScenario, HeldKeysShowAnAlternateAndNumberKeysChooseTheShownItem) {
  store->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(true));
  store->set("WindowOperationMenuItemList",
             PlistValue::array({PlistValue::dictionary({{"tag", PlistValue::integer(103)}}),
                                PlistValue::dictionary({{"tag", PlistValue::integer(130)},
                                                        {"alt", PlistValue::boolean(true)},
                                                        {"option", PlistValue::boolean(true)}}),
                                PlistValue::dictionary({{"tag", PlistValue::integer(104)}})}));
  rt.drain();
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  engine->awakeFromOrvan();
  engine->menuWillOpen(&menu);
  QAction* left = actionWithTag(menu, 103);
  QAction* moveLeft = actionWithTag(menu, 130);
  QAction* right = actionWithTag(menu, 104);
  ASSERT_TRUE(left && moveLeft && right);
  EXPECT_EQ(moveLeft->shortcut(), QKeySequence(Qt::AltModifier | Qt::Key_1));
  EXPECT_EQ(right->shortcut(), QKeySequence(Qt::Key_2));

  menu.popup(QPoint(10, 10));
  EXPECT_TRUE(left->isVisible());
  EXPECT_FALSE(moveLeft->isVisible());
  QTest::keyPress(&menu, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_FALSE(left->isVisible());
  EXPECT_TRUE(moveLeft->isVisible());
  QTest::keyPress(&menu, Qt::Key_Shift, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_TRUE(left->isVisible()) << "only exactly the alternate's keys show it";
  QTest::keyRelease(&menu, Qt::Key_Shift, Qt::AltModifier);
  QSignalSpy chosenAlternate(moveLeft, &QAction::triggered);
  QSignalSpy chosenLeft(left, &QAction::triggered);
  QTest::keyClick(&menu, Qt::Key_1, Qt::AltModifier);
  EXPECT_EQ(chosenAlternate.count(), 1);
  EXPECT_EQ(chosenLeft.count(), 0);
  EXPECT_FALSE(menu.isVisible());

  menu.popup(QPoint(10, 10));
  QTest::keyRelease(&menu, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(left->isVisible());
  QSignalSpy chosenRight(right, &QAction::triggered);
  QTest::keyClick(&menu, Qt::Key_2);
  EXPECT_EQ(chosenRight.count(), 1);
  EXPECT_FALSE(menu.isVisible());
}

// On X11 the menu's keys read as Linux users name them, Command as Super, and Super with the number
// still chooses the Command alternate: Qt delivers Super as its Meta. No item shows Qt's own words
// for its shortcut ("Meta+1").
TEST_F(OperationsMenuScenario, OnX11TheKeysReadAsSuperAndSuperWithTheNumberChoosesTheCommandAlternate) {
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  struct GlyphsAfter {
    ~GlyphsAfter() { platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs); }
  } glyphsAfter;
  store->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(true));
  store->set("WindowOperationMenuItemList",
             PlistValue::array({PlistValue::dictionary({{"tag", PlistValue::integer(103)}}),
                                PlistValue::dictionary({{"tag", PlistValue::integer(130)},
                                                        {"alt", PlistValue::boolean(true)},
                                                        {"option", PlistValue::boolean(true)}}),
                                PlistValue::dictionary({{"tag", PlistValue::integer(178)},
                                                        {"alt", PlistValue::boolean(true)},
                                                        {"command", PlistValue::boolean(true)}}),
                                PlistValue::dictionary({{"tag", PlistValue::integer(104)}})}));
  rt.drain();
  QMenu menu;
  engine->outlets.windowOperationMenu = &menu;
  engine->awakeFromOrvan();
  engine->menuWillOpen(&menu);
  std::vector<std::string> shown;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator() || a->data().toLongLong() <= 0) continue;
    shown.push_back(ui::shownMenuItemKeys(*a).toStdString());
    EXPECT_TRUE(a->shortcut().isEmpty() || a->text().contains('\t')) << a->text().toStdString();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "Alt+1", "Super+1", "2"}));

  QAction* left = actionWithTag(menu, 103);
  QAction* proportional = actionWithTag(menu, 178);
  ASSERT_TRUE(left && proportional);
  menu.popup(QPoint(10, 10));
  QTest::keyPress(&menu, Qt::Key_Meta, Qt::MetaModifier);
  EXPECT_TRUE(proportional->isVisible());
  EXPECT_FALSE(left->isVisible());
  QSignalSpy chosen(proportional, &QAction::triggered);
  QTest::keyClick(&menu, Qt::Key_1, Qt::MetaModifier);
  EXPECT_EQ(chosen.count(), 1);
  EXPECT_FALSE(menu.isVisible());
  // The settings change the numbers while the menu stays built: the title stays, the keys follow.
  store->set("FlagWindowOperationContextMenuNumberShortCut", PlistValue::boolean(false));
  rt.drain();
  EXPECT_TRUE(ui::shownMenuItemKeys(*proportional).isEmpty());
  EXPECT_EQ(proportional->text(), ui::menuItemTitle(*proportional));
  EXPECT_FALSE(proportional->text().isEmpty());
}

}  // namespace
