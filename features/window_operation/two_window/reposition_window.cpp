#include "features/window_operation/two_window/reposition_window.h"

#include <cmath>
#include <string>

#include "core/frames/frame_primitives.h"
#include "core/model/model.h"
#include "features/window_operation/engine/restore_history.h"
#include "platform/platform.h"
#include "platform/runtime.h"

namespace WindowOperation {

using platform::PlistValue;
using platform::Rect;

bool repositionWindow(core::Model& model, const RepositionRequest& r,
                      const std::function<void(platform::PlistDictionary)>& setWindow1) {
  if (!r.element || platform::rectIsEmpty(r.rect)) return false;
  const bool inPlace =
      std::fabs(r.newWindowPosition.x - r.rect.origin.x) < 1 && std::fabs(r.newWindowPosition.y - r.rect.origin.y) < 1;
  if (!inPlace) {
    const platform::AXElement application = platform::accessibility().createApplication(r.pid);
    const bool wasOn = MyMethod::disableEnhancedUserInterface(application);
    const bool moved = MyMethod::setWindowRefPosition(r.element, r.newWindowPosition);
    if (wasOn) MyMethod::enableEnhancedUserInterface(application);
    if (!moved) return false;
  }
  if (r.pid <= 0 || r.number <= 0) return true;
  const Rect after = MyMethod::getWindowRefRect(r.element);
  if (!platform::rectIsEmpty(after)) {
    HistoryStep step;
    step.pid = r.pid;
    step.before = r.rect;
    step.beforeScreenID = r.windowScreenID;
    step.after = after;
    step.afterScreenID = r.windowScreenID;
    step.marginRect = r.windowVisibleScreenMarginRect;
    step.type = static_cast<std::int64_t>(r.repositionNumber);
    core::SemaphoreLock lock(model.semaphore_windowRectListDict());
    recordHistoryStep(model.windowRectListDict(), model.moveDisplayWindowRectListDict(), std::to_string(r.number),
                      step);
  }
  if (!r.window1 || !setWindow1) return true;
  platform::PlistDictionary memo = {{"pid", PlistValue::integer(r.pid)},
                                    {"number", PlistValue::integer(r.number)},
                                    {"type", PlistValue::integer(static_cast<std::int64_t>(r.repositionNumber))},
                                    {"rect", rectValue(after)}};
  if (platform::runtime().isMainThread()) {
    setWindow1(std::move(memo));
  } else {
    platform::runtime().async([setWindow1, memo = std::move(memo)]() mutable { setWindow1(std::move(memo)); });
  }
  return true;
}

}  // namespace WindowOperation
