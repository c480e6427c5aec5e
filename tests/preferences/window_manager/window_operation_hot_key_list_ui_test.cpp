// The list of every window operation's hot key offscreen on the settings application's shell: its
// rows against the registry's identifiers, and the bulk actions as a stand-in for Zentile sees them
// (what the settings file held when each request arrived, the request itself, and a switch Zentile
// turns off showing in its row).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/settings_store/plist_json.h"
#include "preferences/window_manager/window_operation_hot_key_list.h"
#include "settings/my_user_registration_defaults.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistDictionary;
using platform::PlistValue;
using preferences::PShortCutCheckBox;
using preferences::PWOShortCutListViewController;

std::string hotKeyListFileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Zentile as the sheet's requests reach it: each request with the settings file as it stood when it
// was posted. It answers as Zentile does when a combination cannot be registered: NO under that
// switch.
class HotKeyListZentileStandIn {
 public:
  struct Request {
    std::string object;
    PlistDictionary userInfo;
    PlistDictionary file;
  };
  HotKeyListZentileStandIn(platform::InProcessNotificationCenter& center, platform::SettingsStore& store)
      : center_(center), store_(store) {
    observation_ = center.observe(std::string(kName), std::nullopt, [this](const platform::DistributedNotification& n) {
      if (!refusedSwitch.empty() && n.userInfo.at("selector").toString() == "enableWindowOperationAllHotKey:")
        store_.set(refusedSwitch, PlistValue::boolean(false));
    });
  }
  // The requests posted since the last call, with the file as it is now (called right after an action).
  std::vector<Request> takeRequests() {
    std::vector<Request> out;
    const auto posts = center_.postsNamed(kName);
    const auto file =
        platform::plist_json::readSettingsFile(hotKeyListFileText(store_.filePath())).value_or(PlistDictionary{});
    for (std::size_t i = taken_; i < posts.size(); ++i) out.push_back({posts[i].object, posts[i].userInfo, file});
    taken_ = posts.size();
    return out;
  }
  std::string refusedSwitch;

 private:
  static constexpr const char* kName = "ZentilePreferences.performSelectorInWindowOperationController";
  platform::InProcessNotificationCenter& center_;
  platform::SettingsStore& store_;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> observation_;
  std::size_t taken_ = 0;
};

class HotKeyListTest : public PreferencesAppTest {
 protected:
  PWOShortCutListViewController& open() {
    start();
    zentileStandIn = std::make_unique<HotKeyListZentileStandIn>(center, *zentile);
    list = std::make_unique<PWOShortCutListViewController>();
    rt.drain();
    return *list;
  }
  PShortCutCheckBox* switchOf(const char* name) {
    ui::ShortcutRecorder* recorder = list->recorder(name);
    for (auto* box : list->findChildren<PShortCutCheckBox*>())
      if (box->recorder == recorder) return box;
    return nullptr;
  }
  static PlistValue key(int code, std::int64_t flags) {
    return PlistValue::dictionary({{"keyCode", PlistValue::integer(code)},
                                   {"modifierFlags", PlistValue::integer(flags)},
                                   {"characters", PlistValue::string("b")},
                                   {"charactersIgnoringModifiers", PlistValue::string("b")}});
  }
  static PlistValue noKey() { return PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}}); }

  std::unique_ptr<HotKeyListZentileStandIn> zentileStandIn;
  std::unique_ptr<PWOShortCutListViewController> list;
};

TEST_F(HotKeyListTest, TheRowsHoldEveryRegisteredWindowOperationHotKeyOnceWithItsThreeNames) {
  open();
  std::map<std::string, int> seen;
  for (ui::ShortcutRecorder* r : list->recorders()) {
    const std::string prefix = "Zentile.hotkey.windowOperation";
    ASSERT_EQ(r->identifier().rfind(prefix, 0), 0u) << r->identifier();
    const std::string name = r->identifier().substr(prefix.size());
    EXPECT_EQ(r->settingsKey(), "windowOperation" + name + "HotKey");
    EXPECT_EQ(r->enableKey(), "FlagWindowOperation" + name + "ShortCut");
    ++seen[r->identifier()];
  }
  const auto& registry = settings::MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray();
  std::map<std::string, int> expected;
  for (const auto& id : registry) ++expected[id];
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(list->recorders().size(), registry.size());
}

TEST_F(HotKeyListTest, EnableAllSwitchesOnRowsWithAKeyAndZentileHearsOfItAfterTheFileIsWritten) {
  zentile->set("FlagWindowOperationLeftShortCut", PlistValue::boolean(false));
  zentile->set("FlagWindowOperationRightShortCut", PlistValue::boolean(false));
  zentile->set("windowOperationZoomHotKey", noKey());
  zentile->set("FlagWindowOperationZoomShortCut", PlistValue::boolean(false));
  open();
  zentileStandIn->refusedSwitch = "FlagWindowOperationRightShortCut";
  list->allShortCutEnableButton->click();
  const auto requests = zentileStandIn->takeRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.object, std::to_string(delegate->orvanPreferencesPID()));
  EXPECT_EQ(request.userInfo, (PlistDictionary{{"selector", PlistValue::string("enableWindowOperationAllHotKey:")},
                                               {"sender", PlistValue::string("ZentilePreferences")},
                                               {"register", PlistValue::boolean(true)}}));
  // Rows with a key are on in the file; an empty row keeps its switch, an untouched empty row too.
  EXPECT_EQ(request.file.at("FlagWindowOperationLeftShortCut"), PlistValue::boolean(true));
  EXPECT_EQ(request.file.at("FlagWindowOperationMaximizeShortCut"), PlistValue::boolean(true));
  EXPECT_EQ(request.file.at("FlagWindowOperationZoomShortCut"), PlistValue::boolean(false));
  EXPECT_EQ(request.file.count("FlagWindowOperationMaximizeProportionallyShortCut"), 0u);
  rt.drain();
  EXPECT_TRUE(switchOf("Left")->isChecked());
  EXPECT_FALSE(switchOf("Zoom")->isChecked());
  EXPECT_FALSE(switchOf("MaximizeProportionally")->isChecked());
  EXPECT_FALSE(switchOf("Right")->isChecked()) << "the switch Zentile turned off shows in its row";
}

TEST_F(HotKeyListTest, DisableAllSwitchesOffEveryRowEmptyOnesToo) {
  open();
  list->allShortCutDisableButton->click();
  const auto requests = zentileStandIn->takeRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.userInfo, (PlistDictionary{{"selector", PlistValue::string("disableWindowOperationAllHotKey:")},
                                               {"sender", PlistValue::string("ZentilePreferences")}}));
  for (ui::ShortcutRecorder* r : list->recorders()) {
    const auto it = request.file.find(r->enableKey());
    ASSERT_NE(it, request.file.end()) << r->enableKey();
    EXPECT_EQ(it->second, PlistValue::boolean(false)) << r->enableKey();
  }
  rt.drain();
  for (auto* box : list->findChildren<PShortCutCheckBox*>())
    EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
}

TEST_F(HotKeyListTest, RestoreDefaultsAsksFirstThenPutsBackEveryKeyAndSwitch) {
  zentile->set("windowOperationLeftHotKey", key(11, 0xC0000));
  zentile->set("FlagWindowOperationLeftShortCut", PlistValue::boolean(false));
  zentile->set("windowOperationZoomHotKey", noKey());
  zentile->set("windowOperationMaximizeProportionallyHotKey", key(11, 0x1C0000));
  zentile->set("FlagWindowOperationMaximizeProportionallyShortCut", PlistValue::boolean(true));
  zentile->set("windowOperationRightHotKey", key(0, 0));  // a bare letter does nothing: shown as no key
  open();
  ASSERT_EQ(list->recorder("Left")->value().keyCode, 11);
  ASSERT_TRUE(list->recorder("Zoom")->value().isEmpty());
  ASSERT_TRUE(list->recorder("Right")->value().isEmpty());
  ASSERT_FALSE(list->recorder("Right")->toolTip().isEmpty());

  // Cancelled: nothing changes and nothing is sent.
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  list->restoreDefaultsButton->click();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(
      alerts[0].messageText,
      core::localizedString(core::TextKey{"windowOperationShortCutListAlertMessage_PWOShortCutListViewController"}));
  EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Restore Defaults", "Cancel"}));
  EXPECT_TRUE(zentileStandIn->takeRequests().empty());
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey")["keyCode"].toInt(), 11);

  alertAnswer = platform::kAlertFirstButtonReturn;
  list->restoreDefaultsButton->click();
  const auto requests = zentileStandIn->takeRequests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests[0];
  EXPECT_EQ(request.userInfo.at("selector").toString(), "restoreDefaultsWindowOperationAllHotKey:");
  for (ui::ShortcutRecorder* r : list->recorders()) {
    EXPECT_EQ(request.file.count(r->settingsKey()), 0u) << r->settingsKey();
    EXPECT_EQ(request.file.count(r->enableKey()), 0u) << r->enableKey();
  }
  // A default combination shows again; a row whose default is no key is cleared.
  EXPECT_EQ(list->recorder("Left")->value().keyCode, 123);
  EXPECT_EQ(list->recorder("Left")->value().modifierFlags, platform::kModifierControl | platform::kModifierOption);
  EXPECT_EQ(list->recorder("Zoom")->value().keyCode, 6);
  EXPECT_EQ(list->recorder("Right")->value().keyCode, 124);
  EXPECT_TRUE(list->recorder("Right")->toolTip().isEmpty());
  EXPECT_TRUE(list->recorder("MaximizeProportionally")->value().isEmpty());
  rt.drain();
  EXPECT_TRUE(switchOf("Left")->isChecked());
  EXPECT_FALSE(switchOf("MaximizeProportionally")->isChecked());
}

}  // namespace
