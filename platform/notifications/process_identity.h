// process_identity.h: what the system tells of a running process, read from /proc: the executable
// it runs and when it started. The peer check, the peer link and the centres' record of a bus
// name's owner all compare these.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The text of a file under /proc, "" when it cannot be read. A process that ends while its file is
// read makes the read fail ("No such process"), which the stream's buffer throws for.
std::string procFileText(const std::string& path);

// The executable a running process was started from (/proc/<pid>/exe); nothing when the process is
// gone or not ours to inspect.
std::optional<std::string> executableOfProcess(long pid);

// The display a running process was started for: the DISPLAY of the environment it was started
// with (/proc/<pid>/environ); "" when it has none, is gone or is not ours to inspect.
std::string displayOfProcess(long pid);

// When the process started (clock ticks after boot, /proc/<pid>/stat): a process id reused by a
// later process gives another value. 0 when the process is gone.
unsigned long long executableStartTime(long pid);

}  // namespace platform
