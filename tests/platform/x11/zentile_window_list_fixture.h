// zentile_window_list_fixture.h: the real Zentile program on a private display under openbox
// without key bindings (or another manager a scenario names), with three xterms, for the window
// list's end-to-end scenarios; two watchers of what the X server shows while a list maps or hands
// over; and the places the list logs for its rows and control row, and a media player's properties.
#pragma once

#include <xcb/xcb.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/bundle_identity.h"
#include "platform/settings_store/plist_json.h"
#include "settings/hot_key_record.h"
#include "tests/platform/x11/map_picture_watch.h"
#include "tests/platform/x11/outside_view.h"
#include "tests/platform/x11/x11_fixture.h"

namespace zentile_test {

using platform::PlistValue;

class ZentileWindowList : public X11Test {
 protected:
  // Under openbox unless a scenario names another manager.
  explicit ZentileWindowList(const std::string& manager = "openbox") : display(manager) {}
  void startZentile(const platform::PlistDictionary& settings) {
    QDir(configDir.path()).mkpath("Zentile");
    QFile f(configDir.filePath(QString("Zentile/") + platform::bundle::kZentileIdentifier + ".json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(platform::plist_json::writeSettingsFile(settings)));
    f.close();
    output = configDir.filePath("zentile.txt").toStdString();
    zentile = startZentileProgram(
        display.display(), configDir.path().toStdString(), output,
        "zentile.app.info=true;zentile.app.debug=true;zentile.features.window_list.debug=true" + moreLogging);
    children_.push_back(zentile);
  }
  // Zentile's resident shared memory in kB (its X backing stores live there), -1 when unread.
  long zentileSharedKb() const {
    QFile status(QString("/proc/%1/status").arg(zentile));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("RssShmem:")) return std::strtol(line.constData() + 9, nullptr, 10);
    return -1;
  }
  // The largest System V shared-memory segment Zentile has attached, in kB (0 when none, -1 unread).
  long zentileLargestSegmentKb() const {
    QFile maps(QString("/proc/%1/maps").arg(zentile));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    long largest = 0;
    for (const QByteArray& line : maps.readAll().split('\n')) {
      if (!line.contains("/SYSV")) continue;
      const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
      if (range.size() == 2)
        largest =
            std::max(largest, long((range[1].toULongLong(nullptr, 16) - range[0].toULongLong(nullptr, 16)) / 1024));
    }
    return largest;
  }
  // Further logging rules for Zentile (";zentile.app.debug=true"), set before it starts.
  std::string moreLogging;
  std::string zentileOutput() const { return fileText(output); }
  bool logged(const std::string& text) const { return zentileOutput().find(text) != std::string::npos; }
  // How many times Zentile has logged a text so far.
  std::size_t timesLogged(const std::string& text) const { return occurrences(zentileOutput(), text); }
  static std::size_t occurrences(const std::string& log, const std::string& text) {
    std::size_t n = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // Every switch's preview has handed over to its window (until then it lies above a new list).
  bool previewHandOversEnded() const {
    const std::string log = zentileOutput();
    return occurrences(log, "the preview hands over to") <= occurrences(log, "the preview handed over");
  }
  std::string runOnDisplay(const std::vector<std::string>& args) {
    return display.runToEnd(args, configDir.filePath("client.txt").toStdString());
  }
  // Whether another client can grab Alt-Tab now (it is free), releasing it again.
  bool altTabIsFree() {
    xcb_connection_t* c = xcb_connect(display.display().c_str(), nullptr);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto& map = x().keyboard.modifierMap();
    const xcb_keycode_t tab = x().keyboard.keycodeForVirtualKey(platform::kVK_Tab);
    xcb_generic_error_t* err =
        xcb_request_check(c, xcb_grab_key_checked(c, 1, root, map.alt, tab, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool free = err == nullptr;
    std::free(err);
    if (free) xcb_request_check(c, xcb_ungrab_key_checked(c, tab, root, map.alt));
    xcb_disconnect(c);
    return free;
  }
  void startXterm(const std::string& title, const std::string& geometry) {
    std::vector<std::string> command{"sleep", "300"};
    if (keepTyped) command = {"sh", "-c", "exec cat >\"$0\"", typedInto(title)};
    std::vector<std::string> args{"xterm", "-fn", "fixed", "-T", title, "-geometry", geometry, "-e"};
    args.insert(args.end(), command.begin(), command.end());
    children_.push_back(spawnWithEnv(args, {"DISPLAY=" + display.display()}));
  }
  // Set before the scene starts: each xterm's shell keeps the lines typed into it in a file.
  bool keepTyped = false;
  std::string typedInto(const std::string& title) const {
    return configDir.filePath(QString::fromStdString(title + "-typed.txt")).toStdString();
  }
  std::vector<std::string> search(const std::vector<std::string>& criteria) {
    return display.searchWindows(criteria, configDir.filePath("client.txt").toStdString());
  }
  // Zentile's viewable windows (decimal ids).
  std::vector<std::string> zentileIds() { return search({"--onlyvisible", "--class", "Zentile"}); }
  bool mapped(const std::string& title) { return !search({"--onlyvisible", "--name", "^" + title + "$"}).empty(); }

  std::string activeTitle() { return runOnDisplay({"xdotool", "getactivewindow", "getwindowname"}); }
  bool active(const std::string& title) { return activeTitle() == title + "\n"; }
  void activate(const std::string& title) {
    activateTitled([&](const std::vector<std::string>& a) { return runOnDisplay(a); }, title);
  }
  // Activates `title` as a pager does and waits until the server has it active and Zentile has
  // recorded it in use. Zentile follows the active window as a state: a second activation before it
  // read the first would make one change of the two, and the first window would keep its older
  // place in the order of use.
  void use(const std::string& title) {
    // Shown or not (a minimised window is used again too).
    const auto ids = search({"--name", "^" + title + "$"});
    ASSERT_EQ(ids.size(), 1u) << title;
    // The manager may have left the focus on it at its start: then nothing changes.
    if (active(title)) return;
    const std::size_t since = zentileOutput().size();
    activate(title);
    ASSERT_TRUE(waitFor([&] { return active(title); }, 10)) << title << " " << activeTitle();
    ASSERT_TRUE(waitFor([&] { return recordedInUse(ids.front(), since); }, 20))
        << "Zentile never recorded " << title << " in use\n"
        << zentileOutput();
  }
  // Whether Zentile said, after `since` in its output, that it recorded window `id` (decimal) in use.
  bool recordedInUse(const std::string& id, std::size_t since) const {
    return zentileOutput().find("window " + id + " recorded as in use", since) != std::string::npos;
  }
  // The three xterms, used in the order one, two, three: three is active, two the one before.
  void startScene(const platform::PlistDictionary& settings) {
    ASSERT_FALSE(display.display().empty()) << "a private display";
    startXterm("wl-one", "40x10+60+60");
    startXterm("wl-two", "40x10+400+60");
    startXterm("wl-three", "40x10+740+60");
    for (const char* t : {"wl-one", "wl-two", "wl-three"}) ASSERT_TRUE(waitFor([&] { return mapped(t); }, 20)) << t;
    ASSERT_TRUE(altTabIsFree()) << "another client holds Alt-Tab before the test";
    startZentile(settings);
    ASSERT_TRUE(waitFor([&] { return logged("window tracking took in"); }, 20)) << zentileOutput();
    // A key another program holds (IceWM holds some): the notice that says so is answered before
    // the xterms are used. The keys held are told before the start line.
    ASSERT_TRUE(waitFor([&] { return logged("started"); }, 20)) << zentileOutput();
    if (logged("is held by another program")) {
      ASSERT_TRUE(answerZentileNotice(zentile, [this](const std::vector<std::string>& a) { return runOnDisplay(a); }));
    }
    for (const char* t : {"wl-one", "wl-two", "wl-three"}) use(t);
  }
  // The list panel's frame when it shows (the manager's frame around a window at least 600 wide).
  std::optional<Rect> shownPanel() {
    OutsideView view(display.display());
    for (const std::string& id : zentileIds()) {
      const Rect r = view.frameOf(static_cast<xcb_window_t>(std::stoul(id)));
      if (r.size.width >= 600) return r;
    }
    return std::nullopt;
  }

  std::string windowId(const std::string& title) {
    const auto ids = search({"--name", "^" + title + "$"});
    return ids.empty() ? "" : ids.front();
  }
  bool iconic(const std::string& title) {
    const std::string id = windowId(title);
    return !id.empty() && runOnDisplay({"xprop", "-id", id, "WM_STATE"}).find("Iconic") != std::string::npos;
  }
  // The window's _NET_WM_DESKTOP, -1 when it has none (or is gone).
  int desktopOf(const std::string& title) {
    const std::string id = windowId(title);
    if (id.empty()) return -1;
    const std::string out = runOnDisplay({"xprop", "-id", id, "_NET_WM_DESKTOP"});
    const auto at = out.find("= ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 2);
  }
  bool exists(const std::string& title) { return !windowId(title).empty(); }
  // Opens the grid with Alt+Super+Tab held, until it says it opened after `since` in the log.
  bool openGrid(std::size_t since) {
    runOnDisplay({"xdotool", "keydown", "alt", "keydown", "super"});
    runOnDisplay({"xdotool", "key", "Tab"});
    return waitFor([&] { return zentileOutput().find("opened (type", since) != std::string::npos; }, 10);
  }
  // In the grid opened after `since`: the Tab presses from its first selection to window `id`'s
  // item, -1 when it has none.
  int gridStepsTo(const std::string& id, std::size_t since) {
    const std::string opening = zentileOutput().substr(since);
    std::vector<std::string> items;
    for (std::size_t at = opening.find("  window "); at != std::string::npos; at = opening.find("  window ", at + 1))
      items.push_back(opening.substr(at + 9, opening.find(' ', at + 9) - at - 9));
    const auto first = opening.find("first selection ");
    const auto at = std::find(items.begin(), items.end(), id);
    if (first == std::string::npos || at == items.end()) return -1;
    const std::size_t selected = std::strtoul(opening.c_str() + first + 16, nullptr, 10);
    return int((std::size_t(at - items.begin()) + items.size() - selected) % items.size());
  }
  // Holds Alt, presses Tab and waits for the panel.
  void openHeld() {
    runOnDisplay({"xdotool", "keydown", "alt"});
    runOnDisplay({"xdotool", "key", "Tab"});
    ASSERT_TRUE(waitFor([&] { return shownPanel().has_value(); }, 10)) << zentileOutput();
  }

  PrivateDisplay display;
  QTemporaryDir configDir;
  std::string output;
  pid_t zentile = -1;
};

// Counts the windows at least 600 points wide that map on the root (the panel's frame) while it
// lives: the quick switch must map none.
class LargeMapWatch {
 public:
  explicit LargeMapWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  ~LargeMapWatch() { xcb_disconnect(c_); }
  int largeMaps() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, m->window), nullptr)};
        if (g && g->width >= 600) ++count_;
      }
      std::free(e);
    }
    return count_;
  }

 private:
  xcb_connection_t* c_;
  int count_ = 0;
};

// Quick looks at the root's mapped Zentile windows and the manager's stacking, many a second, to
// follow the preview's hand-over as it happens.
class HandOverWatch {
 public:
  struct Look {
    bool list = false;                   // a Zentile window at least 600 wide (the list panel)
    bool preview = false;                // a Zentile window lying over the given frame as the preview does
    xcb_window_t top = XCB_WINDOW_NONE;  // the manager's front client
  };
  explicit HandOverWatch(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    wmClass_ = atom("WM_CLASS");
    stacking_ = atom("_NET_CLIENT_LIST_STACKING");
  }
  ~HandOverWatch() { xcb_disconnect(c_); }
  Look look(const Rect& frame, const Rect& client) {
    Look out;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr)};
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree.get());
    const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
    const auto over = [&](const Rect& r, const Rect& w) {
      return near(r.origin.x, w.origin.x - 28) && near(r.origin.y, w.origin.y - 20) &&
             near(r.size.width, w.size.width + 56) && near(r.size.height, w.size.height + 56);
    };
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      Reply<xcb_get_window_attributes_reply_t> a{
          xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, kids[i]), nullptr)};
      if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) continue;
      Reply<xcb_get_property_reply_t> cls{
          xcb_get_property_reply(c_, xcb_get_property(c_, 0, kids[i], wmClass_, XCB_ATOM_STRING, 0, 64), nullptr)};
      if (!cls) continue;
      const std::string name(static_cast<const char*>(xcb_get_property_value(cls.get())),
                             xcb_get_property_value_length(cls.get()));
      if (name.find("Zentile") == std::string::npos) continue;
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c_, xcb_get_geometry(c_, kids[i]), nullptr)};
      if (!g) continue;
      const Rect r(g->x, g->y, g->width, g->height);
      if (g->width >= 600) out.list = true;
      if (over(r, frame) || over(r, client)) out.preview = true;
    }
    Reply<xcb_get_property_reply_t> st{
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, stacking_, XCB_ATOM_WINDOW, 0, 1024), nullptr)};
    if (st && xcb_get_property_value_length(st.get()) >= 4) {
      const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(st.get()));
      out.top = ids[xcb_get_property_value_length(st.get()) / 4 - 1];
    }
    return out;
  }

 private:
  xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> r{
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(strlen(name)), name), nullptr)};
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t wmClass_ = XCB_ATOM_NONE, stacking_ = XCB_ATOM_NONE;
};

// Where the last opening put each row and the expand button, from Zentile's debug lines.
struct PointerTargets {
  std::map<std::string, std::pair<int, int>> rows;  // by title
  std::optional<std::pair<int, int>> expand;
};

inline PointerTargets lastPointerTargets(const std::string& log) {
  PointerTargets out;
  const std::size_t from = log.rfind("expand button at ");
  if (from == std::string::npos) return out;
  int x = 0, y = 0;
  if (std::sscanf(log.c_str() + from, "expand button at %d %d", &x, &y) == 2) out.expand = std::make_pair(x, y);
  // The rows of that opening come just before its expand button.
  std::size_t start = log.rfind("opening", from);
  start = start == std::string::npos ? 0 : start;
  for (std::size_t at = log.find("row ", start); at != std::string::npos && at < from; at = log.find("row ", at + 4)) {
    const std::size_t q1 = log.find('"', at), q2 = log.find('"', q1 + 1);
    if (q1 == std::string::npos || q2 == std::string::npos || q2 > from) break;
    if (std::sscanf(log.c_str() + q2 + 1, " at %d %d", &x, &y) == 2)
      out.rows[log.substr(q1 + 1, q2 - q1 - 1)] = std::make_pair(x, y);
  }
  return out;
}

// The control row's places as last logged in `log`: "button 1" to "button 3" and "knob" to their
// centre, "bar" to its left and right ends.
inline std::map<std::string, std::pair<int, int>> lastControlPlaces(const std::string& log) {
  std::map<std::string, std::pair<int, int>> out;
  const std::size_t at = log.rfind("control row places:");
  if (at == std::string::npos) return out;
  const std::string line = log.substr(at, log.find('\n', at) - at);
  int x = 0, y = 0;
  for (const char* button : {"button 1", "button 2", "button 3"})
    if (const auto p = line.find(button);
        p != std::string::npos && std::sscanf(line.c_str() + p + 8, " at %d %d", &x, &y) == 2)
      out[button] = {x, y};
  if (const auto p = line.find("knob at ");
      p != std::string::npos && std::sscanf(line.c_str() + p, "knob at %d %d", &x, &y) == 2)
    out["knob"] = {x, y};
  if (const auto p = line.find("bar from ");
      p != std::string::npos && std::sscanf(line.c_str() + p, "bar from %d to %d", &x, &y) == 2)
    out["bar"] = {x, y};
  return out;
}

// A property of the media player "org.mpris.MediaPlayer2.<player>" as a client of the session bus
// reads it (Volume, PlaybackStatus); invalid unanswered.
inline QVariant mprisPlayerProperty(const std::string& player, const char* name) {
  QDBusMessage get =
      QDBusMessage::createMethodCall(QStringLiteral("org.mpris.MediaPlayer2.") + QString::fromStdString(player),
                                     QStringLiteral("/org/mpris/MediaPlayer2"),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.mpris.MediaPlayer2.Player") << QString::fromLatin1(name);
  const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 2000);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  return qvariant_cast<QDBusVariant>(reply.arguments().first()).variant();
}

}  // namespace zentile_test
