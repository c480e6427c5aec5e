// A look at every window under a hold (a hot key's fit) while a burst of new windows comes in waits
// for no reply from the server: beside a window the manager left shown outside its frames, the list
// read last and the notices since still tell every window, and the newcomers' facts are asked as
// the manager takes them in; a window framed that the manager does not list yet is left out, as the
// manager's own list, asked as it changes, says. Nor does it, or a question about one application's
// windows, wait for a client the manager still lists after it went, or for the owner of a window we
// moved; nor does a hot key's first write wait for what the reader asks at its start. Each on a
// display of its own (with real openbox, or the test's own client keeping the manager's lists),
// read by a window reader of its own that no tracking reads for.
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
  void close() {
    windows_.reset();
    connection_.reset();
    if (other_) xcb_disconnect(other_);
    other_ = nullptr;
    server_.reset();
  }
  void TearDown() override {
    close();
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

// A window framed on the root that the manager does not list (here one the test's own client frames
// under real openbox, which leaves it alone; in a burst, one openbox framed and has not listed yet)
// is no newcomer to the list, whether it was framed before the manager's list last changed or after:
// the manager's list, asked as it changes, tells without a read.
TEST_F(X11BurstReads, ANewcomerTheManagerDoesNotListYetIsLeftOut) {
  for (const bool beforeChange : {true, false}) {
    SCOPED_TRACE(beforeChange ? "framed before the list last changed" : "framed after the list last changed");
    open("openbox");
    ASSERT_TRUE(managed(showMany(0, 2)));
    pumped();
    ASSERT_EQ(windows().clientsFrontToBack(), managerOrder());
    const std::uint64_t listReads = windows().listReads();
    const auto frameAside = [&] {
      const xcb_window_t client = xcb_generate_id(other_), frame = xcb_generate_id(other_);
      xcb_create_window(other_, XCB_COPY_FROM_PARENT, client, root(), 0, 0, 80, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        XCB_COPY_FROM_PARENT, 0, nullptr);
      const std::uint32_t overrideRedirect = 1;
      xcb_create_window(other_, XCB_COPY_FROM_PARENT, frame, root(), 600, 100, 100, 80, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                        &overrideRedirect);
      xcb_reparent_window(other_, client, frame, 0, 20);
      xcb_map_window(other_, client);
      xcb_map_window(other_, frame);
      roundTrip();
      return client;
    };
    xcb_window_t aside = XCB_WINDOW_NONE;
    if (beforeChange) aside = frameAside();
    const std::vector<xcb_window_t> burst = showMany(2, 14);
    ASSERT_TRUE(managed(burst));
    pumped();
    if (!beforeChange) aside = frameAside();
    // The notices taken in (the questions go out as they are), then a round trip behind the answers.
    pumped();
    connection_->sync();
    const std::vector<xcb_window_t> managerList = listed(connection_->ewmh()->_NET_CLIENT_LIST);
    ASSERT_EQ(std::count(managerList.begin(), managerList.end(), aside), 0) << "the manager leaves it alone";
    std::vector<WindowFacts> told;
    EXPECT_TRUE(heldLook(told)) << "answered without waiting for the server";
    EXPECT_EQ(idsOf(told), managerOrder());
    EXPECT_EQ(windows().listReads(), listReads) << "no list read";
    close();
  }
}

// A client the manager still names after it went (a manager that missed its end: openbox, when a
// client goes while it is being taken in) is no window: the list leaves it out, and once found gone
// it is asked about no more, so that a look at every window and an owner's windows wait for nothing.
// Until a window of that number is made again. Here the test's own client is the manager: it frames
// the clients and keeps the lists. The gone client was never framed, or went unseen inside a frame
// that stays.
TEST_F(X11BurstReads, AClientTheManagerStillListsAfterItWentIsLeftOutAndAskedAboutOnce) {
  for (const bool framed : {false, true}) {
    SCOPED_TRACE(framed ? "gone inside a frame that stays" : "never framed");
    open("");
    auto* e = connection_->ewmh();
    // A frame of the manager's (left alone by the reader's look at windows shown outside one).
    const auto frameIt = [&](xcb_window_t client, int x) {
      const xcb_window_t frame = xcb_generate_id(other_);
      const std::uint32_t overrideRedirect = 1;
      xcb_create_window(other_, XCB_COPY_FROM_PARENT, frame, root(), std::int16_t(x), 100, 100, 80, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                        &overrideRedirect);
      xcb_reparent_window(other_, client, frame, 0, 20);
      xcb_map_window(other_, frame);
      return frame;
    };
    // Bottom to top, as a manager keeps them.
    const auto setLists = [&](const std::vector<xcb_window_t>& clients) {
      for (xcb_atom_t list : {e->_NET_CLIENT_LIST, e->_NET_CLIENT_LIST_STACKING})
        xcb_change_property(other_, XCB_PROP_MODE_REPLACE, root(), list, XCB_ATOM_WINDOW, 32,
                            std::uint32_t(clients.size()), clients.data());
      roundTrip();
      pumped();
    };
    const xcb_window_t gone = show(0), back = show(1), front = show(2);
    if (framed) {
      // Gone before the reader hears of its frame: its end is never told.
      frameIt(gone, 500);
      xcb_destroy_window(other_, gone);
    }
    frameIt(back, 100);
    frameIt(front, 300);
    setLists({gone, back, front});
    const std::vector<xcb_window_t> both{front, back};
    if (framed) {
      ASSERT_TRUE(windows().inKnownFrame(gone));
      ASSERT_EQ(windows().clientsFrontToBack(), (std::vector<xcb_window_t>{front, back, gone}));
      windows().fetch(windows().clientsFrontToBack());  // finds it gone
      setLists({gone, back, front});
    } else {
      xcb_destroy_window(other_, gone);
      roundTrip();
      pumped();
    }
    EXPECT_EQ(windows().clientsFrontToBack(), both) << "the gone client left out";
    // Every window's facts read and kept; the manager's list changed again, naming it still.
    xcb_connection_t* c = connection_->xcb();
    const auto asks = [&](const std::function<void()>& read) {
      const unsigned before = xcb_no_operation(c).sequence;
      read();
      return xcb_no_operation(c).sequence - before - 1;
    };
    ASSERT_TRUE(seenOutside([&] { return asks([&] { windows().fetch(both); }) == 0u; }));
    setLists({gone, back, front});
    EXPECT_EQ(asks([&] { EXPECT_EQ(windows().clientsFrontToBack(), both); }), 3u)
        << "the list's three questions alone, none about the gone client";
    setLists({gone, back, front});
    std::vector<WindowFacts> told;
    EXPECT_TRUE(heldLook(told)) << "a look at every window answered without waiting for the server";
    EXPECT_EQ(idsOf(told), both);
    std::vector<WindowFacts> mine;
    EXPECT_TRUE(answeredWhileServerHeld([&] { connection_->pump(); },
                                        [&] { mine = windows().windowsOf(int(::getpid())); }, display()))
        << "the owner's windows answered without waiting for the server";
    EXPECT_EQ(idsOf(mine), both);

    // A window of that number made again is listed again.
    xcb_create_window(other_, XCB_COPY_FROM_PARENT, gone, root(), 600, 300, 80, 60, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    frameIt(gone, 700);
    setLists({back, front, gone});
    EXPECT_EQ(windows().clientsFrontToBack(), (std::vector<xcb_window_t>{gone, front, back}));
    close();
  }
}

// A window we moved is still known as its application's: the next hot key's question about the
// front application's windows waits for nothing (a lone window of its owner, as the list told it).
TEST_F(X11BurstReads, AWindowWeMovedIsStillKnownAsItsApplications) {
  open("openbox");
  const std::vector<xcb_window_t> one = showMany(0, 1);
  ASSERT_TRUE(managed(one));
  pumped();
  ASSERT_EQ(windows().clientsFrontToBack(), one);
  xcb_connection_t* c = connection_->xcb();
  const auto asks = [&](unsigned needs) {
    const unsigned before = xcb_no_operation(c).sequence;
    windows().fetch(one, needs);
    return xcb_no_operation(c).sequence - before - 1;
  };
  ASSERT_TRUE(seenOutside([&] {
    pumped();
    return asks(kNeedAll) == 0u;
  }));
  const Point to{200, 150};
  ASSERT_TRUE(windows().moveResize(one.front(), to, std::nullopt));
  // Its new place read and kept (all but the owner, which the move does not change).
  constexpr unsigned kPlaceTitleState = kNeedGeometry | kNeedTitle | kNeedState;
  ASSERT_TRUE(seenOutside([&] {
    pumped();
    const auto f = windows().fetch(one, kPlaceTitleState);
    return !f.empty() && f.front().frame.origin == to && asks(kPlaceTitleState) == 0u;
  }));
  std::vector<WindowFacts> mine;
  EXPECT_TRUE(answeredWhileServerHeld([&] { connection_->pump(); },
                                      [&] { mine = windows().windowsOf(int(::getpid())); }, display()))
      << "answered without waiting for the server";
  EXPECT_EQ(idsOf(mine), one);
}

// A reader that starts beside a running manager has asked, before the first hot key, what that key
// asks first: whether the manager takes our moves (its first write), and whether the active window
// can be resized, also when it found the window active before its notices reached it (a reader that
// hears of the windows from the tracking's own) and the window stays active until the key. Both are
// answered while the server is held.
TEST_F(X11BurstReads, AHotKeysFirstQuestionsAreAskedAtTheStart) {
  enum class Start { EveryWindowThenActive, ActiveThenEveryWindow, ActiveThenFactsAhead };
  const struct {
    const char* what;
    Start start;
  } starts[] = {
      {"every window read, then the active one", Start::EveryWindowThenActive},
      {"the active one read, then every window", Start::ActiveThenEveryWindow},
      {"the active one read, then its facts asked ahead, then every window", Start::ActiveThenFactsAhead},
  };
  for (const auto& start : starts) {
    SCOPED_TRACE(start.what);
    close();
    open("openbox");
    const std::vector<xcb_window_t> one = showMany(0, 1);
    ASSERT_TRUE(managed(one));
    const xcb_window_t w = one.front();
    auto* e = connection_->ewmh();
    const std::uint32_t kSourcePager = 2;
    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = w;
    activate.type = e->_NET_ACTIVE_WINDOW;
    activate.data.data32[0] = kSourcePager;
    xcb_send_event(other_, 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&activate));
    ASSERT_TRUE(seenOutside([&] { return listed(e->_NET_ACTIVE_WINDOW) == one; }));
    // The reader starts now, beside the window managed and active already: none of its notices
    // come unasked.
    windows_.reset();
    connection_ = Connection::open(display());
    ASSERT_TRUE(connection_);
    windows_ = std::make_unique<Windows>(*connection_);
    pumped();
    switch (start.start) {
      case Start::EveryWindowThenActive:
        ASSERT_EQ(idsOf(windows().snapshot()), one);
        ASSERT_EQ(windows().activeWindow(), w);
        break;
      case Start::ActiveThenEveryWindow:
        ASSERT_EQ(windows().activeWindow(), w);
        ASSERT_EQ(idsOf(windows().snapshot()), one);
        break;
      case Start::ActiveThenFactsAhead:
        ASSERT_EQ(windows().activeWindow(), w);
        windows().askFactsAhead(one);
        ASSERT_EQ(idsOf(windows().snapshot()), one);
        break;
    }
    // Until the manager is done with the window (its facts stay kept), then a round trip behind
    // what was asked again as it changed.
    xcb_connection_t* c = connection_->xcb();
    ASSERT_TRUE(seenOutside([&] {
      pumped();
      const unsigned before = xcb_no_operation(c).sequence;
      windows().fetch(one);
      return xcb_no_operation(c).sequence - before == 1u;
    }));
    pumped();
    connection_->sync();
    bool resizable = false;
    EXPECT_TRUE(
        answeredWhileServerHeld([&] { connection_->pump(); }, [&] { resizable = windows().resizable(w); }, display()))
        << "whether the active window can be resized, answered without waiting for the server";
    EXPECT_TRUE(resizable);
    const Point to{220, 140};
    bool moved = false;
    EXPECT_TRUE(answeredWhileServerHeld([&] { connection_->pump(); },
                                        [&] { moved = windows().moveResize(w, to, std::nullopt); }, display()))
        << "the first write sent without waiting for the server";
    EXPECT_TRUE(moved);
    EXPECT_TRUE(seenOutside([&] {
      Reply<xcb_query_tree_reply_t> up{xcb_query_tree_reply(other_, xcb_query_tree(other_, w), nullptr)};
      if (!up) return false;
      Reply<xcb_get_geometry_reply_t> frame{
          xcb_get_geometry_reply(other_, xcb_get_geometry(other_, up->parent), nullptr)};
      return frame && frame->x == to.x && frame->y == to.y;
    })) << "the manager took the write";
  }
}

}  // namespace
}  // namespace zentile_test
