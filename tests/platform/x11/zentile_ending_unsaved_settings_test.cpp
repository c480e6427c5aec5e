// The real Zentile and Zentile Preferences ended by a signal, as a session ends them, with a change
// their settings folder did not take (full, or remounted read-only): neither asks, both end at once
// and each names in the log the folder and the settings not saved, and the files stay as they
// were. Under Zentile alone, the pages it clears as it ends are an unsaved change only where the
// file holds them, and an opening of the window list changes nothing. And where Zentile
// Preferences' change waits for another program's write when the signal comes, it waits that write
// out as it ends and loses nothing; a lock held for good ends both within the one short wait, what
// is named lost is what the file lacks, and a Quit with the lock held asks as for a full folder.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/notifications/peer_link.h"
#include "tests/platform/x11/full_settings_folder_fixture.h"

namespace zentile_test {
namespace {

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

// Ended as a session ends it (or as a closed terminal hangs it up), with the change the folder did
// not take: nothing is asked. Zentile ends its settings application the same way; both are gone at
// once, each names the folder and what it could not save (the settings application the ticked box,
// Zentile its clearing of the page the settings application had open), the files are as they were,
// and the settings link's socket is gone.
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
  const std::string socket = platform::peerLinkPlace(zentile).path;
  ASSERT_TRUE(std::filesystem::exists(socket)) << socket;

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
  for (const char* fault : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
    EXPECT_EQ(count(fault), 0U) << fault << "\n" << fileText(log);
  EXPECT_EQ(files(), before);
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
}

INSTANTIATE_TEST_SUITE_P(Folders, ZentileEndedBySignal,
                         ::testing::Values(SignalCase{"FullFolderSigterm", false, SIGTERM},
                                           SignalCase{"ReadOnlyFolderSigint", true, SIGINT},
                                           SignalCase{"FullFolderSighup", false, SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder remounted read-only under Zentile alone, ended by a signal: its clearing of the settings
// application's pages is an unsaved change only where the file holds one of them, and only then
// does the log name it; either way Zentile ends with status 0.
TEST_F(ZentileUnsavedSettings, ZentilesClearingOfThePagesIsUnsavedOnlyWhereTheFileHoldsThem) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  struct Case {
    const char* what;
    PlistDictionary preferences;
    bool lost;
  } const cases[] = {
      {"no page kept", {{"FlagGoBack", PlistValue::boolean(true)}}, false},
      {"a page kept", {{"WindowListSelectedIndex", PlistValue::integer32(2)}}, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr), 0) << c.what;
    writeDomain(platform::bundle::kPreferencesIdentifier, c.preferences);
    log = dir.filePath(QString("zentile-%1.txt").arg(&c - cases)).toStdString();
    zentile = startZentile(log);
    ASSERT_TRUE(zentileStarted()) << c.what << "\n" << fileText(log);
    ASSERT_TRUE(remountReadOnly()) << c.what;
    ASSERT_EQ(::kill(zentile, SIGTERM), 0);
    const std::optional<int> status = waitForExit(zentile, 10);
    ASSERT_TRUE(status.has_value()) << c.what << ": Zentile still runs\n" << fileText(log);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.what << " " << *status << "\n" << fileText(log);
    zentile = -1;
    EXPECT_EQ(count("ended by a signal: changed settings could not be saved in " + folder +
                    " and are lost: WindowListSelectedIndex"),
              c.lost ? 1U : 0U)
        << c.what << "\n"
        << fileText(log);
    EXPECT_EQ(count("could not be saved"), c.lost ? 1U : 0U) << c.what << "\n" << fileText(log);
    EXPECT_EQ(count("is not written"), c.lost ? 1U : 0U) << c.what << "\n" << fileText(log);
  }
}

// One Alt+Tab on a full folder, then the signal: the list took its conditions from the default set
// as it opened, which is no change of the user's; Zentile ends with status 0, writes nothing and
// names nothing lost, and the file is as it was.
TEST_F(ZentileUnsavedSettings, AnAltTabOnAFullFolderLeavesNothingToLoseAtTheSignal) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  for (const char* title : {"full-one", "full-two"}) {
    children_.push_back(
        spawnWithEnv({"xterm", "-fn", "fixed", "-T", title, "-e", "sleep", "300"}, {"DISPLAY=" + display.display()}));
    ASSERT_TRUE(waitFor([&] { return shownWindowNamed(title) != XCB_WINDOW_NONE; }, 20)) << title;
  }
  writeDomain(platform::bundle::kZentileIdentifier, {{"FlagWindowListDelay", PlistValue::boolean(false)}});
  logRules += ";zentile.features.window_list.debug=true";
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  ASSERT_TRUE(waitFor([&] { return count("window tracking took in") == 1; }, 20)) << fileText(log);
  const std::string file = domainPath(platform::bundle::kZentileIdentifier).toStdString();
  const std::string before = fileText(file);
  fill();

  run({"xdotool", "key", "alt+Tab"});
  ASSERT_TRUE(waitFor([&] { return count("opening (sender") == 1 && count("has ended") == 1; }, 10)) << fileText(log);
  ASSERT_EQ(::kill(zentile, SIGTERM), 0);
  const std::optional<int> status = waitForExit(zentile, 10);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(log);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << fileText(log);
  zentile = -1;
  EXPECT_EQ(count("are lost"), 0U) << fileText(log);
  EXPECT_EQ(count("is not written"), 0U) << fileText(log);
  EXPECT_EQ(fileText(file), before);
}

// Zentile ended by a signal while Zentile Preferences holds a change it could not write yet: another
// program's write (the test's hold of the lock) keeps Zentile's file. Zentile ends its settings
// application, which waits a moment for the lock as it ends; let go meanwhile, the change is in
// the file, both end with status 0 and neither names a setting lost.
TEST_F(ZentileUnsavedSettings, AChangeWaitingForAnotherProgramsWriteIsWrittenAsTheSignalEndsBoth) {
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const std::vector<pid_t> settingsApplications = settingsApplicationsOn(display.display());
  ASSERT_EQ(settingsApplications.size(), 1u);
  const std::string process = "process " + std::to_string(settingsApplications[0]) + " ";
  const std::string file = domainPath(platform::bundle::kZentileIdentifier).toStdString();
  const int lock = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);

  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  // From the sections past the two boxes of the page to the automatic-check box.
  run({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "space"});
  const bool waiting = waitFor([&] { return count(process + "finds the settings file " + file + " locked") == 1; }, 15);
  if (!waiting) ::close(lock);
  ASSERT_TRUE(waiting) << fileText(log);

  ASSERT_EQ(::kill(zentile, SIGTERM), 0);
  const bool waitsAtExit = waitFor([&] { return count(process + "waits up to") > 0; }, 10);
  ::close(lock);
  ASSERT_TRUE(waitsAtExit) << fileText(log);
  const std::optional<int> status = waitForExit(zentile, 10);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(log);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << fileText(log);
  zentile = -1;
  ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10)) << fileText(log);
  EXPECT_EQ(storedUpdateCheck(), std::optional<bool>(true)) << fileText(log);
  EXPECT_EQ(count("are lost"), 0U) << fileText(log);
  EXPECT_EQ(count("could not be saved"), 0U) << fileText(log);
}

// Another program holds the lock of Zentile's settings file, the change made in Zentile Preferences
// waiting for it. Ended by a signal, both programs are gone within the end's one wait, and the
// change named lost is the one the file lacks, also when the lock is let go right after that line
// (no later write makes the line untrue). Quit by the user instead, the settings application asks
// as for a folder that cannot be written, and Quit Anyway names the change it quits without.
struct HeldLockCase {
  const char* name;
  bool signal;          // else ctrl+q and Quit Anyway in Zentile Preferences
  bool freedAfterLost;  // the lock let go once the loss is logged, before the programs are gone
};

void PrintTo(const HeldLockCase& c, std::ostream* out) { *out << c.name; }

class ZentileEndsWithTheLockHeld : public ZentileUnsavedSettings, public ::testing::WithParamInterface<HeldLockCase> {
 protected:
  void TearDown() override {
    if (lock >= 0) ::close(lock);
    ZentileUnsavedSettings::TearDown();
  }
  int lock = -1;
};

TEST_P(ZentileEndsWithTheLockHeld, WhatIsNamedLostIsWhatTheFileLacks) {
  const HeldLockCase& c = GetParam();
  ASSERT_TRUE(mounted) << "a tmpfs can be mounted (the test runs as root)";
  ASSERT_TRUE(waitFor([&] { return view.workArea().size.width > 0; }, 10)) << "openbox is up";
  writeDomain(platform::bundle::kPreferencesIdentifier, {{"SelectedIndex", PlistValue::integer32(0)}});
  zentile = startZentile(log);
  ASSERT_TRUE(zentileStarted()) << fileText(log);
  settings = openSettingsThroughZentile();
  ASSERT_NE(settings, XCB_WINDOW_NONE) << fileText(log);
  const std::vector<pid_t> settingsApplications = settingsApplicationsOn(display.display());
  ASSERT_EQ(settingsApplications.size(), 1u);
  const std::string process = "process " + std::to_string(settingsApplications[0]) + " ";
  const std::string file = domainPath(platform::bundle::kZentileIdentifier).toStdString();
  lock = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  run({"xdotool", "windowactivate", "--sync", std::to_string(settings)});
  pump(0.5);
  // From the sections past the two boxes of the page to the automatic-check box.
  run({"xdotool", "key", "--delay", "80", "Tab", "Tab", "Tab", "space"});
  ASSERT_TRUE(waitFor([&] { return count(process + "finds the settings file " + file + " locked") == 1; }, 15))
      << fileText(log);

  const std::string lost = "changed settings could not be saved in " + folder;
  if (c.signal) {
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(zentile, SIGTERM), 0);
    if (c.freedAfterLost) {
      ASSERT_TRUE(waitFor([&] { return count(lost + " and are lost: CheckForUpdates") == 1; }, 10)) << fileText(log);
      ::close(lock);
      lock = -1;
    }
    const std::optional<int> status = waitForExit(zentile, 10);
    ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(log);
    ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 10)) << fileText(log);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    std::printf("both programs gone %.3f s after the signal\n", seconds);
    ::testing::Test::RecordProperty("seconds_to_end", std::to_string(seconds));
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status << "\n" << fileText(log);
    zentile = -1;
    EXPECT_EQ(count(lost + " and are lost: CheckForUpdates"), 1U) << fileText(log);
  } else {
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
    run({"xdotool", "windowactivate", "--sync", asked});
    pump(0.3);
    run({"xdotool", "key", "Escape"});  // Quit Anyway
    ASSERT_TRUE(waitFor([&] { return settingsApplicationsOn(display.display()).empty(); }, 15)) << fileText(log);
    EXPECT_EQ(count(lost + " - the program quits without them: CheckForUpdates"), 1U) << fileText(log);
  }
  EXPECT_EQ(count("could not be written and are lost"), 0U) << fileText(log);
  EXPECT_EQ(storedUpdateCheck(), std::nullopt) << fileText(log);
  for (const char* fault : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
    EXPECT_EQ(count(fault), 0U) << fault << "\n" << fileText(log);
}

INSTANTIATE_TEST_SUITE_P(Ends, ZentileEndsWithTheLockHeld,
                         ::testing::Values(HeldLockCase{"SignalWithTheLockHeldForGood", true, false},
                                           HeldLockCase{"SignalWithTheLockFreedAfterTheLoss", true, true},
                                           HeldLockCase{"QuitWithTheLockHeld", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zentile_test
