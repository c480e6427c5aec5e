// The desktop windows preview's geometry on a 1440 x 900 display with a 1440 x 875 visible frame:
// the worked example through every figure, and the cases that change one of them.
#include <gtest/gtest.h>

#include "core/system/system_version_codes.h"
#include "features/desktop_windows/grid/display_pass.h"
#include "preferences/desktop_windows/dw_preview_layout.h"

namespace {

using platform::Rect;
using platform::Size;
using preferences::dwPreviewGeometry;
using preferences::DWPreviewSettings;

const Rect kDWScreen(0, 0, 1440, 900);
const Rect kDWVisible(0, 0, 1440, 875);

DWPreviewSettings dwExampleSettings() {
  DWPreviewSettings s;
  s.appIconSize = 0.4;
  return s;
}

TEST(DWPreviewLayout, TheWorkedExampleOnMacOS11) {
  const auto g =
      dwPreviewGeometry(dwExampleSettings(), kDWScreen, kDWVisible, Size{1000, 650}, MyMethod::kSystemVersion11);
  EXPECT_NEAR(g.aspectRatio, 1440.0 / 875, 1e-6);
  EXPECT_EQ(g.imageSize, (Size{214, 130}));
  EXPECT_EQ(g.imageBlank, 11);
  EXPECT_EQ(g.validScreenSize, (Size{1320, 850}));
  EXPECT_EQ(g.iconSize, 52);
  EXPECT_EQ(g.fontSize, 14);
  EXPECT_EQ(g.textFieldHeight, 22);
  EXPECT_EQ(g.itemSize, (Size{236, 174}));
  EXPECT_EQ(g.spacing, 9);
  EXPECT_EQ(g.columns, 5u);
  EXPECT_EQ(g.cornerRadius, 17);
  EXPECT_EQ(g.margin, 14);
  EXPECT_EQ(g.titleOffset, -1);
  EXPECT_EQ(g.scrollViewFrame, Rect(14, 14, 1216, 174));
  EXPECT_EQ(g.panelFrame, Rect(98, 350, 1244, 201));
  EXPECT_EQ(g.thumbnailSize, (Size{200, 130}));
  EXPECT_EQ(g.showMask, 0x3F);
  EXPECT_EQ(dwPreviewGeometry(dwExampleSettings(), kDWScreen, kDWVisible, Size{150, 100}, MyMethod::kSystemVersion11)
                .thumbnailSize,
            (Size{150, 100}))
      << "a small window is never enlarged";
  EXPECT_EQ(
      dwPreviewGeometry(dwExampleSettings(), kDWScreen, kDWVisible, Size{1000, 650}, MyMethod::kSystemVersion10_15)
          .cornerRadius,
      9);
}

TEST(DWPreviewLayout, EachSettingMovesItsFigure) {
  struct Case {
    const char* what;
    void (*change)(DWPreviewSettings&);
    void (*check)(const preferences::DWPreviewGeometry&);
  } cases[] = {
      {"no labels", [](DWPreviewSettings& s) { s.showTitle = s.showDisplayNumber = false; },
       [](const preferences::DWPreviewGeometry& g) {
         EXPECT_EQ(g.textFieldHeight, 0);
         EXPECT_EQ(g.titleOffset, 0);
       }},
      {"display numbers alone keep the labels", [](DWPreviewSettings& s) { s.showTitle = false; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.textFieldHeight, 22); }},
      {"a limit of two", [](DWPreviewSettings& s) { s.limitLength = true, s.limitLengthCount = 2; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.columns, 2u); }},
      {"a limit of none gives an empty grid, not a negative one",
       [](DWPreviewSettings& s) { s.limitLength = true, s.limitLengthCount = 0; },
       [](const preferences::DWPreviewGeometry& g) {
         EXPECT_EQ(g.columns, 0u);
         EXPECT_EQ(g.scrollViewFrame.size.width, 0);
       }},
      {"too wide a ratio is held at the maximum", [](DWPreviewSettings& s) { s.aspectRatioMaximum = 1.2; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_NEAR(g.aspectRatio, 1.2, 1e-6); }},
      {"too narrow a ratio at the minimum", [](DWPreviewSettings& s) { s.aspectRatioMinimum = 5; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_NEAR(g.aspectRatio, 5, 1e-6); }},
      {"the whole display", [](DWPreviewSettings& s) { s.excludeMenuBar = s.excludeDock = false; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_NEAR(g.aspectRatio, 1.6, 1e-6); }},
      {"at the bottom", [](DWPreviewSettings& s) { s.verticalPosition = 1; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.panelFrame.origin.y, 10); }},
      {"at the top", [](DWPreviewSettings& s) { s.verticalPosition = 5; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.panelFrame.maxY(), 890); }},
      {"an unknown position is the middle", [](DWPreviewSettings& s) { s.verticalPosition = 9; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.panelFrame.origin.y, 350); }},
      {"a tiny icon is 16", [](DWPreviewSettings& s) { s.appIconSize = 0.05; },
       [](const preferences::DWPreviewGeometry& g) { EXPECT_EQ(g.iconSize, 16); }},
      {"decorations off leave the mask", [](DWPreviewSettings& s) { s.showAppIcon = s.showCloseButton = false; },
       [](const preferences::DWPreviewGeometry& g) {
         EXPECT_EQ(g.showMask, desktop_windows::kShowMinimizedIcon | desktop_windows::kShowOtherDisplayIcon |
                                   desktop_windows::kShowTitle | desktop_windows::kShowDisplayNumber);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DWPreviewSettings s = dwExampleSettings();
    c.change(s);
    c.check(dwPreviewGeometry(s, kDWScreen, kDWVisible, Size{1000, 650}, MyMethod::kSystemVersion11));
  }
}

TEST(DWPreviewLayout, DisplayNumbersAlternateBulletsAndArrowsClockwise) {
  const char* expected[] = {" • 1", "↑ 2", " • 3", "↗︎ 4", " • 5", "→ 6", " • 7", "↘︎ 8", " • 9", "↓ 10"};
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(preferences::dwPreviewDisplayNumber(i), expected[i]) << i;
  EXPECT_EQ(preferences::dwPreviewDisplayNumber(15), "↖︎ 16");
}

}  // namespace
