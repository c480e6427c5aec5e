// Input on a real server: hot keys delivered from XTest key presses and refused when another client
// holds the grab, the listen-only tap seeing clicks it does not take, posted keys translated both
// ways, pointer warps, and a posted symbolic hot key switching the desktop.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_tracker.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

// Another X client, for grabs and windows that are not ours.
class OtherClient {
 public:
  OtherClient() : c_(xcb_connect(nullptr, nullptr)) { root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }
  ~OtherClient() { xcb_disconnect(c_); }
  xcb_connection_t* xcb() { return c_; }
  xcb_window_t root() const { return root_; }

  // An unmanaged window at a fixed place that listens for button presses.
  xcb_window_t clickTarget(Rect r) {
    const xcb_window_t w = xcb_generate_id(c_);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(r.origin.x), std::int16_t(r.origin.y),
                      std::uint16_t(r.size.width), std::uint16_t(r.size.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, w);
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    Reply<xcb_get_input_focus_reply_t> sync{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
    return w;
  }
  // An unmanaged window that takes the keyboard focus and counts the key presses it gets.
  xcb_window_t keyTarget() {
    const xcb_window_t w = clickTarget(Rect(10, 10, 50, 50));
    const std::uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS;
    xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
    Reply<xcb_get_input_focus_reply_t> sync{xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)};
    return w;
  }
  // `count` managed windows of this client (the manager frames and lists them), shown at once.
  std::vector<xcb_window_t> managedWindows(int count) {
    std::vector<xcb_window_t> out;
    for (int i = 0; i < count; ++i) {
      const xcb_window_t w = xcb_generate_id(c_);
      xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, std::int16_t(40 + 30 * i), 40, 80, 60, 0,
                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
      xcb_map_window(c_, w);
      out.push_back(w);
    }
    xcb_flush(c_);
    return out;
  }
  // How many of `windows` the manager lists, read on this client's own connection.
  std::size_t listed(const std::vector<xcb_window_t>& windows) {
    Reply<xcb_intern_atom_reply_t> atom{
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, 16, "_NET_CLIENT_LIST"), nullptr)};
    if (!atom) return 0;
    const xcb_atom_t list = atom->atom;
    Reply<xcb_get_property_reply_t> r{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, list, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr)};
    if (!r || r->format != 32) return 0;
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()));
    const std::vector<xcb_window_t> now(ids, ids + xcb_get_property_value_length(r.get()) / 4);
    return std::size_t(std::count_if(windows.begin(), windows.end(), [&](xcb_window_t w) {
      return std::find(now.begin(), now.end(), w) != now.end();
    }));
  }
  int keyPresses() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_KEY_PRESS) {
        ++keys_;
        keyCodes_.push_back(reinterpret_cast<xcb_key_press_event_t*>(e)->detail);
      }
      if ((e->response_type & 0x7f) == XCB_BUTTON_PRESS) ++presses_;
      std::free(e);
    }
    return keys_;
  }
  // The pressed keys' codes, in order.
  std::vector<xcb_keycode_t> keyCodes() {
    keyPresses();
    return keyCodes_;
  }
  int buttonPresses() {
    keyPresses();
    return presses_;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  int presses_ = 0;
  int keys_ = 0;
  std::vector<xcb_keycode_t> keyCodes_;
};

class X11Input : public X11Test {
 protected:
  void TearDown() override {
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    X11Test::TearDown();
  }
  // Polls `done` without running the main loop or delivering this program's events.
  static bool waitUntilOnly(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  void pressAndRelease(std::uint16_t keyCode, ModifierFlags flags) {
    platform::events().post(Event::keyboard(keyCode, true, flags));
    platform::events().post(Event::keyboard(keyCode, false, flags));
  }
};

TEST_F(X11Input, HotKeyPressAndReleaseArriveEvenWithCapsLockLit) {
  std::vector<HotKeyEvent> seen;
  HotKey hk{"Zentile.hotkey.test", KeyCombo{kVK_ANSI_K, kHotKeyControlKey | kHotKeyOptionKey},
            [&](const HotKeyEvent& e) { seen.push_back(e); }, true};
  ASSERT_TRUE(platform::hotKeys().registerHotKey(hk));
  EXPECT_EQ(platform::hotKeys().hotKeyWithIdentifier("Zentile.hotkey.test"), hk.combo);

  pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
  ASSERT_TRUE(waitFor([&] { return seen.size() == 2; }));
  EXPECT_TRUE(seen[0].pressed);
  EXPECT_FALSE(seen[1].pressed);
  EXPECT_EQ(seen[0].identifier, "Zentile.hotkey.test");

  // With Caps Lock lit the grab still holds (it is made under each lock state).
  const xcb_keycode_t caps = x().keyboard.keycodeForVirtualKey(kVK_CapsLock);
  ASSERT_TRUE(caps);
  x().input.key(caps, true);
  x().input.key(caps, false);
  pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
  EXPECT_TRUE(waitFor([&] { return seen.size() == 4; }));
  x().input.key(caps, true);
  x().input.key(caps, false);
  x().connection.sync();

  // Another combination of the same key is not this hot key; after unregistering nothing arrives.
  pressAndRelease(kVK_ANSI_K, kModifierControl);
  platform::hotKeys().unregisterHotKey("Zentile.hotkey.test");
  pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
  pump(0.2);
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(platform::hotKeys().allHotKeys().empty());
}

// Many new windows are told a few at a time; a hot key pressed meanwhile waits for none of the
// notices after the one being told when it came, and none of them is lost.
TEST_F(X11Input, AHotKeyPressedWhileABurstOfNewWindowsIsToldRunsBeforeTheRestOfIt) {
  using platform::x11::TrackerEvent;
  OtherClient other;
  int told = 0;
  std::optional<int> toldAtKey;
  ASSERT_TRUE(platform::hotKeys().registerHotKey({"Zentile.hotkey.duringBurst",
                                                  KeyCombo{kVK_ANSI_K, kHotKeyControlKey | kHotKeyOptionKey},
                                                  [&](const HotKeyEvent& e) {
                                                    if (e.pressed && !toldAtKey) toldAtKey = told;
                                                  },
                                                  false}));
  const int token = x().tracker.addListener([&](const TrackerEvent& e) {
    if (e.kind != TrackerEvent::Kind::WindowCreated) return;
    // Pressed while the first is told; the round trip brings the press in before the next.
    if (++told == 1) {
      pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
      x().connection.sync();
    }
  });
  // All listed before the tracking reads them (its turns run on the main queue, not run meanwhile).
  const std::vector<xcb_window_t> windows = other.managedWindows(12);
  ASSERT_TRUE(waitUntilOnly([&] { return other.listed(windows) == windows.size(); }, 10));
  ASSERT_TRUE(waitFor([&] { return told >= 12 && toldAtKey; }, 10)) << told << " of 12 new windows told";
  EXPECT_EQ(*toldAtKey, 1) << "the hot key ran after " << *toldAtKey << " notices of the burst";
  pump(0.2);
  EXPECT_EQ(told, 12);
  x().tracker.removeListener(token);
}

// The tracking reads every window over a connection of its own, off the main thread: a hot key
// pressed while such a read is out (held back here) is served at once, and the read, once let go,
// still tells every new window.
TEST_F(X11Input, AHotKeyIsServedWhileTheTrackingsReadIsOut) {
  using platform::x11::TrackerEvent;
  ASSERT_TRUE(x().tracker.readsAside());
  OtherClient other;
  std::mutex mutex;
  std::condition_variable changed;
  bool readHeld = false, letGo = false;
  x().tracker.setBeforeRead([&] {
    std::unique_lock lock(mutex);
    if (letGo) return;
    readHeld = true;
    changed.notify_all();
    // Bounded: a main thread that waits for this read holds the test only that long.
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return letGo; });
  });
  const auto letReadsGo = [&] {
    {
      std::lock_guard lock(mutex);
      letGo = true;
    }
    changed.notify_all();
    x().tracker.setBeforeRead(nullptr);
  };
  int told = 0, pressed = 0;
  std::optional<int> toldAtKey;
  ASSERT_TRUE(platform::hotKeys().registerHotKey({"Zentile.hotkey.duringRead",
                                                  KeyCombo{kVK_ANSI_K, kHotKeyControlKey | kHotKeyOptionKey},
                                                  [&](const HotKeyEvent& e) {
                                                    if (!e.pressed) return;
                                                    ++pressed;
                                                    if (!toldAtKey) toldAtKey = told;
                                                  },
                                                  false}));
  const int token = x().tracker.addListener([&](const TrackerEvent& e) {
    if (e.kind == TrackerEvent::Kind::WindowCreated) ++told;
  });
  const std::vector<xcb_window_t> windows = other.managedWindows(3);
  const bool held = waitFor(
      [&] {
        std::lock_guard lock(mutex);
        return readHeld;
      },
      10);
  if (held) {
    pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
    EXPECT_TRUE(waitFor([&] { return pressed == 1; }, 10)) << "the hot key waited for the tracking's read";
  }
  letReadsGo();
  ASSERT_TRUE(held) << "no read of the new windows began";
  EXPECT_EQ(toldAtKey, 0) << "the key came after the read it was pressed during";
  ASSERT_TRUE(waitUntilOnly([&] { return other.listed(windows) == windows.size(); }, 10));
  EXPECT_TRUE(waitFor([&] { return told == 3; }, 10)) << told << " of 3 new windows told";
  x().tracker.removeListener(token);
}

TEST_F(X11Input, OwnersThatDoNotAskForReleasesSeePressesOnly) {
  int presses = 0, releases = 0;
  ASSERT_TRUE(
      platform::hotKeys().registerHotKey({"Zentile.hotkey.pressOnly", KeyCombo{kVK_F5, kHotKeyCmdKey},
                                          [&](const HotKeyEvent& e) { (e.pressed ? presses : releases)++; }, false}));
  pressAndRelease(kVK_F5, kModifierCommand);
  ASSERT_TRUE(waitFor([&] { return presses == 1; }));
  pump(0.1);
  EXPECT_EQ(releases, 0);
}

TEST_F(X11Input, ARegistrationIsRefusedWhenTheCombinationIsTaken) {
  OtherClient other;
  const xcb_keycode_t j = x().keyboard.keycodeForVirtualKey(kVK_ANSI_J);
  const std::uint16_t mods = XCB_MOD_MASK_CONTROL | x().keyboard.modifierMap().alt;
  xcb_generic_error_t* err = xcb_request_check(
      other.xcb(),
      xcb_grab_key_checked(other.xcb(), 1, other.root(), mods, j, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  ASSERT_EQ(err, nullptr);

  auto& hotKeys = platform::hotKeys();
  EXPECT_FALSE(
      hotKeys.registerHotKey({"Zentile.hotkey.taken", KeyCombo{kVK_ANSI_J, kHotKeyControlKey | kHotKeyOptionKey},
                              [](const HotKeyEvent&) {}, false}));
  EXPECT_EQ(hotKeys.lastRefusal(), platform::HotKeyRefusal::HeldElsewhere);
  EXPECT_FALSE(hotKeys.hotKeyWithIdentifier("Zentile.hotkey.taken"));
  EXPECT_TRUE(hotKeys.allHotKeys().empty());

  // One combination has one owner within the program too; other combinations stay free.
  ASSERT_TRUE(hotKeys.registerHotKey(
      {"Zentile.hotkey.one", KeyCombo{kVK_ANSI_J, kHotKeyCmdKey}, [](const HotKeyEvent&) {}, false}));
  EXPECT_FALSE(hotKeys.registerHotKey(
      {"Zentile.hotkey.two", KeyCombo{kVK_ANSI_J, kHotKeyCmdKey}, [](const HotKeyEvent&) {}, false}));
  EXPECT_EQ(hotKeys.lastRefusal(), platform::HotKeyRefusal::TakenHere);
  EXPECT_EQ(hotKeys.allHotKeys(), std::vector<std::string>{"Zentile.hotkey.one"});
  // A key code no keyboard has is refused as no key, not as a key someone holds.
  for (const int keyCode : {99999999, 0x7FFF}) {
    EXPECT_FALSE(hotKeys.registerHotKey(
        {"Zentile.hotkey.none", KeyCombo{keyCode, kHotKeyCmdKey}, [](const HotKeyEvent&) {}, false}));
    EXPECT_EQ(hotKeys.lastRefusal(), platform::HotKeyRefusal::NoSuchKey) << keyCode;
  }
}

TEST_F(X11Input, ListenOnlyTapSeesAClickWithoutTakingIt) {
  OtherClient other;
  const Rect target(400, 300, 200, 150);
  other.clickTarget(target);

  std::vector<Event> tapped;
  const int tap = platform::events().createListenOnlyTap(
      eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::LeftMouseUp),
      [&](const Event& e) { tapped.push_back(e); });
  ASSERT_NE(tap, 0);
  EXPECT_TRUE(platform::events().isTapEnabled(tap));

  const Point p{450, 350};
  platform::events().post(Event::mouse(EventType::LeftMouseDown, p));
  platform::events().post(Event::mouse(EventType::LeftMouseUp, p));
  ASSERT_TRUE(waitFor([&] { return tapped.size() == 2; }));
  EXPECT_EQ(tapped[0].type, EventType::LeftMouseDown);
  EXPECT_EQ(tapped[0].location, p);
  EXPECT_EQ(tapped[0].clickCount, 1);
  EXPECT_EQ(tapped[1].type, EventType::LeftMouseUp);
  EXPECT_TRUE(waitFor([&] { return other.buttonPresses() == 1; })) << "the window under the pointer got the click";

  // A disabled tap hears nothing.
  platform::events().enableTap(tap, false);
  platform::events().post(Event::mouse(EventType::LeftMouseDown, p));
  platform::events().post(Event::mouse(EventType::LeftMouseUp, p));
  EXPECT_TRUE(waitFor([&] { return other.buttonPresses() == 2; }));
  EXPECT_EQ(tapped.size(), 2u);
  platform::events().removeTap(tap);
}

// Two clicks made while the program is busy (nothing read until both are in) keep the gap they
// were made with: a double click stays one, two slow clicks stay two.
TEST_F(X11Input, ClicksReadLateKeepTheTimeTheyWereMade) {
  OutsideHand hand(std::getenv("DISPLAY"));
  ASSERT_TRUE(hand.connected());
  hand.moveTo({600, 500});
  const double interval = platform::events().doubleClickInterval();
  struct Case {
    double gap;  // between the presses, in double-click intervals
    int secondClickCount;
  };
  for (const Case c : {Case{0.4, 2}, Case{1.5, 1}}) {
    std::vector<Event> downs;
    const int monitor = platform::events().addGlobalMonitor(eventMaskBit(EventType::LeftMouseDown),
                                                            [&](const Event& e) { downs.push_back(e); });
    pump(0.2);
    // The server stamps each press between its request leaving and the answer: the gap it made lies
    // within these bounds, however late this program reads either.
    using Clock = std::chrono::steady_clock;
    const auto beforeFirst = Clock::now();
    hand.button(true);
    const auto afterFirst = Clock::now();
    hand.button(false);
    std::this_thread::sleep_for(std::chrono::duration<double>(c.gap * interval));
    const auto beforeSecond = Clock::now();
    hand.button(true);
    const auto afterSecond = Clock::now();
    hand.button(false);
    ASSERT_TRUE(waitFor([&] { return downs.size() == 2; })) << downs.size();
    platform::events().removeMonitor(monitor);
    const double least = std::chrono::duration<double>(beforeSecond - afterFirst).count() - 0.002;
    const double most = std::chrono::duration<double>(afterSecond - beforeFirst).count() + 0.002;
    const double made = downs[1].timestamp - downs[0].timestamp;
    EXPECT_GE(made, least) << c.gap;
    EXPECT_LE(made, most) << c.gap;
    EXPECT_LE(downs[1].timestamp, platform::runtime().uptime());
    if (most < interval || least > interval) {
      EXPECT_EQ(downs[1].clickCount, c.secondClickCount) << c.gap;
    }
    pump(interval);  // the next case's first click starts anew
  }
}

// Two stamped events that reach a connection before it reads either (a busy moment) keep the gap
// the server put between them, also before any earlier stamp told the server's clock.
TEST_F(X11Input, EventsReadTogetherKeepTheirGapBeforeAnyStampWasSeen) {
  std::unique_ptr<Connection> c = Connection::open(std::getenv("DISPLAY"));
  ASSERT_TRUE(c);
  xcb_connection_t* x = c->xcb();
  const xcb_window_t w = xcb_generate_id(x);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(x, XCB_COPY_FROM_PARENT, w, c->root(), 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  std::vector<double> made;
  c->addListener([&](const xcb_generic_event_t& e) {
    if ((e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
      made.push_back(c->uptimeAt(reinterpret_cast<const xcb_property_notify_event_t&>(e).time));
  });
  const auto change = [&] {
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "a");
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // stamped by now
  };
  using Clock = std::chrono::steady_clock;
  change();
  const auto afterFirst = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto beforeSecond = Clock::now();
  change();
  c->pump();
  ASSERT_EQ(made.size(), 2u);
  const double least = std::chrono::duration<double>(beforeSecond - afterFirst).count() - 0.002;
  EXPECT_GE(made[1] - made[0], least);
  xcb_destroy_window(x, w);
}

// The same for the input extension's raw presses, which the global monitors hear, on a connection
// that has seen no other stamp.
TEST_F(X11Input, RawPressesReadTogetherKeepTheirGap) {
  std::unique_ptr<Connection> c = Connection::open(std::getenv("DISPLAY"));
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->hasXInput2());
  std::vector<double> made;
  // The backend's own raw listening, on this connection alone.
  platform::x11::Input input(*c);
  input.addRawListener([&](const platform::x11::RawInput& raw) {
    if (raw.kind == platform::x11::RawInput::Kind::ButtonPress) made.push_back(c->uptimeAt(raw.time));
  });
  c->sync();
  OutsideHand hand(std::getenv("DISPLAY"));
  ASSERT_TRUE(hand.connected());
  // Button 2: nothing on this bare desktop acts on it.
  using Clock = std::chrono::steady_clock;
  hand.button(true, 2);
  hand.button(false, 2);
  const auto afterFirst = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto beforeSecond = Clock::now();
  hand.button(true, 2);
  hand.button(false, 2);
  c->sync();
  c->pump();
  ASSERT_EQ(made.size(), 2u);
  const double least = std::chrono::duration<double>(beforeSecond - afterFirst).count() - 0.002;
  EXPECT_GE(made[1] - made[0], least);
}

TEST_F(X11Input, GlobalMonitorSeesPostedKeysWithTheirCodesAndFlags) {
  platform::events().warpPointer(Point{321, 123});
  std::vector<Event> keys;
  const int monitor =
      platform::events().addGlobalMonitor(eventMaskBit(EventType::KeyDown), [&](const Event& e) { keys.push_back(e); });
  platform::events().post(Event::keyboard(kVK_ANSI_A, true, kModifierShift | kModifierDeviceRightShift));
  platform::events().post(Event::keyboard(kVK_ANSI_A, false, kModifierShift | kModifierDeviceRightShift));
  platform::events().post(Event::keyboard(kVK_F1, true, kModifierCommand));
  platform::events().post(Event::keyboard(kVK_F1, false, kModifierCommand));
  ASSERT_TRUE(waitFor([&] { return keys.size() == 2; }));
  platform::events().removeMonitor(monitor);

  EXPECT_EQ(keys[0].keyCode, kVK_ANSI_A);
  EXPECT_EQ(keys[0].characters, "A");
  EXPECT_EQ(keys[0].charactersIgnoringModifiers, "a");
  EXPECT_EQ(keys[0].modifierFlags & (kModifierShift | kModifierDeviceRightShift),
            kModifierShift | kModifierDeviceRightShift)
      << "the right shift key was used and is named";
  EXPECT_EQ(keys[0].location, (Point{321, 123})) << "a key heard carries the pointer's place";
  EXPECT_EQ(keys[1].keyCode, kVK_F1);
  EXPECT_EQ(keys[1].modifierFlags & kModifierShortcutMask, kModifierCommand);
  EXPECT_EQ(platform::events().currentModifierFlags() & kModifierShortcutMask, 0u) << "posting left no key held";
}

TEST_F(X11Input, AModifierTappedTwiceGivesOneFlagsChangeForEachPressAndRelease) {
  std::vector<Event> changes;
  const int monitor = platform::events().addGlobalMonitor(eventMaskBit(EventType::FlagsChanged),
                                                          [&](const Event& e) { changes.push_back(e); });
  // xdotool sends an extra release of a modifier it typed; it changes no flags and is not heard.
  const ProcessResult r = runChildProcess({"xdotool", "key", "Control_L", "Control_L"});
  ASSERT_TRUE(r.started && r.exitCode == 0) << r.standardError;
  ASSERT_TRUE(waitFor([&] { return changes.size() >= 4; })) << changes.size();
  pump(0.3);
  platform::events().removeMonitor(monitor);
  ASSERT_EQ(changes.size(), 4u);
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_EQ(changes[i].keyCode, kVK_Control) << i;
    EXPECT_EQ((changes[i].modifierFlags & kModifierControl) != 0, i % 2 == 0) << i;
  }
}

// Modifiers let go while a hot key holds the keyboard (its own key released last, as xdotool does)
// reach this program only as the grab's core events, the server sending it no raw ones then: each
// still gives its flags change, and afterwards no modifier counts as held.
TEST_F(X11Input, ModifiersLetGoWhileAHotKeyIsHeldAreHeardComingUp) {
  std::vector<Event> changes;
  const int monitor = platform::events().addGlobalMonitor(eventMaskBit(EventType::FlagsChanged),
                                                          [&](const Event& e) { changes.push_back(e); });
  int presses = 0;
  ASSERT_TRUE(platform::hotKeys().registerHotKey({"Zentile.hotkey.heldUp",
                                                  KeyCombo{kVK_ANSI_2, kHotKeyShiftKey | kHotKeyCmdKey},
                                                  [&](const HotKeyEvent& e) { presses += e.pressed; }, false}));
  const xcb_keycode_t shift = x().keyboard.keycodeForVirtualKey(kVK_Shift);
  const xcb_keycode_t super = x().keyboard.keycodeForVirtualKey(kVK_Command);
  const xcb_keycode_t two = x().keyboard.keycodeForVirtualKey(kVK_ANSI_2);
  ASSERT_TRUE(shift && super && two);
  for (const xcb_keycode_t k : {shift, super, two}) x().input.key(k, true);
  for (const xcb_keycode_t k : {shift, super, two}) x().input.key(k, false);
  x().connection.sync();
  ASSERT_TRUE(waitFor([&] { return presses == 1 && changes.size() >= 4; })) << presses << " " << changes.size();
  pump(0.2);
  platform::events().removeMonitor(monitor);
  ASSERT_EQ(changes.size(), 4u);
  EXPECT_EQ(changes[1].modifierFlags & kModifierDeviceIndependentMask, kModifierShift | kModifierCommand);
  EXPECT_EQ(changes[3].modifierFlags & kModifierDeviceIndependentMask, 0u) << "nothing held after the keys are up";
}

// A panel's keyboard taken and given back while a hot key is held ends the hot key's own hold, so
// its release goes to the focused window: the key still counts as up once let go, and its next
// press is a press, not a repeat of one never released.
TEST_F(X11Input, AHotKeyReleasedAfterAPanelGaveTheKeyboardBackIsUpAndPressesAgain) {
  std::vector<bool> seen;
  ASSERT_TRUE(platform::hotKeys().registerHotKey({"Zentile.hotkey.releasedElsewhere",
                                                  KeyCombo{kVK_ANSI_K, kHotKeyControlKey | kHotKeyOptionKey},
                                                  [&](const HotKeyEvent& e) { seen.push_back(e.pressed); }, true}));
  const xcb_keycode_t control = x().keyboard.keycodeForVirtualKey(kVK_Control);
  const xcb_keycode_t option = x().keyboard.keycodeForVirtualKey(kVK_Option);
  const xcb_keycode_t k = x().keyboard.keycodeForVirtualKey(kVK_ANSI_K);
  ASSERT_TRUE(control && option && k);
  for (const xcb_keycode_t code : {control, option, k}) x().input.key(code, true);
  x().connection.sync();
  ASSERT_TRUE(waitFor([&] { return seen.size() == 1; }));
  ASSERT_TRUE(platform::events().grabKeyboard());
  platform::events().ungrabKeyboard();
  for (const xcb_keycode_t code : {k, option, control}) x().input.key(code, false);
  x().connection.sync();
  ASSERT_TRUE(waitFor([&] { return seen.size() == 2; })) << "the release after the panel's keyboard went back";
  EXPECT_FALSE(seen[1]);
  EXPECT_FALSE(platform::hotKeys().isPressed("Zentile.hotkey.releasedElsewhere"));
  pressAndRelease(kVK_ANSI_K, kModifierControl | kModifierOption);
  ASSERT_TRUE(waitFor([&] { return seen.size() == 4; })) << seen.size();
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false}));
}

TEST_F(X11Input, WarpMovesThePointerInBothCoordinateSystems) {
  platform::events().warpPointer(Point{500, 400});
  EXPECT_EQ(platform::events().pointerLocation(), (Point{500, 400}));
  const auto primary = platform::screens().screens().front().frame;
  EXPECT_EQ(platform::events().mouseLocation(), (Point{500, primary.size.height - 400}));
}

TEST_F(X11Input, PostedSymbolicHotKeySwitchesTheDesktop) {
  auto& server = platform::windowServer();
  const auto initial = x().windows.currentDesktop();
  ASSERT_GE(x().windows.numberOfDesktops(), 3u);
  if (initial != 0) {
    x().windows.setCurrentDesktop(0);
    ASSERT_TRUE(waitFor([&] { return x().windows.currentDesktop() == 0; }));
  }
  int spaceChanges = 0;
  const int token = platform::workspace().addObserver(WorkspaceNotification::ActiveSpaceDidChange,
                                                      [&](const WorkspaceEvent&) { ++spaceChanges; });

  // Desktop 3 by its own key, then one to the left by Control-left arrow.
  SymbolicHotKeyValue third;
  ASSERT_EQ(server.getSymbolicHotKeyValue(kSymbolicHotKeyDesktop1 + 2, third), CGError::Success);
  ASSERT_TRUE(server.isSymbolicHotKeyEnabled(kSymbolicHotKeyDesktop1 + 2));
  pressAndRelease(third.keyCode, third.modifiers);
  ASSERT_TRUE(waitFor([&] { return x().windows.currentDesktop() == 2; }));
  EXPECT_EQ(server.copySpaces(kCGSSpaceCurrent), std::vector<SpaceId>{3});
  EXPECT_TRUE(waitFor([&] { return spaceChanges == 1; }));

  SymbolicHotKeyValue left;
  ASSERT_EQ(server.getSymbolicHotKeyValue(kSymbolicHotKeySpaceLeft, left), CGError::Success);
  pressAndRelease(left.keyCode, left.modifiers);
  ASSERT_TRUE(waitFor([&] { return x().windows.currentDesktop() == 1; }));

  // Disabled, the same key is an ordinary key press.
  ASSERT_EQ(server.setSymbolicHotKeyEnabled(kSymbolicHotKeySpaceLeft, false), CGError::Success);
  pressAndRelease(left.keyCode, left.modifiers);
  pump(0.2);
  EXPECT_EQ(x().windows.currentDesktop(), 1u);
  server.setSymbolicHotKeyEnabled(kSymbolicHotKeySpaceLeft, true);

  platform::workspace().removeObserver(token);
  x().windows.setCurrentDesktop(0);
  EXPECT_TRUE(waitFor([&] { return x().windows.currentDesktop() == 0; }));
}

// Where another client sees the pointer (xdotool's own connection), in root coordinates.
std::optional<Point> xdotoolPointerLocation() {
  const ProcessResult r = runChildProcess({"xdotool", "getmouselocation"});
  if (!r.started || r.exitCode != 0) return std::nullopt;
  int px = 0, py = 0;
  if (std::sscanf(r.standardOutput.c_str(), "x:%d y:%d", &px, &py) != 2) return std::nullopt;
  return Point{double(px), double(py)};
}

TEST_F(X11Input, AnObscuredPointerShowsAgainWhenTheMouseMoves) {
  auto& server = platform::windowServer();
  platform::events().warpPointer(Point{200, 200});
  ASSERT_EQ(server.obscureCursor(), CGError::Success);
  EXPECT_TRUE(server.isCursorObscured());
  pump(0.1);
  EXPECT_TRUE(server.isCursorObscured()) << "nothing moved yet";

  // A warp is not a movement of the mouse.
  platform::events().warpPointer(Point{260, 240});
  pump(0.1);
  EXPECT_TRUE(server.isCursorObscured());
  EXPECT_EQ(xdotoolPointerLocation(), (Point{260, 240}));

  // The mouse moves through XTest, as a device would (xdotool's mousemove warps).
  x().input.motion(300, 280);
  EXPECT_TRUE(waitFor([&] { return !server.isCursorObscured(); }));
  EXPECT_EQ(xdotoolPointerLocation(), (Point{300, 280}));
  EXPECT_FALSE(server.isCursorHidden());

  // An explicit hide outlives the end of an obscured pointer.
  ASSERT_EQ(server.setCursorHidden(true), CGError::Success);
  ASSERT_EQ(server.obscureCursor(), CGError::Success);
  x().input.motion(320, 290);
  EXPECT_TRUE(waitFor([&] { return !server.isCursorObscured(); }));
  EXPECT_TRUE(server.isCursorHidden());
  ASSERT_EQ(server.setCursorHidden(false), CGError::Success);
}

TEST_F(X11Input, AGrabbedKeyboardSendsEveryKeyButTheHotKeysToThisProgramAlone) {
  OtherClient other;
  other.keyTarget();
  std::vector<std::pair<EventType, std::uint16_t>> own;
  std::vector<ModifierFlags> flags;
  std::vector<Point> keyDownAt;
  const int monitor = platform::events().addLocalMonitor(
      eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::KeyUp) | eventMaskBit(EventType::FlagsChanged),
      [&](const Event& e) -> std::optional<Event> {
        own.push_back({e.type, e.keyCode});
        if (e.type == EventType::FlagsChanged) flags.push_back(e.modifierFlags & kModifierDeviceIndependentMask);
        if (e.type == EventType::KeyDown) keyDownAt.push_back(e.location);
        return e;
      });
  int hotKeyPresses = 0;
  ASSERT_TRUE(platform::hotKeys().registerHotKey({"Zentile.hotkey.grabbed", KeyCombo{kVK_Tab, kHotKeyOptionKey},
                                                  [&](const HotKeyEvent& e) { hotKeyPresses += e.pressed; }, true}));

  ASSERT_TRUE(platform::events().grabKeyboard());
  EXPECT_TRUE(platform::events().grabKeyboard());
  // Each posted key comes wrapped in its modifiers: Option down, the hot key's press, Option up;
  // the same around its release.
  pressAndRelease(kVK_Tab, kModifierOption);
  // Another client's key, and the pointer moved on before this program reads the key: the key
  // tells where the pointer was at it.
  x().input.motion(200, 150);
  ASSERT_EQ(runChildProcess({"xdotool", "key", "Escape", "mousemove", "420", "330"}).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return own.size() == 6 && hotKeyPresses == 1; })) << own.size() << " " << hotKeyPresses;
  EXPECT_EQ(keyDownAt, (std::vector<Point>{{200, 150}})) << "the pointer as it was at the key";
  using P = std::pair<EventType, std::uint16_t>;
  const P option{EventType::FlagsChanged, kVK_Option};
  EXPECT_EQ(own, (std::vector<P>{
                     option, option, option, option, {EventType::KeyDown, kVK_Escape}, {EventType::KeyUp, kVK_Escape}}))
      << "the hot key's press and release are the hot key's alone";
  EXPECT_EQ(flags, (std::vector<ModifierFlags>{kModifierOption, 0, kModifierOption, 0}));
  EXPECT_EQ(other.keyPresses(), 0) << "the focused client got no key while the keyboard was ours";

  platform::events().ungrabKeyboard();
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  pressAndRelease(kVK_Escape, 0);
  EXPECT_TRUE(waitFor([&] { return other.keyPresses() == 1; }));
  EXPECT_EQ(own.size(), 6u);

  // Another client's grab makes ours fail.
  Reply<xcb_grab_keyboard_reply_t> held{xcb_grab_keyboard_reply(
      other.xcb(),
      xcb_grab_keyboard(other.xcb(), 0, other.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr)};
  ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
  EXPECT_FALSE(platform::events().grabKeyboard());
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  xcb_ungrab_keyboard(other.xcb(), XCB_CURRENT_TIME);
  xcb_flush(other.xcb());
  platform::events().removeMonitor(monitor);
}

// Asked ahead, the keyboard is ours once the server answers: a key typed then reaches this
// program alone, read before the answer is. Asked ahead while another client holds it: not taken
// (nor taken by the next plain grab) until that client lets go.
TEST_F(X11Input, AKeyboardAskedAheadIsTakenOrRefusedAsOneWaitedFor) {
  OtherClient other;
  other.keyTarget();
  std::vector<std::uint16_t> own;
  const int monitor =
      platform::events().addLocalMonitor(eventMaskBit(EventType::KeyDown), [&](const Event& e) -> std::optional<Event> {
        own.push_back(e.keyCode);
        return e;
      });
  platform::events().grabKeyboardAhead();
  ASSERT_EQ(runChildProcess({"xdotool", "key", "Escape"}).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return own.size() == 1; })) << own.size();
  EXPECT_EQ(own, (std::vector<std::uint16_t>{kVK_Escape}));
  EXPECT_TRUE(platform::events().keyboardGrabbed());
  EXPECT_EQ(other.keyPresses(), 0) << "the focused client got no key while the keyboard was ours";
  platform::events().ungrabKeyboard();
  EXPECT_FALSE(platform::events().keyboardGrabbed());

  Reply<xcb_grab_keyboard_reply_t> held{xcb_grab_keyboard_reply(
      other.xcb(),
      xcb_grab_keyboard(other.xcb(), 0, other.root(), XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr)};
  ASSERT_TRUE(held && held->status == XCB_GRAB_STATUS_SUCCESS);
  platform::events().grabKeyboardAhead();
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  platform::events().grabKeyboardAhead();
  EXPECT_FALSE(platform::events().grabKeyboard()) << "the answer read by the plain grab, which is refused too";
  xcb_ungrab_keyboard(other.xcb(), XCB_CURRENT_TIME);
  // Let go at the server before ours is asked for.
  Reply<xcb_get_input_focus_reply_t> letGo{
      xcb_get_input_focus_reply(other.xcb(), xcb_get_input_focus(other.xcb()), nullptr)};
  platform::events().grabKeyboardAhead();
  EXPECT_TRUE(platform::events().keyboardGrabbed());
  platform::events().ungrabKeyboard();
  platform::events().removeMonitor(monitor);
}

// Given back with keys to type: they reach the focused client first, then a key another client
// typed under the grab that this program had not looked at yet (b, held down as the grab ends),
// then one typed afterwards.
TEST_F(X11Input, AKeyboardGivenBackTypesItsKeysBeforeAnyTypedLater) {
  OtherClient other;
  other.keyTarget();
  ASSERT_TRUE(platform::events().grabKeyboard());
  ASSERT_EQ(runChildProcess({"xdotool", "keydown", "b"}).exitCode, 0);
  Event escape, a;
  escape.type = a.type = EventType::KeyDown;
  escape.keyCode = kVK_Escape;
  a.keyCode = kVK_ANSI_A;
  platform::events().ungrabKeyboardTyping({escape, a});
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  ASSERT_EQ(runChildProcess({"xdotool", "keyup", "b", "key", "c"}).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return other.keyCodes().size() >= 4; })) << other.keyCodes().size();
  const auto code = [&](std::uint16_t key) { return x().keyboard.keycodeForVirtualKey(key); };
  EXPECT_EQ(other.keyCodes(),
            (std::vector<xcb_keycode_t>{code(kVK_Escape), code(kVK_ANSI_A), code(kVK_ANSI_B), code(kVK_ANSI_C)}));
}

// Given back once a window has the focus: the keys typed meanwhile stay taken (they reach neither
// the window left nor any other) and reach that window, in order, once it has the focus, before a
// key typed afterwards. A window that never gets it: the focus as it is gets them after a while.
TEST_F(X11Input, AKeyboardGivenBackOnceAWindowHasTheFocusKeepsTheKeysTypedMeanwhileForIt) {
  OtherClient switchedTo, left;
  const xcb_window_t target = switchedTo.keyTarget();
  left.keyTarget();
  const auto code = [&](std::uint16_t key) { return x().keyboard.keycodeForVirtualKey(key); };
  ASSERT_TRUE(platform::events().grabKeyboard());
  platform::events().ungrabKeyboardOnceFocused(target);
  EXPECT_FALSE(platform::events().keyboardGrabbed());
  ASSERT_EQ(runChildProcess({"xdotool", "key", "a", "b"}).exitCode, 0);
  pump(0.1);
  EXPECT_EQ(left.keyPresses(), 0) << "the window left gets none";
  EXPECT_EQ(switchedTo.keyPresses(), 0);
  // The manager gives it the focus.
  xcb_set_input_focus(switchedTo.xcb(), XCB_INPUT_FOCUS_POINTER_ROOT, target, XCB_CURRENT_TIME);
  Reply<xcb_get_input_focus_reply_t> focused{
      xcb_get_input_focus_reply(switchedTo.xcb(), xcb_get_input_focus(switchedTo.xcb()), nullptr)};
  ASSERT_TRUE(waitFor([&] { return switchedTo.keyPresses() == 2; })) << switchedTo.keyPresses();
  ASSERT_EQ(runChildProcess({"xdotool", "key", "c"}).exitCode, 0);
  ASSERT_TRUE(waitFor([&] { return switchedTo.keyPresses() == 3; })) << switchedTo.keyPresses();
  EXPECT_EQ(switchedTo.keyCodes(), (std::vector<xcb_keycode_t>{code(kVK_ANSI_A), code(kVK_ANSI_B), code(kVK_ANSI_C)}));
  EXPECT_EQ(left.keyPresses(), 0);

  // A window that never gets the focus: the key goes to the window that has it.
  const xcb_window_t unfocused = left.clickTarget(Rect(100, 100, 20, 20));
  ASSERT_TRUE(platform::events().grabKeyboard());
  platform::events().ungrabKeyboardOnceFocused(unfocused);
  ASSERT_EQ(runChildProcess({"xdotool", "key", "d"}).exitCode, 0);
  EXPECT_TRUE(waitFor([&] { return switchedTo.keyPresses() == 4; })) << switchedTo.keyPresses();
  EXPECT_EQ(left.keyPresses(), 0);
}

}  // namespace
}  // namespace zentile_test

namespace zentile_test {
namespace {

TEST_F(X11Input, AManagedDisplaysSpaceIsSetWithoutAKey) {
  auto& server = platform::windowServer();
  ASSERT_GE(x().windows.numberOfDesktops(), 3u);
  const auto initial = x().windows.currentDesktop();
  // Space n is desktop n - 1 of the one set "Main".
  ASSERT_EQ(server.managedDisplaySetCurrentSpace("Main", 3), CGError::Success);
  ASSERT_TRUE(waitFor([&] { return x().windows.currentDesktop() == 2; }));
  EXPECT_EQ(server.copySpaces(kCGSSpaceCurrent), std::vector<SpaceId>{3});
  EXPECT_EQ(server.managedDisplaySetCurrentSpace("Main", 0), CGError::IllegalArgument);
  EXPECT_EQ(server.managedDisplaySetCurrentSpace("Main", 99), CGError::IllegalArgument);
  EXPECT_EQ(server.managedDisplaySetCurrentSpace("another-display", 1), CGError::IllegalArgument);
  pump(0.1);
  EXPECT_EQ(x().windows.currentDesktop(), 2u);
  x().windows.setCurrentDesktop(initial);
  EXPECT_TRUE(waitFor([&] { return x().windows.currentDesktop() == initial; }));
}

TEST_F(X11Input, AnEntryAreaHearsThePointerComingInUnderAnotherClientsWindow) {
  // Another client's window covers the spot: the area has no window of its own to be hidden.
  OtherClient other;
  other.clickTarget(Rect(0, 0, 60, 60));
  auto& events = platform::events();
  events.warpPointer(Point{300, 300});
  pump(0.1);
  const Rect screen = platform::screens().screens().front().frame;
  // The 4 x 4 square centred on the left-top corner, in screen coordinates.
  const Rect square{screen.origin.x - 2, screen.origin.y + screen.size.height - 2, 4, 4};
  int entered = 0;
  const int token = events.addPointerEntryArea(square, [&] { ++entered; });
  auto move = [&](Point p) { events.post(Event::mouse(EventType::MouseMoved, p)); };
  move(Point{200, 200});
  move(Point{0, 0});
  ASSERT_TRUE(waitFor([&] { return entered == 1; })) << "the pointer came into the corner";
  move(Point{1, 1});
  pump(0.2);
  EXPECT_EQ(entered, 1) << "moving inside is no new entry";
  move(Point{100, 100});
  pump(0.1);
  move(Point{0, 1});
  EXPECT_TRUE(waitFor([&] { return entered == 2; })) << "a second visit";
  events.removePointerEntryArea(token);
  move(Point{100, 100});
  pump(0.1);
  move(Point{0, 0});
  pump(0.2);
  EXPECT_EQ(entered, 2) << "a removed area hears nothing";
  EXPECT_EQ(other.buttonPresses(), 0);
}

TEST_F(X11Input, TheDesktopsCaughtWheelIsHeardWhileAWindowAboveKeepsItsOwn) {
  // Another client's window at the left-top corner; the caught square is larger and reaches past it
  // onto the bare desktop.
  OtherClient other;
  other.clickTarget(Rect(0, 0, 60, 60));
  auto& events = platform::events();
  const Rect screen = platform::screens().screens().front().frame;
  const Rect square{screen.origin.x, screen.origin.y + screen.size.height - 100, 100, 100};
  int heard = 0;
  const int monitor = events.addGlobalMonitor(eventMaskBit(EventType::ScrollWheel), [&](const Event&) { ++heard; });
  const int caught = events.catchDesktopWheel(square);
  xcb_connection_t* c = other.xcb();
  // The top-level window the server finds under the pointer, and whether it takes no drawing.
  auto under = [&](bool* inputOnly) {
    Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(c, xcb_query_pointer(c, other.root()), nullptr)};
    const xcb_window_t w = p ? p->child : xcb_window_t(XCB_WINDOW_NONE);
    Reply<xcb_get_window_attributes_reply_t> a{
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)};
    *inputOnly = a && a->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
    return w;
  };
  auto wheelAt = [&](Point p) {
    events.warpPointer(p);
    pump(0.1);
    events.post(Event::scroll(-1));
  };
  bool inputOnly = false;
  wheelAt(Point{30, 30});
  EXPECT_TRUE(waitFor([&] { return other.buttonPresses() == 1; })) << "the window above the catch keeps its wheel";
  EXPECT_TRUE(waitFor([&] { return heard == 1; }));
  wheelAt(Point{80, 80});
  EXPECT_TRUE(waitFor([&] { return heard == 2; })) << "the bare desktop's wheel is heard";
  EXPECT_NE(under(&inputOnly), xcb_window_t(XCB_WINDOW_NONE));
  EXPECT_TRUE(inputOnly) << "the catch, not the root, is under the pointer there";
  pump(0.2);
  EXPECT_EQ(other.buttonPresses(), 1);
  events.releaseDesktopWheel(caught);
  pump(0.1);
  EXPECT_EQ(under(&inputOnly), xcb_window_t(XCB_WINDOW_NONE)) << "released: the bare root again";
  events.removeMonitor(monitor);
}

// One of our windows hidden for a while keeps its place for the pointer: the catch stands just
// above it in the server's stacking, here over another client's window; a click there reaches the
// local monitors as in the hidden window, and neither that client nor a global monitor. Released,
// the client has its clicks again.
TEST_F(X11Input, PressesCaughtInAHiddenWindowsPlaceReachOnlyTheLocalMonitors) {
  OtherClient other;
  other.clickTarget(Rect(0, 0, 200, 200));
  // The hidden window, a root window above the other's, as our panels stand (another connection's
  // here: this program's own windows are not on the server).
  OtherClient owner;
  const xcb_window_t hiddenWindow = owner.clickTarget(Rect(20, 20, 100, 100));
  xcb_unmap_window(owner.xcb(), hiddenWindow);
  // A round trip: the server has unmapped it.
  Reply<xcb_get_input_focus_reply_t> unmapped{
      xcb_get_input_focus_reply(owner.xcb(), xcb_get_input_focus(owner.xcb()), nullptr)};
  const std::uint32_t number = hiddenWindow;
  auto& events = platform::events();
  std::vector<Event> local;
  int heard = 0;
  const int localMonitor = events.addLocalMonitor(kEventMaskAny, [&](const Event& e) -> std::optional<Event> {
    if (e.isMouseButtonEvent()) local.push_back(e);
    return e;
  });
  const int globalMonitor =
      events.addGlobalMonitor(kEventMaskAny, [&](const Event& e) { heard += e.isMouseButtonEvent(); });
  const Rect screen = platform::screens().screens().front().frame;
  // (20, 20, 100 x 100) top left, in screen coordinates.
  const int caught = events.catchPresses(number, Rect{20, screen.origin.y + screen.size.height - 120, 100, 100});
  // A round trip on our connection: a busy server may answer the other client's question before it
  // has read the catch's requests.
  x().connection.sync();

  // The root's children bottom to top, read by the other client: the catch right above the hidden one.
  xcb_connection_t* c = other.xcb();
  Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, other.root()), nullptr)};
  ASSERT_TRUE(tree);
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  const auto at = std::find(children, children + count, xcb_window_t(number));
  ASSERT_LT(at + 1, children + count);
  Reply<xcb_get_window_attributes_reply_t> above{
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *(at + 1)), nullptr)};
  ASSERT_TRUE(above);
  EXPECT_EQ(above->_class, XCB_WINDOW_CLASS_INPUT_ONLY);
  EXPECT_EQ(above->map_state, XCB_MAP_STATE_VIEWABLE);

  const auto click = [&] {
    events.warpPointer(Point{50, 50});
    pump(0.1);
    events.post(Event::mouse(EventType::LeftMouseDown, Point{50, 50}));
    events.post(Event::mouse(EventType::LeftMouseUp, Point{50, 50}));
  };
  click();
  ASSERT_TRUE(waitFor([&] { return local.size() == 2; }));
  EXPECT_EQ(local[0].type, EventType::LeftMouseDown);
  EXPECT_EQ(local[1].type, EventType::LeftMouseUp);
  EXPECT_EQ(local[0].windowNumber, number);
  EXPECT_TRUE(local[0].ownWindow);
  EXPECT_EQ(local[0].locationInWindow, (Point{30, 70})) << "from the window's bottom left";
  pump(0.2);
  EXPECT_EQ(other.buttonPresses(), 0);
  EXPECT_EQ(heard, 0);

  events.releasePresses(caught);
  click();
  EXPECT_TRUE(waitFor([&] { return other.buttonPresses() == 1; })) << "released: the client's click again";
  EXPECT_TRUE(waitFor([&] { return heard == 2; }));
  EXPECT_EQ(local.size(), 2u);
  events.removeMonitor(localMonitor);
  events.removeMonitor(globalMonitor);
}

}  // namespace
}  // namespace zentile_test
