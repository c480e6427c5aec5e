#include "app/settings_link/window_screenshot_writer.h"

#include <cmath>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLocale>
#include <QTemporaryFile>

#include "app/settings_link/settings_link_texts.h"
#include "core/localized_format.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/settings_log.h"
#include "ui/screenshot_folder.h"

namespace app {

namespace {

constexpr const char* kFormatKey = "TagWindowListScreenShotFormatPopUpButton";
constexpr const char* kLocationKey = "WindowListScreenShotLocationPath";
constexpr const char* kPlaySoundKey = "FlagWindowListScreenShotPlaySound";
constexpr const char* kVolumeKey = "WindowListScreenShotSoundVolume";
constexpr const char* kDesktopFolder = "~/Desktop";

// Bytes left for the application's name in a file name of at most 255 bytes, after
// " yyyy-MM-dd HH.mm.ss", a counter " (NNNN)" and the extension.
constexpr std::size_t kMaximumStemBytes = 200;

}  // namespace

ScreenshotFormat screenshotFormatForCode(std::int64_t code) {
  switch (code) {
    case 1: return {".png", "png"};
    case 2: return {".bmp", "bmp"};
    case 3: return {".gif", "gif"};
    case 4: return {".jpg", "jpeg"};
    case 5: return {".jp2", "jp2"};
    default: return {".tif", "tiff"};
  }
}

std::string screenshotFileNameStem(const std::string& appString) {
  std::string stem;
  stem.reserve(appString.size());
  for (const char c : appString) {
    const auto u = static_cast<unsigned char>(c);
    stem += (c == '/' || u < 0x20 || u == 0x7f) ? '-' : c;
  }
  // A leading dot would hide the file (or, as "..", name the parent folder).
  const std::size_t start = stem.find_first_not_of(". ");
  stem = start == std::string::npos ? std::string() : stem.substr(start);
  if (stem.size() > kMaximumStemBytes) {
    std::size_t cut = kMaximumStemBytes;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    stem.resize(cut);
  }
  return stem.empty() ? std::string("Screenshot") : stem;
}

const char* screenShotSoundPath(std::int32_t systemVersionCode) {
  return systemVersionCode >= MyMethod::kSystemVersion11 ? kScreenShotSoundPathModern : kScreenShotSoundPathLegacy;
}

std::optional<std::string> writeNewFile(const std::string& folder, const std::string& stem,
                                        const std::string& extension, const QByteArray& data, std::string* why) {
  const auto failed = [why](const QString& reason) -> std::optional<std::string> {
    if (why) *why = reason.toStdString();
    return std::nullopt;
  };
  const QString dir = QString::fromStdString(folder);
  QTemporaryFile temporary(dir + "/.zentile-screenshot-XXXXXX");
  if (!temporary.open()) return failed(temporary.errorString());
  // A full disk often takes the write into the cache and refuses only the flush or the close.
  if (temporary.write(data) != data.size() || !temporary.flush()) return failed(temporary.errorString());
  temporary.close();
  if (temporary.error() != QFileDevice::NoError) return failed(temporary.errorString());
  for (int n = 1; n < 10000; ++n) {
    const std::string name = n == 1 ? stem + extension : stem + " (" + std::to_string(n) + ")" + extension;
    const QString target = dir + "/" + QString::fromStdString(name);
    if (QFile::exists(target)) continue;
    // Renaming never replaces an existing file, so a file made meanwhile under the name survives.
    QFile moved(temporary.fileName());
    if (moved.rename(target)) {
      temporary.setAutoRemove(false);
      return target.toStdString();
    }
    if (!QFile::exists(target)) return failed(moved.errorString());
  }
  return failed(QStringLiteral("every name for it is taken"));
}

WindowScreenshotWriter::WindowScreenshotWriter(settings::WindowScreenshotHost& preferences) : prefs_(preferences) {}

std::optional<std::string> WindowScreenshotWriter::screenShotWithImage(const QImage& image,
                                                                       const std::string& appString) {
  platform::SettingsStore& store = prefs_.store();
  platform::Workspace& workspace = platform::workspace();
  const std::string home = workspace.homeDirectory();

  const platform::PlistValue formatValue = store.value(kFormatKey);
  const ScreenshotFormat format = screenshotFormatForCode(formatValue.isNumber() ? formatValue.toInt() : 1);
  const platform::PlistValue locationValue = store.value(kLocationKey);
  const std::string location =
      locationValue.kind() == platform::PlistValue::Kind::String ? locationValue.toString() : kDesktopFolder;

  // A folder that is missing now (an unmounted disk) takes this screenshot elsewhere; the setting
  // stays, so the next capture after the disk returns goes there again. A fresh home has neither a
  // Desktop nor a pictures folder: the pictures folder is made, as the desktop's user folders are.
  const ui::ScreenshotFolder target = ui::screenshotFolderFor(platform::expandTilde(location, home), home);
  const std::string& folder = target.path;
  if (target.missing) {
    if (QDir().mkpath(QString::fromStdString(folder)))
      qCInfo(lcSettings) << "made the pictures folder" << folder.c_str() << "for the window screenshot";
    else qCWarning(lcSettings) << "the pictures folder" << folder.c_str() << "could not be made";
  }

  const QDateTime now = QDateTime::fromMSecsSinceEpoch(std::llround(platform::runtime().wallClock() * 1000.0));
  const std::string stem = screenshotFileNameStem(appString) + " " +
                           QLocale::system().toString(now, QStringLiteral("yyyy-MM-dd HH.mm.ss")).toStdString();

  QByteArray data;
  bool encoded = false;
  if (!image.isNull()) {
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.writerFormat);
    encoded = writer.write(image);
  }
  std::optional<std::string> written;
  std::string why;
  if (encoded) written = writeNewFile(folder, stem, format.extension, data, &why);
  if (!written) {
    if (!encoded) {
      qCWarning(lcSettings) << "the window screenshot could not be encoded as" << format.writerFormat;
    } else {
      qCWarning(lcSettings).noquote() << "the window screenshot could not be saved in" << QString::fromStdString(folder)
                                      << "(" + QString::fromStdString(why) + ")";
      tellNotSaved(folder, why);
    }
    platform::uiServices().beep();
    return std::nullopt;
  }
  playCaptureSound();
  tellSaved(*written);
  return written;
}

void WindowScreenshotWriter::tellSaved(const std::string& path) {
  // The file lands in a folder of the settings' choosing (else the Desktop or the pictures folder):
  // say which, without taking the focus from the window just captured.
  const QFileInfo file(QString::fromStdString(path));
  qCInfo(lcSettings) << "the window screenshot was saved as" << path.c_str();
  platform::AlertRequest notice;
  notice.style = platform::AlertStyle::Informational;
  notice.takesFocus = false;
  notice.messageText = core::localizedString(texts::kScreenshotSavedMessage);
  notice.informativeText = core::localizedFormat(texts::kScreenshotSavedInformativeFormat,
                                                 {file.fileName().toStdString(), file.absolutePath().toStdString()});
  // Shown from the main queue: the screenshot's caller (a menu, the window list's key) goes on first.
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, notice] {
    if (!alive.expired()) platform::uiServices().runModalAlert(notice);
  });
}

void WindowScreenshotWriter::tellNotSaved(const std::string& folder, const std::string& why) {
  // A beep alone is silent on many desktops: the person is told where it failed and why, as a saved
  // screenshot is told where it went.
  platform::AlertRequest notice;
  notice.style = platform::AlertStyle::Warning;
  notice.takesFocus = false;
  notice.messageText = core::localizedString(texts::kScreenshotNotSavedMessage);
  notice.informativeText = core::localizedFormat(texts::kScreenshotNotSavedInformativeFormat, {folder, why});
  std::weak_ptr<int> alive = alive_;
  platform::runtime().async([alive, notice] {
    if (!alive.expired()) platform::uiServices().runModalAlert(notice);
  });
}

void WindowScreenshotWriter::playCaptureSound() {
  const platform::PlistValue playValue = prefs_.store().value(kPlaySoundKey);
  if (!(playValue.isNumber() ? playValue.toBool() : true)) return;
  std::shared_ptr<platform::Sound> sound = prefs_.screenShotSound();
  if (!sound) {
    // Made on first use; when it cannot be loaded the capture stays silent and the next one retries.
    sound = platform::uiServices().loadSound(screenShotSoundPath(MyMethod::systemVersion()));
    if (!sound) return;
    const std::optional<double> held = prefs_.heldScreenShotSoundVolume();
    sound->setVolume(static_cast<float>(held ? *held : prefs_.store().doubleForKey(kVolumeKey)));
    prefs_.setScreenShotSound(sound);
  }
  if (sound->isPlaying()) sound->stop();
  sound->play();
}

}  // namespace app
