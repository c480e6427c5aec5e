// The key translation table both ways, modifier translation, lock variants of grabs and the
// size-hint rule, as pure functions; then the server's keyboard round trip.
#include <xkbcommon/xkbcommon-keysyms.h>

#include <set>

#include "platform/key_display_notation.h"
#include "platform/x11/x11_grabs.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

TEST(X11KeyTable, TranslatesBothWays) {
  struct Case {
    std::uint32_t keysym;
    std::uint16_t virtualKey;
  };
  const Case cases[] = {
      {XKB_KEY_a, kVK_ANSI_A},
      {XKB_KEY_z, kVK_ANSI_Z},
      {XKB_KEY_5, kVK_ANSI_5},
      {XKB_KEY_grave, kVK_ANSI_Grave},
      {XKB_KEY_Return, kVK_Return},
      {XKB_KEY_BackSpace, kVK_Delete},
      {XKB_KEY_Delete, kVK_ForwardDelete},
      {XKB_KEY_Escape, kVK_Escape},
      {XKB_KEY_space, kVK_Space},
      {XKB_KEY_Left, kVK_LeftArrow},
      {XKB_KEY_Up, kVK_UpArrow},
      {XKB_KEY_Prior, kVK_PageUp},
      {XKB_KEY_F1, kVK_F1},
      {XKB_KEY_F12, kVK_F12},
      {XKB_KEY_F20, kVK_F20},
      {XKB_KEY_KP_Enter, kVK_ANSI_KeypadEnter},
      {XKB_KEY_KP_7, kVK_ANSI_Keypad7},
      {XKB_KEY_Control_L, kVK_Control},
      {XKB_KEY_Control_R, kVK_RightControl},
      {XKB_KEY_Alt_L, kVK_Option},
      {XKB_KEY_Alt_R, kVK_RightOption},
      {XKB_KEY_Super_L, kVK_Command},
      {XKB_KEY_Super_R, kVK_RightCommand},
      {XKB_KEY_Shift_R, kVK_RightShift},
      {XKB_KEY_Help, kVK_Help},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(virtualKeyForKeysym(c.keysym), c.virtualKey) << std::hex << c.keysym;
    EXPECT_EQ(keysymForVirtualKey(c.virtualKey), c.keysym) << std::hex << c.virtualKey;
  }
  // A shifted letter is the same key; keys the platform lacks have no code.
  EXPECT_EQ(virtualKeyForKeysym(XKB_KEY_Q), kVK_ANSI_Q);
  EXPECT_EQ(virtualKeyForKeysym(XKB_KEY_XF86Calculator), std::nullopt);
  EXPECT_EQ(keysymForVirtualKey(0x34), std::nullopt);
}

TEST(X11KeyTable, EveryVirtualKeyComesBackToItself) {
  std::set<std::uint16_t> seen;
  for (const KeysymEntry& e : keysymTable()) {
    if (!seen.insert(e.virtualKey).second) continue;  // aliases translate to the first keysym
    const auto sym = keysymForVirtualKey(e.virtualKey);
    ASSERT_TRUE(sym);
    EXPECT_EQ(virtualKeyForKeysym(*sym), e.virtualKey) << std::hex << e.virtualKey;
  }
}

TEST(X11Modifiers, TranslateBothWaysWithSides) {
  const ModifierMap map;  // Alt on Mod1, Super on Mod4
  struct Case {
    std::uint16_t state;
    ModifierFlags flags;
  };
  const Case cases[] = {
      {XCB_MOD_MASK_SHIFT, kModifierShift},
      {XCB_MOD_MASK_CONTROL, kModifierControl},
      {XCB_MOD_MASK_1, kModifierOption},
      {XCB_MOD_MASK_4, kModifierCommand},
      {XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4, kModifierControl | kModifierOption | kModifierCommand},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flagsFromXState(c.state, map) & kModifierDeviceIndependentMask, c.flags) << c.state;
    EXPECT_EQ(xStateFromFlags(c.flags, map), c.state) << c.flags;
  }
  // Num Lock (Mod2) is no modifier of a combination.
  EXPECT_EQ(flagsFromXState(XCB_MOD_MASK_2, map), 0u);

  const std::uint32_t rightShiftLeftAlt[] = {XKB_KEY_Shift_R, XKB_KEY_Alt_L};
  EXPECT_EQ(flagsFromHeldKeysyms(rightShiftLeftAlt),
            kModifierShift | kModifierDeviceRightShift | kModifierOption | kModifierDeviceLeftOption);
  EXPECT_EQ(modifierKeysymsForFlags(kModifierShift | kModifierDeviceRightShift | kModifierCommand),
            (std::vector<std::uint32_t>{XKB_KEY_Shift_R, XKB_KEY_Super_L}));
}

TEST(X11Grabs, EveryLockStateIsGrabbed) {
  EXPECT_EQ(lockVariants(XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_2),
            (std::vector<std::uint16_t>{XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK,
                                        XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_2,
                                        XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}));
  // Without a Num Lock modifier the variants do not repeat.
  EXPECT_EQ(lockVariants(0, 0), (std::vector<std::uint16_t>{0, XCB_MOD_MASK_LOCK}));
}

TEST(X11SizeHints, SizesFollowMinimumMaximumAndIncrements) {
  struct Case {
    const char* what;
    Size requested;
    SizeHints hints;
    Size result;
  };
  // A terminal: 6x13 cells above a base of 4x4.
  SizeHints terminal;
  terminal.baseWidth = 4;
  terminal.baseHeight = 4;
  terminal.widthInc = 6;
  terminal.heightInc = 13;
  terminal.minWidth = 10;
  terminal.minHeight = 17;
  SizeHints bounded;
  bounded.minWidth = 200;
  bounded.minHeight = 100;
  bounded.maxWidth = 800;
  bounded.maxHeight = 600;
  const Case cases[] = {
      {"no hints", Size{640, 480}, SizeHints{}, Size{640, 480}},
      {"rounded down to whole cells", Size{643, 425}, terminal, Size{640, 420}},
      {"never below one cell", Size{1, 1}, terminal, Size{10, 17}},
      {"clamped up to the minimum", Size{50, 50}, bounded, Size{200, 100}},
      {"clamped down to the maximum", Size{1000, 900}, bounded, Size{800, 600}},
  };
  for (const Case& c : cases) EXPECT_EQ(constrainToSizeHints(c.requested, c.hints), c.result) << c.what;
}

class X11Keyboard : public X11Test {};

TEST_F(X11Keyboard, ServerKeycodesRoundTrip) {
  const std::uint16_t keys[] = {kVK_ANSI_A,    kVK_ANSI_1, kVK_Return,  kVK_Tab,    kVK_F5,
                                kVK_LeftArrow, kVK_Shift,  kVK_Control, kVK_Option, kVK_Command};
  for (std::uint16_t vk : keys) {
    const xcb_keycode_t code = x().keyboard.keycodeForVirtualKey(vk);
    ASSERT_NE(code, 0) << std::hex << vk;
    EXPECT_EQ(x().keyboard.virtualKeyForKeycode(code), vk) << std::hex << vk;
  }
  EXPECT_EQ(x().keyboard.characters(x().keyboard.keycodeForVirtualKey(kVK_ANSI_1), true), "!");
}

// The installed X11 backend names keys as Linux users do: "Super+F5" where the program composes "⌘F5".
TEST_F(X11Keyboard, TheBackendShowsKeyCombinationsWithLinuxNames) {
  EXPECT_EQ(platform::keyNotationStyle(), platform::KeyNotationStyle::LinuxNames);
  EXPECT_EQ(platform::keyNotationForDisplay("⌘F5"), "Super+F5");
  EXPECT_EQ(platform::keyNotationForDisplay("⌃⌥⇧A"), "Ctrl+Alt+Shift+A");
}

// Look-ups are kept between mapping changes: a keysym given a key (or found on none) is found where
// the server's new mapping puts it once the mapping is read again.
TEST_F(X11Keyboard, AKeysymGivenAnotherKeyIsFoundThereOnceTheMappingIsReadAgain) {
  xcb_connection_t* c = x().connection.xcb();
  const xcb_setup_t* setup = xcb_get_setup(c);
  // A key without symbols, given F35 (on no key of a usual keymap) for the test only.
  xcb_keycode_t spare = 0;
  for (int k = setup->max_keycode; k >= setup->min_keycode && !spare; --k)
    if (x().keyboard.keysymForKeycode(static_cast<xcb_keycode_t>(k)) == 0) spare = static_cast<xcb_keycode_t>(k);
  ASSERT_NE(spare, 0) << "every key has a symbol";
  ASSERT_EQ(x().keyboard.keycodeForKeysym(XKB_KEY_F35), 0) << "on no key yet";
  const xcb_keycode_t tab = x().keyboard.keycodeForKeysym(XKB_KEY_Tab);
  auto map = [&](xcb_keysym_t sym) {
    xcb_change_keyboard_mapping(c, 1, spare, 1, &sym);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // applied by the server
    x().keyboard.refresh();                                                    // as the mapping-changed event does
  };
  map(XKB_KEY_F35);
  EXPECT_EQ(x().keyboard.keycodeForKeysym(XKB_KEY_F35), spare);
  EXPECT_EQ(x().keyboard.keycodeForKeysym(XKB_KEY_Tab), tab) << "the others stay where they were";
  map(XCB_NO_SYMBOL);
  EXPECT_EQ(x().keyboard.keycodeForKeysym(XKB_KEY_F35), 0);
}

}  // namespace
}  // namespace zentile_test
