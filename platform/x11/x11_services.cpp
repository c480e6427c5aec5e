#include "platform/x11/x11_services.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/bundle_identity.h"
#include "platform/notifications/peer_link.h"
#include "platform/runtime.h"
#include "platform/x11/x11_events.h"
#include "platform/x11/x11_log.h"
#include "platform/x11/x11_windows.h"

extern char** environ;

namespace platform::x11 {

// ---- system facts

std::string X11SystemInfo::bundleIdentifier() const { return platform::bundle::kZentileIdentifier; }

std::string X11SystemInfo::bundlePath() const {
  // The executable sits in <bundle>.app/Contents/MacOS.
  const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                   : QFileInfo("/proc/self/exe").symLinkTarget();
  QDir d(dir);
  d.cdUp();
  d.cdUp();
  return d.absolutePath().toStdString();
}

std::string X11SystemInfo::processName() const {
  if (QCoreApplication::instance()) return QCoreApplication::applicationName().toStdString();
  return platform::bundle::kZentileName;
}

int X11SystemInfo::processIdentifier() const { return static_cast<int>(::getpid()); }

// ---- scripts and child processes

namespace {

ScriptResult notAvailable() {
  ScriptResult r;
  r.ok = false;
  r.errorNumber = -1750;  // the script component cannot be found
  r.errorMessage = kNotAvailableMessage;
  return r;
}

std::filesystem::path autostartDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "autostart";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home ? home : "/") / ".config" / "autostart";
}

// Login items we wrote carry this key, so other programs' entries are never touched.
constexpr const char* kLoginItemKey = "X-Zentile-LoginItem=true";

std::filesystem::path loginItemFile(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_' && ch != '.') ch = '_';
  }
  return autostartDir() / ("zentile-" + name + ".desktop");
}

std::string execLineFor(const std::string& path) {
  // Desktop-entry quoting: the whole path in double quotes, with \ " ` $ escaped.
  std::string q = "\"";
  for (char ch : path) {
    if (ch == '\\' || ch == '"' || ch == '`' || ch == '$') q += '\\';
    q += ch;
  }
  return q + "\"";
}

}  // namespace

ScriptResult X11Scripts::compileAppleScript(const std::string&) { return notAvailable(); }
ScriptResult X11Scripts::runAppleScript(const std::string&) { return notAvailable(); }
ScriptResult X11Scripts::runAppleScriptFile(const std::string&) { return notAvailable(); }

void X11Scripts::runWorkflow(const std::string& path, const std::vector<std::string>& inputFiles,
                             std::function<void(const WorkflowResult&)> completion) {
  std::error_code ec;
  // Only a full path: a bare name would be checked in this program's folder but started from the
  // search path, another file than the one checked.
  const bool executable = !path.empty() && path.front() == '/' && std::filesystem::is_regular_file(path, ec) &&
                          ::access(path.c_str(), X_OK) == 0;
  if (!executable) {
    if (!completion) return;
    WorkflowResult r;
    r.errorMessage = path.empty() || path.front() == '/'
                         ? "The workflow \"" + path + "\" is not an executable file."
                         : "The workflow \"" + path + "\" is not an executable file named by its full path.";
    platform::runtime().async([completion, r] { completion(r); });
    return;
  }
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), inputFiles.begin(), inputFiles.end());
  runProcess(argv, [completion](const ProcessResult& p) {
    if (!completion) return;
    WorkflowResult r;
    r.ok = p.started && p.exitCode == 0;
    r.output = p.standardOutput;
    if (!p.started) r.errorMessage = "The workflow could not be started.";
    else if (p.exitCode != 0)
      r.errorMessage = !p.standardError.empty() ? p.standardError
                                                : "The workflow ended with status " + std::to_string(p.exitCode) + ".";
    completion(r);
  });
}

namespace {

// Written once the program ends (a Qt post routine, which runs before the thread pool is waited
// for): a child's wait on a pool thread then stops instead of holding the exit up.
int exitWakeDescriptor() {
  static const int fd = [] {
    const int made = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (made >= 0)
      qAddPostRoutine([] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(exitWakeDescriptor(), &one, sizeof one);
      });
    return made;
  }();
  return fd;
}

std::atomic<bool> gEnding{false};

}  // namespace

ProcessResult runChildProcess(const std::vector<std::string>& arguments) {
  ProcessResult result;
  const int ending = exitWakeDescriptor();
  if (arguments.empty() || arguments[0].empty()) return result;
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return result;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  // A path is started as that very file; only a bare tool name is looked up in the search path.
  const bool named = arguments[0].find('/') != std::string::npos;
  const int rc = named ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                       : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) {
    ::close(out[0]);
    ::close(err[0]);
    return result;
  }
  result.started = true;
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {ending, POLLIN, 0}};
  std::string* sinks[2] = {&result.standardOutput, &result.standardError};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    // Looked at a few times a second: the end of the program waits for this job.
    const int polled = ::poll(fds, ending >= 0 ? 3 : 2, 100);
    if (polled < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (platform::runtime().ending() || (ending >= 0 && (fds[2].revents & POLLIN))) {
      // The program ends: the child runs on by itself (reparented), unwaited for.
      gEnding = true;
      for (int i = 0; i < 2; ++i)
        if (fds[i].fd >= 0) ::close(fds[i].fd);
      result.exitCode = -1;
      return result;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (int i = 0; i < 2; ++i) {
    if (fds[i].fd >= 0) ::close(fds[i].fd);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  return result;
}

int startDetachedProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory, int inherited, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return 0;
  };
  if (program.empty() || program.front() != '/') return fail("\"" + program + "\" is not a full path.");
  // Everything the children need is made before the fork: between fork and exec only calls that
  // are safe in a copy of a threaded process are made.
  std::vector<std::string> args{program};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  const std::string variable = std::string(platform::kPeerLinkDescriptorVariable) + "=";
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, variable.c_str(), variable.size()) != 0) env.emplace_back(*e);
  if (inherited >= 0) env.push_back(variable + std::to_string(inherited));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const char* folder = workingDirectory.empty() ? nullptr : workingDirectory.c_str();

  // The grandchild reports its id, then its exec's failure (errno), through a pipe that closes on
  // a successful exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return fail("no pipe");
  const pid_t middle = ::fork();
  if (middle < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return fail("no process");
  }
  if (middle == 0) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      if (inherited >= 0) ::fcntl(inherited, F_SETFD, 0);
      int failed = 0;
      if (folder && ::chdir(folder) != 0) failed = errno;
      if (!failed) {
        ::execve(program.c_str(), argv.data(), envp.data());
        failed = errno;
      }
      [[maybe_unused]] ssize_t n = ::write(report[1], &failed, sizeof failed);
      ::_exit(127);
    }
    [[maybe_unused]] ssize_t n = ::write(report[1], &child, sizeof child);
    ::_exit(child > 0 ? 0 : 1);
  }
  ::close(report[1]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {}
  pid_t child = 0;
  int failed = 0;
  auto readFully = [fd = report[0]](void* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
      const ssize_t n = ::read(fd, static_cast<char*>(into) + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got == size;
  };
  const bool forked = readFully(&child, sizeof child) && child > 0;
  const bool execFailed = forked && readFully(&failed, sizeof failed);
  ::close(report[0]);
  if (!forked) return fail("no process");
  if (execFailed) return fail(std::strerror(failed));
  return static_cast<int>(child);
}

void X11Scripts::runProcess(const std::vector<std::string>& arguments,
                            std::function<void(const ProcessResult&)> completion) {
  platform::runtime().global(QoS::Utility, [arguments, completion] {
    ProcessResult r = runChildProcess(arguments);
    if (completion && !gEnding) platform::runtime().async([completion, r] { completion(r); });
  });
}

std::vector<std::string> X11Scripts::loginItems() {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(autostartDir(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".desktop") continue;
    std::ifstream in(it->path());
    std::string line, path;
    bool ours = false;
    while (std::getline(in, line)) {
      if (line == kLoginItemKey) ours = true;
      if (line.rfind("X-Zentile-Path=", 0) == 0) path = line.substr(15);
    }
    if (ours && !path.empty()) out.push_back(path);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool X11Scripts::addLoginItem(const std::string& path) {
  if (path.empty() || path.find('\n') != std::string::npos) return false;
  std::error_code ec;
  std::filesystem::create_directories(autostartDir(), ec);
  std::ofstream out(loginItemFile(path));
  if (!out) return false;
  out << "[Desktop Entry]\nType=Application\nName=" << std::filesystem::path(path).stem().string()
      << "\nExec=" << execLineFor(path) << "\n"
      << kLoginItemKey << "\nX-Zentile-Path=" << path << "\n";
  return static_cast<bool>(out);
}

bool X11Scripts::removeLoginItem(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(loginItemFile(path), ec);
}

// ---- user-interface services

namespace {

// A status item that shows nothing: where no tray is lent, the program still runs its menus'
// logic without an icon.
class HiddenStatusItem : public StatusItem {
 public:
  void setImage(const QImage&) override {}
  void setTitle(const std::string&) override {}
  void setToolTip(const std::string&) override {}
  void setVisible(bool visible) override { visible_ = visible; }
  bool isVisible() const override { return visible_; }
  bool hasPlace() const override { return false; }
  bool isShown() const override { return false; }
  Rect frame() const override { return Rect(); }
  void setClickHandler(std::function<void(int, std::uint64_t)>) override {}
  void setMenu(QMenu* menu) override { menu_ = menu; }
  QMenu* menu() const override { return menu_; }

 private:
  bool visible_ = true;
  QMenu* menu_ = nullptr;
};

std::vector<std::string> keyboardLayouts(Connection& c) {
  std::vector<std::string> layouts;
  const auto raw = c.text(c.root(), c.atom("_XKB_RULES_NAMES"), XCB_ATOM_STRING);
  if (!raw) return layouts;
  // rules, model, layouts, variants, options; layouts separated by commas.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (int i = 0; i < 5 && start <= raw->size(); ++i) {
    const std::size_t end = raw->find('\0', start);
    parts.push_back(raw->substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (parts.size() < 3) return layouts;
  std::size_t s = 0;
  const std::string& list = parts[2];
  while (s <= list.size()) {
    const std::size_t comma = list.find(',', s);
    const std::string one = list.substr(s, comma == std::string::npos ? std::string::npos : comma - s);
    if (!one.empty()) layouts.push_back(one);
    if (comma == std::string::npos) break;
    s = comma + 1;
  }
  return layouts;
}

}  // namespace

void X11UiServices::beep() {
  qCDebug(lcX11) << "beep";
  xcb_bell(c_.xcb(), 0);
  c_.flush();
}

std::shared_ptr<Sound> X11UiServices::loadSound(const std::string&) {
  // No sound output is wired on X11: callers skip their sound.
  return nullptr;
}

AlertResponse X11UiServices::runModalAlert(const AlertRequest& request) {
  if (presenter_.alert) return presenter_.alert(request);
  return AlertResponse{kAlertFirstButtonReturn, false};
}

void X11UiServices::showNotice(const AlertRequest& request) {
  if (presenter_.notice) presenter_.notice(request);
}

std::optional<std::vector<std::string>> X11UiServices::runOpenPanel(const OpenPanelRequest& request) {
  if (presenter_.openPanel) return presenter_.openPanel(request);
  return std::nullopt;
}

std::optional<std::string> X11UiServices::runSavePanel(const SavePanelRequest& request) {
  if (presenter_.savePanel) return presenter_.savePanel(request);
  return std::nullopt;
}

std::shared_ptr<StatusItem> X11UiServices::createStatusItem() {
  if (presenter_.statusItem) {
    if (auto item = presenter_.statusItem()) return item;
  }
  return std::make_shared<HiddenStatusItem>();
}

bool X11UiServices::translucentWindowsAvailable() {
  if (composited_) return composited_();
  xcb_connection_t* c = c_.xcb();
  if (!c) return false;
  const xcb_atom_t selection = c_.atom("_NET_WM_CM_S" + std::to_string(c_.screenNumber()));
  if (selection == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool owned = r && r->owner != XCB_WINDOW_NONE;
  std::free(r);
  return owned;
}

void X11UiServices::prepareCutOutWindow(std::uint32_t windowNumber) {
  xcb_connection_t* c = c_.xcb();
  if (!c || windowNumber == 0) return;
  // Without a compositing manager the server fills the parts a mask cuts away from a window on a
  // colormap of its own (as toolkits give every window) instead of showing what lies beneath; on
  // the screen's own colormap it shows them. Only a window on the screen's visual can take it.
  const xcb_screen_t* screen = c_.screen();
  xcb_get_window_attributes_reply_t* a =
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windowNumber), nullptr);
  if (!a || !screen) {
    std::free(a);
    qCWarning(lcX11) << "no window" << windowNumber << "to cut to an outline";
    return;
  }
  const bool screenVisual = a->visual == screen->root_visual;
  const bool ownColormap = a->colormap != screen->default_colormap;
  std::free(a);
  if (!screenVisual) {
    qCDebug(lcX11) << "window" << windowNumber << "keeps its colormap: not on the screen's visual";
    return;
  }
  if (!ownColormap) return;
  const std::uint32_t colormap = screen->default_colormap;
  // Checked, so the server has made the change when this returns: the toolkit maps the window on
  // a connection of its own, whose requests may otherwise be served before this one.
  xcb_generic_error_t* error =
      xcb_request_check(c, xcb_change_window_attributes_checked(c, windowNumber, XCB_CW_COLORMAP, &colormap));
  if (error) qCWarning(lcX11) << "window" << windowNumber << "kept its colormap: error" << error->error_code;
  std::free(error);
}

namespace {
// How often and how long a panel written unmapped is looked at until the manager has taken it.
constexpr double kPanelFollowInterval = 0.05;
constexpr int kPanelFollowTries = 60;

// Whether the toolkit has this window of ours hidden; false for a window it does not know.
bool toolkitHidesWindow(std::uint32_t windowNumber) {
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle() && w->winId() == windowNumber) return !w->isVisible();
  return false;
}
}  // namespace

void X11UiServices::markOwnPanelWindow(std::uint32_t windowNumber, bool notification) {
  xcb_connection_t* c = c_.xcb();
  if (!c || windowNumber == 0) return;
  xcb_ewmh_connection_t* e = c_.ewmh();
  const auto askAtoms = [&](xcb_atom_t property) {
    return xcb_get_property(c, 0, windowNumber, property, XCB_ATOM_ATOM, 0, 64);
  };
  const auto atomsOf = [&](xcb_get_property_cookie_t cookie) {
    std::vector<xcb_atom_t> atoms;
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(c, cookie, nullptr)};
    if (r && r->format == 32) {
      const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
      atoms.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
    }
    return atoms;
  };
  // Every question at once, one wait for all the answers: a show marks each of its panels before
  // mapping it, and a loaded server answers each wait late.
  const auto attributes = xcb_get_window_attributes(c, windowNumber);
  const auto typesAsked = askAtoms(e->_NET_WM_WINDOW_TYPE);
  const WithdrawnQuestion withdrawnAsked = askWithdrawn(c_, windowNumber);
  const auto statesAsked = askAtoms(e->_NET_WM_STATE);
  Reply<xcb_get_window_attributes_reply_t> a{xcb_get_window_attributes_reply(c, attributes, nullptr)};
  std::vector<xcb_atom_t> types = atomsOf(typesAsked);
  const bool withdrawnAtOnce = answerWithdrawn(c_, withdrawnAsked);
  std::vector<xcb_atom_t> statesAtOnce = atomsOf(statesAsked);
  if (!a) {
    qCWarning(lcX11) << "no window" << windowNumber << "to mark as a panel";
    return;
  }
  // Our type goes first (a manager takes the first it knows); the toolkit's others stay after it.
  const xcb_atom_t type = notification ? e->_NET_WM_WINDOW_TYPE_NOTIFICATION : e->_NET_WM_WINDOW_TYPE_UTILITY;
  std::erase(types, type);
  types.insert(types.begin(), type);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, windowNumber, e->_NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32,
                      std::uint32_t(types.size()), types.data());
  const xcb_atom_t skips[] = {e->_NET_WM_STATE_SKIP_TASKBAR, e->_NET_WM_STATE_SKIP_PAGER};
  // Hidden by the toolkit and yet mapped: a busy manager that had just taken the window in mapped it
  // only after the toolkit's unmap (which found nothing to unmap then), and withdraws it once it
  // reads the toolkit's notice of that unmap. The coming map would find the window mapped and ask
  // the manager nothing, and the withdrawal would then leave it off the screen for good; unmapped
  // again here, the map reaches the manager as a request.
  const auto unmapWhatTheManagerShows = [&](bool mapped) {
    if (!mapped || a->override_redirect || !toolkitHidesWindow(windowNumber)) return false;
    qCDebug(lcX11) << "window" << windowNumber << "shown by the manager after it was hidden: unmapped again";
    xcb_unmap_window(c, windowNumber);
    c_.flush();
    return true;
  };
  const bool unmappedHere = unmapWhatTheManagerShows(a->map_state != XCB_MAP_STATE_UNMAPPED);
  if (a->map_state == XCB_MAP_STATE_UNMAPPED || unmappedHere) {
    // A manager that saw the window unmapped withdraws it, ending its WM_STATE, and drops its
    // _NET_WM_STATE as it does: states written before a busy manager gets there would go with it.
    std::vector<xcb_atom_t> states = std::move(statesAtOnce);
    if (!withdrawnAtOnce || unmappedHere) {
      const auto withdrawn = [&] { return isWithdrawn(c_, windowNumber); };
      if (!c_.waitUntil(withdrawn, 0.25)) {
        qCDebug(lcX11) << "window" << windowNumber << "marked as a panel before the manager withdrew it";
        Reply<xcb_get_window_attributes_reply_t> now{
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windowNumber), nullptr)};
        if (now) unmapWhatTheManagerShows(now->map_state != XCB_MAP_STATE_UNMAPPED);
      }
      // Read again: the manager's withdrawal may have dropped what was read with it.
      states = atomsOf(askAtoms(e->_NET_WM_STATE));
    }
    // Before mapping the states are the window's own property, which the toolkit adds to when it maps.
    bool added = false;
    for (xcb_atom_t s : skips) {
      if (std::find(states.begin(), states.end(), s) != states.end()) continue;
      states.push_back(s);
      added = true;
    }
    if (added) {
      // The toolkit reads the states on its own connection as it maps and writes them back with its
      // own added (a panel's stays-above among them). Served in between, a write here would drop
      // the toolkit's; served after its read, the toolkit would drop ours. So the write is waited
      // for: the server has it before the toolkit asks.
      xcb_generic_error_t* error = xcb_request_check(
          c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, windowNumber, e->_NET_WM_STATE, XCB_ATOM_ATOM, 32,
                                         std::uint32_t(states.size()), states.data()));
      if (error) qCWarning(lcX11) << "window" << windowNumber << "kept its states: error" << error->error_code;
      std::free(error);
    }
    c_.flush();
    // No manager takes a window that bypasses it, so nothing drops its states: following one (the
    // window list's panel at every opening) would only cost wake-ups.
    if (a->override_redirect) return;
    // A manager still behind (busy, or withdrawing the window only now) may drop them yet.
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kPanelFollowInterval, [this, alive, windowNumber] {
      if (alive.lock()) followMarkedPanel(windowNumber, kPanelFollowTries);
    });
    return;
  }
  askSkipStates(windowNumber);
}

void X11UiServices::askSkipStates(std::uint32_t windowNumber) {
  xcb_ewmh_connection_t* e = c_.ewmh();
  xcb_client_message_event_t ev;
  std::memset(&ev, 0, sizeof ev);
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = windowNumber;
  ev.type = e->_NET_WM_STATE;
  ev.data.data32[0] = XCB_EWMH_WM_STATE_ADD;
  ev.data.data32[1] = e->_NET_WM_STATE_SKIP_TASKBAR;
  ev.data.data32[2] = e->_NET_WM_STATE_SKIP_PAGER;
  ev.data.data32[3] = 1;  // the source: an application, for its own window
  xcb_send_event(c_.xcb(), 0, c_.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&ev));
  c_.flush();
}

void X11UiServices::followMarkedPanel(std::uint32_t windowNumber, int triesLeft) {
  xcb_connection_t* c = c_.xcb();
  if (!c || triesLeft <= 0) return;
  xcb_ewmh_connection_t* e = c_.ewmh();
  const std::optional<bool> managed = managedWindowShown(windowNumber);
  if (!managed) return;  // gone
  if (!*managed) {
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().after(kPanelFollowInterval, [this, alive, windowNumber, triesLeft] {
      if (alive.lock()) followMarkedPanel(windowNumber, triesLeft - 1);
    });
    return;
  }
  Reply<xcb_get_property_reply_t> r{
      xcb_get_property_reply(c, xcb_get_property(c, 0, windowNumber, e->_NET_WM_STATE, XCB_ATOM_ATOM, 0, 64), nullptr)};
  std::vector<xcb_atom_t> states;
  if (r && r->format == 32) {
    const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(r.get()));
    states.assign(v, v + xcb_get_property_value_length(r.get()) / 4);
  }
  const auto has = [&states](xcb_atom_t s) { return std::find(states.begin(), states.end(), s) != states.end(); };
  if (has(e->_NET_WM_STATE_SKIP_TASKBAR) && has(e->_NET_WM_STATE_SKIP_PAGER)) return;
  qCDebug(lcX11) << "window" << windowNumber << "lost its panel states as the manager took it: asked again";
  askSkipStates(windowNumber);
}

std::optional<bool> X11UiServices::managedWindowShown(std::uint32_t windowNumber) {
  xcb_connection_t* c = c_.xcb();
  const xcb_atom_t wmState = c_.atom("WM_STATE");
  Reply<xcb_get_property_reply_t> state{
      xcb_get_property_reply(c, xcb_get_property(c, 0, windowNumber, wmState, wmState, 0, 1), nullptr)};
  Reply<xcb_get_window_attributes_reply_t> a{
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, windowNumber), nullptr)};
  if (!a || a->override_redirect) return std::nullopt;  // gone, or no manager ever takes it
  return a->map_state == XCB_MAP_STATE_VIEWABLE && state && state->format == 32 &&
         xcb_get_property_value_length(state.get()) >= 4 &&
         *static_cast<const std::uint32_t*>(xcb_get_property_value(state.get())) == 1;
}

void X11UiServices::whenManagerHasWindow(std::uint32_t windowNumber, std::function<void()> handler) {
  xcb_connection_t* c = c_.xcb();
  if (!c || windowNumber == 0 || !handler) return;
  // Looked at from the next turn on: the map request just made has not reached the manager yet.
  // Nothing asked now: a panel's show waits for no answer before the next panel's.
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kPanelFollowInterval, [this, alive, windowNumber, h = std::move(handler)]() mutable {
    if (alive.lock()) followUntilManaged(windowNumber, kPanelFollowTries, std::move(h));
  });
}

void X11UiServices::followUntilManaged(std::uint32_t windowNumber, int triesLeft, std::function<void()> handler) {
  if (!c_.xcb() || triesLeft <= 0) return;
  const std::optional<bool> managed = managedWindowShown(windowNumber);
  if (!managed) return;  // gone, or past the manager
  if (*managed) {
    handler();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kPanelFollowInterval,
                            [this, alive, windowNumber, triesLeft, h = std::move(handler)]() mutable {
                              if (alive.lock()) followUntilManaged(windowNumber, triesLeft - 1, std::move(h));
                            });
}

bool X11UiServices::mouseKeysEnabled() { return readXkbControls(c_).mouseKeys; }
bool X11UiServices::stickyKeysEnabled() { return readXkbControls(c_).stickyKeys; }

std::vector<InputSource> X11UiServices::inputSources() {
  std::vector<InputSource> out;
  for (const std::string& l : keyboardLayouts(c_)) out.push_back(InputSource{"x11.keylayout." + l, l, true});
  return out;
}

InputSource X11UiServices::currentInputSource() {
  const auto all = inputSources();
  return all.empty() ? InputSource{"x11.keylayout.us", "us", true} : all.front();
}

bool X11UiServices::selectInputSource(const std::string& identifier) {
  // Switching the XKB group is the keyboard daemon's business; only the current one "succeeds".
  return identifier == currentInputSource().identifier;
}

}  // namespace platform::x11
