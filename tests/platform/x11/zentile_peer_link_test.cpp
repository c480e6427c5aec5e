// The real Zentile and the real Zentile Preferences on a private display with openbox, and a
// process that attacks their link the way a local program can: it claims the settings
// application's bus name, forks, and lets its parent become the genuine settings application
// while the child sends a request ("open the about panel") through the connection made before the
// fork, under the genuine program's process id, bus name and executable. Zentile refuses it, as its
// log says, and no about panel opens: the request carries no proof of the key a settings
// application gives Zentile over its own link.
// And where another user made the link's folder first, Zentile Preferences started by hand says
// that it cannot reach Zentile; under a cache folder of a long path, not made yet, it reaches it;
// and after a cache cleaner took the link's folder away while Zentile ran, it reaches it too, as it
// does once a folder Zentile refused at the link's path is gone, also when the folder goes again and
// again just as Zentile listens anew. The same fork posing as another display's settings
// application is refused too.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <fcntl.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/bundle_identity.h"
#include "platform/instance/instance_names.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentilePeerLink : public BothProgramsTest {
 protected:
  bool aboutPanelShown() { return shownWindowNamed("About Zentile") != XCB_WINDOW_NONE; }
  // The attack under the settings application's bus name on `attackedDisplay` (its DISPLAY too),
  // against the running Zentile: refused, as its log says, and no about panel opens.
  void forkAttack(const std::string& attackedDisplay) {
    QProcess attacker;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const std::string& entry : programEnvironment()) {
      const auto at = entry.find('=');
      env.insert(QString::fromStdString(entry.substr(0, at)), QString::fromStdString(entry.substr(at + 1)));
    }
    env.insert("DISPLAY", QString::fromStdString(attackedDisplay));
    attacker.setProcessEnvironment(env);
    attacker.setStandardOutputFile(QString::fromStdString(log), QIODevice::Append);
    attacker.setStandardErrorFile(QString::fromStdString(log), QIODevice::Append);
    const QString request =
        R"({"dict":{"selector":{"string":"openAboutPanel:"},"sender":{"string":"ZentilePreferences"}}})";
    attacker.start(
        ZENTILE_STORE_HELPER,
        {"claim-fork-exec", "ZentilePreferences.performSelector",
         QString::fromStdString(platform::busNameOnDisplay(platform::bundle::kPreferencesIdentifier, attackedDisplay)),
         request, QString::fromStdString(settingsApplicationProgram().string())});
    ASSERT_TRUE(attacker.waitForStarted(10000));
    const std::string pid = std::to_string(attacker.processId());
    // The parent now runs the genuine settings application (which finds its name taken and waits to
    // hand over to the holder, under the genuine executable, all the while).
    std::error_code ec;
    ASSERT_TRUE(waitFor(
        [&] { return std::filesystem::read_symlink("/proc/" + pid + "/exe", ec) == settingsApplicationProgram(); }, 20))
        << fileText(log);

    attacker.write("\n");  // the child sends
    EXPECT_TRUE(waitFor(
        [&] {
          return fileText(log).find("refused ZentilePreferences.performSelector from process " + pid) !=
                 std::string::npos;
        },
        10))
        << fileText(log);
    EXPECT_FALSE(aboutPanelShown()) << fileText(log);

    attacker.closeWriteChannel();
    ::kill(static_cast<pid_t>(attacker.processId()), SIGTERM);
    attacker.waitForFinished(10000);
  }
};

TEST_F(ZentilePeerLink, AForkOfTheSettingsApplicationsConnectionIsNotHeard) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  forkAttack(display.display());
}

// The same attack posing as another display's settings application (its name and its DISPLAY are
// another display's, where it runs the genuine program): Zentile refuses it as aloud, since such a
// post carries no signature a linked settings application's would, and opens nothing.
TEST_F(ZentilePeerLink, AForkPosingAsAnotherDisplaysSettingsApplicationIsRefused) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  PrivateDisplay other{""};
  ASSERT_FALSE(other.display().empty()) << "a second private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.app.debug=true";
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  forkAttack(other.display());
  EXPECT_EQ(count("it is the settings application of another display"), 0U) << fileText(log);
}

// Started without a runtime folder, where another user made the link's folder in the cache folder
// first: Zentile does not listen there, and Zentile Preferences started by hand says, in a message
// of its own, that it cannot reach Zentile.
TEST_F(ZentilePeerLink, ASettingsApplicationThatCannotReachZentileSaysSo) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string cache = dir.filePath("cache").toStdString();
  const std::string taken = cache + "/zentile-" + std::to_string(::getuid());
  ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
  ASSERT_EQ(::mkdir(taken.c_str(), 0755), 0);
  // Another user's where the test may give it one; else one every user may enter.
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
  }
  std::vector<std::string> env = programEnvironment();
  env.push_back("XDG_RUNTIME_DIR=");
  env.push_back("XDG_CACHE_HOME=" + cache);
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, env);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  EXPECT_NE(fileText(log).find("is not this user's alone ("), std::string::npos) << fileText(log);

  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  ASSERT_TRUE(waitFor(
      [&] { return fileText(log).find("Zentile runs, but its settings link cannot be made") != std::string::npos; },
      20))
      << fileText(log);
  // The message is a window of its own beside the settings window.
  const auto shownWindows = [&] {
    std::istringstream lines(runOnDisplay({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(settings)}));
    std::size_t n = 0;
    for (std::string id; std::getline(lines, id);) n += !id.empty();
    return n;
  };
  EXPECT_TRUE(waitFor([&] { return shownWindows() >= 2; }, 20)) << fileText(log);
  pump(0.5);
  runOnDisplay({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "settings_link_unreachable.png"});
}

// Without a runtime folder, the cache folder some 150 characters long and not made yet above its
// parent: Zentile makes it, each level for the user alone, and listens in it; Zentile Preferences
// started by hand links and its request (check for updates) is heard.
TEST_F(ZentilePeerLink, ASettingsApplicationStartedByHandReachesZentileUnderALongCachePath) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.notifications.debug=true";
  std::string cache = dir.filePath("nest").toStdString();
  ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
  const std::string made = cache + "/a-folder-not-made-yet";
  cache = made;
  while (cache.size() < 150) cache += "/another-level-below";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
  std::vector<std::string> env = programEnvironment();
  env.push_back("XDG_RUNTIME_DIR=");
  env.push_back("XDG_CACHE_HOME=" + cache);
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, env);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  EXPECT_EQ(count("the settings link does not listen"), 0U) << fileText(log);
  const std::string socket = cache + "/zentile-" + std::to_string(::getuid()) + "/link-" + std::to_string(zentile);
  ASSERT_GT(socket.size(), 108U);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0) << socket;
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  for (std::string level = made;; level = cache.substr(0, cache.find('/', level.size() + 1))) {
    ASSERT_EQ(::lstat(level.c_str(), &st), 0) << level;
    EXPECT_EQ(st.st_mode & 0777, 0700U) << level;
    if (level == cache) break;
  }

  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  ASSERT_TRUE(waitFor(
      [&] { return count("the settings application's process " + std::to_string(settings) + " is linked") == 1; }, 20))
      << fileText(log);
  xcb_window_t window = XCB_WINDOW_NONE;
  ASSERT_TRUE(
      waitFor([&] { return (window = shownWindowNamed(platform::bundle::kPreferencesName)) != XCB_WINDOW_NONE; }, 20));
  // From the sections past the two boxes of the page and the automatic-check box to the button.
  runOnDisplay({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  pump(0.5);
  runOnDisplay({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "Tab", "space"});
  EXPECT_TRUE(waitFor([&] { return count("no update feed is set") == 1; }, 10)) << fileText(log);
  EXPECT_EQ(count("cannot be made"), 0U) << fileText(log);
}

// Without a runtime folder, the link in ~/.cache, which a cache cleaner removes whole while Zentile
// runs: Zentile notices, makes the folder again (each level for the user alone) and listens there,
// saying so once; Zentile Preferences started by hand afterwards links.
TEST_F(ZentilePeerLink, ALinkFolderTakenAwayWhileZentileRunsIsMadeAgainAndReached) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.notifications.debug=true";
  const std::string home = dir.filePath("home").toStdString();
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  std::vector<std::string> env = programEnvironment();
  env.push_back("XDG_RUNTIME_DIR=");
  env.push_back("XDG_CACHE_HOME=");
  env.push_back("HOME=" + home);
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, env);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const std::string cache = home + "/.cache";
  const std::string socket = cache + "/zentile-" + std::to_string(::getuid()) + "/link-" + std::to_string(zentile);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0) << socket;

  ASSERT_EQ(runOnDisplay({"rm", "-rf", cache}), "");
  ASSERT_TRUE(waitFor([&] { return count("was taken away; the link listens again at " + socket) == 1; }, 10))
      << fileText(log);
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0) << socket;
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  for (const std::string& level : {cache, cache + "/zentile-" + std::to_string(::getuid())}) {
    ASSERT_EQ(::lstat(level.c_str(), &st), 0) << level;
    EXPECT_EQ(st.st_mode & 0777, 0700U) << level;
  }

  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  EXPECT_TRUE(waitFor(
      [&] { return count("the settings application's process " + std::to_string(settings) + " is linked") == 1; }, 20))
      << fileText(log);
  ASSERT_TRUE(waitFor([&] { return shownWindowNamed(platform::bundle::kPreferencesName) != XCB_WINDOW_NONE; }, 20));
  EXPECT_EQ(count("its settings link cannot be made"), 0U) << fileText(log);
  EXPECT_EQ(count("was taken away"), 1U) << fileText(log);
}

// The same cleaner run again and again, each time the moment the socket is back: the folder goes
// just as Zentile listens anew (before it has a watch on it). Whatever the order, once the cleaner
// stops the link listens again, and a Zentile Preferences started by hand links.
TEST_F(ZentilePeerLink, ALinkFolderTakenAwayJustAsZentileListensAnewComesBack) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.notifications.debug=true";
  const std::string home = dir.filePath("home").toStdString();
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  std::vector<std::string> env = programEnvironment();
  env.push_back("XDG_RUNTIME_DIR=");
  env.push_back("XDG_CACHE_HOME=");
  env.push_back("HOME=" + home);
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, env);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const std::string cache = home + "/.cache";
  const std::string socket = cache + "/zentile-" + std::to_string(::getuid()) + "/link-" + std::to_string(zentile);
  const auto listening = [&] {
    struct stat st {};
    return ::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
  };
  ASSERT_TRUE(listening()) << socket;

  std::atomic<bool> stop{false};
  std::atomic<int> removals{0};
  std::thread cleaner([&] {
    while (!stop) {
      if (!listening()) continue;
      std::error_code ec;
      std::filesystem::remove_all(cache, ec);
      ++removals;
    }
  });
  const bool rounds = waitFor([&] { return count("was taken away; the link listens again at") >= 12; }, 30);
  stop = true;
  cleaner.join();
  EXPECT_TRUE(rounds) << removals << " removals\n" << fileText(log);
  EXPECT_TRUE(waitFor(listening, 10)) << "the link listens again at " << socket << "\n" << fileText(log);

  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  EXPECT_TRUE(waitFor(
      [&] { return count("the settings application's process " + std::to_string(settings) + " is linked") == 1; }, 20))
      << fileText(log);
  EXPECT_EQ(count("cannot be watched"), 0U) << fileText(log);
}

// Without a runtime folder, where the link's folder belongs stands what may not be used: a file,
// then a link, then a folder others may enter (as a restore or a mkdir -p under umask 022 makes
// it), then, where the test may give it one, another user's folder, each put in place at once.
// Zentile says so once for each, looks again at every change in the cache folder (one beside
// the link's says nothing new), and once a cache cleaner removed the folder it makes it, listens,
// and a Zentile Preferences started by hand links.
TEST_F(ZentilePeerLink, ARefusedLinkFolderIsListenedInOnceItsPathIsClean) {
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  logRules += ";zentile.notifications.debug=true";
  const std::string cache = dir.filePath("cache").toStdString();
  const std::string folder = cache + "/zentile-" + std::to_string(::getuid());
  ASSERT_EQ(::mkdir(cache.c_str(), 0700), 0);
  { std::ofstream(folder) << "not a folder"; }
  std::vector<std::string> env = programEnvironment();
  env.push_back("XDG_RUNTIME_DIR=");
  env.push_back("XDG_CACHE_HOME=" + cache);
  zentile = spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", ZENTILE_PROGRAM, log}, env);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  const auto refusedFor = [&](const std::string& why) {
    return count("the folder " + folder + " is not this user's alone (" + why + "); the settings link does not listen");
  };
  ASSERT_TRUE(waitFor([&] { return refusedFor("it is not a folder") == 1; }, 10)) << fileText(log);

  const std::size_t looks = count("the settings link still does not listen");
  { std::ofstream(cache + "/beside") << "another program's"; }
  ASSERT_TRUE(waitFor([&] { return count("the settings link still does not listen") > looks; }, 10)) << fileText(log);

  ASSERT_EQ(::symlink((cache + "/elsewhere").c_str(), (cache + "/new").c_str()), 0);
  ASSERT_EQ(::rename((cache + "/new").c_str(), folder.c_str()), 0);
  ASSERT_TRUE(waitFor([&] { return refusedFor("it is a symbolic link") == 1; }, 10)) << fileText(log);

  ASSERT_EQ(::mkdir((cache + "/new").c_str(), 0700), 0);
  ASSERT_EQ(::chmod((cache + "/new").c_str(), 0755), 0);
  ASSERT_EQ(::renameat2(AT_FDCWD, (cache + "/new").c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE), 0)
      << std::strerror(errno);
  ASSERT_EQ(::unlink((cache + "/new").c_str()), 0);
  ASSERT_TRUE(waitFor([&] { return refusedFor("other users may enter it") == 1; }, 10)) << fileText(log);
  std::size_t states = 3;
  if (::getuid() == 0) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(waitFor([&] { return refusedFor("it belongs to another user") == 1; }, 10)) << fileText(log);
    ++states;
  }

  std::filesystem::remove_all(folder);
  const std::string socket = folder + "/link-" + std::to_string(zentile);
  ASSERT_TRUE(waitFor(
      [&] { return count("the settings link's folder can be used now; the link listens at " + socket) == 1; }, 10))
      << fileText(log);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0) << socket;
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700U);

  const pid_t settings =
      spawnWithEnv({"sh", "-c", "exec \"$0\" >>\"$1\" 2>&1", settingsApplicationProgram().string(), log}, env);
  children_.push_back(settings);
  EXPECT_TRUE(waitFor(
      [&] { return count("the settings application's process " + std::to_string(settings) + " is linked") == 1; }, 20))
      << fileText(log);
  EXPECT_EQ(count("the settings link does not listen there"), states) << fileText(log);
  EXPECT_EQ(count("its settings link cannot be made"), 0U) << fileText(log);
}

}  // namespace
}  // namespace zentile_test
