// The families of operation numbers, at their edges: the middle cell and the whole tens belong to
// none of the place families, and each form lies exactly 100 or 200 above its place.
#include "features/window_operation/geometry/operation_families.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace WindowOperation;

TEST(OperationFamiliesTest, EachNumberBelongsToItsFamiliesOnly) {
  struct Case {
    std::uint64_t n;
    bool resizePlace, proportional, move, moveToEdge, adjacentEdges;
  };
  // clang-format off
  const Case cases[] = {
      {1,   true,  false, false, false, false},
      {5,   false, false, false, false, false},  // customize: no place
      {10,  false, false, false, false, false},  // maximize
      {15,  true,  false, false, false, false},
      {19,  true,  false, false, false, false},
      {20,  false, false, false, false, false},
      {21,  false, false, true,  true,  false},
      {25,  false, false, true,  true,  false},  // the centre, still a move
      {31,  false, false, false, false, true},
      {35,  false, false, false, false, false},  // a preset request
      {45,  false, false, false, false, false},
      {59,  false, false, false, false, true},
      {60,  false, false, false, false, false},
      {61,  true,  false, false, false, false},
      {70,  true,  false, false, false, false},
      {104, false, false, true,  false, false},
      {105, false, false, false, false, false},
      {113, false, false, true,  false, false},
      {114, false, false, true,  false, false},
      {119, false, false, true,  false, false},
      {120, false, false, false, false, false},
      {122, false, false, true,  true,  false},
      {123, false, false, false, false, false},
      {170, false, false, true,  false, false},
      {201, false, true,  false, false, false},
      {205, false, false, false, false, false},
      {210, false, false, false, false, false},  // maximize proportionally: no place
      {270, false, true,  false, false, false},
      {280, false, false, false, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(isResizePlaceNumber(c.n), c.resizePlace);
    EXPECT_EQ(isProportionalNumber(c.n), c.proportional);
    EXPECT_EQ(isMoveNumber(c.n), c.move);
    EXPECT_EQ(isMoveToEdgeNumber(c.n), c.moveToEdge);
    EXPECT_EQ(isAdjacentEdgesNumber(c.n), c.adjacentEdges);
  }
  EXPECT_TRUE(isCellOf(49, 40));
  EXPECT_FALSE(isCellOf(45, 40));
  EXPECT_FALSE(isCellOf(40, 40));
}

}  // namespace
