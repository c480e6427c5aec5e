// The in-grid key sheet: the grid's own keys refused, a key held by another row refused or moved
// after the alert, clearing without a question, and restoring every row and option.
#include <gtest/gtest.h>

#include <QTest>

#include "preferences/desktop_windows/dw_key_assign_list.h"
#include "settings/key_assign_record.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PDWKeyAssignListViewController;
using settings::KeyAssignRecord;

// Rows of the sheet by their place in the table.
constexpr std::size_t kDWCloseRow = 0, kDWForwardRow = 2, kDWBackRow = 3, kDWMinimizeRow = 15, kDWNextRow = 30,
                      kDWPreviousRow = 31;

class DWKeyAssignSheetTest : public PreferencesAppTest {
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
    sheet = std::make_unique<PDWKeyAssignListViewController>();
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    rt.drain();
  }
  void type(std::size_t row, std::int32_t keyCode) {
    preferences::PKeyAssignView* field = sheet->keyAssignView(row);
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->isCapturing());
    field->performKeyEquivalent(keyCode, 0);
    rt.drain();
  }
  KeyAssignRecord record(std::size_t row) {
    return KeyAssignRecord::fromPlist(zentile->object(std::string(preferences::dwKeyAssignKeys()[row])));
  }
  std::unique_ptr<PDWKeyAssignListViewController> sheet;
};

TEST_F(DWKeyAssignSheetTest, TheGridsOwnKeysAndKeysOfOtherRowsAskFirst) {
  struct Case {
    const char* name;
    std::size_t asking;
    std::int32_t keyCode;
    int answer;
    const char* message;  // empty: no alert
    std::size_t buttons;
    std::int32_t askingAfter;
    std::optional<std::size_t> cleared;
  } cases[] = {
      {"Tab belongs to the grid's forward row", kDWBackRow, platform::kVK_Tab, platform::kAlertFirstButtonReturn,
       "The key ‘ ⇥ ’ is already assigned to “Select the next window”.", 1, 50, std::nullopt},
      {"L held by Next, re-entered", kDWPreviousRow, platform::kVK_ANSI_L, platform::kAlertFirstButtonReturn,
       "The key ‘ L ’ is already assigned to “Move to the next display”.", 2, 38, std::nullopt},
      {"L held by Next, moved", kDWPreviousRow, platform::kVK_ANSI_L, platform::kAlertFirstButtonReturn + 1,
       "The key ‘ L ’ is already assigned to “Move to the next display”.", 2, platform::kVK_ANSI_L, kDWNextRow},
      {"a free key is taken", kDWMinimizeRow, platform::kVK_ANSI_B, platform::kAlertFirstButtonReturn, "", 0,
       platform::kVK_ANSI_B, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::string_view key : preferences::dwKeyAssignKeys()) zentile->remove(std::string(key));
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
    if (c.cleared) {
      EXPECT_EQ(record(*c.cleared).keyCode, -1);
    }
  }
}

TEST_F(DWKeyAssignSheetTest, TheConflictRuleAsAPureRule) {
  std::array<std::int32_t, preferences::kDWKeyAssignRowCount> current{};
  current.fill(-1);
  current[kDWNextRow] = platform::kVK_ANSI_L;
  using C = preferences::DWKeyAssignConflict;
  EXPECT_EQ(preferences::desktopWindowsKeyAssignConflict(kDWCloseRow, platform::kVK_Escape, current),
            (C{true, static_cast<int>(kDWCloseRow)}))
      << "Escape is kept even for its own row";
  EXPECT_EQ(preferences::desktopWindowsKeyAssignConflict(kDWBackRow, platform::kVK_ANSI_KeypadEnter, current),
            (C{true, 1}));
  EXPECT_EQ(preferences::desktopWindowsKeyAssignConflict(kDWPreviousRow, platform::kVK_ANSI_L, current),
            (C{false, static_cast<int>(kDWNextRow)}));
  EXPECT_EQ(preferences::desktopWindowsKeyAssignConflict(kDWNextRow, platform::kVK_ANSI_L, current), C{})
      << "a row's own key";
  EXPECT_EQ(preferences::desktopWindowsKeyAssignConflict(kDWForwardRow, -1, current), C{}) << "clearing";
}

TEST_F(DWKeyAssignSheetTest, RestoringTheDefaultsResetsEveryRowAndOption) {
  open();
  type(kDWMinimizeRow, platform::kVK_ANSI_B);
  sheet->checkHotKeyCycleWindowsSendToFrontAfterMove->click();
  sheet->checkHotKeyCycleWindowsSendToFrontAfterResizeReposition->click();
  sheet->checkKeyAssignModifierKeysCommand->click();
  sheet->hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton->setCurrentIndex(2);
  emit sheet->hotKeyCycleWindowsKeyAssignShortCutShiftPopUpButton->activated(2);
  rt.drain();
  EXPECT_EQ(zentile->storedObject("TagHotKeyCycleWindowsKeyAssignShortCutShift").toInt(), 2);
  EXPECT_TRUE(alerts.empty());
  alertAnswer = platform::kAlertFirstButtonReturn;
  sheet->restoreDefaultsButton->click();
  rt.drain();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].messageText, "Restore the default keys of “Desktop Windows”?");
  std::vector<std::string> keys = {
      "TagHotKeyCycleWindowsKeyAssignShortCutShift", "FlagHotKeyCycleWindowsSendToFrontAfterResizeReposition",
      "FlagHotKeyCycleWindowsSendToFrontAfterMove", "FlagHotKeyCycleWindowsKeyAssignModifierKeysCommand"};
  for (std::string_view key : preferences::dwKeyAssignKeys()) keys.emplace_back(key);
  for (const std::string& key : keys) EXPECT_EQ(zentile->storedObject(key), PlistValue()) << key;
  EXPECT_EQ(sheet->keyAssignView(kDWMinimizeRow)->keyAssignString().toStdString(), "M");
  EXPECT_EQ(sheet->keyAssignViewList.size(), preferences::kDWKeyAssignRowCount);
}

}  // namespace
