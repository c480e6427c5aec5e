// x11_context.h: the pieces every X11 platform area shares: the connection, the window reader, the
// screens (for the coordinate systems), the tracker of window notices, the keyboard and the input
// injector. Owned by the backend; the areas hold a reference.
#pragma once

#include <optional>
#include <string>
#include <utility>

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
