// window_screenshot_writer.h: saving a window screenshot as a file. The status menu's screenshot
// commands and the window list's screenshot action hand the captured image and the application's
// name to screenShotWithImage(); the file goes into the folder of "WindowListScreenShotLocationPath",
// named after the application and the time, in the format of
// "TagWindowListScreenShotFormatPopUpButton", the capture sound plays when
// "FlagWindowListScreenShotPlaySound" is on, and a notice names the file and its folder. The program
// makes one over its settings object (the WindowScreenshotHost, which keeps the sound) and attaches
// it there, where both callers find it (settings/window_screenshots.h); main thread.
//
// Guards: the application name is made a plain file name (no path separator, no leading dot), an
// earlier screenshot is never replaced (a counter is added instead), the sound plays only after the
// file was written (a failed write beeps), and a folder that has gone missing (an unmounted disk)
// sends this screenshot to the Desktop, or without one to the user's pictures folder (made when it
// is missing, as the desktop's user folders are), while the user's folder setting stays as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QImage>

#include "settings/window_screenshots.h"

namespace app {

inline constexpr const char* kScreenShotSoundPathModern =
    "/System/Library/Components/CoreAudio.component/Contents/SharedSupport/SystemSounds/system/Screen Capture.aif";
inline constexpr const char* kScreenShotSoundPathLegacy =
    "/System/Library/Components/CoreAudio.component/Contents/SharedSupport/SystemSounds/system/Grab.aif";

// A format code's file extension (".png", ".bmp", ".gif", ".jpg", ".jp2", else ".tif") and the
// image-writer format behind it.
struct ScreenshotFormat {
  const char* extension;
  const char* writerFormat;
};
ScreenshotFormat screenshotFormatForCode(std::int64_t code);

// The application name as the start of a file name: path separators and control characters become
// "-", leading dots and blanks are dropped, and it is cut (at a character boundary) so the whole
// name stays within the file system's limit; "Screenshot" when nothing remains.
std::string screenshotFileNameStem(const std::string& appString);

// The capture sound's file for a system-version code.
const char* screenShotSoundPath(std::int32_t systemVersionCode);

class WindowScreenshotWriter : public settings::WindowScreenshots {
 public:
  explicit WindowScreenshotWriter(settings::WindowScreenshotHost& preferences);

  // Writes the screenshot and names the new file and its folder in a notice that takes no focus;
  // answers the path of the new file, or nothing when it could not be written (a beep, and a notice
  // naming the folder and why).
  std::optional<std::string> screenShotWithImage(const QImage& image, const std::string& appString) override;

 private:
  void playCaptureSound();
  void tellSaved(const std::string& path);
  // The notice that the screenshot could not be written in `folder`, and why.
  void tellNotSaved(const std::string& folder, const std::string& why);

  settings::WindowScreenshotHost& prefs_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // the notice waits on the main queue
};

// Writes `data` as a new file "<folder>/<stem><extension>", or "<stem> (2)<extension>", "(3)", ...
// when that name is taken, never replacing a file; the data appear under the final name only once
// complete. Answers the path written, nothing on failure, with why in `why` when given ("No space
// left on device").
std::optional<std::string> writeNewFile(const std::string& folder, const std::string& stem,
                                        const std::string& extension, const QByteArray& data,
                                        std::string* why = nullptr);

}  // namespace app
