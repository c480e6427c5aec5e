// arbitration.cpp: the delegate's answer before a feature opens its panel or acts. A hot key being
// recorded is refused silently; while another feature's panel that takes keys is up, the hot key
// becomes a key event for that panel (disabled afterwards when the panel keeps it), and anything
// else beeps.
#include <algorithm>

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "app/services/arbitration.h"
#include "app/services/key_taking_panel.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace app {

namespace {

bool looksPast(const Asker& asker, const KeyTakingPanel& panel) {
  if (asker.looksPastEveryPanel || asker.name == panel.keyTakingPanelName()) return true;
  return std::find(asker.looksPast.begin(), asker.looksPast.end(), panel.keyTakingPanelName()) != asker.looksPast.end();
}

}  // namespace

std::optional<bool> OrvanAppDelegate::arbitrate(const platform::HotKeyEvent* hotKey, const Asker& asker) {
  if (hotKey) {
    if (auto& doublePresses = model_.modifierFlagDoublePressArray(); doublePresses && hotKey->combo.modifiers != 0)
      doublePresses->clear();
    if (preferences_.isRecordingHotKey() && preferences_.shortCutIsRecordingHotKey(hotKey->identifier, hotKey->combo))
      return false;
    if (preferencesIsRecordingHotKey_ &&
        preferences_.preferencesShortCutIsRecordingHotKey(hotKey->identifier, hotKey->combo))
      return false;
  }
  auto beep = [] {
    platform::uiServices().beep();
    return std::optional<bool>(false);
  };
  // The first panel up the asker does not look past has the hot key: as a key event where it takes
  // keys now and uses it, else a beep.
  for (KeyTakingPanel* panel : keyTakingPanels_) {
    if (looksPast(asker, *panel) || !panel->keyTakingPanelIsUp()) continue;
    if (!hotKey || !panel->keyTakingPanelIsKey()) return beep();
    platform::HotKey made{hotKey->identifier, hotKey->combo, {}, false};
    const auto event = settings::PreferencesController::eventFromHotKey(&made);
    if (!event || !panel->keyTakingPanelKeyDown(*event)) return beep();
    if (panel->keyTakingPanelKeepsHotKey(*hotKey, asker)) temporarilyDisableHotKey(*hotKey);
    return false;
  }
  return std::nullopt;
}

bool OrvanAppDelegate::refuseWhileChangingWindow() {
  if (!model_.changingWindow) return false;
  platform::uiServices().beep();
  return true;
}

bool OrvanAppDelegate::beforeActing(const platform::HotKeyEvent* hotKey, const Asker& asker) {
  if (auto answer = arbitrate(hotKey, asker)) return *answer;
  if (asker.refusedWhileWindowChanges && refuseWhileChangingWindow()) return false;
  if (asker.coversTheDesktop) {
    // The panels other features show in the background go first; each feature closes its own.
    for (FeatureController* controller : controllers_.all())
      if (controller) controller->closeBackgroundPanels();
  }
  return true;
}

}  // namespace app
