// The XKB controls a real X server keeps for Mouse Keys and Sticky Keys, as the user-interface
// services read them (the Modifier Key Twice page warns with them): switched on and off here with
// the XKB request itself, and left off afterwards for the other tests on the display.
#include <xcb/xcb.h>
// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "platform/platform.h"
#include "platform/ui_services.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11KeyboardControls : public X11Test {
 protected:
  void TearDown() override {
    setControls(0);
    X11Test::TearDown();
  }
  // Sets the Mouse Keys and Sticky Keys controls to the bits of `enabled`, nothing else.
  static void setControls(std::uint32_t enabled) {
    xcb_connection_t* c = x().connection.xcb();
    std::free(xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr));
    const std::uint32_t both = XCB_XKB_BOOL_CTRL_MOUSE_KEYS | XCB_XKB_BOOL_CTRL_STICKY_KEYS;
    std::uint8_t perKeyRepeat[32] = {};
    std::free(
        xcb_request_check(c, xcb_xkb_set_controls_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                          both, enabled & both, XCB_XKB_CONTROL_CONTROLS_ENABLED, 0, 0,
                                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, perKeyRepeat)));
  }
};

TEST_F(X11KeyboardControls, MouseKeysAndStickyKeysAreReadFromTheServer) {
  UiServices& ui = platform::uiServices();
  setControls(0);
  EXPECT_FALSE(ui.mouseKeysEnabled());
  EXPECT_FALSE(ui.stickyKeysEnabled());
  setControls(XCB_XKB_BOOL_CTRL_MOUSE_KEYS);
  EXPECT_TRUE(ui.mouseKeysEnabled());
  EXPECT_FALSE(ui.stickyKeysEnabled());
  setControls(XCB_XKB_BOOL_CTRL_STICKY_KEYS);
  EXPECT_FALSE(ui.mouseKeysEnabled());
  EXPECT_TRUE(ui.stickyKeysEnabled());
  // The fn key has no use of its own here.
  EXPECT_EQ(ui.functionKeyUsageType(), 0);
  EXPECT_FALSE(ui.reportsFunctionKey()) << "no keyboard reports fn here";
}

}  // namespace
}  // namespace zentile_test
