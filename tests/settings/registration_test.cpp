// Registering the registry's tables in settings domains: a key the user never changed reads its
// default, a stored value wins, and removing it brings the default back.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_record.h"
#include "settings/key_assign_record.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace {

using platform::PlistValue;
using platform::SettingsStore;
using settings::HotKeyRecord;
using settings::MyUserRegistrationDefaults;

class RegistrationTest : public VirtualRuntimeTest {
 protected:
  std::shared_ptr<SettingsStore> open(const std::string& domain) {
    SettingsStore::Options o;
    o.directory = tmp_.path().toStdString();
    o.watch = false;
    o.shared = false;
    return SettingsStore::open(domain, o);
  }
  QTemporaryDir tmp_;
};

TEST_F(RegistrationTest, ZentileDomainReadsTheDefaults) {
  auto store = open("org.zentile.Zentile");
  ASSERT_TRUE(store);
  MyUserRegistrationDefaults::registerDefaults(*store);
  // Every registered default reads back: the three tables, no key in two.
  EXPECT_EQ(store->dictionaryRepresentation().size(),
            MyUserRegistrationDefaults::buildRegistrationDictionary(MyUserRegistrationDefaults::facts()).size());
  EXPECT_TRUE(store->storedValues().empty());  // registration writes nothing

  EXPECT_TRUE(store->boolForKey("FlagWindowListShortCut"));
  EXPECT_EQ(store->value("TagWindowListSelectItem").kind(), PlistValue::Kind::Integer);
  EXPECT_DOUBLE_EQ(store->doubleForKey("DelayWindowList"), 0.2);
  EXPECT_EQ(HotKeyRecord::fromPlist(store->object("ping")), HotKeyRecord::withKey(48, 524288, "\t", "\t"));
  EXPECT_EQ(settings::KeyAssignRecord::fromPlist(store->object("WindowListQuitKeyAssign")).keyCode, 12);

  // A user's record wins; removing it brings the default back at once.
  const HotKeyRecord mine = HotKeyRecord::withKey(17, 1048576, "t", "t");
  ASSERT_EQ(store->set("ping", mine.toPlist()), platform::SettingsStatus::Ok);
  EXPECT_EQ(HotKeyRecord::fromPlist(store->object("ping")), mine);
  store->remove("ping");
  EXPECT_EQ(HotKeyRecord::fromPlist(store->object("ping")).keyCode, 48);

  // An edited file that left only a key code is not a hot key, not a bare Tab.
  store->set("ping", PlistValue::dictionary({{"keyCode", PlistValue::integer32(48)}}));
  EXPECT_FALSE(HotKeyRecord::fromPlist(store->object("ping")).hasKey);
}

TEST_F(RegistrationTest, SettingsApplicationDomain) {
  auto store = open("org.zentile.ZentilePreferences");
  ASSERT_TRUE(store);
  MyUserRegistrationDefaults::registerPreferencesDefaults(*store);
  EXPECT_EQ(store->dictionaryRepresentation().size(), 20u);
  EXPECT_FALSE(store->boolForKey("PreferencesIsRecordingHotKey"));
  EXPECT_EQ(store->integerForKey("TagMouseOperationTitleBarMeasureHeightMagnifierScale"), 4);
  // Remembered values have no default: absent until recorded.
  EXPECT_TRUE(store->object("RecordDelayWindowList").isNone());
}

}  // namespace
