// The settings object's forwards reach its helpers: the screenshot writer attached to it, the
// recording feedback with its flag, the conflict reports once the shared state is attached, and the
// safe answers before that.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "app/settings_link/hot_key_recording_feedback.h"
#include "app/settings_link/window_screenshot_writer.h"
#include "core/model/model.h"
#include "platform/hot_keys.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_areas.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"
#include "tests/support/sim_scenarios.h"

namespace {

using namespace platform;

const KeyCombo kForwardedOptionW{kVK_ANSI_W, kHotKeyOptionKey};

// The popovers as a recording stand-in.
struct ForwardingPopovers : app::HotKeyRecordingPopovers {
  bool tooltipShown = false, isRecordingShown = false;
  void setTooltipTexts(const std::vector<app::ModifierTextRun>&, const std::string&, const std::string&) override {}
  void setDefaultButton(const std::string&, bool) override {}
  bool isTooltipShown() const override { return tooltipShown; }
  void showTooltip(const Rect&, app::PopoverEdge, bool) override { tooltipShown = true; }
  void closeTooltip(bool) override { tooltipShown = false; }
  void setIsRecordingText(const std::string&) override {}
  void setUnregisterButtonHidden(bool) override {}
  void setUnregisterButtonEnabled(bool) override {}
  bool isIsRecordingShown() const override { return isRecordingShown; }
  void showIsRecording(const Rect&, app::PopoverEdge, bool) override { isRecordingShown = true; }
  void closeIsRecording(bool, bool) override { isRecordingShown = false; }
};

struct RecordingDelegate : settings::PreferencesControllerDelegate {
  std::vector<std::string> asked;
  std::optional<settings::HotKeyRecord> answer;
  std::optional<settings::HotKeyRecord> unregisterHotKeyForIdentifier(const std::string& identifier) override {
    asked.push_back(identifier);
    return answer;
  }
};

class PreferencesForwardingTest : public SimDesktopTest {
 protected:
  void SetUp() override {
    SimDesktopTest::SetUp();
    desk().addDisplay(Rect{0, 0, 1440, 900});
    home = tmp.path().toStdString() + "/home";
    QDir().mkpath(QString::fromStdString(home + "/Desktop"));
    sim::SimWorkspace& ws = sim::simWorkspace(desk());
    ws.setHomeDirectory(home);
    ws.addFile(home + "/Desktop", true);
    SettingsStore::Options o;
    o.directory = tmp.path().toStdString() + "/settings";
    o.watch = false;
    o.shared = false;
    store = SettingsStore::open("org.zentile.Zentile", o);
    settings::MyUserRegistrationDefaults::registerDefaults(*store);
    prefs = std::make_unique<settings::PreferencesController>(store);
    prefs->awakeFromNib();
    rt.drain();
  }
  void TearDown() override {
    prefs.reset();
    model.reset();
    SimDesktopTest::TearDown();
  }
  void attachModel() {
    core::ModelEnvironment env;
    env.store = store;
    env.registerDefaults = [](SettingsStore& s) { settings::MyUserRegistrationDefaults::registerDefaults(s); };
    model = std::make_unique<core::Model>(env);
    prefs->attachModel(*model);
  }

  QTemporaryDir tmp;
  std::string home;
  std::shared_ptr<SettingsStore> store;
  ForwardingPopovers popovers;
  RecordingDelegate delegate;
  std::unique_ptr<core::Model> model;
  std::unique_ptr<settings::PreferencesController> prefs;
};

TEST_F(PreferencesForwardingTest, BeforeTheSharedStateAndTheFeedbackEveryForwardAnswersTheSafeDefault) {
  EXPECT_FALSE(prefs->shortCutIsEqualQuickTimePlayerHotKey(kForwardedOptionW));
  EXPECT_FALSE(prefs->preferencesShortCutRegisterHotKeyError("Zentile.hotkey.windowList", kForwardedOptionW));
  EXPECT_FALSE(prefs->preferencesShortCutIsRecordingHotKey("Zentile.hotkey.windowList", kForwardedOptionW));
  prefs->preferencesShortCutDidUnregisterHotKey(PlistDictionary{{"keyCode", PlistValue::integer(13)}});
  prefs->resetModifierFlagDoublePress(58);

  prefs->showShortCutTooltip(nullptr);
  EXPECT_FALSE(prefs->isRecordingHotKey());
  prefs->shortCutReturnToDefaultHotKey();
  prefs->showShortCutIsRecording(nullptr);
  prefs->unregisterShortCutIsRecording();
  prefs->closeShortCutIsRecording(settings::IsRecordingCloser::OKButton);
  EXPECT_FALSE(prefs->shortCutIsRecordingHotKey("Zentile.hotkey.windowList", kForwardedOptionW));
  prefs->closeShortCutTooltip(true);
  QImage image(16, 12, QImage::Format_ARGB32);
  image.fill(Qt::darkCyan);
  EXPECT_EQ(prefs->screenShotWithImage(image, "Notes"), std::nullopt);
  EXPECT_TRUE(QDir(QString::fromStdString(home + "/Desktop")).isEmpty());
}

TEST_F(PreferencesForwardingTest, AScreenshotThroughTheSettingsObjectWritesAFileWithoutTheSharedState) {
  app::WindowScreenshotWriter writer(*prefs);
  prefs->setWindowScreenshots(&writer);
  QImage image(16, 12, QImage::Format_ARGB32);
  image.fill(Qt::darkCyan);
  const std::optional<std::string> path = prefs->screenShotWithImage(image, "Notes");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->rfind(home + "/Desktop/Notes ", 0), 0u) << *path;
  QImage back;
  ASSERT_TRUE(back.load(QString::fromStdString(*path)));
  EXPECT_EQ(back.size(), image.size());
}

TEST_F(PreferencesForwardingTest, RecordingFlagFollowsTheTooltipAndReleaseAsksTheDelegate) {
  prefs->setDelegate(&delegate);
  app::HotKeyRecordingFeedback feedback(*prefs, popovers, {});
  prefs->setHotKeyRecording(&feedback);

  prefs->showShortCutTooltip(nullptr);
  EXPECT_TRUE(prefs->isRecordingHotKey());
  EXPECT_TRUE(popovers.tooltipShown);
  prefs->closeShortCutTooltip(false);
  EXPECT_FALSE(prefs->isRecordingHotKey());
  EXPECT_FALSE(popovers.tooltipShown);

  // The release button with no environment function reaches the delegate set on the object.
  feedback.setUnregisterTarget(settings::UnregisterTarget{"Zentile.hotkey.windowList", {}, nullptr});
  delegate.answer = settings::HotKeyRecord::withKey(13, kModifierOption, "∑", "w");
  prefs->unregisterShortCutIsRecording();
  EXPECT_EQ(delegate.asked, std::vector<std::string>{"Zentile.hotkey.windowList"});
}

TEST_F(PreferencesForwardingTest, AfterAttachingTheSharedStateTheReportsAnswer) {
  attachModel();
  model->quickTimePlayerForwardHotKey.set(
      std::make_shared<HotKey>(HotKey{"Zentile.hotkey.quickTimePlayerForward", kForwardedOptionW, {}, false}));
  EXPECT_TRUE(prefs->shortCutIsEqualQuickTimePlayerHotKey(kForwardedOptionW));
  EXPECT_FALSE(prefs->shortCutIsEqualQuickTimePlayerHotKey(KeyCombo{kVK_ANSI_Q, kHotKeyOptionKey}));
}

}  // namespace
