// The real Zentile Preferences, opened through the real Zentile on a private display under openbox,
// on the window list's trackpad gestures page with the gestures switched on: the server (Xvfb)
// offers XInput 2.4 gestures, so the swipe rows are live, drawn as any row (dark text where the
// first shows, as the server shows the screen), with no line saying the server has no gestures,
// and a click on its switch changes Zentile's stored setting. Where the row shows comes from the
// settings application's debug line; the pixels from the root, the setting from Zentile's
// settings file.
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTrackpadPages : public BothProgramsTest {
 protected:
  PlistValue storedZentileValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  // The window's top left on the root, as xwininfo reports it.
  std::pair<int, int> rootOrigin(xcb_window_t window) {
    const std::string info = runOnDisplay({"xwininfo", "-id", std::to_string(window)});
    const auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + name.size());
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:")};
  }
};

TEST_F(ZentileTrackpadPages, WhereTheServerOffersGesturesTheWindowListsSwipeRowsAreLive) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagWindowListLocalTrackpadGesture", PlistValue::boolean(true)}});
  // The Window List section's Trackpad Gestures page.
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(7)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);

  const std::string needle = "trackpad rows live on PWLTrackpadGestureViewController: first row in window at ";
  ASSERT_TRUE(waitFor([&] { return after(needle).has_value(); }, 20)) << fileText(log);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_EQ(std::sscanf(after(needle)->c_str(), "%d %d size %d %d", &x, &y, &w, &h), 4) << *after(needle);
  ASSERT_GT(w, 0);
  // Once painted (the window may show an earlier page first) the row's text is there and dark, as
  // a row drawn faint never is; the row is found from where the manager has the window now.
  Rect row;
  const auto share = [&](int below) {
    const auto [left, top] = rootOrigin(settings);
    row = Rect(left + x, top + y, w, h);
    return view.shownShare(
        row, [below](int r, int g, int b) { return r + g + b < 3 * below; }, 1);
  };
  EXPECT_TRUE(waitFor([&] { return share(90) > 0; }, 10))
      << "the first swipe row " << row << " drawn as any row: text " << share(200) << ", dark " << share(90);
  EXPECT_EQ(fileText(log).find("trackpad rows of PWLTrackpadGestureViewController take"), std::string::npos)
      << "no line about a server without gestures\n"
      << fileText(log);
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT")) runOnDisplay({"import", "-window", "root", shot});

  // The switch's box at the row's left takes the click.
  const char* key = "FlagWindowListLocalTrackpadGestureSwipeUp";
  const PlistValue before = storedZentileValue(key);
  const bool wasOn = before.isNumber() ? before.toBool() : true;
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(x + 8),
                std::to_string(y + h / 2), "click", "1"});
  EXPECT_TRUE(waitFor(
      [&] {
        const PlistValue now = storedZentileValue(key);
        return now.isNumber() && now.toBool() != wasOn;
      },
      10))
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
