// What the close enters into the restore history: nothing for an unchanged window; a new record
// classified against the working area; a record continued or started afresh by its type; the
// restore's type only clears the snap marks; the moved-display record when the display changed.
#include <gtest/gtest.h>

#include "features/tweak/commit/tweak_commit.h"
#include "features/window_operation/engine/restore_history.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::recordRect;
using WindowOperation::rectValue;

const Rect kCommitVisible(0, 25, 1440, 805);  // Dock at the bottom

tweak::TweakCloseState closing(const Rect& before, const Rect& after) {
  tweak::TweakCloseState s;
  s.pid = 42;
  s.beforeWindowRect = before;
  s.windowRect = after;
  s.screenID = s.beforeScreenID = 1;
  s.visibleScreenRect = s.beforeVisibleScreenRect = kCommitVisible;
  s.beforeScreenRect = Rect(0, 0, 1440, 900);
  s.dockOrientation = 2;
  return s;
}

PlistDictionary record(const PlistDictionary& all, const std::string& key) { return all.at(key).toDictionary(); }

TEST(TweakCommitTest, UnchangedWritesNothingAndAFirstTweakMakesANewClassifiedRecord) {
  PlistDictionary windows, moves;
  EXPECT_FALSE(
      tweak::commitTweakResult(windows, moves, "7", closing(Rect(100, 100, 800, 600), Rect(100.5, 100, 800, 600))));
  EXPECT_TRUE(windows.empty());

  ASSERT_TRUE(tweak::commitTweakResult(windows, moves, "7", closing(Rect(100, 100, 800, 600), Rect(0, 25, 720, 804))));
  const PlistDictionary r = record(windows, "7");
  EXPECT_EQ(r.size(), 11u);
  EXPECT_EQ(recordRect(r, "rect"), Rect(100, 100, 800, 600));
  EXPECT_EQ(recordRect(r, "afterRect"), Rect(0, 25, 720, 804));
  // The left half of the Dock-trimmed area: the keypad's left column, 4.
  EXPECT_EQ(r.at("type").toInt(), 4);
  EXPECT_TRUE(r.at("manual").toBool());
  EXPECT_EQ(recordRect(r, "afterVisibleScreenMarginRect"), Rect(0, 25, 1440, 804));
  EXPECT_TRUE(moves.empty()) << "same display";

  // Reset on: free steps keep type 0 and the panel's manual mark.
  PlistDictionary w2;
  tweak::TweakCloseState reset = closing(Rect(100, 100, 800, 600), Rect(110, 100, 800, 600));
  reset.resetSetting = true;
  ASSERT_TRUE(tweak::commitTweakResult(w2, moves, "7", reset));
  EXPECT_EQ(record(w2, "7").at("type").toInt(), 0);
  EXPECT_FALSE(record(w2, "7").at("manual").toBool());
}

TEST(TweakCommitTest, ContinuedRecordsShiftTheirAfterValuesAndRestartTypesStartAfresh) {
  PlistDictionary windows, moves;
  ASSERT_TRUE(
      tweak::commitTweakResult(windows, moves, "7", closing(Rect(100, 100, 800, 600), Rect(101, 100, 800, 600))));
  windows["7"] = [&] {
    PlistDictionary r = record(windows, "7");
    r["restoreRect"] = rectValue(Rect(1, 2, 3, 4));
    return PlistValue::dictionary(r);
  }();
  // The next opening starts where the last one left: the record goes on.
  ASSERT_TRUE(
      tweak::commitTweakResult(windows, moves, "7", closing(Rect(101, 100, 800, 600), Rect(105, 100, 800, 600))));
  PlistDictionary r = record(windows, "7");
  EXPECT_EQ(recordRect(r, "rect"), Rect(100, 100, 800, 600));
  EXPECT_EQ(recordRect(r, "beforeRect"), Rect(101, 100, 800, 600));
  EXPECT_EQ(recordRect(r, "afterRect"), Rect(105, 100, 800, 600));
  EXPECT_EQ(r.count("restoreRect"), 0u);

  // A record of a restart type (a custom frame, 5) is replaced, whatever the frames.
  r["type"] = PlistValue::integer(5);
  windows["7"] = PlistValue::dictionary(r);
  ASSERT_TRUE(
      tweak::commitTweakResult(windows, moves, "7", closing(Rect(105, 100, 800, 600), Rect(106, 100, 800, 600))));
  EXPECT_EQ(recordRect(record(windows, "7"), "rect"), Rect(105, 100, 800, 600));
  EXPECT_EQ(record(windows, "7").count("beforeRect"), 0u);

  // The engine's restore ran while open (type 11): only the snap marks go.
  PlistDictionary h = record(windows, "7");
  h["snapRestore"] = PlistValue::boolean(true);
  h["snapRect"] = rectValue(Rect(1, 1, 1, 1));
  windows["7"] = PlistValue::dictionary(h);
  tweak::TweakCloseState restored = closing(Rect(106, 100, 800, 600), Rect(105, 100, 800, 600));
  restored.resizeRepositionType = 11;
  ASSERT_TRUE(tweak::commitTweakResult(windows, moves, "7", restored));
  const PlistDictionary after = record(windows, "7");
  EXPECT_FALSE(after.at("snapRestore").toBool());
  EXPECT_EQ(after.count("snapRect"), 0u);
  EXPECT_EQ(recordRect(after, "afterRect"), Rect(106, 100, 800, 600)) << "nothing else changes";
}

TEST(TweakCommitTest, AnotherDisplayWritesTheMovedDisplayRecord) {
  PlistDictionary windows, moves;
  tweak::TweakCloseState s = closing(Rect(100, 100, 800, 600), Rect(1540, 100, 800, 600));
  s.screenID = 2;
  s.visibleScreenRect = Rect(1440, 0, 1920, 1080);
  s.dockOrientation = 0;
  ASSERT_TRUE(tweak::commitTweakResult(windows, moves, "7", s));
  const PlistDictionary d = record(moves, "7");
  EXPECT_EQ(recordRect(d, "rect"), Rect(100, 100, 800, 600));
  EXPECT_EQ(recordRect(d, "afterRect"), Rect(1540, 100, 800, 600));
  EXPECT_EQ(recordRect(d, "rect1"), Rect(100, 100, 800, 600));
  EXPECT_EQ(recordRect(d, "screenRect1"), Rect(0, 0, 1440, 900));
  EXPECT_EQ(d.at("type1").toInt(), 0);
  EXPECT_FALSE(d.at("manual1").toBool());
  EXPECT_EQ(record(windows, "7").at("afterScreenID").toInt(), 2);
  EXPECT_EQ(record(windows, "7").at("screenID").toInt(), 1);
}

}  // namespace
