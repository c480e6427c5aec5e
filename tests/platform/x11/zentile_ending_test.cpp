// The real Zentile on a private display under openbox, ended by SIGTERM while the work a key starts
// runs in the background: the pointer's glide (Control-Option-Command-M), the window list opening
// (Option-Tab held), the desktop-windows grid (Option-Command-Tab held) and a snap to the left half
// (Control-Option-Left). At 0, 20, 50 and 100 ms after the key it ends with status 0, logs no fault,
// and the settings file holds every value changed before the signal; the settings application's
// section selections, which Zentile clears as it ends, are gone from theirs.
#include <signal.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "platform/settings_store/settings_store.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

using platform::PlistValue;

constexpr xcb_keysym_t kControl = 0xffe3, kAlt = 0xffe9, kSuper = 0xffeb, kTab = 0xff09, kLeft = 0xff51, kM = 0x006d;

struct EndingCase {
  const char* name;
  const char* hotKey;                // the identifier whose registration Zentile announces
  std::vector<xcb_keysym_t> held;    // pressed in order and kept down through the signal
  std::vector<xcb_keysym_t> tapped;  // pressed and released while the others are held
  int delayMs;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name << " at " << c.delayMs << " ms"; }

class ZentileEndsDuringBackgroundWork : public X11Test, public ::testing::WithParamInterface<EndingCase> {
 protected:
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  std::string settingsFile(const char* domain) const {
    return configDir.filePath(QString("Zentile/") + domain + ".json").toStdString();
  }
  // A change as the settings application makes one: its own store over the same file.
  void change(const std::string& key, const PlistValue& value) {
    store->set(key, value);
    ASSERT_TRUE(waitFor([&] { return store->synchronize(); }, 10)) << key;
  }

  PrivateDisplay display{"openbox"};
  QTemporaryDir configDir;
  OutsideHand hand{display.display()};
  std::shared_ptr<platform::SettingsStore> store;
};

TEST_P(ZentileEndsDuringBackgroundWork, EndsWithStatusZeroAndEverySettingWritten) {
  const EndingCase& c = GetParam();
  ASSERT_FALSE(display.display().empty()) << "a private display";
  ASSERT_TRUE(waitFor([&] { return hand.workArea().size.width > 0; }, 10)) << "openbox is up";
  children_.push_back(
      spawnWithEnv({"xterm", "-fn", "fixed", "-T", "ending-xterm", "-geometry", "60x15+700+420", "-e", "sleep", "300"},
                   {"DISPLAY=" + display.display()}));
  const auto run = [this](const std::vector<std::string>& a) { return runOnDisplay(a); };
  ASSERT_TRUE(waitFor(
      [&] {
        return !searchedWindows(run, {"--onlyvisible", "--name", "^ending-xterm$"}).empty();
      },
      20));
  activateTitled(run, "ending-xterm");

  QDir(configDir.path()).mkpath("Zentile");
  {
    // A page of the settings application left selected: Zentile clears it as it ends.
    QFile f(QString::fromStdString(settingsFile(platform::bundle::kPreferencesIdentifier)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(
        {{"SelectedIndex", PlistValue::integer(3)}, {"WindowListSelectedIndex", PlistValue::integer(2)}})));
  }
  const std::string output = configDir.filePath("zentile.txt").toStdString();
  const pid_t zentile = startZentileProgram(display.display(), configDir.path().toStdString(), output,
                                            "zentile.app.info=true;zentile.platform.x11.debug=true");
  children_.push_back(zentile);
  const std::string registered = std::string("hot key ") + c.hotKey + " registered";
  ASSERT_TRUE(waitFor(
      [&] {
        const std::string log = fileText(output);
        return log.find("started") != std::string::npos && log.find(registered) != std::string::npos;
      },
      20))
      << fileText(output);

  platform::SettingsStore::Options o;
  o.directory = configDir.filePath("Zentile").toStdString();
  o.watch = false;
  o.shared = false;
  store = platform::SettingsStore::open(platform::bundle::kZentileIdentifier, o);
  ASSERT_TRUE(store);
  change("DefaultWindowListOrder", PlistValue::integer32(3));
  // The glide starts from the top-left corner, far from the focused xterm's centre.
  hand.moveTo(Point{5, 5});
  for (xcb_keysym_t k : c.held) hand.key(k, true);
  for (xcb_keysym_t k : c.tapped) {
    hand.key(k, true);
    hand.key(k, false);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(c.delayMs));
  ::kill(zentile, SIGTERM);
  for (auto k = c.held.rbegin(); k != c.held.rend(); ++k) hand.key(*k, false);

  const std::optional<int> status = waitForExit(zentile, 20);
  ASSERT_TRUE(status.has_value()) << "Zentile still runs\n" << fileText(output);
  EXPECT_TRUE(exitedWithStatusZero(*status)) << "\n" << fileText(output);
  const std::string log = fileText(output);
  for (const char* fault : {"no platform backend", "could not be written", "did not end within"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;

  const auto values =
      platform::plist_json::readSettingsFile(fileText(settingsFile(platform::bundle::kZentileIdentifier)));
  ASSERT_TRUE(values) << fileText(settingsFile(platform::bundle::kZentileIdentifier));
  ASSERT_EQ(values->count("DefaultWindowListOrder"), 1u);
  EXPECT_EQ(values->at("DefaultWindowListOrder").toInt(), 3);
  const auto selections =
      platform::plist_json::readSettingsFile(fileText(settingsFile(platform::bundle::kPreferencesIdentifier)));
  ASSERT_TRUE(selections);
  EXPECT_EQ(selections->count("SelectedIndex") + selections->count("WindowListSelectedIndex"), 0u)
      << fileText(settingsFile(platform::bundle::kPreferencesIdentifier));
}

std::vector<EndingCase> endingCases() {
  const EndingCase keys[] = {
      {"Glide", "Zentile.hotkey.moveMouseCursor", {kControl, kAlt, kSuper}, {kM}, 0},
      {"WindowList", "Zentile.hotkey.windowList", {kAlt}, {kTab}, 0},
      {"DesktopWindowsGrid", "Zentile.hotkey.hotKeyCycleWindows", {kAlt, kSuper}, {kTab}, 0},
      {"Snap", "Zentile.hotkey.windowOperationLeft", {kControl, kAlt}, {kLeft}, 0},
  };
  std::vector<EndingCase> cases;
  for (EndingCase k : keys)
    for (int delay : {0, 20, 50, 100}) {
      k.delayMs = delay;
      cases.push_back(k);
    }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Keys, ZentileEndsDuringBackgroundWork, ::testing::ValuesIn(endingCases()),
                         [](const auto& info) {
                           return std::string(info.param.name) + "SigtermAt" + std::to_string(info.param.delayMs) +
                                  "ms";
                         });

}  // namespace
}  // namespace zentile_test
