// x11_fixture.h: what the X11 tests share: one X11 backend on the test display (installed as the
// platform), client programs started and stopped per test, bounded waits that keep the Qt loop and
// the X connection moving, and independent geometry queries through xwininfo.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
  static void pump(double seconds) { waitFor([] { return false; }, seconds); }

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
    waitFor([&] {
      for (const WindowFacts& f : x().windows.snapshot()) {
        // Managed and decorated: the frame extents arrive after the window is listed.
        if (f.pid == pid && f.viewable && f.extents.top > 0) {
          found = f.id;
          return true;
        }
      }
      return false;
    });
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

}  // namespace zentile_test
