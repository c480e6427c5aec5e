// The Switch Window, Mouse Cursor and Stage Manager hot-key pages offscreen: which combinations
// each recorder takes; the previous-window switcher's and the stage switch's options usable only
// for hot keys that allow them, with the texts that describe their keys; the recently minimised
// page's show-all option and display choice, and the move page's display choice and work-with
// switches following their settings. With ZENTILE_TEST_SCREENSHOTS set each page is saved there.
#include <gtest/gtest.h>

#include <QDir>

#include "core/localized_format.h"
#include "platform/keys.h"
#include "preferences/mouse_cursor/mouse_cursor_panes.h"
#include "preferences/mouse_cursor/warp_mouse_cursor_pane.h"
#include "preferences/stage_manager/stage_manager_panes.h"
#include "preferences/switch_window/sw_texts.h"
#include "preferences/switch_window/window_hot_key_panes.h"
#include "settings/hot_key_record.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::ModifierFlags;
using platform::PlistValue;
using preferences::PShortCutViewController;

constexpr ModifierFlags kSwShift = platform::kModifierShift, kSwOption = platform::kModifierOption,
                        kSwCommand = platform::kModifierCommand, kSwControl = platform::kModifierControl;

class SwitchWindowPanesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void storeHotKey(const char* key, int keyCode, ModifierFlags flags) {
    zentile->set(key, settings::HotKeyRecord::withKey(keyCode, flags, "", "").toPlist());
    rt.drain();
  }
  static std::string text(const QString& s) { return s.toStdString(); }
  static std::string local(const core::TextKey& key) { return core::localizedString(key); }
  static std::string keys(int keyCode, ModifierFlags flags) {
    return PShortCutViewController::hotKeyStringForKeyCode(static_cast<std::uint16_t>(keyCode), flags).toStdString();
  }
  void look(QWidget& page, const char* name) {
    const QByteArray dir = qgetenv("ZENTILE_TEST_SCREENSHOTS");
    if (dir.isEmpty()) return;
    page.resize(720, 560);
    page.show();
    rt.drain();
    QDir().mkpath(QString::fromUtf8(dir));
    page.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    page.hide();
  }
};

TEST_F(SwitchWindowPanesTest, RecordersTakeWhatTheirHotKeysMayBe) {
  preferences::PFocusWindowViewController focus("PSWFocusWindowViewController", "Focus");
  preferences::PPreviousWindowThumbnailViewController thumbnail("PSWPreviousWindowThumbnailViewController", "Thumb");
  preferences::PSMSwitchStageViewController switchStage("PSMSwitchStageViewController", "Switch");
  preferences::PSMNumberStageViewController numbers("PSMSideStageViewController", "Numbers");
  preferences::PSendWindowToBackViewController back("PSWSendWindowBackwardViewController", "Back");
  preferences::PWarpMouseCursorViewController warp("PMCWarpMouseCursorViewController", "Warp");
  rt.drain();
  ASSERT_EQ(focus.hotKeys().recorders.size(), 5U);
  ASSERT_EQ(numbers.hotKeys().recorders.size(), 12U);
  EXPECT_EQ(numbers.hotKeys().recorders[2]->identifier(), "Zentile.hotkey.stageManagerStageNumber3");
  EXPECT_EQ(numbers.hotKeys().recorders[2]->enableKey(), "FlagStageManagerStageNumber3ShortCut");
  EXPECT_EQ(text(numbers.hotKeys().checks[8]->text()), "Add to stage 3");
  struct Case {
    const char* what;
    ui::ShortcutRecorder* recorder;
    PShortCutViewController* page;
    int keyCode;
    ModifierFlags flags;
    bool takes;
  };
  const Case cases[] = {
      {"a plain arrow for focus", focus.hotKeys().recorders[0], &focus, platform::kVK_LeftArrow, 0, false},
      {"F1 alone for focus", focus.hotKeys().recorders[0], &focus, platform::kVK_F1, 0, true},
      {"Command-Return for focus", focus.hotKeys().recorders[4], &focus, platform::kVK_Return, kSwCommand, true},
      {"Return with a modifier for the switcher", thumbnail.windowListPreviousWindowHotKey, &thumbnail,
       platform::kVK_Return, kSwControl, false},
      {"keypad Enter for the switcher", thumbnail.windowListPreviousWindowHotKey, &thumbnail,
       platform::kVK_ANSI_KeypadEnter, kSwOption, false},
      {"Option-Space for the switcher", thumbnail.windowListPreviousWindowHotKey, &thumbnail, platform::kVK_Space,
       kSwOption, true},
      {"Control-Return for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage,
       platform::kVK_Return, kSwControl, false},
      {"Option-Left for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage,
       platform::kVK_LeftArrow, kSwOption, false},
      {"Control-Right for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage,
       platform::kVK_RightArrow, kSwControl, false},
      {"F5 alone for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage, platform::kVK_F5, 0,
       true},
      {"A alone for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage, platform::kVK_ANSI_A, 0,
       false},
      {"Control-Option-A for the stage switch", switchStage.stageManagerSwitchStageHotKey, &switchStage,
       platform::kVK_ANSI_A, kSwControl | kSwOption, true},
      {"F13 for stage 3", numbers.hotKeys().recorders[2], &numbers, platform::kVK_F13, 0, true},
      {"3 alone for stage 3", numbers.hotKeys().recorders[2], &numbers, platform::kVK_ANSI_3, 0, false},
      {"Command-Return for stage 3", numbers.hotKeys().recorders[2], &numbers, platform::kVK_Return, kSwCommand, true},
      {"a letter alone for send to back", back.hotKeys().recorders[0], &back, platform::kVK_ANSI_B, 0, true},
      {"a letter alone for warp", warp.warpMouseCursorHotKey, &warp, platform::kVK_ANSI_W, 0, false},
      {"F2 alone for warp", warp.warpMouseCursorHotKey, &warp, platform::kVK_F2, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.page->shortcutRecorderCanRecord(*c.recorder, c.keyCode, c.flags), std::optional<bool>(c.takes))
        << c.what;
  look(focus, "focus_window");
  look(thumbnail, "previous_window_thumbnail");
  look(switchStage, "switch_stage");
  look(numbers, "stage_numbers");
  look(back, "send_window_to_back");
  look(warp, "warp_mouse_cursor");
}

TEST_F(SwitchWindowPanesTest, SwitcherOptionsAndTextsFollowItsHotKey) {
  preferences::PPreviousWindowThumbnailViewController page("PSWPreviousWindowThumbnailViewController", "Thumb");
  rt.drain();
  // The registered default, Shift-Option-Space: Shift has nothing to add.
  EXPECT_FALSE(page.checkWindowListPreviousWindowShift->isEnabled());
  EXPECT_EQ(text(page.checkWindowListPreviousWindowShift->toolTip()), local(preferences::texts::kHotKeyShiftTooltip));
  const auto line = [](const core::TextKey& format, const std::string& key) {
    return core::localizedFormat(format, {key});
  };
  const std::string theHotKey = local(preferences::texts::kPWTHotKeyName);
  EXPECT_EQ(text(page.backDescription->text()), line(preferences::texts::kPWTBack, theHotKey));
  EXPECT_TRUE(page.backDescription->isHidden()) << "no key steps back: the line is left out";
  // "Alt+Shift+Space again steps to the next window": one sentence, the key inside it.
  EXPECT_EQ(text(page.nextDescription->text()),
            line(preferences::texts::kPWTNext, keys(platform::kVK_Space, kSwShift | kSwOption)));
  EXPECT_EQ(text(page.nextDescription->text()).find(", "), std::string::npos);
  EXPECT_TRUE(page.checkWindowListPreviousWindowKeep->isEnabled());

  storeHotKey("windowListPreviousWindowHotKey", platform::kVK_Space, kSwOption);
  EXPECT_TRUE(page.checkWindowListPreviousWindowShift->isEnabled());
  EXPECT_EQ(text(page.backDescription->text()),
            line(preferences::texts::kPWTBack, keys(platform::kVK_Space, kSwShift | kSwOption)));
  EXPECT_FALSE(page.backDescription->isHidden()) << "with its key";

  // F13 alone keeps the switcher open by itself: keep and delay are not usable.
  storeHotKey("windowListPreviousWindowHotKey", platform::kVK_F13, 0);
  EXPECT_FALSE(page.checkWindowListPreviousWindowKeep->isEnabled());
  EXPECT_FALSE(page.checkWindowListPreviousWindowDelay->isEnabled());
  EXPECT_TRUE(page.checkWindowListPreviousWindowShift->isEnabled());

  // Switched off: nothing usable, no tool tips, plain texts.
  zentile->set("FlagWindowListPreviousWindowShortCut", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(page.checkWindowListPreviousWindowShift->isEnabled());
  EXPECT_TRUE(page.checkWindowListPreviousWindowShift->toolTip().isEmpty());
  EXPECT_EQ(text(page.nextDescription->text()), line(preferences::texts::kPWTNext, theHotKey));
}

TEST_F(SwitchWindowPanesTest, StageSwitchOptionsAndTextsFollowItsHotKey) {
  preferences::PSMSwitchStageViewController page("PSMSwitchStageViewController", "Switch");
  rt.drain();
  // Option-Command-A with Shift and the number keys on.
  EXPECT_EQ(text(page.backDescription->text()),
            keys(platform::kVK_ANSI_A, kSwShift | kSwOption | kSwCommand) + ", " + local(preferences::texts::kSMBack2));
  EXPECT_EQ(text(page.forwardDescription->text()),
            keys(platform::kVK_ANSI_A, kSwOption | kSwCommand) + ", " + local(preferences::texts::kSMForward));
  EXPECT_EQ(text(page.moveMouseCursorSwitchCheckBox->text()), local(preferences::texts::kSMMove2));
  EXPECT_EQ(text(page.addDescription->text()), local(preferences::texts::kSMAdd1)) << "no Dock at the left";

  storeHotKey("stageManagerSwitchStageHotKey", platform::kVK_F5, 0);
  EXPECT_FALSE(page.keepCheckBox->isEnabled());
  EXPECT_EQ(text(page.keepCheckBox->toolTip()),
            "A hot key without modifier keys keeps the list open until you choose a window.");
  storeHotKey("stageManagerSwitchStageHotKey", platform::kVK_Tab, kSwControl | kSwShift);
  EXPECT_FALSE(page.shiftCheckBox->isEnabled());
  EXPECT_EQ(text(page.backDescription->text()), local(preferences::texts::kSMBack2)) << "no hot key shown";
  zentile->set("FlagStageManagerSwitchStageSwitchNumber", PlistValue::boolean(false));
  zentile->set("FlagStageManagerSwitchStageAddKeep", PlistValue::boolean(true));
  rt.drain();
  EXPECT_EQ(text(page.backDescription->text()), local(preferences::texts::kSMBack1));
  EXPECT_EQ(text(page.moveMouseCursorSwitchCheckBox->text()), local(preferences::texts::kSMMove1));
  zentile->set("FlagStageManagerSwitchStageShortCut", PlistValue::boolean(false));
  rt.drain();
  EXPECT_FALSE(page.keepCheckBox->isEnabled());
  EXPECT_TRUE(page.keepCheckBox->toolTip().isEmpty());
  EXPECT_EQ(text(page.forwardDescription->text()), local(preferences::texts::kSMForward));
}

TEST_F(SwitchWindowPanesTest, MinimisedAndMovePagesShowTheChoicesTheirSettingsUse) {
  preferences::PRecentlyMinimizedWindowViewController minimised("PSWDeminimizeWindowViewController", "Minimised");
  preferences::PMoveMouseCursorViewController move("PMCMoveMouseCursorViewController", "Move");
  rt.drain();
  EXPECT_FALSE(minimised.recentlyMinimizedWindowMenuShowAllEnableFlag);
  EXPECT_FALSE(minimised.showAllCheckBox->isEnabled());
  zentile->set("TagRecentlyMinimizedWindowConditionActiveApp", PlistValue::integer(1));
  rt.drain();
  EXPECT_TRUE(minimised.showAllCheckBox->isEnabled());
  zentile->set("TagRecentlyMinimizedWindowConditionActiveApp", PlistValue::integer(0));
  rt.drain();
  EXPECT_FALSE(minimised.showAllCheckBox->isEnabled());
  // The display choice belongs to the positions on a display (1 and 2, the registered default 1).
  EXPECT_FALSE(minimised.displayPositionDisplayPopUpButton->isHidden());
  zentile->set("TagRecentlyMinimizedWindowMenuDisplayPosition", PlistValue::integer(0));
  rt.drain();
  EXPECT_TRUE(minimised.displayPositionDisplayPopUpButton->isHidden());

  // The menu's title limit, which Zentile reads: on at 350 points by default, its width usable only
  // while it is on.
  EXPECT_TRUE(minimised.limitTitleLengthCheckBox->isChecked());
  EXPECT_DOUBLE_EQ(minimised.limitTitleLengthStepper->value(), 350);
  EXPECT_TRUE(minimised.limitTitleLengthStepper->isEnabled());
  minimised.limitTitleLengthStepper->setValue(500);
  rt.drain();
  EXPECT_DOUBLE_EQ(zentile->doubleForKey("RecentlyMinimizedWindowMenuLimitTitleLengthMaximum"), 500);
  minimised.limitTitleLengthCheckBox->click();
  rt.drain();
  EXPECT_FALSE(zentile->boolForKey("FlagRecentlyMinimizedWindowMenuLimitTitleLength"));
  EXPECT_FALSE(minimised.limitTitleLengthStepper->isEnabled());

  // Destination 0 (the focused window) shows the work-with switches; 1 the display choice; 2 neither.
  EXPECT_FALSE(move.moveMouseCursorWorkWithView->isHidden());
  EXPECT_TRUE(move.moveMouseCursorDisplayPopUpButton->isHidden());
  for (const auto& [moveTo, display, workWith] :
       std::vector<std::tuple<int, bool, bool>>{{1, true, false}, {2, false, false}, {0, false, true}}) {
    zentile->set("TagMoveMouseCursorMoveTo", PlistValue::integer(moveTo));
    rt.drain();
    EXPECT_EQ(!move.moveMouseCursorDisplayPopUpButton->isHidden(), display) << moveTo;
    EXPECT_EQ(!move.moveMouseCursorWorkWithView->isHidden(), workWith) << moveTo;
  }
  // The display choice stores the tags Zentile's move reads (1 or any other the main display, 2 the
  // one with the pointer, 3 the primary); the registered 1 shows as the main display.
  zentile->set("TagMoveMouseCursorMoveTo", PlistValue::integer(1));
  rt.drain();
  QComboBox* displayChoice = move.moveMouseCursorDisplayPopUpButton;
  EXPECT_EQ(text(displayChoice->currentText()), local(preferences::texts::kMMMainDisplay));
  const std::pair<core::TextKey, std::int64_t> choices[] = {{preferences::texts::kMMPointerDisplay, 2},
                                                            {preferences::texts::kMMPrimaryDisplay, 3},
                                                            {preferences::texts::kMMMainDisplay, 1}};
  for (const auto& [item, tag] : choices) {
    const int index = displayChoice->findText(QString::fromStdString(local(item)));
    ASSERT_GE(index, 0) << local(item);
    displayChoice->setCurrentIndex(index);
    emit displayChoice->activated(index);
    rt.drain();
    EXPECT_EQ(zentile->integerForKey("TagMoveMouseCursorPrimaryDisplay"), tag) << local(item);
  }
  // A value Zentile reads as the main display, such as the 0 this page once stored, shows as such.
  zentile->set("TagMoveMouseCursorPrimaryDisplay", PlistValue::integer(0));
  rt.drain();
  EXPECT_EQ(text(displayChoice->currentText()), local(preferences::texts::kMMMainDisplay));
  zentile->set("TagMoveMouseCursorMoveTo", PlistValue::integer(0));
  rt.drain();
  look(minimised, "recently_minimised");
  look(move, "move_mouse_cursor");
  preferences::PHideMouseCursorViewController hide("PMCHideMouseCursorViewController", "Hide");
  preferences::PPreviousWindowViewController previous("PSWPreviousWindowViewController", "Previous");
  preferences::PFocusWindowDisplayViewController display("PSWFocusWindowDisplayViewController", "Display");
  preferences::PSMPreviousStageViewController previousStage("PSMPreviousStageViewController", "Previous stage");
  look(hide, "hide_mouse_cursor");
  look(previous, "previous_window");
  look(display, "focus_window_display");
  look(previousStage, "previous_stage");
}

}  // namespace
