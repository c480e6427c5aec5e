// stage_manager.h: the Stage Manager control as the application shell sees it; it exists from
// system-version code 1300 only (earlier systems neither wire nor wake it).
#pragma once

#include "app/controllers/feature_controller.h"
#include "platform/events.h"

namespace app {

class StageManagerController : public FeatureController {
 public:
  virtual core::OwnWindow* switchStagePanel() const = 0;
  virtual void windowWillClose(core::OwnWindow* panel, CloseReason reason) = 0;
  // ---- arbitration before another feature acts: the open panel's key monitor and key handler
  // (true when the handler used the key event made from a hot key).
  virtual bool switchStageKeyDownLocalEventMonitorInstalled() const { return false; }
  virtual bool switchStageKeyDown(const platform::Event&) { return false; }
};

}  // namespace app
