#include "platform/x11/x11_display_claim.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_log.h"

namespace platform::x11 {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const std::string& name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(r);
  return atom;
}

xcb_window_t selectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const xcb_window_t owner = r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
  std::free(r);
  return owner;
}

// A server time stamp for the selection (the convention forbids CurrentTime): the time of a
// property change on our own window.
xcb_timestamp_t serverTime(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(c);
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    const bool found = (e->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
    const xcb_timestamp_t time = found ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
    std::free(e);
    if (found) return time;
  }
  return XCB_CURRENT_TIME;
}

class X11DisplayClaim final : public DisplayClaim {
 public:
  X11DisplayClaim(xcb_connection_t* c, xcb_window_t window, xcb_atom_t selection, xcb_atom_t reopen,
                  std::function<void()> onReopen)
      : c_(c),
        window_(window),
        selection_(selection),
        reopen_(reopen),
        onReopen_(std::move(onReopen)),
        notifier_(xcb_get_file_descriptor(c), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, [this] { drain(); });
    drain();  // events read while the claim was made
  }
  ~X11DisplayClaim() override {
    notifier_.setEnabled(false);
    xcb_destroy_window(c_, window_);
    xcb_disconnect(c_);  // gives the selection up
  }

 private:
  void drain() {
    if (xcb_connection_has_error(c_)) {
      if (!lost_) qCWarning(lcX11) << "the connection that holds this program's display claim was lost";
      lost_ = true;
      notifier_.setEnabled(false);
      return;
    }
    bool reopened = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const auto type = e->response_type & ~0x80;
      if (type == XCB_CLIENT_MESSAGE && reinterpret_cast<xcb_client_message_event_t*>(e)->type == reopen_)
        reopened = true;
      if (type == XCB_SELECTION_CLEAR && reinterpret_cast<xcb_selection_clear_event_t*>(e)->selection == selection_)
        qCWarning(lcX11) << "another client took this program's display claim";
      std::free(e);
    }
    if (reopened && onReopen_) onReopen_();
  }

  xcb_connection_t* c_;
  xcb_window_t window_;
  xcb_atom_t selection_, reopen_;
  std::function<void()> onReopen_;
  QSocketNotifier notifier_;
  bool lost_ = false;
};

std::string atomStem(const std::string& name) {
  std::string stem = "_";
  for (char ch : name)
    stem += std::isalnum(static_cast<unsigned char>(ch))
                ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                : '_';
  return stem;
}

}  // namespace

X11DisplayClaims::X11DisplayClaims(std::string display) : display_(std::move(display)) {}

std::string X11DisplayClaims::selectionName(const std::string& name, int screen) {
  return atomStem(name) + "_U" + std::to_string(::getuid()) + "_S" + std::to_string(screen);
}

std::unique_ptr<DisplayClaim> X11DisplayClaims::claim(const std::string& name, std::function<void()> onReopen,
                                                      DisplayClaimOutcome* outcome) {
  auto answer = [&](DisplayClaimOutcome o) {
    if (outcome) *outcome = o;
  };
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
  if (xcb_connection_has_error(c)) {
    qCWarning(lcX11) << "cannot reach the display to claim it; a second start will not find this one";
    xcb_disconnect(c);
    answer(DisplayClaimOutcome::Unavailable);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber && screens.rem > 1; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_atom_t selection = internAtom(c, selectionName(name, screenNumber));
  const xcb_atom_t reopen = internAtom(c, atomStem(name) + "_REOPEN");

  auto handOver = [&](xcb_window_t owner) {
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = owner;
    message.type = reopen;
    // No event mask: the message goes to the client that made the owner's window.
    xcb_send_event(c, 0, owner, 0, reinterpret_cast<const char*>(&message));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // delivered
    xcb_disconnect(c);
    answer(DisplayClaimOutcome::HandedOver);
    return nullptr;
  };

  if (const xcb_window_t owner = selectionOwner(c, selection); owner != XCB_WINDOW_NONE) return handOver(owner);

  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  const xcb_timestamp_t time = serverTime(c, window, XCB_ATOM_WM_NAME);
  // Two starts at once: the selection goes to whoever sets it last, and a start that looked before
  // the other set it would run beside it. With the server held, looking and setting are one step:
  // the first to get there owns the claim, the other finds it owned and hands over.
  xcb_grab_server(c);
  xcb_window_t owner = selectionOwner(c, selection);
  if (owner == XCB_WINDOW_NONE) {
    xcb_set_selection_owner(c, window, selection, time);
    owner = selectionOwner(c, selection);
  }
  xcb_ungrab_server(c);
  xcb_flush(c);
  if (owner != window) {
    xcb_destroy_window(c, window);
    if (owner != XCB_WINDOW_NONE) return handOver(owner);
    qCWarning(lcX11) << "the display refused this program's claim; a second start will not find this one";
    xcb_disconnect(c);
    answer(DisplayClaimOutcome::Unavailable);
    return nullptr;
  }
  // Announced as a manager announces itself.
  xcb_client_message_event_t announce;
  std::memset(&announce, 0, sizeof announce);
  announce.response_type = XCB_CLIENT_MESSAGE;
  announce.format = 32;
  announce.window = root;
  announce.type = internAtom(c, "MANAGER");
  announce.data.data32[0] = time;
  announce.data.data32[1] = selection;
  announce.data.data32[2] = window;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&announce));
  xcb_flush(c);
  answer(DisplayClaimOutcome::Owner);
  return std::make_unique<X11DisplayClaim>(c, window, selection, reopen, std::move(onReopen));
}

}  // namespace platform::x11
