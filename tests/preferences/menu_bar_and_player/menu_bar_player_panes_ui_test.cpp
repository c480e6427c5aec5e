// The App Menu Bar and QuickTime Player pages: a function key alone may be the menu-bar hot key, a
// letter alone may not; a combination the other skip direction holds while switched on is refused
// with the popover naming that direction and offering to release it; a skip length's third step
// stores the index 2; the menu's place is stored from its pop-up and the display choice shows only
// for the two places on a display; the favourite items' options follow their switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "platform/keys.h"
#include "preferences/menu_bar_and_player/menu_bar_player_panes.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class MenuBarPlayerPanesTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
};

TEST_F(MenuBarPlayerPanesTest, TheMenuBarHotKeyTakesAFunctionKeyAlone) {
  preferences::PAppMenuBarViewController pane("App Menu Bar");
  auto& r = *pane.popupMenuBarContextMenuHotKey;
  EXPECT_EQ(r.identifier(), "Zentile.hotkey.popupMenuBarContextMenu");
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 96 /*F5*/, 0), std::optional<bool>(true));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 0 /*A*/, 0), std::optional<bool>(false));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 0 /*A*/, platform::kModifierCommand), std::optional<bool>(true));
}

TEST_F(MenuBarPlayerPanesTest, TheDisplayChoiceShowsOnlyForThePlacesOnADisplayAndFavouriteOptionsFollowTheirSwitch) {
  zentile->set("TagPopupMenuBarContextMenuDisplayPositionDisplay", PlistValue::integer(3));
  preferences::PAppMenuBarViewController pane("App Menu Bar");
  rt.drain();
  auto* place = pane.popupMenuBarContextMenuDisplayPositionPopUpButton;
  auto* display = pane.popupMenuBarContextMenuDisplayPositionDisplayPopUpButton;
  EXPECT_EQ(place->currentData().toInt(), 0) << "the default: at the pointer";
  EXPECT_EQ(display->currentData().toInt(), 3);
  struct Case {
    int place;
    bool displayShown;
  } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, true}};
  for (const Case& c : cases) {
    place->setCurrentIndex(place->findData(c.place));
    emit place->activated(place->currentIndex());
    rt.drain();
    EXPECT_EQ(zentile->object("TagPopupMenuBarContextMenuDisplayPosition").toInt(), c.place);
    EXPECT_EQ(display->isVisibleTo(&pane), c.displayShown) << c.place;
    EXPECT_EQ(pane.popupMenuBarContextMenuDisplayPositionDisplayTextField->isVisibleTo(&pane), c.displayShown);
  }
  // Another program's change shows; a code no item carries shows the first item.
  zentile->set("TagPopupMenuBarContextMenuDisplayPositionDisplay", PlistValue::integer(2));
  zentile->set("TagPopupMenuBarContextMenuDisplayPosition", PlistValue::integer(9));
  rt.drain();
  EXPECT_EQ(display->currentData().toInt(), 2);
  EXPECT_EQ(place->currentIndex(), 0);
  EXPECT_FALSE(display->isVisibleTo(&pane));

  // The favourite items' options follow their main switch.
  auto* numbers = pane.popupMenuBarContextMenuFavoriteItemView->findChild<QCheckBox*>(
      "checkPopupMenuBarContextMenuFavoriteItemNumberShortCut");
  ASSERT_NE(numbers, nullptr);
  EXPECT_TRUE(numbers->isEnabled());
  pane.checkPopupMenuBarContextMenuFavoriteItem->click();
  rt.drain();
  EXPECT_FALSE(zentile->boolForKey("FlagPopupMenuBarContextMenuFavoriteItem"));
  EXPECT_FALSE(numbers->isEnabled());
}

TEST_F(MenuBarPlayerPanesTest, ASkipDirectionRefusesTheOtherOnesCombinationWhileItIsOn) {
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
            "Hot keys skip backward and forward in the movie QuickTime Player plays.");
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
