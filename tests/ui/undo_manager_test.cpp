// The undo history: what an undo registers becomes the redo, groups are one step, a new change
// forgets the redo history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/undo_manager.h"

namespace {

// A value whose every change registers its own reversal, as an editor's command does.
struct UndoableValue {
  ui::UndoManager& undo;
  int value = 0;
  void set(int v) {
    const int before = value;
    undo.registerUndo("Set", [this, before] { set(before); });
    value = v;
  }
};

TEST(UndoManager, AnActionRegisteredWhileUndoingBecomesTheRedo) {
  ui::UndoManager undo;
  int changes = 0;
  undo.setChangedHandler([&] { ++changes; });
  UndoableValue v{undo};
  v.set(1);
  v.set(2);
  v.set(3);
  EXPECT_EQ(undo.undoCount(), 3u);
  undo.undo();
  undo.undo();
  EXPECT_EQ(v.value, 1);
  EXPECT_TRUE(undo.canRedo());
  EXPECT_EQ(undo.redoActionName(), "Set");
  undo.redo();
  EXPECT_EQ(v.value, 2);
  undo.undo();
  undo.undo();
  EXPECT_EQ(v.value, 0);
  EXPECT_FALSE(undo.canUndo());
  undo.undo();  // nothing left: no change
  EXPECT_EQ(v.value, 0);
  undo.redo();
  undo.redo();
  undo.redo();
  EXPECT_EQ(v.value, 3);
  EXPECT_FALSE(undo.canRedo());
  EXPECT_EQ(undo.undoCount(), 3u);
  EXPECT_GT(changes, 0);

  // A new change after an undo forgets what could have been redone.
  undo.undo();
  ASSERT_TRUE(undo.canRedo());
  v.set(7);
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  EXPECT_EQ(v.value, 2);
}

TEST(UndoManager, AGroupIsOneStepUndoneInReverseOrder) {
  ui::UndoManager undo;
  std::vector<std::string> ran;
  undo.beginGrouping();
  undo.registerUndo("Move", [&] { ran.push_back("first"); });
  undo.beginGrouping();  // nested: still the same step
  undo.registerUndo("", [&] { ran.push_back("second"); });
  undo.endGrouping();
  EXPECT_TRUE(undo.canUndo()) << "an open group can be undone";
  undo.endGrouping();
  undo.beginGrouping();
  undo.endGrouping();  // an empty group makes no step
  EXPECT_EQ(undo.undoCount(), 1u);
  EXPECT_EQ(undo.undoActionName(), "Move");
  undo.undo();
  EXPECT_EQ(ran, (std::vector<std::string>{"second", "first"}));
  EXPECT_FALSE(undo.canRedo()) << "the actions registered nothing";

  // Undo closes a group left open; an undo from inside an undo is ignored.
  undo.beginGrouping();
  undo.registerUndo("Open", [&] {
    ran.push_back("open");
    undo.undo();
  });
  undo.undo();
  EXPECT_EQ(ran.back(), "open");
  EXPECT_EQ(ran.size(), 3u);
  undo.registerUndo("After", [] {});
  EXPECT_EQ(undo.undoCount(), 1u) << "no group stays open after the undo";
  undo.removeAll();
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
}

// A value that every change files its own inverse for, as an editor does.
struct SteppedValue {
  ui::UndoManager& undo;
  int value = 0;
  void set(int v) {
    const int old = value;
    value = v;
    undo.registerUndo("set", [this, old] { set(old); });
  }
};

TEST(UndoManagerTest, UndoAndRedoWalkBothWaysAndANewStepDropsTheRedoBranch) {
  ui::UndoManager undo;
  SteppedValue v{undo};
  EXPECT_FALSE(undo.canUndo());
  undo.undo();  // nothing to undo: harmless
  v.set(1);
  v.set(2);
  v.set(3);
  undo.undo();
  EXPECT_EQ(v.value, 2);
  undo.undo();
  EXPECT_EQ(v.value, 1);
  ASSERT_TRUE(undo.canRedo());
  undo.redo();
  EXPECT_EQ(v.value, 2);
  undo.redo();
  EXPECT_EQ(v.value, 3);
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  undo.undo();
  EXPECT_EQ(v.value, 1);
  v.set(7);  // a new step: the two redos are gone
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  EXPECT_EQ(v.value, 1);
  undo.undo();
  EXPECT_EQ(v.value, 0);
  EXPECT_FALSE(undo.canUndo());
  EXPECT_TRUE(undo.canRedo());
  undo.removeAll();
  EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManagerTest, AnActionThatRegistersNothingLeavesNoRedo) {
  ui::UndoManager undo;
  int calls = 0;
  undo.registerUndo("count", [&calls] { ++calls; });
  undo.registerUndo("empty", {});  // ignored
  EXPECT_EQ(undo.undoActionName(), "count");
  undo.undo();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
}

}  // namespace
