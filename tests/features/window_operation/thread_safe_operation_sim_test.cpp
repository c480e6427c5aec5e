// The thread-safe form against the main-thread engine: one table of operations runs through both
// and must land the window on the same frame with the same history; then what only the
// thread-safe form does (its request types, the split assist's hand-back, refusals).
#include "features/window_operation/threadsafe/thread_safe_operation.h"

#include <gtest/gtest.h>

#include "features/window_operation/window_operation_controller.h"
#include "tests/features/window_operation/engine_scenario_fixture.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using platform::Rect;
using WindowOperation::NumberSender;
using WindowOperation::ResizeRepositionRequest;

// The engine scene of the other operation tests, with what only the thread-safe form needs.
class ThreadSafeEngineTest : public window_operation_tests::EngineScenarioTest {
 protected:
  // A request for the frontmost window, as the two-window operations build it.
  ResizeRepositionRequest requestFor(std::int64_t type, std::uint64_t number) {
    const auto record = WindowOperation::windowOperationFrontmostFocusedWindowDict(alpha, engine->windowContext);
    EXPECT_TRUE(record.has_value());
    ResizeRepositionRequest r;
    r.type = type;
    r.resizeRepositionNumber = number;
    if (!record) return r;
    r.element = record->element;
    r.pid = record->pid;
    r.number = record->windowID;
    r.windowScreenRect = record->windowScreenRect;
    r.windowVisibleScreenRect = record->windowVisibleScreenRect;
    r.windowScreenID = record->windowScreenID;
    return r;
  }
  bool threadSafe(ResizeRepositionRequest& r) {
    return engine->resizeRepositionWindowThreadSafe(
        r, WindowOperation::threadSafeOperationArguments(*prefs, r.windowScreenRect));
  }
  void clearHistory() {
    core::SemaphoreLock lock(model->semaphore_windowRectListDict());
    model->windowRectListDict().clear();
  }
  PlistDictionary history() { return EngineScenarioTest::history(windows[0][0]); }
};

const Rect kThreadSafeStart(100, 100, 800, 600);

// clang-format off
struct BothFormsCase { const char* name; std::uint64_t number; bool margins; bool fixedSize; };
const BothFormsCase kBothFormsCases[] = {
    {"left half",                     4,   false, false},
    {"top-right quarter",             3,   false, false},
    {"bottom half",                   8,   false, false},
    {"right third",                   17,  false, false},
    {"left two-thirds",               18,  false, false},
    {"top centre third",              62,  false, false},
    {"bottom-right third",            66,  false, false},
    {"right half, proportional",      206, false, false},
    {"top-left quarter, proportional", 201, false, false},
    {"left half without margin",      44,  true,  false},
    {"right half, resizable only",    36,  false, false},
    {"move to the top-right corner",  23,  false, false},
    {"move to the left edge",         24,  false, false},
    {"move to the right half",        106, false, false},
    {"move along the top, centred",   122, false, false},
    {"left half with margins",        4,   true,  false},
    {"bottom-left third with margins", 64, true,  false},
    {"move to the bottom edge with margins", 28, true, false},
    {"right half of a fixed-size window", 6, false, true},
    {"top centre third, fixed size",  62,  true,  true},
};
// clang-format on

TEST_F(ThreadSafeEngineTest, BothFormsPlaceTheWindowAlikeAndRecordTheSameHistory) {
  for (const BothFormsCase& c : kBothFormsCases) {
    SCOPED_TRACE(c.name);
    set("FlagWindowOperationMargin", PlistValue::boolean(c.margins));
    set("WindowOperationMargin", PlistValue::real(12));
    // The thread-safe callers pass the margin switch alone; the engine's exclusion of plain moves
    // is off so both forms see the same working area.
    set("FlagWindowOperationMarginExcludingOnlyMovement", PlistValue::boolean(false));
    platform::sim::Behaviour behaviour;
    behaviour.resizable = !c.fixedSize;
    desk().setBehaviour(alpha, behaviour);

    desk().setWindowFrame(windows[0][0], kThreadSafeStart);
    clearHistory();
    ASSERT_TRUE(engine->resizeRepositionWindow(NumberSender{c.number}));
    const Rect mainFrame = front();
    const PlistDictionary mainHistory = history();

    desk().setWindowFrame(windows[0][0], kThreadSafeStart);
    clearHistory();
    ResizeRepositionRequest r = requestFor(5, c.number);
    ASSERT_TRUE(threadSafe(r));
    EXPECT_EQ(front(), mainFrame);
    EXPECT_EQ(history(), mainHistory);
    EXPECT_NE(mainFrame, kThreadSafeStart) << "every case moves the window";
  }
}

TEST_F(ThreadSafeEngineTest, RefusesOtherRequestTypesAndNumbersWithoutTouchingTheWindow) {
  for (std::int64_t type : {2, 6, 7}) {
    ResizeRepositionRequest r = requestFor(type, 4);
    EXPECT_FALSE(threadSafe(r)) << type;
    EXPECT_FALSE(r.afterWindowRect.has_value());
  }
  // The split assist still learns where the window is after a refused number.
  for (std::uint64_t n : {5u, 10u, 11u, 45u, 105u, 210u, 271u}) {
    ResizeRepositionRequest r = requestFor(4, n);
    EXPECT_FALSE(threadSafe(r)) << n;
    EXPECT_EQ(r.afterWindowRect, kThreadSafeStart) << n;
  }
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  ResizeRepositionRequest resizableOnly = requestFor(1, 36);
  EXPECT_FALSE(threadSafe(resizableOnly));
  // A visible frame without area has nowhere to put the window.
  ResizeRepositionRequest noArea = requestFor(1, 4);
  noArea.windowVisibleScreenRect = Rect(0, 25, 0, 805);
  EXPECT_FALSE(threadSafe(noArea));
  EXPECT_EQ(front(), kThreadSafeStart);
  EXPECT_TRUE(history().empty());
}

TEST_F(ThreadSafeEngineTest, SplitAssistRequestGetsItsTargetAndTheFrameBack) {
  // The assist names the right part of the display and fills it edge to edge.
  ResizeRepositionRequest r = requestFor(4, 6);
  r.resizeRepositionRect = Rect(900, 25, 540, 804);
  ASSERT_TRUE(threadSafe(r));
  EXPECT_EQ(front(), Rect(900, 25, 540, 804));
  EXPECT_EQ(r.afterWindowRect, Rect(900, 25, 540, 804));
  EXPECT_EQ(history()["afterType"].toInt(), 6);
  EXPECT_FALSE(history()["manual"].toBool());

  // The centre third keeps off the left side once the assist placed a window top left.
  desk().setWindowFrame(windows[0][0], Rect(100, 100, 600, 200));
  platform::sim::Behaviour fixed;
  fixed.resizable = false;
  desk().setBehaviour(alpha, fixed);
  ResizeRepositionRequest third = requestFor(4, 62);
  third.resizeRepositionRect = Rect(480, 25, 480, 400);
  third.assistEdge = 4;
  third.assistExecutedOppositeArray = {{4, 5, Rect(0, 25, 480, 400)}};
  ASSERT_TRUE(threadSafe(third));
  // Centred in the target it would start at 420; the taken left side holds it at the target's edge.
  EXPECT_EQ(front().origin, (platform::Point{480, 125}));
}

TEST_F(ThreadSafeEngineTest, SnapRequestsAreManualAndAWindowKeepingItsOwnSizeIsPlacedInside) {
  ResizeRepositionRequest snap = requestFor(3, 4);
  ASSERT_TRUE(threadSafe(snap));
  EXPECT_TRUE(history()["manual"].toBool());
  EXPECT_TRUE(history()["afterManual"].toBool());

  platform::sim::Behaviour wide;
  wide.minSize = {900, 0};
  desk().setBehaviour(alpha, wide);
  desk().setWindowFrame(windows[0][0], kThreadSafeStart);
  clearHistory();
  log().clear();
  ResizeRepositionRequest right = requestFor(5, 6);
  ASSERT_TRUE(threadSafe(right));
  // Asked for 714 wide twice, kept 900 and moved left so its right edge stays on the display.
  EXPECT_EQ(front(), Rect(540, 25, 900, 804));
  EXPECT_EQ(history()["afterRect"], WindowOperation::rectValue(front()));
}

TEST_F(ThreadSafeEngineTest, ARefusedWriteSucceedsWithoutHistoryAndHandsBackTheRealFrame) {
  platform::sim::Behaviour refuse;
  refuse.refusePosition = true;
  refuse.refuseSize = true;
  desk().setBehaviour(alpha, refuse);
  ResizeRepositionRequest r = requestFor(4, 4);
  EXPECT_TRUE(threadSafe(r));
  EXPECT_EQ(front(), kThreadSafeStart);
  EXPECT_EQ(r.afterWindowRect, kThreadSafeStart);
  EXPECT_TRUE(history().empty());
}

}  // namespace
