// The real Zentile and Zentile Preferences together on a private display with openbox: Zentile's
// opener (a second start hands over and the running copy opens its settings) starts the settings
// application, whose window appears on the section it was asked for (a second start of the settings
// application hands over to it and ends); a margin stepped there with the
// arrow key is written to the shared settings and the running Zentile uses it for the next left-half
// arrangement; a margin written to the settings file while the window is open shows in its field.
// Every check is an X query of the test's own, the settings files or the programs' log.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileWithPreferences : public BothProgramsTest {
 protected:
  // The settings store says which keys it took from another program's write.
  ZentileWithPreferences() { logRules += ";zentile.settings.store.debug=true"; }
  static std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  std::optional<PlistDictionary> readDomain(const char* identifier) {
    return platform::plist_json::readSettingsFile(read(domainPath(identifier).toStdString()));
  }
  std::optional<double> storedMargin() {
    const auto values = readDomain(platform::bundle::kZentileIdentifier);
    if (!values) return std::nullopt;
    const auto it = values->find("WindowOperationMargin");
    if (it == values->end()) return std::nullopt;
    return it->second.toDouble();
  }
  // The left edge of the xterm's frame after Zentile put it in the left half, from the work area.
  std::optional<double> leftHalfInset(xcb_window_t xterm) {
    runOnDisplay({"xdotool", "windowmove", std::to_string(xterm), "400", "250"});
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
    pump(0.3);
    runOnDisplay({"xdotool", "key", "ctrl+alt+Left"});
    const Rect area = view.workArea();
    if (!waitFor([&] { return view.frameOf(xterm).minX() - area.minX() < 100; }, 5)) return std::nullopt;
    // Once the frame has settled (the move and the resize may arrive one after the other).
    pump(0.5);
    return view.frameOf(xterm).minX() - area.minX();
  }
};

TEST_F(ZentileWithPreferences, TheOpenerStartsTheSettingsWhoseMarginZentileUsesAndFollows) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The split assist stays off: it would open beside the settings window after each placement.
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagWindowOperationMargin", PlistValue::boolean(true)},
                                                     {"WindowOperationMargin", PlistValue::real(20)},
                                                     {"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}});
  // The window manager's first page, as Zentile asks for a section before a launch.
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(3)},
                                                         {"WindowOperationSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << read(log);

  // The margin Zentile starts with.
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "margin-xterm", "-geometry", "60x15+300+200", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (xterm = shownWindowNamed("margin-xterm")) != XCB_WINDOW_NONE; }, 10));
  const auto before = leftHalfInset(xterm);
  ASSERT_TRUE(before.has_value()) << view.frameOf(xterm) << " in " << view.workArea() << "\n" << read(log);

  // Zentile's opener: a second start hands over, and the running copy opens its settings.
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << read(log);
  EXPECT_EQ(settingsApplicationsOn(display.display()).size(), 1U);
  // Started again from its own program, it hands over to the running copy and ends.
  const std::string secondSettings = dir.filePath("second-settings.txt").toStdString();
  const pid_t settingsAgain =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", settingsApplicationProgram().string(), secondSettings},
                   {"XDG_CONFIG_HOME=" + dir.path().toStdString(), "DISPLAY=" + display.display(),
                    "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.preferences.info=true"});
  const auto settingsStatus = waitForExit(settingsAgain, 20);
  ASSERT_TRUE(settingsStatus.has_value()) << read(secondSettings);
  EXPECT_TRUE(WIFEXITED(*settingsStatus) && WEXITSTATUS(*settingsStatus) == 0) << read(secondSettings);
  EXPECT_NE(read(secondSettings).find("running already"), std::string::npos) << read(secondSettings);
  EXPECT_EQ(settingsApplicationsOn(display.display()).size(), 1U);
  // With the settings running, the opener asks them over the bus, and they take Zentile's word.
  const pid_t third = startZentile(dir.filePath("third.txt").toStdString());
  ASSERT_TRUE(waitForExit(third, 20).has_value());
  EXPECT_TRUE(waitFor([&] { return read(log).find("Zentile asks for the settings window") != std::string::npos; }, 10))
      << read(log);
  EXPECT_EQ(settingsApplicationsOn(display.display()).size(), 1U);
  const Rect frame = view.frameOf(settings);
  EXPECT_GE(frame.size.width, 960) << frame;
  EXPECT_GE(frame.size.height, 540) << frame;

  // From the page sidebar to the margin's number field (switch, step buttons and slider before it),
  // then ten steps up at once (Shift).
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  const std::size_t stepped = read(log).size();
  runOnDisplay({"xdotool", "key", "--delay", "80", "Right", "Tab", "Tab", "Tab", "Tab", "Tab", "shift+Up"});
  ASSERT_TRUE(waitFor([&] { return storedMargin() == std::optional<double>(30); }, 5))
      << (storedMargin() ? *storedMargin() : -1) << " inset " << *before << "\n"
      << read(log);

  // The running Zentile reads it for its next arrangement, once it has read the file again: ten
  // points further in (the manager's frame and the terminal's character cells round by a point or
  // two).
  ASSERT_TRUE(waitFor([&] { return readAgainSince(read(log), "WindowOperationMargin", stepped); }, 10)) << read(log);
  const auto after = leftHalfInset(xterm);
  ASSERT_TRUE(after.has_value());
  EXPECT_NEAR(*after - *before, 10, 2) << *before << " then " << *after << "\n" << read(log);

  // A margin written to the shared settings shows in the open field: the next step starts there.
  auto values = readDomain(platform::bundle::kZentileIdentifier).value_or(PlistDictionary{});
  values["WindowOperationMargin"] = PlistValue::real(45);
  writeDomain(platform::bundle::kZentileIdentifier, values);
  EXPECT_TRUE(waitFor([&] { return read(log).find("shows WindowOperationMargin = 45") != std::string::npos; }, 5))
      << read(log);
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  runOnDisplay({"xdotool", "key", "Up"});
  EXPECT_TRUE(waitFor([&] { return storedMargin() == std::optional<double>(46); }, 5))
      << (storedMargin() ? *storedMargin() : -1) << "\n"
      << read(log);
}

}  // namespace
}  // namespace zentile_test
