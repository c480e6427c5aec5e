// The simulated hot-key library: refused registrations, order, and press/release delivery on the
// main queue (releases only to owners that asked for them).
#include <gmock/gmock.h>

#include "platform/hot_keys.h"
#include "platform/sim/sim_areas.h"
#include "tests/support/sim_scenarios.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

class HotKeysTest : public TwoDisplaysDockBottom {
 protected:
  sim::SimHotKeys& hk() { return sim::simHotKeys(desk()); }
  HotKey make(const std::string& id, int key, std::uint32_t mods, bool wantsRelease = false) {
    return HotKey{id, KeyCombo{key, mods},
                  [this](const HotKeyEvent& e) { heard.push_back(e.identifier + (e.pressed ? " down" : " up")); },
                  wantsRelease};
  }
  std::vector<std::string> heard;
};

TEST_F(HotKeysTest, RefusedRegistrationsLeaveNothingUnderTheIdentifier) {
  const std::uint32_t cmdOpt = kHotKeyCmdKey | kHotKeyOptionKey;
  hk().holdElsewhere(KeyCombo{kVK_Space, kHotKeyCmdKey});
  ASSERT_TRUE(hotKeys().registerHotKey(make("left", kVK_LeftArrow, cmdOpt)));
  ASSERT_TRUE(hotKeys().registerHotKey(make("spot", kVK_ANSI_S, cmdOpt)));

  struct Case {
    const char* why;
    KeyCombo combo;
    HotKeyRefusal reason;
  } refused[] = {
      {"held by another program", {kVK_Space, kHotKeyCmdKey}, HotKeyRefusal::HeldElsewhere},
      {"already ours under another identifier", {kVK_LeftArrow, cmdOpt}, HotKeyRefusal::TakenHere},
      {"no key", {-1, cmdOpt}, HotKeyRefusal::NoSuchKey},
      {"a key code beyond every keyboard", {99999999, cmdOpt}, HotKeyRefusal::NoSuchKey},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(hotKeys().registerHotKey(make("spot", c.combo.keyCode, c.combo.modifiers))) << c.why;
    EXPECT_EQ(hotKeys().lastRefusal(), c.reason) << c.why;
    EXPECT_FALSE(hotKeys().hotKeyWithIdentifier("spot")) << c.why;
    ASSERT_TRUE(hotKeys().registerHotKey(make("spot", kVK_ANSI_S, cmdOpt)));
  }
  hk().holdElsewhere(KeyCombo{kVK_Space, kHotKeyCmdKey}, false);
  EXPECT_TRUE(hotKeys().registerHotKey(make("space", kVK_Space, kHotKeyCmdKey))) << "released by the other program";
  EXPECT_THAT(log().texts({sim::LogKind::HotKey}),
              ::testing::Contains("register hot key spot 49 modifiers 256 refused"));
}

TEST_F(HotKeysTest, ListInRegistrationOrderWithReplacementsInPlace) {
  hotKeys().registerHotKey(make("a", kVK_ANSI_A, kHotKeyCmdKey));
  hotKeys().registerHotKey(make("b", kVK_ANSI_B, kHotKeyCmdKey));
  hotKeys().registerHotKey(make("c", kVK_ANSI_C, kHotKeyCmdKey));
  hotKeys().registerHotKey(make("a", kVK_ANSI_Z, kHotKeyControlKey));
  hotKeys().unregisterHotKey("b");
  EXPECT_THAT(hotKeys().allHotKeys(), ElementsAre("a", "c"));
  EXPECT_EQ(hotKeys().hotKeyWithIdentifier("a"), (KeyCombo{kVK_ANSI_Z, kHotKeyControlKey}));
  EXPECT_FALSE(hotKeys().hotKeyWithIdentifier("b"));
}

TEST_F(HotKeysTest, PressAndReleaseDeliveredOnTheMainQueue) {
  hotKeys().registerHotKey(make("quiet", kVK_ANSI_Q, kHotKeyCmdKey));
  hotKeys().registerHotKey(make("both", kVK_ANSI_W, kHotKeyCmdKey, true));
  hk().press("quiet");
  hk().release("quiet");
  hk().press("both");
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(hotKeys().isPressed("both"));
  rt.drain();
  hk().release("both");
  rt.drain();
  EXPECT_THAT(heard, ElementsAre("quiet down", "both down", "both up"));
  EXPECT_FALSE(hotKeys().isPressed("both"));

  // Unregistered before the main queue runs: the press is never delivered.
  heard.clear();
  hk().press("quiet");
  hotKeys().unregisterHotKey("quiet");
  rt.drain();
  EXPECT_TRUE(heard.empty());
}

TEST_F(HotKeysTest, TypedCombinationTriggersTheHotKeyAndNoOneElseSeesIt) {
  hotKeys().registerHotKey(make("grid", kVK_ANSI_G, kHotKeyCmdKey | kHotKeyShiftKey, true));
  int globalKeys = 0;
  events().addGlobalMonitor(eventMaskBit(EventType::KeyDown) | eventMaskBit(EventType::KeyUp),
                            [&](const Event&) { ++globalKeys; });
  auto& ev = sim::simEvents(desk());
  ev.injectKey(kVK_ANSI_G, true, kModifierCommand | kModifierShift);
  ev.injectKey(kVK_ANSI_G, true, kModifierCommand | kModifierShift);  // auto-repeat: still one press
  ev.injectKey(kVK_ANSI_G, false, kModifierCommand);                  // Shift let go first
  ev.injectKey(kVK_ANSI_G, true, kModifierCommand);                   // another combination
  rt.drain();
  EXPECT_THAT(heard, ElementsAre("grid down", "grid up"));
  EXPECT_EQ(globalKeys, 1);
}

}  // namespace
