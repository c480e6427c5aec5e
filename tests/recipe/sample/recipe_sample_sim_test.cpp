// The recipe's sample feature (recipe_sample_controller.h) in the real shell on the simulated
// desktop: its one hot key is registered at start-up with its catalogue default, recorded anew and
// switched off as the settings application does it, and registered again by an Import with the
// file's key, its setting imported with it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>

#include "core/localization.h"
#include "platform/bundle_identity.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/notifications/peer_check.h"
#include "platform/notifications/peer_link.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/app/app_delegate_fixture.h"
#include "tests/recipe/sample/recipe_sample_controller.h"
#include "tests/recipe/sample/recipe_sample_texts.h"

namespace {

using platform::PlistValue;

constexpr const char* kIdentifier = "Zentile.hotkey.recipeSampleCount";

class RecipeSampleTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    delegate.reset();
    sample.reset();
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
  app::FeatureControllers controllers() override {
    app::FeatureControllers set = AppDelegateTest::controllers();
    set.others.push_back(sample.get());  // as app/main.cpp would add it
    return set;
  }
  // As main.cpp makes the shell, with this process standing in for the settings application (its
  // pid, its executable, the key it gave over the link Zentile started it with).
  app::OrvanAppDelegate& launched() {
    standInForThePreferences(link, client);
    core::setLocalizationTable({{std::string(recipe_sample::texts::kHotKeyName.key), "Count"},
                                {"alertMessageFormatString_preferencesImportSettings_OrvanAppDelegate", "Import %@?"}});
    makeModel();
    sample = std::make_unique<recipe_sample::RecipeSampleController>(*model, *preferences);
    app::OrvanAppDelegate& d = makeDelegate();
    d.applicationDidFinishLaunching();
    rt.drain();
    model->orvanPreferencesPID = static_cast<int>(::getpid());
    center.setNameOwner(platform::preferencesBusName(), ":peer");
    return d;
  }
  // A message of the settings application's recorders, as it posts them.
  void recorderMessage(const std::string& sender) {
    const platform::PlistDictionary info = {{"sender", PlistValue::string(sender)},
                                            {"identifier", PlistValue::string(kIdentifier)}};
    const std::string object = std::to_string(::getpid());
    const std::string name = "ZentilePreferences.shortcutRecorder";
    center.inject(name, object, info, ::getpid(), ":peer",
                  platform::peerPostProof(client.key(), ++posted, name, object,
                                          platform::InProcessNotificationCenter::payloadDigest(info)));
    rt.drain();
  }
  void importFile(const platform::PlistDictionary& zentile) {
    const QString path = dir.filePath("exported.json");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(
        platform::plist_json::write(PlistValue::dictionary({{"Zentile", PlistValue::dictionary(zentile)}}))));
    f.close();
    platform::sim::SimUiServices::AlertScript answer;
    answer.response.button = platform::kAlertFirstButtonReturn;
    ui().scriptAlert(answer);
    const platform::PlistDictionary info = {{"path", PlistValue::string(path.toStdString())}};
    const std::string object = std::to_string(::getpid());
    const std::string name = "ZentilePreferences.importSettings";
    center.inject(name, object, info, ::getpid(), ":peer",
                  platform::peerPostProof(client.key(), ++posted, name, object,
                                          platform::InProcessNotificationCenter::payloadDigest(info)));
    rt.drain();
  }
  std::optional<platform::KeyCombo> registered() { return hotKeys().hotKeyWithIdentifier(kIdentifier); }
  void press() {
    ASSERT_TRUE(hotKeys().press(kIdentifier));
    hotKeys().release(kIdentifier);
    rt.drain();
  }
  static settings::HotKeyRecord controlF(std::int32_t keyCode, const char* character) {
    return settings::HotKeyRecord::withKey(keyCode, platform::kModifierControl, character, character);
  }

  std::unique_ptr<recipe_sample::RecipeSampleController> sample;
  std::unique_ptr<platform::PeerLinkServer> link;
  platform::PeerLinkClient client;
  std::uint64_t posted = 0;
};

TEST_F(RecipeSampleTest, ItsHotKeyIsRecordedSwitchedOffAndRegisteredAgainByAnImport) {
  app::OrvanAppDelegate& d = launched();
  // Its row stands in the registry's lists and tables, with a display name and one owner.
  const auto& identifiers = settings::MyUserRegistrationDefaults::hotKeyIdentifierArray();
  EXPECT_EQ(std::count(identifiers.begin(), identifiers.end(), kIdentifier), 1);
  EXPECT_EQ(settings::shortCutHotKeyNameForIdentifier(kIdentifier), "Count");
  EXPECT_EQ(d.hotKeyOwner(kIdentifier), sample.get());
  EXPECT_TRUE(d.refusedHotKeyClaims().empty());

  // At start-up: its default key, Control-Option-F8, switched on by default; a press counts the
  // setting's default step.
  ASSERT_TRUE(registered());
  EXPECT_EQ(registered()->keyCode, platform::kVK_F8);
  EXPECT_TRUE(store->boolForKey("FlagRecipeSampleCountShortCut"));
  press();
  EXPECT_EQ(sample->count(), 1);

  // Recorded as Control-F6: the recorder's first step frees the key, the file gets the record,
  // the last step registers it.
  recorderMessage("beginRecording");
  EXPECT_FALSE(registered()) << "free while the settings application records";
  store->set("recipeSampleCountHotKey", controlF(platform::kVK_F6, "\uF709").toPlist());
  ASSERT_TRUE(store->synchronize());
  recorderMessage("endRecording");
  ASSERT_TRUE(registered());
  EXPECT_EQ(registered()->keyCode, platform::kVK_F6);
  press();
  EXPECT_EQ(sample->count(), 2);

  // Switched off by its check box: unregistered, and it stays off.
  store->set("FlagRecipeSampleCountShortCut", PlistValue::boolean(false));
  ASSERT_TRUE(store->synchronize());
  recorderMessage("enableShortCut");
  EXPECT_FALSE(registered());
  EXPECT_FALSE(hotKeys().press(kIdentifier));

  // An Import of a file that has it on, as Control-F7, with a step of 5: registered again with the
  // file's key, and a press counts the imported step.
  importFile({{"FlagRecipeSampleCountShortCut", PlistValue::boolean(true)},
              {"recipeSampleCountHotKey", controlF(platform::kVK_F7, "\uF70A").toPlist()},
              {recipe_sample::kStepKey, PlistValue::integer32(5)}});
  ASSERT_TRUE(registered()) << "registered again after the Import";
  EXPECT_EQ(registered()->keyCode, platform::kVK_F7);
  EXPECT_EQ(registered()->modifiers, platform::hotKeyModifiersFromFlags(platform::kModifierControl));
  press();
  EXPECT_EQ(sample->count(), 7);

  // An Import without it returns it to its default, switched on.
  importFile({});
  ASSERT_TRUE(registered());
  EXPECT_EQ(registered()->keyCode, platform::kVK_F8);
}

TEST_F(RecipeSampleTest, ItsHotKeyAsksTheShellFirstAndDoesNothingWhileTheWindowListIsOpen) {
  launched();
  // The window list is open without a panel that takes keys: the shell beeps and the press counts
  // nothing; once it has closed, the next press counts.
  model->runningOpenWindowList = true;
  const int beepsBefore = ui().beepCount();
  press();
  EXPECT_EQ(sample->count(), 0);
  EXPECT_EQ(ui().beepCount(), beepsBefore + 1);
  model->runningOpenWindowList = false;
  press();
  EXPECT_EQ(sample->count(), 1);
  EXPECT_EQ(ui().beepCount(), beepsBefore + 1);
}

}  // namespace
