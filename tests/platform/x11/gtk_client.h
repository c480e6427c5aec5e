// gtk_client.h: what the tests of other applications' in-window elements share: the session's
// accessibility bus with its registry answering, and the small GTK client (gtk_tabs_client.py) and
// Qt client (qt_tabs_client_main.cpp) that speak AT-SPI.
#pragma once

#include <sys/wait.h>
#include <xcb/xcb.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

// The test's reader of the accessibility bus: the top-level menu titles of a program's menu bar,
// one a line.
inline constexpr const char* kMenuReaderSource = R"PY(
import sys
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
pid = int(sys.argv[1])
desktop = Atspi.get_desktop(0)
def find(e, depth):
    try:
        if e.get_role_name() == "menu bar":
            return e
    except Exception:
        return None
    if depth == 0:
        return None
    for i in range(e.get_child_count()):
        found = find(e.get_child_at_index(i), depth - 1)
        if found:
            return found
    return None
for i in range(desktop.get_child_count()):
    app = desktop.get_child_at_index(i)
    try:
        if app.get_process_id() != pid:
            continue
    except Exception:
        continue
    bar = find(app, 6)
    if bar:
        for j in range(bar.get_child_count()):
            print(bar.get_child_at_index(j).get_name())
    break
)PY";

// Whether the session's accessibility registry answers: the accessibility bus's address asked of
// the session bus, then a call to the registry's root there (the bus starts the registry for it).
inline bool accessibilityRegistryAnswers() {
  const ProcessResult address = runChildProcess({"dbus-send", "--session", "--print-reply=literal",
                                                 "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
  if (!address.started || address.exitCode != 0) return false;
  std::string bus;
  for (char c : address.standardOutput)
    if (!std::isspace(static_cast<unsigned char>(c))) bus += c;
  if (bus.empty()) return false;
  const ProcessResult root =
      runChildProcess({"dbus-send", "--bus=" + bus, "--print-reply", "--dest=org.a11y.atspi.Registry",
                       "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"});
  return root.started && root.exitCode == 0;
}

// Makes sure the session has an accessibility bus whose registry answers. The test session
// (scripts/lib/own-x-session) starts one on its own display; elsewhere the first call starts the
// launcher on the session's display (DISPLAY), never on a test's private one: the registry keeps
// a connection to the display it started on and leaves when that display goes, and a call to it
// then fails. One bus for the whole session: every client, whichever display it is on, ends up on
// it (a client that finds no announcement on its display's root asks the session), and so does
// this process's own reader. The launcher ends with the session, so there is nothing for a test to
// stop: 0 once the registry answers, or -1 when it does not within 60 s.
inline pid_t startAccessibilityBus() {
  if (accessibilityRegistryAnswers()) return 0;
  const char* display = std::getenv("DISPLAY");
  if (!display) return -1;
  // It leaves at once when the session has a bus already.
  spawnWithEnv({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, {});
  for (int i = 0; i < 600; ++i) {
    if (accessibilityRegistryAnswers()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return -1;
}

#ifdef ZENTILE_SOURCE_ROOT
// The GTK client with `title` at (x, y), its output (its "ready", "tab N" and "activated" lines) in
// `outputFile`.
inline pid_t startGtkClient(const std::string& display, const std::string& title, const std::string& outputFile,
                            int x = 200, int y = 150) {
  return spawnWithEnv({"/usr/bin/python3", std::string(ZENTILE_SOURCE_ROOT) + "/tests/platform/x11/gtk_tabs_client.py",
                       title, std::to_string(x), std::to_string(y)},
                      {"DISPLAY=" + display, "GDK_BACKEND=x11", "NO_AT_BRIDGE=0", "GTK_THEME=Adwaita"}, outputFile);
}
#endif

#ifdef ZENTILE_QT_CLIENT
// The Qt client with the same window, lines and arguments, with Qt's accessibility switched on.
inline pid_t startQtClient(const std::string& display, const std::string& title, const std::string& outputFile,
                           int x = 200, int y = 150) {
  return spawnWithEnv({ZENTILE_QT_CLIENT, title, std::to_string(x), std::to_string(y)},
                      {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"}, outputFile);
}
#endif

}  // namespace zentile_test
