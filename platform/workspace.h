// workspace.h: running applications and the workspace: the process list with each application's
// facts, the frontmost application and the menu-bar owner, activating, hiding, terminating and
// launching applications, opening files and URLs, the workspace notifications, file icons and
// display names, file existence and the home folder. Notifications arrive on the main queue.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

namespace platform {

enum class ActivationPolicy { Regular = 0, Accessory = 1, Prohibited = 2 };

struct RunningApplication {
  int pid = 0;
  std::string bundleIdentifier;  // empty when the process has no bundle
  std::string bundlePath;        // the folder ending in ".app", empty when none
  std::string executablePath;
  std::string localizedName;
  ActivationPolicy activationPolicy = ActivationPolicy::Regular;
  bool hidden = false;
  bool active = false;
  bool terminated = false;
  bool finishedLaunching = true;
  bool ownsMenuBar = false;
  double launchDate = 0;  // seconds since 1970; 0 when unknown
  bool operator==(const RunningApplication&) const = default;
};

enum class WorkspaceNotification {
  WillLaunchApplication,
  DidLaunchApplication,
  DidTerminateApplication,
  DidActivateApplication,
  DidDeactivateApplication,
  DidHideApplication,
  DidUnhideApplication,
  ActiveSpaceDidChange,
  DidWake,
  WillSleep,
  ScreensDidWake,
  ScreensDidSleep,
  SessionDidBecomeActive,
  SessionDidResignActive,
};

struct WorkspaceEvent {
  WorkspaceNotification notification;
  std::optional<RunningApplication> application;  // for the application notifications
};

// How a launch or open went: the launched (or already running) application, or an error text.
struct LaunchResult {
  bool ok = false;
  int pid = 0;
  std::string error;
};

struct LaunchOptions {
  bool activate = true;
  bool hide = false;
  bool newInstance = false;
  std::vector<std::string> arguments;
  // The folder the program starts in; empty: the caller's.
  std::string workingDirectory;
  // A descriptor the program inherits (its number in the environment variable
  // ZENTILE_PEER_LINK_FD); -1: none. The caller keeps and closes its own copy.
  int inheritedDescriptor = -1;
};

// How a running application was started, read while it runs, so that it can be started again the
// same way: its program (the application's bundle path where applications are bundles; on X11 the
// executable), the arguments after the program's name, and its working folder (empty: unknown).
struct LaunchRecord {
  std::string program;
  std::vector<std::string> arguments;
  std::string workingDirectory;
  bool operator==(const LaunchRecord&) const = default;
};

// A process's processor use (percent of one core since it started) and resident memory
// (kilobytes of 1024 bytes); -1 where not known.
struct ProcessUsage {
  double cpu = -1;
  double residentKilobytes = -1;
  bool operator==(const ProcessUsage&) const = default;
};

class Workspace {
 public:
  virtual ~Workspace() = default;

  // In launch order.
  virtual std::vector<RunningApplication> runningApplications() = 0;
  virtual std::optional<RunningApplication> runningApplication(int pid) = 0;
  virtual std::optional<RunningApplication> frontmostApplication() = 0;
  // The frontmost application's pid alone (0: none), without reading the rest of its record.
  virtual int frontmostApplicationPid() = 0;
  virtual std::optional<RunningApplication> menuBarOwningApplication() = 0;
  // Running applications with a bundle identifier, in launch order.
  virtual std::vector<RunningApplication> runningApplications(const std::string& bundleIdentifier) = 0;
  virtual QImage applicationIcon(int pid) = 0;

  // Each answers whether the request was accepted (the application may refuse).
  virtual bool activate(int pid, bool allWindows) = 0;
  // Brings the process's front window forward (the process-management call); false when refused.
  virtual bool setFrontProcess(int pid, bool frontWindowOnly) = 0;
  virtual bool hide(int pid) = 0;
  virtual bool unhide(int pid) = 0;
  virtual bool hideOtherApplications(int pid) = 0;
  virtual void unhideAllApplications() = 0;
  virtual bool terminate(int pid) = 0;
  virtual bool forceTerminate(int pid) = 0;
  // How the application's process was started; nothing when it is gone or cannot be read.
  virtual std::optional<LaunchRecord> launchRecord(int /*pid*/) { return std::nullopt; }
  // Processor and memory use of every process the platform can read, by process id.
  virtual std::map<int, ProcessUsage> processUsage() { return {}; }
  // The folders whose applications count as installed ones (the applications folders; on X11 the
  // system's program folders), each without a trailing slash.
  virtual std::vector<std::string> applicationFolders() { return {"/Applications"}; }

  // Completions run on the main queue.
  virtual void launchApplication(const std::string& bundlePath, const LaunchOptions& options,
                                 std::function<void(const LaunchResult&)> completion) = 0;
  // Opens files with the given application (empty: each file's default application).
  virtual void openFiles(const std::vector<std::string>& paths, const std::string& applicationPath,
                         const LaunchOptions& options, std::function<void(const LaunchResult&)> completion) = 0;
  // Opens a URL ("x-apple.systempreferences:..." for the privacy settings); false when nothing opens it.
  virtual bool openURL(const std::string& url) = 0;
  // The bundle path of the application with this identifier, empty when none is installed.
  virtual std::string applicationPathForBundleIdentifier(const std::string& bundleIdentifier) = 0;

  // Returns a token for removeObserver.
  virtual int addObserver(WorkspaceNotification notification, std::function<void(const WorkspaceEvent&)> handler) = 0;
  virtual void removeObserver(int token) = 0;
  // The user opened this program again while it runs (a second start handed over to this one and
  // ended); the handler runs on the main queue. Returns a token for removeReopenObserver.
  virtual int addReopenObserver(std::function<void()> handler) = 0;
  virtual void removeReopenObserver(int token) = 0;

  // ---- files
  virtual QImage iconForFile(const std::string& path) = 0;
  virtual std::string displayNameAtPath(const std::string& path) = 0;
  virtual bool fileExists(const std::string& path, bool* isDirectory = nullptr) = 0;
  // Whether the path is a program file the user may run directly: a regular file (not a bundle or
  // folder) with permission to execute it.
  virtual bool isExecutableFile(const std::string& path) = 0;
  virtual std::string homeDirectory() = 0;
  // The user's pictures folder (on X11 the XDG one); it may not exist.
  virtual std::string picturesDirectory() { return homeDirectory() + "/Pictures"; }
  // Brings the file viewer forward with these files or folders selected; false when no file
  // viewer took the request (nothing to show, or none answers).
  virtual bool activateFileViewerSelectingFiles(const std::vector<std::string>& paths) = 0;

  // ---- applications as files
  // The application a chosen or dropped file stands for, named as running applications are
  // (`RunningApplication::bundlePath`), with its display name: an application bundle; on X11 a
  // desktop entry (the program its Exec line starts, found on PATH) or an executable file. Nothing
  // for any other file or one that cannot be read.
  struct ApplicationFile {
    std::string path;
    std::string name;
    bool operator==(const ApplicationFile&) const = default;
  };
  virtual std::optional<ApplicationFile> applicationAtPath(const std::string& path) = 0;
  // The folder where picking an application starts (the applications folder; on X11 the user's
  // XDG applications folder when it exists, else the system's).
  virtual std::string applicationsDirectory() = 0;
  // The file extensions that name applications ("app"; on X11 "desktop"); executables have none.
  virtual std::vector<std::string> applicationFileExtensions() = 0;
};

// The platform's name of a notification ("NSWorkspaceDidLaunchApplicationNotification", ...).
inline const char* workspaceNotificationName(WorkspaceNotification n) {
  switch (n) {
    case WorkspaceNotification::WillLaunchApplication: return "NSWorkspaceWillLaunchApplicationNotification";
    case WorkspaceNotification::DidLaunchApplication: return "NSWorkspaceDidLaunchApplicationNotification";
    case WorkspaceNotification::DidTerminateApplication: return "NSWorkspaceDidTerminateApplicationNotification";
    case WorkspaceNotification::DidActivateApplication: return "NSWorkspaceDidActivateApplicationNotification";
    case WorkspaceNotification::DidDeactivateApplication: return "NSWorkspaceDidDeactivateApplicationNotification";
    case WorkspaceNotification::DidHideApplication: return "NSWorkspaceDidHideApplicationNotification";
    case WorkspaceNotification::DidUnhideApplication: return "NSWorkspaceDidUnhideApplicationNotification";
    case WorkspaceNotification::ActiveSpaceDidChange: return "NSWorkspaceActiveSpaceDidChangeNotification";
    case WorkspaceNotification::DidWake: return "NSWorkspaceDidWakeNotification";
    case WorkspaceNotification::WillSleep: return "NSWorkspaceWillSleepNotification";
    case WorkspaceNotification::ScreensDidWake: return "NSWorkspaceScreensDidWakeNotification";
    case WorkspaceNotification::ScreensDidSleep: return "NSWorkspaceScreensDidSleepNotification";
    case WorkspaceNotification::SessionDidBecomeActive: return "NSWorkspaceSessionDidBecomeActiveNotification";
    case WorkspaceNotification::SessionDidResignActive: return "NSWorkspaceSessionDidResignActiveNotification";
  }
  return "";
}

// "~" abbreviation and expansion against a home folder (pure): "/home/u/Apps/A.app" is
// "~/Apps/A.app"; "/home/user2" stays as it is for the home "/home/u".
inline std::string abbreviateWithTilde(const std::string& path, const std::string& home) {
  if (home.empty() || home == "/") return path;
  if (path == home) return "~";
  if (path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/')
    return "~" + path.substr(home.size());
  return path;
}
inline std::string expandTilde(const std::string& path, const std::string& home) {
  if (path == "~") return home;
  if (path.size() >= 2 && path[0] == '~' && path[1] == '/') return home + path.substr(1);
  return path;
}

}  // namespace platform
