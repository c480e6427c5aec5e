// The real Zentile and Zentile Preferences on a private display with openbox and an xterm: the snap
// assignment sheet, opened from the Snap page and driven by keys through XTest, assigns the left
// screen edge, and Zentile's snap follows at the next drag of the xterm's title bar: the right half
// of the work area for the left edge; the left half again after an undo in the sheet; and with the
// left edge cut in two and its lower part set to the bottom-left quarter, a drop low on that edge
// gives the quarter and a drop high the left half. The sheet opens at its content's size. Frames are read by the test's own X connection.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/snap_sheet_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileFollowsTheSnapAssignmentSheet : public SnapSheetTest<> {
 protected:
  // A value of Zentile's settings file; nothing while the key is not stored.
  std::optional<std::int64_t> stored(const char* key) {
    const std::optional<PlistValue> value = storedValue(key);
    if (!value) return std::nullopt;
    return value->toInt();
  }
  // Puts the xterm back at the right, above the settings windows, drags its title bar to the left
  // screen edge at `height` (0 top, 1 bottom of the work area) and waits until its frame holds still.
  Rect dropAtLeftEdge(xcb_window_t xterm, double height) {
    run({"xdotool", "windowmove", "--sync", std::to_string(xterm), std::to_string(int(screen.maxX()) - 420), "60"});
    run({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    pump(0.5);
    const Rect frame = hand.frameOf(xterm);
    const Point from{frame.minX() + 60, (frame.minY() + hand.clientOrigin(xterm).y) / 2};
    const Point to{0, area.minY() + area.size.height * height};
    hand.moveTo(from);
    pump(0.1);
    hand.button(true);
    pump(0.1);
    for (int i = 1; i <= 16; ++i) {
      hand.moveTo(Point{from.x + (to.x - from.x) * i / 16, from.y + (to.y - from.y) * i / 16});
      pump(0.03);
    }
    pump(0.3);
    hand.button(false);
    Rect last;
    auto since = std::chrono::steady_clock::now();
    waitFor([&] {
      const Rect now = hand.frameOf(xterm);
      if (!(now == last)) {
        last = now;
        since = std::chrono::steady_clock::now();
        return false;
      }
      return std::chrono::steady_clock::now() - since > std::chrono::milliseconds(600);
    });
    return last;
  }
  Rect screen, area;
};

TEST_F(ZentileFollowsTheSnapAssignmentSheet, AnEdgeAssignedInTheSheetIsWhereTheNextDropGoes) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  screen = hand.root();
  area = hand.workArea();
  // The split assist a drop opens beside the sheet would take the keys meant for the sheet.
  ASSERT_NO_FATAL_FAILURE(startWithTheSheet("assigned xterm", "50x12+900+60",
                                            {{"FlagWindowOperationWindowSnapAssist", PlistValue::boolean(false)}}));
  // The sheet opens at its content's size, all of it in view: on this screen neither cut to a
  // scrolling part nor spread over the whole screen.
  int sheetWidth = 0, sheetHeight = 0, contentWidth = 0, contentHeight = 0;
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string text = fileText(settingsLog);
        const std::size_t at = text.rfind("snap assignment sheet ");
        return at != std::string::npos &&
               std::sscanf(text.c_str() + at, "snap assignment sheet %d x %d for content %d x %d", &sheetWidth,
                           &sheetHeight, &contentWidth, &contentHeight) == 4;
      },
      10))
      << fileText(settingsLog);
  EXPECT_EQ(sheetWidth, contentWidth);
  EXPECT_EQ(sheetHeight, contentHeight);
  Rect sheetFrame;
  EXPECT_TRUE(waitFor(
      [&] {
        sheetFrame = hand.frameOf(sheet);
        return sheetFrame.size.width >= contentWidth && sheetFrame.size.height >= contentHeight;
      },
      10))
      << sheetFrame << " for content " << contentWidth << " x " << contentHeight;
  // Within the manager's frame around the content, and narrower than the work area.
  EXPECT_LE(sheetFrame.size.width, contentWidth + 40);
  EXPECT_LE(sheetFrame.size.height, contentHeight + 60);
  EXPECT_LT(sheetFrame.size.width, area.size.width);
  pump(0.5);  // the sheet's first paint at its size
  run({"sh", "-c", "xwd -silent -id \"$0\" > \"$1\"", std::to_string(sheet), ::testing::TempDir() + "snap-sheet.xwd"});
  std::printf("picture of the snap assignment sheet: %ssnap-sheet.xwd\n", ::testing::TempDir().c_str());

  // The keyboard starts at the top edge's pop-up; past the top's add button to the left edge's,
  // where typing picks "Right Half".
  std::size_t written = fileText(log).size();
  keys(sheet, {"Tab", "Tab", "R", "i", "g", "h", "t"});
  ASSERT_TRUE(waitFor([&] { return stored("WindowOperationWindowSnapLeftEdge") == std::optional<std::int64_t>(6); }, 5))
      << fileText(settingsLog);
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationWindowSnapLeftEdge", written); }, 10)) << fileText(log);
  const Rect rightHalf(area.minX() + area.size.width / 2, area.minY(), area.size.width / 2, area.size.height);
  const Rect leftHalf(area.minX(), area.minY(), area.size.width / 2, area.size.height);
  Rect frame = dropAtLeftEdge(xterm, 0.5);
  EXPECT_TRUE(xtermFills(frame, rightHalf)) << frame << " for " << rightHalf << "\n" << fileText(log);

  written = fileText(log).size();
  keys(sheet, {"ctrl+z"});
  ASSERT_TRUE(waitFor([&] { return !stored("WindowOperationWindowSnapLeftEdge").has_value(); }, 5))
      << fileText(settingsLog);
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationWindowSnapLeftEdge", written); }, 10)) << fileText(log);
  frame = dropAtLeftEdge(xterm, 0.5);
  EXPECT_TRUE(xtermFills(frame, leftHalf)) << frame << " for " << leftHalf << "\n" << fileText(log);

  // The left edge's add button cuts it in two; back to its lower pop-up, "Bottom Left".
  keys(sheet, {"Tab", "space"});
  ASSERT_TRUE(
      waitFor([&] { return stored("WindowOperationWindowSnapLeftEdgeType") == std::optional<std::int64_t>(1); }, 5))
      << fileText(settingsLog);
  written = fileText(log).size();
  keys(sheet, {"shift+Tab", "B", "o", "t", "t", "o", "m"});
  ASSERT_TRUE(
      waitFor([&] { return stored("WindowOperationWindowSnapLeft2Edge") == std::optional<std::int64_t>(7); }, 5))
      << fileText(settingsLog);
  ASSERT_TRUE(waitFor([&] { return zentileRead("WindowOperationWindowSnapLeft2Edge", written); }, 10)) << fileText(log);
  const Rect quarter(area.minX(), area.minY() + area.size.height / 2, area.size.width / 2, area.size.height / 2);
  frame = dropAtLeftEdge(xterm, 0.75);
  EXPECT_TRUE(xtermFills(frame, quarter)) << frame << " for " << quarter << "\n" << fileText(log);
  frame = dropAtLeftEdge(xterm, 0.25);
  EXPECT_TRUE(xtermFills(frame, leftHalf)) << frame << " for " << leftHalf << "\n" << fileText(log);
}

}  // namespace
}  // namespace zentile_test
