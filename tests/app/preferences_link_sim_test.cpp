// The settings application's messages on the simulated desktop: only a message the peer check
// accepts is acted on, and the settings import asks first (naming the whole path), writes the
// accepted values, drops malformed ones and starts the settings application again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <filesystem>

#include "app/preferences_link/settings_import.h"
#include "core/localization.h"
#include "platform/bundle_identity.h"
#include "platform/instance/instance_names.h"
#include "platform/notifications/in_process_notification_center.h"
#include "platform/notifications/peer_check.h"
#include "platform/notifications/peer_link.h"
#include "platform/settings_store/plist_json.h"
#include "tests/app/app_delegate_fixture.h"

namespace {

using platform::PlistValue;
using platform::sim::LogKind;

class PreferencesLinkTest : public app_test::AppDelegateTest {
 protected:
  void TearDown() override {
    core::resetLocalizationTable();
    AppDelegateTest::TearDown();
  }
  app::OrvanAppDelegate& linked() {
    // This test process stands in for the settings application: its pid, its executable, a
    // connection that owns the settings application's bus name, and the key it gave over the link
    // Zentile started it with.
    standInForThePreferences(link, client);
    core::setLocalizationTable(
        {{"alertMessageFormatString_preferencesImportSettings_OrvanAppDelegate", "Import %@?"},
         {"alertProgramsFormatString_preferencesImportSettings_OrvanAppDelegate", "Runs:\n%@"},
         {"alertNoSettingsFormatString_preferencesImportSettings_OrvanAppDelegate", "None in %@"},
         {"alertNotSavedString_preferencesImportSettings_OrvanAppDelegate", "Not saved"},
         {"alertNotSavedInformativeFormatString_preferencesImportSettings_OrvanAppDelegate", "Folder %@"}});
    app::OrvanAppDelegate& d = make();
    d.applicationDidFinishLaunching();
    rt.drain();
    model->orvanPreferencesPID = static_cast<int>(::getpid());
    center.setNameOwner(platform::preferencesBusName(), ":peer");
    log().clear();
    return d;
  }
  std::string writeImportFile(const QByteArray& contents) {
    const QString path = dir.filePath("my settings.json");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
    return path.toStdString();
  }
  // As the settings application posts: signed with the key it linked (`signedBy` empty: unsigned).
  void inject(const std::string& name, const std::string& object, const platform::PlistDictionary& info, long pid,
              const std::string& connection, std::optional<std::string> signedBy = std::nullopt) {
    const std::string key = signedBy.value_or(client.key());
    const std::string proof = key.empty()
                                  ? std::string()
                                  : platform::peerPostProof(key, ++posted, name, object,
                                                            platform::InProcessNotificationCenter::payloadDigest(info));
    center.inject(name, object, info, pid, connection, proof);
  }
  void sendImport(const std::string& path, std::string object = {}, std::string connection = ":peer") {
    if (object.empty()) object = std::to_string(::getpid());
    inject("ZentilePreferences.importSettings", object, {{"path", PlistValue::string(path)}}, ::getpid(), connection);
    rt.drain();
  }

  std::unique_ptr<platform::PeerLinkServer> link;
  platform::PeerLinkClient client;
  std::uint64_t posted = 0;
};

TEST_F(PreferencesLinkTest, OnlyTheSettingsApplicationsOwnConnectionIsHeard) {
  linked();
  const std::string path = writeImportFile(R"({"Zentile":{"FlagDock":true}})");
  struct Case {
    const char* what;
    std::string object, connection;
  };
  const std::vector<Case> cases = {
      {"another connection of the same process", {}, ":intruder"},
      {"another process's id as object", "1", ":peer"},
      {"no connection named", {}, ""},
  };
  for (const auto& c : cases) {
    sendImport(path, c.object, c.connection);
    EXPECT_TRUE(ui().alerts().empty()) << c.what;
  }
  // The settings application's own connection and process, but without the key it linked: a process
  // that shares its connection (a fork of it) has no other.
  for (const std::string& key : {std::string(), std::string(64, 'f')}) {
    inject("ZentilePreferences.importSettings", std::to_string(::getpid()), {{"path", PlistValue::string(path)}},
           ::getpid(), ":peer", key);
    rt.drain();
    EXPECT_TRUE(ui().alerts().empty()) << (key.empty() ? "unsigned" : "signed with another key");
  }
  // The connection owns the name, but took it while its process ran another program, or the
  // process that took it is gone and its id now names another one.
  const long me = ::getpid();
  const platform::BusNameOwner claimedFirst{":peer", me, platform::executableStartTime(me), "/usr/bin/python3"};
  const platform::BusNameOwner reusedPid{":peer", me, platform::executableStartTime(me) + 1,
                                         platform::executableOfProcess(me).value_or("")};
  for (const auto& owner : {claimedFirst, reusedPid}) {
    center.setNameOwnerProcess(platform::preferencesBusName(), owner);
    sendImport(path);
    EXPECT_TRUE(ui().alerts().empty()) << owner.executable << " " << owner.startTime;
  }
  center.setNameOwner(platform::preferencesBusName(), ":peer");
  // The process the window tracking took for the settings application (a window's _NET_WM_PID,
  // which any client writes) plays no part: naming another process does not let that process in...
  model->orvanPreferencesPID = 1;
  inject("ZentilePreferences.importSettings", "1", {{"path", PlistValue::string(path)}}, 1, ":peer");
  rt.drain();
  EXPECT_TRUE(ui().alerts().empty()) << "a process that does not run the settings application";
  EXPECT_TRUE(store->storedObject("FlagDock").isNone());
  // ...and the settings application's own process is heard with none kept, or another.
  platform::sim::SimUiServices::AlertScript cancel;
  cancel.response.button = platform::kAlertFirstButtonReturn + 1;
  for (int kept : {0, 4242}) {
    model->orvanPreferencesPID = kept;
    ui().scriptAlert(cancel);
    sendImport(path);
  }
  EXPECT_EQ(ui().alerts().size(), 2u);
  EXPECT_TRUE(store->storedObject("FlagDock").isNone());
}

TEST_F(PreferencesLinkTest, TheSettingsApplicationIsKnownByItsBundleFolderOrElseByItsExecutable) {
  app::OrvanAppDelegate& d = linked();
  const std::string exe = platform::executableOfProcess(::getpid()).value_or("");
  ASSERT_FALSE(exe.empty());
  struct Case {
    const char* what;
    std::string bundlePath, executablePath;
    bool known;
  };
  const std::vector<Case> cases = {
      // X11 has no bundle folders: the workspace reports the executable in both places.
      {"the executable inside this bundle, no bundle folder", exe, exe, true},
      {"another executable", "/usr/bin/xterm", "/usr/bin/xterm", false},
      {"the bundle folder", model->orvanPreferencesPath.get(), "/elsewhere/bin", true},
      {"nothing known", "", "", false},
  };
  for (const auto& c : cases) {
    platform::RunningApplication application;
    application.pid = 4242;
    application.bundlePath = c.bundlePath;
    application.executablePath = c.executablePath;
    EXPECT_EQ(d.isPreferencesApplication(application), c.known) << c.what;
  }
}

TEST_F(PreferencesLinkTest, ACheckForUpdatesRequestRunsTheProgramsUpdateCheck) {
  int checks = 0;
  checkForUpdatesForTest = [&checks] { ++checks; };
  linked();
  auto request = [this](const std::string& selector, const std::string& connection) {
    inject("ZentilePreferences.performSelector", std::to_string(::getpid()),
           {{"selector", PlistValue::string(selector)}}, ::getpid(), connection);
    rt.drain();
  };
  request("checkForUpdates:", ":peer");
  EXPECT_EQ(checks, 1);
  request("checkForUpdates:", ":intruder");
  request("somethingElse:", ":peer");
  EXPECT_EQ(checks, 1);
}

TEST_F(PreferencesLinkTest, ImportAsksWithTheFullPathThenWritesAndStartsTheSettingsAgain) {
  linked();
  store->set("DelayWindowList", PlistValue::real(0.9));
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  const std::string record = settings::MyUserRegistrationDefaults::preferencesRecordKeys().front();
  const std::string path = writeImportFile(QByteArray(R"({"Zentile":{"FlagDock":true,"DelayWindowList":"slow",)") +
                                           R"("Bogus":1},"ZentilePreferences":{")" + record.c_str() + R"(":0.25}})");
  platform::sim::SimUiServices::AlertScript answer;
  answer.response.button = platform::kAlertFirstButtonReturn;
  ui().scriptAlert(answer);
  sendImport(path);

  ASSERT_EQ(ui().alerts().size(), 1u);
  EXPECT_NE(ui().alerts()[0].messageText.find(path), std::string::npos) << ui().alerts()[0].messageText;
  EXPECT_EQ(store->storedObject("FlagDock"), PlistValue::boolean(true));
  EXPECT_TRUE(store->storedObject("DelayWindowList").isNone()) << "a value of the wrong kind returns to its default";
  EXPECT_TRUE(store->storedObject("FlagDeactivateApp").isNone()) << "a key the file leaves out returns to its default";
  EXPECT_TRUE(store->storedObject("Bogus").isNone());
  EXPECT_EQ(preferencesDomain->storedObject(record), PlistValue::real(0.25));
  // The settings application was asked to quit, then brought back.
  const auto launches = log().texts({LogKind::Launch});
  EXPECT_FALSE(launches.empty());
  // No settings application is installed on this desktop: the failed launch beeps.
  EXPECT_EQ(ui().beepCount(), 1);
}

// A file whose keys sit at its top level (or only unknown keys in the member) would reset every
// setting and set none: it is refused with a message that says so, and nothing changes. The same
// keys inside "Zentile" are imported.
TEST_F(PreferencesLinkTest, AFileNamingNoSettingsIsRefusedWithAMessageAndTheSameKeysInTheMemberImport) {
  linked();
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  for (const QByteArray& other : {QByteArray(R"({ "FlagHotCornerMouseGesture": true, "HotCornerRightTopCorner": 1 })"),
                                  QByteArray(R"({"Zentile":{"Bogus":1},"Other":{}})"), QByteArray("{}")}) {
    SCOPED_TRACE(other.constData());
    const std::size_t before = ui().alerts().size();
    const std::string path = writeImportFile(other);
    sendImport(path);
    ASSERT_EQ(ui().alerts().size(), before + 1);
    const platform::AlertRequest told = ui().alerts().back();
    EXPECT_EQ(told.messageText, "None in " + path);
    EXPECT_TRUE(told.buttons.empty()) << "a message to read, not a question";
    EXPECT_EQ(store->storedObject("FlagDeactivateApp"), PlistValue::boolean(true));
    EXPECT_TRUE(store->storedObject("FlagHotCornerMouseGesture").isNone());
    EXPECT_TRUE(log().texts({LogKind::Launch}).empty()) << "the settings application keeps running";
  }

  platform::sim::SimUiServices::AlertScript answer;
  answer.response.button = platform::kAlertFirstButtonReturn;
  ui().scriptAlert(answer);
  sendImport(writeImportFile(R"({ "Zentile": { "FlagHotCornerMouseGesture": true, "HotCornerRightTopCorner": 1 } })"));
  EXPECT_EQ(ui().alerts().back().buttons.size(), 2u);
  EXPECT_EQ(store->storedObject("FlagHotCornerMouseGesture"), PlistValue::boolean(true));
  EXPECT_EQ(store->storedObject("HotCornerRightTopCorner").toInt(), 1);
  EXPECT_TRUE(store->storedObject("FlagDeactivateApp").isNone()) << "the import replaces the rest";
}

// A file that would choose the programs a double press or a favourite runs names them in the
// confirmation, and they stay off unless the user ticks its box.
TEST_F(PreferencesLinkTest, TheConfirmationNamesEveryProgramTheFileWouldRunAndKeepsThemOffUnlessAllowed) {
  linked();
  const std::string home = platform::workspace().homeDirectory();
  // The user's own double press before the import.
  store->set("TagLeftControlDoublePressPopUpButton", PlistValue::integer32(2));
  store->set("LeftControlDoublePressSelectFilePath", PlistValue::string("Execute AppleScript: ~/mine.scpt"));
  const std::string path = writeImportFile(
      R"({"Zentile":{"FlagDock":true,"TagLeftControlDoublePressPopUpButton":3,)"
      R"("LeftControlDoublePressSelectFilePath":"Execute Workflow: ~/bin/tidy",)"
      R"("FavoriteMenuBarItemDict":{"org.example.Editor":[)"
      R"({"type":3,"item":"Run","path":"/opt/run me","menuArray":[],"cmdChar":"","cmdModifiers":0,"subMenu":false,"keyCode":-1},)"
      R"({"type":0,"item":"Save","path":"","menuArray":["File","Save"],"cmdChar":"s","cmdModifiers":0,"subMenu":false,"keyCode":-1}]}}})");
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    platform::sim::SimUiServices::AlertScript answer;
    answer.response.button = platform::kAlertFirstButtonReturn;
    answer.response.suppressed = allowed;
    ui().scriptAlert(answer);
    const std::size_t before = ui().alerts().size();
    sendImport(path);
    ASSERT_EQ(ui().alerts().size(), before + 1);
    const platform::AlertRequest asked = ui().alerts().back();
    EXPECT_TRUE(asked.showsSuppressionButton);
    EXPECT_NE(asked.informativeText.find(home + "/bin/tidy"), std::string::npos) << asked.informativeText;
    EXPECT_NE(asked.informativeText.find("/opt/run me"), std::string::npos) << asked.informativeText;
    EXPECT_EQ(store->storedObject("FlagDock"), PlistValue::boolean(true)) << "the rest is imported";
    const PlistValue favourites = store->storedObject("FavoriteMenuBarItemDict")["org.example.Editor"];
    ASSERT_EQ(favourites.toArray().size(), 2u);
    EXPECT_EQ(favourites.toArray()[1]["item"].toString(), "Save");
    if (allowed) {
      EXPECT_EQ(store->storedObject("LeftControlDoublePressSelectFilePath").toString(), "Execute Workflow: ~/bin/tidy");
      EXPECT_EQ(favourites.toArray()[0]["path"].toString(), "/opt/run me");
    } else {
      // The double press keeps what it did before, never the imported action without its file.
      EXPECT_EQ(store->storedObject("TagLeftControlDoublePressPopUpButton").toInt(), 2);
      EXPECT_EQ(store->storedObject("LeftControlDoublePressSelectFilePath").toString(),
                "Execute AppleScript: ~/mine.scpt");
      EXPECT_EQ(favourites.toArray()[0]["path"].toString(), "") << "shown, but runs nothing";
    }
  }
  // A file that runs nothing shows no box.
  ui().scriptAlert({});
  sendImport(writeImportFile(R"({"Zentile":{"FlagDock":false}})"));
  EXPECT_FALSE(ui().alerts().back().showsSuppressionButton);
}

// An import confirmed while the settings folder cannot be written says so at once; the values are
// in use, and written as soon as the folder can take them again.
TEST_F(PreferencesLinkTest, AnImportThatCannotBeSavedSaysSoAndIsWrittenOnceTheFolderTakesIt) {
  linked();
  // The settings file's lock cannot be made: every write of the folder fails, also for root.
  const std::string blocker = store->filePath() + ".lock";
  ASSERT_TRUE(std::filesystem::create_directory(blocker));
  ASSERT_TRUE(std::filesystem::create_directory(blocker + "/inside"));
  platform::sim::SimUiServices::AlertScript answer;
  answer.response.button = platform::kAlertFirstButtonReturn;
  ui().scriptAlert(answer);
  sendImport(writeImportFile(R"({"Zentile":{"FlagDock":true}})"));
  ASSERT_EQ(ui().alerts().size(), 2u);
  const platform::AlertRequest told = ui().alerts()[1];
  EXPECT_EQ(told.messageText, "Not saved");
  EXPECT_EQ(told.informativeText, "Folder " + dir.path().toStdString());
  EXPECT_TRUE(store->boolForKey("FlagDock")) << "in use all the same";
  EXPECT_TRUE(store->hasUnwrittenChanges());

  // Freed: a later attempt writes it, without anything else changing.
  std::filesystem::remove_all(blocker);
  rt.advance(60);
  EXPECT_FALSE(store->hasUnwrittenChanges());
  std::vector<std::string> dropped;
  QFile file(QString::fromStdString(store->filePath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const auto written = platform::plist_json::readSettingsFile(file.readAll().toStdString(), nullptr, &dropped);
  ASSERT_TRUE(written);
  EXPECT_EQ(written->at("FlagDock"), PlistValue::boolean(true));

  // Saved at once: no second message.
  ui().scriptAlert(answer);
  sendImport(writeImportFile(R"({"Zentile":{"FlagDock":false}})"));
  EXPECT_EQ(ui().alerts().size(), 3u);
}

TEST_F(PreferencesLinkTest, CancelOrAFileThatIsNoSettingsFileChangesNothing) {
  linked();
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  platform::sim::SimUiServices::AlertScript cancel;
  cancel.response.button = platform::kAlertFirstButtonReturn + 1;
  ui().scriptAlert(cancel);
  sendImport(writeImportFile(R"({"Zentile":{}})"));
  EXPECT_EQ(ui().alerts().size(), 1u);
  EXPECT_EQ(store->storedObject("FlagDeactivateApp"), PlistValue::boolean(true));

  for (const QByteArray& bad : {QByteArray(R"({"Zentile":{"FlagDock":tr)"), QByteArray("[1,2]"), QByteArray()}) {
    sendImport(writeImportFile(bad));
    EXPECT_EQ(ui().alerts().size(), 1u) << "no confirmation for " << bad.constData();
  }
  sendImport(dir.filePath("missing.json").toStdString());
  EXPECT_EQ(ui().alerts().size(), 1u);
  // A FIFO would hold the reader until someone writes to it: refused before it is opened.
  const std::string fifo = dir.filePath("pipe.json").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  sendImport(fifo);
  EXPECT_EQ(ui().alerts().size(), 1u);
  EXPECT_EQ(store->storedObject("FlagDeactivateApp"), PlistValue::boolean(true));
}

TEST_F(PreferencesLinkTest, TheConfirmationOpensInFrontEscapeCancelsItAndASecondRequestMeanwhileBeeps) {
  linked();
  store->set("FlagDeactivateApp", PlistValue::boolean(true));
  const std::string path = writeImportFile(R"({"Zentile":{"FlagDock":true}})");
  // The user takes two seconds to answer; meanwhile the settings application asks again, twice.
  platform::sim::SimUiServices::AlertScript slow;
  slow.delay = 2;
  slow.response.button = platform::kAlertFirstButtonReturn + 1;
  ui().scriptAlert(slow);
  const auto again = [&] {
    inject("ZentilePreferences.importSettings", std::to_string(::getpid()), {{"path", PlistValue::string(path)}},
           ::getpid(), ":peer");
  };
  rt.after(0.5, again);
  rt.after(1.0, again);
  int beepsWhileOpen = -1;
  rt.after(1.5, [&] { beepsWhileOpen = ui().beepCount(); });
  sendImport(path);

  ASSERT_EQ(ui().alerts().size(), 1u) << "no second confirmation stacked on the first";
  const platform::AlertRequest asked = ui().alerts()[0];  // a copy: alerts() answers a fresh list
  EXPECT_TRUE(asked.opensInFront);
  EXPECT_TRUE(asked.takesFocus);
  ASSERT_EQ(asked.buttons.size(), 2u);
  EXPECT_EQ(asked.escapeButton, 1) << "Escape answers as the Cancel button";
  EXPECT_EQ(beepsWhileOpen, 2) << "each request refused with a beep";
  EXPECT_EQ(store->storedObject("FlagDeactivateApp"), PlistValue::boolean(true));
  EXPECT_TRUE(store->storedObject("FlagDock").isNone());

  // Once answered, a new request asks again.
  ui().scriptAlert(slow);
  sendImport(path);
  EXPECT_EQ(ui().alerts().size(), 2u);
}

TEST_F(PreferencesLinkTest, ListToggleWritesTheListAndTellsTheSettingsApplication) {
  app::OrvanAppDelegate& d = linked();
  const app::StatusMenuAppTarget target{"Editor", "/opt/Editor.app", true};
  const auto before = store->object("AutoHideDockAppList").toArray();
  d.addRemoveExclusionList(app::AppListKind::AutoHideDock, target);
  const auto list = store->storedObject("AutoHideDockAppList").toArray();
  ASSERT_EQ(list.size(), before.size() + 1);
  EXPECT_EQ(list.back()["path"].toString(), "/opt/Editor.app");
  EXPECT_EQ(list.back()["on"], PlistValue::boolean(true));
  ASSERT_EQ(center.postsNamed("Zentile.reinitializeInHideShowDock").size(), 1u);
  EXPECT_EQ(center.postsNamed("Zentile.reinitializeInHideShowDock")[0].object, std::to_string(::getpid()));

  model->orvanPreferencesPID = 0;
  d.addRemoveExclusionList(app::AppListKind::AutoHideDock, target);
  EXPECT_EQ(store->storedObject("AutoHideDockAppList").toArray().size(), before.size());
  EXPECT_EQ(center.postsNamed("Zentile.reinitializeInHideShowDock").size(), 1u) << "no settings application, no post";
}

}  // namespace

namespace {

TEST_F(PreferencesLinkTest, TheStatusItemCarriesTheStatusMenuAndANewItemTheSameMenu) {
  app::OrvanAppDelegate& d = linked();
  ASSERT_TRUE(d.statusItem() && d.statusMenu());
  EXPECT_EQ(d.statusItem()->menu(), d.statusMenu()->menu());
  // Opening it marks it open and validates against the moment's state.
  model->runningOpenWindowList = true;
  emit d.statusMenu()->menu()->aboutToShow();
  EXPECT_TRUE(d.isStatusMenuOpen());
  EXPECT_FALSE(d.statusMenu()->action(app::StatusMenuItem::WindowList)->isEnabled());
  EXPECT_TRUE(d.statusMenu()->action(app::StatusMenuItem::Preferences)->isEnabled());
  emit d.statusMenu()->menu()->aboutToHide();
  EXPECT_FALSE(d.isStatusMenuOpen());
}

}  // namespace

namespace {

TEST_F(PreferencesLinkTest, RecordingStepsGoToTheHotKeysOwnerAndAnImportClosesPanelsThenRegistersEveryHotKeyAnew) {
  linked();
  inject("ZentilePreferences.shortcutRecorder", std::to_string(::getpid()),
         {{"sender", PlistValue::string("beginRecording")},
          {"identifier", PlistValue::string("Zentile.hotkey.windowList")}},
         ::getpid(), ":peer");
  inject("ZentilePreferences.shortcutRecorder", std::to_string(::getpid()),
         {{"sender", PlistValue::string("endRecording")}}, ::getpid(), ":peer");
  rt.drain();
  EXPECT_EQ(rec->windowList.hotKeyCommands, std::vector<std::string>{"beginRecording Zentile.hotkey.windowList"})
      << "a step without an identifier is ignored";
  rec->windowList.hotKeyCommands.clear();

  // The window list is open with its panel off screen: it closes through its handler before any
  // setting changes.
  app_test::StubPanel listPanel;
  rec->windowList.panel = &listPanel;
  model->runningOpenWindowList = true;
  platform::sim::SimUiServices::AlertScript answer;
  answer.response.button = platform::kAlertFirstButtonReturn;
  ui().scriptAlert(answer);
  sendImport(writeImportFile(R"({"Zentile":{}})"));
  const auto calls = shellCalls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "windowList windowWillClose");
  EXPECT_EQ(calls[1], "windowList initializeUserDefaults");
  // Released first, every one, then registered again, every one.
  const auto& commands = rec->windowList.hotKeyCommands;
  ASSERT_FALSE(commands.empty());
  const auto firstInitial =
      std::find_if(commands.begin(), commands.end(), [](const std::string& c) { return c.rfind("initial ", 0) == 0; });
  ASSERT_NE(firstInitial, commands.end());
  EXPECT_TRUE(std::all_of(commands.begin(), firstInitial,
                          [](const std::string& c) { return c.rfind("beginRecording ", 0) == 0; }));
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "beginRecording Zentile.hotkey.windowList"), 1);
  EXPECT_EQ(std::count(commands.begin(), commands.end(), "initial Zentile.hotkey.windowList"), 1);

  // Only the settings application's remembered values: no hot key is touched.
  rec->windowList.hotKeyCommands.clear();
  ui().scriptAlert(answer);
  sendImport(writeImportFile(R"({"ZentilePreferences":{}})"));
  EXPECT_TRUE(rec->windowList.hotKeyCommands.empty());
}

}  // namespace
