#include "platform/x11/x11_workspace.h"

#include "platform/bundle_identity.h"
#include "platform/runtime.h"
#include "platform/x11/x11_capture.h"
#include "platform/x11/x11_services.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/runtime.h"

namespace platform::x11 {

namespace {

// X11 names an application by its windows' class; our two programs' classes are their names (Qt's
// application name), and the rest of the system knows them by their bundle identifiers.
std::string bundleIdentifierOfClass(const std::string& windowClass) {
  if (windowClass == bundle::kZentileName) return bundle::kZentileIdentifier;
  if (windowClass == bundle::kPreferencesName) return bundle::kPreferencesIdentifier;
  return windowClass;
}

}  // namespace

X11Workspace::X11Workspace(Context& context) : x_(context) {
  trackerToken_ = x_.tracker.addListener([this](const TrackerEvent& e) { onTracker(e); });
}

X11Workspace::~X11Workspace() { x_.tracker.removeListener(trackerToken_); }

X11Workspace::ProcessFacts X11Workspace::processFacts(int pid) {
  {
    std::lock_guard lock(processMutex_);
    if (auto it = processFacts_.find(pid); it != processFacts_.end()) return it->second;
  }
  ProcessFacts read{executableOfPid(pid), startTimeOfPid(pid)};
  // A process that is gone (or not ours to read) is read again next time.
  if (read.started > 0) {
    std::lock_guard lock(processMutex_);
    processFacts_[pid] = read;
  }
  return read;
}

std::vector<RunningApplication> X11Workspace::build(const std::vector<WindowFacts>& facts, xcb_window_t active) {
  std::map<int, RunningApplication> byPid;
  std::map<int, bool> allHiddenByUs;
  for (const WindowFacts& f : facts) {
    if (!f.pid || f.isDock || f.isDesktop) continue;
    auto [it, fresh] = byPid.try_emplace(f.pid);
    RunningApplication& app = it->second;
    if (fresh) {
      app.pid = f.pid;
      app.bundleIdentifier = bundleIdentifierOfClass(f.windowClass);
      const ProcessFacts process = isClientKey(f.pid) ? ProcessFacts() : processFacts(f.pid);
      app.executablePath = process.executable;
      app.bundlePath = app.executablePath;
      app.localizedName = applicationName(f.windowClass, app.executablePath);
      app.activationPolicy = ActivationPolicy::Regular;
      app.launchDate = process.started;
    }
    // Hidden when every window carries our mark and is still minimised: restoring one by hand
    // shows the application again.
    auto [h, first] = allHiddenByUs.try_emplace(f.pid, true);
    h->second = h->second && f.hiddenByUs && f.hidden;
    if (f.id == active) app.active = app.ownsMenuBar = true;
  }
  std::vector<RunningApplication> out;
  for (auto& [pid, app] : byPid) {
    app.hidden = allHiddenByUs[pid];
    out.push_back(std::move(app));
  }
  // Launch order: by the processes' start times (pid breaks ties).
  std::stable_sort(out.begin(), out.end(), [](const RunningApplication& a, const RunningApplication& b) {
    return a.launchDate != b.launchDate ? a.launchDate < b.launchDate : a.pid < b.pid;
  });
  return out;
}

std::vector<RunningApplication> X11Workspace::runningApplications() {
  auto apps = build(x_.windows.snapshot(), x_.windows.activeWindow());
  std::lock_guard lock(lastKnownMutex_);
  for (const auto& a : apps) lastKnown_[a.pid] = a;
  return apps;
}

std::optional<RunningApplication> X11Workspace::runningApplication(int pid) {
  // Only this application's windows are read: asked for each of many applications starting at
  // once, a read of every window each time would grow with the square of their number.
  if (pid <= 0) return std::nullopt;
  return applicationOf(pid, windowsOf(pid), x_.windows.activeWindow());
}

std::optional<RunningApplication> X11Workspace::trackedApplication(int pid) {
  const std::vector<WindowFacts>* windows = x_.tracker.windowsOf(pid);
  if (!windows) return runningApplication(pid);
  return applicationOf(pid, *windows, x_.tracker.activeWindow());
}

std::optional<RunningApplication> X11Workspace::applicationOf(int pid, const std::vector<WindowFacts>& windows,
                                                              xcb_window_t active) {
  auto apps = build(windows, active);
  if (apps.empty()) return std::nullopt;
  std::lock_guard lock(lastKnownMutex_);
  lastKnown_[pid] = apps.front();
  return apps.front();
}

std::optional<RunningApplication> X11Workspace::frontmostApplication() {
  // The owner of the active window, when that is an application's window.
  const xcb_window_t active = x_.windows.activeWindow();
  if (active == XCB_WINDOW_NONE) return std::nullopt;
  const auto f = x_.windows.facts(active, kNeedOwner | kNeedState);
  if (!f || !f->pid || f->isDock || f->isDesktop) return std::nullopt;
  auto app = runningApplication(f->pid);
  if (app && app->active) return app;
  return std::nullopt;
}

int X11Workspace::frontmostApplicationPid() {
  // The active window's owner alone: its other windows and its process are not read. The manager
  // names only a client it lists as active, so this is the owner the whole record above finds.
  const xcb_window_t active = x_.windows.activeWindow();
  if (active == XCB_WINDOW_NONE) return 0;
  const auto f = x_.windows.facts(active, kNeedOwner | kNeedState);
  if (!f || f->isDock || f->isDesktop) return 0;
  return f->pid;
}

std::optional<RunningApplication> X11Workspace::menuBarOwningApplication() { return frontmostApplication(); }

std::vector<RunningApplication> X11Workspace::runningApplications(const std::string& bundleIdentifier) {
  std::vector<RunningApplication> out;
  for (auto& a : runningApplications()) {
    if (!bundleIdentifier.empty() && a.bundleIdentifier == bundleIdentifier) out.push_back(a);
  }
  return out;
}

QImage X11Workspace::applicationIcon(int pid) {
  const std::uint64_t changes = x_.windows.iconChanges();
  const std::vector<WindowFacts> windows = windowsOf(pid);
  std::vector<xcb_window_t> ids;
  for (const WindowFacts& f : windows) ids.push_back(f.id);
  {
    std::lock_guard lock(iconMutex_);
    if (auto it = icons_.find(pid); it != icons_.end()) {
      if (it->second.iconChanges == changes && it->second.windows == ids) return it->second.image;
      icons_.erase(it);
    }
  }
  QImage image = readApplicationIcon(windows);
  std::lock_guard lock(iconMutex_);
  image = sharedIcon(image);
  // Gone applications' icons are not looked for: past the bound the kept ones start over.
  if (icons_.size() >= kKeptIconsBound) icons_.clear();
  if (!ids.empty()) icons_[pid] = KeptIcon{std::move(ids), changes, image};
  return image;
}

QImage X11Workspace::sharedIcon(const QImage& image) {
  if (image.isNull()) return image;
  for (const QImage& kept : distinctIcons_)
    if (kept.format() == image.format() && kept == image) return kept;
  // Those no kept icon shares any more go.
  std::erase_if(distinctIcons_, [](const QImage& kept) { return kept.isDetached(); });
  if (distinctIcons_.size() >= kKeptIconsBound) distinctIcons_.clear();
  distinctIcons_.push_back(image);
  return image;
}

QImage X11Workspace::readApplicationIcon(const std::vector<WindowFacts>& windows) {
  for (const WindowFacts& f : windows) {
    // _NET_WM_ICON: width, height, then ARGB pixels, repeated per size; the largest wins.
    const auto data = x_.connection.cardinals(f.id, x_.connection.ewmh()->_NET_WM_ICON, XCB_ATOM_CARDINAL, 1 << 20);
    std::size_t best = 0, bestArea = 0;
    for (std::size_t i = 0; i + 2 <= data.size();) {
      const std::size_t w = data[i], h = data[i + 1];
      if (!w || !h || i + 2 + w * h > data.size()) break;
      if (w * h > bestArea) {
        best = i;
        bestArea = w * h;
      }
      i += 2 + w * h;
    }
    if (!bestArea) continue;
    const int w = int(data[best]), h = int(data[best + 1]);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int xx = 0; xx < w; ++xx) line[xx] = data[best + 2 + std::size_t(y) * w + xx];
    }
    return image;
  }
  // Older clients (xterm, xclock) give their icon only as a pixmap in WM_HINTS.
  for (const WindowFacts& f : windows)
    if (QImage image = readHintsIcon(x_.connection, f.id); !image.isNull()) return image;
  return {};
}

std::vector<WindowFacts> X11Workspace::windowsOf(int pid) {
  std::vector<WindowFacts> out;
  // An application's facts are its windows' owner and state: a new title or place asks nothing.
  for (WindowFacts& f : x_.windows.windowsOf(pid, kNeedOwner | kNeedState)) {
    if (!f.isDock && !f.isDesktop) out.push_back(std::move(f));
  }
  return out;
}

bool X11Workspace::activate(int pid, bool allWindows) {
  const auto wins = windowsOf(pid);
  auto front = std::find_if(wins.begin(), wins.end(), [](const WindowFacts& f) { return !f.hidden; });
  if (front == wins.end()) return false;
  if (allWindows) {
    // Back to front, so the stack keeps the application's own order.
    for (auto it = wins.rbegin(); it != wins.rend(); ++it) {
      if (!it->hidden && it->id != front->id) x_.windows.raise(it->id);
    }
  }
  x_.windows.activate(front->id);
  return true;
}

bool X11Workspace::setFrontProcess(int pid, bool) { return activate(pid, false); }

bool X11Workspace::hide(int pid) {
  const auto wins = windowsOf(pid);
  if (wins.empty()) return false;
  // The mark goes on before the request, so no moment shows a minimised window without it.
  for (const WindowFacts& f : wins) {
    if (f.hidden) continue;
    x_.windows.setHiddenMark(f.id, true);
    x_.windows.minimize(f.id);
  }
  post(WorkspaceNotification::DidHideApplication, runningApplication(pid));
  return true;
}

bool X11Workspace::unhide(int pid) {
  // What was hidden is read from the windows' marks: they outlive the process that hid them.
  const auto wins = windowsOf(pid);
  bool any = false;
  std::vector<xcb_window_t> shown;
  for (const WindowFacts& f : wins) {
    if (!f.hiddenByUs) continue;
    any = true;
    if (!f.hidden) continue;
    x_.windows.unminimize(f.id);
    shown.push_back(f.id);
  }
  // The marks go once the windows show (bounded: a manager may keep one iconic), so that no moment
  // reads a window of the hidden application as minimised.
  if (!shown.empty()) {
    x_.connection.waitUntil(
        [&] {
          return std::none_of(shown.begin(), shown.end(), [&](xcb_window_t w) {
            const auto now = x_.windows.facts(w, kNeedState);
            return now && now->hidden;
          });
        },
        0.5);
  }
  for (const WindowFacts& f : wins)
    if (f.hiddenByUs) x_.windows.setHiddenMark(f.id, false);
  if (!any) return x_.windows.ownerExists(pid);
  post(WorkspaceNotification::DidUnhideApplication, runningApplication(pid));
  return true;
}

bool X11Workspace::hideOtherApplications(int pid) {
  for (const auto& a : runningApplications()) {
    if (a.pid != pid) hide(a.pid);
  }
  return true;
}

void X11Workspace::unhideAllApplications() {
  std::set<int> pids;
  for (const WindowFacts& f : x_.windows.snapshot()) {
    if (f.hiddenByUs) pids.insert(f.pid);
  }
  for (int pid : pids) unhide(pid);
}

bool X11Workspace::terminate(int pid) {
  if (!x_.windows.ownerExists(pid) || pid == getpid()) return false;
  const auto wins = windowsOf(pid);
  // Closing its windows lets the application ask about unsaved work, as a polite quit does.
  if (!wins.empty()) {
    for (const WindowFacts& f : wins) x_.windows.close(f.id);
    return true;
  }
  if (isClientKey(pid)) return false;
  return ::kill(pid, SIGTERM) == 0;
}

bool X11Workspace::forceTerminate(int pid) {
  if (!x_.windows.ownerExists(pid) || pid == getpid()) return false;
  if (isClientKey(pid)) {
    // No process is known: the server ends the client's connection instead.
    const auto wins = windowsOf(pid);
    if (wins.empty()) return false;
    x_.windows.killClient(wins.front().id);
    return true;
  }
  // SIGTERM, not SIGKILL: the process may still save its work; nothing here kills unasked.
  return ::kill(pid, SIGTERM) == 0;
}

std::optional<LaunchRecord> X11Workspace::launchRecord(int pid) {
  if (isClientKey(pid) || pid == getpid()) return std::nullopt;
  return launchRecordOfPid(pid);
}

std::map<int, ProcessUsage> X11Workspace::processUsage() { return processUsageFromProc(); }

std::vector<std::string> X11Workspace::applicationFolders() {
  return {"/usr/bin", "/bin",         "/usr/local/bin", "/usr/games", "/usr/local/games",
          "/usr/lib", "/usr/libexec", "/opt",           "/snap/bin"};
}

namespace {

// The program a bundle folder starts: Contents/MacOS/ and the executable its Info.json names, else
// the folder's name without ".app". A path that is not a folder is the program itself.
std::string bundleProgram(const std::string& bundlePath) {
  std::error_code ec;
  if (!std::filesystem::is_directory(bundlePath, ec)) return bundlePath;
  const std::filesystem::path bundle(bundlePath);
  std::string executable = bundle.filename().string();
  if (executable.size() > 4 && executable.compare(executable.size() - 4, 4, ".app") == 0)
    executable.resize(executable.size() - 4);
  QFile info(QString::fromStdString((bundle / "Contents" / "Info.json").string()));
  if (info.open(QIODevice::ReadOnly)) {
    const QString named = QJsonDocument::fromJson(info.readAll()).object().value("CFBundleExecutable").toString();
    if (!named.isEmpty() && !named.contains('/')) executable = named.toStdString();
  }
  return (bundle / "Contents" / "MacOS" / executable).string();
}

}  // namespace

void X11Workspace::launchApplication(const std::string& bundlePath, const LaunchOptions& options,
                                     std::function<void(const LaunchResult&)> completion) {
  LaunchResult result;
  if (!options.newInstance) {
    for (const auto& a : runningApplications()) {
      if (a.bundlePath == bundlePath) {
        if (options.activate) activate(a.pid, false);
        result.ok = true;
        result.pid = a.pid;
      }
    }
  }
  if (!result.ok) {
    // By argument vector, never through a shell, and the very file named: a path that is not a
    // full one is refused, never looked up in the search path.
    std::string why;
    const int pid = startDetachedProgram(bundleProgram(bundlePath), options.arguments, options.workingDirectory,
                                         options.inheritedDescriptor, &why);
    if (pid > 0) {
      result.ok = true;
      result.pid = pid;
    } else {
      result.error = "The application \"" + bundlePath + "\" could not be launched: " + why;
    }
  }
  if (completion) platform::runtime().async([completion, result] { completion(result); });
}

void X11Workspace::openFiles(const std::vector<std::string>& paths, const std::string& applicationPath,
                             const LaunchOptions& options, std::function<void(const LaunchResult&)> completion) {
  LaunchResult result;
  if (!applicationPath.empty()) {
    QStringList args;
    for (const auto& a : options.arguments) args << QString::fromStdString(a);
    for (const auto& p : paths) args << QString::fromStdString(p);
    qint64 pid = 0;
    result.ok = QProcess::startDetached(QString::fromStdString(applicationPath), args, QString(), &pid);
    result.pid = static_cast<int>(pid);
  } else {
    result.ok = !paths.empty();
    for (const auto& p : paths) {
      qint64 pid = 0;
      result.ok = QProcess::startDetached("xdg-open", {QString::fromStdString(p)}, QString(), &pid) && result.ok;
      result.pid = static_cast<int>(pid);
    }
  }
  if (!result.ok) result.error = "The files could not be opened.";
  if (completion) platform::runtime().async([completion, result] { completion(result); });
}

bool X11Workspace::openURL(const std::string& url) {
  // The system's settings panes do not exist here.
  if (url.empty() || url.rfind("x-apple.", 0) == 0) return false;
  return QProcess::startDetached("xdg-open", {QString::fromStdString(url)});
}

std::string X11Workspace::applicationPathForBundleIdentifier(const std::string& bundleIdentifier) {
  // A class names its program on X11 ("XTerm" runs "xterm"): look for it on the search path.
  if (bundleIdentifier.empty() || bundleIdentifier.find('/') != std::string::npos) return {};
  std::string name = bundleIdentifier;
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

int X11Workspace::addObserver(WorkspaceNotification notification, std::function<void(const WorkspaceEvent&)> handler) {
  const int token = nextToken_++;
  observers_[token] = {notification, std::make_shared<std::function<void(const WorkspaceEvent&)>>(std::move(handler))};
  return token;
}

void X11Workspace::removeObserver(int token) { observers_.erase(token); }

int X11Workspace::addReopenObserver(std::function<void()> handler) {
  const int token = nextToken_++;
  reopenObservers_[token] = std::make_shared<std::function<void()>>(std::move(handler));
  return token;
}

void X11Workspace::removeReopenObserver(int token) { reopenObservers_.erase(token); }

void X11Workspace::noteReopen() {
  runtime().async([this] {
    auto current = reopenObservers_;
    for (auto& [token, handler] : current)
      if (reopenObservers_.count(token)) (*handler)();
  });
}

void X11Workspace::post(WorkspaceNotification n, std::optional<RunningApplication> application) {
  auto current = observers_;
  const WorkspaceEvent event{n, std::move(application)};
  for (auto& [token, o] : current) {
    if (o.notification == n && observers_.count(token)) (*o.handler)(event);
  }
}

void X11Workspace::onTracker(const TrackerEvent& e) {
  using K = TrackerEvent::Kind;
  // With the server gone every window seems to vanish at once: the applications did not end.
  if (x_.connection.broken() || xcb_connection_has_error(x_.connection.xcb())) return;
  switch (e.kind) {
    // The read that told of the change found the application's windows: they answer.
    case K::ApplicationLaunched: {
      auto app = trackedApplication(e.pid);
      post(WorkspaceNotification::WillLaunchApplication, app);
      post(WorkspaceNotification::DidLaunchApplication, app);
      break;
    }
    case K::ApplicationTerminated: {
      // The clients end with a server that goes, and their end may be seen before the connection
      // has failed a read: one question to the server tells the two apart.
      x_.connection.sync();
      if (xcb_connection_has_error(x_.connection.xcb())) return;
      std::optional<RunningApplication> app;
      {
        std::lock_guard lock(lastKnownMutex_);
        if (auto it = lastKnown_.find(e.pid); it != lastKnown_.end()) app = it->second;
        else {
          app = RunningApplication();
          app->pid = e.pid;
        }
        lastKnown_.erase(e.pid);
      }
      {
        std::lock_guard lock(processMutex_);
        processFacts_.erase(e.pid);
      }
      app->terminated = true;
      app->active = app->ownsMenuBar = false;
      post(WorkspaceNotification::DidTerminateApplication, app);
      break;
    }
    case K::ApplicationActivated: post(WorkspaceNotification::DidActivateApplication, trackedApplication(e.pid)); break;
    case K::ApplicationDeactivated: {
      std::optional<RunningApplication> app = trackedApplication(e.pid);
      post(WorkspaceNotification::DidDeactivateApplication, app);
      break;
    }
    case K::DesktopChanged: post(WorkspaceNotification::ActiveSpaceDidChange, std::nullopt); break;
    default: break;
  }
}

QImage X11Workspace::iconForFile(const std::string&) { return {}; }

std::string X11Workspace::displayNameAtPath(const std::string& path) {
  std::filesystem::path p(path);
  const std::string ext = p.extension().string();
  if (ext == ".app" || ext == ".desktop") return p.stem().string();
  return p.filename().string();
}

bool X11Workspace::fileExists(const std::string& path, bool* isDirectory) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  const bool exists = !ec && std::filesystem::exists(status);
  if (isDirectory) *isDirectory = exists && std::filesystem::is_directory(status);
  return exists;
}

bool X11Workspace::isExecutableFile(const std::string& path) {
  // Only a full path names one file: a bare name would be looked for in this program's folder.
  std::error_code ec;
  return !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, ec) &&
         ::access(path.c_str(), X_OK) == 0;
}

namespace {
Q_LOGGING_CATEGORY(lcWorkspace, "zentile.platform.x11", QtWarningMsg)

// The folder of the first path, opened with the desktop's opener as one argument (never through a
// shell, so no character of a file name can change the command).
bool openContainingFolder(const std::string& path) {
  const QString folder = QFileInfo(QString::fromStdString(path)).absolutePath();
  const bool started = QProcess::startDetached("xdg-open", {folder});
  if (!started) qCWarning(lcWorkspace) << "could not start xdg-open for" << folder;
  return started;
}
}  // namespace

bool X11Workspace::activateFileViewerSelectingFiles(const std::vector<std::string>& paths) {
  QStringList uris;
  for (const auto& p : paths)
    if (!p.empty()) uris << QUrl::fromLocalFile(QString::fromStdString(p)).toString(QUrl::FullyEncoded);
  if (uris.isEmpty()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return openContainingFolder(paths.front());
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                     "org.freedesktop.FileManager1", "ShowItems");
  call << uris << QString();
  // Asynchronous, so a slow or missing file manager never stalls the menu that asked; without one
  // the containing folder opens instead.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  const std::string first = paths.front();
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [first](QDBusPendingCallWatcher* w) {
    if (w->isError()) {
      qCDebug(lcWorkspace) << "no file manager answered ShowItems:" << w->error().message();
      openContainingFolder(first);
    }
    w->deleteLater();
  });
  return true;
}

std::string X11Workspace::picturesDirectory() {
  // The XDG user folder (user-dirs.dirs), else ~/Pictures.
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return pictures.isEmpty() ? homeDirectory() + "/Pictures" : pictures.toStdString();
}

std::string X11Workspace::homeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_dir;
  return "/";
}

}  // namespace platform::x11

namespace platform::x11 {

std::optional<Workspace::ApplicationFile> X11Workspace::applicationAtPath(const std::string& path) {
  const std::filesystem::path p(path);
  if (p.extension() == ".desktop") {
    const char* searchPath = std::getenv("PATH");
    const auto program = desktopEntryProgram(path, searchPath ? searchPath : "/usr/local/bin:/usr/bin:/bin");
    if (!program) return std::nullopt;
    return ApplicationFile{program->first, program->second};
  }
  const std::string executable = executableFile(path);
  if (executable.empty()) return std::nullopt;
  return ApplicationFile{executable, applicationName({}, executable)};
}

std::string X11Workspace::applicationsDirectory() {
  const QString own = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
  if (!own.isEmpty() && QFileInfo(own).isDir()) return own.toStdString();
  return "/usr/share/applications";
}

std::vector<std::string> X11Workspace::applicationFileExtensions() { return {"desktop"}; }

}  // namespace platform::x11
