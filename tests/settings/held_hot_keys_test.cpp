// The held hot keys as Zentile's message carries them: read back as written, and a payload another
// process shaped otherwise gives only its well-formed entries.
#include <gtest/gtest.h>

#include "settings/held_hot_keys.h"

namespace {

using platform::PlistValue;

TEST(HeldHotKeysMessage, ReadsBackWhatIsWrittenAndDropsMalformedEntries) {
  const std::vector<settings::HeldHotKeyRecord> held = {
      {"Zentile.hotkey.windowList", 48, 1 << 19, ""},
      {"Zentile.hotkey.windowOperationLeft", 123, (1 << 18) | (1 << 19), "Zentile.hotkey.windowOperationGrid"},
  };
  EXPECT_EQ(settings::heldHotKeysFromUserInfo(settings::heldHotKeysUserInfo(held)), held);
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo(settings::heldHotKeysUserInfo({})).empty());

  const PlistValue good = PlistValue::dictionary(
      {{"identifier", PlistValue::string("Zentile.hotkey.a")}, {"keyCode", PlistValue::integer(3)}});
  const platform::PlistDictionary mixed = {
      {"hotKeys",
       PlistValue::array({
           PlistValue::string("not a dictionary"),
           PlistValue::dictionary({{"keyCode", PlistValue::integer(3)}}),  // no identifier
           PlistValue::dictionary({{"identifier", PlistValue::string("")}, {"keyCode", PlistValue::integer(3)}}),
           PlistValue::dictionary({{"identifier", PlistValue::string("Zentile.hotkey.b")},
                                   {"keyCode", PlistValue::string("3")}}),  // a key code of the wrong kind
           good,
       })}};
  const auto read = settings::heldHotKeysFromUserInfo(mixed);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (settings::HeldHotKeyRecord{"Zentile.hotkey.a", 3, 0, ""}));
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo({{"hotKeys", PlistValue::string("x")}}).empty());
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo({}).empty());
}

}  // namespace
