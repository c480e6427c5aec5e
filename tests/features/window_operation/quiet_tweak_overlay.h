// A tweak overlay as the engine's menus see it: shown or not, holding one window, and taking every
// change the engine hands it without doing anything with it.
#pragma once

#include <cstdint>

#include "features/window_operation/window_operation_controller.h"

namespace window_operation_tests {

class QuietTweakOverlay : public WindowOperation::TweakOverlayHooks {
 public:
  bool windowOperationTweakPanelIsVisible() const override { return shown; }
  WindowOperation::TweakPanelTarget windowOperationTweakPanelTarget() const override { return target; }
  void updateUndoDict(bool) override {}
  void setResizeRepositionType(std::int64_t) override {}
  void setVisibleScreenMarginRect(const platform::Rect&) override {}
  void setManualFlag(bool) override {}
  void setScreenRect(const platform::Rect&) override {}
  void setVisibleScreenRect(const platform::Rect&) override {}
  void setScreenID(std::int32_t) override {}
  void changeWindowOperationTweakView(const platform::Rect&, bool, bool) override {}
  void setAppEnhancedUserInterfaceEnabledState(int) override {}
  bool shown = false;
  WindowOperation::TweakPanelTarget target;
};

}  // namespace window_operation_tests
