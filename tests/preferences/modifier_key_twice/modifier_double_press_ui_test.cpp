// The Modifier Key Twice page offscreen: how each key's stored action is shown and which stored
// actions loading clears, the rows following the page's switch, Zentile's reset notice, the first-choice warning, choices in the submenus
// (with their marks) and the preset submenu, and the file items: choosing, cancelling, forgetting
// and re-selecting a file that is gone.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "preferences/framework/numeric_controls.h"
#include "preferences/modifier_key_twice/modifier_double_press_pane.h"
#include "preferences/modifier_key_twice/modifier_measure_view.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::DoublePressPageHooks;
using preferences::DoublePressPopUpButton;
using preferences::PModifierFlagDoublePressViewController;

class ModifierDoublePressPageTest : public PreferencesAppTest {
 protected:
  std::unique_ptr<PModifierFlagDoublePressViewController> make() {
    DoublePressPageHooks hooks;
    hooks.runAlert = [this](const DoublePressPageHooks::Alert& a) {
      alerts.push_back(a.message.toStdString());
      lastAlert = a;
      return answers.empty() ? DoublePressPageHooks::AlertAnswer{} : takeAnswer();
    };
    hooks.openPanel = [this](const QString& folder, std::function<void(std::optional<QString>)> done) {
      panelFolders.push_back(folder.toStdString());
      panelDone = std::move(done);
    };
    hooks.systemKeyUse = [this] { return keyUse; };
    hooks.homeDirectory = [this] { return home.path().toStdString(); };
    auto page = std::make_unique<PModifierFlagDoublePressViewController>("Modifier Key Twice", nullptr, hooks);
    rt.drain();
    return page;
  }
  DoublePressPageHooks::AlertAnswer takeAnswer() {
    auto a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::int64_t code(const char* name) {
    return zentile->integerForKey(std::string("Tag") + name + "DoublePressPopUpButton");
  }
  PlistValue storedCode(const char* name) {
    return zentile->storedObject(std::string("Tag") + name + "DoublePressPopUpButton");
  }
  // Chooses the plain item with `tag` of key `index`'s pop-up as a click would.
  static void choose(PModifierFlagDoublePressViewController& page, int index, std::int64_t tag) {
    QAction* item = page.row(index).popUp->itemWithTag(tag);
    ASSERT_NE(item, nullptr) << tag;
    item->trigger();
  }
  // Opens a submenu (filling and marking it) and returns its item with `tag`.
  static QAction* submenuItem(PModifierFlagDoublePressViewController& page, QAction* family, std::int64_t tag) {
    page.menuWillOpen(family->menu());
    for (QAction* a : family->menu()->actions())
      if (!a->isSeparator() && DoublePressPopUpButton::tagOf(a) == tag) return a;
    return nullptr;
  }
  std::string makeFile(const QString& name) {
    QFile f(home.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    return f.fileName().toStdString();
  }

  QTemporaryDir home;
  preferences::SystemKeyUse keyUse;
  std::vector<std::string> alerts;
  DoublePressPageHooks::Alert lastAlert;
  std::vector<DoublePressPageHooks::AlertAnswer> answers;
  std::vector<std::string> panelFolders;
  std::function<void(std::optional<QString>)> panelDone;
};

TEST_F(ModifierDoublePressPageTest, LoadingShowsEachKeyAndClearsWhatItCannotShow) {
  start();
  zentile->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer(55));
  zentile->set("TagRightControlDoublePressPopUpButton", PlistValue::integer(55));
  zentile->set("TagLeftOptionDoublePressPopUpButton", PlistValue::integer(-5));
  zentile->set("TagLeftShiftDoublePressPopUpButton", PlistValue::integer(1003));
  zentile->set("TagRightShiftDoublePressPopUpButton", PlistValue::integer(10000007));
  zentile->set("TagLeftCommandDoublePressPopUpButton", PlistValue::integer(130));
  zentile->set("WindowOperationPresetDict",
               PlistValue::dictionary(
                   {{"all", PlistValue::array({PlistValue::dictionary({{"title", PlistValue::string("Halves")},
                                                                       {"presetAllID", PlistValue::integer(7)}})})}}));
  auto page = make();
  // Code 55 is not offered: shown as none and cleared (left removed, right 0 written).
  EXPECT_EQ(page->row(1).popUp->selectedTag(), 0);
  EXPECT_TRUE(storedCode("LeftControl").isNone());
  EXPECT_EQ(storedCode("RightControl"), PlistValue::integer(0));
  EXPECT_EQ(page->row(1).popUp->itemWithTag(55), nullptr);
  // A right key at its default shows the left key's action; -5 on a left key shows none and stays.
  EXPECT_EQ(page->row(4).popUp->selectedTag(), -5);
  EXPECT_EQ(page->row(3).popUp->selectedTag(), 0);
  EXPECT_EQ(code("LeftOption"), -5);
  // The Stage Manager item, titled with the family and the stage.
  EXPECT_EQ(page->row(5).popUp->selectedItem(), page->row(5).stageManagerItem);
  EXPECT_EQ(page->row(5).popUp->text().toStdString(), "Stage Manager - Stage 2");
  // A preset by its identifier, on the window-operation item.
  EXPECT_EQ(page->row(6).popUp->selectedItem(), page->row(6).windowOperationItem);
  EXPECT_EQ(page->row(6).popUp->text().toStdString(), "Window Manager - Halves");
  EXPECT_EQ(page->row(6).beforeTag, 10000007);
  // The open-setting button leads to the chosen command's page, hidden for none.
  EXPECT_EQ(page->row(7).openSettingButton->subName, "PWOBasicViewController");
  EXPECT_TRUE(page->row(1).openSettingButton->isHidden());

  // Once the preset is gone, the next load shows none but leaves the key as Zentile stored it:
  // Zentile clears such references where it removes presets, and this page never rewrites them.
  zentile->set("WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({})}}));
  rt.drain();
  page->resetModifierFlagDoublePress({{"type", PlistValue::integer(13)}});
  EXPECT_EQ(page->row(6).popUp->selectedTag(), 0);
  EXPECT_EQ(code("RightShift"), 10000007);
  auto again = make();
  EXPECT_EQ(again->row(6).popUp->selectedTag(), 0);
  EXPECT_EQ(code("RightShift"), 10000007) << "opening the page rewrites nothing";
}

// The keys' pop-ups and the interval follow the page's switch; the measuring field stays usable.
TEST_F(ModifierDoublePressPageTest, TheRowsActOnlyWithTheSwitchOn) {
  start();
  zentile->set("FlagModifierFlagDoublePress", PlistValue::boolean(false));
  auto page = make();
  for (const bool on : {false, true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    zentile->set("FlagModifierFlagDoublePress", PlistValue::boolean(on));
    rt.drain();
    EXPECT_EQ(page->checkEnable->isChecked(), on);
    for (int index = 1; index <= 9; ++index) {
      EXPECT_EQ(page->row(index).popUp->isEnabled(), on) << index;
      if (!on) {
        EXPECT_FALSE(page->row(index).openSettingButton->isEnabled()) << index;
      }
    }
    EXPECT_EQ(page->modifierFlagDoublePressIntervalStepper->isEnabled(), on);
    EXPECT_TRUE(page->modifierMeasureView->isEnabled());
  }
}

// Where the keyboard reports no fn key its row is not shown; a stored action stays.
TEST_F(ModifierDoublePressPageTest, TheFnRowShowsOnlyWhereTheKeyboardReportsTheKey) {
  start();
  zentile->set("TagFunctionDoublePressPopUpButton", PlistValue::integer(130));
  for (const bool reported : {true, false}) {
    SCOPED_TRACE(reported ? "reported" : "not reported");
    keyUse.functionKeyReported = reported;
    auto page = make();
    page->resize(700, 600);
    page->show();
    rt.drain();
    EXPECT_EQ(page->row(9).popUp->isVisible(), reported);
    EXPECT_TRUE(page->row(8).popUp->isVisible());
    EXPECT_EQ(code("Function"), 130);
  }
}

TEST_F(ModifierDoublePressPageTest, ZentilesResetNoticeReloadsTheKeysItNames) {
  start();
  auto page = make();
  zentile->set("TagLeftOptionDoublePressPopUpButton", PlistValue::integer(2));
  zentile->set("TagRightOptionDoublePressPopUpButton", PlistValue::integer(3));
  zentile->set("TagLeftShiftDoublePressPopUpButton", PlistValue::integer(4));
  for (std::int64_t type : {10, 15, 0}) page->resetModifierFlagDoublePress({{"type", PlistValue::integer(type)}});
  page->resetModifierFlagDoublePress({});
  EXPECT_EQ(page->row(3).popUp->selectedTag(), 0) << "types 10, 15, 0 and none do nothing";
  page->resetModifierFlagDoublePress({{"type", PlistValue::integer(12)}});
  EXPECT_EQ(page->row(3).popUp->selectedTag(), 2);
  EXPECT_EQ(page->row(4).popUp->selectedTag(), 3);
  EXPECT_EQ(page->row(5).popUp->selectedTag(), 0);
  // The notice from a process that is not Zentile is not heard.
  center.inject("Zentile.resetModifierFlagDoublePress", std::to_string(delegate->orvanPreferencesPID()),
                {{"type", PlistValue::integer(5)}}, 1, ":1.99");
  rt.drain();
  EXPECT_EQ(page->row(5).popUp->selectedTag(), 0);
}

TEST_F(ModifierDoublePressPageTest, AFirstActionOnAKeyTheSystemUsesAsksFirst) {
  start();
  keyUse.hotKey164Enabled = true;
  keyUse.hotKey164Modifiers = 1048576;
  zentile->set("TagRightCommandDoublePressPopUpButton", PlistValue::integer(0));  // no action (not -5)
  auto page = make();
  // Cancelled: none is shown and 0 stored.
  answers = {{1, false}};
  choose(*page, 7, 2);
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(page->row(7).popUp->selectedTag(), 0);
  EXPECT_EQ(storedCode("LeftCommand"), PlistValue::integer(0));
  // Cancelled inside a submenu: the family item keeps its generic state, 0 stored.
  answers = {{1, false}};
  submenuItem(*page, page->row(8).windowOperationItem, 103)->trigger();
  EXPECT_EQ(alerts.size(), 2U);
  EXPECT_EQ(DoublePressPopUpButton::tagOf(page->row(8).windowOperationItem), 100);
  EXPECT_EQ(storedCode("RightCommand"), PlistValue::integer(0));
  // Enabled: stored; a later change of that key asks no more.
  answers = {{0, false}};
  choose(*page, 7, 2);
  EXPECT_EQ(code("LeftCommand"), 2);
  choose(*page, 7, 5);
  EXPECT_EQ(code("LeftCommand"), 5);
  EXPECT_EQ(alerts.size(), 3U);
  // A key the system does not use asks nothing.
  choose(*page, 1, 1);
  EXPECT_EQ(alerts.size(), 3U);
  EXPECT_EQ(page->row(1).openSettingButton->mainName, "PWindowListViewController");
}

TEST_F(ModifierDoublePressPageTest, ASubmenuChoiceIsStoredAndMarkedWithItsGroup) {
  start();
  auto page = make();
  QAction* moveLeft = submenuItem(*page, page->row(1).windowOperationItem, 130);
  ASSERT_NE(moveLeft, nullptr);
  moveLeft->trigger();
  EXPECT_EQ(code("LeftControl"), 130);
  EXPECT_EQ(page->row(1).popUp->selectedItem(), page->row(1).windowOperationItem);
  EXPECT_TRUE(page->row(1).popUp->text().startsWith("Window Manager - "));
  ASSERT_NE(submenuItem(*page, page->row(1).windowOperationItem, 130), nullptr);
  EXPECT_TRUE(submenuItem(*page, page->row(1).windowOperationItem, 130)->isChecked());
  EXPECT_TRUE(submenuItem(*page, page->row(1).windowOperationItem, 103)->isChecked()) << "its base item, mixed";
  EXPECT_TRUE(submenuItem(*page, page->row(1).windowOperationItem, 180)->font().italic());
  EXPECT_FALSE(submenuItem(*page, page->row(1).windowOperationItem, 104)->isChecked());
  // A fixed item afterwards puts the family back in its generic state.
  choose(*page, 1, 9);
  EXPECT_EQ(code("LeftControl"), 9);
  EXPECT_EQ(DoublePressPopUpButton::tagOf(page->row(1).windowOperationItem), 100);
  // A focus direction.
  submenuItem(*page, page->row(2).focusWindowItem, 66)->trigger();
  EXPECT_EQ(code("RightControl"), 66);
  EXPECT_EQ(page->row(2).openSettingButton->subName, "PSWFocusWindowDisplayViewController");
}

TEST_F(ModifierDoublePressPageTest, ChoosingAPresetWithoutIdentifierNumbersItAndAsksZentileToReload) {
  start();
  auto entry = [](const char* title, std::int64_t id) {
    platform::PlistDictionary d{{"title", PlistValue::string(title)}};
    if (id) d["presetAllID"] = PlistValue::integer(id);
    return PlistValue::dictionary(d);
  };
  zentile->set("WindowOperationPresetDict",
               PlistValue::dictionary({{"all", PlistValue::array({entry("A", 0), entry("B", 3)})}}));
  auto page = make();
  QAction* preset = page->windowOperationPresetMenuItemForType(1);
  page->menuWillOpen(page->row(1).windowOperationItem->menu());
  page->menuWillOpen(preset->menu());
  QAction* a = nullptr;
  for (QAction* item : preset->menu()->actions())
    if (item->text() == "A") a = item;
  ASSERT_NE(a, nullptr);
  a->trigger();
  EXPECT_EQ(code("LeftControl"), 10000001);
  EXPECT_EQ(zentile->object("WindowOperationPresetDict")["all"].at(0)["presetAllID"].toInt(), 1);
  const auto requests = center.postsNamed("ZentilePreferences.performSelectorInWindowOperationController");
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].userInfo.at("selector"), PlistValue::string("initializeUserDefaults:"));
  EXPECT_EQ(page->row(1).popUp->text().toStdString(), "Window Manager - A");
  // The changed dictionary emptied the preset submenu; it is filled and marked at its next opening.
  rt.drain();
  page->menuWillOpen(preset->menu());
  for (QAction* item : preset->menu()->actions()) {
    if (item->text() == "A") {
      EXPECT_TRUE(item->isChecked());
    }
  }
}

TEST_F(ModifierDoublePressPageTest, FilesAreChosenForgottenAndCheckedWhenReselected) {
  start();
  zentile->set("TagLeftShiftDoublePressPopUpButton", PlistValue::integer(5));
  auto page = make();
  // Cancelling the panel keeps the previous action (after the transient -2).
  choose(*page, 5, -2);
  EXPECT_EQ(code("LeftShift"), -2);
  EXPECT_TRUE(page->row(5).openSettingButton->isHidden());
  ASSERT_TRUE(panelDone);
  panelDone(std::nullopt);
  EXPECT_EQ(code("LeftShift"), 5);
  EXPECT_EQ(page->row(5).popUp->selectedTag(), 5);

  // A workflow, executed with its input collected first.
  const std::string workflow = makeFile("Tidy Up.workflow");
  choose(*page, 5, -2);
  answers = {{0, true}};
  panelDone(QString::fromStdString(workflow));
  EXPECT_EQ(zentile->stringForKey("LeftShiftDoublePressSelectFilePath"), "Execute Workflow*: ~/Tidy Up.workflow");
  EXPECT_EQ(code("LeftShift"), -1);
  QAction* file = page->row(5).fileItem;
  EXPECT_TRUE(file->isVisible());
  EXPECT_EQ(file->text().toStdString(), "Tidy Up");
  EXPECT_EQ(file->toolTip().toStdString(), "Execute Workflow with Input: " + workflow);
  // Re-selecting asks again, with the check box on as stored.
  answers = {{0, false}};
  choose(*page, 5, -1);
  EXPECT_TRUE(lastAlert.checkBoxOn);
  EXPECT_EQ(zentile->stringForKey("LeftShiftDoublePressSelectFilePath"), "Execute Workflow: ~/Tidy Up.workflow");

  // A file whose name starts like the tool tip's prefix keeps its own path (the tool tip is never
  // read back).
  const std::string odd = makeFile("Execute Workflow with Input: notes.txt");
  choose(*page, 5, -2);
  panelDone(QString::fromStdString(odd));
  EXPECT_EQ(zentile->stringForKey("LeftShiftDoublePressSelectFilePath"), "~/Execute Workflow with Input: notes.txt");
  choose(*page, 5, -1);
  EXPECT_TRUE(file->isVisible()) << "the file is found where it is";
  EXPECT_EQ(code("LeftShift"), -1);

  // Forgetting the file while a window operation is the action keeps the operation.
  submenuItem(*page, page->row(5).windowOperationItem, 104)->trigger();
  choose(*page, 5, -3);
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(code("LeftShift"), 104);
  EXPECT_EQ(zentile->stringForKey("LeftShiftDoublePressSelectFilePath"), "");

  // A chosen file that was deleted since: the alert, the file forgotten, none chosen.
  choose(*page, 5, -2);
  panelDone(QString::fromStdString(makeFile("gone.txt")));
  ASSERT_EQ(code("LeftShift"), -1);
  QFile::remove(home.filePath("gone.txt"));
  alerts.clear();
  choose(*page, 5, -1);
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0], "“gone.txt” no longer exists.");
  EXPECT_FALSE(file->isVisible());
  EXPECT_EQ(code("LeftShift"), 0);
  EXPECT_EQ(zentile->stringForKey("LeftShiftDoublePressSelectFilePath"), "");
  // The panel of the next choice starts in the folder of the shown file, else the applications.
  choose(*page, 5, -2);
  EXPECT_EQ(panelFolders.back(), "/usr/share/applications");
}

TEST_F(ModifierDoublePressPageTest, GoingOutOfViewLowersTheMeasuringFlag) {
  start();
  auto page = make();
  own->set("PreferencesIsMeasuringModifierKey", PlistValue::boolean(true));
  page->viewWillDisappear();
  EXPECT_FALSE(own->boolForKey("PreferencesIsMeasuringModifierKey"));
}

}  // namespace
