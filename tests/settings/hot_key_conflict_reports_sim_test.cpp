// The answers to hot-key recording that go to the settings application: the conflict report, the
// in-use report and the hand-back of a released record, posted only while it is frontmost.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/localization.h"
#include "platform/hot_keys.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/platform.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_conflict_reports.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;
using settings::HotKeyConflictReports;

const KeyCombo kOptionW{kVK_ANSI_W, kHotKeyOptionKey};
const KeyCombo kControlRight{kVK_RightArrow, kHotKeyControlKey | kHotKeyOptionKey};

class ConflictReportsTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    installDistributedCenter(&center);
    core::setLocalizationTable({
        {"Zentile.hotkey.windowList_shortCutHotKeyNameForIdentifier_PreferencesController", "Window List"},
        {"Zentile.hotkey.quickTimePlayerForward_shortCutHotKeyNameForIdentifier_PreferencesController",
         "Player forward"},
        {"otherHotKeyString_shortCutRegisterHotKeyError_PreferencesController", "another shortcut"},
        {"alertMessageFormatString_shortCutRegisterHotKeyError_PreferencesController", "%@ cannot be used."},
        {"alertShortcutMessageFormatString_shortCutRegisterHotKeyError_PreferencesController",
         "Player key %@ cannot be used."},
        {"alertInformativeFormatString_shortCutRegisterHotKeyError_PreferencesController", "It is held by %@."},
        {"heldElsewhereInformativeString_shortCutRegisterHotKeyError_PreferencesController",
         "Another program holds it."},
        {"noSuchKeyInformativeString_shortCutRegisterHotKeyError_PreferencesController", "There is no such key."},
        {"usedFormatString_shortCutIsRecordingHotKey_PreferencesController", " is used by %@."},
    });
    desk().addDisplay(Rect{0, 0, 1440, 900});
    preferencesPid = desk().addApp(app("Zentile Preferences"));
    otherPid = desk().addApp(app("TextEdit"));
    desk().activateApp(preferencesPid);

    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    preferencesDomain = SettingsStore::open("org.zentile.ZentilePreferences", o);

    settings::HotKeyReportSources s;
    s.orvanPreferencesPID = [this] { return preferencesPid; };
    s.quickTimePlayerBackwardHotKey = [this] { return backward; };
    s.quickTimePlayerForwardHotKey = [this] { return forward; };
    s.presetHotKeyTitle = [](const std::string&) { return std::optional<std::string>(); };
    s.preferencesDomain = [this] { return preferencesDomain; };
    reports = std::make_unique<HotKeyConflictReports>(std::move(s));
  }
  void TearDown() override {
    reports.reset();
    installDistributedCenter(nullptr);
    core::resetLocalizationTable();
    SimDesktopTest::TearDown();
  }
  void registerHotKey(const std::string& identifier, KeyCombo combo) {
    ASSERT_TRUE(hotKeys().registerHotKey(HotKey{identifier, combo, {}, false}));
  }
  PlistValue onlyPost(const char* name) {
    const auto posts = center.postsNamed(name);
    EXPECT_EQ(posts.size(), 1u);
    if (posts.empty()) return {};
    EXPECT_EQ(posts[0].object, std::to_string(preferencesPid));
    EXPECT_TRUE(posts[0].deliverImmediately);
    return PlistValue::dictionary(posts[0].userInfo);
  }
  static sim::AppSpec app(const std::string& name) {
    sim::AppSpec spec;
    spec.name = name;
    return spec;
  }

  InProcessNotificationCenter center;
  QTemporaryDir tmp;
  std::shared_ptr<SettingsStore> preferencesDomain;
  int preferencesPid = 0, otherPid = 0;
  std::shared_ptr<HotKey> backward, forward;
  std::unique_ptr<HotKeyConflictReports> reports;
};

TEST_F(ConflictReportsTest, ConflictNamesTheOtherRegisteredHolderButNeverTheFailingHotKeyItself) {
  registerHotKey("Zentile.hotkey.windowList", kOptionW);
  ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowListAlt1", kOptionW));
  PlistValue info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
  EXPECT_EQ(info["identifier"].toString(), "Zentile.hotkey.windowList");
  EXPECT_EQ(info["message"].toString(), "⌥W cannot be used.");
  EXPECT_EQ(info["informative"].toString(), "It is held by Window List.");

  // Re-registering the holder's own combination: it does not name itself, and with no other key of
  // Zentile's at that combination the holder is another program, as the held-key mark says.
  center.clear();
  ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowList", kOptionW));
  info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
  EXPECT_EQ(info["identifier"].toString(), "");
  EXPECT_EQ(info["informative"].toString(), "Another program holds it.");
}

TEST_F(ConflictReportsTest, AKeyNoHotKeyOfZentileHoldsIsSaidToBeHeldByAnotherProgram) {
  // The window manager's grab: nothing registered here has the combination.
  registerHotKey("Zentile.hotkey.windowList", kControlRight);
  ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowListAlt1", kOptionW));
  const PlistValue info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
  EXPECT_EQ(info["identifier"].toString(), "");
  EXPECT_EQ(info["message"].toString(), "⌥W cannot be used.");
  EXPECT_EQ(info["informative"].toString(), "Another program holds it.");
}

TEST_F(ConflictReportsTest, TheReportSaysTheRefusalsOwnReason) {
  // The library's reason decides: a key code of no keyboard is held by nobody, even where a key of
  // Zentile's has that code; a refusal as taken here with no holder found still names no program.
  struct Case {
    const char* name;
    std::optional<HotKeyRefusal> reason;
    bool listRegistered;
    const char* identifier;
    const char* informative;
  } cases[] = {
      {"held elsewhere", HotKeyRefusal::HeldElsewhere, false, "", "Another program holds it."},
      {"taken here", HotKeyRefusal::TakenHere, true, "Zentile.hotkey.windowList", "It is held by Window List."},
      {"taken here, holder gone", HotKeyRefusal::TakenHere, false, "", "It is held by another shortcut."},
      {"no such key", HotKeyRefusal::NoSuchKey, true, "", "There is no such key."},
      {"no such key, nothing registered", HotKeyRefusal::NoSuchKey, false, "", "There is no such key."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    center.clear();
    hotKeys().unregisterHotKey("Zentile.hotkey.windowList");
    if (c.listRegistered) registerHotKey("Zentile.hotkey.windowList", kOptionW);
    ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowListAlt1", kOptionW, c.reason));
    const PlistValue info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
    EXPECT_EQ(info["identifier"].toString(), c.identifier);
    EXPECT_EQ(info["message"].toString(), "⌥W cannot be used.");
    EXPECT_EQ(info["informative"].toString(), c.informative);
  }
}

TEST_F(ConflictReportsTest, HolderWithoutADisplayNameIsStillOfferedForRelease) {
  registerHotKey("Zentile.hotkey.windowOperationPresetItem7", kOptionW);
  ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowList", kOptionW));
  const PlistValue info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
  EXPECT_EQ(info["identifier"].toString(), "Zentile.hotkey.windowOperationPresetItem7");
  EXPECT_EQ(info["informative"].toString(), "It is held by another shortcut.");
}

TEST_F(ConflictReportsTest, QuickTimePlayerHotKeyHoldsACombinationWithoutBeingRegistered) {
  forward = std::make_shared<HotKey>(HotKey{"Zentile.hotkey.quickTimePlayerForward", kControlRight, {}, false});
  EXPECT_TRUE(reports->shortCutIsEqualQuickTimePlayerHotKey(kControlRight));
  EXPECT_FALSE(reports->shortCutIsEqualQuickTimePlayerHotKey(kOptionW));

  struct Case {
    const char* failing;
    const char* message;
  } cases[] = {
      {"Zentile.hotkey.windowList", "⌃⌥→ cannot be used."},
      {"Zentile.hotkey.quickTimePlayerBackward", "Player key ⌃⌥→ cannot be used."},
  };
  for (const Case& c : cases) {
    center.clear();
    ASSERT_TRUE(reports->preferencesShortCutRegisterHotKeyError(c.failing, kControlRight));
    const PlistValue info = onlyPost(settings::kPreferencesShortCutRegisterHotKeyError);
    EXPECT_EQ(info["identifier"].toString(), "Zentile.hotkey.quickTimePlayerForward") << c.failing;
    EXPECT_EQ(info["message"].toString(), c.message);
    EXPECT_EQ(info["informative"].toString(), "It is held by Player forward.");
  }
}

TEST_F(ConflictReportsTest, InUseReportDescribesTheFiredHotKey) {
  ASSERT_TRUE(reports->preferencesShortCutIsRecordingHotKey("Zentile.hotkey.windowList", kOptionW));
  PlistValue info = onlyPost(settings::kPreferencesShortCutIsRecordingHotKey);
  EXPECT_EQ(info["identifier"].toString(), "Zentile.hotkey.windowList");
  EXPECT_EQ(info["string"].toString(), "“⌥W” is used by Window List.");
  EXPECT_EQ(info["keyCode"].toInt(), kVK_ANSI_W);
  EXPECT_EQ(static_cast<ModifierFlags>(info["modifierFlags"].toInt()), kModifierOption);

  // A hot key without an owner name is reported without identifier, so no release is offered.
  center.clear();
  ASSERT_TRUE(reports->preferencesShortCutIsRecordingHotKey("Zentile.hotkey.windowOperationPresetItem3", kOptionW));
  info = onlyPost(settings::kPreferencesShortCutIsRecordingHotKey);
  EXPECT_EQ(info["identifier"].toString(), "");
  EXPECT_EQ(info["string"].toString(), "“⌥W” is used by another shortcut.");
}

TEST_F(ConflictReportsTest, HandBackPassesTheRecordThroughAndNothingWithoutOne) {
  const PlistDictionary record = {{"keyCode", PlistValue::integer(13)},
                                  {"modifierFlags", PlistValue::integer(524288)},
                                  {"characters", PlistValue::string("∑")},
                                  {"charactersIgnoringModifiers", PlistValue::string("w")}};
  reports->preferencesShortCutDidUnregisterHotKey(std::nullopt);
  EXPECT_TRUE(center.posts().empty());
  reports->preferencesShortCutDidUnregisterHotKey(record);
  EXPECT_EQ(onlyPost(settings::kPreferencesShortCutDidUnregisterHotKey), PlistValue::dictionary(record));
}

TEST_F(ConflictReportsTest, NothingIsPostedWhileAnotherApplicationIsFrontmost) {
  registerHotKey("Zentile.hotkey.windowList", kOptionW);
  preferencesDomain->set(settings::kPreferencesIsRecordingHotKey, PlistValue::boolean(true));
  desk().activateApp(otherPid);

  EXPECT_FALSE(reports->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowListAlt1", kOptionW));
  EXPECT_FALSE(reports->preferencesShortCutIsRecordingHotKey("Zentile.hotkey.windowList", kOptionW));
  reports->preferencesShortCutDidUnregisterHotKey(PlistDictionary{{"noHotKey", PlistValue::boolean(true)}});
  EXPECT_TRUE(center.posts().empty());
  // The settings application lost the foreground while recording: its flag is cleared.
  EXPECT_EQ(preferencesDomain->object(settings::kPreferencesIsRecordingHotKey), PlistValue::boolean(false));

  // Without a known settings application nothing counts as it, and a hot key without identifier
  // is never reported.
  desk().activateApp(preferencesPid);
  EXPECT_FALSE(reports->preferencesShortCutRegisterHotKeyError("", kOptionW));
  preferencesPid = 0;
  EXPECT_FALSE(reports->preferencesIsFrontmost());
  EXPECT_TRUE(center.posts().empty());
}

}  // namespace
