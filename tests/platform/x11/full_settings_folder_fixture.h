// full_settings_folder_fixture.h: both real programs on a private display with openbox, their
// settings folder a small file system of its own (256 KB, mounted by the test, which runs as root)
// that the test fills or remounts read-only; a check box ticked in Zentile Preferences is the change
// the folder does not take.
#pragma once

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

class ZentileUnsavedSettings : public BothProgramsTest {
 protected:
  void SetUp() override {
    BothProgramsTest::SetUp();
    logRules += ";zentile.settings.store.debug=true";
    // A file system of 256 KB for the settings folder alone, so the log beside it still takes lines.
    folder = dir.filePath("Zentile").toStdString();
    std::filesystem::create_directories(folder);
    mounted = ::mount("zentile-settings", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
  }
  void TearDown() override {
    BothProgramsTest::TearDown();
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
  }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  // Fills the settings folder's file system to the last byte.
  void fill() {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    filler.close();
    for (int i = 0;; ++i) {  // the last partial block, and the inodes
      std::ofstream more(folder + "/filler-" + std::to_string(i), std::ios::binary);
      if (!more || !(more << 'x') || !more.flush()) break;
    }
  }
  void makeRoom() {
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind("filler", 0) == 0) std::filesystem::remove(e.path());
  }
  std::optional<bool> storedUpdateCheck() {
    const auto values =
        platform::plist_json::readSettingsFile(fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()))
            .value_or(PlistDictionary{});
    const auto it = values.find("CheckForUpdates");
    if (it == values.end()) return std::nullopt;
    return it->second.toBool();
  }
  // The shown dialogs of the settings application, as xdotool and xprop read them.
  std::vector<std::string> settingsDialogs() {
    std::vector<std::string> out;
    for (pid_t pid : settingsApplicationsOn(display.display())) {
      std::istringstream ids(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                          {"--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""}));
      for (std::string id; std::getline(ids, id);)
        if (!id.empty() &&
            run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
          out.push_back(id);
    }
    return out;
  }
  // The settings folder's file system remounted read-only.
  bool remountReadOnly() {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Zentile and its settings on the General page, the folder then filled (or `shut` otherwise), the
  // update box ticked: the message it brings, or empty.
  std::string tickWhileFull(const std::function<bool()>& shut = {}) {
    writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
    zentile = startZentile(log);
    if (!zentileStarted()) return {};
    settings = openSettingsThroughZentile();
    if (settings == XCB_WINDOW_NONE) return {};
    if (shut) {
      if (!shut()) return {};
    } else {
      fill();
    }
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    pump(0.5);
    // From the sections past the two boxes of the page to the automatic-check box.
    run({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "space"});
    std::string alert;
    waitFor(
        [&] {
          const auto shown = settingsDialogs();
          if (shown.size() == 1) alert = shown[0];
          return !alert.empty();
        },
        15);
    return alert;
  }
  // Answers `dialog` with Return, its default button.
  void answer(const std::string& dialog) {
    run({"xdotool", "windowactivate", "--sync", dialog});
    pump(0.3);
    run({"xdotool", "key", "Return"});
  }

  std::string folder;
  bool mounted = false;
  xcb_window_t settings = XCB_WINDOW_NONE;
};

}  // namespace zentile_test
