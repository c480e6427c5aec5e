// own_client_windows.h: windows of the test's own X client with the traits a manager reads (a
// type, no title bar, no _NET_WM_PID), changed from outside the backend, and what an independent
// connection reads of them.
#pragma once

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zentile_test {

struct OwnWindowTraits {
  bool pid = true;        // publishes _NET_WM_PID
  bool decorated = true;  // false: asks the manager for no decorations (_MOTIF_WM_HINTS)
  std::string type;       // _NET_WM_WINDOW_TYPE names in the client's order, split by spaces; empty for none
};

class OwnClientWindows {
 public:
  // On `display`, the test display by default.
  explicit OwnClientWindows(const char* display = nullptr) : c_(xcb_connect(display, nullptr)) {
    if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~OwnClientWindows() {
    if (gc_ != XCB_NONE) xcb_free_gc(c_, gc_);
    for (xcb_window_t w : made_) xcb_destroy_window(c_, w);
    xcb_flush(c_);
    xcb_disconnect(c_);
  }
  OwnClientWindows(const OwnClientWindows&) = delete;
  OwnClientWindows& operator=(const OwnClientWindows&) = delete;

  xcb_window_t make(const std::string& title, int x, int y, int width, int height, const OwnWindowTraits& traits = {}) {
    xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t values[] = {s->white_pixel};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(x), std::int16_t(y), std::uint16_t(width),
                      std::uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                      values);
    setTitle(w, title);
    const char cls[] = "ownreads\0OwnReads";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    if (traits.pid) {
      const std::uint32_t pid = std::uint32_t(::getpid());
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    if (!traits.decorated) {
      const std::uint32_t hints[5] = {2, 0, 0, 0, 0};  // decorations given: none
      const xcb_atom_t motif = atom("_MOTIF_WM_HINTS");
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, motif, motif, 32, 5, hints);
    }
    if (!traits.type.empty()) {
      std::vector<xcb_atom_t> types;
      for (std::size_t at = 0; at < traits.type.size();) {
        const std::size_t end = std::min(traits.type.find(' ', at), traits.type.size());
        types.push_back(atom(traits.type.substr(at, end - at)));
        at = end + 1;
      }
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                          std::uint32_t(types.size()), types.data());
    }
    xcb_map_window(c_, w);
    xcb_flush(c_);
    made_.push_back(w);
    return w;
  }

  void setTitle(xcb_window_t w, const std::string& title) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                        std::uint32_t(title.size()), title.data());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::uint32_t(title.size()),
                        title.data());
    xcb_flush(c_);
  }
  // Only the older title, in the type its client gives it (STRING, COMPOUND_TEXT, UTF8_STRING).
  void setOlderTitle(xcb_window_t w, const std::string& type, const std::string& bytes) {
    xcb_delete_property(c_, w, atom("_NET_WM_NAME"));
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, atom(type), 8, std::uint32_t(bytes.size()),
                        bytes.data());
    xcb_flush(c_);
  }
  // A configure request of the client itself (the manager decides and answers).
  void resize(xcb_window_t w, int width, int height) {
    const std::uint32_t values[] = {std::uint32_t(width), std::uint32_t(height)};
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c_);
  }

  // The client's WM_NORMAL_HINTS: a size it keeps (minimum and maximum alike), or none (0).
  void setFixedSize(xcb_window_t w, int width, int height) {
    xcb_size_hints_t hints{};
    if (width > 0 && height > 0) {
      xcb_icccm_size_hints_set_min_size(&hints, width, height);
      xcb_icccm_size_hints_set_max_size(&hints, width, height);
    }
    xcb_icccm_set_wm_normal_hints(c_, w, &hints);
    xcb_flush(c_);
  }

  // The client draws: a rectangle of the window filled with the screen's black.
  void fill(xcb_window_t w, int x, int y, int width, int height) {
    if (gc_ == XCB_NONE) {
      gc_ = xcb_generate_id(c_);
      const std::uint32_t values[] = {xcb_setup_roots_iterator(xcb_get_setup(c_)).data->black_pixel};
      xcb_create_gc(c_, gc_, root_, XCB_GC_FOREGROUND, values);
    }
    const xcb_rectangle_t r{std::int16_t(x), std::int16_t(y), std::uint16_t(width), std::uint16_t(height)};
    xcb_poly_fill_rectangle(c_, w, gc_, 1, &r);
    xcb_flush(c_);
  }

  void destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    xcb_flush(c_);
    made_.erase(std::remove(made_.begin(), made_.end(), w), made_.end());
  }

  // Independent readings, over this connection.
  std::vector<xcb_window_t> clientList() {
    std::vector<xcb_window_t> out;
    if (auto* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1 << 16), nullptr)) {
      const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
      out.assign(ws, ws + xcb_get_property_value_length(r) / 4);
      std::free(r);
    }
    return out;
  }
  // The manager's stacking, bottom to top.
  // The manager's stacking, bottom to top; with `list`, its client list instead (set apart from the
  // stacking: a newcomer may be stacked before it is listed).
  std::vector<xcb_window_t> stacking(bool list = false) {
    std::vector<xcb_window_t> out;
    const xcb_atom_t property = atom(list ? "_NET_CLIENT_LIST" : "_NET_CLIENT_LIST_STACKING");
    if (auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, property, XCB_ATOM_WINDOW, 0, 1 << 16),
                                         nullptr)) {
      const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
      out.assign(ws, ws + xcb_get_property_value_length(r) / 4);
      std::free(r);
    }
    return out;
  }
  std::string title(xcb_window_t w) {
    std::string out;
    if (auto* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr)) {
      out.assign(static_cast<const char*>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
      std::free(r);
    }
    return out;
  }
  std::pair<int, int> clientSize(xcb_window_t w) {
    std::pair<int, int> out{0, 0};
    if (auto* r = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr)) {
      out = {r->width, r->height};
      std::free(r);
    }
    return out;
  }
  bool hasState(xcb_window_t w, const std::string& state) {
    bool found = false;
    const xcb_atom_t wanted = atom(state);
    if (auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64),
                                         nullptr)) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
      for (int i = 0; i < xcb_get_property_value_length(r) / 4; ++i) found = found || atoms[i] == wanted;
      std::free(r);
    }
    return found;
  }

 private:
  xcb_atom_t atom(const std::string& name) {
    xcb_atom_t a = XCB_ATOM_NONE;
    if (auto* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(name.size()), name.c_str()), nullptr)) {
      a = r->atom;
      std::free(r);
    }
    return a;
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  std::vector<xcb_window_t> made_;
  xcb_gcontext_t gc_ = XCB_NONE;
};

}  // namespace zentile_test
