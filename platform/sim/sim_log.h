// sim_log.h: the simulated desktop's one ordered log. Every change a program makes to the
// simulated desktop (attribute write, action, posted event, warp, hot-key registration, activation,
// launch, notification, sound, beep, space switch) and every wait of the virtual runtime is appended
// with its virtual time, so a test can assert an exact sequence such as
//   "AXPosition (526, 55)", "wait 0.02 s", "AXSize (500, 340)", "read AXSize", ...
// Attribute reads are logged too (kind Read) and left out unless a test asks for them.
// Appending is thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/geometry.h"

namespace platform {
class VirtualRuntime;
}

namespace platform::sim {

enum class LogKind {
  Write,         // attribute write: "AXPosition (526, 55)"
  Read,          // attribute read: "read AXSize"
  Action,        // "AXRaise"
  Event,         // posted input event
  Warp,          // pointer warp
  HotKey,        // hot-key registration, symbolic hot keys
  Activation,    // activate, hide, unhide, front process
  Launch,        // launch, terminate, open
  Notification,  // accessibility and workspace notifications delivered
  Sound,         // sounds and the beep
  Space,         // space switches, windows moved between spaces
  Window,        // window-server changes (cursor, blur, own panels)
  Wait,          // a sleep of the runtime: "wait 0.02 s"
  SyncWait,      // a semaphore or group wait: "wait semaphore 0.1 s"
  Other,
};

const char* logKindName(LogKind k);

struct LogEntry {
  double time = 0;  // virtual uptime
  LogKind kind = LogKind::Other;
  int pid = 0;          // the process concerned, 0 when none
  std::string subject;  // what it was done to: "TextEdit window 1 \"Doc\"" (may be empty)
  std::string text;     // what was done: "AXPosition (526, 55)"
};

// Formats of values as the log writes them: points and sizes "(526, 55)", rectangles
// "(0, 25, 1440, 875)", numbers without trailing zeros, strings quoted.
std::string formatNumber(double v);
std::string formatValue(const AXValue& v);

class SimLog {
 public:
  SimLog() = default;
  SimLog(const SimLog&) = delete;
  SimLog& operator=(const SimLog&) = delete;
  // Unhooks the runtime it was hooked to (which must still exist).
  ~SimLog();

  // Appends at the runtime's current uptime; returns the entry's index.
  std::size_t append(LogKind kind, int pid, std::string subject, std::string text);
  std::size_t appendAt(double time, LogKind kind, int pid, std::string subject, std::string text);
  // Adds to an entry's text afterwards (the status of a call logged before its effects).
  void amend(std::size_t index, const std::string& suffix);

  std::vector<LogEntry> entries() const;
  std::size_t size() const;
  void clear();
  // Marks the current end; entriesSinceMark() and textsSinceMark() look only after it.
  void mark();

  // The texts of the entries of the given kinds, in order (all kinds when `kinds` is empty).
  std::vector<std::string> texts(std::initializer_list<LogKind> kinds = {}) const;
  std::vector<std::string> textsSinceMark(std::initializer_list<LogKind> kinds = {}) const;
  // The usual view of frame work: writes and actions with the sleeps between them.
  std::vector<std::string> writesAndWaits() const { return texts({LogKind::Write, LogKind::Action, LogKind::Wait}); }
  // Texts of one process's writes, reads and actions, with the sleeps.
  std::vector<std::string> textsFor(int pid, std::initializer_list<LogKind> kinds = {}) const;

  // One line per entry: "1000.020  write   TextEdit window 1 \"Doc\": AXPosition (526, 55)".
  std::string format(std::initializer_list<LogKind> kinds = {}) const;

  // Hooks a virtual runtime's wait listener so its sleeps ("wait 0.02 s") and semaphore and group
  // waits ("wait semaphore 0.1 s", "wait group forever") land in this log.
  void hook(VirtualRuntime& runtime);
  void unhook(VirtualRuntime& runtime);

  // Called after each append (outside the lock), e.g. to make an application die mid-operation.
  void setAppendListener(std::function<void(const LogEntry&)> listener);

 private:
  static bool wanted(const LogEntry& e, std::initializer_list<LogKind> kinds);
  mutable std::mutex m_;
  std::vector<LogEntry> entries_;
  std::size_t mark_ = 0;
  std::function<void(const LogEntry&)> listener_;
  VirtualRuntime* hooked_ = nullptr;
};

std::ostream& operator<<(std::ostream& os, const LogEntry& e);

// True when `needle` occurs in `haystack` in order (not necessarily adjacent); for tests that care
// about an order among other entries.
bool containsInOrder(const std::vector<std::string>& haystack, const std::vector<std::string>& needle);

}  // namespace platform::sim
