// settings_link_texts.h: the texts of the shell's helpers the settings object forwards to (the
// screenshot writer's notice), and the list the string-table test checks against Zentile's table. A
// helper here that looks a new text up adds its key here and to settingsLinkTextKeys().
#pragma once

#include <vector>

#include "core/localization.h"

namespace app::texts {

using core::TextKey;

// The notice after a window screenshot (the status menu's and the window list's): the file's name,
// then its folder.
inline constexpr TextKey kScreenshotSavedMessage{
    "screenshotSavedMessageString_screenShotWithImage_PreferencesController"};
inline constexpr TextKey kScreenshotSavedInformativeFormat{
    "screenshotSavedInformativeFormatString_screenShotWithImage_PreferencesController", 2};

// The notice when it could not be written: the folder, then why.
inline constexpr TextKey kScreenshotNotSavedMessage{
    "screenshotNotSavedMessageString_screenShotWithImage_PreferencesController"};
inline constexpr TextKey kScreenshotNotSavedInformativeFormat{
    "screenshotNotSavedInformativeFormatString_screenShotWithImage_PreferencesController", 2};

inline std::vector<TextKey> settingsLinkTextKeys() {
  return {kScreenshotSavedMessage, kScreenshotSavedInformativeFormat, kScreenshotNotSavedMessage,
          kScreenshotNotSavedInformativeFormat};
}

}  // namespace app::texts
