// The real Zentile program's previous-window hot key on an X display with an EWMH window manager
// (scripts/test's private display, or any X11 desktop whose manager leaves Option-Space free): 100
// windows (20 client processes of 5 managed windows), two of them used last. From Option-Space
// pressed through XTest to the manager's active window turning to the other of the two, read by a
// connection of the benchmark's own (the root's "_NET_ACTIVE_WINDOW"). Each press goes back to the
// window the one before left. Zentile logs each pause it makes on purpose: those before the focus
// change are reported as "waits_ms", the rest of the measured time as "overhead_ms". Target: the
// waits plus under 5 ms. Beside it, for comparison, the same switch asked of the manager directly.
#include <benchmark/benchmark.h>
#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_record.h"

namespace {

using namespace x11_bench;

constexpr int kPreviousClients = 20;
constexpr std::uint32_t kKeysymSpace = 0x20;

// Twenty processes of five titled windows each, their titles also in the legacy name.
TitledWindowsClient previousBenchClient() {
  TitledWindowsClient look("Prev", "prev", "Prev");
  look.legacyName = true;
  return look;
}

// Zentile with the previous-window hot key on Option-Space, the 100 windows, and a connection that
// presses keys and watches the root's active window.
class PreviousBenchScene : public WatchingConnection {
 public:
  bool ready = false;
  std::string failure;
  xcb_window_t first = 0, second = 0;

  PreviousBenchScene() {
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    if (!connected()) {
      failure = "no X display";
      return;
    }
    if (run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") == std::string::npos) {
      failure = "no EWMH window manager";
      return;
    }
    activeAtom_ = internAtom(c_, "_NET_ACTIVE_WINDOW");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
    clients_ = startTitledWindowsClients(previousBenchClient(), kPreviousClients);
    if (!waitUntil(
            [&] { return (first = findWindow("^Prev 3.2$")) != 0 && (second = findWindow("^Prev 17.4$")) != 0; })) {
      failure = "the clients' windows did not map";
      return;
    }
    QDir(dir_.path()).mkpath("Zentile");
    QFile f(dir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (!f.open(QIODevice::WriteOnly)) {
      failure = "no settings file";
      return;
    }
    platform::PlistDictionary settings;
    settings["FlagHotKeyPreviousWindowShortCut"] = platform::PlistValue::boolean(true);
    settings["hotKeyPreviousWindowHotKey"] =
        platform::PlistValue(settings::HotKeyRecord::withKey(49, platform::kModifierOption, " ", " ").toPlist());
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output_ = dir_.filePath("zentile.txt").toStdString();
    // The runtime's waits too.
    zentile_ = startZentile(output_, "zentile.platform.debug=true");
    if (zentile_ < 0) {
      failure = "Zentile did not start";
      return;
    }
    // The tracking takes the windows in, then sees the two used last: the first, then the second.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (xcb_window_t w : {first, second}) {
      run("xdotool windowactivate --sync " + std::to_string(w));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    settle();
    ready = activeWindow() == second;
    if (!ready) failure = "the manager did not activate the clients' windows";
  }
  ~PreviousBenchScene() {
    stopProcesses({zentile_});
    stopProcesses(clients_);
  }

  void pressOptionSpace() {
    const xcb_keycode_t alt = keycode(kKeysymAltL), space = keycode(kKeysymSpace);
    for (xcb_keycode_t k : {alt, space}) xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    for (xcb_keycode_t k : {space, alt}) xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // Asks the manager itself to activate `window`, as a pager would ("_NET_ACTIVE_WINDOW" to the root).
  void askManagerToActivate(xcb_window_t window) { x11_bench::askManagerToActivate(c_, root_, window, activeAtom_); }
  xcb_window_t activeWindow() { return x11_bench::rootActiveWindow(c_, root_, activeAtom_); }
  // Reads the root's property notices until the active window is `target`; false after 5 s.
  bool waitForActive(xcb_window_t target) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const bool active = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                          reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == activeAtom_;
      std::free(e);
      if (active && activeWindow() == target) return true;
    }
    return false;
  }
  // Zentile's standard output and log.
  const std::string& output() const { return output_; }

 private:
  QTemporaryDir dir_;
  std::string output_;
  pid_t zentile_ = -1;
  std::vector<pid_t> clients_;
  xcb_atom_t activeAtom_ = XCB_ATOM_NONE;
};

void BM_PreviousWindowKeyToFocusChangeHundredWindows(benchmark::State& state) {
  PreviousBenchScene scene;
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  double measured = 0, waited = 0;
  xcb_window_t target = scene.first, other = scene.second;
  for (auto _ : state) {
    const std::size_t from = outputEnd(scene.output());
    const auto pressed = std::chrono::steady_clock::now();
    scene.pressOptionSpace();
    if (!scene.waitForActive(target)) return state.SkipWithError("the previous window did not become active");
    measured += std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    waited += waitedSince(scene.output(), from);
    state.PauseTiming();
    std::swap(target, other);
    // The switch's own pauses after the focus change end before the next press.
    scene.settle();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["waits_ms"] = waited * 1000 / n;
  state.counters["overhead_ms"] = (measured - waited) * 1000 / n;
}
BENCHMARK(BM_PreviousWindowKeyToFocusChangeHundredWindows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(benchIterations(20));

// The manager's share: the same switch asked of the manager directly, without Zentile's key.
void BM_ManagerActivationAloneHundredWindows(benchmark::State& state) {
  PreviousBenchScene scene;
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  xcb_window_t target = scene.first, other = scene.second;
  for (auto _ : state) {
    scene.askManagerToActivate(target);
    if (!scene.waitForActive(target)) return state.SkipWithError("the manager did not activate the window");
    state.PauseTiming();
    std::swap(target, other);
    scene.settle();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ManagerActivationAloneHundredWindows)->Unit(benchmark::kMillisecond)->Iterations(benchIterations(20));

}  // namespace

BENCHMARK_MAIN();
