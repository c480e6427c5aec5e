#include "platform/x11/atspi/atspi_client.h"

// libatspi and GLib stay in this file: their headers name things Qt's keywords would rewrite.
#include <atspi/atspi.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <thread>
#include <unordered_map>

namespace platform::x11 {

namespace {

// How long the first call waits for the worker to reach the bus (a desktop whose bus launcher
// must first be started answers within this).
constexpr double kStartWait = 2.0;
// The most nodes remembered; past it further objects get no name (and answer nothing).
constexpr std::size_t kMaxNodes = 200000;
constexpr int kMaxDepth = 40;

// Extents of an object not on screen come as the lowest integers.
std::optional<Rect> extentsOf(AtspiAccessible* acc) {
  AtspiComponent* c = atspi_accessible_get_component_iface(acc);
  if (!c) return std::nullopt;
  GError* err = nullptr;
  AtspiRect* r = atspi_component_get_extents(c, ATSPI_COORD_TYPE_SCREEN, &err);
  g_object_unref(c);
  if (err) g_error_free(err);
  if (!r) return std::nullopt;
  std::optional<Rect> out;
  if (r->x > INT_MIN / 2 && r->y > INT_MIN / 2 && r->width >= 0 && r->height >= 0)
    out = Rect(r->x, r->y, r->width, r->height);
  g_free(r);
  return out;
}

bool hasState(AtspiStateSet* set, AtspiStateType s) { return set && atspi_state_set_contains(set, s); }

int roleOf(AtspiAccessible* acc) {
  GError* err = nullptr;
  const AtspiRole r = atspi_accessible_get_role(acc, &err);
  if (err) {
    g_error_free(err);
    return 0;
  }
  return static_cast<int>(r);
}

bool isTopLevelRole(int role) {
  return role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_DIALOG ||
         role == ATSPI_ROLE_ALERT || role == ATSPI_ROLE_FILE_CHOOSER || role == ATSPI_ROLE_COLOR_CHOOSER;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A title-bar button the client draws itself: a push button near the top of its window named for
// what it does (GTK's header bar names them so).
const char* titleBarButtonSubrole(const AtspiFacts& f) {
  if (f.role != ATSPI_ROLE_PUSH_BUTTON || f.depthBelowFrame < 0 || f.depthBelowFrame > 3 || !f.extents || !f.frame)
    return nullptr;
  if (f.extents->minY() - f.frame->minY() > 80) return nullptr;
  const std::string n = lower(f.name);
  if (n == "close") return "AXCloseButton";
  if (n == "minimize" || n == "minimise") return "AXMinimizeButton";
  if (n == "maximize" || n == "maximise" || n == "restore" || n == "unmaximize") return "AXZoomButton";
  return nullptr;
}

// The platform's role (and subrole) for an AT-SPI role.
void nameRole(AtspiFacts& f) {
  f.axSubrole.clear();
  switch (f.role) {
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_PUSH_BUTTON_MENU:
      f.axRole = "AXButton";
      if (const char* sub = titleBarButtonSubrole(f)) f.axSubrole = sub;
      return;
    case ATSPI_ROLE_TOGGLE_BUTTON:
      f.axRole = "AXCheckBox";
      f.axSubrole = "AXToggle";
      return;
    case ATSPI_ROLE_CHECK_BOX: f.axRole = "AXCheckBox"; return;
    case ATSPI_ROLE_RADIO_BUTTON: f.axRole = "AXRadioButton"; return;
    case ATSPI_ROLE_PAGE_TAB_LIST: f.axRole = "AXTabGroup"; return;
    case ATSPI_ROLE_PAGE_TAB:
      f.axRole = "AXRadioButton";
      f.axSubrole = "AXTabButton";
      return;
    case ATSPI_ROLE_MENU_BAR: f.axRole = "AXMenuBar"; return;
    case ATSPI_ROLE_MENU:
      f.isMenu = true;
      f.axRole = f.parentRole == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenuItem";
      return;
    case ATSPI_ROLE_POPUP_MENU: f.axRole = "AXMenu"; return;
    case ATSPI_ROLE_MENU_ITEM:
    case ATSPI_ROLE_CHECK_MENU_ITEM:
    case ATSPI_ROLE_RADIO_MENU_ITEM:
    case ATSPI_ROLE_TEAROFF_MENU_ITEM: f.axRole = "AXMenuItem"; return;
    case ATSPI_ROLE_SEPARATOR:
      f.axRole = f.parentRole == ATSPI_ROLE_MENU || f.parentRole == ATSPI_ROLE_POPUP_MENU ? "AXMenuItem" : "AXSplitter";
      return;
    case ATSPI_ROLE_LABEL:
    case ATSPI_ROLE_STATIC:
    case ATSPI_ROLE_CAPTION:
    case ATSPI_ROLE_HEADING: f.axRole = "AXStaticText"; return;
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON: f.axRole = "AXTextField"; return;
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_DOCUMENT_TEXT: f.axRole = "AXTextArea"; return;
    case ATSPI_ROLE_IMAGE:
    case ATSPI_ROLE_ICON: f.axRole = "AXImage"; return;
    case ATSPI_ROLE_TOOL_BAR: f.axRole = "AXToolbar"; return;
    case ATSPI_ROLE_SCROLL_PANE: f.axRole = "AXScrollArea"; return;
    case ATSPI_ROLE_SCROLL_BAR: f.axRole = "AXScrollBar"; return;
    case ATSPI_ROLE_SLIDER: f.axRole = "AXSlider"; return;
    case ATSPI_ROLE_COMBO_BOX: f.axRole = "AXPopUpButton"; return;
    case ATSPI_ROLE_LIST:
    case ATSPI_ROLE_LIST_BOX: f.axRole = "AXList"; return;
    case ATSPI_ROLE_TABLE:
    case ATSPI_ROLE_TREE_TABLE:
    case ATSPI_ROLE_TREE: f.axRole = "AXOutline"; return;
    case ATSPI_ROLE_TABLE_CELL:
    case ATSPI_ROLE_LIST_ITEM: f.axRole = "AXCell"; return;
    case ATSPI_ROLE_SPLIT_PANE: f.axRole = "AXSplitGroup"; return;
    case ATSPI_ROLE_LINK: f.axRole = "AXLink"; return;
    case ATSPI_ROLE_PROGRESS_BAR: f.axRole = "AXProgressIndicator"; return;
    case ATSPI_ROLE_PANEL:
    case ATSPI_ROLE_FILLER:
    case ATSPI_ROLE_SECTION:
    case ATSPI_ROLE_GROUPING:
    case ATSPI_ROLE_FORM:
    case ATSPI_ROLE_HEADER:
    case ATSPI_ROLE_FOOTER:
    case ATSPI_ROLE_TITLE_BAR:
    case ATSPI_ROLE_VIEWPORT: f.axRole = "AXGroup"; return;
    default: f.axRole = "AXUnknown"; return;
  }
}

double distance(const Rect& a, const Rect& b) {
  return std::fabs(a.minX() - b.minX()) + std::fabs(a.minY() - b.minY()) + std::fabs(a.size.width - b.size.width) +
         std::fabs(a.size.height - b.size.height);
}

}  // namespace

struct AtspiClient::Job {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::function<void()> work;
  int timeoutMs = 0;
};

struct AtspiClient::Worker {
  bool ownsDefaultContext = false;
  std::mutex m;
  std::condition_variable cv;
  std::thread thread;
  bool started = false, ready = false, available = true;

  struct Node {
    AtspiAccessible* acc = nullptr;
    int pid = 0;
    std::uint32_t window = 0;
  };
  // Index 0 is no node. Accessibles are touched on the worker only; the rest under `m`.
  std::vector<Node> nodes{Node{}};
  std::unordered_map<std::string, std::uint32_t> byPath;
  std::unordered_map<int, AtspiAccessible*> appsByPid;  // worker only

  ~Worker() {
    for (Node& n : nodes)
      if (n.acc) g_object_unref(n.acc);
    for (auto& [pid, app] : appsByPid) g_object_unref(app);
  }

  // Jobs wait here for the worker; the worker takes them in order.
  std::vector<std::shared_ptr<Job>> queue;
  bool stopping = false;

  void main() {
    // libatspi hangs its D-Bus connections (the bus's and one to each client) on GLib's default
    // main context and reads them there. This thread must be the only one that runs that context;
    // where another does (a Qt loop on GLib), two threads would read the same connections, and
    // AT-SPI stays off.
    const int rc = ownsDefaultContext ? atspi_init() : 2;
    const bool ok = rc == 0 || rc == 1;
    {
      std::lock_guard<std::mutex> lock(m);
      ready = true;
      available = ok;
    }
    cv.notify_all();
    while (ok) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) break;
        job = queue.front();
        queue.erase(queue.begin());
      }
      // What came in since the last job (clients' signals, replies given up on) is taken in first.
      while (g_main_context_iteration(nullptr, FALSE)) {}
      atspi_set_timeout(job->timeoutMs, job->timeoutMs);
      job->work();
      {
        std::lock_guard<std::mutex> lock(job->m);
        job->done = true;
      }
      job->cv.notify_all();
    }
  }

  // ---- on the worker

  // The number naming `acc` (taking a reference of its own the first time); 0 for none.
  std::uint32_t nameOf(AtspiAccessible* acc, int pid, std::uint32_t window) {
    if (!acc) return 0;
    AtspiObject* o = ATSPI_OBJECT(acc);
    std::string key =
        (o->app && o->app->bus_name ? o->app->bus_name : "") + std::string("|") + (o->path ? o->path : "");
    std::lock_guard<std::mutex> lock(m);
    if (auto it = byPath.find(key); it != byPath.end()) {
      if (!nodes[it->second].window) nodes[it->second].window = window;
      return it->second;
    }
    if (nodes.size() >= kMaxNodes) return 0;
    nodes.push_back(Node{static_cast<AtspiAccessible*>(g_object_ref(acc)), pid, window});
    const auto id = static_cast<std::uint32_t>(nodes.size() - 1);
    byPath.emplace(std::move(key), id);
    return id;
  }
  AtspiAccessible* accessible(std::uint32_t id) {
    std::lock_guard<std::mutex> lock(m);
    return id < nodes.size() ? nodes[id].acc : nullptr;
  }
  Node node(std::uint32_t id) {
    std::lock_guard<std::mutex> lock(m);
    return id < nodes.size() ? nodes[id] : Node{};
  }

  // The application root of `pid`, looked up again among the desktop's children when unknown.
  AtspiAccessible* application(int pid) {
    if (auto it = appsByPid.find(pid); it != appsByPid.end()) {
      GError* err = nullptr;
      const guint owner = atspi_accessible_get_process_id(it->second, &err);
      if (!err && static_cast<int>(owner) == pid) return it->second;
      if (err) g_error_free(err);
      g_object_unref(it->second);
      appsByPid.erase(it);
    }
    AtspiAccessible* desktop = atspi_get_desktop(0);
    if (!desktop) return nullptr;
    const int n = atspi_accessible_get_child_count(desktop, nullptr);
    AtspiAccessible* found = nullptr;
    for (int i = 0; i < n; ++i) {
      AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, i, nullptr);
      if (!app) continue;
      GError* err = nullptr;
      const guint owner = atspi_accessible_get_process_id(app, &err);
      if (err) g_error_free(err);
      // libatspi's cache stays as it is: it is kept current by the clients' signals, which are read
      // before every job and while one waits; its own signal handlers read it, and one that had to
      // ask a client from inside the reading would hang the connection.
      if (!err && static_cast<int>(owner) == pid && !found) {
        found = app;
      } else {
        g_object_unref(app);
      }
    }
    g_object_unref(desktop);
    if (found) appsByPid[pid] = found;
    return found;
  }

  // The top-level window of `pid` nearest `window` (X root coordinates); a new reference.
  AtspiAccessible* topLevel(int pid, const Rect& window, const std::optional<Point>& holding) {
    AtspiAccessible* app = application(pid);
    if (!app) return nullptr;
    const int n = atspi_accessible_get_child_count(app, nullptr);
    AtspiAccessible* best = nullptr;
    double bestDistance = 0;
    for (int i = 0; i < n; ++i) {
      AtspiAccessible* w = atspi_accessible_get_child_at_index(app, i, nullptr);
      if (!w) continue;
      const std::optional<Rect> r = extentsOf(w);
      const bool fits = r && (!holding || rectContainsPoint(*r, *holding));
      const double d = r ? distance(*r, window) : 0;
      if (fits && (!best || d < bestDistance)) {
        if (best) g_object_unref(best);
        best = w;
        bestDistance = d;
      } else {
        g_object_unref(w);
      }
    }
    return best;
  }
};

AtspiClient::AtspiClient(bool ownsDefaultContext) : worker_(std::make_unique<Worker>()) {
  worker_->ownsDefaultContext = ownsDefaultContext;
}

AtspiClient::~AtspiClient() {
  Worker& w = *worker_;
  bool join = false;
  {
    std::lock_guard<std::mutex> lock(w.m);
    join = w.ready;
    w.stopping = true;
  }
  w.cv.notify_all();
  if (!w.thread.joinable()) return;
  if (join) {
    w.thread.join();
  } else {
    // Still looking for the bus (a launcher that never answers): it ends with the process.
    w.thread.detach();
    worker_.release();  // NOLINT: the thread still uses it
  }
}

bool AtspiClient::available() const {
  std::lock_guard<std::mutex> lock(worker_->m);
  return worker_->available;
}

bool AtspiClient::runJob(double timeout, std::function<void()> work) {
  Worker& w = *worker_;
  {
    std::unique_lock<std::mutex> lock(w.m);
    if (!w.available) return false;
    if (!w.started) {
      w.started = true;
      Worker* self = &w;
      w.thread = std::thread([self] { self->main(); });
    }
    if (!w.ready)
      w.cv.wait_for(lock, std::chrono::duration<double>(std::max(timeout, kStartWait)), [&w] { return w.ready; });
    if (!w.ready || !w.available) return false;
  }
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->timeoutMs = std::max(1, static_cast<int>(std::lround(timeout * 1000)));
  {
    std::lock_guard<std::mutex> lock(w.m);
    w.queue.push_back(job);
  }
  w.cv.notify_all();
  std::unique_lock<std::mutex> lock(job->m);
  // The job's own calls give up after the time-out; a little more covers handing it over.
  return job->cv.wait_for(lock, std::chrono::duration<double>(timeout + 0.05), [&job] { return job->done; });
}

std::optional<std::uint32_t> AtspiClient::elementAt(int pid, Point point, Rect window, double timeout) {
  auto out = std::make_shared<std::uint32_t>(0);
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, pid, point, window] {
    AtspiAccessible* cur = w->topLevel(pid, window, point);
    if (!cur) return;
    const int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
    for (int depth = 0; depth < kMaxDepth; ++depth) {
      AtspiComponent* c = atspi_accessible_get_component_iface(cur);
      if (!c) break;
      AtspiAccessible* child = atspi_component_get_accessible_at_point(c, x, y, ATSPI_COORD_TYPE_SCREEN, nullptr);
      g_object_unref(c);
      if (!child) break;
      // A child that does not hold the point (a notebook tab answers with its page) is not taken.
      const std::optional<Rect> e = extentsOf(child);
      if (child == cur || !e || !rectContainsPoint(*e, point)) {
        g_object_unref(child);
        break;
      }
      // The window itself stands for its top level; what lies inside it gets names.
      g_object_unref(cur);
      cur = child;
    }
    if (!isTopLevelRole(roleOf(cur))) *out = w->nameOf(cur, pid, 0);
    g_object_unref(cur);
  });
  if (!done || !*out) return std::nullopt;
  return *out;
}

std::optional<std::uint32_t> AtspiClient::findMenuBar(int pid, Rect window, int maxDepth, double timeout) {
  auto out = std::make_shared<std::uint32_t>(0);
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, pid, window, maxDepth] {
    AtspiAccessible* top = w->topLevel(pid, window, std::nullopt);
    if (!top) return;
    std::vector<AtspiAccessible*> level{top};
    for (int depth = 0; depth <= maxDepth && !level.empty() && !*out; ++depth) {
      std::vector<AtspiAccessible*> next;
      for (AtspiAccessible* a : level) {
        if (*out) break;
        const int n = atspi_accessible_get_child_count(a, nullptr);
        for (int i = 0; i < n && i < 256; ++i) {
          AtspiAccessible* c = atspi_accessible_get_child_at_index(a, i, nullptr);
          if (!c) continue;
          if (!*out && roleOf(c) == ATSPI_ROLE_MENU_BAR) {
            *out = w->nameOf(c, pid, 0);
            g_object_unref(c);
          } else {
            next.push_back(c);
          }
        }
      }
      for (AtspiAccessible* a : level) g_object_unref(a);
      level = std::move(next);
    }
    for (AtspiAccessible* a : level) g_object_unref(a);
  });
  if (!done || !*out) return std::nullopt;
  return *out;
}

std::optional<AtspiFacts> AtspiClient::facts(std::uint32_t node, double timeout) {
  auto out = std::make_shared<std::optional<AtspiFacts>>();
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, node] {
    AtspiAccessible* acc = w->accessible(node);
    if (!acc) return;
    GError* err = nullptr;
    const AtspiRole role = atspi_accessible_get_role(acc, &err);
    if (err) {  // gone, or not answering
      g_error_free(err);
      return;
    }
    AtspiFacts f;
    f.role = static_cast<int>(role);
    if (gchar* s = atspi_accessible_get_role_name(acc, nullptr)) {
      f.roleName = s;
      g_free(s);
    }
    // The first question that goes to the client: one that does not answer is not asked more.
    gchar* name = atspi_accessible_get_name(acc, &err);
    if (err) {
      g_error_free(err);
      g_free(name);
      return;
    }
    if (name) {
      f.name = name;
      g_free(name);
    }
    if (gchar* s = atspi_accessible_get_description(acc, nullptr)) {
      f.description = s;
      g_free(s);
    }
    f.extents = extentsOf(acc);
    if (AtspiStateSet* states = atspi_accessible_get_state_set(acc)) {
      f.enabled = hasState(states, ATSPI_STATE_ENABLED) || hasState(states, ATSPI_STATE_SENSITIVE);
      f.focused = hasState(states, ATSPI_STATE_FOCUSED);
      f.selected = hasState(states, ATSPI_STATE_SELECTED);
      f.checked = hasState(states, ATSPI_STATE_CHECKED) || hasState(states, ATSPI_STATE_PRESSED);
      f.checkable = hasState(states, ATSPI_STATE_CHECKABLE);
      f.showing = hasState(states, ATSPI_STATE_SHOWING);
      g_object_unref(states);
    }
    if (AtspiAction* action = atspi_accessible_get_action_iface(acc)) {
      const int n = atspi_action_get_n_actions(action, nullptr);
      for (int i = 0; i < n && i < 16; ++i) {
        if (gchar* s = atspi_action_get_action_name(action, i, nullptr)) {
          f.actions.emplace_back(s);
          g_free(s);
        }
      }
      if (n > 0) {
        if (gchar* s = atspi_action_get_key_binding(action, 0, nullptr)) {
          f.keyBinding = s;
          g_free(s);
        }
      }
      g_object_unref(action);
    }
    f.indexInParent = atspi_accessible_get_index_in_parent(acc, nullptr);
    // How far below its top-level window it sits, and that window's extents.
    AtspiAccessible* up = atspi_accessible_get_parent(acc, nullptr);
    for (int depth = 0; up && depth < kMaxDepth; ++depth) {
      const int r = roleOf(up);
      if (depth == 0) {
        f.parentRole = r;
        if (AtspiSelection* sel = atspi_accessible_get_selection_iface(up)) {
          f.selectable = true;
          g_object_unref(sel);
        }
      }
      if (isTopLevelRole(r)) {
        f.depthBelowFrame = depth;
        f.frame = extentsOf(up);
        break;
      }
      if (r == ATSPI_ROLE_APPLICATION || r == ATSPI_ROLE_DESKTOP_FRAME) break;
      AtspiAccessible* next = atspi_accessible_get_parent(up, nullptr);
      g_object_unref(up);
      up = next;
    }
    if (up) g_object_unref(up);
    nameRole(f);
    *out = std::move(f);
  });
  if (!done) return std::nullopt;
  return *out;
}

std::optional<std::vector<std::uint32_t>> AtspiClient::children(std::uint32_t node, double timeout) {
  auto out = std::make_shared<std::optional<std::vector<std::uint32_t>>>();
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, node] {
    const Worker::Node n = w->node(node);
    if (!n.acc) return;
    GError* err = nullptr;
    const int count = atspi_accessible_get_child_count(n.acc, &err);
    if (err) {
      g_error_free(err);
      return;
    }
    std::vector<std::uint32_t> kids;
    for (int i = 0; i < count && i < 4096; ++i) {
      AtspiAccessible* c = atspi_accessible_get_child_at_index(n.acc, i, nullptr);
      if (!c) continue;
      kids.push_back(w->nameOf(c, n.pid, n.window));
      g_object_unref(c);
    }
    *out = std::move(kids);
  });
  if (!done) return std::nullopt;
  return *out;
}

std::optional<std::uint32_t> AtspiClient::parent(std::uint32_t node, double timeout) {
  auto out = std::make_shared<std::optional<std::uint32_t>>();
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, node] {
    const Worker::Node n = w->node(node);
    if (!n.acc) return;
    GError* err = nullptr;
    AtspiAccessible* p = atspi_accessible_get_parent(n.acc, &err);
    if (err) g_error_free(err);
    if (!p) return;
    *out = isTopLevelRole(roleOf(p)) ? 0 : w->nameOf(p, n.pid, n.window);
    g_object_unref(p);
  });
  if (!done) return std::nullopt;
  return *out;
}

bool AtspiClient::press(std::uint32_t node, double timeout) {
  auto out = std::make_shared<bool>(false);
  Worker* w = worker_.get();
  const bool done = runJob(timeout, [w, out, node] {
    AtspiAccessible* acc = w->accessible(node);
    if (!acc) return;
    if (AtspiAction* action = atspi_accessible_get_action_iface(acc)) {
      const int n = atspi_action_get_n_actions(action, nullptr);
      if (n > 0) *out = atspi_action_do_action(action, 0, nullptr);
      g_object_unref(action);
      if (n > 0) return;
    }
    // A notebook's tab has no action of its own: its list selects it.
    AtspiAccessible* p = atspi_accessible_get_parent(acc, nullptr);
    if (!p) return;
    if (AtspiSelection* sel = atspi_accessible_get_selection_iface(p)) {
      const int index = atspi_accessible_get_index_in_parent(acc, nullptr);
      if (index >= 0) *out = atspi_selection_select_child(sel, index, nullptr);
      g_object_unref(sel);
    }
    g_object_unref(p);
  });
  return done && *out;
}

bool AtspiClient::known(std::uint32_t node) const {
  std::lock_guard<std::mutex> lock(worker_->m);
  return node > 0 && node < worker_->nodes.size() && worker_->nodes[node].acc;
}

int AtspiClient::pidOf(std::uint32_t node) const {
  std::lock_guard<std::mutex> lock(worker_->m);
  return node < worker_->nodes.size() ? worker_->nodes[node].pid : 0;
}

std::uint32_t AtspiClient::windowOf(std::uint32_t node) const {
  std::lock_guard<std::mutex> lock(worker_->m);
  return node < worker_->nodes.size() ? worker_->nodes[node].window : 0;
}

void AtspiClient::setWindow(std::uint32_t node, std::uint32_t window) {
  std::lock_guard<std::mutex> lock(worker_->m);
  if (node > 0 && node < worker_->nodes.size()) worker_->nodes[node].window = window;
}

}  // namespace platform::x11
