// The desktop-windows opening's display pass and the main grid's set-up: which displays take part
// and in what order, the main display, the masks, the direction table, the capture size limit, the
// sections, and the grid's counts, layout and corner radius.
#include <gtest/gtest.h>

#include <limits>

#include "features/desktop_windows/grid/display_pass.h"
#include "features/desktop_windows/grid/main_grid.h"

namespace {

using desktop_windows::DisplayPassInput;
using desktop_windows::DisplayPassScreen;
using platform::Point;
using platform::Rect;
using platform::Size;

constexpr double kUnlimited = std::numeric_limits<double>::max();

// A 1440 x 900 primary with the menu bar, and a 1920 x 1080 display to its right.
DisplayPassScreen passPrimary() {
  DisplayPassScreen s;
  s.screenID = 1;
  s.frame = Rect(0, 0, 1440, 900);
  s.visibleFrame = Rect(0, 0, 1440, 875);
  s.isMainScreen = true;
  return s;
}
DisplayPassScreen passRight() {
  DisplayPassScreen s;
  s.screenID = 2;
  s.frame = Rect(1440, 0, 1920, 1080);
  s.visibleFrame = Rect(1440, 0, 1920, 1080);
  return s;
}

TEST(DesktopWindowsDisplayPassTest, OneDisplay) {
  DisplayPassInput in;
  in.screens = {passPrimary()};
  const auto out = desktop_windows::displayPass(in);
  ASSERT_EQ(out.screens.size(), 1u);
  const auto& record = out.screens[0];
  EXPECT_EQ(record.screenID, 1);
  EXPECT_EQ(record.imageSize, (Size{214, 130}));  // 1440 / 875 = 1.646
  EXPECT_EQ(record.imageBlank, 11);
  EXPECT_EQ(record.validScreenSize, (Size{1320, 854}));
  EXPECT_EQ(record.iconSize, 52);  // 0.4 of 130
  EXPECT_EQ(record.screenOriginY, 900);
  EXPECT_EQ(out.main.screenID, 1);
  EXPECT_EQ(out.orderMask, 0);
  // No other-display badge and no display number with one display.
  EXPECT_EQ(out.showMask, 1 | 2 | 8 | 32);
  EXPECT_FALSE(out.directionTable);
  EXPECT_EQ(out.nominalSize, (Size{kUnlimited, kUnlimited}));
  EXPECT_EQ(out.displayRects, (std::vector<Rect>{Rect(0, 0, 1440, 900)}));
  EXPECT_FALSE(desktop_windows::displaySections(out.screens, out.main.screenID, out.orderMask));
}

TEST(DesktopWindowsDisplayPassTest, TwoDisplaysMasksByFilter) {
  struct MaskCase {
    const char* name;
    bool excludeOtherDisplays, showOtherDisplays;
    std::int32_t orderMask, showMask;
  };
  // clang-format off
  const MaskCase cases[] = {
    {"ordered by display, sections, current first", false, false, 7, 63},
    {"other displays show their own grid",          false, true,  7, 127},
    {"windows of other displays excluded",          true,  true,  0, 63},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayPassInput in;
    in.screens = {passPrimary(), passRight()};
    in.excludeWindowOnOtherDisplay = c.excludeOtherDisplays;
    in.settings.showOtherDisplays = c.showOtherDisplays;
    const auto out = desktop_windows::displayPass(in);
    EXPECT_EQ(out.orderMask, c.orderMask);
    EXPECT_EQ(out.showMask, c.showMask);
    ASSERT_TRUE(out.directionTable);
    EXPECT_EQ(out.directionTable->at(1).at(1), " \u2022 ");
    EXPECT_EQ(out.directionTable->at(1).at(2), "\u2192 ");
    EXPECT_EQ(out.directionTable->at(2).at(1), "\u2190 ");
  }
}

TEST(DesktopWindowsDisplayPassTest, DirectionArrows) {
  const Rect from(0, 0, 100, 100);
  struct ArrowCase {
    double dx, dy;
    const char* arrow;
  };
  // clang-format off
  const ArrowCase cases[] = {
    {100, 0, "\u2192 "}, {100, 100, "\u2197\uFE0E "}, {0, 100, "\u2191 "}, {-100, 100, "\u2196\uFE0E "},
    {-100, 0, "\u2190 "}, {-100, -100, "\u2199\uFE0E "}, {0, -100, "\u2193 "}, {100, -100, "\u2198\uFE0E "},
    {100, 41, "\u2192 "}, {100, 42, "\u2197\uFE0E "},  // 22.3 and 22.8 degrees
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(desktop_windows::displayDirectionArrow(from, Rect(c.dx, c.dy, 100, 100)), c.arrow);
  }
}

TEST(DesktopWindowsDisplayPassTest, MainDisplayChoice) {
  // Display position 2 with the pointer on the shared edge: the first display of the list wins.
  DisplayPassInput in;
  in.screens = {passPrimary(), passRight()};
  in.settings.displayPosition = 2;
  in.pointer = Point{1440, 100};
  EXPECT_EQ(desktop_windows::displayPass(in).main.screenID, 1);
  in.pointer = Point{1441, 100};
  EXPECT_EQ(desktop_windows::displayPass(in).main.screenID, 2);
  // Position 3: the first display of the screen list.
  in.settings.displayPosition = 3;
  EXPECT_EQ(desktop_windows::displayPass(in).main.screenID, 1);

  // The main screen's Space is a system Space: no record, yet the fallback takes its values.
  in.settings.displayPosition = 1;
  in.screens[0].spaceType = 2;
  const auto out = desktop_windows::displayPass(in);
  ASSERT_EQ(out.screens.size(), 1u);
  EXPECT_EQ(out.screens[0].screenID, 2);
  EXPECT_EQ(out.main.screenID, 1);
  EXPECT_EQ(out.main.frame, Rect(0, 0, 1440, 900));
  EXPECT_EQ(out.main.imageSize, (Size{214, 130}));
  // Its frame still goes to the capture, top-left origin.
  EXPECT_EQ(out.displayRects, (std::vector<Rect>{Rect(0, 0, 1440, 900), Rect(1440, -180, 1920, 1080)}));

  // No screens at all: no main display, but sizes the grid can still use.
  const auto none = desktop_windows::displayPass(DisplayPassInput{});
  EXPECT_EQ(none.main.screenID, -1);
  EXPECT_GE(none.main.imageSize.width, 1);
  EXPECT_TRUE(none.screens.empty());
}

TEST(DesktopWindowsDisplayPassTest, DisplayListInTheUsersOrder) {
  DisplayPassScreen left = passRight();
  left.screenID = 3;
  left.frame = Rect(-1920, 0, 1920, 1080);
  left.visibleFrame = left.frame;
  DisplayPassInput in;
  in.screens = {passPrimary(), left};
  auto out = desktop_windows::displayPass(in);
  ASSERT_EQ(out.screens.size(), 2u);
  EXPECT_EQ(out.screens[0].screenID, 3);  // left to right
  EXPECT_EQ(out.screens[1].screenID, 1);
  // Sections follow the list, the main display's first.
  const auto sections = desktop_windows::displaySections(out.screens, out.main.screenID, out.orderMask);
  ASSERT_TRUE(sections);
  EXPECT_EQ(*sections, (std::vector<desktop_windows::DesktopWindowsDisplaySection>{{1, 1, 2, 0, 0}, {3, 0, 1, 0, 0}}));
  const auto unsorted = desktop_windows::displaySections(out.screens, out.main.screenID, 5);
  EXPECT_EQ(unsorted->front().screenID, 3);
  // The order code 0 keeps the system's order.
  in.settings.multiDisplayOrder = 0;
  out = desktop_windows::displayPass(in);
  EXPECT_EQ(out.screens[0].screenID, 1);
}

TEST(DesktopWindowsDisplayPassTest, NominalSizeByResolution) {
  struct ResolutionCase {
    const char* name;
    double mainDpi, otherDpi;
    bool otherGrids;
    Size nominal;
  };
  // Thumbnails: 214 x 130 on the primary, 232 x 130 on the right display.
  // clang-format off
  const ResolutionCase cases[] = {
    {"main display 2x",                     144, 72,  false, {642, 390}},
    {"1x main beside a 2x display",         72,  144, false, {321, 195}},
    {"other grids: the larger of each",     72,  144, true,  {696, 390}},
    {"only 1x displays: unlimited",         72,  72,  true,  {kUnlimited, kUnlimited}},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DisplayPassInput in;
    in.screens = {passPrimary(), passRight()};
    in.screens[0].resolution = {c.mainDpi, c.mainDpi};
    in.screens[1].resolution = {c.otherDpi, c.otherDpi};
    in.settings.showOtherDisplays = c.otherGrids;
    EXPECT_EQ(desktop_windows::displayPass(in).nominalSize, c.nominal);
  }
}

TEST(DesktopWindowsDisplayPassTest, FullScreenAndAssociatedWindows) {
  DisplayPassInput in;
  in.screens = {passPrimary(), passRight()};
  in.screens[1].spaceType = 1;
  in.screens[1].spaceWindows = {42, 0};
  in.screens[0].spaceWindows = {7};  // an ordinary desktop: its windows are not full screen
  in.associatedWindows = [](std::int32_t w) {
    return w == 42 ? std::vector<std::int32_t>{42, 43, 44} : std::vector<std::int32_t>{w};
  };
  auto out = desktop_windows::displayPass(in);
  EXPECT_EQ(out.fullScreenWindows, (std::set<std::int32_t>{42}));
  EXPECT_EQ(out.associatedWindows, (std::set<std::int32_t>{43, 44}));
  // A single associated window (itself) adds nothing; tiled Spaces count each tile.
  in.screens[1].spaceType = 4;
  in.screens[1].spaceWindows = {50, 51};
  out = desktop_windows::displayPass(in);
  EXPECT_EQ(out.fullScreenWindows, (std::set<std::int32_t>{50, 51}));
  EXPECT_TRUE(out.associatedWindows.empty());
}

TEST(DesktopWindowsDisplayPassTest, AspectRatioAndCurrentSpace) {
  // A 1440 x 900 display, menu bar 25, Dock 80 on the left.
  const Rect frame(0, 0, 1440, 900), visible(80, 0, 1360, 875);
  struct RatioCase {
    bool menuBar, dock;
    double ratio;
  };
  const RatioCase cases[] = {
      {true, true, 1360.0 / 875}, {true, false, 1440.0 / 875}, {false, true, 1360.0 / 900}, {false, false, 1.6}};
  for (const auto& c : cases) {
    desktop_windows::DisplayPassSettings settings;
    settings.aspectRatioExcludeMenuBar = c.menuBar;
    settings.aspectRatioExcludeDock = c.dock;
    EXPECT_DOUBLE_EQ(desktop_windows::thumbnailAspectRatio(frame, visible, settings), c.ratio);
  }
  desktop_windows::DisplayPassSettings settings;
  EXPECT_EQ(desktop_windows::thumbnailAspectRatio(frame, Rect(0, 0, 1440, 0), settings), 10.0);  // clamped
  EXPECT_EQ(desktop_windows::thumbnailAspectRatio(frame, Rect(0, 0, 0, 0), settings), 1.0);      // no ratio
  EXPECT_EQ(desktop_windows::thumbnailAspectRatio(frame, Rect(0, 0, 1, 875), settings), 0.1);

  std::vector<MyMethod::ManagedSpaceRecord> spaces(3);
  spaces[0].id64 = 5, spaces[0].displayID = 1;
  spaces[1].id64 = 6, spaces[1].displayID = 1, spaces[1].currentSpace = true;
  spaces[2].id64 = 9, spaces[2].displayID = 2;
  EXPECT_EQ(desktop_windows::currentSpaceForDisplay(1, true, spaces, 77), 6u);
  EXPECT_EQ(desktop_windows::currentSpaceForDisplay(2, true, spaces, 77), 0u);
  EXPECT_EQ(desktop_windows::currentSpaceForDisplay(2, false, spaces, 77), 77u);
}

TEST(DesktopWindowsAppearanceTest, FlagsFromTheEffectiveAppearance) {
  using desktop_windows::AppearanceFlags;
  const auto flags = [](std::int32_t version, const char* name, bool contrast, bool before) {
    return desktop_windows::appearanceFlagsFor(version, name, contrast, before);
  };
  const std::int32_t v14 = MyMethod::kSystemVersion10_14, v13 = MyMethod::kSystemVersion10_13;
  EXPECT_EQ(flags(v14, "NSAppearanceNameDarkAqua", true, false), (AppearanceFlags{true, false}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameAccessibilityHighContrastAqua", false, true), (AppearanceFlags{false, true}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameAccessibilityHighContrastDarkAqua", false, false),
            (AppearanceFlags{true, true}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameAqua", true, true), (AppearanceFlags{false, false}));
  // Matched by family: the vibrant looks count as their plain ones.
  EXPECT_EQ(flags(v14, "NSAppearanceNameVibrantDark", false, false), (AppearanceFlags{true, false}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameVibrantLight", false, true), (AppearanceFlags{false, false}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameAccessibilityHighContrastVibrantDark", false, false),
            (AppearanceFlags{true, true}));
  EXPECT_EQ(flags(v14, "NSAppearanceNameAccessibilityHighContrastVibrantLight", false, false),
            (AppearanceFlags{false, true}));
  // Before 10.14 only the increase-contrast option counts; dark stays as it was.
  EXPECT_EQ(flags(v13, "NSAppearanceNameDarkAqua", true, false), (AppearanceFlags{false, true}));
  EXPECT_EQ(flags(v13, "", false, true), (AppearanceFlags{true, false}));
}

// Every appearance type against the system's looks: 3 is dark whatever the system's, 2 light, the
// others the system's.
TEST(DesktopWindowsAppearanceTest, FlagsForEveryAppearanceType) {
  using desktop_windows::AppearanceFlags;
  struct Case {
    std::int64_t type;
    bool systemDark, systemHighContrast;
    AppearanceFlags flags;
  } cases[] = {
      {1, false, false, {false, false}}, {1, true, false, {true, false}},   {1, true, true, {true, true}},
      {1, false, true, {false, true}},   {2, false, false, {false, false}}, {2, true, false, {false, false}},
      {2, true, true, {false, true}},    {3, false, false, {true, false}},  {3, true, false, {true, false}},
      {3, false, true, {true, true}},    {0, false, false, {false, false}}, {0, true, false, {true, false}},
      {4, true, true, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " dark " + std::to_string(c.systemDark) + " high contrast " +
                 std::to_string(c.systemHighContrast));
    const std::string name = desktop_windows::mainPanelAppearanceName(c.type, c.systemDark, c.systemHighContrast);
    EXPECT_EQ(desktop_windows::appearanceFlagsFor(MyMethod::kSystemVersion10_14, name, c.systemHighContrast, false),
              c.flags)
        << name;
  }
}

desktop_windows::MainGridInput gridInput() {
  desktop_windows::MainGridInput in;
  in.main.screenID = 1;
  in.main.frame = Rect(0, 0, 1440, 900);
  in.main.resolution = {72, 72};
  in.main.imageSize = {208, 130};
  in.main.imageBlank = 11;
  in.main.validScreenSize = {1320, 854};
  in.showMask = 1 | 2 | 8 | 32;
  in.headerSizeForFontSize = [](double, bool horizontal) { return horizontal ? Size{60, 88} : Size{200, 30}; };
  in.badgePanelHeightForFontSize = [](double) { return 30.0; };
  return in;
}

TEST(DesktopWindowsMainGridTest, ColumnLayoutWithTitles) {
  const auto got = desktop_windows::mainGridSetup(gridInput());
  EXPECT_EQ(got.fontSize, 14);
  EXPECT_EQ(got.textFieldHeight, 22);  // 19 + 3
  EXPECT_EQ(got.displayNumberPanelHeight, 0);
  EXPECT_EQ(got.itemSize, (Size{230, 174}));
  EXPECT_EQ(got.spacing, 9);
  EXPECT_EQ(got.columns, 5u);
  EXPECT_EQ(got.rows, 4u);
  EXPECT_EQ(got.scaleFactor, 1.0);
  EXPECT_FALSE(got.layout.horizontal);
  EXPECT_EQ(got.layout.minimumLineSpacing, 11);  // 12 and the label offset -1
  EXPECT_EQ(got.layout.layoutColumn, 5);
  EXPECT_EQ(got.layout.headerReferenceSize, (Size{}));
  EXPECT_EQ(got.panel.cornerRadius, 9);
  EXPECT_EQ(got.panel.validScreenSize, (Size{1320, 854}));
  EXPECT_EQ(got.capturedAtOnce, 7u);
}

TEST(DesktopWindowsMainGridTest, SectionsBadgesAndRowLayout) {
  auto in = gridInput();
  in.systemVersion = MyMethod::kSystemVersion11;
  in.main.validScreenSize = {1320, 850};
  in.main.resolution = {144, 144};
  in.showMask |= desktop_windows::kShowDisplayNumber;
  in.orderMask = 7;
  auto got = desktop_windows::mainGridSetup(in);
  EXPECT_EQ(got.displayNumberPanelHeight, 30);
  EXPECT_EQ(got.panel.validScreenSize, (Size{1320, 848}));  // 900 - 30 - 22
  EXPECT_EQ(got.layout.headerReferenceSize, (Size{200, 40}));
  EXPECT_EQ(got.layout.firstHeaderDecreaseSize, 10);
  EXPECT_EQ(got.layout.sectionInset, (desktop_windows::EdgeInsets{9, 0, 13, 0}));
  EXPECT_EQ(got.scaleFactor, 2.0);
  EXPECT_EQ(got.panel.cornerRadius, 17);

  in.rowLayout = 1;
  got = desktop_windows::mainGridSetup(in);
  EXPECT_TRUE(got.layout.horizontal);
  EXPECT_EQ(got.rows, 1u);
  EXPECT_EQ(got.capturedAtOnce, got.columns);
  EXPECT_EQ(got.layout.minimumLineSpacing, 9);
  EXPECT_EQ(got.layout.headerReferenceSize, (Size{70, 88}));
  EXPECT_EQ(got.layout.sectionInset, (desktop_windows::EdgeInsets{0, 9, 0, 13}));
  EXPECT_EQ(got.panel.rowLayoutType, 1);
}

TEST(DesktopWindowsMainGridTest, LimitsAndDegenerateDisplays) {
  auto in = gridInput();
  in.limitLength = true;
  in.limitLengthCount = 3;
  in.limitHeight = true;
  in.limitHeightCount = 2;
  auto got = desktop_windows::mainGridSetup(in);
  EXPECT_EQ(got.columns, 3u);
  EXPECT_EQ(got.rows, 2u);
  EXPECT_EQ(got.panel.maxColumn, 3u);
  EXPECT_EQ(got.panel.layoutColumn, 3u);
  // A display smaller than one item, or a limit of 0, still gives one row and one column.
  in.limitLengthCount = 0;
  in.main.validScreenSize = {10, 10};
  got = desktop_windows::mainGridSetup(in);
  EXPECT_EQ(got.columns, 1u);
  EXPECT_EQ(got.rows, 1u);
  EXPECT_EQ(got.capturedAtOnce, 1u);
}

TEST(DesktopWindowsMainGridTest, CornerRadiusByBlank) {
  EXPECT_EQ(desktop_windows::panelCornerRadiusForBlank(10, MyMethod::kSystemVersion11), 16);
  EXPECT_EQ(desktop_windows::panelCornerRadiusForBlank(20, MyMethod::kSystemVersion12), 26);
  EXPECT_EQ(desktop_windows::panelCornerRadiusForBlank(10, MyMethod::kSystemVersion10_15), 9);
  EXPECT_EQ(desktop_windows::panelCornerRadiusForBlank(20, MyMethod::kSystemVersion10_13), 14);
}

}  // namespace
