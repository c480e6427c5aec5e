// The settings window offscreen: its sections and pages, the remembered selection, the arrow keys
// between the sidebars, navigation requests with the one-step go-back, and Zentile's request.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/key_display_notation.h"
#include "preferences/framework/numeric_controls.h"
#include "preferences/framework/setting_binding.h"
#include "preferences/settings_window.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preference_spec.h"
#include "tests/preferences/preferences_app_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/menu_item_keys.h"
#include "ui/shortcut_recorder.h"

namespace {

using platform::PlistValue;
using preferences::PreferencesNavigationRequest;
using preferences::PSubViewController;
using preferences::WindowController;

class SettingsWindowTest : public PreferencesAppTest {
 protected:
  WindowController& open() {
    start();
    window = std::make_unique<WindowController>();
    window->show();
    rt.drain();
    return *window;
  }
  void TearDown() override {
    window.reset();
    PreferencesAppTest::TearDown();
  }
  preferences::ViewController& content() { return *window->viewController(); }
  std::string place() {
    auto* section = content().currentSection();
    std::string s = section->className();
    if (auto* c = qobject_cast<PSubViewController*>(section)) s += " " + c->currentPage()->className();
    return s;
  }
  void navigate(const std::string& mainName, const std::string& subName) {
    delegate->requestNavigation(PreferencesNavigationRequest{mainName, subName, false});
    rt.drain();
  }
  std::string stored(const char* key) { return own->stringForKey(key); }

  std::unique_ptr<WindowController> window;
};

TEST_F(SettingsWindowTest, ListsTheSectionsWithStageManagerFromMacOS13AndEveryPageByItsClass) {
  open();
  auto& c = content();
  ASSERT_EQ(c.mainTableView->count(), 16);
  EXPECT_EQ(c.mainTableView->item(14)->text().toStdString(), "Stage Manager");
  EXPECT_EQ(c.mainTableView->item(15)->text().toStdString(), "Advanced");
  EXPECT_EQ(c.section(1)->className(), "PWindowListViewController");
  auto* windowList = qobject_cast<PSubViewController*>(c.section(1));
  ASSERT_NE(windowList, nullptr);
  ASSERT_EQ(windowList->pageCount(), 8);
  EXPECT_EQ(windowList->page(4)->className(), "PWLExclusionViewController");
  // Every page's class occurs once in the window, so requests can name it.
  std::set<std::string> names;
  int pages = 0;
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    names.insert(c.section(i)->className());
    ++pages;
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i))) {
      for (int j = 0; j < sub->pageCount(); ++j, ++pages) names.insert(sub->page(j)->className());
    }
  }
  EXPECT_EQ(static_cast<int>(names.size()), pages);
  // Every row has a name from the string table.
  for (int i = 0; i < c.mainTableView->count(); ++i) EXPECT_FALSE(c.mainTableView->item(i)->text().isEmpty()) << i;

  window.reset();
  MyMethod::setSystemVersion(1200);
  window = std::make_unique<WindowController>();
  EXPECT_EQ(content().mainTableView->count(), 15);
  EXPECT_EQ(content().mainTableView->item(14)->text().toStdString(), "Advanced");
}

// Every recorder of a global hot key on every page is tied to the catalogue's row of that hot key:
// its identifier, record and switch, as Zentile's registrar of the row reads them; and a hot key of
// the lists the pages show one by one has its recorder on one.
TEST_F(SettingsWindowTest, EveryPagesHotKeyRecordersAreCatalogueRows) {
  zentile_test::LogCapture log("zentile.preferences");
  open();
  auto& c = content();
  std::set<std::string> tied;
  const auto check = [&](QWidget* page) {
    for (const ui::ShortcutRecorder* recorder : page->findChildren<ui::ShortcutRecorder*>()) {
      const std::string_view name = settings::hotKeyNameOfIdentifier(recorder->identifier());
      if (name.empty()) continue;  // an in-panel key, no global hot key
      ASSERT_NE(settings::hotKeyCatalogueRow(name), nullptr) << recorder->identifier();
      EXPECT_EQ(recorder->settingsKey(), settings::hotKeySettingsKey(name)) << recorder->identifier();
      EXPECT_EQ(recorder->enableKey(), settings::hotKeySwitchKey(name)) << recorder->identifier();
      tied.insert(recorder->identifier());
    }
  };
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    check(c.section(i));
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
      for (int j = 0; j < sub->pageCount(); ++j) check(sub->page(j));
  }
  EXPECT_FALSE(tied.empty()) << "no page has a recorder of a hot key";
  // Each hot key of the lists the pages show one by one has its recorder on some page (the switching
  // and operation lists' keys are recorded in a sheet or one at a time, which this walk does not open).
  using List = settings::HotKeyCatalogueRow::List;
  for (const settings::HotKeyCatalogueRow& row : settings::hotKeyCatalogue()) {
    if (row.list != List::Others && row.list != List::StageManager) continue;
    EXPECT_TRUE(tied.count(settings::hotKeyIdentifier(row.name))) << row.name << " has no recorder on any page";
  }
  // A recorder made for a name without a row stays untied, and says so.
  EXPECT_EQ(log.count("no hot key of Zentile is named"), 0) << log.text();
}

// Remembered values travel with an export only under the record keys the settings lines mark: every
// control of a page that offers remembered values keeps them under a listed key (scripts/check-house
// holds the other way: every marked setting is named by some page).
// A slider or stepper bound to a setting whose line is marked remembered() offers its values by the
// binding alone, and every control of every page is bound to a setting the registry holds.
TEST_F(SettingsWindowTest, EveryPagesRememberedValuesAreExported) {
  zentile_test::LogCapture log("zentile.settings");
  zentile_test::LogCapture pages("zentile.preferences");
  open();
  auto& c = content();
  std::set<std::string> offered;
  const auto carriesItsRecordKey = [](const QObject* control, const std::string& recordKey) {
    const preferences::SettingBinding* binding = preferences::SettingBinding::of(control);
    if (!binding || !binding->line() || !settings::preferenceSpec(*binding->line()).keepsRecord) return;
    EXPECT_EQ(recordKey, settings::recordKeyOf(*binding->line())) << binding->key();
  };
  const auto check = [&](QWidget* page) {
    for (const auto* slider : page->findChildren<preferences::PSlider*>()) {
      if (!slider->recordKey.empty()) offered.insert(slider->recordKey);
      carriesItsRecordKey(slider, slider->recordKey);
    }
    for (const auto* stepper : page->findChildren<preferences::PStepper*>()) {
      if (!stepper->recordKey.empty()) offered.insert(stepper->recordKey);
      carriesItsRecordKey(stepper, stepper->recordKey);
    }
  };
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    check(c.section(i));
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
      for (int j = 0; j < sub->pageCount(); ++j) check(sub->page(j));
  }
  const auto& listed = settings::MyUserRegistrationDefaults::preferencesRecordKeys();
  const std::set<std::string> exported(listed.begin(), listed.end());
  EXPECT_GT(offered.size(), 10u) << "the pages' remembered values were read";
  for (const std::string& key : offered) EXPECT_TRUE(exported.count(key)) << key << " is offered but not exported";
  EXPECT_EQ(log.count("were asked for"), 0) << log.text();
  EXPECT_EQ(pages.count("which is no setting of Zentile's"), 0) << pages.text();
}

// No two controls of a page's grid share a cell: a row added to a page goes below the others, never
// over one (a page places its rows after its hot keys' by the grid's own count, not a row number).
TEST_F(SettingsWindowTest, NoTwoControlsOfAPageShareAGridCell) {
  open();
  auto& c = content();
  std::size_t grids = 0;
  const auto check = [&](QWidget* page) {
    for (const QGridLayout* grid : page->findChildren<QGridLayout*>()) {
      ++grids;
      struct Cell {
        int row, column, rows, columns;
        const QWidget* widget;
      };
      std::vector<Cell> cells;
      for (int i = 0; i < grid->count(); ++i) {
        const QWidget* widget = grid->itemAt(i)->widget();
        if (!widget || widget->isHidden()) continue;
        Cell cell{0, 0, 0, 0, widget};
        grid->getItemPosition(i, &cell.row, &cell.column, &cell.rows, &cell.columns);
        for (const Cell& other : cells) {
          const bool overlap = cell.row < other.row + other.rows && other.row < cell.row + cell.rows &&
                               cell.column < other.column + other.columns && other.column < cell.column + cell.columns;
          EXPECT_FALSE(overlap) << page->metaObject()->className() << ": " << widget->metaObject()->className() << " "
                                << widget->objectName().toStdString() << " over "
                                << other.widget->metaObject()->className() << " "
                                << other.widget->objectName().toStdString() << " at row " << cell.row << ", column "
                                << cell.column;
        }
        cells.push_back(cell);
      }
    }
  };
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    check(c.section(i));
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
      for (int j = 0; j < sub->pageCount(); ++j) check(sub->page(j));
  }
  EXPECT_GT(grids, 10u) << "the pages' grids were read";
}

// The pages' labels follow one rule: a label that names the control of its form row ends with a
// colon ("Thumbnail size:"), a check box's text never does ("Show the window title").
TEST_F(SettingsWindowTest, EveryPagesFormLabelsEndWithAColonAndCheckBoxesWithout) {
  open();
  auto& c = content();
  std::size_t labels = 0;
  const auto check = [&](QWidget* page) {
    for (const QCheckBox* box : page->findChildren<QCheckBox*>())
      EXPECT_FALSE(box->text().trimmed().endsWith(':'))
          << page->metaObject()->className() << ": the check box \"" << box->text().toStdString() << "\"";
    for (const QFormLayout* form : page->findChildren<QFormLayout*>())
      for (int row = 0; row < form->rowCount(); ++row) {
        const QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
        const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
        if (!label || label->text().trimmed().isEmpty()) continue;
        ++labels;
        EXPECT_TRUE(label->text().trimmed().endsWith(':'))
            << page->metaObject()->className() << ": the form label \"" << label->text().toStdString() << "\"";
      }
    // A grid's row read the same way: a label in the first column naming the choice or value the
    // next column holds, and nothing after it that the label and the control would read on into.
    const auto control = [](const QWidget* w) {
      return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
             qobject_cast<const QLineEdit*>(w) || qobject_cast<const QSlider*>(w);
    };
    for (const QGridLayout* grid : page->findChildren<QGridLayout*>())
      for (int row = 0; row < grid->rowCount(); ++row) {
        const QLayoutItem* first = grid->itemAtPosition(row, 0);
        const QLayoutItem* second = grid->itemAtPosition(row, 1);
        const auto* label = first ? qobject_cast<const QLabel*>(first->widget()) : nullptr;
        if (!label || label->text().trimmed().isEmpty() || !second || !control(second->widget())) continue;
        bool more = false;
        for (int column = 2; column < grid->columnCount(); ++column)
          if (const QLayoutItem* after = grid->itemAtPosition(row, column); after && after != second && after->widget())
            more = more || qobject_cast<const QLabel*>(after->widget());
        if (more) continue;
        ++labels;
        EXPECT_TRUE(label->text().trimmed().endsWith(':'))
            << page->metaObject()->className() << ": the grid label \"" << label->text().toStdString() << "\"";
      }
  };
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    check(c.section(i));
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
      for (int j = 0; j < sub->pageCount(); ++j) check(sub->page(j));
  }
  EXPECT_GT(labels, 10u) << "the pages' form labels were read";
}

// Pop-up entries are written in sentence case, as check boxes and table rows are, whichever page
// holds them: after the first word no word is capitalised but a name ("Stage Manager") or an
// abbreviation; a parenthesis and a glyph suffix ("Window list - ⌘") are read the same way.
TEST_F(SettingsWindowTest, EveryPagesPopUpEntriesAreInSentenceCase) {
  open();
  auto& c = content();
  const std::set<QString> names = {"Zentile", "Dock", "Stage", "Manager", "Mission", "Control", "Launchpad"};
  const QRegularExpression word(QStringLiteral("[\\p{L}][\\p{L}’'-]*"));
  std::size_t entries = 0;
  const auto check = [&](QWidget* page) {
    for (const QComboBox* box : page->findChildren<QComboBox*>())
      for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        bool first = true;
        for (auto it = word.globalMatch(text); it.hasNext();) {
          const QString w = it.next().captured(0);
          ++entries;
          const bool capital = w.at(0).isUpper() && w != w.toUpper() && !names.count(w);
          EXPECT_FALSE(!first && capital) << page->metaObject()->className() << " " << box->objectName().toStdString()
                                          << ": \"" << text.toStdString() << "\" capitalises " << w.toStdString();
          first = false;
        }
      }
  };
  for (int i = 0; i < c.mainTabViewController->count(); ++i) {
    check(c.section(i));
    if (auto* sub = qobject_cast<PSubViewController*>(c.section(i)))
      for (int j = 0; j < sub->pageCount(); ++j) check(sub->page(j));
  }
  EXPECT_GT(entries, 100u) << "the pages' pop-up entries were read";
}

TEST_F(SettingsWindowTest, RemembersTheSelectedSectionAndPageAcrossRuns) {
  own->set("SelectedIndex", PlistValue::integer32(3));
  own->set("WindowOperationSelectedIndex", PlistValue::integer32(2));
  open();
  EXPECT_EQ(place(), "PWindowOperationViewController PWOSplitAssistViewController");

  // A selection by hand is stored and drops a go-back target.
  own->set("FlagGoBack", PlistValue::boolean(true));
  content().mainTableView->selectRow(1);
  EXPECT_EQ(own->integerForKey("SelectedIndex"), 1);
  EXPECT_FALSE(own->boolForKey("FlagGoBack"));
  auto* windowList = qobject_cast<PSubViewController*>(content().currentSection());
  windowList->subTableView->selectRow(4);
  EXPECT_EQ(own->integerForKey("WindowListSelectedIndex"), 4);
  EXPECT_EQ(place(), "PWindowListViewController PWLExclusionViewController");

  // Rows that do not exist leave the first row.
  window.reset();
  own->set("SelectedIndex", PlistValue::integer32(99));
  window = std::make_unique<WindowController>();
  window->show();
  EXPECT_EQ(place(), "PGeneralViewController");
}

TEST_F(SettingsWindowTest, ArrowKeysMoveBetweenTheSidebars) {
  open();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto& c = content();
  c.mainTableView->setFocus();
  c.mainTableView->selectRow(0);
  // On a single pane the right arrow is swallowed.
  QTest::keyClick(c.mainTableView, Qt::Key_Right);
  EXPECT_EQ(c.mainTableView->currentRow(), 0);
  c.mainTableView->selectRow(1);
  auto* container = qobject_cast<PSubViewController*>(c.currentSection());
  QTest::keyClick(c.mainTableView, Qt::Key_Right);
  EXPECT_EQ(QApplication::focusWidget(), container->subTableView);
  QTest::keyClick(container->subTableView, Qt::Key_Down);
  EXPECT_EQ(container->subTableView->currentRow(), 1);
  QTest::keyClick(container->subTableView, Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), c.mainTableView);
  EXPECT_EQ(c.mainTableView->currentRow(), 1);
}

TEST_F(SettingsWindowTest, ARequestMovesThereAndOneStepGoesBack) {
  open();
  navigate("PWindowListViewController", "PWLAppearanceViewController");
  EXPECT_EQ(place(), "PWindowListViewController PWLAppearanceViewController");
  EXPECT_EQ(stored("GoBackMainName"), "PGeneralViewController");
  EXPECT_EQ(stored("GoBackTooltip"), "General");

  navigate("PWindowOperationViewController", "PWOSnapViewController");
  EXPECT_EQ(place(), "PWindowOperationViewController PWOSnapViewController");
  EXPECT_TRUE(own->boolForKey("FlagGoBack"));
  EXPECT_EQ(stored("GoBackMainName"), "PWindowListViewController");
  EXPECT_EQ(stored("GoBackSubName"), "PWLAppearanceViewController");
  EXPECT_EQ(stored("GoBackTooltip"), "Window List > Appearance");
  EXPECT_TRUE(window->goBackMenuItem->isEnabled());
  auto* pane = content().currentSection();
  auto* snap = qobject_cast<PSubViewController*>(pane)->currentPage();
  EXPECT_TRUE(snap->goBackButton->isVisibleTo(window.get()));
  EXPECT_EQ(snap->goBackButton->toolTip().toStdString(), "Window List > Appearance");

  // Back, once: the target is gone afterwards.
  window->goBackMenuItem->trigger();
  rt.drain();
  EXPECT_EQ(place(), "PWindowListViewController PWLAppearanceViewController");
  EXPECT_FALSE(own->boolForKey("FlagGoBack"));
  EXPECT_FALSE(window->goBackMenuItem->isEnabled());
  EXPECT_EQ(stored("GoBackMainName"), "");

  // A pane's open-setting button asks the same way; one without names asks nothing.
  preferences::POpenSettingButton open("Open");
  open.click();
  rt.drain();
  EXPECT_EQ(place(), "PWindowListViewController PWLAppearanceViewController");
  open.mainName = "PMouseCursorViewController";
  open.subName = "PMCWarpMouseCursorViewController";
  open.click();
  rt.drain();
  EXPECT_EQ(place(), "PMouseCursorViewController PMCWarpMouseCursorViewController");
  EXPECT_EQ(stored("GoBackSubName"), "PWLAppearanceViewController");
}

TEST_F(SettingsWindowTest, RequestsThatMoveNothingClearTheTarget) {
  open();
  const auto withTarget = [this] {
    own->set("FlagGoBack", PlistValue::boolean(true));
    own->set("GoBackMainName", PlistValue::string("PGeneralViewController"));
  };
  navigate("PWindowListViewController", "PWLAppearanceViewController");
  struct Case {
    const char* mainName;
    const char* subName;
    const char* place;
    bool target;
    const char* targetSub;
    const char* tooltip;
  } cases[] = {
      // The current place: nothing moves, the target goes.
      {"PWindowListViewController", "PWLAppearanceViewController",
       "PWindowListViewController PWLAppearanceViewController", false, "", ""},
      // A class in no tab.
      {"PNoSuchViewController", "", "PWindowListViewController PWLAppearanceViewController", false, "", ""},
      // Only a page of the current section: the section is named in the target too.
      {"", "PWLExclusionViewController", "PWindowListViewController PWLExclusionViewController", true,
       "PWLAppearanceViewController", "Window List > Appearance"},
      // A section that exists with a page it does not have: the section with its remembered page.
      {"PHotCornerViewController", "PWLExclusionViewController", "PHotCornerViewController PHCBasicViewController",
       true, "PWLExclusionViewController", "Window List > Exclusion"},
  };
  for (const auto& c : cases) {
    withTarget();
    navigate(c.mainName, c.subName);
    EXPECT_EQ(place(), c.place) << c.mainName << " " << c.subName;
    EXPECT_EQ(own->boolForKey("FlagGoBack"), c.target) << c.mainName << " " << c.subName;
    EXPECT_EQ(stored("GoBackSubName"), c.targetSub) << c.mainName << " " << c.subName;
    EXPECT_EQ(stored("GoBackTooltip"), c.tooltip) << c.mainName << " " << c.subName;
  }

  // From a single pane: a section name, no page, the section title alone.
  content().mainTableView->selectRow(8);
  navigate("PModifierFlagDoublePressViewController", "");
  EXPECT_EQ(place(), "PModifierFlagDoublePressViewController");
  EXPECT_EQ(stored("GoBackMainName"), "PAppMenuBarViewController");
  EXPECT_EQ(stored("GoBackSubName"), "");
  EXPECT_EQ(stored("GoBackTooltip"), "Application Menu Bar");
  // A later selection by hand turns the go-back item off.
  content().mainTableView->selectRow(2);
  rt.drain();
  EXPECT_FALSE(window->goBackMenuItem->isEnabled());
}

TEST_F(SettingsWindowTest, ASheetDropsTheGoBackTargetAndARequestClosesItFirst) {
  open();
  navigate("PWindowListViewController", "PWLAppearanceViewController");
  ASSERT_TRUE(own->boolForKey("FlagGoBack"));
  QPointer<preferences::PSheetViewController> sheet =
      new preferences::PSheetViewController("PTestSheetViewController", "Sheet");
  sheet->beginSheet(window.get());
  EXPECT_TRUE(sheet->sheetWindow()->isVisible());
  EXPECT_TRUE(sheet->sheetWindow()->isModal());
  EXPECT_TRUE(delegate->preferencesWindowAttachSheet);
  EXPECT_FALSE(own->boolForKey("FlagGoBack"));
  QPointer<QWidget> dialog = sheet->sheetWindow();
  navigate("PHotCornerViewController", "");
  EXPECT_TRUE(!dialog || !dialog->isVisible());
  EXPECT_FALSE(delegate->preferencesWindowAttachSheet);
  EXPECT_EQ(place(), "PHotCornerViewController PHCBasicViewController");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sheet.isNull()) << "the pane goes with its sheet";
}

TEST_F(SettingsWindowTest, ZentilesRequestNavigatesAndOnlyZentileIsHeard) {
  open();
  window->hide();
  const std::string self = std::to_string(delegate->orvanPreferencesPID());
  // Another process writing our id as object is not Zentile: nothing moves.
  center.inject("Zentile.openPreferences", self,
                {{"mainName", PlistValue::string("PWindowListViewController")},
                 {"subName", PlistValue::string("PWLExclusionViewController")}},
                /*senderPid=*/1, ":1.99");
  rt.drain();
  EXPECT_EQ(place(), "PGeneralViewController");
  EXPECT_FALSE(window->isVisible());

  // Zentile's request as its checked handler gets it.
  platform::DistributedNotification n;
  n.name = "Zentile.openPreferences";
  n.object = self;
  n.userInfo = {{"mainName", PlistValue::string("PWindowListViewController")},
                {"subName", PlistValue::string("PWLExclusionViewController")}};
  content().openPreferences(n);
  EXPECT_EQ(place(), "PWindowListViewController PWLExclusionViewController");
  EXPECT_TRUE(window->isVisible());
  // Without user info it only brings the window forward and leaves the go-back state.
  n.userInfo.clear();
  content().openPreferences(n);
  EXPECT_EQ(place(), "PWindowListViewController PWLExclusionViewController");
  EXPECT_TRUE(own->boolForKey("FlagGoBack"));
}

// A pane with a recorder, as the hot-key panes will be.
class SettingsWindowAnswerLog : public preferences::ShortCutAnswerReceiver {
 public:
  void shortCutRegisterHotKeyError(const platform::DistributedNotification& n) override {
    heard.push_back("error " + n.object);
  }
  void shortCutIsRecordingHotKey(const platform::DistributedNotification& n) override {
    heard.push_back("recording " + n.object);
  }
  void shortCutDidUnregisterHotKey(const platform::DistributedNotification& n) override {
    heard.push_back("unregister " + n.object);
  }
  std::vector<std::string> heard;
};

TEST_F(SettingsWindowTest, ZentilesHotKeyAnswersReachOnlyThePaneOfTheFocusedRecorder) {
  open();
  SettingsWindowAnswerLog pane;
  platform::DistributedNotification n;
  n.object = std::to_string(delegate->orvanPreferencesPID());
  n.name = "Zentile.preferencesShortCutIsRecordingHotKey";
  content().shortCutNotification(n);  // no recorder has focus
  EXPECT_TRUE(pane.heard.empty());
  QObject recorder;
  delegate->focusRecorder = &recorder;
  delegate->focusRecorderPane = &pane;
  for (const char* name :
       {"Zentile.preferencesShortCutRegisterHotKeyError", "Zentile.preferencesShortCutIsRecordingHotKey",
        "Zentile.preferencesShortCutDidUnregisterHotKey"}) {
    n.name = name;
    content().shortCutNotification(n);
  }
  EXPECT_EQ(pane.heard,
            (std::vector<std::string>{"error " + n.object, "recording " + n.object, "unregister " + n.object}));
  // Another process's answer never reaches the handler.
  center.inject("Zentile.preferencesShortCutIsRecordingHotKey", n.object, {}, 1, ":1.99");
  rt.drain();
  EXPECT_EQ(pane.heard.size(), 3U);
  delegate->focusRecorderPane = nullptr;
}

TEST_F(SettingsWindowTest, TheShellAsksZentileForItsAboutPanelAndQuitsOnlyZentile) {
  start();
  delegate->openAboutPanel();
  const auto posts = center.postsNamed("ZentilePreferences.performSelector");
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].object, std::to_string(::getpid()));
  EXPECT_EQ(posts[0].userInfo, (platform::PlistDictionary{{"selector", PlistValue::string("openAboutPanel:")},
                                                          {"sender", PlistValue::string("ZentilePreferences")}}));
  EXPECT_TRUE(posts[0].deliverImmediately);
  // No Zentile found (outside the bundle, nobody owns its name): the quit action beeps.
  EXPECT_EQ(delegate->orvanPID(), 0);
  EXPECT_EQ(delegate->orvanString(), "Zentile");
  delegate->quitZentile();
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(terminated.empty());
  // A go-back target left by an earlier run is gone at the next start.
  own->set("FlagGoBack", PlistValue::boolean(true));
  own->set("GoBackMainName", PlistValue::string("PGeneralViewController"));
  start();
  EXPECT_FALSE(own->boolForKey("FlagGoBack"));
  EXPECT_EQ(own->stringForKey("GoBackMainName"), "");
  // Without one, clearing it (as the quit does) changes nothing: no removal of a key the file never
  // held waits to be written (and, at an exit that cannot write, to be named lost).
  ASSERT_TRUE(own->synchronize());
  delegate->clearGoBackTarget();
  EXPECT_EQ(own->unwrittenKeys(), std::vector<std::string>{});
}

// The window's menus as a user on X11 reads them: Command-Q and Command-[ written with Super, as the
// program's other keys are, answered as Qt delivers Super (its Meta); the desktop's own quit and
// back keys answer too. No item shows Qt's own words for a shortcut.
TEST_F(SettingsWindowTest, OnX11TheMenusShowTheirKeysWithSuper) {
  platform::setKeyNotationStyle(platform::KeyNotationStyle::LinuxNames);
  struct GlyphsAfter {
    ~GlyphsAfter() { platform::setKeyNotationStyle(platform::KeyNotationStyle::Glyphs); }
  } glyphsAfter;
  open();
  std::map<std::string, std::string> shown;
  for (QAction* top : window->menuBar()->actions()) {
    ASSERT_NE(top->menu(), nullptr);
    for (QAction* a : top->menu()->actions()) {
      if (a->isSeparator()) continue;
      shown[ui::menuItemTitle(*a).toStdString()] = ui::shownMenuItemKeys(*a).toStdString();
      EXPECT_TRUE(a->shortcut().isEmpty() || a->text().contains('\t')) << a->text().toStdString();
    }
  }
  EXPECT_EQ(shown["Quit Zentile Preferences"], "Super+Q");
  EXPECT_EQ(shown["Back"], "Super+[");
  EXPECT_TRUE(window->goBackMenuItem->shortcuts().contains(QKeySequence(Qt::MetaModifier | Qt::Key_BracketLeft)));
  EXPECT_TRUE(window->goBackMenuItem->shortcuts().contains(QKeySequence(QKeySequence::Back)));
}

}  // namespace
