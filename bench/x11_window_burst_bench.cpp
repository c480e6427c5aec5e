// Many small applications starting at once on an X display (scripts/test's private display or any
// X11 desktop with an EWMH window manager and a session bus), with the real Zentile program running:
//   - BM_ZentileCpuWhileClientsStart/N: N client processes, each with one small managed window,
//     started together; counted is the processor time Zentile spends (user and system, all its
//     threads) from the start until every window is listed and Zentile has gone quiet, reported as
//     "cpu_s", with the real time that took as "wall_s". The target is linear growth: 200 clients
//     under 2 processor seconds.
//   - BM_HotKeyDuringBurst/N/rested/all_xlogo/after_start: a window of the benchmark's own client and
//     a second one, N clients started (xlogo and the benchmark's own in turn, or with `all_xlogo` 1
//     xlogo only: the benchmark's own map at once, so the manager has many more maps queued ahead of
//     a request than while xlogos start one by one), and once a tenth of their windows are listed
//     (while the rest still start; with `after_start` 1 only once every client process is started,
//     by which time a third or more are listed), Control-Option-Left pressed through XTest for the
//     first window while the
//     benchmark's own connection asks the manager, as a pager does, to give the second one the same
//     left half at the same moment: the manager's own answer in the same burst, beside Zentile's.
//     An xlogo that takes the focus as it maps (openbox gives it) would take the key's window from
//     under it, and a window activated again before the key waits behind the burst's maps in the
//     manager's queue (the key would come after the burst): the xlogos start with their input hint
//     off, as the benchmark's own clients ask by their user time not to be focused. The root is
//     still asked before the key whether the first window is the active one (activated if not),
//     and a press Zentile spent on another window (its request seen for that one) is not timed but
//     pressed again (at most four times a burst; "stolen" counts them). Timed from the key:
//     "write_ms", Zentile's first frame request for the window (seen on the root by a connection of its own; target
//     within some 8 ms), "latency_ms", the configure notice after which its left edge reached the
//     left half's, "placed_ms" the first after which it stands in the whole left half, and
//     "final_ms", the last notice after the key's last request (which follows its designed pauses):
//     the final frame. Beside it "pause_end_ms", when the last of those pauses ended (Zentile logs
//     each pause's end), "request_late_ms", each pause's end to the request after it (target within
//     2 ms), "answer_ms", the last request to the final frame, and "final_less_waits_ms", the final
//     frame less the pauses (target: no later than the manager's own move plus 10 ms); "manager_ms"
//     the manager's own move of the second window, to the first notice at the left half. Medians of
//     the bursts, with the fastest and slowest ("_min_ms", "_max_ms"); "final_past_goal" counts the
//     bursts whose frame less the pauses came more than 10 ms after the manager's own move in the
//     same burst, "unanswered" those whose last request no notice followed. With `rested` 1,
//     Zentile rests (ZENTILE_BENCH_REST_S, a minute unless set) before each burst. With `fit` 1, Zentile runs
//     with fitting on, as it is by default: the fit looks at every other window before the request
//     (the new windows here stand clear of the left half, so the goal is the same).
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
#include <mutex>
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
  runOnClientCpus();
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

// xlogo at (x, y); it lives until killed.
pid_t startXlogo(int x, int y) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the benchmark
  runOnClientCpus();
  const std::string geometry = "80x60+" + std::to_string(x) + "+" + std::to_string(y);
  // It takes no input (its input hint false), so the manager leaves the focus where it is, as it
  // does for the benchmark's own clients (which ask so by their user time).
  ::execlp("xlogo", "xlogo", "-xrm", "*input: false", "-geometry", geometry.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// The log lines of the pauses Zentile makes on purpose (when each ended).
constexpr const char* kPauseLog = "zentile.platform.debug=true";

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
    QDir(dir_.path()).mkpath("Zentile");
    writeSettings(false);
    zentile_ = startZentile(output_, kPauseLog);
    if (zentile_ < 0) {
      failure = "Zentile did not start";
      return;
    }
    quiet();
    ready = true;
  }
  ~BurstBenchScene() {
    stopClients();
    stopProcesses({target_, peerClient_, zentile_});
  }

  // Zentile started again with fitting on or off (the setting is read at the start).
  bool withFit(bool fit) {
    if (fit == fit_) return zentile_ >= 0;
    stopProcesses({zentile_});
    writeSettings(fit);
    zentile_ = startZentile(output_, kPauseLog);
    fit_ = fit;
    if (zentile_ < 0) return false;
    quiet();
    return true;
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
  // With `xlogoEvery` n, every n-th one is an xlogo (none with 0).
  void startClients(int count, bool unfocused, int xlogoEvery = 0) {
    for (int i = 0; i < count; ++i) {
      const int x = 20 + (i % 15) * 100, y = 40 + (i / 15) * 50;
      const bool xlogo = xlogoEvery > 0 && (i + 1) % xlogoEvery == 0;
      clients_.push_back(xlogo ? startXlogo(x, y) : startBurstClient(i, 80, 60, x, y, unfocused));
    }
  }
  // The same from a thread of its own, so that the key can come while the rest still start (200
  // processes take the benchmark a good part of a second to start).
  void startClientsAside(int count, bool unfocused, int xlogoEvery) {
    launcher_ = std::thread([=, this] { startClients(count, unfocused, xlogoEvery); });
  }
  void stopClients() {
    if (launcher_.joinable()) launcher_.join();
    stopProcesses(clients_);
    clients_.clear();
  }

  // The focused window: a client of our own, activated and watched for configure notices; and the
  // second window the manager is asked to move.
  bool startTarget() {
    target_ = startBurstClient(999, 300, 200, 500, 400, false);
    peerClient_ = startBurstClient(998, 300, 200, 900, 300, true);
    if (!waitUntil([&] { return (window_ = findWindow("^burst 999$")) != 0; })) return false;
    if (!waitUntil([&] { return (peer_ = findWindow("^burst 998$")) != 0; })) return false;
    peerStart_ = readClientGeometry(c_, root_, peer_);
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
  // Asks the manager, as a pager does, to give `window` the client geometry `g`.
  void requestClientGeometry(xcb_window_t window, const BurstGeometry& g) {
    constexpr std::uint32_t kStaticGravity = 10;
    x11_bench::askManagerToMoveResize(c_, root_, window, internAtom(c_, "_NET_MOVERESIZE_WINDOW"), kStaticGravity, g.x,
                                      g.y, g.width, g.height);
  }
  // Whether the root names the focused window the active one.
  bool targetActive() {
    return x11_bench::rootActiveWindow(c_, root_, internAtom(c_, "_NET_ACTIVE_WINDOW")) == window_;
  }
  // Activates the focused window as a pager does (as a person's click would), unless it is the
  // active one, and waits, bounded, until the root names it so.
  bool activateTarget() {
    if (targetActive()) return true;
    x11_bench::askManagerToActivate(c_, root_, window_, internAtom(c_, "_NET_ACTIVE_WINDOW"));
    for (int i = 0; i < 500; ++i) {
      if (targetActive()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  const BurstGeometry& start() const { return start_; }
  const BurstGeometry& leftHalf() const { return leftHalf_; }
  xcb_window_t peer() const { return peer_; }
  // Zentile's standard output and log.
  const std::string& output() const { return output_; }
  const BurstGeometry& peerStart() const { return peerStart_; }
  BurstGeometry peerGeometry() { return readClientGeometry(c_, root_, peer_); }

 private:
  void writeSettings(bool fit) {
    // What is timed is the hot key's placement: the split assist, which would offer the other
    // windows afterwards and take the keyboard, is switched off; so is fitting, which would give the
    // window the room the new windows leave it (wherever the manager put them), not the left half,
    // unless a benchmark asks for it (`withFit`).
    platform::PlistDictionary values{{"FlagWindowOperationHotKeyAssist", platform::PlistValue::boolean(false)},
                                     {"FlagWindowOperationFit", platform::PlistValue::boolean(fit)}};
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
  }

  QTemporaryDir dir_;
  std::string output_;
  xcb_atom_t clientList_ = XCB_ATOM_NONE;
  pid_t zentile_ = -1, target_ = -1, peerClient_ = -1;
  bool fit_ = false;
  xcb_window_t peer_ = 0;
  std::vector<pid_t> clients_;
  std::thread launcher_;
  BurstGeometry start_, leftHalf_, peerStart_;
};

// Zentile's frame requests as they reach the server: managers' requests are sent to the root for
// substructure redirection and notice, so a connection of our own selecting the notice sees them
// too. A thread notes when the first one came after `arm`, and for which window.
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
  using Clock = std::chrono::steady_clock;
  // From now on the requests for windows other than `ignored` (the pager's own) are noted.
  void arm(xcb_window_t ignored) {
    std::lock_guard lock(mutex_);
    ignored_ = ignored;
    requests_.clear();
    armed_ = true;
  }
  // When the first request came and for which window (only once one did).
  std::optional<std::pair<Clock::time_point, xcb_window_t>> seen() const {
    std::lock_guard lock(mutex_);
    if (requests_.empty()) return std::nullopt;
    return requests_.front();
  }
  // When each request for `window` came since `arm`, in order.
  std::vector<Clock::time_point> requestsFor(xcb_window_t window) const {
    std::lock_guard lock(mutex_);
    std::vector<Clock::time_point> at;
    for (const auto& [when, to] : requests_)
      if (to == window) at.push_back(when);
    return at;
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
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto at = Clock::now();
        const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
        std::lock_guard lock(mutex_);
        if (armed_ && m->type == moveResize_ && m->window != ignored_) requests_.emplace_back(at, m->window);
      }
      std::free(e);
    }
  }
  xcb_connection_t* c_;
  xcb_atom_t moveResize_ = XCB_ATOM_NONE;
  mutable std::mutex mutex_;
  xcb_window_t ignored_ = 0;
  bool armed_ = false;
  std::vector<std::pair<Clock::time_point, xcb_window_t>> requests_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// When a window reached a frame, on a connection and thread of its own, so that two windows are
// timed at once: after `arm`, the first configure notice after which its left edge stood at the
// goal's, the first after which it stood at the goal, and when each notice came (the last one after
// the last request is the final frame). The place is the one the manager's own notice tells where
// it sends one: a read after each notice would wait behind the busy server, and the next notice
// would be seen only after it.
class BurstArrivalClock {
 public:
  using Clock = std::chrono::steady_clock;
  BurstArrivalClock() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    thread_ = std::thread([this] { run(); });
  }
  ~BurstArrivalClock() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    xcb_disconnect(c_);
  }
  void arm(xcb_window_t window, const BurstGeometry& goal) {
    std::lock_guard lock(mutex_);
    if (window != window_) {
      const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
      xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &mask);
      xcb_flush(c_);
    }
    window_ = window;
    goal_ = goal;
    edge_.reset();
    placed_.reset();
    notices_.clear();
  }
  // When the last notice came at or after `from`, if any did.
  std::optional<Clock::time_point> lastNoticeFrom(Clock::time_point from) const {
    std::lock_guard lock(mutex_);
    if (notices_.empty() || notices_.back() < from) return std::nullopt;
    return notices_.back();
  }
  // Waits, bounded, until no notice has come for `quiet`.
  void waitQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (Clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (notices_.empty() || Clock::now() - notices_.back() >= quiet) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  std::optional<Clock::time_point> edge() const {
    std::lock_guard lock(mutex_);
    return edge_;
  }
  std::optional<Clock::time_point> placed() const {
    std::lock_guard lock(mutex_);
    return placed_;
  }
  // Waits, bounded, until the window stands at the goal.
  bool waitPlaced(std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    while (!placed() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
    return placed().has_value();
  }

 private:
  void run() {
    // A notice of the server's own (the manager's frame holds the client, so it tells no place on
    // the root) is judged by a read once no other event waits: the manager's own notice, which
    // tells the place, usually follows at once.
    std::optional<Clock::time_point> unread;
    const auto judge = [&](Clock::time_point at, const BurstGeometry& g) {
      if (!edge_ && g.x == goal_.x) edge_ = at;
      if (!placed_ && g == goal_) placed_ = at;
    };
    while (!stop_) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        if (xcb_connection_has_error(c_)) return;
        if (unread) {
          std::lock_guard lock(mutex_);
          judge(*unread, readClientGeometry(c_, root_, window_));
          unread.reset();
          continue;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const auto at = Clock::now();
      if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        std::lock_guard lock(mutex_);
        if (n->window == window_) {
          notices_.push_back(at);
          if (e->response_type & 0x80) {
            // The place of the border's outer corner on the root.
            judge(at, BurstGeometry{n->x + n->border_width, n->y + n->border_width, n->width, n->height});
            unread.reset();
          } else if (!unread) {
            unread = at;
          }
        }
      }
      std::free(e);
    }
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = 0, window_ = 0;
  mutable std::mutex mutex_;
  BurstGeometry goal_;
  std::optional<Clock::time_point> edge_, placed_;
  std::vector<Clock::time_point> notices_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

// Records a sample's figures in milliseconds under `name`, as median, fastest and slowest.
void reportMedians(benchmark::State& state, const std::string& name, const std::vector<double>& ms) {
  if (ms.empty()) return;
  state.counters[name + "_ms"] = median(ms);
  state.counters[name + "_min_ms"] = *std::min_element(ms.begin(), ms.end());
  state.counters[name + "_max_ms"] = *std::max_element(ms.begin(), ms.end());
}

void BM_HotKeyDuringBurst(benchmark::State& state) {
  auto& scene = burstScene();
  if (!scene.ready) return state.SkipWithError(scene.failure.c_str());
  if (!burstTarget()) return state.SkipWithError("Zentile did not move the focused window");
  const int clientCount = static_cast<int>(state.range(0));
  const bool rested = state.range(1) != 0, allXlogo = state.range(2) != 0, afterStart = state.range(3) != 0;
  if (!scene.withFit(state.range(4) != 0)) return state.SkipWithError("Zentile did not start again");
  static BurstFrameRequestSpy spy;
  static BurstArrivalClock keyClock, managerClock;
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  };
  std::vector<double> writes, latencies, placedAt, finals, pastWaits, pauseEnds, requestsLate, answers, managers,
      listedAtPress, listedAfter;
  int stolen = 0, unanswered = 0, pastGoal = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (rested) std::this_thread::sleep_for(restBeforeOpening());
    const std::size_t before = scene.listed();
    const int xlogoEvery = allXlogo ? 1 : 2;
    const std::size_t tenth = before + static_cast<std::size_t>(clientCount / 10);
    if (afterStart) {
      scene.startClients(clientCount, true, xlogoEvery);
      waitUntil([&] { return scene.listed() >= tenth; });
    } else {
      // Looked at closely: the manager lists a window every few milliseconds in the burst.
      scene.startClientsAside(clientCount, true, xlogoEvery);
      const auto bound = Clock::now() + std::chrono::seconds(20);
      while (scene.listed() < tenth && Clock::now() < bound) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.ResumeTiming();
    std::optional<Clock::time_point> pressed, asked;
    std::size_t from = 0;
    for (int attempt = 0; attempt < 4 && !pressed; ++attempt) {
      // A new xlogo may have taken the focus: the window is brought forward first, as a person
      // clicks the window they mean before its key.
      if (!scene.activateTarget()) continue;
      spy.arm(scene.peer());
      keyClock.arm(scene.window(), scene.leftHalf());
      if (!asked) {
        managerClock.arm(scene.peer(), scene.leftHalf());
        listedAtPress.push_back(static_cast<double>(scene.listed() - before));
      }
      from = outputEnd(scene.output());
      const auto go = Clock::now();
      scene.pressWithControlOption(leftKey());
      if (!asked) {
        scene.requestClientGeometry(scene.peer(), scene.leftHalf());
        asked = go;
      }
      // The key acts on the window active when Zentile asks: one that took the focus meanwhile
      // is moved instead, and this press is not the one timed.
      waitUntil([&] { return spy.seen().has_value(); }, 50);
      const auto request = spy.seen();
      if (request && request->second != scene.window()) {
        ++stolen;
        continue;
      }
      pressed = go;
      if (request) writes.push_back(ms(go, request->first));
    }
    const bool placed = pressed && keyClock.waitPlaced(std::chrono::seconds(15));
    // A write seen only after the short look above, and for another window: on a loaded machine the
    // press was spent on a window that took the focus after all, counted as such, not as a fault.
    bool spentElsewhere = false;
    if (pressed && !placed) {
      const auto late = spy.seen();
      spentElsewhere = late && late->second != scene.window();
      if (spentElsewhere) ++stolen;
    }
    const bool managerPlaced = managerClock.waitPlaced(std::chrono::seconds(15));
    if (placed) {
      latencies.push_back(ms(*pressed, *keyClock.edge()));
      placedAt.push_back(ms(*pressed, *keyClock.placed()));
      // The key's pauses ended and its last request out (one follows each pause that found the
      // window not yet where it goes; a manager slow to answer makes more of them), then the
      // manager's answer to it: the last notice after it, once the window has been quiet a while.
      std::vector<Clock::time_point> ends, requests;
      auto quietSince = Clock::now();
      const auto bound = quietSince + std::chrono::seconds(5);
      for (std::size_t seenEnds = 0, seenRequests = 0; Clock::now() < bound;) {
        ends = pauseEndsSince(scene.output(), from);
        requests = spy.requestsFor(scene.window());
        if (ends.size() != seenEnds || requests.size() != seenRequests) {
          seenEnds = ends.size();
          seenRequests = requests.size();
          quietSince = Clock::now();
        } else if (Clock::now() - quietSince > std::chrono::milliseconds(300) &&
                   (ends.empty() || (!requests.empty() && requests.back() >= ends.back()))) {
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (!ends.empty()) pauseEnds.push_back(ms(*pressed, ends.back()));
      // Each pause's end to the request that follows it.
      for (const auto end : ends) {
        const auto next = std::lower_bound(requests.begin(), requests.end(), end);
        if (next != requests.end()) requestsLate.push_back(ms(end, *next));
      }
      const auto deadline = Clock::now() + std::chrono::seconds(15);
      std::optional<Clock::time_point> last;
      while (!requests.empty() && !(last = keyClock.lastNoticeFrom(requests.back())) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      keyClock.waitQuiet(std::chrono::milliseconds(300), std::chrono::seconds(5));
      if (!requests.empty()) last = keyClock.lastNoticeFrom(requests.back());
      if (last) {
        finals.push_back(ms(*pressed, *last));
        answers.push_back(ms(requests.back(), *last));
        pastWaits.push_back(finals.back() - waitedSince(scene.output(), from) * 1000);
        if (managerPlaced && pastWaits.back() > ms(*asked, *managerClock.placed()) + 10) ++pastGoal;
      } else {
        ++unanswered;
      }
    }
    if (managerPlaced) managers.push_back(ms(*asked, *managerClock.placed()));
    state.PauseTiming();
    listedAfter.push_back(static_cast<double>(scene.listed() - before));
    scene.requestClientGeometry(scene.peer(), scene.peerStart());
    for (int attempt = 0; attempt < 4 && scene.geometry().x != scene.start().x; ++attempt) {
      scene.activateTarget();
      scene.pressWithControlOption(restoreKey());
      waitUntil([&] { return scene.geometry().x == scene.start().x; }, 20);
    }
    waitUntil([&] { return scene.peerGeometry() == scene.peerStart(); });
    scene.stopClients();
    scene.quiet();
    state.ResumeTiming();
    if (!pressed) return state.SkipWithError("every press went to a window that took the focus");
    if (!placed && !spentElsewhere) return state.SkipWithError("the focused window did not reach the left half");
    if (!managerPlaced) return state.SkipWithError("the manager did not give the second window the left half");
  }
  reportMedians(state, "write", writes);
  reportMedians(state, "latency", latencies);
  reportMedians(state, "placed", placedAt);
  reportMedians(state, "final", finals);
  reportMedians(state, "final_less_waits", pastWaits);
  reportMedians(state, "pause_end", pauseEnds);
  reportMedians(state, "request_late", requestsLate);
  reportMedians(state, "answer", answers);
  reportMedians(state, "manager", managers);
  // The bursts whose final frame past the designed pauses came more than 10 ms after the manager's
  // own move of the second window; those whose last request the manager left unanswered.
  state.counters["final_past_goal"] = pastGoal;
  state.counters["unanswered"] = unanswered;
  // How far the burst had come: new windows listed when the key was pressed and once both moved.
  state.counters["listed_at_press"] = median(listedAtPress);
  state.counters["listed_after_move"] = median(listedAfter);
  state.counters["stolen"] = stolen;
}
BENCHMARK(BM_HotKeyDuringBurst)
    ->ArgNames({"clients", "rested", "all_xlogo", "after_start", "fit"})
    ->Args({benchSmoke() ? 20 : 200, 0, 0, 0, 0})
    ->Args({benchSmoke() ? 20 : 200, 1, 0, 0, 0})
    ->Args({benchSmoke() ? 20 : 200, 0, 1, 0, 0})
    ->Args({benchSmoke() ? 20 : 200, 1, 1, 0, 0})
    ->Args({benchSmoke() ? 20 : 200, 0, 1, 1, 0})
    ->Args({benchSmoke() ? 20 : 200, 0, 1, 0, 1})
    ->Args({benchSmoke() ? 20 : 200, 0, 0, 0, 1})
    ->Iterations(benchIterations(6))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
