// The real Zentile program moving a real window on a private display: an xterm under openbox, the
// default window operation keys pressed through XTest (xdotool), the xterm's frame read by an X
// connection of the test's own. The display is the test's alone, so its panel leaves no trace.
// Control-Option-Left puts it in the left half of the work area, Control-Option-Up fills the work
// area, Control-Option-Down puts it back, also after a maximize clicked in the operations menu; a
// panel's strut is kept out of the work area; the operations menu's header shows the xterm's icon.
#include <xcb/xcb.h>

#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <sys/wait.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// The test's own view, with a panel with a strut it opens.
class FrameReader : public OutsideView {
 public:
  using OutsideView::OutsideView;

  // A dock along the left edge that reserves `width` pixels through its partial strut.
  void openLeftPanel(std::uint16_t width, std::uint16_t height) {
    const xcb_window_t w = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = intern("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    const std::uint32_t strut[12] = {width, 0, 0, 0, 0, static_cast<std::uint32_t>(height - 1), 0, 0, 0, 0, 0, 0};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, intern("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    xcb_map_window(c_, w);
    xcb_flush(c_);
    panel_ = w;
  }

  // From now on the requests sent to the manager through the root are seen here too (they go to
  // every client selecting its substructure notices).
  void watchManagerRequests() {
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  // Whether a frame request (_NET_MOVERESIZE_WINDOW) for `window` came since the last call that
  // found one.
  bool frameRequestedFor(xcb_window_t window) {
    const xcb_atom_t moveResize = intern("_NET_MOVERESIZE_WINDOW");
    bool found = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        found = found || (m->type == moveResize && m->window == window);
      }
      std::free(e);
    }
    return found;
  }

  // Whether a viewable top-level window of the process `pid` (its own or in the manager's frame)
  // covers at least `share` of the screen: the desktop-windows overlay's background panels.
  bool showsScreenSizedWindowOf(std::uint32_t pid, double share = 0.8) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return false;
    const xcb_atom_t pidAtom = intern("_NET_WM_PID");
    const auto ownedBy = [&](xcb_window_t w) {
      Reply<xcb_get_property_reply_t> p{
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
      return p && xcb_get_property_value_length(p.get()) == 4 &&
             *static_cast<const std::uint32_t*>(xcb_get_property_value(p.get())) == pid;
    };
    const xcb_window_t* tops = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, tops[i]), nullptr)};
      if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, tops[i]), nullptr)};
      if (!g || g->width * g->height < share * screen_->width_in_pixels * screen_->height_in_pixels) continue;
      bool owned = ownedBy(tops[i]);
      Reply<xcb_query_tree_reply_t> inner{xcb_query_tree_reply(c_, xcb_query_tree(c_, tops[i]), nullptr)};
      for (int j = 0; !owned && inner && j < xcb_query_tree_children_length(inner.get()); ++j)
        owned = ownedBy(xcb_query_tree_children(inner.get())[j]);
      if (owned) return true;
    }
    return false;
  }

  // The windows the manager lists.
  std::vector<xcb_window_t> clients() {
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1 << 16), nullptr);
    std::vector<xcb_window_t> out;
    if (p && p->format == 32) {
      const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(p));
      out.assign(v, v + xcb_get_property_value_length(p) / 4);
    }
    std::free(p);
    return out;
  }

  // Control-Option (Alt on X11) with the key of `keysym`, pressed and released through XTest.
  void pressControlOption(xcb_keysym_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c_);
    auto code = [&](xcb_keysym_t k) {
      xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, k);
      const xcb_keycode_t c = codes ? codes[0] : 0;
      std::free(codes);
      return c;
    };
    const xcb_keycode_t control = code(0xffe3), alt = code(0xffe9), key = code(keysym);
    xcb_key_symbols_free(symbols);
    for (xcb_keycode_t k : {control, alt, key})
      xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    for (xcb_keycode_t k : {key, alt, control})
      xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }

 private:
  xcb_window_t panel_ = XCB_WINDOW_NONE;
};

class ZentileMovesWindows : public X11Test {
 protected:
  int startZentile() {
    const std::string config = configDir.path().toStdString();
    output = configDir.filePath("zentile.txt").toStdString();
    const pid_t pid = spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                                   // The program's own windows (its menus) on the display, as a user runs it.
                                   // Its start line is an info line of the shell's category.
                                   {"XDG_CONFIG_HOME=" + config, "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
                                    "QT_LOGGING_RULES=zentile.app.info=true;zentile.platform.x11.debug=true;zentile."
                                    "features.window_operation.debug=true"});
    children_.push_back(pid);
    return pid;
  }
  // Settings in the file the program reads at its start.
  void writeSettings(const PlistDictionary& values) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
  }
  // The operations menu's layout in the settings file the program reads at its start.
  void writeOperationsMenuLayout(const std::vector<int>& tags) {
    PlistArray layout;
    for (int tag : tags) {
      layout.push_back(PlistValue::dictionary({{"tag", PlistValue::integer32(tag)},
                                               {"alt", PlistValue::boolean(false)},
                                               {"control", PlistValue::boolean(false)},
                                               {"option", PlistValue::boolean(false)},
                                               {"shift", PlistValue::boolean(false)},
                                               {"command", PlistValue::boolean(false)}}));
    }
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
        {{"WindowOperationMenuItemList", PlistValue::array(std::move(layout))}})));
  }
  // Runs a client on the private display to its end; its output.
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // Zentile's start line is in its output.
  bool zentileStarted() {
    return waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20);
  }
  // An xterm titled `title` on the display, once the manager has framed it and given it the focus.
  xcb_window_t startFocusedXterm(const std::string& title) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    const bool framed = waitFor(
        [&] {
          xterm = static_cast<xcb_window_t>(
              std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                        {"--name", "^" + title + "$"})
                               .c_str(),
                           nullptr, 10));
          return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
        },
        10);
    if (!framed) return xcb_window_t{XCB_WINDOW_NONE};
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    return waitFor([&] { return reader.inputFocus() == xterm; }, 10) ? xterm : xcb_window_t{XCB_WINDOW_NONE};
  }
  // Control-Option (Alt on X11) with an arrow key.
  void press(const std::string& arrow) { runOnDisplay({"xdotool", "key", "ctrl+alt+" + arrow}); }
  // The frame lies inside `area` and reaches from near its top-left corner to near `right` and
  // `bottom`: xterm sizes itself in whole character cells, and the engine keeps a window that
  // came out smaller than asked in the place it was given (and one point off a panel's edge).
  static bool fillsFromTopLeft(const Rect& frame, const Rect& area, double right, double bottom) {
    return frame.minX() >= area.minX() && frame.minY() >= area.minY() && frame.maxX() <= right &&
           frame.maxY() <= bottom && frame.minX() < area.minX() + kCellSlack &&
           frame.minY() < area.minY() + kCellSlack && frame.maxX() > right - kCellSlack &&
           frame.maxY() > bottom - kCellSlack;
  }
  // A cell of the "fixed" font plus the padding between neighbouring windows.
  static constexpr double kCellSlack = 24;

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
  FrameReader reader{display.display()};
};

TEST_F(ZentileMovesWindows, DefaultKeysPlaceTheFocusedXtermInTheWorkAreaAndBringItBack) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeOperationsMenuLayout({101});
  startZentile();
  ASSERT_TRUE(zentileStarted()) << zentileOutput();

  const xcb_window_t xterm = startFocusedXterm("operations");
  ASSERT_NE(xterm, XCB_WINDOW_NONE) << "the xterm is framed and focused";
  const Rect start = reader.frameOf(xterm);
  Rect area = reader.workArea();
  ASSERT_GT(area.size.width, 0) << "the window manager publishes a work area";

  press("Left");
  EXPECT_TRUE(waitFor([&] {
    return fillsFromTopLeft(reader.frameOf(xterm), area, area.minX() + area.size.width / 2, area.maxY());
  })) << "left half: "
      << reader.frameOf(xterm) << " of " << area << "\n"
      << zentileOutput();

  press("Up");
  EXPECT_TRUE(waitFor([&] { return fillsFromTopLeft(reader.frameOf(xterm), area, area.maxX(), area.maxY()); }))
      << "filled: " << reader.frameOf(xterm) << " of " << area << "\n"
      << zentileOutput();

  press("Down");
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; }))
      << "restored: " << reader.frameOf(xterm) << ", was " << start << "\n"
      << zentileOutput();

  // Fill and back, then maximize chosen with the mouse from the operations menu: the click lands on
  // the item (the menu is not cancelled as if the click went elsewhere), and the restore that
  // follows brings back the frame before the menu's maximize.
  press("Up");
  ASSERT_TRUE(waitFor([&] { return fillsFromTopLeft(reader.frameOf(xterm), area, area.maxX(), area.maxY()); }));
  press("Down");
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; }));
  runOnDisplay({"xdotool", "mousemove", "600", "300"});
  runOnDisplay({"xdotool", "key", "shift+super+2"});
  Rect menu;
  ASSERT_TRUE(waitFor([&] { return (menu = reader.shownPopUp()).size.width > 0; })) << zentileOutput();
  // The header names the xterm beside its own icon, in the icon's red and blue: not greyed as the
  // disabled item it is.
  const auto coloured = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) > 80; };
  EXPECT_TRUE(waitFor([&] { return reader.shownShare(Rect(menu.minX(), menu.minY(), 32, 24), coloured) > 0.03; }))
      << "the header's icon: " << reader.shownShare(Rect(menu.minX(), menu.minY(), 32, 24), coloured);
  // The header and a separator, then the one item of the layout: the maximize, at the bottom.
  runOnDisplay({"xdotool", "mousemove", std::to_string(int(menu.minX()) + 40), std::to_string(int(menu.maxY()) - 10),
                "click", "1"});
  EXPECT_TRUE(waitFor([&] { return fillsFromTopLeft(reader.frameOf(xterm), area, area.maxX(), area.maxY()); }))
      << "filled from the menu: " << reader.frameOf(xterm) << " of " << area << "\n"
      << zentileOutput();
  // The restore key comes as soon as the menu has gone, while Zentile's own key holder may still
  // have the focus: the key acts on the window the menu acted on.
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width == 0 && reader.keyboardFree(); }))
      << "the menu closes and lets the keyboard go";
  press("Down");
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; }))
      << "restored after the menu: " << reader.frameOf(xterm) << ", was " << start << "\n"
      << zentileOutput();

  // A panel along the left edge: its strut leaves the work area, and the left half starts after it.
  const std::size_t beforePanel = zentileOutput().size();
  reader.openLeftPanel(60, static_cast<std::uint16_t>(area.maxY()));
  ASSERT_TRUE(waitFor([&] { return reader.workArea().minX() == 60; })) << reader.workArea();
  area = reader.workArea();
  // Zentile has heard the new work area.
  ASSERT_TRUE(waitFor([&] {
    return zentileOutput().find("the screens' change was told", beforePanel) != std::string::npos;
  })) << zentileOutput();
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  press("Left");
  EXPECT_TRUE(waitFor([&] {
    return fillsFromTopLeft(reader.frameOf(xterm), area, area.minX() + area.size.width / 2, area.maxY());
  })) << "left half beside the panel: "
      << reader.frameOf(xterm) << " of " << area << "\n"
      << zentileOutput();
}

TEST_F(ZentileMovesWindows, AbsurdGeometrySettingsStillPlaceTheXtermSanelyAndZentileKeepsRunning) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  // A hostile settings file: a left share far beyond any int, a padding that is not a number.
  writeSettings({{"WindowOperationLeftRightValue", PlistValue::real(1e18)},
                 {"WindowOperationPadding", PlistValue::real(std::nan(""))},
                 {"WindowOperationTopBottomValue", PlistValue::real(-1e6)}});
  const int zentile = startZentile();
  ASSERT_TRUE(zentileStarted()) << zentileOutput();

  const xcb_window_t xterm = startFocusedXterm("absurd");
  ASSERT_NE(xterm, XCB_WINDOW_NONE) << "the xterm is framed and focused";
  const Rect start = reader.frameOf(xterm);
  const Rect area = reader.workArea();

  // The share reads as the largest the settings application offers (80 %), the padding as its
  // default: the left part of the work area, top to bottom.
  press("Left");
  EXPECT_TRUE(waitFor([&] {
    return reader.frameOf(xterm) != start &&
           fillsFromTopLeft(reader.frameOf(xterm), area, area.minX() + area.size.width * 0.8, area.maxY());
  })) << "left part: "
      << reader.frameOf(xterm) << " of " << area << "\n"
      << zentileOutput();
  pump(0.5);
  int status = 0;
  EXPECT_EQ(::waitpid(zentile, &status, WNOHANG), 0) << "Zentile ended\n" << zentileOutput();
}

// After the operations menu (Shift+Super+2, its item clicked), Zentile follows the modifier keys as
// they are: the restore key acts at its first press, a double press of Control (set to the left
// half) fires, and the desktop-windows overlay opened with Alt+Super+Tab closes when those keys
// come up. Many rounds in one run: the keys' state went wrong in a few rounds out of many.
TEST_F(ZentileMovesWindows, AfterTheOperationsMenuTheModifierKeysAreFollowedAsTheyAre) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  PlistArray layout{PlistValue::dictionary({{"tag", PlistValue::integer32(101)},
                                            {"alt", PlistValue::boolean(false)},
                                            {"control", PlistValue::boolean(false)},
                                            {"option", PlistValue::boolean(false)},
                                            {"shift", PlistValue::boolean(false)},
                                            {"command", PlistValue::boolean(false)}})};
  writeSettings({{"WindowOperationMenuItemList", PlistValue::array(std::move(layout))},
                 {"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
                 {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(103)}});
  const int zentile = startZentile();
  ASSERT_TRUE(zentileStarted()) << zentileOutput();
  const xcb_window_t xterm = startFocusedXterm("held-keys");
  ASSERT_NE(xterm, XCB_WINDOW_NONE) << "the xterm is framed and focused";
  const Rect start = reader.frameOf(xterm);
  const Rect area = reader.workArea();
  const auto filled = [&] { return fillsFromTopLeft(reader.frameOf(xterm), area, area.maxX(), area.maxY()); };
  const auto leftHalf = [&] {
    return fillsFromTopLeft(reader.frameOf(xterm), area, area.minX() + area.size.width / 2, area.maxY());
  };
  const auto overlay = [&] { return reader.showsScreenSizedWindowOf(static_cast<std::uint32_t>(zentile)); };

  constexpr int kRounds = 10;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    runOnDisplay({"xdotool", "mousemove", "600", "300"});
    runOnDisplay({"xdotool", "key", "shift+super+2"});
    Rect menu;
    ASSERT_TRUE(waitFor([&] { return (menu = reader.shownPopUp()).size.width > 0; })) << zentileOutput();
    runOnDisplay({"xdotool", "mousemove", std::to_string(int(menu.minX()) + 40), std::to_string(int(menu.maxY()) - 10),
                  "click", "1"});
    ASSERT_TRUE(waitFor(filled)) << reader.frameOf(xterm) << "\n" << zentileOutput();
    ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width == 0 && reader.keyboardFree(); }));

    press("Down");
    ASSERT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; }))
        << "the restore key after the menu: " << reader.frameOf(xterm) << "\n"
        << zentileOutput();

    runOnDisplay({"xdotool", "key", "--delay", "40", "Control_L", "Control_L"});
    ASSERT_TRUE(waitFor(leftHalf)) << "Control pressed twice: " << reader.frameOf(xterm) << "\n" << zentileOutput();
    press("Down");
    ASSERT_TRUE(waitFor([&] { return reader.frameOf(xterm) == start; })) << reader.frameOf(xterm);

    runOnDisplay({"xdotool", "keydown", "alt", "keydown", "super"});
    runOnDisplay({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor(overlay, 10)) << "the overlay opens\n" << zentileOutput();
    runOnDisplay({"xdotool", "keyup", "super", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return !overlay(); }, 10)) << "the overlay closes as the keys come up\n"
                                                         << zentileOutput();
    ASSERT_TRUE(waitFor([&] { return reader.inputFocus() == xterm; }, 10));
    // The overlay's panels are shown past the manager: the grid fading out would pass for the next
    // round's menu.
    ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width == 0; }, 10)) << reader.shownPopUp();
  }
}

// A hundred small applications starting at once while the user presses a hot key: the key is served
// within seconds (about half a second on an idle machine; the bound leaves room for a loaded one),
// not after Zentile has taken in every new window, which took tens of seconds.
TEST_F(ZentileMovesWindows, AHotKeyPressedWhileAHundredApplicationsStartActsWithinSeconds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the bound is the optimised program's; instrumented code runs several times slower";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the bound is the optimised program's; instrumented code runs several times slower";
#endif
#endif
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile();
  ASSERT_TRUE(zentileStarted()) << zentileOutput();
  const std::vector<std::string> onDisplay{"DISPLAY=" + display.display()};
  children_.push_back(spawnWithEnv({"xlogo", "-title", "burst-target", "-geometry", "300x200+400+300"}, onDisplay));
  xcb_window_t target = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        target = static_cast<xcb_window_t>(
            std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                      {"--name", "^burst-target$"})
                             .c_str(),
                         nullptr, 10));
        return target != XCB_WINDOW_NONE && reader.isFramed(target);
      },
      10));
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(target)});
  pump(0.5);
  const Rect area = reader.workArea();
  const std::size_t before = reader.clients().size();

  constexpr int kApplications = 100;
  for (int i = 0; i < kApplications; ++i) {
    const std::string place = "80x60+" + std::to_string(20 + (i % 10) * 110) + "+" + std::to_string(20 + (i / 10) * 70);
    // Windows that never take the focus (input hint false): the key acts on the window focused before.
    children_.push_back(spawnWithEnv({"xlogo", "-geometry", place, "-xrm", "*input: false"}, onDisplay));
  }
  // Pressed once the burst is under way: a tenth of the windows are up.
  ASSERT_TRUE(waitFor([&] { return reader.clients().size() >= before + kApplications / 10; }, 20));
  const std::size_t listedAtPress = reader.clients().size();

  auto leftHalf = [&] {
    return fillsFromTopLeft(reader.frameOf(target), area, area.minX() + area.size.width / 2, area.maxY());
  };
  // Zentile's part ends with its frame request; the manager then answers in turn with the new
  // windows it is taking in, which under load takes it longer than Zentile: seconds on two busy
  // cores. Its answer is awaited as long as the burst's windows are, as the manager's speed is not
  // Zentile's.
  reader.watchManagerRequests();
  reader.frameRequestedFor(target);
  std::optional<double> requested;
  const auto pressed = std::chrono::steady_clock::now();
  auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count(); };
  reader.pressControlOption(0xff51);  // Left
  const bool acted = waitFor(
      [&] {
        if (!requested && reader.frameRequestedFor(target)) requested = since();
        return requested && leftHalf();
      },
      30);
  const double seconds = since();
  ASSERT_TRUE(requested) << "no frame request " << seconds << " s after the key\n" << zentileOutput();
  EXPECT_LT(*requested, 1.0) << "the frame request came " << *requested << " s after the key, pressed with "
                             << listedAtPress - before << " of " << kApplications << " new windows up";
  EXPECT_TRUE(acted) << "the focused window is not in the left half " << seconds << " s after the key, pressed with "
                     << listedAtPress - before << " of " << kApplications << " new windows up\n"
                     << zentileOutput();
  // Every application is still taken in: all windows come up, and Zentile stays to serve the next key.
  EXPECT_TRUE(waitFor([&] { return reader.clients().size() >= before + kApplications; }, 30));
}

}  // namespace
}  // namespace zentile_test
