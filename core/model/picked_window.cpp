// Bringing forward a window the person picked; see picked_window.h.
#include "core/model/picked_window.h"

#include "core/model/model.h"
#include "core/model/model_log.h"
#include "core/spaces/spaces.h"
#include "platform/platform.h"
#include "platform/runtime.h"

namespace core {

namespace {

constexpr double kRaiseTimeout = 0.1;
constexpr double kDefaultTimeout = 3.0;

}  // namespace

bool windowTakesFocus(const platform::AXElement& element) {
  if (!element) return true;
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(element, kRaiseTimeout);
  bool settable = true;
  const bool answered = ax.isAttributeSettable(element, "AXFocused", settable) == platform::AXError::Success;
  ax.setMessagingTimeout(element, kDefaultTimeout);
  return !answered || settable;
}

PickedWindow bringPickedWindowForward(Model& model, const platform::AXElement& element,
                                      const platform::RunningApplication& app, std::int32_t number, bool child,
                                      double pauseBeforeActivating) {
  auto& ax = platform::accessibility();
  ax.setMessagingTimeout(element, kRaiseTimeout);
  const platform::AXError raised = ax.performAction(element, "AXRaise");
  ax.setMessagingTimeout(element, kDefaultTimeout);
  if (raised == platform::AXError::InvalidUIElement) return PickedWindow::Gone;
  if (!windowTakesFocus(element)) {
    qCDebug(lcModel) << "window" << number << "takes no focus: raised, the focus stays";
    return PickedWindow::RaisedOnly;
  }
  if (!app.active) {
    if (pauseBeforeActivating > 0) platform::runtime().sleep(pauseBeforeActivating);
    MyMethod::activateApplication(app);
  }
  model.activeApp.set(app);
  model.markWindowUsed(app.pid, number, child);
  return PickedWindow::Activated;
}

}  // namespace core
