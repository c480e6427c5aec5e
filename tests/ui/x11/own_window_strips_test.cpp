// This program's own windows reserve no edge: shown and hidden again, with the notices the window
// tracking asks of them, they leave the kept strips as they were, so the next question about the
// screens reads no window's strut again (a panel's opening asks it first).
#include <gtest/gtest.h>

#include <QWindow>

#include "platform/screens.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class OwnWindowStripsTest : public X11Test {};

TEST_F(OwnWindowStripsTest, OwnWindowsShownAndHiddenKeepTheStrips) {
  Connection& conn = x().connection;
  QWindow window;
  window.setGeometry(100, 100, 200, 150);
  window.create();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn.xcb(), id, XCB_CW_EVENT_MASK, &mask);
  conn.sync();
  conn.pump();
  const platform::Rect visible = platform::screens().screens().at(0).visibleFrame;
  const std::uint64_t reads = x().screens.reservedReads();
  const auto mapState = [&] {
    Reply<xcb_get_window_attributes_reply_t> a{
        xcb_get_window_attributes_reply(conn.xcb(), xcb_get_window_attributes(conn.xcb(), id), nullptr)};
    return a ? int(a->map_state) : -1;
  };
  window.show();
  ASSERT_TRUE(waitFor([&] { return mapState() == XCB_MAP_STATE_VIEWABLE; })) << "the window is shown";
  conn.sync();
  conn.pump();
  EXPECT_EQ(platform::screens().screens().at(0).visibleFrame, visible);
  window.hide();
  ASSERT_TRUE(waitFor([&] { return mapState() == XCB_MAP_STATE_UNMAPPED; })) << "the window is hidden";
  conn.sync();
  conn.pump();
  EXPECT_EQ(platform::screens().screens().at(0).visibleFrame, visible);
  EXPECT_EQ(x().screens.reservedReads(), reads);
}

}  // namespace
}  // namespace zentile_test
