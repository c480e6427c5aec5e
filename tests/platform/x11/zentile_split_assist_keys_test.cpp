// The real Zentile program's split assist and the keys typed around it: a key typed before the
// assist shows is the assist's; where no assist can show, every key reaches the focused window once
// and in order; an assist opened by a right click on a client-drawn maximise button, whose own menu
// holds the keyboard, takes the keyboard once that menu has closed.
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/x11/gtk_client.h"
#include "tests/platform/x11/zentile_split_assist_fixture.h"

namespace zentile_test {
namespace {

// A key typed after Control-Option-Left and before the assist shows is the assist's, as it would be
// in the shown assist: Escape keeps it from showing, Return places the selected xterm, the same
// operation key closes it. Typed 12 ms after the operation's key, while the window still settles.
struct EarlyKeyCase {
  const char* name;
  const char* key;
  const char* manager;
};

class ZentileSplitAssistEarlyKey : public ZentileSplitAssist, public ::testing::WithParamInterface<EarlyKeyCase> {
 protected:
  ZentileSplitAssistEarlyKey() : ZentileSplitAssist(GetParam().manager) {}
};

TEST_P(ZentileSplitAssistEarlyKey, AKeyTypedBeforeTheAssistShowsIsTheAssists) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << GetParam().manager << " is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(
      startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}}, a, b, c));
  KeyboardHeldProbe keyboard(display.display());
  ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "the keyboard is free";
  const Rect area = reader.workArea();
  const Rect beforeB = reader.frameOf(b), beforeC = reader.frameOf(c);
  const std::string key = GetParam().key;

  run({"xdotool", "key", "--delay", "12", "ctrl+alt+Left", key});
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(a).maxX() <= area.midX() + 2; }, 10)) << reader.frameOf(a) << "\n"
                                                                                        << fileText(output);
  if (key == "Escape") {
    // Kept from showing, or (typed as it showed) closed at once.
    ASSERT_TRUE(waitFor(
        [&] { return logged("Escape typed before the assist showed: not shown") == 1 || logged("assist closed") == 1; },
        10))
        << fileText(output);
    EXPECT_EQ(logged("assist open"), logged("assist closed")) << fileText(output);
  } else if (key == "Return") {
    auto inRightHalf = [&](const Rect& f) {
      return std::abs(f.minX() - area.midX()) <= 12 && f.maxX() >= area.maxX() - 12 && f.maxY() >= area.maxY() - 24;
    };
    ASSERT_TRUE(waitFor([&] { return inRightHalf(reader.frameOf(b)) || inRightHalf(reader.frameOf(c)); }, 10))
        << reader.frameOf(b) << " " << reader.frameOf(c) << "\n"
        << fileText(output);
  } else {
    ASSERT_TRUE(waitFor([&] { return logged("assist closed") >= 1; }, 10)) << fileText(output);
  }
  EXPECT_TRUE(waitFor([&] { return !keyboard.heldElsewhere(); }, 10)) << "the keyboard free\n" << fileText(output);
  if (key != "Return") {
    EXPECT_EQ(reader.frameOf(b), beforeB);
    EXPECT_EQ(reader.frameOf(c), beforeC);
  }
}

// With no other window there is no assist to show: what was typed right after the operation's key
// still reaches the window that has the keyboard.
TEST_F(ZentileSplitAssist, KeysTypedForAnAssistThatDoesNotShowReachTheWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const std::string typed = configDir.filePath("typed.txt").toStdString();
  startXterm("assist-a", "60x15+40+60", {"sh", "-c", "read line; echo \"$line\" > \"$0\"; sleep 300", typed});
  const std::string a = windowOf("assist-a");
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);
  const Rect area = reader.workArea();

  KeyboardHeldProbe keyboard(display.display());
  ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "the keyboard is free";
  run({"xdotool", "key", "--delay", "12", "ctrl+alt+Left", "f"});
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(idOf(a)).maxX() <= area.midX() + 2; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return !keyboard.heldElsewhere(); }, 10)) << fileText(output);
  run({"xdotool", "type", "--delay", "30", "ree"});
  run({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return fileText(typed).find("free") != std::string::npos; }, 10)) << fileText(typed) << "\n"
                                                                                              << fileText(output);
  EXPECT_EQ(logged("assist open"), 0u);
}

// A lone xterm, so no assist can show: every key typed right after the operation's key, Escape
// among them, reaches the xterm once and in order (its terminal in raw mode writes what it gets to
// a file; a last key typed once the keyboard is free again marks the end).
struct LoneWindowKeysCase {
  const char* name;
  std::vector<std::string> keys;
  const char* typed;
  const char* manager;
  friend void PrintTo(const LoneWindowKeysCase& c, std::ostream* os) { *os << c.name; }
};

class ZentileSplitAssistLoneWindowKeys : public ZentileSplitAssist,
                                         public ::testing::WithParamInterface<LoneWindowKeysCase> {
 protected:
  ZentileSplitAssistLoneWindowKeys() : ZentileSplitAssist(GetParam().manager) {}
};

TEST_P(ZentileSplitAssistLoneWindowKeys, EveryKeyTypedReachesTheWindowOnceAndInOrder) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << GetParam().manager << " is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const std::string typed = configDir.filePath("typed.txt").toStdString();
  startXterm("assist-a", "60x15+40+60", {"sh", "-c", "stty raw -echo; exec cat > \"$0\"", typed});
  const std::string a = windowOf("assist-a");
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);
  const Rect area = reader.workArea();

  KeyboardHeldProbe keyboard(display.display());
  ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "the keyboard is free";
  std::vector<std::string> keys = {"xdotool", "key", "--delay", "12", "ctrl+alt+Left"};
  keys.insert(keys.end(), GetParam().keys.begin(), GetParam().keys.end());
  run(keys);
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(idOf(a)).maxX() <= area.midX() + 2; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return !keyboard.heldElsewhere(); }, 10)) << fileText(output);
  run({"xdotool", "key", "z"});
  ASSERT_TRUE(waitFor([&] { return fileText(typed).find('z') != std::string::npos; }, 10)) << fileText(output);
  EXPECT_EQ(fileText(typed), std::string(GetParam().typed) + "z") << fileText(output);
  EXPECT_EQ(logged("assist open"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Keys, ZentileSplitAssistLoneWindowKeys,
                         ::testing::Values(LoneWindowKeysCase{"EscapeFirst",
                                                              {"Escape", "a", "b", "c"},
                                                              "\x1b"
                                                              "abc",
                                                              "openbox"},
                                           LoneWindowKeysCase{"EscapeBetween",
                                                              {"a", "Escape", "b"},
                                                              "a\x1b"
                                                              "b",
                                                              "openbox"},
                                           LoneWindowKeysCase{"NoEscape", {"a", "b", "c"}, "abc", "openbox"},
                                           LoneWindowKeysCase{"EscapeFirstUnderIceWM",
                                                              {"Escape", "a", "b", "c"},
                                                              "\x1b"
                                                              "abc",
                                                              "icewm"}),
                         [](const ::testing::TestParamInfo<LoneWindowKeysCase>& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(Keys, ZentileSplitAssistEarlyKey,
                         ::testing::Values(EarlyKeyCase{"Escape", "Escape", "openbox"},
                                           EarlyKeyCase{"Return", "Return", "openbox"},
                                           EarlyKeyCase{"SameOperation", "ctrl+alt+Left", "openbox"},
                                           EarlyKeyCase{"EscapeUnderFluxbox", "Escape", "fluxbox"},
                                           EarlyKeyCase{"EscapeUnderIceWM", "Escape", "icewm"}),
                         [](const ::testing::TestParamInfo<EarlyKeyCase>& info) { return info.param.name; });

// A right click on the maximise button of a window that draws its own title bar (the header bar of
// GTK's widget factory) opens the split assist for it, set so; the same click opens the
// application's own window menu, which holds the keyboard. The assist stays and takes the keyboard
// once that menu has closed (Escape, which the menu takes): the next Escape closes the assist and
// the keyboard is free.
class ZentileSplitAssistHeaderBar : public ZentileSplitAssist, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileSplitAssistHeaderBar() : ZentileSplitAssist(GetParam()) {}
  // The centre of the client's Maximize button as its accessibility tree says, in root coordinates.
  std::optional<Point> maximizeButton(pid_t client) {
    const std::string script = configDir.filePath("button.py").toStdString();
    std::ofstream(script) << R"PY(
import sys, time, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
def find(e, depth):
    if e.get_role_name() == "push button" and e.get_name() == "Maximize":
        r = e.get_extents(Atspi.CoordType.SCREEN)
        print(r.x + r.width // 2, r.y + r.height // 2)
        return True
    return depth < 8 and any(find(e.get_child_at_index(i), depth + 1) for i in range(e.get_child_count()))
for attempt in range(300):
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    if any(a.get_process_id() == int(sys.argv[1]) and find(a, 0) for a in apps):
        break
    time.sleep(0.1)
)PY";
    const std::string found = configDir.filePath("button.txt").toStdString();
    const pid_t reader =
        spawnWithEnv({"/usr/bin/python3", script, std::to_string(client)}, {"DISPLAY=" + display.display()}, found);
    if (!waitForExit(reader, 40)) return std::nullopt;
    std::istringstream in(fileText(found));
    double x = 0, y = 0;
    if (!(in >> x >> y)) return std::nullopt;
    return Point{x, y};
  }
  // Pop-ups shown by other programs than Zentile: after the click, the client's window menu (a
  // manager's own bar, fluxbox's, is a pop-up too, shown before).
  std::vector<xcb_window_t> otherPopUps() {
    std::vector<xcb_window_t> own, out;
    for (const auto& [id, g] : zentileWindows()) own.push_back(idOf(id));
    for (const auto& [w, r] : reader.shownPopUps(own)) out.push_back(w);
    return out;
  }
};

TEST_P(ZentileSplitAssistHeaderBar, ARightClickOnTheMaximiseButtonOpensTheAssistWhichTakesTheKeysOnceTheMenuCloses) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  if (::access("/usr/bin/gtk3-widget-factory", X_OK) != 0)
    GTEST_SKIP() << "gtk3-widget-factory (Debian's gtk-3-examples) is not installed";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << GetParam() << " is up";
  ASSERT_GE(startAccessibilityBus(), 0) << "no accessibility bus";
  const pid_t factory =
      spawnWithEnv({"/usr/bin/gtk3-widget-factory"},
                   {"DISPLAY=" + display.display(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=0", "GTK_THEME=Adwaita"},
                   configDir.filePath("factory.txt").toStdString());
  children_.push_back(factory);
  // The factory is wider than the screen: moved left until its right end, with the buttons, is in
  // the middle, the right half free for the assist.
  std::string window;
  ASSERT_TRUE(waitFor(
      [&] {
        const auto ids = search({"--onlyvisible", "--pid", std::to_string(factory)});
        return !ids.empty() && !(window = ids.front()).empty() && reader.isFramed(idOf(window));
      },
      30))
      << fileText(configDir.filePath("factory.txt").toStdString());
  const int left = static_cast<int>(reader.root().size.width / 2 - reader.frameOf(idOf(window)).size.width);
  run({"xdotool", "windowmove", "--sync", window, std::to_string(left), "40"});
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(idOf(window)).origin.x == left; }, 10))
      << reader.frameOf(idOf(window));
  const std::optional<Point> button = maximizeButton(factory);
  ASSERT_TRUE(button.has_value()) << fileText(configDir.filePath("button.txt").toStdString())
                                  << fileText(configDir.filePath("factory.txt").toStdString());
  startXterm("assist-b", "60x15+700+300", {"sleep", "300"});
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                {"FlagMouseGestureOnWindowsTitlebar", PlistValue::boolean(true)},
                {"FlagMouseOperationControlButtonRightMouseClick", PlistValue::boolean(true)},
                {"TagMouseOperationControlButtonGreenButtonRightMouseClick", PlistValue::integer(21)}},
               ";zentile.features.mouse_operations.debug=true;zentile.platform.x11=true");
  ASSERT_TRUE(waitFor([&] { return logged("hot key Zentile.hotkey.moveMouseCursor registered") == 1; }, 20))
      << fileText(output);

  OutsideHand hand(display.display());
  KeyboardHeldProbe keyboard(display.display());
  ASSERT_TRUE(waitFor([&] { return keyboard.prime(); }, 10)) << "the keyboard is free";
  // Zentile's status icon is a window of its own where the manager's bar has a tray (fluxbox's).
  const std::size_t zentileShown = zentileWindows().size();
  const std::vector<xcb_window_t> before = otherPopUps();
  const auto clientMenuShown = [&] { return otherPopUps().size() > before.size(); };
  hand.moveTo(*button);
  pump(0.3);
  hand.button(true, 3);
  hand.button(false, 3);
  // Both show: the assist's list and the client's menu, which holds the keyboard.
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return zentileWindows().size() >= zentileShown + 2; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor(clientMenuShown, 10)) << "the client's window menu";
  EXPECT_TRUE(keyboard.heldElsewhere());
  ASSERT_TRUE(waitFor([&] { return logged("the keyboard is held by another program") == 1; }, 10)) << fileText(output);
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});
  EXPECT_EQ(logged("the keyboard taken for the open assist"), 0u) << "not while the menu holds it\n"
                                                                  << fileText(output);

  // Escape goes to the client's menu, which closes and lets the keyboard go; the assist takes it.
  hand.key(XK_Escape, true);
  hand.key(XK_Escape, false);
  ASSERT_TRUE(waitFor([&] { return !clientMenuShown(); }, 10)) << "the menu closed\n" << fileText(output);
  ASSERT_TRUE(waitFor([&] { return logged("the keyboard taken for the open assist") == 1; }, 10)) << fileText(output);
  EXPECT_TRUE(keyboard.heldElsewhere()) << "the assist holds the keyboard";
  EXPECT_EQ(logged("assist closed"), 0u) << fileText(output);
  EXPECT_GE(zentileWindows().size(), zentileShown + 2) << "the assist still shows";
  // The next Escape is the assist's.
  hand.key(XK_Escape, true);
  hand.key(XK_Escape, false);
  EXPECT_TRUE(waitFor([&] { return zentileWindows().size() == zentileShown; }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !keyboard.heldElsewhere(); }, 10)) << "the keyboard free\n" << fileText(output);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileSplitAssistHeaderBar, ::testing::Values("openbox", "fluxbox"));

}  // namespace
}  // namespace zentile_test
