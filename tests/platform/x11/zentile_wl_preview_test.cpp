// The real Zentile and Zentile Preferences on a private display under openbox with an xterm: the
// Window List's Appearance page opens its live preview beside the settings window. Read from a
// connection of the test's own: the preview maps at the size the list's own geometry gives a panel
// for the stored settings, moved beside the settings window so less of it is behind it, below the settings window in the manager's stacking, above it while Super is
// held, and it goes once the xterm takes the focus. With the list width released at 400 on the page,
// Zentile's list (Alt+Tab held) maps exactly as wide as the preview. The page's controls are found
// from the settings application's debug lines and pressed through XTest (xdotool).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "preferences/window_list/wl_appearance_layout.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// The test's view of the manager's stacking and of whether a window is mapped.
class PreviewStackingView : public OutsideView {
 public:
  using OutsideView::OutsideView;
  // Bottom-to-top place of a client in the manager's stacking list; -1 when it is not listed.
  int stackingPlace(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> p{xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, intern("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024), nullptr)};
    if (!p) return -1;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / 4;
    for (int i = 0; i < n; ++i)
      if (ids[i] == window) return i;
    return -1;
  }
  bool viewable(xcb_window_t window) {
    Reply<xcb_get_window_attributes_reply_t> a{
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr)};
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
  }
};

class ZentileWindowListPreview : public BothProgramsTest {
 protected:
  void TearDown() override {
    runOnDisplay({"xdotool", "keyup", "alt", "super", "Prior"});
    runOnDisplay({"xdotool", "mouseup", "1"});
    BothProgramsTest::TearDown();
  }
  void moveInSettings(std::pair<int, int> at) {
    runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(at.first),
                  std::to_string(at.second)});
  }
  void activateSettings() {
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    ASSERT_TRUE(waitFor([&] { return activeWindow() == settings; }, 10));
  }
  xcb_window_t activeWindow() {
    return static_cast<xcb_window_t>(std::strtoul(runOnDisplay({"xdotool", "getactivewindow"}).c_str(), nullptr, 10));
  }
  // The preview: a shown window of the settings application other than the settings window, at
  // least as wide as the list's narrowest picture.
  xcb_window_t shownPreview() {
    for (pid_t pid : settingsApplicationsOn(display.display())) {
      std::istringstream in(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                         {"--onlyvisible", "--pid", std::to_string(pid)}));
      for (std::uint32_t id; in >> id;)
        if (id != settings && view.frameOf(id).size.width >= 480) return id;
    }
    return XCB_WINDOW_NONE;
  }
  // Zentile's list panel: a shown window of Zentile's at least 600 wide.
  std::optional<Rect> shownList() {
    std::istringstream in(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                       {"--onlyvisible", "--class", "^Zentile$"}));
    for (std::uint32_t id; in >> id;)
      if (const Rect r = view.frameOf(id); r.size.width >= 600) return r;
    return std::nullopt;
  }
  // Where the list's geometry puts a panel on this display for `listWidth` and the other settings
  // at their defaults, in X's coordinates.
  Rect expectedPanel(double listWidth) {
    const Rect root = view.root();
    const Rect work = view.workArea();
    preferences::WLAppearanceLayoutInputs in;
    in.screen = platform::Rect(0, 0, root.size.width, root.size.height);
    in.visible = platform::Rect(work.origin.x, root.size.height - work.origin.y - work.size.height, work.size.width,
                                work.size.height);
    in.menuBarHeight = 24;  // both programs' metrics for the system version they report on X11
    in.listWidth = listWidth;
    in.itemCount = 2;
    const platform::Rect f = preferences::wlAppearanceLayout(in).panel.panelFrame;
    return Rect(f.origin.x, root.size.height - f.origin.y - f.size.height, f.size.width, f.size.height);
  }
  double storedListWidth() {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return 0;
    const auto it = values->find("WindowListListWidth");
    return it == values->end() || !it->second.isNumber() ? 0 : it->second.toDouble();
  }

  PreviewStackingView view{display.display()};
  xcb_window_t settings = XCB_WINDOW_NONE;
};

TEST_F(ZentileWindowListPreview, MapsBesideTheSettingsWindowAndGivesTheListItsWidth) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "wp-term", "-geometry", "40x10+40+40", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  // Held Alt shows the list after 0.2 s; the settings application opens on the Appearance page.
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.2)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(1)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button, handle;
  ASSERT_TRUE(waitFor(
      [&] {
        button = pointAfter("appearance windowListPreviewButton in window at ");
        handle = pointAfter("appearance windowListListWidthSlider handle in window at ");
        return button && handle;
      },
      20))
      << fileText(log);

  // The button's click shows the preview where the list's geometry puts the panel.
  activateSettings();
  moveInSettings(*button);
  runOnDisplay({"xdotool", "click", "1"});
  xcb_window_t preview = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (preview = shownPreview()) != XCB_WINDOW_NONE; }, 10)) << fileText(log);
  const Rect expected = expectedPanel(370);
  // The list's own size, moved beside the settings window: less of it behind that window than at
  // the list's own place, in the middle of the screen.
  const auto hiddenBehindSettings = [&](const Rect& r) {
    const Rect s = view.frameOf(settings);
    const double w = std::min(r.maxX(), s.maxX()) - std::max(r.minX(), s.minX());
    const double h = std::min(r.maxY(), s.maxY()) - std::max(r.minY(), s.minY());
    return w > 0 && h > 0 ? w * h : 0.0;
  };
  Rect frame;
  EXPECT_TRUE(waitFor(
      [&] {
        frame = view.frameOf(preview);
        return frame.size == expected.size && frame.origin != expected.origin;
      },
      10))
      << "at " << frame.origin.x << " " << frame.origin.y << " " << frame.size.width << "x" << frame.size.height
      << ", not " << expected.size.width << "x" << expected.size.height << " away from " << expected.origin.x << " "
      << expected.origin.y;
  EXPECT_LT(hiddenBehindSettings(frame), hiddenBehindSettings(expected));
  saveWindowPicture(preview, "window-list-preview");

  // Below the settings window; above it while Super is held, below again once it is let go.
  const auto below = [&] {
    const int p = view.stackingPlace(preview), s = view.stackingPlace(settings);
    return p >= 0 && s >= 0 && p < s;
  };
  const auto above = [&] {
    const int p = view.stackingPlace(preview), s = view.stackingPlace(settings);
    return p >= 0 && s >= 0 && p > s;
  };
  EXPECT_TRUE(waitFor(below, 10)) << "the settings window stays on top";
  runOnDisplay({"xdotool", "keydown", "super"});
  EXPECT_TRUE(waitFor(above, 10)) << "the preview comes to the front while Super is held";
  runOnDisplay({"xdotool", "keyup", "super"});
  EXPECT_TRUE(waitFor(below, 10)) << "and goes back behind once it is let go";

  // The xterm takes the focus: the preview goes.
  activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, "wp-term");
  EXPECT_TRUE(waitFor([&] { return !view.viewable(preview) && shownPreview() == XCB_WINDOW_NONE; }, 10))
      << fileText(log);

  // Back on the page with the preview: the width slider held, moved from its default 370 by 30
  // pages of one point and released stores 400, and the preview follows.
  activateSettings();
  moveInSettings(*button);
  runOnDisplay({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return (preview = shownPreview()) != XCB_WINDOW_NONE; }, 10)) << fileText(log);
  moveInSettings(*handle);
  runOnDisplay({"xdotool", "mousedown", "1"});
  runOnDisplay({"xdotool", "key", "--repeat", "30", "--delay", "10", "Prior"});
  runOnDisplay({"xdotool", "mouseup", "1"});
  ASSERT_TRUE(waitFor([&] { return storedListWidth() == 400; }, 10)) << storedListWidth();
  const Rect wider = expectedPanel(400);
  ASSERT_GT(wider.size.width, expected.size.width) << "the display leaves room for the wider list";
  ASSERT_TRUE(waitFor([&] { return (frame = view.frameOf(preview)).size == wider.size; }, 10))
      << frame.size.width << " wide, not " << wider.size.width;

  // Zentile's list, Alt+Tab held, is as wide as the preview was.
  runOnDisplay({"xdotool", "keydown", "alt"});
  runOnDisplay({"xdotool", "key", "Tab"});
  std::optional<Rect> list;
  ASSERT_TRUE(waitFor([&] { return (list = shownList()).has_value(); }, 10)) << fileText(log);
  EXPECT_EQ(list->size.width, frame.size.width);
  EXPECT_EQ(list->size.height, frame.size.height) << "the same panel for the same settings";
  runOnDisplay({"xdotool", "key", "Escape"});
  runOnDisplay({"xdotool", "keyup", "alt"});
  EXPECT_TRUE(waitFor([&] { return !shownList(); }, 10));
}

}  // namespace
}  // namespace zentile_test
