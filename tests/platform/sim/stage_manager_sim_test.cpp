// Stage Manager in the simulated desktop: the window manager's strips read through the
// accessibility interface, bringing an entry on stage, the strip following on virtual time,
// entries going stale when the strip is rebuilt, and a hidden strip brought out by the pointer.
#include <gmock/gmock.h>

#include "core/stage_manager/stage_manager.h"
#include "platform/platform.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_stage_manager.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using platform::sim::SimDesktop;
using ::testing::ElementsAre;

namespace {

// One strip as the accessibility interface shows it.
struct ShownEntry {
  AXElement button;
  Rect frame;
  std::vector<double> ids;
};
struct ShownStrip {
  Rect frame;
  std::vector<ShownEntry> entries;
};

class StageManagerSimTest : public TwoDisplaysDockBottom {
 protected:
  void SetUp() override {
    TwoDisplaysDockBottom::SetUp();
    sm = &sim::SimStageManager::attach(desk());
  }

  WindowNumber a1() const { return windows[0][0]; }
  WindowNumber a2() const { return windows[0][1]; }
  WindowNumber b1() const { return windows[1][0]; }
  WindowNumber b2() const { return windows[1][1]; }
  WindowNumber g1() const { return windows[2][0]; }
  WindowNumber g2() const { return windows[2][1]; }

  // Reads the window manager's strips the way a client walks them.
  std::vector<ShownStrip> readStrips() {
    Accessibility& ax = accessibility();
    std::vector<ShownStrip> out;
    std::vector<AXElement> children;
    EXPECT_EQ(axCopyElements(ax, ax.createApplication(SimDesktop::kWindowManagerPid), "AXChildren", children),
              AXError::Success);
    for (const AXElement& group : children) {
      std::string role;
      if (axCopyString(ax, group, "AXRole", role) != AXError::Success || role != "AXGroup") continue;
      ShownStrip s;
      EXPECT_EQ(axCopyRect(ax, group, "AXFrame", s.frame), AXError::Success);
      std::vector<AXElement> lists, buttons;
      EXPECT_EQ(axCopyElements(ax, group, "AXChildren", lists), AXError::Success);
      for (const AXElement& list : lists) {
        if (axCopyString(ax, list, "AXRole", role) != AXError::Success || role != "AXList") continue;
        EXPECT_EQ(axCopyElements(ax, list, "AXChildren", buttons), AXError::Success);
        for (const AXElement& b : buttons) {
          EXPECT_EQ(axCopyString(ax, b, "AXRole", role), AXError::Success);
          EXPECT_EQ(role, "AXButton");
          ShownEntry e{b, {}, ids(b)};
          EXPECT_EQ(axCopyRect(ax, b, "AXFrame", e.frame), AXError::Success);
          s.entries.push_back(e);
        }
      }
      out.push_back(s);
    }
    return out;
  }
  std::vector<double> ids(const AXElement& button) {
    AXValue v;
    if (accessibility().copyAttributeValue(button, "AXWindowsIDs", v) != AXError::Success) return {};
    return v.numbers().value_or(std::vector<double>{});
  }
  // The front window of the normal layer.
  WindowNumber frontWindow() const {
    for (const auto& w : desk_->stack())
      if (w.layer == 0) return w.number;
    return 0;
  }
  static std::vector<double> numbers(std::initializer_list<WindowNumber> ws) { return {ws.begin(), ws.end()}; }

  sim::SimStageManager* sm = nullptr;
};

TEST_F(StageManagerSimTest, StripsListTheStagesOffStagePerDisplay) {
  sm->setGroups({{a1(), a2()}, {b2()}, {g2()}, {b1()}, {g1()}});
  EXPECT_TRUE(readStrips().empty()) << "Stage Manager is off";

  sm->setEnabled(true);
  EXPECT_TRUE(dock().stageManagerEnabled());
  const auto strips = readStrips();
  ASSERT_EQ(strips.size(), 2u);
  // Primary: its visible frame (0, 25, 1440, 805) top-left; Alpha's stage is in front.
  EXPECT_EQ(strips[0].frame, Rect(0, 25, 160, 805));
  ASSERT_EQ(strips[0].entries.size(), 2u);
  EXPECT_EQ(strips[0].entries[0].ids, numbers({b2()}));
  EXPECT_EQ(strips[0].entries[0].frame, Rect(20, 65, 120, 90));
  EXPECT_EQ(strips[0].entries[1].ids, numbers({g2()}));
  EXPECT_EQ(strips[0].entries[1].frame, Rect(20, 175, 120, 90));
  // Second display (x 1440-3360, y -180-900 top-left, menu bar 25): Beta 1 in front, Gamma 1 aside.
  EXPECT_EQ(strips[1].frame, Rect(1440, -155, 160, 1055));
  ASSERT_EQ(strips[1].entries.size(), 1u);
  EXPECT_EQ(strips[1].entries[0].ids, numbers({g1()}));
  // Windows in the strip show as their thumbnail; those on stage as themselves.
  EXPECT_EQ(desk().window(b2())->screenRect, Rect(20, 65, 120, 90));
  EXPECT_EQ(desk().window(a1())->screenRect, std::nullopt);

  // What the switching control and the window tracking read of it.
  EXPECT_EQ(MyMethod::windowManagerSideStageWindowIDSet(),
            (std::set<std::int32_t>{std::int32_t(b2()), std::int32_t(g2()), std::int32_t(g1())}));
  const auto second = MyMethod::windowManagerStageArray(Rect(1440, -180, 1920, 1080));
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].frontmostWindowID, std::int32_t(g1()));

  // Turned off by the user (the Dock area's state): the strips go once its notice arrives.
  const AXElement stale = strips[0].entries[0].button;
  sim::simDock(desk()).setStageManager(false, false);
  rt.drain();
  EXPECT_TRUE(readStrips().empty());
  AXValue v;
  EXPECT_EQ(accessibility().copyAttributeValue(stale, "AXWindowsIDs", v), AXError::InvalidUIElement);
  EXPECT_EQ(desk().window(b2())->screenRect, std::nullopt);
}

TEST_F(StageManagerSimTest, EntriesListTheirWindowsFrontmostFirstAndFollowARaiseAfterTheDelay) {
  desk().raiseWindow(a2());
  desk().raiseWindow(a1());
  sm->setReorderDelay(0.05);
  sm->setGroups({{b2()}, {a2(), a1()}});
  sm->setEnabled(true);
  const AXElement entry = sm->entryFor(a1());
  ASSERT_TRUE(entry);
  EXPECT_EQ(ids(entry), numbers({a1(), a2()}));

  // Through the clock (timers run) and through a caller's own sleep (nothing runs): either way
  // the same entry shows the new order once the delay is over, and not before.
  struct Case {
    WindowNumber raise;
    bool sleep;
  };
  for (const Case& c : {Case{a2(), false}, Case{a1(), true}}) {
    log().clear();
    ASSERT_EQ(accessibility().performAction(desk().windowElement(c.raise), "AXRaise"), AXError::Success);
    const WindowNumber other = c.raise == a1() ? a2() : a1();
    EXPECT_EQ(ids(entry), numbers({other, c.raise}));
    c.sleep ? runtime().sleep(0.04) : rt.advance(0.04);
    EXPECT_EQ(ids(entry), numbers({other, c.raise}));
    c.sleep ? runtime().sleep(0.01) : rt.advance(0.01);
    EXPECT_EQ(ids(entry), numbers({c.raise, other})) << "sleep " << c.sleep;
    EXPECT_EQ(sm->entryFor(c.raise), entry) << "reordered in place, not rebuilt";
    EXPECT_TRUE(sim::containsInOrder(log().texts({sim::LogKind::Other}),
                                     {"strip entry (" + std::to_string(c.raise) + ", " + std::to_string(other) + ")"}));
  }
}

// "AXAddToStage" joins the entry's windows to the stage in front; "AXPress" puts its stage in
// front. The windows come forward at once; the strip is rebuilt after the delay and the old
// entries answer invalid element.
TEST_F(StageManagerSimTest, AnEntryComesOnStageAndTheStripFollowsLater) {
  const std::string b = std::to_string(b2()), g = std::to_string(g2());
  const std::string a = std::to_string(a1()) + ", " + std::to_string(a2());
  struct Case {
    std::string action, logged, stripLogged;
    std::vector<std::vector<double>> stripAfter;
    std::vector<std::vector<WindowNumber>> groupsAfter;
  };
  const Case cases[] = {
      {"AXAddToStage",
       "add to stage (" + b + ")",
       "strip display 0: (" + g + ")",
       {numbers({g2()})},
       {{b2(), a1(), a2()}, {g2()}}},
      {"AXPress",
       "show stage (" + b + ")",
       "strip display 0: (" + a + ") (" + g + ")",
       {numbers({a1(), a2()}), numbers({g2()})},
       {{b2()}, {a1(), a2()}, {g2()}}},
  };
  sm->setEnabled(true);
  for (const Case& c : cases) {
    desk().raiseWindow(a2());
    desk().raiseWindow(a1());
    desk().activateApp(alpha);
    sm->setGroups({{a1(), a2()}, {b2()}, {g2()}});
    const auto before = readStrips();
    ASSERT_EQ(before.size(), 1u);
    const AXElement entry = before[0].entries[0].button;
    log().clear();

    ASSERT_EQ(accessibility().performAction(entry, c.action), AXError::Success) << c.action;
    EXPECT_EQ(frontWindow(), b2());
    EXPECT_EQ(desk().frontmostPid(), beta);
    EXPECT_EQ(desk().window(b2())->screenRect, std::nullopt) << "off the strip at once";
    EXPECT_EQ(readStrips()[0].entries[0].button, entry) << "the strip has not followed yet";
    EXPECT_TRUE(sm->reorderPending());

    rt.advance(0.05);
    EXPECT_FALSE(sm->reorderPending());
    const auto strips = readStrips();
    ASSERT_EQ(strips.size(), 1u);
    std::vector<std::vector<double>> after;
    for (const auto& e : strips[0].entries) after.push_back(e.ids);
    EXPECT_EQ(after, c.stripAfter) << c.action;
    EXPECT_EQ(sm->groups(), c.groupsAfter) << c.action;
    EXPECT_EQ(accessibility().performAction(entry, c.action), AXError::InvalidUIElement);
    EXPECT_THAT(log().texts({sim::LogKind::Action, sim::LogKind::Activation, sim::LogKind::Other}),
                ElementsAre(c.action, c.logged, "activate Beta", c.stripLogged, c.action + " -> invalid element"));
  }
}

TEST_F(StageManagerSimTest, ClosedWindowsLeaveTheStripAfterTheDelay) {
  sm->setEnabled(true);
  sm->setGroups({{a1()}, {a2(), g2()}, {b2()}});
  const AXElement pair = sm->entryFor(g2()), single = sm->entryFor(b2());

  desk().closeWindow(g2());  // the entry keeps a window: it changes in place
  desk().closeWindow(b2());  // the entry is gone: the strip is rebuilt
  EXPECT_EQ(ids(single), numbers({b2()}));
  rt.advance(0.05);
  const auto strips = readStrips();
  ASSERT_EQ(strips.size(), 1u);
  ASSERT_EQ(strips[0].entries.size(), 1u);
  EXPECT_EQ(strips[0].entries[0].ids, numbers({a2()}));
  EXPECT_EQ(ids(single), std::vector<double>{});
  EXPECT_NE(strips[0].entries[0].button, pair) << "rebuilt with the other entry gone";

  // An application that quits takes its stages with it.
  desk().terminateApp(alpha);
  rt.advance(0.05);
  EXPECT_TRUE(readStrips().empty());
  EXPECT_TRUE(sm->groups().empty());
}

// The core's add-to-stage for a window further back in its entry, of an application not in front:
// it raises the window and waits in 0.02 s steps for the strip to show it in front.
TEST_F(StageManagerSimTest, AddingAWindowWaitsForTheStripToFollowItsRaise) {
  struct Case {
    double delay;
    int result;
    std::size_t waits;
  };
  for (const Case& c : {Case{0.05, 1, 3}, Case{0.5, 0, 9}}) {
    sm->setEnabled(true);
    sm->setReorderDelay(c.delay);
    desk().raiseWindow(g2());
    desk().raiseWindow(b2());
    desk().activateApp(alpha);
    sm->setGroups({{a1(), a2()}, {b2(), g2()}});
    ASSERT_EQ(sm->groups()[1], (std::vector<WindowNumber>{b2(), g2()}));
    rt.drain();
    log().clear();

    EXPECT_EQ(MyMethod::windowManagerAddWindowToStage(std::int32_t(g2()), desk().windowElement(g2())), c.result)
        << "delay " << c.delay;
    EXPECT_EQ(log().texts({sim::LogKind::Wait}).size(), c.waits) << "delay " << c.delay;
    if (c.result == 1) {
      EXPECT_EQ(sm->groups().front(), (std::vector<WindowNumber>{g2(), b2(), a1(), a2()}));
    }
    rt.advance(1);
  }
}

// A hidden strip lies a strip's width beyond the display's edge, its elements where it shows;
// the pointer arriving at that edge brings it out after the delay and leaving it puts it away. A
// pointer already resting at the edge does not push until it leaves and comes back. The strip at
// the left, and at the right with the Dock at the left.
TEST_F(StageManagerSimTest, AHiddenStripComesOutAtThePointersPushAndGoesAwayBehindIt) {
  for (const DockOrientation side : {DockOrientation::Bottom, DockOrientation::Left}) {
    SCOPED_TRACE(side == DockOrientation::Left ? "strip at the right" : "strip at the left");
    desk().setDockOrientation(side);
    const bool right = side == DockOrientation::Left;
    sm->setEnabled(false);
    sm->setGroups({{a1(), a2()}, {b2()}, {g2()}});
    const Point middle{700, 400};
    sim::simEvents(desk()).injectMove(middle);
    sm->setEnabled(true, true);
    const auto strips = readStrips();
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(strips[0].entries.size(), 2u);
    const Rect strip = strips[0].frame, entry = strips[0].entries[0].frame;
    EXPECT_EQ(entry.width(), 120);
    const Rect away(entry.minX() + (right ? 160 : -160), entry.minY(), entry.width(), entry.height());
    const Point edge{right ? strip.maxX() - 0.01 : strip.minX(), entry.midY()};
    const Point onEntry{right ? entry.maxX() - 1 : entry.minX() + 1, entry.midY()};
    auto shown = [&] { return desk().window(b2())->screenRect; };
    EXPECT_EQ(shown(), away) << "put away: the thumbnail off the display";
    EXPECT_FALSE(sm->stripOut(0));
    log().clear();

    sim::simEvents(desk()).injectMove(edge);
    EXPECT_EQ(shown(), away) << "the slide takes the delay";
    rt.advance(0.05);
    EXPECT_EQ(shown(), entry);
    EXPECT_TRUE(sm->stripOut(0));
    EXPECT_EQ(readStrips()[0].entries[0].button, strips[0].entries[0].button) << "the same elements";
    sim::simEvents(desk()).injectMove(onEntry);
    rt.advance(0.05);
    EXPECT_EQ(shown(), entry) << "the pointer on the strip keeps it out";
    sim::simEvents(desk()).injectMove(middle);
    rt.advance(0.05);
    EXPECT_EQ(shown(), away);
    EXPECT_THAT(log().texts({sim::LogKind::Other}), ::testing::IsSupersetOf({std::string("strip display 0 brought out"),
                                                                             std::string("strip display 0 put away")}));

    // Hidden while the pointer rests at the edge: moving along the edge does not push.
    sm->setEnabled(false);
    sim::simEvents(desk()).injectMove(edge);
    sm->setEnabled(true, true);
    sim::simEvents(desk()).injectMove(Point{edge.x, edge.y + 30});
    rt.advance(0.05);
    EXPECT_EQ(shown(), away);
    sim::simEvents(desk()).injectMove(middle);
    sim::simEvents(desk()).injectMove(edge);
    rt.advance(0.05);
    EXPECT_EQ(shown(), entry);

    // Not hidden any more: shown at once wherever the pointer is.
    sim::simEvents(desk()).injectMove(middle);
    sm->setEnabled(true, false);
    EXPECT_EQ(shown(), entry);
    EXPECT_TRUE(sm->stripOut(0));
  }
}

}  // namespace
