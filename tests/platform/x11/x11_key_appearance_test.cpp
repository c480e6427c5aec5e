// The key look of a window we are told is ours: asked of the real window manager, checked with the
// manager's own answer read by xprop.
#include <xcb/xcb.h>

#include <cstdlib>

#include "platform/ui_services.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The manager's active window as xprop prints it ("window id # 0x1c0000e").
xcb_window_t xpropActiveWindow() {
  const ProcessResult r = runChildProcess({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
  const std::size_t at = r.standardOutput.find("# ");
  if (!r.started || r.exitCode != 0 || at == std::string::npos) return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(std::strtoul(r.standardOutput.c_str() + at + 2, nullptr, 0));
}

class X11KeyAppearance : public X11Test {};

TEST_F(X11KeyAppearance, AWindowWithoutTheLookAcquiresItFromTheActiveOne) {
  const xcb_window_t a = startXterm("Zentile key look A", "40x8+60+80");
  const xcb_window_t b = startXterm("Zentile key look B", "40x8+500+300");
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(waitFor([&] { return x().windows.activeWindow() == b; }));
  UiServices& ui = platform::uiServices();
  EXPECT_TRUE(ui.ownWindowHasKeyAppearance(b));
  EXPECT_FALSE(ui.ownWindowHasKeyAppearance(a));

  ASSERT_TRUE(ui.acquireOwnWindowKeyAppearance(a));
  EXPECT_TRUE(waitFor([&] { return xpropActiveWindow() == a; }));
  EXPECT_TRUE(waitFor([&] { return ui.ownWindowHasKeyAppearance(a); }));
  EXPECT_FALSE(ui.ownWindowHasKeyAppearance(b));

  // No window, or one that is gone: refused.
  EXPECT_FALSE(ui.acquireOwnWindowKeyAppearance(0));
  EXPECT_FALSE(ui.ownWindowHasKeyAppearance(0));
  EXPECT_FALSE(ui.acquireOwnWindowKeyAppearance(0x7ffffff0));
  EXPECT_EQ(xpropActiveWindow(), a);
}

// Whether a window of ours shows: mapped with every window it lies in, and more than a pixel each
// way (a tray icon in a hidden panel, or one the tray left of no size, does not).
TEST_F(X11KeyAppearance, AWindowShowsOnlyMappedWithItsParentsAndOfSomeSize) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const auto make = [&](xcb_window_t parent, std::uint16_t side, bool map) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = {1};  // override-redirect: shown past the manager at once
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 10, 10, side, side, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    if (map) xcb_map_window(c, w);
    return w;
  };
  const xcb_window_t shown = make(root, 40, true);
  const xcb_window_t hiddenPanel = make(root, 40, false);
  const xcb_window_t inHiddenPanel = make(hiddenPanel, 20, true);
  const xcb_window_t point = make(root, 1, true);
  const xcb_window_t unmapped = make(root, 40, false);
  // A round trip: the server has done all of the above before the backend asks on its connection.
  const auto sync = [c] { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); };
  sync();
  UiServices& ui = platform::uiServices();
  EXPECT_TRUE(ui.ownWindowShown(shown));
  EXPECT_FALSE(ui.ownWindowShown(inHiddenPanel)) << "mapped in an unmapped parent";
  EXPECT_FALSE(ui.ownWindowShown(point)) << "of no size";
  EXPECT_FALSE(ui.ownWindowShown(unmapped));
  EXPECT_FALSE(ui.ownWindowShown(0));
  xcb_map_window(c, hiddenPanel);
  sync();
  EXPECT_TRUE(ui.ownWindowShown(inHiddenPanel)) << "its parent shown again";
  xcb_destroy_window(c, shown);
  sync();
  EXPECT_FALSE(ui.ownWindowShown(shown)) << "gone";
  xcb_disconnect(c);
}

}  // namespace
}  // namespace zentile_test
