// The real Zentile on a private display under openbox with two xterms, and the in-list key sheet of
// Zentile Preferences on Zentile's own settings file: B typed into the sheet's Minimize field (a key
// press to the field, as capturing takes it) reaches the running Zentile, so that in its open list
// Alt+B minimises the selected xterm and Alt+M no longer does. The xterms' state is read with
// xprop, a client of its own.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sstream>

#include "core/localization.h"
#include "platform/bundle_identity.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/settings_store/plist_json.h"
#include "preferences/app_delegate.h"
#include "preferences/window_list/wl_key_assign_list.h"
#include "settings/key_assign_record.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

class ZentileTakesTheInListKeysOfTheSheet : public X11Test {
 protected:
  void TearDown() override {
    sheet.reset();
    delegate.reset();
    core::resetLocalizationTable();
    X11Test::TearDown();
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"},
                     {"DISPLAY=" + display.display()}));
  }
  std::string windowId(const std::string& title) {
    const std::string id = run({"xdotool", "search", "--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  bool mapped(const std::string& title) {
    return !run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}).empty();
  }
  bool iconic(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && run({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }
  bool active(const std::string& title) { return run({"xdotool", "getactivewindow", "getwindowname"}) == title + "\n"; }
  void activate(const std::string& title) {
    run({"xdotool", "search", "--name", "^" + title + "$", "windowactivate", "--sync"});
  }
  // The list panel's frame when it shows (a window of Zentile's at least 600 wide).
  bool panelShown() {
    OutsideView view(display.display());
    std::istringstream in(run({"xdotool", "search", "--onlyvisible", "--class", "Zentile"}));
    for (std::uint32_t id; in >> id;)
      if (view.frameOf(id).size.width >= 600) return true;
    return false;
  }
  void openHeld() {
    run({"xdotool", "keydown", "alt"});
    run({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return panelShown(); }, 10)) << fileText(output);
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

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  QString settingsFile;
  std::string output;
  platform::InProcessNotificationCenter center;
  std::unique_ptr<preferences::AppDelegate> delegate;
  std::unique_ptr<preferences::PWLKeyAssignListViewController> sheet;
};

TEST_F(ZentileTakesTheInListKeysOfTheSheet, MinimizeOnBActsInTheOpenListAndMNoLongerDoes) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  startXterm("wk-one", "40x10+60+60");
  startXterm("wk-two", "40x10+500+60");
  for (const char* t : {"wk-one", "wk-two"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
  QDir(configDir.path()).mkpath("Zentile");
  settingsFile = configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json");
  {
    QFile f(settingsFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
        {{"FlagWindowListDelay", PlistValue::boolean(true)}, {"DelayWindowList", PlistValue::real(0.2)}})));
  }
  output = configDir.filePath("zentile.txt").toStdString();
  children_.push_back(startZentileProgram(display.display(), configDir.path().toStdString(), output));
  ASSERT_TRUE(waitFor([&] { return fileText(output).find("started") != std::string::npos; }, 20)) << fileText(output);
  for (const char* t : {"wk-one", "wk-two"}) {
    activate(t);
    ASSERT_TRUE(waitFor([&] { return active(t); }, 10)) << t;
  }
  pump(0.3);

  // The sheet edits the file the running Zentile reads.
  platform::SettingsStore::Options o;
  o.directory = configDir.filePath("Zentile").toStdString();
  o.shared = false;
  o.watch = false;
  preferences::AppDelegateEnvironment env;
  env.zentileStore = platform::SettingsStore::open(platform::bundle::kZentileIdentifier, o);
  env.ownDomain = platform::SettingsStore::open(platform::bundle::kPreferencesIdentifier, o);
  env.center = &center;
  env.beep = [] {};
  env.runAlert = [](const platform::AlertRequest& r) {
    ADD_FAILURE() << "no alert expected: " << r.messageText;
    return platform::AlertResponse{platform::kAlertFirstButtonReturn, false};
  };
  // The sheet's texts, as the settings application ships them.
  core::loadLocalizationTable(
      (settingsApplicationProgram().parent_path().parent_path() / "Resources" / "Localizable.json").string());
  delegate = std::make_unique<preferences::AppDelegate>(env);
  delegate->applicationDidFinishLaunching();
  sheet = std::make_unique<preferences::PWLKeyAssignListViewController>();
  sheet->show();
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
  preferences::PKeyAssignView* minimize = sheet->keyAssignView(settings::WindowListKeyAction::Minimize);
  minimize->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(minimize->isCapturing());
  QTest::keyClick(minimize, Qt::Key_B);
  EXPECT_FALSE(minimize->isCapturing()) << "the key was taken";
  EXPECT_EQ(minimize->keyAssignString().toStdString(), "B");
  ASSERT_TRUE(waitFor([&] { return storedMinimize() == settings::KeyAssignRecord{11, "b", "B"}; }, 5));
  // Zentile polls its settings file every 0.1 s.
  pump(0.5);

  // Used one, two: the list opens on wk-one, and Alt+B minimises it.
  openHeld();
  run({"xdotool", "key", "b"});
  EXPECT_TRUE(waitFor([&] { return iconic("wk-one"); }, 10)) << fileText(output);
  closeList();

  // On wk-one again, the list opens on wk-two: Alt+M leaves it as it is.
  activate("wk-one");
  ASSERT_TRUE(waitFor([&] { return active("wk-one") && !iconic("wk-one"); }, 10));
  pump(0.3);
  openHeld();
  run({"xdotool", "key", "m"});
  pump(1.0);
  EXPECT_FALSE(iconic("wk-two")) << "M is no longer the list's minimise key";
  EXPECT_TRUE(panelShown()) << "nor any other of the list's keys";
  closeList();
}

}  // namespace
}  // namespace zentile_test
