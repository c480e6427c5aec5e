// The hot-key recording exchange from the settings application's side: what a recording stores and
// tells Zentile, in which order; the check box; Zentile's three answers (and that another process's
// "answer" does nothing); the popovers' contents and the left-edge limit of PPopover.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QApplication>
#include <QFile>
#include <QPushButton>

#include "preferences/framework/recording_texts.h"
#include "preferences/framework/shortcut_pane.h"
#include "preferences/settings_window.h"
#include "tests/preferences/preferences_app_fixture.h"

namespace {

using platform::PlistValue;
using preferences::PShortCutViewController;

constexpr platform::ModifierFlags kCtrlOpt = platform::kModifierControl | platform::kModifierOption;

class ShortCutPaneTest : public PreferencesAppTest {
 protected:
  void SetUp() override {
    PreferencesAppTest::SetUp();
    start();
    pane = std::make_unique<PShortCutViewController>("PTestShortCutViewController", "Hot keys");
    left = addRecorder("windowOperationLeft");
  }
  void TearDown() override {
    pane.reset();
    PreferencesAppTest::TearDown();
  }
  ui::ShortcutRecorder* addRecorder(const std::string& name, bool withEnableKey = true) {
    auto* r = new ui::ShortcutRecorder(pane.get());
    r->setSettingsKey(name + "HotKey");
    if (withEnableKey)
      r->setEnableKey("Flag" + std::string(1, char(std::toupper(name[0]))) + name.substr(1) + "ShortCut");
    r->setIdentifier("Zentile.hotkey." + name);
    pane->initializeShortcutRecorder(r);
    return r;
  }
  // Zentile's file as another process reads it from the disk now.
  std::shared_ptr<platform::SettingsStore> zentileFileRead() const {
    auto again = platform::SettingsStore::open("org.zentile.Zentile", [&] {
      platform::SettingsStore::Options o;
      o.directory = dir.path().toStdString();
      o.watch = false;
      return o;
    }());
    again->reloadFromDisk();
    return again;
  }
  // The recording messages posted so far, as "step identifier".
  std::vector<std::string> steps() const {
    std::vector<std::string> out;
    for (const auto& p : center.postsNamed("ZentilePreferences.shortcutRecorder")) {
      EXPECT_EQ(p.object, std::to_string(delegate->orvanPreferencesPID()));
      EXPECT_TRUE(p.deliverImmediately);
      out.push_back(p.userInfo.at("sender").toString() + " " + p.userInfo.at("identifier").toString());
    }
    return out;
  }
  platform::DistributedNotification answer(const std::string& name, platform::PlistDictionary info) const {
    platform::DistributedNotification n;
    n.name = name;
    n.object = std::to_string(delegate->orvanPreferencesPID());
    n.userInfo = std::move(info);
    return n;
  }
  platform::DistributedNotification isRecordingAnswer(const std::string& holder, std::int64_t keyCode,
                                                      std::int64_t flags) const {
    return answer("Zentile.preferencesShortCutIsRecordingHotKey",
                  {{"identifier", PlistValue::string(holder)},
                   {"string", PlistValue::string("“⌃⌥B” is used by Maximize")},
                   {"keyCode", PlistValue::integer(keyCode)},
                   {"modifierFlags", PlistValue::integer(flags)}});
  }

  std::unique_ptr<PShortCutViewController> pane;
  ui::ShortcutRecorder* left = nullptr;
};

TEST_F(ShortCutPaneTest, ARecordingFreesTheKeyStoresTheNewOneAndOnlyThenAsksZentileToRegisterIt) {
  ASSERT_EQ(left->value().keyCode, 123) << "the registered default shows";
  ASSERT_TRUE(left->beginRecording());
  EXPECT_EQ(steps(), std::vector<std::string>{"beginRecording Zentile.hotkey.windowOperationLeft"});
  EXPECT_TRUE(own->boolForKey("PreferencesIsRecordingHotKey"));
  ASSERT_NE(pane->shortCutTooltipPopover(), nullptr);
  EXPECT_TRUE(pane->shortCutTooltipPopover()->isVisible());
  EXPECT_EQ(delegate->focusRecorder.data(), left);
  EXPECT_EQ(delegate->focusRecorderPane, pane.get());

  // Zentile reads the file when it hears "endRecording": the message is posted after the write.
  std::vector<PlistValue> storedWhenPosted;
  auto hear = center.observe(std::string("ZentilePreferences.shortcutRecorder"), std::nullopt,
                             [&](const platform::DistributedNotification&) {
                               storedWhenPosted.push_back(zentileFileRead()->storedObject("windowOperationLeftHotKey"));
                             });
  ASSERT_TRUE(left->recordKey(11 /*B*/, kCtrlOpt));
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey")["keyCode"].toInt(), 11);
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey")["modifierFlags"].toInt(), kCtrlOpt);
  EXPECT_TRUE(zentile->boolForKey("FlagWindowOperationLeftShortCut"));
  EXPECT_FALSE(own->boolForKey("PreferencesIsRecordingHotKey"));
  EXPECT_EQ(pane->shortCutTooltipPopover(), nullptr);
  EXPECT_EQ(steps().back(), "endRecording Zentile.hotkey.windowOperationLeft");
  rt.drain();
  ASSERT_FALSE(storedWhenPosted.empty());
  EXPECT_EQ(storedWhenPosted.back()["keyCode"].toInt(), 11);
}

// Zentile writing its file as the recording ends (it has just let a key go) holds the file's lock:
// "endRecording" waits until the record is written, else Zentile would read the key as it was.
TEST_F(ShortCutPaneTest, TheEndOfARecordingIsToldOnlyOnceTheRecordIsWrittenPastAnotherProgramsWrite) {
  ASSERT_TRUE(left->beginRecording());
  const int fd = ::open((zentile->filePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  ASSERT_TRUE(left->recordKey(11 /*B*/, kCtrlOpt));
  rt.advance(0.3);
  EXPECT_EQ(steps().back(), "beginRecording Zentile.hotkey.windowOperationLeft") << "told before it is written";
  ::close(fd);
  rt.advance(0.1);
  EXPECT_EQ(steps().back(), "endRecording Zentile.hotkey.windowOperationLeft");
  EXPECT_EQ(zentileFileRead()->storedObject("windowOperationLeftHotKey")["keyCode"].toInt(), 11);
}

TEST_F(ShortCutPaneTest, WhatARecordingStoresFollowsTheRegisteredDefault) {
  auto* alt1 = addRecorder("windowListAlt1");  // registered default: no hot key
  struct Case {
    const char* what;
    ui::ShortcutRecorder* recorder;
    std::function<void(ui::ShortcutRecorder*)> act;
    PlistValue stored;  // None: the key is removed
    bool switchOn;
  };
  const PlistValue noHotKey = PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}});
  const Case cases[] = {
      {"the default combination (typed here, with this keyboard's characters)", left,
       [](ui::ShortcutRecorder* r) { r->recordKey(123, kCtrlOpt, "x"); }, PlistValue(), true},
      {"cleared where the default is a combination", left, [](ui::ShortcutRecorder* r) { r->clearAndEndRecording(); },
       noHotKey, false},
      {"cleared where the default is none", alt1, [](ui::ShortcutRecorder* r) { r->clearAndEndRecording(); },
       PlistValue(), false},
  };
  for (const Case& c : cases) {
    zentile->set(c.recorder->settingsKey(), PlistValue::dictionary({{"keyCode", PlistValue::integer(1)}}));
    ASSERT_TRUE(c.recorder->beginRecording()) << c.what;
    c.act(c.recorder);
    EXPECT_EQ(zentile->storedObject(c.recorder->settingsKey()), c.stored) << c.what;
    EXPECT_EQ(zentile->boolForKey(c.recorder->enableKey()), c.switchOn) << c.what;
  }
  // A stored "no hot key" loads as an empty recorder.
  auto* again = addRecorder("windowOperationLeft");
  EXPECT_TRUE(again->value().isEmpty());
}

TEST_F(ShortCutPaneTest, ARecorderFollowsItsRecordChangedElsewhere) {
  struct Case {
    const char* what;
    PlistValue stored;     // None: the key is removed
    std::int32_t keyCode;  // -1: the recorder shows no hot key
  };
  const Case cases[] = {
      {"a new combination",
       PlistValue::dictionary({{"keyCode", PlistValue::integer(11)}, {"modifierFlags", PlistValue::integer(kCtrlOpt)}}),
       11},
      {"no hot key", PlistValue::dictionary({{"noHotKey", PlistValue::boolean(true)}}), -1},
      {"the record removed: the registered default", PlistValue(), 123},
  };
  for (const Case& c : cases) {
    if (c.stored.isNone()) zentile->remove("windowOperationLeftHotKey");
    else zentile->set("windowOperationLeftHotKey", c.stored);
    rt.drain();
    if (c.keyCode < 0) EXPECT_TRUE(left->value().isEmpty()) << c.what;
    else EXPECT_EQ(left->value().keyCode, c.keyCode) << c.what;
  }
  // A recording under way keeps what the user is typing; it stores its own result.
  ASSERT_TRUE(left->beginRecording());
  zentile->set("windowOperationLeftHotKey", cases[0].stored);
  rt.drain();
  EXPECT_TRUE(left->isRecording());
  EXPECT_EQ(left->value().keyCode, 123);
  left->recordKey(12, kCtrlOpt);
  rt.drain();
  EXPECT_EQ(left->value().keyCode, 12);
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey")["keyCode"].toInt(), 12);
}

TEST_F(ShortCutPaneTest, ACancelledRecordingLeavesTheSwitchUnlessTheRecorderIsEmpty) {
  zentile->set("FlagWindowOperationLeftShortCut", PlistValue::boolean(true));
  left->beginRecording();
  left->endRecording();  // cancelled: the value stays
  EXPECT_TRUE(zentile->boolForKey("FlagWindowOperationLeftShortCut"));
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey"), PlistValue()) << "the default record stays removed";
  left->setValue({});
  left->beginRecording();
  left->endRecording();
  EXPECT_FALSE(zentile->boolForKey("FlagWindowOperationLeftShortCut"));

  // Without a settings key nothing is stored, but Zentile still hears every step; without an enable
  // key the switch is the recorder's own flag.
  auto* loose = new ui::ShortcutRecorder(pane.get());
  loose->setIdentifier("Zentile.hotkey.loose");
  pane->initializeShortcutRecorder(loose);
  PShortCutViewController::setEnableFlag(loose, false);
  const auto before = zentile->storedValues();
  loose->beginRecording();
  loose->recordKey(11, kCtrlOpt);
  EXPECT_EQ(zentile->storedValues(), before);
  EXPECT_EQ(PShortCutViewController::enableFlag(loose), std::optional<bool>(true));
  const auto all = steps();
  EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
            (std::vector<std::string>{"beginRecording Zentile.hotkey.loose", "endRecording Zentile.hotkey.loose"}));
}

// A record that means a key but does nothing (the file holds it in a form the store cannot read, or
// a bare letter) shows as no key, its problem in the tooltip, never as the default the store reads
// in its place; a cancelled recording leaves it, recording a key repairs it.
TEST_F(ShortCutPaneTest, ARecordThatDoesNothingShowsAsNoKeyUntilAKeyIsRecorded) {
  struct Case {
    const char* what;
    const char* name;
    const char* fileValue;  // the record's text in the settings file
    std::int32_t recorded;  // the key recorded to repair it (with Control-Option)
    bool storedAfter;       // false: the default recorded again, the key removed
    bool unreadable;
  };
  const Case cases[] = {
      {"unreadable, repaired by the default", "windowOperationLeft", R"({"dict": {"keyCode": {"int32": "x"}}})", 123,
       false, true},
      {"a bare letter, repaired by a new key", "windowOperationRight",
       R"({"dict": {"keyCode": {"int32": 0}, "modifierFlags": {"int32": 0}}})", 11, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = std::string(c.name) + "HotKey";
    const std::string flag = "Flag" + std::string(1, char(std::toupper(c.name[0]))) + (c.name + 1) + "ShortCut";
    QFile file(dir.filePath("org.zentile.Zentile.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(R"({"format": "zentile-settings", "version": 1, "values": {")" + key +
                                         "\": " + c.fileValue + ", \"" + flag + R"(": {"bool": true}}})"));
    file.close();
    zentile->reloadFromDisk();
    rt.drain();
    ASSERT_EQ(zentile->holdsUndecodedValue(key), c.unreadable);
    ui::ShortcutRecorder* recorder = addRecorder(c.name);
    EXPECT_TRUE(recorder->value().isEmpty()) << recorder->displayText().toStdString();
    const std::string problem = core::localizedString(c.unreadable ? preferences::texts::kStoredShortcutUnreadable
                                                                   : preferences::texts::kStoredShortcutUnusable);
    EXPECT_EQ(recorder->toolTip().toStdString(), problem);

    recorder->beginRecording();
    recorder->endRecording();  // cancelled
    rt.drain();
    EXPECT_TRUE(zentile->boolForKey(flag)) << "the switch stays";
    EXPECT_EQ(zentile->holdsUndecodedValue(key), c.unreadable) << "the record stays as it was";
    EXPECT_FALSE(recorder->toolTip().isEmpty());

    recorder->beginRecording();
    ASSERT_TRUE(recorder->recordKey(c.recorded, kCtrlOpt));
    rt.drain();
    EXPECT_FALSE(zentile->holdsUndecodedValue(key));
    EXPECT_EQ(zentile->storedObject(key).isNone(), !c.storedAfter);
    EXPECT_EQ(recorder->value().keyCode, c.recorded);
    EXPECT_TRUE(recorder->toolTip().isEmpty());
    EXPECT_TRUE(zentile->boolForKey(flag));
  }
}

TEST_F(ShortCutPaneTest, TheCheckBoxTellsZentileOnlyForARecorderWithAKey) {
  auto* box = pane->makeShortCutCheckBox(left, "Left", pane.get());
  rt.drain();  // the binding shows the switch
  ASSERT_TRUE(box->isChecked());
  box->click();  // on → off: the binding stores it before the action runs
  rt.drain();
  EXPECT_FALSE(zentile->boolForKey("FlagWindowOperationLeftShortCut"));
  EXPECT_EQ(steps(), std::vector<std::string>{"enableShortCut Zentile.hotkey.windowOperationLeft"});
  // An empty recorder switched off: nothing more.
  left->setValue({});
  box->setChecked(true);
  box->click();
  EXPECT_EQ(steps().size(), 1U);
  // A recorder that records ignores its box.
  left->beginRecording();
  pane->enableShortCut(box);
  EXPECT_EQ(steps().back(), "beginRecording Zentile.hotkey.windowOperationLeft");
}

TEST_F(ShortCutPaneTest, TheAlreadyUsedAnswerOffersToFreeTheKeyOnlyWhenTheRecorderCouldTakeIt) {
  class Refusing : public PShortCutViewController {
   public:
    using PShortCutViewController::PShortCutViewController;
    std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t keyCode,
                                                  platform::ModifierFlags flags) override {
      return functionKeyAllowsNoModifiers(keyCode, flags);
    }
  };
  Refusing refusing("PRefusingViewController", "r");
  auto* r = new ui::ShortcutRecorder(&refusing);
  r->setIdentifier("Zentile.hotkey.windowOperationLeft");
  r->setAllowedModifierFlags(kCtrlOpt);
  refusing.initializeShortcutRecorder(r);
  struct Case {
    const char* holder;
    std::int64_t keyCode, flags;
    bool offered;
  };
  const Case cases[] = {
      {"Zentile.hotkey.windowOperationMaximize", 11, kCtrlOpt, true},
      {"", 11, kCtrlOpt, false},                                                          // nobody of Zentile's
      {"Zentile.hotkey.windowOperationMaximize", 11, 0, false},                           // the pane refuses it
      {"Zentile.hotkey.windowOperationMaximize", 11, platform::kModifierCommand, false},  // flags not allowed
      {"Zentile.hotkey.windowOperationMaximize", 96 /*F5*/, 0, true},
  };
  for (const Case& c : cases) {
    r->beginRecording();
    beeps = 0;
    refusing.shortCutIsRecordingHotKey(isRecordingAnswer(c.holder, c.keyCode, c.flags));
    ASSERT_NE(refusing.shortCutIsRecordingPopover(), nullptr) << c.holder;
    EXPECT_EQ(refusing.shortCutIsRecordingPopover()->text().toStdString(), "“⌃⌥B” is used by Maximize");
    EXPECT_EQ(
        refusing.shortCutIsRecordingPopover()->unregisterButton()->isVisibleTo(refusing.shortCutIsRecordingPopover()),
        c.offered)
        << c.holder << " " << c.keyCode << " " << c.flags;
    EXPECT_EQ(beeps, 1);
    r->endRecording();
  }
  // Not recording, or a missing text: ignored.
  refusing.shortCutIsRecordingHotKey(isRecordingAnswer("Zentile.hotkey.x", 11, kCtrlOpt));
  EXPECT_EQ(refusing.shortCutIsRecordingPopover(), nullptr);
}

TEST_F(ShortCutPaneTest, FreeingTheKeyHandsTheCombinationToTheRecorder) {
  left->beginRecording();
  pane->shortCutIsRecordingHotKey(isRecordingAnswer("Zentile.hotkey.windowOperationMaximize", 11, kCtrlOpt));
  ASSERT_NE(pane->shortCutIsRecordingPopover(), nullptr);
  pane->shortCutIsRecordingPopover()->unregisterButton()->click();
  EXPECT_EQ(steps().back(), "unregister Zentile.hotkey.windowOperationMaximize");
  EXPECT_EQ(pane->shortCutIsRecordingPopover(), nullptr);
  // Zentile answers with the freed record: the recorder ends with it and asks for its registration.
  const ui::ShortcutValue freed{11, kCtrlOpt, "b", "b"};
  pane->shortCutDidUnregisterHotKey(answer("Zentile.preferencesShortCutDidUnregisterHotKey", freed.toPlist()));
  EXPECT_FALSE(left->isRecording());
  EXPECT_EQ(left->value(), freed);
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey")["keyCode"].toInt(), 11);
  EXPECT_EQ(steps().back(), "endRecording Zentile.hotkey.windowOperationLeft");
  EXPECT_FALSE(delegate->focusRecorder);

  // After a register error: the recorder no longer records, so the freed key is set and registered.
  delegate->focusRecorder = left;
  pane->shortCutDidUnregisterHotKey(answer("Zentile.preferencesShortCutDidUnregisterHotKey", freed.toPlist()));
  EXPECT_EQ(steps().back(), "register Zentile.hotkey.windowOperationLeft");
  // A record without a combination changes nothing but forgets the recorder.
  delegate->focusRecorder = left;
  const auto count = steps().size();
  pane->shortCutDidUnregisterHotKey(
      answer("Zentile.preferencesShortCutDidUnregisterHotKey", {{"noHotKey", PlistValue::boolean(true)}}));
  EXPECT_EQ(steps().size(), count);
  EXPECT_FALSE(delegate->focusRecorder);
}

TEST_F(ShortCutPaneTest, ARegisterErrorAlertsAndOKLeavesTheHotKeyOff) {
  delegate->focusRecorder = left;
  zentile->set("FlagWindowOperationLeftShortCut", PlistValue::boolean(true));
  pane->shortCutRegisterHotKeyError(answer("Zentile.preferencesShortCutRegisterHotKeyError",
                                           {{"identifier", PlistValue::string("")},
                                            {"message", PlistValue::string("⌃⌥B cannot be registered")},
                                            {"informative", PlistValue::string("Another program holds it.")}}));
  ASSERT_EQ(alerts.size(), 1U);
  EXPECT_EQ(alerts[0].messageText, "⌃⌥B cannot be registered");
  EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"}) << "no holder of Zentile's: OK alone";
  EXPECT_FALSE(zentile->boolForKey("FlagWindowOperationLeftShortCut"));
  // With a holder the second button frees it.
  alertAnswer = platform::kAlertFirstButtonReturn + 1;
  pane->shortCutRegisterHotKeyError(answer("Zentile.preferencesShortCutRegisterHotKeyError",
                                           {{"identifier", PlistValue::string("Zentile.hotkey.windowOperationTop")},
                                            {"message", PlistValue::string("m")},
                                            {"informative", PlistValue::string("i")}}));
  ASSERT_EQ(alerts.size(), 2U);
  EXPECT_EQ(alerts[1].buttons, (std::vector<std::string>{"OK", "Unregister Hot Key"}));
  EXPECT_EQ(steps().back(), "unregister Zentile.hotkey.windowOperationTop");
  // A missing field: nothing.
  pane->shortCutRegisterHotKeyError(answer("Zentile.preferencesShortCutRegisterHotKeyError", {}));
  EXPECT_EQ(alerts.size(), 2U);
}

TEST_F(ShortCutPaneTest, TheHeldMarkSaysWhyZentileCouldNotTakeTheKey) {
  using platform::HotKeyRefusal;
  struct Case {
    HotKeyRefusal reason;
    const char* holder;
    const char* says;
  } cases[] = {
      {HotKeyRefusal::HeldElsewhere, "", "Another program (often the window manager) holds ⌥F13"},
      {HotKeyRefusal::TakenHere, "Zentile.hotkey.windowList", "⌥F13 is also set for "},
      {HotKeyRefusal::NoSuchKey, "", "This keyboard has no key ⌥F13"},
  };
  for (const Case& c : cases) {
    const settings::HeldHotKeyRecord held{
        "Zentile.hotkey.windowOperationLeft", platform::kVK_F13, platform::kModifierOption, c.holder, c.reason, ""};
    const std::string text = PShortCutViewController::heldText(held, "⌥F13").toStdString();
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // Only a key another program holds is said to be held by one.
    EXPECT_EQ(text.find("Another program") != std::string::npos, c.reason == HotKeyRefusal::HeldElsewhere) << text;
  }
}

TEST_F(ShortCutPaneTest, AnAnswerFromAnotherProcessShowsNothingAndFreesNothing) {
  preferences::WindowController window;
  left->beginRecording();
  const std::string self = std::to_string(delegate->orvanPreferencesPID());
  const auto before = steps().size();
  center.inject("Zentile.preferencesShortCutIsRecordingHotKey", self,
                isRecordingAnswer("Zentile.hotkey.windowOperationMaximize", 11, kCtrlOpt).userInfo, 1, ":1.99");
  center.inject("Zentile.preferencesShortCutRegisterHotKeyError", self,
                {{"identifier", PlistValue::string("Zentile.hotkey.windowOperationTop")},
                 {"message", PlistValue::string("m")},
                 {"informative", PlistValue::string("i")}},
                1, ":1.99");
  center.inject("Zentile.preferencesShortCutDidUnregisterHotKey", self,
                ui::ShortcutValue{11, kCtrlOpt, "b", "b"}.toPlist(), 1, ":1.99");
  rt.drain();
  EXPECT_EQ(pane->shortCutIsRecordingPopover(), nullptr);
  EXPECT_TRUE(alerts.empty());
  EXPECT_TRUE(left->isRecording());
  EXPECT_EQ(steps().size(), before);
  // The same answer as the checked handler hands it reaches the pane.
  window.viewController()->shortCutNotification(
      isRecordingAnswer("Zentile.hotkey.windowOperationMaximize", 11, kCtrlOpt));
  EXPECT_NE(pane->shortCutIsRecordingPopover(), nullptr);
}

TEST_F(ShortCutPaneTest, TheTooltipListsTheAllowedModifiersAndOffersTheDefault) {
  left->setAllowedModifierFlags(platform::kModifierShift | platform::kModifierCommand);
  left->beginRecording();
  auto* tooltip = pane->shortCutTooltipPopover();
  ASSERT_NE(tooltip, nullptr);
  const std::string modifiers = tooltip->modifierText().toStdString();
  EXPECT_NE(modifiers.find("⇧"), std::string::npos);
  EXPECT_NE(modifiers.find(", ⌘"), std::string::npos);
  EXPECT_EQ(modifiers.find(", ⇧"), std::string::npos) << "no comma before the first";
  EXPECT_EQ(tooltip->defaultButton()->text().toStdString(), "Restore Default: ⌃⌥←");
  EXPECT_TRUE(tooltip->defaultButton()->isEnabled());
  // The default button ends the recording with the registered default, which is then not stored.
  zentile->set("windowOperationLeftHotKey",
               PlistValue::dictionary(ui::ShortcutValue{11, kCtrlOpt, "b", "b"}.toPlist()));
  tooltip->defaultButton()->click();
  EXPECT_FALSE(left->isRecording());
  EXPECT_EQ(left->value().keyCode, 123);
  EXPECT_EQ(zentile->storedObject("windowOperationLeftHotKey"), PlistValue());

  struct Case {
    platform::ModifierFlags flags;
    std::vector<std::string> runs;
  };
  const Case cases[] = {
      {platform::kModifierShortcutMask,
       {"⌃", " Control", ", ⌥", " Option (Alt)", ", ⇧", " Shift", ", ⌘", " Command (Super)"}},
      {platform::kModifierShift | platform::kModifierCommand, {"⇧", " Shift", ", ⌘", " Command (Super)"}},
      {0, {"None"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> runs;
    for (const auto& run : preferences::allowedModifierRuns(c.flags)) runs.push_back(run.text.toStdString());
    EXPECT_EQ(runs, c.runs);
  }
  // A hot key whose default is none offers "None"; a recorder without a settings key no default.
  auto* alt1 = addRecorder("windowListAlt1");
  alt1->beginRecording();
  EXPECT_EQ(pane->shortCutTooltipPopover()->defaultButton()->text().toStdString(), "Restore Default: None");
  alt1->endRecording();
  auto* loose = new ui::ShortcutRecorder(pane.get());
  pane->initializeShortcutRecorder(loose);
  loose->beginRecording();
  EXPECT_FALSE(pane->shortCutTooltipPopover()->defaultButton()->isEnabled());
  EXPECT_EQ(pane->shortCutTooltipPopover()->defaultButton()->text().toStdString(), "Restore Default");
}

TEST(ShortCutPaneKeys, FunctionKeysAloneAndTheHotKeyText) {
  EXPECT_EQ(PShortCutViewController::functionKeyCodeSet().size(), 20U);
  EXPECT_FALSE(PShortCutViewController::functionKeyAllowsNoModifiers(0, 0)) << "A alone";
  EXPECT_TRUE(PShortCutViewController::functionKeyAllowsNoModifiers(105, 0)) << "F13 alone";
  EXPECT_TRUE(PShortCutViewController::functionKeyAllowsNoModifiers(90, 0)) << "F20 alone";
  EXPECT_FALSE(PShortCutViewController::functionKeyAllowsNoModifiers(-1, 0));
  EXPECT_TRUE(PShortCutViewController::functionKeyAllowsNoModifiers(0, platform::kModifierCommand));
  EXPECT_EQ(PShortCutViewController::hotKeyStringForKeyCode(0, kCtrlOpt).toStdString(), "⌃⌥A");
  EXPECT_EQ(PShortCutViewController::hotKeyStringForKeyCode(96, platform::kModifierCommand).toStdString(), "⌘F5");
}

TEST(PPopoverLimit, TheLeftEdgeStaysAtOrRightOfItsLimitOnlyAboveOrBelow) {
  const QRect visible(0, 25, 1000, 700);
  const QRect computed(100, 300, 200, 80);
  struct Case {
    bool aboveOrBelow;
    int limit;
    bool fixed;
    int left;
  };
  const Case cases[] = {
      {false, 400, false, 100},  // opening to a side: never moved
      {true, 400, false, 400},   // limit right of the edge: moved right to it
      {true, 900, false, 800},   // but never past the visible frame's right edge
      {true, 50, false, 100},    // limit left of the edge: stays
      {true, 50, true, 50},      // unless fixed: moved left to it
      {true, -40, true, 0},      // but never left of the visible frame
  };
  for (const Case& c : cases) {
    const QRect r = preferences::limitedPopoverFrame(computed, c.aboveOrBelow, c.limit, c.fixed, visible);
    EXPECT_EQ(r.left(), c.left) << c.limit;
    EXPECT_EQ(r.size(), computed.size());
    EXPECT_EQ(r.top(), computed.top());
  }
}

}  // namespace
