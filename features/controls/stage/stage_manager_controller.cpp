#include "features/controls/stage/stage_manager_controller.h"

#include <cmath>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/controls/controls_log.h"
#include "features/controls/stage/stage_panels.h"
#include "platform/dock.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/preferences_controller.h"

namespace controls {

using platform::PlistValue;

namespace {

bool stageManagerOnPlatform() {
  return MyMethod::systemVersion() >= MyMethod::kSystemVersion13 && platform::backend().dock &&
         platform::dock().stageManagerAvailable();
}

}  // namespace

StageManagerController::StageManagerController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences), hotKeys_(preferences) {
  // The catalogue's fifteen rows of "stageManager", in the order every loop over them takes.
  hotKeys_.addOwnRows("stageManager", [this](std::string_view name, app::OwnedHotKey& hotKey) {
    const std::string n(name);
    hotKey.action = [this, n](const platform::HotKeyEvent& e) {
      if (n == "stageManagerSwitchStage") switchStage(&e, app::SwitchStageSender::HotKey);
      else if (n.rfind("stageManagerStageNumber", 0) == 0) switchToStageNumber(&e, n.back() - '0');
      else if (n.rfind("stageManagerAddStageNumber", 0) == 0) addStageNumber(&e, n.back() - '0');
      else switchToPreviousStage(&e, n == "stageManagerPreviousStageAdd");
    };
    // The switch-stage and previous-stage keys reach the open panel as keys.
    hotKey.canBeSetAside = n == "stageManagerSwitchStage" || n.rfind("stageManagerPreviousStage", 0) == 0;
  });
  hotKeys_.setPanelShows([this] { return panelVisible(); });
}

StageManagerController::~StageManagerController() {
  alive_.reset();
  for (auto& b : bindings_)
    if (b) b->cancel();
  if (switchStageTimer_) switchStageTimer_->invalidate();
  if (addTimer_) addTimer_->invalidate();
  if (fade_) fade_->invalidate();
  if (panel_) panel_->onClose = panel_->onBecomeKey = panel_->onResignKey = nullptr;
  removeMonitors();
}

bool StageManagerController::FlagStageManager() const {
  if (!stageManagerOnPlatform()) return false;
  return flagStageManager_ ? *flagStageManager_ : preferences_.store().boolForKey("FlagStageManager");
}

bool StageManagerController::FlagStageManagerSwitchStageShowNumber() const {
  if (flagShowNumber_) return *flagShowNumber_;
  const PlistValue v = preferences_.store().object("FlagStageManagerSwitchStageShowNumber");
  return v.isNone() || v.toBool();
}

void StageManagerController::makePanel() {
  panel_ = std::make_unique<StageSwitchPanel>();
  ownPanel_ = std::make_unique<StageOwnPanel>(*panel_);
  panel_->onClose = [this] { windowWillClose(ownPanel_.get(), app::CloseReason::SelfWindowWillClose); };
  panel_->onBecomeKey = [this] { panelDidBecomeKey(); };
  panel_->onResignKey = [this] { panelDidResignKey(); };
}

void StageManagerController::awakeFromOrvan() {
  runningSwitchStage_ = false;
  makePanel();
  stopFade();
  flagStageManager_ = preferences_.store().boolForKey("FlagStageManager");
  flagShowNumber_ = FlagStageManagerSwitchStageShowNumber();
  std::weak_ptr<int> alive = alive_;
  auto& store = preferences_.store();
  bindings_.push_back(store.bind("values.FlagStageManager", [this, alive](const PlistValue& v) {
    if (!alive.expired()) setFlagStageManager(!v.isNone() && v.toBool());
  }));
  bindings_.push_back(store.bind("values.FlagStageManagerSwitchStageShowNumber", [this, alive](const PlistValue& v) {
    if (!alive.expired()) setFlagStageManagerSwitchStageShowNumber(v.isNone() || v.toBool());
  }));
  for (const std::string& id : hotKeys_.claims().identifiers) updateHotKeyRegister("initial", id);
}

void StageManagerController::setFlagStageManager(bool on) {
  if (flagStageManager_ && *flagStageManager_ == on) return;
  flagStageManager_ = on;
  for (const std::string& id : hotKeys_.claims().identifiers) hotKeys_.updateHotKeyRegister("temporarilyDisable", id);
  if (FlagStageManager()) {
    for (const std::string& id : hotKeys_.claims().identifiers) updateHotKeyRegister("initial", id);
  } else {
    // An open switch panel stays open.
    releaseBadges();
  }
}

void StageManagerController::setFlagStageManagerSwitchStageShowNumber(bool on) {
  if (flagShowNumber_ && *flagShowNumber_ == on) return;
  flagShowNumber_ = on;
  if (!on) releaseBadges();
}

void StageManagerController::releaseBadges() {
  for (auto& b : badges_)
    if (b->isVisible()) b->close();
  badges_.clear();
}

std::optional<platform::PlistDictionary> StageManagerController::updateHotKeyRegister(const std::string& command,
                                                                                      const std::string& identifier) {
  if (!hotKeys_.serves(identifier)) return std::nullopt;
  if (!FlagStageManager()) {
    // With the controls off nothing is registered; what takes a hot key away still does.
    if (command == "initial" || command == "endRecording" || command == "reEnableTemporarily") return std::nullopt;
    if (command == "enableShortCut") return hotKeys_.updateHotKeyRegister("beginRecording", identifier);
    if (command == "register") {
      for (const app::OwnedHotKey& k : hotKeys_.hotKeys())
        if (k.identifier == identifier && !preferences_.store().boolForKey(k.switchKey))
          preferences_.store().set(k.switchKey, PlistValue::boolean(true));
      return std::nullopt;
    }
  }
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

core::OwnWindow* StageManagerController::switchStagePanel() const { return ownPanel_.get(); }

SMPanelView* StageManagerController::switchStagePanelView() const { return panel_ ? panel_->view() : nullptr; }

bool StageManagerController::panelVisible() const { return panel_ && panel_->isVisible(); }

bool StageManagerController::panelKey() const { return panel_ && panel_->isKeyWindow(); }

bool StageManagerController::commandGate(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) return false;
  if (shell_ && !shell_->arbitration.beforeActing(hotKey, kStageAsker)) return false;
  if (!FlagStageManager()) {
    // Off (or no Stage Manager on this platform): the key stops arriving until turned on again.
    if (hotKey) hotKeys_.updateHotKeyRegister("temporarilyDisable", hotKey->identifier);
    platform::uiServices().beep();
    return false;
  }
  if (!model_.WindowManagerGloballyEnabled()) {
    platform::uiServices().beep();
    return false;
  }
  return true;
}

void StageManagerController::removeMonitors() {
  if (!platform::backend().events) return;
  for (std::optional<int>* m : {&globalMonitor_, &localMonitor_, &keyDownMonitor_}) {
    if (*m) platform::events().removeMonitor(**m);
    m->reset();
  }
}

void StageManagerController::stopFade() {
  if (fade_) fade_->invalidate();
  fade_.reset();
}

void StageManagerController::windowWillClose(core::OwnWindow* panel, app::CloseReason) {
  if (!model_.orvanLaunched || !panel_ || panel != ownPanel_.get()) return;
  model_.runningStageManagerSwitchStage = false;
  runningSwitchStage_ = false;
  stopFade();
  for (auto& b : badges_)
    if (b->isVisible()) b->close();
  if (switchStageTimer_) switchStageTimer_->invalidate();
  switchStageTimer_.reset();
  reveal_.reset();
  removeMonitors();
  SMPanelView* view = panel_->view();
  if (view->movedFlag) {
    // Back to where the pointer was when the panel opened, unless the user has moved it since.
    const platform::Point now = platform::events().pointerLocation();
    const platform::Point moved = view->movePoint();
    if (std::abs(now.x - moved.x) < 1 && std::abs(now.y - moved.y) < 1) postPointer(view->mousePoint);
    view->movedFlag = false;
  }
  hotKeys_.registerSetAside();
  if (shell_) shell_->arbitration.reEnableTemporarilyDisabledHotKeys();
  stages_.clear();
  selection_.reset();
}

void StageManagerController::panelDidResignKey() {
  if (!model_.orvanLaunched || !model_.runningStageManagerSwitchStage || !panelVisible()) return;
  if (controls::pointerWarpShows(warp_)) return;
  // The keys are the panel's whole interface: another window gets them only for a moment.
  ui::KeyTakeBack::Check check;
  check.panel = [this]() -> core::OwnWindow* {
    return model_.runningStageManagerSwitchStage && panelVisible() ? ownPanel_.get() : nullptr;
  };
  check.closeForModal = [](core::OwnWindow& panel) { panel.close(); };
  keyTakeBack_.panelDidResignKey(model_.orvanPID.load(), std::move(check));
}

void StageManagerController::panelDidBecomeKey() {
  if (!model_.orvanLaunched) return;
  core::KeyPanel* keyPanel = model_.orvanKeyPanel();
  if (keyPanel && keyPanel->isVisible() && !model_.runningShowPopupContextMenu) keyPanel->close();
}

bool StageManagerController::keyTakingPanelIsUp() const { return model_.runningStageManagerSwitchStage; }
bool StageManagerController::keyTakingPanelIsKey() const {
  const core::OwnWindow* panel = switchStagePanel();
  return panel && panel->isVisible() && panel->isKeyWindow() && switchStageKeyDownLocalEventMonitorInstalled();
}
bool StageManagerController::keyTakingPanelKeyDown(const platform::Event& event) { return switchStageKeyDown(event); }
bool StageManagerController::keyTakingPanelKeepsHotKey(const platform::HotKeyEvent&, const app::Asker&) {
  const core::OwnWindow* panel = switchStagePanel();
  return panel && panel->isVisible();
}

}  // namespace controls
