// The real Zentile program editing its presets on a private display: the preset menu's edit item
// opens the editor for an xterm; a preset for all applications is added through the sheet with a
// hot key typed into its recorder, dragged above the preset already there, the drag undone and
// redone, and Return saves. The settings file holds the new preset first, and its key puts the
// xterm back where it was when the preset was made. Frames and the editor's rows are read by the
// test's own X connection; keys and the pointer go through XTest.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class EditorReader : public OutsideView {
 public:
  using OutsideView::OutsideView;
  // The largest shown grandchild window of `window`, in root coordinates: the rows of the editor's
  // table, which is a window of its own inside the table's.
  Rect largestGrandchild(xcb_window_t window) {
    Rect best;
    for (xcb_window_t child : shownChildren(window))
      for (xcb_window_t grandchild : shownChildren(child)) {
        Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, grandchild), nullptr)};
        Reply<xcb_translate_coordinates_reply_t> t{
            xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, grandchild, root_, 0, 0), nullptr)};
        if (g && t && double(g->width) * g->height > best.size.width * best.size.height)
          best = Rect(t->dst_x, t->dst_y, g->width, g->height);
      }
    return best;
  }

 private:
  std::vector<xcb_window_t> shownChildren(xcb_window_t window) {
    std::vector<xcb_window_t> shown;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr)};
    if (!tree) return shown;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, children[i]), nullptr)};
      if (a && a->map_state == XCB_MAP_STATE_VIEWABLE) shown.push_back(children[i]);
    }
    return shown;
  }
};

class ZentileEditsPresets : public X11Test {
 protected:
  QString settingsPath() const {
    return configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json");
  }
  void startZentile(const PlistDictionary& values) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(settingsPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true"}));
  }
  PlistDictionary storedSettings() const {
    QFile f(settingsPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return platform::plist_json::readSettingsFile(f.readAll().toStdString()).value_or(PlistDictionary{});
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string zentileOutput() const {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  xcb_window_t windowNamed(const std::string& pattern) {
    return static_cast<xcb_window_t>(
        std::strtoul(run({"xdotool", "search", "--onlyvisible", "--name", pattern}).c_str(), nullptr, 10));
  }
  void key(const std::string& keys) {
    run({"xdotool", "key", "--clearmodifiers", keys});
    pump(0.2);
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  std::string output;
  EditorReader reader{display.display()};
};

PlistValue editorNumber(std::int64_t v) { return PlistValue::integer(v); }

TEST_F(ZentileEditsPresets, APresetAddedDraggedToTheTopAndSavedMovesTheXtermByItsKey) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(reader.connected());
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  const PlistValue leftThirty = PlistValue::dictionary({{"title", PlistValue::string("Left 30 %")},
                                                        {"modeType", editorNumber(0)},
                                                        {"xType", editorNumber(1)},
                                                        {"yType", editorNumber(1)},
                                                        {"widthType", editorNumber(3)},
                                                        {"widthValue", PlistValue::real(30)},
                                                        {"heightType", editorNumber(3)},
                                                        {"heightValue", PlistValue::real(100)},
                                                        {"presetAllID", editorNumber(1)}});
  startZentile({{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({leftThirty})}})},
                {"TagWindowOperationPresetContextMenuDisplayPosition", editorNumber(1)}});
  ASSERT_TRUE(waitFor([&] { return zentileOutput().find("started") != std::string::npos; }, 20)) << zentileOutput();

  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "edited", "-geometry", "60x15+200+150", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        xterm = windowNamed("^edited$");
        return xterm != XCB_WINDOW_NONE && reader.isFramed(xterm);
      },
      10));
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  run({"xdotool", "mousemove", "2", "2"});
  pump(0.3);
  const Rect made = reader.frameOf(xterm);

  // The preset menu, then its last item: the editor.
  key("ctrl+alt+p");
  ASSERT_TRUE(waitFor([&] { return reader.shownPopUp().size.width > 0; })) << zentileOutput();
  pump(0.2);
  key("Up");
  key("Return");
  xcb_window_t editor = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (editor = windowNamed("^Presets for")) != XCB_WINDOW_NONE; }, 5)) << zentileOutput();
  pump(0.5);

  // Add: the sheet opens with its title selected. All applications, the recorder, Control-Option-B.
  key("Tab");
  key("space");
  pump(0.8);
  run({"xdotool", "type", "--delay", "30", "Top"});
  key("Tab");
  key("space");
  key("Tab");
  key("space");
  key("ctrl+alt+b");
  key("shift+Tab");
  key("shift+Tab");
  key("Return");
  pump(0.5);

  // The rows: "Left 30 %" then "Top", 24 pixels each from the top of the rows' window.
  Rect rows;
  ASSERT_TRUE(waitFor([&] { return (rows = reader.largestGrandchild(editor)).size.width > 0; }, 5)) << zentileOutput();
  const auto at = [&](double y) {
    return std::vector<std::string>{"xdotool", "mousemove", std::to_string(static_cast<int>(rows.minX() + 80)),
                                    std::to_string(static_cast<int>(rows.minY() + y))};
  };
  run(at(36));
  pump(0.2);
  run({"xdotool", "mousedown", "1"});
  pump(0.2);
  for (double y : {32.0, 26.0, 20.0, 14.0, 8.0, 5.0, 4.0}) {
    run(at(y));
    pump(0.1);
  }
  pump(0.3);
  run({"xdotool", "mouseup", "1"});
  pump(0.5);
  // Undo the drag and the new preset: the title loses its edited mark; redo both.
  key("ctrl+z");
  key("ctrl+z");
  EXPECT_TRUE(waitFor(
      [&] {
        return run({"xdotool", "getwindowname", std::to_string(editor)}).find('*') == std::string::npos;
      },
      3))
      << "back at the opening state: " << run({"xdotool", "getwindowname", std::to_string(editor)});
  key("ctrl+shift+z");
  key("ctrl+shift+z");
  EXPECT_TRUE(waitFor(
      [&] {
        return run({"xdotool", "getwindowname", std::to_string(editor)}).find('*') != std::string::npos;
      },
      3));
  key("Return");
  ASSERT_TRUE(waitFor([&] { return windowNamed("^Presets for") == XCB_WINDOW_NONE; }, 5)) << zentileOutput();

  const PlistDictionary stored = storedSettings();
  const auto presets = stored.find("WindowOperationPresetDict");
  ASSERT_NE(presets, stored.end()) << zentileOutput();
  const PlistArray& all = presets->second["all"].toArray();
  ASSERT_EQ(all.size(), 2u) << presets->second.debugString();
  EXPECT_EQ(all[0]["title"].toString(), "Top") << "dragged to the top, rows at " << rows << "\n" << zentileOutput();
  EXPECT_TRUE(all[0]["shortcut"].toBool());
  EXPECT_EQ(all[0]["hotkey"]["keyCode"].toInt(), 11);
  EXPECT_EQ(all[1]["title"].toString(), "Left 30 %");
  EXPECT_EQ(all[1]["presetAllID"].toInt(), 1);

  // The new preset's key brings the xterm back to where it was when the preset was made.
  run({"xdotool", "windowmove", "--sync", std::to_string(xterm), "420", "300"});
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.5);
  ASSERT_GT(std::abs(reader.frameOf(xterm).minX() - made.minX()), 100);
  key("ctrl+alt+b");
  EXPECT_TRUE(waitFor([&] {
    const Rect now = reader.frameOf(xterm);
    return std::abs(now.minX() - made.minX()) <= 4 && std::abs(now.minY() - made.minY()) <= 4;
  })) << "the preset's key: "
      << reader.frameOf(xterm) << ", made at " << made << "\n"
      << zentileOutput();
}

}  // namespace
}  // namespace zentile_test
