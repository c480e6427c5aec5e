// The key look of a window we are told is ours: asked of the real window manager, checked with the
// manager's own answer read by xprop.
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

}  // namespace
}  // namespace zentile_test
