// A look at every window under a hold (a hot key's fit) while a burst of new windows comes in waits
// for no reply from the server: beside a window the manager left shown outside its frames, the list
// read last and the notices since still tell every window, and the newcomers' facts are asked as
// the manager takes them in. Each on a display of its own with real openbox, read by a window reader
// of its own that no tracking reads for.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11BurstReads : public X11Test {
 protected:
  // A private display (`manager` "" for none yet), a window reader on it, and another client that
  // makes the windows.
  void open(const std::string& manager) {
    server_ = std::make_unique<PrivateDisplay>(manager);
    ASSERT_FALSE(server_->display().empty());
    connection_ = Connection::open(display());
    ASSERT_TRUE(connection_);
    windows_ = std::make_unique<Windows>(*connection_);
    other_ = xcb_connect(display(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other_));
  }
  void TearDown() override {
    windows_.reset();
    connection_.reset();
    if (other_) xcb_disconnect(other_);
    server_.reset();
    X11Test::TearDown();
  }
  const char* display() const { return server_->display().c_str(); }
  Windows& windows() { return *windows_; }
  xcb_window_t root() const { return connection_->root(); }
  void roundTrip() { std::free(xcb_get_input_focus_reply(other_, xcb_get_input_focus(other_), nullptr)); }
  // Our notices taken in.
  void pumped() {
    connection_->sync();
    connection_->pump();
  }
  // A small window of the other client, mapped; not focused as it comes (as the benchmark's
  // clients ask), so that no focus change follows.
  xcb_window_t show(int i) {
    const xcb_window_t w = xcb_generate_id(other_);
    xcb_create_window(other_, XCB_COPY_FROM_PARENT, w, root(), std::int16_t(40 + 30 * i), std::int16_t(300 + 5 * i), 80,
                      60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::string title = "newcomer " + std::to_string(i);
    xcb_change_property(other_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::uint32_t(title.size()), title.data());
    const std::uint32_t never = 0;
    xcb_change_property(other_, XCB_PROP_MODE_REPLACE, w, connection_->atom("_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32,
                        1, &never);
    xcb_map_window(other_, w);
    return w;
  }
  std::vector<xcb_window_t> showMany(int from, int to) {
    std::vector<xcb_window_t> out;
    for (int i = from; i < to; ++i) out.push_back(show(i));
    roundTrip();
    return out;
  }
  // The manager's lists, read outside the reader.
  std::vector<xcb_window_t> listed(xcb_atom_t list) {
    std::vector<xcb_window_t> out;
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        other_, xcb_get_property(other_, 0, root(), list, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr)};
    if (p) {
      const auto* ws = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
      out.assign(ws, ws + xcb_get_property_value_length(p.get()) / 4);
    }
    return out;
  }
  // The manager's stacking front to back.
  std::vector<xcb_window_t> managerOrder() {
    std::vector<xcb_window_t> out = listed(connection_->ewmh()->_NET_CLIENT_LIST_STACKING);
    std::reverse(out.begin(), out.end());
    return out;
  }
  // Listed once the manager has taken them in whole (the frame shown, the state set), polled
  // without running the reader's events.
  bool managed(const std::vector<xcb_window_t>& ws) {
    return seenOutside([&] {
      const std::vector<xcb_window_t> list = listed(connection_->ewmh()->_NET_CLIENT_LIST);
      return std::all_of(ws.begin(), ws.end(),
                         [&](xcb_window_t w) { return std::find(list.begin(), list.end(), w) != list.end(); });
    });
  }
  static bool seenOutside(const std::function<bool()>& done) {
    // Bounded generously: a manager taking in a burst on two busy cores takes seconds.
    for (int i = 0; i < 3000; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Every window's facts under a hold, asked while another client holds the server: true when
  // answered without waiting for it.
  bool heldLook(std::vector<WindowFacts>& told) {
    std::shared_ptr<const void> hold;
    return answeredWhileServerHeld([&] { connection_->pump(); },
                                   [&] {
                                     hold = windows().holdReadsFromFirstList();
                                     told = windows().snapshot();
                                   },
                                   display());
  }
  static std::vector<xcb_window_t> idsOf(const std::vector<WindowFacts>& facts) {
    std::vector<xcb_window_t> out;
    for (const WindowFacts& f : facts) out.push_back(f.id);
    return out;
  }

  std::unique_ptr<PrivateDisplay> server_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<Windows> windows_;
  xcb_connection_t* other_ = nullptr;
};

// A window shown on the root outside any frame of the manager's and not in its list when the list
// was read (as openbox leaves a frame whose client went while it was taking it in) is no newcomer.
// Made here before the manager starts: shown while none runs, then made one a manager leaves alone.
TEST_F(X11BurstReads, AWindowLeftShownOutsideTheManagersFramesIsNoNewcomer) {
  open("");
  const xcb_window_t leftover = show(30);
  roundTrip();
  pumped();
  const std::uint32_t overrideRedirect = 1;
  xcb_change_window_attributes(other_, leftover, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  roundTrip();
  server_->startManager("openbox");
  const std::vector<xcb_window_t> first = showMany(0, 2);
  ASSERT_TRUE(managed(first));
  Reply<xcb_get_window_attributes_reply_t> shown{
      xcb_get_window_attributes_reply(other_, xcb_get_window_attributes(other_, leftover), nullptr)};
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(other_, xcb_query_tree(other_, leftover), nullptr)};
  ASSERT_TRUE(shown && tree);
  ASSERT_EQ(shown->map_state, XCB_MAP_STATE_VIEWABLE);
  ASSERT_EQ(tree->parent, root()) << "the manager left it outside any frame";
  ASSERT_EQ(managerOrder().size(), first.size()) << "nor lists it";

  pumped();
  ASSERT_EQ(windows().clientsFrontToBack(), managerOrder());
  const std::uint64_t listReads = windows().listReads();
  const std::vector<xcb_window_t> burst = showMany(2, 26);
  ASSERT_TRUE(managed(burst));
  pumped();
  // Every window's facts read and kept, so that the hold needs the list alone.
  xcb_connection_t* c = connection_->xcb();
  ASSERT_TRUE(seenOutside([&] {
    pumped();
    const std::vector<xcb_window_t> every = managerOrder();
    windows().fetch(every);
    const unsigned before = xcb_no_operation(c).sequence;
    windows().fetch(every);
    return xcb_no_operation(c).sequence - before == 1u;
  }));
  std::vector<WindowFacts> told;
  EXPECT_TRUE(heldLook(told)) << "answered without waiting for the server";
  EXPECT_EQ(idsOf(told), managerOrder());
  EXPECT_EQ(windows().listReads(), listReads) << "no list read";
}

// A burst of new windows, none of them read by anyone before the look: each newcomer's place, title,
// mapping and owner are told as the server has them.
TEST_F(X11BurstReads, ANewcomersFactsAreAskedAsTheManagerTakesItIn) {
  open("openbox");
  ASSERT_TRUE(managed(showMany(0, 2)));
  pumped();
  ASSERT_EQ(windows().clientsFrontToBack(), managerOrder());
  const std::uint64_t listReads = windows().listReads();
  const std::vector<xcb_window_t> burst = showMany(2, 26);
  ASSERT_TRUE(managed(burst));
  // The notices taken in (the questions go out as they are), then a round trip behind the answers.
  pumped();
  connection_->sync();
  std::vector<WindowFacts> told;
  EXPECT_TRUE(heldLook(told)) << "answered without waiting for the server";
  EXPECT_EQ(idsOf(told), managerOrder());
  EXPECT_EQ(windows().listReads(), listReads) << "no list read";
  for (const WindowFacts& f : told) {
    const auto at = std::find(burst.begin(), burst.end(), f.id);
    if (at == burst.end()) continue;
    SCOPED_TRACE(f.title);
    Reply<xcb_translate_coordinates_reply_t> origin{
        xcb_translate_coordinates_reply(other_, xcb_translate_coordinates(other_, f.id, root(), 0, 0), nullptr)};
    ASSERT_TRUE(origin);
    EXPECT_EQ(f.clientRect, Rect(origin->dst_x, origin->dst_y, 80, 60));
    EXPECT_GT(f.extents.top, 0u) << "the manager's title bar";
    EXPECT_EQ(f.title, "newcomer " + std::to_string(at - burst.begin() + 2));
    EXPECT_TRUE(f.viewable);
    EXPECT_EQ(f.pid, int(::getpid())) << "the process the X-Resource extension names";
  }
}

}  // namespace
}  // namespace zentile_test
