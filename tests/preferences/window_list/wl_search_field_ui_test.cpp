// The search-field page's prefix characters: values written from elsewhere repaired to one whole
// character or switched off, typed prefixes refused, taken or moved from another prefix (tables),
// one character kept while typing, and each field's restore and remembered-value menu. Then the
// command list sheet the page opens.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTest>

#include "preferences/settings_window.h"
#include "preferences/window_list/wl_command_list.h"
#include "preferences/window_list/wl_search_field.h"
#include "settings/window_list_commands.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLSearchFieldViewController;
using P = PWLSearchFieldViewController::Prefix;

class WLSearchFieldPageTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void TearDown() override {
    page.reset();
    PreferencesAppTest::TearDown();
  }
  void open() {
    page = std::make_unique<PWLSearchFieldViewController>("Search Field");
    page->show();
    rt.drain();
  }
  std::string stored(P p) { return zentile->object(PWLSearchFieldViewController::prefixKeys()[p]).toString(); }
  void write(P p, const std::string& value) {
    zentile->set(PWLSearchFieldViewController::prefixKeys()[p], PlistValue::string(value));
    rt.drain();
  }
  // Types `text` into a prefix field and commits it as Return does.
  void commit(P p, const QString& text) {
    page->textFields[p]->setText(text);
    page->changePrefixCharacterTextField(page->textFields[p]);
    rt.drain();
  }

  std::unique_ptr<PWLSearchFieldViewController> page;
};

TEST_F(WLSearchFieldPageTest, AValueFromElsewhereIsCutToOneWholeCharacterOrSwitchedOff) {
  open();
  EXPECT_EQ(page->textFields[P::Command]->text().toStdString(), ";");
  EXPECT_EQ(page->textFields[P::ActiveSpace]->text().toStdString(), "") << "the marker shows as empty";
  EXPECT_FALSE(page->enableFlag(P::ActiveSpace));
  struct Case {
    const char* written;
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {";;", ";", ";"},    {"ab", "(null)", ""}, {"", "(null)", ""},       {"7", "(null)", ""},
      {" ", "(null)", ""}, {"é", "(null)", ""},  {"\u0301", "(null)", ""},  // a combining mark
      {"😀", "😀", "😀"},  // outside the basic plane: one character, kept whole
      {"😀!", "😀", "😀"},    {"#x", "#", "#"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    write(P::Command, c.written);
    EXPECT_EQ(stored(P::Command), c.stored);
    EXPECT_EQ(page->textFields[P::Command]->text().toStdString(), c.shown);
    EXPECT_EQ(page->enableFlag(P::Command), std::string(c.stored) != "(null)");
  }
}

TEST_F(WLSearchFieldPageTest, ATypedPrefixIsRefusedTakenOrMovedFromAnotherPrefix) {
  struct Case {
    const char* name;
    P field;
    QString typed;
    std::array<const char*, 3> before;
    int answer;
    const char* message;  // empty: no alert
    std::size_t buttons;
    std::array<const char*, 3> after;
  };
  const int ok = platform::kAlertFirstButtonReturn, move = ok + 1;
  const QString lone = QString(QChar(0xD83D));
  const Case cases[] = {
      {"a letter is refused",
       P::Command,
       "a",
       {";", "/", "(null)"},
       ok,
       "‘ a ’ cannot be a prefix.",
       1,
       {"(null)", "/", "(null)"}},
      {"a digit is refused",
       P::AllWindows,
       "4",
       {";", "/", "(null)"},
       ok,
       "‘ 4 ’ cannot be a prefix.",
       1,
       {";", "(null)", "(null)"}},
      {"half a character is refused", P::Command, lone, {";", "/", "(null)"}, ok, "", 1, {"(null)", "/", "(null)"}},
      {"OK leaves the other prefix",
       P::Command,
       "/",
       {";", "/", "(null)"},
       ok,
       "‘ / ’ is already the prefix for all windows.",
       2,
       {"(null)", "/", "(null)"}},
      {"the second button moves it here",
       P::Command,
       "/",
       {";", "/", "(null)"},
       move,
       "‘ / ’ is already the prefix for all windows.",
       2,
       {"/", "(null)", "(null)"}},
      {"the command prefix is found first",
       P::ActiveSpace,
       "!",
       {"!", "!", "(null)"},
       move,
       "‘ ! ’ is already the typed-command prefix.",
       2,
       {"(null)", "!", "!"}},
      {"a prefix that is off is no conflict",
       P::Command,
       "#",
       {"(null)", "(null)", "(null)"},
       ok,
       "",
       0,
       {"#", "(null)", "(null)"}},
      {"the field's own character is no conflict",
       P::Command,
       ";",
       {";", "/", "(null)"},
       ok,
       "",
       0,
       {";", "/", "(null)"}},
      {"an emoji is one character", P::ActiveSpace, "😀", {";", "/", "(null)"}, ok, "", 0, {";", "/", "😀"}},
      {"an emoji is compared whole",
       P::AllWindows,
       "😀",
       {";", "/", "😀x"},
       ok,
       "‘ 😀 ’ is already the prefix for the active desktop.",
       2,
       {";", "(null)", "😀"}},
      {"an empty field switches the prefix off",
       P::AllWindows,
       "",
       {";", "/", "(null)"},
       ok,
       "",
       0,
       {";", "(null)", "(null)"}},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = 0; p < 3; ++p) write(static_cast<P>(p), c.before[p]);
    alerts.clear();
    alertAnswer = c.answer;
    commit(c.field, c.typed);
    if (c.buttons == 0) {
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_EQ(alerts.size(), 1u);
      if (*c.message) {
        EXPECT_EQ(alerts[0].messageText, c.message);
      }
      EXPECT_EQ(alerts[0].buttons.size(), c.buttons);
    }
    for (int p = 0; p < 3; ++p) EXPECT_EQ(stored(static_cast<P>(p)), c.after[p]) << "prefix " << p;
    EXPECT_EQ(page->textFields[c.field]->text().toStdString(),
              std::string(c.after[c.field]) == "(null)" ? "" : c.after[c.field]);
  }
}

TEST_F(WLSearchFieldPageTest, TypingKeepsTheCharacterJustTyped) {
  open();
  preferences::PWLPrefixCharacterTextField* field = page->textFields[P::Command];
  field->setFocus();
  field->setCursorPosition(1);
  QTest::keyClick(field, Qt::Key_Exclam, Qt::NoModifier);
  EXPECT_EQ(field->text().toStdString(), "!");
  QKeyEvent emoji(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("😀"));
  QCoreApplication::sendEvent(field, &emoji);
  EXPECT_EQ(field->text().toStdString(), "😀");
  field->setCursorPosition(0);
  QTest::keyClick(field, Qt::Key_NumberSign, Qt::NoModifier);
  EXPECT_EQ(field->text().toStdString(), "#") << "the character before the insertion point";
  EXPECT_EQ(stored(P::Command), ";") << "nothing is stored while typing";
  QTest::keyClick(field, Qt::Key_Return);
  rt.drain();
  EXPECT_EQ(stored(P::Command), "#");

  // A refused letter: the prefix goes off, and the field has the keyboard again after the alert
  // and the end of editing.
  page->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Q, Qt::NoModifier);
  QTest::keyClick(field, Qt::Key_Return);
  ASSERT_EQ(alerts.size(), 1u);
  field->clearFocus();
  rt.drain();
  EXPECT_EQ(stored(P::Command), "(null)");
  EXPECT_TRUE(field->hasFocus());
  // Escape ends editing.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_FALSE(field->hasFocus());
  EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(WLSearchFieldPageTest, TheFieldsMenuRestoresRemembersAndSetsAValue) {
  open();
  const auto titles = [](QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator())
        out.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
    delete menu;
    return out;
  };
  preferences::PWLPrefixCharacterTextField* command = page->textFields[P::Command];
  preferences::PWLPrefixCharacterTextField* active = page->textFields[P::ActiveSpace];
  EXPECT_EQ(titles(command->makeContextMenu(false)),
            (std::vector<std::string>{"Restore Default: ‘ ; ’", "Set Recorded Value (off)", "Record Current Value"}));
  EXPECT_EQ(
      titles(command->makeContextMenu(true)),
      (std::vector<std::string>{"Restore Default: ‘ ; ’", "Set Recorded Value (off)", "Clear Recorded Value (off)"}));

  // The empty active-space field is remembered as the marker, which its set item then names.
  active->recordCurrentValue();
  EXPECT_EQ(own->object("RecordWindowListActiveSpaceTargetPrefixCharacter").toString(), "(null)");
  EXPECT_EQ(titles(active->makeContextMenu(true)),
            (std::vector<std::string>{"Restore Default: “(null)”", "Set (null)", "Clear Recorded Value"}));
  command->setText("%");
  command->recordCurrentValue();
  EXPECT_EQ(titles(command->makeContextMenu(false))[1], "Set ‘ % ’");
  command->setRecordValue("%");
  rt.drain();
  EXPECT_EQ(stored(P::Command), "%");
  active->setRecordValue("(null)");
  rt.drain();
  EXPECT_EQ(stored(P::ActiveSpace), "(null)");
  EXPECT_EQ(active->text().toStdString(), "");

  // Restoring writes the default explicitly, after the check against the other prefixes.
  command->restoreDefault();
  rt.drain();
  EXPECT_EQ(zentile->storedObject("WindowListOrderInSearchFieldPrefixCharacter"), PlistValue::string(";"));
  command->clearRecordValue();
  EXPECT_EQ(own->storedObject("RecordWindowListOrderInSearchFieldPrefixCharacter"), PlistValue());

  // A letter cannot be remembered.
  command->setText("q");
  const int before = beeps;
  command->recordCurrentValue();
  EXPECT_EQ(beeps, before + 1);
}

TEST_F(WLSearchFieldPageTest, TheImagesFollowTheSystemVersion) {
  open();
  EXPECT_EQ(page->imageNames(),
            (std::array<QString, 3>{"SearchOrder12Template", "SearchAll12Template", "SearchActive12Template"}));
  page.reset();
  MyMethod::setSystemVersion(1100);
  open();
  EXPECT_EQ(page->imageNames()[1], "SearchAll11Template");
  page.reset();
  MyMethod::setSystemVersion(13);
  open();
  EXPECT_EQ(page->imageNames()[2], "SearchActive");
}

TEST_F(WLSearchFieldPageTest, TheSettingsWindowShowsThePageWhereTheWindowListsSearchFieldIsAskedFor) {
  preferences::WindowController window;
  window.show();
  rt.drain();
  delegate->requestNavigation({"PWindowListViewController", "PWLSearchFieldViewController", false});
  rt.drain();
  auto* section = qobject_cast<preferences::PSubViewController*>(window.viewController()->currentSection());
  ASSERT_NE(section, nullptr);
  auto* shown = qobject_cast<PWLSearchFieldViewController*>(section->currentPage());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->textFields[P::AllWindows]->text().toStdString(), "/");
}

TEST_F(WLSearchFieldPageTest, TheCommandListShowsTheSharedTableAndFitsItsDescriptionColumn) {
  open();
  preferences::PWLCommandListViewController* list = page->sheetCommandList();
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->sheetWindow(), nullptr);
  EXPECT_TRUE(list->sheetWindow()->isVisible());
  EXPECT_EQ(list->numberOfRows(), 16);
  EXPECT_EQ(list->objectValue("COMMAND", 13).toString().toStdString(), "moveTo");
  EXPECT_EQ(list->objectValue("CLIPPED", 5).toString().toStdString(), "");
  EXPECT_EQ(list->objectValue("CLIPPED", 12).toString().toStdString(), "dn");
  EXPECT_EQ(list->objectValue("anything", 0).toString().toStdString(),
            "Changes the order (active, space, application, name, title, fixed)");
  EXPECT_FALSE(list->objectValue("COMMAND", 16).isValid());
  EXPECT_EQ(list->windowListCommandListView->model()->rowCount(), 16);

  // The widest description is wider than a small maximum: the column takes the maximum and the sheet
  // changes by as much; fitting again changes nothing.
  const int column = list->windowListCommandListView->columnWidth(list->resizeTableColumn);
  const int width = list->windowListCommandListWidth;
  list->resizeColumnMaxWidth = 120;
  list->fitResizeTableColumn();
  EXPECT_EQ(list->windowListCommandListView->columnWidth(list->resizeTableColumn), 120);
  EXPECT_EQ(list->windowListCommandListWidth, width + 120 - column);
  list->fitResizeTableColumn();
  EXPECT_EQ(list->windowListCommandListWidth, width + 120 - column);
  list->closeButton->click();
}

}  // namespace
