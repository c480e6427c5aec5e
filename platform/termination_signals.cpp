#include "platform/termination_signals.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

#include "platform/platform_log.h"

namespace platform {

namespace {

int gSignalPipe[2] = {-1, -1};
bool gReceived = false;  // main thread only
bool gHangupHandled = false;

void onTerminationSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here; the event loop reads the pipe.
  [[maybe_unused]] auto written = ::write(gSignalPipe[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  // Not quit(): that asks every window to close first, and an open message or an editor with
  // changes refuses, leaving the program running.
  if (!onSignal_) onSignal_ = [] { QCoreApplication::exit(0); };
  if (::pipe(gSignalPipe) != 0) {
    qCWarning(lcPlatform) << "no pipe for SIGTERM, SIGINT and SIGHUP; those signals end the program without clean-up";
    gSignalPipe[0] = gSignalPipe[1] = -1;
    return;
  }
  std::signal(SIGTERM, onTerminationSignal);
  std::signal(SIGINT, onTerminationSignal);
  // A closed terminal (or the end of the desktop session that started us) hangs up: the same end
  // as SIGTERM. Started under nohup, the hangup stays ignored.
  gHangupHandled = std::signal(SIGHUP, onTerminationSignal) != SIG_IGN;
  if (!gHangupHandled) std::signal(SIGHUP, SIG_IGN);
  notifier_ = std::make_unique<QSocketNotifier>(gSignalPipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    char byte = 0;
    [[maybe_unused]] auto got = ::read(gSignalPipe[0], &byte, 1);
    gReceived = true;
    onSignal_();
  });
}

bool TerminationSignals::received() { return gReceived; }

TerminationSignals::~TerminationSignals() {
  if (!notifier_) return;
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  if (gHangupHandled) std::signal(SIGHUP, SIG_DFL);
  notifier_.reset();
  ::close(gSignalPipe[0]);
  ::close(gSignalPipe[1]);
  gSignalPipe[0] = gSignalPipe[1] = -1;
}

}  // namespace platform
