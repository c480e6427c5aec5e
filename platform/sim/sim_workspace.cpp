#include "platform/sim/sim_workspace.h"

#include <QColor>

#include "platform/runtime.h"

namespace platform::sim {

namespace {

std::string lastComponent(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const auto slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string trimSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string extensionOf(const std::string& path) {
  const std::string name = lastComponent(path);
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// A plain square of a colour that follows from `seed`, so two icons of different things differ.
QImage syntheticIcon(std::size_t seed) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(QColor::fromHsv(static_cast<int>(seed % 360), 160, 220));
  return image;
}

RunningApplication toRunning(const App& a, int frontmost) {
  RunningApplication r;
  r.pid = a.pid;
  r.bundleIdentifier = a.bundleIdentifier;
  r.bundlePath = a.bundlePath;
  r.executablePath = a.executablePath;
  r.localizedName = a.name;
  r.activationPolicy = a.activationPolicy;
  r.hidden = a.hidden;
  r.active = a.pid == frontmost;
  r.terminated = a.terminated;
  r.ownsMenuBar = r.active;
  r.launchDate = a.launchDate;
  return r;
}

}  // namespace

SimWorkspace::SimWorkspace(SimDesktop& desktop) : d_(desktop) {
  schemes_ = {"http", "https", "file", "mailto", "x-apple.systempreferences"};
  changeToken_ = d_.onChange([this](ChangeKind kind, int pid) { onDesktopChange(kind, pid); });
}

SimWorkspace::~SimWorkspace() { d_.removeOnChange(changeToken_); }

// ---------------------------------------------------------------- applications

std::optional<RunningApplication> SimWorkspace::running(int pid) const {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return std::nullopt;
  return toRunning(*a, d_.frontmostPid());
}

std::vector<RunningApplication> SimWorkspace::runningApplications() {
  const int front = d_.frontmostPid();
  std::vector<RunningApplication> out;
  for (const App& a : d_.apps())
    if (!a.terminated) out.push_back(toRunning(a, front));
  return out;
}

std::optional<RunningApplication> SimWorkspace::runningApplication(int pid) { return running(pid); }

std::optional<RunningApplication> SimWorkspace::frontmostApplication() { return running(d_.frontmostPid()); }

int SimWorkspace::frontmostApplicationPid() {
  const auto front = running(d_.frontmostPid());
  return front ? front->pid : 0;
}

std::optional<RunningApplication> SimWorkspace::menuBarOwningApplication() {
  // A prohibited process (the Dock, the window manager) never owns the menu bar; the Finder keeps it.
  auto front = running(d_.frontmostPid());
  if (front && front->activationPolicy == ActivationPolicy::Prohibited) return running(SimDesktop::kFinderPid);
  return front;
}

std::vector<RunningApplication> SimWorkspace::runningApplications(const std::string& bundleIdentifier) {
  std::vector<RunningApplication> out;
  if (bundleIdentifier.empty()) return out;
  for (auto& r : runningApplications())
    if (r.bundleIdentifier == bundleIdentifier) out.push_back(std::move(r));
  return out;
}

QImage SimWorkspace::applicationIcon(int pid) {
  const auto a = d_.app(pid);
  if (!a) return QImage();
  return syntheticIcon(std::hash<std::string>{}(a->bundlePath));
}

bool SimWorkspace::activate(int pid, bool /*allWindows*/) { return d_.activateApp(pid); }

bool SimWorkspace::setFrontProcess(int pid, bool frontWindowOnly) {
  if (!frontWindowOnly) return d_.activateApp(pid);
  if (!d_.activateApp(pid)) return false;
  const auto mine = d_.windowsOf(pid);
  if (!mine.empty()) d_.raiseWindow(mine.front());
  return true;
}

bool SimWorkspace::hide(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (refuseHide_.count(pid)) {
      d_.log().append(LogKind::Activation, pid, a->name, "hide " + a->name + " refused");
      return false;
    }
  }
  d_.setAppHidden(pid, true);
  return true;
}

bool SimWorkspace::unhide(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return false;
  d_.setAppHidden(pid, false);
  return true;
}

bool SimWorkspace::hideOtherApplications(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return false;
  for (const App& o : d_.apps())
    if (o.pid != pid && !o.terminated && o.activationPolicy == ActivationPolicy::Regular && !o.hidden) hide(o.pid);
  return true;
}

void SimWorkspace::unhideAllApplications() {
  for (const App& o : d_.apps())
    if (!o.terminated && o.hidden) d_.setAppHidden(o.pid, false);
}

bool SimWorkspace::terminate(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return false;
  bool refused;
  {
    std::lock_guard<std::mutex> lock(m_);
    refused = refuseTerminate_.count(pid) > 0;
  }
  if (refused) {
    d_.log().append(LogKind::Launch, pid, a->name, "terminate " + a->name + " refused");
    return false;
  }
  d_.terminateApp(pid);
  return true;
}

bool SimWorkspace::forceTerminate(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated) return false;
  bool refused;
  {
    std::lock_guard<std::mutex> lock(m_);
    refused = refuseForceTerminate_.count(pid) > 0;
  }
  if (refused) {
    d_.log().append(LogKind::Launch, pid, a->name, "force terminate " + a->name + " refused");
    return false;
  }
  d_.log().append(LogKind::Launch, pid, a->name, "force terminate " + a->name);
  d_.terminateApp(pid);
  return true;
}

// ---------------------------------------------------------------- launching and opening

bool SimWorkspace::bundleKnown(const std::string& bundlePath) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (installed_.count(bundlePath)) return true;
  }
  for (const App& a : d_.apps())
    if (a.bundlePath == bundlePath) return true;
  bool dir = false;
  return fileExists(bundlePath, &dir) && dir;
}

void SimWorkspace::finish(Completion completion, LaunchResult result, double delay) {
  if (!completion) return;
  runtime().after(delay, [completion = std::move(completion), result] { completion(result); });
}

void SimWorkspace::launch(const std::string& path, const LaunchOptions& options, const std::vector<std::string>& files,
                          Completion completion) {
  const std::string bundlePath = trimSlash(path);
  const std::string name = lastComponent(bundlePath);
  if (!bundleKnown(bundlePath)) {
    LaunchResult r;
    r.error = "The application \xE2\x80\x9C" + name + "\xE2\x80\x9D could not be found.";
    d_.log().append(LogKind::Launch, 0, name, "launch " + bundlePath + " failed: " + r.error);
    finish(std::move(completion), r, 0);
    return;
  }
  LaunchScript script;
  AppSpec spec;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (auto it = launchScripts_.find(bundlePath); it != launchScripts_.end()) script = it->second;
    if (auto it = installed_.find(bundlePath); it != installed_.end()) spec = it->second.spec;
  }
  if (script.fail) {
    LaunchResult r;
    r.error = script.error.empty() ? "The application \xE2\x80\x9C" + name + "\xE2\x80\x9D could not be launched."
                                   : script.error;
    d_.log().append(LogKind::Launch, 0, name, "launch " + bundlePath + " failed: " + r.error);
    finish(std::move(completion), r, script.delay);
    return;
  }

  int existing = 0;
  if (!options.newInstance) {
    for (const App& a : d_.apps())
      if (!a.terminated && a.bundlePath == bundlePath) {
        existing = a.pid;
        break;
      }
  }
  if (spec.name.empty()) {
    spec.name =
        name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0 ? name.substr(0, name.size() - 4) : name;
    spec.bundlePath = bundlePath;
  }
  if (script.delay > 0) {
    runtime().after(script.delay, [this, weak = weak_from_this(), spec, existing, options, files,
                                   completion = std::move(completion)] {
      if (!weak.lock()) return;
      const LaunchResult r = start(spec, existing, options, files);
      if (completion) completion(r);
    });
  } else {
    // The launch itself happens at once; only the completion waits for the main queue.
    finish(std::move(completion), start(spec, existing, options, files), 0);
  }
}

LaunchResult SimWorkspace::start(const AppSpec& spec, int existing, const LaunchOptions& options,
                                 const std::vector<std::string>& files) {
  int pid = existing;
  if (!pid) {
    post(WorkspaceNotification::WillLaunchApplication, std::nullopt);
    pid = d_.addApp(spec);
  }
  for (const auto& f : files) d_.log().append(LogKind::Launch, pid, spec.name, "open " + f + " with " + spec.name);
  if (options.hide) {
    d_.setAppHidden(pid, true);
  } else if (options.activate) {
    d_.activateApp(pid);
  }
  LaunchResult r;
  r.ok = true;
  r.pid = pid;
  return r;
}

std::optional<LaunchRecord> SimWorkspace::launchRecord(int pid) {
  const auto a = d_.app(pid);
  if (!a || a->terminated || a->bundlePath.empty()) return std::nullopt;
  return LaunchRecord{a->bundlePath, {}, {}};
}

std::map<int, ProcessUsage> SimWorkspace::processUsage() {
  std::map<int, ProcessUsage> out, given;
  {
    std::lock_guard<std::mutex> lock(m_);
    given = usage_;
  }
  for (const auto& [pid, usage] : given) {
    const auto a = d_.app(pid);
    if (a && !a->terminated) out[pid] = usage;
  }
  return out;
}

std::vector<std::string> SimWorkspace::applicationFolders() { return {"/Applications", "/System/Applications"}; }

void SimWorkspace::setProcessUsage(int pid, const ProcessUsage& usage) {
  std::lock_guard<std::mutex> lock(m_);
  usage_[pid] = usage;
}

void SimWorkspace::launchApplication(const std::string& bundlePath, const LaunchOptions& options,
                                     std::function<void(const LaunchResult&)> completion) {
  launch(bundlePath, options, {}, std::move(completion));
}

void SimWorkspace::openFiles(const std::vector<std::string>& paths, const std::string& applicationPath,
                             const LaunchOptions& options, std::function<void(const LaunchResult&)> completion) {
  for (const auto& p : paths) {
    if (!fileExists(p)) {
      LaunchResult r;
      r.error = "The file \xE2\x80\x9C" + lastComponent(p) +
                "\xE2\x80\x9D couldn\xE2\x80\x99t be opened because there is no such file.";
      d_.log().append(LogKind::Launch, 0, "", "open " + p + " failed: " + r.error);
      finish(std::move(completion), r, 0);
      return;
    }
  }
  std::string app = applicationPath;
  if (app.empty() && !paths.empty()) {
    std::lock_guard<std::mutex> lock(m_);
    auto it = defaultApps_.find(extensionOf(paths.front()));
    if (it != defaultApps_.end()) app = it->second;
  }
  if (app.empty()) {
    LaunchResult r;
    r.error = paths.empty() ? "There is nothing to open."
                            : "There is no application set to open the document \xE2\x80\x9C" +
                                  lastComponent(paths.front()) + "\xE2\x80\x9D.";
    d_.log().append(LogKind::Launch, 0, "", "open failed: " + r.error);
    finish(std::move(completion), r, 0);
    return;
  }
  launch(app, options, paths, std::move(completion));
}

bool SimWorkspace::openURL(const std::string& url) {
  const auto colon = url.find(':');
  bool handled = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    handled = colon != std::string::npos && colon > 0 && schemes_.count(url.substr(0, colon)) > 0;
    if (handled) openedURLs_.push_back(url);
  }
  d_.log().append(LogKind::Launch, 0, "", "open URL " + url + (handled ? "" : " failed"));
  return handled;
}

std::string SimWorkspace::applicationPathForBundleIdentifier(const std::string& bundleIdentifier) {
  if (bundleIdentifier.empty()) return {};
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [path, i] : installed_)
      if (i.spec.bundleIdentifier == bundleIdentifier) return path;
  }
  for (const App& a : d_.apps())
    if (a.bundleIdentifier == bundleIdentifier && !a.bundlePath.empty()) return a.bundlePath;
  return {};
}

// ---------------------------------------------------------------- notifications

int SimWorkspace::addObserver(WorkspaceNotification notification, std::function<void(const WorkspaceEvent&)> handler) {
  if (!handler) return 0;
  return observers_.add([notification, handler = std::move(handler)](const WorkspaceEvent& e) {
    if (e.notification == notification) handler(e);
  });
}

void SimWorkspace::removeObserver(int token) { observers_.remove(token); }

void SimWorkspace::post(WorkspaceNotification n, std::optional<RunningApplication> app) {
  d_.log().append(LogKind::Notification, app ? app->pid : 0, app ? app->localizedName : std::string(),
                  std::string(workspaceNotificationName(n)) + (app ? " " + app->localizedName : std::string()));
  observers_.post(WorkspaceEvent{n, std::move(app)});
}

void SimWorkspace::postNotification(WorkspaceNotification notification) { post(notification, std::nullopt); }

int SimWorkspace::addReopenObserver(std::function<void()> handler) {
  return reopenObservers_.add([h = std::move(handler)](const int&) { h(); });
}

void SimWorkspace::removeReopenObserver(int token) { reopenObservers_.remove(token); }

void SimWorkspace::reopen() {
  d_.log().append(LogKind::Launch, SimDesktop::kOwnPid, "", "reopen");
  reopenObservers_.post(0);
}

void SimWorkspace::onDesktopChange(ChangeKind kind, int pid) {
  std::optional<WorkspaceNotification> n;
  switch (kind) {
    case ChangeKind::AppLaunched: n = WorkspaceNotification::DidLaunchApplication; break;
    case ChangeKind::AppTerminated: n = WorkspaceNotification::DidTerminateApplication; break;
    case ChangeKind::AppActivated: n = WorkspaceNotification::DidActivateApplication; break;
    case ChangeKind::AppDeactivated: n = WorkspaceNotification::DidDeactivateApplication; break;
    case ChangeKind::AppHidden: n = WorkspaceNotification::DidHideApplication; break;
    case ChangeKind::AppUnhidden: n = WorkspaceNotification::DidUnhideApplication; break;
    case ChangeKind::SpaceChanged: n = WorkspaceNotification::ActiveSpaceDidChange; break;
    default: break;
  }
  if (!n) return;
  std::optional<RunningApplication> app;
  if (pid) {
    // A terminated application is still described (with terminated set) in its last notification.
    if (const auto a = d_.app(pid)) app = toRunning(*a, d_.frontmostPid());
  }
  post(*n, std::move(app));
}

// ---------------------------------------------------------------- files

QImage SimWorkspace::iconForFile(const std::string& path) {
  // As the platform, a missing file still gets the generic icon of its kind.
  return syntheticIcon(std::hash<std::string>{}(fileExists(path) ? trimSlash(path) : extensionOf(path)));
}

std::string SimWorkspace::displayNameAtPath(const std::string& path) {
  const std::string p = trimSlash(path);
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = files_.find(p);
    if (it != files_.end() && !it->second.second.empty()) return it->second.second;
  }
  std::string name = lastComponent(p);
  // Applications show without their extension.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
  return name;
}

bool SimWorkspace::fileExists(const std::string& path, bool* isDirectory) {
  if (path.empty()) return false;
  const std::string p = trimSlash(path);
  std::vector<std::string> bundles;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [b, i] : installed_) bundles.push_back(b);
  }
  for (const App& a : d_.apps())
    if (!a.bundlePath.empty()) bundles.push_back(a.bundlePath);
  std::lock_guard<std::mutex> lock(m_);
  auto answer = [&](bool dir) {
    if (isDirectory) *isDirectory = dir;
    return true;
  };
  if (p == "/" || p == home_) return answer(true);
  if (auto it = files_.find(p); it != files_.end()) return answer(it->second.first);
  const std::string prefix = p + "/";
  auto under = [&](const std::string& s) { return s.compare(0, prefix.size(), prefix) == 0; };
  for (const auto& b : bundles)
    if (b == p || under(b)) return answer(true);
  for (const auto& [f, info] : files_)
    if (under(f)) return answer(true);
  if (under(home_)) return answer(true);
  return false;
}

std::string SimWorkspace::homeDirectory() {
  std::lock_guard<std::mutex> lock(m_);
  return home_;
}

// ---------------------------------------------------------------- set-up

void SimWorkspace::installApplication(const AppSpec& spec) {
  AppSpec s = spec;
  if (s.bundlePath.empty()) s.bundlePath = "/Applications/" + s.name + ".app";
  if (s.bundleIdentifier.empty()) s.bundleIdentifier = "com.example." + s.name;
  std::lock_guard<std::mutex> lock(m_);
  installed_[s.bundlePath] = Installed{s};
}

void SimWorkspace::scriptLaunch(const std::string& bundlePath, const LaunchScript& script) {
  std::lock_guard<std::mutex> lock(m_);
  launchScripts_[trimSlash(bundlePath)] = script;
}

void SimWorkspace::setTerminationRefused(int pid, bool refused) {
  std::lock_guard<std::mutex> lock(m_);
  refused ? (void)refuseTerminate_.insert(pid) : (void)refuseTerminate_.erase(pid);
}

void SimWorkspace::setForceTerminationRefused(int pid, bool refused) {
  std::lock_guard<std::mutex> lock(m_);
  refused ? (void)refuseForceTerminate_.insert(pid) : (void)refuseForceTerminate_.erase(pid);
}

void SimWorkspace::setHideRefused(int pid, bool refused) {
  std::lock_guard<std::mutex> lock(m_);
  refused ? (void)refuseHide_.insert(pid) : (void)refuseHide_.erase(pid);
}

void SimWorkspace::addFile(const std::string& path, bool isDirectory, const std::string& displayName) {
  std::lock_guard<std::mutex> lock(m_);
  files_[trimSlash(path)] = {isDirectory, displayName};
}

void SimWorkspace::addExecutableFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  files_[trimSlash(path)] = {false, {}};
  executables_.insert(trimSlash(path));
}

bool SimWorkspace::isExecutableFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  const std::string p = trimSlash(path);
  const auto it = files_.find(p);
  return it != files_.end() && !it->second.first && executables_.count(p);
}

void SimWorkspace::removeFile(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  files_.erase(trimSlash(path));
  executables_.erase(trimSlash(path));
}

void SimWorkspace::setDefaultApplication(const std::string& extension, const std::string& bundlePath) {
  std::lock_guard<std::mutex> lock(m_);
  defaultApps_[extension] = trimSlash(bundlePath);
}

void SimWorkspace::setHomeDirectory(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_);
  home_ = trimSlash(path);
}

void SimWorkspace::setURLSchemeHandled(const std::string& scheme, bool handled) {
  std::lock_guard<std::mutex> lock(m_);
  handled ? (void)schemes_.insert(scheme) : (void)schemes_.erase(scheme);
}

std::vector<std::string> SimWorkspace::openedURLs() const {
  std::lock_guard<std::mutex> lock(m_);
  return openedURLs_;
}

bool SimWorkspace::activateFileViewerSelectingFiles(const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  std::string text = "show in file viewer";
  for (const auto& p : paths) text += " " + p;
  {
    std::lock_guard<std::mutex> lock(m_);
    fileViewerSelections_.push_back(paths);
  }
  d_.log().append(LogKind::Launch, SimDesktop::kFinderPid, "", text);
  return true;
}

std::vector<std::vector<std::string>> SimWorkspace::fileViewerSelections() const {
  std::lock_guard<std::mutex> lock(m_);
  return fileViewerSelections_;
}

}  // namespace platform::sim

namespace platform::sim {

// ---------------------------------------------------------------- applications as files

std::optional<Workspace::ApplicationFile> SimWorkspace::applicationAtPath(const std::string& path) {
  const std::string p = trimSlash(path);
  bool folder = false;
  if (p.size() <= 4 || p.compare(p.size() - 4, 4, ".app") != 0 || !fileExists(p, &folder) || !folder)
    return std::nullopt;
  return ApplicationFile{p, displayNameAtPath(p)};
}

std::string SimWorkspace::applicationsDirectory() { return "/Applications"; }

std::vector<std::string> SimWorkspace::applicationFileExtensions() { return {"app"}; }

}  // namespace platform::sim
