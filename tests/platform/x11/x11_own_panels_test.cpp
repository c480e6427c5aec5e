// The backend's part in Zentile's own panels and in the applications it lists, on the session's
// display with openbox: a window of ours marked as a panel, before it maps or while it shows, is
// announced as a utility or notification window that skips the task bar and the pager (read by
// xprop), also when shown again at once after it was hidden; a window just shown is told when the
// manager has it; the primary's place among the monitors
// is where Qt must count our panels from; an application's hidden attribute minimises its windows
// and shows them again; and an application that gives its icon only in WM_HINTS has that icon,
// whether a bitmap cut by its mask (xlogo) or a pixmap of the screen's depth, two showing one icon
// sharing its image; a window given a
// picture shows it as it maps, also when mapped ahead of its program's show at a frame of its own.
#include <xcb/xcb.h>

#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "platform/accessibility.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class X11OwnPanels : public X11Test {
 protected:
  std::string xprop(xcb_window_t w, const char* property) {
    return runChildProcess({"xprop", "-id", std::to_string(w), property}).standardOutput;
  }
  // A bare window of the backend's connection (ours, as Qt's would be), not yet mapped.
  xcb_window_t makeWindow() {
    const xcb_window_t w = xcb_generate_id(x().connection.xcb());
    xcb_create_window(x().connection.xcb(), XCB_COPY_FROM_PARENT, w, x().connection.root(), 100, 100, 120, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    made_.push_back(w);
    return w;
  }
  void TearDown() override {
    for (xcb_window_t w : made_) xcb_destroy_window(x().connection.xcb(), w);
    x().connection.flush();
    X11Test::TearDown();
  }
  std::vector<xcb_window_t> made_;
};

TEST_F(X11OwnPanels, AMarkedWindowIsAPanelBeforeItMapsAndWhileItShows) {
  auto& services = platform::uiServices();
  const xcb_window_t before = makeWindow();
  services.markOwnPanelWindow(before, false);
  xcb_map_window(x().connection.xcb(), before);
  x().connection.flush();
  const xcb_window_t shown = makeWindow();
  xcb_map_window(x().connection.xcb(), shown);
  x().connection.flush();
  ASSERT_TRUE(waitFor([&] { return xprop(shown, "WM_STATE").find("Normal") != std::string::npos; }));
  services.markOwnPanelWindow(shown, true);

  for (const auto& [window, type] :
       {std::pair{before, "_NET_WM_WINDOW_TYPE_UTILITY"}, std::pair{shown, "_NET_WM_WINDOW_TYPE_NOTIFICATION"}}) {
    SCOPED_TRACE(type);
    const auto w = window;  // a lambda cannot capture a structured binding before C++20's later fixes
    EXPECT_TRUE(waitFor([&] {
      const std::string states = xprop(w, "_NET_WM_STATE");
      return states.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos &&
             states.find("_NET_WM_STATE_SKIP_PAGER") != std::string::npos;
    })) << xprop(w, "_NET_WM_STATE");
    const std::string types = xprop(w, "_NET_WM_WINDOW_TYPE");
    EXPECT_NE(types.find(std::string("= ") + type), std::string::npos) << types;
  }
  services.markOwnPanelWindow(0, false);  // no window: nothing happens
}

// A panel hidden and at once shown again, as a kept panel's next opening does: marked while the
// manager is still withdrawing it (which drops its states), it maps again a panel, each time.
TEST_F(X11OwnPanels, APanelShownAgainAtOnceAfterItsUnmapStaysAPanel) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  const xcb_window_t w = makeWindow();
  for (int showing = 1; showing <= 4; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    services.markOwnPanelWindow(w, false);
    xcb_map_window(c, w);
    x().connection.flush();
    ASSERT_TRUE(waitFor([&] { return xprop(w, "WM_STATE").find("Normal") != std::string::npos; }));
    EXPECT_TRUE(waitFor([&] {
      return xprop(w, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
    })) << xprop(w, "_NET_WM_STATE");
    xcb_unmap_window(c, w);
    x().connection.flush();
  }
}

// What waits for the manager to have a window just shown hears it when the manager shows it; a
// window past the manager, or none, is never waited for (asked first, so it would be heard first).
TEST_F(X11OwnPanels, AWindowJustShownIsToldWhenTheManagerHasIt) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  const xcb_window_t past = makeWindow();
  const std::uint32_t overrideRedirect = 1;
  xcb_change_window_attributes(c, past, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_map_window(c, past);
  x().connection.flush();
  int pastCalls = 0;
  services.whenManagerHasWindow(past, [&] { ++pastCalls; });
  services.whenManagerHasWindow(0, [&] { ++pastCalls; });
  const xcb_window_t w = makeWindow();
  xcb_map_window(c, w);
  x().connection.flush();
  int calls = 0;
  std::string stateWhenCalled;
  services.whenManagerHasWindow(w, [&] {
    ++calls;
    stateWhenCalled = xprop(w, "WM_STATE");
  });
  ASSERT_TRUE(waitFor([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_NE(stateWhenCalled.find("Normal"), std::string::npos) << stateWhenCalled;
  EXPECT_EQ(pastCalls, 0);
}

// A window given a picture shows it as the server maps it, before its program could draw (read from
// a connection of the test's own on the map notice); taken away, the next map shows none. Drawn on
// the shared canvas or in a plain image; a picture not of the window's format is not taken. One
// given to be kept shows though the canvas was drawn over and let go before the map: the canvas's
// memory leaves the process with its last image, and the next canvas is made anew.
TEST_F(X11OwnPanels, AWindowGivenAPictureShowsItAsItMapsUntilItIsTakenAway) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(watch));
  const xcb_screen_t* screen = x().connection.screen();
  xcb_visualid_t argb = 0;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !argb; xcb_depth_next(&d))
    if (d.data->depth == 32 && xcb_depth_visuals_length(d.data) > 0) argb = xcb_depth_visuals(d.data)[0].visual_id;
  ASSERT_NE(argb, 0u) << "a 32-bit visual";
  constexpr int kWidth = 120, kHeight = 80;
  const auto windowOf = [&](bool seeThrough) {
    if (!seeThrough) return makeWindow();
    const xcb_window_t w = xcb_generate_id(c);
    const xcb_colormap_t colormap = xcb_generate_id(c);
    xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, colormap, screen->root, argb);
    const std::uint32_t values[] = {0, 1, colormap};  // border pixel, override-redirect, colormap
    xcb_create_window(c, 32, w, screen->root, 300, 100, kWidth, kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, argb,
                      XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, values);
    made_.push_back(w);
    return w;
  };
  // The window's pixels the moment `w` maps.
  const auto pixelsAtMap = [&](xcb_window_t w) {
    std::vector<std::uint32_t> pixels;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch, w, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));
    xcb_map_window(c, w);
    x().connection.flush();
    const bool mapped = waitFor([&] {
      bool seen = false;
      while (xcb_generic_event_t* e = xcb_poll_for_event(watch)) {
        seen = seen || (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
        std::free(e);
      }
      return seen;
    });
    if (!mapped) return pixels;
    Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
        watch, xcb_get_image(watch, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, kWidth, kHeight, ~0u), nullptr)};
    if (!image || xcb_get_image_data_length(image.get()) < 4 * kWidth * kHeight) return pixels;
    const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    pixels.assign(data, data + kWidth * kHeight);
    return pixels;
  };
  const auto unmap = [&](xcb_window_t w) {
    xcb_unmap_window(c, w);
    x().connection.flush();
    return waitFor([&] { return xprop(w, "WM_STATE").find("Normal") == std::string::npos; });
  };
  // The mapping of our address space that holds `address`, as /proc/self/maps gives it.
  const auto mappingOf = [](const void* address) {
    std::ifstream maps("/proc/self/maps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (std::string line; std::getline(maps, line);) {
      std::uintptr_t from = 0, to = 0;
      if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR, &from, &to) == 2 && from <= at && at < to) return line;
    }
    return std::string();
  };
  struct Row {
    const char* name;
    bool seeThrough, onCanvas;
    QImage::Format format;
    bool shown, kept = false;
  };
  for (const Row& row : {
           Row{"kept past the canvas", false, true, QImage::Format_RGB32, true, true},
           Row{"of the screen's depth, taken by the manager", false, true, QImage::Format_RGB32, true},
           Row{"see-through, past the manager", true, false, QImage::Format_ARGB32_Premultiplied, true},
           Row{"not of the window's format", true, false, QImage::Format_RGB32, false},
       }) {
    SCOPED_TRACE(row.name);
    const xcb_window_t w = windowOf(row.seeThrough);
    QImage picture = row.onCanvas ? services.ownWindowPictureCanvas(QSize(kWidth, kHeight), row.format)
                                  : QImage(kWidth, kHeight, row.format);
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    // Opaque but for a band of half-covered pixels on the see-through window.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        picture.setPixel(x, y,
                         row.seeThrough && y < 10 ? qRgba(0x40, 0x20, 0x10, 0x80) : qRgb(2 * x, 3 * y, (x * y) & 0xff));
    std::vector<std::uint32_t> expected;
    const std::uint32_t compared = row.seeThrough ? 0xffffffff : 0x00ffffff;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) expected.push_back(picture.pixel(x, y) & compared);
    const auto same = [&](std::vector<std::uint32_t> pixels) {
      for (std::uint32_t& p : pixels) p &= compared;
      return pixels == expected;
    };
    if (row.kept) {
      const void* memory = picture.constBits();
      ASSERT_NE(mappingOf(memory).find("SYSV"), std::string::npos) << "the canvas is shared memory";
      services.setOwnWindowPictureKept(w, picture);
      picture.fill(Qt::red);
      services.releaseOwnWindowPictureCanvas();
      EXPECT_EQ(picture.pixel(0, 0), qRgb(0xff, 0, 0)) << "an image of the canvas keeps its memory";
      picture = QImage();
      EXPECT_EQ(mappingOf(memory).find("SYSV"), std::string::npos) << "gone with its last image";
    } else {
      services.setOwnWindowPicture(w, picture);
    }
    const std::vector<std::uint32_t> first = pixelsAtMap(w);
    ASSERT_EQ(first.size(), expected.size());
    EXPECT_EQ(same(first), row.shown);
    if (!row.shown) continue;
    services.setOwnWindowPicture(w, QImage());
    ASSERT_TRUE(unmap(w));
    EXPECT_FALSE(same(pixelsAtMap(w))) << "taken away";
  }
  xcb_disconnect(watch);
}

// A window past the manager mapped ahead of its program's show comes up at the frame asked with its
// picture (read on the map notice from a connection of the test's own); the show's own map request
// after it leaves it as it is.
TEST_F(X11OwnPanels, AWindowMappedAheadComesUpAtItsFrameWithItsPicture) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(watch));
  const xcb_window_t w = makeWindow();
  const std::uint32_t overrideRedirect = 1;
  xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  // Made before the watch asks for its notices: the server takes two clients' requests in no set order.
  x().connection.sync();
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch, w, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));
  const QRect frame(340, 260, 150, 90);  // made at 100, 100, 120 x 80
  QImage picture = services.ownWindowPictureCanvas(frame.size(), QImage::Format_RGB32);
  picture.fill(qRgb(0x30, 0x60, 0x90));
  services.setOwnWindowPicture(w, picture);
  services.mapOwnWindowAhead(w, frame);
  const auto mapNotices = [&] {
    int seen = 0;
    while (xcb_generic_event_t* e = xcb_poll_for_event(watch)) {
      seen += (e->response_type & 0x7f) == XCB_MAP_NOTIFY ? 1 : 0;
      std::free(e);
    }
    return seen;
  };
  int maps = 0;
  ASSERT_TRUE(waitFor([&] { return (maps += mapNotices()) > 0; }));
  const auto placeNow = [&] {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(watch, xcb_get_geometry(watch, w), nullptr)};
    Reply<xcb_translate_coordinates_reply_t> t{xcb_translate_coordinates_reply(
        watch, xcb_translate_coordinates(watch, w, x().connection.root(), 0, 0), nullptr)};
    return g && t ? QRect(t->dst_x, t->dst_y, g->width, g->height) : QRect();
  };
  EXPECT_EQ(placeNow(), frame);
  Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
      watch, xcb_get_image(watch, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, frame.width(), frame.height(), ~0u), nullptr)};
  ASSERT_TRUE(image);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
  const int count = xcb_get_image_data_length(image.get()) / 4;
  ASSERT_EQ(count, frame.width() * frame.height());
  EXPECT_EQ(std::count_if(pixels, pixels + count, [](std::uint32_t p) { return (p & 0xffffff) == 0x306090; }), count);
  services.setOwnWindowPicture(w, QImage());
  // The program's show.
  xcb_map_window(c, w);
  x().connection.flush();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));
  EXPECT_EQ(maps + mapNotices(), 1);
  EXPECT_EQ(placeNow(), frame);
  services.mapOwnWindowAhead(0, frame);  // no window: nothing happens
  xcb_disconnect(watch);
}

// A window past the manager given an input region takes the pointer only there: the server finds
// it under the pointer over that part, and the root's other windows (none here: the root) elsewhere,
// as a click would find them; an empty region lets every click through.
TEST_F(X11OwnPanels, AnInputRegionLetsThePointerThroughElsewhere) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  const xcb_window_t w = makeWindow();  // 120 x 80 at (100, 100)
  const std::uint32_t overrideRedirect = 1;
  xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
  xcb_map_window(c, w);
  x().connection.sync();
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(watch));
  const auto windowAt = [&](int px, int py) {
    xcb_warp_pointer(watch, XCB_WINDOW_NONE, x().connection.root(), 0, 0, 0, 0, static_cast<std::int16_t>(px),
                     static_cast<std::int16_t>(py));
    Reply<xcb_query_pointer_reply_t> p{
        xcb_query_pointer_reply(watch, xcb_query_pointer(watch, x().connection.root()), nullptr)};
    return p ? p->child : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
  };
  ASSERT_EQ(windowAt(130, 140), w) << "a window takes the pointer over all of itself";
  // Its left half only.
  services.setOwnWindowInputRegion(w, {QRect(0, 0, 60, 80), QRect()});
  x().connection.sync();
  EXPECT_EQ(windowAt(130, 140), w);
  EXPECT_NE(windowAt(190, 140), w);
  services.setOwnWindowInputRegion(w, {});
  x().connection.sync();
  EXPECT_NE(windowAt(130, 140), w);
  EXPECT_NE(windowAt(190, 140), w);
  services.setOwnWindowInputRegion(0, {QRect(0, 0, 10, 10)});  // no window: nothing happens
  xcb_disconnect(watch);
}

// A window past the manager placed below another of ours before its map maps under it: on its map
// notice (the screen held still) where the two overlap shows the other's picture, not its own.
TEST_F(X11OwnPanels, AWindowPlacedBelowAnotherMapsUnderIt) {
  auto& services = platform::uiServices();
  xcb_connection_t* c = x().connection.xcb();
  xcb_connection_t* watch = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(watch));
  const std::uint32_t overrideRedirect = 1;
  const auto shown = [&](QRgb colour) {
    const xcb_window_t w = makeWindow();
    xcb_change_window_attributes(c, w, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(colour);
    services.setOwnWindowPicture(w, picture);
    return w;
  };
  const xcb_window_t above = shown(qRgb(0x20, 0x40, 0xc0));
  xcb_map_window(c, above);
  // Made after it, on top of the stacking.
  const xcb_window_t below = shown(qRgb(0xc0, 0x40, 0x20));
  x().connection.sync();
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(watch, below, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(watch, xcb_get_input_focus(watch), nullptr));
  services.placeOwnWindowBelow(below, above);
  services.placeOwnWindowBelow(0, above);  // no window: nothing happens
  xcb_map_window(c, below);
  x().connection.flush();
  std::optional<std::uint32_t> atMap;
  ASSERT_TRUE(waitFor([&] {
    while (xcb_generic_event_t* e = xcb_poll_for_event(watch)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY && !atMap) {
        xcb_grab_server(watch);
        Reply<xcb_get_image_reply_t> image{xcb_get_image_reply(
            watch, xcb_get_image(watch, XCB_IMAGE_FORMAT_Z_PIXMAP, x().connection.root(), 150, 130, 1, 1, ~0u),
            nullptr)};
        xcb_ungrab_server(watch);
        xcb_flush(watch);
        if (image && xcb_get_image_data_length(image.get()) >= 4)
          atMap = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get())) & 0xffffff;
      }
      std::free(e);
    }
    return atMap.has_value();
  }));
  EXPECT_EQ(*atMap, 0x2040c0u) << "the window above shows where they overlap";
  Reply<xcb_query_tree_reply_t> tree{
      xcb_query_tree_reply(watch, xcb_query_tree(watch, x().connection.root()), nullptr)};
  ASSERT_TRUE(tree);
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const std::vector<xcb_window_t> stacking(children, children + xcb_query_tree_children_length(tree.get()));
  const auto at = std::find(stacking.begin(), stacking.end(), below);
  ASSERT_NE(at, stacking.end());
  EXPECT_TRUE(at + 1 != stacking.end() && *(at + 1) == above) << "just below it";
  xcb_disconnect(watch);
}

TEST_F(X11OwnPanels, TheWidgetOriginIsThePrimaryMonitorsPlaceOnTheRoot) {
  auto& screens = platform::screens();
  EXPECT_EQ(screens.primaryOriginInWidgetCoordinates(), (Point{0, 0})) << "one monitor covering the root";
  Connection& conn = x().connection;
  Reply<xcb_randr_get_screen_resources_current_reply_t> res{xcb_randr_get_screen_resources_current_reply(
      conn.xcb(), xcb_randr_get_screen_resources_current(conn.xcb(), conn.root()), nullptr)};
  ASSERT_TRUE(res);
  ASSERT_GT(xcb_randr_get_screen_resources_current_outputs_length(res.get()), 0);
  // The primary takes over the server's output, so the two are all the monitors there are.
  const xcb_randr_output_t output = xcb_randr_get_screen_resources_current_outputs(res.get())[0];
  const xcb_atom_t tall = setRandrMonitor(conn, "ZENTILE-OWN-TALL", false, Rect(0, 0, 600, 1080), 0);
  const xcb_atom_t primary = setRandrMonitor(conn, "ZENTILE-OWN-PRIMARY", true, Rect(600, 120, 1320, 960), output);
  EXPECT_TRUE(waitFor([&] {
    return screens.primaryOriginInWidgetCoordinates() == Point{600, 120};
  })) << screens.primaryOriginInWidgetCoordinates();
  // Screen coordinates count up from the primary's bottom left, which lines up with the tall one's.
  const std::vector<Rect> frames = screens.screenFrames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1], Rect(-600, 0, 600, 1080));
  for (const xcb_atom_t name : {tall, primary})
    xcb_randr_delete_monitor(x().connection.xcb(), x().connection.root(), name);
  x().connection.flush();
  EXPECT_TRUE(waitFor([&] { return screens.primaryOriginInWidgetCoordinates() == Point{0, 0}; }));
}

TEST_F(X11OwnPanels, AnApplicationsHiddenAttributeMinimisesAndRestoresItsWindows) {
  int pid = 0;
  const xcb_window_t w = startXterm("Zentile hidden attribute", "40x10+60+80", &pid);
  ASSERT_TRUE(w);
  auto& ax = platform::accessibility();
  const AXElement app = ax.createApplication(pid);
  bool settable = false;
  ASSERT_EQ(ax.isAttributeSettable(app, "AXHidden", settable), AXError::Success);
  EXPECT_TRUE(settable);
  EXPECT_EQ(ax.setAttributeValue(app, "AXHidden", AXValue(std::string("yes"))), AXError::IllegalArgument);

  ASSERT_EQ(ax.setAttributeValue(app, "AXHidden", AXValue(true)), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return xprop(w, "WM_STATE").find("Iconic") != std::string::npos; }));
  EXPECT_TRUE(waitFor([&] { return platform::workspace().runningApplication(pid)->hidden; }));
  AXValue hidden;
  ASSERT_EQ(ax.copyAttributeValue(app, "AXHidden", hidden), AXError::Success);
  EXPECT_EQ(hidden.boolean(), std::optional<bool>(true));

  ASSERT_EQ(ax.setAttributeValue(app, "AXHidden", AXValue(false)), AXError::Success);
  EXPECT_TRUE(waitFor([&] { return xprop(w, "WM_STATE").find("Normal") != std::string::npos; }));
  EXPECT_FALSE(platform::workspace().runningApplication(pid)->hidden);
  EXPECT_EQ(ax.setAttributeValue(ax.createApplication(999999), "AXHidden", AXValue(true)), AXError::InvalidUIElement);
}

TEST_F(X11OwnPanels, AnIconGivenOnlyInTheHintsIsTheApplicationsIcon) {
  // xlogo: a bitmap, drawn black on white, cut by its mask.
  const int logo = spawn({"xlogo"});
  ASSERT_TRUE(waitForWindow(logo));
  const QImage bitmap = platform::workspace().applicationIcon(logo);
  ASSERT_FALSE(bitmap.isNull());
  int black = 0, clear = 0;
  for (int y = 0; y < bitmap.height(); ++y)
    for (int x = 0; x < bitmap.width(); ++x) {
      const QRgb p = bitmap.pixel(x, y);
      black += qAlpha(p) == 255 && qRed(p) == 0 && qGreen(p) == 0 && qBlue(p) == 0;
      clear += qAlpha(p) == 0;
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(clear, 0) << "the mask cuts the bitmap";
  // Another xlogo shows the same icon: one image for both, not a copy kept for each.
  const int second = spawn({"xlogo"});
  ASSERT_TRUE(waitForWindow(second));
  EXPECT_EQ(platform::workspace().applicationIcon(second).cacheKey(), bitmap.cacheKey());

  // A pixmap of the screen's depth on a window of a process of the test's own: its colour, opaque.
  const int owner = spawn({"sleep", "300"});
  xcb_connection_t* c = x().connection.xcb();
  const xcb_window_t w = makeWindow();
  const std::uint32_t pid = std::uint32_t(owner);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, x().connection.ewmh()->_NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
  const xcb_pixmap_t icon = xcb_generate_id(c);
  xcb_create_pixmap(c, x().connection.screen()->root_depth, icon, w, 24, 16);
  const xcb_gcontext_t gc = xcb_generate_id(c);
  const std::uint32_t orange = 0xff8000;
  xcb_create_gc(c, gc, icon, XCB_GC_FOREGROUND, &orange);
  const xcb_rectangle_t all{0, 0, 24, 16};
  xcb_poly_fill_rectangle(c, icon, gc, 1, &all);
  const std::uint32_t hints[9] = {1u << 2, 0, 1, icon, 0, 0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
  xcb_map_window(c, w);
  x().connection.flush();
  ASSERT_TRUE(waitForWindow(owner));
  const QImage pixmap = platform::workspace().applicationIcon(owner);
  ASSERT_EQ(pixmap.size(), QSize(24, 16));
  EXPECT_EQ(pixmap.pixel(5, 5), qRgb(0xff, 0x80, 0x00));
  EXPECT_EQ(platform::workspace().applicationIcon(owner), pixmap) << "kept while nothing changed";

  // A new icon in the hints replaces the kept one at the next read.
  const xcb_pixmap_t other = xcb_generate_id(c);
  xcb_create_pixmap(c, x().connection.screen()->root_depth, other, w, 16, 16);
  const std::uint32_t blue = 0x0000ff;
  xcb_change_gc(c, gc, XCB_GC_FOREGROUND, &blue);
  xcb_poly_fill_rectangle(c, other, gc, 1, &all);
  const std::uint32_t otherHints[9] = {1u << 2, 0, 1, other, 0, 0, 0, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, otherHints);
  x().connection.flush();
  EXPECT_TRUE(waitFor([&] { return platform::workspace().applicationIcon(owner).size() == QSize(16, 16); }));
  EXPECT_EQ(platform::workspace().applicationIcon(owner).pixel(5, 5), qRgb(0, 0, 0xff));
  xcb_free_gc(c, gc);
  xcb_free_pixmap(c, icon);
  xcb_free_pixmap(c, other);
}

TEST_F(X11OwnPanels, WindowAttributesAreAnsweredWithoutAskingTheirClients) {
  // The server and the tracking answer every read, so none can wait on a hung client.
  EXPECT_TRUE(platform::accessibility().answersWithoutApplications());
}

}  // namespace
}  // namespace zentile_test
