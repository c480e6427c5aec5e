// The list conditions' segment-2 menus over the simulated desktop: the space menu lists the
// desktops (and the full-screen spaces only where there are some), the application menu the
// running applications by name; a choice selects segment 2 and stores the desktop or the path
// (removed when it equals the registered default); a chosen application that is gone gives way.
#include <gtest/gtest.h>

#include "platform/sim/sim_areas.h"
#include "platform/window_server.h"
#include "preferences/window_list/wl_conditions_editor.h"
#include "tests/preferences/preferences_sim_fixture.h"

namespace {

using platform::PlistValue;
using preferences::WLConditionsEditor;

class WLConditionsMenusTest : public PreferencesSimTest {
 protected:
  void SetUp() override {
    PreferencesSimTest::SetUp();
    scene().primary(1440, 900).app("Alpha", {{"a", {{100, 100}, {400, 300}}}}).app("beta", {});
    auto& ws = platform::sim::simWorkspace(desk());
    for (const char* app : {"/Applications/Alpha.app", "/Applications/beta.app", "/Applications/Delta.app"})
      ws.addFile(app, true);
    desk().addSpace(0);
    desk().addSpace(0);
  }
  void TearDown() override {
    editor.reset();
    PreferencesSimTest::TearDown();
  }
  WLConditionsEditor& make() {
    editor = std::make_unique<WLConditionsEditor>(0);
    editor->show();
    rt.drain();
    return *editor;
  }
  // The menu's items as "title" with a "*" for the checked one; separators as "-".
  static std::vector<std::string> items(QMenu* menu) {
    std::vector<std::string> out;
    for (QAction* a : menu->actions())
      out.push_back(a->isSeparator() ? "-" : a->text().toStdString() + (a->isChecked() ? "*" : ""));
    return out;
  }
  static QAction* item(QMenu* menu, const QString& title) {
    for (QAction* a : menu->actions())
      if (a->text() == title) return a;
    return nullptr;
  }
  std::unique_ptr<WLConditionsEditor> editor;
};

TEST_F(WLConditionsMenusTest, TheSpaceMenuListsTheDesktopsAndFullScreenSpacesOnlyWhereThereAreSome) {
  zentile->set("DefaultWindowListSpaceSelectedTag", PlistValue::integer(7));
  WLConditionsEditor& e = make();
  e.menuWillOpen(e.spaceMenu);
  // A chosen desktop that no longer exists stays in the menu, checked.
  EXPECT_EQ(items(e.spaceMenu), (std::vector<std::string>{"Desktop 1", "Desktop 2", "Desktop 3", "Desktop 7*"}));
  e.menuDidClose(e.spaceMenu);
  rt.drain();
  EXPECT_TRUE(e.spaceMenu->actions().isEmpty());

  desk().addSpace(0, platform::kCGSSpaceTypeFullscreen);
  e.menuWillOpen(e.spaceMenu);
  EXPECT_EQ(items(e.spaceMenu),
            (std::vector<std::string>{"Desktop 1", "Desktop 2", "Desktop 3", "Desktop 7*", "Full-Screen Spaces"}));
  item(e.spaceMenu, "Full-Screen Spaces")->trigger();
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceIndex"), 2);
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceSelectedTag"), -2);
  EXPECT_TRUE(e.spaceSegmentedControl->isSelectedForSegment(2));
  e.menuWillOpen(e.spaceMenu);
  EXPECT_EQ(items(e.spaceMenu).back(), "Full-Screen Spaces*");
  item(e.spaceMenu, "Desktop 2")->trigger();
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListSpaceSelectedTag"), 2);
  EXPECT_EQ(e.spaceSegmentedControl->segmentButton(2)->text(), "2  ");
}

TEST_F(WLConditionsMenusTest, TheApplicationMenuListsTheRunningApplicationsAndAChoiceStoresItsPath) {
  zentile->set("DefaultWindowListAppSelectedPath", PlistValue::string("/Applications/Delta.app"));
  WLConditionsEditor& e = make();
  EXPECT_EQ(e.appSegmentedControl->segmentButton(2)->toolTip(), "Delta");
  e.menuWillOpen(e.appMenu);
  // Sorted by name without regard to case; the chosen one, not running, is added checked.
  EXPECT_EQ(items(e.appMenu), (std::vector<std::string>{"Alpha", "beta", "Delta*", "Finder", "-", "Choose…"}));

  item(e.appMenu, "beta")->trigger();
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListAppIndex"), 2);
  EXPECT_EQ(zentile->storedObject("DefaultWindowListAppSelectedPath").toString(), "/Applications/beta.app");
  EXPECT_TRUE(e.appSegmentedControl->isSelectedForSegment(2));

  // The registered default is not written but removed.
  const std::string standard = zentile->registeredObject("DefaultWindowListAppSelectedPath").toString();
  ASSERT_FALSE(standard.empty()) << "the Finder runs, so it is the registered default";
  e.menuWillOpen(e.appMenu);
  item(e.appMenu, "Finder")->trigger();
  rt.drain();
  EXPECT_TRUE(zentile->storedObject("DefaultWindowListAppSelectedPath").isNone());

  // The open panel's choice, under the home folder, is stored with "~".
  auto& ws = platform::sim::simWorkspace(desk());
  const std::string home = ws.homeDirectory();
  ws.addFile(home + "/Apps/Local.app", true);
  platform::sim::simUiServices(desk()).scriptOpenPanel(std::vector<std::string>{home + "/Apps/Local.app"});
  e.menuWillOpen(e.appMenu);
  item(e.appMenu, "Choose…")->trigger();
  rt.drain();
  EXPECT_EQ(zentile->storedObject("DefaultWindowListAppSelectedPath").toString(), "~/Apps/Local.app");

  // A chosen application that is gone gives segment 2 up.
  zentile->set("DefaultWindowListAppSelectedPath", PlistValue::string("/Applications/Gone.app"));
  rt.drain();
  EXPECT_EQ(zentile->integerForKey("DefaultWindowListAppIndex"), 0);
  EXPECT_TRUE(e.appSegmentedControl->isSelectedForSegment(0));
}

}  // namespace
