// x11_bench_windows.h: the client processes the X11 benchmarks fill a display with: each one a
// process of its own with a few titled windows that carry its pid, living until it is stopped.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bench/x11_client_cpus.h"

namespace x11_bench {

inline xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  auto* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return a;
}

// How one client process's windows look. Client `index`'s window `w` is titled
// "<title> <index>.<w>" and stands at (originX * index + step * w, originY * index + step * w).
struct TitledWindowsClient {
  explicit TitledWindowsClient(std::string title, std::string classInstance = "", std::string className = "")
      : title(std::move(title)), classInstance(std::move(classInstance)), className(std::move(className)) {}

  std::string title;
  int windows = 5;
  int originX = 20, originY = 15, step = 10;
  int width = 300, height = 180;
  // The class hint "<classInstance><index>" / "<className><index>"; none when empty.
  std::string classInstance, className;
  // The title also as the legacy WM_NAME.
  bool legacyName = false;
  // Each client a shade darker than the one before, so that captures tell them apart.
  bool shaded = false;

  // `count` windows a client, laid out from `x`, `y` (times the client's index), `w` by `h`, each
  // client shaded apart.
  TitledWindowsClient& shadedCascade(int count, int x, int y, int w, int h) {
    shaded = true;
    windows = count;
    originX = x;
    originY = y;
    width = w;
    height = h;
    return *this;
  }
};

// Forks client `index` of `look`; the parent gets its pid, the child never returns.
inline pid_t startTitledWindowsClient(const TitledWindowsClient& look, int index) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  runOnClientCpus();
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) ::_exit(1);
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_atom_t netName = internAtom(c, "_NET_WM_NAME"), utf8 = internAtom(c, "UTF8_STRING"),
                   netPid = internAtom(c, "_NET_WM_PID");
  const std::uint32_t self = static_cast<std::uint32_t>(::getpid());
  const std::string cls =
      look.classInstance + std::to_string(index) + std::string(1, '\0') + look.className + std::to_string(index);
  for (int w = 0; w < look.windows; ++w) {
    const xcb_window_t win = xcb_generate_id(c);
    const std::uint32_t values[] = {look.shaded ? s->white_pixel - static_cast<std::uint32_t>(index * 0x0a0a0a)
                                                : s->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root,
                      static_cast<std::int16_t>(look.originX * index + look.step * w),
                      static_cast<std::int16_t>(look.originY * index + look.step * w),
                      static_cast<std::uint16_t>(look.width), static_cast<std::uint16_t>(look.height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
    const std::string t = look.title + " " + std::to_string(index) + "." + std::to_string(w);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8, static_cast<std::uint32_t>(t.size()),
                        t.data());
    if (look.legacyName)
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                          static_cast<std::uint32_t>(t.size()), t.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netPid, XCB_ATOM_CARDINAL, 32, 1, &self);
    if (!look.classInstance.empty())
      xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                          static_cast<std::uint32_t>(cls.size() + 1), cls.c_str());
    xcb_map_window(c, win);
  }
  xcb_flush(c);
  for (;;) ::pause();
}

// Clients 0 .. count-1 of `look`.
inline std::vector<pid_t> startTitledWindowsClients(const TitledWindowsClient& look, int count) {
  std::vector<pid_t> pids;
  for (int i = 0; i < count; ++i) pids.push_back(startTitledWindowsClient(look, i));
  return pids;
}

// Stops the processes and reaps them; pids of 0 or below are passed over.
inline void stopProcesses(const std::vector<pid_t>& pids) {
  for (pid_t pid : pids)
    if (pid > 0) ::kill(pid, SIGTERM);
  for (pid_t pid : pids)
    if (pid > 0) ::waitpid(pid, nullptr, 0);
}

}  // namespace x11_bench
