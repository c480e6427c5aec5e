// x11_context.h: the pieces every X11 platform area shares: the connection, the window reader, the
// screens (for the coordinate systems), the tracker of window notices, the keyboard and the input
// injector. Owned by the backend; the areas hold a reference.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/workspace.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_screens.h"
#include "platform/x11/x11_tracker.h"
#include "platform/x11/x11_windows.h"

namespace platform::x11 {

struct Context {
  Connection& connection;
  Windows& windows;
  X11Screens& screens;
  Tracker& tracker;
  Keyboard& keyboard;
  Input& input;
};

// Facts about a process from /proc: its executable and its start time (seconds since 1970).
std::string executableOfPid(int pid);
double startTimeOfPid(int pid);
bool processExists(int pid);
// How a process was started, from /proc/<pid>/exe, cmdline and cwd: the executable, the arguments
// after argv[0], the working folder. Nothing when the process is gone or not ours to read.
std::optional<LaunchRecord> launchRecordOfPid(int pid);
// Every readable process's processor use since it started (percent of one core, as ps's %cpu) and
// resident memory in kilobytes, from /proc/<pid>/stat and statm.
std::map<int, ProcessUsage> processUsageFromProc();
// An application's display name: the Name of its desktop entry when one matches the class or the
// executable, else the class itself.
std::string applicationName(const std::string& windowClass, const std::string& executable);
// The program a desktop entry starts, as /proc names a running one (the first word of its Exec
// line past an "env" and its assignments, found on `searchPath` unless it holds a slash, links
// resolved), with the entry's Name. Nothing when the file is no readable entry or the program is
// not an executable file.
std::optional<std::pair<std::string, std::string>> desktopEntryProgram(const std::string& entryPath,
                                                                       const std::string& searchPath);
// An executable regular file, links resolved; empty otherwise.
std::string executableFile(const std::string& path);

}  // namespace platform::x11
