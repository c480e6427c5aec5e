// The mouse monitors and the event tap of the application delegate on the simulated desktop: what
// the snap and the mouse operations receive, the QuickTime Player double click, a repeated release,
// and a tap the system disabled.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/events.h"
#include "platform/platform.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using app_test::AppDelegateTest;
using platform::Point;

class MonitorsTest : public AppDelegateTest {
 protected:
  void SetUp() override {
    AppDelegateTest::SetUp();
    platform::sim::AppSpec player;
    player.name = "QuickTime Player";
    player.bundleIdentifier = "com.apple.QuickTimePlayerX";
    player.windows.push_back({"Movie", platform::Rect{100, 100, 640, 400}});
    playerPid = desk().addApp(player);
    movie = desk().windowsOf(playerPid).front();
    store->set("FlagQuickTimePlayerPlayPauseMouseGesture", platform::PlistValue::boolean(true));
    rec->quickTimePlayer.on = true;
    make().applicationDidFinishLaunching();
    rt.drain();
    log().clear();
  }
  void click(Point p) {
    events().injectClick(p);
    rt.drain();
  }
  int playerPid = 0;
  platform::WindowNumber movie = 0;
};

TEST_F(MonitorsTest, APressReachesTheSnapWithItsWindowAndOwnerAndThePasteboardCountIsKept) {
  ui().changeDragPasteboard();
  click(Point{200, 200});
  const auto calls = shellCalls();
  EXPECT_EQ(calls.front(), "windowOperation snap down " + std::to_string(movie) + " pid " + std::to_string(playerPid));
  EXPECT_EQ(model->leftMouseDownPboardChangeCount.load(), 1u);
}

TEST_F(MonitorsTest, QuickTimeDoubleClickRunsOnceAndAThirdClickStartsAnewPair) {
  struct Step {
    double after;
    Point at;
  };
  // 0.3 s apart and 2 points apart: a double click; the third right after is a new first click;
  // a fourth 0.02 s later is too soon; a fifth 0.3 s later but 5 points away is too far.
  const Step steps[] = {{0, {300, 300}}, {0.3, {302, 301}}, {0.1, {302, 301}}, {0.02, {302, 301}}, {0.3, {307, 301}}};
  for (const Step& s : steps) {
    rt.advance(s.after);
    click(s.at);
  }
  const auto calls = shellCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "quickTimePlayer playPause " + std::to_string(movie)), 1)
      << testing::PrintToString(calls);
}

TEST_F(MonitorsTest, TheSameReleaseTwiceIsHandledOnce) {
  platform::Event up = platform::Event::mouse(platform::EventType::LeftMouseUp, Point{200, 200});
  up.timestamp = rt.uptime();
  events().inject(up);
  events().inject(up);
  rt.drain();
  const auto calls = shellCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "windowOperation snap up " + std::to_string(movie)), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "mouseOperation left up " + std::to_string(movie)), 1);
  EXPECT_EQ(delegate->leftMouseUpTimestamp(), up.timestamp);
}

TEST_F(MonitorsTest, ATapTheSystemDisabledIsEnabledAgain) {
  ASSERT_TRUE(platform::events().isTapEnabled(delegate->eventTapToken()));
  events().timeOutTaps();
  rt.drain();
  EXPECT_TRUE(platform::events().isTapEnabled(delegate->eventTapToken()));
}

TEST_F(MonitorsTest, AScrollOutsideAnyBackgroundPanelGoesToTheMouseOperations) {
  events().inject(platform::Event::scroll(1));
  rt.drain();
  EXPECT_EQ(shellCalls(), std::vector<std::string>{"mouseOperation scroll global"});
}

}  // namespace
