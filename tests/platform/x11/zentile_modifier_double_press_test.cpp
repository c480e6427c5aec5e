// The real Zentile and Zentile Preferences together on a private display with openbox, about the
// modifier-key double press: the Modifier Key Twice page labels the keys' rows with the names Linux
// users know ("Left Alt:"); with the pointer in its measuring field a double press of Control
// shows the key and the seconds between the presses, the measuring flag is on in the settings
// application's own settings, and Zentile leaves the press alone (the window in front keeps its
// place); then the left Control key's action chosen in the page's pop-up with
// the keyboard is stored, and Zentile performs it on the xterm at the next real double press.
// Every check is an X query of the test's own, the settings files or the programs' log.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

class ModifierDoublePressWithPreferences : public BothProgramsTest {
 protected:
  ModifierDoublePressWithPreferences() {
    logRules = "zentile.app.info=true;zentile.app.debug=true;zentile.preferences.debug=true";
  }
  PlistValue stored(const char* identifier, const char* key) {
    const auto values = platform::plist_json::readSettingsFile(fileText(domainPath(identifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  // The last place the settings application logged for a control ("... lies at x y w h in its window").
  std::optional<std::array<int, 4>> placeOf(const std::string& what) {
    const QString text = QString::fromStdString(fileText(log));
    const QRegularExpression re(QString::fromStdString(what) +
                                " lies at (-?\\d+) (-?\\d+) (\\d+) (\\d+) in its window");
    std::optional<std::array<int, 4>> place;
    for (auto it = re.globalMatch(text); it.hasNext();) {
      const auto m = it.next();
      place = std::array<int, 4>{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                                 m.captured(4).toInt()};
    }
    return place;
  }
};

TEST_F(ModifierDoublePressWithPreferences, TheMeasuringFieldHoldsZentileBackAndAChosenActionIsPerformed) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // A double press of the left Control key puts the front window in the left half.
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagModifierFlagDoublePress", PlistValue::boolean(true)},
               {"TagLeftControlDoublePressPopUpButton", PlistValue::integer32(103)}});
  // The Modifier Key Twice section, as Zentile asks for the section before a launch.
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(12)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  children_.push_back(spawnWithEnv(
      {"xterm", "-fn", "fixed", "-T", "double-press-xterm", "-geometry", "60x15+300+200", "-e", "sleep", "300"},
      {"DISPLAY=" + display.display()}));
  xcb_window_t xterm = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (xterm = shownWindowNamed("double-press-xterm")) != XCB_WINDOW_NONE; }, 10));

  // Zentile's opener starts the settings application.
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return placeOf("the measuring field").has_value(); }, 10)) << fileText(log);
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  const Rect settingsFrame = view.frameOf(settings);

  // The pointer in the measuring field raises the flag; Control twice is measured there.
  const auto field = *placeOf("the measuring field");
  runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(field[0] + 40),
                std::to_string(field[1] + field[3] / 2)});
  ASSERT_TRUE(waitFor(
      [&] {
        return stored(platform::bundle::kPreferencesIdentifier, "PreferencesIsMeasuringModifierKey") ==
               PlistValue::boolean(true);
      },
      10))
      << fileText(log);
  // The keys' rows name them as Linux users do, with no glyph beside the name.
  for (const char* row : {"leftControlDoublePressPopUpButton is labelled Left Ctrl:",
                          "rightOptionDoublePressPopUpButton is labelled Right Alt:",
                          "leftShiftDoublePressPopUpButton is labelled Left Shift:",
                          "leftCommandDoublePressPopUpButton is labelled Left Super:"})
    EXPECT_NE(fileText(log).find(row), std::string::npos) << row << "\n" << fileText(log);

  const std::size_t heldBack = count("the settings application measures the modifier keys");
  runOnDisplay({"xdotool", "key", "--delay", "150", "Control_L", "Control_L"});
  const QRegularExpression result(QString::fromUtf8("the measuring field shows Left Ctrl: \\d+\\.\\d\\d sec"));
  EXPECT_TRUE(waitFor([&] { return result.match(QString::fromStdString(fileText(log))).hasMatch(); }, 10))
      << fileText(log);
  EXPECT_TRUE(waitFor([&] { return count("the settings application measures the modifier keys") > heldBack; }, 10))
      << fileText(log);
  // Zentile did not act: the settings window keeps its frame (the left half would move it).
  pump(0.5);
  EXPECT_EQ(view.frameOf(settings), settingsFrame);

  // Leaving the field lowers the flag.
  runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), "20", "20"});
  ASSERT_TRUE(waitFor(
      [&] {
        return stored(platform::bundle::kPreferencesIdentifier, "PreferencesIsMeasuringModifierKey") ==
               PlistValue::boolean(false);
      },
      10))
      << fileText(log);

  // The left Control pop-up: its window-operation submenu's first item (maximise).
  ASSERT_TRUE(placeOf("the leftControlDoublePressPopUpButton").has_value()) << fileText(log);
  const auto popUp = *placeOf("the leftControlDoublePressPopUpButton");
  runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(popUp[0] + 30),
                std::to_string(popUp[1] + popUp[3] / 2), "click", "1"});
  pump(0.5);
  // None, seven commands, five, three, the focus-window item, the window-operation item.
  std::vector<std::string> keys = {"xdotool", "key", "--delay", "60"};
  for (int i = 0; i < 18; ++i) keys.push_back("Down");
  keys.insert(keys.end(), {"Right", "Return"});
  runOnDisplay(keys);
  ASSERT_TRUE(waitFor(
      [&] {
        return stored(platform::bundle::kZentileIdentifier, "TagLeftControlDoublePressPopUpButton") ==
               PlistValue::integer(101);
      },
      10))
      << stored(platform::bundle::kZentileIdentifier, "TagLeftControlDoublePressPopUpButton").debugString() << "\n"
      << fileText(log);

  // Zentile performs it on the xterm at the next real double press.
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(xterm)});
  pump(0.5);
  runOnDisplay({"xdotool", "key", "--delay", "150", "Control_L", "Control_L"});
  const Rect area = view.workArea();
  EXPECT_TRUE(waitFor(
      [&] {
        const Rect f = view.frameOf(xterm);
        return f.size.width > area.size.width - 30 && f.size.height > area.size.height - 30;
      },
      10))
      << view.frameOf(xterm) << " in " << area << "\n"
      << fileText(log);
}

}  // namespace
}  // namespace zentile_test
