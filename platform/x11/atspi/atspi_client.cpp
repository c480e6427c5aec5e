#include "platform/x11/atspi/atspi_client.h"

// GLib stays in this file: its headers name things Qt's keywords would rewrite. The D-Bus
// messages are AT-SPI's own (org.a11y.atspi.*); the constants come from libatspi's header alone.
#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace platform::x11 {

namespace {

// How long the askers wait for the accessibility bus's address and connection, at the most.
constexpr int kConnectMs = 2000;
// The most nodes remembered; past it further objects get no name (and answer nothing).
constexpr std::size_t kMaxNodes = 200000;
constexpr int kMaxDepth = 40;
// The most children read of one node (a list of thousands of rows is not walked).
constexpr int kMaxChildren = 4096;

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kSelection = "org.a11y.atspi.Selection";
constexpr const char* kNullPath = "/org/a11y/atspi/null";

// An object on the bus: the client's connection and the object's path.
struct Ref {
  std::string bus, path;
  bool null() const { return bus.empty() || path.empty() || path == kNullPath; }
  bool operator==(const Ref& o) const { return bus == o.bus && path == o.path; }
};

// One caller's bound: every call of a job shares it, and once a call went unanswered the rest of
// the job asks nothing more (a stopped client would take each of them up to the end).
struct Deadline {
  explicit Deadline(double seconds)
      : end(std::chrono::steady_clock::now() +
            std::chrono::microseconds(static_cast<long long>(std::max(0.0, seconds) * 1e6))) {}
  int remainingMs() const {
    if (gaveUp) return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
  }
  std::chrono::steady_clock::time_point end;
  mutable bool gaveUp = false;
};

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
      // Qt's menu titles are items holding a pop-up menu.
      f.axRole = f.isMenu && f.parentRole == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenuItem";
      return;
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

Ref refOf(GVariant* so) {
  Ref r;
  if (!so || !g_variant_is_of_type(so, G_VARIANT_TYPE("(so)"))) return r;
  const gchar* bus = nullptr;
  const gchar* path = nullptr;
  g_variant_get(so, "(&s&o)", &bus, &path);
  r.bus = bus ? bus : "";
  r.path = path ? path : "";
  return r;
}

bool stateIn(const std::vector<std::uint32_t>& words, AtspiStateType s) {
  const auto i = static_cast<std::size_t>(s);
  return i / 32 < words.size() && (words[i / 32] >> (i % 32)) & 1u;
}

}  // namespace

struct AtspiClient::Impl {
  struct Node {
    Ref ref;
    int pid = 0;
    std::uint32_t window = 0;
  };

  // One attempt to reach the bus, made on a thread of its own: GDBus gives no time-out for
  // making a connection (nor for the bus's greeting), so the askers wait for it only as long as
  // their own bound, and past kConnectMs no longer at all. The thread outlives the client when it
  // must: it keeps only this.
  struct Connecting {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    GDBusConnection* bus = nullptr;
    ~Connecting() {
      if (bus) g_object_unref(bus);
    }
  };

  mutable std::mutex m;
  GDBusConnection* bus = nullptr;
  bool tried = false, available = true;
  std::shared_ptr<Connecting> attempt;
  std::chrono::steady_clock::time_point attemptEnd;
  // Index 0 is no node.
  std::vector<Node> nodes{Node{}};
  std::unordered_map<std::string, std::uint32_t> byKey;
  std::unordered_map<int, std::string> appsByPid;
  std::function<std::string()> announced;
  std::function<void(const char*)> asking;

  ~Impl() {
    if (bus) g_object_unref(bus);
  }

  // The connection, with a reference for the caller, once made; a bus that went away is looked
  // for again.
  GDBusConnection* made() {
    std::lock_guard<std::mutex> lock(m);
    if (tried && bus && g_dbus_connection_is_closed(bus)) {
      g_object_unref(bus);
      bus = nullptr;
      tried = false;
      available = true;
      appsByPid.clear();
    }
    return bus ? static_cast<GDBusConnection*>(g_object_ref(bus)) : nullptr;
  }
  // Takes the attempt's connection once it is made (under `m`).
  void settleLocked() {
    if (!attempt) return;
    std::lock_guard<std::mutex> lock(attempt->m);
    if (!attempt->done) return;
    tried = true;
    bus = attempt->bus;
    attempt->bus = nullptr;
    available = bus != nullptr;
    attempt.reset();
  }

  // The bus as the clients find it: the environment's, the one the display announces, else the
  // session's; an announcement left by a launcher that has gone is passed over. Runs on the
  // attempt's own thread.
  static GDBusConnection* reach(const std::string& announcedAddress) {
    auto open = [](const std::string& address) -> GDBusConnection* {
      if (address.empty()) return nullptr;
      GError* err = nullptr;
      GDBusConnection* c = g_dbus_connection_new_for_address_sync(
          address.c_str(),
          static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                            G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
          nullptr, nullptr, &err);
      if (err) g_clear_error(&err);
      // The program goes on when the bus goes away: its calls then fail.
      if (c) g_dbus_connection_set_exit_on_close(c, FALSE);
      return c;
    };
    GDBusConnection* c = nullptr;
    if (const char* env = std::getenv("AT_SPI_BUS_ADDRESS"); env && *env) c = open(env);
    if (!c) c = open(announcedAddress);
    if (!c) {
      GError* err = nullptr;
      std::string address;
      if (GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &err)) {
        GVariant* reply =
            g_dbus_connection_call_sync(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
                                        G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kConnectMs, nullptr, &err);
        if (reply) {
          const gchar* a = nullptr;
          g_variant_get(reply, "(&s)", &a);
          if (a) address = a;
          g_variant_unref(reply);
        }
        g_object_unref(session);
      }
      if (err) g_clear_error(&err);
      c = open(address);
    }
    return c;
  }

  // The accessibility bus (a new reference), waited for at most until `d` ends.
  GDBusConnection* connection(const Deadline& d) {
    if (GDBusConnection* c = made()) return c;
    std::shared_ptr<Connecting> waitFor;
    std::chrono::steady_clock::time_point until;
    {
      std::unique_lock<std::mutex> lock(m);
      settleLocked();
      if (tried) return bus ? static_cast<GDBusConnection*>(g_object_ref(bus)) : nullptr;
      if (!attempt) {
        // The display's announcement is read here, while this client is sure to live.
        lock.unlock();
        const std::string address = announced ? announced() : std::string();
        lock.lock();
        settleLocked();
        if (tried) return bus ? static_cast<GDBusConnection*>(g_object_ref(bus)) : nullptr;
        if (!attempt) {
          attempt = std::make_shared<Connecting>();
          attemptEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kConnectMs);
          std::thread([a = attempt, address] {
            GDBusConnection* c = reach(address);
            std::lock_guard<std::mutex> done(a->m);
            a->bus = c;
            a->done = true;
            a->cv.notify_all();
          }).detach();
        }
      }
      waitFor = attempt;
      until = std::min(attemptEnd, d.end);
    }
    {
      std::unique_lock<std::mutex> lock(waitFor->m);
      if (!waitFor->cv.wait_until(lock, until, [&] { return waitFor->done; })) {
        // The bus did not greet in time: the question went unanswered, as one the client let lapse
        // (its asker says so, not that nothing lies there), and the job asks nothing more.
        d.gaveUp = true;
        return nullptr;
      }
    }
    std::lock_guard<std::mutex> lock(m);
    settleLocked();
    return bus ? static_cast<GDBusConnection*>(g_object_ref(bus)) : nullptr;
  }

  // One method call, bounded by what is left of `d`; null when unanswered or refused.
  GVariant* call(const Ref& r, const char* iface, const char* method, GVariant* args, const char* replyType,
                 const Deadline& d) {
    const int ms = d.remainingMs();
    GDBusConnection* c = ms > 0 && !r.null() ? connection(d) : nullptr;
    if (!c) {
      if (args) g_variant_unref(g_variant_ref_sink(args));
      if (ms <= 0) d.gaveUp = true;
      return nullptr;
    }
    GError* err = nullptr;
    GVariant* out = g_dbus_connection_call_sync(c, r.bus.c_str(), r.path.c_str(), iface, method, args,
                                                replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                G_DBUS_CALL_FLAGS_NO_AUTO_START, ms, nullptr, &err);
    g_object_unref(c);
    if (err) {
      // No answer in time, or the client went away: the job asks nothing more.
      if (g_error_matches(err, G_IO_ERROR, G_IO_ERROR_TIMED_OUT) ||
          g_error_matches(err, G_DBUS_ERROR, G_DBUS_ERROR_NO_REPLY) ||
          g_error_matches(err, G_DBUS_ERROR, G_DBUS_ERROR_TIMEOUT) ||
          g_error_matches(err, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
          g_error_matches(err, G_IO_ERROR, G_IO_ERROR_CLOSED))
        d.gaveUp = true;
      g_error_free(err);
    }
    return out;
  }
  // A property's value (unboxed); null when unanswered.
  GVariant* property(const Ref& r, const char* iface, const char* name, const Deadline& d) {
    GVariant* reply = call(r, "org.freedesktop.DBus.Properties", "Get", g_variant_new("(ss)", iface, name), "(v)", d);
    if (!reply) return nullptr;
    GVariant* v = nullptr;
    g_variant_get(reply, "(v)", &v);
    g_variant_unref(reply);
    return v;
  }

  std::optional<int> role(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetRole", nullptr, "(u)", d);
    if (!reply) return std::nullopt;
    guint32 v = 0;
    g_variant_get(reply, "(u)", &v);
    g_variant_unref(reply);
    return static_cast<int>(v);
  }
  std::optional<std::string> text(const Ref& r, const char* name, const Deadline& d) {
    GVariant* v = property(r, kAccessible, name, d);
    if (!v) return std::nullopt;
    std::string out = g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) ? g_variant_get_string(v, nullptr) : "";
    g_variant_unref(v);
    return out;
  }
  std::string roleName(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetRoleName", nullptr, "(s)", d);
    if (!reply) return {};
    const gchar* s = nullptr;
    g_variant_get(reply, "(&s)", &s);
    std::string out = s ? s : "";
    g_variant_unref(reply);
    return out;
  }
  Ref parentOf(const Ref& r, const Deadline& d) {
    GVariant* v = property(r, kAccessible, "Parent", d);
    const Ref p = refOf(v);
    if (v) g_variant_unref(v);
    return p;
  }
  int childCount(const Ref& r, const Deadline& d) {
    GVariant* v = property(r, kAccessible, "ChildCount", d);
    int n = v && g_variant_is_of_type(v, G_VARIANT_TYPE_INT32) ? g_variant_get_int32(v) : 0;
    if (v) g_variant_unref(v);
    return n;
  }
  std::optional<std::vector<Ref>> childrenOf(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetChildren", nullptr, "(a(so))", d);
    std::vector<Ref> out;
    if (reply) {
      GVariant* list = g_variant_get_child_value(reply, 0);
      const gsize n = g_variant_n_children(list);
      for (gsize i = 0; i < n && i < static_cast<gsize>(kMaxChildren); ++i) {
        GVariant* so = g_variant_get_child_value(list, i);
        Ref c = refOf(so);
        g_variant_unref(so);
        if (!c.null()) out.push_back(std::move(c));
      }
      g_variant_unref(list);
      g_variant_unref(reply);
      return out;
    }
    if (d.gaveUp) return std::nullopt;
    // A client without the list call is asked child by child.
    const int n = childCount(r, d);
    for (int i = 0; i < n && i < kMaxChildren && !d.gaveUp; ++i) {
      GVariant* c = call(r, kAccessible, "GetChildAtIndex", g_variant_new("(i)", i), "((so))", d);
      if (!c) continue;
      GVariant* so = g_variant_get_child_value(c, 0);
      Ref child = refOf(so);
      g_variant_unref(so);
      g_variant_unref(c);
      if (!child.null()) out.push_back(std::move(child));
    }
    if (d.gaveUp) return std::nullopt;
    return out;
  }
  // Extents of an object not on screen come as the lowest integers.
  std::optional<Rect> extents(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kComponent, "GetExtents", g_variant_new("(u)", 0u), "((iiii))", d);
    if (!reply) return std::nullopt;
    gint32 x = 0, y = 0, w = 0, h = 0;
    g_variant_get(reply, "((iiii))", &x, &y, &w, &h);
    g_variant_unref(reply);
    if (x <= INT_MIN / 2 || y <= INT_MIN / 2 || w < 0 || h < 0) return std::nullopt;
    return Rect(x, y, w, h);
  }
  std::vector<std::uint32_t> states(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetState", nullptr, "(au)", d);
    std::vector<std::uint32_t> out;
    if (!reply) return out;
    GVariant* list = g_variant_get_child_value(reply, 0);
    for (gsize i = 0; i < g_variant_n_children(list); ++i) {
      GVariant* w = g_variant_get_child_value(list, i);
      out.push_back(g_variant_get_uint32(w));
      g_variant_unref(w);
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    return out;
  }
  bool hasInterface(const Ref& r, const char* iface, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetInterfaces", nullptr, "(as)", d);
    if (!reply) return false;
    bool found = false;
    GVariant* list = g_variant_get_child_value(reply, 0);
    for (gsize i = 0; i < g_variant_n_children(list) && !found; ++i) {
      GVariant* s = g_variant_get_child_value(list, i);
      found = std::string(g_variant_get_string(s, nullptr)) == iface;
      g_variant_unref(s);
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    return found;
  }
  int indexInParent(const Ref& r, const Deadline& d) {
    GVariant* reply = call(r, kAccessible, "GetIndexInParent", nullptr, "(i)", d);
    if (!reply) return -1;
    gint32 i = -1;
    g_variant_get(reply, "(i)", &i);
    g_variant_unref(reply);
    return i;
  }
  // The Action interface's names and the first action's key binding.
  void actions(const Ref& r, AtspiFacts& f, const Deadline& d) {
    GVariant* reply = call(r, kAction, "GetActions", nullptr, "(a(sss))", d);
    if (!reply) return;
    GVariant* list = g_variant_get_child_value(reply, 0);
    const gsize n = g_variant_n_children(list);
    for (gsize i = 0; i < n && i < 16; ++i) {
      const gchar* name = nullptr;
      const gchar* description = nullptr;
      const gchar* binding = nullptr;
      g_variant_get_child(list, i, "(&s&s&s)", &name, &description, &binding);
      f.actions.emplace_back(name ? name : "");
      if (i == 0 && binding) f.keyBinding = binding;
    }
    g_variant_unref(list);
    g_variant_unref(reply);
    // Qt leaves the binding out of the list and gives it only when asked for it ("Ctrl+O").
    if (n > 0 && f.keyBinding.empty()) {
      if (GVariant* b = call(r, kAction, "GetKeyBinding", g_variant_new("(i)", 0), "(s)", d)) {
        const gchar* s = nullptr;
        g_variant_get(b, "(&s)", &s);
        if (s) f.keyBinding = s;
        g_variant_unref(b);
      }
    }
  }
  bool isApplication(const Ref& r, const Deadline& d) {
    const auto role = this->role(r, d);
    return role && (*role == ATSPI_ROLE_APPLICATION || *role == ATSPI_ROLE_DESKTOP_FRAME);
  }
  // A window of its own: a window's role, or a child of the application (a Qt window without a
  // frame says "filler").
  bool topLevel(const Ref& r, int role, const Deadline& d) {
    if (isTopLevelRole(role)) return true;
    const Ref p = parentOf(r, d);
    return !p.null() && isApplication(p, d);
  }

  int pidOfBus(const std::string& name, const Deadline& d) {
    GVariant* reply = call(Ref{"org.freedesktop.DBus", "/org/freedesktop/DBus"}, "org.freedesktop.DBus",
                           "GetConnectionUnixProcessID", g_variant_new("(s)", name.c_str()), "(u)", d);
    if (!reply) return 0;
    guint32 pid = 0;
    g_variant_get(reply, "(u)", &pid);
    g_variant_unref(reply);
    return static_cast<int>(pid);
  }

  // The application root of `pid`, looked up again among the registry's children when unknown.
  Ref application(int pid, const Deadline& d) {
    std::string known;
    {
      std::lock_guard<std::mutex> lock(m);
      if (auto it = appsByPid.find(pid); it != appsByPid.end()) known = it->second;
    }
    // Asked of the bus itself, which always answers.
    if (!known.empty() && pidOfBus(known, d) == pid) return Ref{known, "/org/a11y/atspi/accessible/root"};
    const auto apps = childrenOf(Ref{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"}, d);
    if (!apps) return {};
    for (const Ref& app : *apps) {
      if (pidOfBus(app.bus, d) != pid) continue;
      std::lock_guard<std::mutex> lock(m);
      appsByPid[pid] = app.bus;
      return app;
    }
    return {};
  }

  // The top-level window of `pid` nearest `window` (X root coordinates), holding `holding`.
  Ref topLevelOf(int pid, const Rect& window, const std::optional<Point>& holding, const Deadline& d) {
    const Ref app = application(pid, d);
    if (app.null()) return {};
    const auto windows = childrenOf(app, d);
    if (!windows) return {};
    Ref best;
    double bestDistance = 0;
    for (const Ref& w : *windows) {
      const std::optional<Rect> r = extents(w, d);
      if (!r || (holding && !rectContainsPoint(*r, *holding))) continue;
      const double dist = distance(*r, window);
      if (best.null() || dist < bestDistance) {
        best = w;
        bestDistance = dist;
      }
    }
    return best;
  }

  // The number naming `r`; 0 for none.
  std::uint32_t nameOf(const Ref& r, int pid, std::uint32_t window) {
    if (r.null()) return 0;
    std::string key = r.bus + "|" + r.path;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = byKey.find(key); it != byKey.end()) {
      if (!nodes[it->second].window) nodes[it->second].window = window;
      return it->second;
    }
    if (nodes.size() >= kMaxNodes) return 0;
    nodes.push_back(Node{r, pid, window});
    const auto id = static_cast<std::uint32_t>(nodes.size() - 1);
    byKey.emplace(std::move(key), id);
    return id;
  }
  Node node(std::uint32_t id) const {
    std::lock_guard<std::mutex> lock(m);
    return id > 0 && id < nodes.size() ? nodes[id] : Node{};
  }

  // A tab list's tabs, and which of them is selected.
  std::optional<Tabs> tabsOf(const Node& list, const Deadline& d) {
    const auto kids = childrenOf(list.ref, d);
    if (!kids) return std::nullopt;
    struct Kid {
      Ref ref;
      int role = 0;
    };
    std::vector<Kid> shown;
    bool anyTab = false;
    for (const Ref& k : *kids) {
      const auto role = this->role(k, d);
      const auto e = extents(k, d);
      if (!role || !e || e->size.width <= 0 || e->size.height <= 0) continue;
      anyTab = anyTab || *role == ATSPI_ROLE_PAGE_TAB;
      shown.push_back(Kid{k, *role});
    }
    if (d.gaveUp) return std::nullopt;
    std::vector<Ref> tabRefs;
    for (const Kid& k : shown)
      if (!anyTab || k.role == ATSPI_ROLE_PAGE_TAB) tabRefs.push_back(k.ref);
    Tabs out;
    for (const Ref& t : tabRefs) out.tabs.push_back(nameOf(t, list.pid, list.window));
    if (GVariant* v = property(Ref{list.ref.bus, "/org/a11y/atspi/accessible/root"}, "org.a11y.atspi.Application",
                               "ToolkitName", d)) {
      out.wheelStepsItself =
          g_variant_is_of_type(v, G_VARIANT_TYPE_STRING) && std::string(g_variant_get_string(v, nullptr)) == "Qt";
      g_variant_unref(v);
    }
    auto indexOf = [&](const Ref& r) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < tabRefs.size(); ++i)
        if (tabRefs[i] == r) return i;
      return std::nullopt;
    };
    if (hasInterface(list.ref, kSelection, d)) {
      if (GVariant* reply = call(list.ref, kSelection, "GetSelectedChild", g_variant_new("(i)", 0), "((so))", d)) {
        GVariant* so = g_variant_get_child_value(reply, 0);
        out.selected = indexOf(refOf(so));
        g_variant_unref(so);
        g_variant_unref(reply);
      }
    }
    for (std::size_t i = 0; i < tabRefs.size() && !out.selected; ++i)
      if (stateIn(states(tabRefs[i], d), ATSPI_STATE_SELECTED)) out.selected = i;
    // Qt marks no tab: the page shown beside the list, among as many pages as there are tabs.
    if (!out.selected && !tabRefs.empty()) {
      const Ref holder = parentOf(list.ref, d);
      const auto siblings = holder.null() ? std::nullopt : childrenOf(holder, d);
      for (std::size_t s = 0; siblings && s < siblings->size() && !out.selected && !d.gaveUp; ++s) {
        if ((*siblings)[s] == list.ref) continue;
        const auto pages = childrenOf((*siblings)[s], d);
        if (!pages || pages->size() != tabRefs.size()) continue;
        std::optional<std::size_t> showing;
        int count = 0;
        for (std::size_t i = 0; i < pages->size(); ++i) {
          if (stateIn(states((*pages)[i], d), ATSPI_STATE_SHOWING)) {
            showing = i;
            ++count;
          }
        }
        if (count == 1) out.selected = showing;
      }
    }
    if (d.gaveUp) return std::nullopt;
    return out;
  }
};

AtspiClient::AtspiClient(std::function<std::string()> announced, std::function<void(const char*)> asking)
    : impl_(std::make_unique<Impl>()) {
  impl_->announced = std::move(announced);
  impl_->asking = std::move(asking);
}

AtspiClient::~AtspiClient() = default;

bool AtspiClient::available() const {
  std::lock_guard<std::mutex> lock(impl_->m);
  return !impl_->tried || impl_->available;
}

std::optional<std::uint32_t> AtspiClient::elementAt(int pid, Point point, Rect window, double timeout,
                                                    bool* unanswered) {
  if (impl_->asking) impl_->asking("the element at a point");
  const Deadline d(timeout);
  struct Tell {
    const Deadline& d;
    bool* out;
    ~Tell() {
      if (out) *out = d.gaveUp;
    }
  } tell{d, unanswered};
  const Ref top = impl_->topLevelOf(pid, window, point, d);
  if (top.null()) return std::nullopt;
  const int x = static_cast<int>(std::floor(point.x)), y = static_cast<int>(std::floor(point.y));
  Ref cur = top;
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    GVariant* reply =
        impl_->call(cur, kComponent, "GetAccessibleAtPoint", g_variant_new("(iiu)", x, y, 0u), "((so))", d);
    if (!reply) break;
    GVariant* so = g_variant_get_child_value(reply, 0);
    const Ref child = refOf(so);
    g_variant_unref(so);
    g_variant_unref(reply);
    if (child.null() || child == cur) break;
    // A child that does not hold the point (a notebook tab answers with its page) is not taken.
    const std::optional<Rect> e = impl_->extents(child, d);
    if (!e || !rectContainsPoint(*e, point)) break;
    cur = child;
  }
  if (d.gaveUp) return std::nullopt;
  // The window itself stands for its top level; what lies inside it gets names.
  if (cur == top) return std::nullopt;
  const std::uint32_t id = impl_->nameOf(cur, pid, 0);
  if (!id) return std::nullopt;
  return id;
}

std::optional<std::uint32_t> AtspiClient::findMenuBar(int pid, Rect window, int maxNodes, double timeout) {
  if (impl_->asking) impl_->asking("the menu bar");
  const Deadline d(timeout);
  const Ref top = impl_->topLevelOf(pid, window, std::nullopt, d);
  if (top.null()) return std::nullopt;
  // Breadth first: a menu bar lies near the top, however deep the containers around it.
  std::vector<Ref> level{top};
  int seen = 0;
  for (int depth = 0; depth < kMaxDepth && !level.empty() && seen < maxNodes && !d.gaveUp; ++depth) {
    std::vector<Ref> next;
    for (const Ref& a : level) {
      const auto kids = impl_->childrenOf(a, d);
      if (!kids) continue;
      for (const Ref& c : *kids) {
        if (++seen > maxNodes || d.gaveUp) break;
        const auto role = impl_->role(c, d);
        if (!role) continue;
        if (*role == ATSPI_ROLE_MENU_BAR) return impl_->nameOf(c, pid, 0);
        // What cannot hold a menu bar is not walked: menus, lists and tables of many rows.
        switch (*role) {
          case ATSPI_ROLE_MENU:
          case ATSPI_ROLE_POPUP_MENU:
          case ATSPI_ROLE_MENU_ITEM:
          case ATSPI_ROLE_LIST:
          case ATSPI_ROLE_LIST_BOX:
          case ATSPI_ROLE_TABLE:
          case ATSPI_ROLE_TREE_TABLE:
          case ATSPI_ROLE_TREE:
          case ATSPI_ROLE_TEXT:
          case ATSPI_ROLE_DOCUMENT_WEB:
          case ATSPI_ROLE_DOCUMENT_FRAME: break;
          default: next.push_back(c);
        }
      }
    }
    level = std::move(next);
  }
  return std::nullopt;
}

std::optional<AtspiFacts> AtspiClient::facts(std::uint32_t node, double timeout, bool naming) {
  if (impl_->asking) impl_->asking("an element's facts");
  const Impl::Node n = impl_->node(node);
  if (n.ref.null()) return std::nullopt;
  const Deadline d(timeout);
  Impl& c = *impl_;
  // The first question that goes to the client: one that does not answer is not asked more.
  const auto role = c.role(n.ref, d);
  if (!role) return std::nullopt;
  AtspiFacts f;
  f.role = *role;
  const auto menuItems = [&] {
    if (f.role == ATSPI_ROLE_MENU) {
      f.itemsNode = node;
    } else if (f.role == ATSPI_ROLE_MENU_ITEM && c.childCount(n.ref, d) > 0) {
      // Qt's menu titles and submenu items hold a pop-up menu with the items.
      const auto kids = c.childrenOf(n.ref, d);
      if (kids && !kids->empty() && c.role(kids->front(), d) == ATSPI_ROLE_POPUP_MENU) {
        f.isMenu = true;
        f.itemsNode = c.nameOf(kids->front(), n.pid, n.window);
      }
    }
  };
  if (naming) {
    f.name = c.text(n.ref, "Name", d).value_or("");
    menuItems();
    const Ref up = c.parentOf(n.ref, d);
    if (!up.null()) f.parentRole = c.role(up, d).value_or(0);
    if (d.gaveUp) return std::nullopt;
    nameRole(f);
    return f;
  }
  f.roleName = c.roleName(n.ref, d);
  f.name = c.text(n.ref, "Name", d).value_or("");
  f.description = c.text(n.ref, "Description", d).value_or("");
  f.extents = c.extents(n.ref, d);
  const std::vector<std::uint32_t> states = c.states(n.ref, d);
  f.enabled = stateIn(states, ATSPI_STATE_ENABLED) || stateIn(states, ATSPI_STATE_SENSITIVE);
  f.focused = stateIn(states, ATSPI_STATE_FOCUSED);
  f.selected = stateIn(states, ATSPI_STATE_SELECTED);
  f.checked = stateIn(states, ATSPI_STATE_CHECKED) || stateIn(states, ATSPI_STATE_PRESSED);
  f.checkable = stateIn(states, ATSPI_STATE_CHECKABLE);
  f.showing = stateIn(states, ATSPI_STATE_SHOWING);
  c.actions(n.ref, f, d);
  f.indexInParent = c.indexInParent(n.ref, d);
  menuItems();
  // How far below its top-level window it sits, and that window's extents.
  Ref up = c.parentOf(n.ref, d);
  for (int depth = 0; !up.null() && depth < kMaxDepth && !d.gaveUp; ++depth) {
    const auto r = c.role(up, d);
    if (!r) break;
    if (depth == 0) {
      f.parentRole = *r;
      f.inTabList = *r == ATSPI_ROLE_PAGE_TAB_LIST;
      f.selectable = c.hasInterface(up, kSelection, d);
    }
    if (*r == ATSPI_ROLE_APPLICATION || *r == ATSPI_ROLE_DESKTOP_FRAME) break;
    const Ref above = c.parentOf(up, d);
    if (isTopLevelRole(*r) || (!above.null() && c.isApplication(above, d))) {
      f.depthBelowFrame = depth;
      f.frame = c.extents(up, d);
      break;
    }
    up = above;
  }
  if (d.gaveUp) return std::nullopt;
  nameRole(f);
  return f;
}

std::optional<std::vector<std::uint32_t>> AtspiClient::children(std::uint32_t node, double timeout) {
  if (impl_->asking) impl_->asking("an element's children");
  const Impl::Node n = impl_->node(node);
  if (n.ref.null()) return std::nullopt;
  const Deadline d(timeout);
  const auto kids = impl_->childrenOf(n.ref, d);
  if (!kids) return std::nullopt;
  std::vector<std::uint32_t> out;
  for (const Ref& k : *kids) out.push_back(impl_->nameOf(k, n.pid, n.window));
  return out;
}

std::optional<std::uint32_t> AtspiClient::parent(std::uint32_t node, double timeout) {
  if (impl_->asking) impl_->asking("an element's parent");
  const Impl::Node n = impl_->node(node);
  if (n.ref.null()) return std::nullopt;
  const Deadline d(timeout);
  const Ref p = impl_->parentOf(n.ref, d);
  if (p.null()) return std::nullopt;
  const auto role = impl_->role(p, d);
  if (!role) return std::nullopt;
  const bool top = impl_->topLevel(p, *role, d);
  if (d.gaveUp) return std::nullopt;
  return top ? 0 : impl_->nameOf(p, n.pid, n.window);
}

std::optional<AtspiClient::Tabs> AtspiClient::tabs(std::uint32_t list, double timeout) {
  if (impl_->asking) impl_->asking("a tab list's tabs");
  const Impl::Node n = impl_->node(list);
  if (n.ref.null()) return std::nullopt;
  const Deadline d(timeout);
  return impl_->tabsOf(n, d);
}

bool AtspiClient::press(std::uint32_t node, double timeout) {
  if (impl_->asking) impl_->asking("an element's action");
  const Impl::Node n = impl_->node(node);
  if (n.ref.null()) return false;
  const Deadline d(timeout);
  Impl& c = *impl_;
  AtspiFacts f;
  c.actions(n.ref, f, d);
  if (!f.actions.empty()) {
    GVariant* reply = c.call(n.ref, kAction, "DoAction", g_variant_new("(i)", 0), "(b)", d);
    if (!reply) return false;
    gboolean ok = FALSE;
    g_variant_get(reply, "(b)", &ok);
    g_variant_unref(reply);
    return ok;
  }
  if (d.gaveUp) return false;
  // A notebook's tab has no action of its own: its list selects it.
  const Ref p = c.parentOf(n.ref, d);
  const int index = c.indexInParent(n.ref, d);
  if (p.null() || index < 0 || !c.hasInterface(p, kSelection, d)) return false;
  GVariant* reply = c.call(p, kSelection, "SelectChild", g_variant_new("(i)", index), "(b)", d);
  if (!reply) return false;
  gboolean ok = FALSE;
  g_variant_get(reply, "(b)", &ok);
  g_variant_unref(reply);
  return ok;
}

bool AtspiClient::known(std::uint32_t node) const {
  std::lock_guard<std::mutex> lock(impl_->m);
  return node > 0 && node < impl_->nodes.size();
}

int AtspiClient::pidOf(std::uint32_t node) const { return impl_->node(node).pid; }

std::uint32_t AtspiClient::windowOf(std::uint32_t node) const { return impl_->node(node).window; }

void AtspiClient::setWindow(std::uint32_t node, std::uint32_t window) {
  std::lock_guard<std::mutex> lock(impl_->m);
  if (node > 0 && node < impl_->nodes.size()) impl_->nodes[node].window = window;
}

}  // namespace platform::x11
