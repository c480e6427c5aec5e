// The real Zentile and Zentile Preferences on a private display under openbox with xterms: a warp
// hot key recorded on the Mouse Cursor section's warp page (a click on its recorder, then
// Ctrl+Alt+Shift+W) puts the pointer on the display's centre in Zentile, as xdotool reads the
// pointer; on two monitors, "The primary display" chosen on the move page sends Zentile's
// move-pointer key to the primary's centre, not to the monitor of the focused xterm; focus keys recorded on the Switch Window section's focus page move the focus to the
// neighbouring xterm and back, as the root's _NET_ACTIVE_WINDOW says; and on the previous-window
// appearance page the live preview, opened with its button, grows by the title's strip once the
// title is turned on in Zentile's settings, as the preview's window measures and as the page's
// debug line (the preview's test hook) says. Recorders and buttons are found from the settings
// application's debug lines and pressed through XTest (xdotool).
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/randr_monitor.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTakesTheSwitchWindowPages : public BothProgramsTest {
 protected:
  // Zentile's settings store says which keys it read from a changed file.
  ZentileTakesTheSwitchWindowPages() { logRules += ";zentile.settings.store.debug=true"; }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  std::string windowId(const std::string& title) {
    const std::string id = searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                        {"--onlyvisible", "--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
  }
  long activeWindow() {
    const std::string out = run({"xprop", "-root", "_NET_ACTIVE_WINDOW"});
    const auto at = out.find("# ");
    return at == std::string::npos ? 0 : std::strtol(out.c_str() + at + 2, nullptr, 16);
  }
  bool active(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && activeWindow() == std::atol(id.c_str());
  }
  std::pair<int, int> pointer() {
    int x = -1, y = -1;
    std::sscanf(run({"xdotool", "getmouselocation"}).c_str(), "x:%d y:%d", &x, &y);
    return {x, y};
  }
  PlistValue storedZentileValue(const char* key) {
    const auto values = platform::plist_json::readSettingsFile(
        fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()));
    if (!values) return {};
    const auto it = values->find(key);
    return it == values->end() ? PlistValue() : it->second;
  }
  void clickIn(xcb_window_t window, std::pair<int, int> at) {
    run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
    run({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(at.first),
         std::to_string(at.second), "click", "1"});
  }
  // Opens the settings on a page of a section (its place in the sidebar and among its pages).
  xcb_window_t openOn(int section, const char* pageKey, int page,
                      const platform::PlistDictionary& zentileSettings = {}) {
    writeDomain(platform::bundle::kZentileIdentifier, zentileSettings);
    writeDomain(platform::bundle::kPreferencesIdentifier,
                {{"SelectedIndex", PlistValue::integer32(section)}, {pageKey, PlistValue::integer32(page)}});
    zentile = startZentile(log);
    if (!zentileStarted()) return XCB_WINDOW_NONE;
    return openSettingsThroughZentile();
  }
  // Records `keys` on the recorder the page logged under `recorderLine`, for `identifier`.
  bool record(xcb_window_t settings, const std::string& recorderLine, const std::string& identifier,
              const std::string& keys) {
    std::optional<std::pair<int, int>> at;
    if (!waitFor([&] { return (at = pointAfter(recorderLine + " in window at ")).has_value(); }, 20)) return false;
    const std::size_t begun = count("recording message beginRecording " + identifier);
    const std::size_t ended = count("recording message endRecording " + identifier);
    clickIn(settings, *at);
    if (!waitFor([&] { return count("recording message beginRecording " + identifier) > begun; })) return false;
    run({"xdotool", "key", keys});
    return waitFor([&] { return count("recording message endRecording " + identifier) > ended; });
  }
  // The geometry xwininfo gives the window named `name` (its height), 0 when there is none.
  int heightOfWindowNamed(const std::string& name) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + name + "$"});
    if (id.empty()) return 0;
    const std::string info = run({"xwininfo", "-id", id.substr(0, id.find('\n'))});
    const auto at = info.find("Height:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 7);
  }
  static constexpr platform::ModifierFlags kRecorded =
      platform::kModifierControl | platform::kModifierOption | platform::kModifierShift;
};

TEST_F(ZentileTakesTheSwitchWindowPages, AWarpHotKeyRecordedOnItsPageCentresThePointer) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  startXterm("warp-xterm", "40x10+60+60");
  ASSERT_TRUE(waitFor([&] { return !windowId("warp-xterm").empty(); }, 20));
  // The Mouse Cursor section (the eighth), its third page: warp.
  const xcb_window_t settings = openOn(7, "MouseCursorSelectedIndex", 2);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  ASSERT_TRUE(record(settings, "PMCWarpMouseCursorViewController warpMouseCursorHotKey",
                     "Zentile.hotkey.warpMouseCursor", "ctrl+alt+shift+w"))
      << fileText(log);
  EXPECT_EQ(storedZentileValue("warpMouseCursorHotKey")["keyCode"].toInt(), platform::kVK_ANSI_W);
  EXPECT_EQ(storedZentileValue("warpMouseCursorHotKey")["modifierFlags"].toInt(), kRecorded);
  // Zentile reads its settings file again within 0.1 s.
  pump(0.5);

  activate("warp-xterm");
  run({"xdotool", "mousemove", "30", "30"});
  int w = 0, h = 0;
  std::sscanf(run({"xdotool", "getdisplaygeometry"}).c_str(), "%d %d", &w, &h);
  ASSERT_GT(w, 0);
  const std::pair<int, int> centre{(w + 1) / 2, (h + 1) / 2};
  run({"xdotool", "key", "ctrl+alt+shift+w"});
  EXPECT_TRUE(waitFor([&] { return pointer() == centre; }, 10)) << pointer().first << " " << pointer().second << "\n"
                                                                << fileText(log);
  run({"xdotool", "key", "Escape"});
}

TEST_F(ZentileTakesTheSwitchWindowPages, ThePrimaryDisplayChosenOnTheMovePageTakesThePointerThere) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // Two monitors on the 1280 x 800 root: the primary on the right.
  auto randr = platform::x11::Connection::open(display.display().c_str());
  ASSERT_TRUE(randr);
  setRandrMonitor(*randr, "ZENTILE-MOVE-LEFT", false, Rect(0, 0, 640, 800), XCB_NONE);
  setRandrMonitor(*randr, "ZENTILE-MOVE-PRIMARY", true, Rect(640, 0, 640, 800), firstRandrOutput(*randr));
  startXterm("move-xterm", "40x10+60+300");
  ASSERT_TRUE(waitFor([&] { return !windowId("move-xterm").empty(); }, 20));
  // The Mouse Cursor section, its first page: move, with the destination "the middle of a display".
  const xcb_window_t settings = openOn(
      7, "MouseCursorSelectedIndex", 0,
      {{"TagMoveMouseCursorMoveTo", PlistValue::integer32(1)}, {"MoveMouseCursorVelocity", PlistValue::real(0)}});
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> popUp;
  ASSERT_TRUE(waitFor(
      [&] {
        return (popUp = pointAfter("PMCMoveMouseCursorViewController TagMoveMouseCursorPrimaryDisplay in window at "))
            .has_value();
      },
      20))
      << fileText(log);
  // The pop-up opens on the main display; two rows down stands the primary one.
  const std::size_t before = fileText(log).size();
  clickIn(settings, *popUp);
  ASSERT_TRUE(waitFor([&] { return view.shownPopUp().size.width > 0; }, 10)) << fileText(log);
  run({"xdotool", "key", "--delay", "150", "Down", "Down", "Return"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("TagMoveMouseCursorPrimaryDisplay").toInt() == 3; }, 10))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return zentileRead("TagMoveMouseCursorPrimaryDisplay", before); }, 10)) << fileText(log);

  // The focused xterm is on the left monitor, the main display; the key goes to the primary's centre.
  activate("move-xterm");
  ASSERT_TRUE(waitFor([&] { return active("move-xterm"); }, 10));
  run({"xdotool", "mousemove", "30", "30"});
  run({"xdotool", "key", "ctrl+alt+super+m"});
  const std::pair<int, int> primaryCentre{960, 400};
  EXPECT_TRUE(waitFor([&] { return pointer() == primaryCentre; }, 10))
      << pointer().first << " " << pointer().second << "\n"
      << fileText(log);
}

// The warp page's preview with a radius and a distance out of every range in Zentile's settings
// (an edited or imported file): the preview still opens, held to the ranges the page offers (a
// radius of 1e10 once froze the settings application building the preview's outline).
TEST_F(ZentileTakesTheSwitchWindowPages, TheWarpPreviewOpensWithAHostileRadius) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const xcb_window_t settings = openOn(7, "MouseCursorSelectedIndex", 2,
                                       {{"WarpMouseCursorCenterRadius", PlistValue::real(1e10)},
                                        {"WarpMouseCursorDistance", PlistValue::real(std::nan(""))}});
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(
      waitFor([&] { return (button = pointAfter("warp warpMouseCursorPreviewButton in window at ")).has_value(); }, 20))
      << fileText(log);
  clickIn(settings, *button);
  EXPECT_TRUE(waitFor([&] { return heightOfWindowNamed("Zentile Preferences warp preview") > 0; }, 10))
      << fileText(log);
  EXPECT_TRUE(waitFor([&] { return after("warp preview shows type ").has_value(); }, 10)) << fileText(log);
}

TEST_F(ZentileTakesTheSwitchWindowPages, FocusKeysRecordedOnTheirPageFocusTheNeighbouringXterm) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  startXterm("focus-left", "50x10+40+500");
  startXterm("focus-right", "50x10+420+500");
  for (const char* t : {"focus-left", "focus-right"}) ASSERT_TRUE(waitFor([&] { return !windowId(t).empty(); }, 20));
  // The Switch Window section (the seventh), its seventh page: focus window.
  const xcb_window_t settings = openOn(6, "SwitchWindowSelectedIndex", 6);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  ASSERT_TRUE(record(settings, "PSWFocusWindowViewController focusWindowRightHotKey", "Zentile.hotkey.focusWindowRight",
                     "ctrl+alt+shift+period"))
      << fileText(log);
  ASSERT_TRUE(record(settings, "PSWFocusWindowViewController focusWindowLeftHotKey", "Zentile.hotkey.focusWindowLeft",
                     "ctrl+alt+shift+comma"))
      << fileText(log);
  EXPECT_EQ(storedZentileValue("focusWindowRightHotKey")["keyCode"].toInt(), platform::kVK_ANSI_Period);
  // Out of the way: the focus keys look for the xterms alone.
  run({"xdotool", "windowminimize", std::to_string(settings)});
  pump(0.5);

  activate("focus-right");
  activate("focus-left");
  ASSERT_TRUE(waitFor([&] { return active("focus-left"); }, 10));
  run({"xdotool", "key", "ctrl+alt+shift+period"});
  EXPECT_TRUE(waitFor([&] { return active("focus-right"); }, 10)) << fileText(log);
  run({"xdotool", "key", "ctrl+alt+shift+comma"});
  EXPECT_TRUE(waitFor([&] { return active("focus-left"); }, 10)) << fileText(log);
}

TEST_F(ZentileTakesTheSwitchWindowPages, TheSwitchersPreviewGrowsByTheTitleOnceItIsOn) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  // The Switch Window section, its third page: the switcher's appearance.
  const xcb_window_t settings = openOn(6, "SwitchWindowSelectedIndex", 2);
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(waitFor(
      [&] {
        return (button = pointAfter("previous window appearance windowListPreviousWindowPreviewButton in window at "))
            .has_value();
      },
      20))
      << fileText(log);
  clickIn(settings, *button);
  const std::string preview = "Zentile Preferences previous-window preview";
  int before = 0;
  ASSERT_TRUE(waitFor([&] { return (before = heightOfWindowNamed(preview)) > 0; }, 10)) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return after("previous window preview thumbnail ").has_value(); }, 5));
  EXPECT_NE(after("previous window preview thumbnail ")->find("title 0"), std::string::npos);

  // Turned on in Zentile's settings (as Zentile's store holds it): the preview grows by the strip.
  writeDomain(platform::bundle::kZentileIdentifier,
              {{"FlagWindowListPreviousWindowShowTitle", PlistValue::boolean(true)}});
  EXPECT_TRUE(waitFor(
      [&] {
        const auto line = after("previous window preview thumbnail ");
        return line && line->find("title 1") != std::string::npos;
      },
      10))
      << fileText(log);
  EXPECT_TRUE(waitFor([&] { return heightOfWindowNamed(preview) > before + 10; }, 10))
      << before << " then " << heightOfWindowNamed(preview);
  saveWindowPicture(
      static_cast<xcb_window_t>(std::strtoul(
          searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + preview + "$"})
              .c_str(),
          nullptr, 10)),
      "previous_window_preview");
}

}  // namespace
}  // namespace zentile_test
