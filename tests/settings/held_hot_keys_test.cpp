// The held hot keys as Zentile's message carries them: read back as written, and a payload another
// process shaped otherwise gives only its well-formed entries.
#include <gtest/gtest.h>

#include "settings/held_hot_keys.h"

namespace {

using platform::PlistValue;

TEST(HeldHotKeysMessage, ReadsBackWhatIsWrittenAndDropsMalformedEntries) {
  using platform::HotKeyRefusal;
  const std::vector<settings::HeldHotKeyRecord> held = {
      {"Zentile.hotkey.windowList", 48, 1 << 19, "", HotKeyRefusal::HeldElsewhere, ""},
      {"Zentile.hotkey.windowOperationLeft", 123, (1 << 18) | (1 << 19), "Zentile.hotkey.windowOperationGrid",
       HotKeyRefusal::TakenHere, ""},
      {"Zentile.hotkey.windowListAlt1", 105, 1 << 19, "", HotKeyRefusal::NoSuchKey, ""},
      {"Zentile.hotkey.windowOperationPresetItem2", 18, 1 << 18, "", HotKeyRefusal::HeldElsewhere, "Left half"},
  };
  EXPECT_EQ(settings::heldHotKeysFromUserInfo(settings::heldHotKeysUserInfo(held)), held);
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo(settings::heldHotKeysUserInfo({})).empty());

  // Without a reason (or with one it does not know), a holder says which of the two holds it.
  const PlistValue good = PlistValue::dictionary(
      {{"identifier", PlistValue::string("Zentile.hotkey.a")}, {"keyCode", PlistValue::integer(3)}});
  const PlistValue sharedWithoutReason = PlistValue::dictionary({{"identifier", PlistValue::string("Zentile.hotkey.c")},
                                                                 {"keyCode", PlistValue::integer(4)},
                                                                 {"holder", PlistValue::string("Zentile.hotkey.a")},
                                                                 {"reason", PlistValue::string("lost")}});
  const platform::PlistDictionary mixed = {
      {"hotKeys",
       PlistValue::array({
           PlistValue::string("not a dictionary"),
           PlistValue::dictionary({{"keyCode", PlistValue::integer(3)}}),  // no identifier
           PlistValue::dictionary({{"identifier", PlistValue::string("")}, {"keyCode", PlistValue::integer(3)}}),
           PlistValue::dictionary({{"identifier", PlistValue::string("Zentile.hotkey.b")},
                                   {"keyCode", PlistValue::string("3")}}),  // a key code of the wrong kind
           good,
           sharedWithoutReason,
       })}};
  const auto read = settings::heldHotKeysFromUserInfo(mixed);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0], (settings::HeldHotKeyRecord{"Zentile.hotkey.a", 3, 0, "", HotKeyRefusal::HeldElsewhere, ""}));
  EXPECT_EQ(read[1],
            (settings::HeldHotKeyRecord{"Zentile.hotkey.c", 4, 0, "Zentile.hotkey.a", HotKeyRefusal::TakenHere, ""}));
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo({{"hotKeys", PlistValue::string("x")}}).empty());
  EXPECT_TRUE(settings::heldHotKeysFromUserInfo({}).empty());
}

}  // namespace
