// desktop_windows_bench_stack.h: the desktop-windows overlay as its benchmarks on the simulated
// desktop run it: the virtual runtime with the background queue stepped, the X11 system version,
// applications of five windows, the settings and the model (its window list holding every window)
// and the overlay over them.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_model_stack.h"
#include "core/model/model.h"
#include "core/system/system_version.h"
#include "features/desktop_windows/desktop_windows_controller.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/runtime/virtual_runtime.h"
#include "platform/settings_store/settings_store.h"
#include "platform/sim/sim_desktop.h"

namespace dw_bench {

struct OverlayBenchStack {
  // `applications` applications "App<i>" of five windows "Window <w>" over `displays`;
  // `ownSettings` as the model stack takes it.
  OverlayBenchStack(std::initializer_list<platform::Rect> displays, int applications,
                    const std::function<void(platform::SettingsStore&)>& ownSettings = {}) {
    platform::installRuntime(&runtime);
    // The capture runs off the main thread in the program: here it waits for the drains.
    runtime.setBackgroundMode(platform::VirtualRuntime::BackgroundMode::Stepped);
    MyMethod::setSystemVersion(1300);
    for (const auto& display : displays) desk.addDisplay(display);
    for (int i = 0; i < applications; ++i) {
      platform::sim::AppSpec spec;
      spec.name = "App" + std::to_string(i);
      for (int w = 0; w < 5; ++w)
        spec.windows.push_back(
            {"Window " + std::to_string(w), platform::Rect{40.0 * i + w, 40.0 + 10 * w, 700, 500}, false});
      const int pid = desk.addApp(spec);
      for (auto n : desk.windowsOf(pid)) windows.push_back(n);
    }
    platform::installBackend(desk.backend());
    stack = std::make_unique<bench_support::ModelStack>(bench_support::ModelStack::Setup::Attached, ownSettings);
    std::uint64_t index = 1;
    for (auto n : windows) {
      core::WindowEntry e;
      e.pid = desk.window(n)->pid;
      e.number = n;
      e.element = desk.windowElement(n);
      e.index = index;
      e.date = 1000.0 + static_cast<double>(index++);
      e.title = desk.window(n)->title;
      model().mutableWindowListArray().push_back(e);
    }
    overlay = std::make_unique<desktop_windows::DesktopWindowsController>(model(), preferences());
  }
  ~OverlayBenchStack() {
    overlay.reset();
    stack.reset();
    platform::installBackend({});
    MyMethod::resetSystemVersionAndMetrics();
    platform::installRuntime(nullptr);
  }
  OverlayBenchStack(const OverlayBenchStack&) = delete;
  OverlayBenchStack& operator=(const OverlayBenchStack&) = delete;

  core::Model& model() { return *stack->model; }
  settings::PreferencesController& preferences() { return *stack->preferences; }
  // The overlay's hot key, Option-Command-Tab.
  void press() {
    platform::HotKeyEvent e;
    e.identifier = "Zentile.hotkey.hotKeyCycleWindows";
    e.combo = platform::KeyCombo{platform::kVK_Tab, platform::kHotKeyOptionKey | platform::kHotKeyCmdKey};
    overlay->hotKeyCycleWindows(e);
  }

  platform::VirtualRuntime runtime;
  platform::sim::SimDesktop desk;
  std::vector<platform::WindowNumber> windows;
  std::unique_ptr<bench_support::ModelStack> stack;
  std::unique_ptr<desktop_windows::DesktopWindowsController> overlay;
};

}  // namespace dw_bench
