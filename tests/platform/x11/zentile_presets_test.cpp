// The real Zentile program running window presets on a private display: an xterm under openbox, a
// preset for all applications (the left 30 % of the work area, with a hot key of its own) and one
// for XTerm only (the right half). The preset's key moves the xterm; the preset menu's key opens
// the menu over it, Down highlights XTerm's preset and its preview comes up at that frame, Return
// moves the xterm there, and Escape leaves it where it is. In each menu holding the Preset submenu
// (the operations item's in the status area, the status menu's window operations, the operations
// menu at the pointer) the submenu's highlighted preset is previewed. Frames are read by the test's
// own X connection.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class PresetReader : public OutsideTray {
 public:
  using OutsideTray::OutsideTray;
  // A shown top-level window, other than `besides`, within 12 px of `frame` on every edge.
  bool shownAt(const Rect& frame, const Rect& besides) {
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (!g) continue;
      const Rect f(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
      if (f == besides) continue;
      if (std::abs(f.minX() - frame.minX()) <= 12 && std::abs(f.minY() - frame.minY()) <= 12 &&
          std::abs(f.maxX() - frame.maxX()) <= 12 && std::abs(f.maxY() - frame.maxY()) <= 12)
        return true;
    }
    return false;
  }
  // Shown override-redirect windows of a menu's size other than `besides` (the tray, its menu).
  std::vector<Rect> shownPopUpsBesides(const std::vector<Rect>& besides) {
    std::vector<Rect> shown;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return shown;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (!a || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, children[i]), nullptr)};
      if (!g || g->width < 100 || g->height <= 20) continue;
      const Rect f(g->x, g->y, g->width, g->height);
      if (std::find(besides.begin(), besides.end(), f) == besides.end()) shown.push_back(f);
    }
    return shown;
  }
};

class ZentileRunsPresets : public X11Test {
 protected:
  void startZentile(const PlistDictionary& values) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true"}));
  }
  // An xterm titled `title` at 60x15+200+150, framed and focused.
  xcb_window_t startFocusedXterm(const std::string& title) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    if (!waitFor(
            [&] {
              xterm = static_cast<xcb_window_t>(
                  std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                            {"--name", "^" + title + "$"})
                                   .c_str(),
                               nullptr, 10));
              return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
            },
            10))
      return XCB_WINDOW_NONE;
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    pump(0.3);
    return xterm;
  }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // Within a character cell (and the padding) of `cell`, inside it: xterm sizes itself in cells.
  static bool fills(const Rect& frame, const Rect& cell) {
    constexpr double slack = 24, px = 1;
    return frame.minX() >= cell.minX() - px && frame.minY() >= cell.minY() - px && frame.maxX() <= cell.maxX() + px &&
           frame.maxY() <= cell.maxY() + px &&
           (frame.minX() < cell.minX() + slack || frame.maxX() > cell.maxX() - slack) &&
           frame.minY() < cell.minY() + slack && frame.size.width > cell.size.width - slack &&
           frame.maxY() > cell.maxY() - slack;
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
  PresetReader reader{display.display()};
};

PlistValue number(std::int64_t v) { return PlistValue::integer(v); }

// The left 30 % of the work area, for every application.
PlistDictionary leftThirtyPreset() {
  return {{"title", PlistValue::string("Left 30 %")},
          {"modeType", number(0)},
          {"xType", number(1)},
          {"yType", number(1)},
          {"xValue", PlistValue::real(0)},
          {"yValue", PlistValue::real(0)},
          {"widthType", number(3)},
          {"widthValue", PlistValue::real(30)},
          {"heightType", number(3)},
          {"heightValue", PlistValue::real(100)}};
}

TEST_F(ZentileRunsPresets, APresetsKeyAndItsMenuMoveTheXtermAndEscapeLeavesIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  // Control-Option-B (key code 11, free of the operation keys) runs the left 30 %.
  const PlistValue hotKey = PlistValue::dictionary({{"keyCode", number(11)},
                                                    {"modifierFlags", number(262144 | 524288)},
                                                    {"characters", PlistValue::string("b")},
                                                    {"charactersIgnoringModifiers", PlistValue::string("b")}});
  PlistDictionary leftThirtyWithKey = leftThirtyPreset();
  leftThirtyWithKey["presetAllID"] = number(1);
  leftThirtyWithKey["shortcut"] = PlistValue::boolean(true);
  leftThirtyWithKey["hotkey"] = hotKey;
  const PlistValue leftThirty = PlistValue::dictionary(std::move(leftThirtyWithKey));
  // The right half: anchored at the far edge.
  const PlistValue rightHalf = PlistValue::dictionary({{"title", PlistValue::string("Right half")},
                                                       {"modeType", number(0)},
                                                       {"xType", number(1 | 8)},
                                                       {"yType", number(1)},
                                                       {"xValue", PlistValue::real(0)},
                                                       {"yValue", PlistValue::real(0)},
                                                       {"widthType", number(3)},
                                                       {"widthValue", PlistValue::real(50)},
                                                       {"heightType", number(3)},
                                                       {"heightValue", PlistValue::real(100)}});
  startZentile({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({leftThirty})},
                                                                      {"XTerm", PlistValue::array({rightHalf})}})},
                // The menu over the window, away from the pointer.
                {"TagWindowOperationPresetContextMenuDisplayPosition", number(1)}});
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();

  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "presets", "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        xterm = static_cast<xcb_window_t>(std::strtoul(
            searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, {"--name", "^presets$"})
                .c_str(),
            nullptr, 10));
        return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
      },
      10));
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  runOnDisplay({"xdotool", "mousemove", "2", "2"});
  pump(0.3);
  const Rect area = reader.workArea();
  const Rect left(area.minX(), area.minY(), std::round(area.size.width * 0.3), area.size.height);
  const Rect right(area.minX() + area.size.width / 2, area.minY(), area.size.width / 2, area.size.height);

  runOnDisplay({"xdotool", "key", "ctrl+alt+b"});
  EXPECT_TRUE(waitFor([&] { return fills(reader.frameOf(xterm), left); }))
      << "the preset's key: " << reader.frameOf(xterm) << ", asked " << left << "\n"
      << zentileOutput();

  // The menu: Down highlights XTerm's own preset (its group comes first), its preview follows.
  runOnDisplay({"xdotool", "key", "ctrl+alt+p"});
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Down"});
  EXPECT_TRUE(waitFor([&] { return reader.shownAt(right, reader.frameOf(xterm)); }, 5))
      << "a preview at " << right << "\n"
      << zentileOutput();
  runOnDisplay({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return fills(reader.frameOf(xterm), right); }))
      << "chosen in the menu: " << reader.frameOf(xterm) << ", asked " << right << "\n"
      << zentileOutput();
  EXPECT_TRUE(waitFor([&] { return reader.shownPopUp().size.width == 0; }));
  // The manager gives the focus back to the xterm once Zentile's key panel has gone.
  EXPECT_TRUE(waitFor([&] { return reader.frameOf(reader.inputFocus()) == reader.frameOf(xterm); }))
      << "focused " << reader.inputFocus() << ", xterm " << xterm;

  // Escape: the window stays, and the preview goes.
  runOnDisplay({"xdotool", "key", "ctrl+alt+b"});
  ASSERT_TRUE(waitFor([&] { return fills(reader.frameOf(xterm), left); }))
      << "back by the key: " << reader.frameOf(xterm) << " focused " << runOnDisplay({"xdotool", "getwindowfocus"})
      << " xterm " << xterm << "\n"
      << zentileOutput();
  const Rect before = reader.frameOf(xterm);
  runOnDisplay({"xdotool", "key", "ctrl+alt+p"});
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
  pump(0.2);
  runOnDisplay({"xdotool", "key", "Down"});
  ASSERT_TRUE(waitFor([&] { return reader.shownAt(right, before); }, 5)) << zentileOutput();
  runOnDisplay({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !reader.shownAt(right, before) && reader.shownPopUp().size.width == 0; }, 3))
      << "the menu and its preview go";
  pump(1.0);
  EXPECT_EQ(reader.frameOf(xterm), before) << zentileOutput();
}

// Each menu that holds the Preset submenu: the preset highlighted there shows its preview, reached
// by keys and by the pointer, and the preview goes when the highlight comes back to the menu that
// holds the submenu, which stays open. The menus: the operations menu's own item in the status area
// (docked second, after Zentile's icon), the status menu's window operations and the operations
// menu at the pointer.
TEST_F(ZentileRunsPresets, EveryMenuHoldingThePresetSubmenuPreviewsTheHighlightedPreset) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  constexpr std::int16_t kTrayX = 600;
  reader.startTray(kTrayX, 0);
  const auto row = [](std::int32_t tag) { return PlistValue::dictionary({{"tag", PlistValue::integer32(tag)}}); };
  startZentile({{"WindowOperationPresetDict",
                 PlistValue::dictionary({{"all", PlistValue::array({PlistValue::dictionary(leftThirtyPreset())})}})},
                {"FlagWindowOperationContextMenuShowInMenuBar", PlistValue::boolean(true)},
                // The operations menus: a move to the left half, then the Preset submenu.
                {"WindowOperationMenuItemList", PlistValue::array({row(103), row(128)})}});
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  ASSERT_TRUE(waitFor([&] { return reader.dockedIcons().size() >= 2; }, 10)) << zentileOutput();
  const xcb_window_t xterm = startFocusedXterm("submenu-presets");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const Rect start = reader.frameOf(xterm);
  const Rect area = reader.workArea();
  const Rect left(area.minX(), area.minY(), std::round(area.size.width * 0.3), area.size.height);
  const auto previewShown = [&] { return reader.shownAt(left, reader.frameOf(xterm)); };
  const auto clickIcon = [&](int index) {
    return std::vector<std::string>{"xdotool", "mousemove", std::to_string(kTrayX + 32 * index + 16),
                                    "16",      "click",     "1"};
  };

  struct Way {
    const char* name;
    std::vector<std::string> open;
    // Keys from the opened menu to the submenu's first preset; none: the pointer goes there.
    std::vector<std::string> keys;
    // Escapes that close the menus left open once the highlight came back.
    int escapes;
  };
  const Way ways[] = {
      {"the operations item's menu, by keys", clickIcon(1), {"Down", "Down", "Right"}, 1},
      {"the operations item's menu, by the pointer", clickIcon(1), {}, 2},
      // From the top the status menu's keys reach the window list, the recently minimised windows,
      // the desktop windows, the split assist, then the window operations.
      {"the status menu's window operations, by keys",
       clickIcon(0),
       {"Down", "Down", "Down", "Down", "Down", "Right", "Down", "Right"},
       2},
      {"the operations menu at the pointer, by keys",
       {"sh", "-c", "xdotool mousemove 900 500 && xdotool key shift+super+2"},
       {"Down", "Down", "Right"},
       1},
  };
  const Rect tray(kTrayX, 0, 200, 40);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    runOnDisplay(way.open);
    // The menu takes the keys once it holds the keyboard or, for the one at the pointer, once its
    // key panel has the focus (the hot key's own grab may still hold the keyboard as it maps).
    ASSERT_TRUE(waitFor(
        [&] { return reader.menuTakesKeys() || (reader.shownMenu().size.width > 0 && reader.inputFocus() != xterm); },
        5))
        << zentileOutput();
    const Rect menu = reader.shownMenu();
    // The Preset item: the opened menu's last row.
    const std::string x = std::to_string(int(menu.midX())), presetRow = std::to_string(int(menu.maxY()) - 14);
    if (!way.keys.empty()) {
      std::vector<std::string> keys{"xdotool", "key"};
      keys.insert(keys.end(), way.keys.begin(), way.keys.end());
      runOnDisplay(keys);
    } else {
      runOnDisplay({"xdotool", "mousemove", x, presetRow});
      // The submenu: a pop-up besides the tray and the opened menu, away from the preview's place.
      Rect presets;
      ASSERT_TRUE(waitFor(
          [&] {
            for (const Rect& r : reader.shownPopUpsBesides({tray, menu}))
              if (std::abs(r.minX() - left.minX()) > 12 || std::abs(r.size.height - left.size.height) > 12) presets = r;
            return presets.size.width > 0;
          },
          5))
          << zentileOutput();
      runOnDisplay(
          {"xdotool", "mousemove", std::to_string(int(presets.midX())), std::to_string(int(presets.minY()) + 14)});
    }
    EXPECT_TRUE(waitFor(previewShown, 5)) << "a preview at " << left << "\n" << zentileOutput();
    // The highlight back in the menu holding the submenu.
    if (!way.keys.empty()) runOnDisplay({"xdotool", "key", "Left"});
    else runOnDisplay({"xdotool", "mousemove", x, presetRow});
    EXPECT_TRUE(waitFor([&] { return !previewShown(); }, 3)) << "the preview goes";
    EXPECT_GT(reader.shownMenu().size.width, 0) << "the menu stays";
    std::vector<std::string> escapes{"xdotool", "key"};
    escapes.insert(escapes.end(), static_cast<std::size_t>(way.escapes), "Escape");
    runOnDisplay(escapes);
    ASSERT_TRUE(waitFor([&] { return reader.shownMenu().size.width == 0 && reader.keyboardFree(); }, 5));
  }
  EXPECT_EQ(reader.frameOf(xterm), start) << "nothing was chosen";
}

// Near the display's bottom the preset menu is lifted to end above it, opened by its hot key or by
// a double press alike (at the pointer, 30 px above the 800-high display's bottom edge).
TEST_F(ZentileRunsPresets, NearTheBottomTheMenuEndsOnTheDisplayForTheHotKeyAndTheDoublePress) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"WindowOperationPresetDict",
                 PlistValue::dictionary({{"all", PlistValue::array({PlistValue::dictionary(leftThirtyPreset())})}})},
                // A double press of the left Control key opens the preset menu.
                {"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
                {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(128)}});
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();
  const xcb_window_t xterm = startFocusedXterm("bottom-presets");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const Rect start = reader.frameOf(xterm);

  struct Way {
    const char* name;
    std::vector<std::string> open;
  };
  const Way ways[] = {
      {"the hot key", {"xdotool", "key", "ctrl+alt+p"}},
      {"a double press of Control", {"xdotool", "key", "--delay", "150", "Control_L", "Control_L"}},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    runOnDisplay({"xdotool", "mousemove", "640", "770"});
    runOnDisplay(way.open);
    Rect menu;
    // Escape closes it once its key panel has the focus: a key typed before goes to the xterm.
    ASSERT_TRUE(
        waitFor([&] { return (menu = reader.shownPopUp()).size.width > 0 && reader.inputFocus() != xterm; }, 10))
        << zentileOutput();
    // The menu's last row one above the display's: its bottom margin of a point.
    EXPECT_EQ(menu.maxY(), 799) << menu;
    runOnDisplay({"xdotool", "key", "Escape"});
    // Closed once the key panel has gone and the xterm has the keys again.
    ASSERT_TRUE(waitFor(
        [&] { return reader.shownPopUp().size.width == 0 && reader.keyboardFree() && reader.inputFocus() == xterm; },
        10))
        << zentileOutput();
  }
  EXPECT_EQ(reader.frameOf(xterm), start) << "nothing was chosen";
}

}  // namespace
}  // namespace zentile_test
