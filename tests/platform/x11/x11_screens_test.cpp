// Screens from RandR monitors, with a panel's strut taken out of the visible frame (kept until a
// notice says it moved), and the pure pieces of that computation.
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcbext.h>

#include <cstring>

#include "platform/screens.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

struct VisibleCase {
  const char* what;
  Rect monitor;
  std::vector<Strut> struts;
  Rect visible;
};

TEST(X11VisibleFrame, StrutsReserveOnlyWhereTheyOverlapTheMonitor) {
  const Rect left(0, 0, 1000, 1080), right(1000, 0, 920, 800);
  const VisibleCase cases[] = {
      {"no struts", left, {}, left},
      {"top panel over the right monitor only", left, {{Rect(1000, 0, 920, 30), StrutEdge::Top}}, left},
      {"top panel on the right monitor", right, {{Rect(1000, 0, 920, 30), StrutEdge::Top}}, Rect(1000, 30, 920, 770)},
      {"bottom dock across the root", left, {{Rect(0, 1032, 1920, 48), StrutEdge::Bottom}}, Rect(0, 0, 1000, 1032)},
      {"left and right bars",
       left,
       {{Rect(0, 0, 64, 1080), StrutEdge::Left}, {Rect(1900, 0, 20, 1080), StrutEdge::Right}},
       Rect(64, 0, 936, 1080)},
      {"a strip wider than the monitor leaves nothing",
       right,
       {{Rect(0, 0, 1920, 900), StrutEdge::Top}},
       Rect(1000, 900, 920, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(visibleRootFrame(c.monitor, c.struts), c.visible) << c.what;
}

struct WorkAreaCase {
  const char* what;
  Rect monitor;
  ReservedAreas reserved;
  Rect visible;
};

TEST(X11VisibleFrame, TheManagersWorkAreaNarrowsWhereNoStrutExplainsIt) {
  const Rect root(0, 0, 1920, 1080), left(0, 0, 1000, 1080), right(1000, 0, 920, 1080);
  const Strut leftDock{Rect(0, 1040, 1000, 40), StrutEdge::Bottom};
  const WorkAreaCase cases[] = {
      {"a toolbar without a strut", left, {{}, Rect(0, 0, 1920, 1060), root}, Rect(0, 0, 1000, 1060)},
      {"a panel without a strut at the top", right, {{}, Rect(0, 24, 1920, 1056), root}, Rect(1000, 24, 920, 1056)},
      {"a strut the work area repeats", left, {{leftDock}, Rect(0, 0, 1920, 1040), root}, Rect(0, 0, 1000, 1040)},
      {"a strut on the left monitor leaves the right one whole",
       right,
       {{leftDock}, Rect(0, 0, 1920, 1040), root},
       right},
      {"no work area", left, {{leftDock}, std::nullopt, root}, Rect(0, 0, 1000, 1040)},
      {"a work area edge outside the monitor",
       Rect(0, 0, 1000, 700),
       {{}, Rect(0, 0, 1920, 1060), root},
       Rect(0, 0, 1000, 700)},
  };
  for (const auto& c : cases) EXPECT_EQ(visibleRootFrame(c.monitor, c.reserved), c.visible) << c.what;
}

TEST(X11Coordinates, RootToScreenFlipsAtThePrimaryMonitor) {
  const CoordinateSpace space{Rect(0, 0, 1000, 1080)};
  // A monitor 800 high at the root's top right: its bottom is 280 above the primary's bottom.
  EXPECT_EQ(space.toScreen(Rect(1000, 0, 920, 800)), Rect(1000, 280, 920, 800));
  EXPECT_EQ(space.toScreen(Rect(0, 0, 1000, 1080)), Rect(0, 0, 1000, 1080));
  EXPECT_EQ(space.pointToScreen(Point{10, 100}), (Point{10, 980}));
  const CoordinateSpace offset{Rect(200, 100, 1000, 1000)};
  EXPECT_EQ(offset.toAccessibility(Point{200, 100}), (Point{0, 0}));
  EXPECT_EQ(offset.fromAccessibility(Point{-200, 0}), (Point{0, 100}));
}

class X11Screens : public X11Test {
 protected:
  void TearDown() override {
    xcb_connection_t* c = x().connection.xcb();
    for (xcb_atom_t name : monitorNames_) xcb_randr_delete_monitor(c, x().connection.root(), name);
    if (panel_) xcb_destroy_window(c, panel_);
    x().connection.sync();
    X11Test::TearDown();
  }

  void setMonitor(const std::string& name, bool primary, Rect r, xcb_randr_output_t output) {
    monitorNames_.push_back(setRandrMonitor(x().connection, name, primary, r, output));
  }

  // A dock window reserving `top` pixels above root x in [x0, x1]; `unmanaged`: one the manager
  // leaves alone (its work area then never changes for it).
  void addTopPanel(Rect r, bool unmanaged = false) {
    Connection& conn = x().connection;
    xcb_connection_t* c = conn.xcb();
    panel_ = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = unmanaged ? 1 : 0;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, panel_, conn.root(), std::int16_t(r.origin.x), std::int16_t(r.origin.y),
                      std::uint16_t(r.size.width), std::uint16_t(r.size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    const xcb_atom_t dock = conn.ewmh()->_NET_WM_WINDOW_TYPE_DOCK;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel_, conn.ewmh()->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, 1,
                        &dock);
    const std::uint32_t strut[12] = {
        0, 0, std::uint32_t(r.size.height), 0, 0, 0, 0, 0, std::uint32_t(r.origin.x), std::uint32_t(r.maxX() - 1),
        0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, panel_, conn.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_map_window(c, panel_);
    conn.sync();
  }

  std::vector<xcb_atom_t> monitorNames_;
  xcb_window_t panel_ = XCB_WINDOW_NONE;
};

// A task bar as IceWM keeps it: the strut on a window two levels below an unmanaged parent, which
// no manager lists.
TEST_F(X11Screens, AStrutBelowAnUnmanagedParentReservesItsEdge) {
  Connection& conn = x().connection;
  xcb_connection_t* c = conn.xcb();
  const auto before = platform::screens().screens();
  ASSERT_FALSE(before.empty());
  const double width = before[0].frame.size.width, height = before[0].frame.size.height;
  panel_ = xcb_generate_id(c);
  const std::uint32_t unmanaged = 1;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, panel_, conn.root(), 0, std::int16_t(height - 26), std::uint16_t(width),
                    26, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &unmanaged);
  xcb_window_t parent = panel_;
  for (int level = 0; level < 2; ++level) {
    const xcb_window_t child = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, child, parent, 0, 0, std::uint16_t(width), 26, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, child);
    parent = child;
  }
  const std::uint32_t strut[4] = {0, 0, 0, 26};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, parent, conn.ewmh()->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 32, 4, strut);
  xcb_map_window(c, panel_);
  conn.sync();
  conn.pump();
  const auto after = platform::screens().screens();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0].visibleFrame, Rect(0, 26, width, height - 26)) << "26 pixels off its bottom";
}

TEST_F(X11Screens, TwoMonitorsGiveTwoScreensAndAPanelShrinksOne) {
  Connection& conn = x().connection;
  Reply<xcb_randr_get_screen_resources_current_reply_t> res{xcb_randr_get_screen_resources_current_reply(
      conn.xcb(), xcb_randr_get_screen_resources_current(conn.xcb(), conn.root()), nullptr)};
  ASSERT_TRUE(res);
  ASSERT_GT(xcb_randr_get_screen_resources_current_outputs_length(res.get()), 0);
  const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(res.get())[0];

  int changes = 0;
  const int token = platform::screens().addScreensChangedObserver([&] { ++changes; });
  // The left monitor takes over the server's output; the right one is 800 high at the top.
  setMonitor("ZENTILE-LEFT", true, Rect(0, 0, 1000, 1080), output);
  setMonitor("ZENTILE-RIGHT", false, Rect(1000, 0, 920, 800), XCB_NONE);
  addTopPanel(Rect(1000, 0, 920, 30));
  EXPECT_TRUE(waitFor([&] { return changes > 0; })) << "a monitor change is announced";
  platform::screens().removeScreensChangedObserver(token);

  // The two monitors' changes and the panel's reach a loaded reader one by one: the left monitor may
  // still be the whole output, under the panel, when the right one is already there.
  std::vector<ScreenInfo> screens;
  ASSERT_TRUE(waitFor([&] {
    screens = platform::screens().screens();
    return screens.size() == 2 && screens[1].visibleFrame.size.height == 770 &&
           screens[0].frame == Rect(0, 0, 1000, 1080) && screens[0].visibleFrame == screens[0].frame;
  })) << "screens: "
      << screens.size();
  EXPECT_EQ(screens[0].frame, Rect(0, 0, 1000, 1080));
  EXPECT_EQ(screens[0].visibleFrame, Rect(0, 0, 1000, 1080)) << "the panel is on the other monitor";
  EXPECT_EQ(screens[1].frame, Rect(1000, 280, 920, 800));
  EXPECT_EQ(screens[1].visibleFrame, Rect(1000, 280, 920, 770)) << "30 pixels off its top";
  EXPECT_EQ(platform::screens().screenFrames(), (std::vector<Rect>{screens[0].frame, screens[1].frame}));
  EXPECT_EQ(screens[0].backingScaleFactor, 1);
  EXPECT_NE(screens[0].displayId, screens[1].displayId);
  EXPECT_NE(screens[0].uuid, screens[1].uuid);
  EXPECT_FALSE(platform::screens().screensHaveSeparateSpaces());

  // The window server's display bounds are the same monitors in top-left coordinates.
  EXPECT_EQ(platform::windowServer().getDisplayBounds(screens[1].displayId), Rect(1000, 0, 920, 800));
}

// The strips are kept until a notice says they moved: asking again reads nothing; a panel's new
// strut, set by its own program, is seen in the next turn; the panel unmapped frees the edge.
TEST_F(X11Screens, TheKeptStripsLastUntilAPanelChanges) {
  Connection& conn = x().connection;
  addTopPanel(Rect(0, 0, 1920, 30), true);
  std::vector<ScreenInfo> before;
  ASSERT_TRUE(waitFor([&] {
    before = platform::screens().screens();
    return !before.empty() && before[0].visibleFrame.size.height == before[0].frame.size.height - 30;
  })) << "the panel is mapped";
  const double full = before[0].frame.size.height;

  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const std::uint32_t strut[12] = {0, 0, 50, 0, 0, 0, 0, 0, 0, 1919, 0, 0};
  xcb_change_property(other, XCB_PROP_MODE_REPLACE, panel_, conn.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32,
                      12, strut);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  xcb_disconnect(other);

  conn.pump();
  const std::vector<ScreenInfo> after = platform::screens().screens();
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0].visibleFrame.size.height, full - 50);

  // A change that came in with a reply just read counts at once, however recent the last look at
  // the socket (the look is skipped then, not what it already brought).
  auto setStrutTop = [&](std::uint32_t top) {
    xcb_connection_t* setter = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(setter));
    const std::uint32_t value[12] = {0, 0, top, 0, 0, 0, 0, 0, 0, 1919, 0, 0};
    xcb_change_property(setter, XCB_PROP_MODE_REPLACE, panel_, conn.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL,
                        32, 12, value);
    std::free(xcb_get_input_focus_reply(setter, xcb_get_input_focus(setter), nullptr));
    xcb_disconnect(setter);
  };
  conn.pump();
  setStrutTop(60);
  conn.sync();  // the notice now waits in what the reply's read brought
  EXPECT_EQ(platform::screens().screens()[0].visibleFrame.size.height, full - 60);
  setStrutTop(50);
  conn.pump();
  EXPECT_EQ(platform::screens().screens()[0].visibleFrame.size.height, full - 50);

  // Unchanged: the kept strips answer, also after other windows' notices.
  const std::uint64_t reads = x().screens.reservedReads();
  const std::string name = "panel";
  xcb_change_property(conn.xcb(), XCB_PROP_MODE_REPLACE, panel_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      std::uint32_t(name.size()), name.data());
  const std::uint32_t moved[] = {5, 0};
  xcb_configure_window(conn.xcb(), panel_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, moved);
  conn.sync();
  conn.pump();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(platform::screens().screens()[0].visibleFrame, after[0].visibleFrame);
  EXPECT_EQ(x().screens.reservedReads(), reads);

  xcb_unmap_window(conn.xcb(), panel_);
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return platform::screens().screens()[0].visibleFrame.size.height == full; }))
      << "the edge is free again";
  EXPECT_GT(x().screens.reservedReads(), reads);

  xcb_map_window(conn.xcb(), panel_);
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return platform::screens().screens()[0].visibleFrame.size.height == full - 50; }))
      << "shown again, it reserves again";
}

// Another program's menu or switcher shown on the root is looked at alone: without a strut the
// kept strips answer, one with a strut (set before its map) is seen at once.
TEST_F(X11Screens, AWindowShownOnTheRootIsLookedAtAloneBeforeTheStripsAreReadAgain) {
  Connection& conn = x().connection;
  xcb_connection_t* c = conn.xcb();
  const std::vector<ScreenInfo> before = platform::screens().screens();
  ASSERT_FALSE(before.empty());
  const std::uint64_t reads = x().screens.reservedReads();
  auto showUnmanaged = [&](Rect r, const std::uint32_t* strut) {
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t overrideRedirect = 1;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, conn.root(), std::int16_t(r.origin.x), std::int16_t(r.origin.y),
                      std::uint16_t(r.size.width), std::uint16_t(r.size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    if (strut)
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, conn.ewmh()->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(c, w);
    conn.sync();
    conn.pump();
    return w;
  };
  const xcb_window_t menu = showUnmanaged(Rect(300, 300, 200, 400), nullptr);
  EXPECT_EQ(platform::screens().screens()[0].visibleFrame, before[0].visibleFrame);
  EXPECT_EQ(x().screens.reservedReads(), reads) << "a menu reads no strip again";

  const std::uint32_t bottom[4] = {0, 0, 0, 40};
  const xcb_window_t dock = showUnmanaged(Rect(0, before[0].frame.size.height - 40, 1920, 40), bottom);
  EXPECT_EQ(platform::screens().screens()[0].visibleFrame.size.height, before[0].visibleFrame.size.height - 40)
      << "a panel shown with its strut reserves its edge";
  xcb_destroy_window(c, dock);
  xcb_destroy_window(c, menu);
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return platform::screens().screens()[0].visibleFrame == before[0].visibleFrame; }))
      << "the edge is free again";

  // Shown and hidden or gone again before the next use (a menu closed, a window ended as the
  // manager framed it): that use looks at none of them and waits for nothing.
  const xcb_window_t closed = showUnmanaged(Rect(300, 300, 200, 400), nullptr);
  const xcb_window_t ended = showUnmanaged(Rect(600, 300, 200, 400), nullptr);
  xcb_unmap_window(c, closed);
  xcb_destroy_window(c, ended);
  conn.sync();
  const std::uint64_t shownChecks = x().screens.shownChecks();
  std::vector<ScreenInfo> later;
  EXPECT_TRUE(answeredWhileServerHeld([&] { conn.pump(); }, [&] { later = platform::screens().screens(); }))
      << "answered without waiting for the server";
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0].visibleFrame, before[0].visibleFrame);
  EXPECT_EQ(x().screens.shownChecks(), shownChecks) << "no window gone again looked at";
  xcb_destroy_window(c, closed);
  conn.sync();

  // A frame shown after its client went (openbox shows the frame of a client that ended while it
  // was being taken in) holds nothing to look at either.
  const xcb_window_t frame = xcb_generate_id(c), client = xcb_generate_id(c);
  const std::uint32_t overrideRedirect = 1;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, frame, conn.root(), 300, 300, 200, 400, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, client, conn.root(), 300, 320, 200, 380, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_reparent_window(c, client, frame, 0, 20);
  conn.sync();
  conn.pump();
  ASSERT_TRUE(x().windows.knownFrames().count(frame));
  xcb_destroy_window(c, client);
  conn.sync();
  conn.pump();
  xcb_map_window(c, frame);
  conn.sync();
  EXPECT_TRUE(answeredWhileServerHeld([&] { conn.pump(); }, [&] { later = platform::screens().screens(); }))
      << "answered without waiting for the server";
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0].visibleFrame, before[0].visibleFrame);
  EXPECT_EQ(x().screens.shownChecks(), shownChecks) << "the frame its client left not looked at";
  xcb_destroy_window(c, frame);
  conn.sync();

  // A frame shown without its client ever coming in (openbox shows the frame of a client that
  // ended before it was put in), decorations inside: looked at by the event loop's next turn, so
  // that the next use (a hot key's placing) waits for nothing.
  const xcb_window_t bare = showUnmanaged(Rect(300, 300, 200, 400), nullptr);
  for (int i = 0; i < 3; ++i) {
    const xcb_window_t decoration = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, decoration, bare, std::int16_t(60 * i), 0, 50, 20, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, decoration);
  }
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return x().screens.shownChecks() > shownChecks; })) << "looked at before any use";
  EXPECT_TRUE(answeredWhileServerHeld([&] { conn.pump(); }, [&] { later = platform::screens().screens(); }))
      << "the next use waited for the look";
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0].visibleFrame, before[0].visibleFrame);
  xcb_destroy_window(c, bare);
  conn.sync();
}

// Strips a notice ends (a panel's strut cleared) are read again by the event loop's next turn, so
// that the next use (often a hot key's placing) waits for no read.
TEST_F(X11Screens, StripsANoticeEndsAreReadAgainBeforeTheNextUse) {
  Connection& conn = x().connection;
  const std::vector<ScreenInfo> before = platform::screens().screens();
  ASSERT_FALSE(before.empty());
  addTopPanel(Rect(0, 0, 1920, 30), true);
  ASSERT_TRUE(waitFor([&] {
    return platform::screens().screens()[0].visibleFrame.size.height == before[0].visibleFrame.size.height - 30;
  })) << "the panel reserves its edge";
  const std::uint64_t reads = x().screens.reservedReads();
  const std::uint32_t none[12] = {};
  xcb_change_property(conn.xcb(), XCB_PROP_MODE_REPLACE, panel_, conn.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL,
                      32, 12, none);
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return x().screens.reservedReads() > reads; })) << "read again before any use";
  std::vector<ScreenInfo> later;
  EXPECT_TRUE(answeredWhileServerHeld([&] { conn.pump(); }, [&] { later = platform::screens().screens(); }))
      << "the next use waited for the read";
  ASSERT_FALSE(later.empty());
  EXPECT_EQ(later[0].visibleFrame, before[0].visibleFrame);
}

// A client taken into a frame is asked for its strut as it is taken in: one that holds a strip and
// is shown in its frame reserves its edge, and the change is told. The frame is made here as a
// manager would, and the client never enters a client list, so only that question finds it.
TEST_F(X11Screens, AClientTakenIntoAFrameWithAStrutReservesItsEdge) {
  Connection& conn = x().connection;
  xcb_connection_t* c = conn.xcb();
  const std::vector<ScreenInfo> before = platform::screens().screens();
  ASSERT_FALSE(before.empty());
  int changes = 0;
  const int token = platform::screens().addScreensChangedObserver([&] { ++changes; });
  const double rootHeight = before[0].frame.size.height;
  const xcb_window_t frame = xcb_generate_id(c), client = xcb_generate_id(c);
  const std::uint32_t overrideRedirect = 1;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, frame, conn.root(), 0, std::int16_t(rootHeight - 60), 1920, 60, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, client, conn.root(), 0, 0, 1920, 40, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  const std::uint32_t bottom[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1919};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, client, conn.ewmh()->_NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32, 12,
                      bottom);
  xcb_reparent_window(c, client, frame, 0, 20);
  xcb_map_window(c, client);
  xcb_map_window(c, frame);
  conn.sync();
  EXPECT_TRUE(waitFor([&] {
    return platform::screens().screens()[0].visibleFrame.size.height == before[0].visibleFrame.size.height - 40;
  })) << "shown in its frame, it reserves its edge";
  EXPECT_TRUE(waitFor([&] { return changes > 0; })) << "the new edge is told";
  platform::screens().removeScreensChangedObserver(token);
  xcb_destroy_window(c, frame);
  conn.sync();
  EXPECT_TRUE(waitFor([&] { return platform::screens().screens()[0].visibleFrame == before[0].visibleFrame; }))
      << "the edge is free again once the client is gone";
}

// A burst of new windows from another program (more than a manager's start-up would show) is
// looked at window by window: the kept strips still answer without every window's strut read
// again, each client's strut is asked as the manager takes it in (its new frame is not looked at
// alone), the changing list is asked once at the next use rather than at each change, that use
// waits for none of them, and a client among them that comes with a strut still reserves its edge.
TEST_F(X11Screens, ABurstOfNewClientsIsReadWindowByWindow) {
  Connection& conn = x().connection;
  const std::vector<ScreenInfo> before = platform::screens().screens();
  ASSERT_FALSE(before.empty());
  const auto listed = [&] {
    Reply<xcb_get_property_reply_t> list{xcb_get_property_reply(
        conn.xcb(),
        xcb_get_property(conn.xcb(), 0, conn.root(), conn.ewmh()->_NET_CLIENT_LIST, XCB_ATOM_WINDOW, 0, 1 << 16),
        nullptr)};
    return list ? xcb_get_property_value_length(list.get()) / 4 : 0;
  };
  const int listedBefore = listed();
  const std::uint64_t reads = x().screens.reservedReads(), shownChecks = x().screens.shownChecks(),
                      listReads = x().screens.clientListReads(), asked = x().screens.strutsAsked();
  xcb_connection_t* other = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(other));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
  constexpr int kBurst = 48;
  for (int i = 0; i < kBurst; ++i) {
    const xcb_window_t w = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, w, root, std::int16_t(100 + 10 * i), 200, 60, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(other, w);
  }
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  ASSERT_TRUE(waitFor([&] { return listed() >= listedBefore + kBurst; })) << "the manager takes them in";
  conn.sync();
  // The server held as the last notices are taken in: the list asked at the next use (and the
  // struts asked as the manager took the last clients in) are still on the way at that use, which
  // answers from what it knows.
  EXPECT_EQ(x().screens.clientListReads(), listReads) << "the list is not read at its changes";
  std::vector<ScreenInfo> amid;
  EXPECT_TRUE(answeredWhileServerHeld([&] { conn.pump(); }, [&] { amid = platform::screens().screens(); }))
      << "answered without waiting for the server";
  ASSERT_FALSE(amid.empty());
  EXPECT_EQ(amid[0].visibleFrame, before[0].visibleFrame);
  EXPECT_EQ(x().screens.strutsAsked(), asked + kBurst) << "each new client's strut asked as the manager took it in";
  EXPECT_EQ(x().screens.clientListReads(), listReads + 1) << "the next use asks for the list once";
  conn.sync();
  conn.pump();
  EXPECT_EQ(platform::screens().screens()[0].visibleFrame, before[0].visibleFrame);
  EXPECT_EQ(x().screens.reservedReads(), reads) << "no window's strut read again for the burst";
  EXPECT_EQ(x().screens.shownChecks(), shownChecks) << "no new frame or client looked at alone";

  // One more with a strut set before its map: it reserves, and the change is told.
  int changes = 0;
  const int token = platform::screens().addScreensChangedObserver([&] { ++changes; });
  const xcb_window_t bar = xcb_generate_id(other);
  xcb_create_window(other, XCB_COPY_FROM_PARENT, bar, root, 0, 0, 1920, 26, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const std::uint32_t top[4] = {0, 0, 26, 0};
  xcb_change_property(other, XCB_PROP_MODE_REPLACE, bar, conn.ewmh()->_NET_WM_STRUT, XCB_ATOM_CARDINAL, 32, 4, top);
  xcb_map_window(other, bar);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  EXPECT_TRUE(waitFor([&] {
    return platform::screens().screens()[0].visibleFrame.size.height == before[0].visibleFrame.size.height - 26;
  })) << "a new client's strut reserves its edge";
  EXPECT_TRUE(waitFor([&] { return changes > 0; })) << "the new edge is told";
  platform::screens().removeScreensChangedObserver(token);
  xcb_disconnect(other);
  EXPECT_TRUE(waitFor([&] { return platform::screens().screens()[0].visibleFrame == before[0].visibleFrame; }))
      << "the edge is free again once the program is gone";
}

}  // namespace
}  // namespace zentile_test
