// hot_key_hub.cpp: the hub in front of every hot-key owner: the routing of identifiers to the owners
// that register them, the delegate's own registrar, handing back a hot key's record, and the
// temporary disabling of hot keys an open panel has taken over.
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

// A hot key is routed to the controller that registers it: each controller's registrar lists its
// identifiers, so a new hot key needs no table here. The split assist and the tweak overlay are
// asked before the engine, whose operations they stand beside.
FeatureController* OrvanAppDelegate::hotKeyOwner(const std::string& identifier) const {
  const FeatureControllers& c = controllers_;
  FeatureController* const owners[] = {
      c.windowOperationAssistController,
      c.windowOperationTweakController,
      c.windowListController,
      c.desktopWindowsController,
      c.mouseOperationController,
      c.focusWindowController,
      c.warpMouseCursorController,
      c.menuBarController,
      c.quickTimePlayerController,
      c.stageManagerController,
      c.windowOperationController,
  };
  for (FeatureController* owner : owners)
    if (owner && owner->servesHotKey(identifier)) return owner;
  return nullptr;
}

std::optional<platform::PlistDictionary> OrvanAppDelegate::updateControllerHotkey(const std::string& command,
                                                                                  const std::string& identifier) {
  if (ownHotKeyRegistrar().serves(identifier)) return updateHotKeyRegister(command, identifier);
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
  std::string lines;
  bool windowListKey = false;
  for (const auto& refusal : refused) {
    for (const char* list : {"windowList", "windowListAlt1", "windowListAlt2"})
      windowListKey = windowListKey || refusal.identifier == settings::hotKeyIdentifier(list);
    const auto name = settings::shortCutHotKeyNameForIdentifier(refusal.identifier);
    const std::string line =
        settings::hotKeyStringForKeyCombo(refusal.combo) + "  " + name.value_or(refusal.identifier);
    qCWarning(lcApp).noquote() << "held by another program at start-up, left switched on:" << line.c_str() << "("
                               << refusal.identifier.c_str() << ")";
    if (!lines.empty()) lines += "\n";
    lines += line;
  }
  platform::AlertRequest alert;
  alert.style = platform::AlertStyle::Warning;
  alert.messageText = core::localizedString(texts::kRefusedHotKeysMessage);
  alert.informativeText = settings::localizedFormat(texts::kRefusedHotKeysInformativeFormat, {lines});
  alert.takesFocus = false;
  if (windowListKey) {
    // Alt-Tab is the usual window switcher key of a window manager: say where to free it.
    qCWarning(lcApp) << "the window manager's own window switcher holds a window list key";
    alert.informativeText += "\n\n" + core::localizedString(texts::kRefusedWindowListHotKeyNote);
  }
  // After start-up has returned: the message waits for the user without holding anything up.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, alert] {
    if (!alive.expired()) platform::uiServices().runModalAlert(alert);
  });
}

}  // namespace app
