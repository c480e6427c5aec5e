// The pure parts of the moves between displays: codes, the choice of display, and the frames.
#include "features/window_operation/engine/display_move.h"

#include <gtest/gtest.h>

#include "features/window_operation/engine/restore_history.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Point;
using platform::Rect;
using WindowOperation::displayMoveCentreFrame;
using WindowOperation::displayMoveCodeForIdentifier;
using WindowOperation::displayMoveCodeForMenuTag;
using WindowOperation::displayMoveRelativeFrame;
using WindowOperation::displayMoveTargetIndex;
using WindowOperation::isDisplayMoveCode;
using WindowOperation::PlainDisplayMoveInput;
using WindowOperation::plainDisplayMovePlacement;
using WindowOperation::rectValue;
using WindowOperation::ScreenRecord;

ScreenRecord displayMoveScreen(std::int32_t id, std::uint32_t spaceType = 0) {
  ScreenRecord r;
  r.screenID = id;
  r.spaceType = spaceType;
  return r;
}

TEST(DisplayMoveCodes, TagsAndHotKeysNameTheSixMovesAndNothingElse) {
  EXPECT_EQ(displayMoveCodeForMenuTag(115), 1);
  EXPECT_EQ(displayMoveCodeForMenuTag(118), 5);
  EXPECT_EQ(displayMoveCodeForMenuTag(141), 15);
  EXPECT_EQ(displayMoveCodeForMenuTag(114), 0);
  EXPECT_EQ(displayMoveCodeForMenuTag(0), 0);
  EXPECT_EQ(displayMoveCodeForIdentifier("Zentile.hotkey.windowOperationPrevious"), 2);
  EXPECT_EQ(displayMoveCodeForIdentifier("Zentile.hotkey.windowOperationNextMaximize"), 4);
  EXPECT_EQ(displayMoveCodeForIdentifier("Zentile.hotkey.windowOperationNextMoveCenter"), 14);
  EXPECT_EQ(displayMoveCodeForIdentifier("Zentile.hotkey.windowOperationLeft"), 0);
  EXPECT_FALSE(isDisplayMoveCode(3));
  EXPECT_TRUE(isDisplayMoveCode(12));
}

TEST(DisplayMoveTarget, NextAndPreviousWrapRoundAndSkipFullScreenSpacesForRegularApplications) {
  const std::vector<ScreenRecord> abc = {displayMoveScreen(1), displayMoveScreen(2), displayMoveScreen(3)};
  EXPECT_EQ(displayMoveTargetIndex(abc, 2, 1, false), 0u);
  EXPECT_EQ(displayMoveTargetIndex(abc, 0, 2, false), 2u);
  EXPECT_EQ(displayMoveTargetIndex(abc, 0, 15, false), 2u);
  EXPECT_EQ(displayMoveTargetIndex(abc, 1, 14, false), 2u);
  EXPECT_EQ(displayMoveTargetIndex(abc, 1, 3, false), std::nullopt) << "not a move code";

  const std::vector<ScreenRecord> fullNext = {displayMoveScreen(1), displayMoveScreen(2, 4), displayMoveScreen(3)};
  EXPECT_EQ(displayMoveTargetIndex(fullNext, 0, 1, false), 2u) << "the full-screen display is skipped";
  EXPECT_EQ(displayMoveTargetIndex(fullNext, 0, 1, true), 1u) << "an accessory may go there";

  const std::vector<ScreenRecord> onlyOthers = {displayMoveScreen(1), displayMoveScreen(2, 1)};
  EXPECT_EQ(displayMoveTargetIndex(onlyOthers, 0, 1, false), std::nullopt);
  EXPECT_EQ(displayMoveTargetIndex({displayMoveScreen(1)}, 0, 1, true), std::nullopt);
}

TEST(DisplayMoveFrames, RelativeAndCentreMovesScaleAndFitTheWindow) {
  // A window whose centre stands 100 points right of the centre of a 1440-wide visible frame.
  const Rect sv(0, 25, 1440, 875), v(1440, 25, 2560, 1415);
  const Rect w(520, 200, 600, 400);  // centre x 820 = 720 + 100
  const std::optional<Rect> rel = displayMoveRelativeFrame(w, sv, v, true);
  ASSERT_TRUE(rel);
  // 1440 + 1280 + 177.78 - 300, rounded.
  EXPECT_EQ(rel->origin.x, 2598);
  EXPECT_EQ(rel->size, w.size);
  EXPECT_EQ(displayMoveRelativeFrame(w, Rect(0, 25, 0, 875), v, true), std::nullopt) << "no division by nothing";

  // Wider than the target: a resizable window is narrowed, a fixed one overhangs; both at V's left.
  const Rect small(0, 25, 1000, 700);
  const Rect wide(100, 100, 1200, 500);
  EXPECT_EQ(displayMoveCentreFrame(wide, small, small, {}, 0, true), Rect(0, 125, 1000, 500));
  EXPECT_EQ(displayMoveCentreFrame(wide, small, small, {}, 0, false), Rect(0, 125, 1200, 500));
  // Centred with the Dock's half point and a Stage Manager shift.
  EXPECT_EQ(displayMoveCentreFrame(Rect(0, 0, 400, 300), small, small, Point{0, 0.5}, -20, true),
            Rect(280, 225, 400, 300));
}

// Display A (0, 25, 1440, 875) on the left, B (1440, 0, 1920, 1080) on the right, both usable whole.
const Rect kMoveDisplayA(0, 0, 1440, 900), kMoveVisibleA(0, 25, 1440, 875);
const Rect kMoveDisplayB(1440, 0, 1920, 1080), kMoveVisibleB(1440, 0, 1920, 1080);

PlainDisplayMoveInput plainToB(const Rect& w, const PlistDictionary* memory, std::optional<std::int64_t> type) {
  PlainDisplayMoveInput in;
  in.memory = memory;
  in.historyType = type;
  in.window = w;
  in.visibleScreenRect = kMoveVisibleA;
  in.targetScreenRect = kMoveDisplayB;
  in.targetVisibleScreenRect = kMoveVisibleB;
  in.marginRect = kMoveVisibleB;
  in.targetScreenID = 2;
  in.resizable = true;
  return in;
}

TEST(DisplayMovePlain, WithoutMemoryTheKindOfPlacementIsCarriedOver) {
  // No history: the centre keeps its proportional offset from the visible frame's centre.
  const Rect w(100, 100, 800, 600);
  auto p = plainDisplayMovePlacement(plainToB(w, nullptr, std::nullopt));
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->remembered);
  EXPECT_EQ(p->type, 0);
  EXPECT_FALSE(p->manual);
  // x: 1440 + 960 + (500 - 720) * 4/3 - 400 = 1706.67; y: 540 + (400 - 462.5) * 1080/875 - 300 = 162.86.
  EXPECT_EQ(p->frame, Rect(1707, 163, 800, 600));

  // Top right (type 3): the distances to the top and right edges are scaled.
  const Rect topRight(740, 25, 700, 400);
  p = plainDisplayMovePlacement(plainToB(topRight, nullptr, 3));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->frame, Rect(3360 - 700, 0, 700, 400));
  EXPECT_EQ(p->type, 3);
  EXPECT_TRUE(p->manual);

  // Maximised on A (type 10, not anchored): centred, and no larger than B.
  const Rect big(0, 25, 1440, 875);
  PlainDisplayMoveInput smaller = plainToB(big, nullptr, 10);
  smaller.targetVisibleScreenRect = smaller.marginRect = Rect(1440, 0, 1024, 768);
  p = plainDisplayMovePlacement(smaller);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->frame, Rect(1440, 0, 1024, 768));
  EXPECT_EQ(p->type, 10);
}

TEST(DisplayMovePlain, ARememberedFrameComesBackFollowingTheDisplay) {
  PlistDictionary memory;
  memory["rect2"] = rectValue(Rect(2000, 100, 800, 600));
  memory["screenRect2"] = rectValue(kMoveDisplayB);
  memory["type2"] = PlistValue::integer(6);
  memory["manual2"] = PlistValue::boolean(true);
  auto p = plainDisplayMovePlacement(plainToB(Rect(100, 100, 700, 500), &memory, 4));
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->remembered);
  EXPECT_EQ(p->frame, Rect(2000, 100, 800, 600));
  EXPECT_EQ(p->type, 6);
  EXPECT_TRUE(p->manual);

  // B moved 100 to the right and became 1000 wide since: the frame follows and is trimmed.
  PlainDisplayMoveInput moved = plainToB(Rect(100, 100, 700, 500), &memory, 4);
  moved.targetScreenRect = Rect(1540, 0, 1000, 1080);
  moved.targetVisibleScreenRect = moved.marginRect = Rect(1540, 0, 1000, 1080);
  p = plainDisplayMovePlacement(moved);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->frame, Rect(1740, 100, 800, 600));
}

TEST(DisplayMovePlain, ARunOfMovesStartsFromItsBaseAndAMissingBaseFrameFallsBack) {
  // The window sits where the last move left it: the base before the run is used.
  PlistDictionary memory;
  memory["rect"] = rectValue(Rect(100, 100, 800, 600));
  memory["visibleScreenRect"] = rectValue(kMoveVisibleA);
  memory["afterRect"] = rectValue(Rect(3000, 500, 800, 600));
  const auto fromBase = plainDisplayMovePlacement(plainToB(Rect(3000, 500, 800, 600), &memory, std::nullopt));
  ASSERT_TRUE(fromBase);
  EXPECT_EQ(fromBase->frame, Rect(1707, 163, 800, 600));

  // A record without the base's visible frame measures against the window's own display.
  memory.erase("visibleScreenRect");
  PlainDisplayMoveInput in = plainToB(Rect(3000, 500, 800, 600), &memory, std::nullopt);
  in.visibleScreenRect = kMoveVisibleA;
  const auto fallback = plainDisplayMovePlacement(in);
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->frame, fromBase->frame);

  // Neither has an area: no placement, rather than a division by zero.
  in.visibleScreenRect = Rect();
  EXPECT_EQ(plainDisplayMovePlacement(in), std::nullopt);
}

}  // namespace
