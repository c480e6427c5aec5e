// The Desktop Windows section's basic page offscreen: the keep and delay controls following the hot
// key, the grid's recorders refusing its own keys, the alternative hot keys as text and in one
// popover at a time with their own keys and filter, the guard that keeps a preview modifier key
// on, and the reorder menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "core/localization.h"
#include "core/localized_format.h"
#include "preferences/desktop_windows/dw_basic_pane.h"
#include "preferences/window_list/wl_basic_texts.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PDWBasicViewController;

PlistValue dwBasicHotKey(std::int64_t keyCode, std::int64_t flags) {
  return PlistValue::dictionary({{"keyCode", PlistValue::integer(keyCode)},
                                 {"modifierFlags", PlistValue::integer(flags)},
                                 {"characters", PlistValue::string("")},
                                 {"charactersIgnoringModifiers", PlistValue::string("")}});
}

class DWBasicPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  void TearDown() override {
    page_.reset();
    PreferencesAppTest::TearDown();
  }
  PDWBasicViewController& page() {
    page_ = std::make_unique<PDWBasicViewController>("Basic");
    page_->setGeometry(100, 100, 680, 600);
    page_->show();
    rt.drain();
    return *page_;
  }
  void set(const std::string& key, const PlistValue& value) {
    zentile->set(key, value);
    rt.drain();
  }
  std::unique_ptr<PDWBasicViewController> page_;
};

TEST_F(DWBasicPaneTest, KeepAndDelayFollowTheHotKeyAndSayWhyTheyAreOff) {
  PDWBasicViewController& p = page();
  // The defaults: Option-Command-Tab on, Keep and Delay off.
  EXPECT_TRUE(p.checkHotKeyCycleWindowsKeep->isEnabled());
  EXPECT_TRUE(p.checkHotKeyCycleWindowsKeep->toolTip().isEmpty());
  EXPECT_TRUE(p.checkHotKeyCycleWindowsDelay->isEnabled());
  EXPECT_FALSE(p.hotKeyCycleWindowsDelayStepper->isEnabled());

  const std::string why = core::localizedString(preferences::texts::kHotKeyKeepTooltip);
  const std::string turnOn =
      core::localizedFormat(preferences::texts::kTurnOnFormat, {p.checkHotKeyCycleWindowsKeep->text().toStdString()});
  struct Case {
    const char* what;
    bool shortCut;
    PlistValue hotKey;
    bool keep, delay;
    bool keepEnabled, delayEnabled, stepperEnabled;
    std::string keepTip, delayTip;
  } cases[] = {
      {"F5 alone", true, dwBasicHotKey(platform::kVK_F5, 0), false, true, false, false, false, why, why},
      {"keep on", true, dwBasicHotKey(48, platform::kModifierOption), true, true, true, false, false, "", turnOn},
      {"keep off, delay on", true, dwBasicHotKey(48, platform::kModifierOption), false, true, true, true, true, "", ""},
      {"the hot key off", false, dwBasicHotKey(48, platform::kModifierOption), false, true, false, false, false, "",
       ""},
  };
  for (const Case& c : cases) {
    set("FlagHotKeyCycleWindowsShortCut", PlistValue::boolean(c.shortCut));
    set("hotKeyCycleWindowsHotKey", c.hotKey);
    set("FlagHotKeyCycleWindowsKeep", PlistValue::boolean(c.keep));
    set("FlagHotKeyCycleWindowsDelay", PlistValue::boolean(c.delay));
    EXPECT_EQ(p.checkHotKeyCycleWindowsKeep->isEnabled(), c.keepEnabled) << c.what;
    EXPECT_EQ(p.checkHotKeyCycleWindowsDelay->isEnabled(), c.delayEnabled) << c.what;
    EXPECT_EQ(p.hotKeyCycleWindowsDelayStepper->isEnabled(), c.stepperEnabled) << c.what;
    EXPECT_EQ(p.checkHotKeyCycleWindowsKeep->toolTip().toStdString(), c.keepTip) << c.what;
    EXPECT_EQ(p.checkHotKeyCycleWindowsDelay->toolTip().toStdString(), c.delayTip) << c.what;
    EXPECT_EQ(p.checkHotKeyCycleWindowsKeep->isChecked(), !c.keep) << c.what;
  }
}

TEST_F(DWBasicPaneTest, TheGridsRecordersRefuseItsOwnKeysAndTakeAFunctionKeyAlone) {
  PDWBasicViewController& p = page();
  p.hotKeyCycleWindowsAlt1HotKeyButton->click();
  rt.drain();
  auto* popover = p.hotKeyCycleWindowsAltHotKeyPopover(1);
  ASSERT_NE(popover, nullptr);
  struct Recorder {
    ui::ShortcutRecorder* recorder;
    const char* key;
  } recorders[] = {{p.hotKeyCycleWindowsHotKey, "hotKeyCycleWindowsHotKey"},
                   {popover->contentViewController()->hotKeyCycleWindowsAltHotKey, "hotKeyCycleWindowsAlt1HotKey"}};
  for (const Recorder& r : recorders) {
    ASSERT_TRUE(r.recorder->beginRecording()) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_Return, platform::kModifierCommand)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_ANSI_KeypadEnter, 0)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_Escape, platform::kModifierControl)) << r.key;
    EXPECT_FALSE(r.recorder->recordKey(platform::kVK_ANSI_A, 0)) << r.key;
    EXPECT_TRUE(r.recorder->recordKey(platform::kVK_F5, 0)) << r.key;
    rt.drain();
    EXPECT_EQ(zentile->object(r.key)["keyCode"].toInt(), platform::kVK_F5) << r.key;
  }
  // The main hot key on F5 alone keeps the grid open by itself.
  EXPECT_FALSE(p.checkHotKeyCycleWindowsKeep->isEnabled());
}

TEST_F(DWBasicPaneTest, AlternativeHotKeysShowAsTextAndOpenOnePopoverAtATimeWithTheirOwnKeys) {
  PDWBasicViewController& p = page();
  set("hotKeyCycleWindowsAlt2HotKey", dwBasicHotKey(platform::kVK_ANSI_B, platform::kModifierOption));
  EXPECT_EQ(p.hotKeyCycleWindowsAlt2HotKeyTextField->text(), "") << "recorded but off";
  set("FlagHotKeyCycleWindowsAlt2ShortCut", PlistValue::boolean(true));
  EXPECT_EQ(p.hotKeyCycleWindowsAlt2HotKeyTextField->text(),
            PDWBasicViewController::hotKeyStringForKeyCode(platform::kVK_ANSI_B, platform::kModifierOption));
  EXPECT_EQ(p.hotKeyCycleWindowsAlt1HotKeyTextField->text(), "");

  p.hotKeyCycleWindowsAlt1HotKeyButton->click();
  rt.drain();
  ASSERT_NE(p.hotKeyCycleWindowsAltHotKeyPopover(1), nullptr);
  p.hotKeyCycleWindowsAlt2HotKeyButton->click();
  rt.drain();
  EXPECT_EQ(p.hotKeyCycleWindowsAltHotKeyPopover(1), nullptr);
  EXPECT_FALSE(p.hotKeyCycleWindowsAlt1HotKeyButton->isChecked());
  auto* popover = p.hotKeyCycleWindowsAltHotKeyPopover(2);
  ASSERT_NE(popover, nullptr);
  EXPECT_TRUE(p.hotKeyCycleWindowsAlt2HotKeyButton->isChecked());
  auto* alt = popover->contentViewController();
  EXPECT_EQ(alt->hotKeyCycleWindowsAltHotKey->identifier(), "Zentile.hotkey.hotKeyCycleWindowsAlt2");
  EXPECT_EQ(alt->hotKeyCycleWindowsAltHotKey->enableKey(), "FlagHotKeyCycleWindowsAlt2ShortCut");
  EXPECT_TRUE(alt->checkHotKeyCycleWindowsAltShortCut->text().endsWith("2"));

  // The filter and the selection follow their switches; the boxes keep their values meanwhile.
  ASSERT_FALSE(alt->filterCheckBoxes.empty());
  for (QCheckBox* box : alt->filterCheckBoxes) EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
  EXPECT_TRUE(alt->filterCheckBoxes[1]->isChecked()) << "only standard windows by default";
  EXPECT_FALSE(alt->hotKeyCycleWindowsAltSelectItemPopUpButton->isEnabled());
  alt->checkHotKeyCycleWindowsAltExclusion->click();
  alt->checkHotKeyCycleWindowsAltSelectItem->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagHotKeyCycleWindowsAlt2Exclusion"));
  for (QCheckBox* box : alt->filterCheckBoxes) EXPECT_TRUE(box->isEnabled());
  EXPECT_TRUE(alt->hotKeyCycleWindowsAltSelectItemPopUpButton->isEnabled());
  EXPECT_EQ(alt->hotKeyCycleWindowsAltSelectItemPopUpButton->currentData().toInt(), 3);
  alt->filterCheckBoxes[0]->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagHotKeyCycleWindowsAlt2OnlyActiveAppWindow"));
  EXPECT_FALSE(zentile->boolForKey("FlagHotKeyCycleWindowsAlt1OnlyActiveAppWindow"));
  // The keep box of the popover shows the opposite of its flag, as the page's does.
  alt->checkHotKeyCycleWindowsAltKeep->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagHotKeyCycleWindowsAlt2Keep"));

  // Its own button closes it; the key sheet closes an open one first.
  p.hotKeyCycleWindowsAlt2HotKeyButton->click();
  rt.drain();
  EXPECT_EQ(p.hotKeyCycleWindowsAltHotKeyPopover(2), nullptr);
  p.hotKeyCycleWindowsAlt1HotKeyButton->click();
  rt.drain();
  p.keyAssignListButton->click();
  rt.drain();
  EXPECT_EQ(p.hotKeyCycleWindowsAltHotKeyPopover(1), nullptr);
  EXPECT_FALSE(p.hotKeyCycleWindowsAlt1HotKeyButton->isChecked());
}

TEST_F(DWBasicPaneTest, TheLastPreviewModifierKeyStaysOnAfterTheAlert) {
  PDWBasicViewController& p = page();
  set("FlagHotKeyCycleWindowsShowPreviewFrontModifierKeys", PlistValue::boolean(true));
  // Option alone is on by default; Command may go on and off freely.
  p.checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand->click();
  p.checkHotKeyCycleWindowsShowPreviewFrontModifierKeysCommand->click();
  rt.drain();
  EXPECT_TRUE(alerts.empty());
  struct Case {
    int answer;
    bool onAfter;
  } cases[] = {{platform::kAlertFirstButtonReturn, true}, {platform::kAlertFirstButtonReturn + 1, false}};
  for (const Case& c : cases) {
    set("FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate", PlistValue::boolean(true));
    alerts.clear();
    alertAnswer = c.answer;
    p.checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate->click();
    rt.drain();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].messageText, "At least one of the modifier keys must stay on.");
    EXPECT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(p.checkHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate->isChecked(), c.onAfter);
    EXPECT_EQ(zentile->boolForKey("FlagHotKeyCycleWindowsShowPreviewFrontModifierKeysAlternate"), c.onAfter);
  }
}

TEST_F(DWBasicPaneTest, TheReorderMenuShowsFiveSwitchesInThreeGroupsAndFlipsOnlyTheChosenOne) {
  PDWBasicViewController& p = page();
  auto menu = p.makeReorderMenu();
  std::vector<QAction*> items;
  int separators = 0;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) ++separators;
    else items.push_back(a);
  }
  EXPECT_EQ(separators, 2);
  ASSERT_EQ(items.size(), 5u);
  const bool defaults[] = {true, true, true, false, false};
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->isChecked(), defaults[i]) << i;
  items[3]->trigger();  // minimize
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagHotKeyCycleWindowsReorderAfterMinimize"));
  EXPECT_FALSE(zentile->boolForKey("FlagHotKeyCycleWindowsReorderAfterDeminimize"));
  EXPECT_TRUE(zentile->boolForKey("FlagHotKeyCycleWindowsReorderAfterSendToFront"));
  // The button follows the master switch.
  EXPECT_TRUE(p.hotKeyCycleWindowsReorderAfterActionButton->isEnabled());
  p.checkHotKeyCycleWindowsReorderAfterAction->click();
  rt.drain();
  EXPECT_FALSE(p.hotKeyCycleWindowsReorderAfterActionButton->isEnabled());
}

}  // namespace
