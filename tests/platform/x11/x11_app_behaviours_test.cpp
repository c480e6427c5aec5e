// The application behaviours on a real X server with real xterms, each outcome read back with
// xdotool or xwininfo, independently of the backend: an xterm hanging over the screen's edge is
// moved inside when it becomes active, minimising the active xterm brings the next one forward,
// and the recently minimised windows' hot key restores the newest.
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include "app/controllers/feature_controllers.h"
#include "core/system/system_version.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "tests/platform/x11/x11_delegate_fixture.h"
#include "tests/platform/x11/x11_fixture.h"

namespace {

// Restores a window as choosing it in the window list would: un-minimises and raises it.
class X11BehavioursWindowList : public app::NullWindowListController {
 public:
  std::optional<std::uint32_t> windowChange(const app::MinimizedWindowCandidate& c) override {
    auto& ax = platform::accessibility();
    if (ax.setAttributeValue(c.element, "AXMinimized", platform::AXValue(false)) != platform::AXError::Success)
      return std::nullopt;
    ax.performAction(c.element, "AXRaise");
    return c.number;
  }
};

class X11AppBehavioursTest : public zentile_test::X11DelegateTest {
 protected:
  void TearDown() override {
    // The behaviours' background work (a resize, a choice) finishes before the delegate goes.
    pump(1);
    X11DelegateTest::TearDown();
  }
  app::OrvanAppDelegate& launchBehaviours(const std::vector<std::string>& switches) {
    for (const auto& key : switches) store_->set(key, platform::PlistValue::boolean(true));
    app::FeatureControllers set = controllers_.set();
    set.windowListController = &windowList_;
    launchDelegate(set);
    pump(1);
    return *delegate_;
  }
  static std::string behavioursXdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return platform::x11::runChildProcess(argv).standardOutput;
  }
  static std::uint32_t activeWindow() {
    const std::string out = behavioursXdotool({"getactivewindow"});
    return out.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(out));
  }
  static bool viewable(xcb_window_t w) {
    const auto r = platform::x11::runChildProcess({"xwininfo", "-id", std::to_string(w)});
    return r.standardOutput.find("IsViewable") != std::string::npos;
  }

  X11BehavioursWindowList windowList_;
};

TEST_F(X11AppBehavioursTest, XtermOverTheScreensEdgeIsMovedInsideWhenActivated) {
  const auto screens = platform::screens().screens();
  ASSERT_FALSE(screens.empty());
  const double right = screens.front().visibleFrame.origin.x + screens.front().visibleFrame.size.width;
  const xcb_window_t other = startXterm("Resize Other", "40x10+50+50");
  const xcb_window_t over =
      startXterm("Resize Over", "60x15+" + std::to_string(static_cast<int>(right) - 150) + "+200");
  ASSERT_NE(other, XCB_WINDOW_NONE);
  ASSERT_NE(over, XCB_WINDOW_NONE);
  behavioursXdotool({"windowactivate", "--sync", std::to_string(other)});
  launchBehaviours({"FlagAutoResizeReposition"});

  behavioursXdotool({"windowactivate", "--sync", std::to_string(over)});
  EXPECT_TRUE(waitFor(
      [&] {
        const auto g = xwininfoGeometry(over);
        return g && g->origin.x + g->size.width <= right + 1 && g->origin.x > 0;
      },
      10))
      << "the xterm stays over the edge";
}

TEST_F(X11AppBehavioursTest, MinimisingTheActiveXtermBringsTheNextForward) {
  const xcb_window_t back = startXterm("Next Back", "40x10+50+50");
  const xcb_window_t front = startXterm("Next Front", "40x10+400+300");
  ASSERT_NE(back, XCB_WINDOW_NONE);
  ASSERT_NE(front, XCB_WINDOW_NONE);
  behavioursXdotool({"windowactivate", "--sync", std::to_string(back)});
  behavioursXdotool({"windowactivate", "--sync", std::to_string(front)});
  launchBehaviours({"FlagDeactivateApp"});
  ASSERT_EQ(activeWindow(), front);

  behavioursXdotool({"windowminimize", "--sync", std::to_string(front)});
  EXPECT_TRUE(waitFor([&] { return activeWindow() == back; }, 10)) << "active: " << activeWindow();
}

TEST_F(X11AppBehavioursTest, HotKeyRestoresTheNewestMinimisedXterm) {
  const xcb_window_t first = startXterm("Minimised First", "40x10+50+50");
  const xcb_window_t second = startXterm("Minimised & Second", "40x10+400+300");
  ASSERT_NE(first, XCB_WINDOW_NONE);
  ASSERT_NE(second, XCB_WINDOW_NONE);
  app::OrvanAppDelegate& d = launchBehaviours({});
  behavioursXdotool({"windowminimize", "--sync", std::to_string(first)});
  ASSERT_TRUE(waitFor([&] { return d.minimizedWindowListArray().size() == 1; }, 10));
  behavioursXdotool({"windowminimize", "--sync", std::to_string(second)});
  ASSERT_TRUE(waitFor([&] { return d.minimizedWindowListArray().size() == 2; }, 10));

  QMenu menu;
  EXPECT_EQ(d.updateRecentlyMinimizedWindowMenu(menu, 0, false), 3);
  ASSERT_EQ(menu.actions().size(), 2);
  EXPECT_EQ(menu.actions()[0]->text().toStdString(), "Minimised && Second");
  EXPECT_EQ(menu.actions()[1]->text().toStdString(), "Minimised First");

  d.recentlyMinimizedWindow(nullptr, app::OrvanAppDelegate::RecentlyMinimizedSender::HotKey);
  EXPECT_TRUE(waitFor([&] { return viewable(second); }, 10));
  EXPECT_FALSE(viewable(first));
  EXPECT_TRUE(waitFor([&] { return d.minimizedWindowListArray().size() == 1; }, 10));
}

}  // namespace
