#include "features/window_operation/engine/restore_history.h"

#include <gtest/gtest.h>

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::chooseRestoreTarget;
using WindowOperation::HistoryStep;
using WindowOperation::recordHistoryStep;
using WindowOperation::recordRect;

const Rect kOrigin(100, 100, 800, 600);
const Rect kLeft(0, 25, 714, 804);
const Rect kRight(726, 25, 714, 804);
const Rect kFull(0, 25, 1440, 804);
const Rect kVisible(0, 25, 1440, 805);

class RestoreHistoryTest : public ::testing::Test {
 protected:
  void step(const Rect& before, const Rect& after, std::int64_t type, std::int32_t beforeScreen = 1,
            std::int32_t afterScreen = 1, bool moved = false) {
    HistoryStep s;
    s.pid = 42;
    s.before = before;
    s.beforeScreenID = beforeScreen;
    s.beforeScreenRect = Rect(0, 0, 1440, 900);
    s.beforeVisibleScreenRect = kVisible;
    s.after = after;
    s.afterScreenID = afterScreen;
    s.marginRect = kFull;
    s.type = type;
    s.movedDisplay = moved;
    recordHistoryStep(list, displays, "7", s);
  }
  PlistDictionary record() { return list.count("7") ? list.at("7").toDictionary() : PlistDictionary{}; }
  // One restore of a window at `at` on display 1, committed as the engine does after a success.
  Rect restoreFrom(const Rect& at) {
    PlistDictionary r = record();
    const auto t = chooseRestoreTarget(r, at, 1, kVisible);
    if (!t) return Rect();
    list["7"] = PlistValue::dictionary(r);
    return t->frame;
  }

  PlistDictionary list, displays;
};

TEST_F(RestoreHistoryTest, AChainKeepsItsStartAndMovesTheLastStepBack) {
  step(kOrigin, kLeft, 4);
  step(kLeft, kRight, 6);
  const PlistDictionary r = record();
  EXPECT_EQ(recordRect(r, "rect"), kOrigin);
  EXPECT_EQ(recordRect(r, "beforeRect"), kLeft);
  EXPECT_EQ(recordRect(r, "afterRect"), kRight);
  EXPECT_EQ(r.at("type").toInt(), 6);
  EXPECT_EQ(r.at("beforeType").toInt(), 4);

  // An operation that changes nothing updates the after step only.
  step(kRight, kRight, 6);
  EXPECT_EQ(recordRect(record(), "beforeRect"), kLeft);
}

TEST_F(RestoreHistoryTest, ANewChainAfterAMoveAFreeFormTypeOrAnotherDisplay) {
  step(kOrigin, kLeft, 4);
  step(Rect(300, 200, 500, 400), kRight, 6);  // dragged elsewhere in between
  EXPECT_EQ(recordRect(record(), "rect"), Rect(300, 200, 500, 400));
  EXPECT_FALSE(record().count("beforeRect"));

  step(kRight, kLeft, 35);
  step(kLeft, kFull, 10);  // a preset's record is never continued
  EXPECT_EQ(recordRect(record(), "rect"), kLeft);

  step(kFull, kLeft, 4, 2);  // the last step was on display 1
  EXPECT_EQ(recordRect(record(), "rect"), kFull);
  EXPECT_EQ(record().at("screenID").toInt(), 2);
}

TEST_F(RestoreHistoryTest, AHandAdjustmentOnTheSameEdgesContinuesAsManual) {
  step(kOrigin, kLeft, 4);
  const Rect narrower(0, 25, 600, 804);
  step(narrower, kFull, 10);
  const PlistDictionary r = record();
  EXPECT_EQ(recordRect(r, "rect"), kOrigin);
  EXPECT_EQ(recordRect(r, "beforeRect"), narrower);
  EXPECT_TRUE(r.at("afterManual").toBool());
}

TEST_F(RestoreHistoryTest, RestoreCyclesThroughStartAndLastFrames) {
  // Two operations: R2 -> O -> R1 -> R2 -> O.
  step(kOrigin, kLeft, 4);
  step(kLeft, kRight, 6);
  Rect at = kRight;
  for (const Rect& expected : {kOrigin, kLeft, kRight, kOrigin}) {
    at = restoreFrom(at);
    EXPECT_EQ(at, expected);
  }
  // One operation and a manual move to X: X -> O -> R1 -> X.
  list.clear();
  step(kOrigin, kLeft, 4);
  const Rect x(400, 300, 500, 300);
  at = x;
  for (const Rect& expected : {kOrigin, kLeft, x, kOrigin}) {
    at = restoreFrom(at);
    EXPECT_EQ(at, expected);
  }
}

TEST_F(RestoreHistoryTest, ASnappedWindowGoesBackToItsPreSnapFrameFirst) {
  step(kOrigin, kLeft, 4);
  PlistDictionary r = record();
  r["snapRestore"] = PlistValue::boolean(true);
  r["snapRect"] = WindowOperation::rectValue(Rect(50, 60, 700, 500));
  r["snapScreenID"] = PlistValue::integer(1);
  list["7"] = PlistValue::dictionary(r);
  EXPECT_EQ(restoreFrom(Rect(300, 300, 714, 804)), Rect(50, 60, 700, 500));
  EXPECT_FALSE(record().count("snapRect"));
  EXPECT_FALSE(record().at("snapRestore").toBool());
}

TEST_F(RestoreHistoryTest, NoRecordNothingToRestore) {
  PlistDictionary empty;
  EXPECT_EQ(chooseRestoreTarget(empty, kOrigin, 1, kVisible), std::nullopt);
}

TEST_F(RestoreHistoryTest, DisplayMovesRememberTheFrameOnEachDisplayLeft) {
  step(kOrigin, Rect(1600, 100, 800, 600), 35, 1, 2, true);
  step(Rect(1600, 100, 800, 600), kLeft, 35, 2, 1, true);
  const PlistDictionary m = displays.at("7").toDictionary();
  EXPECT_EQ(recordRect(m, "rect1"), kOrigin);
  EXPECT_EQ(recordRect(m, "rect2"), Rect(1600, 100, 800, 600));
  EXPECT_EQ(recordRect(m, "afterRect"), kLeft);
  EXPECT_EQ(recordRect(m, "rect"), kOrigin);  // one run of moves
}

}  // namespace

namespace {

// A snapped window pulled back to its earlier size and snapped again: the record is compared
// where the snap left it, not where the drag began, so the chain goes on.
TEST_F(RestoreHistoryTest, ASnapPlacingAfterAPendingSnapReturnIsComparedWhereThatReturnLeftTheWindow) {
  step(kOrigin, kLeft, 4);
  PlistDictionary r = record();
  r["snapRestore"] = PlistValue::boolean(true);
  r["snapRect"] = WindowOperation::rectValue(kLeft);
  r["snapScreenID"] = PlistValue::integer(1);
  list["7"] = PlistValue::dictionary(r);

  HistoryStep s;
  s.pid = 42;
  s.before = Rect(300, 300, 800, 600);  // the drag began elsewhere
  s.beforeScreenID = 1;
  s.after = kRight;
  s.afterScreenID = 1;
  s.marginRect = kFull;
  s.type = 6;
  s.windowSnap = true;
  recordHistoryStep(list, displays, "7", s);
  EXPECT_EQ(recordRect(record(), "rect"), kOrigin);  // continued
  EXPECT_EQ(recordRect(record(), "beforeRect"), kLeft);
  EXPECT_FALSE(record().count("snapRect"));

  // Without the snap mark the same step starts a new chain from the drag's start.
  s.windowSnap = false;
  s.before = Rect(300, 300, 800, 600);
  s.after = kLeft;
  s.type = 4;
  recordHistoryStep(list, displays, "7", s);
  EXPECT_EQ(recordRect(record(), "rect"), Rect(300, 300, 800, 600));
}

}  // namespace
