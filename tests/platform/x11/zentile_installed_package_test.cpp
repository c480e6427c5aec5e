// The installed program: the Debian package made from this build (scripts/package) is installed with
// dpkg into a root of the test's own. Its dependencies are packages this machine has; the desktop
// entries and the icon stand where a desktop's menu looks. The installed Zentile, started the way its
// applications-menu entry says, docks its icon in the test's tray and opens the installed Zentile
// Preferences from its status menu, whose "Start Zentile at login" writes an entry that starts the
// installed program by its command, skipped once the command is gone. lintian, when this machine
// has it, finds no error and no warning in the package. Removing the package leaves nothing of it
// in the root. Asked for --help, or started without a display, each installed command answers
// from its own texts, naming nothing of the source tree. Every check is an X query of the test's
// own, the files, the commands' output or the processes' executables.
#include <xcb/xcb.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

namespace fs = std::filesystem;

class ZentileInstalledPackage : public X11Test {
 protected:
  void TearDown() override {
    for (pid_t pid : started) {
      ::kill(pid, SIGTERM);
      if (!waitForExit(pid, 10)) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    }
    X11Test::TearDown();
  }

  // Runs a command to its end (bounded), its output kept in `output`; its exit status, -1 when it
  // did not end in time.
  int runToEnd(const std::vector<std::string>& args, double seconds = 60) {
    const std::string file = work.filePath("command.txt").toStdString();
    const pid_t pid = spawnWithEnv(args, {}, file);
    const auto status = waitForExit(pid, seconds);
    output = fileText(file);
    if (!status) {
      ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
      return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }
  int dpkg(const std::vector<std::string>& args) {
    std::vector<std::string> all{"dpkg", "--root=" + root.string(), "--log=/dev/null", "--force-not-root",
                                 "--force-depends"};
    all.insert(all.end(), args.begin(), args.end());
    return runToEnd(all);
  }
  std::string run(const std::vector<std::string>& args) {
    return display.runToEnd(args, work.filePath("client.txt").toStdString());
  }
  // The processes on the test's display whose executable is `program`.
  std::vector<pid_t> processesOf(const fs::path& program) {
    const std::string needle = std::string(1, '\0') + "DISPLAY=" + display.display() + std::string(1, '\0');
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
      const std::string name = entry.path().filename().string();
      if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code e;
      if (fs::read_symlink(entry.path() / "exe", e) != program || e) continue;
      const std::string environ = std::string(1, '\0') + fileText((entry.path() / "environ").string());
      if (environ.find(needle) != std::string::npos) found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
  }
  // The value of `key` in a desktop entry's main group.
  static std::string entryValue(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "";
  }
  // The files and links in the root outside dpkg's own records.
  std::vector<std::string> leftInRoot() {
    std::vector<std::string> left;
    const fs::path records = root / "var" / "lib" / "dpkg";
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (it->path() == records) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_directory() || it->is_symlink()) left.push_back(it->path().string());
    }
    for (const auto& f : fs::directory_iterator(records / "info"))
      if (f.path().filename().string().rfind("zentile.", 0) == 0) left.push_back(f.path().string());
    return left;
  }

  QTemporaryDir work;
  fs::path root = fs::path(work.path().toStdString()) / "root";
  PrivateDisplay display{"openbox"};
  OutsideTray tray{display.display()};
  OutsideHand hand{display.display()};
  std::string output;
  std::vector<pid_t> started;
};

TEST_F(ZentileInstalledPackage, InstallsStartsFromItsMenuEntryOpensItsSettingsAndRemovesWithoutTrace) {
  ASSERT_FALSE(display.display().empty());
  const fs::path packages = fs::path(work.path().toStdString()) / "packages";
  ASSERT_EQ(runToEnd({ZENTILE_SOURCE_ROOT "/scripts/package", ZENTILE_BUILD_DIR, packages.string()}, 240), 0) << output;
  std::string deb = output.substr(0, output.find('\n'));
  ASSERT_TRUE(fs::is_regular_file(deb)) << output;

  // The dependencies are the Debian packages holding the libraries, each one this machine has.
  ASSERT_EQ(runToEnd({"dpkg-deb", "-f", deb, "Depends"}), 0) << output;
  const std::string depends = output;
  for (const char* needed : {"libqt6widgets6", "libqt6dbus6", "libxcb1", "libxcb-xtest0", "libglib2.0-0", "libc6"})
    EXPECT_NE(depends.find(needed), std::string::npos) << needed << " in " << depends;
  std::istringstream each(depends);
  for (std::string item; std::getline(each, item, ',');) {
    std::string name;
    std::istringstream(item) >> name;
    EXPECT_EQ(runToEnd({"dpkg-query", "-W", "-f=${Status}", name.substr(0, name.find('('))}), 0) << item;
    EXPECT_NE(output.find("install ok installed"), std::string::npos) << item;
  }

  // What Debian's checker says of the package: informational notes at most.
  if (runToEnd({"sh", "-c", "command -v lintian"}) == 0) {
    EXPECT_EQ(runToEnd({"lintian", "--no-tag-display-limit", deb}, 240), 0) << output;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
      EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
  } else {
    std::cout << "lintian is not installed: the package is not checked by it\n";
  }

  fs::create_directories(root / "var" / "lib" / "dpkg" / "info");
  fs::create_directories(root / "var" / "lib" / "dpkg" / "updates");
  QFile(QString::fromStdString((root / "var" / "lib" / "dpkg" / "status").string())).open(QIODevice::WriteOnly);
  ASSERT_EQ(dpkg({"-i", deb}), 0) << output;

  const fs::path usr = root / "usr";
  const fs::path app = usr / "libexec" / "zentile" / "Zentile.app";
  const fs::path program = app / "Contents" / "MacOS" / platform::bundle::kZentileName;
  const fs::path settingsProgram =
      app / platform::bundle::kPreferencesRelativePath / "Contents" / "MacOS" / platform::bundle::kPreferencesName;
  const std::string entry = fileText(
      (usr / "share" / "applications" / (std::string(platform::bundle::kZentileIdentifier) + ".desktop")).string());
  const std::string settingsEntry = fileText(
      (usr / "share" / "applications" / (std::string(platform::bundle::kPreferencesIdentifier) + ".desktop")).string());
  ASSERT_FALSE(entry.empty());
  EXPECT_EQ(fs::canonical(usr / "bin" / entryValue(entry, "Exec")), fs::canonical(program));
  EXPECT_EQ(fs::canonical(usr / "bin" / entryValue(settingsEntry, "Exec")), fs::canonical(settingsProgram));
  // Each program has its own icon; the settings application is a Settings entry.
  EXPECT_NE(entryValue(entry, "Icon"), entryValue(settingsEntry, "Icon"));
  for (const std::string& e : {entry, settingsEntry}) {
    EXPECT_TRUE(fs::is_regular_file(usr / "share" / "icons" / "hicolor" / "scalable" / "apps" /
                                    (entryValue(e, "Icon") + ".svg")))
        << e;
    EXPECT_EQ(entryValue(e, "TryExec"), entryValue(e, "Exec")) << e;
  }
  EXPECT_NE(entryValue(settingsEntry, "Categories").find("Settings;"), std::string::npos) << settingsEntry;
  // The operation icons both programs draw are stored once: the settings application's are links.
  const fs::path shared = usr / "share" / "zentile";
  int icons = 0;
  for (const auto& f : fs::directory_iterator(shared / "preferences")) {
    if (f.path().extension() != ".png") continue;
    ++icons;
    EXPECT_TRUE(f.is_symlink()) << f.path();
    EXPECT_EQ(fs::canonical(f.path()), fs::canonical(shared / "zentile" / f.path().filename())) << f.path();
  }
  EXPECT_GT(icons, 0);
  EXPECT_FALSE(fs::is_symlink(shared / "preferences" / "Localizable.json")) << "its own string table";
  // The string tables are read through each bundle's resources, which stand under share/.
  EXPECT_TRUE(fs::is_regular_file(app / "Contents" / "Resources" / "Localizable.json"));
  EXPECT_EQ(fs::canonical(app / "Contents" / "Resources"), fs::canonical(usr / "share" / "zentile" / "zentile"));

  // Asked from a terminal, each installed command answers from its own bundle's texts and names
  // nothing of the source tree: its --help (the line of what it does read from its string table),
  // and its message where no display is set.
  for (const char* command : {platform::bundle::kZentileCommand, platform::bundle::kPreferencesCommand}) {
    SCOPED_TRACE(command);
    const std::string link = (usr / "bin" / command).string();
    EXPECT_EQ(runToEnd({"env", "-u", "DISPLAY", link, "--help"}), 0) << output;
    std::istringstream help(output);
    std::string usage, what;
    std::getline(help, usage);
    std::getline(help, what);
    EXPECT_EQ(usage, std::string("Usage: ") + command + " [option]") << output;
    EXPECT_FALSE(what.empty()) << output;
    EXPECT_EQ(output.find("scripts/"), std::string::npos) << output;
    EXPECT_EQ(runToEnd({"env", "-u", "DISPLAY", "QT_QPA_PLATFORM=xcb", link}), 1) << output;
    EXPECT_NE(output.find("needs an X display"), std::string::npos) << output;
    EXPECT_EQ(output.find("scripts/"), std::string::npos) << output;
  }

  // Started as the menu entry says, from the search path; the settings application opens on its
  // General page.
  const fs::path config = fs::path(work.path().toStdString()) / "config";
  fs::create_directories(config / "Zentile");
  {
    QFile f(QString::fromStdString(
        (config / "Zentile" / (std::string(platform::bundle::kPreferencesIdentifier) + ".json")).string()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(
        platform::plist_json::writeSettingsFile({{"SelectedIndex", PlistValue::integer32(0)}})));
  }
  const std::string log = work.filePath("zentile.txt").toStdString();
  const std::string path = (usr / "bin").string() + ":" + std::getenv("PATH");
  const pid_t zentile =
      spawnWithEnv({"sh", "-c", "exec " + entryValue(entry, "Exec")},
                   {"PATH=" + path, "HOME=" + work.path().toStdString(), "XDG_CONFIG_HOME=" + config.string(),
                    "DISPLAY=" + display.display(), "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=zentile.app.info=true"},
                   log);
  started.push_back(zentile);
  ASSERT_TRUE(waitFor(
      [&] {
        return fileText(log).find(std::string("Zentile ") + platform::bundle::kVersion + " started") !=
               std::string::npos;
      },
      20))
      << fileText(log);
  EXPECT_EQ(processesOf(fs::canonical(program)), std::vector<pid_t>{zentile});

  tray.startTray(600, 0);
  ASSERT_TRUE(waitFor([&] { return tray.dockedIcon() != XCB_WINDOW_NONE; }, 10)) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return hand.viewable(tray.dockedIcon()); }, 10)) << "the icon shows in the tray";

  // From the tray's menu, the item above Quit: Preferences.
  run({"xdotool", "mousemove", "616", "16", "click", "1"});
  ASSERT_TRUE(waitFor([&] { return tray.menuTakesKeys(); }, 10)) << fileText(log);
  run({"xdotool", "key", "--delay", "80", "Up", "Up", "Return"});
  std::vector<pid_t> settings;
  ASSERT_TRUE(waitFor([&] { return !(settings = processesOf(fs::canonical(settingsProgram))).empty(); }, 20))
      << fileText(log);
  started.insert(started.begin(), settings.begin(), settings.end());
  xcb_window_t window = XCB_WINDOW_NONE;
  ASSERT_TRUE(waitFor(
      [&] {
        window = static_cast<xcb_window_t>(std::strtoul(
            searchedText([&](const std::vector<std::string>& a) { return run(a); },
                         {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"})
                .c_str(),
            nullptr, 10));
        return window != XCB_WINDOW_NONE && tray.isFramed(window);
      },
      20))
      << fileText(log);

  // Start at login, the General page's first control: the entry starts the installed Zentile.
  run({"xdotool", "windowactivate", "--sync", std::to_string(window)});
  pump(0.5);
  run({"xdotool", "key", "--delay", "80", "Tab", "space"});
  std::string autostart;
  ASSERT_TRUE(waitFor(
      [&] {
        QDirIterator it(QString::fromStdString((config / "autostart").string()), {"*.desktop"}, QDir::Files);
        autostart = it.hasNext() ? fileText(it.next().toStdString()) : "";
        return !autostart.empty();
      },
      10));
  EXPECT_EQ(entryValue(autostart, "Exec"), platform::bundle::kZentileCommand) << autostart;
  EXPECT_EQ(entryValue(autostart, "TryExec"), platform::bundle::kZentileCommand) << autostart;

  // Quit: the settings application, then Zentile.
  for (pid_t pid : settings) ::kill(pid, SIGTERM);
  EXPECT_TRUE(waitFor([&] { return processesOf(fs::canonical(settingsProgram)).empty(); }, 10));
  ::kill(zentile, SIGTERM);
  EXPECT_TRUE(waitForExit(zentile, 10)) << fileText(log);
  started.clear();

  ASSERT_EQ(dpkg({"--purge", "zentile"}), 0) << output;
  EXPECT_EQ(leftInRoot(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zentile_test
