// The real Zentile program's own panels on a private display, checked from outside with the test's
// own X connections, xdotool and xprop. With two RandR monitors whose primary stands 120 pixels
// below the top of a taller one, the window list, the grid of the desktop's windows (its background
// on each monitor, exactly the monitor's rectangle) and the snap preview at the primary's right
// edge all land on the primary where they belong; each of them is kept out of task bars and pagers
// as a utility or notification window, and with no compositing manager none of them shows black
// over a blue desktop (their pictures are kept for a look). Under IceWM, the message about keys the
// manager holds shows without taking the focus from the user's xterm nor taking part in IceWM's own
// Alt-Tab cycle, and Alt then Super then Tab opens the grid as Super then Alt then Tab does; while
// it stands, the window list opened with its hot key takes a click that picks a window. Alt-H
// in the list hides the selected xterm's application (its window becomes iconic), Alt-H again shows
// it, and a quick Alt-Tab passes over a minimised previous window. A client that gives its icon
// only in WM_HINTS shows that icon in the list.
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/settings_store/plist_json.h"
#include "platform/x11/x11_connection.h"
#include "settings/hot_key_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/x11_fixture.h"
#include "tests/platform/x11/zentile_window_list_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// The monitors of the offset scene on the 1280 x 800 root: a taller one on the left and the
// primary beside it, 120 pixels down.
const Rect kTallMonitor(0, 0, 480, 800);
const Rect kPrimaryMonitor(480, 120, 800, 680);

struct OwnPanelWindow {
  std::string id;
  Rect frame;  // root coordinates, the window itself (not the manager's frame)
};

class OwnPanelsView : public OutsideHand {
 public:
  explicit OwnPanelsView(const std::string& display) : OutsideHand(display), display_(display) {}

  // A RandR monitor on the display, standing for the server's own output when `withOutput`.
  bool setMonitor(const std::string& name, bool primary, const Rect& r, bool withOutput) {
    if (!randr_) randr_ = platform::x11::Connection::open(display_.c_str());
    if (!randr_) return false;
    xcb_randr_output_t output = XCB_NONE;
    if (withOutput) {
      Reply<xcb_randr_get_screen_resources_current_reply_t> res{
          xcb_randr_get_screen_resources_current_reply(c_, xcb_randr_get_screen_resources_current(c_, root_), nullptr)};
      if (!res || xcb_randr_get_screen_resources_current_outputs_length(res.get()) == 0) return false;
      output = xcb_randr_get_screen_resources_current_outputs(res.get())[0];
    }
    return setRandrMonitor(*randr_, name, primary, r, output) != XCB_ATOM_NONE;
  }

  // The names of a window's atoms in an atom-list property.
  std::vector<std::string> atomNames(xcb_window_t w, const char* property, std::uint32_t most = 64) {
    std::vector<std::string> out;
    Reply<xcb_get_property_reply_t> p{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, intern(property), XCB_ATOM_ATOM, 0, most), nullptr)};
    if (!p) return out;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    for (int i = 0; i < xcb_get_property_value_length(p.get()) / 4; ++i) {
      Reply<xcb_get_atom_name_reply_t> n{xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atoms[i]), nullptr)};
      if (n) out.emplace_back(xcb_get_atom_name_name(n.get()), xcb_get_atom_name_name_length(n.get()));
    }
    return out;
  }
  // How a window of ours is announced to task bars, pagers and the manager: "" when it is a panel
  // (skips the task bar and the pager, of the utility or notification type), else what is missing.
  // A skip state the manager does not support (fluxbox lists no _NET_WM_STATE_SKIP_PAGER) is not
  // asked for: such a manager rewrites the states as it takes the window, and no request brings
  // that one back.
  std::string panelFault(xcb_window_t w) {
    const std::vector<std::string> states = atomNames(w, "_NET_WM_STATE");
    const std::vector<std::string> types = atomNames(w, "_NET_WM_WINDOW_TYPE");
    const std::vector<std::string> supported = atomNames(root_, "_NET_SUPPORTED", 1024);
    const auto has = [](const std::vector<std::string>& list, const std::string& name) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    std::string fault;
    for (const char* s : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"})
      if (has(supported, s) && !has(states, s)) fault += std::string(" no ") + s;
    if (types.empty() ||
        (types.front() != "_NET_WM_WINDOW_TYPE_UTILITY" && types.front() != "_NET_WM_WINDOW_TYPE_NOTIFICATION"))
      fault += " type " + (types.empty() ? std::string("none") : types.front());
    return fault;
  }

  // The root's own background in one colour (no manager here paints it), so that what is
  // see-through in a panel of ours shows that colour on the screen rather than black.
  void paintRoot(std::uint32_t rgb) {
    xcb_change_window_attributes(c_, root_, XCB_CW_BACK_PIXEL, &rgb);
    xcb_clear_area(c_, 0, root_, 0, 0, 0, 0);
    xcb_flush(c_);
  }

  // The number of pixels of a root rectangle (clipped to the root) whose colour is `rgb` exactly.
  int pixelsOfColour(const Rect& r, std::uint32_t rgb) {
    const Rect clip = platform::rectIntersection(r, root());
    if (clip.size.width <= 0 || clip.size.height <= 0) return 0;
    const int w = int(clip.size.width), h = int(clip.size.height);
    Reply<xcb_get_image_reply_t> image{
        xcb_get_image_reply(c_,
                            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(clip.origin.x),
                                          std::int16_t(clip.origin.y), std::uint16_t(w), std::uint16_t(h), ~0u),
                            nullptr)};
    if (!image || xcb_get_image_data_length(image.get()) < 4 * w * h) return 0;
    const auto* px = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
    int n = 0;
    for (int i = 0; i < w * h; ++i) n += (px[i] & 0xffffff) == rgb;
    return n;
  }

  // A window of the test's own client, white, with a 32 x 32 icon of `rgb` given only in WM_HINTS
  // (no _NET_WM_ICON), as the old X clients give theirs.
  xcb_window_t makeHintsIconWindow(const std::string& title, const Rect& frame, std::uint32_t rgb) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t white[] = {screen_->white_pixel};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(frame.origin.x), std::int16_t(frame.origin.y),
                      std::uint16_t(frame.size.width), std::uint16_t(frame.size.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, white);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, std::uint32_t(title.size()),
                        title.data());
    const char cls[] = "hintsicon\0HintsIcon";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof cls, cls);
    const std::uint32_t pid = std::uint32_t(::getpid());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    const xcb_pixmap_t icon = xcb_generate_id(c_);
    xcb_create_pixmap(c_, screen_->root_depth, icon, root_, 32, 32);
    const xcb_gcontext_t gc = xcb_generate_id(c_);
    xcb_create_gc(c_, gc, icon, XCB_GC_FOREGROUND, &rgb);
    const xcb_rectangle_t all{0, 0, 32, 32};
    xcb_poly_fill_rectangle(c_, icon, gc, 1, &all);
    xcb_free_gc(c_, gc);
    // flags (input, icon pixmap), input, initial state, icon pixmap, icon window, x, y, mask, group
    const std::uint32_t hints[9] = {(1u << 0) | (1u << 2), 1, 1, icon, 0, 0, 0, 0, 0};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_map_window(c_, w);
    xcb_flush(c_);
    return w;
  }

 private:
  std::string display_;
  std::unique_ptr<platform::x11::Connection> randr_;
};

class ZentileOwnPanels : public X11Test {
 protected:
  explicit ZentileOwnPanels(const std::string& manager = "openbox") : display(manager) {}

  std::string run(const std::vector<std::string>& args) {
    std::string out = display.runToEnd(args, configDir.filePath("client.txt").toStdString());
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
  }
  void startZentile(const platform::PlistDictionary& settings, const std::string& logging = "zentile.app.info=true") {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output, logging);
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
  }
  std::string zentileOutput() const { return fileText(output); }
  bool logged(const std::string& text) const { return zentileOutput().find(text) != std::string::npos; }
  std::size_t count(const std::string& text) const {
    const std::string all = zentileOutput();
    std::size_t n = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }

  std::vector<std::string> search(const std::vector<std::string>& criteria) {
    return display.searchWindows(criteria, configDir.filePath("client.txt").toStdString());
  }
  std::string windowOf(const std::string& title) {
    const auto ids = search({"--name", "^" + title + "$"});
    return ids.empty() ? "" : ids.front();
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return !search({"--onlyvisible", "--name", "^" + title + "$"}).empty(); }, 20)) << title;
  }
  std::string activeTitle() { return run({"xdotool", "getactivewindow", "getwindowname"}); }
  void activate(const std::string& title) {
    run({"xdotool", "windowactivate", "--sync", windowOf(title)});
    ASSERT_TRUE(waitFor([&] { return activeTitle() == title; }, 10)) << title << " " << activeTitle();
  }
  // A picture of one of Zentile's windows as X holds it, kept under the test's temporary folder for
  // a look; and the share of it that the screen shows black.
  double keepPicture(const OwnPanelWindow& w, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + ".xwd";
    run({"xwd", "-id", w.id, "-silent", "-out", path});
    const double black = hand.shownBlackShare(w.frame);
    std::printf("picture of %s: %s (%.2f of it black on the screen)\n", name.c_str(), path.c_str(), black);
    return black;
  }
  bool iconic(const std::string& title) {
    const std::string id = windowOf(title);
    return !id.empty() && run({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }

  // Zentile's viewable top-level windows (not the manager's frames around them), by their place on
  // the root. The tray icon, docked in a manager's tray (fluxbox's, IceWM's), is the tray's, not a
  // window of its own; elsewhere it docks nowhere and stays unmapped.
  std::vector<OwnPanelWindow> zentileWindows() {
    std::vector<OwnPanelWindow> out;
    for (const std::string& id : search({"--onlyvisible", "--pid", std::to_string(zentile)})) {
      const std::string info = run({"xwininfo", "-id", id});
      const auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
      };
      const Rect frame(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                       field("Height:"));
      // The tray icon, one cell of the tray, is the only one this small.
      if (frame.size.width <= 32 && frame.size.height <= 32) continue;
      out.push_back({id, frame});
    }
    return out;
  }
  std::optional<OwnPanelWindow> zentileWindow(const std::function<bool(const Rect&)>& wanted) {
    for (const OwnPanelWindow& w : zentileWindows())
      if (wanted(w.frame)) return w;
    return std::nullopt;
  }
  std::string describeZentileWindows() {
    std::ostringstream out;
    for (const OwnPanelWindow& w : zentileWindows()) out << w.frame << " ";
    return out.str();
  }
  // Every shown window of Zentile's announced as a panel; the faults otherwise.
  // A busy manager may drop a panel's states as it takes the window; Zentile asks for them again
  // once the manager has it, so the checks wait for them.
  std::string panelFaults() {
    std::string faults;
    for (const OwnPanelWindow& w : zentileWindows()) {
      const xcb_window_t id = xcb_window_t(std::stoul(w.id));
      const std::string fault = hand.panelFault(id);
      if (!fault.empty()) {
        std::ostringstream line;
        line << "window " << w.id << " at " << w.frame << ":" << fault << "\n";
        faults += line.str();
      }
    }
    return faults;
  }

  PrivateDisplay display;
  OwnPanelsView hand{display.display()};
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
};

bool ownPanelsNear(double a, double b, double slack) { return std::abs(a - b) <= slack; }

// The same scene under openbox and under fluxbox (its toolbar and its own placement of new windows).
class ZentileOwnPanelsUnder : public ZentileOwnPanels, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileOwnPanelsUnder() : ZentileOwnPanels(GetParam()) {}
};

TEST_P(ZentileOwnPanelsUnder, PanelsLandOnAPrimaryBelowTheTopOfATallerMonitorAndStayOutOfTaskBars) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(hand.connected());
  ASSERT_TRUE(hand.setMonitor("ZENTILE-TALL", false, kTallMonitor, false));
  ASSERT_TRUE(hand.setMonitor("ZENTILE-PRIMARY", true, kPrimaryMonitor, true));
  ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
  // No compositing manager runs: each panel's look is checked on the screen against a blue root,
  // black where a translucent part would be drawn as nothing.
  hand.paintRoot(0x3366aa);
  startXterm("op-one", "40x10+560+200");
  startXterm("op-two", "40x10+900+400");
  startZentile({}, "zentile.app.info=true;zentile.features.desktop_windows.info=true");
  activate("op-one");
  activate("op-two");
  pump(0.3);

  {
    SCOPED_TRACE("the window list, centred on the primary");
    run({"xdotool", "keydown", "alt"});
    run({"xdotool", "key", "Tab"});
    std::optional<OwnPanelWindow> list;
    EXPECT_TRUE(waitFor(
        [&] { return (list = zentileWindow([](const Rect& r) { return r.size.width >= 400; })).has_value(); }, 10))
        << describeZentileWindows() << zentileOutput();
    // Centred across the primary, and all on it: placed from the root's top it would stand 120 higher.
    if (list) {
      EXPECT_TRUE(ownPanelsNear(list->frame.midX(), kPrimaryMonitor.midX(), 2) &&
                  platform::rectContainsRect(kPrimaryMonitor, list->frame))
          << list->frame << " on " << kPrimaryMonitor;
      pump(0.3);
      EXPECT_LT(keepPicture(*list, std::string(GetParam()) + "-panels-list"), 0.2);
    }
    EXPECT_TRUE(waitFor([&] { return panelFaults().empty(); }, 10)) << panelFaults();
    run({"xdotool", "key", "Escape"});
    run({"xdotool", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return zentileWindows().empty(); }, 10)) << describeZentileWindows();
  }
  {
    SCOPED_TRACE("the grid, its background covering each monitor exactly");
    const auto backgroundOn = [&](const Rect& monitor) {
      return zentileWindow([&](const Rect& r) { return r == monitor; }).has_value();
    };
    run({"xdotool", "keydown", "alt", "keydown", "super"});
    run({"xdotool", "key", "Tab"});
    EXPECT_TRUE(waitFor([&] { return backgroundOn(kPrimaryMonitor) && backgroundOn(kTallMonitor); }, 10))
        << describeZentileWindows() << zentileOutput();
    // The grid is the largest of the others (the selection's large preview is smaller).
    std::optional<OwnPanelWindow> grid;
    for (const OwnPanelWindow& w : zentileWindows()) {
      const Rect& r = w.frame;
      if (r.size.width > 150 && r.size.height > 100 && !(r == kPrimaryMonitor) && !(r == kTallMonitor) &&
          (!grid || r.size.width * r.size.height > grid->frame.size.width * grid->frame.size.height))
        grid = w;
    }
    ASSERT_TRUE(grid) << describeZentileWindows();
    EXPECT_TRUE(platform::rectContainsRect(kPrimaryMonitor, grid->frame)) << grid->frame;
    // Its other windows too (the selection's large preview, the other monitor's badge): each wholly on
    // one monitor, none lifted off the primary's top.
    for (const OwnPanelWindow& w : zentileWindows()) {
      EXPECT_TRUE(platform::rectContainsRect(kPrimaryMonitor, w.frame) ||
                  platform::rectContainsRect(kTallMonitor, w.frame))
          << w.frame;
    }
    pump(0.3);
    EXPECT_LT(keepPicture(*grid, std::string(GetParam()) + "-panels-grid"), 0.2);
    // The dimmed background of the other monitor shows the desktop dimmed, not a black sheet.
    if (const std::optional<OwnPanelWindow> tall = zentileWindow([](const Rect& r) { return r == kTallMonitor; })) {
      EXPECT_LT(keepPicture(*tall, std::string(GetParam()) + "-panels-grid-background"), 0.2);
    }
    EXPECT_TRUE(waitFor([&] { return panelFaults().empty(); }, 10)) << panelFaults();
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return zentileWindows().empty(); }, 10)) << describeZentileWindows();
  }
  {
    SCOPED_TRACE("the snap preview at the primary's right edge: the right half of its work area");
    const xcb_window_t two = xcb_window_t(std::stoul(windowOf("op-two")));
    const Rect frame = hand.frameOf(two);
    const Point title{frame.minX() + 60, (frame.minY() + hand.clientOrigin(two).y) / 2};
    const Point edge{kPrimaryMonitor.maxX() - 1, kPrimaryMonitor.midY()};
    hand.moveTo(title);
    pump(0.1);
    hand.button(true);
    for (int i = 1; i <= 16; ++i) {
      hand.moveTo(Point{title.x + (edge.x - title.x) * i / 16, title.y + (edge.y - title.y) * i / 16});
      pump(0.03);
    }
    // The primary less a panel the manager keeps clear on it (fluxbox's toolbar).
    Rect area = platform::rectIntersection(kPrimaryMonitor, hand.workArea());
    if (area.size.width <= 0 || area.size.height <= 0) area = kPrimaryMonitor;
    const Rect half(area.midX(), area.minY(), area.size.width / 2, area.size.height);
    std::optional<OwnPanelWindow> preview;
    EXPECT_TRUE(waitFor(
        [&] {
          return (preview = zentileWindow([&](const Rect& r) {
                    return ownPanelsNear(r.minX(), half.minX(), 12) && ownPanelsNear(r.minY(), half.minY(), 12) &&
                           ownPanelsNear(r.maxX(), half.maxX(), 12) && ownPanelsNear(r.maxY(), half.maxY(), 12);
                  }))
              .has_value();
        },
        10))
        << "a preview over " << half << ": " << describeZentileWindows();
    // An outline over the blue desktop and the dragged xterm, not an opaque black box.
    if (preview) {
      EXPECT_LT(keepPicture(*preview, std::string(GetParam()) + "-panels-snap-preview"), 0.2);
    }
    EXPECT_TRUE(waitFor([&] { return panelFaults().empty(); }, 10)) << panelFaults();
    hand.button(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileOwnPanelsUnder, ::testing::Values("openbox", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });

// Three xterms used in the order one, two, three; the list opened with Alt held.
class ZentileOwnPanelsList : public ZentileOwnPanels {
 protected:
  void startScene() {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
    startXterm("ls-one", "40x10+60+60");
    startXterm("ls-two", "40x10+400+60");
    startXterm("ls-three", "40x10+740+60");
    startZentile({}, "zentile.app.info=true;zentile.features.window_list.debug=true");
    for (const char* t : {"ls-one", "ls-two", "ls-three"}) activate(t);
    // The list's tracking hears the activations before the test goes on.
    pump(0.3);
  }
  std::optional<OwnPanelWindow> shownList() {
    return zentileWindow([](const Rect& r) { return r.size.width >= 400; });
  }
  void openHeld() {
    run({"xdotool", "keydown", "alt"});
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return shownList().has_value(); }, 10)) << zentileOutput();
  }
};

TEST_F(ZentileOwnPanelsList, AltHHidesTheSelectedApplicationByMinimisingItsWindows) {
  startScene();
  openHeld();  // the previously used xterm, two, is selected
  run({"xdotool", "key", "h"});
  EXPECT_TRUE(waitFor([&] { return iconic("ls-two"); }, 10)) << zentileOutput();
  // Alt-H again on the hidden application's row shows it: its window comes back; a third hides it.
  run({"xdotool", "key", "h"});
  EXPECT_TRUE(waitFor([&] { return !iconic("ls-two"); }, 10)) << zentileOutput();
  run({"xdotool", "key", "h"});
  EXPECT_TRUE(waitFor([&] { return iconic("ls-two"); }, 10)) << zentileOutput();
  run({"xdotool", "key", "Escape"});
  run({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownList(); }, 10));
  EXPECT_TRUE(iconic("ls-two"));
  EXPECT_FALSE(iconic("ls-one"));
  EXPECT_FALSE(iconic("ls-three"));
  EXPECT_FALSE(logged("was refused")) << zentileOutput();
}

TEST_F(ZentileOwnPanelsList, QuickAltTabPassesOverAMinimisedPreviousWindow) {
  startScene();
  // Two, the one used before three, is minimised: minimised windows stand last in the list.
  run({"xdotool", "windowminimize", "--sync", windowOf("ls-two")});
  ASSERT_TRUE(waitFor([&] { return iconic("ls-two"); }, 10));
  activate("ls-three");
  pump(0.3);
  run({"xdotool", "key", "alt+Tab"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "ls-one"; }, 10)) << activeTitle() << "\n" << zentileOutput();
  EXPECT_TRUE(iconic("ls-two")) << "the minimised window stays minimised";
}

TEST_F(ZentileOwnPanelsList, AClientsIconGivenOnlyInItsHintsShowsInItsRow) {
  constexpr std::uint32_t kMagenta = 0xff00ff;
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
  startXterm("ls-one", "40x10+60+60");
  hand.makeHintsIconWindow("hinted", Rect(500, 300, 300, 200), kMagenta);
  ASSERT_TRUE(waitFor([&] { return !search({"--onlyvisible", "--name", "^hinted$"}).empty(); }, 20));
  startZentile({}, "zentile.app.info=true;zentile.features.window_list.debug=true");
  activate("hinted");
  activate("ls-one");
  pump(0.3);
  openHeld();
  std::optional<OwnPanelWindow> list = shownList();
  ASSERT_TRUE(list);
  // The icon, drawn in the row (and in the application filter): pure magenta, which no letter and no
  // white window's picture holds.
  EXPECT_TRUE(waitFor([&] { return hand.pixelsOfColour(list->frame, kMagenta) >= 40; }, 10))
      << hand.pixelsOfColour(list->frame, kMagenta) << " magenta pixels in " << list->frame;
  run({"xdotool", "key", "Escape"});
  run({"xdotool", "keyup", "alt"});
}

// Under IceWM, with its task bar, the keys it holds at the start (its own Alt-Tab).
class ZentileOwnPanelsIceWM : public ZentileOwnPanels {
 protected:
  ZentileOwnPanelsIceWM() : ZentileOwnPanels("icewm") {}
};

TEST_F(ZentileOwnPanelsIceWM, TheHeldKeyMessageLeavesTheFocusAndAltThenSuperThenTabOpensTheGrid) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
  startXterm("ic-one", "40x10+60+100");
  startXterm("ic-two", "40x10+400+100");
  activate("ic-one");
  startZentile({}, "zentile.app.info=true;zentile.features.desktop_windows.info=true");
  ASSERT_TRUE(waitFor([&] { return logged("held by another program at start-up"); }, 10)) << zentileOutput();

  std::optional<OwnPanelWindow> message;
  ASSERT_TRUE(waitFor(
      [&] {
        message = zentileWindow([](const Rect& r) { return r.size.width >= 150 && r.size.height >= 60; });
        return message && hand.isFramed(xcb_window_t(std::stoul(message->id)));
      },
      15))
      << "the message shows, framed by the manager: " << describeZentileWindows();
  EXPECT_EQ(activeTitle(), "ic-one") << "the message takes no focus";
  EXPECT_EQ(hand.panelFault(xcb_window_t(std::stoul(message->id))), "");

  // IceWM's own Alt-Tab (it holds the key) goes round the xterms, never to the message: one, two
  // and three Tabs with Alt held reach every window of its cycle.
  std::set<std::string> reached;
  for (int tabs = 1; tabs <= 3; ++tabs) {
    SCOPED_TRACE(std::to_string(tabs) + " Tabs");
    activate("ic-one");
    run({"xdotool", "keydown", "alt"});
    for (int i = 0; i < tabs; ++i) run({"xdotool", "key", "Tab"});
    run({"xdotool", "keyup", "alt"});
    pump(0.5);
    EXPECT_NE(run({"xdotool", "getactivewindow"}), message->id) << "the manager's Alt-Tab reached the message";
    reached.insert(activeTitle());
  }
  EXPECT_TRUE(reached.count("ic-two")) << "the manager's Alt-Tab switches between the xterms";
  activate("ic-one");

  // The grid's keys in either order of the modifiers.
  for (const bool altFirst : {true, false}) {
    SCOPED_TRACE(altFirst ? "Alt, then Super, then Tab" : "Super, then Alt, then Tab");
    const std::size_t before = count("opened (type");
    run({"xdotool", "keydown", altFirst ? "alt" : "super"});
    run({"xdotool", "keydown", altFirst ? "super" : "alt"});
    run({"xdotool", "key", "Tab"});
    EXPECT_TRUE(waitFor([&] { return count("opened (type") > before; }, 10)) << zentileOutput();
    // The message shown again while the grid comes up has its states marked a moment after the
    // manager maps it: they are looked at once that moment is over.
    EXPECT_TRUE(waitFor([&] { return panelFaults().empty(); }, 10)) << panelFaults();
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    // The grid's background panel is gone (the message, much smaller, stays).
    EXPECT_TRUE(waitFor([&] { return !zentileWindow([](const Rect& r) { return r.size.height >= 600; }); }, 10))
        << describeZentileWindows();
  }
}

// The message nobody asked for holds none of Zentile's own panels from its input: with it standing,
// the window list opened with its hot key (Super+Tab here, IceWM holding Alt+Tab) takes a click on
// a row, which switches to that row's xterm, and the message stays.
TEST_F(ZentileOwnPanelsIceWM, WithTheHeldKeyMessageStandingAClickInTheWindowListPicksAWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
  startXterm("ic-one", "40x10+60+100");
  startXterm("ic-two", "40x10+400+100");
  startXterm("ic-three", "40x10+740+100");
  const PlistValue superTab(
      settings::HotKeyRecord::withKey(platform::kVK_Tab, platform::kModifierCommand, " ", " ").toPlist());
  startZentile({{"ping", superTab}, {"FlagWindowListKeep", PlistValue::boolean(true)}},
               "zentile.app.info=true;zentile.features.window_list.debug=true");
  const auto runHere = [this](const std::vector<std::string>& a) { return run(a); };
  std::string message;
  ASSERT_TRUE(waitFor([&] { return !(message = zentileNoticeWindow(zentile, runHere)).empty(); }, 15))
      << "the message shows: " << zentileOutput();
  for (const char* t : {"ic-one", "ic-two", "ic-three"}) activate(t);
  pump(0.3);
  const auto shown = [&](const std::function<bool(const OwnPanelWindow&)>& wanted) {
    const std::vector<OwnPanelWindow> windows = zentileWindows();
    return std::any_of(windows.begin(), windows.end(), wanted);
  };
  const auto listShown = [&] {
    return shown([&](const OwnPanelWindow& w) { return w.id != message && w.frame.size.width >= 400; });
  };

  // The pointer waits in a corner so that the opening selects nothing by itself.
  run({"xdotool", "mousemove", "1", "1"});
  const std::size_t before = zentileOutput().size();
  run({"xdotool", "key", "super+Tab"});
  PointerTargets targets;
  ASSERT_TRUE(waitFor(
      [&] {
        targets = lastPointerTargets(zentileOutput().substr(before));
        return targets.rows.count("ic-one") && listShown();
      },
      10))
      << zentileOutput();
  // The opening selected ic-two, the one used before ic-three: the click picks another row.
  const auto [x, y] = targets.rows["ic-one"];
  run({"xdotool", "mousemove", std::to_string(x - 3), std::to_string(y)});
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
  EXPECT_TRUE(waitFor([&] { return activeTitle() == "ic-one"; }, 10)) << activeTitle() << "\n" << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !listShown(); }, 10)) << "the list closes: " << describeZentileWindows();
  std::vector<xcb_window_t> xterms;
  for (const char* t : {"ic-one", "ic-two", "ic-three"}) xterms.push_back(xcb_window_t(std::stoul(windowOf(t))));
  const std::vector<xcb_window_t> stacked = hand.stackedBottomToTop(xterms);
  EXPECT_TRUE(!stacked.empty() && stacked.back() == xterms.front()) << "ic-one stands above the other xterms";
  EXPECT_TRUE(shown([&](const OwnPanelWindow& w) { return w.id == message; })) << "the message stays";
}

// The grid on two monitors (the primary at y = 120), opened with Super then Alt or Alt then Super
// held: a Tab pressed as soon as it has opened moves the selection, and Return picks the window it
// moved to. Until the overlay held the keyboard from its opening on, a Tab before the manager had
// focused the grid went to the xterm behind it, and Return picked the window selected at opening.
class ZentileOwnPanelsGridKeys : public ZentileOwnPanels, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileOwnPanelsGridKeys() : ZentileOwnPanels(GetParam()) {}
};

TEST_P(ZentileOwnPanelsGridKeys, TabThenReturnPicksTheWindowTabMovedTo) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(hand.connected());
  ASSERT_TRUE(hand.setMonitor("ZENTILE-TALL", false, kTallMonitor, false));
  ASSERT_TRUE(hand.setMonitor("ZENTILE-PRIMARY", true, kPrimaryMonitor, true));
  ASSERT_TRUE(waitFor([&] { return hand.managing(); }, 15));
  startXterm("tt-one", "40x10+560+200");
  startXterm("tt-two", "40x10+900+200");
  startXterm("tt-three", "40x10+560+500");
  startZentile({},
               "zentile.app.info=true;zentile.features.desktop_windows.info=true;"
               "zentile.features.desktop_windows.debug=true");
  for (int round = 0; round < 6; ++round) {
    const bool superFirst = round % 2 == 0;
    SCOPED_TRACE("round " + std::to_string(round) + (superFirst ? ", Super first" : ", Alt first"));
    // Used in turn: the grid opens on tt-two (after the focused tt-three), Tab moves on to tt-one.
    activate("tt-one");
    activate("tt-two");
    activate("tt-three");
    pump(0.3);
    const std::size_t before = count("opened (type"), keys = count("acts as");
    run({"xdotool", "keydown", superFirst ? "super" : "alt"});
    run({"xdotool", "keydown", superFirst ? "alt" : "super"});
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return count("opened (type") > before; }, 10)) << zentileOutput();
    run({"xdotool", "key", "Tab"});
    EXPECT_TRUE(waitFor([&] { return count("acts as") > keys; }, 10)) << "the Tab reached the grid" << zentileOutput();
    run({"xdotool", "key", "Return"});
    run({"xdotool", "keyup", "super", "keyup", "alt"});
    EXPECT_TRUE(waitFor([&] { return activeTitle() == "tt-one"; }, 10)) << activeTitle() << zentileOutput();
    EXPECT_TRUE(waitFor([&] { return !zentileWindow([](const Rect& r) { return r.size.height >= 600; }); }, 10))
        << describeZentileWindows();
    // The switch is over once tt-one has stayed active a moment: the next round's activations
    // would else race with it.
    auto since = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitFor(
        [&] {
          if (activeTitle() != "tt-one") since = std::chrono::steady_clock::now();
          return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(500);
        },
        10));
  }
}
INSTANTIATE_TEST_SUITE_P(Managers, ZentileOwnPanelsGridKeys, ::testing::Values("openbox", "icewm", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace zentile_test
