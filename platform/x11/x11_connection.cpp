#include "platform/x11/x11_connection.h"

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/randr.h>
#include <xcb/res.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include "platform/runtime.h"
#include "platform/x11/x11_legacy_text.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

Q_LOGGING_CATEGORY(lcX11, "zentile.platform.x11", QtWarningMsg)

void FreeDeleter::operator()(void* p) const { std::free(p); }

std::unique_ptr<Connection> Connection::open(const char* displayName) {
  int screenNumber = 0;
  xcb_connection_t* conn = xcb_connect(displayName, &screenNumber);
  if (!conn || xcb_connection_has_error(conn)) {
    if (conn) xcb_disconnect(conn);
    return nullptr;
  }
  std::unique_ptr<Connection> c(new Connection);
  c->conn_ = conn;
  c->screenNumber_ = screenNumber;
  if (displayName) c->displayName_ = displayName;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
  // A screen number the server lacks (":0.7") leaves no screen to work on.
  if (screenNumber < 0 || screenNumber >= it.rem) return nullptr;
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
  c->screen_ = it.data;

  xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(conn, &c->ewmh_);
  c->ewmhReady_ = xcb_ewmh_init_atoms_replies(&c->ewmh_, cookies, nullptr) != 0;
  if (!c->ewmhReady_) return nullptr;

  // Extensions: each is optional; the areas that need one answer as "absent" without it.
  auto randrCookie = xcb_randr_query_version(conn, 1, 5);
  // The highest version this program knows; the server answers with what it offers up to it.
  auto xiCookie = xcb_input_xi_query_version(conn, 2, 4);
  auto xtestCookie = xcb_test_get_version(conn, 2, 2);
  auto compositeCookie = xcb_composite_query_version(conn, 0, 4);
  auto resCookie = xcb_res_query_version(conn, 1, 2);
  // Asked once before any other damage request, as the extension requires.
  auto damageCookie = xcb_damage_query_version(conn, 1, 1);
  if (Reply<xcb_randr_query_version_reply_t> r{xcb_randr_query_version_reply(conn, randrCookie, nullptr)}) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn, &xcb_randr_id);
    if (ext && ext->present && (r->major_version > 1 || r->minor_version >= 5)) c->randrFirstEvent_ = ext->first_event;
  }
  if (Reply<xcb_input_xi_query_version_reply_t> r{xcb_input_xi_query_version_reply(conn, xiCookie, nullptr)}) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn, &xcb_input_id);
    if (ext && ext->present && r->major_version >= 2) {
      c->xiOpcode_ = ext->major_opcode;
      c->xiMinor_ = r->major_version > 2 ? 99 : r->minor_version;
    }
  }
  if (Reply<xcb_test_get_version_reply_t> r{xcb_test_get_version_reply(conn, xtestCookie, nullptr)}) {
    c->hasXTest_ = true;
  }
  if (Reply<xcb_composite_query_version_reply_t> r{xcb_composite_query_version_reply(conn, compositeCookie, nullptr)}) {
    c->hasComposite_ = true;
  }
  if (Reply<xcb_res_query_version_reply_t> r{xcb_res_query_version_reply(conn, resCookie, nullptr)}) {
    c->hasXRes_ = r->server_major > 1 || (r->server_major == 1 && r->server_minor >= 2);
  }
  if (Reply<xcb_damage_query_version_reply_t> r{xcb_damage_query_version_reply(conn, damageCookie, nullptr)}) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(conn, &xcb_damage_id);
    if (ext && ext->present) c->damageFirstEvent_ = ext->first_event;
  }

  // Root events: the client list, the active window and the desktops are root properties; RandR
  // tells of output changes, and a monitor set or deleted by a client only reconfigures the root.
  const std::uint32_t rootMask =
      XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn, c->root(), XCB_CW_EVENT_MASK, &rootMask);
  if (c->hasRandr()) {
    xcb_randr_select_input(
        conn, c->root(),
        XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE | XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
  }
  xcb_flush(conn);
  return c;
}

Connection::~Connection() {
  delete notifier_;
  delete context_.load();
  for (xcb_generic_event_t* e : arrived_) std::free(e);
  if (ewmhReady_) xcb_ewmh_connection_wipe(&ewmh_);
  if (conn_) xcb_disconnect(conn_);
}

xcb_atom_t Connection::atom(const std::string& name) {
  {
    std::lock_guard lock(atomsMutex_);
    auto it = atoms_.find(name);
    if (it != atoms_.end()) return it->second;
  }
  Reply<xcb_intern_atom_reply_t> r{xcb_intern_atom_reply(
      conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr)};
  const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::lock_guard lock(atomsMutex_);
  atoms_[name] = a;
  return a;
}

std::string Connection::atomName(xcb_atom_t a) {
  Reply<xcb_get_atom_name_reply_t> r{xcb_get_atom_name_reply(conn_, xcb_get_atom_name(conn_, a), nullptr)};
  if (!r) return {};
  return std::string(xcb_get_atom_name_name(r.get()), xcb_get_atom_name_name_length(r.get()));
}

int Connection::addListener(Listener listener) {
  const int token = nextToken_++;
  listeners_[token] = std::make_shared<Listener>(std::move(listener));
  return token;
}

void Connection::removeListener(int token) { listeners_.erase(token); }

xcb_timestamp_t Connection::stampOf(const xcb_generic_event_t& e) const {
  switch (e.response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: return reinterpret_cast<const xcb_key_press_event_t&>(e).time;
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: return reinterpret_cast<const xcb_button_press_event_t&>(e).time;
    case XCB_PROPERTY_NOTIFY: return reinterpret_cast<const xcb_property_notify_event_t&>(e).time;
    case XCB_GE_GENERIC:
      // The input extension's events (raw keys, buttons and motion among them) carry it in one
      // place, after the device.
      if (xiOpcode_ < 0 || reinterpret_cast<const xcb_ge_generic_event_t&>(e).extension != xiOpcode_)
        return XCB_CURRENT_TIME;
      return reinterpret_cast<const xcb_input_raw_key_press_event_t&>(e).time;
    default: return XCB_CURRENT_TIME;
  }
}

void Connection::noteServerTime(xcb_timestamp_t time) {
  if (time == XCB_CURRENT_TIME) return;
  const double now = platform::runtime().uptime();
  std::lock_guard lock(timeMutex_);
  // Stamps wrap after 49 days: each is taken as the nearest to the last one.
  const std::int64_t ms = serverMs_ ? *serverMs_ + std::int32_t(time - serverStamp_) : std::int64_t(time);
  const double offset = now - double(ms) / 1000.0;
  if (!serverMs_) {
    serverOffset_ = offset;
  } else {
    // The least delay wins; the estimate may rise slowly, so two clocks that drift apart stay in step.
    serverOffset_ = std::min(offset, serverOffset_ + (now - offsetNotedAt_) * 1e-4);
  }
  offsetNotedAt_ = now;
  if (!serverMs_ || ms > *serverMs_) {
    serverMs_ = ms;
    serverStamp_ = time;
  }
}

double Connection::uptimeAt(xcb_timestamp_t time) const {
  const double now = platform::runtime().uptime();
  std::lock_guard lock(timeMutex_);
  if (!serverMs_ || time == XCB_CURRENT_TIME) return now;
  const std::int64_t ms = *serverMs_ + std::int32_t(time - serverStamp_);
  const double at = double(ms) / 1000.0 + serverOffset_;
  // A stamp far from any the server gave lately is not the server's (a toolkit's own event).
  return at < now - 30 ? now : std::min(now, at);
}

void Connection::dispatch(xcb_generic_event_t* event) {
  const std::uint8_t type = event->response_type & 0x7f;
  // Keys, buttons, pointer motion and the input extension's raw events change no window's facts:
  // a hot key's release arriving mid-operation leaves what was just read valid.
  // Nor does drawing in a window (the DAMAGE extension's notice), nor the focus moving.
  switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
    case XCB_GE_GENERIC: break;
    default:
      if (damageFirstEvent_ < 0 || type != damageFirstEvent_ + XCB_DAMAGE_NOTIFY) ++generation_;
  }
  if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE ||
      type == XCB_PROPERTY_NOTIFY)
    lastTimestamp_ = stampOf(*event);
  // Errors of unchecked requests (a window that vanished meanwhile) are expected and dropped.
  if (type == 0) return;
  // A copy, so a listener may remove itself or others while this event is being delivered.
  std::vector<std::pair<int, std::shared_ptr<Listener>>> current(listeners_.begin(), listeners_.end());
  for (auto& [token, listener] : current) {
    if (listeners_.count(token)) (*listener)(*event);
  }
}

void Connection::pump() {
  ++generation_;
  drain();
}

void Connection::collect() { collect(true); }

void Connection::addArrivalHook(ArrivalHook hook) {
  std::lock_guard lock(eventsMutex_);
  moreArrivalHooks_.push_back(std::move(hook));
}

void Connection::collectRecent() {
  const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  if (now - lastSocketRead_.load(std::memory_order_relaxed) < 500'000) return;
  collect(true);
}

void Connection::collect(bool readSocket) {
  bool kept = false;
  {
    std::lock_guard lock(eventsMutex_);
    if (readSocket)
      lastSocketRead_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    while (xcb_generic_event_t* e = readSocket ? xcb_poll_for_event(conn_) : xcb_poll_for_queued_event(conn_)) {
      const std::uint8_t type = e->response_type & 0x7f;
      if (type == XCB_KEY_PRESS || type == XCB_BUTTON_PRESS) pressesArrived_.fetch_add(1, std::memory_order_relaxed);
      // The clocks are compared as the event is read, not as it is delivered: a busy program that
      // reads two clicks at once would otherwise stamp the first with the moment it got to it and
      // lose the gap between them.
      noteServerTime(stampOf(*e));
      if (arrivalHook_) arrivalHook_(*e);
      for (const ArrivalHook& hook : moreArrivalHooks_) hook(*e);
      arrived_.push_back(e);
      kept = true;
    }
  }
  // Events taken by a background read leave the socket quiet: the main thread would not wake for
  // them until something else woke it.
  if (kept && !onDispatchThread() && !wakePosted_.exchange(true)) {
    if (QObject* context = context_.load()) {
      QMetaObject::invokeMethod(
          context, [this] { pump(); }, Qt::QueuedConnection);
    } else {
      wakePosted_ = false;
    }
  }
}

void Connection::drainRecent() {
  if (!onDispatchThread()) {
    collectRecent();
    return;
  }
  const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  if (now - lastSocketRead_.load(std::memory_order_relaxed) < 500'000) {
    collect(false);  // what came in with the replies just read is no older than the look
    std::lock_guard lock(eventsMutex_);
    if (arrived_.empty()) return;
  }
  drain();
}

void Connection::drain() {
  if (!onDispatchThread()) {
    collectRecent();  // events reach listeners on the main thread only
    return;
  }
  collect();
  if (pumping_ || broken_) return;  // a listener's round trip must not re-enter delivery out of order
  pumping_ = true;
  wakePosted_ = false;
  // The socket was read just above: with nothing there, a second look would find nothing either
  // (reads drain on every call, many times on a hot key's path).
  for (bool read = true;;) {
    xcb_generic_event_t* e = nullptr;
    {
      std::lock_guard lock(eventsMutex_);
      if (!arrived_.empty()) {
        e = arrived_.front();
        arrived_.pop_front();
      }
    }
    if (!e) {
      // Once all is delivered, the socket once more.
      if (read) break;
      collect(true);
      read = true;
      continue;
    }
    read = false;
    dispatch(e);
    std::free(e);
    // What a listener's requests brought in queues behind the rest.
    collect(false);
  }
  if (std::exchange(flushDue_, false)) xcb_flush(conn_);
  pumping_ = false;
  checkBroken();
}

bool Connection::checkBroken() {
  if (broken_) return true;
  const int error = xcb_connection_has_error(conn_);
  if (!error) return false;
  broken_ = true;
  if (lossLogged_) qCWarning(lcX11) << "lost the connection to the X server (xcb error" << error << "); stopping";
  // The dead socket stays readable: without this the event loop would wake for it forever.
  if (notifier_) notifier_->setEnabled(false);
  if (lostHandler_) {
    auto handler = std::move(lostHandler_);
    handler();
  }
  return true;
}

void Connection::flush() {
  ++generation_;  // requests were sent: what they change must be read afresh
  xcb_flush(conn_);
}

void Connection::flushSoon() {
  if (pumping_ && onDispatchThread()) flushDue_ = true;
  else xcb_flush(conn_);
}

void Connection::sync() {
  Reply<xcb_get_input_focus_reply_t> r{xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr)};
}

bool Connection::waitUntil(const std::function<bool()>& done, double timeoutSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
  flush();
  for (;;) {
    if (checkBroken()) return false;
    pump();
    if (done()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd fd{xcb_get_file_descriptor(conn_), POLLIN, 0};
    // Short slices: `done` may depend on state that changes without an event reaching us.
    ::poll(&fd, 1, static_cast<int>(std::min<long long>(left, 10)));
    if (checkBroken()) return false;
  }
}

void Connection::attachToEventLoop() {
  if (notifier_) return;
  context_ = new QObject;
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(conn_), QSocketNotifier::Read);
  QObject::connect(notifier_, &QSocketNotifier::activated, context_.load(), [this] { pump(); });
  // Replies read by our own requests can leave events queued without the socket becoming readable
  // again; drain them before the loop sleeps.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, context_.load(), [this] {
      if (broken_) return;
      pump();
      flush();
    });
  }
}

std::vector<std::uint32_t> Connection::cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                                 std::uint32_t maxLength) {
  Reply<xcb_get_property_reply_t> r{
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, maxLength), nullptr)};
  if (!r || r->format != 32 || r->type != type) return {};
  const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(r.get()));
  const int n = xcb_get_property_value_length(r.get()) / 4;
  return std::vector<std::uint32_t>(data, data + n);
}

std::vector<xcb_window_t> Connection::windows(xcb_window_t window, xcb_atom_t property) {
  return cardinals(window, property, XCB_ATOM_WINDOW, 1 << 16);
}

std::vector<xcb_atom_t> Connection::atoms(xcb_window_t window, xcb_atom_t property) {
  return cardinals(window, property, XCB_ATOM_ATOM);
}

std::optional<std::string> Connection::text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> r{
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, 1 << 14), nullptr)};
  if (!r || r->type != type || r->format != 8) return std::nullopt;
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())), xcb_get_property_value_length(r.get()));
}

std::optional<std::string> Connection::legacyText(xcb_get_property_reply_t* r) {
  if (!r || r->format != 8 || r->type == XCB_ATOM_NONE) return std::nullopt;
  const std::string_view bytes(static_cast<const char*>(xcb_get_property_value(r)),
                               std::size_t(xcb_get_property_value_length(r)));
  if (r->type == XCB_ATOM_STRING) return latin1AsUtf8(bytes);
  if (r->type == ewmh_.UTF8_STRING) return std::string(bytes);
  if (r->type == atom("COMPOUND_TEXT")) return compoundTextAsUtf8(bytes);
  return std::nullopt;
}

std::string Connection::windowTitle(xcb_window_t window) {
  if (auto t = text(window, ewmh_._NET_WM_NAME, ewmh_.UTF8_STRING)) return *t;
  Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
      conn_, xcb_get_property(conn_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 14), nullptr)};
  return legacyText(r.get()).value_or(std::string());
}

std::pair<std::string, std::string> Connection::windowClass(xcb_window_t window) {
  auto raw = text(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
  if (!raw) return {};
  // Two NUL-terminated strings: instance, then class.
  const std::string& s = *raw;
  const std::size_t cut = s.find('\0');
  if (cut == std::string::npos) return {s, s};
  std::string instance = s.substr(0, cut);
  std::string cls = s.substr(cut + 1);
  if (!cls.empty() && cls.back() == '\0') cls.pop_back();
  const std::size_t extra = cls.find('\0');
  if (extra != std::string::npos) cls.resize(extra);
  return {instance, cls};
}

}  // namespace platform::x11
