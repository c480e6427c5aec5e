// autostart_entries.h: the user's login items on a freedesktop session: the desktop entries of the
// autostart folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart). An entry counts as a
// login item of a program when its Exec line starts that program (the first word, unquoted: its
// path, or a command the search path leads to it by) and it is not hidden. The General page of the settings application adds and removes Zentile's
// entry here. Entries are written aside and renamed into place, so a session starting meanwhile
// never reads half a file. Main thread; every call reads the folder afresh.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AutostartEntries {
 public:
  // `folder` empty: the session's autostart folder.
  explicit AutostartEntries(std::string folder = {});
  ~AutostartEntries();

  static std::string standardFolder();
  const std::string& folder() const { return folder_; }

  // Whether an entry starts `programPath` (a path compared exactly, case-sensitively; a bare command
  // by the file the search path finds for it).
  bool isLoginItem(const std::string& programPath) const;
  // The entries that start `programPath`, as file paths, sorted.
  std::vector<std::string> entriesFor(const std::string& programPath) const;
  // Adds an entry named `name` starting `programPath`, unless one exists already: 0 on success
  // (also when one was there), -1 when the folder or the file cannot be written. When the search
  // path's `command` leads to `programPath` (an installed copy's link in bin/), the entry starts
  // the command by name, else the program by its path; either with a TryExec of it, as an installed
  // menu entry does: once the package is removed (or the build an entry starts is deleted) the
  // session skips the entry instead of starting a missing file at every login.
  int insertLoginItem(const std::string& programPath, const std::string& name, const std::string& fileStem,
                      const std::string& command = {});
  // Removes every entry that starts `programPath`: 0 when none is left (also when there was none),
  // -1 when one could not be removed.
  int removeLoginItem(const std::string& programPath);

  // Calls `changed` on the main thread when the folder's entries change (another program, the user
  // in a file manager); the returned token stops it when dropped.
  std::shared_ptr<void> watch(std::function<void()> changed) const;

  // The program an Exec value starts: its first word with the entry quoting undone; nothing for an
  // empty or malformed value (an unclosed quote).
  static std::optional<std::string> programOfExec(const std::string& exec);
  // An Exec value that starts `programPath` with no arguments, quoted as entries quote.
  static std::string execForProgram(const std::string& programPath);
  // Whether the search path's `command` (a bare name) leads to the same file as `programPath`.
  static bool commandStarts(const std::string& command, const std::string& programPath);

 private:
  std::string folder_;
};

}  // namespace platform
