// window_screenshots.h: the settings object's side of the window screenshots. The shell's writer
// (app/settings_link/window_screenshot_writer.h) saves a screenshot where the settings say; the
// program makes it over the settings object, which keeps the capture sound between screenshots and
// sets its volume as the setting changes, and attaches it there, so the status menu and the window
// list, which hold the settings object, reach it by PreferencesController::screenShotWithImage().
#pragma once

#include <memory>
#include <optional>
#include <string>

class QImage;

namespace platform {
class SettingsStore;
class Sound;
}  // namespace platform

namespace settings {

// What the writer reads and keeps on the settings object.
class WindowScreenshotHost {
 public:
  virtual ~WindowScreenshotHost() = default;
  virtual platform::SettingsStore& store() const = 0;
  // The capture sound once loaded, kept between screenshots.
  virtual std::shared_ptr<platform::Sound> screenShotSound() const = 0;
  virtual void setScreenShotSound(std::shared_ptr<platform::Sound> sound) = 0;
  // The volume the settings object holds for the sound, nothing before it has one.
  virtual std::optional<double> heldScreenShotSoundVolume() const = 0;
};

// The writer, as the settings object forwards to it.
class WindowScreenshots {
 public:
  virtual ~WindowScreenshots() = default;
  // Saves the screenshot and names the file in a notice: the path written, nothing when it failed.
  virtual std::optional<std::string> screenShotWithImage(const QImage& image, const std::string& appString) = 0;
};

}  // namespace settings
