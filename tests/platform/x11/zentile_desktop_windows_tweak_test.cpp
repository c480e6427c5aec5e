// The real Zentile program's desktop-windows overlay handing its selection to the tweak overlay on
// a private display under openbox with two monitors, with and without a compositing manager.
// Checked with xdotool, xwininfo and the server's pixels, not through Zentile (whose log only says
// on which window the tweak overlay opened and closed).
#include <unistd.h>

#include <QFile>
#include <array>
#include <cstdlib>
#include <map>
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

// Under xcompmgr with the live refresh off: the overlay's tweak key hands B (red) to the tweak
// overlay, B turns yellow meanwhile and "f" moves it to the right monitor. Once Return closes the
// tweak, the large preview is mapped again at B's new place, B's cell shows it yellow, it comes
// after A and C in the grid ordered by display, and its display number reads as D's (right
// monitor), no longer as A's.
class ZentileDesktopWindowsTweakReturn : public ZentileDesktopWindows {
 protected:
  struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> data;  // blue, green, red, pad or alpha
    const std::uint8_t* at(int x, int y) const { return data.data() + 4 * (y * width + x); }
  };
  // The window's own image.
  Pixels pixelsOf(const std::string& id) {
    Pixels out;
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) return xcb_disconnect(c), out;
    const auto window = static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 0));
    if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr)) {
      xcb_get_image_reply_t* image = xcb_get_image_reply(
          c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g->width, g->height, ~0u), nullptr);
      if (image && (image->depth == 24 || image->depth == 32) &&
          xcb_get_image_data_length(image) >= static_cast<int>(4 * g->width * g->height)) {
        out.width = g->width;
        out.height = g->height;
        out.data.assign(xcb_get_image_data(image), xcb_get_image_data(image) + 4 * g->width * g->height);
      }
      std::free(image);
      std::free(g);
    }
    xcb_disconnect(c);
    return out;
  }
  // The bounding box (x0, y0, x1, y1) of the pixels of one pure colour: each channel high (1) or
  // low (0) as `rgb` says (0b100 red, 0b110 yellow, 0b101 magenta); nothing under 200 pixels.
  static std::optional<std::array<int, 4>> box(const Pixels& p, int rgb) {
    std::array<int, 4> b{p.width, p.height, -1, -1};
    long n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const std::uint8_t* px = p.at(x, y);
        bool pure = true;
        for (int channel = 0; channel < 3; ++channel) {
          const bool high = (rgb >> channel) & 1;  // bit 0 blue, 1 green, 2 red
          pure = pure && (high ? px[channel] > 200 : px[channel] < 60);
        }
        if (!pure) continue;
        ++n;
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
      }
    if (n < 200) return std::nullopt;
    return b;
  }
  // The first mark of the cell's label row below a thumbnail (the arrow towards the item's display,
  // or the mark of the grid's own): the columns of ink from the first one up to a gap,
  // as a mask of pixels clearly lighter or darker than the row's most common colour.
  static std::vector<std::string> firstMark(const Pixels& p, const std::array<int, 4>& thumb) {
    // Below the cell's frame (about 10 pixels under its picture), from just left of its frame.
    const int y0 = thumb[3] + 14, y1 = std::min(p.height - 1, thumb[3] + 36);
    const int x0 = std::max(0, thumb[0] - 20), x1 = (thumb[0] + thumb[2]) / 2;
    std::map<int, int> tally;
    auto level = [&](int x, int y) {
      const std::uint8_t* px = p.at(x, y);
      return (px[0] + px[1] + px[2]) / 3;
    };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ++tally[level(x, y) / 8];
    int common = 0;
    for (const auto& [l, n] : tally)
      if (n > tally[common]) common = l;
    auto ink = [&](int x, int y) { return std::abs(level(x, y) - (common * 8 + 4)) > 70; };
    auto column = [&](int x) {
      for (int y = y0; y <= y1; ++y)
        if (ink(x, y)) return true;
      return false;
    };
    int start = x0;
    while (start <= x1 && !column(start)) ++start;
    int end = start;
    while (end <= x1 && (column(end) || column(end + 1))) ++end;
    std::vector<std::string> mask;
    for (int y = y0; y <= y1; ++y) {
      std::string row;
      for (int x = start; x < end; ++x) row += ink(x, y) ? '#' : '.';
      mask.push_back(row);
    }
    // Rows without ink above and below go, so that marks at different heights compare.
    while (!mask.empty() && mask.front().find('#') == std::string::npos) mask.erase(mask.begin());
    while (!mask.empty() && mask.back().find('#') == std::string::npos) mask.pop_back();
    return mask;
  }
  std::optional<OverlayWindowGeometry> leftGrid() {
    std::optional<OverlayWindowGeometry> grid;
    for (const auto& g : zentileWindows())
      if (g.x > 0 && g.x + g.width < 640 && g.width > 150 && g.height > 100 && g.height < 800 &&
          (!grid || g.width * g.height > grid->width * grid->height))
        grid = g;
    return grid;
  }
  // The pseudo terminal the xterm's program writes to.
  std::string terminalOf(const std::string& id) {
    const std::string property = run({"xprop", "-id", id, "_NET_WM_PID"});
    const auto at = property.find("= ");
    if (at == std::string::npos) return "";
    const std::string children = run({"pgrep", "-P", std::to_string(std::atoi(property.c_str() + at + 2))});
    char link[256] = {};
    const std::string fd = "/proc/" + std::to_string(std::atoi(children.c_str())) + "/fd/1";
    const ssize_t n = ::readlink(fd.c_str(), link, sizeof link - 1);
    return n > 0 ? std::string(link, static_cast<std::size_t>(n)) : "";
  }
};

TEST_F(ZentileDesktopWindowsTweakReturn, ThePreviewComesBackAndTheMovedXtermsCellIsBroughtUpToDate) {
  constexpr int kBlue = 0b001, kRed = 0b100, kYellow = 0b110, kMagenta = 0b101, kGreen = 0b010;
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(splitIntoTwoMonitors());
  fourXterms("magenta", {{"dw-A", "blue"}, {"dw-B", "red"}, {"dw-C", "green"}});
  children_.push_back(spawnWithEnv({"xcompmgr"}, {"DISPLAY=" + display.display()}));
  startZentile({{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)},
                {"FlagHotKeyCycleWindowsRefreshWindowImage", PlistValue::boolean(false)}},
               ";zentile.features.tweak.debug=true");
  ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << fileText(output);
  ASSERT_TRUE(twoMonitorsExist());
  dismissNoticeAndFocusA();
  ASSERT_TRUE(openWithTheXterms()) << fileText(output);
  run({"xdotool", "keyup", "super", "keyup", "alt"});
  // B, after the focused A, is selected; its preview shows at its place.
  const std::string b = windowOf("dw-B");
  const auto previewOver = [&](const OverlayWindowGeometry& w) {
    for (const auto& g : zentileWindows())
      // Around the window with its frame and the preview's margin (32,280 302x215 over 61,320 244x134).
      if (g.x <= w.x && g.y <= w.y && g.x + g.width >= w.x + w.width && g.y + g.height >= w.y + w.height &&
          g.width < w.width + 120 && g.height < w.height + 120)
        return true;
    return false;
  };
  auto frameOf = [&](const std::string& id) {
    const std::string info = run({"xwininfo", "-id", id});
    auto field = [&info](const std::string& name) {
      const auto at = info.find(name);
      return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
    };
    return OverlayWindowGeometry{field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"),
                                 field("Height:"), id};
  };
  const auto windows = [&] {
    std::string all;
    for (const auto& g : zentileWindows())
      all += std::to_string(g.x) + "," + std::to_string(g.y) + " " + std::to_string(g.width) + "x" +
             std::to_string(g.height) + "; ";
    const OverlayWindowGeometry f = frameOf(b);
    return all + " B at " + std::to_string(f.x) + "," + std::to_string(f.y) + " " + std::to_string(f.width) + "x" +
           std::to_string(f.height);
  };
  ASSERT_TRUE(waitFor([&] { return overlayShows() && previewOver(frameOf(b)); }, 15))
      << "B's preview at B's place: " << windows() << "\n"
      << fileText(output);

  run({"xdotool", "key", "KP_Add"});
  ASSERT_TRUE(waitFor([&] { return logged("opened on window " + b); }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !previewOver(frameOf(b)); }, 5)) << "no preview while the tweak works";
  {
    const std::string terminal = terminalOf(b);
    ASSERT_FALSE(terminal.empty());
    QFile pty(QString::fromStdString(terminal));
    ASSERT_TRUE(pty.open(QIODevice::WriteOnly));
    pty.write("\033]11;yellow\007");
  }
  ASSERT_TRUE(waitFor([&] { return box(pixelsOf(b), kYellow).has_value(); }, 10)) << "B turned yellow";
  run({"xdotool", "key", "f"});
  ASSERT_TRUE(waitFor([&] { return frameOf(b).x >= 640; }, 10)) << "B on the right monitor\n" << fileText(output);
  const OverlayWindowGeometry moved = frameOf(b);
  run({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return logged("closed on window"); }, 10)) << fileText(output);

  EXPECT_TRUE(waitFor([&] { return overlayShows() && previewOver(moved); }, 10))
      << "the preview back at B's new place\n"
      << fileText(output);
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + "-tweak-returned.png"});
  std::optional<OverlayWindowGeometry> grid;
  Pixels shown;
  std::optional<std::array<int, 4>> yellow, blue, green, magenta;
  EXPECT_TRUE(waitFor(
      [&] {
        if (!(grid = leftGrid())) return false;
        shown = pixelsOf(grid->id);
        yellow = box(shown, kYellow), blue = box(shown, kBlue), green = box(shown, kGreen);
        magenta = box(shown, kMagenta);
        return yellow && blue && green && magenta && !box(shown, kRed);
      },
      10))
      << "B's cell shows it yellow\n"
      << fileText(output);
  ASSERT_TRUE(yellow && blue && green && magenta);
  const auto readsBefore = [](const std::array<int, 4>& first, const std::array<int, 4>& second) {
    if (std::abs(first[1] - second[1]) > 10) return first[1] < second[1];
    return first[0] < second[0];
  };
  EXPECT_TRUE(readsBefore(*blue, *yellow) && readsBefore(*green, *yellow)) << "B after A and C";

  // The selection leaves B for A, so that B's cell, as D's, is drawn unselected.
  run({"xdotool", "key", "Home"});
  ASSERT_TRUE(waitFor([&] { return count("acts as") > 0; }, 5));
  pump(0.5);
  shown = pixelsOf(grid->id);
  yellow = box(shown, kYellow), green = box(shown, kGreen), magenta = box(shown, kMagenta);
  ASSERT_TRUE(yellow && green && magenta);
  const auto markOfB = firstMark(shown, *yellow), markOfD = firstMark(shown, *magenta),
             markOfC = firstMark(shown, *green);
  EXPECT_FALSE(markOfB.empty());
  EXPECT_EQ(markOfB, markOfD) << "B's label reads as D's";
  EXPECT_NE(markOfB, markOfC) << "not as C's";
  if (const char* shot = std::getenv("ZENTILE_TEST_SCREENSHOT"))
    run({"import", "-window", "root", std::string(shot) + "-tweak-return.png"});
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return !anyOverlayWindow(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Compositing, ZentileDesktopWindowsTweak, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Composited" : "Plain"; });

}  // namespace
}  // namespace zentile_test
