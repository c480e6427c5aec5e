// controller_setup.cpp: the engine controller's wake-up and its hot keys: the stored presets copied
// into the shared model, the window-operation hot keys registered from the engine's table through
// the shell's registrar, the hub's arbitration before every hot-key operation, and the split
// assist and the tweak overlay woken after the engine; the fit feature, the two-window operations
// and the display moves connected to the engine's hooks and hot-key actions.
#include <QLoggingCategory>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/window_operation/controller_set_up_parts.h"
#include "features/window_operation/own_titled_windows.h"
#include "features/window_operation/presets/preset_store.h"
#include "features/window_operation/presets/window_presets.h"
#include "features/window_operation/window_operation_controller.h"
#include "features/window_operation/window_operation_hot_key_table.h"
#include "features/window_operation/window_operation_log.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "settings/my_user_registration_defaults.h"
#include "settings/preferences_controller.h"

Q_LOGGING_CATEGORY(lcWindowOperation, "zentile.features.window_operation", QtWarningMsg)

namespace WindowOperation {

void WindowOperationController::wireFeatureParts() {
  if (!wired_) wired_ = std::make_shared<WiredParts>();
  // A fit set from outside (a test's) stays; otherwise the fit feature answers the engine.
  if (!fit && !wired_->fit) {
    wired_->fit =
        std::make_unique<WindowOperationFit>(model_, preferences_, [this] { return resizeRepositionFitWindowDict(); });
    wired_->fit->isOwnTitledWindow = isOwnTitledWindow;
    fit = wired_->fit.get();
  }
  if (!wired_->twoWindow) {
    wired_->twoWindow = std::make_unique<TwoWindowOperations>(*this, model_, preferences_);
    wired_->twoWindow->isOwnTitledWindow = isOwnTitledWindow;
    wired_->twoWindow->closeWindowOperationFitTooltip = [this] { closeWindowOperationFitTooltip(); };
  }
  if (!preResizeRepositionWindow2Action) {
    preResizeRepositionWindow2Action = [this](const OperationSender& sender) {
      wired_->twoWindow->preResizeRepositionWindow2(sender);
    };
  }
  if (!preMoveWindowBetweenDisplaysAction) {
    preMoveWindowBetweenDisplaysAction = [this](const OperationSender& sender) {
      preMoveWindowBetweenDisplays(sender);
    };
  }
  // Presets set from outside (a test's) stay; otherwise the presets feature answers the engine.
  if (!presets && !wired_->presets) {
    wired_->presets = std::make_unique<WindowPresets>(*this, model_, preferences_);
    presets = wired_->presets.get();
  }
  if (WindowPresets* own = wired_->presets.get(); own && presets == own) {
    if (!showWindowOperationPresetContextMenuAction) {
      showWindowOperationPresetContextMenuAction = [own](const OperationSender& sender) {
        PresetMenuSender asked;
        if (const auto* key = std::get_if<HotKeySender>(&sender))
          asked = platform::HotKeyEvent{key->identifier, {}, key->heldDown};
        else if (const auto* number = std::get_if<NumberSender>(&sender)) asked = number->value;
        own->showWindowOperationPresetContextMenu(asked);
      };
    }
    if (!editWindowOperationPresetAction) {
      editWindowOperationPresetAction = [own](const platform::PlistDictionary& request) {
        own->editWindowOperationPreset(request);
      };
    }
    if (!preExecuteWindowOperationPresetAction) {
      preExecuteWindowOperationPresetAction = [own](const platform::HotKeyEvent& event) {
        own->preExecuteWindowOperationPreset(event);
      };
    }
    if (!preExecuteWindowOperationPresetReference) {
      preExecuteWindowOperationPresetReference = [own](std::int64_t reference) {
        own->preExecuteWindowOperationPreset(reference);
      };
    }
  }
}

app::HotKeyRegistrar& WindowOperationController::windowOperationHotKeyRegistrar() {
  if (!hotKeyRegistrar_) {
    hotKeyRegistrar_ = std::make_unique<app::HotKeyRegistrar>(preferences_);
    // The catalogue's rows of "windowOperation": the operations menu's, then the operations'.
    hotKeyRegistrar_->addOwnRows("windowOperation", [this](std::string_view, app::OwnedHotKey& hotKey) {
      hotKey.action = [this](const platform::HotKeyEvent& event) { windowOperationHotKeyAction(event); };
    });
  }
  return *hotKeyRegistrar_;
}

void WindowOperationController::windowOperationHotKeyAction(const platform::HotKeyEvent& event) {
  const WindowOperationHotKeyRow* row = windowOperationHotKeyRow(event.identifier);
  if (!row) return;
  const platform::HotKeyEvent* outer = currentHotKeyEvent_;
  currentHotKeyEvent_ = &event;
  const OperationSender sender = HotKeySender{event.identifier, event.pressed};
  switch (row->action) {
    case WindowOperationHotKeyAction::ResizeReposition: preResizeRepositionWindow(sender); break;
    case WindowOperationHotKeyAction::ResizeReposition2:
      if (preResizeRepositionWindow2Action) preResizeRepositionWindow2Action(sender);
      break;
    case WindowOperationHotKeyAction::MoveBetweenDisplays:
      if (preMoveWindowBetweenDisplaysAction) preMoveWindowBetweenDisplaysAction(sender);
      break;
    case WindowOperationHotKeyAction::PresetContextMenu:
      if (showWindowOperationPresetContextMenuAction) showWindowOperationPresetContextMenuAction(sender);
      break;
    case WindowOperationHotKeyAction::ContextMenu: showWindowOperationContextMenu(sender); break;
  }
  currentHotKeyEvent_ = outer;
}

std::optional<std::vector<MyMethod::SortDescriptor>> WindowOperationController::multiDisplayOrderSortDescArray() const {
  if (pointerWarp) return pointerWarp->multiDisplayOrderSortDescArray();
  // Without the warp control the same setting, read the same way.
  return MyMethod::multiDisplayOrderSortDescArray(preferences_.TagMultiDisplayOrder());
}

void WindowOperationController::windowOperationPresetMouseOperation(const MouseOperationMenuRequest& request) {
  if (wired_ && wired_->presets) wired_->presets->windowOperationPresetMouseOperation(request);
}

void WindowOperationController::awakeFromOrvan() {
  awakeFromOrvanPanelsAndState();

  // The hub decides first whether an open panel takes the hot key instead.
  if (!windowOperationControllerPre && shell_) {
    windowOperationControllerPre = [this](const OperationSender& sender) {
      if (!shell_) return true;
      const bool fromHotKey = std::holds_alternative<HotKeySender>(sender);
      return shell_->arbitration.beforeActing(fromHotKey ? currentHotKeyEvent_ : nullptr, kOperationAsker);
    };
  }
  if (!temporarilyDisableHotKey && shell_) {
    temporarilyDisableHotKey = [this](const platform::HotKeyEvent& hotKey) {
      if (shell_) shell_->arbitration.temporarilyDisableHotKey(hotKey);
    };
  }

  PresetStore::load(preferences_.store(), model_.windowOperationPresetDict());
  // The presets' own hot keys once the wake-up has returned.
  if (!setUp_) setUp_ = std::make_shared<SetUpParts>();
  platform::runtime().async([this, alive = std::weak_ptr<SetUpParts>(setUp_)] {
    if (alive.lock()) updateWindowOperationPresetHotKeyList();
  });
  wireFeatureParts();

  // The operations menu's hot key first, then the table's in the registry's order; the tweak
  // overlay's and the grid's identifiers are the overlay's to register.
  updateHotKeyRegister("initial", windowOperationContextMenuHotKeyRow().identifier);
  for (const auto& identifier : settings::MyUserRegistrationDefaults::windowOperationHotKeyIdentifierArray())
    updateHotKeyRegister("initial", identifier);

  awakeFromOrvanMenusAndBridge();
  readCachedSettings();
  awakeFromOrvanFollowUps();

  // The engine owns the split assist and the tweak overlay: the assist first.
  if (shell_) {
    for (app::FeatureController* owned : wokenAfterEngine) {
      if (!owned) continue;
      owned->setShellServices(*shell_);
      owned->awakeFromOrvan();
    }
  }
}

}  // namespace WindowOperation
