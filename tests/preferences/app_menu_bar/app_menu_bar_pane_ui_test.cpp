// The App Menu Bar page: a function key alone may be the menu-bar hot key, a letter alone may not;
// the menu's place is stored from its pop-up and the display choice shows only for the two places
// on a display; the favourite items' options follow their switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/keys.h"
#include "preferences/app_menu_bar/app_menu_bar_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;

class AppMenuBarPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
};

TEST_F(AppMenuBarPaneTest, TheMenuBarHotKeyTakesAFunctionKeyAlone) {
  preferences::PAppMenuBarViewController pane("App Menu Bar");
  auto& r = *pane.popupMenuBarContextMenuHotKey;
  EXPECT_EQ(r.identifier(), "Zentile.hotkey.popupMenuBarContextMenu");
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 96 /*F5*/, 0), std::optional<bool>(true));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 0 /*A*/, 0), std::optional<bool>(false));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(r, 0 /*A*/, platform::kModifierCommand), std::optional<bool>(true));
}

TEST_F(AppMenuBarPaneTest, TheDisplayChoiceShowsOnlyForThePlacesOnADisplayAndFavouriteOptionsFollowTheirSwitch) {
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

}  // namespace
