// x11_backend_pump.h: what the in-process X11 benchmarks share around their own backend: the
// windows of their client processes as the backend tracks them, their elements in the model's
// cache, turning the Qt loop and the X connection until a condition holds, and the backend
// installed over the client processes until they all have their windows.
#pragma once

#include <sys/types.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/x11_bench_windows.h"
#include "core/displays/coordinate_flips.h"
#include "core/model/model.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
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

// The first screen in top-left coordinates, as the features place windows on it.
struct FlippedScreen {
  platform::Rect frame, visibleFrame;
  std::int32_t id = 0;
};
// False with `failure` saying so when there is no screen.
inline bool firstScreenFlipped(FlippedScreen& screen, std::string& failure) {
  const auto screens = platform::screens().screens();
  if (screens.empty()) {
    failure = "no display";
    return false;
  }
  screen = FlippedScreen{MyMethod::convertRectFlipped(screens.front().frame),
                         MyMethod::convertRectFlipped(screens.front().visibleFrame),
                         static_cast<std::int32_t>(screens.front().displayId)};
  return true;
}

// The benchmark's own backend, installed over its client processes, which it stops and reaps on
// the way out after the backend has gone.
class ClientsBackend {
 public:
  // Each wait turns the loop at most `turns` times `turn`.
  explicit ClientsBackend(int turns = 1000, std::chrono::milliseconds turn = std::chrono::milliseconds(10))
      : turns_(turns), turn_(turn) {}
  ~ClientsBackend() {
    platform::installBackend({});
    backend_.reset();
    if (runtime_) platform::installRuntime(nullptr);
    stopProcesses(clients_);
  }
  ClientsBackend(const ClientsBackend&) = delete;
  ClientsBackend& operator=(const ClientsBackend&) = delete;

  // Takes `clients`, installs the backend (and `runtime`, when given, after it) and waits until the
  // backend tracks `count` viewable windows of them; false with `failure` saying why not.
  bool start(std::vector<pid_t> clients, std::size_t count, std::string& failure,
             platform::Runtime* runtime = nullptr) {
    clients_ = std::move(clients);
    backend_ = platform::x11::X11Backend::create();
    if (!backend_) {
      failure = "no X server";
      return false;
    }
    backend_->install();
    if (runtime) platform::installRuntime(runtime_ = runtime);
    if (!pumpUntil([&] { return windows().size() == count; })) {
      failure = "the window manager did not list " + std::to_string(count) + " windows";
      return false;
    }
    return true;
  }

  // Starts `clients` clients of `look`, then as above for all their windows.
  bool start(const TitledWindowsClient& look, int clients, std::string& failure, platform::Runtime* runtime = nullptr) {
    return start(startTitledWindowsClients(look, clients), static_cast<std::size_t>(look.windows * clients), failure,
                 runtime);
  }

  platform::x11::X11Backend& backend() { return *backend_; }
  const std::vector<pid_t>& clients() const { return clients_; }
  // The clients' viewable windows.
  std::vector<platform::x11::WindowFacts> windows() { return viewableWindowsOfClients(*backend_, clients_); }
  template <class Done>
  bool pumpUntil(Done done) {
    return pumpBackendUntil(*backend_, done, turns_, turn_);
  }

 private:
  int turns_;
  std::chrono::milliseconds turn_;
  std::vector<pid_t> clients_;
  std::unique_ptr<platform::x11::X11Backend> backend_;
  platform::Runtime* runtime_ = nullptr;
};

}  // namespace x11_bench
