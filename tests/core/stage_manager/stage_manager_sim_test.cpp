// The Stage Manager strip read through the window manager's accessibility tree. The tree is a small
// stand-in that answers for the window-manager process (and raises windows) on top of the
// simulated desktop, whose workspace gives the processes and the frontmost application.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "core/stage_manager/stage_manager.h"
#include "platform/platform.h"
#include "platform/sim/sim_desktop.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class StripTree final : public Accessibility {
 public:
  struct Node {
    std::string role;
    Rect frame;
    std::vector<AXElement> children;
    std::vector<double> windowIDs;
    bool hasWindowIDs = false;
  };

  explicit StripTree(Accessibility& fallback) : fallback_(fallback) {}

  AXElement app(int pid) { return AXElement(kAppBase + static_cast<std::uint64_t>(pid), pid); }
  AXElement add(const AXElement& parent, std::string role, Rect frame = {}) {
    const AXElement e(next_++, parent.pid());
    nodes_[e.id()] = Node{std::move(role), frame, {}, {}, false};
    nodes_[parent.id()].children.push_back(e);
    return e;
  }
  AXElement button(const AXElement& list, std::vector<double> ids) {
    const AXElement b = add(list, "AXButton", Rect(10, 100, 120, 90));
    nodes_[b.id()].windowIDs = std::move(ids);
    nodes_[b.id()].hasWindowIDs = true;
    return b;
  }
  // After a raise of `window`, the entry holding it shows it in front only after `reads` more reads.
  void followRaiseAfter(int reads) { followAfter_ = reads; }
  std::map<std::uint64_t, AXError> actionResult;  // by element id; success when absent
  std::vector<std::string> actions;
  AXElement focusedWindow;

  AXElement createApplication(int pid) override { return app(pid); }
  AXElement createSystemWide() override { return fallback_.createSystemWide(); }
  AXError copyAttributeValue(const AXElement& e, const std::string& a, AXValue& v) override {
    if (a == "AXFocusedWindow" && e.id() >= kAppBase) {
      if (!focusedWindow) return AXError::NoValue;
      return v = AXValue(focusedWindow), AXError::Success;
    }
    auto it = nodes_.find(e.id());
    if (it == nodes_.end()) return AXError::InvalidUIElement;
    Node& n = it->second;
    if (a == "AXRole") return v = AXValue(n.role), AXError::Success;
    if (a == "AXChildren") return v = AXValue(n.children), AXError::Success;
    if (a == "AXFrame") return v = AXValue(n.frame), AXError::Success;
    if (a == "AXWindowsIDs" && n.hasWindowIDs) {
      if (pendingWindow_ && --followAfter_ <= 0) moveToFront(*pendingWindow_), pendingWindow_.reset();
      return v = AXValue(n.windowIDs), AXError::Success;
    }
    return AXError::AttributeUnsupported;
  }
  AXError performAction(const AXElement& e, const std::string& action) override {
    actions.push_back(action + " " + std::to_string(e.id()));
    auto r = actionResult.find(e.id());
    const AXError err = r == actionResult.end() ? AXError::Success : r->second;
    if (err == AXError::Success && action == "AXRaise" && raiseWindow_.count(e.id()))
      pendingWindow_ = raiseWindow_[e.id()];
    return err;
  }
  AXError getPid(const AXElement& e, int& pid) override { return pid = e.pid(), AXError::Success; }
  // A window element of process `pid` showing window number `window`.
  AXElement windowElement(int pid, double window) {
    const AXElement e(next_++, pid);
    raiseWindow_[e.id()] = window;
    return e;
  }

  AXError copyAttributeNames(const AXElement&, std::vector<std::string>&) override { return AXError::NotImplemented; }
  AXError setAttributeValue(const AXElement&, const std::string&, const AXValue&) override {
    return AXError::NotImplemented;
  }
  AXError isAttributeSettable(const AXElement&, const std::string&, bool&) override { return AXError::NotImplemented; }
  AXError getAttributeValueCount(const AXElement&, const std::string&, long&) override {
    return AXError::NotImplemented;
  }
  AXError copyActionNames(const AXElement&, std::vector<std::string>&) override { return AXError::NotImplemented; }
  AXError copyElementAtPosition(const AXElement&, Point, AXElement&) override { return AXError::NotImplemented; }
  AXError setMessagingTimeout(const AXElement&, double) override { return AXError::Success; }
  bool answersWithoutApplications() const override { return false; }
  AXError getWindow(const AXElement&, std::uint32_t&) override { return AXError::NotImplemented; }
  AXError postKeyboardEvent(const AXElement&, std::uint16_t, std::uint16_t, bool) override {
    return AXError::NotImplemented;
  }
  AXError createObserver(int, AXObserverCallback, std::shared_ptr<AXObserver>&) override {
    return AXError::NotImplemented;
  }
  bool isProcessTrusted(bool) override { return true; }
  bool interfaceIncreaseContrastEnabled() override { return false; }

 private:
  static constexpr std::uint64_t kAppBase = 1'000'000;
  void moveToFront(double window) {
    for (auto& [id, n] : nodes_) {
      auto at = std::find(n.windowIDs.begin(), n.windowIDs.end(), window);
      if (at != n.windowIDs.end()) std::rotate(n.windowIDs.begin(), at, at + 1);
    }
  }
  Accessibility& fallback_;
  std::map<std::uint64_t, Node> nodes_;
  std::uint64_t next_ = 1;
  std::map<std::uint64_t, double> raiseWindow_;
  std::optional<double> pendingWindow_;
  int followAfter_ = 0;
};

class StageManagerTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    scene().primary(1440, 900).right(1440, 900).app("Doc", {{"Doc 1", Rect(300, 100, 600, 400)}});
    tree = std::make_unique<StripTree>(*desk().backend().accessibility);
    Backend b = desk().backend();
    b.accessibility = tree.get();
    installBackend(b);
    wm = tree->app(sim::SimDesktop::kWindowManagerPid);
  }
  // A strip (group) with its list, at a frame in accessibility coordinates.
  AXElement strip(Rect frame, bool withList = true) {
    const AXElement g = tree->add(wm, "AXGroup", frame);
    tree->add(g, "AXImage");
    return withList ? tree->add(g, "AXList") : AXElement();
  }
  std::unique_ptr<StripTree> tree;
  AXElement wm;
};

TEST_F(StageManagerTest, StageArrayTakesTheFirstStripWithAListOnTheDisplay) {
  strip(Rect(0, 100, 150, 700), false);  // primary, no list: passed over
  const AXElement first = strip(Rect(0, 100, 150, 700));
  const AXElement b1 = tree->button(first, {0, 512, 77});
  tree->button(first, {300});
  const AXElement second = strip(Rect(1440, 100, 150, 700));
  tree->button(second, {900});

  const auto all = MyMethod::windowManagerStageArray(Rect());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].element, b1);
  EXPECT_EQ(all[0].frontmostWindowID, 0);
  EXPECT_EQ(all[0].windowIDSet, (std::set<std::int32_t>{77, 512}));
  EXPECT_EQ(all[1].frontmostWindowID, 300);
  // The frame in screen coordinates: (10, 100, 120, 90) on a 900-high primary is y 710.
  EXPECT_EQ(all[0].rect, Rect(10, 710, 120, 90));

  const auto onSecond = MyMethod::windowManagerStageArray(Rect(1440, 0, 1440, 900));
  ASSERT_EQ(onSecond.size(), 1u);
  EXPECT_EQ(onSecond[0].frontmostWindowID, 900);
  // A strip whose centre lies exactly on the display's right edge does not count.
  EXPECT_TRUE(MyMethod::windowManagerStageArray(Rect(-75, 0, 150, 900)).empty());

  EXPECT_EQ(MyMethod::windowManagerSideStageWindowIDSet(), (std::set<std::int32_t>{77, 300, 512, 900}));
  EXPECT_TRUE(MyMethod::windowManagerWindowIsSideStage(900));
  EXPECT_FALSE(MyMethod::windowManagerWindowIsSideStage(901));
}

TEST_F(StageManagerTest, AddsTheEntryTheWindowLeads) {
  const AXElement list = strip(Rect(0, 100, 150, 700));
  const AXElement b = tree->button(list, {512, 77});
  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, AXElement()), 1);
  EXPECT_THAT(tree->actions, ElementsAre("AXAddToStage " + std::to_string(b.id())));
  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(4242, AXElement()), 0);  // in no strip
}

TEST_F(StageManagerTest, FrontmostApplicationsWindowIsRaisedThenAddedOnTheNextCall) {
  const int pid = desk().frontmostPid();
  const AXElement list = strip(Rect(0, 100, 150, 700));
  const AXElement b = tree->button(list, {300, 512});
  const AXElement e = tree->windowElement(pid, 512);
  tree->focusedWindow = AXElement(777777, pid);

  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, e), -1);
  EXPECT_THAT(tree->actions,
              ElementsAre("AXRaise " + std::to_string(e.id()), "AXRaise " + std::to_string(tree->focusedWindow.id())));
  // By the next call the strip shows the window in front of its entry.
  tree->actions.clear();
  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, AXElement()), 1);
  EXPECT_THAT(tree->actions, ElementsAre("AXAddToStage " + std::to_string(b.id())));
}

// Any failed raise ends in 0, never -1: a caller repeating on -1 would otherwise never stop.
TEST_F(StageManagerTest, AFailedRaiseIsNoTryAgain) {
  const int pid = desk().frontmostPid();
  const AXElement list = strip(Rect(0, 100, 150, 700));
  tree->button(list, {300, 512});
  const AXElement e = tree->windowElement(pid, 512);
  tree->focusedWindow = AXElement(777777, pid);
  for (AXError err : {AXError::CannotComplete, AXError::InvalidUIElement, AXError::Failure}) {
    tree->actionResult[e.id()] = err;
    EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, e), 0) << axErrorName(err);
  }
  // The window raised but the focused window refused.
  tree->actionResult.erase(e.id());
  tree->actionResult[tree->focusedWindow.id()] = AXError::CannotComplete;
  tree->followRaiseAfter(1000);
  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, e), 0);
}

TEST_F(StageManagerTest, AnotherApplicationsWindowIsRaisedAndAddedOnceTheStripFollows) {
  const AXElement list = strip(Rect(0, 100, 150, 700));
  const AXElement b = tree->button(list, {300, 512});
  const AXElement e = tree->windowElement(9999, 512);  // not the frontmost application's
  tree->followRaiseAfter(3);
  log().clear();

  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, e), 1);
  EXPECT_THAT(tree->actions,
              ElementsAre("AXRaise " + std::to_string(e.id()), "AXAddToStage " + std::to_string(b.id())));
  // Two checks found the old order and waited; the third found 512 in front.
  EXPECT_THAT(log().texts({sim::LogKind::Wait}), ElementsAre("wait 0.02 s", "wait 0.02 s"));
}

TEST_F(StageManagerTest, GivesUpAfterTenChecks) {
  const AXElement list = strip(Rect(0, 100, 150, 700));
  tree->button(list, {300, 512});
  const AXElement e = tree->windowElement(9999, 512);
  tree->followRaiseAfter(1000);
  log().clear();
  EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(512, e), 0);
  EXPECT_EQ(log().texts({sim::LogKind::Wait}).size(), 9u);  // 0.18 s at most
}

}  // namespace
