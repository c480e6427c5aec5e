// The control row of the real list panel, end to end on the simulated desktop: the music player's
// window gets its buttons from the look-up, a click on the play button plays, and the look-up that
// follows shows the pause button; the keypad key of button 3 goes to the next track.
#include <gtest/gtest.h>

#include "core/localization.h"
#include "features/window_list/controls/control_app_lookup.h"
#include "features/window_list/panel/list_panel.h"
#include "features/window_list/window_list_controller.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_scripted_apps.h"
#include "tests/features/window_list/window_list_ui_fixture.h"
#include "ui/control_row_widgets.h"
#include "ui/list_panel_view.h"

namespace {

using platform::PlistValue;

class ControlRowActionsUiTest : public window_list_test::WindowListUiTest {
 protected:
  void SetUp() override {
    WindowListUiTest::SetUp();
    platform::installDistributedCenter(&center);
    platform::sim::AppSpec spec;
    spec.name = "Music";
    spec.bundleIdentifier = "com.apple.Music";
    spec.windows = {platform::sim::WindowSpec{"Music", platform::Rect{100, 100, 700, 500}}};
    desk().addApp(spec);
    platform::sim::simPermissions(desk()).setAppleEventsPermission("com.apple.Music", true);
    apps = std::make_unique<platform::sim::SimScriptedApps>(desk(), platform::sim::simScripts(desk()));
    apps->addPlayer("Music", platform::sim::SimPlayer{2, 40, 30, {{"One", "A", 100}, {"Two", "B", 100}}, 0, false});
  }
  void TearDown() override {
    releaseList();
    platform::installDistributedCenter(nullptr);
    AppDelegateTest::TearDown();
  }
  void start() {
    store->set("FlagWindowListEnableController", PlistValue::boolean(true));
    makeListOnPanels();
    list->setApplicationControlsLookup(
        window_list::makeApplicationControlsLookup(window_list::modelControlScriptRunner(*model)));
    launch();
  }
  void openOnMusic() {
    list->openWindowList(true);
    rt.drain();
    const auto& items = panels->listModel().items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].dict && items[i].dict->identifier == "com.apple.Music") panels->selectItem(i);
    settle();
  }
  void settle() {
    for (int i = 0; i < 20; ++i) {
      rt.advance(0.05);
      rt.drain();
    }
  }
  ui::WLControlButton& button(int n) { return *panels->controlRow().buttons[static_cast<std::size_t>(n - 1)]; }

  platform::InProcessNotificationCenter center;
  std::unique_ptr<platform::sim::SimScriptedApps> apps;
};

TEST_F(ControlRowActionsUiTest, AClickOnThePlayButtonPlaysAndTheRowFollowsThePlayer) {
  start();
  openOnMusic();
  ASSERT_TRUE(panels->panel().isVisible());
  ASSERT_TRUE(button(2).defaultEnabled());
  EXPECT_EQ(button(2).defaultImage(), "Play11Template");
  button(2).click();
  settle();
  EXPECT_EQ(apps->player("Music").playerState, 1);
  EXPECT_EQ(button(2).defaultImage(), "Pause11Template");
  // Button 3's key: the next track.
  platform::Event key = platform::Event::keyboard(85, true, platform::kModifierOption);  // keypad 3
  key.timestamp = rt.uptime();
  EXPECT_TRUE(list->windowListKeyDown(key));
  settle();
  EXPECT_EQ(apps->player("Music").track, 1u);

  // The player's own change notice: the track text shows as the title, the buttons follow its state
  // (the opening let the row follow the music player: its controls are on and it is not taken out).
  EXPECT_TRUE(list->mutableControlFields().iTunesEnableControllerFlag);
  center.post("com.apple.Music.playerInfo", "",
              {{"Name", PlistValue::string("<b>Two</b>")},
               {"Artist", PlistValue::string("B")},
               {"Player State", PlistValue::string("Paused")}},
              true);
  rt.drain();
  EXPECT_EQ(panels->panelView().windowListWindowTitleTextField->text(), "<b>Two</b> - B");
  EXPECT_EQ(panels->panelView().windowListWindowTitleTextField->textFormat(), Qt::PlainText);
  EXPECT_EQ(button(2).defaultImage(), "Play11Template");
}

}  // namespace
