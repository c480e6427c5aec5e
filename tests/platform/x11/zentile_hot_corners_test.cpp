// The real Zentile program's hot corners on a private display under openbox (four desktops, one
// 1280 x 800 monitor) with a tint2 panel at the right-top corner whose button touches a file. With
// the right-top corner set to switch desktops, the pointer moved into it (XTest) shows the space
// badges (one Zentile window of the badge's size at the corner, read with xwininfo) and a wheel
// step on the corner switches to the next desktop (_NET_CURRENT_DESKTOP read back with xprop); the
// window under the corner pixel is still tint2's, whose button gets a click there, with the corner
// set and fired as with it switched off (with it set, the click also glides the pointer to the
// screen's middle, read back with QueryPointer). With "the right button opens the strip", a right press at
// that corner shows the strip. The pointer reaches each corner in small relative XTest moves, as a
// mouse goes. With three xterms
// used in turn and the left-bottom corner set to the window list, the pointer in that corner shows
// the previous-window tooltip there (a Zentile window 10 pt in from both edges) and a click on the
// corner activates the xterm used before the last one (_NET_ACTIVE_WINDOW read back with xprop);
// set to open the window list instead, a click opens it and a further click at the corner
// activates the list's selection and puts the pointer on it; the wheel up there opens the list
// with the X focus in it, Down and Return switch, and Escape or the pointer leaving the corner
// closes it again, while a list opened by the hot key or from the status menu outlasts a corner
// visit (under openbox and fluxbox); with the middle one of three xterms focused and nothing of the
// test's own in the corner, the list closed by the pointer leaving onto another leaves the focus on
// it (under openbox, fluxbox, stock fluxbox and IceWM); three visits in a row, each with one wheel
// step down, each switch to the window used before (under openbox and IceWM).
// With five xterms and the left-bottom corner set to the cycle-windows strip, the pointer in the
// corner shows the strip there (one Zentile window on the screen's left and bottom edges, none of it
// past them, xwininfo; a screenshot taken with xwd), moving into it keeps it open and the selection
// follows the pointer; an xterm closed meanwhile leaves four thumbnails (a narrower strip), and a
// click on the third activates that xterm.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// The test's hand through XTest: the wheel is buttons 4 (up) and 5 (down).
class HotCornerHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  void click(std::uint8_t button) {
    for (const std::uint8_t type : {std::uint8_t(XCB_BUTTON_PRESS), std::uint8_t(XCB_BUTTON_RELEASE)})
      xcb_test_fake_input(c_, type, button, XCB_CURRENT_TIME, root_, 0, 0, 0);
    // Seen by the server before the call returns.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  // A window of the test's own at `r`, left alone by the manager (override-redirect), that takes its
  // button presses: a panel lying in a corner.
  xcb_window_t putPanel(const Rect& r) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t values[] = {screen_->white_pixel, 1, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(r.origin.x), std::int16_t(r.origin.y),
                      std::uint16_t(r.size.width), std::uint16_t(r.size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, w);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return w;
  }
  // The presses of `button` that reached `panel` since the last call.
  int pressesOn(xcb_window_t panel, std::uint8_t button) {
    takeEvents();
    return std::exchange(presses_[{panel, button}], 0);
  }
  // From now on every change of the current desktop is kept, with the desktop read as it is taken.
  void watchCurrentDesktop() {
    currentDesktop_ = intern("_NET_CURRENT_DESKTOP");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  std::vector<long> desktopChanges() {
    takeEvents();
    return desktops_;
  }
  // The top-level window under the pointer, none over the bare root.
  xcb_window_t underPointer() {
    Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr)};
    return p ? p->child : xcb_window_t(XCB_WINDOW_NONE);
  }

 private:
  void takeEvents() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const int type = e->response_type & 0x7f;
      if (type == XCB_BUTTON_PRESS) {
        const auto* b = reinterpret_cast<const xcb_button_press_event_t*>(e);
        ++presses_[{b->event, b->detail}];
      } else if (type == XCB_PROPERTY_NOTIFY &&
                 reinterpret_cast<const xcb_property_notify_event_t*>(e)->atom == currentDesktop_) {
        Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, currentDesktop_, XCB_ATOM_CARDINAL, 0, 1), nullptr)};
        const bool read = p && p->format == 32 && xcb_get_property_value_length(p.get()) >= 4;
        desktops_.push_back(read ? long(*static_cast<const std::uint32_t*>(xcb_get_property_value(p.get()))) : -1);
      }
      std::free(e);
    }
  }
  std::map<std::pair<xcb_window_t, std::uint8_t>, int> presses_;
  xcb_atom_t currentDesktop_ = XCB_ATOM_NONE;
  std::vector<long> desktops_;
};

class ZentileHotCorners : public X11Test {
 protected:
  explicit ZentileHotCorners(const char* manager = "openbox") : display(manager) {}
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void writeSettings(std::int64_t rightTop, const platform::PlistDictionary& more = {}) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    platform::PlistDictionary d{{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                {"HotCornerRightTopCorner", PlistValue::integer(rightTop)}};
    for (const auto& [key, value] : more) d[key] = value;
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(d)));
  }
  bool logged(const std::string& text) const { return fileText(output).find(text) != std::string::npos; }
  int loggedCount(const std::string& text) const {
    const std::string log = fileText(output);
    int n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++n;
    return n;
  }
  std::string currentDesktop() {
    const std::string p = run({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
    const auto at = p.find("= ");
    return at == std::string::npos ? "" : p.substr(at + 2, 1);
  }
  // The first window titled `title`, as xdotool finds it.
  std::string windowId(const std::string& title) {
    const auto ids = search({"--name", "^" + title + "$"});
    return ids.empty() ? "" : ids.front();
  }
  std::vector<std::string> search(const std::vector<std::string>& criteria) {
    return display.searchWindows(criteria, configDir.filePath("client.txt").toStdString());
  }
  // Asks the manager to activate the window titled `title`, waiting until it is active (bounded).
  void activateAndWait(const std::string& title) {
    const std::string id = windowId(title);
    ASSERT_FALSE(id.empty()) << title;
    run({"xdotool", "windowactivate", "--sync", id});
    ASSERT_TRUE(waitFor([&] { return activeWindow() == std::strtol(id.c_str(), nullptr, 10); }, 10)) << title;
  }
  // The active window's id as xprop prints it on the root, in decimal.
  long activeWindow() {
    const std::string p = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = p.find("# ");
    return at == std::string::npos ? 0 : std::strtol(p.c_str() + at + 2, nullptr, 16);
  }
  // Zentile's viewable windows, each with its frame in root coordinates (xwininfo).
  std::vector<std::pair<std::string, Rect>> shownZentileWindows() {
    std::vector<std::pair<std::string, Rect>> out;
    for (const std::string& id : search({"--onlyvisible", "--pid", std::to_string(zentile)})) {
      const std::string info = run({"xwininfo", "-id", id});
      if (info.find("IsViewable") == std::string::npos) continue;
      bool known = true;
      auto field = [&info, &known](const std::string& name) {
        const auto at = info.find(name);
        known = known && at != std::string::npos;
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
      };
      const Rect frame(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                       field("Height:"));
      if (known) out.emplace_back(id, frame);
    }
    return out;
  }
  // Zentile's viewable windows whose left edge is 10 pt in and whose bottom edge is 10 pt up from the
  // left-bottom corner of the 1280 x 800 screen, larger than an icon.
  int tooltipsShown() {
    int n = 0;
    for (const auto& [id, f] : shownZentileWindows()) {
      if (f.minX() == 10 && f.maxY() == 790 && f.size.width > 60) {
        ++n;
        tooltip = f;
      }
    }
    return n;
  }
  // Zentile's windows of the badge's size (52 x 46) that the manager has taken in, shown or on
  // another desktop: in a frame of the manager's.
  int badgesTakenIn() {
    int n = 0;
    for (const std::string& id : searchedWindows([&](const std::vector<std::string>& a) { return run(a); },
                                                 {"--pid", std::to_string(zentile)})) {
      const std::string info = run({"xwininfo", "-id", id});
      if (info.find("Width: 52\n") == std::string::npos || info.find("Height: 46\n") == std::string::npos) continue;
      const std::string tree = run({"xwininfo", "-tree", "-id", id});
      const auto parent = tree.find("Parent window id:");
      if (parent == std::string::npos) continue;
      const std::string line = tree.substr(parent, tree.find('\n', parent) - parent);
      if (line.find("(the root window)") == std::string::npos) ++n;
    }
    return n;
  }
  // Zentile's viewable windows of the badge's size (52 x 46) at the right-top corner.
  int badgesShown() {
    int n = 0;
    for (const auto& [id, f] : shownZentileWindows())
      if (f.size.width == 52 && f.size.height == 46 && f.minX() > 1100 && f.minY() < 100) ++n;
    return n;
  }
  // Zentile's viewable window on the screen's left and bottom edges, none of it past them: the strip
  // at the left-bottom corner (none: width 0).
  Rect stripShown() {
    for (const auto& [id, f] : shownZentileWindows()) {
      if (f.minX() == 0 && f.maxY() == 800 && f.size.width > 100) {
        stripId = id;
        return f;
      }
    }
    return Rect();
  }
  // Zentile's viewable windows larger than `side` both ways (a badge is 52 x 46), in root coordinates.
  std::vector<Rect> largeZentileWindows(int side) {
    std::vector<Rect> out;
    for (const auto& [id, f] : shownZentileWindows())
      if (f.size.width > side && f.size.height > side) out.push_back(f);
    return out;
  }
  static std::string describe(const std::vector<Rect>& rects) {
    std::ostringstream out;
    for (const Rect& r : rects) out << r << " ";
    return out.str();
  }
  // The xterms `titles` started and used in turn, the last one active.
  void startXtermsUsedInTurn(const std::vector<std::string>& titles) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
      const std::string place = "40x10+" + std::to_string(300 + 300 * i) + "+100";
      children_.push_back(
          spawnWithEnv({"xterm", "-fn", "fixed", "-T", titles[i], "-geometry", place, "-e", "sleep", "300"},
                       {"DISPLAY=" + display.display()}));
    }
    // Shown by the manager, not only created: a busy openbox takes a window in a while after the
    // client made it, and drops an activation asked for before.
    for (const auto& t : titles)
      ASSERT_TRUE(waitFor([&] { return !search({"--onlyvisible", "--name", "^" + t + "$"}).empty(); }, 20)) << t;
  }
  // With Zentile running (its log at zentile.app.debug), until it has read the last one as used
  // last: what a corner opens starts with that window, and a busy Zentile reads the activation a
  // moment after the manager has made it.
  void useInTurn(const std::vector<std::string>& titles) {
    const std::string last = titles.empty() || output.empty() ? std::string() : windowId(titles.back());
    const std::string inUse = "window " + last + " recorded as in use";
    const int before = last.empty() ? 0 : loggedCount(inUse);
    for (const auto& t : titles) {
      ASSERT_NO_FATAL_FAILURE(activateAndWait(t));
      pump(0.3);
    }
    if (last.empty()) return;
    ASSERT_TRUE(waitFor([&] { return loggedCount(inUse) > before; }, 10)) << fileText(output);
  }

  // tint2 at the right-top corner, one button that touches a file when clicked; that file's path.
  std::string startTint2AtTheRightTopCorner() {
    const std::string touched = configDir.filePath("tint2-clicked").toStdString();
    const std::string rc = configDir.filePath("tint2rc").toStdString();
    {
      QFile f(QString::fromStdString(rc));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << rc;
      f.write(
          QByteArray::fromStdString("panel_items = P\npanel_position = top right horizontal\npanel_size = 60 24\n"
                                    "panel_margin = 0 0\npanel_padding = 0 0 0\npanel_shrink = 1\nstrut_policy = none\n"
                                    "button = new\nbutton_text = HC\nbutton_padding = 0 0\n"
                                    "button_lclick_command = touch " +
                                    touched + "\n"));
    }
    children_.push_back(spawnWithEnv({"tint2", "-c", rc}, {"DISPLAY=" + display.display()},
                                     configDir.filePath("tint2.txt").toStdString()));
    // Up before anything reaches the corner: a wheel step there would else go to the desktop.
    EXPECT_TRUE(waitFor(
        [&] {
          return !searchedText([&](const std::vector<std::string>& a) { return run(a); },
                               {"--onlyvisible", "--classname", "tint2"})
                      .empty();
        },
        20))
        << fileText(configDir.filePath("tint2.txt").toStdString());
    return touched;
  }

  // Over the bare desktop at the right-top corner, set to switch desktops, four notches down and four
  // up step one desktop each, wrapping: the corner's wheel is Zentile's alone there, and the
  // manager's own desktop wheel does not switch a second time. Every change of the current desktop
  // is kept, read as it comes, and compared: a double step within a notch shows even when the
  // desktop it ends on is right.
  void wheelFourDownAndFourUpAtTheDesktopsCorner() {
    ASSERT_FALSE(display.display().empty());
    writeSettings(1);
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(
        display.display(), configDir.path().toStdString(), output,
        "zentile.app.info=true;zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
    ASSERT_TRUE(waitFor([&] { return currentDesktop() == "0"; }, 10)) << currentDesktop();
    HotCornerHand hand(display.display());
    ASSERT_TRUE(hand.connected());
    hand.watchCurrentDesktop();
    hand.moveTo(Point{640, 400});
    hand.glideTo(Point{1279, 0}, Point{6, -6});
    ASSERT_TRUE(waitFor([&] { return logged("fired: switch space"); }, 10)) << fileText(output);
    ASSERT_TRUE(waitFor([&] { return badgesShown() == 1; }, 10));
    const struct Notch {
      std::uint8_t button;  // 5: down, 4: up
      const char* desktop;  // the current desktop after it
    } notches[] = {{5, "1"}, {5, "2"}, {5, "3"}, {5, "0"}, {4, "3"}, {4, "2"}, {4, "1"}, {4, "0"}};
    std::string seen = "0";
    int steps = 0;
    for (const Notch& n : notches) {
      // At a person's pace: a notch more than a quarter second after the last starts a new scroll,
      // which at the last desktop wraps to the first.
      if (steps > 0) pump(0.6);
      hand.click(n.button);
      // The step is taken and over (Zentile steps again), and the desktop it went to is current.
      EXPECT_TRUE(waitFor(
          [&] {
            hand.desktopChanges();
            return loggedCount("space step over") == steps + 1;
          },
          10))
          << fileText(output);
      steps = loggedCount("space step over");
      EXPECT_TRUE(waitFor(
          [&] {
            hand.desktopChanges();
            return currentDesktop() == n.desktop;
          },
          5))
          << seen << " then " << currentDesktop();
      seen += " " + currentDesktop();
    }
    EXPECT_EQ(seen, "0 1 2 3 0 3 2 1 0");
    pump(0.5);
    EXPECT_EQ(hand.desktopChanges(), (std::vector<long>{1, 2, 3, 0, 3, 2, 1, 0})) << "every desktop gone to";
  }

  // The wheel up at the previous-window corner opens the window list the corner drives. It has the
  // keyboard as a list opened by a click has: Down steps its selection and Return switches to it;
  // the wheel there opens it again, and Escape closes it, or the pointer leaving the corner. A panel of
  // the test's own lies in the corner, so that the manager's own desktop wheel (fluxbox's) never gets
  // the notch.
  void theWheelsListTakesTheSelectionsKeysAndClosesAsThePointerLeaves() {
    ASSERT_FALSE(display.display().empty());
    const std::vector<std::string> titles{"wk-one", "wk-two", "wk-three"};
    startXtermsUsedInTurn(titles);
    writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)}});
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true;"
                                  "zentile.features.window_list.debug=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
    useInTurn(titles);
    HotCornerHand hand(display.display());
    ASSERT_TRUE(hand.connected());
    hand.putPanel(Rect(0, 760, 40, 40));
    hand.moveTo(Point{640, 400});
    hand.glideTo(Point{0, 799}, Point{-6, 6});
    ASSERT_TRUE(waitFor([&] { return logged("fired: previous window"); }, 10)) << fileText(output);
    ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
    // The list shown by the wheel, with the X server's input focus in it.
    const auto openByTheWheel = [&] {
      hand.click(4);
      Rect list;
      return waitFor(
          [&] {
            const auto large = largeZentileWindows(150);
            list = large.empty() ? Rect() : large.front();
            return list.size.width > 0 && hand.frameOf(hand.inputFocus()) == list;
          },
          10);
    };
    ASSERT_TRUE(openByTheWheel()) << "the list with the keyboard " << describe(largeZentileWindows(150)) << " focus on "
                                  << hand.inputFocus() << fileText(output);
    // It opens on wk-two, the window used before; Down steps on to wk-one.
    const long one = std::strtol(windowId("wk-one").c_str(), nullptr, 10);
    for (const xcb_keysym_t key : {xcb_keysym_t(0xff54), xcb_keysym_t(0xff0d)}) {  // Down, Return
      hand.key(key, true);
      hand.key(key, false);
    }
    EXPECT_TRUE(waitFor([&] { return activeWindow() == one; }, 10)) << activeWindow() << fileText(output);
    EXPECT_TRUE(waitFor([&] { return largeZentileWindows(150).empty(); }, 10)) << "the switch closes the list";

    // Opened again where the pointer stays, Escape closes it with no switch; opened once more, a
    // click on the bare desktop closes it, with no switch either.
    ASSERT_TRUE(openByTheWheel()) << "opened again " << describe(largeZentileWindows(150)) << fileText(output);
    hand.key(0xff1b, true);  // Escape
    hand.key(0xff1b, false);
    EXPECT_TRUE(waitFor([&] { return largeZentileWindows(150).empty(); }, 10))
        << "Escape closes it " << describe(largeZentileWindows(150)) << fileText(output);
    EXPECT_EQ(activeWindow(), one);
    // Opened a third time, it takes Down while the pointer stays at the corner; the pointer's leaving
    // ends the corner's visit and closes the list with it, switching to nothing.
    ASSERT_TRUE(openByTheWheel()) << "opened a third time " << describe(largeZentileWindows(150)) << fileText(output);
    const int keys = loggedCount("list key");
    hand.key(0xff54, true);  // Down
    hand.key(0xff54, false);
    ASSERT_TRUE(waitFor([&] { return loggedCount("list key") > keys; }, 10)) << fileText(output);
    EXPECT_EQ(largeZentileWindows(150).size(), 1u) << "open while the pointer stays";
    const int visits = loggedCount("the corner visit ends");
    hand.glideTo(Point{1000, 760}, Point{});
    ASSERT_TRUE(waitFor([&] { return loggedCount("the corner visit ends") > visits; }, 10)) << fileText(output);
    EXPECT_TRUE(waitFor([&] { return largeZentileWindows(150).empty(); }, 10))
        << "closed with the visit " << describe(largeZentileWindows(150)) << fileText(output);
    EXPECT_EQ(activeWindow(), one);
    // The keys go to that xterm again.
    EXPECT_TRUE(waitFor([&] { return hand.frameOf(hand.inputFocus()) == hand.frameOf(xcb_window_t(one)); }, 10))
        << "focus on " << hand.inputFocus() << fileText(output);
  }

  // A list opened by the hot key (kept open) or from the status menu is not the corner's: a corner
  // visit that ends while it shows leaves it open. The hot key's list opens while the corner has
  // fired (its tooltip shows), the menu's with the pointer at the tray; then the pointer goes into the
  // corner and out again. Escape closes each.
  void aListOpenedElsewhereOutlastsACornerVisit() {
    ASSERT_FALSE(display.display().empty());
    OutsideTray tray(display.display());
    tray.startTray(600, 0);
    const std::vector<std::string> titles{"ko-one", "ko-two", "ko-three"};
    startXtermsUsedInTurn(titles);
    writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                      {"FlagWindowListKeep", PlistValue::boolean(true)},
                      {"FlagMouseCursorAutoMove", PlistValue::boolean(false)}});
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                  "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true;"
                                  "zentile.platform.x11.debug=true;zentile.features.hot_corners.debug=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor(
        [&] { return logged("hot corners watch 1 corners") && logged("hot key Zentile.hotkey.windowList registered"); },
        20))
        << fileText(output);
    ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << fileText(output);
    useInTurn(titles);
    HotCornerHand hand(display.display());
    ASSERT_TRUE(hand.connected());
    hand.putPanel(Rect(0, 760, 40, 40));
    const auto listShown = [&] { return largeZentileWindows(150).size() == 1; };
    const auto escape = [&] {
      hand.key(0xff1b, true);
      hand.key(0xff1b, false);
      EXPECT_TRUE(waitFor([&] { return largeZentileWindows(150).empty(); }, 10)) << fileText(output);
    };
    const auto outOfTheCorner = [&](const char* opener) {
      const int visits = loggedCount("the corner visit ends");
      hand.glideTo(Point{300, 500}, Point{});
      ASSERT_TRUE(waitFor([&] { return loggedCount("the corner visit ends") > visits; }, 10))
          << opener << fileText(output);
      EXPECT_TRUE(listShown()) << opener << " " << describe(largeZentileWindows(150)) << fileText(output);
    };

    hand.moveTo(Point{640, 400});
    hand.glideTo(Point{0, 799}, Point{-6, 6});
    ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
    run({"xdotool", "key", "alt+Tab"});
    ASSERT_TRUE(waitFor(listShown, 10)) << "by the hot key " << fileText(output);
    ASSERT_NO_FATAL_FAILURE(outOfTheCorner("the hot key's list"));
    escape();

    hand.glideTo(Point{616, 16}, Point{});
    hand.click(1);
    ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 5)) << fileText(output);
    run({"xdotool", "key", "Down", "Return"});
    ASSERT_TRUE(waitFor(listShown, 10)) << "from the status menu " << fileText(output);
    // Seen at the corner before it leaves, as a person's pointer rests there a moment.
    const int entries = loggedCount("pointer entered corner square");
    hand.glideTo(Point{0, 799}, Point{-6, 6});
    ASSERT_TRUE(waitFor([&] { return loggedCount("pointer entered corner square") > entries; }, 10))
        << fileText(output);
    ASSERT_NO_FATAL_FAILURE(outOfTheCorner("the status menu's list"));
    escape();
  }

  // Three visits in a row at the previous-window corner, each with one wheel step down: each visit
  // starts with no direction of its own, so each step switches to the window used before (the two
  // last used xterms change places every time). `heldKeysNotice`: the manager holds keys of
  // Zentile's, whose start-up notice is answered first (IceWM).
  void eachVisitsWheelStepSwitches(bool heldKeysNotice) {
    ASSERT_FALSE(display.display().empty());
    const std::vector<std::string> titles{"ww-one", "ww-two", "ww-three"};
    startXtermsUsedInTurn(titles);
    writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)}});
    output = configDir.filePath("zentile.txt").toStdString();
    zentile =
        startZentileProgram(display.display(), configDir.path().toStdString(), output,
                            "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true");
    children_.push_back(zentile);
    ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
    if (heldKeysNotice) {
      ASSERT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& args) { return run(args); }));
    }
    useInTurn(titles);
    const long two = std::strtol(windowId("ww-two").c_str(), nullptr, 10);
    const long three = std::strtol(windowId("ww-three").c_str(), nullptr, 10);
    HotCornerHand hand(display.display());
    ASSERT_TRUE(hand.connected());
    hand.moveTo(Point{640, 400});
    for (const long expected : {two, three, two}) {
      const int fired = loggedCount("fired: previous window");
      hand.glideTo(Point{0, 799}, Point{-6, 6});
      ASSERT_TRUE(waitFor([&] { return loggedCount("fired: previous window") > fired; }, 10)) << fileText(output);
      ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
      hand.click(5);
      EXPECT_TRUE(waitFor([&] { return activeWindow() == expected; }, 10))
          << "visit to " << expected << ": " << activeWindow() << fileText(output);
      const int visits = loggedCount("the corner visit ends");
      hand.glideTo(Point{640, 400}, Point{});
      ASSERT_TRUE(waitFor([&] { return loggedCount("the corner visit ends") > visits; }, 10)) << fileText(output);
      ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 0; }, 10)) << fileText(output);
    }
  }

  PrivateDisplay display;
  std::string stripId;
  Rect tooltip;  // the last tooltip found
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = 0;
};

TEST_F(ZentileHotCorners, TheRightTopCornerSwitchesDesktopsAndOffLetsTheClickThrough) {
  ASSERT_FALSE(display.display().empty());
  // tint2 at the right-top corner: one button that touches a file when clicked.
  const std::string touched = startTint2AtTheRightTopCorner();
  writeSettings(1);
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(
      display.display(), configDir.path().toStdString(), output,
      "zentile.app.info=true;zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 10)) << fileText(output);
  ASSERT_EQ(currentDesktop(), "0");

  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  // Into the corner as a mouse goes: the badges show there.
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{1279, 0}, Point{6, -6});
  ASSERT_TRUE(waitFor([&] { return logged("fired: switch space"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return badgesShown() == 1; }, 10)) << "the current desktop's badge";
  // A wheel step down on the corner: the next desktop.
  hand.click(5);
  EXPECT_TRUE(waitFor([&] { return currentDesktop() == "1"; }, 10)) << currentDesktop() << fileText(output);
  pump(0.5);
  EXPECT_EQ(currentDesktop(), "1") << "one notch, one desktop";
  EXPECT_TRUE(waitFor([&] { return badgesShown() == 1; }, 10)) << "the new desktop's own badge";

  // The corner still fired and set: nothing of Zentile's lies over it, and tint2 gets the click.
  const xcb_window_t under = hand.underPointer();
  ASSERT_NE(under, XCB_WINDOW_NONE) << "tint2's panel";
  EXPECT_EQ(hand.windowOfProcess(under, std::uint32_t(zentile), 3), xcb_window_t(XCB_WINDOW_NONE))
      << "a window of Zentile's over the corner";
  hand.click(1);
  EXPECT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(touched)); }, 10))
      << fileText(configDir.filePath("tint2.txt").toStdString()) << fileText(output);
  QFile::remove(QString::fromStdString(touched));
  // The click at the switch-space corner also glides the pointer to the screen's middle, whose last
  // step lands there: a move of the test's own before that would be undone by the glide's later
  // steps, which would carry the pointer off the corner after the test put it back.
  EXPECT_TRUE(waitFor([&] { return hand.pointer() == Point{640, 400}; }, 10)) << hand.pointer();

  // Away and back to the first desktop; the corner off: the click at the corner reaches tint2.
  EXPECT_TRUE(waitFor([&] { return badgesShown() == 0; }, 10));
  run({"xdotool", "set_desktop", "0"});
  writeSettings(0);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 0 corners"); }, 10)) << fileText(output);
  hand.moveTo(Point{1279, 0});
  hand.click(1);
  EXPECT_TRUE(waitFor([&] { return QFile::exists(QString::fromStdString(touched)); }, 10))
      << fileText(configDir.filePath("tint2.txt").toStdString());
  EXPECT_EQ(currentDesktop(), "0");
}

TEST_F(ZentileHotCorners, TheLeftBottomCornerShowsThePreviousWindowAndAClickSwitchesToIt) {
  ASSERT_FALSE(display.display().empty());
  const char* titles[] = {"hc-one", "hc-two", "hc-three"};
  const char* places[] = {"40x10+300+100", "40x10+600+100", "40x10+900+100"};
  for (int i = 0; i < 3; ++i)
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", titles[i], "-geometry", places[i], "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  for (const char* t : titles) ASSERT_TRUE(waitFor([&] { return !windowId(t).empty(); }, 20)) << t;
  writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                    {"TagHotCornerWindowListLeftMouseDown", PlistValue::integer(3)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.features.hot_corners.info=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  // Used in turn: hc-three is active, hc-two the one before.
  for (const char* t : titles) {
    ASSERT_NO_FATAL_FAILURE(activateAndWait(t));
    pump(0.3);
  }
  EXPECT_EQ(tooltipsShown(), 0);

  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.moveTo(Point{0, 799});
  ASSERT_TRUE(waitFor([&] { return logged("fired: previous window"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << "the tooltip in the corner" << fileText(output);
  EXPECT_TRUE(logged("previous-window tooltip shows")) << fileText(output);
  // The xterm's picture (white) fills the image area over the black root; a blank would not.
  pump(0.3);
  OutsideView view(display.display());
  const Rect inside(tooltip.minX() + 12, tooltip.minY() + 12, tooltip.size.width - 24, tooltip.size.height - 24);
  EXPECT_LT(view.shownBlackShare(inside), 0.5) << "the last-used xterm's thumbnail";

  // A click on the corner: the previous xterm is active, the tooltip gone with the corner's panel.
  hand.click(1);
  const long two = std::strtol(windowId("hc-two").c_str(), nullptr, 10);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == two; }, 10)) << activeWindow() << fileText(output);
  EXPECT_TRUE(waitFor([&] { return tooltipsShown() == 0; }, 10));
}

TEST_F(ZentileHotCorners, TheLeftBottomCornerShowsTheStripAndAClickOnAThumbnailSwitchesToItsXterm) {
  ASSERT_FALSE(display.display().empty());
  const char* titles[] = {"st-one", "st-two", "st-three", "st-four", "st-five"};
  pid_t xterms[5] = {};
  for (int i = 0; i < 5; ++i) {
    const std::string place = "40x10+" + std::to_string(10 + 250 * i) + "+60";
    xterms[i] = spawnWithEnv({"xterm", "-fn", "fixed", "-T", titles[i], "-geometry", place, "-e", "sleep", "300"},
                             {"DISPLAY=" + display.display()});
    children_.push_back(xterms[i]);
  }
  for (const char* t : titles) ASSERT_TRUE(waitFor([&] { return !windowId(t).empty(); }, 20)) << t;
  writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(3)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(
      display.display(), configDir.path().toStdString(), output,
      "zentile.app.info=true;zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  // Used in turn: st-five in front, st-one at the back.
  for (const char* t : titles) {
    ASSERT_NO_FATAL_FAILURE(activateAndWait(t));
    pump(0.3);
  }

  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.moveTo(Point{0, 799});
  ASSERT_TRUE(waitFor([&] { return logged("fired: cycle-windows strip"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return logged("cycle-windows strip shows 5 windows"); }, 10)) << fileText(output);
  Rect five;
  ASSERT_TRUE(waitFor([&] { return (five = stripShown()).size.width > 0; }, 10)) << "the strip at the corner";
  EXPECT_GT(five.size.width, 5 * five.size.height / 2) << "five thumbnails in a row";
  pump(0.5);
  const std::string shot = configDir.filePath("strip.xwd").toStdString();
  run({"xwd", "-silent", "-id", stripId, "-out", shot});
  EXPECT_GT(QFile(QString::fromStdString(shot)).size(), 1000);
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) QFile::copy(QString::fromStdString(shot), keep);
  // The thumbnails' middle row: a fifth of the strip apart.
  const double pitch = five.size.width / 5, row = five.minY() + five.size.height * 0.45;

  // Into the strip: it stays, and the thumbnail under the pointer is selected.
  hand.moveTo(Point{std::floor(pitch * 0.5), std::floor(row)});
  EXPECT_TRUE(waitFor([&] { return logged("strip stays open off its corner"); }, 10)) << fileText(output);
  hand.moveTo(Point{std::floor(pitch * 1.5), std::floor(row)});
  EXPECT_TRUE(waitFor([&] { return logged("strip selects item 1"); }, 10)) << fileText(output);

  // The oldest xterm closes: four thumbnails.
  ::kill(xterms[0], SIGTERM);
  Rect four;
  EXPECT_TRUE(waitFor(
      [&] {
        four = stripShown();
        return four.size.width > 0 && std::fabs(four.size.width - (five.size.width - pitch)) < pitch / 4;
      },
      10))
      << "the strip one thumbnail shorter: " << four.size.width << " of " << five.size.width << fileText(output);

  // A click on the third thumbnail: st-three is active and the strip goes.
  hand.moveTo(Point{std::floor(four.size.width * 2.5 / 4), std::floor(row)});
  EXPECT_TRUE(waitFor([&] { return logged("strip selects item 2"); }, 10)) << fileText(output);
  hand.click(1);
  const long three = std::strtol(windowId("st-three").c_str(), nullptr, 10);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == three; }, 10)) << activeWindow() << fileText(output);
  EXPECT_TRUE(waitFor([&] { return stripShown().size.width == 0; }, 10)) << "the strip faded out";
}

// "The right button opens the strip": at the desktops corner a right press shows the strip of the
// desktop's windows at once.
TEST_F(ZentileHotCorners, TheRightButtonAtTheDesktopsCornerOpensTheStrip) {
  ASSERT_FALSE(display.display().empty());
  startXtermsUsedInTurn({"rs-one", "rs-two"});
  useInTurn({"rs-one", "rs-two"});
  writeSettings(1, {{"TagHotCornerSpaceChangeHolding", PlistValue::integer(2)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.features.hot_corners.info=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{1279, 0}, Point{6, -6});
  ASSERT_TRUE(waitFor([&] { return logged("fired: switch space"); }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return badgesShown() == 1; }, 10));
  EXPECT_TRUE(largeZentileWindows(60).empty());
  hand.button(true, 3);
  // The strip along the top edge from the corner: a Zentile window reaching the screen's right edge.
  Rect strip;
  EXPECT_TRUE(waitFor(
      [&] {
        for (const Rect& r : largeZentileWindows(60))
          if (r.maxX() >= 1279 && r.minY() <= 1) strip = r;
        return strip.size.width > 0;
      },
      10))
      << fileText(output);
  hand.button(false, 3);
  hand.glideTo(Point{640, 400}, Point{});
  EXPECT_TRUE(waitFor([&] { return largeZentileWindows(60).empty(); }, 10)) << "gone with the corner";
}

// A click on the previous-window tooltip opens the window list, driven from the corner; a further
// click at the corner switches to the list's selection and puts the pointer on that window.
TEST_F(ZentileHotCorners, AClickAtTheCornerOfTheListItOpenedSwitchesAndMovesThePointerOntoTheWindow) {
  ASSERT_FALSE(display.display().empty());
  const std::vector<std::string> titles{"wl-one", "wl-two", "wl-three"};
  startXtermsUsedInTurn(titles);
  writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                    {"TagHotCornerWindowListLeftMouseDown", PlistValue::integer(2)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true;"
                                "zentile.features.hot_corners.debug=true;"
                                "zentile.features.window_list.info=true;zentile.features.window_list.debug=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  useInTurn(titles);
  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{0, 799}, Point{-6, 6});
  ASSERT_TRUE(waitFor([&] { return logged("fired: previous window"); }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
  hand.click(1);
  // The list, far larger than the tooltip.
  ASSERT_TRUE(waitFor([&] { return !largeZentileWindows(150).empty(); }, 10))
      << "the window list " << describe(largeZentileWindows(150)) << fileText(output);
  const long two = std::strtol(windowId("wl-two").c_str(), nullptr, 10);
  EXPECT_NE(activeWindow(), two) << "no switch yet";
  hand.click(1);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == two; }, 10)) << activeWindow() << fileText(output);
  const Rect frame = hand.frameOf(xcb_window_t(two));
  EXPECT_TRUE(waitFor(
      [&] {
        const Point p = hand.pointer();
        return p.x >= frame.minX() && p.x < frame.maxX() && p.y >= frame.minY() && p.y < frame.maxY();
      },
      10))
      << "the pointer on wl-two " << frame << " at " << hand.pointer().x << ", " << hand.pointer().y;
}

TEST_F(ZentileHotCorners, TheWheelsListTakesTheSelectionsKeysAndClosesAsThePointerLeaves) {
  theWheelsListTakesTheSelectionsKeysAndClosesAsThePointerLeaves();
}

TEST_F(ZentileHotCorners, AListOpenedElsewhereOutlastsACornerVisit) { aListOpenedElsewhereOutlastsACornerVisit(); }

TEST_F(ZentileHotCorners, EachVisitsWheelStepAtThePreviousWindowCornerSwitches) { eachVisitsWheelStepSwitches(false); }

// openbox with its stock mouse bindings, whose wheel on the bare desktop switches desktops.
class ZentileHotCornersUnderOpenboxStockMouse : public ZentileHotCorners {
 protected:
  ZentileHotCornersUnderOpenboxStockMouse() : ZentileHotCorners(PrivateDisplay::kOpenboxStockMouse) {}
};

TEST_F(ZentileHotCornersUnderOpenboxStockMouse, EachWheelNotchAtTheDesktopsCornerStepsOneDesktop) {
  wheelFourDownAndFourUpAtTheDesktopsCorner();
}

// At the previous-window corner the wheel down switches to the window used before, on the desktop
// it is on: openbox's desktop wheel does not take the notch to the next desktop as well.
TEST_F(ZentileHotCornersUnderOpenboxStockMouse, TheWheelAtThePreviousWindowCornerSwitchesOnlyTheWindow) {
  ASSERT_FALSE(display.display().empty());
  const std::vector<std::string> titles{"pw-one", "pw-two", "pw-three"};
  startXtermsUsedInTurn(titles);
  writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  useInTurn(titles);
  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.watchCurrentDesktop();
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{0, 799}, Point{-6, 6});
  ASSERT_TRUE(waitFor([&] { return logged("fired: previous window"); }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
  hand.click(5);
  const long two = std::strtol(windowId("pw-two").c_str(), nullptr, 10);
  EXPECT_TRUE(waitFor([&] { return activeWindow() == two; }, 10)) << activeWindow() << fileText(output);
  pump(0.5);
  EXPECT_EQ(currentDesktop(), "0");
  EXPECT_EQ(hand.desktopChanges(), std::vector<long>{}) << "the desktops openbox went to";
  EXPECT_EQ(activeWindow(), two);
}

class ZentileHotCornersUnderFluxbox : public ZentileHotCorners {
 protected:
  ZentileHotCornersUnderFluxbox() : ZentileHotCorners("fluxbox") {}
};

// Under fluxbox the corner's first wheel step switches too: the wheel comes from the pointer's own
// stream, with no window of Zentile's mapped at the corner for it to reach first. A panel of the
// test's own lies in the corner (which also keeps fluxbox's own wheel on the desktop out of it) and
// gets the wheel's press as well. fluxbox follows a window raised on another desktop there, and the
// corner shows a badge on each of the four: the one step is the only switch, also once fluxbox has
// taken in every badge (which a busy fluxbox does late), and the new desktop shows its own badge.
// fluxbox's own desktop wheel is a stock binding too, and it follows a badge raised on another
// desktop there: a switch of either kind would show as a second change within a notch.
TEST_F(ZentileHotCornersUnderFluxbox, EachWheelNotchAtTheDesktopsCornerStepsOneDesktop) {
  wheelFourDownAndFourUpAtTheDesktopsCorner();
}

class ZentileHotCornersUnderIceWM : public ZentileHotCorners {
 protected:
  ZentileHotCornersUnderIceWM() : ZentileHotCorners("icewm") {}
};

TEST_F(ZentileHotCornersUnderIceWM, EachWheelNotchAtTheDesktopsCornerStepsOneDesktop) {
  wheelFourDownAndFourUpAtTheDesktopsCorner();
}

TEST_F(ZentileHotCornersUnderIceWM, EachVisitsWheelStepAtThePreviousWindowCornerSwitches) {
  eachVisitsWheelStepSwitches(true);
}

TEST_F(ZentileHotCornersUnderFluxbox, TheWheelsListTakesTheSelectionsKeysAndClosesAsThePointerLeaves) {
  theWheelsListTakesTheSelectionsKeysAndClosesAsThePointerLeaves();
}

TEST_F(ZentileHotCornersUnderFluxbox, AListOpenedElsewhereOutlastsACornerVisit) {
  aListOpenedElsewhereOutlastsACornerVisit();
}

TEST_F(ZentileHotCornersUnderFluxbox, TheFirstWheelStepAtTheDesktopsCornerSwitches) {
  ASSERT_FALSE(display.display().empty());
  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  const xcb_window_t panel = hand.putPanel(Rect(1240, 0, 40, 40));
  writeSettings(1);
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.features.hot_corners.info=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return currentDesktop() == "0"; }, 10)) << currentDesktop();
  hand.watchCurrentDesktop();
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{1279, 0}, Point{6, -6});
  ASSERT_TRUE(waitFor([&] { return logged("fired: switch space"); }, 10)) << fileText(output);
  ASSERT_EQ(hand.underPointer(), panel);
  hand.click(5);
  // The changes are taken while waiting, so that each is read close to when it came.
  EXPECT_TRUE(waitFor(
      [&] {
        hand.desktopChanges();
        return currentDesktop() == "1";
      },
      10))
      << currentDesktop() << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] {
        hand.desktopChanges();
        return badgesTakenIn() == 4;
      },
      20))
      << badgesTakenIn();
  EXPECT_TRUE(waitFor([&] { return badgesShown() == 1; }, 10)) << "the new desktop's own badge";
  EXPECT_EQ(hand.desktopChanges(), std::vector<long>{1}) << "the desktops fluxbox went to" << fileText(output);
  int presses = 0;
  EXPECT_TRUE(waitFor([&] { return (presses += hand.pressesOn(panel, 5)) == 1; }, 10)) << "the panel's own press";
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

// The wheel's list at the previous-window corner, opened over three xterms of which the middle one
// has the focus, closes as the pointer leaves the corner onto another xterm: the focus stays on the
// middle one, under each manager (fluxbox also as shipped; the notice of the keys IceWM and stock
// fluxbox hold answered first). Nothing of the test's own lies in the corner, as on a person's
// desktop: the wheel's press reaches the manager too, and fluxbox, left to itself when the list's
// panel goes, gives the focus to another xterm. Stock fluxbox's toolbar lies in the corner and
// switches to another xterm by that same wheel step, often before Zentile has read the step.
class ZentileHotCornersVisitEnd : public ZentileHotCorners, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileHotCornersVisitEnd() : ZentileHotCorners(GetParam()) {}
};

TEST_P(ZentileHotCornersVisitEnd, TheListClosedWithTheVisitLeavesTheFocusWhereItWas) {
  ASSERT_FALSE(display.display().empty());
  const std::vector<std::string> titles{"ve-one", "ve-two", "ve-three"};
  startXtermsUsedInTurn(titles);
  writeSettings(0, {{"HotCornerLeftBottomCorner", PlistValue::integer(2)}});
  output = configDir.filePath("zentile.txt").toStdString();
  zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                "zentile.app.info=true;zentile.app.debug=true;zentile.features.hot_corners.info=true");
  children_.push_back(zentile);
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners"); }, 20)) << fileText(output);
  if (std::string(GetParam()) != "openbox" && std::string(GetParam()) != "fluxbox") {
    ASSERT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& args) { return run(args); }));
  }
  useInTurn({"ve-one", "ve-three", "ve-two"});
  const long two = std::strtol(windowId("ve-two").c_str(), nullptr, 10);
  HotCornerHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.glideTo(Point{0, 799}, Point{-6, 6});
  ASSERT_TRUE(waitFor([&] { return tooltipsShown() == 1; }, 10)) << fileText(output);
  hand.click(4);
  Rect list;
  ASSERT_TRUE(waitFor(
      [&] {
        const auto large = largeZentileWindows(150);
        list = large.empty() ? Rect() : large.front();
        return list.size.width > 0 && hand.frameOf(hand.inputFocus()) == list;
      },
      10))
      << "the list with the keyboard " << describe(largeZentileWindows(150)) << fileText(output);
  const int visits = loggedCount("the corner visit ends");
  hand.glideTo(Point{1000, 150}, Point{});  // onto ve-three
  ASSERT_TRUE(waitFor([&] { return loggedCount("the corner visit ends") > visits; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return largeZentileWindows(150).empty(); }, 10)) << describe(largeZentileWindows(150));
  EXPECT_TRUE(waitFor([&] { return hand.frameOf(hand.inputFocus()) == hand.frameOf(xcb_window_t(two)); }, 10))
      << "focus on " << hand.inputFocus() << fileText(output);
  // The manager names its active window after it has moved the keyboard (fluxbox a moment later).
  EXPECT_TRUE(waitFor([&] { return activeWindow() == two; }, 10)) << "active " << activeWindow();
}

INSTANTIATE_TEST_SUITE_P(Managers, ZentileHotCornersVisitEnd,
                         ::testing::Values("openbox", "fluxbox", "icewm", PrivateDisplay::kFluxboxAsShipped),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace zentile_test
