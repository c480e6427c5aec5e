// The real Zentile and Zentile Preferences on a private display under openbox. The title-bar
// double click switched on in Preferences (a click on its switch) makes Zentile's title-bar gesture
// work on an xterm: a quick double click on its title bar centres it in the work area. A GTK
// window that draws its own header bar (python3-gi) gets its title-bar height measured with the
// page's tool: the picker takes the window, the pointer set at the header bar's lower edge, Return
// keeps the height and the result panel's add button stores it for that application; before that a
// double click low in the header bar does nothing, after it the same double click centres the
// window. Frames read with the test's own connection, settings from the settings files.
#include <QDir>
#include <QFile>
#include <cmath>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// A GTK window with a header bar at (300, 150), 400 x 300, whose own double click does nothing.
constexpr const char* kHeaderBarWindow = R"(
import gi
gi.require_version('Gtk', '3.0')
from gi.repository import Gtk
Gtk.Settings.get_default().set_property('gtk-titlebar-double-click', 'none')
w = Gtk.Window(title='measured')
bar = Gtk.HeaderBar(title='measured')
bar.set_show_close_button(True)
w.set_titlebar(bar)
w.set_default_size(400, 300)
w.move(300, 150)
w.connect('destroy', Gtk.main_quit)
w.show_all()
Gtk.main()
)";

// The test's hand: a double click's four button events sent together, the server holding the
// second press back itself, so that the gap it stamps is the one asked for however busy the test is.
class DoubleClickHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  void doubleClick(std::uint32_t gapMs) {
    const std::pair<std::uint8_t, std::uint32_t> events[] = {
        {XCB_BUTTON_PRESS, 0}, {XCB_BUTTON_RELEASE, 0}, {XCB_BUTTON_PRESS, gapMs}, {XCB_BUTTON_RELEASE, 0}};
    for (const auto& [type, delay] : events) xcb_test_fake_input(c_, type, 1, delay, root_, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
};

class ZentileTakesTheMouseTriggerPages : public BothProgramsTest {
 protected:
  ZentileTakesTheMouseTriggerPages() {
    logRules += ";zentile.features.mouse_operations.debug=true;zentile.settings.store.debug=true";
  }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  PlistValue storedZentileValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  void clickIn(xcb_window_t window, std::pair<int, int> at) {
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(at.first),
         std::to_string(at.second), "click", "1"});
  }
  // Both clicks from one connection: a second program started for the second click on a busy
  // machine came later than the double-click interval, as a person's second click does not.
  void doubleClickAt(int x, int y) {
    DoubleClickHand hand(display.display());
    hand.moveTo(Point{double(x), double(y)});
    pump(0.1);
    hand.doubleClick(200);  // about the middle of the double-click interval
  }
  xcb_window_t windowNamed(const std::string& title) {
    const std::string id = searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"});
    return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10));
  }
  bool centred(xcb_window_t window, const Rect& area) {
    const Rect f = view.frameOf(window);
    return std::fabs(f.midX() - area.midX()) <= 2 && std::fabs(f.midY() - area.midY()) <= 2;
  }
};

TEST_F(ZentileTakesTheMouseTriggerPages, TheDoubleClickSwitchedOnInPreferencesCentresAnXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "trigger", "-geometry", "60x15+120+200", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (xterm = windowNamed("trigger")) != XCB_WINDOW_NONE && view.isFramed(xterm); }, 20));
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagWindowOperationMargin", PlistValue::boolean(false)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(5)}, {"MouseOperationSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> doubleClick;
  ASSERT_TRUE(waitFor(
      [&] {
        return (doubleClick = pointAfter("title bar checkMouseGestureOnWindowsTitlebarDoubleClick in window at "))
            .has_value();
      },
      20))
      << fileText(log);
  saveWindowPicture(settings, "mouse_trigger_title_bar_page");
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  const std::size_t before = fileText(log).size();
  clickIn(settings, *doubleClick);
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("FlagMouseGestureOnWindowsTitlebarDoubleClick").toBool(); }, 10))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return zentileRead("FlagMouseGestureOnWindowsTitlebarDoubleClick", before); }, 10))
      << fileText(log);

  const Rect area = view.workArea();
  run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  const Rect frame = view.frameOf(xterm);
  OutsideHand hand(display.display());
  const Point client = hand.clientOrigin(xterm);
  doubleClickAt(static_cast<int>(frame.midX()), static_cast<int>((frame.minY() + client.y) / 2));
  EXPECT_TRUE(waitFor([&] { return centred(xterm, area); }, 10))
      << view.frameOf(xterm) << " in " << area << " from " << frame << "\n"
      << fileText(log);
}

TEST_F(ZentileTakesTheMouseTriggerPages, AHeightMeasuredOnAHeaderBarIsStoredAndTheDoubleClickActsWithinIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  if (std::system("/usr/bin/python3 -c 'import gi; gi.require_version(\"Gtk\", \"3.0\")' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-gi with GTK 3 is not installed";
  children_.push_back(spawnWithEnv({"/usr/bin/python3", "-c", kHeaderBarWindow},
                                   {"DISPLAY=" + display.display(), "GDK_BACKEND=x11", "NO_AT_BRIDGE=1"}));
  xcb_window_t gtk = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (gtk = windowNamed("measured")) != XCB_WINDOW_NONE && view.isFramed(gtk); }, 20));
  pump(0.5);
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagMouseGestureOnWindowsTitlebarDoubleClick", PlistValue::boolean(true)},
               {"FlagWindowOperationMargin", PlistValue::boolean(false)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(5)}, {"MouseOperationSelectedIndex", PlistValue::integer32(1)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const Rect area = view.workArea();
  const Rect start = view.frameOf(gtk);
  ASSERT_FALSE(centred(gtk, area)) << start;

  // Low in the header bar, below the height Zentile takes for a title bar it cannot see: nothing.
  const int low = 40;
  run({"xdotool", "windowactivate", "--sync", std::to_string(gtk)});
  doubleClickAt(static_cast<int>(start.midX()), static_cast<int>(start.minY()) + low);
  pump(1.5);  // what did not happen cannot be waited on: a move would have shown by now
  ASSERT_EQ(view.frameOf(gtk), start) << fileText(log);

  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> measure;
  ASSERT_TRUE(
      waitFor([&] { return (measure = pointAfter("title-bar height measureButton in window at ")).has_value(); }, 20))
      << fileText(log);
  saveWindowPicture(settings, "mouse_trigger_height_page");
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  clickIn(settings, *measure);
  std::optional<std::string> picker;
  ASSERT_TRUE(waitFor([&] { return (picker = after("title-bar height picker ")).has_value(); }, 20)) << fileText(log);
  const auto pickerWindow = static_cast<xcb_window_t>(std::stoul(*picker));
  const auto choose = pointAfter("title-bar height picker " + std::to_string(pickerWindow) + " choose button at ");
  ASSERT_TRUE(choose.has_value()) << *picker;
  ASSERT_TRUE(waitFor([&] { return view.isFramed(pickerWindow); }, 10));
  clickIn(pickerWindow, *choose);
  pump(0.5);
  // The pick: a click on the GTK window, off the picker in the middle of the display.
  run({"xdotool", "mousemove", std::to_string(static_cast<int>(start.minX()) + 20),
       std::to_string(static_cast<int>(start.maxY()) - 20), "click", "1"});
  ASSERT_TRUE(waitFor([&] { return count("title-bar height measuring on window") > 0; }, 10)) << fileText(log);
  pump(0.5);
  // The pointer at the header bar's lower edge: 46 points below the window's top.
  const int measured = 46;
  run({"xdotool", "mousemove", std::to_string(static_cast<int>(start.midX())),
       std::to_string(static_cast<int>(start.minY()) + measured)});
  pump(0.3);
  if (const auto overlay = after(" overlay "))
    saveWindowPicture(static_cast<xcb_window_t>(std::stoul(*overlay)), "mouse_trigger_measuring");
  run({"xdotool", "key", "Return"});
  std::optional<std::string> result;
  ASSERT_TRUE(waitFor([&] { return (result = after("title-bar height measured ")).has_value(); }, 10)) << fileText(log);
  EXPECT_EQ(std::atoi(result->c_str()), measured) << *result;
  const auto panel = after("result panel ");
  ASSERT_TRUE(panel.has_value());
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(result->c_str(), "%*d add button in window at %d %d", &x, &y), 2) << *result;
  // The add button is clicked where a person sees it: on the result panel, which the pane keeps
  // shown in front of the settings window it shows again.
  const auto resultPanel = static_cast<xcb_window_t>(std::stoul(*panel));
  ASSERT_TRUE(waitFor(
      [&] {
        const std::vector<xcb_window_t> order = view.stackedBottomToTop({settings, resultPanel});
        return view.viewable(resultPanel) && view.viewable(settings) && order.size() == 2 &&
               order.back() == resultPanel;
      },
      10))
      << "result panel at " << view.frameOf(resultPanel) << ", settings at " << view.frameOf(settings) << "\n"
      << fileText(log);
  clickIn(resultPanel, {x, y});
  ASSERT_TRUE(waitFor(
      [&] {
        const PlistValue list = storedZentileValue("WindowsTitlebarManualHeightAppList");
        return list.kind() == PlistValue::Kind::Array && !list.toArray().empty() &&
               list.toArray().back()["height"].toInt() == measured;
      },
      10))
      << "result panel at " << view.frameOf(resultPanel) << ", settings at " << view.frameOf(settings) << "\n"
      << fileText(log);
  const PlistValue entry = storedZentileValue("WindowsTitlebarManualHeightAppList").toArray().back();
  EXPECT_NE(entry["path"].toString().find("python"), std::string::npos) << entry["path"].toString();
  pump(0.5);  // Zentile reads its settings file within its watch

  // The same double click now lies in the title bar Zentile takes for the application: centred.
  run({"xdotool", "windowactivate", "--sync", std::to_string(gtk)});
  doubleClickAt(static_cast<int>(start.midX()), static_cast<int>(start.minY()) + low);
  EXPECT_TRUE(waitFor([&] { return centred(gtk, area); }, 10))
      << view.frameOf(gtk) << " in " << area << " from " << start << "\n"
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
