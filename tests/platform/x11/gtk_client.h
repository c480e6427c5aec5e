// gtk_client.h: what the tests of other applications' in-window elements share: the desktop's
// accessibility bus, started by the test on its display (the bus launcher announces the bus on
// the root window), and the small GTK client (gtk_tabs_client.py) that speaks AT-SPI.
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

// Starts the accessibility bus launcher on `display` and waits (bounded, 20 s) until the bus is
// announced; its pid, or -1 when it never was.
// The launcher gets a session bus of its own: tests running side by side share one session bus,
// where a second launcher would find the accessibility bus's name taken and quit (clients find the
// bus through the display's root property). The shell ends the launcher and that bus with itself.
inline pid_t startAccessibilityBus(const std::string& display) {
  const pid_t pid = spawnWithEnv({"sh", "-c",
                                  "dbus-run-session -- /usr/libexec/at-spi-bus-launcher --launch-immediately & p=$!; "
                                  "trap 'pkill -TERM -P $p; kill -TERM $p; exit 0' TERM; wait $p"},
                                 {"DISPLAY=" + display});
  for (int i = 0; i < 800; ++i) {
    if (accessibilityBusAnnounced(display)) return pid;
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

}  // namespace zentile_test
