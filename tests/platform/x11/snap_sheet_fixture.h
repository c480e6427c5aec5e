// snap_sheet_fixture.h: the tests that drive the real Zentile Preferences' snap assignment sheet,
// with keys through XTest, beside the real Zentile on a private display with openbox: Zentile, an
// xterm and the settings application started, the sheet opened from the Snap page, client programs
// run to their end, shown windows found by name, settings files written as the programs write them
// and Zentile's read back, and keys typed into a window. `Hand` is the test's hand on the pointer
// and view of the windows. The tear-down quits the settings applications the test opened.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

template <class Hand = OutsideHand>
class SnapSheetTest : public X11Test {
 protected:
  void TearDown() override {
    stopSettingsApplicationsOn(display.display());
    waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10);
    X11Test::TearDown();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, dir.filePath("client.txt").toStdString());
  }
  xcb_window_t shownWindow(const std::string& pattern) {
    const auto id = static_cast<xcb_window_t>(std::strtoul(
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--onlyvisible", "--name", pattern})
            .c_str(),
        nullptr, 10));
    return id != XCB_WINDOW_NONE && hand.isFramed(id) ? id : xcb_window_t{XCB_WINDOW_NONE};
  }
  void writeDomain(const char* identifier, const platform::PlistDictionary& values) {
    QDir(dir.path()).mkpath("Zentile");
    const QString path = dir.filePath(QString("Zentile/") + identifier + ".json");
    QFile f(path + ".new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    f.close();
    ASSERT_EQ(std::rename((path + ".new").toLocal8Bit().constData(), path.toLocal8Bit().constData()), 0);
  }
  // A value of Zentile's settings file; nothing while the key is not stored.
  std::optional<platform::PlistValue> storedValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(dir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json").toStdString()));
    if (!values) return std::nullopt;
    const auto it = values->find(key);
    if (it == values->end()) return std::nullopt;
    return it->second;
  }
  // Whether Zentile has read `key` from its settings file since its output was `since` long.
  bool zentileRead(const std::string& key, std::size_t since) { return readAgainSince(fileText(log), key, since); }
  // Types `names` into `window`, activated first unless told otherwise, `keyDelay` ms apart.
  void keys(xcb_window_t window, const std::vector<std::string>& names, bool activate = true) {
    if (activate) {
      run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
      pump(0.3);
    }
    std::vector<std::string> args = {"xdotool", "key", "--delay", std::to_string(keyDelay)};
    args.insert(args.end(), names.begin(), names.end());
    run(args);
  }
  // Types `names` into `window` (not activated again) to open one of its menus, and waits until the
  // menu holds the keyboard: Qt takes it only once the menu has mapped, and keys typed before that
  // go to the window beneath.
  bool keysOpeningMenu(xcb_window_t window, const std::vector<std::string>& names) {
    if (!keyboard.primed() && !waitFor([&] { return keyboard.prime(); }, 5)) return false;
    keys(window, names, false);
    return waitFor([&] { return keyboard.heldElsewhere(); }, 10);
  }
  // With the settings to open on the Snap page and `zentileSettings` written: Zentile, an xterm
  // titled `title` at `geometry` and the settings application started, and the snap assignment
  // sheet opened from the page; the fields below name them.
  void startWithTheSheet(const std::string& title, const std::string& geometry,
                         const platform::PlistDictionary& zentileSettings = {}) {
    openOnTheSnapPage();
    if (!zentileSettings.empty()) writeDomain(platform::bundle::kZentileIdentifier, zentileSettings);
    zentile = startZentile(log);
    ASSERT_TRUE(waitFor([&] { return fileText(log).find("started") != std::string::npos; }, 20)) << fileText(log);
    xterm = startXterm(title, geometry);
    ASSERT_NE(xterm, XCB_WINDOW_NONE);
    settings = startSettingsApplication(settingsLog);
    ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(settingsLog);
    sheet = openSnapAssignmentSheet(settings);
    ASSERT_NE(sheet, XCB_WINDOW_NONE) << fileText(settingsLog);
  }
  // The settings to open on the Window Manager's Snap page.
  void openOnTheSnapPage() {
    writeDomain(platform::bundle::kPreferencesIdentifier,
                {{"SelectedIndex", platform::PlistValue::integer32(3)},
                 {"WindowOperationSelectedIndex", platform::PlistValue::integer32(1)}});
  }
  // Zentile, its output in `log`, stopped with the test; its settings store says what it reads again.
  pid_t startZentile(const std::string& log) {
    const pid_t zentile = startZentileProgram(display.display(), dir.path().toStdString(), log,
                                              "zentile.app.info=true;zentile.settings.store.debug=true");
    children_.push_back(zentile);
    return zentile;
  }
  // An xterm titled `title` at `geometry`; its window once shown, or none.
  xcb_window_t startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    waitFor([&] { return (xterm = shownWindow("^" + title + "$")) != XCB_WINDOW_NONE; }, 10);
    return xterm;
  }
  // The settings application, its output in `settingsLog`; its window once shown, or none.
  xcb_window_t startSettingsApplication(const std::string& settingsLog) {
    children_.push_back(
        spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), settingsLog},
                     {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(),
                      "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.preferences.debug=true"}));
    xcb_window_t settings = XCB_WINDOW_NONE;
    waitFor([&] { return (settings = shownWindow("^Zentile Preferences$")) != 0; }, 20);
    return settings;
  }
  // From the Snap page's sidebar past the snapping switch to the button that opens the sheet; the
  // sheet once shown, or none.
  xcb_window_t openSnapAssignmentSheet(xcb_window_t settings) {
    keys(settings, {"Right", "Tab", "Tab", "space"});
    xcb_window_t sheet = XCB_WINDOW_NONE;
    waitFor([&] { return (sheet = shownWindow("^Snap Assignments")) != 0; }, 10);
    return sheet;
  }

  int keyDelay = 120;
  PrivateDisplay display{"openbox"};
  QTemporaryDir dir;
  Hand hand{display.display()};
  KeyboardHeldProbe keyboard{display.display()};  // whether a menu holds the keyboard
  std::string log = dir.filePath("programs.txt").toStdString();
  std::string settingsLog = dir.filePath("settings.txt").toStdString();
  pid_t zentile = 0;
  xcb_window_t xterm = XCB_WINDOW_NONE, settings = XCB_WINDOW_NONE, sheet = XCB_WINDOW_NONE;
};

}  // namespace zentile_test
