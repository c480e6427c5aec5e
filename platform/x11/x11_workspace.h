// x11_workspace.h: running applications on X11: processes with managed windows, grouped by
// _NET_WM_PID. Bundle identifier is the WM_CLASS class, bundle and executable path the process's
// executable, the name its desktop entry's or the class. An application appears with its first
// window and terminates with its last; windows without a pid belong to their process as the
// X-Resource extension names it, else to an application keyed by their X client. Hiding is
// minimising its windows with our mark on each ("_ZENTILE_HIDDEN"), so unhide works from any process;
// workspace notifications come from the window tracker.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include <QImage>

#include "platform/workspace.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

class X11Workspace : public Workspace {
 public:
  explicit X11Workspace(Context& context);
  ~X11Workspace() override;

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
  // Politely: closes each of its windows (_NET_CLOSE_WINDOW, else WM_DELETE_WINDOW); a process
  // without windows gets SIGTERM.
  bool terminate(int pid) override;
  // SIGTERM to the process (never SIGKILL); a client without a known process loses its connection.
  bool forceTerminate(int pid) override;
  std::optional<LaunchRecord> launchRecord(int pid) override;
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
  // The user started this program again; the second start handed over (see
  // platform/instance/application_instance.h). Tells the reopen observers on the main queue.
  void noteReopen();

  QImage iconForFile(const std::string& path) override;
  std::string displayNameAtPath(const std::string& path) override;
  bool fileExists(const std::string& path, bool* isDirectory = nullptr) override;
  bool isExecutableFile(const std::string& path) override;
  std::optional<ApplicationFile> applicationAtPath(const std::string& path) override;
  std::string applicationsDirectory() override;
  std::vector<std::string> applicationFileExtensions() override;
  std::string homeDirectory() override;
  std::string picturesDirectory() override;
  // The desktop's file manager through its D-Bus interface (org.freedesktop.FileManager1
  // ShowItems); without one, the first file's folder opened with xdg-open.
  bool activateFileViewerSelectingFiles(const std::vector<std::string>& paths) override;

 private:
  std::vector<RunningApplication> build(const std::vector<WindowFacts>& facts, xcb_window_t active);
  void onTracker(const TrackerEvent& event);
  // The application as the tracking's read that told of it found it, else as read now.
  std::optional<RunningApplication> trackedApplication(int pid);
  // The application `pid`'s windows make, kept as its last known.
  std::optional<RunningApplication> applicationOf(int pid, const std::vector<WindowFacts>& windows,
                                                  xcb_window_t active);
  void post(WorkspaceNotification notification, std::optional<RunningApplication> application);
  std::vector<WindowFacts> windowsOf(int pid);
  // The largest _NET_WM_ICON of the first window that has one, else the first WM_HINTS pixmap.
  QImage readApplicationIcon(const std::vector<WindowFacts>& windows);

  Context& x_;
  int trackerToken_ = 0;
  struct Observer {
    WorkspaceNotification notification;
    std::shared_ptr<std::function<void(const WorkspaceEvent&)>> handler;
  };
  std::map<int, Observer> observers_;
  std::map<int, std::shared_ptr<std::function<void()>>> reopenObservers_;
  int nextToken_ = 1;
  std::mutex lastKnownMutex_;                    // background jobs ask for applications too
  std::map<int, RunningApplication> lastKnown_;  // for the facts of a terminated application
  // A process's executable and start time, read from /proc once while it runs (every list of the
  // applications names them all); dropped when its application terminates, before its pid returns.
  struct ProcessFacts {
    std::string executable;
    double started = 0;
  };
  ProcessFacts processFacts(int pid);
  std::mutex processMutex_;
  std::unordered_map<int, ProcessFacts> processFacts_;
  // Application icons as last read: every opening of a list shows them all, and reading one takes a
  // round trip per window. Good while no icon changed and the application has the same windows.
  struct KeptIcon {
    std::vector<xcb_window_t> windows;
    std::uint64_t iconChanges = 0;
    QImage image;
  };
  static constexpr std::size_t kKeptIconsBound = 256;
  std::mutex iconMutex_;
  std::unordered_map<int, KeptIcon> icons_;
  // The distinct icons among them: applications that show the same icon (every terminal's
  // process) share one image rather than each keeping a copy.
  QImage sharedIcon(const QImage& image);
  std::vector<QImage> distinctIcons_;
};

}  // namespace platform::x11
