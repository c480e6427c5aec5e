// gtk_client.h: what the tests of other applications' in-window elements share: the desktop's
// accessibility bus, started by the test on its display (the bus launcher announces the bus on
// the root window), and the small GTK client (gtk_tabs_client.py) and Qt client
// (qt_tabs_client_main.cpp) that speak AT-SPI.
#pragma once

#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

// Whether the root window of `display` announces an accessibility bus.
inline bool accessibilityBusAnnounced(const std::string& display) {
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  bool announced = false;
  if (!xcb_connection_has_error(c)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "AT_SPI_BUS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (atom && atom->atom != XCB_ATOM_NONE) {
      xcb_get_property_reply_t* p =
          xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_ANY, 0, 64), nullptr);
      announced = p && xcb_get_property_value_length(p) > 0;
      std::free(p);
    }
    std::free(atom);
  }
  xcb_disconnect(c);
  return announced;
}

// Makes sure the session has an accessibility bus: the first call starts the launcher on `display`
// in the session's bus and waits (bounded, 20 s) until it has announced the bus on that root, or
// has left because the session has one already. One bus for the whole session (each test program
// runs in a session of its own): every client of the session, whichever display it is on, ends up
// on it (a client that finds no announcement on its display asks the session), and so does this
// process's own reader, which keeps the first bus it found. The launcher ends with the session, so
// there is nothing for a test to stop: 0, or -1 when no bus came about.
inline pid_t startAccessibilityBus(const std::string& display) {
  static pid_t launcher = -1;
  static std::string launcherDisplay;
  if (launcher > 0 && ::waitpid(launcher, nullptr, WNOHANG) == 0) {
    if (launcherDisplay == display || accessibilityBusAnnounced(display)) return 0;
    // Started for a display of an earlier test, which goes with that display: ended (and waited
    // for), so that this display's clients and the session find one bus of this display's.
    ::kill(launcher, SIGTERM);
    for (int i = 0; i < 400 && ::waitpid(launcher, nullptr, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    launcher = -1;
  }
  const pid_t pid = spawnWithEnv({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"}, {"DISPLAY=" + display});
  for (int i = 0; i < 800; ++i) {
    if (accessibilityBusAnnounced(display)) {
      launcher = pid;
      launcherDisplay = display;
      return 0;
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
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
