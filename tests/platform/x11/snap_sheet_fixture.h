// snap_sheet_fixture.h: the tests that drive the real Zentile Preferences' snap assignment sheet,
// with keys through XTest, beside the real Zentile on a private display with openbox: client
// programs run to their end, shown windows found by name, settings files written as the programs
// write them and Zentile's read back, keys typed into a window, and a frame compared with the cell
// an xterm should fill. `Hand` is the test's hand on the pointer and view of the windows. The
// tear-down quits the settings applications the test opened.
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
    const auto id = static_cast<xcb_window_t>(
        std::strtoul(run({"xdotool", "search", "--onlyvisible", "--name", pattern}).c_str(), nullptr, 10));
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
  // Within one character cell of `cell`, inside it (the xterm sizes itself in whole cells).
  static bool fills(const Rect& frame, const Rect& cell) {
    constexpr double slack = 24, px = 1;
    return frame.minX() >= cell.minX() - px && frame.minY() >= cell.minY() - px && frame.maxX() <= cell.maxX() + px &&
           frame.maxY() <= cell.maxY() + px && frame.minX() < cell.minX() + slack &&
           frame.minY() < cell.minY() + slack && frame.maxX() > cell.maxX() - slack &&
           frame.maxY() > cell.maxY() - slack;
  }

  int keyDelay = 120;
  PrivateDisplay display{"openbox"};
  QTemporaryDir dir;
  Hand hand{display.display()};
};

}  // namespace zentile_test
