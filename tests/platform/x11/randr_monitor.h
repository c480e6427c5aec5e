// randr_monitor.h: a RandR monitor made on the test's display, so one Xvfb screen stands for
// several monitors (removed again with xcb_randr_delete_monitor).
#pragma once

#include <gtest/gtest.h>
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/geometry.h"
#include "platform/x11/x11_connection.h"

namespace zentile_test {

// RRSetMonitor, sent by hand: the library's own request builder miscounts its length. Returns the
// monitor's name atom, to delete it by.
inline xcb_atom_t setRandrMonitor(platform::x11::Connection& conn, const std::string& name, bool primary,
                                  platform::Rect r, xcb_randr_output_t output) {
  struct {
    xcb_randr_monitor_info_t info;
    xcb_randr_output_t outputs[1];
  } m;
  std::memset(&m, 0, sizeof m);
  m.info.name = conn.atom(name);
  m.info.primary = primary;
  m.info.nOutput = output ? 1 : 0;
  m.info.x = std::int16_t(r.origin.x);
  m.info.y = std::int16_t(r.origin.y);
  m.info.width = std::uint16_t(r.size.width);
  m.info.height = std::uint16_t(r.size.height);
  m.info.width_in_millimeters = std::uint32_t(r.size.width / 4);
  m.info.height_in_millimeters = std::uint32_t(r.size.height / 4);
  m.outputs[0] = output;
  struct {
    std::uint8_t major, minor;
    std::uint16_t length;
    xcb_window_t window;
  } header{0, 0, 0, conn.root()};
  xcb_protocol_request_t request = {4, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
  iovec parts[6];
  parts[2] = {&header, sizeof header};
  parts[3] = {nullptr, 0};
  parts[4] = {&m, sizeof m.info + (output ? sizeof m.outputs : 0)};
  parts[5] = {nullptr, 0};
  const xcb_void_cookie_t cookie{xcb_send_request(conn.xcb(), XCB_REQUEST_CHECKED, parts + 2, &request)};
  xcb_generic_error_t* err = xcb_request_check(conn.xcb(), cookie);
  EXPECT_EQ(err, nullptr) << "RRSetMonitor " << name << " error " << (err ? int(err->error_code) : 0);
  std::free(err);
  return m.info.name;
}

// The server's first RandR output (a monitor standing for it counts as connected), none without one.
inline xcb_randr_output_t firstRandrOutput(platform::x11::Connection& conn) {
  xcb_randr_get_screen_resources_current_reply_t* res = xcb_randr_get_screen_resources_current_reply(
      conn.xcb(), xcb_randr_get_screen_resources_current(conn.xcb(), conn.root()), nullptr);
  xcb_randr_output_t output = XCB_NONE;
  if (res && xcb_randr_get_screen_resources_current_outputs_length(res) > 0)
    output = xcb_randr_get_screen_resources_current_outputs(res)[0];
  std::free(res);
  return output;
}

}  // namespace zentile_test
