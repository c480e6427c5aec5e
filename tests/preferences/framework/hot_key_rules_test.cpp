// The rules of the overlays' hot-key pages: the keep and delay controls' enable chain with its
// tool tips, and which combinations their recorders take.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "preferences/framework/hot_key_rules.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using preferences::KeepDelayInputs;
using preferences::keepDelayState;
using preferences::KeepDelayState;

PlistDictionary recordWithFlags(std::int64_t flags) {
  return {{"keyCode", PlistValue::integer(48)}, {"modifierFlags", PlistValue::integer(flags)}};
}

TEST(WLKeepDelayChain, EachStepFollowsItsInputsAndSaysWhyAControlIsOff) {
  const std::string why = "no modifiers";
  const std::string turnOn = "turn on keep";
  const PlistDictionary option = recordWithFlags(platform::kModifierOption);
  const PlistDictionary f5 = {{"keyCode", PlistValue::integer(96)}};  // no modifierFlags: none
  const PlistDictionary noHotKey = {{"noHotKey", PlistValue::boolean(true)}};
  struct Case {
    const char* what;
    KeepDelayInputs in;
    KeepDelayState out;
  } cases[] = {
      {"a function key alone", {true, f5, false, true}, {false, why, false, why, false}},
      {"no hot key recorded", {true, noHotKey, false, true}, {false, why, false, why, false}},
      {"modifiers, keep on", {true, option, true, true}, {true, "", false, turnOn, false}},
      {"modifiers, keep off, delay on", {true, option, false, true}, {true, "", true, "", true}},
      {"modifiers, keep off, delay off", {true, option, false, false}, {true, "", true, "", false}},
      {"hot key off", {false, option, false, true}, {false, "", false, "", false}},
      {"nothing delivered yet", {}, {}},
      {"the record still missing", {true, std::nullopt, false, true}, {}},
      {"the delay still missing", {true, option, false, std::nullopt}, {true, "", true, "", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(keepDelayState(c.in, why, turnOn), c.out) << c.what;
}

TEST(WLHotKeyCanRecord, ReturnEscapeAndEnterNeverLettersOnlyWithModifiersFunctionKeysAlone) {
  using namespace platform;
  struct Case {
    std::int32_t keyCode;
    ModifierFlags flags;
    bool taken;
  } cases[] = {
      {kVK_Return, kModifierCommand, false},
      {kVK_Return, 0, false},
      {kVK_Escape, kModifierOption, false},
      {kVK_ANSI_KeypadEnter, kModifierControl, false},
      {kVK_ANSI_A, 0, false},
      {kVK_ANSI_A, kModifierOption, true},
      {kVK_Tab, kModifierOption, true},
      {kVK_F5, 0, true},
      {kVK_F20, 0, true},
      {kVK_Space, 0, false},
      {-1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(preferences::overlayHotKeyCanRecord(c.keyCode, c.flags), c.taken) << c.keyCode << " " << c.flags;
}

}  // namespace
