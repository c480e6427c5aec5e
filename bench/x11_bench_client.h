// x11_bench_client.h: what the benchmarks that run the real Zentile on an X display share: starting
// programs, reading the pauses Zentile logs, and a connection of their own that presses keys
// through XTest and watches one client window's configure notices and geometry.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/x11_client_cpus.h"
#include "bench/x11_client_geometry.h"

namespace x11_bench {

constexpr std::uint32_t kKeysymControlL = 0xffe3, kKeysymAltL = 0xffe9, kKeysymLeft = 0xff51, kKeysymDown = 0xff54;

// Asks the manager, as a pager does, to put `window` at (x, y) with the client size given
// (`_NET_MOVERESIZE_WINDOW`, every field, the place read by `gravity`), and sends it at once.
inline void askManagerToMoveResize(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t moveResize,
                                   std::uint32_t gravity, int x, int y, int width, int height) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = window;
  m.type = moveResize;
  constexpr std::uint32_t kAllFields = 0xf << 8, kFromPager = 2 << 12;
  m.data.data32[0] = gravity | kAllFields | kFromPager;
  m.data.data32[1] = static_cast<std::uint32_t>(x);
  m.data.data32[2] = static_cast<std::uint32_t>(y);
  m.data.data32[3] = static_cast<std::uint32_t>(width);
  m.data.data32[4] = static_cast<std::uint32_t>(height);
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(c);
}

// Asks the manager, as a pager does (as a person's click would), to activate `window`
// (`_NET_ACTIVE_WINDOW` to the root), and sends it at once.
inline void askManagerToActivate(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, xcb_atom_t active) {
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = window;
  m.type = active;
  m.data.data32[0] = 2;  // from a pager
  m.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&m));
  xcb_flush(c);
}

// The window the root's `_NET_ACTIVE_WINDOW` names (none when unset).
inline xcb_window_t rootActiveWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active) {
  xcb_window_t w = XCB_WINDOW_NONE;
  if (auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr)) {
    if (xcb_get_property_value_length(r) >= 4) w = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
  }
  return w;
}

inline pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// A client program (xterm, xlogo, a GTK script), on the clients' cores.
inline pid_t spawnClient(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    runOnClientCpus();
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// A shell command's output.
inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  return out;
}

inline xcb_window_t findWindow(const std::string& titlePattern) {
  return static_cast<xcb_window_t>(
      std::strtoul(run("xdotool search --name '" + titlePattern + "'").c_str(), nullptr, 10));
}

// Polls `done` every 50 ms, up to `tenthsOfSecond`.
template <class F>
bool waitUntil(F done, int tenthsOfSecond = 200) {
  for (int i = 0; i < tenthsOfSecond * 2; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The real Zentile (or the program ZENTILE_BENCH_PROGRAM names) with its output (standard output
// and log) in `output` and the log lines `logRules` switches on besides the start line; its pid
// once it says it started, else -1.
inline pid_t startZentile(const std::string& output, const std::string& logRules = "") {
  // The start line that says the program is up is an info line of the shell's category.
  const std::string rules = "zentile.app.info=true" + (logRules.empty() ? "" : ";" + logRules);
  ::setenv("QT_LOGGING_RULES", rules.c_str(), 1);
  // The benchmarks' displays have no tray: the message that says so would map over what they time.
  ::setenv("ZENTILE_TRAY_WAIT", "86400", 0);
  // ZENTILE_BENCH_PROGRAM names another build of the program, to measure two side by side.
  const char* other = std::getenv("ZENTILE_BENCH_PROGRAM");
  const pid_t pid = spawn({"sh", "-c", "exec \"$0\" >\"$1\" 2>&1", other && *other ? other : ZENTILE_PROGRAM, output});
  ::unsetenv("QT_LOGGING_RULES");
  const bool started = waitUntil([&] {
    QFile f(QString::fromStdString(output));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains("started");
  });
  if (started) return pid;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  return -1;
}

// How far Zentile's output file `output` stands now: where a later `waitedSince` starts reading.
inline std::size_t outputEnd(const std::string& output) {
  QFile f(QString::fromStdString(output));
  return f.open(QIODevice::ReadOnly) ? static_cast<std::size_t>(f.size()) : 0;
}

// The seconds of the pauses Zentile made on purpose (its "waited <seconds>" debug lines) that it
// logged in `output` after `from`.
inline double waitedSince(const std::string& output, std::size_t from) {
  QFile f(QString::fromStdString(output));
  if (!f.open(QIODevice::ReadOnly) || !f.seek(static_cast<qint64>(from))) return 0;
  double seconds = 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype at = line.indexOf("waited ");
    if (at >= 0) seconds += line.mid(at + 7).split(' ').value(0).toDouble();
  }
  return seconds;
}

// How much longer than asked those pauses took (their "slept <seconds>"), in all and the longest
// one, in seconds.
struct Oversleep {
  double total = 0, longest = 0;
};
inline Oversleep oversleptSince(const std::string& output, std::size_t from) {
  Oversleep over;
  QFile f(QString::fromStdString(output));
  if (!f.open(QIODevice::ReadOnly) || !f.seek(static_cast<qint64>(from))) return over;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype at = line.indexOf("waited "), slept = line.indexOf("slept ");
    if (at < 0 || slept < at) continue;
    const double late =
        line.mid(slept + 6).split(' ').value(0).toDouble() - line.mid(at + 7).split(' ').value(0).toDouble();
    over.total += late;
    over.longest = std::max(over.longest, late);
  }
  return over;
}

// When each of those pauses ended (their "ended <seconds>", on the monotonic clock that
// std::chrono::steady_clock reads here too), in the order logged.
inline std::vector<std::chrono::steady_clock::time_point> pauseEndsSince(const std::string& output, std::size_t from) {
  std::vector<std::chrono::steady_clock::time_point> ends;
  QFile f(QString::fromStdString(output));
  if (!f.open(QIODevice::ReadOnly) || !f.seek(static_cast<qint64>(from))) return ends;
  for (const QByteArray& line : f.readAll().split('\n')) {
    const qsizetype at = line.indexOf("waited "), ended = line.indexOf("ended ");
    if (at < 0 || ended < at) continue;
    const std::chrono::duration<double> since(line.mid(ended + 6).split(' ').value(0).toDouble());
    ends.push_back(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(since)));
  }
  return ends;
}

// The benchmark's own connection: XTest key presses and one watched client window.
class WatchingConnection {
 public:
  WatchingConnection() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    symbols_ = xcb_key_symbols_alloc(c_);
  }
  ~WatchingConnection() {
    if (symbols_) xcb_key_symbols_free(symbols_);
    xcb_disconnect(c_);
  }
  WatchingConnection(const WatchingConnection&) = delete;
  WatchingConnection& operator=(const WatchingConnection&) = delete;

  bool connected() const { return root_ != 0; }
  // The watched window.
  xcb_window_t window() const { return window_; }
  // From now on the window's configure notices are read.
  void watch(xcb_window_t window) {
    window_ = window;
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window_, XCB_CW_EVENT_MASK, &mask);
  }
  void pressWithControlOption(std::uint32_t keysym) {
    const xcb_keycode_t control = keycode(kKeysymControlL), alt = keycode(kKeysymAltL), key = keycode(keysym);
    for (xcb_keycode_t k : {control, alt, key})
      xcb_test_fake_input(c_, XCB_KEY_PRESS, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    for (xcb_keycode_t k : {key, alt, control})
      xcb_test_fake_input(c_, XCB_KEY_RELEASE, k, XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // Control and Option held down, taken in by the server (a round trip) and given a moment to reach
  // every client: a person presses them well before the key they go with, so the server's work of
  // telling every client of a modifier is not part of what the key waits for.
  void holdControlOption() {
    for (std::uint32_t keysym : {kKeysymControlL, kKeysymAltL})
      xcb_test_fake_input(c_, XCB_KEY_PRESS, keycode(keysym), XCB_CURRENT_TIME, root_, 0, 0, 0);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The key pressed alone (with whatever is held).
  void pressKey(std::uint32_t keysym) {
    xcb_test_fake_input(c_, XCB_KEY_PRESS, keycode(keysym), XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // The key, then Option and Control, let go.
  void releaseWithControlOption(std::uint32_t keysym) {
    for (std::uint32_t k : {keysym, kKeysymAltL, kKeysymControlL})
      xcb_test_fake_input(c_, XCB_KEY_RELEASE, keycode(k), XCB_CURRENT_TIME, root_, 0, 0, 0);
    xcb_flush(c_);
  }
  // The pointer moved to (x, y) as a mouse moves it (XTest motion, not a warp: what watches the
  // device's movement sees it).
  void pointTo(int x, int y) {
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, std::int16_t(x), std::int16_t(y), 0);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  }
  // Reads configure notices until the watched window stands at `target`; false after 5 s.
  bool waitForConfigure(const ClientGeometry& target) {
    return waitForConfigureWhere([&](const ClientGeometry& g) { return g == target; });
  }
  template <class F>
  bool waitForConfigureWhere(F reached) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        continue;
      }
      const bool configure = (e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY;
      std::free(e);
      if (configure && reached(geometry())) return true;
    }
    return false;
  }
  // Reads configure notices until one shows the watched window where `reached` accepts, and gives
  // when that notice came; nothing after 5 s. The manager tells its client of a new place after
  // it has moved the frame, so its notice (a sent one, with the place on the root) comes once the
  // server has made the move, and is judged by what it says: a read after it would wait behind
  // whatever the server does next (the other clients' exposures). A notice of the server's own
  // gives the place within the frame: the place is read then, and the time is the read's.
  struct Notice {
    std::chrono::steady_clock::time_point came;
    ClientGeometry where;
  };
  template <class F>
  std::optional<Notice> noticeWhere(F reached) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (Clock::now() < deadline) {
      xcb_generic_event_t* e = xcb_poll_for_event(c_);
      if (!e) {
        ::poll(&fd, 1, 1);
        continue;
      }
      const auto came = Clock::now();
      std::optional<ClientGeometry> told;
      bool configure = false;
      if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
        const auto* n = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
        configure = n->window == window_;
        // The place of the border's outer corner; a read gives the inside's.
        if (configure && (e->response_type & 0x80))
          told = ClientGeometry{n->x + n->border_width, n->y + n->border_width, n->width, n->height};
      }
      std::free(e);
      if (!configure) continue;
      if (told) {
        if (reached(*told)) return Notice{came, *told};
      } else if (const ClientGeometry read = geometry(); reached(read)) {
        return Notice{Clock::now(), read};
      }
    }
    return std::nullopt;
  }
  // The events come so far, let go unread.
  void dropEvents() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) std::free(e);
  }
  // Waits until no event has come for 300 ms.
  void settle() {
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::milliseconds(300)) {
      if (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        quietSince = std::chrono::steady_clock::now();
        std::free(e);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }
  // The watched window's place on the root and its size.
  ClientGeometry geometry() { return readClientGeometry(c_, root_, window_); }

 protected:
  xcb_keycode_t keycode(std::uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t k = codes ? codes[0] : 0;
    std::free(codes);
    return k;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0, window_ = 0;
  xcb_key_symbols_t* symbols_ = nullptr;
};

}  // namespace x11_bench
