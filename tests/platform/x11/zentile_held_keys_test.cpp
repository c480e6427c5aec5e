// The real Zentile and Zentile Preferences under openbox as Debian ships it, which binds Alt+Tab:
// Zentile's window list cannot have its key. Zentile Preferences, opened through Zentile after the
// start-up message is closed, marks that row's recorder as held by another program (its debug
// line, and a picture of the page), and takes the mark away once a free key is recorded there and
// Zentile has registered it and said that nothing is held any more.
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
  ZentileHeldKeys() : BothProgramsTest(PrivateDisplay::kOpenboxAsShipped) { logRules += ";zentile.app.debug=true"; }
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
  // The settings open on Window List, Basic, where the list's hot key is.
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  ASSERT_TRUE(waitFor(
      [&] { return logHasAfter("held by another program at start-up, left switched on: Alt+Tab  Window List", 0); },
      10))
      << fileText(log);
  // The user reads the start-up message and closes it; the settings are the record from then on.
  ASSERT_TRUE(answerZentileNotice(zentile, [&](const std::vector<std::string>& a) { return runOnDisplay(a); }));

  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  ASSERT_TRUE(waitFor(
      [&] {
        return logHasAfter("recorder windowListHotKey marked held: Another program (often the window manager) holds",
                           0);
      },
      20))
      << fileText(log);
  std::optional<std::pair<int, int>> recorder;
  ASSERT_TRUE(waitFor([&] { return (recorder = pointAfter("basic windowListHotKey in window at ")).has_value(); }, 20))
      << fileText(log);
  saveWindowPicture(settings, "held-window-list-key");
  EXPECT_EQ(count("recorder windowListHotKey no longer marked held"), 0u) << fileText(log);

  // A free key recorded in its place: Zentile registers it and tells the settings that nothing is
  // held, and the mark goes.
  const std::size_t before = fileText(log).size();
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  runOnDisplay({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(recorder->first),
                std::to_string(recorder->second)});
  runOnDisplay({"xdotool", "click", "1"});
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

}  // namespace
}  // namespace zentile_test
