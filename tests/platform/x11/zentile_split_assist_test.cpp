// The real Zentile program's split assist on a private display under openbox: three xterms, the
// assist switched on. Control-Option-Left on the first puts it in the left half and shows the
// assist: the preview panel over the right half and the list of the two other xterms over the
// placed one (found by Zentile's process id, measured with xwininfo, and a screenshot taken with
// xwd). Escape takes every panel down and the keyboard is free again: a line typed afterwards
// reaches the first xterm's shell. Return instead places the selected xterm into the right half
// (under openbox and fluxbox);
// after a smaller place (Space, then Return) the assist stays and a click on the last thumbnail
// puts that xterm into the rest of the half. An assist opened while the hot corners' strip stands at
// the corner under the pointer takes the strip down. After a drop at the top or the bottom edge, T
// over the row of thumbnails hides and shows the toolbar. The pointer resting on a toolbar button
// shows its tooltip.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/x11/preset_values.h"
#include "tests/platform/x11/zentile_split_assist_fixture.h"

namespace zentile_test {
namespace {

TEST_F(ZentileSplitAssist, ControlOptionLeftShowsTheOtherXtermsForTheRightHalfAndEscapeClosesIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                {"FlagWindowOperationAssistShowToolbar", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const std::string typed = configDir.filePath("typed.txt").toStdString();
  startXterm("assist-a", "60x15+40+60", {"sh", "-c", "read line; echo \"$line\" > \"$0\"; sleep 300", typed});
  startXterm("assist-b", "60x15+300+200", {"sleep", "300"});
  startXterm("assist-c", "60x15+500+350", {"sleep", "300"});
  const std::string a = windowOf("assist-a");
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);
  const Rect area = reader.workArea();

  run({"xdotool", "key", "ctrl+alt+Left"});
  const auto xtermA = static_cast<xcb_window_t>(std::strtoul(a.c_str(), nullptr, 10));
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(xtermA).maxX() <= area.midX() + 2; }, 10))
      << reader.frameOf(xtermA) << "\n"
      << fileText(output);

  // The preview over the right half and the column of thumbnails over the left: the largest window
  // there, wider than the toolbar and the icon panel beside it (both taller than wide too).
  std::string previewId, listId;
  AssistShownWindow preview, list;
  const bool shown = waitFor(
      [&] {
        previewId.clear();
        listId.clear();
        for (const auto& [id, g] : zentileWindows()) {
          if (g.x >= area.midX() && g.x < area.midX() + 30 && g.width > area.size.width / 2 - 40 &&
              g.height > area.size.height - 40) {
            previewId = id;
            preview = g;
          } else if (g.x + g.width <= area.midX() && g.height > g.width && g.height > 100 && g.width > 100 &&
                     (listId.empty() || g.width * g.height > list.width * list.height)) {
            listId = id;
            list = g;
          }
        }
        return !previewId.empty() && !listId.empty();
      },
      10);
  ASSERT_TRUE(shown) << fileText(output);
  EXPECT_TRUE(fileText(output).find("with 2 candidates") != std::string::npos) << fileText(output);
  EXPECT_GE(preview.y, area.minY() - 1);
  EXPECT_LE(preview.x + preview.width, area.maxX() + 1);
  // Two thumbnails, one above the other, each wider than tall: the column is taller than wide.
  EXPECT_GT(list.height, 1.5 * list.width) << list.width << "x" << list.height;
  EXPECT_GE(list.x, area.minX());
  // Beside it the toolbar: a column of two size toggles, a separator and one button per choice. It
  // is a window of its own, shown after the list, so a busy server may map it a moment later; it
  // stands beside the list where the list is then (a busy manager may place the list late).
  // Each change of Zentile's shown windows during the wait, for the failure's story.
  std::vector<std::string> seen;
  const auto waitStart = std::chrono::steady_clock::now();
  EXPECT_TRUE(waitFor(
      [&] {
        const auto windows = zentileWindows();
        std::ostringstream now;
        for (const auto& [id, g] : windows)
          now << " " << id << ": " << g.x << "," << g.y << " " << g.width << "x" << g.height;
        if (seen.empty() || seen.back().substr(seen.back().find(':') + 1) != now.str())
          seen.push_back(
              std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - waitStart).count()) +
              " s:" + now.str());
        AssistShownWindow column = list;
        for (const auto& [id, g] : windows)
          if (id == listId) column = g;
        for (const auto& [id, g] : windows)
          if (g.width == 29 && g.height > 49 && (g.height - 49) % 19 == 0 && g.x >= column.x + column.width &&
              g.x < area.midX())
            return true;
        return false;
      },
      10))
      << "the list " << listId << "; Zentile's windows as they changed:\n"
      <<
      [&] {
        std::string all;
        for (const std::string& line : seen) all += line + "\n";
        return all;
      }()
      << "then:" <<
      [&] {
        std::ostringstream shown;
        for (const auto& [id, g] : zentileWindows())
          shown << " " << id << ": " << g.x << "," << g.y << " " << g.width << "x" << g.height;
        return shown.str();
      }()
      << "\n"
      << fileText(output);

  const std::string shot = configDir.filePath("assist.xwd").toStdString();
  run({"xwd", "-silent", "-root", "-out", shot});
  EXPECT_GT(QFile(QString::fromStdString(shot)).size(), 1000);
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) QFile::copy(QString::fromStdString(shot), keep);

  // Escape takes every panel down; the keyboard is the xterm's again.
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor(
      [&] {
        for (const auto& [id, g] : zentileWindows())
          if (id == previewId || id == listId) return false;
        return true;
      },
      10));
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.3);
  run({"xdotool", "type", "--delay", "30", "free"});
  run({"xdotool", "key", "Return"});
  EXPECT_TRUE(waitFor([&] { return fileText(typed).find("free") != std::string::npos; }, 10)) << fileText(typed);
}

// The assist never becomes the active window, and its toolbar's buttons still name themselves: the
// pointer resting on the alternative-width toggle (relative steps, as a mouse goes) shows Zentile's
// tooltip window there, as its window type says.
TEST_F(ZentileSplitAssist, TheToolbarsButtonShowsItsTooltipWhileThePointerRestsOnIt) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                                                {"FlagWindowOperationAssistShowToolbar", PlistValue::boolean(true)}},
                                               a, b, c));
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{900, 700});
  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  const Rect area = reader.workArea();
  // The toolbar beside the column of thumbnails: 29 wide, two toggles, a separator and the choices.
  std::optional<AssistShownWindow> toolbar;
  ASSERT_TRUE(waitFor(
      [&] {
        toolbar.reset();
        for (const auto& [id, g] : zentileWindows())
          if (g.width == 29 && g.height > 49 && (g.height - 49) % 19 == 0 && g.x < area.midX()) toolbar = g;
        return toolbar.has_value();
      },
      10))
      << fileText(output);
  const auto tooltipShown = [&] {
    for (const auto& [id, g] : zentileWindows())
      if (run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_TOOLTIP") != std::string::npos)
        return true;
    return false;
  };
  ASSERT_FALSE(tooltipShown());
  // The width toggle: 19 x 19 at (5, 3) of the toolbar.
  hand.glideTo(Point{double(toolbar->x + 14), double(toolbar->y + 12)}, Point{});
  EXPECT_TRUE(waitFor(tooltipShown, 10)) << "the toggle's tooltip\n" << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return logged("assist closed") == 1; }, 10)) << fileText(output);
}

class ZentileSplitAssistManagers : public ZentileSplitAssist, public ::testing::WithParamInterface<const char*> {
 protected:
  ZentileSplitAssistManagers() : ZentileSplitAssist(GetParam()) {}
};

TEST_P(ZentileSplitAssistManagers, ReturnPlacesTheSelectedXtermIntoTheRightHalf) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  startXterm("assist-a", "60x15+40+60", {"sleep", "300"});
  startXterm("assist-b", "60x15+300+200", {"sleep", "300"});
  startXterm("assist-c", "60x15+500+350", {"sleep", "300"});
  const std::string a = windowOf("assist-a");
  auto idOf = [](const std::string& id) { return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10)); };
  const xcb_window_t b = idOf(windowOf("assist-b")), c = idOf(windowOf("assist-c"));
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);
  const Rect area = reader.workArea();

  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("assist open") != std::string::npos; }, 10))
      << fileText(output);
  pump(0.5);
  const Rect beforeB = reader.frameOf(b), beforeC = reader.frameOf(c);
  run({"xdotool", "key", "Return"});

  // One of the two others now fills the right half (to the xterm's character cells); the other
  // stays where it was, and the assist is gone with nothing left to fill.
  auto inRightHalf = [&](const Rect& f) {
    return std::abs(f.minX() - area.midX()) <= 12 && f.maxX() <= area.maxX() + 1 && f.maxX() >= area.maxX() - 12 &&
           std::abs(f.minY() - area.minY()) <= 12 && f.maxY() >= area.maxY() - 24;
  };
  ASSERT_TRUE(waitFor([&] { return inRightHalf(reader.frameOf(b)) || inRightHalf(reader.frameOf(c)); }, 10))
      << reader.frameOf(b) << " " << reader.frameOf(c) << "\n"
      << fileText(output);
  const bool placedB = inRightHalf(reader.frameOf(b));
  EXPECT_EQ(reader.frameOf(placedB ? c : b), placedB ? beforeC : beforeB);
  EXPECT_TRUE(waitFor([&] { return fileText(output).find("assist closed") != std::string::npos; }, 10))
      << fileText(output);
  EXPECT_TRUE(waitFor(
      [&] {
        for (const auto& [id, g] : zentileWindows())
          if (g.height > 100) return false;
        return true;
      },
      10));
}

INSTANTIATE_TEST_SUITE_P(Desktops, ZentileSplitAssistManagers, ::testing::Values("openbox", "fluxbox"));

TEST_F(ZentileSplitAssist, AfterASmallerPlaceTheAssistStaysAndAClickOnTheLastThumbnailFillsTheRest) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  startXterm("assist-a", "60x15+40+60", {"sleep", "300"});
  startXterm("assist-b", "60x15+300+200", {"sleep", "300"});
  startXterm("assist-c", "60x15+500+350", {"sleep", "300"});
  const std::string a = windowOf("assist-a");
  auto idOf = [](const std::string& id) { return static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10)); };
  const xcb_window_t b = idOf(windowOf("assist-b")), c = idOf(windowOf("assist-c"));
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);
  const Rect area = reader.workArea();
  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("assist open") != std::string::npos; }, 10))
      << fileText(output);
  pump(0.5);

  // Space: the next place inside the right half, smaller than it; Return puts a window there.
  run({"xdotool", "key", "space"});
  pump(0.2);
  run({"xdotool", "key", "Return"});
  auto inRight = [&](const Rect& f) { return f.minX() >= area.midX() - 12 && f.maxX() <= area.maxX() + 1; };
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("placed window") != std::string::npos; }, 10))
      << fileText(output);
  ASSERT_TRUE(waitFor([&] { return inRight(reader.frameOf(b)) || inRight(reader.frameOf(c)); }, 10))
      << reader.frameOf(b) << " " << reader.frameOf(c) << "\n"
      << fileText(output);
  const bool firstB = inRight(reader.frameOf(b));
  const Rect first = reader.frameOf(firstB ? b : c);
  ASSERT_LT(first.size.width * first.size.height, 0.4 * area.size.width * area.size.height) << first;

  // The list now holds the other xterm: a click on it puts it into the rest of the half.
  std::optional<AssistShownWindow> list;
  ASSERT_TRUE(waitFor(
      [&] {
        list.reset();
        for (const auto& [id, g] : zentileWindows())
          // The list is the tallest of them (the icon panel stands beside it).
          if (g.x + g.width <= area.midX() && g.height > 60 && g.width > 60 && (!list || g.height > list->height))
            list = g;
        return list.has_value() && fileText(output).find("assist closed") == std::string::npos;
      },
      10))
      << fileText(output);
  run({"xdotool", "mousemove", std::to_string(list->x + list->width / 2), std::to_string(list->y + list->height / 2),
       "click", "1"});
  const xcb_window_t second = firstB ? c : b;
  ASSERT_TRUE(waitFor([&] { return inRight(reader.frameOf(second)); }, 10)) << reader.frameOf(second) << "\n"
                                                                            << fileText(output);
  EXPECT_FALSE(platform::rectIntersectsRect(reader.frameOf(second), reader.frameOf(firstB ? b : c)))
      << reader.frameOf(second) << " " << reader.frameOf(firstB ? b : c);
  EXPECT_TRUE(waitFor([&] { return fileText(output).find("assist closed") != std::string::npos; }, 10))
      << fileText(output);
}

// A preset's key that opened the assist closes it when pressed again. A double press of the left
// Control key set to the split assist asks for one beside the front window.
TEST_F(ZentileSplitAssist, APresetsKeyClosesTheAssistItOpenedAndADoublePressAsksForOne) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  // Control-Option-B (key code 11) puts the window in the left half, the assist beside it.
  const PlistValue hotKey = PlistValue::dictionary({{"keyCode", PlistValue::integer(11)},
                                                    {"modifierFlags", PlistValue::integer(262144 | 524288)},
                                                    {"characters", PlistValue::string("b")},
                                                    {"charactersIgnoringModifiers", PlistValue::string("b")}});
  platform::PlistDictionary half = halfPreset("Left half", false);
  half["presetAllID"] = PlistValue::integer(3);
  half["shortcut"] = PlistValue::boolean(true);
  half["hotkey"] = hotKey;
  const PlistValue leftHalf = PlistValue::dictionary(std::move(half));
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(startWithThreeXterms(
      {{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
       {"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({leftHalf})}})},
       {"WindowOperationHotKeyAssistWithPresetItemList", PlistValue::array({PlistValue::integer(3)})},
       {"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
       {"TagLeftControlDoublePressPopUpButton", PlistValue::integer(52)}},
      a, b, c));
  const Rect area = reader.workArea();

  run({"xdotool", "key", "ctrl+alt+b"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return previewWithin(area.midX() - 2, area.midX() + 30, 200).has_value(); }, 10))
      << fileText(output);
  const Rect placed = reader.frameOf(a), beforeB = reader.frameOf(b), beforeC = reader.frameOf(c);
  EXPECT_LE(placed.maxX(), area.midX() + 2) << placed;
  run({"xdotool", "key", "ctrl+alt+b"});
  EXPECT_TRUE(waitFor([&] { return logged("assist closed") == 1; }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !previewWithin(area.midX() - 2, area.midX() + 30, 200); }, 10));
  EXPECT_EQ(reader.frameOf(a), placed);
  EXPECT_EQ(reader.frameOf(b), beforeB);
  EXPECT_EQ(reader.frameOf(c), beforeC);

  // The double press: the assist beside the xterm where it stands, the right half free.
  run({"xdotool", "windowactivate", "--sync", std::to_string(a)});
  run({"xdotool", "key", "--delay", "150", "Control_L", "Control_L"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 2; }, 10)) << fileText(output);
  EXPECT_NE(fileText(output).find("candidates, asked"), std::string::npos) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return previewWithin(area.midX() - 2, area.midX() + 30, 200).has_value(); }, 10))
      << fileText(output);
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return logged("assist closed") == 2; }, 10)) << fileText(output);
}

// A window dropped at the screen's right edge opens the assist along that edge. Control-Option-Left,
// which opened an earlier assist, now only chooses the left half in it, and a click where the
// window was dropped puts the selected xterm there.
TEST_P(ZentileSplitAssistManagers, AfterADropTheEarlierAssistsKeyChoosesAPlaceAndAClickAtTheDropPlacesTheWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "the manager is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                                                {"FlagWindowOperationWindowSnapAssist", PlistValue::boolean(true)}},
                                               a, b, c));
  const Rect area = reader.workArea();

  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return logged("assist closed") == 1; }, 10)) << fileText(output);

  // Dragged by its title bar to the right edge.
  const Rect frame = reader.frameOf(a);
  const int fromX = static_cast<int>(frame.minX()) + 60, fromY = static_cast<int>(frame.minY()) + 8;
  const int toX = static_cast<int>(area.maxX()) - 1, toY = static_cast<int>(area.midY());
  // Moved in steps as a hand would, so that the manager and the snap follow each one.
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{double(fromX), double(fromY)});
  pump(0.1);
  hand.button(true);
  pump(0.1);
  for (int i = 1; i <= 16; ++i) {
    hand.moveTo(Point{double(fromX + (toX - fromX) * i / 16), double(fromY + (toY - fromY) * i / 16)});
    pump(0.03);
  }
  pump(0.3);
  hand.button(false);
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 2; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return reader.frameOf(a).minX() >= area.midX() - 2; }, 10)) << reader.frameOf(a);
  // The thumbnails stand along the edge the window was dropped at, over the placed window.
  std::optional<AssistShownWindow> list;
  ASSERT_TRUE(waitFor(
      [&] {
        list.reset();
        for (const auto& [id, g] : zentileWindows())
          if (g.height > g.width && g.height > 100 && g.width < area.size.width / 3) list = g;
        return list.has_value();
      },
      10))
      << fileText(output);
  EXPECT_GE(list->x, area.midX()) << list->x << " " << list->width;
  if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT")) run({"import", "-window", "root", keep});

  // The left half is chosen; the assist stays.
  run({"xdotool", "key", "ctrl+alt+Left"});
  EXPECT_TRUE(waitFor([&] { return previewWithin(area.minX() - 2, area.minX() + 30, 200).has_value(); }, 10))
      << fileText(output);
  EXPECT_EQ(logged("assist closed"), 1u) << fileText(output);

  // A click where the window was dropped: the selected xterm goes into the left half.
  run({"xdotool", "click", "1"});
  auto inLeftHalf = [&](const Rect& f) {
    return std::abs(f.minX() - area.minX()) <= 12 && f.maxX() <= area.midX() + 1 && f.maxX() >= area.midX() - 24;
  };
  EXPECT_TRUE(waitFor([&] { return inLeftHalf(reader.frameOf(b)) || inLeftHalf(reader.frameOf(c)); }, 10))
      << reader.frameOf(b) << " " << reader.frameOf(c) << "\n"
      << fileText(output);
}

// With the top and bottom edges giving the top and bottom halves, a window dropped at either edge
// opens the assist with its thumbnails in a row along that edge and the toolbar beside the row.
// With the pointer over the row, T hides the toolbar and T again shows it.
TEST_F(ZentileSplitAssist, AfterADropAtTheTopOrBottomEdgeTTogglesTheToolbarWithThePointerOverTheRow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                                                {"FlagWindowOperationWindowSnapAssist", PlistValue::boolean(true)},
                                                {"WindowOperationWindowSnapTopEdge", PlistValue::integer(2)},
                                                {"WindowOperationWindowSnapBottomEdge", PlistValue::integer(8)}},
                                               a, b, c, ";zentile.features.window_operation.debug=true"));
  const Rect area = reader.workArea();
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  const struct {
    const char* edge;
    xcb_window_t window;
    bool top;
  } drops[] = {{"bottom", a, false}, {"top", b, true}};  // the second clear of the first
  for (std::size_t i = 0; i < std::size(drops); ++i) {
    const auto& d = drops[i];
    SCOPED_TRACE(d.edge);
    // The window placed before out of the way (a window fitted beside it would leave no free area),
    // this one in front, then dragged by its title bar to the middle of the edge as a hand would.
    if (i > 0) run({"xdotool", "windowminimize", "--sync", std::to_string(drops[i - 1].window)});
    run({"xdotool", "windowactivate", "--sync", std::to_string(d.window)});
    const Rect frame = reader.frameOf(d.window);
    const int fromX = static_cast<int>(frame.minX()) + 60, fromY = static_cast<int>(frame.minY()) + 8;
    const int toX = static_cast<int>(area.midX()), toY = static_cast<int>(d.top ? area.minY() : area.maxY() - 1);
    hand.moveTo(Point{double(fromX), double(fromY)});
    pump(0.1);
    hand.button(true);
    pump(0.1);
    for (int step = 1; step <= 16; ++step) {
      hand.moveTo(Point{double(fromX + (toX - fromX) * step / 16), double(fromY + (toY - fromY) * step / 16)});
      pump(0.03);
    }
    pump(0.3);
    hand.button(false);
    ASSERT_TRUE(waitFor([&] { return logged("assist open") == i + 1; }, 10))
        << fileText(output) << "dragged from " << fromX << "," << fromY << " to " << toX << "," << toY;

    // The row along the edge, and the toolbar just off its side away from the edge.
    std::optional<std::pair<std::string, AssistShownWindow>> row;
    ASSERT_TRUE(waitFor(
        [&] {
          row.reset();
          for (const auto& w : zentileWindows()) {
            const AssistShownWindow& g = w.second;
            const bool atEdge = d.top ? g.y <= area.minY() + 40 : g.y + g.height >= area.maxY() - 40;
            if (g.width > g.height && g.width > 200 && g.height < area.size.height / 3 && atEdge) row = w;
          }
          return row.has_value();
        },
        10))
        << fileText(output);
    // Measured afresh each time: the row may still be sliding in when first found.
    AssistShownWindow list = row->second;
    const auto windowsNow = [&] {
      std::ostringstream o;
      o << "list " << list.x << "," << list.y << " " << list.width << "x" << list.height << "\n";
      for (const auto& [id, g] : zentileWindows())
        o << id << " " << g.x << "," << g.y << " " << g.width << "x" << g.height << "\n";
      return o.str();
    };
    const auto toolbarShows = [&] {
      const auto shown = zentileWindows();
      for (const auto& [id, g] : shown)
        if (id == row->first) list = g;
      for (const auto& [id, g] : shown) {
        if (id == row->first || g.height >= list.height || g.width >= list.width) continue;
        const int gap = d.top ? g.y - (list.y + list.height) : list.y - (g.y + g.height);
        if (gap >= 0 && gap <= 15) return true;
      }
      return false;
    };
    ASSERT_TRUE(waitFor(toolbarShows, 10)) << "the toolbar, on by default\n" << fileText(output);
    hand.moveTo(Point{double(list.x + list.width / 2), double(list.y + list.height / 2)});
    pump(0.1);
    run({"xdotool", "key", "t"});
    EXPECT_TRUE(waitFor([&] { return !toolbarShows(); }, 10)) << "T hides the toolbar\n"
                                                              << fileText(output) << windowsNow();
    run({"xdotool", "key", "t"});
    EXPECT_TRUE(waitFor(toolbarShows, 10)) << "T shows it again\n" << fileText(output) << windowsNow();
    if (const char* keep = std::getenv("ZENTILE_TEST_SCREENSHOT"))
      run({"import", "-window", "root", std::string(keep) + "-" + d.edge + ".png"});
    run({"xdotool", "key", "Escape"});
    ASSERT_TRUE(waitFor([&] { return logged("assist closed") == i + 1; }, 10)) << fileText(output);
  }
}

// With the Option key's move switched on, the preview shows the selected xterm at its own size in
// the free half, and follows the selection to an xterm of another size.
TEST_F(ZentileSplitAssist, HoldingOptionThePreviewFollowsTheSelectedXtermsSize) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                                                {"FlagWindowOperationAssistMovement", PlistValue::boolean(true)}},
                                               a, b, c));
  const Rect area = reader.workArea();
  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);

  // A preview of the size of one of the two xterms: which one is selected.
  auto sizedAs = [&](xcb_window_t w) {
    const Rect f = reader.frameOf(w);
    for (const auto& [id, g] : zentileWindows())
      if (g.x >= area.midX() - 2 && std::abs(g.width - f.size.width) <= 2 && std::abs(g.height - f.size.height) <= 2)
        return true;
    return false;
  };
  run({"xdotool", "keydown", "alt"});
  ASSERT_TRUE(waitFor([&] { return sizedAs(b) || sizedAs(c); }, 10)) << fileText(output);
  const xcb_window_t first = sizedAs(b) ? b : c, second = first == b ? c : b;
  run({"xdotool", "key", "Right"});
  EXPECT_TRUE(waitFor([&] { return sizedAs(second); }, 10)) << reader.frameOf(second) << "\n" << fileText(output);
  EXPECT_FALSE(sizedAs(first));
  run({"xdotool", "keyup", "alt"});
  run({"xdotool", "key", "Escape"});
  EXPECT_TRUE(waitFor([&] { return logged("assist closed") == 1; }, 10)) << fileText(output);
}

// The preview lets the pointer through: a click on it is a click beside the assist, which closes it
// and leaves every window where it was.
TEST_F(ZentileSplitAssist, AClickOnThePreviewClosesTheAssist) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(
      startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}}, a, b, c));
  const Rect area = reader.workArea();
  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  std::optional<AssistShownWindow> preview;
  ASSERT_TRUE(
      waitFor([&] { return (preview = previewWithin(area.midX() - 2, area.midX() + 30, 200)).has_value(); }, 10))
      << fileText(output);
  const Rect beforeB = reader.frameOf(b), beforeC = reader.frameOf(c);
  // Low in the free half, where no xterm stands.
  run({"xdotool", "mousemove", std::to_string(preview->x + preview->width / 2),
       std::to_string(preview->y + preview->height - 20), "click", "1"});
  EXPECT_TRUE(waitFor([&] { return logged("assist closed") == 1; }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !previewWithin(area.midX() - 2, area.midX() + 30, 200); }, 10));
  EXPECT_EQ(reader.frameOf(b), beforeB);
  EXPECT_EQ(reader.frameOf(c), beforeC);
}

// The pointer in the left-bottom corner shows the hot corners' strip there; an assist opened by a
// key meanwhile takes the strip down, so it neither covers the assist nor takes its clicks.
TEST_F(ZentileSplitAssist, OpeningTheAssistClosesTheHotCornersStrip) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(
      startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)},
                            {"FlagHotCornerMouseGesture", PlistValue::boolean(true)},
                            {"HotCornerLeftBottomCorner", PlistValue::integer(3)}},
                           a, b, c, ";zentile.features.hot_corners.info=true;zentile.features.hot_corners.debug=true"));
  ASSERT_TRUE(waitFor([&] { return logged("hot corners watch 1 corners") == 1; }, 20)) << fileText(output);
  // The strip: Zentile's window on the screen's left and bottom edges.
  const auto strip = [&]() -> std::optional<AssistShownWindow> {
    for (const auto& [id, g] : zentileWindows())
      if (g.x == 0 && g.y + g.height == 800 && g.width > 100) return g;
    return std::nullopt;
  };
  OutsideHand hand(display.display());
  ASSERT_TRUE(hand.connected());
  hand.moveTo(Point{640, 400});
  hand.moveTo(Point{0, 799});
  ASSERT_TRUE(waitFor([&] { return logged("fired: cycle-windows strip") == 1; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return strip().has_value(); }, 10)) << "the strip at the corner" << fileText(output);

  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  EXPECT_TRUE(waitFor([&] { return !strip().has_value(); }, 10)) << "the strip is down" << fileText(output);
  const Rect area = reader.workArea();
  EXPECT_TRUE(waitFor([&] { return previewWithin(area.midX() - 2, area.midX() + 30, 200).has_value(); }, 10))
      << "the assist stays" << fileText(output);
}

// Two xterms, one blue, one green, both in the right half under the assist's preview, no
// compositing manager: each window is read from its own pixels, never the preview over it, so the
// live thumbnails take them again and the list still shows both colours after the refresh has
// looked at them, also once they changed (retitled by another client) and the refresh looked at
// them again for it.
TEST_F(ZentileSplitAssist, WindowsUnderTheAssistArePicturedWithoutItsPanels) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const Rect area = reader.workArea();
  startXterm("assist-a", "60x15+40+60", {"sleep", "300"});
  ASSERT_NO_FATAL_FAILURE(startColouredXterm("assist-blue", "blue", int(area.midX()) + 60, 80));
  ASSERT_NO_FATAL_FAILURE(startColouredXterm("assist-green", "green", int(area.midX()) + 160, 420));
  run({"xdotool", "windowactivate", "--sync", windowOf("assist-a")});
  pump(0.5);

  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  const Rect shown = listPanel(area);
  ASSERT_FALSE(rectIsEmpty(shown)) << fileText(output);
  const auto share = [&](int red, int green, int blue) {
    return reader.shownShare(shown, [=](int r, int g, int b) { return r == red && g == green && b == blue; });
  };
  ASSERT_TRUE(waitFor([&] { return share(0, 0, 255) > 0.01 && share(0, 255, 0) > 0.01; }, 10))
      << "both thumbnails in the list: blue " << share(0, 0, 255) << ", green " << share(0, 255, 0);

  // The first pass of the live thumbnails looks at every shown window; the next only at those
  // that changed since.
  ASSERT_TRUE(waitFor([&] { return logged("live thumbnails:") >= 1; }, 20)) << fileText(output);
  for (const char* title : {"assist-blue", "assist-green"})
    run({"xdotool", "set_window", "--name", std::string(title) + " retitled", windowOf(title)});
  // Each pass: the windows it looked at, and those of them it left with their pictures.
  const auto passes = [&] {
    std::vector<std::pair<int, int>> out;
    const std::string text = fileText(output);
    static const std::regex line("live thumbnails: (\\d+) windows looked at, (\\d+) kept under our panels");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it)
      out.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return out;
  };
  const auto lookedAtSinceFirst = [&] {
    int looked = 0;
    const auto all = passes();
    for (std::size_t i = 1; i < all.size(); ++i) looked += all[i].first;
    return looked;
  };
  ASSERT_TRUE(waitFor([&] { return lookedAtSinceFirst() >= 2; }, 20)) << fileText(output);
  const auto all = passes();
  EXPECT_EQ(all.front(), (std::pair<int, int>{2, 0})) << fileText(output);
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_LE(all[i].first, 2) << "only the changed windows: " << fileText(output);
    EXPECT_EQ(all[i].second, 0) << "the changed windows taken again from their own pixels: " << fileText(output);
  }
  EXPECT_GT(share(0, 0, 255), 0.01) << "the blue xterm's thumbnail";
  EXPECT_GT(share(0, 255, 0), 0.01) << "the green xterm's thumbnail";
}

// Without a compositing manager the others' pictures come from the screen: where the placed
// window comes to lie they are taken before it moves, elsewhere once it moves. A red xterm in the
// left half, which the first xterm covers once it fills that half, and a blue one in the right
// half: the list shows both colours.
TEST_F(ZentileSplitAssist, AnXtermThePlacedOneComesToCoverKeepsItsPictureFromBeforeTheMove) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  startZentile({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}});
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  const Rect area = reader.workArea();
  startXterm("assist-a", "60x15+40+60", {"sleep", "300"});
  ASSERT_NO_FATAL_FAILURE(startColouredXterm("assist-red", "red", 80, int(area.midY()) + 100));
  ASSERT_NO_FATAL_FAILURE(startColouredXterm("assist-blue", "blue", int(area.midX()) + 60, 80));
  const std::string a = windowOf("assist-a");
  run({"xdotool", "windowactivate", "--sync", a});
  pump(0.5);

  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  const auto xtermA = static_cast<xcb_window_t>(std::strtoul(a.c_str(), nullptr, 10));
  const Rect placed = reader.frameOf(xtermA);
  const Rect red = reader.frameOf(static_cast<xcb_window_t>(std::strtoul(windowOf("assist-red").c_str(), nullptr, 10)));
  ASSERT_TRUE(rectIntersectsRect(placed, red)) << "the placed xterm covers the red one: " << placed << " " << red;
  const Rect shown = listPanel(area);
  ASSERT_FALSE(rectIsEmpty(shown)) << fileText(output);
  const auto share = [&](int r0, int g0, int b0) {
    return reader.shownShare(shown, [=](int r, int g, int b) { return r == r0 && g == g0 && b == b0; });
  };
  EXPECT_TRUE(waitFor([&] { return share(255, 0, 0) > 0.01 && share(0, 0, 255) > 0.01; }, 10))
      << "both thumbnails in the list: red " << share(255, 0, 0) << ", blue " << share(0, 0, 255);
}

// The open assist looks for windows that went only once the server told of a change among its
// windows: an xterm that ends under it still leaves its list, and Return places the other one.
TEST_F(ZentileSplitAssist, AnXtermThatEndsWhileTheAssistIsOpenLeavesItsListAndReturnPlacesTheOther) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return reader.workArea().size.width > 0; }, 10)) << "openbox is up";
  xcb_window_t a = 0, b = 0, c = 0;
  ASSERT_NO_FATAL_FAILURE(
      startWithThreeXterms({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(true)}}, a, b, c));
  pump(0.5);
  const Rect area = reader.workArea();
  run({"xdotool", "key", "ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return logged("assist open") == 1; }, 10)) << fileText(output);
  ASSERT_TRUE(waitFor([&] { return logged("live thumbnails:") >= 1; }, 20)) << fileText(output);
  const Rect beforeC = reader.frameOf(c);

  run({"xdotool", "windowkill", std::to_string(b)});
  ASSERT_TRUE(waitFor([&] { return logged("candidate window " + std::to_string(b) + " went away") == 1; }, 10))
      << fileText(output);
  EXPECT_EQ(logged("assist closed"), 0u) << fileText(output);
  run({"xdotool", "key", "Return"});
  const auto inRightHalf = [&](const Rect& f) {
    return std::abs(f.minX() - area.midX()) <= 12 && f.maxX() >= area.maxX() - 12 && f.maxY() >= area.maxY() - 24;
  };
  EXPECT_TRUE(waitFor([&] { return inRightHalf(reader.frameOf(c)); }, 10))
      << beforeC << " -> " << reader.frameOf(c) << "\n"
      << fileText(output);
}

}  // namespace
}  // namespace zentile_test
