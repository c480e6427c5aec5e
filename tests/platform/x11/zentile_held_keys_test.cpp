// The real Zentile and Zentile Preferences under openbox as Debian ships it, which binds Alt+Tab:
// Zentile's window list cannot have its key. Zentile Preferences, opened through Zentile after the
// start-up message is closed, marks that row's recorder as held by another program (its debug
// line, and a picture of the page), and takes the mark away once a free key is recorded there and
// Zentile has registered it and said that nothing is held any more. Switched off and on again
// there instead, the key is tried, and the message that it could not be had names the holder as the
// mark does, with what to do; its OK leaves the switch off.
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileHeldKeys : public BothProgramsTest {
 protected:
  ZentileHeldKeys() : BothProgramsTest(PrivateDisplay::kOpenboxAsShipped) {
    logRules += ";zentile.app.debug=true;zentile.settings.store.debug=true";
  }
  // Zentile started with the settings on Window List, Basic, its start-up message answered, and the
  // settings application opened through it with the list's key marked held: its window.
  xcb_window_t settingsWithTheListKeyMarkedHeld() {
    writeDomain(platform::bundle::kPreferencesIdentifier,
                {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(0)}});
    zentile = startZentile(log);
    if (!zentileStarted()) return XCB_WINDOW_NONE;
    if (!waitFor(
            [&] {
              return logHasAfter("held by another program at start-up, left switched on: Alt+Tab  Window List", 0);
            },
            10))
      return XCB_WINDOW_NONE;
    // The user reads the start-up message and closes it; the settings are the record from then on.
    if (!answerZentileNotice(zentile, [&](const std::vector<std::string>& a) { return runOnDisplay(a); }))
      return XCB_WINDOW_NONE;
    const xcb_window_t settings = openSettingsThroughZentile();
    if (settings == XCB_WINDOW_NONE ||
        !waitFor(
            [&] {
              return logHasAfter(
                  "recorder windowListHotKey marked held: Another program (often the window manager) holds", 0);
            },
            20))
      return XCB_WINDOW_NONE;
    return settings;
  }
  // Clicks the settings window at a point it logged.
  void clickAt(xcb_window_t settings, const std::pair<int, int>& at) {
    runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(at.first),
                  std::to_string(at.second)});
    runOnDisplay({"xdotool", "click", "1"});
  }
  bool logHasAfter(const std::string& text, std::size_t since) {
    return fileText(log).find(text, since) != std::string::npos;
  }
  // The held hot keys Zentile last told the settings application of since the log was `since`
  // long (" Zentile.hotkey.a Zentile.hotkey.b"); nullopt before it told any.
  std::optional<std::string> toldHeldSince(std::size_t since) {
    const std::string text = fileText(log), needle = "held hot keys:";
    const std::size_t at = text.rfind(needle);
    if (at == std::string::npos || at < since) return std::nullopt;
    return text.substr(at + needle.size(), text.find('\n', at) - at - needle.size()) + " ";
  }
};

TEST_F(ZentileHeldKeys, TheWindowListRowShowsItsKeyHeldUntilAFreeOneIsRegistered) {
  ASSERT_FALSE(display.display().empty());
  const xcb_window_t settings = settingsWithTheListKeyMarkedHeld();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> recorder;
  ASSERT_TRUE(waitFor([&] { return (recorder = pointAfter("basic windowListHotKey in window at ")).has_value(); }, 20))
      << fileText(log);
  saveWindowPicture(settings, "held-window-list-key");
  EXPECT_EQ(count("recorder windowListHotKey no longer marked held"), 0u) << fileText(log);

  // A free key recorded in its place: Zentile registers it and tells the settings that nothing is
  // held, and the mark goes.
  const std::size_t before = fileText(log).size();
  clickAt(settings, *recorder);
  ASSERT_TRUE(
      waitFor([&] { return logHasAfter("recording message beginRecording Zentile.hotkey.windowList", before); }, 10))
      << fileText(log);
  runOnDisplay({"xdotool", "key", "ctrl+shift+F11"});
  EXPECT_TRUE(waitFor(
      [&] {
        const auto told = toldHeldSince(before);
        return told && told->find(" Zentile.hotkey.windowList ") == std::string::npos;
      },
      10))
      << fileText(log);
  EXPECT_TRUE(waitFor([&] { return logHasAfter("recorder windowListHotKey no longer marked held", before); }, 10))
      << fileText(log);
  EXPECT_FALSE(logHasAfter("recorder windowListHotKey marked held", before)) << fileText(log);
  saveWindowPicture(settings, "freed-window-list-key");
}

TEST_F(ZentileHeldKeys, SwitchedOnAgainTheListKeyIsSaidToBeHeldByAnotherProgram) {
  ASSERT_FALSE(display.display().empty());
  const xcb_window_t settings = settingsWithTheListKeyMarkedHeld();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> check;
  ASSERT_TRUE(
      waitFor([&] { return (check = pointAfter("basic checkWindowListShortCut in window at ")).has_value(); }, 20))
      << fileText(log);
  std::size_t since = fileText(log).size();
  clickAt(settings, *check);
  ASSERT_TRUE(waitFor([&] { return zentileRead("FlagWindowListShortCut", since); }, 10)) << fileText(log);
  // On again: Zentile tries the key, openbox still has it, and the message says that another
  // program holds it (not another hot key of Zentile's), and how to free it or record another.
  since = fileText(log).size();
  clickAt(settings, *check);
  ASSERT_TRUE(waitFor([&] { return logHasAfter("hot key alert:", since); }, 10)) << fileText(log);
  const std::string text = fileText(log);
  const std::size_t at = text.find("hot key alert:", since);
  const std::string alert = text.substr(at, text.find('\n', at) - at);
  EXPECT_NE(alert.find("“Alt+Tab” could not be registered"), std::string::npos) << alert;
  EXPECT_NE(alert.find("Another program (often the window manager) holds it"), std::string::npos) << alert;
  EXPECT_NE(alert.find("Free it there"), std::string::npos) << alert;
  EXPECT_NE(alert.find("record another key"), std::string::npos) << alert;
  EXPECT_EQ(alert.find("another hot key"), std::string::npos) << alert;
  // Its OK, with the message's focus: the switch stays off.
  ASSERT_TRUE(waitFor(
      [&] {
        const xcb_window_t focus = view.inputFocus();
        return focus != settings && focus > XCB_INPUT_FOCUS_POINTER_ROOT;
      },
      10));
  since = fileText(log).size();
  runOnDisplay({"xdotool", "key", "Return"});
  ASSERT_TRUE(waitFor([&] { return zentileRead("FlagWindowListShortCut", since); }, 10)) << fileText(log);
  EXPECT_NE(fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString())
                .find("\"FlagWindowListShortCut\": {\"bool\":false}"),
            std::string::npos)
      << fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString());
}

}  // namespace
}  // namespace zentile_test
