// The split assist's and the tweak overlay's calls into the engine on the simulated desktop: the
// pointer glide after the assist closes and the questions before opening.
#include <gtest/gtest.h>

#include "features/window_operation/window_operation_controller.h"
#include "platform/hot_keys.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

class EngineCallbacksScenario : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    engine.reset();
    AppDelegateTest::TearDown();
  }
  app::OrvanAppDelegate& wake() {
    app::OrvanAppDelegate& d = make();
    engine = std::make_unique<WindowOperation::WindowOperationController>(*model, *preferences);
    engine->setDelegate(&d);
    engine->awakeFromOrvan();
    rt.drain();
    return d;
  }
  std::unique_ptr<WindowOperation::WindowOperationController> engine;
};

TEST_F(EngineCallbacksScenario, ThePointerGlidesToTheClosedAssistsCentreUnlessItHadNoArea) {
  wake();
  events().warpPointer(platform::Point{10, 10});
  engine->windowOperationAssistControllerInCloseAssist(platform::Rect());
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{10, 10}));
  engine->windowOperationAssistControllerInCloseAssist(platform::Rect(100, 100, 301, 100));
  rt.drain();
  EXPECT_EQ(events().pointerLocation(), (platform::Point{251, 150}));
}

TEST_F(EngineCallbacksScenario, QuestionsBeforeOpeningPassWhenNothingIsOpen) {
  wake();
  const WindowOperation::OperationSender sender = WindowOperation::NumberSender{0};
  EXPECT_FALSE(engine->windowOperationAssistControllerPreAssist(sender));
  EXPECT_FALSE(engine->windowOperationTweakControllerPre(sender));
}

}  // namespace
