// stage_manager_control.h: the Stage Manager control as the application shell sees it; it exists from
// system-version code 1300 only (earlier systems neither wire nor wake it), and where the platform
// has no Stage Manager (X11) it registers no hot key and shows nothing.
#pragma once

#include <cstdint>

#include "app/controllers/feature_controller.h"
#include "platform/events.h"
#include "platform/hot_keys.h"

namespace app {

// Who opens the stage switch panel, which decides how the opening ends.
enum class SwitchStageSender {
  None,         // nothing opens
  HotKey,       // a hot key (the switch-stage one opens; others do not)
  DoublePress,  // a modifier double press's number
  Controller,   // the controller itself or its delegate
};

class StageManagerController : public FeatureController {
 public:
  virtual core::OwnWindow* switchStagePanel() const = 0;
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // ---- entry points: a hot key's event, or the double press's number with `hotKey` null.
  virtual void switchStage(const platform::HotKeyEvent* /*hotKey*/, SwitchStageSender /*sender*/) {}
  // Stage N (1-6) of the strip, or adding the front window to it.
  virtual void switchToStageNumber(const platform::HotKeyEvent* /*hotKey*/, std::int64_t /*number*/) {}
  virtual void addStageNumber(const platform::HotKeyEvent* /*hotKey*/, std::int64_t /*number*/) {}
  // The stage of the most recently used window; `add` brings the window in front along.
  virtual void switchToPreviousStage(const platform::HotKeyEvent* /*hotKey*/, bool /*add*/) {}
  // The open panel's switch (index from 1, negative for the selection), and its re-placing.
  virtual void executeSwitchStage(bool /*execute*/, bool /*add*/, std::int64_t /*index*/, bool /*move*/) {}
  virtual void updateSwitchStagePanelOrigin() {}
};

}  // namespace app
