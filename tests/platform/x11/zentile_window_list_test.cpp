// The real Zentile program's window list on a private display under openbox without key bindings,
// with three xterms, driven with XTest and checked with connections of the test's own: Alt-Tab
// released at once switches to the previously used xterm without the panel ever mapping; held, the
// panel maps centred on the screen and the release switches to the selection; with Keep on the list
// stays after the release, and a click outside closes it without a switch. The open list's keys:
// the hot key again steps the selection, Escape closes without a switch, Alt+M minimises the
// selected xterm, a typed ";mt 2" moves it to the second desktop, Alt+W closes it. The pointer:
// resting on a row selects it, a click on a row switches to its xterm, the wheel over the list
// steps the selection, a right-button drag downward closes the list without a switch, and the
// expand button shows the large preview over the selected xterm's frame until a second press; with
// it expanded, Return switches and the preview stays over the xterm until the manager has it in
// front. The previous-window
// keys: Alt+Space goes back and forth between the two latest xterms and alternates while held;
// Shift+Alt+Space maps the thumbnail panel centred at the bottom, Tab steps, the release switches.
// The favourite: set from the status menu (opened from the icon in the test's own tray), its hot
// key brings it to the front from another xterm. The control row: an xterm's stays empty ("1", "2",
// "3" disabled), and the item menu's entry shrinks the open panel by 30 points and grows it back.
// Beside a media player of the test's own, the player's row shows its controls and the xterm's
// none; play-pause and a drag of the slider reach the player, and its track change shows. The
// openings: from the status menu the pointer lands on the list's second row; with a kept list open
// the move-pointer key switches to the selected xterm and puts the pointer on it; an xterm quit from the
// list with Alt+Q loses its row at once; the previous-window switcher stepped past its end opens
// the list on the window it showed; holding the order-down button in the fixed order repeats the
// move to the end without wrapping round, and holding the move-right-space button walks the
// selected xterm to the last desktop and no further.
#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileWindowList : public X11Test {
 protected:
  void startZentile(const platform::PlistDictionary& settings) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.features.window_list.debug=true" + moreLogging);
    children_.push_back(zentile);
  }
  // Zentile's resident shared memory in kB (its X backing stores live there), -1 when unread.
  long zentileSharedKb() const {
    QFile status(QString("/proc/%1/status").arg(zentile));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("RssShmem:")) return std::strtol(line.constData() + 9, nullptr, 10);
    return -1;
  }
  // Further logging rules for Zentile (";zentile.app.debug=true"), set before it starts.
  std::string moreLogging;
  std::string zentileOutput() const { return fileText(output); }
  bool logged(const std::string& text) const { return zentileOutput().find(text) != std::string::npos; }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  // Whether another client can grab Alt-Tab now (it is free), releasing it again.
  bool altTabIsFree() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto& map = x().keyboard.modifierMap();
    const xcb_keycode_t tab = x().keyboard.keycodeForVirtualKey(platform::kVK_Tab);
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_grab_key_checked(c, 1, root, map.alt, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool free = err == nullptr;
    std::free(err);
    if (free) xcb_request_check(c, xcb_ungrab_key_checked(c, tab, root, map.alt));
    xcb_disconnect(c);
    return free;
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  std::vector<std::string> search(const std::vector<std::string>& criteria) {
    return display.searchWindows(criteria, configDir.filePath("client.txt").toStdString());
  }
  // Zentile's viewable windows (decimal ids).
  std::vector<std::string> zentileIds() { return search({"--onlyvisible", "--class", "Zentile"}); }
  bool mapped(const std::string& title) { return !search({"--onlyvisible", "--name", "^" + title + "$"}).empty(); }

  std::string activeTitle() { return runOnDisplay({"xdotool", "getactivewindow", "getwindowname"}); }
  bool active(const std::string& title) { return activeTitle() == title + "\n"; }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, title);
  }
  // The three xterms, used in the order one, two, three: three is active, two the one before.
  void startScene(const platform::PlistDictionary& settings) {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    startXterm("wl-one", "40x10+60+60");
    startXterm("wl-two", "40x10+400+60");
    startXterm("wl-three", "40x10+740+60");
    for (const char* t : {"wl-one", "wl-two", "wl-three"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
    ASSERT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
    startZentile(settings);
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
    for (const char* t : {"wl-one", "wl-two", "wl-three"}) {
      activate(t);
      ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t << " " << activeTitle();
    }
    // The list's tracking hears the activations before the test goes on.
    pump(0.3);
  }
  // The list panel's frame when it shows (the manager's frame around a window at least 600 wide).
  std::optional<Rect> shownPanel() {
    OutsideView view(display.display());
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (r.size.width >= 600) return r;
    }
    return std::nullopt;
  }

  std::string windowId(const std::string& title) {
    const auto ids = search({"--name", "^" + title + "$"});
    return ids.empty() ? "" : ids.front();
  }
  bool iconic(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && runOnDisplay({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }
  // The window's _NET_WM_DESKTOP, -1 when it has none (or is gone).
  int desktopOf(const std::string& title) {
    const std::string id = windowId(title);
    if (id.empty()) return -1;
    const std::string out = runOnDisplay({"xprop", "-id", id, "_NET_WM_DESKTOP"});
    const auto at = out.find("= ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 2);
  }
  bool exists(const std::string& title) { return !windowId(title).empty(); }
  // Holds Alt, presses Tab and waits for the panel.
  void openHeld() {
    runOnDisplay({"xdotool", "keydown", "alt"});
    runOnDisplay({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = -1;
};

// Counts the windows at least 600 points wide that map on the root (the panel's frame) while it
// lives: the quick switch must map none.
class LargeMapWatch {
 public:
  explicit LargeMapWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  ~LargeMapWatch() { xcb_disconnect(c_); }
  int largeMaps() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, m->window), nullptr)};
        if (g && g->width >= 600) ++count_;
      }
      std::free(e);
    }
    return count_;
  }

 private:
  xcb_connection_t* c_;
  int count_ = 0;
};

// Quick looks at the root's mapped Zentile windows and the manager's stacking, many a second, to
// follow the preview's hand-over as it happens.
class HandOverWatch {
 public:
  struct Look {
    bool list = false;                   // a Zentile window at least 600 wide (the list panel)
    bool preview = false;                // a Zentile window lying over the given frame as the preview does
    xcb_window_t top = XCB_WINDOW_NONE;  // the manager's front client
  };
  explicit HandOverWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    wmClass_ = atom("WM_CLASS");
    stacking_ = atom("_NET_CLIENT_LIST_STACKING");
  }
  ~HandOverWatch() { xcb_disconnect(c_); }
  Look look(const Rect& frame, const Rect& client) {
    Look out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const auto over = [&](const Rect& r, const Rect& w) {
      return near(r.origin.x, w.origin.x - 28) && near(r.origin.y, w.origin.y - 20) &&
             near(r.size.width, w.size.width + 56) && near(r.size.height, w.size.height + 56);
    };
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, kids[i]), nullptr)};
      if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_property_reply_t> cls{
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, kids[i], wmClass_, XCB_ATOM_STRING, 0, 64), nullptr)};
      if (!cls) continue;
      const std::string name(static_cast<const char*>(xcb_get_property_value(cls.get())),
                             xcb_get_property_value_length(cls.get()));
      if (name.find("Zentile") == std::string::npos) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, kids[i]), nullptr)};
      if (!g) continue;
      const Rect r(g->x, g->y, g->width, g->height);
      if (g->width >= 600) out.list = true;
      if (over(r, frame) || over(r, client)) out.preview = true;
    }
    Reply<xcb_get_property_reply_t> st{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, stacking_, XCB_ATOM_WINDOW, 0, 1024), nullptr)};
    if (st && xcb_get_property_value_length(st.get()) >= 4) {
      const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(st.get()));
      out.top = ids[xcb_get_property_value_length(st.get()) / 4 - 1];
    }
    return out;
  }

 private:
  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr)};
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t wmClass_ = XCB_ATOM_NONE, stacking_ = XCB_ATOM_NONE;
};

TEST_F(ZentileWindowList, AltTabSwitchesAtOnceOrShowsTheListWhileHeld) {
  startScene({{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.3)}});
  ASSERT_FALSE(altTabIsFree()) << "Zentile holds Alt-Tab now";

  // Released at once: the previously used xterm comes forward, the panel never maps.
  LargeMapWatch watch(display.display());
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return logged("the set-aside hot keys are registered again"); }, 10));
  EXPECT_EQ(watch.largeMaps(), 0) << "the panel never mapped";
  EXPECT_FALSE(shownPanel());

  // Held past the delay: the panel maps centred on the screen; the release switches to the
  // selection, the window after the active one (wl-three, used before wl-two).
  runOnDisplay({"xdotool", "keydown", "alt"});
  runOnDisplay({"xdotool", "key", "Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  OutsideView view(display.display());
  const Rect screen = view.root();
  EXPECT_NEAR(panel->origin.x + panel->size.width / 2, screen.size.width / 2, 2);
  EXPECT_NEAR(panel->origin.y + panel->size.height / 2, screen.size.height / 2, 30) << "centred below the top bar";
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowList, WithoutTheDelayAQuickAltTabShowsTheListUntilAltIsUpAndSwitches) {
  startScene({});  // "Show the list after a delay" off, as it ships
  // Alt up a moment after Tab, once the windows are gathered: the list maps, and the release
  // switches to the previously used xterm and closes it.
  LargeMapWatch watch(display.display());
  runOnDisplay({"xdotool", "keydown", "alt", "key", "Tab", "sleep", "0.3", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  EXPECT_GE(watch.largeMaps(), 1) << "the panel showed while Alt was held";

  // Released at once: the switch back comes all the same, and no list stays.
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return logged("the set-aside hot keys are registered again"); }, 10));
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowList, WithKeepOnTheListStaysAndAClickOutsideClosesItWithoutASwitch) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  pump(0.3);
  EXPECT_TRUE(shownPanel()) << "the release leaves a kept list open";

  // A click on the desktop beside the panel: the list closes, the focus goes back to wl-three.
  OutsideView view(display.display());
  runOnDisplay(
      {"xdotool", "mousemove", "5", std::to_string(static_cast<int>(view.root().size.height) - 5), "click", "1"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
}

// The closed list's panel gives its backing store's pixels back a while later, and opened again it
// draws the same list whole (each pixel of its place read from the root, before and after).
TEST_F(ZentileWindowList, AClosedListGivesBackItsPixelsAndDrawsTheSameListWholeWhenOpenedAgain) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}});
  OutsideView view(display.display());
  const Rect corner(0, view.root().size.height - 10, 10, 10);
  runOnDisplay({"xdotool", "mousemove", "5", std::to_string(static_cast<int>(corner.minY()) + 5)});
  std::optional<Rect> panel;
  const auto pixelsOfPanel = [&] {
    std::vector<std::uint32_t> pixels;
    if (panel)
      view.shownShare(*panel, [&](int red, int green, int blue) {
        pixels.push_back(std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue));
        return true;
      });
    return pixels;
  };
  // The same picture of the list, but for the search field's blinking caret: every pixel that
  // differs lies in one column no taller than a line of text.
  const auto sameButTheCaret = [&](const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.empty() || a.size() != b.size() || !panel) return false;
    const auto width = static_cast<std::size_t>(panel->size.width);
    std::optional<std::size_t> column;
    std::size_t top = 0, bottom = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      if (!column) {
        column = i % width;
        top = i / width;
      }
      if (i % width != *column) return false;
      bottom = i / width;
    }
    return bottom - top < 24;
  };
  // Drawn once the detail picture is in: the same pixels a moment apart.
  const auto settledPixels = [&](std::vector<std::uint32_t>& pixels) {
    return waitFor(
        [&] {
          std::vector<std::uint32_t> before = pixelsOfPanel();
          pump(0.3);
          pixels = pixelsOfPanel();
          return sameButTheCaret(pixels, before);
        },
        10);
  };
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  std::vector<std::uint32_t> first;
  ASSERT_TRUE(settledPixels(first));

  runOnDisplay({"xdotool", "click", "1"});  // beside the panel: closed without a switch
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  const long closed = zentileSharedKb();
  // The panel is 865 x 424: some 1.4 MB of pixels, far above what else moves the shared memory.
  EXPECT_TRUE(waitFor([&] { return zentileSharedKb() < closed - 1000; }, 20)) << closed << " " << zentileSharedKb();

  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel() == panel; }, 10)) << zentileOutput();
  std::vector<std::uint32_t> again;
  EXPECT_TRUE(waitFor([&] { return sameButTheCaret(again = pixelsOfPanel(), first); }, 10))
      << "drawn whole as before: " << std::count(again.begin(), again.end(), 0u) << " black of " << again.size();
  runOnDisplay({"xdotool", "key", "Escape"});
}

// Over the open list the menu-bar pop-up is drawn in the list's look: dark for the dark list, where
// the system's look is light.
TEST_F(ZentileWindowList, ThePopUpOverTheListIsDrawnInTheListsDarkLook) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}, {"TagWindowListAppearance", PlistValue::integer(3)}});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  OutsideView view(display.display());
  xcb_window_t list = XCB_WINDOW_NONE;
  {
    for (const std::string& id : zentileIds())
      if (view.frameOf(static_cast<xcb_window_t>(std::stoul(id))).size.width >= 600)
        list = static_cast<xcb_window_t>(std::stoul(id));
  }
  ASSERT_NE(list, XCB_WINDOW_NONE);
  runOnDisplay({"xdotool", "key", "shift+super+1"});
  Rect menu;
  ASSERT_TRUE(waitFor([&] { return (menu = view.shownPopUp(list)).size.width > 0; }, 10)) << zentileOutput();
  // Mostly dark once drawn (a light menu has only its text dark).
  const auto dark = [](int red, int green, int blue) { return red + green + blue < 3 * 90; };
  double share = 0;
  EXPECT_TRUE(waitFor([&] { return (share = view.shownShare(menu, dark)) > 0.6; }, 5)) << share << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
}

TEST_F(ZentileWindowList, TheOpenListsKeysStepCancelMinimiseMoveAndClose) {
  startScene({{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.2)}});
  // Used three, two, one: the list opens on wl-two; Tab again steps to wl-one, the release switches.
  openHeld();
  runOnDisplay({"xdotool", "key", "Tab"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Escape closes without a switch, even with Alt still held.
  openHeld();
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle();
  pump(0.3);
  EXPECT_TRUE(active("wl-one")) << "no switch after the release either: " << activeTitle();

  // Used one, three, two: the list opens on wl-three; Alt+M minimises it.
  openHeld();
  runOnDisplay({"xdotool", "key", "m"});
  EXPECT_TRUE(waitFor([&] { return iconic("wl-three"); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  EXPECT_TRUE(iconic("wl-three")) << "the list closed without switching to it";

  // Back to wl-three; the list opens on wl-one. Alt+F keeps the list open with the search field
  // focused, and ";mt 2" with Return moves wl-one to the second desktop.
  activate("wl-three");
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  pump(0.3);
  openHeld();
  runOnDisplay({"xdotool", "key", "f"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  pump(0.3);
  ASSERT_TRUE(shownPanel()) << "kept open after the release";
  runOnDisplay({"xdotool", "type", "--delay", "50", ";mt 2"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return desktopOf("wl-one") == 1; }, 10)) << desktopOf("wl-one") << zentileOutput();
  EXPECT_EQ(desktopOf("wl-two"), 0);
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Alt+W closes the selected xterm.
  openHeld();
  runOnDisplay({"xdotool", "key", "w"});
  EXPECT_TRUE(waitFor([&] { return !exists("wl-one") || !exists("wl-two"); }, 10)) << zentileOutput();
  EXPECT_TRUE(exists("wl-three"));
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
}

// Where the last opening put each row and the expand button, from Zentile's debug lines.
struct PointerTargets {
  std::map<std::string, std::pair<int, int>> rows;  // by title
  std::optional<std::pair<int, int>> expand;
};

PointerTargets lastPointerTargets(const std::string& log) {
  PointerTargets out;
  const std::size_t from = log.rfind("expand button at ");
  if (from == std::string::npos) return out;
  int x = 0, y = 0;
  if (std::sscanf(log.c_str() + from, "expand button at %d %d", &x, &y) == 2) out.expand = std::make_pair(x, y);
  // The rows of that opening come just before its expand button.
  std::size_t start = log.rfind("opening", from);
  start = start == std::string::npos ? 0 : start;
  for (std::size_t at = log.find("row ", start); at != std::string::npos && at < from; at = log.find("row ", at + 4)) {
    const std::size_t q1 = log.find('"', at), q2 = log.find('"', q1 + 1);
    if (q1 == std::string::npos || q2 == std::string::npos || q2 > from) break;
    if (std::sscanf(log.c_str() + q2 + 1, " at %d %d", &x, &y) == 2)
      out.rows[log.substr(q1 + 1, q2 - q1 - 1)] = std::make_pair(x, y);
  }
  return out;
}

TEST_F(ZentileWindowList, ThePointerHoversClicksScrollsGesturesAndExpandsThePreview) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"FlagWindowListLocalMouseGesture", PlistValue::boolean(true)},
              {"ScrollThresholdValue", PlistValue::real(1)},
              {"PreciseScrollThresholdValue", PlistValue::real(1)}});
  const auto open = [&]() -> PointerTargets {
    // A switch's preview lies above the list until it has handed over: the next opening waits for
    // that, or the pointer steps below would land on the preview instead of the list.
    const auto times = [](const std::string& log, const std::string& what) {
      std::size_t n = 0;
      for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
      return n;
    };
    waitFor(
        [&] {
          const std::string log = zentileOutput();
          return times(log, "the preview hands over to") <= times(log, "the preview handed over");
        },
        5);
    // The pointer waits in a corner so that the opening selects nothing by itself.
    runOnDisplay({"xdotool", "mousemove", "1", "1"});
    const std::size_t before = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    EXPECT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
    PointerTargets t;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string log = zentileOutput();
          t = lastPointerTargets(log.size() > before ? log.substr(before) : "");
          return t.expand && t.rows.size() >= 3;
        },
        10))
        << zentileOutput();
    return t;
  };
  const auto moveTo = [&](std::pair<int, int> at, int dx = 0, int dy = 0) {
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first + dx), std::to_string(at.second + dy)});
  };

  // Resting on wl-one's row selects it: Return then switches to wl-one.
  PointerTargets t = open();
  ASSERT_TRUE(t.rows.count("wl-one")) << zentileOutput();
  moveTo(t.rows["wl-one"], -3);
  moveTo(t.rows["wl-one"]);
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // A click on wl-two's row switches to wl-two (the pointer moving onto it selects it; a click
  // itself changes no selection).
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // Used one, two: the rows are wl-two, wl-one, wl-three. Resting on wl-two's row and turning the
  // wheel down one notch selects the row after it, wl-one.
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  pump(0.3);
  runOnDisplay({"xdotool", "click", "5"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  // A right-button drag downward over the list closes it without a switch.
  t = open();
  moveTo(t.rows["wl-two"], -3);
  moveTo(t.rows["wl-two"]);
  runOnDisplay({"xdotool", "mousedown", "3"});
  for (int dy = 8; dy <= 48; dy += 8) moveTo(t.rows["wl-two"], 0, dy);
  runOnDisplay({"xdotool", "mouseup", "3"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << zentileOutput();
  pump(0.3);
  EXPECT_TRUE(active("wl-one")) << activeTitle();

  // The expand button: the large preview lies over the selected xterm's frame (wl-two, the one
  // used before wl-one), and a second press takes it back.
  const std::size_t opening = zentileOutput().size();
  t = open();
  ASSERT_TRUE(t.expand);
  const std::string two = windowId("wl-two");
  OutsideView view(display.display());
  // The xterm's frame (the manager's decorations included) and its client area.
  const Rect frame = view.frameOf(static_cast<xcb_window_t>(std::stoul(two)));
  const std::string info = runOnDisplay({"xwininfo", "-id", two});
  const auto field = [&info](const std::string& name) {
    const auto at = info.find(name);
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
  };
  const Rect client(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                    field("Height:"));
  const auto previewShows = [&] {
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const auto over = [&](const Rect& r, const Rect& w) {
      return near(r.origin.x, w.origin.x - 28) && near(r.origin.y, w.origin.y - 20) &&
             near(r.size.width, w.size.width + 56) && near(r.size.height, w.size.height + 56);
    };
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (over(r, frame) || over(r, client)) return true;
    }
    return false;
  };
  // The button is enabled once the selected window's picture arrived (Zentile says so): pressed
  // before, it does nothing.
  const std::size_t before = zentileOutput().size();
  const auto expanded = [&] { return zentileOutput().find("the preview expands", before) != std::string::npos; };
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = zentileOutput();
        const std::size_t last = log.rfind("the expand button is");
        return last != std::string::npos && last > opening &&
               log.compare(last, 28, "the expand button is enabled") == 0;
      },
      10))
      << zentileOutput();
  moveTo(*t.expand);
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor(expanded, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor(previewShows, 10)) << zentileOutput();
  EXPECT_TRUE(shownPanel()) << "the list stays open under its preview";
  runOnDisplay({"xdotool", "click", "1"});
  EXPECT_TRUE(waitFor([&] { return !previewShows(); }, 10)) << zentileOutput();

  // Expanded again, Return switches to wl-two and the preview hands over: it outlives the list
  // over wl-two's frame and goes only once wl-two is the manager's front window.
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor(previewShows, 10)) << zentileOutput();
  HandOverWatch watch(display.display());
  const auto twoId = static_cast<xcb_window_t>(std::stoul(two));
  runOnDisplay({"xdotool", "key", "Return"});
  bool outlivedTheList = false;
  HandOverWatch::Look last;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    last = watch.look(frame, client);
    if (!last.preview) break;
    outlivedTheList = outlivedTheList || !last.list;
  }
  EXPECT_FALSE(last.preview) << "the preview went within 10 s" << zentileOutput();
  EXPECT_TRUE(outlivedTheList) << "the preview stayed after the list went";
  EXPECT_EQ(last.top, twoId) << "wl-two was in front when the preview went";
  EXPECT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle();
  EXPECT_TRUE(logged("the preview hands over to window " + two)) << zentileOutput();
  EXPECT_FALSE(shownPanel());
}

TEST_F(ZentileWindowList, ThePreviousWindowKeysSwitchBackAndForthAndShowTheThumbnailPanel) {
  const auto record = [](int key, platform::ModifierFlags flags) {
    return PlistValue(settings::HotKeyRecord::withKey(key, flags, " ", " ").toPlist());
  };
  startScene({{"FlagHotKeyPreviousWindowShortCut", PlistValue::boolean(true)},
              {"hotKeyPreviousWindowHotKey", record(49, platform::kModifierOption)},
              {"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
              {"windowListPreviousWindowHotKey", record(49, platform::kModifierOption | platform::kModifierShift)}});
  // Used one, two, three: Alt+Space brings wl-two, a second press wl-three again.
  runOnDisplay({"xdotool", "key", "alt+space"});
  ASSERT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  pump(0.3);
  runOnDisplay({"xdotool", "key", "alt+space"});
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  pump(0.3);

  // Held: it alternates between the two at the key-repeat rate until the keys go up.
  runOnDisplay({"xdotool", "keydown", "alt"});
  runOnDisplay({"xdotool", "keydown", "space"});
  std::vector<std::string> seen;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < until) {
    // A read while the focus moves may find no active window.
    const std::string now = activeTitle();
    if (now.rfind("wl-", 0) == 0 && (seen.empty() || seen.back() != now)) seen.push_back(now);
    pump(0.02);
  }
  runOnDisplay({"xdotool", "keyup", "space", "keyup", "alt"});
  ASSERT_GE(seen.size(), 4u) << "switched again and again while held";
  for (const std::string& t : seen) EXPECT_TRUE(t == "wl-two\n" || t == "wl-three\n") << t;
  pump(0.5);
  const std::string settled = activeTitle();
  pump(0.5);
  EXPECT_EQ(activeTitle(), settled) << "no switch after the release";

  // Shift+Alt+Space held: the thumbnail panel maps centred at the bottom of the screen.
  activate("wl-three");
  ASSERT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle();
  pump(0.3);
  OutsideView view(display.display());
  runOnDisplay({"xdotool", "keydown", "shift+alt"});
  runOnDisplay({"xdotool", "key", "space"});
  Rect panel;
  ASSERT_TRUE(waitFor([&] { return (panel = view.shownPopUp()).size.width > 0; }, 10)) << zentileOutput();
  const Rect screen = view.root();
  EXPECT_NEAR(panel.origin.x + panel.size.width / 2, screen.size.width / 2, 2);
  EXPECT_GT(panel.origin.y, screen.size.height / 2) << "in the lower half";
  EXPECT_LT(panel.origin.y + panel.size.height, screen.size.height - 20) << "above the count strip";
  // Without Shift, Tab steps forward (from wl-two to wl-one; Alt-Tab, the list's own key, is the
  // switcher's while it shows); releasing Alt switches to it.
  runOnDisplay({"xdotool", "keyup", "shift"});
  runOnDisplay({"xdotool", "key", "Tab"});
  pump(0.2);
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return view.shownPopUp().size.width == 0; }, 10));
}

TEST_F(ZentileWindowList, AFavouriteSetFromTheStatusMenuComesToTheFrontByItsHotKey) {
  startScene(
      {{"FlagFavoriteWindowShortCut", PlistValue::boolean(true)},
       {"favoriteWindowHotKey",
        PlistValue(
            settings::HotKeyRecord::withKey(platform::kVK_ANSI_F, platform::kModifierOption, " ", " ").toPlist())}});
  // Nothing is the favourite yet: the hot key brings nothing.
  runOnDisplay({"xdotool", "key", "alt+f"});
  pump(0.5);
  ASSERT_TRUE(active("wl-three")) << activeTitle();

  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  // With wl-three in front, the status menu's favourite submenu (below the window list, the
  // recently minimised windows, the desktop windows and the window operations) replaces the
  // favourite by it: its first enabled item while none is set. The split assist's item lies
  // between.
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Down", "Down", "Down", "Down", "Down", "Down", "Right"});
  pump(0.3);
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return tray.shownMenu().size.width == 0; }, 5));
  pump(0.3);

  // From wl-two, used after wl-one (so the previous window is wl-one), the hot key brings wl-three.
  for (const char* t : {"wl-one", "wl-two"}) {
    activate(t);
    ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t << " " << activeTitle();
  }
  pump(0.3);
  runOnDisplay({"xdotool", "key", "alt+f"});
  EXPECT_TRUE(waitFor([&] { return active("wl-three"); }, 10)) << activeTitle() << zentileOutput();
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

// The last line Zentile logged for its control row after `from` in its output ("" none).
std::string lastControlRow(const std::string& log, std::size_t from) {
  const std::size_t at = log.rfind("control row: ");
  if (at == std::string::npos || at < from) return "";
  return log.substr(at, log.find('\n', at) - at);
}

class ZentileWindowListControls : public ZentileWindowList {
 protected:
  // A shown pop-up menu of Zentile (narrower than the panel, taller than a few entries).
  std::optional<Rect> shownItemMenu() {
    OutsideView view(display.display());
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (r.size.width > 50 && r.size.width < 500 && r.size.height > 150) return r;
    }
    return std::nullopt;
  }
};

TEST_F(ZentileWindowListControls, TheRowOfAnXtermIsEmptyAndTheItemMenuSwitchesItOffAndOn) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"FlagWindowListEnableController", PlistValue::boolean(true)}});
  runOnDisplay({"xdotool", "mousemove", "1", "1"});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput();
  // Another application's window shows no buttons or scroll area on X11: the row stays empty.
  const std::string emptyRow = "control row: \"1\" off, \"2\" off, \"3\" off, slider 50 off";
  EXPECT_TRUE(waitFor(
      [&] { return logged("control row switched") || lastControlRow(zentileOutput(), opened) == emptyRow; }, 10))
      << zentileOutput();
  EXPECT_EQ(lastControlRow(zentileOutput(), opened), emptyRow);
  PointerTargets t;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = zentileOutput();
        t = lastPointerTargets(log.substr(opened));
        return t.rows.count("wl-two") > 0;
      },
      10))
      << zentileOutput();

  // The item menu of a row (a right click on it), its entry for the row: the panel shrinks by the
  // row's 30 points, keeping its x and width.
  const auto switchRow = [&](const char* state) {
    const auto at = t.rows["wl-two"];
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
    // The menu's thirteen entries are equally tall: the seventh, the row's switch, is its middle.
    std::optional<Rect> menu;
    ASSERT_TRUE(waitFor([&] { return (menu = shownItemMenu()).has_value(); }, 10)) << zentileOutput();
    runOnDisplay({"xdotool", "mousemove", std::to_string(static_cast<int>(menu->origin.x + menu->size.width / 2)),
                  std::to_string(static_cast<int>(menu->origin.y + menu->size.height / 2)), "click", "1"});
    EXPECT_TRUE(waitFor([&] { return logged(std::string("control row switched ") + state); }, 10)) << zentileOutput();
  };
  const std::size_t beforeOff = zentileOutput().size();
  switchRow("off");
  std::optional<Rect> shrunk;
  EXPECT_TRUE(waitFor([&] { return (shrunk = shownPanel()) && shrunk->size.height == panel->size.height - 30; }, 10))
      << (shrunk ? shrunk->size.height : -1) << " from " << panel->size.height;
  ASSERT_TRUE(shrunk);
  EXPECT_EQ(shrunk->origin.x, panel->origin.x);
  EXPECT_EQ(shrunk->size.width, panel->size.width);
  EXPECT_EQ(lastControlRow(zentileOutput(), beforeOff), emptyRow) << "switched off, the row is emptied";

  // On again: 30 points taller.
  switchRow("on");
  std::optional<Rect> grown;
  EXPECT_TRUE(waitFor([&] { return (grown = shownPanel()) && grown->size.height == panel->size.height; }, 10))
      << (grown ? grown->size.height : -1);
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/control_row_panel.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// A media player of our own beside an xterm: it owns a player name on the test's session bus
// (which Zentile shares) and reports every change it takes on its standard output.
class ZentileWindowListPlayer : public ZentileWindowList {
 protected:
  // `video`: the player lists a video type among those it plays.
  void startPlayer(bool video = false) {
    playerOutput_ = configDir.filePath("player.txt").toStdString();
    std::vector<std::string> args{ZENTILE_FAKE_MEDIA_PLAYER, "wl-player", "zentiletest.p" + std::to_string(::getpid())};
    if (video) args.push_back("--video");
    player_ = spawnWithEnv(args, {"DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb"}, playerOutput_);
    children_.push_back(player_);
  }
  std::string playerSaid() const { return fileText(playerOutput_); }
  // The last volume the player reported, -1 before any.
  double playerVolume() const {
    const std::string said = playerSaid();
    const std::size_t at = said.rfind("Volume ");
    return at == std::string::npos ? -1 : std::atof(said.c_str() + at + 7);
  }
  // The rows' places as the list logged them after the output's `from`.
  PointerTargets rowPlaces(std::size_t from) {
    PointerTargets t;
    EXPECT_TRUE(waitFor(
        [&] {
          const std::string log = zentileOutput();
          t = lastPointerTargets(log.size() > from ? log.substr(from) : "");
          return t.rows.count("wl-player") && t.rows.count("wl-term");
        },
        10))
        << zentileOutput();
    return t;
  }
  void hover(std::pair<int, int> at) {
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  }
  bool rowShown(const std::string& row, std::size_t from) { return lastControlRow(zentileOutput(), from) == row; }
  // The control row's places as last logged: "button 2" and "knob" to their centre, "bar" to its
  // left and right ends.
  std::map<std::string, std::pair<int, int>> controlPlaces() {
    std::map<std::string, std::pair<int, int>> out;
    const std::string log = zentileOutput();
    const std::size_t at = log.rfind("control row places:");
    if (at == std::string::npos) return out;
    const std::string line = log.substr(at, log.find('\n', at) - at);
    int x = 0, y = 0;
    for (const char* button : {"button 1", "button 2", "button 3"})
      if (const auto p = line.find(button);
          p != std::string::npos && std::sscanf(line.c_str() + p + 8, " at %d %d", &x, &y) == 2)
        out[button] = {x, y};
    if (const auto p = line.find("knob at ");
        p != std::string::npos && std::sscanf(line.c_str() + p, "knob at %d %d", &x, &y) == 2)
      out["knob"] = {x, y};
    if (const auto p = line.find("bar from ");
        p != std::string::npos && std::sscanf(line.c_str() + p, "bar from %d to %d", &x, &y) == 2)
      out["bar"] = {x, y};
    return out;
  }

  // An xterm and the player beside it, Zentile started with the window controls on and `more`
  // settings, the player used before the xterm; then the list opened (Alt+Tab held) on the player's
  // window, the pointer out of the way. Answers where Zentile's output stood before the opening.
  std::size_t openListOnPlayer(bool video, platform::PlistDictionary more = {}) {
    startXterm("wl-term", "40x10+60+60");
    startPlayer(video);
    EXPECT_TRUE(waitFor([&] { return mapped("wl-term") && mapped("wl-player"); }, 20));
    EXPECT_TRUE(waitFor([&] { return playerSaid().find("ready") != std::string::npos; }, 10)) << playerSaid();
    EXPECT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
    more.emplace("FlagWindowListKeep", PlistValue::boolean(true));
    more.emplace("FlagWindowListEnableController", PlistValue::boolean(true));
    startZentile(more);
    EXPECT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
    for (const char* t : {"wl-player", "wl-term"}) {
      activate(t);
      EXPECT_TRUE(waitFor([&] { return active(t); }, 10)) << t << " " << activeTitle();
    }
    pump(0.3);
    runOnDisplay({"xdotool", "mousemove", "1", "1"});
    const std::size_t opened = zentileOutput().size();
    runOnDisplay({"xdotool", "key", "alt+Tab"});
    EXPECT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
    return opened;
  }

  std::string playerOutput_;
  pid_t player_ = 0;
};

TEST_F(ZentileWindowListPlayer, ThePlayersRowControlsItsPlaybackAndVolumeAndFollowsItsTrack) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The list opens on the player's window (the one used before the xterm): the music player's
  // controls, paused, at its volume, its track in place of its title.
  const std::size_t opened = openListOnPlayer(false);
  ASSERT_FALSE(HasFailure());
  const std::string paused =
      "control row: PlayerPrevious11Template on, Play11Template on, PlayerNext11Template on, "
      "slider 25 on";
  EXPECT_TRUE(waitFor([&] { return rowShown(paused, opened); }, 10)) << zentileOutput().substr(opened);
  EXPECT_NE(zentileOutput().find("control row track: First Song - Tester", opened), std::string::npos);

  // The xterm's row stays empty; back on the player, its controls again.
  PointerTargets t = rowPlaces(opened);
  std::size_t from = zentileOutput().size();
  hover(t.rows["wl-term"]);
  EXPECT_TRUE(
      waitFor([&] { return rowShown("control row: \"1\" off, \"2\" off, \"3\" off, slider 50 off", from); }, 10))
      << zentileOutput().substr(from);
  from = zentileOutput().size();
  hover(t.rows["wl-player"]);
  ASSERT_TRUE(waitFor([&] { return rowShown(paused, from); }, 10)) << zentileOutput().substr(from);

  // A click on play-pause: the player plays, and the row's refreshes show the pause button.
  auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 2") && places.count("knob") && places.count("bar")) << zentileOutput();
  from = zentileOutput().size();
  runOnDisplay({"xdotool", "mousemove", std::to_string(places["button 2"].first),
                std::to_string(places["button 2"].second), "click", "1"});
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("PlaybackStatus Playing") != std::string::npos; }, 10))
      << playerSaid() << zentileOutput().substr(from);
  const std::string playing =
      "control row: PlayerPrevious11Template on, Pause11Template on, PlayerNext11Template on, "
      "slider 25 on";
  // The refreshes after the click fill the row twice more; the slider takes a drag after them.
  const auto count = [&](const std::string& what) {
    const std::string log = zentileOutput();
    std::size_t n = 0;
    for (auto at = log.find(what, from); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_TRUE(waitFor([&] { return count(playing) >= 2; }, 10)) << zentileOutput().substr(from);

  // Dragging the knob to four fifths of the bar sets the player's volume near 0.8.
  places = controlPlaces();
  const int knobX = places["knob"].first, y = places["knob"].second;
  const int barLeft = places["bar"].first, barRight = places["bar"].second;
  const int targetX = barLeft + 8 + (barRight - barLeft - 16) * 4 / 5;
  const auto drag = [&] {
    runOnDisplay({"xdotool", "mousemove", std::to_string(knobX), std::to_string(y), "mousedown", "1"});
    runOnDisplay({"xdotool", "mousemove", std::to_string((knobX + targetX) / 2), std::to_string(y)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(targetX), std::to_string(y), "mouseup", "1"});
  };
  drag();
  EXPECT_TRUE(waitFor([&] { return playerVolume() >= 0.7 && playerVolume() <= 0.9; }, 10))
      << playerSaid() << zentileOutput().substr(from);

  // The player moves to its next track by itself: its change signal brings the new track.
  from = zentileOutput().size();
  ASSERT_EQ(::kill(player_, SIGUSR1), 0);
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Title Second Song") != std::string::npos; }, 10));
  EXPECT_TRUE(waitFor([&] { return logged("control row track: Second Song - Tester"); }, 10))
      << zentileOutput().substr(from);
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/player_row_panel.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListPlayer, AVideoPlayersRightClickOnItsMiddleButtonTurnsItsLoopOn) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The video player's row (its seek feature off: rewind and fast forward beside play), its window
  // title kept.
  const std::size_t opened =
      openListOnPlayer(true, {{"FlagWindowListEnableButtonRightClick", PlistValue::boolean(true)},
                              {"FlagQuickTimePlayer", PlistValue::boolean(false)}});
  ASSERT_FALSE(HasFailure());
  const std::string paused =
      "control row: PlayerPrevious11Template on, Play11Template on, PlayerNext11Template on, "
      "slider 25 on";
  ASSERT_TRUE(waitFor([&] { return rowShown(paused, opened); }, 10)) << zentileOutput().substr(opened);
  EXPECT_EQ(zentileOutput().find("control row track: First Song", opened), std::string::npos);

  // A right click on button 2 is the loop toggle, not the music player's stop.
  const auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 2")) << zentileOutput();
  const auto at = places.at("button 2");
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("LoopStatus Track") != std::string::npos; }, 10))
      << playerSaid() << zentileOutput().substr(opened);
  EXPECT_EQ(playerSaid().find("PlaybackStatus Stopped"), std::string::npos) << playerSaid();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListPlayer, TheVideoPlayersSeekButtonsTakeTheSeekTimesSetForTheVideoPlayer) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  // The video player control is on (as registered); its backward step is 30 s, its forward one 5 s.
  const std::size_t opened = openListOnPlayer(true, {{"QuickTimePlayerBackwardSeekTime", PlistValue::integer32(3)},
                                                     {"QuickTimePlayerForwardSeekTime", PlistValue::integer32(0)}});
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(
      waitFor([&] { return lastControlRow(zentileOutput(), opened).find("SkipBack30s") != std::string::npos; }, 10))
      << zentileOutput().substr(opened);
  EXPECT_NE(lastControlRow(zentileOutput(), opened).find("SkipAhead5s"), std::string::npos)
      << lastControlRow(zentileOutput(), opened);
  const auto places = controlPlaces();
  ASSERT_TRUE(places.count("button 1") && places.count("button 3")) << zentileOutput();
  for (const char* button : {"button 1", "button 3"}) {
    const auto at = places.at(button);
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
    runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "1"});
  }
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Seek -30000000") != std::string::npos; }, 10)) << playerSaid();
  EXPECT_TRUE(waitFor([&] { return playerSaid().find("Seek 5000000") != std::string::npos; }, 10)) << playerSaid();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

class ZentileWindowListOpenings : public ZentileWindowList {
 protected:
  // The pointer's place on the display (root coordinates).
  std::pair<int, int> pointer() {
    int x = -1, y = -1;
    std::sscanf(runOnDisplay({"xdotool", "getmouselocation"}).c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }
  std::size_t countLogged(const std::string& text) const {
    const std::string log = zentileOutput();
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The place of a button of the last opening's panel, from Zentile's debug lines.
  std::optional<std::pair<int, int>> buttonPlace(const std::string& name) {
    const std::string log = zentileOutput();
    const std::string needle = name + " button at ";
    const std::size_t at = log.rfind(needle);
    int x = 0, y = 0;
    if (at == std::string::npos || std::sscanf(log.c_str() + at + needle.size(), "%d %d", &x, &y) != 2)
      return std::nullopt;
    return std::make_pair(x, y);
  }
  std::vector<std::string> storedFixedOrder() {
    std::vector<std::string> titles;
    const auto values = platform::plist_json::readSettingsFile(fileText(
        configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json").toStdString()));
    if (!values) return titles;
    const auto it = values->find("WindowListArrayAddIndexList");
    if (it == values->end()) return titles;
    for (const PlistValue& e : it->second.toArray()) titles.push_back(e["title"].toString());
    return titles;
  }
  void TearDown() override {
    runOnDisplay({"xdotool", "keyup", "alt", "keyup", "shift", "mouseup", "1"});
    ZentileWindowList::TearDown();
  }
};

TEST_F(ZentileWindowListOpenings, TheStatusMenusOpeningPutsThePointerOnTheListsSecondRow) {
  startScene({{"MoveMouseCursorVelocity", PlistValue::real(0)}});
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "Down", "Return"});
  std::optional<Rect> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = shownPanel()).has_value(); }, 10)) << zentileOutput().substr(opened);
  // The pointer lands in the rows, between the first and the third.
  PointerTargets rows;
  ASSERT_TRUE(
      waitFor([&] { return (rows = lastPointerTargets(zentileOutput().substr(opened))).rows.size() == 3; }, 10));
  std::vector<int> ys;
  int rowX = 0;
  for (const auto& [title, at] : rows.rows) {
    ys.push_back(at.second);
    rowX = at.first;
  }
  std::sort(ys.begin(), ys.end());
  std::pair<int, int> at;
  EXPECT_TRUE(waitFor(
      [&] {
        at = pointer();
        return at.second > ys[0] && at.second < ys[2];
      },
      10))
      << at.first << " " << at.second << " rows at " << ys[0] << ".." << ys[2];
  EXPECT_GT(at.first, panel->origin.x);
  EXPECT_LT(at.first, panel->origin.x + panel->size.width);
  EXPECT_GT(at.first, rowX) << "right of the rows' middle, at the list's right part";
  EXPECT_TRUE(shownPanel()) << "the list stays open after the move";
  if (const QByteArray shots = qgetenv("ZENTILE_X11_SHOTS"); !shots.isEmpty())
    runOnDisplay({"import", "-window", "root", (shots + "/status_menu_list.png").toStdString()});
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, TheMovePointerKeySwitchesToTheSelectionAndPutsThePointerOnIt) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)}, {"MoveMouseCursorVelocity", PlistValue::real(0)}});
  // Used one, two, three: the kept list opens on wl-two.
  runOnDisplay({"xdotool", "mousemove", "5", "5"});
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "ctrl+alt+super+m"});
  EXPECT_TRUE(waitFor([&] { return active("wl-two"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10)) << "the list closes with the switch";
  OutsideView view(display.display());
  const Rect two = view.frameOf(static_cast<xcb_window_t>(std::stoul(windowId("wl-two"))));
  std::pair<int, int> at;
  EXPECT_TRUE(waitFor(
      [&] {
        at = pointer();
        return std::abs(at.first - two.midX()) <= 12 && std::abs(at.second - two.midY()) <= 12;
      },
      10))
      << at.first << " " << at.second << " for " << two << "\n"
      << zentileOutput();
}

TEST_F(ZentileWindowListOpenings, AnApplicationQuitFromTheListLosesItsRowAtOnce) {
  startScene({});
  // Used one, two, three: the list opens on wl-two; Alt+Q quits its xterm.
  openHeld();
  const std::size_t quits = countLogged("an application quit while the list is open");
  runOnDisplay({"xdotool", "key", "q"});
  ASSERT_TRUE(waitFor([&] { return !exists("wl-two"); }, 10)) << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return countLogged("an application quit while the list is open") > quits; }, 10))
      << zentileOutput();
  EXPECT_TRUE(shownPanel()) << "the list stays open over the other two";
  // Its row has gone, and the selection with it: the release switches to the window after it.
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, TheSwitcherSteppedPastItsEndOpensTheListOnItsWindow) {
  const auto record = [](int key, platform::ModifierFlags flags) {
    return PlistValue(settings::HotKeyRecord::withKey(key, flags, " ", " ").toPlist());
  };
  startScene({{"FlagWindowListPreviousWindowShortCut", PlistValue::boolean(true)},
              {"windowListPreviousWindowHotKey", record(49, platform::kModifierOption | platform::kModifierShift)}});
  // Used one, two, three: the switcher shows wl-two, then wl-one; one more step turns it into the
  // list, still on wl-one (the list's own first choice would be wl-two).
  OutsideView view(display.display());
  runOnDisplay({"xdotool", "keydown", "shift+alt"});
  runOnDisplay({"xdotool", "key", "space"});
  ASSERT_TRUE(waitFor([&] { return view.shownPopUp().size.width > 0; }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "shift"});
  runOnDisplay({"xdotool", "key", "Tab"});
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

TEST_F(ZentileWindowListOpenings, HoldingTheOrderDownButtonRepeatsToTheEndWithoutWrapping) {
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"WindowListOrder", PlistValue::integer32(5)},
              {"DefaultWindowListOrder", PlistValue::integer32(5)}});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  PointerTargets rows;
  std::optional<std::pair<int, int>> down;
  ASSERT_TRUE(waitFor(
      [&] {
        rows = lastPointerTargets(zentileOutput().substr(opened));
        return rows.rows.size() == 3 && (down = buttonPlace("order down")).has_value();
      },
      10))
      << zentileOutput().substr(opened);
  // The pointer selects the first row, then holds the button below the picture.
  std::string first;
  int firstY = 1 << 30;
  for (const auto& [title, at] : rows.rows)
    if (at.second < firstY) {
      firstY = at.second;
      first = title;
    }
  const std::pair<int, int> at = rows.rows[first];
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  pump(0.3);
  const std::size_t moves = countLogged("fixed order: the selected window moves");
  runOnDisplay({"xdotool", "mousemove", std::to_string(down->first), std::to_string(down->second), "mousedown", "1"});
  // Two steps take it to the end; the repetitions after them go no further.
  EXPECT_TRUE(waitFor([&] { return countLogged("fixed order: the selected window moves") >= moves + 2; }, 10))
      << zentileOutput().substr(opened);
  EXPECT_TRUE(waitFor([&] { return countLogged("(repeating)") >= 1; }, 10));
  pump(0.5);
  runOnDisplay({"xdotool", "mouseup", "1"});
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
  std::vector<std::string> order;
  EXPECT_TRUE(waitFor(
      [&] {
        order = storedFixedOrder();
        return !order.empty();
      },
      10));
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), first) << "the first row went to the end and stayed there";
}

TEST_F(ZentileWindowListOpenings, HoldingTheMoveRightSpaceButtonWalksToTheLastDesktopWithoutWrapping) {
  // The fixed order keeps the moved window's row, and so the selection, where it is.
  startScene({{"FlagWindowListKeep", PlistValue::boolean(true)},
              {"WindowListOrder", PlistValue::integer32(5)},
              {"DefaultWindowListOrder", PlistValue::integer32(5)}});
  const std::size_t opened = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  PointerTargets rows;
  std::optional<std::pair<int, int>> right;
  ASSERT_TRUE(waitFor(
      [&] {
        rows = lastPointerTargets(zentileOutput().substr(opened));
        return rows.rows.size() == 3 && (right = buttonPlace("move right space")).has_value();
      },
      10))
      << zentileOutput().substr(opened);
  const std::string title = rows.rows.begin()->first;
  const std::pair<int, int> at = rows.rows.begin()->second;
  ASSERT_EQ(desktopOf(title), 0);
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first - 3), std::to_string(at.second)});
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second)});
  pump(0.3);
  runOnDisplay({"xdotool", "mousemove", std::to_string(right->first), std::to_string(right->second), "mousedown", "1"});
  // Held, the window walks over the desktops to the fourth, the last; later repetitions leave it
  // there rather than wrap round to the first.
  EXPECT_TRUE(waitFor([&] { return desktopOf(title) == 3; }, 10)) << desktopOf(title) << zentileOutput().substr(opened);
  pump(0.6);
  EXPECT_EQ(desktopOf(title), 3);
  runOnDisplay({"xdotool", "mouseup", "1"});
  pump(0.3);
  EXPECT_EQ(desktopOf(title), 3) << "the release ends the repetition without one more move";
  for (const auto& row : rows.rows) {
    if (row.first == title) continue;
    EXPECT_EQ(desktopOf(row.first), 0) << row.first;
  }
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

// Opened from the status menu (its icon in the test's own tray), the list takes typed letters in
// its search field at once: "wl-one" and Return switch to that xterm. A row's right-click menu
// closes on Escape and leaves the list open; the next Escape closes the list.
TEST_F(ZentileWindowListControls, FromTheStatusMenuTheListTakesTypingAndEscapeClosesOnlyARowsMenu) {
  // The pointer stays where the test puts it: the opening's pointer move has its own test.
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  OutsideTray tray(display.display());
  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  pump(0.5);
  OutsideView view(display.display());
  const auto times = [&](const std::string& what) {
    const std::string log = zentileOutput();
    std::size_t n = 0;
    for (auto at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  const auto openFromStatusMenu = [&] {
    // A switch's preview hands over to the chosen xterm a moment after the list has gone, and the
    // manager's focus change then may close a menu of Zentile's just opened: the click waits for it.
    ASSERT_TRUE(waitFor([&] { return times("the preview hands over to") <= times("the preview handed over"); }, 10))
        << zentileOutput();
    runOnDisplay({"xdotool", "mousemove", "616", "16", "click", "1"});
    ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
    // The menu's first item, the window list.
    runOnDisplay({"xdotool", "key", "Down", "Return"});
    ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  };

  openFromStatusMenu();
  // The letters go where the manager has put the focus: typed once the list's panel has it. The
  // panel takes them and Return in the order typed.
  ASSERT_TRUE(waitFor(
      [&] {
        const auto panel = shownPanel();
        return panel && view.frameOf(view.inputFocus()) == *panel;
      },
      10))
      << "the list has the keyboard\n"
      << zentileOutput();
  runOnDisplay({"xdotool", "type", "--delay", "50", "wl-one"});
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return active("wl-one"); }, 10)) << activeTitle() << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));

  const std::size_t opened = zentileOutput().size();
  openFromStatusMenu();
  PointerTargets t;
  ASSERT_TRUE(waitFor(
      [&] {
        t = lastPointerTargets(zentileOutput().substr(opened));
        return t.rows.count("wl-two") > 0;
      },
      10))
      << zentileOutput();
  const auto at = t.rows["wl-two"];
  runOnDisplay({"xdotool", "mousemove", std::to_string(at.first), std::to_string(at.second), "click", "3"});
  ASSERT_TRUE(waitFor([&] { return shownItemMenu().has_value(); }, 10)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownItemMenu(); }, 10)) << "Escape closes the row's menu";
  pump(0.5);
  EXPECT_TRUE(shownPanel().has_value()) << "and leaves the list open";
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !shownPanel(); }, 10));
}

// The status menu opened while a panel of Zentile's has the focus, which the manager then hands to
// an xterm: Qt closes its pop-ups as Zentile goes inactive, and the status menu just opened stays
// open all the same and takes the keys that choose its first item, the window list.
TEST_F(ZentileWindowListControls, TheStatusMenuOpenedAsZentileLosesTheFocusStaysOpenAndTakesKeys) {
  moreLogging = ";zentile.app.debug=true";
  startScene({{"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
  OutsideTray tray(display.display());
  // Away from where the panels open.
  tray.startTray(1000, 700);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << zentileOutput();
  const auto menuShown = [&] { return tray.shownMenu().size.width > 0; };
  const auto told = [&](const std::string& what, std::size_t from) {
    return zentileOutput().find(what, from) != std::string::npos;
  };
  // The restart panel, fifth from the bottom of the status menu, has the focus.
  runOnDisplay({"xdotool", "mousemove", "1016", "716", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Up", "Up", "Up", "Up", "Up", "Return"});
  ASSERT_TRUE(waitFor([&] { return active("Restart Applications") && !menuShown(); }, 10))
      << activeTitle() << zentileOutput();
  // Out of the tray's way: the manager may have placed it over the icon.
  const std::string restart = windowId("Restart Applications");
  ASSERT_FALSE(restart.empty());
  runOnDisplay({"xdotool", "windowmove", "--sync", restart, "0", "100"});

  const std::string one = windowId("wl-one");
  ASSERT_FALSE(one.empty());
  const std::size_t clicked = zentileOutput().size();
  runOnDisplay({"xdotool", "mousemove", "1016", "716", "click", "1"});
  ASSERT_TRUE(waitFor(menuShown, 5)) << zentileOutput();
  {
    // The manager's hand-over of the focus, from a connection at hand.
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, static_cast<xcb_window_t>(std::stoul(one)), XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }
  ASSERT_TRUE(waitFor([&] { return told("status menu kept open", clicked) || !menuShown(); }, 10))
      << "Zentile never went inactive with the menu open\n"
      << zentileOutput().substr(clicked);
  EXPECT_TRUE(told("status menu kept open", clicked)) << zentileOutput().substr(clicked);
  EXPECT_TRUE(menuShown()) << "the status menu closed as Zentile went inactive\n" << zentileOutput().substr(clicked);

  const std::size_t chosen = zentileOutput().size();
  runOnDisplay({"xdotool", "key", "Down", "Return"});
  EXPECT_TRUE(waitFor([&] { return !lastPointerTargets(zentileOutput().substr(chosen)).rows.empty(); }, 10))
      << "the menu's first item opens the list\n"
      << zentileOutput().substr(clicked);
}

}  // namespace
}  // namespace zentile_test
