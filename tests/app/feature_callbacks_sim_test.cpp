// The window list's and the desktop-windows overlay's callbacks: which background panels the
// list's opening closes for each opener, and the overlay's requests to the tweak overlay and engine.
#include "core/model/window_list_sender_code.h"
#include "tests/app/app_delegate_fixture.h"

namespace app_test {
namespace {

class CallbackCorners : public app::NullHotCornerController {
 public:
  core::OwnWindow* hotCornerBackgroundPanel() const override { return &background; }
  core::OwnWindow* hotCornerCycleWindowsPanel() const override { return &strip; }
  core::OwnWindow* hotCornerPreviousWindowPanel() const override { return &previous; }
  std::int32_t hotCornerType() const override { return type; }
  void setHotCornerType(std::int32_t t) override { type = t; }
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override {
    closeCalls.push_back({panel, reason});
  }
  void setHotCornerWindowListWindowRect(const platform::Rect& r) override { told.push_back("rect " + describe(r)); }
  void setHotCornerWindowListWindowID(std::uint32_t id) override { told.push_back("id " + std::to_string(id)); }
  void hotCornerWindowListControllerPostOpen(const platform::Rect& r, std::uint32_t id) override {
    told.push_back("postOpen " + describe(r) + " " + std::to_string(id));
  }
  static std::string describe(const platform::Rect& r) {
    return std::to_string(int(r.origin.x)) + "," + std::to_string(int(r.origin.y)) + "," +
           std::to_string(int(r.size.width)) + "," + std::to_string(int(r.size.height));
  }
  mutable StubPanel background, strip, previous;
  std::vector<std::string> told;
  std::int32_t type = 0;
  std::vector<std::pair<core::OwnWindow*, app::CloseReason>> closeCalls;
};
class CallbackMouse : public app::NullMouseOperationController {
 public:
  core::OwnWindow* mouseOperationBackgroundPanel() const override { return &background; }
  mutable StubPanel background;
};
class CallbackTweak : public app::NullWindowOperationTweakController {
 public:
  void showWindowOperationTweakView(bool grid) override { shown.push_back(grid); }
  std::vector<bool> shown;
};
class CallbackEngine : public app::NullWindowOperationController {
 public:
  void setWindowOperationWindowFlag(bool flag) override { flags.push_back(flag); }
  std::vector<bool> flags;
};

class FeatureCallbacksTest : public AppDelegateTest {
 protected:
  app::OrvanAppDelegate& makeWithCallbacks() {
    make();
    app::FeatureControllers set = rec->set();
    set.hotCornerController = &corners;
    set.mouseOperationController = &mouse;
    set.windowOperationTweakController = &tweak;
    set.windowOperationController = &engine;
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain;
    delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, set, environment);
    return *delegate;
  }
  CallbackCorners corners;
  CallbackMouse mouse;
  CallbackTweak tweak;
  CallbackEngine engine;
};

TEST_F(FeatureCallbacksTest, TheListsOpeningClosesTheBackgroundPanelsItsOpenerCovers) {
  using C = core::WindowListSenderCode;
  struct Row {
    C sender;
    bool background, previous, strip;  // closed?
  };
  const Row rows[] = {
      {C::Controller, true, false, true},
      {C::MenuItem, true, false, true},
      {C::HotKeyReleaseSwitches, true, false, true},
      {C::HotCornerPreviousWindow, false, false, true},
      {C::HotCorner, false, true, true},
      {C::KeepMode, true, false, true},
      {C::PreviousWindowHotKey, false, false, false},
      {C::PreviousWindowHotKeyRepeat, false, false, false},
      {C::PreviousWindowPanelDoublePress, true, false, true},
  };
  auto& d = makeWithCallbacks();
  for (const auto& row : rows) {
    SCOPED_TRACE(core::toStored(row.sender));
    for (StubPanel* p : {&corners.background, &corners.strip, &corners.previous, &mouse.background}) p->visible = true;
    model->wlSenderName = core::toStored(row.sender);
    d.windowListControllerInOpen(1);
    EXPECT_EQ(!corners.background.visible, row.background);
    EXPECT_EQ(!corners.previous.visible, row.previous);
    EXPECT_EQ(!corners.strip.visible, row.strip);
    EXPECT_FALSE(mouse.background.visible);
  }
  // A strip kept open from a corner is not closed: the corner is reset as if it had closed.
  corners.strip.visible = true;
  corners.type = 4;
  model->wlSenderName = core::toStored(C::MenuItem);
  d.windowListControllerInOpen(1);
  EXPECT_TRUE(corners.strip.visible);
  EXPECT_EQ(corners.type, 0);
  ASSERT_EQ(corners.closeCalls.size(), 1u);
  EXPECT_EQ(corners.closeCalls[0].first, &corners.background);
  EXPECT_EQ(corners.closeCalls[0].second, app::CloseReason::HCOffCornerCycleWindow);
}

TEST_F(FeatureCallbacksTest, TheOverlayOpensTheTweakOverlayAndClearsTheEnginesWindowFlag) {
  auto& d = makeWithCallbacks();
  for (std::uint32_t code : {2u, 3u, 4u, 9u}) d.desktopWindowsControllerMethod(code);
  EXPECT_EQ(tweak.shown, std::vector<bool>({false, true}));
  EXPECT_EQ(engine.flags, std::vector<bool>({false}));
}

TEST_F(FeatureCallbacksTest, TheListHandsTheChosenWindowToTheCornersAndCountsRefreshRequestsPerApplication) {
  auto& d = makeWithCallbacks();
  const platform::Rect frame{10, 20, 300, 200};
  d.windowListControllerPostOpen(1, frame, 77);
  d.windowListControllerPostOpen(2, frame, 78);
  d.windowListControllerPostOpen(3, frame, 79);  // not a code of this call
  EXPECT_EQ(corners.told, (std::vector<std::string>{"rect 10,20,300,200", "id 77", "postOpen 10,20,300,200 78"}));

  // The list's own requests: one application's two requests carry consecutive counts; a request
  // without an application is passed on untouched.
  app::WindowListRefreshRequest first, second, none;
  first.pid = second.pid = 4321;
  none.pid = 0;
  d.windowListControllerMethod(3, &first);
  d.windowListControllerMethod(3, &second);
  d.windowListControllerMethod(3, &none);
  ASSERT_TRUE(first.appCount && second.appCount);
  EXPECT_EQ(*second.appCount, *first.appCount + 1);
  EXPECT_FALSE(none.appCount);

  // Code 2 queues the next window's application for after the current call.
  std::vector<std::int32_t> asked;
  d.activateNextWindowAppHandler = [&](std::int32_t pid, bool, int) { asked.push_back(pid); };
  d.windowListControllerMethod(2);
  EXPECT_TRUE(asked.empty());
  rt.drain();
  EXPECT_EQ(asked, std::vector<std::int32_t>{0});
}

}  // namespace
}  // namespace app_test
