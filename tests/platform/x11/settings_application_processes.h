// settings_application_processes.h: the settings application the real program opens when a second
// start hands over to it: found by its program (the one inside the program's bundle) and by the
// display it was started on, so a test checks that it was opened and stops it again.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

inline std::filesystem::path settingsApplicationProgram() {
  return std::filesystem::path(ZENTILE_PROGRAM).parent_path().parent_path() / "Preferences" /
         "Zentile Preferences.app" / "Contents" / "MacOS" / "Zentile Preferences";
}

// The settings applications running on `display` (":N").
inline std::vector<pid_t> settingsApplicationsOn(const std::string& display) {
  const std::filesystem::path program = settingsApplicationProgram();
  const std::string needle = std::string(1, '\0') + "DISPLAY=" + display + std::string(1, '\0');
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code e;
    if (std::filesystem::read_symlink(entry.path() / "exe", e) != program || e) continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    const std::string all =
        std::string(1, '\0') + std::string(std::istreambuf_iterator<char>(environ), std::istreambuf_iterator<char>());
    if (all.find(needle) != std::string::npos) found.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return found;
}

// Asks each settings application on `display` to quit; true once none runs there (bounded by the
// caller's wait).
inline void stopSettingsApplicationsOn(const std::string& display) {
  for (pid_t pid : settingsApplicationsOn(display)) ::kill(pid, SIGTERM);
}

// Whether a program's settings store has read `key` from its file since its output `text` was
// `since` long, as the store's debug lines say ("zentile.settings.store.debug=true"): it names the
// keys another program's write changed each time it reads the file again.
inline bool readAgainSince(const std::string& text, const std::string& key, std::size_t since) {
  for (std::size_t at = text.find("was read again:", since); at != std::string::npos;
       at = text.find("was read again:", at + 1)) {
    if (text.substr(at, text.find('\n', at) - at).find(" " + key) != std::string::npos) return true;
  }
  return false;
}

// A test that runs both programs on a private display with openbox, sharing one settings folder
// and one log. Its tear-down quits the settings applications on the display, then Zentile
// (`zentile`, -1 or 0 when none was started), killed when it does not end in time.
class BothProgramsTest : public X11Test {
 protected:
  // Both programs under `manager` (PrivateDisplay's names), openbox without key bindings by default.
  explicit BothProgramsTest(const char* manager = "openbox") : display(manager) {}
  void TearDown() override {
    stopBothProgramsOn(display.display(), zentile);
    X11Test::TearDown();
  }
  static void stopBothProgramsOn(const std::string& display, pid_t zentile) {
    stopSettingsApplicationsOn(display);
    waitFor([&] { return settingsApplicationsOn(display).empty(); }, 10);
    if (zentile > 0) {
      ::kill(zentile, SIGTERM);
      if (!waitForExit(zentile, 10)) ::kill(zentile, SIGKILL), ::waitpid(zentile, nullptr, 0);
    }
  }

  // The programs' environment: the test's settings folder, its display and `logRules`.
  std::vector<std::string> programEnvironment() const {
    return {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
            "QT_LOGGING_RULES=" + logRules};
  }
  // Zentile, its output appended to `output`.
  pid_t startZentile(const std::string& output) {
    return spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, output}, programEnvironment());
  }
  // Waits for the running Zentile's start line in the log.
  bool zentileStarted() {
    return waitFor([&] { return fileText(log).find("Zentile 0.1.0 started") != std::string::npos; }, 20);
  }
  // The text after the latest `needle` in the programs' log; nullopt before it was logged.
  std::optional<std::string> after(const std::string& needle) {
    const std::string text = fileText(log);
    const std::size_t at = text.rfind(needle);
    if (at == std::string::npos) return std::nullopt;
    return text.substr(at + needle.size(), text.find('\n', at) - at - needle.size());
  }
  // A point in a window that the settings application logged as `needle` "x y".
  std::optional<std::pair<int, int>> pointAfter(const std::string& needle) {
    const auto text = after(needle);
    int x = 0, y = 0;
    if (!text || std::sscanf(text->c_str(), "%d %d", &x, &y) != 2) return std::nullopt;
    return std::make_pair(x, y);
  }
  // Zentile's opener: a second start hands over to the running copy, which opens its settings; the
  // settings application's shown window, or none.
  xcb_window_t openSettingsThroughZentile() {
    const pid_t again = startZentile(dir.filePath("second.txt").toStdString());
    if (!waitForExit(again, 20)) return XCB_WINDOW_NONE;
    xcb_window_t settings = XCB_WINDOW_NONE;
    waitFor([&] { return (settings = shownWindowNamed(platform::bundle::kPreferencesName)) != XCB_WINDOW_NONE; }, 20);
    return settings;
  }

  QString domainPath(const char* identifier) const { return dir.filePath(QString("Zentile/") + identifier + ".json"); }
  // Writes a settings file, renamed into place as the programs write, so no reader sees half a file.
  void writeDomain(const char* identifier, const platform::PlistDictionary& values) {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(domainPath(identifier) + ".new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    ASSERT_EQ(std::rename((domainPath(identifier) + ".new").toLocal8Bit().constData(),
                          domainPath(identifier).toLocal8Bit().constData()),
              0);
  }

  // A client program run to its end on the display; its output.
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  // The shown, framed window named `name`.
  xcb_window_t shownWindowNamed(const std::string& name) {
    const auto id = static_cast<xcb_window_t>(
        std::strtoul(searchedText([&](const std::vector<std::string>& a) { return runOnDisplay(a); },
                                  {"--onlyvisible", "--name", "^" + name + "$"})
                         .c_str(),
                     nullptr, 10));
    if (id == XCB_WINDOW_NONE || !view.isFramed(id)) return XCB_WINDOW_NONE;
    return id;
  }
  // A picture of one window as X holds it (xwd format), kept under the test's temporary folder;
  // its path goes into the test's output so a person can look at what the test saw.
  std::string saveWindowPicture(xcb_window_t window, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + ".xwd";
    runOnDisplay({"sh", "-c", "xwd -silent -id \"$0\" > \"$1\"", std::to_string(window), path});
    ::testing::Test::RecordProperty(name, path);
    std::printf("picture of %s: %s\n", name.c_str(), path.c_str());
    return path;
  }
  // Whether Zentile has read `key` from its settings file since the log was `since` long (see
  // readAgainSince); only Zentile reads what the settings application wrote into Zentile's file.
  bool zentileRead(const std::string& key, std::size_t since) { return readAgainSince(fileText(log), key, since); }
  // How often `needle` stands in the log.
  std::size_t count(const std::string& needle) {
    const std::string text = fileText(log);
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }

  PrivateDisplay display;
  QTemporaryDir dir;
  OutsideView view{display.display()};
  std::string log = dir.filePath("programs.txt").toStdString();
  std::string logRules = "zentile.app.info=true;zentile.preferences.info=true;zentile.preferences.debug=true";
  pid_t zentile = -1;
};

}  // namespace zentile_test
