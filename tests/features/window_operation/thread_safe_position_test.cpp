// The thread-safe position with its settings as arguments, over the cases a reader checks by hand.
#include <gtest/gtest.h>

#include <vector>

#include "features/window_operation/threadsafe/thread_safe_operation.h"

namespace {

using platform::Point;
using platform::Rect;
using WindowOperation::AssistPlacedWindow;

const Rect kThreadSafeArea(0, 25, 1440, 875);

Point threadSafePositionOf(std::uint64_t n, const Rect& w, const Rect& target = Rect(), int assistEdge = 0,
                           const std::vector<AssistPlacedWindow>& placed = {}) {
  const auto p = WindowOperation::resizeRepositionWindowPositionThreadSafe(
      n, w, target, kThreadSafeArea, kThreadSafeArea, false, 0.5, 0.5, 0.5, 0.3333, 0.3333, Point{0, 0}, 0, assistEdge,
      placed);
  EXPECT_TRUE(p.has_value());
  return p.value_or(Point{-1, -1});
}

TEST(ThreadSafePosition, MovesCentringAndTheSplitAssistsSides) {
  EXPECT_EQ(threadSafePositionOf(23, Rect(100, 300, 800, 600)), (Point{640, 25}));
  // To the left edge keeping y; a second press centres along the edge.
  EXPECT_EQ(threadSafePositionOf(24, Rect(200, 300, 800, 600)), (Point{0, 300}));
  EXPECT_EQ(threadSafePositionOf(24, Rect(0, 300, 800, 600)), (Point{0, 162}));
  EXPECT_EQ(threadSafePositionOf(2, Rect(0, 0, 600, 300)).x, 420);
  // The window's own origin for a number without a place, kept inside the visible frame.
  EXPECT_EQ(threadSafePositionOf(5, Rect(-50, 10, 400, 300)), (Point{0, 25}));

  // The centre third filling the assist's left area keeps to its target's left edge.
  const Rect r(480, 25, 480, 875);
  EXPECT_EQ(threadSafePositionOf(16, Rect(0, 0, 600, 300), r, 1).x, 480);
  const Rect top(480, 25, 480, 437);
  EXPECT_EQ(threadSafePositionOf(62, Rect(0, 0, 600, 300), top, 4, {{4, 5, Rect(0, 25, 480, 437)}}).x, 480);
  EXPECT_EQ(threadSafePositionOf(62, Rect(0, 0, 600, 300), top, 4,
                                 {{4, 5, Rect(0, 25, 480, 437)}, {4, 24, Rect(960, 25, 480, 437)}})
                .x,
            420)
      << "both sides taken: centred";
}

TEST(ThreadSafePosition, NumbersAreSortedIntoTheirPaths) {
  using WindowOperation::ThreadSafeNumberKind;
  using WindowOperation::threadSafeNumberKind;
  for (std::uint64_t n : {1u, 4u, 9u, 15u, 19u, 61u, 70u, 41u, 49u}) {
    EXPECT_EQ(threadSafeNumberKind(n), ThreadSafeNumberKind::Resize) << n;
  }
  for (std::uint64_t n : {31u, 39u, 51u, 59u})
    EXPECT_EQ(threadSafeNumberKind(n), ThreadSafeNumberKind::ResizeOnlyResizable) << n;
  for (std::uint64_t n : {201u, 209u, 215u, 219u, 261u, 270u}) {
    EXPECT_EQ(threadSafeNumberKind(n), ThreadSafeNumberKind::Proportional) << n;
  }
  for (std::uint64_t n : {21u, 29u, 101u, 109u, 113u, 119u, 122u, 124u, 126u, 128u, 161u, 170u}) {
    EXPECT_EQ(threadSafeNumberKind(n), ThreadSafeNumberKind::Move) << n;
  }
  for (std::uint64_t n :
       {0u,   5u,   10u,  11u,  12u,  14u,  20u,  30u,  35u,  40u,  45u,  50u,  55u,  60u,  71u,  100u, 105u,
        110u, 112u, 120u, 121u, 123u, 125u, 127u, 129u, 160u, 171u, 200u, 205u, 210u, 214u, 220u, 260u, 271u}) {
    EXPECT_EQ(threadSafeNumberKind(n), ThreadSafeNumberKind::Refused) << n;
  }
}

}  // namespace
