// x11_client_geometry.h: a client window's place on the root and its size, read from a benchmark's
// own X connection (an independent view of where the window manager put it).
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>

// A client's place on the root and its size.
struct ClientGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ClientGeometry&) const = default;
};

// The window's geometry now; `valid` false when the window is gone.
inline ClientGeometry readClientGeometry(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                                         bool* valid = nullptr) {
  ClientGeometry g;
  bool ok = true;
  if (auto* r = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
    g.width = r->width;
    g.height = r->height;
    std::free(r);
  } else {
    ok = false;
  }
  if (auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr)) {
    g.x = t->dst_x;
    g.y = t->dst_y;
    std::free(t);
  } else {
    ok = false;
  }
  if (valid) *valid = ok;
  return g;
}
