// scripts.h: running scripts and other programs: AppleScript source or files compiled and run in
// the process (with the error information), workflows run in the user's context, child processes
// started from an argument vector (never through a shell), and the login items. The Apple-events
// permission a script needs is asked through permissions.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct ScriptResult {
  bool ok = false;
  std::string result;        // the result as text, when ok
  int errorNumber = 0;       // the script error's number (e.g. -1743 not permitted)
  std::string errorMessage;  // "not available on this system" where scripts cannot run
  long errorRangeLocation = 0, errorRangeLength = 0;
};

struct WorkflowResult {
  bool ok = false;
  std::string output;
  std::string errorMessage;
};

struct ProcessResult {
  bool started = false;  // false when the program could not be started
  int exitCode = -1;
  std::string standardOutput;
  std::string standardError;
};

class Scripts {
 public:
  virtual ~Scripts() = default;
  // Whether this system runs AppleScript at all; where not, nothing offers to make one.
  virtual bool appleScriptAvailable() const = 0;
  // Compiles only: ok or the compile error.
  virtual ScriptResult compileAppleScript(const std::string& source) = 0;
  // Compiles and runs on the calling thread (callers use a global queue).
  virtual ScriptResult runAppleScript(const std::string& source) = 0;
  virtual ScriptResult runAppleScriptFile(const std::string& path) = 0;

  // Loads and runs a workflow with the input files; the completion may run on any thread.
  virtual void runWorkflow(const std::string& path, const std::vector<std::string>& inputFiles,
                           std::function<void(const WorkflowResult&)> completion) = 0;

  // Starts `arguments[0]` with the rest as its arguments; the completion runs on the main queue
  // once the child exits (nothing waits on the calling thread).
  virtual void runProcess(const std::vector<std::string>& arguments,
                          std::function<void(const ProcessResult&)> completion) = 0;

  // The login items: application paths that start at login.
  virtual std::vector<std::string> loginItems() = 0;
  virtual bool addLoginItem(const std::string& path) = 0;
  virtual bool removeLoginItem(const std::string& path) = 0;
};

}  // namespace platform
