// The real Zentile and Zentile Preferences under openbox as Debian ships it, which binds Alt+Tab:
// Zentile's window list cannot have its key. Zentile Preferences, opened through Zentile after the
// start-up message is closed, marks that row's recorder as held by another program (its debug
// line, and a picture of the page), and takes the mark away once a free key is recorded there and
// Zentile has registered it and said that nothing is held any more. Switched off and on again
// there instead, the key is tried, and the message that it could not be had names the holder as the
// mark does, with what to do; its OK leaves the switch off. A stored key this keyboard lacks
// (Alt+F13) is said to be no key, in the mark and in the message, never held by another program;
// a preset's own key that a client of the test holds is in the start-up notice and marked on the
// Presets page.
#include <xcb/xcb.h>

#include <QTemporaryDir>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_names.h"
#include "settings/hot_key_record.h"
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
    return settingsWithAMark(
        {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(0)}},
        "held by another program at start-up, left switched on: Alt+Tab  Window List",
        "recorder windowListHotKey marked held: Another program (often the window manager) holds");
  }
  // The same with the settings application on the page `page` names: Zentile's start logs
  // `started`, and the settings application `marked` once it shows the page.
  xcb_window_t settingsWithAMark(const platform::PlistDictionary& page, const std::string& started,
                                 const std::string& marked) {
    writeDomain(platform::bundle::kPreferencesIdentifier, page);
    zentile = startZentile(log);
    if (!zentileStarted()) return XCB_WINDOW_NONE;
    if (!waitFor([&] { return logHasAfter(started, 0); }, 10)) return XCB_WINDOW_NONE;
    // The user reads the start-up message and closes it; the settings are the record from then on.
    if (!answerZentileNotice(zentile, [&](const std::vector<std::string>& a) { return runOnDisplay(a); }))
      return XCB_WINDOW_NONE;
    const xcb_window_t settings = openSettingsThroughZentile();
    if (settings == XCB_WINDOW_NONE || !waitFor([&] { return logHasAfter(marked, 0); }, 20)) return XCB_WINDOW_NONE;
    return settings;
  }
  // The first message's line logged since `since` ("hot key alert: ..."), once it is logged.
  std::optional<std::string> alertSince(std::size_t since) {
    if (!waitFor([&] { return logHasAfter("hot key alert:", since); }, 10)) return std::nullopt;
    const std::string text = fileText(log);
    const std::size_t at = text.find("hot key alert:", since);
    return text.substr(at, text.find('\n', at) - at);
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
  const std::optional<std::string> said = alertSince(since);
  ASSERT_TRUE(said) << fileText(log);
  const std::string alert = *said;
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

TEST_F(ZentileHeldKeys, AStoredKeyThisKeyboardLacksIsSaidToBeNoKeyNotHeld) {
  ASSERT_FALSE(display.display().empty());
  // Alt+F13, recorded on a keyboard that has F13: the test display's keyboard has none.
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagWindowListShortCut", PlistValue::boolean(true)},
               {settings::hotKeySettingsKey("windowList"),
                settings::HotKeyRecord::withKey(platform::kVK_F13, platform::kModifierOption, "", "").toPlist()}});
  const xcb_window_t settings = settingsWithAMark(
      {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(0)}},
      "the stored key of Zentile.hotkey.windowList is no key (key code 105)",
      "recorder windowListHotKey marked held: This keyboard has no key");
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  EXPECT_FALSE(logHasAfter("recorder windowListHotKey marked held: Another program", 0)) << fileText(log);
  std::optional<std::pair<int, int>> check;
  ASSERT_TRUE(
      waitFor([&] { return (check = pointAfter("basic checkWindowListShortCut in window at ")).has_value(); }, 20))
      << fileText(log);
  // Off and on again: tried at once, refused for the same reason, and the message says so.
  std::size_t since = fileText(log).size();
  clickAt(settings, *check);
  ASSERT_TRUE(waitFor([&] { return zentileRead("FlagWindowListShortCut", since); }, 10)) << fileText(log);
  since = fileText(log).size();
  clickAt(settings, *check);
  const std::optional<std::string> alert = alertSince(since);
  ASSERT_TRUE(alert) << fileText(log);
  EXPECT_NE(alert->find("This keyboard has no such key"), std::string::npos) << *alert;
  EXPECT_NE(alert->find("Record another key"), std::string::npos) << *alert;
  EXPECT_EQ(alert->find("Another program"), std::string::npos) << *alert;
  EXPECT_NE(fileText(log).find("which is no key of this keyboard", since), std::string::npos) << fileText(log);
}

TEST_F(ZentileHeldKeys, APresetsKeyAnotherProgramHoldsIsInTheStartUpNoticeAndMarkedOnThePresetsPage) {
  ASSERT_FALSE(display.display().empty());
  // A client of the test's own holds Ctrl+Shift+F9 on the root, as a manager's binding does.
  xcb_connection_t* holder = xcb_connect(display.display().c_str(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(holder));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(holder)).data->root;
  const xcb_keycode_t f9 = x().keyboard.keycodeForVirtualKey(platform::kVK_F9);
  xcb_generic_error_t* refused =
      xcb_request_check(holder, xcb_grab_key_checked(holder, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, f9,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  ASSERT_EQ(refused, nullptr);
  const auto number = [](std::int64_t n) { return PlistValue::integer(n); };
  const PlistValue leftThirty = PlistValue::dictionary(
      {{"title", PlistValue::string("Left 30 %")},
       {"presetAllID", number(1)},
       {"modeType", number(0)},
       {"xType", number(1)},
       {"yType", number(1)},
       {"xValue", PlistValue::real(0)},
       {"yValue", PlistValue::real(0)},
       {"widthType", number(3)},
       {"widthValue", PlistValue::real(30)},
       {"heightType", number(3)},
       {"heightValue", PlistValue::real(100)},
       {"shortcut", PlistValue::boolean(true)},
       {"hotkey",
        settings::HotKeyRecord::withKey(platform::kVK_F9, platform::kModifierControl | platform::kModifierShift, "", "")
            .toPlist()}});
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({leftThirty})}})}});
  // The Presets page of Window Manager.
  const xcb_window_t settings = settingsWithAMark(
      {{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(7)}},
      "held by another program at start-up, left switched on: Ctrl+Shift+F9  Left 30 %",
      "presets marked held: Another program (often the window manager) holds Ctrl+Shift+F9, the key of the preset "
      "“Left 30 %”");
  EXPECT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  // In the same notice as the operation keys openbox holds.
  EXPECT_TRUE(logHasAfter("held by another program at start-up, left switched on: Alt+Tab  Window List", 0))
      << fileText(log);
  // The preset keeps its key for the next start.
  const std::string stored = fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString());
  EXPECT_NE(stored.find("\"shortcut\":{\"bool\":true}"), std::string::npos) << stored;
  if (settings != XCB_WINDOW_NONE) saveWindowPicture(settings, "held-preset-key");
  xcb_disconnect(holder);
}

}  // namespace
}  // namespace zentile_test
