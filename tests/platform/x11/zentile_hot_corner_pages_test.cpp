// The real Zentile and Zentile Preferences on a private display under openbox (four desktops, one
// 1280 x 800 monitor) with an xterm. "Switch Space" chosen for the right-top corner in that corner's
// pop-up on the basic page's corner diagram (a click, Down and Return through XTest) makes the
// corner work in Zentile: the pointer into the corner and a wheel step down switch to the next
// desktop (_NET_CURRENT_DESKTOP read back with xprop). XTerm added to the disabled applications
// from the running applications' menu of that page stops the corner while the xterm is in front:
// the same wheel step leaves the desktop as it is. The three previews stand at the corners of their
// actions and follow their settings: the space badge (52 x 46, then 72 x 66 for the next size) at
// the right-top corner, the previous window's thumbnail 10 pt in from the left-bottom corner, and
// the strip against the right-bottom corner, a row and then a column (each a window measured with
// xwininfo, found from the settings application's debug line).
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// The test's hand through XTest: the wheel is buttons 4 (up) and 5 (down).
class CornerPagesHand : public OutsideHand {
 public:
  using OutsideHand::OutsideHand;
  void click(std::uint8_t button) {
    for (const std::uint8_t type : {std::uint8_t(XCB_BUTTON_PRESS), std::uint8_t(XCB_BUTTON_RELEASE)})
      xcb_test_fake_input(c_, type, button, XCB_CURRENT_TIME, root_, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
};

class ZentileTakesTheHotCornerPages : public BothProgramsTest {
 protected:
  ZentileTakesTheHotCornerPages() {
    logRules += ";zentile.features.hot_corners.info=true;zentile.settings.store.debug=true";
  }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  PlistValue storedZentileValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  std::string currentDesktop() {
    const std::string p = run({"xprop", "-root", "_NET_CURRENT_DESKTOP"});
    const auto at = p.find("= ");
    return at == std::string::npos ? "" : p.substr(at + 2, 1);
  }
  void clickIn(xcb_window_t window, std::pair<int, int> at) {
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(at.first),
         std::to_string(at.second), "click", "1"});
  }
  void keys(const std::vector<std::string>& names) {
    for (const std::string& k : names) {
      run({"xdotool", "key", k});
      pump(0.1);
    }
  }
  // The titles of the running applications' menu opened last.
  std::vector<std::string> lastRunningMenu() {
    const std::string text = fileText(log);
    const std::string marker = "running applications menu: ";
    const std::size_t at = text.rfind(marker);
    if (at == std::string::npos) return {};
    const std::string line = text.substr(at + marker.size(), text.find('\n', at) - at - marker.size());
    std::vector<std::string> titles;
    for (std::size_t from = 0;;) {
      const std::size_t bar = line.find(" | ", from);
      titles.push_back(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
    return titles;
  }
  // A wheel step down at the right-top corner; the desktop then current.
  void wheelAtTheCorner(CornerPagesHand& hand) {
    hand.moveTo(Point{640, 400});
    pump(0.3);
    hand.moveTo(Point{1279, 0});
    pump(0.5);
    hand.click(5);
  }
};

TEST_F(ZentileTakesTheHotCornerPages, TheDiagramsSwitchSpaceCornerWorksUntilXTermIsADisabledApplication) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "hc-front", "-geometry", "60x15+120+200", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  std::string xterm;
  ASSERT_TRUE(waitFor(
      [&] {
        return !(xterm =
                     searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^hc-front$"}))
                    .empty();
      },
      20));
  xterm = xterm.substr(0, xterm.find('\n'));
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagHotCornerMouseGesture", PlistValue::boolean(true)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(4)}, {"HotCornerSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return count("hot corners watch 0 corners") > 0; }, 10)) << fileText(log);
  xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> popUp;
  ASSERT_TRUE(waitFor(
      [&] {
        return (popUp = pointAfter("hot corner basic hotCornerRightTopCornerPopUpButton in window at ")).has_value();
      },
      20))
      << fileText(log);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  clickIn(settings, *popUp);
  pump(0.5);
  keys({"Down", "Return"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("HotCornerRightTopCorner").toInt() == 1; }, 10)) << fileText(log);
  pump(0.3);
  saveWindowPicture(settings, "hot_corner_basic_page");
  ASSERT_TRUE(waitFor([&] { return count("hot corners watch 1 corners") > 0; }, 10)) << fileText(log);

  CornerPagesHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  run({"xdotool", "windowactivate", "--sync", xterm});
  ASSERT_EQ(currentDesktop(), "0");
  wheelAtTheCorner(hand);
  EXPECT_TRUE(waitFor([&] { return currentDesktop() == "1"; }, 10)) << currentDesktop() << fileText(log);
  hand.moveTo(Point{640, 400});
  run({"xdotool", "set_desktop", "0"});
  ASSERT_TRUE(waitFor([&] { return currentDesktop() == "0"; }, 10));

  // The disabled applications, from the running applications' menu.
  stopSettingsApplicationsOn(display.display());
  ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10));
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(4)}, {"HotCornerSelectedIndex", PlistValue::integer32(8)}});
  settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> add;
  ASSERT_TRUE(waitFor(
      [&] { return (add = pointAfter("hot corner disable addRunningAppButton in window at ")).has_value(); }, 20))
      << fileText(log);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  clickIn(settings, *add);
  std::vector<std::string> menu;
  ASSERT_TRUE(waitFor([&] { return !(menu = lastRunningMenu()).empty(); }, 10)) << fileText(log);
  const auto entry = std::find_if(menu.begin(), menu.end(), [](const std::string& t) {
    return QString::fromStdString(t).compare("xterm", Qt::CaseInsensitive) == 0;
  });
  ASSERT_NE(entry, menu.end()) << fileText(log);
  pump(0.3);
  std::vector<std::string> down(static_cast<std::size_t>(entry - menu.begin()) + 1, "Down");
  down.push_back("Return");
  const std::size_t before = fileText(log).size();
  keys(down);
  ASSERT_TRUE(waitFor(
      [&] {
        const PlistValue list = storedZentileValue("NotHotCornerAppList");
        return list.kind() == PlistValue::Kind::Array && list.toArray().size() == 1;
      },
      10))
      << fileText(log);
  const PlistValue stored = storedZentileValue("NotHotCornerAppList").toArray().front();
  EXPECT_NE(stored["path"].toString().find("xterm"), std::string::npos) << stored["path"].toString();
  EXPECT_FALSE(stored["fullscreen"].toBool());
  pump(0.3);
  saveWindowPicture(settings, "hot_corner_disable_page");
  ASSERT_TRUE(waitFor([&] { return zentileRead("NotHotCornerAppList", before); }, 10)) << fileText(log);

  // With the xterm in front the corner does nothing.
  run({"xdotool", "windowactivate", "--sync", xterm});
  pump(0.3);
  const std::size_t fired = count("fired: switch space");
  wheelAtTheCorner(hand);
  pump(1.0);  // what did not happen cannot be waited on: a switch would have shown by now
  EXPECT_EQ(currentDesktop(), "0") << fileText(log);
  EXPECT_EQ(count("fired: switch space"), fired);
}

// A window's place and size as xwininfo reads it.
struct PreviewFrame {
  int x = -1, y = -1, width = -1, height = -1;
};

class ZentileHotCornerPreviews : public ZentileTakesTheHotCornerPages {
 protected:
  PreviewFrame frameOf(const std::string& id) {
    const std::string info = run({"xwininfo", "-id", id});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    if (info.find("IsViewable") == std::string::npos) return {};
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
  }
  // Opens the settings at the Hot Corner section's page `index`, presses the preview button logged
  // as `button` and answers the preview's panel as its debug line names it after `panelLine`.
  std::string openPreview(int index, const std::string& button, const std::string& panelLine) {
    stopSettingsApplicationsOn(display.display());
    waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10);
    writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(4)},
                                                           {"HotCornerSelectedIndex", PlistValue::integer32(index)}});
    const std::size_t before = count(panelLine);
    const xcb_window_t settings = openSettingsThroughZentile();
    if (settings == XCB_WINDOW_NONE) return "";
    std::optional<std::pair<int, int>> at;
    if (!waitFor([&] { return (at = pointAfter(button + " in window at ")).has_value(); }, 20)) return "";
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    clickIn(settings, *at);
    if (!waitFor([&] { return count(panelLine) > before; }, 10)) return "";
    const auto line = after(panelLine);
    const auto panel = line ? line->rfind("panel ") : std::string::npos;
    return panel == std::string::npos ? "" : line->substr(panel + 6);
  }
};

TEST_F(ZentileHotCornerPreviews, EachPreviewStandsAtTheCornerOfItsActionAndFollowsItsSettings) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                                     {"HotCornerRightTopCorner", PlistValue::integer(1)},
                                                     {"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                                                     {"HotCornerRightBottomCorner", PlistValue::integer(3)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const Rect root = view.root();

  const std::string badge =
      openPreview(2, "hot corner space appearance hotCornerSpaceIndexPreviewButton", "space index preview");
  ASSERT_FALSE(badge.empty()) << fileText(log);
  PreviewFrame f;
  ASSERT_TRUE(waitFor([&] { return (f = frameOf(badge)).width == 52; }, 10)) << fileText(log);
  EXPECT_EQ(f.height, 46);
  EXPECT_EQ(f.x + f.width, int(root.size.width) - 5) << "5 pt in from the right-top corner";
  EXPECT_EQ(f.y, 5);
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                                     {"HotCornerRightTopCorner", PlistValue::integer(1)},
                                                     {"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                                                     {"HotCornerRightBottomCorner", PlistValue::integer(3)},
                                                     {"HotCornerSpaceChangeSize", PlistValue::integer(3)}});
  std::string grown;
  EXPECT_TRUE(waitFor(
      [&] {
        const auto line = after("space index preview");
        grown = line && line->rfind("panel ") != std::string::npos ? line->substr(line->rfind("panel ") + 6) : "";
        return !grown.empty() && frameOf(grown).width == 72;
      },
      10))
      << fileText(log);
  if (!grown.empty()) {
    EXPECT_EQ(frameOf(grown).height, 66);
  }

  const std::string tooltip = openPreview(4, "hot corner window list appearance hotCornerPreviousWindowPreviewButton",
                                          "previous-window preview");
  ASSERT_FALSE(tooltip.empty()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return (f = frameOf(tooltip)).width > 60; }, 10)) << fileText(log);
  EXPECT_EQ(f.x, 10) << "10 pt in from the left-bottom corner";
  EXPECT_EQ(f.y + f.height, int(root.size.height) - 10);

  const std::string strip =
      openPreview(6, "hot corner strip appearance hotCornerCycleWindowsPreviewButton", "strip preview");
  ASSERT_FALSE(strip.empty()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return (f = frameOf(strip)).width > 0; }, 10)) << fileText(log);
  EXPECT_GT(f.width, f.height) << "a row of two";
  EXPECT_EQ(f.x + f.width, int(root.size.width)) << "at the right-bottom corner, none of it past its edges";
  EXPECT_EQ(f.y + f.height, int(root.size.height));
  const std::size_t laidOut = count("strip preview");
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                                                     {"HotCornerRightTopCorner", PlistValue::integer(1)},
                                                     {"HotCornerLeftBottomCorner", PlistValue::integer(2)},
                                                     {"HotCornerRightBottomCorner", PlistValue::integer(3)},
                                                     {"TagHotCornerCycleWindowLayout", PlistValue::integer(2)}});
  ASSERT_TRUE(waitFor([&] { return count("strip preview") > laidOut; }, 10)) << fileText(log);
  EXPECT_TRUE(waitFor(
      [&] {
        f = frameOf(strip);
        return f.height > f.width;
      },
      10))
      << f.width << " x " << f.height << "\n"
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
