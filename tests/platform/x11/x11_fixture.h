// x11_fixture.h: what the X11 tests share: one X11 backend on the test display (installed as the
// platform), client programs started and stopped per test, bounded waits that keep the Qt loop and
// the X connection moving, and independent geometry queries through xwininfo.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/hot_keys.h"
#include "platform/platform.h"
#include "platform/x11/x11_backend.h"

namespace zentile_test {

using namespace platform;
using namespace platform::x11;

class X11Test : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    // These tests always have a display in CI (scripts/test starts one); without it they fail
    // rather than pass unseen.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the X11 tests need an X display";
    if (!backend_) backend_ = X11Backend::create().release();
    ASSERT_NE(backend_, nullptr) << "no X server answers on " << std::getenv("DISPLAY");
    backend_->install();
  }

 protected:
  void SetUp() override { ASSERT_NE(backend_, nullptr) << "no X11 backend"; }

  void TearDown() override {
    for (int pid : children_) {
      ::kill(pid, SIGTERM);
      waitFor([&] { return ::waitpid(pid, nullptr, WNOHANG) != 0; }, 5);
    }
    children_.clear();
    // The backend serves the whole program: a hot key a test (or an application delegate it made)
    // left registered would hold its key grab into the next tests.
    for (const auto& id : platform::hotKeys().allHotKeys()) platform::hotKeys().unregisterHotKey(id);
    pump(0.05);
  }

  static X11Backend& backend() { return *backend_; }
  static Context& x() { return backend_->context(); }

  // Polls `done` while the Qt loop and the X connection run, up to `seconds` of real time.
  static bool waitFor(const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      QCoreApplication::processEvents();
      backend_->connection().pump();
      QCoreApplication::processEvents();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Zentile's notice of the keys another program holds at its start (IceWM holds several) takes the
  // focus and stands above the windows a test works with. It maps a moment after the start line: it
  // is awaited, given the focus and, once it has it, answered with one Return.
  // It is Zentile's one shown window of a dialog's size (the tray icon is the other); `run` runs a
  // client on Zentile's display to its end and gives its output.
  using RunOnDisplay = std::function<std::string(const std::vector<std::string>&)>;
  static std::string zentileNoticeWindow(pid_t zentile, const RunOnDisplay& run) {
    std::istringstream lines(run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(zentile)}));
    for (std::string id; std::getline(lines, id);) {
      if (id.empty()) continue;
      const std::string info = run({"xwininfo", "-id", id});
      auto field = [&info](const std::string& name) {
        const auto at = info.find(name);
        return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + name.size());
      };
      if (field("Width:") >= 150 && field("Height:") >= 60) return id;
    }
    return "";
  }
  static ::testing::AssertionResult answerZentileNotice(pid_t zentile, const RunOnDisplay& run) {
    if (!waitFor([&] { return !zentileNoticeWindow(zentile, run).empty(); }, 15))
      return ::testing::AssertionFailure() << "the notice of held keys never showed";
    const std::string notice = zentileNoticeWindow(zentile, run);
    run({"xdotool", "windowactivate", "--sync", notice});
    const auto focused = [&] {
      return std::strtoul(run({"xdotool", "getwindowfocus"}).c_str(), nullptr, 10) ==
             std::strtoul(notice.c_str(), nullptr, 10);
    };
    if (!waitFor(focused, 20)) return ::testing::AssertionFailure() << "the notice of held keys never had the focus";
    run({"xdotool", "key", "Return"});
    if (!waitFor([&] { return zentileNoticeWindow(zentile, run).empty(); }, 20))
      return ::testing::AssertionFailure() << "the notice of held keys stays after Return";
    return ::testing::AssertionSuccess();
  }
  static void pump(double seconds) {
    waitFor([] { return false; }, seconds);
  }
  // Another client holds the server (`display`'s, the test display's by default; a grab, as a
  // manager's move does) while `during` runs on this thread and then `question` on another: true
  // when the question was answered while the server was still held, that is without waiting for a
  // reply. The hold ends after ten seconds in any case, so a question that waits fails rather than
  // hangs.
  static bool answeredWhileServerHeld(const std::function<void()>& during, const std::function<void()>& question,
                                      const char* display = nullptr) {
    xcb_connection_t* holder = xcb_connect(display, nullptr);
    xcb_grab_server(holder);
    std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    std::mutex mutex;
    std::condition_variable answeredOrBound;
    bool answered = false, released = false, answeredHeld = false;
    std::thread release([&] {
      std::unique_lock lock(mutex);
      answeredOrBound.wait_for(lock, std::chrono::seconds(10), [&] { return answered; });
      released = true;
      xcb_ungrab_server(holder);
      xcb_flush(holder);
    });
    during();
    std::thread asker([&] {
      question();
      std::lock_guard lock(mutex);
      answered = true;
      answeredHeld = !released;
      answeredOrBound.notify_all();
    });
    asker.join();
    release.join();
    std::free(xcb_get_input_focus_reply(holder, xcb_get_input_focus(holder), nullptr));
    xcb_disconnect(holder);
    return answeredHeld;
  }

  // Starts a program (argument vector) and remembers it for the tear-down.
  int spawn(const std::vector<std::string>& args) {
    // The argument vector is built before the fork: the child may only exec.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    children_.push_back(pid);
    return pid;
  }

  // Starts an xterm with a title and geometry (in characters) and waits for its managed window.
  xcb_window_t startXterm(const std::string& title, const std::string& geometry = "60x15+100+100",
                          int* pidOut = nullptr) {
    const int pid = spawn({"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e", "sleep", "300"});
    if (pidOut) *pidOut = pid;
    return waitForWindow(pid);
  }

  xcb_window_t waitForWindow(int pid) {
    xcb_window_t found = XCB_WINDOW_NONE;
    waitFor(
        [&] {
          for (const WindowFacts& f : x().windows.snapshot()) {
            // Managed and decorated: the frame extents arrive after the window is listed.
            if (f.pid == pid && f.viewable && f.extents.top > 0) {
              found = f.id;
              return true;
            }
          }
          return false;
        },
        20);  // a client starting beside a busy test run may take seconds to be managed
    return found;
  }

  // The window's outer geometry as xwininfo reports it (an independent reading).
  static std::optional<Rect> xwininfoGeometry(xcb_window_t window) {
    const ProcessResult r = runChildProcess({"xwininfo", "-id", std::to_string(window)});
    if (!r.started || r.exitCode != 0) return std::nullopt;
    auto field = [&](const std::string& name) -> std::optional<double> {
      const std::string& out = r.standardOutput;
      const std::size_t at = out.find(name + ":");
      if (at == std::string::npos) return std::nullopt;
      return std::strtod(out.c_str() + at + name.size() + 1, nullptr);
    };
    auto x0 = field("Absolute upper-left X"), y0 = field("Absolute upper-left Y"), w = field("Width"),
         h = field("Height");
    if (!x0 || !y0 || !w || !h) return std::nullopt;
    return Rect(*x0, *y0, *w, *h);
  }

  std::vector<int> children_;

 private:
  static inline X11Backend* backend_ = nullptr;  // lives for the whole test program
};

// Starts `args` with `extraEnv` ("NAME=value") in place of the same names in our environment.
inline pid_t spawnWithEnv(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                          const std::string& outputFile = "/dev/null") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& x : extraEnv) replaced = replaced || x.substr(0, x.find('=')) == name;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // The programs under test end at a question to another program asked on their main thread.
  const std::string check = "ZENTILE_CHECK_MAIN_THREAD_WAITS=";
  if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(check, 0) == 0; }))
    env.push_back(check + "1");
  // Most scenarios run without a tray: the message that says so would map over what they look at.
  const std::string trayWait = "ZENTILE_TRAY_WAIT=";
  if (std::none_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(trayWait, 0) == 0; }))
    env.push_back(trayWait + "86400");
  // Everything the child needs is built before the fork: it may only exec.
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  return pid;
}

// Waits (bounded) for a child to exit; its wait status, or nothing when it is still running.
inline std::optional<int> waitForExit(pid_t pid, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return status;
    if (r < 0) return 0;  // already collected
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Whether a child's wait status is an exit with status 0; else says the signal or status it ended with.
inline ::testing::AssertionResult exitedWithStatusZero(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                               : "status " + std::to_string(WEXITSTATUS(status)));
}

#ifdef ZENTILE_PROGRAM
// The real Zentile on `display`, its settings under `configHome`, its output and log in `outputFile`;
// `logging` holds the Qt logging rules (the start line is an info line).
inline pid_t startZentileProgram(const std::string& display, const std::string& configHome,
                                 const std::string& outputFile, const std::string& logging = "zentile.app.info=true") {
  return spawnWithEnv(
      {ZENTILE_PROGRAM},
      {"XDG_CONFIG_HOME=" + configHome, "DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "QT_LOGGING_RULES=" + logging},
      outputFile);
}
#endif

inline std::string fileText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

using ClientRun = std::function<std::string(const std::vector<std::string>&)>;

// The windows (decimal ids) `xdotool search` finds with `criteria`, run through `run` (a test's way
// of running a client on its display to its end). A window destroyed while xdotool walks the tree
// (a manager's frame as it lets a window go) ends it with an X error before it prints anything; the
// search is then made again, for at most 5 s. A window the manager takes into a frame while the walk
// goes on is met twice (under the root, then in its new frame): each id is given once.
inline std::vector<std::string> searchedWindows(const ClientRun& run, const std::vector<std::string>& criteria) {
  std::vector<std::string> args{"xdotool", "search"};
  args.insert(args.end(), criteria.begin(), criteria.end());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string out = run(args);
  while (out.find("X Error of failed request") != std::string::npos && std::chrono::steady_clock::now() < deadline)
    out = run(args);
  std::vector<std::string> ids;
  std::istringstream lines(out);
  for (std::string id; std::getline(lines, id);)
    if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos &&
        std::find(ids.begin(), ids.end(), id) == ids.end())
      ids.push_back(id);
  return ids;
}

// The same ids, one a line, as `xdotool search` prints them when nothing breaks its walk.
inline std::string searchedText(const ClientRun& run, const std::vector<std::string>& criteria) {
  std::string text;
  for (const std::string& id : searchedWindows(run, criteria)) text += id + "\n";
  return text;
}

// Asks the manager once, as a pager does, to activate the first window titled `title`, and waits
// until it is active (xdotool's own bounded wait). Nothing when no such window is found.
inline void activateTitled(const ClientRun& run, const std::string& title) {
  const auto ids = searchedWindows(run, {"--name", "^" + title + "$"});
  if (!ids.empty()) run({"xdotool", "windowactivate", "--sync", ids.front()});
}

// A private X server (Xvfb) with a chosen window manager ("" for none), for behaviour that depends
// on the manager or that needs a server the test may kill. Ready when the server has announced its
// display number and the manager has announced itself on the root.
class PrivateDisplay {
 public:
  // `tcp`: clients may also connect over TCP on this machine (as remote clients do, whose process
  // the server cannot name). `screen`: the screen's size and depth, as Xvfb takes it. `framebufferDir`:
  // a folder where the server keeps its screen as a file (-fbdir, Xvfb_screen0, XWD; framebuffer_file.h
  // reads it as it draws).
  explicit PrivateDisplay(const std::string& manager, bool tcp = false, const std::string& screen = "1280x800x24",
                          const std::string& framebufferDir = "") {
    // A TCP display's number is chosen here (freeTcpDisplay) and claimed by the server's lock file:
    // a server that another process starts at the same moment may claim it first, and ours then
    // ends at once without a number; the next free one is tried. Without TCP the server claims a
    // number itself.
    int from = kFirstTcpDisplay;
    for (int claim = 1; claim <= 10 && display_.empty(); ++claim) {
      int fds[2];
      if (::pipe(fds) != 0) return;
      const std::string fd = std::to_string(fds[1]);
      // Xvfb writes its display number to the descriptor once it accepts connections.
      // No reset when the last client leaves: the server would drop a connection made meanwhile (the
      // backend's, right after the TCP probe below closed its own). No key repeat: a tap whose
      // release a loaded machine delays past the repeat delay would reach the client as several
      // presses (three Ups in a menu became many and Return took another item).
      std::vector<std::string> serverArgs{"Xvfb", "-displayfd", fd,           "-noreset", "-screen",
                                          "0",    screen,       "+extension", "RANDR",    tcp ? "-listen" : "-nolisten",
                                          "tcp",  "-r"};
      if (!framebufferDir.empty()) serverArgs.insert(serverArgs.end(), {"-fbdir", framebufferDir});
      // Left to itself Xvfb takes the first free local display even when its TCP port is taken.
      if (tcp) {
        const int n = freeTcpDisplay(from);
        if (n <= 0) {
          ::close(fds[0]);
          ::close(fds[1]);
          return;
        }
        serverArgs.insert(serverArgs.begin() + 1, ":" + std::to_string(n));
        from = n + 1;
      }
      xvfb_ = spawnWithEnv(serverArgs, {});
      ::close(fds[1]);
      pollfd p{fds[0], POLLIN, 0};
      char buf[32] = {};
      if (::poll(&p, 1, 10000) == 1) {
        const ssize_t n = ::read(fds[0], buf, sizeof buf - 1);
        if (n > 0) display_ = ":" + std::to_string(std::atoi(buf));
      }
      ::close(fds[0]);
      if (!display_.empty()) break;
      // Still running without a number after the bound: given up, as before. Ended: the number was
      // taken.
      if (!tcp || !waitForExit(xvfb_, 5)) return;
      xvfb_ = -1;
    }
    if (tcp && !display_.empty()) {
      // Ready over TCP too: a client of ours connects that way (bounded).
      bool reachable = false;
      for (int i = 0; i < 200 && !reachable; ++i) {
        xcb_connection_t* probe = xcb_connect(("127.0.0.1" + display_).c_str(), nullptr);
        reachable = !xcb_connection_has_error(probe);
        xcb_disconnect(probe);
        if (!reachable) std::this_thread::sleep_for(std::chrono::milliseconds(25));
      }
      if (!reachable) display_.clear();
    }
    if (!display_.empty() && !manager.empty()) startManager(manager);
  }
  // Starts `manager` on a display made without one (as the constructor does), once the test has
  // made what was to be there before it.
  void startManager(const std::string& manager) {
    // The process and the display apart: "12" and ":34" must not name the home of "123" and ":4".
    home_ = std::filesystem::temp_directory_path() /
            ("zentile-wm-" + std::to_string(::getpid()) + "-" + display_.substr(1));
    std::filesystem::create_directories(home_);
    std::vector<std::string> args{manager};
    if (manager == "openbox" || manager == kOpenboxStockMouse) {
      // As the test session's: no key bindings, four desktops; of the default mouse bindings only
      // the title bar's move and the bottom and right edges' resizes, for the drags a user makes.
      // kOpenboxStockMouse adds openbox's stock desktop wheel, which switches desktops.
      const auto rc = home_ / "rc.xml";
      std::string mouse =
          "<mouse><dragThreshold>1</dragThreshold>"
          "<context name=\"Titlebar\"><mousebind button=\"Left\" action=\"Drag\">"
          "<action name=\"Move\"/></mousebind></context>"
          "<context name=\"Bottom\"><mousebind button=\"Left\" action=\"Drag\">"
          "<action name=\"Resize\"><edge>bottom</edge></action></mousebind></context>"
          "<context name=\"Right\"><mousebind button=\"Left\" action=\"Drag\">"
          "<action name=\"Resize\"><edge>right</edge></action></mousebind></context>";
      if (manager == kOpenboxStockMouse)
        mouse +=
            "<context name=\"Desktop\"><mousebind button=\"Up\" action=\"Click\">"
            "<action name=\"GoToDesktop\"><to>previous</to></action></mousebind>"
            "<mousebind button=\"Down\" action=\"Click\"><action name=\"GoToDesktop\"><to>next</to>"
            "</action></mousebind></context>";
      mouse += "</mouse>";
      {
        std::ofstream out(rc);
        out << "<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
               "<desktops><number>4</number></desktops><keyboard></keyboard>"
            << mouse << "</openbox_config>";
      }
      args = {"openbox", "--config-file", rc.string()};
    } else if (manager == "fluxbox" || manager == "icewm") {
      freeZentileKeys(manager);
    } else if (manager == kIcewmQuickSwitchFree) {
      freeZentileKeys("icewm", true);
      args = {"icewm"};
    } else if (manager == kFluxboxToolbarHidden) {
      // fluxbox with its toolbar hidden, as a person may set it: its tray is in the toolbar.
      freeZentileKeys("fluxbox");
      std::ofstream(home_ / ".fluxbox" / "init", std::ios::app) << "session.screen0.toolbar.visible: false\n";
      args = {"fluxbox"};
#ifdef ZENTILE_SOURCE_ROOT
    } else if (manager == kOpenboxRunDesktop) {
      // scripts/run's desktop: its own session script writes the mouse section.
      const auto rc = home_ / "rc.xml";
      const std::string mouse = runToEnd(
          {"bash", "-c", "source \"$0/scripts/lib/xsession.sh\" && zentile_openbox_desktop_mouse", ZENTILE_SOURCE_ROOT},
          (home_ / "mouse.txt").string());
      std::ofstream(rc) << "<?xml version=\"1.0\"?><openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                           "<desktops><number>4</number></desktops><keyboard></keyboard>"
                        << mouse << "</openbox_config>";
      args = {"openbox", "--config-file", rc.string()};
#endif
    } else if (manager == kOpenboxAsShipped) {
      args = {"openbox", "--config-file", "/etc/xdg/openbox/rc.xml"};
    } else if (manager == kFluxboxAsShipped) {
      // fluxbox copies its stock files into the empty home at its first start; only the desktop
      // picture is turned off (see fbsetbg below).
      std::filesystem::create_directories(home_ / ".fluxbox");
      std::ofstream(home_ / ".fluxbox" / "overlay") << "background: none\n";
      args = {"fluxbox"};
    } else if (manager == kIcewmAsShipped) {
      args = {"icewm"};
    }
    std::vector<std::string> env = {"DISPLAY=" + display_, "HOME=" + home_.string()};
    if (args.front() == "fluxbox") {
      // fluxbox hands its style's desktop picture to fbsetbg, which, finding no program to set
      // pictures with (none is a dependency of ours), shows a message window that takes the focus:
      // a window the scenarios did not make. A setter that does nothing goes first on its path.
      const auto bin = home_ / "bin";
      std::filesystem::create_directories(bin);
      std::ofstream(bin / "fbsetbg") << "#!/bin/sh\nexit 0\n";
      std::filesystem::permissions(bin / "fbsetbg", std::filesystem::perms::owner_all);
      const char* path = std::getenv("PATH");
      env.push_back("PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"));
    }
    // A manager that ended before it announced itself is started again, twice at most, as the test
    // session's script does; what each start wrote is kept for the report.
    for (int start = 1; start <= 3 && !announced_; ++start) {
      if (start > 1)
        std::fprintf(stderr, "PrivateDisplay: %s on %s ended before it took the screen; started again\n",
                     args.front().c_str(), display_.c_str());
      const std::string output = (home_ / ("manager-" + std::to_string(start) + ".txt")).string();
      wm_ = spawnWithEnv(args, env, output);
      announced_ = waitForManager(args.front() == "openbox");
      report_ += "start " + std::to_string(start) + (wm_ > 0 ? ", running" : ", ended") + ":\n" + fileTail(output);
    }
  }
  // The manager started with the display announced itself (see waitForManager).
  bool managerAnnounced() const { return announced_; }
  // What its starts wrote (their last lines), for a failure's message.
  const std::string& managerReport() const { return report_; }
  // openbox with its stock desktop wheel (see the constructor).
  static constexpr const char* kOpenboxStockMouse = "openbox-stock-mouse";
  // openbox as scripts/run's desktop has it (its mouse bindings, no key bindings; where the test
  // knows the source tree).
  static constexpr const char* kOpenboxRunDesktop = "openbox-run-desktop";
  // The managers with the configuration their Debian packages ship, key bindings and all.
  static constexpr const char* kOpenboxAsShipped = "openbox-as-shipped";
  static constexpr const char* kFluxboxAsShipped = "fluxbox-as-shipped";
  static constexpr const char* kIcewmAsShipped = "icewm-as-shipped";
  // IceWM as "icewm" has it, its quick switch's Alt+Tab and Alt+Shift+Tab also freed as the
  // README says, for the scenarios of Zentile's quick switch.
  static constexpr const char* kIcewmQuickSwitchFree = "icewm-quick-switch-free";
  // fluxbox as for "fluxbox", its toolbar (and the tray in it) hidden.
  static constexpr const char* kFluxboxToolbarHidden = "fluxbox-toolbar-hidden";
  ~PrivateDisplay() {
    for (pid_t pid : {wm_, xvfb_}) {
      if (pid <= 0) continue;
      ::kill(pid, SIGTERM);
      if (!waitForExit(pid, 5)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
    }
    std::error_code ec;
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }
  const std::string& display() const { return display_; }
  pid_t serverPid() const { return xvfb_; }
  pid_t managerPid() const { return wm_; }

  // Bounded wait until the manager has announced itself and taken in the windows that were there
  // when it started; false when it ended first (collected, `wm_` then -1) or did not announce
  // itself within 60 s. The announcement is EWMH's check: the root names a window of the manager's
  // that names itself (a manager that ended leaves the root's property naming a window that is
  // gone), and the client list the manager publishes once it has taken in those windows. A window
  // mapped before that may be lost (openbox announces itself on the root earlier, and a client
  // mapped in between is never managed). openbox publishes the list itself before it takes in
  // those windows and reads its queue (`answersInItsLoop`): a request it answers only from its
  // event loop, a window's frame extents, tells it has got there.
  bool waitForManager(bool answersInItsLoop) {
    xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
    bool announced = false;
    if (!xcb_connection_has_error(c)) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
      const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
      };
      const auto windowProperty = [c](xcb_window_t w, xcb_atom_t property) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
        // Absent: nothing; set but empty (a client list without clients): no window.
        std::optional<xcb_window_t> value;
        if (p && p->type == XCB_ATOM_WINDOW)
          value = xcb_get_property_value_length(p) >= 4 ? *static_cast<const xcb_window_t*>(xcb_get_property_value(p))
                                                        : xcb_window_t{XCB_WINDOW_NONE};
        std::free(p);
        return value;
      };
      const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK"), clientList = atom("_NET_CLIENT_LIST");
      const auto ready = [&] {
        const auto named = windowProperty(root, check);
        return named && *named != XCB_WINDOW_NONE && windowProperty(*named, check) == named &&
               windowProperty(root, clientList).has_value();
      };
      const auto ended = [this] {
        if (::waitpid(wm_, nullptr, WNOHANG) != wm_) return false;
        wm_ = -1;
        return true;
      };
      // Bounded by the clock, not by looks: on a loaded machine each look itself takes a while.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!(announced = ready()) && !ended() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
      if (announced && answersInItsLoop) {
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_client_message_event_t ask;
        std::memset(&ask, 0, sizeof ask);
        ask.response_type = XCB_CLIENT_MESSAGE;
        ask.format = 32;
        ask.window = probe;
        ask.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        const auto hasExtents = [&] {
          xcb_get_property_reply_t* p =
              xcb_get_property_reply(c, xcb_get_property(c, 0, probe, extents, XCB_ATOM_CARDINAL, 0, 1), nullptr);
          const bool has = p && p->type == XCB_ATOM_CARDINAL;
          std::free(p);
          return has;
        };
        // Asked again every 0.1 s: a request that reaches openbox before its loop reads the queue may be
        // dropped, as a window mapped then is.
        for (int i = 0; i < 600 && !hasExtents(); ++i) {
          if (i % 4 == 0) {
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ask));
            xcb_flush(c);
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        xcb_destroy_window(c, probe);
        xcb_flush(c);
      }
    }
    xcb_disconnect(c);
    return announced;
  }
  // The server is gone (killed by the test): nothing to stop for it.
  void forgetServer() { xvfb_ = -1; }

  // Starts a client on this display (over TCP with `overTcp`).
  pid_t spawn(const std::vector<std::string>& args, bool overTcp = false) {
    const pid_t pid = spawnWithEnv(args, {"DISPLAY=" + std::string(overTcp ? "127.0.0.1" : "") + display_});
    clients_.push_back(pid);
    return pid;
  }
  // Runs a client on this display to its end (killed after 10 s), its output going to `outputFile`;
  // that output.
  std::string runToEnd(const std::vector<std::string>& args, const std::string& outputFile) {
    const pid_t pid = spawnWithEnv(args, {"DISPLAY=" + display_}, outputFile);
    if (!waitForExit(pid, 10)) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    std::ifstream in(outputFile);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The windows `xdotool search` finds with `criteria` (see searchedWindows).
  std::vector<std::string> searchWindows(const std::vector<std::string>& criteria, const std::string& outputFile) {
    return searchedWindows([&](const std::vector<std::string>& args) { return runToEnd(args, outputFile); }, criteria);
  }
  void stopClients() {
    for (pid_t pid : clients_) {
      ::kill(pid, SIGTERM);
      if (!waitForExit(pid, 5)) ::kill(pid, SIGKILL), ::waitpid(pid, nullptr, 0);
    }
    clients_.clear();
  }

 private:
  // TCP displays count from here, above the ones the servers that claim their own number take.
  static constexpr int kFirstTcpDisplay = 200;
  // A display number from `from` on with neither a local socket, a lock nor a TCP listener.
  static int freeTcpDisplay(int from) {
    for (int n = from; n < 400; ++n) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
          std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      const int s = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(static_cast<std::uint16_t>(6000 + n));
      addr.sin_addr.s_addr = htonl(INADDR_ANY);
      const bool free = ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
      ::close(s);
      if (free) return n;
    }
    return -1;
  }

  // The manager's stock configuration with the bindings that collide with Zentile's default keys
  // taken out, as the README tells a user to (the rest of the configuration is the manager's own).
  void freeZentileKeys(const std::string& manager, bool quickSwitchToo = false) {
    auto copyWithout = [](const std::filesystem::path& from, const std::filesystem::path& to,
                          const std::vector<std::string>& dropped) {
      std::ifstream in(from);
      std::ofstream out(to);
      for (std::string line; std::getline(in, line);) {
        const bool drop =
            std::any_of(dropped.begin(), dropped.end(), [&](const std::string& d) { return line.rfind(d, 0) == 0; });
        if (!drop) out << line << "\n";
      }
    };
    if (manager == "fluxbox") {
      // Also as the README says for dragging windows to the screen's edges: a window dragged to an
      // edge stays on its workspace. Its window switcher and window menu keys go to the window list.
      std::filesystem::create_directories(home_ / ".fluxbox");
      // Its own title-bar double click (shading) off, as the README says where Zentile's would clash.
      copyWithout("/etc/X11/fluxbox/keys", home_ / ".fluxbox" / "keys",
                  {"Control Mod1 Left", "Control Mod1 Right", "Mod1 Tab", "Mod1 Shift Tab", "Mod1 space",
                   "OnTitlebar Double Mouse1"});
      std::ofstream(home_ / ".fluxbox" / "init") << "session.screen0.workspacewarping: false\n";
      // No desktop picture from the style (fbsetbg is answered too, where the manager starts).
      std::ofstream(home_ / ".fluxbox" / "overlay") << "background: none\n";
      return;
    }
    std::filesystem::create_directories(home_ / ".icewm");
    copyWithout("/usr/share/icewm/keys", home_ / ".icewm" / "keys", {"key \"Alt+Ctrl+s\""});
    std::ofstream(home_ / ".icewm" / "preferences")
        << "KeySysWorkspacePrev=\"\"\nKeySysWorkspaceNext=\"\"\nKeySysWorkspaceLast=\"\"\n"
           "KeySysWorkspacePrevTakeWin=\"\"\nKeySysWorkspaceNextTakeWin=\"\"\nKeySysShowDesktop=\"\"\n"
           "Win95Keys=0\n"
           // Its own title-bar double click (maximise) off, as the README says where Zentile's would clash.
           "TitleBarMaximizeButton=0\n"
        << (quickSwitchToo ? "KeySysSwitchNext=\"\"\nKeySysSwitchLast=\"\"\n" : "");
  }

  // The last lines of a manager's output.
  static std::string fileTail(const std::string& path) {
    const std::string all = fileText(path);
    return all.size() > 2000 ? "..." + all.substr(all.size() - 2000) : all;
  }

  std::string display_;
  std::filesystem::path home_;
  pid_t xvfb_ = -1, wm_ = -1;
  bool announced_ = false;
  std::string report_;
  std::vector<pid_t> clients_;
};

}  // namespace zentile_test
