// The buttons of the split assist's toolbar and icon panel, and the outlines of the areas left
// free beside a chosen one, as numbers (flipped view frames; top-left screen rectangles).
#include "features/split_assist/panels/assist_buttons.h"

#include <gtest/gtest.h>

namespace {

using namespace split_assist;

TEST(AssistButtonsTest, AChoiceShowsTheOperationOfItsAreaUnderTheAssistType) {
  struct Case {
    int edge, type;
    std::int64_t tag;
  } cases[] = {
      {1, 0, 103},  {2, 3, 104}, {8, 0, 110},  {17, 0, 122}, {20, 0, 123}, {31, 0, 163},  // plain
      {1, 1, 130},  {5, 4, 134}, {21, 1, 153}, {25, 4, 174},                              // move only
      {1, 2, 180},  {8, 5, 187}, {18, 2, 190}, {23, 5, 198},                              // proportional
      {3, -1, 105}, {4, 6, 106},                                                          // other types
      {0, 0, 0},    {9, 1, 0},   {16, 2, 0},   {32, 0, 0},                                // no area
  };
  for (const Case& c : cases) EXPECT_EQ(assistToolbarOperationTag(c.edge, c.type), c.tag) << c.edge << "/" << c.type;
}

TEST(AssistButtonsTest, TheToolbarRunsAlongItsListWithTogglesAndASeparatorFirst) {
  const AssistToolbarFrames none = assistToolbarFrames(1, 0);
  EXPECT_EQ(none.panel, (Size{29, 25}));
  EXPECT_TRUE(none.choices.empty());
  EXPECT_TRUE(platform::rectIsEmpty(none.altWidth));

  const AssistToolbarFrames column = assistToolbarFrames(1, 1);
  EXPECT_EQ(column.altWidth, Rect(5, 3, 19, 19));
  EXPECT_EQ(column.altHeight, Rect(5, 22, 19, 19));
  EXPECT_EQ(column.separator, Rect(3, 43, 23, 1));
  EXPECT_EQ(column.choices, (std::vector<Rect>{Rect(3, 46, 23, 19)}));
  EXPECT_EQ(column.panel, (Size{29, 68}));

  const AssistToolbarFrames row = assistToolbarFrames(0, 3);
  EXPECT_EQ(row.altHeight, Rect(3, 3, 19, 19));
  EXPECT_EQ(row.altWidth, Rect(22, 3, 19, 19));
  EXPECT_EQ(row.separator, Rect(43, 3, 1, 19));
  EXPECT_EQ(row.choices, (std::vector<Rect>{Rect(46, 3, 23, 19), Rect(69, 3, 23, 19), Rect(92, 3, 23, 19)}));
  EXPECT_EQ(row.panel, (Size{118, 25}));
}

TEST(AssistButtonsTest, TheNextAreaButtonsNameTheAreasAfterTheSelectedOneWrappingRound) {
  struct Case {
    std::vector<int> edges;
    std::int64_t selection;
    std::array<int, 3> next;
  } cases[] = {
      {{1}, 0, {0, 0, 0}},
      {{1, 3}, 0, {3, 0, 0}},
      {{1, 3}, 1, {1, 0, 0}},
      {{1, 3, 4}, 2, {1, 3, 0}},
      {{1, 3, 4}, -1, {1, 3, 0}},  // no selection: from the first
      {{1, 2, 3, 4, 1}, 3, {1, 1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(assistNextAreaEdges(c.edges, c.selection), c.next) << c.selection;
}

TEST(AssistButtonsTest, NextAreaButtonsCentreAlongTheBottomOrDownTheRightSide) {
  struct Case {
    int layoutType, count;
    Size panel;
    double offset, scale;
    std::vector<Point> origins;
  } cases[] = {
      {1, 1, Size{80, 100}, 5, 1, {Point{30, 75}}},
      {1, 2, Size{80, 100}, 5, 1, {Point{20, 75}, Point{40, 75}}},
      {1, 3, Size{68, 100}, 4, 1, {Point{4, 76}, Point{24, 76}, Point{44, 76}}},   // a row fits at 2o + 60
      {1, 3, Size{67, 100}, 4, 1, {Point{23, 56}, Point{13, 76}, Point{33, 76}}},  // one short: first above
      {1, 1, Size{81, 100}, 5, 1, {Point{30, 75}}},                                // halves rounded down
      {1, 1, Size{81, 100}, 5, 2, {Point{30.5, 75}}},                              // kept at 2x
      {0, 1, Size{100, 80}, 5, 1, {Point{75, 30}}},
      {0, 2, Size{100, 80}, 5, 1, {Point{75, 20}, Point{75, 40}}},
      {0, 3, Size{100, 67}, 4, 1, {Point{56, 23}, Point{76, 13}, Point{76, 33}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(assistNextButtonOrigins(c.layoutType, c.count, c.panel, c.offset, c.scale), c.origins)
        << c.layoutType << "/" << c.count << " in " << c.panel.width << "x" << c.panel.height;
}

TEST(AssistButtonsTest, TheIconKeepsClearOfTheFirstNextAreaButton) {
  // Without next-area buttons: inset and centred.
  const AssistIconFrame plain = assistIconFrame(1, Size{100, 120}, 5, 40, 20, 1, std::nullopt);
  EXPECT_EQ(plain.button, Rect(5, 5, 90, 110));
  EXPECT_EQ(plain.image, Rect(25, 35, 40, 40));
  // A button along the bottom at y 95: the icon button ends 5 above it, the icon moves up to keep
  // its blank (15 after the inset) with two points of room.
  const AssistIconFrame bottom = assistIconFrame(1, Size{100, 120}, 5, 40, 20, 1, Rect(40, 95, 20, 20));
  EXPECT_EQ(bottom.button, Rect(5, 5, 90, 85));
  EXPECT_EQ(bottom.image, Rect(25, 30, 40, 40));  // 85 - 15 + 2 - 40 - 2
  // A row's buttons on the right at x 75: the same across.
  const AssistIconFrame right = assistIconFrame(0, Size{100, 60}, 5, 40, 20, 1, Rect(75, 20, 20, 20));
  EXPECT_EQ(right.button, Rect(5, 5, 65, 50));
  EXPECT_EQ(right.image.origin.x, 12);  // 65 - 15 + 2 - 40, too near its blank to take room
}

TEST(AssistButtonsTest, TheOtherAreasLeftBesideTheChosenOneAreOutlinedInOrderWithoutOverlap) {
  // A free right half of a 1440 x 900 screen, in thirds and quarters.
  const Rect rightThird(960, 0, 480, 900), centreThird(480, 0, 480, 900), topCentre(480, 0, 480, 450),
      bottomCentre(480, 450, 480, 450), topRight(720, 0, 720, 450), bottomRight(720, 450, 720, 450),
      bottomRightThird(960, 450, 480, 450);
  const std::vector<AssistChoiceRect> all = {{19, rightThird},      {18, centreThird}, {26, topCentre},
                                             {27, bottomCentre},    {7, topRight},     {8, bottomRight},
                                             {25, bottomRightThird}};
  struct Case {
    const char* name;
    int areaEdge, chosen;
    Rect chosenRect;
    std::vector<AssistChoiceRect> choices;
    std::vector<Rect> out;
  } cases[] = {
      {"the centre third rather than its halves", 1, 19, rightThird, all, {centreThird}},
      {"without it the two halves of the centre",
       1,
       19,
       rightThird,
       {{19, rightThird}, {26, topCentre}, {27, bottomCentre}},
       {topCentre, bottomCentre}},
      {"candidates overlapping the chosen one or one outlined are left out", 1, 7, topRight, all, {bottomRight}},
      {"a pair the table has not", 3, 4, Rect(0, 450, 1440, 450), all, {}},
      {"an empty chosen rectangle", 1, 19, Rect(), all, {}},
  };
  for (const Case& c : cases) {
    const std::vector<AssistOtherArea> got = assistOtherAreas(c.areaEdge, c.chosen, c.chosenRect, c.choices);
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].rect, c.out[i]) << c.name << " " << i;
      EXPECT_GT(got[i].number, 0) << c.name << " " << i;
    }
  }
}

}  // namespace
