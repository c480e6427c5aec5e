// The Window List's mouse-gesture page: the table's 26 rows spell the list's own gestures and never
// depend on the settings; the right-then-left row names the two stored orders (an unknown code
// reads as the recent-use order) and follows any program's change, an equal value reloading
// nothing; the order pop-ups store what they show; options and table show while gestures are on.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSignalSpy>

#include "preferences/window_list/wl_gesture_pane.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PWLMouseGestureViewController;

class WLMouseGesturePageTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
  }
  static std::string cell(const PWLMouseGestureViewController& page, const char* column, int row) {
    return page.objectValueForTableColumn(column, row).toStdString();
  }
};

TEST_F(WLMouseGesturePageTest, TheTableSpellsTheListsGesturesWhateverTheSettings) {
  PWLMouseGestureViewController page("Mouse Gestures");
  rt.drain();
  struct Case {
    int row;
    const char* glyph;
    const char* text;
  } cases[] = {
      {0, "↑", "Expand the selected window’s preview"},
      {12, "←→", "Open the menu-bar pop-up menu"},
      {16, "↓→↑", "Restore the default list conditions"},
      {17, "●", "Select the favorite window"},
      {18, "↑↓●", "Move the selected window to the current desktop"},
      {25, "→↓●", "Move the selected window to the rightmost desktop"},
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(page.tableModel->rowCount(), 26);
    for (const Case& c : cases) {
      EXPECT_EQ(cell(page, "GESTURE", c.row), c.glyph) << c.row;
      EXPECT_EQ(cell(page, "ACTION", c.row), c.text) << c.row;
    }
    // Rows past the table are empty in every column.
    EXPECT_EQ(cell(page, "GESTURE", 26), "");
    EXPECT_EQ(cell(page, "ACTION", -1), "");
    // The same with every setting of the page changed.
    for (const char* key : {"TagWindowListLocalMouseGestureOrder1", "TagWindowListLocalMouseGestureOrder2",
                            "TagWindowListLocalMouseGestureScroll"})
      zentile->set(key, PlistValue::integer32(4));
    zentile->set("FlagWindowListLocalMouseGesture", PlistValue::boolean(true));
    rt.drain();
  }
}

TEST_F(WLMouseGesturePageTest, RowFifteenNamesTheTwoStoredOrdersAndFollowsTheirChanges) {
  PWLMouseGestureViewController page("Mouse Gestures");
  rt.drain();
  EXPECT_EQ(cell(page, "ACTION", 15), "Switch the order between “Recently used” and “Desktop”")
      << "the defaults 0 and 1";
  EXPECT_EQ(cell(page, "GESTURE", 15), "→←");

  QSignalSpy reloads(page.tableModel, &QAbstractItemModel::modelReset);
  // Another program writes the orders; codes without a title read as the recent-use order.
  struct Case {
    std::int32_t first, second;
    const char* text;
  } cases[] = {
      {3, 5, "Switch the order between “Window title” and “Fixed order”"},
      {2, 4, "Switch the order between “Application name” and “Application, recently used”"},
      {-1, 6, "Switch the order between “Recently used” and “Recently used”"},
      {0, 1, "Switch the order between “Recently used” and “Desktop”"},
  };
  int expectedReloads = 0;
  for (const Case& c : cases) {
    zentile->set("TagWindowListLocalMouseGestureOrder1", PlistValue::integer32(c.first));
    zentile->set("TagWindowListLocalMouseGestureOrder2", PlistValue::integer32(c.second));
    rt.drain();
    expectedReloads += 2;
    EXPECT_EQ(cell(page, "ACTION", 15), c.text);
    EXPECT_EQ(reloads.count(), expectedReloads) << "one reload per changed order";
  }
  // An equal value, also of another kind, reloads nothing.
  page.setTagWindowListLocalMouseGestureOrder1(0);
  zentile->set("TagWindowListLocalMouseGestureOrder2", PlistValue::integer(1));
  rt.drain();
  EXPECT_EQ(reloads.count(), expectedReloads);

  // The second order's pop-up stores the code it shows, in the setting's own kind.
  auto* second = page.order2PopUpButton;
  second->setCurrentIndex(second->findData(3));
  emit second->activated(second->currentIndex());
  rt.drain();
  EXPECT_EQ(zentile->storedObject("TagWindowListLocalMouseGestureOrder2"), PlistValue::integer32(3));
  EXPECT_EQ(cell(page, "ACTION", 15), "Switch the order between “Recently used” and “Window title”");
}

TEST_F(WLMouseGesturePageTest, OptionsAndTableShowWhileGesturesAreOn) {
  PWLMouseGestureViewController page("Mouse Gestures");
  rt.drain();
  const auto shown = [&] {
    return std::make_pair(page.tableListView->isVisibleTo(&page), page.scrollPopUpButton->isVisibleTo(&page));
  };
  EXPECT_EQ(shown(), std::make_pair(false, false)) << "off by default";
  page.checkEnable->click();
  rt.drain();
  EXPECT_TRUE(zentile->boolForKey("FlagWindowListLocalMouseGesture"));
  EXPECT_EQ(shown(), std::make_pair(true, true));
  zentile->set("FlagWindowListLocalMouseGesture", PlistValue::boolean(false));
  rt.drain();
  EXPECT_EQ(shown(), std::make_pair(false, false));
  EXPECT_EQ(page.scrollPopUpButton->currentData().toInt(), 1) << "the registered default: the slider";
}

}  // namespace
