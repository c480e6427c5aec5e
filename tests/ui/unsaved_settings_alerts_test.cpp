// Changed settings the folder does not take: one alert when the writes of the program's stores
// start failing, none while they go on failing, a new one once they have succeeded and fail again;
// at quit (also with the file locked by another program), Try Again writes what the user made room
// for, and Quit Without Saving lets them go, naming them; ended
// by a signal, nothing is asked and the log names what is lost.
#include "ui/unsaved_settings_alerts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>

#include "tests/support/log_capture.h"
#include "tests/support/virtual_runtime_fixture.h"

namespace ui {
namespace {

using platform::PlistValue;

class UnsavedSettingsAlertsTest : public ::VirtualRuntimeTest {
 protected:
  void SetUp() override {
    VirtualRuntimeTest::SetUp();
    core::setLocalizationTable({{"message", "Not saved"},
                                {"informative", "Folder %@"},
                                {"quitMessage", "Not saved at quit"},
                                {"quitInformative", "Quit folder %@"},
                                {"tryAgain", "Try Again"},
                                {"quitAnyway", "Quit"}});
  }
  void TearDown() override {
    core::resetLocalizationTable();
    VirtualRuntimeTest::TearDown();
  }
  std::shared_ptr<platform::SettingsStore> open(const std::string& domain) {
    platform::SettingsStore::Options o;
    o.directory = tmp.path().toStdString();
    o.watch = false;
    return platform::SettingsStore::open(domain, o);
  }
  // Every write of `domain` fails, also root's: its lock file cannot be made (a folder stands there).
  void block(const std::string& domain) {
    const std::string lock = tmp.path().toStdString() + "/" + domain + ".json.lock";
    std::filesystem::remove(lock);
    ASSERT_TRUE(std::filesystem::create_directories(lock + "/held"));
  }
  void unblock(const std::string& domain) {
    std::filesystem::remove_all(tmp.path().toStdString() + "/" + domain + ".json.lock");
  }
  std::unique_ptr<UnsavedSettingsAlerts> alertsFor(std::vector<std::shared_ptr<platform::SettingsStore>> stores) {
    return std::make_unique<UnsavedSettingsAlerts>(
        std::move(stores),
        UnsavedSettingsAlerts::Texts{
            {"message"}, {"informative", 1}, {"quitMessage"}, {"quitInformative", 1}, {"tryAgain"}, {"quitAnyway"}},
        [this](const platform::AlertRequest& alert) {
          shown.push_back(alert);
          return answer ? answer(alert) : platform::AlertResponse{};
        },
        true);
  }

  QTemporaryDir tmp;
  std::vector<platform::AlertRequest> shown;
  std::function<platform::AlertResponse(const platform::AlertRequest&)> answer;
};

TEST_F(UnsavedSettingsAlertsTest, OneAlertAFailureStreakOverEveryStoreOfTheProgram) {
  auto zentile = open("com.example.Zentile");
  auto own = open("com.example.Own");
  auto alerts = alertsFor({zentile, own});
  const std::string folder = tmp.path().toStdString();

  block("com.example.Zentile");
  block("com.example.Own");
  zentile->set("FlagA", PlistValue::boolean(true));
  rt.advance(0.1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].messageText, "Not saved");
  EXPECT_EQ(shown[0].informativeText, "Folder " + folder);
  EXPECT_TRUE(shown[0].buttons.empty()) << "told, nothing to choose";
  // Retried, a change more, the other store failing as well: the same streak.
  zentile->set("FlagB", PlistValue::boolean(true));
  own->set("SelectedIndex", PlistValue::integer32(3));
  rt.advance(40);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(zentile->writesFail());

  // One store writes again, the other still fails: the streak goes on.
  unblock("com.example.Zentile");
  rt.advance(40);
  EXPECT_FALSE(zentile->writesFail());
  zentile->set("FlagC", PlistValue::boolean(true));
  rt.advance(1);
  EXPECT_EQ(shown.size(), 1u);

  // Both written: the next failure is a new streak, told again.
  unblock("com.example.Own");
  rt.advance(40);
  EXPECT_FALSE(own->writesFail());
  block("com.example.Own");
  own->set("SelectedIndex", PlistValue::integer32(4));
  rt.advance(0.1);
  EXPECT_EQ(shown.size(), 2u);

  // A failure another alert told already (the import's own) is not told twice.
  unblock("com.example.Own");
  rt.advance(40);
  block("com.example.Own");
  own->set("SelectedIndex", PlistValue::integer32(5));
  own->synchronize();
  alerts->failureTold();
  rt.advance(1);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(UnsavedSettingsAlertsTest, AtQuitTryAgainWritesWhatTheFolderTakesAndQuitLetsItGo) {
  auto store = open("com.example.Quit");
  auto alerts = alertsFor({store});
  // Nothing waits: nothing is asked.
  alerts->beforeQuit();
  EXPECT_TRUE(shown.empty());

  struct Case {
    const char* what;
    bool makesRoom;  // the user makes room and tries again, else quits without saving
  } const cases[] = {{"room made", true}, {"quit without", false}};
  for (const Case& c : cases) {
    unblock("com.example.Quit");
    rt.advance(40);
    shown.clear();
    block("com.example.Quit");
    // Changed a moment before quitting: not tried yet, tried at quit.
    store->set("Flag", PlistValue::boolean(c.makesRoom));
    int asked = 0;
    answer = [&](const platform::AlertRequest&) {
      platform::AlertResponse r;
      // The first time the folder is still full; the second time the user made room first.
      if (c.makesRoom && ++asked == 2) unblock("com.example.Quit");
      r.button = c.makesRoom ? platform::kAlertFirstButtonReturn : platform::kAlertFirstButtonReturn + 1;
      return r;
    };
    alerts->beforeQuit();
    ASSERT_FALSE(shown.empty()) << c.what;
    EXPECT_EQ(shown[0].messageText, "Not saved at quit") << c.what;
    EXPECT_EQ(shown[0].informativeText, "Quit folder " + tmp.path().toStdString()) << c.what;
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Try Again", "Quit"})) << c.what;
    EXPECT_EQ(shown[0].escapeButton, 1) << c.what;
    EXPECT_EQ(shown.size(), c.makesRoom ? 2u : 1u) << c.what << ": asked until written, or once";
    EXPECT_EQ(store->writesFail(), !c.makesRoom) << c.what;
    if (c.makesRoom) {
      platform::SettingsStore::Options o;
      o.directory = tmp.path().toStdString();
      o.shared = false;
      o.watch = false;
      EXPECT_TRUE(platform::SettingsStore::open("com.example.Quit", o)->boolForKey("Flag")) << c.what;
    }
    answer = nullptr;
    // Quitting: what the store tells afterwards opens no alert of the running program over it.
    rt.advance(1);
    EXPECT_EQ(shown.size(), c.makesRoom ? 2u : 1u) << c.what;
  }
  unblock("com.example.Quit");
}

// Another program keeps the file locked at quit: asked as for a folder that cannot be written, and
// Quit names the change it quits without. A folder refused at the start (others may write it), whose
// values were only ever kept in memory, asks nothing.
TEST_F(UnsavedSettingsAlertsTest, AtQuitALockHeldElsewhereIsAskedAboutAndARefusedFolderIsNot) {
  auto store = open("com.example.Locked");
  ASSERT_EQ(store->set("Kept", PlistValue::integer32(1)), platform::SettingsStatus::Ok);
  ASSERT_TRUE(store->synchronize());
  const int fd = ::open((tmp.path().toStdString() + "/com.example.Locked.json.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  store->set("Changed", PlistValue::integer32(2));
  answer = [](const platform::AlertRequest&) {
    platform::AlertResponse r;
    r.button = platform::kAlertFirstButtonReturn + 1;
    return r;
  };
  {
    zentile_test::LogCapture log("zentile.settings");
    auto alerts = alertsFor({store});
    alerts->beforeQuit([] { return false; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].informativeText, "Quit folder " + tmp.path().toStdString());
    EXPECT_EQ(log.count("changed settings could not be saved in " + tmp.path().toStdString() +
                        " - the program quits without them: Changed"),
              1)
        << log.text();
  }
  ::close(fd);

  const std::string shared = tmp.path().toStdString() + "/shared";
  ASSERT_TRUE(std::filesystem::create_directory(shared));
  std::filesystem::permissions(shared, std::filesystem::perms::all);
  platform::SettingsStore::Options o;
  o.directory = shared;
  o.watch = false;
  auto refused = platform::SettingsStore::open("com.example.Refused", o);
  refused->set("Flag", PlistValue::boolean(true));
  shown.clear();
  alertsFor({refused})->beforeQuit([] { return false; });
  EXPECT_TRUE(shown.empty());
}

// A session that ends answers nothing: the write is tried once and a warning names the folder and
// the keys not saved. A signal while the question is open ends it so too, and a change the folder
// took needs no word.
TEST_F(UnsavedSettingsAlertsTest, EndedByASignalNothingIsAskedAndTheLogNamesWhatIsLost) {
  struct Case {
    const char* what;
    bool blocked;
    bool signalledBefore;  // else while the question is open
    std::size_t asked;
    int told;
  } const cases[] = {
      {"signalled before quitting", true, true, 0, 1},
      {"signalled while asked", true, false, 1, 1},
      {"written", false, true, 0, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string domain = "com.example.Signal" + std::to_string(n++);
    auto store = open(domain);
    auto alerts = alertsFor({store});
    if (c.blocked) block(domain);
    store->set("TagB", PlistValue::integer32(2));
    store->set("FlagA", PlistValue::boolean(true));
    bool signalled = c.signalledBefore;
    shown.clear();
    // Closed by the signal: whatever it answers, nothing is tried again.
    answer = [&](const platform::AlertRequest&) {
      signalled = true;
      platform::AlertResponse r;
      r.button = platform::kAlertFirstButtonReturn;
      return r;
    };
    zentile_test::LogCapture log("zentile.settings");
    alerts->beforeQuit([&] { return signalled; });
    EXPECT_EQ(shown.size(), c.asked) << c.what;
    EXPECT_EQ(log.count("ended by a signal: changed settings could not be saved in " + tmp.path().toStdString() +
                        " and are lost: FlagA, TagB"),
              c.told)
        << c.what << "\n"
        << log.text();
    EXPECT_EQ(log.count("quits without them"), 0) << c.what;
    answer = nullptr;
    unblock(domain);
  }
}

}  // namespace
}  // namespace ui
