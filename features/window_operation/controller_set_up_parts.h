// controller_set_up_parts.h: what the engine controller's set-up keeps besides the engine's own
// state: the operations menu and its status item, the bindings of the cached settings, and the
// settings application's observer. Shared by the controller's set-up files
// only. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "features/window_operation/fit/window_operation_fit.h"
#include "features/window_operation/presets/window_presets.h"
#include "features/window_operation/two_window/two_window_operations.h"
#include "features/window_operation/window_operation_controller.h"
#include "platform/notifications/distributed_notification_center.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"

class QAction;
class QMenu;

namespace WindowOperation {

// The image of the operations menu's header and status item: the maximize operation's.
inline constexpr std::int64_t kWindowOperationIconTag = 101;

struct WindowOperationController::SetUpParts {
  SetUpParts();
  ~SetUpParts();
  // Takes the status item away with its menu.
  void removeStatusItem();

  std::unique_ptr<QMenu> contextMenu;  // the pop-up operations menu
  // Its header: the application the menu acts on (destroyed before the menu).
  std::unique_ptr<QAction> appNameMenuItem;
  std::shared_ptr<platform::StatusItem> statusItem;
  std::unique_ptr<QMenu> statusItemMenu;
  std::vector<std::shared_ptr<platform::SettingsStore::Subscription>> subscriptions;
  std::shared_ptr<platform::DistributedNotificationCenter::Observation> bridgeObservation;
};

// The fit feature and the two-window operations, made at the wake-up.
struct WindowOperationController::WiredParts {
  std::unique_ptr<WindowOperationFit> fit;
  std::unique_ptr<TwoWindowOperations> twoWindow;
  std::unique_ptr<WindowPresets> presets;
};

}  // namespace WindowOperation
