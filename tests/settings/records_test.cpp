// The typed hot-key and key-assignment records: their stored forms, reading stored records back
// (including damaged ones from an edited or imported file) and whole-record equality.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "settings/hot_key_record.h"
#include "settings/key_assign_record.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using settings::HotKeyRecord;
using settings::KeyAssignRecord;
using Kind = PlistValue::Kind;

constexpr std::uint64_t kControlOption = 262144 | 524288;

TEST(HotKeyRecord, StoredFormsHaveExactlyTheirMembers) {
  const PlistValue none = HotKeyRecord::none().toPlist();
  ASSERT_EQ(none.toDictionary().size(), 1u);
  EXPECT_EQ(none["noHotKey"].kind(), Kind::Boolean);
  EXPECT_TRUE(none["noHotKey"].toBool());

  const PlistValue key = HotKeyRecord::withKey(31, kControlOption, "\x0F", "o").toPlist();
  ASSERT_EQ(key.toDictionary().size(), 4u);
  EXPECT_EQ(key["keyCode"].kind(), Kind::Integer);
  EXPECT_FALSE(key["keyCode"].isWideInteger());
  EXPECT_TRUE(key["modifierFlags"].isWideInteger());
  EXPECT_EQ(key["modifierFlags"].toInt(), 786432);
  EXPECT_EQ(key["characters"].toString(), "\x0F");
  EXPECT_EQ(key["charactersIgnoringModifiers"].toString(), "o");
}

TEST(HotKeyRecord, EveryDefaultSurvivesTheRoundTrip) {
  for (const auto& [key, stored] : settings::MyUserRegistrationDefaults::defaultHotKeyDictList()) {
    const HotKeyRecord r = HotKeyRecord::fromPlist(stored);
    EXPECT_EQ(r.toPlist(), stored) << key;
    EXPECT_EQ(HotKeyRecord::fromPlist(r.toPlist()), r) << key;
    if (r.hasKey) {
      // Every character member is exactly one character, U+0000 included.
      EXPECT_EQ(QString::fromUtf8(r.characters.data(), qsizetype(r.characters.size())).size(), 1) << key;
      EXPECT_EQ(QString::fromUtf8(r.charactersIgnoringModifiers.data(), qsizetype(r.charactersIgnoringModifiers.size()))
                    .size(),
                1)
          << key;
    }
  }
}

TEST(HotKeyRecord, EqualityIncludesTheCharacters) {
  const HotKeyRecord a = HotKeyRecord::withKey(19, 1048576 | 131072, "2", "@");
  HotKeyRecord otherLayout = a;
  otherLayout.charactersIgnoringModifiers = "\"";
  EXPECT_NE(a, otherLayout);
  HotKeyRecord otherCharacters = a;
  otherCharacters.characters = "3";
  EXPECT_NE(a, otherCharacters);
  EXPECT_EQ(a, HotKeyRecord::withKey(19, 1048576 | 131072, "2", "@"));
  EXPECT_EQ(HotKeyRecord::fromPlist(PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}})),
            HotKeyRecord::none());
}

// A stored record that cannot name a whole key combination is no hot key at all: registering a
// bare key code without its modifiers would grab that key system-wide.
TEST(HotKeyRecord, DamagedRecordsReadAsNoHotKey) {
  const PlistValue chars = PlistValue::string("o");
  struct Case {
    const char* name;
    PlistValue stored;
  };
  const Case cases[] = {
      {"absent", PlistValue()},
      {"not a dictionary", PlistValue::string("ping")},
      {"empty dictionary", PlistValue::dictionary()},
      {"no modifier flags",
       PlistValue::dictionary(
           {{"keyCode", PlistValue::integer32(31)}, {"characters", chars}, {"charactersIgnoringModifiers", chars}})},
      {"no key code",
       PlistValue::dictionary({{"modifierFlags", PlistValue::integer(kControlOption)}, {"characters", chars}})},
      {"key code as text", PlistValue::dictionary({{"keyCode", PlistValue::string("31")},
                                                   {"modifierFlags", PlistValue::integer(kControlOption)}})},
      {"key code as Boolean", PlistValue::dictionary({{"keyCode", PlistValue::boolean(true)},
                                                      {"modifierFlags", PlistValue::integer(kControlOption)}})},
      {"negative key code", PlistValue::dictionary({{"keyCode", PlistValue::integer32(-1)},
                                                    {"modifierFlags", PlistValue::integer(kControlOption)}})},
      {"fractional key code", PlistValue::dictionary({{"keyCode", PlistValue::real(31.5)},
                                                      {"modifierFlags", PlistValue::integer(kControlOption)}})},
      {"noHotKey beside a key", PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)},
                                                        {"keyCode", PlistValue::integer32(31)},
                                                        {"modifierFlags", PlistValue::integer(kControlOption)}})},
      {"noHotKey NO alone", PlistValue::dictionary({{"noHotKey", PlistValue::boolean(false)}})},
  };
  for (const Case& c : cases) EXPECT_EQ(HotKeyRecord::fromPlist(c.stored), HotKeyRecord::none()) << c.name;
}

TEST(HotKeyRecord, ImportedNumbersAndMissingCharactersStillGiveTheKey) {
  // A settings file read from JSON may carry whole numbers as doubles.
  const HotKeyRecord fromJson = HotKeyRecord::fromPlist(PlistValue::dictionary({
      {"keyCode", PlistValue::real(46.0)},
      {"modifierFlags", PlistValue::real(1835008.0)},
      {"characters", PlistValue::string("\r")},
      {"charactersIgnoringModifiers", PlistValue::string("m")},
  }));
  EXPECT_EQ(fromJson, HotKeyRecord::withKey(46, 1835008, "\r", "m"));
  const HotKeyRecord bare = HotKeyRecord::fromPlist(PlistValue::dictionary(
      {{"keyCode", PlistValue::integer32(5)}, {"modifierFlags", PlistValue::integer(kControlOption)}}));
  EXPECT_EQ(bare, HotKeyRecord::withKey(5, kControlOption, "", ""));
}

TEST(KeyAssignRecord, StoredFormAndReadingBack) {
  const PlistValue unassigned = KeyAssignRecord::unassigned().toPlist();
  ASSERT_EQ(unassigned.toDictionary().size(), 3u);
  EXPECT_EQ(unassigned["keyCode"].toInt(), -1);
  EXPECT_EQ(unassigned["equivalent"].kind(), Kind::String);
  EXPECT_EQ(unassigned["string"].kind(), Kind::String);

  const KeyAssignRecord pad7{89, "7", "Pad 7"};
  EXPECT_EQ(KeyAssignRecord::fromPlist(pad7.toPlist()), pad7);
  EXPECT_TRUE(pad7.matches(89));
  EXPECT_FALSE(pad7.matches(26));  // the digit 7 above the letters is another key
  EXPECT_FALSE(KeyAssignRecord::unassigned().matches(-1));
  EXPECT_NE(pad7, (KeyAssignRecord{89, "7", "7"}));

  struct Case {
    const char* name;
    PlistValue stored;
  };
  const Case damaged[] = {
      {"absent", PlistValue()},
      {"array", PlistValue::array({PlistValue::integer32(89)})},
      {"no key code", PlistValue::dictionary({{"equivalent", PlistValue::string("7")}})},
      {"key code as text", PlistValue::dictionary({{"keyCode", PlistValue::string("89")}})},
      {"key code below -1",
       PlistValue::dictionary({{"keyCode", PlistValue::integer32(-7)}, {"string", PlistValue::string("x")}})},
  };
  for (const Case& c : damaged)
    EXPECT_EQ(KeyAssignRecord::fromPlist(c.stored), KeyAssignRecord::unassigned()) << c.name;
}

}  // namespace
