// hot_key_names.h: how a global hot key's names follow from its lower-camel-case name
// ("windowOperationLeft"): its identifier "Zentile.hotkey.windowOperationLeft", the settings key of
// its HotKeyRecord "windowOperationLeftHotKey" and its on/off switch
// "FlagWindowOperationLeftShortCut". The main window-list hot key keeps its record under "ping".
#pragma once

#include <string>
#include <string_view>

namespace settings {

inline constexpr std::string_view kHotKeyIdentifierPrefix = "Zentile.hotkey.";

std::string hotKeyIdentifier(std::string_view name);
// The name inside an identifier, or empty when the identifier lacks the prefix.
std::string_view hotKeyNameOfIdentifier(std::string_view identifier);
std::string hotKeySettingsKey(std::string_view name);
std::string hotKeySwitchKey(std::string_view name);

}  // namespace settings
