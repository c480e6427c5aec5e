// The real Zentile and Zentile Preferences on a private display with openbox, their settings
// folder a small file system that is full: a check box ticked in Zentile Preferences brings one
// message that the change could not be saved (none more while the writes go on failing); once room
// is made the value reaches the file. Quitting (Ctrl+Q) with the change unsaved asks again, and Try
// Again after making room saves it. Ended by a signal, as a session ends them, neither program asks:
// both end at once and the log names what is lost. Every check reads the files, the programs' log
// or an X query of the test's own.
#include <sys/mount.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileUnsavedSettings : public BothProgramsTest {
 protected:
  void SetUp() override {
    BothProgramsTest::SetUp();
    logRules += ";zentile.settings.store.debug=true";
    // A file system of 256 KB for the settings folder alone, so the log beside it still takes lines.
    folder = dir.filePath("Zentile").toStdString();
    std::filesystem::create_directories(folder);
    mounted = ::mount("zentile-settings", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
  }
  void TearDown() override {
    BothProgramsTest::TearDown();
    if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
  }
  std::string run(const std::vector<std::string>& args) { return runOnDisplay(args); }
  // Fills the settings folder's file system to the last byte.
  void fill() {
    std::ofstream filler(folder + "/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    filler.close();
    for (int i = 0;; ++i) {  // the last partial block, and the inodes
      std::ofstream more(folder + "/filler-" + std::to_string(i), std::ios::binary);
      if (!more || !(more << 'x') || !more.flush()) break;
    }
  }
  void makeRoom() {
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind("filler", 0) == 0) std::filesystem::remove(e.path());
  }
  std::optional<bool> storedUpdateCheck() {
    const auto values =
        platform::plist_json::readSettingsFile(fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()))
            .value_or(PlistDictionary{});
    const auto it = values.find("CheckForUpdates");
    if (it == values.end()) return std::nullopt;
    return it->second.toBool();
  }
  // The shown dialogs of the settings application, as xdotool and xprop read them.
  std::vector<std::string> settingsDialogs() {
    std::vector<std::string> out;
    for (pid_t pid : settingsApplicationsOn(display.display())) {
      std::istringstream ids(searchedText([&](const std::vector<std::string>& a) { return run(a); },
                                          {"--all", "--onlyvisible", "--pid", std::to_string(pid), "--name", ""}));
      for (std::string id; std::getline(ids, id);)
        if (!id.empty() &&
            run({"xprop", "-id", id, "_NET_WM_WINDOW_TYPE"}).find("_NET_WM_WINDOW_TYPE_DIALOG") != std::string::npos)
          out.push_back(id);
    }
    return out;
  }
  // The settings folder's file system remounted read-only.
  bool remountReadOnly() {
    return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  // Zentile and its settings on the General page, the folder then filled (or `shut` otherwise), the
  // update box ticked: the message it brings, or empty.
  std::string tickWhileFull(const std::function<bool()>& shut = {}) {
    writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
    zentile = startZentile(log);
    if (!zentileStarted()) return {};
    settings = openSettingsThroughZentile();
    if (settings == XCB_WINDOW_NONE) return {};
    if (shut) {
      if (!shut()) return {};
    } else {
      fill();
    }
    run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
    pump(0.5);
    // From the sections past the two boxes of the page to the automatic-check box.
    run({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "space"});
    std::string alert;
    waitFor(
        [&] {
          const auto shown = settingsDialogs();
          if (shown.size() == 1) alert = shown[0];
          return !alert.empty();
        },
        15);
    return alert;
  }
  // Answers `dialog` with Return, its default button.
  void answer(const std::string& dialog) {
    run({"xdotool", "windowactivate", "--sync", dialog});
    pump(0.3);
    run({"xdotool", "key", "Return"});
  }

  std::string folder;
  bool mounted = false;
  xcb_window_t settings = XCB_WINDOW_NONE;
};

TEST_F(ZentileUnsavedSettings, AChangeTheFullFolderCannotTakeIsToldOnceAndSavedOnceThereIsRoom) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string alert = tickWhileFull();
  ASSERT_FALSE(alert.empty()) << fileText(log);
  EXPECT_EQ(count("changed settings could not be saved in " + folder), 1U) << fileText(log);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "settings_not_saved.png"});
  EXPECT_EQ(storedUpdateCheck(), std::nullopt) << "not on disk";

  // Answered; the writes are tried again and fail again, without another message.
  answer(alert);
  ASSERT_TRUE(waitFor([&] { return settingsDialogs().empty(); }, 10));
  const std::size_t tries = count("is still not written");
  ASSERT_TRUE(waitFor([&] { return count("is still not written") > tries; }, 20)) << fileText(log);
  EXPECT_TRUE(settingsDialogs().empty());
  EXPECT_EQ(count("changed settings could not be saved in"), 1U) << fileText(log);

  makeRoom();
  EXPECT_TRUE(waitFor([&] { return storedUpdateCheck() == std::optional<bool>(true); }, 45)) << fileText(log);
  EXPECT_TRUE(settingsDialogs().empty());
}

TEST_F(ZentileUnsavedSettings, QuittingWithTheChangeUnsavedAsksAndTryAgainSavesIt) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string alert = tickWhileFull();
  ASSERT_FALSE(alert.empty()) << fileText(log);
  answer(alert);
  ASSERT_TRUE(waitFor([&] { return settingsDialogs().empty(); }, 10));

  // Quit by the user: the quit waits for an answer.
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.3);
  run({"xdotool", "key", "ctrl+q"});
  std::string asked;
  ASSERT_TRUE(waitFor(
      [&] {
        const auto shown = settingsDialogs();
        if (shown.size() == 1) asked = shown[0];
        return !asked.empty();
      },
      15))
      << fileText(log);
  run({"sh", "-c", "import -window root \"$0\"", ::testing::TempDir() + "settings_not_saved_at_quit.png"});
  EXPECT_FALSE(settingsApplicationsOn(display.display()).empty());
  EXPECT_EQ(storedUpdateCheck(), std::nullopt);

  makeRoom();
  answer(asked);  // Try Again
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 15)) << fileText(log);
  EXPECT_EQ(storedUpdateCheck(), std::optional<bool>(true)) << fileText(log);
  EXPECT_EQ(count("quits without them"), 0U) << fileText(log);
}

struct SignalCase {
  const char* name;
  bool readOnly;  // else full
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

class ZentileEndedBySignal : public ZentileUnsavedSettings, public ::testing::WithParamInterface<SignalCase> {
 protected:
  // Whether a line of the log says that a program ended by a signal lost `key` in the folder.
  bool toldLost(const std::string& key) {
    std::istringstream lines(fileText(log));
    const std::string said = "ended by a signal: changed settings could not be saved in " + folder + " and are lost: ";
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find(said);
      if (at == std::string::npos) continue;
      std::istringstream keys(line.substr(at + said.size()));
      for (std::string k; std::getline(keys >> std::ws, k, ',');)
        if (k == key) return true;
    }
    return false;
  }
};

// Ended as a session ends it, with the change the folder did not take: nothing is asked. Zentile
// ends its settings application the same way; both are gone at once, each names the folder and
// what it could not save (the settings application the ticked box, Zentile its clearing of the
// page the settings application had open), and the files are as they were.
TEST_P(ZentileEndedBySignal, NeitherProgramAsksAndBothSayWhatIsLost) {
  const SignalCase& c = GetParam();
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  const std::string alert = c.readOnly ? tickWhileFull([&] { return remountReadOnly(); }) : tickWhileFull();
  ASSERT_FALSE(alert.empty()) << fileText(log);
  answer(alert);
  ASSERT_TRUE(waitFor([&] { return settingsDialogs().empty(); }, 10));
  const std::vector<pid_t> settingsApplications = settingsApplicationsOn(display.display());
  ASSERT_EQ(settingsApplications.size(), 1u);
  const auto files = [&] {
    return fileText(domainPath(platform::bundle::kZentileIdentifier).toStdString()) + "\n--\n" +
           fileText(domainPath(platform::bundle::kPreferencesIdentifier).toStdString());
  };
  const std::string before = files();

  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(zentile, c.signal), 0);
  const std::optional<int> status = waitForExit(zentile, 10);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(log);
  ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10)) << fileText(log);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
  std::printf("both programs gone %.3f s after the signal\n", seconds);
  ::testing::Test::RecordProperty("seconds_to_end", std::to_string(seconds));
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << fileText(log);
  zentile = -1;

  EXPECT_TRUE(toldLost("CheckForUpdates")) << fileText(log);
  EXPECT_TRUE(toldLost("SelectedIndex")) << fileText(log);
  EXPECT_EQ(count("quits without them"), 0U) << fileText(log);
  EXPECT_EQ(files(), before);
}

INSTANTIATE_TEST_SUITE_P(Folders, ZentileEndedBySignal,
                         ::testing::Values(SignalCase{"FullFolderSigterm", false, SIGTERM},
                                           SignalCase{"ReadOnlyFolderSigint", true, SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder remounted read-only under Zentile, which changed nothing: its clearing of the settings
// application's pages removes keys the file does not hold, which is no unsaved change. Ended by a
// signal it ends with status 0 and no word of unsaved settings.
TEST_F(ZentileUnsavedSettings, ARemovalOfKeysTheFileDoesNotHoldIsNoUnsavedChange) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"FlagGoBack", PlistValue::boolean(true)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  ASSERT_TRUE(remountReadOnly());
  ASSERT_EQ(::kill(zentile, SIGTERM), 0);
  const std::optional<int> status = waitForExit(zentile, 10);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(log);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << fileText(log);
  zentile = -1;
  for (const char* said : {"could not be saved", "is not written", "could not be written"})
    EXPECT_EQ(count(said), 0U) << said << "\n" << fileText(log);
}

}  // namespace
}  // namespace zentile_test
