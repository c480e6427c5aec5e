// x11_backend_pump.h: what the in-process X11 benchmarks share around their own backend: the
// windows of their client processes as the backend tracks them, their elements in the model's
// cache, and turning the Qt loop and the X connection until a condition holds.
#pragma once

#include <sys/types.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/model/model.h"
#include "platform/x11/x11_accessibility.h"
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

// The windows' elements in the model's cache, as the window tracking keeps them: the features
// find their windows there.
inline void cacheWindowElements(core::Model& model, const std::vector<platform::x11::WindowFacts>& windows) {
  core::SemaphoreLock lock(model.semaphore_windowElementDict());
  for (const auto& f : windows)
    model.windowElementDict()[std::to_string(f.id)] =
        core::WindowElementEntry{platform::x11::makeElement(platform::x11::ElementKind::Window, f.id, f.pid), f.pid};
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
