// zentile_day_fixture.h: a person's desktop for a day with one real Zentile: a private display
// whose server keeps its screen in a file (Xvfb -fbdir, read without asking the server), three
// xterms of distinct colours, a yellow xclock (it takes no focus) and a GTK program; what the day's
// steps and their checks share: keys, the active window, Zentile's shown windows and its log.
#pragma once

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/framebuffer_file.h"
#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

// A shown top-level window of Zentile's, by its place on the root.
struct ShownWindow {
  std::string id;
  Rect frame;
};

class DayView : public OutsideHand {
 public:
  explicit DayView(const std::string& display) : OutsideHand(display), display_(display) {}
  // A RandR monitor made by this view's own connection (the first standing for the server's output),
  // which lives as long as the view; removeMonitor takes it away as a monitor unplugged does.
  bool setMonitor(const std::string& name, bool primary, const Rect& r) {
    if (!randr_) randr_ = platform::x11::Connection::open(display_.c_str());
    if (!randr_) return false;
    const xcb_randr_output_t output = madeMonitors_.empty() ? firstRandrOutput(*randr_) : XCB_NONE;
    const xcb_atom_t atom = setRandrMonitor(*randr_, name, primary, r, output);
    if (atom != XCB_ATOM_NONE) madeMonitors_[name] = atom;
    return atom != XCB_ATOM_NONE;
  }
  void removeMonitor(const std::string& name) {
    if (!randr_ || !madeMonitors_.count(name)) return;
    xcb_randr_delete_monitor(randr_->xcb(), randr_->root(), madeMonitors_[name]);
    xcb_flush(randr_->xcb());
    madeMonitors_.erase(name);
  }
  // The monitors the server lists now.
  std::vector<Rect> monitors() {
    std::vector<Rect> out;
    Reply<xcb_randr_get_monitors_reply_t> r{
        xcb_randr_get_monitors_reply(c_, xcb_randr_get_monitors(c_, root_, 1), nullptr)};
    if (!r) return out;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem; xcb_randr_monitor_info_next(&it))
      out.emplace_back(it.data->x, it.data->y, it.data->width, it.data->height);
    return out;
  }
  xcb_window_t activeWindow() {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    if (!p || xcb_get_property_value_length(p.get()) < 4) return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
  }
  // The root's children that a compositing client still redirects: naming a window's pixmap is
  // refused for a window nobody redirects.
  std::vector<xcb_window_t> redirectedTops() {
    std::vector<xcb_window_t> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (!viewable(kids[i])) continue;
      const xcb_pixmap_t pixmap = xcb_generate_id(c_);
      xcb_generic_error_t* e = xcb_request_check(c_, xcb_composite_name_window_pixmap_checked(c_, kids[i], pixmap));
      if (e) {
        std::free(e);
        continue;
      }
      xcb_free_pixmap(c_, pixmap);
      out.push_back(kids[i]);
    }
    xcb_flush(c_);
    return out;
  }
  // Whether a compositing manager owns the screen's selection.
  bool compositorRunning() {
    Reply<xcb_get_selection_owner_reply_t> r{
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, intern("_NET_WM_CM_S0")), nullptr)};
    return r && r->owner != XCB_WINDOW_NONE;
  }
  // Whether no program holds the pointer: this connection's own grab of it succeeds (and is let go).
  bool pointerFree() {
    Reply<xcb_grab_pointer_reply_t> r{
        xcb_grab_pointer_reply(c_,
                               xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                                                XCB_NONE, XCB_CURRENT_TIME),
                               nullptr)};
    const bool free = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    if (free) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    return free;
  }
  // `count` plain top-level windows of the test's own, mapped at once (a program opening many).
  std::vector<xcb_window_t> makeWindows(int count) {
    std::vector<xcb_window_t> made;
    for (int i = 0; i < count; ++i) {
      const xcb_window_t w = xcb_generate_id(c_);
      const std::uint32_t background = 0x808080;
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(40 + 9 * i), std::int16_t(40 + 5 * i), 160, 90,
                        0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
      const std::string name = "day-burst-" + std::to_string(i);
      xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                          std::uint32_t(name.size()), name.data());
      xcb_map_window(c_, w);
      made.push_back(w);
    }
    xcb_flush(c_);
    return made;
  }
  void destroyWindows(const std::vector<xcb_window_t>& windows) {
    for (xcb_window_t w : windows) xcb_destroy_window(c_, w);
    xcb_flush(c_);
  }
  // Holds a key on the root as a window manager that binds it does, for as long as this view lives:
  // no other program can have it. False when another holds it already.
  bool holdKey(xcb_keysym_t keysym, std::uint16_t modifiers) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_generic_error_t* e =
        code ? xcb_request_check(
                   c_, xcb_grab_key_checked(c_, 1, root_, modifiers, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC))
             : nullptr;
    std::free(e);
    return code && !e;
  }
  // How many of `windows` the manager has framed.
  int framed(const std::vector<xcb_window_t>& windows) {
    int n = 0;
    for (xcb_window_t w : windows) n += isFramed(w) ? 1 : 0;
    return n;
  }

 private:
  std::string display_;
  std::unique_ptr<platform::x11::Connection> randr_;  // the monitors' maker
  std::map<std::string, xcb_atom_t> madeMonitors_;
};

// A colour as a window draws it, and whether a pixel is near it.
struct Colour {
  int red = 0, green = 0, blue = 0;
  bool near(QRgb p, int slack = 40) const {
    return std::abs(qRed(p) - red) <= slack && std::abs(qGreen(p) - green) <= slack &&
           std::abs(qBlue(p) - blue) <= slack;
  }
};

// How many pixels of `r` within `picture` are near `c`.
inline int pixelsNear(const QImage& picture, const Rect& r, const Colour& c) {
  int n = 0;
  const int x0 = std::max(0, int(r.minX())), y0 = std::max(0, int(r.minY()));
  const int x1 = std::min(picture.width(), int(r.maxX())), y1 = std::min(picture.height(), int(r.maxY()));
  for (int y = y0; y < y1; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = x0; x < x1; ++x) n += c.near(line[x]) ? 1 : 0;
  }
  return n;
}

}  // namespace zentile_test
