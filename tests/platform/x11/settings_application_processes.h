// settings_application_processes.h: the settings application the real program opens when a second
// start hands over to it: found by its program (the one inside the program's bundle) and by the
// display it was started on, so a test checks that it was opened and stops it again.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// A test that runs both programs: its tear-down quits the settings applications on `display`,
// then Zentile (`zentile`, 0 when none was started), killed when it does not end in time.
class BothProgramsTest : public X11Test {
 protected:
  static void stopBothProgramsOn(const std::string& display, pid_t zentile) {
    stopSettingsApplicationsOn(display);
    waitFor([&] { return settingsApplicationsOn(display).empty(); }, 10);
    if (zentile > 0) {
      ::kill(zentile, SIGTERM);
      if (!waitForExit(zentile, 10)) ::kill(zentile, SIGKILL), ::waitpid(zentile, nullptr, 0);
    }
  }
};

}  // namespace zentile_test
