// The release of a Command key Zentile holds for the restart-applications panel, by a click on its
// indicator. Main thread.
#include "app/app_log.h"
#include "app/orvan_app_delegate.h"
#include "core/model/own_window.h"
#include "platform/accessibility.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace app {

bool OrvanAppDelegate::mouseDownInMyImageView(bool isIndicator) {
  if (!isIndicator) return false;
  if (executeHoldCommandKey_) {
    auto& ax = platform::accessibility();
    const platform::AXElement systemWide = ax.createSystemWide();
    if (ax.postKeyboardEvent(systemWide, 0, platform::kVK_Command, false) == platform::AXError::Success) {
      executeHoldCommandKey_ = false;
      if (controllers_.applicationController) controllers_.applicationController->setCheckRebootHoldCommandKeyState(0);
    } else {
      // The restart panel's own release posts the key-up again later.
      qCDebug(lcApp) << "the held Command key could not be released";
    }
  }
  if (holdOptionCommandKeyPanel && holdOptionCommandKeyPanel->isVisible()) holdOptionCommandKeyPanel->close();
  return true;
}

}  // namespace app
