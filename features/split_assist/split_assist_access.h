// split_assist_access.h: the split assist as the features beside it see it: its candidate panel,
// closed when one of their gestures acts, and its opening on a window another feature found.
// WindowOperationAssistController implements it; composition/main.cpp hands it to the features that ask
// (a non-owning pointer; null: no assist). The engine meets the assist through its own hooks.
// Main thread.
#pragma once

#include "app/controllers/window_operation.h"

namespace core {
class OwnWindow;
}

namespace split_assist {

class SplitAssistAccess {
 public:
  virtual ~SplitAssistAccess() = default;
  // The candidate panel while it exists (shown or not).
  virtual core::OwnWindow* windowOperationAssistPanel() const = 0;
  // Opens the assist on the window a mouse operation found.
  virtual void windowOperationAssistForWindow(const app::NamedWindowRequest& request) = 0;
};

}  // namespace split_assist
