// screenshot_folder.h: where a window screenshot taken now goes, by the folder setting: Zentile's
// writer saves it there, and the settings application's folder row names that folder while the
// chosen one is missing, so both say the same. No state; main thread (it asks the workspace).
#pragma once

#include <string>

namespace ui {

// The folder for the folder setting `location` (expanded): that folder while it exists, else the
// Desktop folder of `home`, else the user's pictures folder, which may be missing (`missing`: the
// writer makes it first).
struct ScreenshotFolder {
  std::string path;
  bool missing = false;
};
ScreenshotFolder screenshotFolderFor(const std::string& location, const std::string& home);

}  // namespace ui
