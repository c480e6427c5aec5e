// hot_key_hub.cpp: the hub in front of every hot-key owner: the routing of identifiers to owners,
// the delegate's own registrar, handing back a hot key's record, and the temporary disabling of hot
// keys an open panel has taken over.
#include <algorithm>
#include <array>
#include <string_view>

#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "platform/platform.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"
#include "settings/localized_format.h"

namespace app {

namespace {

constexpr std::string_view kHotKeyPrefix = "Zentile.hotkey.";

// Which outlet owns an identifier; tested in this order, the first match decides.
enum class HotKeyOwner {
  None,
  Delegate,
  WindowList,
  DesktopWindows,
  MouseOperation,
  FocusWindow,
  WarpMouseCursor,
  MenuBar,
  QuickTimePlayer,
  StageManager,
  WindowOperationAssist,
  WindowOperationTweak,
  WindowOperation,
};

struct HotKeyRoute {
  std::string_view name;  // after "Zentile.hotkey."
  HotKeyOwner owner;
};

constexpr std::array kHotKeyRoutes = {
    HotKeyRoute{"windowList", HotKeyOwner::WindowList},
    HotKeyRoute{"windowListAlt1", HotKeyOwner::WindowList},
    HotKeyRoute{"windowListAlt2", HotKeyOwner::WindowList},
    HotKeyRoute{"favoriteWindow", HotKeyOwner::WindowList},
    HotKeyRoute{"hotKeyPreviousWindow", HotKeyOwner::WindowList},
    HotKeyRoute{"windowListPreviousWindow", HotKeyOwner::WindowList},
    HotKeyRoute{"hotKeyCycleWindows", HotKeyOwner::DesktopWindows},
    HotKeyRoute{"hotKeyCycleWindowsAlt1", HotKeyOwner::DesktopWindows},
    HotKeyRoute{"hotKeyCycleWindowsAlt2", HotKeyOwner::DesktopWindows},
    HotKeyRoute{"sendWindowToBack", HotKeyOwner::MouseOperation},
    HotKeyRoute{"sendWindowToBackmost", HotKeyOwner::MouseOperation},
    HotKeyRoute{"focusWindowLeft", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowRight", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowTop", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowBottom", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowBack", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowDisplayLeft", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowDisplayRight", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowDisplayTop", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowDisplayBottom", HotKeyOwner::FocusWindow},
    HotKeyRoute{"focusWindowDisplayPrimary", HotKeyOwner::FocusWindow},
    HotKeyRoute{"moveMouseCursor", HotKeyOwner::Delegate},
    HotKeyRoute{"hideMouseCursor", HotKeyOwner::Delegate},
    HotKeyRoute{"recentlyMinimizedWindow", HotKeyOwner::Delegate},
    HotKeyRoute{"recentlyMinimizedWindowMenu", HotKeyOwner::Delegate},
    HotKeyRoute{"warpMouseCursor", HotKeyOwner::WarpMouseCursor},
    HotKeyRoute{"popupMenuBarContextMenu", HotKeyOwner::MenuBar},
    HotKeyRoute{"quickTimePlayerBackward", HotKeyOwner::QuickTimePlayer},
    HotKeyRoute{"quickTimePlayerForward", HotKeyOwner::QuickTimePlayer},
    HotKeyRoute{"stageManagerSwitchStage", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber1", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber2", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber3", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber4", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber5", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerStageNumber6", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber1", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber2", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber3", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber4", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber5", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerAddStageNumber6", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerPreviousStage", HotKeyOwner::StageManager},
    HotKeyRoute{"stageManagerPreviousStageAdd", HotKeyOwner::StageManager},
    HotKeyRoute{"windowOperationAssist", HotKeyOwner::WindowOperationAssist},
    HotKeyRoute{"windowOperationTweak", HotKeyOwner::WindowOperationTweak},
    HotKeyRoute{"windowOperationGrid", HotKeyOwner::WindowOperationTweak},
};

HotKeyOwner routeHotKey(std::string_view identifier) {
  if (identifier.substr(0, kHotKeyPrefix.size()) != kHotKeyPrefix) return HotKeyOwner::None;
  const std::string_view name = identifier.substr(kHotKeyPrefix.size());
  for (const auto& route : kHotKeyRoutes)
    if (route.name == name) return route.owner;
  // Every other window operation belongs to the engine.
  if (name.substr(0, 15) == "windowOperation") return HotKeyOwner::WindowOperation;
  return HotKeyOwner::None;
}

}  // namespace

FeatureController* OrvanAppDelegate::hotKeyOwner(const std::string& identifier) const {
  const FeatureControllers& c = controllers_;
  switch (routeHotKey(identifier)) {
    case HotKeyOwner::WindowList: return c.windowListController;
    case HotKeyOwner::DesktopWindows: return c.desktopWindowsController;
    case HotKeyOwner::MouseOperation: return c.mouseOperationController;
    case HotKeyOwner::FocusWindow: return c.focusWindowController;
    case HotKeyOwner::WarpMouseCursor: return c.warpMouseCursorController;
    case HotKeyOwner::MenuBar: return c.menuBarController;
    case HotKeyOwner::QuickTimePlayer: return c.quickTimePlayerController;
    case HotKeyOwner::StageManager: return c.stageManagerController;
    case HotKeyOwner::WindowOperationAssist: return c.windowOperationAssistController;
    case HotKeyOwner::WindowOperationTweak: return c.windowOperationTweakController;
    case HotKeyOwner::WindowOperation: return c.windowOperationController;
    case HotKeyOwner::Delegate:
    case HotKeyOwner::None: return nullptr;
  }
  return nullptr;
}

std::optional<platform::PlistDictionary> OrvanAppDelegate::updateControllerHotkey(const std::string& command,
                                                                                  const std::string& identifier) {
  if (routeHotKey(identifier) == HotKeyOwner::Delegate) return updateHotKeyRegister(command, identifier);
  // A missing owner answers as a registrar that serves nothing.
  if (FeatureController* owner = hotKeyOwner(identifier)) return owner->updateHotKeyRegister(command, identifier);
  return std::nullopt;
}

HotKeyRegistrar& OrvanAppDelegate::ownHotKeyRegistrar() {
  if (!ownHotKeyRegistrar_) {
    ownHotKeyRegistrar_ = std::make_unique<HotKeyRegistrar>(preferences_);
    auto action = [this](const platform::HotKeyEvent& event) { ownHotKeyAction(event); };
    // The pointer hot keys act while held, so they hear releases too.
    ownHotKeyRegistrar_->add(OwnedHotKey::named("moveMouseCursor", action, true));
    ownHotKeyRegistrar_->add(OwnedHotKey::named("hideMouseCursor", action, true));
    ownHotKeyRegistrar_->add(OwnedHotKey::named("recentlyMinimizedWindow", action));
    ownHotKeyRegistrar_->add(OwnedHotKey::named("recentlyMinimizedWindowMenu", action));
  }
  return *ownHotKeyRegistrar_;
}

void OrvanAppDelegate::ownHotKeyAction(const platform::HotKeyEvent& event) {
  if (event.identifier == "Zentile.hotkey.moveMouseCursor") return moveMouseCursor(&event);
  if (event.identifier == "Zentile.hotkey.hideMouseCursor") return hideMouseCursor(&event);
  if (event.identifier == "Zentile.hotkey.recentlyMinimizedWindow")
    return recentlyMinimizedWindow(&event, RecentlyMinimizedSender::HotKey);
  if (event.identifier == "Zentile.hotkey.recentlyMinimizedWindowMenu") return showRecentlyMinimizedWindowMenu(&event);
  qCDebug(lcApp) << "hot key" << event.identifier.c_str() << (event.pressed ? "pressed" : "released");
}

std::optional<platform::PlistDictionary> OrvanAppDelegate::updateHotKeyRegister(const std::string& command,
                                                                                const std::string& identifier) {
  return ownHotKeyRegistrar().updateHotKeyRegister(command, identifier);
}

std::optional<settings::HotKeyRecord> OrvanAppDelegate::unregisterHotKeyForIdentifier(const std::string& identifier) {
  auto record = updateControllerHotkey("unregister2", identifier);
  if (!record) return std::nullopt;
  return settings::HotKeyRecord::fromPlist(platform::PlistValue::dictionary(*record));
}

void OrvanAppDelegate::temporarilyDisableHotKey(const platform::HotKeyEvent& hotKey) {
  if (hotKey.identifier.empty()) return;
  updateControllerHotkey("temporarilyDisable", hotKey.identifier);
  temporarilyDisabledHotKeyIdentifierArray_.push_back(hotKey.identifier);
}

void OrvanAppDelegate::reEnableTemporarilyDisabledHotKeys() {
  if (temporarilyDisabledHotKeyIdentifierArray_.empty()) return;
  // Taken first: a registrar's follow-up work may disable another hot key meanwhile.
  const std::vector<std::string> identifiers = std::move(temporarilyDisabledHotKeyIdentifierArray_);
  temporarilyDisabledHotKeyIdentifierArray_.clear();
  for (const auto& identifier : identifiers) updateControllerHotkey("reEnableTemporarily", identifier);
}

}  // namespace app

namespace app {

void OrvanAppDelegate::reportRefusedHotKeys() {
  const std::vector<HotKeyRegistrar::Refusal> refused = HotKeyRegistrar::takeRefusedHotKeys();
  if (refused.empty()) return;
  // Each refusal told as what it is: a key another program holds, one of Zentile's own keys on a
  // combination another has, a stored key code that is no key.
  std::string heldLines, sharedLines, noKeyLines;
  bool windowListKey = false;
  const auto append = [](std::string& lines, const std::string& line) {
    if (!lines.empty()) lines += "\n";
    lines += line;
  };
  for (const auto& refusal : refused) {
    const std::string name = settings::shortCutHotKeyNameForIdentifier(refusal.identifier).value_or(refusal.identifier);
    switch (refusal.reason) {
      case platform::HotKeyRefusal::HeldElsewhere: {
        for (const char* list : {"windowList", "windowListAlt1", "windowListAlt2"})
          windowListKey = windowListKey || refusal.identifier == settings::hotKeyIdentifier(list);
        const std::string line = settings::hotKeyStringForKeyCombo(refusal.combo) + "  " + name;
        qCWarning(lcApp).noquote() << "held by another program at start-up, left switched on:" << line.c_str() << "("
                                   << refusal.identifier.c_str() << ")";
        append(heldLines, line);
        break;
      }
      case platform::HotKeyRefusal::TakenHere: {
        const std::string holder = settings::shortCutHotKeyNameForIdentifier(refusal.holder).value_or(refusal.holder);
        const std::string line = settings::localizedFormat(
            texts::kSharedHotKeyLineFormat, {settings::hotKeyStringForKeyCombo(refusal.combo), name, holder});
        qCWarning(lcApp).noquote() << "set to the combination of another of Zentile's hot keys at start-up:"
                                   << QString::fromStdString(line + " (" + refusal.identifier + " and " +
                                                             refusal.holder + ")");
        append(sharedLines, line);
        break;
      }
      case platform::HotKeyRefusal::NoSuchKey: {
        const std::string line =
            settings::localizedFormat(texts::kNoSuchKeyLineFormat, {name, std::to_string(refusal.combo.keyCode)});
        qCWarning(lcApp).noquote() << QString::fromStdString(
            "the stored key of " + refusal.identifier + " is no key (key code " +
            std::to_string(refusal.combo.keyCode) + "); left switched on");
        append(noKeyLines, line);
        break;
      }
    }
  }
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Warning;
  alert.takesFocus = false;
  const bool onlyHeld = sharedLines.empty() && noKeyLines.empty();
  alert.messageText = core::localizedString(onlyHeld ? texts::kRefusedHotKeysMessage : texts::kUnusableHotKeysMessage);
  std::vector<std::string> parts;
  if (!heldLines.empty()) {
    std::string held = settings::localizedFormat(texts::kRefusedHotKeysInformativeFormat, {heldLines});
    if (windowListKey) {
      // Alt-Tab is the usual window switcher key of a window manager: say where to free it.
      qCWarning(lcApp) << "the window manager's own window switcher holds a window list key";
      held += "\n\n" + core::localizedString(texts::kRefusedWindowListHotKeyNote);
    }
    parts.push_back(held);
  }
  if (!sharedLines.empty())
    parts.push_back(settings::localizedFormat(texts::kSharedHotKeysInformativeFormat, {sharedLines}));
  if (!noKeyLines.empty()) parts.push_back(settings::localizedFormat(texts::kNoSuchKeyInformativeFormat, {noKeyLines}));
  for (const std::string& part : parts) alert.informativeText += (alert.informativeText.empty() ? "" : "\n\n") + part;
  // After start-up has returned: the message waits for the user without holding anything up.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, alert] {
    if (!alive.expired()) platform::uiServices().runModalAlert(alert);
  });
}

}  // namespace app
