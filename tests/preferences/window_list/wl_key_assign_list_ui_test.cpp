// The in-list key sheet: the conflict rules as a table typed into its fields (the keys the open list
// keeps, the first holder in table order, ChangeOrder12 looked at last and named by its two orders),
// restoring every row and option, and the sheet as the basic page opens it, capped at the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "preferences/window_list/wl_key_assign_list.h"
#include "preferences/window_list/wl_sheets.h"
#include "settings/window_list_key_assignments.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLKeyAssignListViewController;
using settings::KeyAssignRecord;
using A = settings::WindowListKeyAction;

std::string wlKeySheetKey(A action) { return std::string(settings::windowListKeyAssignRow(action).key); }

class WLKeyAssignSheetTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void TearDown() override {
    sheet.reset();
    PreferencesAppTest::TearDown();
  }
  void open() {
    sheet = std::make_unique<PWLKeyAssignListViewController>();
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    rt.drain();
  }
  // Types `keyCode` into the action's field as a capture takes it.
  void type(A action, std::int32_t keyCode) {
    preferences::PKeyAssignView* field = sheet->keyAssignView(action);
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->isCapturing());
    field->performKeyEquivalent(keyCode, 0);
    rt.drain();
  }
  KeyAssignRecord record(A action) { return KeyAssignRecord::fromPlist(zentile->object(wlKeySheetKey(action))); }

  std::unique_ptr<PWLKeyAssignListViewController> sheet;
};

TEST_F(WLKeyAssignSheetTest, AKeyInUseIsRefusedOrMovedAfterTheAlert) {
  struct Case {
    const char* name;
    A asking;
    std::int32_t keyCode;
    std::vector<std::pair<A, KeyAssignRecord>> before;
    int answer;                // the alert's button
    const char* message;       // the alert shown; empty: none
    std::size_t buttons;       // 1: the key cannot be taken, 2: it can be moved
    std::int32_t askingAfter;  // the asking row's key afterwards
    std::optional<A> cleared;  // the row that gave its key up
  };
  const int first = platform::kAlertFirstButtonReturn, second = first + 1;
  const Case cases[] = {
      {"Return belongs to Switch",
       A::Back,
       36,
       {},
       second,
       "The key ‘ ↩ ’ is already assigned to “Switch to the selected window”.",
       1,
       50,
       std::nullopt},
      {"keypad Enter belongs to Switch, also in its own row",
       A::Switch,
       76,
       {},
       second,
       "The key ‘ ⌅ ’ is already assigned to “Switch to the selected window”.",
       1,
       -1,
       std::nullopt},
      {"Tab belongs to Forward, also in its own row",
       A::Forward,
       48,
       {},
       second,
       "The key ‘ ⇥ ’ is already assigned to “Select the next item”.",
       1,
       -1,
       std::nullopt},
      {"the first holder in table order is named",
       A::Quit,
       46,
       {{A::SelectUp, {46, "m", "M"}}},
       second,
       "The key ‘ M ’ is already assigned to “Select the item above”.",
       2,
       46,
       A::SelectUp},
      {"Re-enter leaves both rows",
       A::Quit,
       13,
       {},
       first,
       "The key ‘ W ’ is already assigned to “Close”.",
       2,
       12,
       std::nullopt},
      {"ChangeOrder12 is looked at after every other row",
       A::ChangeOrder,
       8,
       {{A::RestoreDefault, {8, "c", "C"}}},
       second,
       "The key ‘ C ’ is already assigned to “Restore the default conditions”.",
       2,
       8,
       A::RestoreDefault},
      {"C from ChangeOrder12, named by its two orders",
       A::ChangeOrder,
       8,
       {},
       second,
       "The key ‘ C ’ is already assigned to “Switch between “Recently used” and “Desktop””.",
       2,
       8,
       A::ChangeOrder12},
      {"ChangeOrder12 asking finds the other rows",
       A::ChangeOrder12,
       13,
       {},
       first,
       "The key ‘ W ’ is already assigned to “Close”.",
       2,
       8,
       std::nullopt},
      {"a switched-off row's key still counts",
       A::Hide,
       2,
       {},
       second,
       "The key ‘ D ’ is already assigned to “Change the order”.",
       2,
       2,
       A::ChangeOrder},
      {"the row's own key is no conflict", A::Minimize, 46, {}, second, "", 0, 46, std::nullopt},
      {"a free key is taken", A::ExcludeWindow, 11, {}, second, "", 0, 11, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& row : settings::windowListKeyAssignRows()) zentile->remove(std::string(row.key));
    for (const auto& [action, r] : c.before) zentile->set(wlKeySheetKey(action), r.toPlist());
    alerts.clear();
    alertAnswer = c.answer;
    open();
    type(c.asking, c.keyCode);
    if (*c.message) {
      ASSERT_EQ(alerts.size(), 1u);
      EXPECT_EQ(alerts[0].messageText, c.message);
      EXPECT_EQ(alerts[0].buttons.size(), c.buttons);
    } else {
      EXPECT_TRUE(alerts.empty());
    }
    EXPECT_EQ(record(c.asking).keyCode, c.askingAfter);
    EXPECT_EQ(sheet->keyAssignView(c.asking)->keyAssignCode(), c.askingAfter);
    if (c.cleared) {
      EXPECT_EQ(record(*c.cleared), KeyAssignRecord::unassigned());
    }
  }
}

TEST_F(WLKeyAssignSheetTest, TheFixedKeysAndTheConflictOrderAsPureRules) {
  std::array<std::int32_t, settings::kWindowListKeyActionCount> current{};
  for (const auto& row : settings::windowListKeyAssignRows())
    current[static_cast<std::size_t>(row.action)] = row.defaultKeyCode;
  using K = preferences::WLKeyAssignConflict::Kind;
  EXPECT_EQ(preferences::windowListKeyAssignConflict(A::RestoreDefault, 53, current),
            (preferences::WLKeyAssignConflict{K::Fixed, A::CloseWindowList}));
  EXPECT_EQ(preferences::windowListKeyAssignConflict(A::CloseWindowList, 53, current).kind, K::Fixed)
      << "Escape is kept by the list even for its own row";
  EXPECT_EQ(preferences::windowListKeyAssignConflict(A::Back, -1, current).kind, K::None) << "no key never conflicts";
  EXPECT_EQ(preferences::windowListKeyAssignConflict(A::ChangeOrder12, 8, current).kind, K::None);
}

TEST_F(WLKeyAssignSheetTest, RestoringTheDefaultsResetsEveryRowSwitchAndOption) {
  open();
  // Some of everything the sheet edits, through its own controls.
  type(A::Minimize, 11);
  sheet->switchCheckBox(A::Back)->click();
  sheet->switchCheckBox(A::RestoreDefault)->click();
  sheet->checkWindowListKeyAssignEnterShift->click();
  sheet->checkKeyAssignModifierKeysControl->click();
  for (QComboBox* popUp :
       {sheet->windowListKeyAssignShortCutShiftPopUpButton, sheet->windowListKeyAssignChangeOrder1PopUpButton,
        sheet->windowListKeyAssignChangeOrder2PopUpButton}) {
    popUp->setCurrentIndex(2);
    emit popUp->activated(2);
  }
  rt.drain();
  EXPECT_EQ(zentile->storedObject("FlagWindowListKeyAssignBack"), PlistValue::boolean(false));
  EXPECT_EQ(zentile->storedObject("TagWindowListOrderKeyAssign2").toInt(), 2);
  EXPECT_EQ(sheet->switchCheckBox(A::ChangeOrder12)->text().toStdString(),
            "Switch between “Application name” and “Application name”");
  EXPECT_EQ(sheet->switchCheckBox(A::Minimize), nullptr) << "the window's actions have no switch";

  // Cancel keeps everything; confirming removes every stored value.
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  sheet->restoreDefaultsButton->click();
  EXPECT_EQ(alerts.back().messageText, "Restore the default keys of “Window List”?");
  EXPECT_EQ(record(A::Minimize).keyCode, 11);
  alertAnswer = platform::kAlertFirstButtonReturn;
  sheet->restoreDefaultsButton->click();
  rt.drain();
  std::vector<std::string> keys = {"FlagWindowListKeyAssignEnterShift", "TagWindowListKeyAssignShortCutShift",
                                   "TagWindowListOrderKeyAssign1", "TagWindowListOrderKeyAssign2",
                                   "FlagWindowListKeyAssignModifierKeysControl"};
  for (const auto& row : settings::windowListKeyAssignRows()) {
    keys.emplace_back(row.key);
    if (row.hasSwitch()) keys.emplace_back(row.switchKey);
  }
  for (const std::string& key : keys) EXPECT_EQ(zentile->storedObject(key), PlistValue()) << key;
  EXPECT_EQ(sheet->keyAssignView(A::Minimize)->keyAssignString().toStdString(), "M");
  EXPECT_TRUE(sheet->switchCheckBox(A::Back)->isChecked());
  EXPECT_EQ(sheet->windowListKeyAssignChangeOrder2PopUpButton->currentData().toInt(), 1);
}

TEST_F(WLKeyAssignSheetTest, TheBasicPagesSeamOpensTheSheetNoLargerThanTheScreen) {
  QWidget settingsWindow;
  settingsWindow.resize(800, 600);
  settingsWindow.show();
  preferences::beginWindowListKeyAssignSheet(&settingsWindow);
  auto* list = settingsWindow.findChild<PWLKeyAssignListViewController*>();
  ASSERT_NE(list, nullptr);
  auto* dialog = qobject_cast<QDialog*>(list->sheetWindow());
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(list->keyAssignViewList.size(), 41u);
  const QRect visible = settingsWindow.screen()->availableGeometry();
  EXPECT_EQ(list->keyAssignListSize,
            QSize(visible.width(), visible.height() - static_cast<int>(delegate->preferencesWindowTitleBarHeight)));
  EXPECT_LE(dialog->height(), list->keyAssignListSize.height());
  list->closeButton->click();
  rt.drain();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(settingsWindow.findChild<PWLKeyAssignListViewController*>(), nullptr);
}

}  // namespace
