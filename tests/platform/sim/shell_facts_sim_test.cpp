// What the application shell reads of the simulated desktop besides windows: where in its window an
// event happened and whether that window is this program's own, the drag pasteboard's change count,
// and the notice that the user opened the program again.
#include <gtest/gtest.h>

#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;

namespace {

class ShellFactsTest : public TwoDisplaysDockBottom {};

TEST_F(ShellFactsTest, AClickCarriesItsWindowThePointInItAndWhetherTheWindowIsOurs) {
  const WindowNumber own = desk().addWindow(sim::SimDesktop::kOwnPid, {"Panel", Rect{900, 500, 200, 100}});
  std::vector<Event> seen;
  events().createListenOnlyTap(eventMaskBit(EventType::LeftMouseDown), [&](const Event& e) { seen.push_back(e); });
  // "Alpha 1" spans (100, 100) 800 x 600 in top-left coordinates: (130, 160) is 30 in and 60 down,
  // which is 540 up from its bottom edge.
  sim::simEvents(desk()).injectClick(Point{130, 160});
  sim::simEvents(desk()).injectClick(Point{950, 520});
  rt.drain();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].windowNumber, windows[0][0]);
  EXPECT_EQ(seen[0].locationInWindow, (Point{30, 540}));
  EXPECT_FALSE(seen[0].ownWindow);
  EXPECT_EQ(seen[1].windowNumber, own);
  EXPECT_EQ(seen[1].locationInWindow, (Point{50, 80}));
  EXPECT_TRUE(seen[1].ownWindow);
}

TEST_F(ShellFactsTest, DragPasteboardCountGrowsWithEachNewDrag) {
  UiServices& ui = uiServices();
  const long before = ui.dragPasteboardChangeCount();
  EXPECT_EQ(ui.dragPasteboardChangeCount(), before);
  sim::simUiServices(desk()).changeDragPasteboard();
  sim::simUiServices(desk()).changeDragPasteboard();
  EXPECT_EQ(ui.dragPasteboardChangeCount(), before + 2);
}

TEST_F(ShellFactsTest, ReopenNoticeReachesObserversOnTheMainQueueUntilRemoved) {
  int reopened = 0;
  const int token = workspace().addReopenObserver([&] { ++reopened; });
  sim::simWorkspace(desk()).reopen();
  EXPECT_EQ(reopened, 0);
  rt.drain();
  EXPECT_EQ(reopened, 1);
  workspace().removeReopenObserver(token);
  sim::simWorkspace(desk()).reopen();
  rt.drain();
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(log().texts({sim::LogKind::Launch}), (std::vector<std::string>{"reopen", "reopen"}));
}

}  // namespace
