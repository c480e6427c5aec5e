// Moving a real xterm between two monitors with the window operation engine on the X11 backend:
// next display and back, checked with xwininfo. The monitors are made with RandR on the test's
// display and removed afterwards.
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <QTemporaryDir>
#include <cstring>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/screens.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11DisplayMove : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    platform::SettingsStore::Options o;
    o.directory = dir_.path().toStdString();
    o.watch = false;
    o.shared = false;
    store_ = platform::SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store_);
    preferences_ = std::make_unique<settings::PreferencesController>(store_);
    core::ModelEnvironment env;
    env.store = store_;
    model_ = std::make_unique<core::Model>(env);
    engine_ = std::make_unique<WindowOperation::WindowOperationController>(*model_, *preferences_);
  }
  void TearDown() override {
    engine_.reset();
    model_.reset();
    preferences_.reset();
    removeDisplayMoveMonitors();
    X11Test::TearDown();
  }

  void removeDisplayMoveMonitors() {
    xcb_connection_t* c = x().connection.xcb();
    for (xcb_atom_t name : displayMoveMonitors_) xcb_randr_delete_monitor(c, x().connection.root(), name);
    displayMoveMonitors_.clear();
    x().connection.sync();
    waitFor([] { return platform::screens().screens().size() == 1; });
  }
  // The output the server's own monitor shows.
  xcb_randr_output_t firstOutput() {
    Connection& conn = x().connection;
    Reply<xcb_randr_get_screen_resources_current_reply_t> res{xcb_randr_get_screen_resources_current_reply(
        conn.xcb(), xcb_randr_get_screen_resources_current(conn.xcb(), conn.root()), nullptr)};
    if (!res || xcb_randr_get_screen_resources_current_outputs_length(res.get()) == 0) return XCB_NONE;
    return xcb_randr_get_screen_resources_current_outputs(res.get())[0];
  }
  // Two monitors of the same size side by side.
  void addTwoDisplayMoveMonitors() {
    const xcb_randr_output_t output = firstOutput();
    ASSERT_NE(output, static_cast<xcb_randr_output_t>(XCB_NONE));
    addDisplayMoveMonitor("ZENTILE-MOVE-LEFT", true, Rect(0, 0, 960, 1080), output);
    addDisplayMoveMonitor("ZENTILE-MOVE-RIGHT", false, Rect(960, 0, 960, 1080), XCB_NONE);
  }

  void addDisplayMoveMonitor(const std::string& name, bool primary, Rect r, xcb_randr_output_t output) {
    displayMoveMonitors_.push_back(setRandrMonitor(x().connection, name, primary, r, output));
  }
  static void activate(xcb_window_t window) {
    runChildProcess({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  }

  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> preferences_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<WindowOperation::WindowOperationController> engine_;
  std::vector<xcb_atom_t> displayMoveMonitors_;
};

TEST_F(X11DisplayMove, MonitorsAClientSetsAndDeletesAreSeenAtOnce) {
  ASSERT_EQ(platform::screens().screens().size(), 1u);
  addTwoDisplayMoveMonitors();
  ASSERT_TRUE(waitFor([] { return platform::screens().screens().size() == 2; })) << "two screens";
  EXPECT_EQ(platform::screens().screens()[1].frame, Rect(960, 0, 960, 1080));
  removeDisplayMoveMonitors();
  const auto screens = platform::screens().screens();
  ASSERT_EQ(screens.size(), 1u) << "the deleted monitors are gone";
  EXPECT_EQ(screens[0].frame, Rect(0, 0, 1920, 1080));
}

TEST_F(X11DisplayMove, AnXtermGoesToTheNextMonitorAndBackKeepingItsPlace) {
  // The same relative place on the right monitor is 960 points further right.
  addTwoDisplayMoveMonitors();
  ASSERT_TRUE(waitFor([] { return platform::screens().screens().size() == 2; })) << "two screens";

  const xcb_window_t xterm = startXterm("display move", "60x15+150+200");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  activate(xterm);
  pump(0.2);
  const std::optional<Rect> before = xwininfoGeometry(xterm);
  ASSERT_TRUE(before);
  ASSERT_LT(before->origin.x + before->size.width, 960) << "starts on the left monitor";

  ASSERT_TRUE(engine_->moveWindowBetweenDisplays(WindowOperation::NumberSender{1}));
  std::optional<Rect> there;
  EXPECT_TRUE(waitFor([&] {
    there = xwininfoGeometry(xterm);
    return there && there->origin.x >= 960;
  })) << "on the right monitor";
  ASSERT_TRUE(there);
  EXPECT_NEAR(there->origin.x, before->origin.x + 960, 1);
  EXPECT_NEAR(there->origin.y, before->origin.y, 1);
  EXPECT_EQ(there->size, before->size);

  activate(xterm);
  ASSERT_TRUE(engine_->moveWindowBetweenDisplays(WindowOperation::NumberSender{2}));
  std::optional<Rect> back;
  EXPECT_TRUE(waitFor([&] {
    back = xwininfoGeometry(xterm);
    return back && back->origin.x < 960;
  })) << "back on the left monitor";
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->origin.x, before->origin.x, 1);
  EXPECT_NEAR(back->origin.y, before->origin.y, 1);
}

}  // namespace
}  // namespace zentile_test
