// The settings import against files a user may pick: well-formed exports, and files that are
// truncated, have wrong kinds, huge arrays, nulls, unknown keys or are no settings file at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "app/panels/update_alert.h"
#include "app/preferences_link/settings_import.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"

namespace {

using app::parseSettingsImportData;
using platform::PlistValue;
using Defaults = settings::MyUserRegistrationDefaults;

QByteArray hugeArrayMember(std::size_t count) {
  QByteArray a = R"({"Zentile":{"NotDeactivateAppList":[)";
  for (std::size_t i = 0; i < count; ++i) a += i ? ",{\"path\":\"/a\"}" : "{\"path\":\"/a\"}";
  a += R"(],"FlagDock":true}})";
  return a;
}

TEST(SettingsImportFileTest, FilesThatAreNoSettingsFileGiveNothing) {
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"empty", ""},
      {"truncated", R"({"Zentile":{"FlagDock":tr)"},
      {"truncated after a member", R"({"Zentile":{"FlagDock":true},)"},
      {"top level array", R"([{"Zentile":{}}])"},
      {"top level string", R"("Zentile")"},
      {"top level null", "null"},
      {"binary", QByteArray("\x00\xff\xfe{", 4)},
      {"larger than the limit", QByteArray(static_cast<int>(app::kSettingsImportMaxFileBytes) + 1, ' ')},
  };
  for (const auto& [name, data] : cases) EXPECT_FALSE(parseSettingsImportData(data)) << name;
}

TEST(SettingsImportFileTest, KnownKeysOfTheirKindAreKeptAndOthersDroppedOrIgnored) {
  struct Case {
    const char* name;
    QByteArray member;  // the "Zentile" member
    const char* key;
    std::optional<PlistValue> kept;  // nothing: not kept
    bool dropped;                    // listed as dropped (a known key to remove)
  };
  const std::vector<Case> cases = {
      {"boolean", R"({"FlagDock":true})", "FlagDock", PlistValue::boolean(true), false},
      {"number for a boolean", R"({"FlagDock":1})", "FlagDock", PlistValue::boolean(true), false},
      {"string for a boolean", R"({"FlagDock":"yes"})", "FlagDock", std::nullopt, true},
      {"null", R"({"FlagDock":null})", "FlagDock", std::nullopt, true},
      {"object for a boolean", R"({"FlagDock":{}})", "FlagDock", std::nullopt, true},
      {"real", R"({"DelayWindowList":0.5})", "DelayWindowList", PlistValue::real(0.5), false},
      {"whole integer", R"({"TagHotKeyCycleWindowsSelectItem":2})", "TagHotKeyCycleWindowsSelectItem",
       PlistValue::integer32(2), false},
      {"fraction for an integer", R"({"TagHotKeyCycleWindowsSelectItem":2.5})", "TagHotKeyCycleWindowsSelectItem",
       std::nullopt, true},
      {"integer out of 32 bits", R"({"TagHotKeyCycleWindowsSelectItem":1e12})", "TagHotKeyCycleWindowsSelectItem",
       std::nullopt, true},
      {"array", R"({"NotDeactivateAppList":[{"path":"~/A.app"}]})", "NotDeactivateAppList",
       PlistValue::array({PlistValue::dictionary({{"path", PlistValue::string("~/A.app")}})}), false},
      {"null inside an array", R"({"NotDeactivateAppList":[null]})", "NotDeactivateAppList", std::nullopt, true},
      {"number for an array", R"({"NotDeactivateAppList":3})", "NotDeactivateAppList", std::nullopt, true},
      {"unknown key", R"({"NoSuchKeyAnywhere":true})", "NoSuchKeyAnywhere", std::nullopt, false},
      // The setting the check at start-up reads, also from the update framework's own key.
      {"update check", R"({"CheckForUpdates":true})", app::kCheckForUpdatesKey, PlistValue::boolean(true), false},
      {"update framework's key", R"({"SUEnableAutomaticChecks":true})", app::kCheckForUpdatesKey,
       PlistValue::boolean(true), false},
      {"own key wins", R"({"SUEnableAutomaticChecks":true,"CheckForUpdates":false})", app::kCheckForUpdatesKey,
       PlistValue::boolean(false), false},
      // Numbers the settings application never offers are refused with the kind checks.
      {"share within its range", R"({"WindowOperationLeftRightValue":62.5})", "WindowOperationLeftRightValue",
       PlistValue::real(62.5), false},
      {"share of 300", R"({"WindowOperationLeftRightValue":300})", "WindowOperationLeftRightValue", std::nullopt, true},
      {"share of 1e18", R"({"WindowOperationTopBottomValue":1e18})", "WindowOperationTopBottomValue", std::nullopt,
       true},
      {"negative padding", R"({"WindowOperationPadding":-1000000})", "WindowOperationPadding", std::nullopt, true},
      {"third below its range", R"({"WindowOperationThirdLeftValue":5})", "WindowOperationThirdLeftValue", std::nullopt,
       true},
      {"grid of no columns", R"({"WindowOperationTweakGridWidth":0})", "WindowOperationTweakGridWidth", std::nullopt,
       true},
      {"a warp radius of 1e10", R"({"WarpMouseCursorCenterRadius":1e10})", "WarpMouseCursorCenterRadius", std::nullopt,
       true},
      // A hot key the recorder refuses would take its key from every application.
      {"a bare letter as hot key", R"({"windowOperationLeftHotKey":{"keyCode":0,"modifierFlags":0}})",
       "windowOperationLeftHotKey", std::nullopt, true},
      {"Space with Caps Lock alone", R"({"windowOperationLeftHotKey":{"keyCode":49,"modifierFlags":65536}})",
       "windowOperationLeftHotKey", std::nullopt, true},
  };
  for (const auto& c : cases) {
    const auto file = parseSettingsImportData(R"({"Zentile":)" + c.member + "}");
    ASSERT_TRUE(file) << c.name;
    ASSERT_TRUE(file->zentile) << c.name;
    const auto it = file->zentile->find(c.key);
    if (c.kept) {
      ASSERT_NE(it, file->zentile->end()) << c.name;
      EXPECT_EQ(it->second, *c.kept) << c.name;
      EXPECT_EQ(it->second.kind(), c.kept->kind()) << c.name;
    } else {
      EXPECT_EQ(it, file->zentile->end()) << c.name;
    }
    const bool listed = std::find(file->droppedKeys.begin(), file->droppedKeys.end(), c.key) != file->droppedKeys.end();
    EXPECT_EQ(listed, c.dropped) << c.name;
  }
}

// A preset's hot key the recorder would refuse is switched off and left out; the preset stays.
TEST(SettingsImportFileTest, APresetWithABareKeyKeepsItsPresetButNotTheKey) {
  const auto file = parseSettingsImportData(
      R"({"Zentile":{"WindowOperationPresetDict":{"all":[)"
      R"({"title":"Bare","presetAllID":1,"shortcut":true,"hotkey":{"keyCode":49,"modifierFlags":0}},)"
      R"({"title":"Held","presetAllID":2,"shortcut":true,"hotkey":{"keyCode":49,"modifierFlags":524288}}]}}})");
  ASSERT_TRUE(file && file->zentile);
  const PlistValue all = file->zentile->at("WindowOperationPresetDict")["all"];
  ASSERT_EQ(all.toArray().size(), 2u);
  EXPECT_EQ(all.toArray()[0]["title"].toString(), "Bare");
  EXPECT_EQ(all.toArray()[0]["shortcut"], PlistValue::boolean(false));
  EXPECT_TRUE(all.toArray()[0]["hotkey"].isNone());
  EXPECT_EQ(all.toArray()[1]["shortcut"], PlistValue::boolean(true));
  EXPECT_EQ(all.toArray()[1]["hotkey"]["keyCode"].toInt(), 49);
  // A function key alone, and no key at all, are what the recorder takes.
  for (const char* member : {R"({"windowOperationLeftHotKey":{"keyCode":96,"modifierFlags":0}})",
                             R"({"windowOperationLeftHotKey":{"noHotKey":true}})"}) {
    const auto kept = parseSettingsImportData(QByteArray(R"({"Zentile":)") + member + "}");
    ASSERT_TRUE(kept && kept->zentile) << member;
    EXPECT_EQ(kept->zentile->count("windowOperationLeftHotKey"), 1u) << member;
  }
}

// Every program the file would run is listed, and withoutPrograms leaves each of them off.
TEST(SettingsImportFileTest, TheProgramsTheFileWouldRunAreListedAndCanBeLeftOff) {
  const auto file = parseSettingsImportData(
      R"({"Zentile":{"RightShiftDoublePressSelectFilePath":"~/a.sh","FunctionDoublePressSelectFilePath":"",)"
      R"("FavoriteMenuBarItemDict":{"app":[{"type":2,"item":"S","path":"~/s.scpt"},{"type":1,"item":"K","path":"~/k"}]}}})",
      "/home/u");
  ASSERT_TRUE(file && file->zentile);
  ASSERT_EQ(file->programs.size(), 2u);
  std::vector<std::string> paths;
  for (const auto& p : file->programs) paths.push_back(p.path);
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"/home/u/a.sh", "/home/u/s.scpt"}));
  const platform::PlistDictionary off = app::withoutPrograms(*file->zentile);
  EXPECT_EQ(off.count("RightShiftDoublePressSelectFilePath"), 0u);
  EXPECT_EQ(off.at("FavoriteMenuBarItemDict")["app"].toArray()[0]["path"].toString(), "");
  EXPECT_EQ(off.at("FavoriteMenuBarItemDict")["app"].toArray()[1]["path"].toString(), "~/k")
      << "a key press runs nothing";
}

// A double press whose program is left out keeps the action and file it had before the import,
// never the imported action without its file; the other double presses take the file's values.
TEST(SettingsImportFileTest, ADoublePressWhoseProgramIsLeftOutKeepsItsValueFromBefore) {
  using platform::PlistValue;
  const auto file = parseSettingsImportData(
      R"({"Zentile":{"TagRightShiftDoublePressPopUpButton":3,"RightShiftDoublePressSelectFilePath":"~/a.workflow",)"
      R"("TagLeftShiftDoublePressPopUpButton":3,"LeftShiftDoublePressSelectFilePath":"~/b.workflow",)"
      R"("TagFunctionDoublePressPopUpButton":1}})",
      "/home/u");
  ASSERT_TRUE(file && file->zentile);
  const platform::PlistDictionary before = {
      {"TagRightShiftDoublePressPopUpButton", PlistValue::integer32(2)},
      {"RightShiftDoublePressSelectFilePath", PlistValue::string("/home/u/mine.scpt")},
      {"TagFunctionDoublePressPopUpButton", PlistValue::integer32(4)},
  };
  const platform::PlistDictionary off = app::withoutPrograms(*file->zentile, before);
  EXPECT_EQ(off.at("TagRightShiftDoublePressPopUpButton").toInt(), 2);
  EXPECT_EQ(off.at("RightShiftDoublePressSelectFilePath").toString(), "/home/u/mine.scpt");
  // Nothing stored before: both return to their defaults (the import removes what it does not set).
  EXPECT_EQ(off.count("TagLeftShiftDoublePressPopUpButton"), 0u);
  EXPECT_EQ(off.count("LeftShiftDoublePressSelectFilePath"), 0u);
  EXPECT_EQ(off.at("TagFunctionDoublePressPopUpButton").toInt(), 1) << "runs no file: imported";
}

TEST(SettingsImportFileTest, AFifoOrAnyFileThatIsNotRegularIsRefusedAtOnce) {
  // Opening a FIFO waits for a writer: the read would never return.
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("settings.json").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(app::readSettingsImportFile(fifo));
  EXPECT_FALSE(app::readSettingsImportFile(dir.path().toStdString())) << "a folder";
  EXPECT_FALSE(app::readSettingsImportFile("/dev/zero")) << "a device";
  const QString regular = dir.filePath("good.json");
  QFile f(regular);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"Zentile":{"FlagDock":true}})");
  f.close();
  EXPECT_TRUE(app::readSettingsImportFile(regular.toStdString()));
  // A link to a regular file is read; one to the FIFO is not.
  const std::string toRegular = dir.filePath("link.json").toStdString();
  const std::string toFifo = dir.filePath("fifo-link.json").toStdString();
  ASSERT_EQ(::symlink(regular.toStdString().c_str(), toRegular.c_str()), 0);
  ASSERT_EQ(::symlink(fifo.c_str(), toFifo.c_str()), 0);
  EXPECT_TRUE(app::readSettingsImportFile(toRegular));
  EXPECT_FALSE(app::readSettingsImportFile(toFifo));
}

TEST(SettingsImportFileTest, HugeArraysAreDroppedAndTheRestOfTheFileKept) {
  const auto fits = parseSettingsImportData(hugeArrayMember(app::kSettingsImportMaxMembers));
  ASSERT_TRUE(fits && fits->zentile);
  EXPECT_EQ(fits->zentile->at("NotDeactivateAppList").toArray().size(), app::kSettingsImportMaxMembers);

  const auto huge = parseSettingsImportData(hugeArrayMember(app::kSettingsImportMaxMembers + 1));
  ASSERT_TRUE(huge && huge->zentile);
  EXPECT_FALSE(huge->zentile->count("NotDeactivateAppList"));
  EXPECT_EQ(huge->zentile->at("FlagDock"), PlistValue::boolean(true));
  EXPECT_EQ(huge->droppedKeys, std::vector<std::string>{"NotDeactivateAppList"});
}

TEST(SettingsImportFileTest, MembersThatAreNoObjectsCountAsAbsent) {
  const auto file = parseSettingsImportData(R"({"Zentile":[1,2],"ZentilePreferences":"x","Other":{}})");
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->zentile);
  EXPECT_FALSE(file->preferences);

  const std::string record = Defaults::preferencesRecordKeys().front();
  const auto prefs = parseSettingsImportData(QByteArray(R"({"ZentilePreferences":{")") + record.c_str() +
                                             R"(":0.4,"RecordNoSuchThing":1,"FlagDock":true}})");
  ASSERT_TRUE(prefs && prefs->preferences);
  EXPECT_FALSE(prefs->zentile);
  EXPECT_EQ(prefs->preferences->size(), 1u);
  EXPECT_EQ(prefs->preferences->at(record).toDouble(), 0.4);
}

class SettingsImportApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SettingsStore::Options o;
    o.directory = importDir.path().toStdString();
    o.watch = false;
    o.shared = false;
    zentile = platform::SettingsStore::open("org.zentile.Zentile", o);
    Defaults::registerDefaults(*zentile);
    preferences = platform::SettingsStore::open("org.zentile.ZentilePreferences", o);
    Defaults::registerPreferencesDefaults(*preferences);
  }
  QTemporaryDir importDir;
  std::shared_ptr<platform::SettingsStore> zentile, preferences;
};

TEST_F(SettingsImportApplyTest, AnEmptyMemberReturnsEveryKnownKeyToItsDefaultAndKeepsOthers) {
  zentile->set("FlagDock", PlistValue::boolean(true));
  zentile->set(app::kUpdateAutomaticChecksKey, PlistValue::boolean(false));
  zentile->set("SomethingElse", PlistValue::integer(7));
  const std::string hotKey = Defaults::defaultHotKeyDictList().begin()->first;
  zentile->set(hotKey, PlistValue::dictionary({}));

  app::applyImportedZentileSettings(*zentile, {});
  EXPECT_TRUE(zentile->storedObject("FlagDock").isNone());
  EXPECT_TRUE(zentile->storedObject(app::kUpdateAutomaticChecksKey).isNone());
  EXPECT_TRUE(zentile->storedObject(hotKey).isNone());
  EXPECT_EQ(zentile->storedObject("SomethingElse"), PlistValue::integer(7));
}

TEST_F(SettingsImportApplyTest, AMalformedValueRemovesItsKeyAndTheGoodOnesAreWritten) {
  zentile->set("FlagDock", PlistValue::boolean(true));
  zentile->set("DelayWindowList", PlistValue::real(0.9));
  const std::string path = importDir.filePath("export.json").toStdString();
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"({"Zentile":{"FlagDock":"on","DelayWindowList":0.3,"Unknown":1},"ZentilePreferences":{}})");
  f.close();

  const auto file = app::readSettingsImportFile(path);
  ASSERT_TRUE(file && file->zentile && file->preferences);
  app::applyImportedZentileSettings(*zentile, *file->zentile);
  EXPECT_TRUE(zentile->storedObject("FlagDock").isNone());
  EXPECT_EQ(zentile->storedObject("DelayWindowList"), PlistValue::real(0.3));
  EXPECT_TRUE(zentile->storedObject("Unknown").isNone());

  const std::string record = Defaults::preferencesRecordKeys().front();
  preferences->set(record, PlistValue::real(0.7));
  app::applyImportedPreferencesSettings(*preferences, *file->preferences);
  EXPECT_TRUE(preferences->storedObject(record).isNone());

  EXPECT_FALSE(app::readSettingsImportFile(importDir.filePath("missing.json").toStdString()));
}

}  // namespace
