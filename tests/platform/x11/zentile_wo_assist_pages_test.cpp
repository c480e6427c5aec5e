// The real Zentile and Zentile Preferences on a private display under openbox with xterms, the
// settings' split assist, tweak grid and presets pages driven with XTest (their controls found from
// the settings application's debug lines), Zentile's side read from its log and with xwininfo:
// - the split assist switched on in its page (it starts off): Control+Alt+Left on an xterm then
//   opens the assist (the other xterm and the settings window its candidates);
// - the tweak grid set to 3 x 2 on its page: a click in the top-left cell of the overlay's grid mode
//   (Control+Alt+G) puts the xterm into a third of the width and half the height;
// - the presets page's edit button opens Zentile's preset editor.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/window_operation_pages_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileFollowsTheAssistAndTweakPages : public WindowOperationPagesTest {
 protected:
  ZentileFollowsTheAssistAndTweakPages() {
    logRules +=
        ";zentile.features.split_assist.debug=true;zentile.features.tweak.debug=true;zentile.settings.store.debug=true";
  }
  std::pair<int, int> waitForPoint(const std::string& needle) {
    std::optional<std::pair<int, int>> at;
    waitFor([&] { return (at = pointAfter(needle)).has_value(); }, 20);
    return at.value_or(std::make_pair(-1, -1));
  }
};

TEST_F(ZentileFollowsTheAssistAndTweakPages, TheSplitAssistSwitchedOnInItsPageShowsAfterAPlacement) {
  startBoth({{"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}});
  const xcb_window_t first = startXterm("assist one", "50x12+80+120");
  const xcb_window_t second = startXterm("assist two", "50x12+500+300");
  ASSERT_NE(first, XCB_WINDOW_NONE);
  ASSERT_NE(second, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(2);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto box = waitForPoint("split assist checkWindowOperationHotKeyAssist in window at ");
  ASSERT_GE(box.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_split_assist_page");
  clickIn(settings, box);
  ASSERT_TRUE(waitFor(
      [&] {
        const PlistValue on = stored("FlagWindowOperationHotKeyAssist");
        return on.isNone() || on.toBool();
      },
      10))
      << fileText(log);
  pump(0.5);  // Zentile's file watch

  activate(first);
  run({"xdotool", "key", "ctrl+alt+Left"});
  EXPECT_TRUE(waitFor([&] { return count("assist open for edge") > 0; }, 10)) << fileText(log);
  run({"xdotool", "key", "Escape"});
}

TEST_F(ZentileFollowsTheAssistAndTweakPages, AThreeByTwoGridSetInThePageIsTheOverlaysGrid) {
  startBoth();
  const xcb_window_t xterm = startXterm("grid xterm", "50x12+300+200");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  const xcb_window_t settings = openSettingsOn(8);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto width = waitForPoint("tweak grid windowOperationTweakGridWidthStepper in window at ");
  const auto height = waitForPoint("tweak grid windowOperationTweakGridHeightStepper in window at ");
  ASSERT_GE(width.first, 0) << fileText(log);
  ASSERT_GE(height.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_tweak_grid_page");
  const std::size_t written = fileText(log).size();
  for (const auto& [at, value] : {std::pair{width, "3"}, std::pair{height, "2"}}) {
    clickIn(settings, at);
    run({"xdotool", "key", "--delay", "100", "ctrl+a", value, "Tab"});
  }
  ASSERT_TRUE(waitFor(
      [&] {
        return stored("WindowOperationTweakGridWidth").toInt() == 3 &&
               stored("WindowOperationTweakGridHeight").toInt() == 2;
      },
      10))
      << fileText(log);
  ASSERT_TRUE(waitFor(
      [&] {
        return zentileRead("WindowOperationTweakGridWidth", written) &&
               zentileRead("WindowOperationTweakGridHeight", written);
      },
      10))
      << fileText(log);

  activate(xterm);
  run({"xdotool", "mousemove", "2", "2"});
  const std::size_t before = count("in grid mode");
  run({"xdotool", "key", "ctrl+alt+g"});
  ASSERT_TRUE(waitFor([&] { return count("in grid mode") > before; }, 10)) << fileText(log);
  pump(0.5);
  const Rect area = view.workArea();
  // Three columns and two rows, a point of line between cells.
  const double cellWidth = (area.size.width - 2) / 3, cellHeight = (area.size.height - 1) / 2;
  const int x = int(area.origin.x + cellWidth / 2), y = int(area.origin.y + cellHeight / 2);
  run({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  pump(0.3);
  run({"xdotool", "mousedown", "1"});
  run({"xdotool", "mousemove", std::to_string(x + 10), std::to_string(y + 5)});
  pump(0.2);
  run({"xdotool", "mouseup", "1"});
  // The xterm in the top-left cell, in whole character cells (6 by 13 points).
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        return f.origin.x >= area.origin.x && f.origin.x <= area.origin.x + 6 && f.origin.y >= area.origin.y &&
               f.origin.y <= area.origin.y + 13 && f.size.width <= cellWidth + 1 && f.size.width >= cellWidth - 30 &&
               f.size.height <= cellHeight && f.size.height >= cellHeight - 30;
      },
      10))
      << view.frameOf(xterm) << " in " << area << ", cells " << cellWidth << " x " << cellHeight << "\n"
      << fileText(log);
}

TEST_F(ZentileFollowsTheAssistAndTweakPages, ThePresetPagesEditButtonOpensZentilesPresetEditor) {
  startBoth();
  const xcb_window_t settings = openSettingsOn(7);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto button = waitForPoint("presets windowOperationPresetEditButton in window at ");
  ASSERT_GE(button.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_presets_page");
  EXPECT_EQ(shownWindowNamed("Presets for.*"), XCB_WINDOW_NONE);
  clickIn(settings, button);
  xcb_window_t editor = XCB_WINDOW_NONE;
  EXPECT_TRUE(waitFor([&] { return (editor = shownWindowNamed("Presets for.*")) != XCB_WINDOW_NONE; }, 15))
      << fileText(log);
}

TEST_F(ZentileFollowsTheAssistAndTweakPages, TheAppearancePreviewDrawsTheAssistBesideTheSettingsWindow) {
  startBoth();
  const xcb_window_t settings = openSettingsOn(3);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto button = waitForPoint("split assist appearance windowOperationAssistPreviewButton in window at ");
  ASSERT_GE(button.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_split_assist_appearance_page");
  clickIn(settings, button);
  std::optional<std::string> shown;
  ASSERT_TRUE(waitFor([&] { return (shown = after("split assist preview list at ")).has_value(); }, 10))
      << fileText(log);
  int x = 0, y = 0, w = 0, h = 0;
  unsigned long panel = 0;
  ASSERT_EQ(std::sscanf(shown->c_str(), "%d %d %d %d panel %lu", &x, &y, &w, &h, &panel), 5) << *shown;
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // On the screen, on the side with more room beside the settings window (over it when there is
  // too little).
  const Rect screen = view.root();
  EXPECT_TRUE(x >= screen.minX() && x + w <= screen.maxX() && y >= screen.minY() && y + h <= screen.maxY())
      << *shown << " on " << screen;
  pump(0.5);
  saveWindowPicture(static_cast<xcb_window_t>(panel), "p97_split_assist_preview");
}

TEST_F(ZentileFollowsTheAssistAndTweakPages, TheMaximizeSlimPreviewShowsTheOperationsFrame) {
  startBoth();
  const xcb_window_t settings = openSettingsOn(5);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto button = waitForPoint("maximize slim windowOperationMaximizeSlimPreviewButton in window at ");
  ASSERT_GE(button.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_maximize_slim_page");
  clickIn(settings, button);
  std::optional<std::string> shown;
  ASSERT_TRUE(waitFor([&] { return (shown = after("window operation preview panel 0 80 at ")).has_value(); }, 10))
      << fileText(log);
  int x = 0, y = 0, w = 0, h = 0;
  unsigned long panel = 0;
  ASSERT_EQ(std::sscanf(shown->c_str(), "%d %d %d %d window %lu", &x, &y, &w, &h, &panel), 5) << *shown;
  // The registered width: 1.333 times the usable height, centred on the screen.
  const Rect screen = view.root();
  EXPECT_NEAR(w, std::round(1.333 * h), 2) << *shown;
  EXPECT_NEAR(x + w / 2.0, screen.size.width / 2.0, 2) << *shown;
  pump(0.5);
  saveWindowPicture(static_cast<xcb_window_t>(panel), "p97_maximize_slim_preview");
}

TEST_F(ZentileFollowsTheAssistAndTweakPages, TheExclusionPageWritesTheCandidateFilters) {
  startBoth();
  const xcb_window_t settings = openSettingsOn(4);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const auto box = waitForPoint(
      "split assist exclusion checkWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow in window at ");
  ASSERT_GE(box.first, 0) << fileText(log);
  saveWindowPicture(settings, "p97_split_assist_exclusion_page");
  clickIn(settings, box);
  EXPECT_TRUE(waitFor(
      [&] {
        const PlistValue v = stored("FlagWindowOperationWindowSnapAssistExcludeMinimizedOrHiddenWindow");
        return !v.isNone() && !v.toBool();
      },
      10))
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
