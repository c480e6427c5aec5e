// The real Zentile program's desktop-windows grid on a private display under openbox without a
// compositing manager, its pictures read from the screen as Xvfb draws it (its -fbdir file, point by
// point, frame after frame). The large preview of a window the last opening read, its own colour
// from the preview's first frame at the next opening and after Tab, with the live refresh off; after
// W closed the selected window, the next one's preview at once. A half's preview standing on the
// half, on one monitor and on the lower of two. A window partly past the screen's left edge
// pictured whole in its cell, its preview cut at the edge, and a minimised window's cell showing
// its application's icon (these under openbox with xcompmgr and fluxbox too).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/framebuffer_file.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"

#include <X11/keysym.h>

namespace zentile_test {
namespace {

// The test's hand, and the windows of a process as the server stacks them.
class GridPreviewsHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  // The viewable windows of process `pid` straight below the root, with their rectangles.
  std::vector<Rect> shownOf(std::uint32_t pid) {
    std::vector<Rect> out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (g && viewable(children[i]) && pidOf(children[i]) == pid)
        out.push_back(Rect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width));
    }
    return out;
  }
  // A client's own area on the root (its manager's frame left out).
  Rect clientArea(xcb_window_t client) {
    Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, client), nullptr)};
    Reply<xcb_translate_coordinates_reply_t> at{
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, client, root_, 0, 0), nullptr)};
    return g && at ? Rect(at->dst_x, at->dst_y, g->width, g->height) : Rect();
  }
  bool compositing() {
    Reply<xcb_get_selection_owner_reply_t> r{
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, intern("_NET_WM_CM_S0")), nullptr)};
    return r && r->owner != XCB_WINDOW_NONE;
  }
  void setCardinals(xcb_window_t w, const char* property, const std::vector<std::uint32_t>& values) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern(property), XCB_ATOM_CARDINAL, 32,
                        std::uint32_t(values.size()), values.data());
    xcb_flush(c_);
  }
};

bool pure(const QColor& c, int red, int green, int blue) {
  return std::abs(c.red() - red) < 40 && std::abs(c.green() - green) < 40 && std::abs(c.blue() - blue) < 40;
}
bool isRed(const QColor& c) { return pure(c, 255, 0, 0); }
bool isGreen(const QColor& c) { return pure(c, 0, 255, 0); }
// A light grey, as an empty picture's card is drawn.
bool isEmptyCard(const QColor& c) {
  return c.red() > 90 && std::abs(c.red() - c.green()) < 16 && std::abs(c.green() - c.blue()) < 16;
}

std::string colourText(const QColor& c) {
  return "rgb(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " + std::to_string(c.blue()) + ")";
}

class ZentileGridPreviews : public X11Test {
 protected:
  explicit ZentileGridPreviews(const std::string& manager = "openbox")
      : display(manager, false, "1280x800x24", frames.path().toStdString()) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  std::string windowId(const std::string& title) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  xcb_window_t client(const std::string& title) { return xcb_window_t(std::stoul(windowId(title))); }
  void startXterm(const std::string& title, const std::string& geometry, const std::string& background) {
    children_.push_back(spawnWithEnv(
        {"xterm", "-fn", "fixed", "-bg", background, "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
        {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !windowId(title).empty(); }, 20)) << title;
  }
  int timesLogged(const std::string& text) const {
    const std::string all = fileText(output);
    int n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
  long activeWindow() {
    const std::string p = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = p.find("# ");
    return at == std::string::npos ? 0 : std::strtol(p.c_str() + at + 2, nullptr, 16);
  }
  // Activated, and taken in by Zentile as the window in use (one active already, which Zentile's
  // tracking took in as it started, changes nothing it would tell).
  void activate(const std::string& title) {
    const std::string id = windowId(title), inUse = "window " + id + " recorded as in use";
    if (activeWindow() == std::strtol(id.c_str(), nullptr, 10)) return;
    const int before = timesLogged(inUse);
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
    ASSERT_TRUE(waitFor([&] { return timesLogged(inUse) > before; }, 10))
        << title << " " << id << ", the active window " << activeWindow() << "\n"
        << fileText(output);
  }
  // Zentile with the grid kept open once its keys are let go, a dimmed background and `more`.
  void startZentile(const platform::PlistDictionary& more) {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::PlistDictionary d{{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                                {"FlagHotKeyCycleWindowsShowDarkBackground", PlistValue::boolean(true)},
                                {"HotKeyCycleWindowsShowDarkBackgroundAlpha", PlistValue::real(0.5)}};
    for (const auto& [key, value] : more) d[key] = value;
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
    f.close();
    output = dir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), dir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.app.debug=true;"
                                  "zentile.features.desktop_windows.info=true;"
                                  "zentile.features.desktop_windows.debug=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return timesLogged("window tracking took in") > 0; }, 30)) << fileText(output);
  }
  // The grid's hot key (Alt+Super+Tab) pressed and let go: the grid stays open.
  void openGrid(GridPreviewsHand& hand) {
    const int before = timesLogged("opened (type");
    hand.key(XK_Alt_L, true);
    hand.key(XK_Super_L, true);
    hand.key(XK_Tab, true);
    hand.key(XK_Tab, false);
    hand.key(XK_Super_L, false);
    hand.key(XK_Alt_L, false);
    ASSERT_TRUE(waitFor([&] { return timesLogged("opened (type") > before; }, 10)) << fileText(output);
  }
  static void tap(GridPreviewsHand& hand, xcb_keysym_t key) {
    hand.key(key, true);
    hand.key(key, false);
  }
  // Watches the screen's pixel at `at` as the server draws it, frame by frame, until `shown` or
  // `wrong` takes it (or `seconds` pass); the colour that ended the watch (the last one seen).
  QColor firstShown(Point at, const std::function<bool(const QColor&)>& shown,
                    const std::function<bool(const QColor&)>& wrong, double seconds = 5) {
    FramebufferFile screen(frames.filePath("Xvfb_screen0").toStdString());
    EXPECT_TRUE(screen.valid()) << "the server's screen file";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const QColor now = screen.pixel(int(at.x), int(at.y));
      if (shown(now) || wrong(now) || std::chrono::steady_clock::now() > deadline) return now;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // The screen, where ZENTILE_TEST_SCREENSHOT names a file for it.
  void keepScreen() {
    if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT"))
      FramebufferFile(frames.filePath("Xvfb_screen0").toStdString()).image().save(keep);
  }
  static Point centreOf(const Rect& r) { return Point{r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }

  QTemporaryDir frames;
  PrivateDisplay display;
  QTemporaryDir dir;
  std::string output;
  pid_t zentile = 0;
};

// Green under a blue xterm that covers its middle, red beside them: on the screen the middle of
// green is blue, so green shows there only in green's preview (the selection after the focused
// blue). With the live refresh off the preview shows green from its first frame at the first
// opening and again at the second, which finds every window as the first read it; Tab to red shows
// red's own preview; W closes red, and green, selected after it, shows its preview at once.
TEST_F(ZentileGridPreviews, TheLargePreviewShowsItsWindowFromItsFirstFrameAtEveryOpeningAndAfterAClose) {
  ASSERT_FALSE(display.display().empty());
  GridPreviewsHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  startXterm("dwp-green", "60x20+40+40", "green");
  startXterm("dwp-red", "30x8+820+40", "red");
  const Point middle = centreOf(hand.clientArea(client("dwp-green")));
  startXterm("dwp-blue", "30x6+" + std::to_string(int(middle.x) - 90) + "+" + std::to_string(int(middle.y) - 50),
             "blue");
  ASSERT_NO_FATAL_FAILURE(startZentile({{"FlagHotKeyCycleWindowsRefreshWindowImage", PlistValue::boolean(false)}}));
  activate("dwp-red");
  activate("dwp-green");
  activate("dwp-blue");
  const Point red = centreOf(hand.clientArea(client("dwp-red")));
  {
    FramebufferFile screen(frames.filePath("Xvfb_screen0").toStdString());
    ASSERT_TRUE(pure(screen.pixel(int(middle.x), int(middle.y)), 0, 0, 255)) << "blue covers green's middle";
  }
  const auto closed = [&] {
    tap(hand, XK_Escape);
    EXPECT_TRUE(waitFor([&] { return hand.shownOf(std::uint32_t(zentile)).empty(); }, 10)) << fileText(output);
  };

  for (const int opening : {1, 2}) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    ASSERT_NO_FATAL_FAILURE(openGrid(hand));
    const QColor first = firstShown(middle, isGreen, isEmptyCard);
    EXPECT_TRUE(isGreen(first)) << "the preview of green at its first frame: " << colourText(first) << "\n"
                                << fileText(output);
    if (opening == 1) {
      closed();
      // Blue has the focus again before the grid opens anew, as when a person opens it again: one
      // opened while a busy manager has not yet given the focus back finds no window in use to
      // start after.
      const long blue = std::strtol(windowId("dwp-blue").c_str(), nullptr, 10);
      EXPECT_TRUE(waitFor([&] { return activeWindow() == blue; }, 10)) << activeWindow();
    }
  }
  // Green and red at least were kept from the first opening's read.
  const std::string all = fileText(output), told = "windows unchanged since their last read: ";
  EXPECT_GE(std::atoi(all.c_str() + all.rfind(told) + told.size()), 2) << all;

  // Red's middle, dimmed behind the grid, then red's own preview.
  EXPECT_TRUE(waitFor([&] { return !isRed(firstShown(red, isRed, isRed, 0)); }, 5)) << "red dimmed";
  tap(hand, XK_Tab);
  const QColor tabbed = firstShown(red, isRed, isEmptyCard);
  EXPECT_TRUE(isRed(tabbed)) << "red's preview after Tab: " << colourText(tabbed) << "\n" << fileText(output);

  // W closes red; green, selected next, shows in its own preview.
  EXPECT_TRUE(waitFor([&] { return !isGreen(firstShown(middle, isGreen, isGreen, 0)); }, 5))
      << "green's preview gone with the selection";
  tap(hand, XK_w);
  EXPECT_TRUE(waitFor([&] { return windowId("dwp-red").empty(); }, 10)) << "red closed\n" << fileText(output);
  const QColor next = firstShown(middle, isGreen, isEmptyCard);
  EXPECT_TRUE(isGreen(next)) << "green's preview after the close: " << colourText(next) << "\n" << fileText(output);
  keepScreen();
  closed();
}

// Red made its monitor's left half by Zentile's own key, selected in the grid after the focused
// green: its large preview stands on red's own place, cut at the monitor's edges: on the whole
// screen, and on the right one of two monitors whose top is 120 below the left one's. Read from the
// screen once the background dims green: inside red's top-left corner, past the frame's corner mark,
// red's picture shows (not the dimmed window) and above it red's title bar, undimmed, as the window
// itself has it (not the window's inside a title bar too high); beside red's right edge, past the
// preview's frame, nothing of the picture shows, and no window of the preview reaches past the
// monitor.
class ZentileGridPreviewOfAHalf : public ZentileGridPreviews, public ::testing::WithParamInterface<bool> {
 protected:
  // The right monitor, made before Zentile starts on a connection held for the test's life (the
  // server deletes a client's monitors as the client disconnects).
  bool splitIntoTwoMonitors() {
    randr_ = platform::x11::Connection::open(display.display().c_str());
    const xcb_randr_output_t output = randr_ ? firstRandrOutput(*randr_) : XCB_NONE;
    return output != XCB_NONE &&
           setRandrMonitor(*randr_, "ZENTILE-DWP-LEFT", true, Rect(0, 0, 640, 800), output) != XCB_ATOM_NONE &&
           setRandrMonitor(*randr_, "ZENTILE-DWP-RIGHT", false, kLower, XCB_NONE) != XCB_ATOM_NONE;
  }
  static constexpr Rect kLower{640, 120, 640, 680};
  std::unique_ptr<platform::x11::Connection> randr_;
};

TEST_P(ZentileGridPreviewOfAHalf, TheLargePreviewStandsOnItsWindowCutAtItsMonitorsEdges) {
  ASSERT_FALSE(display.display().empty());
  GridPreviewsHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  const bool two = GetParam();
  if (two) {
    ASSERT_TRUE(splitIntoTwoMonitors());
  }
  const Rect monitor = two ? kLower : hand.root();
  startXterm("dwp-red", "40x20+" + std::to_string(int(monitor.minX()) + 100) + "+300", "red");
  startXterm("dwp-green", "20x8+" + std::to_string(int(monitor.maxX()) - 200) + "+600", "green");
  // Without the split assist, which would offer the windows for the other half.
  ASSERT_NO_FATAL_FAILURE(startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}}));
  activate("dwp-red");
  const xcb_window_t red = client("dwp-red");
  hand.key(XK_Control_L, true);
  hand.key(XK_Alt_L, true);
  tap(hand, XK_Left);
  hand.key(XK_Alt_L, false);
  hand.key(XK_Control_L, false);
  ASSERT_TRUE(waitFor(
      [&] {
        const Rect r = hand.clientArea(red);
        return r.minX() < monitor.minX() + 8 && r.size.width > monitor.size.width / 2 - 40;
      },
      10))
      << "red the monitor's left half: " << hand.clientArea(red) << "\n"
      << fileText(output);
  activate("dwp-green");
  const Rect area = hand.clientArea(red);
  const Point greenMiddle = centreOf(hand.clientArea(client("dwp-green")));
  hand.moveTo(Point{monitor.maxX() - 20, monitor.maxY() - 20});
  ASSERT_NO_FATAL_FAILURE(openGrid(hand));

  // The preview: Zentile's window from about red's left edge to a little past its right one.
  const auto previewOf = [&] {
    for (const Rect& r : hand.shownOf(std::uint32_t(zentile)))
      if (r.size.width < hand.root().size.width && std::abs(r.minX() - area.minX()) < 40 && r.maxX() > area.maxX() &&
          r.maxX() < area.maxX() + 60)
        return r;
    return Rect();
  };
  Rect preview;
  ASSERT_TRUE(waitFor([&] { return (preview = previewOf()).size.width > 0; }, 10)) << fileText(output);
  EXPECT_TRUE(preview.minX() >= monitor.minX() && preview.minY() >= monitor.minY() && preview.maxY() <= monitor.maxY())
      << "the preview " << preview << " on the monitor " << monitor;
  // Drawn: until the program paints them, its windows show what the screen held (red itself where
  // its picture will be): the background dims green, and the preview's frame shows on red's left edge.
  const QColor dimmed = firstShown(
      greenMiddle, [](const QColor& c) { return !isGreen(c); }, isRed);
  ASSERT_FALSE(isGreen(dimmed)) << "green dimmed behind the grid: " << colourText(dimmed) << "\n" << fileText(output);
  const auto accent = [](const QColor& c) { return c.blue() > 120 && c.blue() > c.red() + 40; };
  const Point edge{area.minX() - 1, area.midY()};
  const QColor onEdge = firstShown(edge, accent, [](const QColor&) { return false; });
  ASSERT_TRUE(accent(onEdge)) << "the preview's frame at " << edge << ": " << colourText(onEdge) << "\n"
                              << fileText(output);
  const Point corner{area.minX() + 40, area.minY() + 40}, titleBar{area.minX() + 60, area.minY() - 10},
      beside{area.maxX() + 14, area.minY() + 30};
  const QColor onCorner = firstShown(corner, isRed, [](const QColor&) { return false; });
  EXPECT_TRUE(isRed(onCorner)) << "red's picture at red's top-left " << corner << ": " << colourText(onCorner)
                               << "; the preview " << preview << ", red " << area << "\n"
                               << fileText(output);
  const auto light = [](const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() > 150; };
  const QColor onTitleBar = firstShown(titleBar, light, isRed);
  EXPECT_TRUE(light(onTitleBar)) << "red's title bar, undimmed, at " << titleBar << ": " << colourText(onTitleBar)
                                 << "; the preview " << preview << ", red " << area;
  FramebufferFile screen(frames.filePath("Xvfb_screen0").toStdString());
  ASSERT_TRUE(screen.valid());
  const QColor besideRed = screen.pixel(int(beside.x), int(beside.y));
  EXPECT_FALSE(isRed(besideRed)) << "red's picture past red's right edge " << beside << ": " << colourText(besideRed)
                                 << "; the preview " << preview << ", red " << area;
  keepScreen();
  tap(hand, XK_Escape);
}

INSTANTIATE_TEST_SUITE_P(Monitors, ZentileGridPreviewOfAHalf, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "TheLowerOfTwo" : "TheWholeScreen";
                         });

// A person opens a window and, once it shows focused, opens the grid at once: the new magenta
// xterm is among the opening's windows and its picture in the grid, after an opening before it (whose
// read the next one keeps) and with the live refresh off, so that the first picture must be its own.
TEST_F(ZentileGridPreviews, AWindowJustOpenedAndFocusedIsInTheGridOpenedAtOnce) {
  ASSERT_FALSE(display.display().empty());
  GridPreviewsHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  startXterm("dwp-green", "40x10+40+40", "green");
  startXterm("dwp-red", "40x10+820+40", "red");
  ASSERT_NO_FATAL_FAILURE(startZentile({{"FlagHotKeyCycleWindowsRefreshWindowImage", PlistValue::boolean(false)}}));
  activate("dwp-red");
  activate("dwp-green");
  hand.moveTo(Point{1200, 760});
  ASSERT_NO_FATAL_FAILURE(openGrid(hand));
  tap(hand, XK_Escape);
  ASSERT_TRUE(waitFor([&] { return hand.shownOf(std::uint32_t(zentile)).empty(); }, 10)) << fileText(output);

  children_.push_back(spawnWithEnv(
      {"xterm", "-fn", "fixed", "-bg", "magenta", "-T", "dwp-new", "-geometry", "40x10+400+400", "-e", "sleep", "300"},
      {"DISPLAY=" + display.display()}));
  xcb_window_t made = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string id = windowId("dwp-new");
        made = id.empty() ? xcb_window_t{XCB_WINDOW_NONE} : xcb_window_t(std::stoul(id));
        return made != XCB_WINDOW_NONE && activeWindow() == long(made);
      },
      20))
      << "the new xterm shows focused";
  const std::size_t since = fileText(output).size();
  ASSERT_NO_FATAL_FAILURE(openGrid(hand));
  const std::string opening = fileText(output).substr(since);
  EXPECT_NE(opening.find("  window " + std::to_string(made) + " of process"), std::string::npos)
      << "the new xterm is not among the opening's windows\n"
      << opening;
  // The grid: the widest of Zentile's windows but the full-screen background (the preview shows green).
  Rect grid;
  const auto magenta = [](int r, int g, int b) { return r > 200 && g < 60 && b > 200; };
  EXPECT_TRUE(waitFor(
      [&] {
        grid = Rect();
        for (const Rect& r : hand.shownOf(std::uint32_t(zentile)))
          if (r.size.width < hand.root().size.width && r.size.width > grid.size.width) grid = r;
        return grid.size.width > 0 && hand.shownShare(grid, magenta) > 0.01;
      },
      5))
      << "the new xterm's picture in the grid " << grid << "\n"
      << fileText(output);
  keepScreen();
  tap(hand, XK_Escape);
}

// Under openbox, openbox with xcompmgr and fluxbox.
class ZentileGridPreviewsOf : public ZentileGridPreviews, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileGridPreviewsOf() : ZentileGridPreviews(manager()) {}
  static std::string manager() {
    const std::string p = GetParam();
    return p.substr(0, p.find('+'));
  }
  bool composited() const { return std::string(GetParam()).find("+xcompmgr") != std::string::npos; }
};

// A red xterm half past the screen's left edge, selected after the focused green one, and a third
// one minimised with an opaque magenta icon: red's cell pictures it whole (its red as wide for its
// height as the window is), its large preview stands on red's place cut at the screen's edge and is
// red across, and the minimised window's cell shows the icon.
TEST_P(ZentileGridPreviewsOf, AWindowPartlyOffTheScreenIsPicturedWholeAndAMinimisedOneShowsItsIcon) {
  ASSERT_FALSE(display.display().empty());
  GridPreviewsHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  if (composited()) {
    display.spawn({"xcompmgr"});
    ASSERT_TRUE(waitFor([&] { return hand.compositing(); }, 10)) << "xcompmgr is up";
  }
  startXterm("dwp-red", "60x20+300+60", "red");
  startXterm("dwp-green", "30x8+800+40", "green");
  startXterm("dwp-hidden", "30x8+800+400", "blue");
  std::vector<std::uint32_t> icon{32, 32};
  icon.insert(icon.end(), 32 * 32, 0xffff00ffu);
  hand.setCardinals(client("dwp-hidden"), "_NET_WM_ICON", icon);
  run({"xdotool", "windowminimize", "--sync", windowId("dwp-hidden")});
  const xcb_window_t red = client("dwp-red");
  const Rect placed = hand.clientArea(red);
  run({"xdotool", "windowmove", "--sync", windowId("dwp-red"), std::to_string(-int(placed.size.width / 2)), "60"});
  ASSERT_TRUE(waitFor([&] { return hand.clientArea(red).minX() < -placed.size.width / 3; }, 10))
      << "red half past the left edge: " << hand.clientArea(red);
  ASSERT_NO_FATAL_FAILURE(startZentile({}));
  activate("dwp-red");
  activate("dwp-green");
  const Rect area = hand.clientArea(red);
  // The pointer, which the server draws into the screen, away from the grid.
  hand.moveTo(Point{1200, 760});
  ASSERT_NO_FATAL_FAILURE(openGrid(hand));

  // The preview: Zentile's window from the screen's edge to a margin past red's right edge, about
  // as high as red grown by the preview's margins.
  const auto previewOf = [&] {
    for (const Rect& r : hand.shownOf(std::uint32_t(zentile)))
      if (r.minX() == 0 && std::abs(r.maxX() - area.maxX() - 28) < 30 &&
          std::abs(r.size.height - area.size.height - 56) < 60)
        return r;
    return Rect();
  };
  Rect preview;
  ASSERT_TRUE(waitFor([&] { return (preview = previewOf()).size.width > 0; }, 10)) << fileText(output);
  EXPECT_GE(preview.minX(), 0) << "the preview " << preview << " on the screen";
  EXPECT_LE(preview.maxX(), hand.root().size.width) << "the preview " << preview << " on the screen";
  const Rect picture(std::max(0.0, preview.minX()) + 40, preview.minY() + 40, preview.size.width - 80,
                     preview.size.height - 80);
  const auto redPixel = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
  EXPECT_TRUE(waitFor([&] { return hand.shownShare(picture, redPixel) > 0.9; }, 5))
      << "red across its preview " << picture << ": " << hand.shownShare(picture, redPixel) << "\n"
      << fileText(output);

  // The grid: Zentile's window over the screen's middle, but the full-screen background.
  Rect grid;
  for (const Rect& r : hand.shownOf(std::uint32_t(zentile)))
    if (r.size.width < hand.root().size.width && r.minX() < 640 && r.maxX() > 640 && r.minY() < 400 && r.maxY() > 400)
      grid = r;
  ASSERT_GT(grid.size.width, 0) << "the grid";
  keepScreen();
  FramebufferFile screen(frames.filePath("Xvfb_screen0").toStdString());
  ASSERT_TRUE(screen.valid());
  // The red cell's picture in the grid (the preview's corner, beneath it, left out): its widest red
  // line, and the red column through that line's middle; and the magenta icon's pixels.
  const auto redAt = [&](int x, int y) {
    return !(x >= preview.minX() && x < preview.maxX() && y >= preview.minY() && y < preview.maxY()) &&
           isRed(screen.pixel(x, y));
  };
  const double whole = area.size.width / area.size.height;
  int widest = 0, tall = 0, magenta = 0;
  const auto measure = [&] {
    int widestFrom = 0, widestRow = 0;
    widest = tall = magenta = 0;
    for (int y = int(grid.minY()); y < int(grid.maxY()); ++y)
      for (int x = int(grid.minX()), run = 0; x < int(grid.maxX()); ++x) {
        magenta += pure(screen.pixel(x, y), 255, 0, 255);
        run = redAt(x, y) ? run + 1 : 0;
        if (run > widest) widest = run, widestFrom = x - run + 1, widestRow = y;
      }
    const int column = widestFrom + widest / 2;
    tall = widest > 0;
    for (int y = widestRow - 1; widest > 0 && redAt(column, y); --y) ++tall;
    for (int y = widestRow + 1; widest > 0 && redAt(column, y); ++y) ++tall;
  };
  // As the thumbnails come in (and, composited, the grid fades in).
  EXPECT_TRUE(waitFor(
      [&] {
        measure();
        return widest > 10 && std::abs(double(widest) / tall - whole) < 0.15 * whole && magenta > 100;
      },
      10))
      << "red's cell " << widest << " x " << tall << " as wide for its height as the window " << area
      << "; the minimised window's icon in its cell: " << magenta << " magenta pixels";
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileGridPreviewsOf, ::testing::Values("openbox", "openbox+xcompmgr", "fluxbox"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '+', '_');
                           return name;
                         });

}  // namespace
}  // namespace zentile_test
