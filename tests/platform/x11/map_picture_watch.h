// map_picture_watch.h: what a wide window shows the moment the X server maps it, read by a
// connection of the test's own.
#pragma once

#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

// What a window at least 600 wide that maps on the root (the list's panel) shows the moment the
// server maps it: the screen held still (a server grab) on the map notice, before the program can
// have drawn after hearing of the map.
class MapPictureWatch {
 public:
  explicit MapPictureWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // selected before `start`
  }
  ~MapPictureWatch() { xcb_disconnect(c_); }
  struct Picture {
    Rect frame;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB, row by row
  };
  // Runs `start` (which must not wait for the map), then reads the first such window's pixels at
  // its map; none when none maps within 10 s.
  std::optional<Picture> atNextMap(const std::function<void()>& start) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);
    start();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        ::usleep(100);
        continue;
      }
      const bool map = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
      const xcb_window_t w =
          map ? reinterpret_cast<xcb_map_notify_event_t*>(e)->window : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
      std::free(e);
      if (!map) continue;
      xcb_grab_server(c_);
      std::optional<Picture> out = read(w);
      xcb_ungrab_server(c_);
      xcb_flush(c_);
      if (out) return out;
    }
    return std::nullopt;
  }

 private:
  std::optional<Picture> read(xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)};
    if (!g || g->width < 600 || g->depth != 24) return std::nullopt;
    Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, g->width, g->height, ~0u), nullptr)};
    if (!image || xcb_get_image_data_length(image.get()) < 4 * g->width * g->height) return std::nullopt;
    Picture out{Rect(g->x, g->y, g->width, g->height), {}};
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const int stride = xcb_get_image_data_length(image.get()) / g->height;
    for (int row = 0; row < g->height; ++row)
      for (int col = 0; col < g->width; ++col) {
        const std::uint8_t* p = data + row * stride + col * 4;  // blue, green, red, pad
        out.pixels.push_back(std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
      }
    return out;
  }
  xcb_connection_t* c_;
};

}  // namespace zentile_test
