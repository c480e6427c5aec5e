// The settings file the Others page exports: what goes in (changed settings, records that differ,
// the update switch whenever stored, remembered values), its text (two members, sorted,
// pretty-printed), values without a JSON form refused, an atomic write that fails loudly, and a
// round trip through Zentile's import that changes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/preferences_link/settings_import.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"
#include "preferences/advanced/settings_export.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using platform::PlistValue;
using Defaults = settings::MyUserRegistrationDefaults;

class SettingsExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentile = open("org.zentile.Zentile", dir);
    own = open("org.zentile.ZentilePreferences", dir);
  }
  static std::shared_ptr<platform::SettingsStore> open(const char* domain, const QTemporaryDir& in) {
    platform::SettingsStore::Options o;
    o.directory = in.path().toStdString();
    o.watch = false;
    o.shared = false;
    auto store = platform::SettingsStore::open(domain, o);
    if (std::string(domain) == "org.zentile.Zentile") Defaults::registerDefaults(*store);
    return store;
  }
  platform::PlistDictionary member(const char* name) {
    return preferences::settingsExportObject(*zentile, *own).at(name).toDictionary();
  }
  // A key of the general table whose default is an array of at least two elements.
  static std::pair<std::string, platform::PlistArray> listSetting() {
    for (const auto& [key, value] : Defaults::defaultsDict())
      if (value.kind() == PlistValue::Kind::Array && value.toArray().size() >= 2) return {key, value.toArray()};
    return {};
  }
  // A hot key whose default is a key, and one whose default is none.
  static std::string hotKeyWith(bool key) {
    for (const auto& [name, value] : Defaults::defaultHotKeyDictList()) {
      const auto& d = value.toDictionary();
      const bool none = d.count("noHotKey") && d.at("noHotKey").toBool();
      if (none != key) return name;
    }
    return {};
  }

  QTemporaryDir dir;
  std::shared_ptr<platform::SettingsStore> zentile, own;
};

TEST_F(SettingsExportTest, WithEverythingAtItsDefaultTheFileHoldsTwoEmptyMembers) {
  zentile->set("UpdateLastCheckTime", PlistValue::date({1700000000}));  // never exported
  const auto text = preferences::settingsExportText(preferences::settingsExportObject(*zentile, *own));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "{\n  \"Zentile\": {},\n  \"ZentilePreferences\": {}\n}\n");
}

TEST_F(SettingsExportTest, OnlyWhatDiffersFromItsDefaultIsWritten) {
  // A setting stored equal to its default (a flag as the number 0) and one changed.
  zentile->set("FlagAutoResizeReposition", PlistValue::integer32(0));
  zentile->set("WidthSliderValue", PlistValue::real(80.5));
  // The same array in the same order is left out; in another order it is written.
  const auto [listKey, list] = listSetting();
  ASSERT_FALSE(listKey.empty());
  zentile->set(listKey, PlistValue::array(list));
  EXPECT_EQ(member("Zentile"), (platform::PlistDictionary{{"WidthSliderValue", PlistValue::real(80.5)}}));
  platform::PlistArray reversed(list.rbegin(), list.rend());
  zentile->set(listKey, PlistValue::array(reversed));
  EXPECT_EQ(member("Zentile").at(listKey), PlistValue::array(reversed));

  // A cleared hot key is its no-hot-key record; one whose default is none, cleared, is left out.
  const std::string keyed = hotKeyWith(true), none = hotKeyWith(false);
  ASSERT_FALSE(keyed.empty());
  ASSERT_FALSE(none.empty());
  const PlistValue cleared = PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}});
  zentile->set(keyed, cleared);
  zentile->set(none, Defaults::defaultHotKeyDictList().at(none));
  const auto exported = member("Zentile");
  EXPECT_EQ(exported.at(keyed), cleared);
  EXPECT_EQ(exported.count(none), 0U);

  // The update switch goes whenever it is stored, even off; its last check never.
  EXPECT_EQ(member("Zentile").count("CheckForUpdates"), 0U);
  zentile->set("CheckForUpdates", PlistValue::boolean(false));
  zentile->set("UpdateLastCheckTime", PlistValue::date({1700000000}));
  EXPECT_EQ(member("Zentile").at("CheckForUpdates"), PlistValue::boolean(false));
  EXPECT_EQ(member("Zentile").count("UpdateLastCheckTime"), 0U);

  // Remembered values only where stored; the rest of the own domain stays home.
  own->set("RecordWidthSliderValue", PlistValue::real(70));
  own->set("SelectedIndex", PlistValue::integer32(3));
  EXPECT_EQ(member("ZentilePreferences"),
            (platform::PlistDictionary{{"RecordWidthSliderValue", PlistValue::real(70)}}));
}

TEST_F(SettingsExportTest, TheTextIsSortedAndPrettyAndRefusesWhatJsonCannotCarry) {
  zentile->set("WidthSliderValue", PlistValue::real(80.5));
  zentile->set("FlagDock", PlistValue::boolean(true));
  own->set("RecordHeightSliderValue", PlistValue::real(60));
  const auto text = preferences::settingsExportText(preferences::settingsExportObject(*zentile, *own));
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text,
            "{\n  \"Zentile\": {\n    \"FlagDock\": true,\n    \"WidthSliderValue\": 80.5\n  },\n"
            "  \"ZentilePreferences\": {\n    \"RecordHeightSliderValue\": 60.0\n  }\n}\n");

  zentile->set("HeightSliderValue", PlistValue::real(std::numeric_limits<double>::infinity()));
  std::string failed;
  EXPECT_FALSE(preferences::settingsExportText(preferences::settingsExportObject(*zentile, *own), &failed));
  EXPECT_EQ(failed, "HeightSliderValue");
}

TEST_F(SettingsExportTest, AFailedWriteLeavesTheEarlierFileAndSaysWhy) {
  const std::string path = dir.filePath("ZentileSettings.json").toStdString();
  ASSERT_TRUE(preferences::writeSettingsExportFile(path, "first\n"));
  // A folder where the file's folder should be: the write cannot start.
  QFile blocker(dir.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  std::string error;
  EXPECT_FALSE(preferences::writeSettingsExportFile(dir.filePath("not-a-folder/x.json").toStdString(), "x", &error));
  EXPECT_FALSE(error.empty());
  QFile first(QString::fromStdString(path));
  ASSERT_TRUE(first.open(QIODevice::ReadOnly));
  EXPECT_EQ(first.readAll(), QByteArray("first\n"));
}

TEST_F(SettingsExportTest, ExportThenImportChangesNothing) {
  const std::string keyed = hotKeyWith(true);
  zentile->set("WidthSliderValue", PlistValue::real(80.5));
  zentile->set("FlagDock", PlistValue::boolean(true));
  zentile->set(keyed, PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}}));
  zentile->set("CheckForUpdates", PlistValue::boolean(true));
  own->set("RecordWidthSliderValue", PlistValue::real(70));
  const auto text = preferences::settingsExportText(preferences::settingsExportObject(*zentile, *own));
  ASSERT_TRUE(text.has_value());

  // Into fresh domains that hold other changes, which the import takes back to their defaults.
  QTemporaryDir other;
  auto zentile2 = open("org.zentile.Zentile", other), own2 = open("org.zentile.ZentilePreferences", other);
  zentile2->set("HeightSliderValue", PlistValue::real(50));
  own2->set("RecordHeightSliderValue", PlistValue::real(40));
  const auto file = app::parseSettingsImportData(QByteArray::fromStdString(*text));
  ASSERT_TRUE(file && file->zentile && file->preferences);
  EXPECT_TRUE(file->droppedKeys.empty());
  app::applyImportedZentileSettings(*zentile2, *file->zentile);
  app::applyImportedPreferencesSettings(*own2, *file->preferences);
  EXPECT_EQ(preferences::settingsExportText(preferences::settingsExportObject(*zentile2, *own2)), text);
}

TEST_F(SettingsExportTest, NestedValuesComeBackOfTheKindsTheExportWrote) {
  // A hot-key record as the settings application keeps it, every integer member moved on by one in
  // its own width, and a list whose elements are records of every number kind.
  const std::string keyed = hotKeyWith(true);
  platform::PlistDictionary record = Defaults::defaultHotKeyDictList().at(keyed).toDictionary();
  for (auto& [member, value] : record)
    if (value.kind() == PlistValue::Kind::Integer)
      value = value.isWideInteger() ? PlistValue::integer(value.toInt() + 1)
                                    : PlistValue::integer32(static_cast<std::int32_t>(value.toInt() + 1));
  record["scale"] = PlistValue::real(2.0);
  const auto [listKey, listDefault] = listSetting();
  ASSERT_FALSE(listKey.empty());
  const PlistValue element = PlistValue::dictionary({{"count", PlistValue::integer32(7)},
                                                     {"id", PlistValue::integer(5000000000)},
                                                     {"share", PlistValue::real(2.0)},
                                                     {"half", PlistValue::real(0.5)},
                                                     {"on", PlistValue::boolean(true)},
                                                     {"inner", PlistValue::array({PlistValue::integer32(-3)})}});
  zentile->set(keyed, PlistValue::dictionary(record));
  zentile->set(listKey, PlistValue::array({element, element}));
  const auto text = preferences::settingsExportText(preferences::settingsExportObject(*zentile, *own));
  ASSERT_TRUE(text.has_value());

  QTemporaryDir other;
  auto zentile2 = open("org.zentile.Zentile", other);
  const auto file = app::parseSettingsImportData(QByteArray::fromStdString(*text));
  ASSERT_TRUE(file && file->zentile);
  app::applyImportedZentileSettings(*zentile2, *file->zentile);
  for (const std::string& key : {keyed, listKey})
    EXPECT_TRUE(platform::plist_json::identical(zentile2->object(key), zentile->object(key)))
        << key << ": " << zentile2->object(key).debugString() << "\nwritten: " << zentile->object(key).debugString();
}

}  // namespace
