// The real Zentile program's desktop-windows overlay handing its selection to the tweak overlay on
// a private display under openbox with two monitors, with and without a compositing manager.
// Checked with xdotool, xwininfo and the server's pixels, not through Zentile (whose log only says
// on which window the tweak overlay opened and closed).
#include <cstdlib>
#include <optional>
#include <string>

#include "tests/platform/x11/zentile_desktop_windows_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

// With gestures on, a right-button stroke right then left over the grid opens the tweak overlay on
// the selection, B (red; A blue, C green), with and without a compositing manager: while it works
// nothing of the grid shows over B (the screen there is B's red), a click on the right monitor's
// place of the overlay is swallowed and closes nothing (the tweak's next key still steps B, which
// the click left where it was), and once Return closes it the overlay comes back with B, raised, in
// its first cell (before A, which was first when it opened).
class ZentileDesktopWindowsTweak : public ZentileDesktopWindows, public ::testing::WithParamInterface<bool> {
 protected:
  // Whether the thumbnail of the first colour comes before that of the second in the grid's
  // reading order (rows from the top, then from the left); nothing while either is not shown.
  std::optional<bool> before(const OverlayWindowGeometry& grid, int first, int second) {
    const auto a = pureCentre(grid, first), b = pureCentre(grid, second);
    if (!a || !b) return std::nullopt;
    if (std::abs(a->second - b->second) > 10) return a->second < b->second;
    return a->first < b->first;
  }
  // The left monitor's grid: the largest of Zentile's windows inside it (the preview is smaller).
  std::optional<OverlayWindowGeometry> leftGrid() {
    std::optional<OverlayWindowGeometry> grid;
    for (const auto& g : zentileWindows())
      if (g.x > 0 && g.x + g.width < 640 && g.width > 150 && g.height > 100 && g.height < 800 &&
          (!grid || g.width * g.height > grid->width * grid->height))
        grid = g;
    return grid;
  }
  OverlayWindowGeometry frameOf(const std::string& id) {
    const std::string info = run({"xwininfo", "-id", id});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return OverlayWindowGeometry{field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                                 field("Height:"), id};
  }
};

TEST_P(ZentileDesktopWindowsTweak, NothingOfTheGridShowsOverTheTweakedXtermAndItComesBackFirst) {
  constexpr int kBlue = 0, kRed = 2;
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms("", {{"dw-A", "blue"}, {"dw-B", "red"}, {"dw-C", "green"}});
  if (GetParam()) children_.push_back(spawnWithEnv({"xcompmgr"}, {"DISPLAY=" + display.display()}));
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsMouseGesture", PlistValue::boolean(true)}},
               ";zentile.features.tweak.debug=true");
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist()) << "the two monitors stand as Zentile starts";
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  std::optional<OverlayWindowGeometry> grid;
  ASSERT_TRUE(waitFor([&] { return overlayShows() && (grid = leftGrid()) && before(*grid, kBlue, kRed); }, 15))
      << "A's thumbnail first, B's after it\n"
      << fileText(output);
  EXPECT_EQ(before(*grid, kBlue, kRed), std::optional<bool>(true));
  const std::string b = windowOf("dw-B");
  double redShare = 0;
  pureCentre(frameOf(b), kRed, &redShare);
  EXPECT_LT(redShare, 0.5) << "the overlay covers B as it opens (B's thumbnail may lie in its place)";

  // The pointer on B's thumbnail selects it; then right, and back left, the right button held.
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + (GetParam() ? "-composited" : "") + "-open.png"});
  const std::optional<std::pair<int, int>> cell = pureCentre(*grid, kRed);
  ASSERT_TRUE(cell);
  const std::size_t pointed = count("the pointer selects window " + b);
  run({"xdotool", "mousemove", std::to_string(cell->first), std::to_string(cell->second)});
  ASSERT_TRUE(waitFor([&] { return count("the pointer selects window " + b) > pointed; }, 10)) << fileText(output);
  run({"xdotool", "mousedown", "3"});
  for (int step = 1; step <= 12; ++step) {
    const int dx = step <= 6 ? 8 * step : 8 * (12 - step);
    run({"xdotool", "mousemove", std::to_string(cell->first + dx), std::to_string(cell->second)});
    pump(0.05);
  }
  run({"xdotool", "mouseup", "3"});
  ASSERT_TRUE(waitFor([&] { return logged("opened on window "); }, 10)) << fileText(output);
  const std::string all = fileText(output);
  EXPECT_EQ(std::to_string(std::strtoul(all.c_str() + all.find("opened on window ") + 17, nullptr, 10)), b);
  EXPECT_TRUE(logged(GetParam() ? "(panels transparent)" : "(panels hidden)")) << all;
  // Where B lies the screen shows B, not the grid (the tweak's outline and guides may cross it).
  const OverlayWindowGeometry inB = frameOf(b);
  EXPECT_TRUE(waitFor(
      [&] {
        pureCentre(inB, kRed, &redShare);
        return redShare > 0.6;
      },
      10))
      << "red share over B " << redShare << "\n"
      << fileText(output);
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + (GetParam() ? "-composited" : "") + "-tweak.png"});

  // On the right monitor's background, clear of D and of the badge; then one step right.
  run({"xdotool", "mousemove", "1000", "600", "click", "1"});
  run({"xdotool", "key", "Right"});
  EXPECT_TRUE(waitFor(
      [&] {
        const OverlayWindowGeometry now = frameOf(b);
        return now.x == inB.x + 1 && now.y == inB.y && now.width == inB.width && now.height == inB.height;
      },
      10))
      << "the tweak overlay still steps B, one point right of where it was\n"
      << fileText(output);
  EXPECT_EQ(count("closed on window"), 0u) << fileText(output);

  run({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return logged("closed on window"); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return overlayShows() && (grid = leftGrid()) && before(*grid, kRed, kBlue) == true; }, 10))
      << "B's thumbnail first\n"
      << fileText(output);
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + (GetParam() ? "-composited" : "") + "-back.png"});

  // The overlay's tweak key hands its selection (B, first now) to the tweak overlay too.
  run({"xdotool", "key", "KP_Add"});
  ASSERT_TRUE(waitFor([&] { return count("opened on window " + b) >= 2; }, 10)) << fileText(output);
  run({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return count("closed on window") >= 2 && overlayShows(); }, 10)) << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10)) << "the overlay's keys work again";
}

INSTANTIATE_TEST_SUITE_P(Compositing, ZentileDesktopWindowsTweak, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Composited" : "Plain"; });

}  // namespace
}  // namespace zentile_test
