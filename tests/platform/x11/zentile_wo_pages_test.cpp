// The real Zentile and Zentile Preferences on a private display under openbox with an xterm, the
// settings' window-operation pages driven with XTest (their controls found from the settings
// application's debug lines, the windows with xwininfo and the test's own connection):
// - removing "Right Half" in the operations menu's item list leaves it out of the menu that
//   Shift+Super+2 opens in Zentile (the items Zentile logs as it shows the menu);
// - the split-ratio diagram's half line dragged to 60 % gives the xterm 60 % of the work area on
//   Control+Alt+Left;
// - a custom frame made for XTerm in the custom-frame sheet (its x anchored at the right edge)
//   moves the xterm there on the custom-frame key, Control+Alt+Return, whether XTerm was taken
//   from the running applications or its desktop entry picked in the add button's open panel;
// - on the Maximize slim page, Super+Down in the width field switches the width from heights to
//   points and converts it, so Control+Alt+M gives the xterm that width (not one point); a hot key
//   written into Zentile's settings meanwhile shows in the page's recorder;
// - the Snap page shows adjacent tracking with its two options under it and the snap bar's mouse
//   bar; their clicks reach Zentile's settings, and the options take no click while adjacent
//   tracking is off.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/window_operation_pages_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileFollowsTheWindowOperationPages : public WindowOperationPagesTest {
 protected:
  ZentileFollowsTheWindowOperationPages() {
    logRules += ";zentile.features.window_operation.debug=true;zentile.settings.store.debug=true";
  }
  // The titles of a list logged as "<marker>a | b | c", the latest one.
  std::vector<std::string> loggedList(const std::string& marker) {
    std::vector<std::string> titles;
    const auto line = after(marker);
    if (!line) return titles;
    for (std::size_t from = 0;;) {
      const std::size_t bar = line->find(" | ", from);
      titles.push_back(line->substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
    return titles;
  }
  // In the custom frame sheet that opened on xterm's new row: x to the right edge, saved; `entry`
  // the stored row once it holds that (its picture saved under `picture` when one is named).
  void saveXtermFrameAtTheRightEdge(PlistValue& entry, const char* picture = nullptr) {
    std::optional<std::string> sheetLine;
    ASSERT_TRUE(waitFor([&] { return (sheetLine = after("custom frame sheet window ")).has_value(); }, 20))
        << fileText(log);
    unsigned long sheetId = 0;
    int saveX = 0, saveY = 0, rightX = 0, rightY = 0;
    ASSERT_EQ(std::sscanf(sheetLine->c_str(), "%lu save button at %d %d x right button at %d %d", &sheetId, &saveX,
                          &saveY, &rightX, &rightY),
              5)
        << *sheetLine;
    const auto sheet = static_cast<xcb_window_t>(sheetId);
    ASSERT_TRUE(waitFor([&] { return view.isFramed(sheet); }, 20));
    if (picture) saveWindowPicture(sheet, picture);
    clickIn(sheet, {rightX, rightY});
    pump(0.3);
    clickIn(sheet, {saveX, saveY});
    ASSERT_TRUE(waitFor(
        [&] {
          const PlistValue list = stored("WindowOperationCustomizeAppList");
          if (list.kind() != PlistValue::Kind::Array) return false;
          for (const PlistValue& e : list.toArray())
            if (e["path"].toString().find("xterm") != std::string::npos) entry = e;
          // Set, at the far edge.
          return entry.kind() == PlistValue::Kind::Dictionary && (entry["xType"].toInt() & 8) != 0;
        },
        10))
        << fileText(log);
  }
  static bool near(double a, double b, double slack) { return std::abs(a - b) <= slack; }
};

TEST_F(ZentileFollowsTheWindowOperationPages, RightHalfRemovedFromTheItemListLeavesTheOperationsMenu) {
  startBoth();
  const xcb_window_t xterm = startXterm("menu xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  // Before: the menu holds the right half.
  activate(xterm);
  const std::size_t shownBefore = count("operations menu shows: ");
  run({"xdotool", "key", "shift+super+2"});
  ASSERT_TRUE(waitFor([&] { return count("operations menu shows: ") > shownBefore; }, 10)) << fileText(log);
  std::vector<std::string> items = loggedList("operations menu shows: ");
  EXPECT_NE(std::find(items.begin(), items.end(), "Right Half"), items.end()) << fileText(log);
  run({"xdotool", "key", "Escape"});
  pump(0.5);

  const xcb_window_t settings = openSettingsOn(0);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(waitFor(
      [&] { return (button = pointAfter("window operation basic menuItemListButton in window at ")).has_value(); }, 20))
      << fileText(log);
  clickIn(settings, *button);
  std::optional<std::string> sheet;
  ASSERT_TRUE(waitFor([&] { return (sheet = after("menu item list sheet window ")).has_value(); }, 20))
      << fileText(log);
  const auto sheetWindow = static_cast<xcb_window_t>(std::stoul(*sheet));
  ASSERT_TRUE(waitFor([&] { return view.isFramed(sheetWindow); }, 20));
  saveWindowPicture(sheetWindow, "p97_menu_item_list_sheet");
  std::optional<std::pair<int, int>> row, remove;
  ASSERT_TRUE(waitFor(
      [&] {
        row = pointAfter("menu item list row 104 in window at ");
        remove = pointAfter("menu item list windowOperationMenuItemRemoveButton in window at ");
        return row && remove;
      },
      20))
      << fileText(log);
  const std::size_t selectedBefore = count("menu item list selects rows 104\n");
  clickIn(sheetWindow, *row);
  // The remove button acts on the selection: it is clicked once the sheet has taken the row's.
  ASSERT_TRUE(waitFor([&] { return count("menu item list selects rows 104\n") > selectedBefore; }, 10))
      << fileText(log);
  const std::size_t before = fileText(log).size();
  clickIn(sheetWindow, *remove);
  // The list is stored without the right half, every other item kept.
  std::size_t storedCount = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        const PlistValue list = stored("WindowOperationMenuItemList");
        storedCount = list.kind() == PlistValue::Kind::Array ? list.toArray().size() : 0;
        if (storedCount != 111) return false;
        for (const PlistValue& e : list.toArray())
          if (e["tag"].toInt() == 104) return false;
        return true;
      },
      10))
      << "stored " << storedCount << " items\n"
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationMenuItemList", before); }, 10)) << fileText(log);

  activate(xterm);
  const std::size_t shownAgain = count("operations menu shows: ");
  run({"xdotool", "key", "shift+super+2"});
  ASSERT_TRUE(waitFor([&] { return count("operations menu shows: ") > shownAgain; }, 10)) << fileText(log);
  items = loggedList("operations menu shows: ");
  EXPECT_EQ(std::find(items.begin(), items.end(), "Right Half"), items.end()) << fileText(log);
  EXPECT_NE(std::find(items.begin(), items.end(), "Left Half"), items.end()) << fileText(log);
  run({"xdotool", "key", "Escape"});
}

TEST_F(ZentileFollowsTheWindowOperationPages, TheHalfLineDraggedToSixtyPercentGivesTheLeftHalfSixtyPercent) {
  startBoth();
  const xcb_window_t xterm = startXterm("ratio xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(10);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::string> line;
  ASSERT_TRUE(waitFor([&] { return (line = after("advanced left/right line in window at ")).has_value(); }, 20))
      << fileText(log);
  int x = 0, y = 0;
  double width = 0;
  ASSERT_EQ(std::sscanf(line->c_str(), "%d %d width %lf", &x, &y, &width), 3) << *line;
  saveWindowPicture(settings, "p97_advanced_page");
  // A tenth of the diagram's width to the right: 50 % becomes 60 %.
  activate(settings);
  const int to = x + static_cast<int>(std::lround(width * 0.1));
  run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(x), std::to_string(y), "mousedown",
       "1"});
  for (int step = 1; step <= 4; ++step) {
    run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(x + (to - x) * step / 4),
         std::to_string(y)});
    pump(0.1);
  }
  run({"xdotool", "mouseup", "1"});
  ASSERT_TRUE(waitFor([&] { return near(stored("WindowOperationLeftRightValue").toDouble(), 60.0, 0.001); }, 10))
      << stored("WindowOperationLeftRightValue").toDouble() << "\n"
      << fileText(log);
  saveWindowPicture(settings, "p97_advanced_page_at_sixty");
  pump(0.5);  // Zentile's file watch

  // The preview (its first layout, maximize) covers the work area, where the operations place.
  const auto previewButton = pointAfter("advanced windowOperationPreviewButton in window at ");
  ASSERT_TRUE(previewButton.has_value()) << fileText(log);
  clickIn(settings, *previewButton);
  std::optional<std::string> panel;
  ASSERT_TRUE(waitFor([&] { return (panel = after("window operation preview panel 0 10 at ")).has_value(); }, 10))
      << fileText(log);
  int px = 0, py = 0, pw = 0, ph = 0;
  unsigned long previewWindow = 0;
  ASSERT_EQ(std::sscanf(panel->c_str(), "%d %d %d %d window %lu", &px, &py, &pw, &ph, &previewWindow), 5) << *panel;
  const Rect work = view.workArea();
  EXPECT_EQ(Rect(px, py, pw, ph), work) << *panel;
  pump(0.5);
  saveWindowPicture(static_cast<xcb_window_t>(previewWindow), "p97_advanced_preview");
  clickIn(settings, *previewButton);

  activate(xterm);
  run({"xdotool", "key", "ctrl+alt+Left"});
  const Rect area = view.workArea();
  // 60 % of the work area and the padding of 6 either side of the split, less that padding; the
  // xterm sizes itself in whole character cells.
  const double wanted = (area.size.width + 12) * 0.6 - 12;
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        return near(f.minX(), area.minX(), 2) && f.size.width <= wanted + 2 && f.size.width > wanted - 24;
      },
      10))
      << view.frameOf(xterm) << " in " << area << ", wanted " << wanted << " wide\n"
      << fileText(log);
}

TEST_F(ZentileFollowsTheWindowOperationPages, ACustomFrameMadeForXTermMovesItOnTheCustomFrameKey) {
  startBoth();
  const xcb_window_t xterm = startXterm("frame xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(6);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> running;
  ASSERT_TRUE(waitFor(
      [&] { return (running = pointAfter("custom frames customizeAddRunningAppButton in window at ")).has_value(); },
      20))
      << fileText(log);
  saveWindowPicture(settings, "p97_custom_frames_page");
  clickIn(settings, *running);
  std::vector<std::string> menu;
  ASSERT_TRUE(waitFor([&] { return !(menu = loggedList("running applications menu: ")).empty(); }, 10))
      << fileText(log);
  const auto entry = std::find_if(menu.begin(), menu.end(), [](const std::string& t) {
    return QString::fromStdString(t).compare("xterm", Qt::CaseInsensitive) == 0;
  });
  ASSERT_NE(entry, menu.end()) << fileText(log);
  pump(0.3);
  std::vector<std::string> keys = {"xdotool", "key", "--delay", "150"};
  for (auto i = menu.begin(); i <= entry; ++i) keys.push_back("Down");
  keys.push_back("Return");
  run(keys);

  // The sheet opens on the new row: its x goes to the right edge, and it is saved.
  PlistValue xtermEntry;
  ASSERT_NO_FATAL_FAILURE(saveXtermFrameAtTheRightEdge(xtermEntry, "p97_custom_frame_sheet"));
  pump(0.5);  // Zentile's file watch

  activate(xterm);
  run({"xdotool", "key", "ctrl+alt+Return"});
  const Rect area = view.workArea();
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        // Against the right edge, two thirds wide (in whole character cells).
        return near(f.maxX(), area.maxX(), 14) && f.size.width > area.size.width * 0.6;
      },
      10))
      << view.frameOf(xterm) << " in " << area << "\n"
      << fileText(log);
}

// XTerm's desktop entry picked in the add button's open panel: the row names the program the entry
// starts, the one the running xterm is, so its frame applies.
TEST_F(ZentileFollowsTheWindowOperationPages, ACustomFrameForXTermsDesktopEntryMovesTheRunningXterm) {
  const char* entry = "/usr/share/applications/debian-xterm.desktop";
  if (!QFile::exists(entry)) GTEST_SKIP() << "no desktop entry for xterm here";
  startBoth();
  const xcb_window_t xterm = startXterm("entry xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(6);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> add;
  ASSERT_TRUE(
      waitFor([&] { return (add = pointAfter("custom frames customizeAddButton in window at ")).has_value(); }, 20))
      << fileText(log);
  clickIn(settings, *add);
  // The open panel takes the keys; its file name field the typed path.
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string active = run({"xdotool", "getactivewindow"});
        return !active.empty() && std::strtoul(active.c_str(), nullptr, 10) != settings;
      },
      10))
      << fileText(log);
  pump(0.5);
  run({"xdotool", "type", "--delay", "20", entry});
  run({"xdotool", "key", "Return"});

  PlistValue xtermEntry;
  ASSERT_NO_FATAL_FAILURE(saveXtermFrameAtTheRightEdge(xtermEntry));
  EXPECT_EQ(xtermEntry["path"].toString().rfind(".desktop"), std::string::npos)
      << "the program, not its desktop entry: " << xtermEntry["path"].toString();
  pump(0.5);  // Zentile's file watch

  activate(xterm);
  run({"xdotool", "key", "ctrl+alt+Return"});
  const Rect area = view.workArea();
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        return near(f.maxX(), area.maxX(), 14) && f.size.width > area.size.width * 0.6;
      },
      10))
      << view.frameOf(xterm) << " in " << area << ", the row " << xtermEntry["path"].toString() << "\n"
      << fileText(log);
}

TEST_F(ZentileFollowsTheWindowOperationPages, TheSlimWidthKeepsItsSizeWhenItsUnitKeySwitchesToPoints) {
  startBoth({{"TagWindowOperationMaximizeSlimXPosition", PlistValue::integer32(1)}});
  const xcb_window_t xterm = startXterm("slim xterm", "40x12+400+200");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(5);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> field;
  ASSERT_TRUE(waitFor(
      [&] {
        return (field = pointAfter("maximize slim windowOperationMaximizeSlimWidthStepper in window at ")).has_value();
      },
      20))
      << fileText(log);
  // From 1.333 heights to points: 1.333 times the usable height.
  const std::size_t before = fileText(log).size();
  clickIn(settings, *field);
  run({"xdotool", "key", "super+Down"});
  ASSERT_TRUE(
      waitFor([&] { return stored("TagWindowOperationMaximizeSlimWidth").kind() != PlistValue::Kind::None; }, 10))
      << fileText(log);
  EXPECT_EQ(stored("TagWindowOperationMaximizeSlimWidth").toInt(), 0);
  const double width = stored("WindowOperationMaximizeSlimWidth").toDouble();
  EXPECT_GT(width, 600) << "1.333 heights of a display some 800 high";
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationMaximizeSlimWidth", before); }, 10)) << fileText(log);
  saveWindowPicture(settings, "maximize_slim_page_in_points");

  activate(xterm);
  run({"xdotool", "key", "ctrl+alt+m"});
  const Rect area = view.workArea();
  // At the left edge, that wide (the xterm sizes itself in whole character cells).
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        return near(f.minX(), area.minX(), 2) && near(f.size.width, std::min(width, area.size.width), 16);
      },
      10))
      << view.frameOf(xterm) << " in " << area << ", wanted " << width << " wide\n"
      << fileText(log);

  // A hot key changed elsewhere (here written into Zentile's settings as an import would) shows in
  // the page's recorder, which was built before.
  const std::size_t shown = count("recorder windowOperationMaximizeSlimHotKey shows");
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"windowOperationMaximizeSlimHotKey",
                PlistValue::dictionary(
                    {{"keyCode", PlistValue::integer(1)},
                     {"modifierFlags", PlistValue::integer(platform::kModifierControl | platform::kModifierShift)},
                     {"characters", PlistValue::string("s")},
                     {"charactersIgnoringModifiers", PlistValue::string("s")}})}});
  EXPECT_TRUE(waitFor([&] { return count("recorder windowOperationMaximizeSlimHotKey shows") > shown; }, 10))
      << fileText(log);
  EXPECT_EQ(after("recorder windowOperationMaximizeSlimHotKey shows "), std::optional<std::string>("Ctrl+Shift+S"));
  activate(settings);
  saveWindowPicture(settings, "maximize_slim_recorder_followed");
}

TEST_F(ZentileFollowsTheWindowOperationPages, TheSnapPagesAdjacentTrackingAndMouseBarSwitchesReachZentile) {
  startBoth();
  const xcb_window_t settings = openSettingsOn(1);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto place = [this](const std::string& check) { return pointAfter("snap page " + check + " in window at "); };
  std::optional<std::pair<int, int>> adjacent, noParallel, disable, mouseBar;
  ASSERT_TRUE(waitFor(
      [&] {
        adjacent = place("checkWindowSnapTrackingAdjacent");
        noParallel = place("checkWindowSnapTrackingAdjacentNoParallel");
        disable = place("checkWindowSnapTrackingAdjacentDisable");
        mouseBar = place("checkWindowSnapBarShowMouseBar");
        return adjacent && noParallel && disable && mouseBar;
      },
      20))
      << fileText(log);
  // The two options follow adjacent tracking.
  EXPECT_GT(noParallel->second, adjacent->second);
  EXPECT_GT(disable->second, noParallel->second);
  saveWindowPicture(settings, "snap_page");

  const auto clickAndWait = [&](std::pair<int, int> at, const char* key, bool on) {
    const std::size_t before = fileText(log).size();
    clickIn(settings, at);
    EXPECT_TRUE(waitFor(
        [&] {
          const PlistValue v = stored(key);
          return v.kind() != PlistValue::Kind::None && v.toBool() == on && zentileRead(key, before);
        },
        10))
        << key << "\n"
        << fileText(log);
  };
  clickAndWait(*noParallel, "FlagWindowOperationWindowSnapTrackingAdjacentNoParallel", true);
  clickAndWait(*mouseBar, "FlagWindowOperationWindowSnapBarShowMouseBar", false);
  clickAndWait(*adjacent, "FlagWindowOperationWindowSnapTrackingAdjacent", false);
  // Dimmed now: a click on the Command option stores nothing, as the mouse bar's click after it
  // shows once it has been stored.
  clickIn(settings, *disable);
  clickAndWait(*mouseBar, "FlagWindowOperationWindowSnapBarShowMouseBar", true);
  EXPECT_EQ(stored("FlagWindowOperationWindowSnapTrackingAdjacentDisable").kind(), PlistValue::Kind::None);
  saveWindowPicture(settings, "snap_page_adjacent_tracking_off");
}

}  // namespace
}  // namespace zentile_test
