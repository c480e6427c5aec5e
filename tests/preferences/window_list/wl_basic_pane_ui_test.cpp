// The Window List section's basic page offscreen: the keep and delay controls' enable chain with
// its tool tips, the list's recorders refusing the list's own keys, the alternative hot keys shown
// as text and edited in one popover at a time, and the smaller controls that follow a setting.
#include <gtest/gtest.h>

#include <QApplication>

#include "core/localization.h"
#include "core/localized_format.h"
#include "preferences/window_list/wl_basic_pane.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using preferences::PWLBasicViewController;

PlistValue basicPaneHotKey(std::int64_t keyCode, std::int64_t flags) {
  return PlistValue::dictionary({{"keyCode", PlistValue::integer(keyCode)},
                                 {"modifierFlags", PlistValue::integer(flags)},
                                 {"characters", PlistValue::string("")},
                                 {"charactersIgnoringModifiers", PlistValue::string("")}});
}

class WLBasicPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void TearDown() override {
    page_.reset();
    PreferencesAppTest::TearDown();
  }
  PWLBasicViewController& page() {
    page_ = std::make_unique<PWLBasicViewController>("Basic");
    page_->setGeometry(100, 100, 640, 560);
    page_->show();
    rt.drain();
    return *page_;
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
  static std::string text(const core::TextKey& key) { return core::localizedString(key); }
  std::unique_ptr<PWLBasicViewController> page_;
};

TEST_F(WLBasicPaneTest, KeepAndDelayFollowTheHotKeyAndSayWhyTheyAreOff) {
  PWLBasicViewController& p = page();
  const std::string why = text(preferences::texts::kHotKeyKeepTooltip);
  const std::string turnOn =
      core::localizedFormat(preferences::texts::kTurnOnFormat, {p.checkWindowListKeep->text().toStdString()});
  struct Case {
    const char* what;
    bool shortCut;
    PlistValue hotKey;
    bool keep, delay;
    bool keepEnabled, delayEnabled, stepperEnabled;
    std::string keepTip, delayTip;
  } cases[] = {
      {"F5 alone", true, basicPaneHotKey(96, 0), false, true, false, false, false, why, why},
      {"Option-Tab, keep on", true, basicPaneHotKey(48, platform::kModifierOption), true, true, true, false, false, "",
       turnOn},
      {"Option-Tab, keep off, delay on", true, basicPaneHotKey(48, platform::kModifierOption), false, true, true, true,
       true, "", ""},
      {"Option-Tab, keep off, delay off", true, basicPaneHotKey(48, platform::kModifierOption), false, false, true,
       true, false, "", ""},
      {"the hot key off", false, basicPaneHotKey(48, platform::kModifierOption), false, true, false, false, false, "",
       ""},
  };
  for (const Case& c : cases) {
    set("FlagWindowListShortCut", PlistValue::boolean(c.shortCut));
    set("ping", c.hotKey);
    set("FlagWindowListKeep", PlistValue::boolean(c.keep));
    set("FlagWindowListDelay", PlistValue::boolean(c.delay));
    EXPECT_EQ(p.checkWindowListKeep->isEnabled(), c.keepEnabled) << c.what;
    EXPECT_EQ(p.checkWindowListDelay->isEnabled(), c.delayEnabled) << c.what;
    EXPECT_EQ(p.windowListDelayStepper->isEnabled(), c.stepperEnabled) << c.what;
    EXPECT_EQ(p.checkWindowListKeep->toolTip().toStdString(), c.keepTip) << c.what;
    EXPECT_EQ(p.checkWindowListDelay->toolTip().toStdString(), c.delayTip) << c.what;
    // The keep box shows the opposite of the flag: on while the list closes at the release.
    EXPECT_EQ(p.checkWindowListKeep->isChecked(), !c.keep) << c.what;
  }
}

TEST_F(WLBasicPaneTest, TheListsRecordersRefuseItsOwnKeysAndTakeAFunctionKeyAlone) {
  PWLBasicViewController& p = page();
  p.windowListAlt1HotKeyButton->click();
  rt.drain();
  auto* popover = p.windowListAltHotKeyPopover(1);
  ASSERT_NE(popover, nullptr);
  struct Recorder {
    ui::ShortcutRecorder* recorder;
    const char* key;
  } recorders[] = {{p.windowListHotKey, "ping"},
                   {popover->contentViewController()->windowListAltHotKey, "windowListAlt1HotKey"}};
  for (const Recorder& r : recorders) {
    ASSERT_TRUE(r.recorder->beginRecording()) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_Return, platform::kModifierCommand)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_ANSI_KeypadEnter, platform::kModifierOption)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_Escape, platform::kModifierControl)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_ANSI_A, 0)) << r.key;
    EXPECT_TRUE(r.recorder->isRecording()) << r.key;
    EXPECT_TRUE(r.recorder->recordKey(platform::kVK_F5, 0)) << r.key;
    rt.drain();
    EXPECT_EQ(zentile->object(r.key)["keyCode"].toInt(), platform::kVK_F5) << r.key;
  }
  // The page's own rule leaves other recorders alone.
  ui::ShortcutRecorder other;
  EXPECT_EQ(p.shortcutRecorderCanRecord(other, platform::kVK_Return, 0), std::optional<bool>(true));
}

TEST_F(WLBasicPaneTest, TheAlternativeHotKeysShowAsTextOnlyWhileOnAndRecorded) {
  PWLBasicViewController& p = page();
  EXPECT_EQ(p.windowListAlt1HotKeyTextField->text(), "") << "off and not recorded by default";
  const auto optionB = basicPaneHotKey(platform::kVK_ANSI_B, platform::kModifierOption);
  set("windowListAlt1HotKey", optionB);
  EXPECT_EQ(p.windowListAlt1HotKeyTextField->text(), "") << "recorded but off";
  set("FlagWindowListAlt1ShortCut", PlistValue::boolean(true));
  EXPECT_EQ(p.windowListAlt1HotKeyTextField->text(),
            PWLBasicViewController::hotKeyStringForKeyCode(platform::kVK_ANSI_B, platform::kModifierOption));
  EXPECT_FALSE(p.windowListAlt1HotKeyTextField->text().isEmpty());
  EXPECT_EQ(p.windowListAlt2HotKeyTextField->text(), "");
  set("windowListAlt1HotKey", PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}}));
  EXPECT_EQ(p.windowListAlt1HotKeyTextField->text(), "");
}

TEST_F(WLBasicPaneTest, OneAlternativePopoverAtATimeItsButtonShowingWhetherItIsOpen) {
  PWLBasicViewController& p = page();
  p.windowListAlt1HotKeyButton->click();
  rt.drain();
  auto* first = p.windowListAltHotKeyPopover(1);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(p.windowListAlt1HotKeyButton->isChecked());
  EXPECT_EQ(first->contentViewController()->altType(), 1);
  // Both popovers keep their left edge 26 points left of the first button.
  const int limit =
      p.windowListAlt1HotKeyButton->parentWidget()->mapToGlobal(p.windowListAlt1HotKeyButton->pos()).x() - 26;

  p.windowListAlt2HotKeyButton->click();
  rt.drain();
  auto* second = p.windowListAltHotKeyPopover(2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->geometry().x(), limit);
  EXPECT_EQ(p.windowListAltHotKeyPopover(1), nullptr);
  EXPECT_FALSE(p.windowListAlt1HotKeyButton->isChecked());
  EXPECT_TRUE(p.windowListAlt2HotKeyButton->isChecked());
  auto* controller = second->contentViewController();
  EXPECT_EQ(controller->windowListAltHotKey->identifier(), "Zentile.hotkey.windowListAlt2");
  EXPECT_EQ(controller->windowListAltHotKey->settingsKey(), "windowListAlt2HotKey");
  EXPECT_EQ(controller->windowListAltHotKey->enableKey(), "FlagWindowListAlt2ShortCut");
  EXPECT_TRUE(controller->checkWindowListAltShortCut->text().endsWith("2"));

  // Its own button again closes it.
  p.windowListAlt2HotKeyButton->click();
  rt.drain();
  EXPECT_EQ(p.windowListAltHotKeyPopover(2), nullptr);
  EXPECT_FALSE(p.windowListAlt2HotKeyButton->isChecked());

  // The in-list key sheet closes an open popover first.
  p.windowListAlt1HotKeyButton->click();
  rt.drain();
  ASSERT_NE(p.windowListAltHotKeyPopover(1), nullptr);
  p.keyAssignListButton->click();
  rt.drain();
  EXPECT_EQ(p.windowListAltHotKeyPopover(1), nullptr);
  EXPECT_FALSE(p.windowListAlt1HotKeyButton->isChecked());
}

TEST_F(WLBasicPaneTest, ThePreviousWindowButtonAndTheRightClickMenuFollowTheirSettings) {
  PWLBasicViewController& p = page();
  EXPECT_TRUE(p.windowListSelectItemPreviousWindowSettingButton->isHidden()) << "the default selection is 3";
  set("TagWindowListSelectItem", PlistValue::integer(4));
  EXPECT_FALSE(p.windowListSelectItemPreviousWindowSettingButton->isHidden());
  EXPECT_EQ(p.windowListSelectItemPopUpButton->currentData().toInt(), 4);

  EXPECT_FALSE(p.windowListEnableButtonRightClickButton->isEnabled()) << "the master switch is off by default";
  set("FlagWindowListEnableButtonRightClick", PlistValue::boolean(true));
  EXPECT_TRUE(p.windowListEnableButtonRightClickButton->isEnabled());
  auto menu = p.makeRightClickMenu();
  std::vector<QAction*> items;
  for (QAction* a : menu->actions())
    if (!a->isSeparator()) items.push_back(a);
  ASSERT_EQ(items.size(), 7u);
  for (QAction* a : items) EXPECT_TRUE(a->isChecked()) << a->text().toStdString();
  items[0]->trigger();  // close
  items[6]->trigger();  // controller
  EXPECT_FALSE(zentile->boolForKey("FlagWindowListEnableButtonRightClickClose"));
  EXPECT_FALSE(zentile->boolForKey("FlagWindowListEnableButtonRightClickController"));
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListEnableButtonRightClickMinimize"));
  // Built afresh at each opening, it shows the values now stored.
  auto again = p.makeRightClickMenu();
  EXPECT_FALSE(again->actions().at(0)->isChecked());
  EXPECT_TRUE(again->actions().at(1)->isChecked());
}

}  // namespace
