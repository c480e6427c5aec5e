// The overlay's fixed keys: what each asks for, with Option, on a window that cannot be resized,
// in and out of grid mode and with one display.
#include <gtest/gtest.h>

#include "features/tweak/input/tweak_key_table.h"

namespace {

using tweak::StepRect;
using tweak::TweakKeyAction;

TEST(TweakKeyTableTest, StepsAndTheirOptionForms) {
  struct Row {
    std::uint16_t key;
    platform::ModifierFlags flags;
    StepRect request;
    bool rightBottom;
  };
  const platform::ModifierFlags opt = platform::kModifierOption;
  const Row rows[] = {
      {platform::kVK_LeftArrow, 0, {-1, 0, 0, 0}, false},    {platform::kVK_RightArrow, opt, {1, 0, 0, 0}, false},
      {platform::kVK_UpArrow, 0, {0, -1, 0, 0}, false},      {platform::kVK_DownArrow, 0, {0, 1, 0, 0}, false},
      {platform::kVK_ANSI_Y, 0, {-1, 0, 1, 0}, false},       {platform::kVK_ANSI_Y, opt, {-1, 0, 2, 0}, false},
      {platform::kVK_ANSI_L, 0, {0, 0, 1, 0}, true},         {platform::kVK_ANSI_L, opt, {-1, 0, 2, 0}, true},
      {platform::kVK_ANSI_H, opt, {1, 0, -2, 0}, false},     {platform::kVK_ANSI_O, 0, {0, 0, -1, 0}, true},
      {platform::kVK_ANSI_I, 0, {0, -1, 0, 1}, false},       {platform::kVK_ANSI_K, opt, {0, 1, 0, -2}, false},
      {platform::kVK_ANSI_J, 0, {0, 0, 0, 1}, true},         {platform::kVK_ANSI_U, opt, {0, 1, 0, -2}, true},
      {platform::kVK_ANSI_P, 0, {0, 0, -1, -1}, true},       {platform::kVK_ANSI_P, opt, {1, 1, -2, -2}, true},
      {platform::kVK_ANSI_Semicolon, 0, {0, 0, 1, 1}, true},
  };
  for (const Row& r : rows) {
    const auto got = tweak::tweakKeyRequest(r.key, r.flags, true, false, 1);
    ASSERT_TRUE(got) << r.key;
    EXPECT_EQ(got->action, TweakKeyAction::Step) << r.key;
    EXPECT_EQ(got->request, r.request) << r.key;
    EXPECT_EQ(got->rightBottom, r.rightBottom) << r.key;
  }
  // A window that cannot be resized: the edge keys mean nothing, the arrows still move it.
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_L, 0, false, false, 1));
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_Semicolon, 0, false, false, 1));
  EXPECT_TRUE(tweak::tweakKeyRequest(platform::kVK_LeftArrow, 0, false, false, 1));
}

TEST(TweakKeyTableTest, ClosingGridDisplayAndRestoreKeys) {
  using platform::kModifierCommand;
  using platform::kModifierOption;
  using platform::kModifierShift;
  for (std::uint16_t k : {platform::kVK_Return, platform::kVK_Escape, platform::kVK_ANSI_KeypadEnter})
    EXPECT_EQ(tweak::tweakKeyRequest(k, 0, true, false, 1)->action, TweakKeyAction::Close);
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_Space, 0, true, false, 1)->action, TweakKeyAction::GridToggle);
  // Grid keys only in grid mode; digit 0 is the tenth column.
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_G, 0, true, false, 1));
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_G, 0, false, true, 1)->request, (StepRect{0.5, 0.5, 0, 0}));
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_0, 0, true, true, 1)->index, 9);
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_Keypad1, 0, true, true, 1)->index, 0);
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_1, 0, true, false, 1));
  const auto w = tweak::tweakKeyRequest(platform::kVK_ANSI_W, 0, true, true, 1);
  EXPECT_TRUE(w->rows);
  EXPECT_EQ(w->index, 1);
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_A, 0, true, true, 1)->index, -1);
  // Display moves need a second display.
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_F, 0, true, false, 1));
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_R, 0, true, false, 2)->displayMove, 12);
  // Z restores only with exactly Option and Command.
  EXPECT_EQ(tweak::tweakKeyRequest(platform::kVK_ANSI_Z, kModifierOption | kModifierCommand, true, false, 1)->action,
            TweakKeyAction::RestoreInitial);
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_Z, kModifierOption | kModifierCommand | kModifierShift, true,
                                      false, 1));
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_ANSI_Z, kModifierCommand, true, false, 1));
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_Tab, 0, true, false, 1));
  EXPECT_FALSE(tweak::tweakKeyRequest(platform::kVK_Delete, 0, true, false, 1));
}

}  // namespace
