// window_operation_pages_fixture.h: the tests that drive the Window Manager's window-operation pages
// of the real Zentile Preferences beside the real Zentile: starting both, xterms to act on, the
// settings opened on one of the section's pages, clicks at the points the settings application
// logs, and Zentile's stored settings read back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

class WindowOperationPagesTest : public BothProgramsTest {
 protected:
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  // A value of Zentile's settings file; none while the key is not stored.
  platform::PlistValue stored(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? platform::PlistValue() : it->second;
  }
  // An xterm titled `title`, once framed; none when it does not come up.
  xcb_window_t startXterm(const std::string& title, const std::string& geometry = "50x12+300+200") {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          xterm = static_cast<xcb_window_t>(std::strtoul(
              searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"})
                  .c_str(),
              nullptr, 10));
          return xterm != XCB_WINDOW_NONE && view.isFramed(xterm);
        },
        20);
    return xterm;
  }
  void activate(xcb_window_t window) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
    pump(0.3);
  }
  void clickIn(xcb_window_t window, std::pair<int, int> at) {
    activate(window);
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(at.first),
         std::to_string(at.second), "click", "1"});
  }
  // Opens the settings on the Window Manager's page `page` (its place in the section's sidebar).
  xcb_window_t openSettingsOn(int page) {
    writeDomain(platform::bundle::kPreferencesIdentifier,
                {{"SelectedIndex", platform::PlistValue::integer32(3)},
                 {"WindowOperationSelectedIndex", platform::PlistValue::integer32(page)}});
    return openSettingsThroughZentile();
  }
  // Zentile started, with `settings` written first when there are any.
  void startBoth(const platform::PlistDictionary& settings = {}) {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
    if (!settings.empty()) writeDomain(platform::bundle::kZentileIdentifier, settings);
    zentile = startZentile(log);
    ASSERT_TRUE(zentileStarted()) << fileText(log);
  }
};

}  // namespace zentile_test
