#include "features/window_operation/geometry/target_rect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using platform::Rect;
using WindowOperation::OperationGeometrySettings;
using WindowOperation::resizeRepositionWindowRect;

struct Expected {
  std::uint64_t number;
  Rect rect;
};

void expectTable(const Rect& margin, const OperationGeometrySettings& settings, const std::vector<Expected>& table) {
  for (const Expected& row : table) {
    SCOPED_TRACE(testing::Message() << "number " << row.number);
    const std::optional<Rect> got = resizeRepositionWindowRect(row.number, margin, settings);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, row.rect);
  }
}

// Primary display 1440 x 900 with the menu bar: margins off, so the working area is the visible
// frame (the engine's Dock trim is not part of this computation); default padding 6.
TEST(TargetRectTest, PrimaryDisplayDefaultsMarginsOff) {
  const Rect m(0, 25, 1440, 875);
  // Columns: 1452 splits 726/726, less 12 each: 714 and 714. Rows: 887 splits 443.5/443.5, the
  // top takes the half point: 432 and 431. Thirds: 484/484/484 after the leftovers.
  // clang-format off
  expectTable(m, {}, {
      {1, {0, 25, 714, 432}},    {2, {0, 25, 1440, 432}},   {3, {726, 25, 714, 432}},
      {4, {0, 25, 714, 875}},    {6, {726, 25, 714, 875}},  {7, {0, 469, 714, 431}},
      {8, {0, 469, 1440, 431}},  {9, {726, 469, 714, 431}},
      {15, {0, 25, 472, 875}},   {16, {484, 25, 472, 875}}, {17, {968, 25, 472, 875}},
      {18, {0, 25, 956, 875}},   {19, {484, 25, 956, 875}},
      {61, {0, 25, 472, 432}},   {62, {484, 25, 472, 432}}, {63, {968, 25, 472, 432}},
      {64, {0, 469, 472, 431}},  {65, {484, 469, 472, 431}}, {66, {968, 469, 472, 431}},
      {67, {0, 25, 956, 432}},   {68, {484, 25, 956, 432}}, {69, {0, 469, 956, 431}},
      {70, {484, 469, 956, 431}},
      // Other families reach here by their last digit.
      {21, {0, 25, 714, 432}},   {44, {0, 25, 714, 875}},   {34, {0, 25, 714, 875}},
      {116, {726, 25, 714, 875}}, {209, {726, 469, 714, 431}},
      {0, {}}, {5, {}}, {10, {}}, {20, {}}, {25, {}}, {30, {}}, {105, {}}, {10000005, {}},
  });
  // clang-format on
}

// A display left of the primary at negative coordinates, margin 10 on every side, padding off
// (0.5: neighbours 1 point apart).
TEST(TargetRectTest, LeftDisplayMarginsOnPaddingOff) {
  const Rect m(-1910, -145, 1900, 1035);
  const auto settings = OperationGeometrySettings::fromSettingsValues(false, 6, 50, 50, 33.33, 33.33);
  // Columns: 1901 splits 950.5/950.5, the left takes the half point: 950 and 949. Rows: 1036
  // splits 518/518: 517 each. Thirds of 1901: 633.6/633.8/633.6 floor to 633 each, the two left
  // over go to the left and right thirds: 634/633/634.
  // clang-format off
  expectTable(m, settings, {
      {1, {-1910, -145, 950, 517}},  {2, {-1910, -145, 1900, 517}}, {3, {-959, -145, 949, 517}},
      {4, {-1910, -145, 950, 1035}}, {6, {-959, -145, 949, 1035}},  {7, {-1910, 373, 950, 517}},
      {8, {-1910, 373, 1900, 517}},  {9, {-959, 373, 949, 517}},
      {15, {-1910, -145, 633, 1035}}, {16, {-1276, -145, 632, 1035}}, {17, {-643, -145, 633, 1035}},
      {18, {-1910, -145, 1266, 1035}}, {19, {-1276, -145, 1266, 1035}},
      {61, {-1910, -145, 633, 517}},  {65, {-1276, 373, 632, 517}},  {70, {-1276, 373, 1266, 517}},
  });
  // clang-format on
}

TEST(TargetRectTest, SharesAndPaddingAsStored) {
  const Rect m(0, 25, 1440, 875);
  // 70 percent: 1016.4 and 435.6 floor to 1016 and 435; the fraction 0.4 gives the left nothing.
  expectTable(m, OperationGeometrySettings::fromSettingsValues(true, 6, 70, 50, 33.33, 33.33),
              {{4, {0, 25, 1004, 875}}, {6, {1016, 25, 424, 875}}});
  // Padding off: 1441 splits 720.5/720.5; the half point goes left, leaving a 1-point gap.
  expectTable(m, OperationGeometrySettings::fromSettingsValues(false, 6, 50, 50, 33.33, 33.33),
              {{4, {0, 25, 720, 875}}, {6, {721, 25, 719, 875}}});
  // Fractions from the thread-safe entry: (1 - 0.3 - 0.3) x 1000 lands on 400 exactly.
  expectTable(Rect(0, 0, 1000, 800), OperationGeometrySettings::fromFractions(0, 0.5, 0.5, 0.3, 0.3),
              {{15, {0, 0, 300, 800}},
               {16, {300, 0, 400, 800}},
               {17, {700, 0, 300, 800}},
               {18, {0, 0, 700, 800}},
               {19, {300, 0, 700, 800}}});
}

// Every number on both arrangements, margins on and off: either the zero rectangle or a whole-point
// rectangle inside M touching M's outer edges, the same wherever M lies.
TEST(TargetRectTest, EveryNumberStaysInsideTheWorkingArea) {
  const std::vector<Rect> areas = {Rect(0, 25, 1440, 875), Rect(10, 35, 1420, 855), Rect(-1920, -155, 1920, 1055),
                                   Rect(-1910, -145, 1900, 1035)};
  const std::vector<OperationGeometrySettings> settings = {
      {},
      OperationGeometrySettings::fromSettingsValues(false, 0, 50, 50, 33.33, 33.33),
      OperationGeometrySettings::fromSettingsValues(true, 20, 62.5, 37, 25, 40)};
  for (const Rect& m : areas) {
    for (const OperationGeometrySettings& s : settings) {
      for (std::uint64_t n = 0; n <= 300; ++n) {
        SCOPED_TRACE(testing::Message() << "number " << n << " area " << m << " padding " << s.padding);
        const std::optional<Rect> got = resizeRepositionWindowRect(n, m, s);
        ASSERT_TRUE(got.has_value());
        const bool thirds = (n >= 15 && n <= 19) || (n >= 61 && n <= 70);
        if (!thirds && (n % 10 == 0 || n % 10 == 5)) {
          EXPECT_EQ(*got, Rect());
          continue;
        }
        const Rect r = *got;
        EXPECT_GE(r.origin.x, m.origin.x);
        EXPECT_GE(r.origin.y, m.origin.y);
        EXPECT_LE(r.origin.x + r.size.width, m.origin.x + m.size.width);
        EXPECT_LE(r.origin.y + r.size.height, m.origin.y + m.size.height);
        EXPECT_EQ(r.size.width, std::floor(r.size.width));
        EXPECT_GT(r.size.width, 0);
        EXPECT_GT(r.size.height, 0);
        // The same cell of an area at the origin, shifted.
        const Rect atOrigin = *resizeRepositionWindowRect(n, Rect(0, 0, m.size.width, m.size.height), s);
        EXPECT_EQ(r, Rect(atOrigin.origin.x + m.origin.x, atOrigin.origin.y + m.origin.y, atOrigin.size.width,
                          atOrigin.size.height));
      }
    }
  }
}

// Neighbouring places end exactly 2p apart and the outer ones touch M.
TEST(TargetRectTest, NeighboursAreTwicePaddingApart) {
  const Rect m(-1920, -155, 1920, 1055);
  for (const OperationGeometrySettings& s :
       {OperationGeometrySettings{}, OperationGeometrySettings::fromSettingsValues(false, 0, 41, 63, 20, 45)}) {
    auto r = [&](std::uint64_t n) { return *resizeRepositionWindowRect(n, m, s); };
    const double gap = 2 * s.padding;
    EXPECT_EQ(r(4).origin.x + r(4).size.width + gap, r(6).origin.x);
    EXPECT_EQ(r(6).origin.x + r(6).size.width, m.origin.x + m.size.width);
    EXPECT_EQ(r(1).origin.y + r(1).size.height + gap, r(7).origin.y);
    EXPECT_EQ(r(7).origin.y + r(7).size.height, m.origin.y + m.size.height);
    EXPECT_EQ(r(15).origin.x + r(15).size.width + gap, r(16).origin.x);
    EXPECT_EQ(r(16).origin.x + r(16).size.width + gap, r(17).origin.x);
    EXPECT_EQ(r(18).origin.x + r(18).size.width + gap, r(17).origin.x);
    EXPECT_EQ(r(15).origin.x + r(15).size.width + gap, r(19).origin.x);
    EXPECT_EQ(r(62).origin.x, r(16).origin.x);
    EXPECT_EQ(r(69).size.width, r(18).size.width);
  }
}

// An empty, negative or non-finite working area (a display being removed, a broken visible
// frame) refuses the operation instead of giving a frame of NaN or infinity.
TEST(TargetRectTest, DegenerateAreasAreRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Rect& m : {Rect(), Rect(0, 25, 0, 875), Rect(0, 25, 1440, -10), Rect(nan, 25, 1440, 875),
                        Rect(0, 25, inf, 875), platform::rectNull()}) {
    for (std::uint64_t n : {1, 4, 5, 9, 15, 70}) {
      EXPECT_EQ(resizeRepositionWindowRect(n, m, {}), std::nullopt) << n << " " << m;
    }
  }
  // A padding far beyond the area leaves the cells without area: refused too.
  const auto huge = OperationGeometrySettings::fromSettingsValues(true, 400, 50, 50, 33.33, 33.33);
  EXPECT_EQ(resizeRepositionWindowRect(4, Rect(0, 0, 600, 400), huge), std::nullopt);
  const auto notANumber = OperationGeometrySettings::fromSettingsValues(true, nan, 50, 50, 33.33, 33.33);
  EXPECT_EQ(resizeRepositionWindowRect(1, Rect(0, 0, 600, 400), notANumber), std::nullopt);
}

// The thread-safe entry gives the main thread's rectangles for the same values as fractions.
TEST(TargetRectTest, ThreadSafeFormAgreesWithTheSettingsForm) {
  const auto main = OperationGeometrySettings::fromSettingsValues(true, 6, 62, 41, 30, 25);
  for (const Rect& m : {Rect(0, 25, 1440, 875), Rect(-1910, -145, 1900, 1035)}) {
    for (std::uint64_t n : {1, 2, 3, 4, 6, 7, 8, 9, 15, 16, 17, 18, 19, 61, 65, 70}) {
      EXPECT_EQ(WindowOperation::resizeRepositionWindowRectThreadSafe(n, m, 6, 0.62, 0.41, 0.30, 0.25),
                resizeRepositionWindowRect(n, m, main))
          << n << " " << m;
    }
  }
  // p = 0.5, share 0.5: 1441 splits 720/720 and the half point goes left.
  EXPECT_EQ(WindowOperation::resizeRepositionWindowRectThreadSafe(6, Rect(0, 25, 1440, 875), 0.5, 0.5, 0.5, 0.3, 0.3),
            Rect(721, 25, 719, 875));
}

TEST(TargetRectTest, AssistOppositeMinimumHeight) {
  // 875 + 12 = 887: 20 percent is 177.4, so 177 - 12 = 165 above; below, 80 percent takes 709.6
  // floored to 709 plus the fraction's point (710), leaving 177 - 12 = 165.
  EXPECT_EQ(WindowOperation::windowOperationAssistOppositeMinHeight(2, Rect(0, 25, 1440, 875), 6), 165);
  EXPECT_EQ(WindowOperation::windowOperationAssistOppositeMinHeight(8, Rect(0, 25, 1440, 875), 6), 165);
  EXPECT_EQ(WindowOperation::windowOperationAssistOppositeMinHeight(2, Rect(0, 0, 3000, 2000), 6), 300);
}

}  // namespace
