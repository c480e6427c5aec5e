// Many small applications starting at once on an X display (scripts/test's private display or any
// X11 desktop with an EWMH window manager and a session bus), with the real Zentile program running:
//   - BM_ZentileCpuWhileClientsStart/N: N client processes, each with one small managed window,
//     started together; counted is the processor time Zentile spends (user and system, all its
//     threads) from the start until every window is listed and Zentile has gone quiet, reported as
//     "cpu_s", with the real time that took as "wall_s". The target is linear growth: 200 clients
//     under 2 processor seconds.
//   - BM_HotKeyDuringBurst/N: a focused window of the benchmark's own client, N clients started, and
//     Control-Option-Left pressed through XTest once a tenth of their windows are up; timed up to
//     the configure notice after which the focused window's left edge reached the left half's
//     (target under 100 ms), as "latency_ms", and on to the one after which it stands in the whole
//     left half, its final frame (target under 50 ms), as "final_ms"; "write_ms" is the part up to
//     Zentile's first frame request for the window (seen on the root by a connection of its own),
//     the rest is the window manager's: it answers in turn with the new windows it is taking in.
//     The clients' windows ask not to be focused (user time 0), so the focus stays.
//   - BM_ManagerMoveDuringBurst/N: the same burst and window, but the left half asked at once by the
//     benchmark's own connection (as a pager does) when a tenth of the windows are up: the window
//     manager's own answer time, the bound of BM_HotKeyDuringBurst's final frame ("final_ms").
// Under a manager that holds Control-Option-Left (IceWM, fluxbox), ZENTILE_BENCH_BURST_KEYPAD_KEYS=1
// gives the left half and the restore Control-Option with the keypad's 4 and 2.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_smoke.h"
#include "bench/x11_bench_client.h"
#include "bench/x11_bench_windows.h"
#include "platform/bundle_identity.h"
#include "platform/plist_value.h"
#include "platform/settings_store/plist_json.h"

namespace {

using namespace x11_bench;
using BurstGeometry = ClientGeometry;

// With ZENTILE_BENCH_BURST_KEYPAD_KEYS set, the left half and the restore are Control-Option with
// the keypad's 4 and 2 instead of the arrows, for managers that hold those.
bool keypadKeys() {
  const char* text = std::getenv("ZENTILE_BENCH_BURST_KEYPAD_KEYS");
  return text && *text && std::string_view(text) != "0";
}
std::uint32_t leftKey() { return keypadKeys() ? 0xffb4 /*KP_4*/ : kKeysymLeft; }
std::uint32_t restoreKey() { return keypadKeys() ? 0xffb2 /*KP_2*/ : kKeysymDown; }

// One client process with one small titled window of its own pid; it lives until killed. With
// `unfocused`, the window asks the manager not to focus it when it appears.
pid_t startBurstClient(int index, int width, int height, int x, int y, bool unfocused) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) ::_exit(1);
  xcb_screen_t* s = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t win = xcb_generate_id(c);
  const std::uint32_t values[] = {s->white_pixel};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, win, s->root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                    static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
  const std::string title = "burst " + std::to_string(index);
  const std::string cls = std::string("burst") + '\0' + "Burst";
  const std::uint32_t self = static_cast<std::uint32_t>(::getpid()), never = 0;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, internAtom(c, "_NET_WM_NAME"), internAtom(c, "UTF8_STRING"), 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(title.size()), title.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, internAtom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &self);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(cls.size() + 1), cls.c_str());
  if (unfocused) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, internAtom(c, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                        &never);
  } else {
    // The focused window stands where it asked (IceWM would place it at the left edge, where the
    // left half's move would not show): a user-given place and size in its size hints.
    constexpr std::uint32_t kUserPosition = 1, kUserSize = 2;
    std::uint32_t hints[18] = {kUserPosition | kUserSize, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                               static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
  }
  xcb_map_window(c, win);
  xcb_flush(c);
  for (;;) ::pause();
}

// Zentile and a connection of our own that lists windows, presses keys and watches one window.
class BurstBenchScene : public WatchingConnection {
 public:
  bool ready = false;
  std::string failure;

  BurstBenchScene() {
    ::setenv("XDG_CONFIG_HOME", dir_.path().toUtf8().constData(), 1);
    if (!connected()) {
      failure = "no X display";
      return;
    }
    clientList_ = internAtom(c_, "_NET_CLIENT_LIST");
    output_ = dir_.filePath("zentile.txt").toStdString();
    // What is timed is the hot key's placement: the split assist, which would offer the other
    // windows afterwards and take the keyboard, is switched off; so is fitting, which would give the
    // window the room the new windows leave it (wherever the manager put them), not the left half.
    QDir(dir_.path()).mkpath("Zentile");
    platform::PlistDictionary values{{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(false)},
                                     {"FlagWindowOperationFit", platform::PlistValue::boolean(false)}};
    if (keypadKeys()) {
      // IceWM and fluxbox hold Control-Option-Left themselves (it changes desktops); with the
      // function keys the server switches consoles, and IceWM takes the keyboard at the Super key.
      constexpr std::int64_t kControlOption = 0x40000 | 0x80000;
      const auto record = [](std::int32_t keyCode) {
        return platform::PlistValue::dictionary({{"keyCode", platform::PlistValue::integer32(keyCode)},
                                                 {"modifierFlags", platform::PlistValue::integer(kControlOption)}});
      };
      values["windowOperationLeftHotKey"] = record(86 /*keypad 4*/);
      values["windowOperationRestoreHotKey"] = record(84 /*keypad 2*/);
    }
    QFile settings(dir_.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    if (settings.open(QIODevice::WriteOnly))
      settings.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(values)));
    settings.close();
    zentile_ = startZentile(output_);
    if (zentile_ < 0) {
      failure = "Zentile did not start";
      return;
    }
    quiet();
    ready = true;
  }
  ~BurstBenchScene() {
    stopClients();
    stopProcesses({target_, zentile_});
  }

  // Zentile's processor seconds so far (user and system, every thread).
  double zentileCpu() const {
    std::ifstream stat("/proc/" + std::to_string(zentile_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::strtod(field.c_str(), nullptr);
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
  }
  // Waits until Zentile has used no processor time for half a second (bounded).
  void quiet() {
    double last = zentileCpu();
    for (int i = 0; i < 120; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const double now = zentileCpu();
      if (now == last) return;
      last = now;
    }
  }
  std::size_t listed() {
    auto* p =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr);
    const std::size_t n = p && p->format == 32 ? static_cast<std::size_t>(xcb_get_property_value_length(p)) / 4 : 0;
    std::free(p);
    return n;
  }
  void startClients(int count, bool unfocused) {
    for (int i = 0; i < count; ++i)
      clients_.push_back(startBurstClient(i, 80, 60, 20 + (i % 15) * 100, 40 + (i / 15) * 50, unfocused));
  }
  void stopClients() {
    stopProcesses(clients_);
    clients_.clear();
  }

  // The focused window: a client of our own, activated and watched for configure notices.
  bool startTarget() {
    target_ = startBurstClient(999, 300, 200, 500, 400, false);
    if (!waitUntil([&] { return (window_ = findWindow("^burst 999$")) != 0; })) return false;
    watch(window_);
    run("xdotool windowactivate --sync " + std::to_string(window_));
    settle();
    start_ = geometry();
    pressWithControlOption(leftKey());
    settle();
    leftHalf_ = geometry();
    pressWithControlOption(restoreKey());
    settle();
    return leftHalf_.x != start_.x && geometry().x == start_.x;
  }
  // Asks the manager, as a pager does, to give the watched window the client geometry `g`.
  void requestClientGeometry(const BurstGeometry& g) {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window_;
    m.type = internAtom(c_, "_NET_MOVERESIZE_WINDOW");
    constexpr std::uint32_t kStaticGravity = 10, kAllFields = 0xf << 8, kFromPager = 2 << 12;
    m.data.data32[0] = kStaticGravity | kAllFields | kFromPager;
    m.data.data32[1] = static_cast<std::uint32_t>(g.x);
    m.data.data32[2] = static_cast<std::uint32_t>(g.y);
    m.data.data32[3] = static_cast<std::uint32_t>(g.width);
    m.data.data32[4] = static_cast<std::uint32_t>(g.height);
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
  }
  const BurstGeometry& start() const { return start_; }
  const BurstGeometry& leftHalf() const { return leftHalf_; }

 private:
  QTemporaryDir dir_;
  std::string output_;
  xcb_atom_t clientList_ = XCB_ATOM_NONE;
  pid_t zentile_ = -1, target_ = -1;
  std::vector<pid_t> clients_;
  BurstGeometry start_, leftHalf_;
};

// Zentile's frame requests as they reach the server: managers' requests are sent to the root for
// substructure redirection and notice, so a connection of our own selecting the notice sees them
// too. A thread notes when the first one for the watched window came after `arm`.
class BurstFrameRequestSpy {
 public:
  BurstFrameRequestSpy() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    moveResize_ = internAtom(c_, "_NET_MOVERESIZE_WINDOW");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
    thread_ = std::thread([this] { run(); });
  }
  ~BurstFrameRequestSpy() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  void arm(xcb_window_t window) {
    window_ = window;
    seen_ = false;
    armed_ = true;
  }
  // When the first request came (only once one did).
  std::optional<std::chrono::steady_clock::time_point> seen() const {
    if (!seen_) return std::nullopt;
    return at_;
  }

 private:
  void run() {
    while (!stop_) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        if (xcb_connection_has_error(c_)) return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
        continue;
      }
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && armed_ && !seen_) {
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        if (m->type == moveResize_ && m->window == window_) {
          at_ = std::chrono::steady_clock::now();
          seen_ = true;
        }
      }
      std::free(e);
    }
  }
  xcb_connection_t* c_;
  xcb_atom_t moveResize_ = XCB_ATOM_NONE;
  std::atomic<xcb_window_t> window_ = 0;
  std::atomic<bool> armed_ = false, seen_ = false, stop_ = false;
  std::chrono::steady_clock::time_point at_;
  std::thread thread_;
};

BurstBenchScene& burstScene() {
  static BurstBenchScene scene;
  return scene;
}
// The focused window, made and measured once for the benchmarks that move it.
bool burstTarget() {
  static const bool target = burstScene().startTarget();
  return target;
}

void BM_ZentileCpuWhileClientsStart(benchmark::State& state) {
  auto& scene = burstScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  const int count = static_cast<int>(state.range(0));
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const std::size_t before = scene.listed();
    const double cpuBefore = scene.zentileCpu();
    const auto started = std::chrono::steady_clock::now();
    scene.startClients(count, false);
    const bool all = waitUntil([&] { return scene.listed() >= before + count; }, 600);
    scene.quiet();
    // The half second of quiet that ended the wait is not Zentile's time.
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() - 0.5;
    cpu += scene.zentileCpu() - cpuBefore;
    state.PauseTiming();
    scene.stopClients();
    scene.quiet();
    state.ResumeTiming();
    if (!all) return state.SkipWithError("the window manager did not list every client");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cpu_s"] = cpu / n;
  state.counters["wall_s"] = wall / n;
}
// A smoke run starts a few clients only: it checks that the benchmark works, not the growth.
BENCHMARK(BM_ZentileCpuWhileClientsStart)
    ->Apply([](benchmark::internal::Benchmark* b) {
      if (benchSmoke()) b->Arg(20);
      else b->Arg(50)->Arg(100)->Arg(200);
    })
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_HotKeyDuringBurst(benchmark::State& state) {
  auto& scene = burstScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!burstTarget()) return state.SkipWithError("Zentile did not move the focused window");
  const int clientCount = static_cast<int>(state.range(0));
  static BurstFrameRequestSpy spy;
  double latency = 0, write = 0, final = 0, slowest = 0, fastest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = scene.listed();
    scene.startClients(clientCount, true);
    waitUntil([&] { return scene.listed() >= before + clientCount / 10; });
    const std::size_t atPress = scene.listed() - before;
    state.ResumeTiming();
    spy.arm(scene.window());
    const auto pressed = std::chrono::steady_clock::now();
    scene.pressWithControlOption(leftKey());
    // Acted once the window's left edge reached the work area's (the first write of the left half).
    // Bounded as the manager's own move below: a manager taking in the burst (fluxbox) answers late.
    bool moved = false, placed = false;
    for (int i = 0; i < 4 && !moved; ++i)
      moved = scene.waitForConfigureWhere([&](const BurstGeometry& g) { return g.x == scene.leftHalf().x; });
    latency += std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    for (int i = 0; i < 4 && moved && !placed; ++i)
      placed = scene.geometry() == scene.leftHalf() || scene.waitForConfigure(scene.leftHalf());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    final += took;
    slowest = std::max(slowest, took);
    fastest = fastest == 0 ? took : std::min(fastest, took);
    if (const auto requested = spy.seen()) write += std::chrono::duration<double>(*requested - pressed).count();
    state.PauseTiming();
    const std::size_t afterMove = scene.listed() - before;
    scene.pressWithControlOption(restoreKey());
    for (int i = 0; i < 4 && !(scene.geometry().x == scene.start().x); ++i)
      scene.waitForConfigureWhere([&](const BurstGeometry& g) { return g.x == scene.start().x; });
    scene.stopClients();
    scene.quiet();
    state.ResumeTiming();
    if (!moved || !placed) return state.SkipWithError("the focused window did not reach the left half");
    // How far the burst had come: new windows listed when the key was pressed and once it acted.
    state.counters["listed_at_press"] = static_cast<double>(atPress);
    state.counters["listed_after_move"] = static_cast<double>(afterMove);
  }
  state.counters["latency_ms"] = latency * 1000 / static_cast<double>(state.iterations());
  state.counters["write_ms"] = write * 1000 / static_cast<double>(state.iterations());
  state.counters["final_ms"] = final * 1000 / static_cast<double>(state.iterations());
  state.counters["final_min_ms"] = fastest * 1000;
  state.counters["final_max_ms"] = slowest * 1000;
}
BENCHMARK(BM_HotKeyDuringBurst)
    ->Arg(benchSmoke() ? 20 : 200)
    ->Iterations(benchIterations(3))
    ->Unit(benchmark::kMillisecond);

void BM_ManagerMoveDuringBurst(benchmark::State& state) {
  auto& scene = burstScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!burstTarget()) return state.SkipWithError("Zentile did not move the focused window");
  const int clientCount = static_cast<int>(state.range(0));
  double final = 0, slowest = 0, fastest = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::size_t before = scene.listed();
    scene.startClients(clientCount, true);
    waitUntil([&] { return scene.listed() >= before + clientCount / 10; });
    state.ResumeTiming();
    const auto asked = std::chrono::steady_clock::now();
    scene.requestClientGeometry(scene.leftHalf());
    // Bounded well past the other benchmark's five seconds: the manager's time is what is measured.
    bool placed = false;
    for (int i = 0; i < 4 && !placed; ++i)
      placed = scene.geometry() == scene.leftHalf() || scene.waitForConfigure(scene.leftHalf());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    final += took;
    slowest = std::max(slowest, took);
    fastest = fastest == 0 ? took : std::min(fastest, took);
    state.PauseTiming();
    const std::size_t afterMove = scene.listed() - before;
    scene.requestClientGeometry(scene.start());
    for (int i = 0; i < 4 && !(scene.geometry() == scene.start()); ++i) scene.waitForConfigure(scene.start());
    scene.stopClients();
    scene.quiet();
    state.ResumeTiming();
    if (!placed) return state.SkipWithError("the manager did not give the window the left half");
    state.counters["listed_after_move"] = static_cast<double>(afterMove);
  }
  state.counters["final_ms"] = final * 1000 / static_cast<double>(state.iterations());
  state.counters["final_min_ms"] = fastest * 1000;
  state.counters["final_max_ms"] = slowest * 1000;
}
BENCHMARK(BM_ManagerMoveDuringBurst)
    ->Arg(benchSmoke() ? 20 : 200)
    ->Iterations(benchIterations(3))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
