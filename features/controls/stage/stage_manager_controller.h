// stage_manager_controller.h: StageManagerController switches between the stages of the system's
// Stage Manager from the keyboard. The switch-stage hot key (or a double press) opens a small
// marker beside the strip on the main display, with numbered badges on the strip's entries, and
// moves the pointer onto the selected entry; the hot key again, Tab and the arrows move the
// selection; letting go of the modifiers, Return, a digit or the arrow away from the strip switches
// (or adds the front window to the stage); Escape, the arrow towards the strip or a click closes.
// Stage N, add to stage N and the previous stage (the one holding the most recently used window)
// act at once. Fifteen hot keys, all behind the master switch "FlagStageManager"; where the
// platform has no Stage Manager (X11) none is registered and nothing shows. Main thread.
//
// The panel's part is stage_switch_panel.cpp, the direct commands stage_commands.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/stage_manager_control.h"
#include "app/hot_keys/hot_key_registrar.h"
#include "app/services/arbitration.h"
#include "app/services/key_taking_panel.h"
#include "core/stage_manager/stage_manager.h"
#include "features/controls/pointer_warp.h"
#include "platform/events.h"
#include "platform/hot_keys.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "ui/key_take_back.h"

namespace core {
class Model;
}
namespace settings {
class PreferencesController;
}

namespace controls {

class SMPanelView;
class StageSwitchPanel;
class StageNumberPanel;
class StageOwnPanel;

// What a Stage Manager command asks the shell's arbitration: every panel but its own switcher.
inline const app::Asker kStageAsker{.name = "stageManager"};

class StageManagerController : public app::StageManagerController, public app::KeyTakingPanel {
 public:
  // Both outlive the controller.
  StageManagerController(core::Model& model, settings::PreferencesController& preferences);
  ~StageManagerController() override;
  StageManagerController(const StageManagerController&) = delete;
  StageManagerController& operator=(const StageManagerController&) = delete;

  void setShellServices(const app::ShellServices& shell) override { shell_ = &shell; }
  // The pointer-warp control, whose panel keeps its presses and keys while the stage panel shows.
  void setPointerWarp(const controls::PointerWarp* warp) { warp_ = warp; }
  void awakeFromOrvan() override;
  std::optional<platform::PlistDictionary> updateHotKeyRegister(const std::string& command,
                                                                const std::string& identifier) override;
  app::HotKeyClaims hotKeyClaims() override { return hotKeys_.claims(); }
  core::OwnWindow* switchStagePanel() const override;
  void windowWillClose(core::OwnWindow* panel, app::CloseReason reason) override;
  bool switchStageKeyDownLocalEventMonitorInstalled() const { return keyDownMonitor_.has_value(); }
  bool switchStageKeyDown(const platform::Event& event);
  // ---- app::KeyTakingPanel: the open stage switcher takes the others' hot keys as its keys.
  app::KeyTakingPanel* keyTakingPanel() override { return this; }
  std::string_view keyTakingPanelName() const override { return "stageManager"; }
  int keyTakingPanelRank() const override { return 60; }
  bool keyTakingPanelIsUp() const override;
  bool keyTakingPanelIsKey() const override;
  bool keyTakingPanelKeyDown(const platform::Event& event) override;
  bool keyTakingPanelKeepsHotKey(const platform::HotKeyEvent& hotKey, const app::Asker& asker) override;

  void switchStage(const platform::HotKeyEvent* hotKey, app::SwitchStageSender sender) override;
  void switchToStageNumber(const platform::HotKeyEvent* hotKey, std::int64_t number) override;
  void addStageNumber(const platform::HotKeyEvent* hotKey, std::int64_t number) override;
  void switchToPreviousStage(const platform::HotKeyEvent* hotKey, bool add) override;
  void executeSwitchStage(bool execute, bool add, std::int64_t index, bool move) override;
  void updateSwitchStagePanelOrigin() override;
  // Presses (or adds to) the stage with the number of the strip on the main display (any strip
  // with one display); true when the action was performed without error.
  bool executeSideStage(int number, bool add, bool multiScreen);
  void closeSwitchStageWithFadeOut();

  // ---- state, for the shell and tests
  // The master switch: the setting, and a platform that has Stage Manager at all.
  bool FlagStageManager() const;
  bool FlagStageManagerSwitchStageShowNumber() const;
  const std::vector<MyMethod::SideStageRecord>& switchStageArray() const { return stages_; }
  std::optional<std::size_t> selectionIndex() const { return selection_; }
  // Selects an entry; the marker, the pointer and the badges' highlight follow.
  void setSelectionIndex(std::size_t index);
  SMPanelView* switchStagePanelView() const;
  StageSwitchPanel* panel() const { return panel_.get(); }
  // The badge list: entry i shows the number i + 1.
  const std::vector<std::unique_ptr<StageNumberPanel>>& numberPanels() const { return badges_; }
  const std::shared_ptr<platform::Timer>& switchStageTimer() const { return switchStageTimer_; }
  const std::shared_ptr<platform::Timer>& previousStageAddWindowTimer() const { return addTimer_; }
  bool fadingOut() const { return static_cast<bool>(fade_); }

 private:
  struct RevealInfo {
    int count = 0;
    std::uint32_t number = 0;
  };
  struct AddWindowInfo {
    std::uint32_t windowID = 0;
    std::uint64_t spaceChangeCount = 0;
    platform::Rect mainScreenInvertRect;
  };

  // ---- set-up and settings
  void makePanel();
  void setFlagStageManager(bool on);
  void setFlagStageManagerSwitchStageShowNumber(bool on);
  void releaseBadges();
  // The start every command shares: false ends the command (after a beep where one is due).
  bool commandGate(const platform::HotKeyEvent* hotKey);

  // ---- the panel (stage_switch_panel.cpp)
  std::vector<MyMethod::SideStageRecord> readStrip() const;
  std::vector<MyMethod::SideStageRecord> waitForStrip(std::vector<MyMethod::SideStageRecord> list, bool right,
                                                      const std::function<void()>& beforeWait);
  void subSwitchStage1();
  void subSwitchStage2();
  void timerSwitchStage(platform::Timer& timer);
  void startRevealTimer(std::uint32_t number);
  void revealMoves(const MyMethod::SideStageRecord& entry, bool alwaysViaMiddle);
  void postPointer(platform::Point topLeft);
  void initializeSwitchStageNumberPanelArray();
  void updateSwitchStageNumberPanelArrayHighlighted();
  void moveSelection(bool forward, bool repeat);
  void selectionChanged();
  void refreshAfterSwitch();
  void closeAfterSwitch(bool succeeded, std::uint32_t front, bool move);
  void closePanel();
  void stopFade();
  bool panelVisible() const;
  bool panelKey() const;
  void panelDidResignKey();
  void panelDidBecomeKey();
  void removeMonitors();
  bool stripShowing(std::uint32_t frontWindow) const;

  // ---- the direct commands (stage_commands.cpp)
  void stageNumberCommand(const platform::HotKeyEvent* hotKey, std::int64_t number, bool add);
  void timerPreviousStageAddWindow(const AddWindowInfo& info);
  void stopAddTimer();

  core::Model& model_;
  settings::PreferencesController& preferences_;
  const app::ShellServices* shell_ = nullptr;
  const controls::PointerWarp* warp_ = nullptr;
  app::HotKeyRegistrar hotKeys_;

  std::unique_ptr<StageSwitchPanel> panel_;
  std::unique_ptr<StageOwnPanel> ownPanel_;
  std::vector<std::unique_ptr<StageNumberPanel>> badges_;
  std::vector<MyMethod::SideStageRecord> stages_;
  std::optional<std::size_t> selection_;
  bool runningSwitchStage_ = false;

  std::optional<int> globalMonitor_, localMonitor_, keyDownMonitor_;
  std::shared_ptr<platform::Timer> switchStageTimer_, addTimer_, fade_;
  std::shared_ptr<RevealInfo> reveal_;
  ui::KeyTakeBack keyTakeBack_;  // the switch panel takes the keyboard back from another window

  std::optional<bool> flagStageManager_, flagShowNumber_;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> bindings_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace controls
