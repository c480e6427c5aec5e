// The simulated events: monitors (local ones change or swallow), the listen-only tap and its
// time-out notice, the input state, and posted events that act (symbolic hot keys, button clicks).
#include <gmock/gmock.h>

#include "platform/events.h"
#include "platform/sim/sim_areas.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class EventsTest : public TwoDisplaysDockBottom {
 protected:
  sim::SimEvents& ev() { return sim::simEvents(desk()); }
  static Event keyTo(int pid, std::uint16_t key) {
    Event e = Event::keyboard(key, true);
    e.targetPid = pid;
    return e;
  }
};

TEST_F(EventsTest, LocalMonitorsChangeOrSwallowOwnEventsOnly) {
  std::vector<std::uint16_t> second, global;
  events().addLocalMonitor(eventMaskBit(EventType::KeyDown), [](const Event& e) -> std::optional<Event> {
    if (e.keyCode == kVK_ANSI_A) return std::nullopt;
    Event changed = e;
    if (e.keyCode == kVK_ANSI_S) changed.keyCode = kVK_ANSI_D;
    return changed;
  });
  events().addLocalMonitor(eventMaskBit(EventType::KeyDown), [&](const Event& e) -> std::optional<Event> {
    second.push_back(e.keyCode);
    return e;
  });
  int mouseMonitorCalls = 0;
  events().addLocalMonitor(eventMaskBit(EventType::LeftMouseDown), [&](const Event& e) -> std::optional<Event> {
    ++mouseMonitorCalls;
    return e;
  });
  events().addGlobalMonitor(kEventMaskAny, [&](const Event& e) { global.push_back(e.keyCode); });

  ev().inject(keyTo(sim::SimDesktop::kOwnPid, kVK_ANSI_A));
  ev().inject(keyTo(sim::SimDesktop::kOwnPid, kVK_ANSI_S));
  ev().inject(keyTo(sim::SimDesktop::kOwnPid, kVK_ANSI_Q));
  ev().inject(keyTo(alpha, kVK_ANSI_W));
  EXPECT_TRUE(second.empty()) << "monitors run on the main queue";
  rt.drain();

  EXPECT_THAT(second, ElementsAre(kVK_ANSI_D, kVK_ANSI_Q));
  EXPECT_EQ(mouseMonitorCalls, 0);
  ASSERT_EQ(ev().deliveredToOwnApplication().size(), 2u);
  EXPECT_EQ(ev().deliveredToOwnApplication()[0].keyCode, kVK_ANSI_D);
  EXPECT_THAT(global, ElementsAre(kVK_ANSI_W)) << "global monitors see other processes' events only";
}

TEST_F(EventsTest, GlobalMonitorsSeeKeysOnlyWhenTrusted) {
  int keys = 0, clicks = 0;
  events().addGlobalMonitor(eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::LeftMouseDown),
                            [&](const Event& e) { ++(e.type == EventType::KeyDown ? keys : clicks); });
  desk().setTrusted(false);
  ev().injectKey(kVK_ANSI_K, true);
  ev().injectClick({700, 500});
  rt.drain();
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(clicks, 1);
  desk().setTrusted(true);
  ev().injectKey(kVK_ANSI_K, true);
  rt.drain();
  EXPECT_EQ(keys, 1);
}

TEST_F(EventsTest, TapTimesOutWithANoticeAndStaysOffUntilEnabled) {
  std::vector<EventType> seen;
  const int tap =
      events().createListenOnlyTap(eventMaskBit(EventType::KeyDown), [&](const Event& e) { seen.push_back(e.type); });
  ASSERT_NE(tap, 0);

  ev().injectKey(kVK_ANSI_K, true);
  events().post(Event::keyboard(kVK_ANSI_L, true), EventTapLocation::Session);
  events().post(Event::keyboard(kVK_ANSI_J, true), EventTapLocation::AnnotatedSession);  // after the taps
  rt.drain();
  EXPECT_THAT(seen, ElementsAre(EventType::KeyDown, EventType::KeyDown));

  seen.clear();
  ev().timeOutTaps();
  EXPECT_FALSE(events().isTapEnabled(tap));
  ev().injectKey(kVK_ANSI_K, true);
  rt.drain();
  EXPECT_THAT(seen, ElementsAre(EventType::TapDisabledByTimeout));

  events().enableTap(tap, true);
  ev().injectKey(kVK_ANSI_K, true);
  rt.drain();
  EXPECT_THAT(seen, ElementsAre(EventType::TapDisabledByTimeout, EventType::KeyDown));
}

TEST_F(EventsTest, SlowTapCallbackIsDisabledByTheSystem) {
  std::vector<EventType> seen;
  const int tap = events().createListenOnlyTap(eventMaskBit(EventType::KeyDown), [&](const Event& e) {
    seen.push_back(e.type);
    if (e.type == EventType::KeyDown) runtime().sleep(1.5);
  });
  ev().injectKey(kVK_ANSI_K, true);
  ev().injectKey(kVK_ANSI_L, true);
  rt.drain();
  // The second key was queued before the tap went off, but a disabled tap sees nothing more.
  EXPECT_THAT(seen, ElementsAre(EventType::KeyDown, EventType::TapDisabledByTimeout));
  EXPECT_FALSE(events().isTapEnabled(tap));

  desk().setTrusted(false);
  EXPECT_EQ(events().createListenOnlyTap(kEventMaskAny, [](const Event&) {}), 0);
}

TEST_F(EventsTest, PostedSymbolicHotKeySwitchesTheSpaceButNotWhenPostedToAProcess) {
  desk().addSpace(0);
  const SpaceId first = desk().currentSpace(0);
  events().postToPid(alpha, Event::keyboard(kVK_RightArrow, true, kModifierControl));
  EXPECT_EQ(desk().currentSpace(0), first) << "a process's own key, not the system's";

  events().post(Event::keyboard(kVK_RightArrow, true, kModifierControl));
  EXPECT_NE(desk().currentSpace(0), first) << "acts at once, without the main queue";
  EXPECT_THAT(log().texts({sim::LogKind::Event, sim::LogKind::HotKey, sim::LogKind::Space}),
              ElementsAre("post to " + std::to_string(alpha) + " key down 124 flags 262144",
                          "post key down 124 flags 262144", "symbolic hot key 81",
                          "switch space " + std::to_string(first) + " -> " + std::to_string(desk().currentSpace(0))));
}

TEST_F(EventsTest, PostedClickOnAButtonPressesIt) {
  // "Alpha 1" is at (100, 100); its close button sits 7 points in, 6 down, 14 x 16.
  const Point close{110, 110}, content{400, 400};
  struct Case {
    const char* name;
    Point down, up;
    int pid;  // 0: posted globally
    bool closes;
  } cases[] = {
      {"press elsewhere, release on the button", content, close, 0, false},
      {"to another process", close, close, beta, false},
      {"down and up on the button", close, close, 0, true},
  };
  for (const auto& c : cases) {
    const Event down = Event::mouse(EventType::LeftMouseDown, c.down), up = Event::mouse(EventType::LeftMouseUp, c.up);
    if (c.pid) {
      events().postToPid(c.pid, down);
      events().postToPid(c.pid, up);
    } else {
      events().post(down);
      events().post(up);
    }
    EXPECT_EQ(!desk().window(windows[0][0]).has_value(), c.closes) << c.name;
  }
  EXPECT_EQ(events().pointerLocation(), close) << "posted mouse events move the pointer";
}

TEST_F(EventsTest, ModifierStateAndSources) {
  ev().injectFlags(kModifierShift);
  EXPECT_EQ(events().currentModifierFlags(), kModifierShift | kModifierDeviceLeftShift);

  events().post(Event::keyboard(kVK_ANSI_K, true, kModifierCommand), EventTapLocation::HID, EventSourceState::Private);
  events().post(Event::keyboard(kVK_ANSI_K, true, kModifierCommand));
  const auto others = ev().deliveredToOthers();  // the flags change, then the two keys
  ASSERT_EQ(others.size(), 3u);
  EXPECT_EQ(others[1].modifierFlags, kModifierCommand) << "a private source keeps the held keys out";
  EXPECT_EQ(others[2].modifierFlags & kModifierShortcutMask, kModifierCommand | kModifierShift);
  EXPECT_EQ(others[2].targetPid, alpha) << "keys go to the frontmost application";

  ev().injectFlags(0);
  EXPECT_EQ(events().currentModifierFlags(), 0u);
}

TEST_F(EventsTest, PointerButtonsClickCountsAndWarp) {
  ev().inject(Event::mouse(EventType::LeftMouseDown, {300, 300}));
  EXPECT_EQ(events().pressedMouseButtons(), 1u);
  ev().injectMove({320, 310});
  ev().inject(Event::mouse(EventType::LeftMouseUp, {320, 310}));
  EXPECT_EQ(events().pressedMouseButtons(), 0u);
  const auto dragged = ev().deliveredToOthers().at(1);
  EXPECT_EQ(dragged.type, EventType::LeftMouseDragged);
  EXPECT_EQ(dragged.deltaX, 20);
  EXPECT_EQ(dragged.windowNumber, windows[0][0]);
  EXPECT_EQ(dragged.screenLocation, (Point{320, 590})) << "900-high primary, y up";

  std::vector<int> counts;
  events().addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown),
                            [&](const Event& e) { counts.push_back(e.clickCount); });
  ev().injectClick({500, 500});
  rt.advance(0.2);
  ev().injectClick({501, 502});
  rt.advance(0.6);
  ev().injectClick({501, 502});
  rt.drain();
  EXPECT_THAT(counts, ElementsAre(1, 2, 1));

  const std::size_t before = ev().deliveredToOthers().size();
  events().warpPointer({40, 50});
  EXPECT_EQ(events().pointerLocation(), (Point{40, 50}));
  EXPECT_EQ(events().mouseLocation(), (Point{40, 850}));
  EXPECT_EQ(ev().deliveredToOthers().size(), before) << "a warp sends no event";
  EXPECT_EQ(log().texts({sim::LogKind::Warp}), std::vector<std::string>{"warp (40, 50)"});

  events().associateMouseAndCursor(false);
  ev().injectMove({60, 60});
  EXPECT_EQ(events().pointerLocation(), (Point{40, 50})) << "the cursor stays while dissociated";
}

TEST_F(EventsTest, HeldKeyRepeatsOnTheKeyRepeatTiming) {
  ev().setKeyRepeat(0.5, 0.1);
  std::vector<std::pair<double, bool>> keys;  // (time since the press, repeat)
  const double start = rt.uptime();
  events().addGlobalMonitor(eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::KeyUp), [&](const Event& e) {
    keys.push_back({e.timestamp - start, e.isARepeat});
  });
  ev().holdKey(kVK_ANSI_X, 0.75);
  rt.advance(1);
  ASSERT_EQ(keys.size(), 5u);
  const double at[] = {0, 0.5, 0.6, 0.7, 0.75};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_NEAR(keys[i].first, at[i], 1e-9) << i;
    EXPECT_EQ(keys[i].second, i >= 1 && i <= 3) << i;
  }
}

TEST_F(EventsTest, GrabbedKeyboardSendsEveryKeyButTheHotKeysToThisProgram) {
  std::vector<std::string> own, global, hotKeyHeard;
  events().addLocalMonitor(kEventMaskAny, [&](const Event& e) -> std::optional<Event> {
    own.push_back(std::to_string(static_cast<int>(e.type)) + ":" + std::to_string(e.keyCode));
    return e;
  });
  events().addGlobalMonitor(kEventMaskAny, [&](const Event& e) { global.push_back(std::to_string(e.keyCode)); });
  ASSERT_TRUE(hotKeys().registerHotKey(HotKey{"list", KeyCombo{kVK_Tab, kHotKeyOptionKey},
                                              [&](const HotKeyEvent& e) { hotKeyHeard.push_back(e.identifier); }}));
  desk().setTrusted(true);

  ASSERT_TRUE(events().grabKeyboard());
  EXPECT_TRUE(events().grabKeyboard()) << "taking it twice is harmless";
  EXPECT_TRUE(events().keyboardGrabbed());
  ev().injectFlags(kModifierOption);
  ev().injectKey(kVK_Tab, true, kModifierOption);  // the hot key still fires
  ev().injectKey(kVK_Escape, true);                // the frontmost application would have had it
  ev().injectFlags(0);
  rt.drain();
  EXPECT_THAT(own, ElementsAre("12:0", "10:53", "12:0"));
  EXPECT_THAT(hotKeyHeard, ElementsAre("list"));
  EXPECT_TRUE(global.empty()) << "no other program saw a key";

  events().ungrabKeyboard();
  events().ungrabKeyboard();
  EXPECT_FALSE(events().keyboardGrabbed());
  own.clear();
  ev().injectKey(kVK_Escape, true);
  rt.drain();
  EXPECT_TRUE(own.empty());
  EXPECT_THAT(global, ElementsAre("53"));

  ev().setKeyboardGrabbedElsewhere(true);
  EXPECT_FALSE(events().grabKeyboard());
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(log().texts({sim::LogKind::Event}),
            (std::vector<std::string>{"grab keyboard", "ungrab keyboard", "grab keyboard refused"}));
}

// The simulator answers a grab asked ahead at once: taken, or refused while held elsewhere.
TEST_F(EventsTest, AKeyboardAskedAheadIsTakenOrRefusedAtOnce) {
  events().grabKeyboardAhead();
  EXPECT_TRUE(events().keyboardGrabbed());
  events().ungrabKeyboard();
  ev().setKeyboardGrabbedElsewhere(true);
  events().grabKeyboardAhead();
  EXPECT_FALSE(events().keyboardGrabbed());
  EXPECT_EQ(log().texts({sim::LogKind::Event}),
            (std::vector<std::string>{"grab keyboard", "ungrab keyboard", "grab keyboard refused"}));
}

TEST_F(EventsTest, AKeyboardGivenBackTypesItsKeysToTheFrontmostApplication) {
  ASSERT_TRUE(events().grabKeyboard());
  Event escape, a;
  escape.type = a.type = EventType::KeyDown;
  escape.keyCode = kVK_Escape;
  a.keyCode = kVK_ANSI_A;
  const std::size_t before = ev().deliveredToOthers().size();
  events().ungrabKeyboardTyping({escape, a});
  EXPECT_FALSE(events().keyboardGrabbed());
  std::vector<std::string> typed;
  const auto others = ev().deliveredToOthers();
  for (std::size_t i = before; i < others.size(); ++i)
    typed.push_back(std::to_string(static_cast<int>(others[i].type)) + ":" + std::to_string(others[i].keyCode));
  EXPECT_EQ(typed, (std::vector<std::string>{"10:53", "11:53", "10:0", "11:0"}));
}

// A panel's switch gives the keyboard back once the window switched to has the focus: the keys no
// monitor had yet (none reaches one while the switch runs) and those typed meanwhile wait for it and
// reach it in order; a key a monitor took never does. A window that never gets the focus holds them half a second, then the focus as it is
// gets them; taking the keyboard again ends the wait at once.
TEST_F(EventsTest, AKeyboardGivenBackOnceAWindowHasTheFocusKeepsTheKeysTypedMeanwhileForIt) {
  std::vector<std::uint16_t> monitored;
  WindowNumber switchTo = windows[1][0];
  events().addLocalMonitor(eventMaskBit(EventType::KeyDown), [&](const Event& e) -> std::optional<Event> {
    monitored.push_back(e.keyCode);
    if (e.keyCode == kVK_Return) {
      // The switch runs the main queue while it waits for the window: the keys after it wait.
      runtime().runFor(0.05);
      events().ungrabKeyboardOnceFocused(switchTo);
    }
    return std::nullopt;
  });
  const auto typedSince = [this](std::size_t since) {
    std::vector<std::string> typed;
    const auto others = ev().deliveredToOthers();
    for (std::size_t i = since; i < others.size(); ++i)
      typed.push_back(std::to_string(others[i].targetPid) + ":" + std::to_string(static_cast<int>(others[i].type)) +
                      ":" + std::to_string(others[i].keyCode));
    return typed;
  };
  const std::string toBeta = std::to_string(beta) + ":";

  ASSERT_TRUE(events().grabKeyboard());
  std::size_t since = ev().deliveredToOthers().size();
  ev().injectKey(kVK_Tab, true);
  ev().injectKey(kVK_Return, true);
  ev().injectKey(kVK_ANSI_S, true);  // typed before the switch's turn came
  ev().injectKey(kVK_ANSI_S, false);
  rt.drain();
  EXPECT_THAT(monitored, ElementsAre(kVK_Tab, kVK_Return));
  EXPECT_FALSE(events().keyboardGrabbed()) << "given back as far as the panels go";
  ev().injectKey(kVK_ANSI_D, true);  // typed while the manager has yet to focus Beta
  rt.advance(0.2);
  EXPECT_TRUE(typedSince(since).empty()) << "neither Alpha, left, nor a panel had them";
  desk().activateApp(beta);
  rt.advance(0.05);
  EXPECT_EQ(typedSince(since),
            (std::vector<std::string>{toBeta + "10:1", toBeta + "11:1", toBeta + "10:2", toBeta + "11:2"}));
  EXPECT_THAT(monitored, ElementsAre(kVK_Tab, kVK_Return)) << "the kept keys reached no monitor";
  const auto texts = log().texts({sim::LogKind::Event});
  ASSERT_GE(texts.size(), 3U);
  EXPECT_EQ(texts[1], "ungrab keyboard once window " + std::to_string(windows[1][0]) + " has the focus");
  EXPECT_EQ(texts[2], "ungrab keyboard");

  // Gamma never gets the focus: after half a second Beta, which has it, gets the key.
  switchTo = windows[2][0];
  ASSERT_TRUE(events().grabKeyboard());
  since = ev().deliveredToOthers().size();
  ev().injectKey(kVK_Return, true);
  ev().injectKey(kVK_ANSI_F, true);
  rt.advance(0.4);
  EXPECT_TRUE(typedSince(since).empty());
  rt.advance(0.2);
  EXPECT_EQ(typedSince(since), (std::vector<std::string>{toBeta + "10:3", toBeta + "11:3"}));

  // A panel taking the keyboard while the wait runs: the kept key goes first, the next is the panel's.
  ASSERT_TRUE(events().grabKeyboard());
  since = ev().deliveredToOthers().size();
  ev().injectKey(kVK_Return, true);
  ev().injectKey(kVK_ANSI_G, true);
  rt.drain();
  ASSERT_TRUE(events().grabKeyboard());
  EXPECT_TRUE(events().keyboardGrabbed());
  ev().injectKey(kVK_ANSI_H, true);
  rt.drain();
  EXPECT_EQ(typedSince(since), (std::vector<std::string>{toBeta + "10:5", toBeta + "11:5"}));
  EXPECT_EQ(monitored.back(), kVK_ANSI_H);
  events().ungrabKeyboard();
}

}  // namespace

namespace {

TEST_F(EventsTest, AWindowPickTakesTheClickFromEveryoneAndTellsTheWindowUnderIt) {
  std::vector<Event> told;
  int clicksSeen = 0;
  events().addGlobalMonitor(eventMaskBit(EventType::LeftMouseUp), [&](const Event&) { ++clicksSeen; });
  ASSERT_TRUE(events().beginWindowPick([&](const Event& e) { told.push_back(e); }));
  EXPECT_FALSE(events().beginWindowPick([](const Event&) {})) << "one pick at a time";
  const Rect frame = desk().window(windows[0][0])->frame;
  ev().injectClick(Point{frame.origin.x + 20, frame.origin.y + 20});
  EXPECT_TRUE(told.empty()) << "told on the main queue";
  rt.drain();
  ASSERT_EQ(told.size(), 1U);
  EXPECT_EQ(told[0].type, EventType::LeftMouseUp);
  EXPECT_EQ(told[0].windowNumber, windows[0][0]);
  EXPECT_FALSE(told[0].ownWindow);
  EXPECT_EQ(clicksSeen, 0) << "the picking click reaches no one else";
  EXPECT_FALSE(ev().windowPickRuns()) << "a pick ends with its answer";

  // Escape ends a pick; the end without an answer tells nothing; a held pointer refuses one.
  ASSERT_TRUE(events().beginWindowPick([&](const Event& e) { told.push_back(e); }));
  ev().injectKey(kVK_ANSI_A, true);
  ev().injectKey(kVK_Escape, true);
  rt.drain();
  ASSERT_EQ(told.size(), 2U);
  EXPECT_EQ(told[1].type, EventType::KeyDown);
  EXPECT_EQ(told[1].keyCode, kVK_Escape);
  ASSERT_TRUE(events().beginWindowPick([&](const Event& e) { told.push_back(e); }));
  events().endWindowPick();
  ev().injectClick(Point{frame.origin.x + 20, frame.origin.y + 20});
  rt.drain();
  EXPECT_EQ(told.size(), 2U);
  EXPECT_EQ(clicksSeen, 1);
  ev().setPointerGrabbedElsewhere(true);
  EXPECT_FALSE(events().beginWindowPick([](const Event&) {}));
  const auto entries = log().entries();
  int began = 0;
  for (const auto& entry : entries) began += entry.text == "window pick began";
  EXPECT_EQ(began, 3);
}

}  // namespace

namespace {

TEST_F(EventsTest, AnEntryAreaHearsThePointerComingInOncePerVisit) {
  // The primary is 1440 x 900: its right-top corner is (1440, 900) in screen coordinates; an
  // application window lies over the spot, which does not hide the area.
  int entered = 0;
  const int token = events().addPointerEntryArea(Rect{1438, 898, 4, 4}, [&] { ++entered; });
  struct Step {
    Point at;  // top left
    int entered;
  } steps[] = {
      {{700, 400}, 0},  {{1439, 0}, 1},  // in, at the screen's last point
      {{1438, 1}, 1},                    // moving inside
      {{1300, 100}, 1}, {{1439, 2}, 2},  // out and in again
  };
  for (const auto& s : steps) {
    ev().injectMove(s.at);
    rt.drain();
    EXPECT_EQ(entered, s.entered) << s.at.x << "," << s.at.y;
  }
  // An area made under the pointer waits for it to leave and come back.
  events().removePointerEntryArea(token);
  int second = 0;
  events().addPointerEntryArea(Rect{1438, 898, 4, 4}, [&] { ++second; });
  ev().injectMove(Point{1438, 0});
  rt.drain();
  EXPECT_EQ(second, 0);
  ev().injectMove(Point{700, 400});
  ev().injectMove(Point{1439, 0});
  rt.drain();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(entered, 2) << "a removed area hears nothing";
}

}  // namespace

namespace {

TEST_F(EventsTest, TheDesktopsCaughtWheelReachesOnlyTheGlobalMonitorsAndAWindowKeepsItsOwn) {
  // The primary is 1440 x 900: a square on its bare desktop right of every window (its top-left
  // corner has the menu bar), and one over Alpha 1 (100, 100, 800 x 600 top left), both in screen
  // coordinates.
  int heard = 0;
  events().addGlobalMonitor(eventMaskBit(EventType::ScrollWheel), [&](const Event&) { ++heard; });
  const int bare = events().catchDesktopWheel(Rect{1200, 300, 4, 4});
  const int overWindow = events().catchDesktopWheel(Rect{400, 500, 100, 100});
  auto othersWheels = [&] {
    int n = 0;
    for (const Event& e : ev().deliveredToOthers()) n += e.type == EventType::ScrollWheel;
    return n;
  };
  struct Step {
    Point at;    // top left
    int others;  // wheel steps other processes have had by then
    int heard;   // and the global monitors
  } steps[] = {
      {{1202, 598}, 0, 1},  // the bare desktop in the square: ours alone
      {{1200, 596}, 0, 2},  // its edge
      {{450, 350}, 1, 3},   // Alpha 1 keeps its wheel
      {{1300, 100}, 2, 4},  // the desktop outside every square
  };
  for (const auto& s : steps) {
    ev().injectMove(s.at);
    ev().inject(Event::scroll(-1));
    rt.drain();
    EXPECT_EQ(othersWheels(), s.others) << s.at.x << "," << s.at.y;
    EXPECT_EQ(heard, s.heard) << s.at.x << "," << s.at.y;
  }
  // Released, the square's wheel goes to the desktop again.
  events().releaseDesktopWheel(bare);
  events().releaseDesktopWheel(overWindow);
  ev().injectMove(Point{1202, 598});
  ev().inject(Event::scroll(-1));
  rt.drain();
  EXPECT_EQ(othersWheels(), 3);
  EXPECT_EQ(heard, 5);
}

}  // namespace

namespace {

// A hidden window's place caught over Alpha 1 (100, 100, 800 x 600 top left): presses, releases and
// wheel steps there reach the local monitors as in that window and no one else; outside it and
// once it is released they go where they went.
TEST_F(EventsTest, CaughtPressesReachOnlyTheLocalMonitorsAsInTheHiddenWindow) {
  std::vector<Event> local;
  int heard = 0;
  events().addLocalMonitor(kEventMaskAny, [&](const Event& e) -> std::optional<Event> {
    local.push_back(e);
    return e;
  });
  events().addGlobalMonitor(kEventMaskAny, [&](const Event& e) { heard += e.isMouseButtonEvent(); });
  // The primary is 1440 x 900: its left half, in screen coordinates.
  const int caught = events().catchPresses(77, Rect{0, 0, 720, 900});
  EXPECT_EQ(desk().log().entries().back().text, "catch presses for 77 at (0, 0, 720, 900)");
  const auto othersPresses = [&] {
    int n = 0;
    for (const Event& e : ev().deliveredToOthers()) n += e.isMouseButtonEvent();
    return n;
  };
  ev().injectClick(Point{300, 200});
  ev().injectMove(Point{300, 200});
  ev().inject(Event::scroll(-1));
  rt.drain();
  ASSERT_EQ(local.size(), 3u);
  EXPECT_EQ(local[0].type, EventType::LeftMouseDown);
  EXPECT_EQ(local[1].type, EventType::LeftMouseUp);
  EXPECT_EQ(local[2].type, EventType::ScrollWheel);
  for (const Event& e : local) {
    EXPECT_EQ(e.windowNumber, 77u);
    EXPECT_TRUE(e.ownWindow);
    EXPECT_EQ(e.locationInWindow, (Point{300, 700}));
  }
  EXPECT_EQ(othersPresses(), 0) << "Alpha's application gets nothing";
  EXPECT_EQ(heard, 0);

  // Right of it Alpha 1 has its click as before; so has the caught place once released.
  ev().injectClick(Point{850, 200});
  rt.drain();
  EXPECT_EQ(othersPresses(), 2);
  events().releasePresses(caught);
  EXPECT_EQ(desk().log().entries().back().text, "release caught presses for 77");
  ev().injectClick(Point{300, 200});
  rt.drain();
  EXPECT_EQ(othersPresses(), 4);
  EXPECT_EQ(heard, 4);
  EXPECT_EQ(local.size(), 3u);
}

}  // namespace

// A desktop that reports trackpad gestures hands this program's pinches, rotations and swipes to
// its local monitors with their amounts; one that does not (an X server without touchpad gestures)
// delivers none of them, while its other input still comes.
TEST_F(EventsTest, TrackpadGesturesReachTheLocalMonitorsOnlyWhereTheDesktopReportsThem) {
  std::vector<std::string> seen;
  events().addLocalMonitor(eventMaskBit(EventType::Magnify) | eventMaskBit(EventType::Rotate) |
                               eventMaskBit(EventType::Swipe) | eventMaskBit(EventType::KeyDown),
                           [&](const Event& e) -> std::optional<Event> {
                             // Amounts in hundredths.
                             const auto n = [](double v) { return std::to_string(static_cast<int>(v * 100)); };
                             seen.push_back(std::to_string(static_cast<int>(e.type)) + " " + n(e.deltaX) + " " +
                                            n(e.deltaY) + " " + n(e.magnification));
                             return e;
                           });
  const auto gestures = [this] {
    for (const auto& [type, dx, dy, amount] :
         {std::tuple{EventType::Swipe, 1.0, 0.0, 0.0}, std::tuple{EventType::Swipe, 0.0, -1.0, 0.0},
          std::tuple{EventType::Magnify, 0.0, 0.0, 0.25}}) {
      Event e;
      e.type = type;
      e.deltaX = dx;
      e.deltaY = dy;
      e.magnification = amount;
      e.targetPid = sim::SimDesktop::kOwnPid;
      ev().inject(e);
    }
    ev().inject(keyTo(sim::SimDesktop::kOwnPid, kVK_ANSI_A));
    rt.drain();
  };
  EXPECT_TRUE(events().reportsTrackpadGestures());
  gestures();
  EXPECT_THAT(seen, ElementsAre("31 100 0 0", "31 0 -100 0", "30 0 0 25", "10 0 0 0"));

  seen.clear();
  ev().setReportsTrackpadGestures(false);
  EXPECT_FALSE(events().reportsTrackpadGestures());
  gestures();
  EXPECT_THAT(seen, ElementsAre("10 0 0 0")) << "the keys still come";
}
