// The real Zentile program on a real X server with a window manager: it comes up, stays up, holds
// its default hot key (Control-Option-Command-M, the pointer move) against other clients, hands a
// second start over to itself (which opens its settings application), and on SIGTERM quits
// cleanly with the key released. Every check is an independent X query from another connection.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/keys.h"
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

}  // namespace
}  // namespace zentile_test
