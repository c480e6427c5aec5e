// When the activated window counts as in front, from the server's on-screen list (front to back),
// and how the wait's polls go from "not yet" through "in front but moving" to "settled".
#include <gtest/gtest.h>

#include "core/stacking/front_window_wait.h"
#include "core/system/system_version_codes.h"

namespace MyMethod {
namespace {

using platform::Rect;

// Window 7 of process 70 at (100, 100, 400, 300), layer 0.
FrontWaitQuery sevenQuery() {
  FrontWaitQuery q;
  q.number = 7;
  q.pid = 70;
  q.rect = Rect(100, 100, 400, 300);
  q.systemVersion = MyMethod::kSystemVersion13;
  q.associatedWindows = [](std::int32_t w) {
    // 9 is a dialog of 7: the server groups them.
    return w == 9 ? std::vector<std::int32_t>{9, 7} : std::vector<std::int32_t>{w};
  };
  q.serverBounds = [](std::int32_t w) { return w == 5 ? Rect(900, 900, 50, 50) : Rect(0, 0, 300, 300); };
  return q;
}

TEST(FrontWindowWaitTest, InFrontUnlessAWindowOfItsLayerOverlapsItFirst) {
  const FrontWaitWindow seven{7, 70, 0, "xterm", Rect(100, 100, 400, 300)};
  struct Case {
    const char* name;
    std::vector<FrontWaitWindow> list;
    bool stageManager;
    bool inFront;
  } cases[] = {
      {"first in the list", {seven}, false, true},
      {"an overlapping window of its layer before it",
       {{3, 30, 0, "other", Rect(0, 0, 300, 300)}, seven},
       false,
       false},
      {"a window of its layer elsewhere", {{3, 30, 0, "other", Rect(800, 0, 100, 100)}, seven}, false, true},
      {"a window of another layer over it", {{3, 30, 25, "panel", Rect(0, 0, 300, 300)}, seven}, false, true},
      {"the window manager's strip", {{3, 30, 0, "WindowManager", Rect(0, 0, 300, 300)}, seven}, false, true},
      {"grouped with its process's front window", {{9, 70, 0, "xterm", Rect(150, 150, 100, 100)}, seven}, false, true},
      // Under Stage Manager a window drawn away from its bounds covers nothing.
      {"strip window under Stage Manager", {{5, 50, 0, "other", Rect(0, 0, 300, 300)}, seven}, true, true},
      {"placed window under Stage Manager", {{4, 40, 0, "other", Rect(0, 0, 300, 300)}, seven}, true, false},
      {"not listed", {{3, 30, 0, "other", Rect(800, 0, 100, 100)}}, false, false},
      {"empty list", {}, false, false},
  };
  for (const Case& c : cases) {
    FrontWaitQuery q = sevenQuery();
    q.stageManager = c.stageManager;
    EXPECT_EQ(windowIsInFront(q, c.list).inFront, c.inFront) << c.name;
  }

  // Raised to a floating layer: the first look records the layer, the next judges at it.
  FrontWaitQuery q = sevenQuery();
  const std::vector<FrontWaitWindow> floating = {{7, 70, 3, "xterm", Rect(100, 100, 400, 300)}};
  const FrontWaitAnswer first = windowIsInFront(q, floating);
  EXPECT_FALSE(first.inFront);
  ASSERT_EQ(first.newLayer, 3);
  q.layer = 3;
  EXPECT_TRUE(windowIsInFront(q, floating).inFront);

  // A full-screen window is in front when its application is frontmost.
  q.fullscreen = true;
  q.frontmostPid = 70;
  EXPECT_TRUE(windowIsInFront(q, {}).inFront);
  q.frontmostPid = 30;
  EXPECT_FALSE(windowIsInFront(q, {seven}).inFront);
}

TEST(FrontWindowWaitTest, PollsWaitForTheWindowThenForItToSettle) {
  PreviewCloseWaitRecord r;
  r.number = 7;
  r.pid = 70;
  r.rect = Rect(100, 100, 400, 300);
  bool front = false;
  Rect onScreen(60, 60, 300, 200);  // still growing into place
  PreviewWaitProbe probe;
  probe.inFront = [&front](const PreviewCloseWaitRecord&) { return FrontWaitAnswer{front, std::nullopt}; };
  probe.screenRect = [&onScreen](std::int32_t) { return onScreen; };
  const auto poll = [&](double now) {
    probe.now = now;
    const PreviewWaitStep step = previewClosePoll(r, probe);
    ++r.count;  // the caller counts every poll that waits
    return step;
  };
  EXPECT_EQ(poll(0.02), PreviewWaitStep::Wait) << "not in front yet";
  front = true;
  EXPECT_EQ(poll(0.04), PreviewWaitStep::Wait) << "in front, still moving";
  EXPECT_TRUE(r.execute);
  EXPECT_EQ(r.executeCount, 2);
  // Four polls at the same place count as settled.
  for (double t : {0.06, 0.08, 0.10, 0.12}) EXPECT_EQ(poll(t), PreviewWaitStep::Wait) << t;
  EXPECT_EQ(poll(0.14), PreviewWaitStep::Finish);
  EXPECT_EQ(r.executeDate, 0.14);
  EXPECT_FALSE(r.executeCount);

  // Reaching its frame within a point settles at once.
  PreviewCloseWaitRecord reached;
  reached.number = 7;
  reached.rect = Rect(100, 100, 400, 300);
  onScreen = Rect(100.5, 100, 400, 300);
  probe.now = 1;
  EXPECT_EQ(previewClosePoll(reached, probe), PreviewWaitStep::Finish);
  EXPECT_EQ(reached.executeDate, 1);
}

}  // namespace
}  // namespace MyMethod
