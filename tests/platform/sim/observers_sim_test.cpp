// Accessibility observers: per-notification adds that can fail one by one, delivery on the main
// queue, and silence once the observer is released.
#include <gmock/gmock.h>

#include "platform/accessibility.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class ObserverTest : public TwoDisplaysDockBottom {
 protected:
  std::vector<std::string> seen;
  std::shared_ptr<AXObserver> observe(int pid) {
    std::shared_ptr<AXObserver> o;
    EXPECT_EQ(
        accessibility().createObserver(
            pid, [this](const AXElement& e, const std::string& n) { seen.push_back(n + " " + std::to_string(e.id())); },
            o),
        AXError::Success);
    return o;
  }
};

TEST_F(ObserverTest, AddsFailOneByOne) {
  sim::Behaviour b;
  b.failingNotifications = {"AXWindowMiniaturized"};
  desk().setBehaviour(beta, b);
  auto o = observe(beta);
  const AXElement app = accessibility().createApplication(beta);
  struct Case {
    const char* notification;
    AXElement element;
    AXError expected;
  } cases[] = {
      {"AXWindowCreated", app, AXError::Success},
      {"AXWindowMiniaturized", app, AXError::CannotComplete},
      {"AXFocusedWindowChanged", app, AXError::Success},
      {"AXWindowCreated", app, AXError::NotificationAlreadyRegistered},
      {"AXUIElementDestroyed", desk().windowElement(windows[1][0]), AXError::Success},
      {"AXMoved", desk().windowElement(windows[0][0]), AXError::IllegalArgument},  // another process's element
  };
  for (const auto& c : cases) EXPECT_EQ(o->addNotification(c.element, c.notification), c.expected) << c.notification;

  // Only what was added arrives, and only once the main queue runs.
  const auto beta1 = desk().windowElement(windows[1][0]);
  accessibility().setAttributeValue(beta1, "AXMinimized", AXValue(true));
  desk().closeWindow(windows[1][0]);
  const WindowNumber added = desk().addWindow(beta, {"Beta 3", Rect(10, 40, 300, 200)});
  EXPECT_TRUE(seen.empty());
  rt.drain();
  EXPECT_THAT(seen, ElementsAre("AXUIElementDestroyed " + std::to_string(beta1.id()),
                                "AXWindowCreated " + std::to_string(desk().windowElement(added).id())));
}

TEST_F(ObserverTest, AReleasedObserverHearsNothingEvenIfQueued) {
  auto o = observe(alpha);
  ASSERT_EQ(o->addNotification(accessibility().createApplication(alpha), "AXMoved"), AXError::Success);
  accessibility().setAttributeValue(desk().windowElement(windows[0][0]), "AXPosition", AXValue(Point{300, 300}));
  o.reset();
  rt.drain();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ObserverTest, RemovedNotificationsStop) {
  auto o = observe(alpha);
  const AXElement app = accessibility().createApplication(alpha);
  ASSERT_EQ(o->addNotification(app, "AXMoved"), AXError::Success);
  EXPECT_EQ(o->removeNotification(app, "AXMoved"), AXError::Success);
  EXPECT_EQ(o->removeNotification(app, "AXMoved"), AXError::NotificationNotRegistered);
  accessibility().setAttributeValue(desk().windowElement(windows[0][0]), "AXPosition", AXValue(Point{300, 300}));
  rt.drain();
  EXPECT_TRUE(seen.empty());
}

TEST_F(ObserverTest, AnApplicationThatQuitCannotBeObserved) {
  auto o = observe(gamma);
  desk().terminateApp(gamma);
  EXPECT_EQ(o->addNotification(accessibility().createApplication(gamma), "AXWindowCreated"), AXError::InvalidUIElement);
  std::shared_ptr<AXObserver> late;
  EXPECT_NE(accessibility().createObserver(
                gamma, [](const AXElement&, const std::string&) {}, late),
            AXError::Success);
  EXPECT_FALSE(late);
}

}  // namespace
