// The real Zentile and Zentile Preferences together on a private display with openbox and an
// xterm, driven by XTest keys and clicks only. A window operation's hot key recorded anew in the
// settings application's hot-key list (a sheet a little smaller than the settings window, not the
// screen; its recording popover shows on the screen over the sheet)
// moves the xterm, the old key no longer does; recording the
// default again gives the default back. The list's bulk buttons switch every window operation's key
// off and on in Zentile, and restore defaults brings back a key recorded over. A key the settings
// file holds in a form that cannot be read shows as no key, and recording one repairs it. The
// favourite window's picker takes the xterm by a real click and stores it. A key of Zentile's
// recorded on a page's first row shows its "already used" note clear of the recorder's tooltip,
// and both clear of the page's title and description. Every check is an X query of the test's
// own, the settings files or the programs' log.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileRecording : public BothProgramsTest {
 protected:
  // Zentile says when it registers a hot key, which it does a moment after a recording has ended.
  // It also says when it hears that the settings application records a hot key.
  ZentileRecording() { logRules += ";zentile.platform.x11.debug=true;zentile.app.debug=true"; }
  std::size_t occurrences(const std::string& line) {
    const std::string all = fileText(log);
    std::size_t n = 0;
    for (auto at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++n;
    return n;
  }
  std::size_t registrations(const std::string& identifier) {
    return occurrences("hot key " + identifier + " registered");
  }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  // Zentile, then its settings application started from its bundle, both logging into `log`.
  void startBoth(const PlistDictionary& ownDomain) {
    writeDomain(platform::bundle::kPreferencesIdentifier, ownDomain);
    zentile = startZentile(log);
    ASSERT_TRUE(zentileStarted()) << fileText(log);
    preferences = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log},
                               programEnvironment());
    ASSERT_TRUE(waitFor([&] { return (settings = shownWindowNamed(platform::bundle::kPreferencesName)) != 0; }, 20))
        << fileText(log);
  }
  PlistValue storedZentileValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  void keys(xcb_window_t target, const std::vector<std::string>& sequence) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(target)});
    pump(0.3);
    std::vector<std::string> args = {"xdotool", "key", "--delay", "80"};
    args.insert(args.end(), sequence.begin(), sequence.end());
    run(args);
  }
  bool logHas(const std::string& text) { return fileText(log).find(text) != std::string::npos; }
  xcb_window_t startXterm(const std::string& title) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", "60x15+300+200", "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
    xcb_window_t xterm = XCB_WINDOW_NONE;
    waitFor([&] { return (xterm = shownWindowNamed(title)) != XCB_WINDOW_NONE; }, 10);
    return xterm;
  }
  // Whether Zentile has let Control+Option+`key` go: Zentile takes a hot key by a grab of it on the
  // root, and once no client holds the combination a grab of the test's own succeeds (and is let go
  // again); the key then reaches the focused window. Asked of the server until it says so, where a
  // press would have to wait out a bound to show that nothing moved.
  bool zentileLetGo(std::uint16_t key) {
    return waitFor(
        [&] {
          xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
          if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
          }
          const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
          const xcb_keycode_t code = x().keyboard.keycodeForVirtualKey(key);
          const std::uint16_t mods = XCB_MOD_MASK_CONTROL | x().keyboard.modifierMap().alt;
          xcb_generic_error_t* err = xcb_request_check(
              c, xcb_grab_key_checked(c, 1, root, mods, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
          const bool free = err == nullptr;
          std::free(err);
          if (free) xcb_request_check(c, xcb_ungrab_key_checked(c, code, root, mods));
          xcb_disconnect(c);
          return free;
        },
        10);
  }
  // Puts the xterm mid-screen, presses `combination` on it, and tells whether it went to the left
  // half (within 4 s).
  bool keyArrangesLeftHalf(xcb_window_t xterm, const std::string& combination) {
    run({"xdotool", "windowmove", std::to_string(xterm), "400", "250"});
    waitFor([&] { return view.frameOf(xterm).minX() >= 390; }, 5);
    keys(xterm, {combination});
    const Rect area = view.workArea();
    return waitFor([&] { return view.frameOf(xterm).minX() - area.minX() < 20; }, 4);
  }

  // Opens the hot-key list from the basic page's button (which has the keyboard once the sheet
  // ends); the list's first switch takes the keyboard.
  xcb_window_t openHotKeyList(const std::vector<std::string>& toButton) {
    keys(settings, toButton);
    xcb_window_t sheet = XCB_WINDOW_NONE;
    waitFor([&] { return (sheet = shownWindowNamed("Hot Keys of the Window Operations")) != 0; }, 10);
    return sheet;
  }
  xcb_window_t settings = XCB_WINDOW_NONE;
  pid_t preferences = -1;  // the settings application (the shell execs it)
};

TEST_F(ZentileRecording, ANewKeyRecordedForAWindowOperationMovesTheWindowAndTheOldOneNoLonger) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The window manager's basic page, its margin switched on (its controls then take the keyboard).
  // The split assist stays off: it would open beside the settings window after each placement.
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagWindowOperationMargin", PlistValue::boolean(true)},
                                                     {"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}});
  startBoth({{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(0)}});
  const xcb_window_t xterm = startXterm("recorded-xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  ASSERT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+Left")) << "the default key works\n" << fileText(log);

  // From the page sidebar past the margin's controls to the hot-key list's button, which opens the
  // sheet; there, past twelve rows (a switch and a recorder each), to the recorder of Left.
  keys(settings, {"Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  xcb_window_t sheet = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (sheet = shownWindowNamed("Hot Keys of the Window Operations")) != 0; }, 10))
      << fileText(log);
  // The sheet keeps its own size, at least 560 x 420 and a little smaller than the settings window
  // it belongs to, rather than the screen's.
  const Rect settingsFrame = view.frameOf(settings);
  Rect sheetFrame;
  EXPECT_TRUE(waitFor([&] {
    sheetFrame = view.frameOf(sheet);
    return sheetFrame.size.width >= 560 && sheetFrame.size.height >= 420;
  })) << sheetFrame;
  EXPECT_LT(sheetFrame.size.width, settingsFrame.size.width) << sheetFrame << " for " << settingsFrame;
  EXPECT_LT(sheetFrame.size.height, settingsFrame.size.height) << sheetFrame << " for " << settingsFrame;
  EXPECT_LT(sheetFrame.size.width, view.workArea().size.width) << sheetFrame;
  pump(0.5);  // its first paint at that size
  saveWindowPicture(sheet, "hot-key-sheet");
  std::vector<std::string> toLeft(25, "Tab");
  toLeft.push_back("space");
  keys(sheet, toLeft);
  ASSERT_TRUE(waitFor([&] { return logHas("recording message beginRecording Zentile.hotkey.windowOperationLeft"); }))
      << fileText(log);
  // The recording popover over the sheet shows its face, not a black box, with no compositor here.
  Rect popover;
  ASSERT_TRUE(waitFor([&] { return !rectIsEmpty(popover = view.shownPopUp()); })) << "no recording popover";
  EXPECT_TRUE(waitFor([&] { return view.shownBlackShare(popover) < 0.2; }))
      << "black share " << view.shownBlackShare(popover) << " of the popover at " << popover;
  const std::size_t registered = registrations("Zentile.hotkey.windowOperationLeft");
  keys(sheet, {"ctrl+alt+b"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationLeftHotKey")["keyCode"].toInt() == 11; }))
      << fileText(log);
  EXPECT_EQ(storedZentileValue("windowOperationLeftHotKey")["modifierFlags"].toInt(),
            platform::kModifierControl | platform::kModifierOption);
  ASSERT_TRUE(waitFor([&] { return logHas("recording message endRecording Zentile.hotkey.windowOperationLeft"); }));
  ASSERT_TRUE(waitFor([&] { return registrations("Zentile.hotkey.windowOperationLeft") > registered; }, 10))
      << "Zentile takes the new key\n"
      << fileText(log);

  EXPECT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+b")) << "the new key\n" << fileText(log);
  EXPECT_TRUE(zentileLetGo(platform::kVK_LeftArrow)) << "the old key is free\n" << fileText(log);

  // The default again: recorded, it is the registered one, so the setting is removed.
  keys(sheet, {"space"});
  ASSERT_TRUE(waitFor([&] {
    const std::string text = fileText(log);
    const std::string began = "recording message beginRecording Zentile.hotkey.windowOperationLeft";
    return text.find(began) != text.rfind(began);
  })) << fileText(log);
  const std::size_t recorded = registrations("Zentile.hotkey.windowOperationLeft");
  keys(sheet, {"ctrl+alt+Left"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationLeftHotKey").isNone(); })) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return registrations("Zentile.hotkey.windowOperationLeft") > recorded; }, 10))
      << "Zentile takes the default key again\n"
      << fileText(log);
  EXPECT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+Left")) << "the default key again\n" << fileText(log);
  EXPECT_TRUE(zentileLetGo(platform::kVK_ANSI_B)) << "the recorded key is free again\n" << fileText(log);
}

// A stored key the settings file holds in a form that cannot be read: Zentile registers nothing for
// it and keeps its switch, and Zentile Preferences shows the recorder as it shows no key (the same
// picture of its window as with the key stored as none and the switch on), not as the default key.
// Recording a key there repairs it: Zentile takes the new key.
TEST_F(ZentileRecording, AnUnreadableStoredKeyShowsAsNoKeyAndRecordingOneRepairsIt) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const auto writeZentileFile = [&](const std::string& record) {
    QDir(dir.path()).mkpath("Zentile");
    QFile f(domainPath(platform::bundle::kZentileIdentifier) + ".new");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The margin's controls take the keyboard, as on the way to the recorder below.
    f.write(QByteArray::fromStdString(
        R"({"format": "zentile-settings", "version": 1, "values": {"FlagWindowOperationMargin": {"bool": true},
           "FlagWindowOperationHotKeyAssist": {"bool": false}, "FlagWindowOperationContextMenuShortCut": {"bool": true},
           "windowOperationContextMenuHotKey": )" +
        record + "}}"));
    f.close();
    ASSERT_EQ(std::rename((domainPath(platform::bundle::kZentileIdentifier) + ".new").toLocal8Bit().constData(),
                          domainPath(platform::bundle::kZentileIdentifier).toLocal8Bit().constData()),
              0);
  };
  // The settings window's pixels, read from the screen once two reads in a row agree.
  const auto settledPicture = [&] {
    std::vector<std::uint32_t> last, now;
    const auto read = [&] {
      std::vector<std::uint32_t> pixels;
      view.shownShare(view.frameOf(settings), [&](int red, int green, int blue) {
        pixels.push_back(std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue));
        return true;
      });
      return pixels;
    };
    waitFor([&] {
      last = std::exchange(now, read());
      return !now.empty() && now == last;
    });
    return now;
  };
  writeZentileFile(R"({"dict": {"keyCode": {"int32": "x"}}})");
  startBoth({{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(0)}});
  ASSERT_TRUE(waitFor([&] {
    return logHas("the stored key of Zentile.hotkey.windowOperationContextMenu") &&
           logHas("recorder windowOperationContextMenuHotKey holds a record that does nothing");
  })) << fileText(log);
  const std::vector<std::uint32_t> unreadable = settledPicture();

  // From the page sidebar past the margin's controls and the hot key's switch to its recorder.
  const std::size_t registered = registrations("Zentile.hotkey.windowOperationContextMenu");
  keys(settings, {"Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  ASSERT_TRUE(waitFor([&] {
    return logHas("recording message beginRecording Zentile.hotkey.windowOperationContextMenu");
  })) << fileText(log);
  keys(settings, {"ctrl+alt+b"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationContextMenuHotKey")["keyCode"].toInt() == 11; }))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return registrations("Zentile.hotkey.windowOperationContextMenu") > registered; }, 10))
      << "Zentile takes the recorded key\n"
      << fileText(log);
  EXPECT_EQ(storedZentileValue("FlagWindowOperationContextMenuShortCut"), PlistValue::boolean(true));
  run({"xdotool", "mousemove", "900", "500"});
  keys(settings, {"ctrl+alt+b"});
  EXPECT_TRUE(waitFor([&] { return view.shownPopUp().size.width > 0; }, 10)) << "the operations menu\n"
                                                                             << fileText(log);
  run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(waitFor([&] { return view.shownPopUp().size.width == 0; }, 10));

  // The same page opened anew over a record of no key, the switch on: the same picture.
  stopSettingsApplicationsOn(display.display());
  ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10));
  writeZentileFile(R"({"dict": {"noHotKey": {"bool": true}}})");
  const std::size_t starts = count("Zentile Preferences 0.1.0 started");
  spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log},
               programEnvironment());
  ASSERT_TRUE(waitFor(
      [&] {
        return count("Zentile Preferences 0.1.0 started") > starts &&
               (settings = shownWindowNamed(platform::bundle::kPreferencesName)) != 0;
      },
      20))
      << fileText(log);
  const std::vector<std::uint32_t> none = settledPicture();
  ASSERT_FALSE(none.empty());
  EXPECT_TRUE(none == unreadable) << "the unreadable key shows as no key does";
}

// A preset's own key recorded for a window operation: the popover over the recorder names the
// preset, its unregister button takes the key from the preset (stored with its key off) and gives
// it to the operation, whose placing the key then does.
TEST_F(ZentileRecording, RecordingAPresetsKeyForAnOperationNamesThePresetAndUnregisteringHandsItOver) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The left 30 % of the work area for every application, on Control-Option-B (key code 11).
  const auto number = [](std::int64_t v) { return PlistValue::integer(v); };
  const PlistValue preset = PlistValue::dictionary(
      {{"title", PlistValue::string("Left 30 %")},
       {"presetAllID", number(1)},
       {"shortcut", PlistValue::boolean(true)},
       {"hotkey",
        PlistValue::dictionary({{"keyCode", number(11)},
                                {"modifierFlags", number(platform::kModifierControl | platform::kModifierOption)},
                                {"characters", PlistValue::string("b")},
                                {"charactersIgnoringModifiers", PlistValue::string("b")}})},
       {"modeType", number(0)},
       {"xType", number(1)},
       {"yType", number(1)},
       {"xValue", PlistValue::real(0)},
       {"yValue", PlistValue::real(0)},
       {"widthType", number(3)},
       {"widthValue", PlistValue::real(30)},
       {"heightType", number(3)},
       {"heightValue", PlistValue::real(100)}});
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagWindowOperationMargin", PlistValue::boolean(true)},
               {"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)},
               {"WindowOperationPresetDict", PlistValue::dictionary({{"all", PlistValue::array({preset})}})}});
  startBoth({{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(0)}});
  const xcb_window_t xterm = startXterm("preset-key-xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  // At the left edge, a third of the width or less (the preset) or about half (the operation).
  const auto placedLeft = [&](double fromShare, double toShare) {
    const Rect frame = view.frameOf(xterm), area = view.workArea();
    return frame.minX() - area.minX() < 30 && frame.size.width > area.size.width * fromShare &&
           frame.size.width < area.size.width * toShare;
  };
  const auto keyPlaces = [&](double fromShare, double toShare) {
    run({"xdotool", "windowmove", std::to_string(xterm), "400", "250"});
    waitFor([&] { return view.frameOf(xterm).minX() >= 390; }, 5);
    keys(xterm, {"ctrl+alt+b"});
    return waitFor([&] { return placedLeft(fromShare, toShare); }, 4);
  };
  ASSERT_TRUE(keyPlaces(0.2, 0.36)) << "the preset's key works: " << view.frameOf(xterm) << "\n" << fileText(log);

  // The recorder of Left in the hot-key list, as above; the preset's key pressed into it.
  xcb_window_t sheet =
      openHotKeyList({"Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  ASSERT_NE(sheet, XCB_WINDOW_NONE) << fileText(log);
  std::vector<std::string> toLeft(25, "Tab");
  toLeft.push_back("space");
  const std::size_t recording = occurrences("the settings application records a hot key: true");
  keys(sheet, toLeft);
  ASSERT_TRUE(waitFor([&] { return logHas("recording message beginRecording Zentile.hotkey.windowOperationLeft"); }))
      << fileText(log);
  // Zentile hears of the recording through the settings application's file; until then the key
  // would still place the focused window as the preset does.
  ASSERT_TRUE(waitFor([&] { return occurrences("the settings application records a hot key: true") > recording; }))
      << fileText(log);
  const std::size_t registered = registrations("Zentile.hotkey.windowOperationLeft");
  keys(sheet, {"ctrl+alt+b"});
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(waitFor(
      [&] { return (button = pointAfter("recording popover unregisterButton on screen at ")).has_value(); }, 10))
      << fileText(log);
  EXPECT_TRUE(after("recording popover shows").value_or("").find("the preset \u201CLeft 30 %\u201D") !=
              std::string::npos)
      << after("recording popover shows").value_or("no popover text");
  run({"xdotool", "mousemove", "--sync", std::to_string(button->first), std::to_string(button->second)});
  run({"xdotool", "click", "1"});

  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationLeftHotKey")["keyCode"].toInt() == 11; }, 10))
      << "the operation took the key\n"
      << fileText(log);
  EXPECT_EQ(storedZentileValue("windowOperationLeftHotKey")["modifierFlags"].toInt(),
            platform::kModifierControl | platform::kModifierOption);
  const PlistValue stored = storedZentileValue("WindowOperationPresetDict")["all"];
  ASSERT_EQ(stored.kind(), PlistValue::Kind::Array);
  EXPECT_FALSE(stored.toArray().at(0)["shortcut"].toBool()) << "the preset's key is off where it is stored";
  ASSERT_TRUE(waitFor([&] { return registrations("Zentile.hotkey.windowOperationLeft") > registered; }, 10))
      << "Zentile takes the key for the operation\n"
      << fileText(log);
  EXPECT_TRUE(keyPlaces(0.42, 0.52)) << "the key places the left half now: " << view.frameOf(xterm) << "\n"
                                     << fileText(log);
}

TEST_F(ZentileRecording, TheAlreadyUsedNoteAndTheTooltipStayClearOfEachOtherAndThePageHeading) {
  ASSERT_FALSE(display.display().empty());
  // Window Manager, Maximize Slim: its recorder is the page's first control, under the title.
  startBoth({{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(5)}});
  std::optional<std::pair<int, int>> recorder;
  ASSERT_TRUE(waitFor(
      [&] {
        return (recorder = pointAfter("maximize slim windowOperationMaximizeSlimHotKey in window at ")).has_value();
      },
      20))
      << fileText(log);
  const std::vector<std::string> shownBefore =
      searchedWindows([&](const auto& a) { return run(a); }, {"--onlyvisible", "--pid", std::to_string(preferences)});
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  run({"xdotool", "mousemove", "--window", std::to_string(settings), std::to_string(recorder->first),
       std::to_string(recorder->second)});
  run({"xdotool", "click", "1"});
  ASSERT_TRUE(waitFor([&] {
    return logHas("recording message beginRecording Zentile.hotkey.windowOperationMaximizeSlim");
  })) << fileText(log);
  // Zentile hears of the recording through the settings application's file, and then reports its
  // own key's press rather than acting on it.
  ASSERT_TRUE(waitFor([&] { return logHas("the settings application records a hot key: true"); })) << fileText(log);
  // Ctrl+Alt+Right is Zentile's right half: Zentile says it is used, and the note shows.
  run({"xdotool", "key", "ctrl+alt+Right"});
  ASSERT_TRUE(waitFor([&] { return logHas("recording popover page heading on screen at "); }, 10)) << fileText(log);
  // The page's title and description, as the settings application placed them.
  std::vector<Rect> heading;
  const std::string text = fileText(log);
  for (std::size_t at = text.find("recording popover page heading on screen at "); at != std::string::npos;
       at = text.find("recording popover page heading on screen at ", at + 1)) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(text.c_str() + at + 44, "%d %d %d %d", &x, &y, &w, &h) == 4) heading.emplace_back(x, y, w, h);
  }
  ASSERT_EQ(heading.size(), 2u) << fileText(log);
  // The note and the tooltip as the server has them: the application's shown windows but its own.
  std::vector<Rect> popovers;
  ASSERT_TRUE(waitFor(
      [&] {
        popovers.clear();
        for (const std::string& id : searchedWindows([&](const auto& a) { return run(a); },
                                                     {"--onlyvisible", "--pid", std::to_string(preferences)}))
          if (std::find(shownBefore.begin(), shownBefore.end(), id) == shownBefore.end())
            popovers.push_back(view.frameOf(static_cast<xcb_window_t>(std::strtoul(id.c_str(), nullptr, 10))));
        return popovers.size() == 2;
      },
      10))
      << popovers.size() << " popovers\n"
      << fileText(log);
  std::cout << "the note and the tooltip at " << popovers[0] << " and " << popovers[1] << ", the title at "
            << heading[0] << ", the description at " << heading[1] << "\n";
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
  };
  EXPECT_FALSE(overlap(popovers[0], popovers[1])) << popovers[0] << " and " << popovers[1];
  for (const Rect& p : popovers)
    for (const Rect& h : heading) EXPECT_FALSE(overlap(p, h)) << p << " over the page's heading " << h;
  run({"xdotool", "key", "Escape"});
}

TEST_F(ZentileRecording, TheListsBulkButtonsTurnEveryKeyOffAndOnAndRestoreTheDefaults) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The split assist stays off: it would open beside the settings window after each placement.
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagWindowOperationMargin", PlistValue::boolean(true)},
                                                     {"FlagWindowOperationHotKeyAssist", PlistValue::boolean(false)}});
  startBoth({{"SelectedIndex", PlistValue::integer32(3)}, {"WindowOperationSelectedIndex", PlistValue::integer32(0)}});
  const xcb_window_t xterm = startXterm("bulk-xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);
  ASSERT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+Left")) << "the default key works\n" << fileText(log);

  // Under the rows: enable all, disable all, restore defaults, done; back from the first switch.
  xcb_window_t sheet =
      openHotKeyList({"Right", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space"});
  ASSERT_NE(sheet, XCB_WINDOW_NONE) << fileText(log);
  keys(sheet, {"shift+Tab", "shift+Tab", "shift+Tab", "space"});
  ASSERT_TRUE(waitFor([&] {
    return storedZentileValue("FlagWindowOperationLeftShortCut") == PlistValue::boolean(false);
  })) << fileText(log);
  EXPECT_TRUE(zentileLetGo(platform::kVK_LeftArrow)) << "disabled\n" << fileText(log);

  keys(sheet, {"shift+Tab", "space"});
  ASSERT_TRUE(waitFor([&] {
    return storedZentileValue("FlagWindowOperationLeftShortCut") == PlistValue::boolean(true);
  })) << fileText(log);
  EXPECT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+Left")) << "enabled again\n" << fileText(log);

  // Another key for Left: past the enable button's neighbours and twelve rows to its recorder.
  std::vector<std::string> toLeft(3 + 1 + 25, "Tab");
  toLeft.push_back("space");
  keys(sheet, toLeft);
  ASSERT_TRUE(waitFor([&] { return logHas("recording message beginRecording Zentile.hotkey.windowOperationLeft"); }))
      << fileText(log);
  const std::size_t registered = registrations("Zentile.hotkey.windowOperationLeft");
  keys(sheet, {"ctrl+alt+b"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationLeftHotKey")["keyCode"].toInt() == 11; }))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return registrations("Zentile.hotkey.windowOperationLeft") > registered; }, 10))
      << "Zentile takes the new key\n"
      << fileText(log);
  EXPECT_TRUE(zentileLetGo(platform::kVK_LeftArrow)) << "the recorded key replaced it\n" << fileText(log);

  // The sheet again, its restore button, and the alert's first button.
  keys(sheet, {"Escape"});
  ASSERT_TRUE(waitFor([&] { return shownWindowNamed("Hot Keys of the Window Operations") == XCB_WINDOW_NONE; }));
  sheet = openHotKeyList({"space"});
  ASSERT_NE(sheet, XCB_WINDOW_NONE) << fileText(log);
  keys(sheet, {"shift+Tab", "shift+Tab", "space"});
  // The alert takes the keyboard from the sheet; its first button is the default.
  xcb_window_t alert = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        alert = static_cast<xcb_window_t>(std::strtoul(run({"xdotool", "getactivewindow"}).c_str(), nullptr, 10));
        return alert != XCB_WINDOW_NONE && alert != sheet;
      },
      10))
      << "the restore alert\n"
      << fileText(log);
  keys(alert, {"Return"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("windowOperationLeftHotKey").isNone(); })) << fileText(log);
  EXPECT_TRUE(keyArrangesLeftHalf(xterm, "ctrl+alt+Left")) << "the default key again\n" << fileText(log);
}

TEST_F(ZentileRecording, TheWindowPickerTakesTheClickedXtermAsTheFavouriteWindow) {
  ASSERT_FALSE(display.display().empty());
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The Switch Window section's favourite-window page.
  startBoth({{"SelectedIndex", PlistValue::integer32(6)}, {"SwitchWindowSelectedIndex", PlistValue::integer32(3)}});
  const xcb_window_t xterm = startXterm("favourite-xterm");
  ASSERT_NE(xterm, XCB_WINDOW_NONE);

  // Past the hot key's switch and recorder to the choose button; the picker shows, the settings hide.
  keys(settings, {"Right", "Tab", "Tab", "Tab", "space"});
  xcb_window_t picker = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor([&] { return (picker = shownWindowNamed("Select a Window")) != 0; }, 10)) << fileText(log);
  EXPECT_TRUE(waitFor([&] { return shownWindowNamed(platform::bundle::kPreferencesName) == XCB_WINDOW_NONE; }, 5))
      << "the settings window hides while picking";
  // The picker's choose button has the keyboard.
  keys(picker, {"space"});
  // A point of the xterm the picker (always in front) does not cover.
  const Rect frame = view.frameOf(xterm), pickerFrame = view.frameOf(picker);
  Point click = Point{frame.minX() + 10, frame.maxY() - 10};
  for (const Point p : {Point{frame.minX() + 10, frame.minY() + 30}, Point{frame.maxX() - 10, frame.maxY() - 10}})
    if (platform::rectContainsPoint(pickerFrame, click)) click = p;
  ASSERT_FALSE(platform::rectContainsPoint(pickerFrame, click)) << frame << " under " << pickerFrame;
  run({"xdotool", "mousemove", "--sync", std::to_string(int(click.x)), std::to_string(int(click.y))});
  pump(0.3);
  run({"xdotool", "click", "1"});

  ASSERT_TRUE(
      waitFor([&] { return storedZentileValue("FavoriteWindowDict")["title"].toString() == "favourite-xterm"; }, 10))
      << fileText(log);
  std::error_code ec;
  EXPECT_EQ(storedZentileValue("FavoriteWindowDict")["path"].toString(),
            std::filesystem::canonical("/usr/bin/xterm", ec).string());
  // The picker closed and the settings window came back; Zentile took the message.
  EXPECT_TRUE(waitFor([&] { return shownWindowNamed("Select a Window") == XCB_WINDOW_NONE; }, 5));
  EXPECT_TRUE(waitFor([&] { return shownWindowNamed(platform::bundle::kPreferencesName) != XCB_WINDOW_NONE; }, 5));
  pump(0.5);
  EXPECT_FALSE(logHas("favourite window message was ignored")) << fileText(log);
}

}  // namespace
}  // namespace zentile_test
