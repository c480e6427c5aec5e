// The real Zentile program on a real X server with a window manager: it comes up, stays up, holds
// its default hot key (Control-Option-Command-M, the pointer move) against other clients, hands a
// second start over to itself (which opens its settings application), and on SIGTERM quits
// cleanly with the key released. Two displays on one session bus each run a copy of their own, and
// a second start opens the settings on its own display. Every check is an independent X query
// from another connection.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/notifications/dbus_notification_center.h"
#include "platform/x11/x11_display_claim.h"
#include "tests/platform/x11/settings_application_processes.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {
namespace {

class ZentileProgram : public X11Test {
 protected:
  // Starts the program with a private settings folder and its shell's info lines (where it says it
  // is up, or hands over) switched on; its output goes to a file.
  int start(const std::string& output) {
    const pid_t pid =
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + config.path().toStdString(), "QT_LOGGING_RULES=zentile.app.info=true"});
    children_.push_back(pid);
    return pid;
  }
  static std::string read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
  }
  // Whether another client can grab the combination now (it is free), releasing it again.
  bool canGrabMoveMouseCursorKey() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto& map = x().keyboard.modifierMap();
    const xcb_keycode_t m = x().keyboard.keycodeForVirtualKey(kVK_ANSI_M);
    const std::uint16_t mods = XCB_MOD_MASK_CONTROL | map.alt | map.super;
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_grab_key_checked(c, 1, root, mods, m, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool free = err == nullptr;
    std::free(err);
    if (free) xcb_request_check(c, xcb_ungrab_key_checked(c, m, root, mods));
    xcb_disconnect(c);
    return free;
  }
  static bool exited(int pid, int* status) { return ::waitpid(pid, status, WNOHANG) == pid; }
  // The same program on `display`, sharing this test's session bus and settings folder.
  int startOn(const std::string& display, const std::string& output) {
    const pid_t pid =
        spawnWithEnv({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", ZENTILE_PROGRAM, output},
                     {"XDG_CONFIG_HOME=" + config.path().toStdString(), "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                      "QT_LOGGING_RULES=zentile.app.info=true;zentile.app.debug=true"});
    children_.push_back(pid);
    return pid;
  }
  // Whether a client of `display` owns Zentile's claim there, as another client sees it.
  static bool claimedOn(const std::string& display) {
    const std::string name = X11DisplayClaims::selectionName(platform::bundle::kZentileIdentifier, 0);
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    xcb_window_t owner = XCB_WINDOW_NONE;
    if (xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr)) {
      if (atom->atom != XCB_ATOM_NONE)
        if (auto* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr)) {
          owner = r->owner;
          std::free(r);
        }
      std::free(atom);
    }
    xcb_disconnect(c);
    return owner != XCB_WINDOW_NONE;
  }
  // The shown windows named Zentile Preferences on `display`.
  std::vector<std::string> settingsWindowsOn(PrivateDisplay& display) {
    return display.searchWindows(
        {"--onlyvisible", "--name", std::string("^") + platform::bundle::kPreferencesName + "$"},
        outputs.filePath("search.txt").toStdString());
  }

  QTemporaryDir config, outputs;
};

TEST_F(ZentileProgram, ComesUpStaysUpHandsOverASecondStartAndQuitsOnSigterm) {
  ASSERT_TRUE(canGrabMoveMouseCursorKey()) << "another client holds the key before the test";
  const std::string first = outputs.filePath("first.txt").toStdString();
  const int pid = start(first);
  ASSERT_TRUE(waitFor([&] { return read(first).find("Zentile 0.1.0 started") != std::string::npos; }, 20))
      << read(first);
  EXPECT_TRUE(waitFor([&] { return !canGrabMoveMouseCursorKey(); }, 5)) << "Zentile holds its pointer-move key";

  // Stays up.
  pump(1.0);
  int status = 0;
  ASSERT_FALSE(exited(pid, &status)) << read(first);

  // A second start finds the running copy, tells it, and ends; the first keeps running.
  const std::string second = outputs.filePath("second.txt").toStdString();
  const int again = start(second);
  ASSERT_TRUE(waitFor([&] { return exited(again, &status); }, 20)) << read(second);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(second);
  EXPECT_NE(read(second).find("running already"), std::string::npos) << read(second);
  // The running copy opened its settings application (started from inside its bundle).
  const std::string display = std::getenv("DISPLAY");
  EXPECT_TRUE(waitFor([&] { return !settingsApplicationsOn(display).empty(); }, 10));
  stopSettingsApplicationsOn(display);
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(display).empty(); }, 10));
  pump(0.5);
  EXPECT_FALSE(exited(pid, &status)) << read(first);

  ::kill(pid, SIGTERM);
  ASSERT_TRUE(waitFor([&] { return exited(pid, &status); }, 10)) << read(first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(first);
  EXPECT_TRUE(canGrabMoveMouseCursorKey()) << "the key is free again";
}

// A user's session bus may serve several displays (a systemd user session gives them all one): each
// display still runs its own Zentile, and a second start on one display opens the settings there.
TEST_F(ZentileProgram, EachDisplayOnOneBusRunsItsOwnCopyAndASecondStartOpensTheSettingsThere) {
  PrivateDisplay a("openbox"), b("openbox");
  ASSERT_FALSE(a.display().empty());
  ASSERT_FALSE(b.display().empty());
  const std::string logA = outputs.filePath("a.txt").toStdString(), logB = outputs.filePath("b.txt").toStdString();
  startOn(a.display(), logA);
  ASSERT_TRUE(waitFor([&] { return read(logA).find("Zentile 0.1.0 started") != std::string::npos; }, 20)) << read(logA);
  const int onB = startOn(b.display(), logB);
  ASSERT_TRUE(waitFor([&] { return read(logB).find("Zentile 0.1.0 started") != std::string::npos; }, 20))
      << "the second display's start handed over to the first display's copy:\n"
      << read(logB);
  EXPECT_TRUE(claimedOn(a.display()));
  EXPECT_TRUE(claimedOn(b.display()));

  // Started again on B: B's copy opens its settings, on B; nothing opens on A.
  const std::string again = outputs.filePath("b-again.txt").toStdString();
  const int second = startOn(b.display(), again);
  int status = 0;
  ASSERT_TRUE(waitFor([&] { return exited(second, &status); }, 20)) << read(again);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << read(again);
  EXPECT_NE(read(again).find("running already on this display"), std::string::npos) << read(again);
  EXPECT_TRUE(waitFor([&] { return settingsWindowsOn(b).size() == 1; }, 20)) << read(logB);
  EXPECT_EQ(settingsApplicationsOn(b.display()).size(), 1u);
  // B's settings window asks B's copy which keys are held as it opens; A's copy hears that message
  // on the shared bus too, and leaves it alone without a warning.
  constexpr const char* kLeftAlone = "it is the settings application of another display";
  constexpr const char* kRefused = "it is not the settings application's own";
  EXPECT_TRUE(waitFor([&] { return read(logA).find(kLeftAlone) != std::string::npos; }, 20)) << read(logA);
  EXPECT_EQ(read(logA).find(kRefused), std::string::npos) << read(logA);
  EXPECT_TRUE(settingsWindowsOn(a).empty());
  EXPECT_TRUE(settingsApplicationsOn(a.display()).empty());
  EXPECT_FALSE(exited(onB, &status)) << read(logB);

  // And A's copy still answers a start on A with a settings window of its own there.
  const int onA = startOn(a.display(), outputs.filePath("a-again.txt").toStdString());
  ASSERT_TRUE(waitFor([&] { return exited(onA, &status); }, 20));
  EXPECT_TRUE(waitFor([&] { return settingsWindowsOn(a).size() == 1; }, 20)) << read(logA);
  EXPECT_EQ(settingsWindowsOn(b).size(), 1u);
  EXPECT_TRUE(waitFor([&] { return read(logB).find(kLeftAlone) != std::string::npos; }, 20)) << read(logB);
  // A message in the settings application's name from another program is still refused aloud.
  const std::vector<pid_t> settingsOnA = settingsApplicationsOn(a.display());
  a.runToEnd(
      {"dbus-send", "--session", "--type=signal", platform::DBusNotificationCenter::kPath,
       std::string(platform::DBusNotificationCenter::kInterface) + "." + platform::DBusNotificationCenter::kSignal,
       "string:ZentilePreferences.performSelector",
       "string:" + std::to_string(settingsOnA.empty() ? 1 : settingsOnA.front()), "array:byte:123,125", "boolean:true"},
      outputs.filePath("forged.txt").toStdString());
  EXPECT_TRUE(waitFor([&] { return read(logA).find(kRefused) != std::string::npos; }, 20)) << read(logA);
  EXPECT_EQ(read(logB).find(kRefused), read(logB).rfind(kRefused)) << "one warning at most on B\n" << read(logB);
  stopSettingsApplicationsOn(a.display());
  stopSettingsApplicationsOn(b.display());
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(a.display()).empty(); }, 10));
  EXPECT_TRUE(waitFor([&] { return settingsApplicationsOn(b.display()).empty(); }, 10));
}

}  // namespace
}  // namespace zentile_test
