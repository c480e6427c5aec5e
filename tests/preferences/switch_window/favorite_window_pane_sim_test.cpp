// The favourite-window page as the picker's opener, over the simulated desktop: a picked child
// window stores its top-level window, an untitled window stores "(Untitled)", the setting is
// stored before Zentile is told, and clearing tells only the sender. Also the window-operation
// hot-key sheet's rows.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/sim/sim_permissions.h"
#include "preferences/switch_window/favorite_window_pane.h"
#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;

class FavoriteWindowPaneTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900).app("Alpha", {{"Report", {{100, 100}, {400, 300}}}, {"", {{600, 100}, {300, 300}}}});
    pid = desk().appByName("Alpha")->pid;
    windows = desk().windowsOf(pid);
  }
  // What the picker hands the page for a click on `window`.
  void choose(preferences::PFavoriteWindowViewController& pane, platform::WindowNumber window) {
    preferences::PSelectWindowViewController picked;
    picked.selectApp = *platform::workspace().runningApplication(pid);
    picked.selectWindowID = static_cast<std::int32_t>(window);
    pane.choosedInPSelectWindowViewController(&picked);
  }
  int pid = 0;
  std::vector<platform::WindowNumber> windows;
};

TEST_F(FavoriteWindowPaneTest, AChosenWindowIsStoredAsItsTopLevelWindowBeforeZentileHearsOfIt) {
  preferences::PFavoriteWindowViewController pane("Favorite Window");
  const platform::WindowNumber child = desk().addChildWindow(windows[0], {"palette", {{120, 120}, {80, 80}}});
  PlistValue storedWhenPosted;
  auto hear = center.observe(std::string("ZentilePreferences.updateFavoriteWindowDict"), std::nullopt,
                             [&](const platform::DistributedNotification&) {
                               storedWhenPosted = zentile->storedObject("FavoriteWindowDict");
                             });
  choose(pane, child);
  EXPECT_EQ(zentile->storedObject("FavoriteWindowDict"),
            PlistValue::dictionary(
                {{"path", PlistValue::string("/Applications/Alpha.app")}, {"title", PlistValue::string("Report")}}));
  const auto posts = center.postsNamed("ZentilePreferences.updateFavoriteWindowDict");
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].userInfo.at("windowID").toInt(), windows[0]) << "the top-level window";
  EXPECT_EQ(posts[0].userInfo.at("pid").toInt(), pid);
  EXPECT_EQ(posts[0].userInfo.at("sender").toString(), "setFavoriteWindow");
  rt.drain();
  EXPECT_EQ(storedWhenPosted["title"].toString(), "Report") << "stored before it was posted";
  EXPECT_EQ(pane.favoriteWindowTitleTextField->text().toStdString(), "Report");

  // A window without a title shows the application's name with "(Untitled)".
  choose(pane, windows[1]);
  EXPECT_EQ(zentile->storedObject("FavoriteWindowDict")["title"].toString(), "(Untitled)");
  rt.drain();
  EXPECT_EQ(pane.favoriteWindowTitleTextField->text().toStdString(), "Alpha - (Untitled)");
  // Nothing to resolve: a beep, nothing posted.
  choose(pane, 9999);
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(center.postsNamed("ZentilePreferences.updateFavoriteWindowDict").size(), 2U);

  pane.clearFavoriteWindow();
  EXPECT_TRUE(zentile->storedObject("FavoriteWindowDict").isNone());
  EXPECT_EQ(center.postsNamed("ZentilePreferences.updateFavoriteWindowDict").back().userInfo,
            (platform::PlistDictionary{{"sender", PlistValue::string("clearFavoriteWindow")}}));
}

// Without the access to other windows the choose button explains and offers the desktop's settings
// (the picker does not open); the recorder takes a letter only with a modifier key, F5 alone.
TEST_F(FavoriteWindowPaneTest, WithoutAccessTheChoiceLeadsToTheSettingsAndTheHotKeyNeedsAModifier) {
  preferences::PFavoriteWindowViewController pane("Favorite Window");
  desk().setTrusted(false);
  pane.selectFavoriteWindow();
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Open Settings", "Cancel"}));
  EXPECT_EQ(alerts[0].informativeText, "Allow the access in the desktop’s settings, then try again.");
  EXPECT_EQ(pane.picker(), nullptr);
  const auto& opened = static_cast<platform::sim::SimPermissions*>(desk().backend().permissions)->openedPanes();
  EXPECT_EQ(opened, (std::vector<platform::PrivacyPane>{platform::PrivacyPane::Accessibility}));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(*pane.favoriteWindowHotKey, platform::kVK_ANSI_F, 0),
            std::optional<bool>(false));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(*pane.favoriteWindowHotKey, platform::kVK_F5, 0), std::optional<bool>(true));
  EXPECT_EQ(pane.shortcutRecorderCanRecord(*pane.favoriteWindowHotKey, platform::kVK_ANSI_F, platform::kModifierOption),
            std::optional<bool>(true));
}

TEST(WindowOperationHotKeyList, SeventyTwoRowsInTheTablesOrderWithTheirThreeNames) {
  std::size_t rows = 0;
  std::vector<std::size_t> sizes;
  for (const auto& group : preferences::windowOperationHotKeyListGroups()) {
    sizes.push_back(group.size());
    rows += group.size();
  }
  EXPECT_EQ(rows, 72U);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{12, 16, 12, 5, 10, 11, 6}));
  EXPECT_EQ(preferences::windowOperationHotKeyListGroups()[1][0], "Left");
}

}  // namespace
