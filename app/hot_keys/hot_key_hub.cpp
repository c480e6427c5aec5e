// hot_key_hub.cpp: the hub in front of every hot-key owner: the routing of identifiers to the owners
// that register them, the delegate's own registrar, handing back a hot key's record, and the
// temporary disabling of hot keys an open panel has taken over.
#include "app/app_log.h"
#include "app/app_texts.h"
#include "app/orvan_app_delegate.h"
#include "core/localized_format.h"
#include "platform/platform.h"
#include "settings/hot_key_display_names.h"
#include "settings/hot_key_names.h"

namespace app {

// A hot key is routed to the owner that claims it (hot_key_route.h): the delegate's own four and
// each controller's registrations, so a new hot key needs no table here.
FeatureController* OrvanAppDelegate::hotKeyOwner(const std::string& identifier) const {
  return hotKeyRoute_.ownerOf(identifier).value_or(nullptr);
}

std::optional<platform::PlistDictionary> OrvanAppDelegate::updateControllerHotkey(const std::string& command,
                                                                                  const std::string& identifier) {
  // Nobody's identifier answers as a registrar that serves nothing.
  const std::optional<FeatureController*> owner = hotKeyRoute_.ownerOf(identifier);
  if (!owner) return std::nullopt;
  if (!*owner) return updateHotKeyRegister(command, identifier);
  return (*owner)->updateHotKeyRegister(command, identifier);
}

HotKeyRegistrar& OrvanAppDelegate::ownHotKeyRegistrar() {
  if (!ownHotKeyRegistrar_) {
    ownHotKeyRegistrar_ = std::make_unique<HotKeyRegistrar>(preferences_);
    // The catalogue's rows of "app": the pointer's two and the recently minimised windows' two.
    ownHotKeyRegistrar_->addOwnRows("app", [this](std::string_view name, OwnedHotKey& hotKey) {
      hotKey.action = [this](const platform::HotKeyEvent& event) { ownHotKeyAction(event); };
      // The pointer hot keys act while held, so they hear releases too.
      hotKey.wantsRelease = name == "moveMouseCursor" || name == "hideMouseCursor";
    });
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
  // Taken once the start's queued work has run: the presets register their own keys from the main
  // queue after the wake-up, and theirs belong in the same notice.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([this, alive] {
    if (!alive.expired()) reportRefusedHotKeysNow();
  });
}

void OrvanAppDelegate::reportRefusedHotKeysNow() {
  const std::vector<HotKeyRegistrar::Refusal> refused = HotKeyRegistrar::takeRefusedHotKeys();
  if (refused.empty()) return;
  // Each refusal told as what it is: a key another program holds, one of Zentile's own keys on a
  // combination another has, a stored key code that is no key.
  std::string heldLines, sharedLines, noKeyLines;
  const auto append = [](std::string& lines, const std::string& line) {
    if (!lines.empty()) lines += "\n";
    lines += line;
  };
  for (const auto& refusal : refused) {
    const std::string name =
        !refusal.name.empty()
            ? refusal.name
            : settings::shortCutHotKeyNameForIdentifier(refusal.identifier).value_or(refusal.identifier);
    switch (refusal.reason) {
      case platform::HotKeyRefusal::HeldElsewhere: {
        const std::string line = settings::hotKeyStringForKeyCombo(refusal.combo) + "  " + name;
        qCWarning(lcApp).noquote() << "held by another program at start-up, left switched on:" << line.c_str() << "("
                                   << refusal.identifier.c_str() << ")";
        append(heldLines, line);
        break;
      }
      case platform::HotKeyRefusal::TakenHere: {
        const std::string holder = settings::shortCutHotKeyNameForIdentifier(refusal.holder).value_or(refusal.holder);
        const std::string line = core::localizedFormat(
            texts::kSharedHotKeyLineFormat, {settings::hotKeyStringForKeyCombo(refusal.combo), name, holder});
        qCWarning(lcApp).noquote() << "set to the combination of another of Zentile's hot keys at start-up:"
                                   << QString::fromStdString(line + " (" + refusal.identifier + " and " +
                                                             refusal.holder + ")");
        append(sharedLines, line);
        break;
      }
      case platform::HotKeyRefusal::NoSuchKey: {
        const std::string line =
            core::localizedFormat(texts::kNoSuchKeyLineFormat, {name, std::to_string(refusal.combo.keyCode)});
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
    // The window manager is the usual holder: the manual lists the stock managers' bindings.
    qCWarning(lcApp) << "the message on held keys points to the stock window managers' bindings in the manual";
    parts.push_back(core::localizedFormat(texts::kRefusedHotKeysInformativeFormat, {heldLines}) + "\n\n" +
                    core::localizedString(texts::kRefusedHotKeysManagerNote));
  }
  if (!sharedLines.empty())
    parts.push_back(core::localizedFormat(texts::kSharedHotKeysInformativeFormat, {sharedLines}));
  if (!noKeyLines.empty()) parts.push_back(core::localizedFormat(texts::kNoSuchKeyInformativeFormat, {noKeyLines}));
  for (const std::string& part : parts) alert.informativeText += (alert.informativeText.empty() ? "" : "\n\n") + part;
  // After start-up has returned: the message waits for the user without holding anything up.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, alert] {
    if (!alive.expired()) platform::uiServices().runModalAlert(alert);
  });
}

}  // namespace app
