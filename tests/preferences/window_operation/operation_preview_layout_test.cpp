// The window-operation preview's panels: the working area (margin, Dock gap, Stage Manager band)
// and the engine's cells in it, for the worked examples of halves without padding and thirds with.
#include <gtest/gtest.h>

#include "preferences/window_operation/operation_preview_layout.h"

namespace {

using platform::Rect;
using preferences::OperationPreviewInputs;

OperationPreviewInputs previewScreen() {
  OperationPreviewInputs in;
  in.screenFrame = Rect(0, 0, 1440, 900);
  // The Dock along the bottom, 70 high; the menu bar 25.
  in.visibleFrame = Rect(0, 25, 1440, 805);
  return in;
}

TEST(OperationPreviewLayout, HalvesWithoutPaddingLeaveOnePointBetweenThem) {
  OperationPreviewInputs in = previewScreen();
  in.padding = false;
  const auto panels = preferences::operationPreviewPanels(2, in);
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0].number, 4u);
  EXPECT_EQ(panels[1].number, 6u);
  // The Dock at the bottom takes one point of gap.
  EXPECT_EQ(panels[0].frame, Rect(0, 25, 720, 804));
  EXPECT_EQ(panels[1].frame, Rect(721, 25, 719, 804));
}

TEST(OperationPreviewLayout, ThirdsGiveTheSparePointToTheCentre) {
  OperationPreviewInputs in = previewScreen();
  in.visibleFrame = Rect(0, 0, 1000, 900);
  in.screenFrame = Rect(0, 0, 1000, 900);
  const auto panels = preferences::operationPreviewPanels(4, in);
  ASSERT_EQ(panels.size(), 3u);
  EXPECT_EQ(panels[0].frame.size.width, 325);
  EXPECT_EQ(panels[1].frame.size.width, 326);
  EXPECT_EQ(panels[2].frame.size.width, 325);
  EXPECT_EQ(panels[1].frame.origin.x - panels[0].frame.maxX(), 12) << "twice the padding between them";
}

TEST(OperationPreviewLayout, TheWiderOfMarginAndStageManagerBandWinsOnItsEdge) {
  struct Case {
    const char* what;
    bool margin, maximizeExcluded;
    double inset;
    int layout;
    Rect area;
  } cases[] = {
      {"margin 12, band 47 on the right", true, false, -47, 2, Rect(12, 37, 1381, 781)},
      {"no margin, band 47 on the right", false, false, -47, 2, Rect(0, 25, 1393, 804)},
      {"band on the left narrower than the margin", true, false, 8, 2, Rect(12, 37, 1416, 781)},
      {"maximize keeps no margin while excluded", true, true, 0, 1, Rect(0, 25, 1440, 804)},
      {"maximize keeps the margin otherwise", true, false, 0, 1, Rect(12, 37, 1416, 781)},
  };
  for (const Case& c : cases) {
    OperationPreviewInputs in = previewScreen();
    in.margin = c.margin;
    in.marginValue = 12;
    in.marginExcludingMaximize = c.maximizeExcluded;
    in.stageManagerInset = c.inset;
    EXPECT_EQ(preferences::operationPreviewWorkingArea(in, c.layout == 1), c.area) << c.what;
  }
  EXPECT_EQ(preferences::operationPreviewPanels(5, previewScreen()).size(), 6u);
  EXPECT_TRUE(preferences::operationPreviewPanels(9, previewScreen()).empty());
}

}  // namespace
