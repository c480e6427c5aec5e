// sim_workspace.h: the workspace area of the simulated desktop: the running applications of
// SimDesktop's process model, activation, hiding and termination (each refusable), launches and
// opened files with scripted results, the workspace notifications, a simulated file set and the home
// folder. Tests set it up through the methods below the interface.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_observers.h"
#include "platform/workspace.h"

namespace platform::sim {

class SimWorkspace final : public Workspace, public std::enable_shared_from_this<SimWorkspace> {
 public:
  explicit SimWorkspace(SimDesktop& desktop);
  ~SimWorkspace() override;

  std::vector<RunningApplication> runningApplications() override;
  std::optional<RunningApplication> runningApplication(int pid) override;
  std::optional<RunningApplication> frontmostApplication() override;
  int frontmostApplicationPid() override;
  std::optional<RunningApplication> menuBarOwningApplication() override;
  std::vector<RunningApplication> runningApplications(const std::string& bundleIdentifier) override;
  QImage applicationIcon(int pid) override;
  bool activate(int pid, bool allWindows) override;
  bool setFrontProcess(int pid, bool frontWindowOnly) override;
  bool hide(int pid) override;
  bool unhide(int pid) override;
  bool hideOtherApplications(int pid) override;
  void unhideAllApplications() override;
  bool terminate(int pid) override;
  bool forceTerminate(int pid) override;
  // The bundle path without arguments, as an application started from its bundle.
  std::optional<LaunchRecord> launchRecord(int pid) override;
  // What setProcessUsage gave, for the applications still running.
  std::map<int, ProcessUsage> processUsage() override;
  std::vector<std::string> applicationFolders() override;
  void launchApplication(const std::string& bundlePath, const LaunchOptions& options,
                         std::function<void(const LaunchResult&)> completion) override;
  void openFiles(const std::vector<std::string>& paths, const std::string& applicationPath,
                 const LaunchOptions& options, std::function<void(const LaunchResult&)> completion) override;
  bool openURL(const std::string& url) override;
  std::string applicationPathForBundleIdentifier(const std::string& bundleIdentifier) override;
  int addObserver(WorkspaceNotification notification, std::function<void(const WorkspaceEvent&)> handler) override;
  void removeObserver(int token) override;
  int addReopenObserver(std::function<void()> handler) override;
  void removeReopenObserver(int token) override;
  QImage iconForFile(const std::string& path) override;
  std::string displayNameAtPath(const std::string& path) override;
  bool fileExists(const std::string& path, bool* isDirectory = nullptr) override;
  bool isExecutableFile(const std::string& path) override;
  std::optional<ApplicationFile> applicationAtPath(const std::string& path) override;
  std::string applicationsDirectory() override;
  std::vector<std::string> applicationFileExtensions() override;
  std::string homeDirectory() override;
  // Recorded (fileViewerSelections) and logged as Finder's; false only for no paths.
  bool activateFileViewerSelectingFiles(const std::vector<std::string>& paths) override;

  // ---- set-up and inspection for tests
  // An application that is installed but not running; launching its bundle path starts it.
  void installApplication(const AppSpec& spec);
  // How a launch of `bundlePath` goes: a failure with its error text, or success after `delay`
  // seconds of virtual time (the completion runs then).
  struct LaunchScript {
    bool fail = false;
    std::string error;
    double delay = 0;
  };
  void scriptLaunch(const std::string& bundlePath, const LaunchScript& script);
  // The application answers terminate (or force terminate, or hide) with a refusal.
  void setTerminationRefused(int pid, bool refused);
  void setForceTerminationRefused(int pid, bool refused);
  void setHideRefused(int pid, bool refused);
  void setProcessUsage(int pid, const ProcessUsage& usage);
  // The simulated file set; parent folders of a file exist as folders.
  void addFile(const std::string& path, bool isDirectory = false, const std::string& displayName = {});
  // A program file the user may run (a regular file with execute permission).
  void addExecutableFile(const std::string& path);
  void removeFile(const std::string& path);
  // The application that opens files ending in ".<extension>" by default.
  void setDefaultApplication(const std::string& extension, const std::string& bundlePath);
  void setHomeDirectory(const std::string& path);
  // Whether something opens URLs of a scheme ("https", "x-apple.systempreferences" and a few
  // others are handled from the start).
  void setURLSchemeHandled(const std::string& scheme, bool handled);
  std::vector<std::string> openedURLs() const;
  // The user opens this program again while it runs (as a second start would hand over).
  void reopen();
  // The paths of each file-viewer request, in order.
  std::vector<std::vector<std::string>> fileViewerSelections() const;
  // Posts a notification that has no cause in the model (wake, sleep, session changes).
  void postNotification(WorkspaceNotification notification);

 private:
  struct Installed {
    AppSpec spec;
  };
  using Completion = std::function<void(const LaunchResult&)>;
  std::optional<RunningApplication> running(int pid) const;
  void onDesktopChange(ChangeKind kind, int pid);
  void post(WorkspaceNotification n, std::optional<RunningApplication> app);
  bool bundleKnown(const std::string& bundlePath);
  // Starts (or reuses) the application at `bundlePath` and answers through `completion`.
  void launch(const std::string& bundlePath, const LaunchOptions& options, const std::vector<std::string>& files,
              Completion completion);
  LaunchResult start(const AppSpec& spec, int existing, const LaunchOptions& options,
                     const std::vector<std::string>& files);
  void finish(Completion completion, LaunchResult result, double delay);

  SimDesktop& d_;
  int changeToken_ = 0;
  SimObservers<WorkspaceEvent> observers_;
  SimObservers<int> reopenObservers_;
  mutable std::mutex m_;
  std::map<std::string, Installed> installed_;  // by bundle path
  std::map<std::string, LaunchScript> launchScripts_;
  std::set<int> refuseTerminate_, refuseForceTerminate_, refuseHide_;
  std::map<int, ProcessUsage> usage_;
  std::map<std::string, std::pair<bool, std::string>> files_;  // path -> (is folder, display name)
  std::set<std::string> executables_;
  std::map<std::string, std::string> defaultApps_;
  std::string home_ = "/Users/user";
  std::set<std::string> schemes_;
  std::vector<std::string> openedURLs_;
  std::vector<std::vector<std::string>> fileViewerSelections_;
};

}  // namespace platform::sim
