// The undo stack: an action registered during an undo becomes the redo, one registered during a
// redo an undo again, and a new step after some undos forgets the redo branch.
#include <gtest/gtest.h>

#include <string>

#include "ui/undo_manager.h"

namespace {

// A value that every change files its own inverse for, as an editor does.
struct UndoableValue {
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
  UndoableValue v{undo};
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
  undo.removeAllActions();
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
