// outside_view.h: an X connection of the test's own on a display where the real Zentile runs, to
// check what it did from outside: a client's outer frame, whether the manager framed it, the work
// area the manager publishes, a shown pop-up menu. The program tests add what each of them opens
// (panels, a tray, fixed-size windows) in classes of their own on top of it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

class OutsideView {
 public:
  explicit OutsideView(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (!xcb_connection_has_error(c_)) {
      screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
      root_ = screen_->root;
    }
  }
  ~OutsideView() { xcb_disconnect(c_); }
  OutsideView(const OutsideView&) = delete;
  OutsideView& operator=(const OutsideView&) = delete;

  bool connected() const { return root_ != XCB_WINDOW_NONE; }
  Rect root() const { return Rect(0, 0, screen_->width_in_pixels, screen_->height_in_pixels); }

  // The outer frame of a client: its top-level ancestor (the manager's frame), X border included.
  Rect frameOf(xcb_window_t window) {
    xcb_window_t top = window;
    for (int i = 0; i < 16; ++i) {
      Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr)};
      if (!tree) return Rect();
      if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) break;
      top = tree->parent;
    }
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, top), nullptr)};
    if (!g) return Rect();
    return Rect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
  }
  // Whether the manager has put the window into a frame of its own.
  bool isFramed(xcb_window_t window) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)};
    return tree && tree->parent != root_;
  }
  // The first desktop's work area as the window manager publishes it.
  Rect workArea() {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr)};
    if (!p || xcb_get_property_value_length(p.get()) < 16) return Rect();
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
    return Rect(v[0], v[1], v[2], v[3]);
  }
  // A shown pop-up menu: a viewable override-redirect window at least a menu wide, other than
  // `besides` (a tray of the test's own is one too).
  Rect shownPopUp(xcb_window_t besides = XCB_WINDOW_NONE) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return Rect();
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (children[i] == besides) continue;
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (g && g->width >= 100 && g->height > 20) return Rect(g->x, g->y, g->width, g->height);
    }
    return Rect();
  }

 protected:
  xcb_atom_t intern(const char* name) {
    Reply<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(std::strlen(name)), name), nullptr)};
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  }

  xcb_connection_t* c_;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
};

}  // namespace zentile_test
