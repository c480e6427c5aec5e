// x11_backend_pump.h: what the in-process X11 benchmarks share around their own backend: the
// windows of their client processes as the backend tracks them, and turning the Qt loop and the X
// connection until a condition holds.
#pragma once

#include <sys/types.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/x11/x11_backend.h"

namespace x11_bench {

// The windows of `clients` the backend tracks that `keep` accepts.
template <class Keep>
std::vector<platform::x11::WindowFacts> windowsOfClients(platform::x11::X11Backend& backend,
                                                         const std::vector<pid_t>& clients, Keep keep) {
  std::vector<platform::x11::WindowFacts> out;
  for (const auto& f : backend.context().windows.snapshot())
    if (keep(f) && std::find(clients.begin(), clients.end(), f.pid) != clients.end()) out.push_back(f);
  return out;
}

inline std::vector<platform::x11::WindowFacts> viewableWindowsOfClients(platform::x11::X11Backend& backend,
                                                                        const std::vector<pid_t>& clients) {
  return windowsOfClients(backend, clients, [](const platform::x11::WindowFacts& f) { return f.viewable; });
}

// Turns the Qt loop and the backend's connection until `done`, at most `turns` times `turn`.
template <class Done>
bool pumpBackendUntil(platform::x11::X11Backend& backend, Done done, int turns = 1000,
                      std::chrono::milliseconds turn = std::chrono::milliseconds(10)) {
  for (int i = 0; i < turns; ++i) {
    QCoreApplication::processEvents();
    backend.connection().pump();
    if (done()) return true;
    std::this_thread::sleep_for(turn);
  }
  return false;
}

}  // namespace x11_bench
