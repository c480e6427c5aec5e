// The window list's panel on a display of two monitors with openbox: for each display position
// setting the panel opens centred on the monitor it chooses (the main one, the one under the
// pointer, the primary), as an independent reading of the server (xwininfo) sees its frame; the
// manager never frames it.
#include <gtest/gtest.h>

#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <QTemporaryDir>
#include <QWindow>
#include <cstring>

#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_list/panel/list_panel.h"
#include "platform/events.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"
#include "ui/list_panel_view.h"

namespace zentile_test {
namespace {

class ListPanelPositionTest : public X11Test {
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
    panels_ = std::make_unique<window_list::ListPanels>(*model_, *preferences_, MyMethod::systemVersion());
    panels_->setCanShow(true);
  }
  void TearDown() override {
    panels_.reset();
    model_.reset();
    preferences_.reset();
    xcb_connection_t* c = x().connection.xcb();
    for (xcb_atom_t name : listPanelMonitors_) xcb_randr_delete_monitor(c, x().connection.root(), name);
    x().connection.sync();
    waitFor([] { return platform::screens().screens().size() == 1; });
    X11Test::TearDown();
  }

  void addListPanelMonitor(const std::string& name, bool primary, Rect r, xcb_randr_output_t output) {
    listPanelMonitors_.push_back(setRandrMonitor(x().connection, name, primary, r, output));
  }

  QTemporaryDir dir_;
  std::shared_ptr<platform::SettingsStore> store_;
  std::unique_ptr<settings::PreferencesController> preferences_;
  std::unique_ptr<core::Model> model_;
  std::unique_ptr<window_list::ListPanels> panels_;
  std::vector<xcb_atom_t> listPanelMonitors_;
};

TEST_F(ListPanelPositionTest, PanelOpensCentredOnTheMonitorTheSettingChooses) {
  Connection& conn = x().connection;
  Reply<xcb_randr_get_screen_resources_current_reply_t> res{xcb_randr_get_screen_resources_current_reply(
      conn.xcb(), xcb_randr_get_screen_resources_current(conn.xcb(), conn.root()), nullptr)};
  ASSERT_TRUE(res);
  ASSERT_GT(xcb_randr_get_screen_resources_current_outputs_length(res.get()), 0);
  const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(res.get())[0];
  // Root coordinates (top left): the primary on the left, a lower monitor on the right.
  const Rect left(0, 0, 1000, 1080), right(1000, 0, 920, 800);
  addListPanelMonitor("ZENTILE-LIST-LEFT", true, left, output);
  addListPanelMonitor("ZENTILE-LIST-RIGHT", false, right, XCB_NONE);
  ASSERT_TRUE(waitFor([] { return platform::screens().screens().size() == 2; }));

  struct Case {
    const char* name;
    std::int64_t position;
    Point pointer;  // root coordinates
    Rect monitor;
  };
  const Case cases[] = {
      {"main screen, pointer on the right", 1, Point{1400, 400}, right},
      {"under the pointer, on the right", 2, Point{1400, 400}, right},
      {"under the pointer, on the left", 2, Point{300, 600}, left},
      {"the primary, pointer on the right", 3, Point{1400, 400}, left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panels_->hideList();
    store_->set("TagWindowListDisplayPosition", PlistValue::integer(c.position));
    ASSERT_TRUE(waitFor([&] { return preferences_->TagWindowListDisplayPosition() == c.position; }));
    // No --sync: xdotool would wait for a move that never comes when the pointer is there already.
    runChildProcess({"xdotool", "mousemove", std::to_string(int(c.pointer.x)), std::to_string(int(c.pointer.y))});
    ASSERT_TRUE(waitFor([&] { return platform::events().pointerLocation() == c.pointer; }));
    const std::vector<window_list::WindowListWindowRecord> none;
    const window_list::PlacementResult placement;
    ASSERT_TRUE(panels_->showList({none, placement, 0, 0}));
    ui::WLPanel& panel = panels_->panel();
    ASSERT_TRUE(waitFor([&] { return panel.windowHandle() && panel.windowHandle()->isExposed(); }));
    // The frame the server holds, read by another client.
    std::optional<Rect> seen;
    const platform::Rect f = panels_->geometry().panelFrame;
    ASSERT_TRUE(waitFor([&] {
      seen = xwininfoGeometry(static_cast<xcb_window_t>(panel.winId()));
      return seen && seen->size.width == f.size.width && std::abs(seen->midX() - c.monitor.midX()) <= 1;
    })) << (seen ? seen->origin.x : -1)
        << "," << (seen ? seen->origin.y : -1) << " " << (seen ? seen->size.width : -1);
    EXPECT_EQ(seen->size.height, f.size.height);
    // Shown past the window manager: never framed, so it maps without waiting for the manager.
    xcb_connection_t* xc = x().connection.xcb();
    const auto id = static_cast<xcb_window_t>(panel.winId());
    Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(xc, xcb_get_window_attributes(xc, id), nullptr)};
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(xc, xcb_query_tree(xc, id), nullptr)};
    ASSERT_TRUE(attributes && tree);
    EXPECT_TRUE(attributes->override_redirect);
    EXPECT_EQ(tree->parent, x().connection.root());
    // Centred across; within the monitor from top to bottom.
    EXPECT_NEAR(seen->midX(), c.monitor.midX(), 1);
    EXPECT_GE(seen->minY(), c.monitor.minY());
    EXPECT_LE(seen->maxY(), c.monitor.maxY());
  }
}

}  // namespace
}  // namespace zentile_test
