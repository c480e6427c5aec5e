// An opening of the window list gathers real clients through the X11 backend: windows on two
// desktops, one minimised, one whose application Zentile hid, one without _NET_WM_PID and one the
// manager draws no title bar on, each with the place and flags the list shows it by.
#include <unistd.h>

#include "core/model/model.h"
#include "features/window_list/gathering/window_gathering.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"
#include "tests/platform/x11/own_client_windows.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using window_list::WindowListWindowRecord;

class X11WindowGathering : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    model = std::make_unique<core::Model>();
  }
  void TearDown() override {
    // Back on the first desktop for the tests that follow.
    x().windows.setCurrentDesktop(0);
    waitFor([] { return x().windows.currentDesktop() == 0; });
    model.reset();
    X11Test::TearDown();
  }
  // Puts a window into the shared list as the window tracking keeps it.
  void track(xcb_window_t w, int pid) {
    core::WindowEntry e;
    e.pid = pid;
    e.number = w;
    e.element = makeElement(ElementKind::Window, w, pid);
    e.index = ++index;
    e.date = 1000.0 + static_cast<double>(index);
    core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
    model->mutableWindowListArray().push_back(e);
  }
  static const WindowListWindowRecord* numbered(const window_list::GatheringResult& r, xcb_window_t w) {
    for (const auto& record : r.records)
      if (record.number == static_cast<std::int32_t>(w)) return &record;
    return nullptr;
  }
  std::unique_ptr<core::Model> model;
  std::uint64_t index = 0;
};

TEST_F(X11WindowGathering, GathersRealClientsOnTwoDesktopsMinimisedHiddenUnownedAndBare) {
  int shownPid = 0, elsewherePid = 0, minimisedPid = 0, hiddenPid = 0;
  const xcb_window_t shown = startXterm("Zentile gather shown", "40x10+60+80", &shownPid);
  const xcb_window_t elsewhere = startXterm("Zentile gather elsewhere", "40x10+500+80", &elsewherePid);
  const xcb_window_t minimised = startXterm("Zentile gather minimised", "40x10+60+400", &minimisedPid);
  const xcb_window_t hidden = startXterm("Zentile gather hidden", "40x10+500+400", &hiddenPid);
  ASSERT_TRUE(shown && elsewhere && minimised && hidden);
  OwnClientWindows own;
  const xcb_window_t unowned =
      own.make("Zentile gather unowned", 900, 80, 300, 200, {.pid = false, .decorated = true, .type = ""});
  const xcb_window_t bare =
      own.make("Zentile gather bare", 900, 400, 300, 200, {.pid = true, .decorated = false, .type = ""});
  ASSERT_TRUE(waitFor([&] {
    int seen = 0;
    for (const WindowFacts& f : x().windows.snapshot()) seen += (f.id == unowned || f.id == bare) && f.viewable;
    return seen == 2;
  }));

  auto& ax = platform::accessibility();
  x().windows.moveToDesktop(elsewhere, 1);
  ASSERT_EQ(
      ax.setAttributeValue(makeElement(ElementKind::Window, minimised, minimisedPid), "AXMinimized", AXValue(true)),
      AXError::Success);
  ASSERT_TRUE(platform::workspace().hide(hiddenPid));
  ASSERT_TRUE(waitFor([&] {
    const auto e = x().windows.facts(elsewhere), h = x().windows.facts(hidden);
    return e && e->desktop == 1 && h && h->hidden && !h->viewable;
  }));

  track(shown, shownPid);
  track(elsewhere, elsewherePid);
  track(minimised, minimisedPid);
  track(hidden, hiddenPid);
  track(unowned, ::getpid());
  track(bare, ::getpid());
  window_list::GatheringContext context;
  context.readerWaitSeconds = 5;  // every reader answers: none is listed from cached values
  const auto result = window_list::gatherWindows(*model, context);
  EXPECT_EQ(result.removedEntries, 0u);
  EXPECT_EQ(result.lateReaders, 0u);

  struct Expected {
    const char* what;
    xcb_window_t window;
    int pid;
    std::int32_t place;
    bool minimized, hidden;
  };
  const Expected expected[] = {
      {"shown", shown, shownPid, window_list::kPlaceOnScreen, false, false},
      {"on the second desktop", elsewhere, elsewherePid, window_list::kPlaceOffScreen, false, false},
      {"minimised", minimised, minimisedPid, window_list::kPlaceMinimized, true, false},
      {"hidden with its application", hidden, hiddenPid, window_list::kPlaceMinimized, false, true},
      {"without _NET_WM_PID", unowned, ::getpid(), window_list::kPlaceOnScreen, false, false},
      {"without a title bar", bare, ::getpid(), window_list::kPlaceOnScreen, false, false},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.what);
    const WindowListWindowRecord* r = numbered(result, e.window);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->pid, e.pid);
    EXPECT_EQ(r->spaces, e.place);
    EXPECT_EQ(r->minimized, e.minimized);
    EXPECT_EQ(r->hidden, e.hidden);
    EXPECT_FALSE(r->utility);
    EXPECT_TRUE(r->closeButton) << "a close asks the application itself about unsaved work";
    EXPECT_FALSE(r->title.empty());
  }
  // The frame listed is the manager's frame, as an independent query sees it.
  const auto frame = xwininfoGeometry(x().windows.frameWindow(shown));
  ASSERT_TRUE(frame);
  EXPECT_EQ(numbered(result, shown)->rect, *frame);
  EXPECT_EQ(numbered(result, unowned)->title, "Zentile gather unowned");

  // What was read went back into the shared entries.
  core::SemaphoreLock lock(model->semaphore_mutableWindowListArray());
  for (const core::WindowEntry& entry : model->mutableWindowListArray()) {
    if (entry.number == minimised) {
      EXPECT_TRUE(entry.minimized);
    }
    if (entry.number == hidden) {
      EXPECT_FALSE(entry.minimized);
    }
  }
}

}  // namespace
}  // namespace zentile_test
