// arbitration.cpp: the delegate's answer before a feature opens its panel or acts. A hot key being
// recorded is refused silently; while another feature's panel is up, the hot key becomes a key
// event for that panel (disabled afterwards when the panel keeps it), and anything else beeps.
#include "app/services/arbitration.h"

#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "platform/platform.h"
#include "platform/ui_services.h"

namespace app {

namespace {

bool visible(const core::OwnWindow* panel) { return panel && panel->isVisible(); }
bool visibleAndKey(const core::OwnWindow* panel) { return visible(panel) && panel->isKeyWindow(); }

}  // namespace

std::optional<bool> OrvanAppDelegate::arbitrate(const platform::HotKeyEvent* hotKey,
                                                std::initializer_list<PanelStep> steps,
                                                bool desktopWindowsTweakVariant) {
  if (hotKey) {
    if (auto& doublePresses = model_.modifierFlagDoublePressArray(); doublePresses && hotKey->combo.modifiers != 0)
      doublePresses->clear();
    if (preferences_.isRecordingHotKey() && preferences_.shortCutIsRecordingHotKey(hotKey->identifier, hotKey->combo))
      return false;
    if (preferencesIsRecordingHotKey_ &&
        preferences_.preferencesShortCutIsRecordingHotKey(hotKey->identifier, hotKey->combo))
      return false;
  }
  const FeatureControllers& c = controllers_;
  auto beep = [] {
    platform::uiServices().beep();
    return std::optional<bool>(false);
  };
  // Hands the hot key to a panel's key handler; once the handler used it, `afterUse` runs (by
  // default the hot key goes quiet while `panel` stays up).
  auto handOver = [&](core::OwnWindow* panel, const std::function<bool(const platform::Event&)>& handler, bool disables,
                      const std::function<void()>& afterUse = {}) -> std::optional<bool> {
    if (!hotKey) return beep();
    platform::HotKey made{hotKey->identifier, hotKey->combo, {}, false};
    const auto event = settings::PreferencesController::eventFromHotKey(&made);
    if (!event) return beep();
    if (!handler(*event)) return beep();
    if (afterUse) afterUse();
    else if (disables && visible(panel)) temporarilyDisableHotKey(*hotKey);
    return false;
  };

  for (PanelStep step : steps) {
    switch (step) {
      case PanelStep::Warp: {
        auto* warp = c.warpMouseCursorController;
        if (!warp || !visible(warp->warpMouseCursorPanel())) break;
        if (!hotKey) return beep();
        if (!visibleAndKey(warp->warpMouseCursorPanel())) return beep();
        return handOver(
            nullptr, [warp](const platform::Event& e) { return warp->warpMouseCursorKeyDown(e); }, false);
      }
      case PanelStep::Tweak: {
        auto* tweak = c.windowOperationTweakController;
        if (!tweak || !visible(tweak->windowOperationTweakPanel())) break;
        core::OwnWindow* panel = tweak->windowOperationTweakPanel();
        if (!hotKey) return beep();
        if (!visibleAndKey(panel)) return beep();
        auto keyDown = [tweak](const platform::Event& e) { return tweak->keyDownInWOTweakPanel(e); };
        if (!desktopWindowsTweakVariant) return handOver(panel, keyDown, true);
        auto* desktop = c.desktopWindowsController;
        return handOver(panel, keyDown, true, [&] {
          if (!visible(panel)) return;
          // Opened from the desktop-windows overlay: that overlay takes the hot key back itself.
          if (tweak->windowOperationTweakDesktopWindowsFlag() && desktop && visible(desktop->hotKeyCycleWindowsPanel()))
            desktop->unregisterHotKeyCycleWindowsHotKey(hotKey->identifier);
          else temporarilyDisableHotKey(*hotKey);
        });
      }
      case PanelStep::WindowList: {
        if (!model_.runningOpenWindowList) break;
        if (!hotKey) return beep();
        auto* list = c.windowListController;
        if (!list) return beep();
        if (visibleAndKey(list->windowListPanel()) && list->windowListKeyDownUpLocalEventMonitorInstalled())
          return handOver(
              list->windowListPanel(), [list](const platform::Event& e) { return list->windowListKeyDown(e); }, true);
        if (visibleAndKey(list->windowListPreviousWindowPanel()) &&
            list->windowListPreviousWindowKeyDownLocalEventMonitorInstalled())
          return handOver(
              nullptr, [list](const platform::Event& e) { return list->windowListPreviousWindowKeyDown(e); }, false);
        return beep();
      }
      case PanelStep::DesktopWindows: {
        if (!model_.runningHotKeyCycleWindows) break;
        if (!hotKey) return beep();
        auto* desktop = c.desktopWindowsController;
        if (!desktop || !visibleAndKey(desktop->hotKeyCycleWindowsPanel()) ||
            !desktop->hotKeyCycleWindowsKeyDownUpLocalEventMonitorInstalled())
          return beep();
        return handOver(
            desktop->hotKeyCycleWindowsPanel(),
            [desktop](const platform::Event& e) { return desktop->hotKeyCycleWindowsKeyDown(e); }, true);
      }
      case PanelStep::Assist: {
        if (!model_.runningWindowOperationAssist) break;
        if (!hotKey) return beep();
        auto* assist = c.windowOperationAssistController;
        if (!assist || !visibleAndKey(assist->windowOperationAssistPanel()) ||
            !assist->windowOperationAssistKeyDownLocalEventMonitorInstalled())
          return beep();
        return handOver(
            assist->windowOperationAssistPanel(),
            [assist](const platform::Event& e) { return assist->windowOperationAssistKeyDown(e); }, true);
      }
      case PanelStep::StageSwitch: {
        if (!model_.runningStageManagerSwitchStage) break;
        if (!hotKey) return beep();
        auto* stage = c.stageManagerController;
        if (!stage || !visibleAndKey(stage->switchStagePanel()) ||
            !stage->switchStageKeyDownLocalEventMonitorInstalled())
          return beep();
        return handOver(
            stage->switchStagePanel(), [stage](const platform::Event& e) { return stage->switchStageKeyDown(e); },
            true);
      }
    }
  }
  return std::nullopt;
}

bool OrvanAppDelegate::refuseWhileChangingWindow() {
  if (!model_.changingWindow) return false;
  platform::uiServices().beep();
  return true;
}

bool OrvanAppDelegate::mouseOperationControllerPreSendWindowToBack(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  if (auto answer = arbitrate(hotKey, {S::Warp, S::Tweak, S::WindowList, S::DesktopWindows, S::Assist, S::StageSwitch}))
    return *answer;
  return !refuseWhileChangingWindow();
}

bool OrvanAppDelegate::focusWindowControllerPre(const platform::HotKeyEvent* hotKey) {
  return mouseOperationControllerPreSendWindowToBack(hotKey);
}

bool OrvanAppDelegate::beforeActing(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  return arbitrate(hotKey, {S::Warp, S::Tweak, S::WindowList, S::DesktopWindows, S::Assist, S::StageSwitch})
      .value_or(true);
}

bool OrvanAppDelegate::quickTimePlayerControllerPre(const platform::HotKeyEvent* hotKey) {
  return beforeActing(hotKey);
}

bool OrvanAppDelegate::windowListControllerPreOpen(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  return arbitrate(hotKey, {S::Warp, S::Tweak, S::DesktopWindows, S::Assist, S::StageSwitch}).value_or(true);
}

bool OrvanAppDelegate::menuBarControllerPreShow(const platform::HotKeyEvent* hotKey) {
  return windowListControllerPreOpen(hotKey);
}

bool OrvanAppDelegate::windowOperationControllerPre(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  return arbitrate(hotKey, {S::Warp, S::WindowList, S::StageSwitch}).value_or(true);
}

bool OrvanAppDelegate::windowOperationControllerPreAssist(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  return arbitrate(hotKey, {S::Warp, S::Tweak, S::WindowList, S::DesktopWindows, S::StageSwitch}).value_or(true);
}

bool OrvanAppDelegate::stageManagerControllerPre(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  return arbitrate(hotKey, {S::Warp, S::Tweak, S::WindowList, S::DesktopWindows, S::Assist}).value_or(true);
}

bool OrvanAppDelegate::desktopWindowsControllerPre(const platform::HotKeyEvent* hotKey) {
  using S = PanelStep;
  if (auto answer = arbitrate(hotKey, {S::Warp, S::Tweak, S::WindowList, S::Assist, S::StageSwitch}, true))
    return *answer;
  if (refuseWhileChangingWindow()) return false;
  // The overlay covers the desktop: the panels other features show in the background go first.
  const FeatureControllers& c = controllers_;
  if (auto* corners = c.hotCornerController) {
    if (auto* background = corners->hotCornerBackgroundPanel(); visible(background)) background->close();
  }
  closeHotCornerCycleWindowsPanel();
  if (auto* mouse = c.mouseOperationController; mouse && visible(mouse->mouseOperationBackgroundPanel()))
    mouse->mouseOperationBackgroundPanel()->close();
  return true;
}

bool OrvanAppDelegate::warpMouseCursorControllerPreShow(const platform::HotKeyEvent* hotKey) {
  return arbitrate(hotKey, {}).value_or(true);
}

}  // namespace app
