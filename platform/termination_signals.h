// termination_signals.h: SIGTERM, SIGINT and SIGHUP as a call on the event loop. Both programs are
// ended so (the session, a closed terminal, scripts/run, Zentile ending its settings application)
// and must still run their clean-up: the handler only writes a byte to a pipe, and the main thread's event loop reads it and
// calls `onSignal` (by default the application's exit, which ends every event loop, also a message's
// or a menu's nested one, so whatever is open closes as cancelled and nothing open can refuse it).
// One instance a process, made in main(); destroying it restores the default handlers. A program
// ended so asks nothing as it ends (`received`): the session that sent the signal is going, and no
// one is there to answer.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> onSignal = {});
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // Whether SIGTERM, SIGINT or SIGHUP has reached this program's event loop (main thread).
  static bool received();

 private:
  std::function<void()> onSignal_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace platform
