// The joins between the interface's recorder and popovers and the settings object's recording
// feedback: a recording's begin and end reach the feedback, the popovers' buttons reach it back.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include "app/hot_keys/shortcut_recording_adapters.h"
#include "platform/settings_store/settings_store.h"
#include "settings/hot_key_record.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;

// A delegate in front of the feedback that may refuse to begin.
struct GateDelegate : ui::ShortcutRecorderDelegate {
  bool allow = true;
  int ended = 0;
  bool shortcutRecorderShouldBeginRecording(ui::ShortcutRecorder&) override { return allow; }
  std::optional<bool> shortcutRecorderCanRecord(ui::ShortcutRecorder&, std::int32_t keyCode, ModifierFlags) override {
    return keyCode != kVK_ANSI_Q;
  }
  void shortcutRecorderDidEndRecording(ui::ShortcutRecorder&) override { ++ended; }
};

class ShortcutRecordingAdaptersTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    desk().addDisplay(Rect{0, 0, 1440, 900});
    SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);

    window.setGeometry(100, 100, 400, 200);
    recorder = new ui::ShortcutRecorder(&window);
    recorder->setGeometry(30, 40, 150, 22);
    recorder->setSettingsKey(settings::kPresetItemHotKeyRecorderKey);
    window.show();

    popovers = std::make_unique<app::ShortcutRecordingPopoversAdapter>(tooltip, isRecording);
    popovers->setAnchorView(&window);
    popovers->connectButtons(*prefs);
    feedback = std::make_unique<app::HotKeyRecordingFeedback>(*prefs, *popovers, app::HotKeyRecordingEnvironment{});
    prefs->setHotKeyRecording(feedback.get());
    control = std::make_shared<app::ShortcutRecorderControl>(recorder, &gate);
    bridge = std::make_unique<app::ShortcutRecordingFeedbackDelegate>(*prefs, control, &gate);
    recorder->setDelegate(bridge.get());
  }
  void TearDown() override {
    if (recorder) recorder->setDelegate(nullptr);
    bridge.reset();
    feedback.reset();
    prefs.reset();
    SimDesktopTest::TearDown();
  }

  QTemporaryDir tmp;
  std::shared_ptr<SettingsStore> store;
  std::unique_ptr<settings::PreferencesController> prefs;
  QWidget window;
  ui::ShortcutRecorder* recorder = nullptr;
  ui::ShortcutTooltipPopover tooltip;
  ui::ShortcutIsRecordingPopover isRecording;
  std::unique_ptr<app::ShortcutRecordingPopoversAdapter> popovers;
  std::unique_ptr<app::HotKeyRecordingFeedback> feedback;
  GateDelegate gate;
  std::shared_ptr<app::ShortcutRecorderControl> control;
  std::unique_ptr<app::ShortcutRecordingFeedbackDelegate> bridge;
};

TEST_F(ShortcutRecordingAdaptersTest, BeginShowsTheTooltipAndSetsTheFlagAndTheEndUndoesBoth) {
  ASSERT_TRUE(recorder->beginRecording());
  EXPECT_TRUE(prefs->isRecordingHotKey());
  EXPECT_TRUE(tooltip.isVisible());
  // The gate's can-record test still decides through the bridge.
  EXPECT_FALSE(recorder->recordKey(kVK_ANSI_Q, kModifierOption));
  EXPECT_TRUE(recorder->isRecording());
  ASSERT_TRUE(recorder->recordKey(kVK_ANSI_W, kModifierOption, "w"));
  EXPECT_FALSE(prefs->isRecordingHotKey());
  EXPECT_FALSE(tooltip.isVisible());
  EXPECT_EQ(gate.ended, 1);
}

TEST_F(ShortcutRecordingAdaptersTest, ARefusingDelegateKeepsTheTooltipAway) {
  gate.allow = false;
  EXPECT_FALSE(recorder->beginRecording());
  EXPECT_FALSE(prefs->isRecordingHotKey());
  EXPECT_FALSE(tooltip.isVisible());
}

TEST_F(ShortcutRecordingAdaptersTest, DefaultButtonEndsTheRecordingWithThePresetsInitialShortcut) {
  const settings::HotKeyRecord initial = settings::HotKeyRecord::withKey(kVK_ANSI_W, kModifierControl, "w", "w");
  prefs->setWindowOperationPresetItemHotKeyDict(initial.toPlist());
  ASSERT_TRUE(recorder->beginRecording());
  ASSERT_TRUE(tooltip.defaultButton()->isEnabled());
  tooltip.defaultButton()->click();
  EXPECT_FALSE(recorder->isRecording());
  EXPECT_EQ(recorder->value().keyCode, kVK_ANSI_W);
  EXPECT_EQ(recorder->value().modifierFlags, kModifierControl);
  EXPECT_FALSE(prefs->isRecordingHotKey());
  EXPECT_FALSE(tooltip.isVisible());
}

TEST_F(ShortcutRecordingAdaptersTest, ControlReportsTheWidgetAndAnchorsMapToTheScreen) {
  EXPECT_EQ(control->frame(), Rect(30, 40, 150, 22));
  EXPECT_TRUE(control->superviewIsFlipped());
  EXPECT_EQ(control->settingsKey(), settings::kPresetItemHotKeyRecorderKey);
  EXPECT_EQ(control->delegateCanRecord(kVK_ANSI_Q, kModifierOption), false);
  EXPECT_EQ(control->delegateCanRecord(-1, kModifierOption), std::nullopt);
  const QRect global = popovers->globalAnchor(Rect(30, 40, 150, 22));
  EXPECT_EQ(global.topLeft(), window.mapToGlobal(QPoint(30, 40)));
  EXPECT_EQ(global.size(), QSize(150, 22));

  // The OK button closes the is-recording popover through the settings object.
  prefs->showShortCutIsRecording(control);
  EXPECT_TRUE(isRecording.isVisible());
  isRecording.okButton()->click();
  EXPECT_FALSE(isRecording.isVisible());

  // Once the widget is gone the control answers empty values.
  delete recorder;
  recorder = nullptr;
  EXPECT_EQ(control->frame(), Rect());
  EXPECT_FALSE(control->isRecording());
  control->clearAndEndRecording();
}

}  // namespace
