// Arbitration before a feature acts: one table over the members, the open panels, the sender (hot
// key or number), the panel handler's answer and changingWindow; each row checks the answer, the
// beep, which handler heard the key and whether the hot key went quiet.
#include <atomic>
#include <string_view>

#include "app/services/key_taking_panel.h"
#include "app/settings_link/hot_key_recording_feedback.h"
#include "features/controls/focus/focus_window_controller.h"
#include "features/controls/stage/stage_manager_controller.h"
#include "features/controls/warp_mouse_cursor_controller.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "features/menu_bar/menu_bar_controller.h"
#include "features/mouse_operations/mouse_operation_controller.h"
#include "features/window_list/list_arbitration.h"
#include "features/window_operation/window_operation_controller.h"
#include "tests/app/app_delegate_fixture.h"

namespace app_test {
namespace {

class ArbiterPanel : public StubPanel {
 public:
  bool isKeyWindow() const override { return visible && key; }
  bool key = true;
};

// Every panel-owning stand-in: its panel, its key monitor and a handler that records what it heard.
struct ArbiterHandler {
  bool monitor = true, uses = true, closesOnUse = false;
  int heard = 0;
  ArbiterPanel panel;
  bool handle() {
    ++heard;
    if (uses && closesOnUse) panel.visible = false;
    return uses;
  }
};

// A stand-in's panel as the arbitration meets it: named and ranked as the feature's, up while its
// panel shows (or, for the list and the overlays, while `running` says the feature runs), key while
// its panel is key and its key monitor installed, and keeping the hot key while it stays up.
class ArbiterKeyPanel : public app::KeyTakingPanel {
 public:
  ArbiterKeyPanel(std::string_view name, int rank, bool keeps) : name_(name), rank_(rank), keeps_(keeps) {}
  std::string_view keyTakingPanelName() const override { return name_; }
  int keyTakingPanelRank() const override { return rank_; }
  bool keyTakingPanelIsUp() const override { return running ? running->load() : h.panel.visible; }
  bool keyTakingPanelIsKey() const override { return h.panel.isKeyWindow() && h.monitor; }
  bool keyTakingPanelKeyDown(const platform::Event&) override { return h.handle(); }
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) override {
    return keeps_ && h.panel.visible;
  }
  const std::atomic<bool>* running = nullptr;
  mutable ArbiterHandler h;

 private:
  std::string_view name_;
  int rank_;
  bool keeps_;
};

class ArbiterWarp : public app::NullWarpMouseCursorController, public ArbiterKeyPanel {
 public:
  ArbiterWarp() : ArbiterKeyPanel("warpMouseCursor", 10, false) {}
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
};
class ArbiterDesktop;
class ArbiterTweak : public app::NullWindowOperationTweakController, public ArbiterKeyPanel {
 public:
  ArbiterTweak() : ArbiterKeyPanel("tweak", 20, true) {}
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  bool windowOperationTweakDesktopWindowsFlag() const override { return fromDesktopWindows; }
  // Opened from the desktop-windows overlay, which asks: that overlay takes the hot key back itself.
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;
  bool fromDesktopWindows = false;
  ArbiterDesktop* desktop = nullptr;
};
// The list panel, or else its previous-window panel, which never keeps the hot key.
class ArbiterList : public app::NullWindowListController, public app::KeyTakingPanel {
 public:
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "windowList"; }
  int keyTakingPanelRank() const override { return 30; }
  bool keyTakingPanelIsUp() const override { return running && running->load(); }
  bool keyTakingPanelIsKey() const override {
    return (h.panel.isKeyWindow() && h.monitor) || (previous.panel.isKeyWindow() && previous.monitor);
  }
  bool keyTakingPanelKeyDown(const platform::Event&) override {
    toList = h.panel.isKeyWindow() && h.monitor;
    return toList ? h.handle() : previous.handle();
  }
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) override {
    return toList && h.panel.visible;
  }
  const std::atomic<bool>* running = nullptr;
  mutable ArbiterHandler h, previous;
  bool toList = false;
};
class ArbiterDesktop : public app::NullDesktopWindowsController, public ArbiterKeyPanel {
 public:
  ArbiterDesktop() : ArbiterKeyPanel("desktopWindows", 40, true) {}
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::vector<std::string> keptBack;
};
bool ArbiterTweak::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) {
  if (!h.panel.visible) return false;
  if (asker.name == "desktopWindows" && fromDesktopWindows && desktop && desktop->h.panel.visible) {
    desktop->keptBack.push_back(hotKey.identifier);
    return false;
  }
  return true;
}
class ArbiterAssist : public app::NullWindowOperationAssistController, public ArbiterKeyPanel {
 public:
  ArbiterAssist() : ArbiterKeyPanel("splitAssist", 50, true) {}
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
};
class ArbiterStage : public app::NullStageManagerController, public ArbiterKeyPanel {
 public:
  ArbiterStage() : ArbiterKeyPanel("stageManager", 60, true) {}
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
};

class ArbiterMouse : public app::NullMouseOperationController {
 public:
  core::OwnWindow* mouseOperationBackgroundPanel() const override { return panel; }
  core::OwnWindow* panel = nullptr;
};

// BeforeActing: the arbitration a feature the shell does not know by name asks.
enum class Member {
  SendToBack,
  Focus,
  QuickTime,
  WindowList,
  MenuBar,
  WindowOperation,
  Assist,
  Stage,
  Desktop,
  Warp,
  BeforeActing
};
enum class Open { Nothing, Warp, Tweak, List, PreviousWindow, ListNeitherPanel, Desktop, Assist, Stage };

struct ArbitrationCase {
  Member member;
  Open open;
  bool fromHotKey;
  bool handlerUses;
  bool changingWindow;
  // Expectations.
  bool answer;
  bool beeps;
  bool handed;    // the open panel's handler heard the key
  bool disabled;  // the hot key went quiet until the panel closes
};

class ArbitrationTest : public AppDelegateTest {
 protected:
  app::OrvanAppDelegate& makeArbiter() {
    auto& d = make();
    // The delegate holds the controllers it was made with; swap in the panel owners.
    app::FeatureControllers set = rec->set();
    set.warpMouseCursorController = &warp;
    set.windowOperationTweakController = &tweak;
    set.windowListController = &list;
    set.desktopWindowsController = &desktop;
    set.windowOperationAssistController = &assist;
    set.stageManagerController = &stage;
    set.mouseOperationController = &mouse;
    list.running = &model->runningOpenWindowList;
    desktop.running = &model->runningHotKeyCycleWindows;
    assist.running = &model->runningWindowOperationAssist;
    stage.running = &model->runningStageManagerSwitchStage;
    tweak.desktop = &desktop;
    app::AppDelegateEnvironment environment;
    environment.preferencesDomain = preferencesDomain;
    delegate = std::make_unique<app::OrvanAppDelegate>(*model, *preferences, set, environment);
    (void)d;
    return *delegate;
  }
  void open(Open which, bool uses) {
    for (ArbiterHandler* h : {&warp.h, &tweak.h, &list.h, &list.previous, &desktop.h, &assist.h, &stage.h}) {
      h->panel.visible = false;
      h->heard = 0;
      h->uses = uses;
    }
    model->runningOpenWindowList =
        which == Open::List || which == Open::PreviousWindow || which == Open::ListNeitherPanel;
    model->runningHotKeyCycleWindows = which == Open::Desktop;
    model->runningWindowOperationAssist = which == Open::Assist;
    model->runningStageManagerSwitchStage = which == Open::Stage;
    switch (which) {
      case Open::Warp: warp.h.panel.visible = true; break;
      case Open::Tweak: tweak.h.panel.visible = true; break;
      case Open::List: list.h.panel.visible = true; break;
      case Open::PreviousWindow: list.previous.panel.visible = true; break;
      case Open::Desktop: desktop.h.panel.visible = true; break;
      case Open::Assist: assist.h.panel.visible = true; break;
      case Open::Stage: stage.h.panel.visible = true; break;
      case Open::Nothing:
      case Open::ListNeitherPanel: break;
    }
  }
  int heardTotal() {
    int n = 0;
    for (ArbiterHandler* h : {&warp.h, &tweak.h, &list.h, &list.previous, &desktop.h, &assist.h, &stage.h})
      n += h->heard;
    return n;
  }
  // Each member asks as its feature does.
  bool ask(app::OrvanAppDelegate& d, Member m, const platform::HotKeyEvent* k) {
    switch (m) {
      case Member::SendToBack: return d.beforeActing(k, mouse_operations::kSendWindowToBackAsker);
      case Member::Focus: return d.beforeActing(k, controls::kFocusAsker);
      case Member::QuickTime: return d.beforeActing(k);
      case Member::WindowList: return d.beforeActing(k, window_list::kListOpeningAsker);
      case Member::MenuBar: return d.beforeActing(k, menu_bar::kMenuBarAsker);
      case Member::WindowOperation: return d.beforeActing(k, WindowOperation::kOperationAsker);
      case Member::Assist: return d.beforeActing(k, WindowOperation::kAssistOpeningAsker);
      case Member::Stage: return d.beforeActing(k, controls::kStageAsker);
      case Member::Desktop: return d.beforeActing(k, desktop_windows::kOverlayAsker);
      case Member::Warp: return d.beforeActing(k, features::kWarpAsker);
      case Member::BeforeActing: return static_cast<app::Arbitration&>(d).beforeActing(k);
    }
    return false;
  }

  ArbiterWarp warp;
  ArbiterTweak tweak;
  ArbiterList list;
  ArbiterDesktop desktop;
  ArbiterAssist assist;
  ArbiterStage stage;
  ArbiterMouse mouse;
};

TEST_F(ArbitrationTest, EachMemberChecksItsPanelsInTurn) {
  using M = Member;
  using O = Open;
  const ArbitrationCase cases[] = {
      // member, open, hot key, handler uses, changingWindow -> answer, beep, handed, disabled
      {M::SendToBack, O::Nothing, true, true, false, true, false, false, false},
      {M::SendToBack, O::Nothing, true, true, true, false, true, false, false},
      {M::Focus, O::Nothing, false, true, true, false, true, false, false},
      {M::Desktop, O::Nothing, true, true, true, false, true, false, false},
      {M::WindowList, O::Nothing, true, true, true, true, false, false, false},
      {M::WindowOperation, O::Nothing, true, true, true, true, false, false, false},
      {M::QuickTime, O::Nothing, true, true, true, true, false, false, false},
      // The warp control takes any member's hot key but its own, and never disables it.
      {M::SendToBack, O::Warp, true, true, false, false, false, true, false},
      {M::Stage, O::Warp, true, false, false, false, true, true, false},
      {M::Warp, O::Warp, true, true, false, true, false, false, false},
      {M::Warp, O::List, true, true, false, true, false, false, false},
      // The window list: handed over and disabled while it stays open; a number only beeps.
      {M::Desktop, O::List, true, true, false, false, false, true, true},
      {M::Desktop, O::List, false, true, false, false, true, false, false},
      {M::Desktop, O::List, true, false, false, false, true, true, false},
      {M::WindowList, O::List, true, true, false, true, false, false, false},
      {M::MenuBar, O::List, true, true, false, true, false, false, false},
      {M::WindowOperation, O::List, true, true, false, false, false, true, true},
      {M::Focus, O::PreviousWindow, true, true, false, false, false, true, false},
      {M::Focus, O::ListNeitherPanel, true, true, false, false, true, false, false},
      // The other panels.
      {M::QuickTime, O::Tweak, true, true, false, false, false, true, true},
      {M::WindowOperation, O::Tweak, true, true, false, true, false, false, false},
      {M::WindowOperation, O::Desktop, true, true, false, true, false, false, false},
      {M::WindowOperation, O::Assist, true, true, false, true, false, false, false},
      {M::WindowOperation, O::Stage, true, true, false, false, false, true, true},
      {M::Stage, O::Stage, true, true, false, true, false, false, false},
      {M::Stage, O::Assist, true, true, false, false, false, true, true},
      {M::Assist, O::Assist, true, true, false, true, false, false, false},
      {M::Assist, O::Desktop, true, true, false, false, false, true, true},
      {M::Desktop, O::Desktop, true, true, false, true, false, false, false},
      {M::Desktop, O::Stage, true, true, false, false, false, true, true},
      {M::WindowList, O::Desktop, false, true, false, false, true, false, false},
      // A feature the shell does not know by name looks past every panel, and goes ahead while a
      // window changes.
      {M::BeforeActing, O::Nothing, true, true, true, true, false, false, false},
      {M::BeforeActing, O::Warp, true, true, false, false, false, true, false},
      {M::BeforeActing, O::Tweak, true, true, false, false, false, true, true},
      {M::BeforeActing, O::List, true, true, false, false, false, true, true},
      {M::BeforeActing, O::List, false, true, false, false, true, false, false},
      {M::BeforeActing, O::Desktop, true, true, false, false, false, true, true},
      {M::BeforeActing, O::Assist, true, false, false, false, true, true, false},
      {M::BeforeActing, O::Stage, true, true, false, false, false, true, true},
  };
  auto& d = makeArbiter();
  const platform::HotKeyEvent hotKey{"Zentile.hotkey.hotKeyCycleWindows", {48, platform::kHotKeyOptionKey}, true};
  for (const auto& c : cases) {
    SCOPED_TRACE("member " + std::to_string(static_cast<int>(c.member)) + " open " +
                 std::to_string(static_cast<int>(c.open)) + (c.fromHotKey ? " hot key" : " number"));
    open(c.open, c.handlerUses);
    model->changingWindow = c.changingWindow;
    const int beepsBefore = ui().beepCount();
    d.reEnableTemporarilyDisabledHotKeys();
    EXPECT_EQ(ask(d, c.member, c.fromHotKey ? &hotKey : nullptr), c.answer);
    EXPECT_EQ(ui().beepCount() - beepsBefore, c.beeps ? 1 : 0);
    EXPECT_EQ(heardTotal(), c.handed ? 1 : 0);
    EXPECT_EQ(d.temporarilyDisabledHotKeyIdentifierArray().size(), c.disabled ? 1u : 0u);
  }
}

TEST_F(ArbitrationTest, APanelThatClosesOnTheKeyLeavesTheHotKeyOnAndTheOverlayOpeningClearsTheBackground) {
  auto& d = makeArbiter();
  const platform::HotKeyEvent hotKey{"Zentile.hotkey.windowOperationLeft", {123, platform::kHotKeyControlKey}, true};
  open(Open::List, true);
  list.h.closesOnUse = true;
  EXPECT_FALSE(d.beforeActing(&hotKey, WindowOperation::kOperationAsker));
  EXPECT_TRUE(d.temporarilyDisabledHotKeyIdentifierArray().empty());

  // The tweak overlay opened from the desktop-windows overlay: that overlay keeps the hot key back.
  open(Open::Tweak, true);
  desktop.h.panel.visible = true;
  tweak.fromDesktopWindows = true;
  EXPECT_FALSE(d.beforeActing(&hotKey, desktop_windows::kOverlayAsker));
  EXPECT_EQ(desktop.keptBack, std::vector<std::string>({hotKey.identifier}));
  EXPECT_TRUE(d.temporarilyDisabledHotKeyIdentifierArray().empty());
  // The same overlays, but the tweak overlay refuses the key: a beep, and the hot key stays registered.
  desktop.keptBack.clear();
  tweak.h.uses = false;
  const int beepsBefore = ui().beepCount();
  EXPECT_FALSE(d.beforeActing(&hotKey, desktop_windows::kOverlayAsker));
  EXPECT_EQ(ui().beepCount(), beepsBefore + 1);
  EXPECT_TRUE(desktop.keptBack.empty());
  EXPECT_TRUE(d.temporarilyDisabledHotKeyIdentifierArray().empty());

  // Nothing open: the mouse operations' background panel closes before the overlay opens.
  open(Open::Nothing, true);
  StubPanel background;
  background.visible = true;
  mouse.panel = &background;
  EXPECT_TRUE(d.beforeActing(&hotKey, desktop_windows::kOverlayAsker));
  EXPECT_FALSE(background.visible);
}

// Zentile's own recorder as the arbitration meets it: recording or not.
struct ArbiterRecorder : settings::HotKeyRecorderControl {
  bool recording = true;
  std::string settingsKey() const override { return "hotKeyCycleWindowsHotKey"; }
  std::string forbiddenKeysText() const override { return {}; }
  std::string withoutModifiersKeysText() const override { return {}; }
  platform::ModifierFlags allowedModifierFlags() const override { return platform::kModifierOption; }
  bool isRecording() const override { return recording; }
  bool areModifierFlagsValid(platform::ModifierFlags) const override { return true; }
  std::optional<bool> delegateCanRecord(std::int64_t, platform::ModifierFlags) override { return true; }
  void endRecordingWithValue(const platform::PlistDictionary&) override {}
  void clearAndEndRecording() override {}
  platform::Rect frame() const override { return {}; }
  bool superviewIsFlipped() const override { return false; }
};
struct ArbiterPopovers : app::HotKeyRecordingPopovers {
  int isRecordingShown = 0;
  void setTooltipTexts(const std::vector<app::ModifierTextRun>&, const std::string&, const std::string&) override {}
  void setDefaultButton(const std::string&, bool) override {}
  bool isTooltipShown() const override { return false; }
  void showTooltip(const platform::Rect&, app::PopoverEdge, bool) override {}
  void closeTooltip(bool) override {}
  void setIsRecordingText(const std::string&) override {}
  void setUnregisterButtonHidden(bool) override {}
  void setUnregisterButtonEnabled(bool) override {}
  bool isIsRecordingShown() const override { return isRecordingShown > 0; }
  void showIsRecording(const platform::Rect&, app::PopoverEdge, bool) override { ++isRecordingShown; }
  void closeIsRecording(bool, bool) override {}
};

struct RecordingArbitrationCase {
  Member member;
  Open open;
  bool fromHotKey;
  bool recorderRecords;  // false: a flag left from a recording that has ended
  // Expectations.
  bool answer;
  bool reported;  // the is-recording popover told the user (its beep included)
  bool handed;
};

TEST_F(ArbitrationTest, AHotKeyBeingRecordedNeverActsNorReachesAnOpenPanel) {
  using M = Member;
  using O = Open;
  // clang-format off
  const RecordingArbitrationCase cases[] = {
      // member, open, hot key, recorder records -> answer, reported, handed
      {M::SendToBack, O::Nothing, true, true, false, true, false},
      {M::Warp, O::Nothing, true, true, false, true, false},
      {M::Desktop, O::List, true, true, false, true, false},
      {M::WindowOperation, O::Stage, true, true, false, true, false},
      {M::QuickTime, O::Tweak, true, true, false, true, false},
      // A number is no hot key: the recording is not asked.
      {M::Desktop, O::Nothing, false, true, true, false, false},
      // The recorder no longer records: the flag falls and the usual rules apply.
      {M::Desktop, O::Nothing, true, false, true, false, false},
      {M::Desktop, O::List, true, false, false, false, true},
  };
  // clang-format on
  auto& d = makeArbiter();
  ArbiterPopovers popovers;
  auto recorder = std::make_shared<ArbiterRecorder>();
  app::HotKeyRecordingEnvironment environment;
  environment.applicationIsActive = [] { return true; };
  environment.keyWindowRecorder = [&] { return recorder; };
  app::HotKeyRecordingFeedback feedback(*preferences, popovers, environment);
  preferences->setHotKeyRecording(&feedback);
  const platform::HotKeyEvent hotKey{"Zentile.hotkey.hotKeyCycleWindows", {48, platform::kHotKeyOptionKey}, true};
  for (const auto& c : cases) {
    SCOPED_TRACE("member " + std::to_string(static_cast<int>(c.member)) + " open " +
                 std::to_string(static_cast<int>(c.open)) + (c.recorderRecords ? " recording" : " ended"));
    open(c.open, true);
    model->changingWindow = false;
    preferences->setRecordingHotKey(true);
    recorder->recording = c.recorderRecords;
    const int shownBefore = popovers.isRecordingShown;
    d.reEnableTemporarilyDisabledHotKeys();
    EXPECT_EQ(ask(d, c.member, c.fromHotKey ? &hotKey : nullptr), c.answer);
    EXPECT_EQ(popovers.isRecordingShown - shownBefore, c.reported ? 1 : 0);
    EXPECT_EQ(heardTotal(), c.handed ? 1 : 0);
    if (c.fromHotKey && !c.recorderRecords) {
      EXPECT_FALSE(preferences->isRecordingHotKey());
    }
  }
}

TEST_F(AppDelegateTest, AHotKeyTheSettingsApplicationRecordsIsReportedToItInsteadOfActing) {
  platform::sim::AppSpec settingsApp;
  settingsApp.name = "Zentile Preferences";
  settingsApp.bundleIdentifier = "org.zentile.ZentilePreferences";
  const int settingsPid = desk().addApp(settingsApp);
  preferencesDomain->set("PreferencesIsRecordingHotKey", platform::PlistValue::boolean(true));
  auto& d = make();
  d.applicationDidFinishLaunching();
  rt.drain();
  model->orvanPreferencesPID = settingsPid;
  const platform::HotKeyEvent hotKey{"Zentile.hotkey.windowOperationLeft", {123, platform::kHotKeyControlKey}, true};

  // The settings application records in front: the hot key is reported to it and does nothing.
  desk().activateApp(settingsPid);
  center.clear();
  const int beepsBefore = ui().beepCount();
  EXPECT_FALSE(d.beforeActing(&hotKey, WindowOperation::kOperationAsker));
  EXPECT_EQ(center.postsNamed("Zentile.preferencesShortCutIsRecordingHotKey").size(), 1u);
  EXPECT_EQ(ui().beepCount(), beepsBefore);

  // It lost the foreground while recording: its flag is cleared and the hot key acts.
  desk().activateApp(platform::sim::SimDesktop::kFinderPid);
  center.clear();
  EXPECT_TRUE(d.beforeActing(&hotKey, WindowOperation::kOperationAsker));
  EXPECT_TRUE(center.postsNamed("Zentile.preferencesShortCutIsRecordingHotKey").empty());
  EXPECT_EQ(preferencesDomain->object("PreferencesIsRecordingHotKey"), platform::PlistValue::boolean(false));
}

}  // namespace
}  // namespace app_test
