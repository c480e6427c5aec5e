// outside_view.h: an X connection of the test's own on a display where the real Zentile runs, to
// check what it did from outside: a client's outer frame, whether the manager framed it, the work
// area the manager publishes, a shown pop-up menu; `OutsideTray` is a system tray of the test's own
// where Zentile's icons dock, which also tells when the menu one opens takes keys
// (`KeyboardHeldProbe`); `OutsideHand` the test's hand on the pointer and keys through XTest;
// `xtermFills` whether an xterm's frame fills a cell of the screen.
// The program tests add what else each of them opens or reads (panels, fixed-size windows) in
// classes of their own on top of them.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
  // Whether no program holds the keyboard: this connection's own grab of it succeeds (and is let go).
  bool keyboardFree() {
    xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
        c_, xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool free = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(r);
    if (free) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    return free;
  }
  // The window holding the keyboard focus (the manager's frame of a client counts as the client).
  xcb_window_t inputFocus() {
    Reply<xcb_get_input_focus_reply_t> r{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
    return r ? r->focus : xcb_window_t(XCB_WINDOW_NONE);
  }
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
  // A poll for a wait: true once the window's frame has held still for 0.4 s and is `wanted`.
  std::function<bool()> frameSettledAs(xcb_window_t window, std::function<bool(const Rect&)> wanted) {
    return [this, window, wanted = std::move(wanted), last = Rect(),
            heldSince = std::chrono::steady_clock::now()]() mutable {
      const Rect now = frameOf(window);
      const auto t = std::chrono::steady_clock::now();
      if (!(now == last)) {
        last = now;
        heldSince = t;
        return false;
      }
      return t - heldSince > std::chrono::milliseconds(400) && wanted(now);
    };
  }
  // The clients among `clients` in the server's own stacking order, bottom to top: the order of
  // their top-level ancestors (the manager's frames) among the root's children.
  std::vector<xcb_window_t> stackedBottomToTop(const std::vector<xcb_window_t>& clients) {
    std::vector<std::pair<int, xcb_window_t>> placed;
    Reply<xcb_query_tree_reply_t> rootTree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!rootTree) return {};
    const xcb_window_t* tops = xcb_query_tree_children(rootTree.get());
    const int count = xcb_query_tree_children_length(rootTree.get());
    for (const xcb_window_t client : clients) {
      xcb_window_t top = client;
      for (int i = 0; i < 16; ++i) {
        Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr)};
        if (!tree || tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) break;
        top = tree->parent;
      }
      for (int i = 0; i < count; ++i)
        if (tops[i] == top) placed.emplace_back(i, client);
    }
    std::sort(placed.begin(), placed.end());
    std::vector<xcb_window_t> out;
    for (const auto& p : placed) out.push_back(p.second);
    return out;
  }
  bool viewable(xcb_window_t w) {
    Reply<xcb_get_window_attributes_reply_t> a{
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr)};
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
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
  // those `besides` (a tray of the test's own is one too, and so are a program's own panels).
  Rect shownPopUp(const std::vector<xcb_window_t>& besides = {}) {
    const auto shown = shownPopUps(besides);
    return shown.empty() ? Rect() : shown.front().second;
  }
  std::vector<std::pair<xcb_window_t, Rect>> shownPopUps(const std::vector<xcb_window_t>& besides = {}) {
    std::vector<std::pair<xcb_window_t, Rect>> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (std::find(besides.begin(), besides.end(), children[i]) != besides.end()) continue;
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (g && g->width >= 100 && g->height > 20) out.push_back({children[i], Rect(g->x, g->y, g->width, g->height)});
    }
    return out;
  }
  // The share of pure black pixels within `r` as the server shows the screen (read from the root,
  // whatever window is in front there). Not xwd: its picture of the whole screen leaves
  // override-redirect windows out where visuals differ, black where they are.
  double shownBlackShare(const Rect& r) {
    return shownShare(
        r, [](int red, int green, int blue) { return (red | green | blue) == 0; }, 1);
  }
  // The share of the pixels within `r`, read from the root as for shownBlackShare, that `take`
  // holds for (given red, green, blue); `unread` when the screen cannot be read there.
  double shownShare(const Rect& r, const std::function<bool(int, int, int)>& take, double unread = 0) {
    const auto x = std::int16_t(r.minX()), y = std::int16_t(r.minY());
    const auto w = std::uint16_t(r.size.width), h = std::uint16_t(r.size.height);
    if (!w || !h) return unread;
    Reply<xcb_get_image_reply_t> image{
        xcb_get_image_reply(c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x, y, w, h, ~0u), nullptr)};
    if (!image || image->depth != 24) return unread;
    const int length = xcb_get_image_data_length(image.get());
    if (length < 4 * w * h) return unread;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    const int stride = length / h;
    std::size_t taken = 0;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        const std::uint8_t* p = data + row * stride + col * 4;  // blue, green, red, pad
        taken += take(p[2], p[1], p[0]);
      }
    return double(taken) / (double(w) * h);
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

// Tells whether another client holds the keyboard without ever taking it itself (a grab of its own,
// however short, could make a menu's grab fail just then). Its grab is timed before the last grab
// the server has seen: the server answers AlreadyGrabbed while another client holds the keyboard,
// and "invalid time" instead of a grab otherwise.
class KeyboardHeldProbe {
 public:
  explicit KeyboardHeldProbe(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~KeyboardHeldProbe() { xcb_disconnect(c_); }
  KeyboardHeldProbe(const KeyboardHeldProbe&) = delete;
  KeyboardHeldProbe& operator=(const KeyboardHeldProbe&) = delete;

  // Learns the server's time from a property change, then grabs the keyboard and lets it go, so
  // that the server's last grab is later than that time. False while another client holds it.
  bool prime() {
    if (root_ == XCB_WINDOW_NONE) return false;
    if (window_ == XCB_WINDOW_NONE) {
      window_ = xcb_generate_id(c_);
      const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c_);
    xcb_timestamp_t at = XCB_CURRENT_TIME;
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
      const bool told = (e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
      if (told) at = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
      std::free(e);
      if (told) break;
    }
    if (at == XCB_CURRENT_TIME || grab(XCB_CURRENT_TIME) != XCB_GRAB_STATUS_SUCCESS) return false;
    xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    before_ = at - 1;
    return true;
  }
  bool primed() const { return before_ != XCB_CURRENT_TIME; }
  bool heldElsewhere() {
    if (!primed()) return false;
    const int status = grab(before_);
    if (status == XCB_GRAB_STATUS_SUCCESS) {
      xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
      xcb_flush(c_);
      ADD_FAILURE() << "the keyboard probe took the keyboard";
    }
    return status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  }

 private:
  int grab(xcb_timestamp_t time) {
    xcb_grab_keyboard_reply_t* r = xcb_grab_keyboard_reply(
        c_, xcb_grab_keyboard(c_, 0, root_, time, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const int status = r ? r->status : -1;
    std::free(r);
    return status;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_window_t window_ = XCB_WINDOW_NONE;
  xcb_timestamp_t before_ = XCB_CURRENT_TIME;
};

// The test's own system tray, where Zentile's icon docks so that a click on it opens the status menu.
class OutsideTray : public OutsideView {
 public:
  explicit OutsideTray(const std::string& display) : OutsideView(display), keyboard_(display) {}

  // Owns _NET_SYSTEM_TRAY_S0 with a window at (x, y), announced on the root as the tray protocol asks.
  void startTray(std::int16_t x, std::int16_t y) {
    // Nothing holds the keyboard while the tray starts, at the latest once a program starting then
    // has let it go.
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !keyboard_.prime() && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    tray_ = xcb_generate_id(c_);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, tray_, root_, x, y, 200, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, tray_);
    const xcb_atom_t selection = intern("_NET_SYSTEM_TRAY_S0");
    xcb_set_selection_owner(c_, tray_, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = root_;
    m.type = intern("MANAGER");
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = selection;
    m.data.data32[2] = tray_;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }
  // Reads the tray's messages; each icon that asks to dock is embedded, 32 square, right of those
  // docked before it (the first at the tray's left end). The first docked icon, or none yet.
  xcb_window_t dockedIcon() {
    const std::vector<xcb_window_t>& icons = dockedIcons();
    return icons.empty() ? xcb_window_t(XCB_WINDOW_NONE) : icons.front();
  }
  // The docked icons in the order they asked to dock.
  const std::vector<xcb_window_t>& dockedIcons() {
    const xcb_atom_t opcode = intern("_NET_SYSTEM_TRAY_OPCODE");
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        const xcb_window_t icon = m->data.data32[2];
        if (m->type == opcode && m->data.data32[1] == 0 && icon != XCB_WINDOW_NONE &&
            std::find(icons_.begin(), icons_.end(), icon) == icons_.end()) {
          xcb_reparent_window(c_, icon, tray_, std::int16_t(32 * icons_.size()), 0);
          const std::uint32_t size[] = {32, 32};
          xcb_configure_window(c_, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
          xcb_map_window(c_, icon);
          xcb_flush(c_);
          icons_.push_back(icon);
        }
      }
      std::free(e);
    }
    return icons_;
  }
  // A shown pop-up menu besides the tray (an override-redirect window itself).
  Rect shownMenu() { return shownPopUp({tray_}); }
  // Whether a menu is shown and takes the keys typed now: Qt's pop-up takes the keyboard only after
  // its window maps, and keys typed before go to the focused window.
  bool menuTakesKeys() { return shownMenu().size.width > 0 && keyboard_.heldElsewhere(); }

 private:
  KeyboardHeldProbe keyboard_;
  xcb_window_t tray_ = XCB_WINDOW_NONE;
  std::vector<xcb_window_t> icons_;
};

// The test's own view and hand: the pointer and keys it moves through XTest, each move seen by the
// server before the call returns.
class OutsideHand : public OutsideView {
 public:
  using OutsideView::OutsideView;

  void moveTo(Point p) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(std::lround(p.x)),
                        std::int16_t(std::lround(p.y)), 0);
    roundTrip();
  }
  // As a mouse moves: relative steps of a few points (the device reports each movement, also a push
  // against the screen's edge), from where the pointer is toward `to`, then a push on past it.
  void glideTo(Point to, Point push) {
    for (int i = 0; i < 400; ++i) {
      const Point at = pointer();
      const double dx = to.x - at.x, dy = to.y - at.y;
      if (std::fabs(dx) < 1 && std::fabs(dy) < 1) break;
      const double scale = std::min(1.0, 12.0 / std::max(std::fabs(dx), std::fabs(dy)));
      moveBy(std::lround(dx * scale), std::lround(dy * scale));
    }
    moveBy(std::lround(push.x), std::lround(push.y));
  }
  void moveBy(long dx, long dy) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 1, XCB_CURRENT_TIME, XCB_WINDOW_NONE, std::int16_t(dx), std::int16_t(dy),
                        0);
    roundTrip();
  }
  Point pointer() {
    Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr)};
    return p ? Point{double(p->root_x), double(p->root_y)} : Point{};
  }
  // The first button, or another (3 the right one).
  void button(bool down, std::uint8_t number = 1) {
    xcb_test_fake_input(c_, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, number, XCB_CURRENT_TIME, root_, 0, 0, 0);
    roundTrip();
  }
  void key(xcb_keysym_t keysym, bool down) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    xcb_test_fake_input(c_, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, root_, 0, 0, 0);
    roundTrip();
  }
  // Where the client's own area starts (below the manager's title bar), in root coordinates.
  Point clientOrigin(xcb_window_t window) {
    Reply<xcb_translate_coordinates_reply_t> t{
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr)};
    return t ? Point{double(t->dst_x), double(t->dst_y)} : Point{};
  }
  // Whether the window manager lists the clients it manages.
  bool managing() {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    return p && p->type == XCB_ATOM_WINDOW;
  }
  // The window's _NET_WM_PID; 0 without one.
  std::uint32_t pidOf(xcb_window_t w) {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, intern("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!p || xcb_get_property_value_length(p.get()) < 4) return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()));
  }
  // A shown window of process `pid` at or below `top`, at most `levels` levels down.
  xcb_window_t windowOfProcess(xcb_window_t top, std::uint32_t pid, int levels) {
    if (!viewable(top)) return XCB_WINDOW_NONE;
    if (pidOf(top) == pid) return top;
    if (levels <= 0) return XCB_WINDOW_NONE;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, top), nullptr)};
    if (!tree) return XCB_WINDOW_NONE;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (const xcb_window_t w = windowOfProcess(children[i], pid, levels - 1)) return w;
    }
    return XCB_WINDOW_NONE;
  }

 private:
  void roundTrip() {
    Reply<xcb_get_input_focus_reply_t> r{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
  }
};

// Whether an xterm's `frame` fills `cell`: inside it (a pixel of rounding) and within one character
// cell of each of its edges, as an xterm sizes itself in whole cells.
inline bool xtermFills(const Rect& frame, const Rect& cell) {
  constexpr double slack = 24, px = 1;
  return frame.minX() >= cell.minX() - px && frame.minY() >= cell.minY() - px && frame.maxX() <= cell.maxX() + px &&
         frame.maxY() <= cell.maxY() + px && frame.minX() < cell.minX() + slack && frame.minY() < cell.minY() + slack &&
         frame.maxX() > cell.maxX() - slack && frame.maxY() > cell.maxY() - slack;
}

}  // namespace zentile_test
