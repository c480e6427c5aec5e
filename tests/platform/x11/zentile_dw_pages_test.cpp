// The real Zentile and Zentile Preferences on a private display under openbox with two xterms: a
// hot key recorded on the Desktop Windows basic page (a click on its recorder, then Ctrl+Alt+Shift+G)
// opens Zentile's grid, and Q typed into the in-grid key sheet's Close field makes Q close the
// selected xterm in the open grid while W no longer does. The recorder, the sheet's button and its
// field are found from the settings application's debug lines; the grid's opening from Zentile's
// log, the xterms' existence with xwininfo, a client of its own. On the appearance page the live
// preview follows a larger thumbnail size written into Zentile's settings: its cells (as the
// settings application logs them) and its panel (as xwininfo measures it) grow.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/key_assign_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTakesTheDesktopWindowsPages : public BothProgramsTest {
 protected:
  ZentileTakesTheDesktopWindowsPages() { logRules += ";zentile.features.desktop_windows.info=true"; }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  std::string windowId(const std::string& title) {
    const std::string id =
        searchedText([&](const std::vector<std::string>& a) { return run(a); }, {"--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  bool exists(const std::string& id) { return run({"xwininfo", "-id", id}).find("Map State") != std::string::npos; }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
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
  // Presses the new hot key and waits for Zentile to say the grid opened (kept open, as set).
  bool openGrid() {
    const std::size_t before = count("opened (type");
    run({"xdotool", "key", "ctrl+alt+shift+g"});
    return waitFor([&] { return count("opened (type") > before; }, 10);
  }
};

TEST_F(ZentileTakesTheDesktopWindowsPages, ARecordedHotKeyOpensTheGridAndQClosesItsSelectedWindow) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  startXterm("dk-one", "40x10+60+60");
  startXterm("dk-two", "40x10+500+60");
  std::string one, two;
  ASSERT_TRUE(waitFor([&] { return !(one = windowId("dk-one")).empty() && !(two = windowId("dk-two")).empty(); }, 20));
  // The grid stays open after the hot key; the settings application opens on the section's basic page.
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagHotKeyCycleWindowsKeep", PlistValue::boolean(true)}});
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(2)}, {"DesktopWindowsSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);

  // The recorder takes Ctrl+Alt+Shift+G (Ctrl+Alt+G is the tweak grid's) through the recording
  // exchange with Zentile.
  std::optional<std::pair<int, int>> recorder, button;
  ASSERT_TRUE(waitFor(
      [&] {
        recorder = pointAfter("desktop windows basic hotKeyCycleWindowsHotKey in window at ");
        button = pointAfter("desktop windows basic keyAssignListButton in window at ");
        return recorder && button;
      },
      20))
      << fileText(log);
  clickIn(settings, *recorder);
  ASSERT_TRUE(waitFor([&] { return count("recording message beginRecording Zentile.hotkey.hotKeyCycleWindows") > 0; }))
      << fileText(log);
  run({"xdotool", "key", "ctrl+alt+shift+g"});
  ASSERT_TRUE(waitFor([&] { return storedZentileValue("hotKeyCycleWindowsHotKey")["keyCode"].toInt() == 5; }))
      << fileText(log);
  EXPECT_EQ(storedZentileValue("hotKeyCycleWindowsHotKey")["modifierFlags"].toInt(),
            platform::kModifierControl | platform::kModifierOption | platform::kModifierShift);
  ASSERT_TRUE(waitFor([&] { return count("recording message endRecording Zentile.hotkey.hotKeyCycleWindows") > 0; }))
      << fileText(log);

  // Q for Close in the in-grid key sheet.
  clickIn(settings, *button);
  std::optional<std::string> sheet;
  std::optional<std::pair<int, int>> field;
  ASSERT_TRUE(waitFor(
      [&] {
        sheet = after("in-grid key sheet window ");
        field = pointAfter("in-grid key HotKeyCycleWindowsCloseKeyAssign field in window at ");
        return sheet && field;
      },
      20))
      << fileText(log);
  const auto sheetWindow = static_cast<xcb_window_t>(std::stoul(*sheet));
  // Clicked once it shows: the manager frames it before it maps, which a busy server does late.
  ASSERT_TRUE(waitFor([&] { return view.isFramed(sheetWindow) && view.viewable(sheetWindow); }, 20));
  const std::size_t taking = count("key field HotKeyCycleWindowsCloseKeyAssign takes keys");
  clickIn(sheetWindow, *field);
  // Typed once the field has the keyboard: the manager hands it over on the click, a busy one late.
  ASSERT_TRUE(waitFor([&] { return count("key field HotKeyCycleWindowsCloseKeyAssign takes keys") > taking; }, 10))
      << fileText(log);
  run({"xdotool", "key", "q"});
  ASSERT_TRUE(waitFor(
      [&] {
        return settings::KeyAssignRecord::fromPlist(storedZentileValue("HotKeyCycleWindowsCloseKeyAssign")) ==
               settings::KeyAssignRecord{12, "q", "Q"};
      },
      10))
      << fileText(log);
  // Zentile reads its settings file again within 0.1 s; it says nothing when it has.
  pump(0.5);

  // On an xterm, the new hot key opens the grid; W leaves both xterms, Q closes the selected one.
  activate("dk-one");
  activate("dk-two");
  ASSERT_TRUE(openGrid()) << fileText(log);
  run({"xdotool", "key", "w"});
  // What did not happen cannot be waited on: a close would have shown by now.
  pump(1.0);
  EXPECT_TRUE(exists(one) && exists(two)) << "W is no longer the grid's close key";
  run({"xdotool", "key", "q"});
  EXPECT_TRUE(waitFor([&] { return !exists(one) || !exists(two); }, 10)) << fileText(log);
  EXPECT_TRUE(exists(one) || exists(two)) << "only the selected xterm closes";
}

TEST_F(ZentileTakesTheDesktopWindowsPages, ThePreviewFollowsALargerThumbnailSize) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kPreferencesIdentifier,
              {{"SelectedIndex", PlistValue::integer32(2)}, {"DesktopWindowsSelectedIndex", PlistValue::integer32(1)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const xcb_window_t settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(waitFor(
      [&] {
        return (button = pointAfter("desktop windows appearance hotKeyCycleWindowsPreviewButton in window at "))
            .has_value();
      },
      20))
      << fileText(log);
  clickIn(settings, *button);
  // "W x H, N columns, panel ID"
  struct Shown {
    double width = 0;
    std::string panel;
  };
  const auto shown = [&]() -> std::optional<Shown> {
    const auto text = after("desktop windows preview cell ");
    if (!text) return std::nullopt;
    Shown s;
    s.width = std::atof(text->c_str());
    const auto at = text->rfind("panel ");
    if (at == std::string::npos) return std::nullopt;
    s.panel = text->substr(at + 6);
    return s;
  };
  const auto panelWidth = [&](const std::string& id) {
    const std::string info = run({"xwininfo", "-id", id});
    const auto at = info.find("Width:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
  };
  std::optional<Shown> before;
  ASSERT_TRUE(waitFor([&] { return (before = shown()).has_value(); }, 20)) << fileText(log);
  int widthBefore = -1;
  ASSERT_TRUE(waitFor([&] { return (widthBefore = panelWidth(before->panel)) > 0; }, 10)) << fileText(log);

  // Zentile's settings file changes under the settings application, which follows it.
  writeDomain(platform::bundle::kZentileIdentifier, {{"HotKeyCycleWindowsThumbnailSizeScale", PlistValue::real(-2.2)}});
  std::optional<Shown> afterChange;
  ASSERT_TRUE(waitFor([&] { return (afterChange = shown()) && afterChange->width > before->width; }, 10))
      << fileText(log);
  EXPECT_EQ(afterChange->panel, before->panel) << "the same panel, laid out again";
  EXPECT_TRUE(waitFor([&] { return panelWidth(afterChange->panel) != widthBefore; }, 10))
      << widthBefore << " " << fileText(log);
}

}  // namespace
}  // namespace zentile_test
