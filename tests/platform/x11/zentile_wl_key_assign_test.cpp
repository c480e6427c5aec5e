// The real Zentile and Zentile Preferences on a private display under openbox with two xterms: a
// click on the basic page's "Keys in the List…" button opens the in-list key sheet, and B typed
// into its Minimize field reaches the running Zentile, so that in its open list Alt+B minimises the
// selected xterm and Alt+M no longer does. The button and the field are found from the settings
// application's debug lines; the xterms' state is read with xprop, a client of its own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/key_assign_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTakesTheInListKeysOfTheSheet : public BothProgramsTest {
 protected:
  void TearDown() override {
    run({"xdotool", "keyup", "alt"});
    stopBothProgramsOn(display.display(), zentile);
    X11Test::TearDown();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  pid_t startZentile(const std::string& log) {
    return spawnWithEnv(
        {"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log},
        {"XDG_CONFIG_HOME=" + configDir.path().toStdString(), "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb",
         "QT_LOGGING_RULES=zentile.app.info=true;zentile.preferences.debug=true"});
  }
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
  bool mapped(const std::string& title) {
    return !searchedText([&](const std::vector<std::string>& a) { return run(a); },
                         {"--onlyvisible", "--name", "^" + title + "$"})
                .empty();
  }
  bool iconic(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && run({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }
  bool active(const std::string& title) { return run({"xdotool", "getactivewindow", "getwindowname"}) == title + "\n"; }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return run(a); }, title);
  }
  // The list panel shows: a window of Zentile's (not of the settings application) at least 600 wide.
  bool panelShown() {
    OutsideView view(display.display());
    std::istringstream in(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                       {"--onlyvisible", "--class", "^Zentile$"}));
    for (std::uint32_t id; in >> id;)
      if (view.frameOf(id).size.width >= 600) return true;
    return false;
  }
  void openHeld() {
    run({"xdotool", "keydown", "alt"});
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return panelShown(); }, 10)) << fileText(log);
  }
  void closeList() {
    run({"xdotool", "key", "Escape"});
    run({"xdotool", "keyup", "alt"});
    ASSERT_TRUE(waitFor([&] { return !panelShown(); }, 10));
  }
  settings::KeyAssignRecord storedMinimize() {
    const auto values = platform::plist_json::readSettingsFile(fileText(settingsFile.toStdString()));
    if (!values) return {};
    const auto it = values->find("WindowListMinimizeKeyAssign");
    return it == values->end() ? settings::KeyAssignRecord{46, "m", "M"}
                               : settings::KeyAssignRecord::fromPlist(it->second);
  }
  void writeDomain(const QString& path, const platform::PlistDictionary& values) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
  }
  void clickIn(const std::string& window, std::pair<int, int> at) {
    run({"xdotool", "windowactivate", "--sync", window});
    run({"xdotool", "mousemove", "--window", window, std::to_string(at.first), std::to_string(at.second), "click",
         "1"});
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  QString settingsFile;
  pid_t zentile = -1;
};

TEST_F(ZentileTakesTheInListKeysOfTheSheet, MinimizeOnBActsInTheOpenListAndMNoLongerDoes) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  startXterm("wk-one", "40x10+60+60");
  startXterm("wk-two", "40x10+500+60");
  for (const char* t : {"wk-one", "wk-two"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
  QDir(configDir.path()).mkpath("Zentile");
  settingsFile = configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json");
  writeDomain(settingsFile,
              {{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.2)}});
  // The settings application opens on the Window List's basic page.
  writeDomain(configDir.filePath(QString("Zentile/") + platform::bundle::kPreferencesIdentifier + ".json"),
              {{"SelectedIndex", PlistValue::integer32(1)}, {"WindowListSelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(waitFor([&] { return fileText(log).find("started") != std::string::npos; }, 20)) << fileText(log);
  for (const char* t : {"wk-one", "wk-two"}) {
    activate(t);
    ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t;
  }

  // A second start opens the settings application; its page says where the sheet's button is.
  const pid_t again = startZentile(configDir.filePath("second.txt").toStdString());
  ASSERT_TRUE(waitForExit(again, 20));
  std::optional<std::pair<int, int>> button;
  ASSERT_TRUE(waitFor([&] { return (button = pointAfter("basic keyAssignListButton in window at ")).has_value(); }, 20))
      << fileText(log);
  OutsideView view(display.display());
  std::string settings;
  ASSERT_TRUE(waitFor(
      [&] {
        settings =
            searchedText([&](const std::vector<std::string>& a) { return run(a); },
                         {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"});
        settings = settings.substr(0, settings.find('\n'));
        return !settings.empty() &&
               view.isFramed(static_cast<xcb_window_t>(std::strtoul(settings.c_str(), nullptr, 10)));
      },
      20));
  clickIn(settings, *button);

  // The sheet opens over the page: a click on its Minimize field starts capturing, B is taken.
  std::optional<std::string> sheet;
  std::optional<std::pair<int, int>> field;
  ASSERT_TRUE(waitFor(
      [&] {
        sheet = after("in-list key sheet window ");
        field = pointAfter("in-list key WindowListMinimizeKeyAssign field in window at ");
        return sheet && field;
      },
      20))
      << fileText(log);
  // Clicked once it shows: the manager frames it before it maps, which a busy server does late.
  const auto sheetWindow = static_cast<xcb_window_t>(std::stoul(*sheet));
  ASSERT_TRUE(waitFor([&] { return view.isFramed(sheetWindow) && view.viewable(sheetWindow); }, 20));
  const std::size_t taking = count("key field WindowListMinimizeKeyAssign takes keys");
  clickIn(*sheet, *field);
  // Typed once the field has the keyboard: the manager hands it over on the click, a busy one late.
  ASSERT_TRUE(waitFor([&] { return count("key field WindowListMinimizeKeyAssign takes keys") > taking; }, 10))
      << "sheet " << sheetWindow << ", active " << run({"xprop", "-root", "_NET_ACTIVE_WINDOW"}) << ", pointer "
      << run({"xdotool", "getmouselocation"}) << fileText(log);
  run({"xdotool", "key", "b"});
  ASSERT_TRUE(waitFor(
      [&] {
        return storedMinimize() == settings::KeyAssignRecord{11, "b", "B"};
      },
      10))
      << fileText(log);
  // Zentile reads its settings file again within 0.1 s; it says nothing when it has.
  pump(0.5);

  // Used one, two: the list opens on wk-one, and Alt+B minimises it.
  activate("wk-one");
  ASSERT_TRUE(waitFor([&] { return active("wk-one"); }, 10));
  activate("wk-two");
  ASSERT_TRUE(waitFor([&] { return active("wk-two"); }, 10));
  openHeld();
  run({"xdotool", "key", "b"});
  EXPECT_TRUE(waitFor([&] { return iconic("wk-one"); }, 10)) << fileText(log);
  closeList();

  // On wk-one again, the list opens on wk-two: Alt+M leaves it as it is, and the list open.
  activate("wk-one");
  ASSERT_TRUE(waitFor([&] { return active("wk-one") && !iconic("wk-one"); }, 10));
  openHeld();
  run({"xdotool", "key", "m"});
  // What did not happen cannot be waited on: a minimise would have shown by now.
  pump(1.0);
  EXPECT_FALSE(iconic("wk-two")) << "M is no longer the list's minimise key";
  EXPECT_TRUE(panelShown()) << "nor any other of the list's keys";
  closeList();
}

}  // namespace
}  // namespace zentile_test
