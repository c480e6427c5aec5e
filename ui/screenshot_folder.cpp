#include "ui/screenshot_folder.h"

#include "platform/platform.h"
#include "platform/workspace.h"

namespace ui {

ScreenshotFolder screenshotFolderFor(const std::string& location, const std::string& home) {
  platform::Workspace& workspace = platform::workspace();
  if (workspace.fileExists(location)) return {location, false};
  const std::string desktop = platform::expandTilde("~/Desktop", home);
  if (workspace.fileExists(desktop)) return {desktop, false};
  const std::string pictures = workspace.picturesDirectory();
  return {pictures, !workspace.fileExists(pictures)};
}

}  // namespace ui
