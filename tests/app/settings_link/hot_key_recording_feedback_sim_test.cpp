// The feedback while one of Zentile's own recorders records: the shortcut tooltip and its default
// button, the is-recording popover with its release button, and the hub's guard.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/settings_link/hot_key_recording_feedback.h"
#include "core/localization.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;
using app::HotKeyRecordingFeedback;
using app::ModifierTextRun;
using app::PopoverEdge;

// A recorder stand-in that records what is done to it.
struct FakeRecorder : settings::HotKeyRecorderControl {
  std::string key = "windowListAlt1HotKey";
  std::string forbidden, without;
  ModifierFlags allowed = kModifierControl | kModifierShift;
  bool recording = true, flipped = false, flagsValid = true;
  std::optional<bool> canRecord;
  Rect rect{10, 20, 120, 22};
  std::vector<std::string> calls;
  std::optional<PlistDictionary> endedWith;

  std::string settingsKey() const override { return key; }
  std::string forbiddenKeysText() const override { return forbidden; }
  std::string withoutModifiersKeysText() const override { return without; }
  ModifierFlags allowedModifierFlags() const override { return allowed; }
  bool isRecording() const override { return recording; }
  bool areModifierFlagsValid(ModifierFlags) const override { return flagsValid; }
  std::optional<bool> delegateCanRecord(std::int64_t, ModifierFlags) override { return canRecord; }
  void endRecordingWithValue(const PlistDictionary& hotKey) override {
    calls.push_back("end with value");
    endedWith = hotKey;
    recording = false;
  }
  void clearAndEndRecording() override {
    calls.push_back("clear and end");
    recording = false;
  }
  Rect frame() const override { return rect; }
  bool superviewIsFlipped() const override { return flipped; }
};

// The two popovers as a recording stand-in.
struct FakePopovers : app::HotKeyRecordingPopovers {
  std::vector<ModifierTextRun> runs;
  std::string forbidden, without, defaultTitle, isRecordingText;
  bool defaultEnabled = false, tooltipShown = false, isRecordingShown = false;
  bool unregisterHidden = true, unregisterEnabled = true;
  std::vector<std::string> calls;
  Rect lastAnchor;

  void setTooltipTexts(const std::vector<ModifierTextRun>& m, const std::string& f, const std::string& w) override {
    runs = m;
    forbidden = f;
    without = w;
  }
  void setDefaultButton(const std::string& title, bool enabled) override {
    defaultTitle = title;
    defaultEnabled = enabled;
  }
  bool isTooltipShown() const override { return tooltipShown; }
  void showTooltip(const Rect& anchor, PopoverEdge edge, bool animates) override {
    tooltipShown = true;
    lastAnchor = anchor;
    calls.push_back("show tooltip edge " + std::to_string(static_cast<int>(edge)) + (animates ? " animated" : ""));
  }
  void closeTooltip(bool immediately) override {
    tooltipShown = false;
    calls.push_back(immediately ? "close tooltip at once" : "close tooltip");
  }
  void setIsRecordingText(const std::string& text) override { isRecordingText = text; }
  void setUnregisterButtonHidden(bool hidden) override { unregisterHidden = hidden; }
  void setUnregisterButtonEnabled(bool enabled) override { unregisterEnabled = enabled; }
  bool isIsRecordingShown() const override { return isRecordingShown; }
  void showIsRecording(const Rect& anchor, PopoverEdge edge, bool animates) override {
    isRecordingShown = true;
    lastAnchor = anchor;
    calls.push_back("show is-recording edge " + std::to_string(static_cast<int>(edge)) + (animates ? " animated" : ""));
  }
  void closeIsRecording(bool animates, bool immediately) override {
    isRecordingShown = false;
    calls.push_back(std::string("close is-recording") + (immediately ? " at once" : animates ? " animated" : ""));
  }
};

class RecordingFeedbackTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    core::setLocalizationTable({
        {"noneString", "None"},
        {"restoreDefaultString", "Restore Default"},
        {"restoreInitialString", "Restore Initial"},
        {"Zentile.hotkey.windowList_shortCutHotKeyNameForIdentifier_PreferencesController", "Window List"},
        {"otherHotKeyString_shortCutRegisterHotKeyError_PreferencesController", "another shortcut"},
        {"usedFormatString_shortCutIsRecordingHotKey_PreferencesController", " is used by %@."},
    });
    SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);

    app::HotKeyRecordingEnvironment env;
    env.applicationIsActive = [this] { return active; };
    env.keyWindowRecorder = [this] { return focused; };
    env.unregisterHotKeyForIdentifier = [this](const std::string& id) -> std::optional<settings::HotKeyRecord> {
      unregistered.push_back(id);
      return released;
    };
    feedback = std::make_unique<HotKeyRecordingFeedback>(*prefs, popovers, env);
    recorder = std::make_shared<FakeRecorder>();
  }
  void TearDown() override {
    feedback.reset();
    prefs.reset();
    core::resetLocalizationTable();
    SimDesktopTest::TearDown();
  }
  std::vector<std::string> sounds() { return log().texts({sim::LogKind::Sound}); }

  QTemporaryDir tmp;
  std::shared_ptr<SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  FakePopovers popovers;
  std::unique_ptr<HotKeyRecordingFeedback> feedback;
  std::shared_ptr<FakeRecorder> recorder;
  std::shared_ptr<settings::HotKeyRecorderControl> focused;
  bool active = true;
  std::vector<std::string> unregistered;
  std::optional<settings::HotKeyRecord> released;
};

TEST_F(RecordingFeedbackTest, TooltipListsTheRulesAndOffersTheRegisteredDefault) {
  recorder->key = "ping";  // the window list's default is ⌥⇥
  feedback->showShortCutTooltip(recorder);
  EXPECT_TRUE(prefs->isRecordingHotKey());
  EXPECT_EQ(popovers.runs,
            (std::vector<ModifierTextRun>{{"⌃", true}, {" Control", false}, {", ⇧", true}, {" Shift", false}}));
  EXPECT_EQ(popovers.forbidden, "None");
  EXPECT_EQ(popovers.without, "None");
  EXPECT_EQ(popovers.defaultTitle, "Restore Default: ⌥⇥");
  EXPECT_TRUE(popovers.defaultEnabled);
  EXPECT_EQ(popovers.calls, std::vector<std::string>{"show tooltip edge 2"});
  // Frame (10, 20, 120, 22) in a superview counting y upwards: raised 2, 2 lower, grown 2 around.
  EXPECT_EQ(popovers.lastAnchor, (Rect{8, 20, 124, 24}));

  feedback->closeShortCutTooltip(false);
  EXPECT_FALSE(prefs->isRecordingHotKey());
  EXPECT_FALSE(feedback->restoreDefaultTarget());
  EXPECT_EQ(popovers.calls.back(), "close tooltip");
}

TEST_F(RecordingFeedbackTest, DefaultButtonForAKeyWithoutDefaultShortcutClearsTheRecorder) {
  store->set("windowListAlt1HotKey", settings::HotKeyRecord::withKey(kVK_ANSI_1, kModifierCommand, "1", "1").toPlist());
  feedback->showShortCutTooltip(recorder);
  EXPECT_EQ(popovers.defaultTitle, "Restore Default: None");
  feedback->shortCutReturnToDefaultHotKey();
  EXPECT_TRUE(store->storedObject("windowListAlt1HotKey").isNone());
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"clear and end"});
}

TEST_F(RecordingFeedbackTest, PresetEditorRecorderGoesBackToTheInitialShortcut) {
  recorder->key = settings::kPresetItemHotKeyRecorderKey;
  feedback->showShortCutTooltip(recorder);
  EXPECT_EQ(popovers.defaultTitle, "Restore Initial: None");
  feedback->shortCutReturnToDefaultHotKey();
  EXPECT_EQ(recorder->calls, std::vector<std::string>{"clear and end"});

  const PlistDictionary initial{{"keyCode", PlistValue::integer(kVK_ANSI_K)},
                                {"modifierFlags", PlistValue::integer(kModifierCommand | kModifierOption)}};
  prefs->setWindowOperationPresetItemHotKeyDict(PlistValue::dictionary(initial));
  feedback->showShortCutTooltip(recorder);
  EXPECT_EQ(popovers.defaultTitle, "Restore Initial: ⌥⌘K");
  feedback->shortCutReturnToDefaultHotKey();
  EXPECT_EQ(recorder->endedWith, initial);
}

TEST_F(RecordingFeedbackTest, WithoutARecorderTheButtonIsOffAndTheAnchorZero) {
  feedback->showShortCutTooltip(nullptr);
  EXPECT_EQ(popovers.defaultTitle, "Restore Default");
  EXPECT_FALSE(popovers.defaultEnabled);
  EXPECT_EQ(popovers.runs, (std::vector<ModifierTextRun>{{"None", true}}));
  EXPECT_EQ(popovers.lastAnchor, Rect{});
  feedback->shortCutReturnToDefaultHotKey();  // nothing to act on
  EXPECT_TRUE(prefs->isRecordingHotKey());
}

TEST_F(RecordingFeedbackTest, GuardReportsAFiredHotKeyOnlyWhileAnOwnRecorderRecords) {
  const KeyCombo combo{kVK_ANSI_W, kHotKeyOptionKey};
  prefs->setRecordingHotKey(true);
  // Zentile is not active: the flag falls and the hot key acts.
  active = false;
  focused = recorder;
  EXPECT_FALSE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", combo));
  EXPECT_FALSE(prefs->isRecordingHotKey());

  active = true;
  EXPECT_TRUE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", combo));
  EXPECT_EQ(popovers.isRecordingText, "“⌥W” is used by Window List.");
  EXPECT_FALSE(popovers.unregisterHidden);
  ASSERT_TRUE(feedback->unregisterTarget());
  EXPECT_EQ(feedback->unregisterTarget()->identifier, "Zentile.hotkey.windowList");
  // Shown a second time, the popover animates; each showing beeps.
  EXPECT_TRUE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", combo));
  EXPECT_EQ(popovers.calls,
            (std::vector<std::string>{"show is-recording edge 3 animated", "show is-recording edge 3 animated"}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"beep", "beep"}));

  // Nobody known holds it, or the recorder would not take it: no release offered.
  struct Case {
    const char* identifier;
    std::optional<bool> canRecord;
    bool flagsValid;
  } refused[] = {{"com.other.hotkey", std::nullopt, true},
                 {"Zentile.hotkey.windowList", false, true},
                 {"Zentile.hotkey.windowList", true, false}};
  for (const Case& c : refused) {
    recorder->canRecord = c.canRecord;
    recorder->flagsValid = c.flagsValid;
    EXPECT_TRUE(feedback->shortCutIsRecordingHotKey(c.identifier, combo));
    EXPECT_TRUE(popovers.unregisterHidden) << c.identifier;
    EXPECT_FALSE(feedback->unregisterTarget());
  }
  EXPECT_EQ(popovers.isRecordingText, "“⌥W” is used by Window List.");
  // A recorder that no longer records: the guard lets go.
  recorder->recording = false;
  EXPECT_FALSE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", combo));
}

TEST_F(RecordingFeedbackTest, ReleaseHandsTheReleasedRecordToTheRecorderOrBeeps) {
  focused = recorder;
  const KeyCombo combo{kVK_ANSI_W, kHotKeyOptionKey};
  ASSERT_TRUE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", combo));
  log().clear();

  // The delegate releases nothing: the button goes grey and the popover stays.
  feedback->unregisterShortCutIsRecording();
  EXPECT_FALSE(popovers.unregisterEnabled);
  EXPECT_EQ(sounds(), std::vector<std::string>{"beep"});
  EXPECT_TRUE(popovers.isRecordingShown);

  released = settings::HotKeyRecord::withKey(kVK_ANSI_W, kModifierOption, "∑", "w");
  feedback->unregisterShortCutIsRecording();
  EXPECT_EQ(unregistered, (std::vector<std::string>{"Zentile.hotkey.windowList", "Zentile.hotkey.windowList"}));
  EXPECT_EQ(recorder->endedWith, released->toPlist().toDictionary());
  EXPECT_FALSE(popovers.isRecordingShown);
  EXPECT_EQ(popovers.calls.back(), "close is-recording animated");
  EXPECT_FALSE(feedback->unregisterTarget());

  // No target at all: the button goes grey without a beep.
  log().clear();
  feedback->unregisterShortCutIsRecording();
  EXPECT_TRUE(sounds().empty());
}

TEST_F(RecordingFeedbackTest, ReleaseFromAnotherPresetItemTakesItsShortcutAway) {
  PlistDictionary item{{"shortcut", PlistValue::boolean(true)},
                       {"hotkey", PlistValue::dictionary({{"keyCode", PlistValue::integer(kVK_ANSI_K)},
                                                          {"modifierFlags", PlistValue::integer(kModifierCommand)}})},
                       {"hotkey1String", PlistValue::string("⌘")},
                       {"hotkey2String", PlistValue::string("K")}};
  feedback->setUnregisterTarget(settings::UnregisterTarget{settings::kPresetItemClashIdentifier, recorder, &item});
  feedback->unregisterShortCutIsRecording();
  EXPECT_EQ(item["shortcut"], PlistValue::boolean(false));
  EXPECT_FALSE(item.count("hotkey1String"));
  EXPECT_FALSE(item.count("hotkey2String"));
  EXPECT_EQ(recorder->endedWith, item["hotkey"].toDictionary());

  // A preset clash without its item is refused with a beep.
  feedback->setUnregisterTarget(settings::UnregisterTarget{settings::kPresetItemClashIdentifier, recorder, nullptr});
  feedback->unregisterShortCutIsRecording();
  EXPECT_EQ(sounds(), std::vector<std::string>{"beep"});
  EXPECT_TRUE(unregistered.empty());
}

TEST_F(RecordingFeedbackTest, ClosingTheTooltipClosesTheIsRecordingPopoverFirst) {
  focused = recorder;
  recorder->flipped = true;
  feedback->showShortCutTooltip(recorder);
  ASSERT_TRUE(feedback->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", KeyCombo{kVK_ANSI_W, kHotKeyOptionKey}));
  feedback->closeShortCutTooltip(true);
  EXPECT_EQ(popovers.calls, (std::vector<std::string>{"show tooltip edge 2", "show is-recording edge 1 animated",
                                                      "close is-recording at once", "close tooltip at once"}));
  EXPECT_FALSE(prefs->isRecordingHotKey());
}

}  // namespace
