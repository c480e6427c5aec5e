// The QuickTime Player page: a combination the other skip direction holds while switched on is
// refused with the popover naming that direction and offering to release it; a skip length's
// third step stores the index 2.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "platform/keys.h"
#include "preferences/quicktime_player/quicktime_player_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class QuickTimePlayerPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
};

TEST_F(QuickTimePlayerPaneTest, ASkipDirectionRefusesTheOtherOnesCombinationWhileItIsOn) {
  constexpr platform::ModifierFlags kOption = platform::kModifierOption;
  zentile->set("quickTimePlayerForwardHotKey",
               PlistValue::dictionary({{"keyCode", PlistValue::integer(platform::kVK_RightArrow)},
                                       {"modifierFlags", PlistValue::integer(static_cast<std::int64_t>(kOption))},
                                       {"characters", PlistValue::string("\uF703")},
                                       {"charactersIgnoringModifiers", PlistValue::string("\uF703")}}));
  zentile->set("FlagQuickTimePlayerForwardShortCut", PlistValue::boolean(true));
  preferences::PQuickTimePlayerViewController pane("QuickTime Player");
  rt.drain();
  EXPECT_EQ(pane.quickTimePlayerDescriptionString.toStdString(),
            "Hot keys skip backward and forward in the video that the player in front plays.");
  // The page's note says what Zentile does with the two keys: it registers them for a player in front.
  bool noteSaysRegistered = false;
  for (const QLabel* label : pane.findChildren<QLabel*>()) {
    const std::string shown = label->text().toStdString();
    EXPECT_EQ(shown.find("does not register"), std::string::npos) << shown;
    noteSaysRegistered = noteSaysRegistered || shown.find("Zentile registers the two hot keys") != std::string::npos;
  }
  EXPECT_TRUE(noteSaysRegistered);
  auto& backward = *pane.quickTimePlayerBackwardHotKey;
  ASSERT_TRUE(pane.checkQuickTimePlayerForwardShortCut->isChecked());
  EXPECT_EQ(pane.shortcutRecorderCanRecord(backward, platform::kVK_RightArrow, kOption), std::optional<bool>(false));
  ASSERT_NE(pane.shortCutIsRecordingPopover(), nullptr);
  const std::string text = pane.shortCutIsRecordingPopover()->text().toStdString();
  EXPECT_NE(text.find("is the hot key of Skip Forward"), std::string::npos) << text;
  EXPECT_TRUE(pane.shortCutIsRecordingPopover()->unregisterButton()->isVisibleTo(pane.shortCutIsRecordingPopover()));
  // Another combination, or the forward switch off: accepted.
  EXPECT_EQ(pane.shortcutRecorderCanRecord(backward, platform::kVK_RightArrow, platform::kModifierCommand),
            std::optional<bool>(true));
  zentile->set("FlagQuickTimePlayerForwardShortCut", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(pane.shortcutRecorderCanRecord(backward, platform::kVK_RightArrow, kOption), std::optional<bool>(true));
  // A letter alone never.
  EXPECT_EQ(pane.shortcutRecorderCanRecord(backward, 0, 0), std::optional<bool>(false));

  // The skip length's third step is the index 2 (15 seconds to Zentile).
  pane.quickTimePlayerForwardSeekTimeSlider->setValue(2);
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("QuickTimePlayerForwardSeekTime"), 2);
  EXPECT_EQ(pane.quickTimePlayerForwardSeekTimeSlider->valueText(2), std::optional<QString>("15"));
}

}  // namespace
