#include "platform/x11/x11_events.h"

// The XKB protocol header names a field "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QObject>
#include <QStyleHints>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/runtime.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

namespace {

constexpr std::uint32_t kModifierKeysyms[] = {XKB_KEY_Shift_L,   XKB_KEY_Shift_R, XKB_KEY_Control_L,
                                              XKB_KEY_Control_R, XKB_KEY_Alt_L,   XKB_KEY_Alt_R,
                                              XKB_KEY_Super_L,   XKB_KEY_Super_R, XKB_KEY_Caps_Lock};

bool isModifierKey(std::uint16_t vk) {
  switch (vk) {
    // clang-format off
    case kVK_Shift: case kVK_RightShift: case kVK_Control: case kVK_RightControl: case kVK_Option:
    case kVK_RightOption: case kVK_Command: case kVK_RightCommand: case kVK_CapsLock: case kVK_Function:
      return true;
    default:
      return false;
      // clang-format on
  }
}

ModifierFlags modifierOfKey(std::uint16_t vk) {
  switch (vk) {
    // clang-format off
    case kVK_Shift: case kVK_RightShift: return kModifierShift;
    case kVK_Control: case kVK_RightControl: return kModifierControl;
    case kVK_Option: case kVK_RightOption: return kModifierOption;
    case kVK_Command: case kVK_RightCommand: return kModifierCommand;
    // clang-format on
    case kVK_CapsLock: return kModifierCapsLock;
    case kVK_Function: return kModifierFunction;
    default: return 0;
  }
}

// The modifier keys held now, from the server's key bitmap.
std::vector<std::uint32_t> heldModifierKeysyms(Context& x) {
  std::vector<std::uint32_t> held;
  Reply<xcb_query_keymap_reply_t> r{
      xcb_query_keymap_reply(x.connection.xcb(), xcb_query_keymap(x.connection.xcb()), nullptr)};
  if (!r) return held;
  for (std::uint32_t sym : kModifierKeysyms) {
    const xcb_keycode_t code = x.keyboard.keycodeForKeysym(sym);
    if (code && (r->keys[code / 8] & (1 << (code % 8)))) held.push_back(sym);
  }
  return held;
}

// The Qt key of a keysym for the keys a panel's own fields and lists act on; printable Latin-1
// keys are their upper-case character.
int qtKeyForKeysym(std::uint32_t sym) {
  if (sym >= 0x20 && sym <= 0x7e) return static_cast<int>(sym >= 'a' && sym <= 'z' ? sym - 32 : sym);
  switch (sym) {
    // clang-format off
    case XKB_KEY_Escape: return Qt::Key_Escape;       case XKB_KEY_Return: return Qt::Key_Return;
    case XKB_KEY_KP_Enter: return Qt::Key_Enter;      case XKB_KEY_Tab: return Qt::Key_Tab;
    case XKB_KEY_ISO_Left_Tab: return Qt::Key_Backtab; case XKB_KEY_BackSpace: return Qt::Key_Backspace;
    case XKB_KEY_Delete: return Qt::Key_Delete;       case XKB_KEY_Home: return Qt::Key_Home;
    case XKB_KEY_End: return Qt::Key_End;             case XKB_KEY_Left: return Qt::Key_Left;
    case XKB_KEY_Right: return Qt::Key_Right;         case XKB_KEY_Up: return Qt::Key_Up;
    case XKB_KEY_Down: return Qt::Key_Down;           case XKB_KEY_Page_Up: return Qt::Key_PageUp;
    case XKB_KEY_Page_Down: return Qt::Key_PageDown;
    default: return Qt::Key_unknown;
      // clang-format on
  }
}

// Filters Qt's input events for the local monitors. Only events addressed to top-level windows are
// looked at, so each input is seen once.
class LocalFilter : public QObject {
 public:
  LocalFilter(X11Events& events, CoordinateSpace space) : events_(events), space_(space) {}

  bool eventFilter(QObject* object, QEvent* event) override {
    if (!object->isWindowType() || events_.forwardingGrabbedKey()) return false;
    std::optional<Event> e;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        Event out;
        out.type = event->type() == QEvent::KeyPress ? EventType::KeyDown : EventType::KeyUp;
        const auto vk = virtualKeyForKeysym(k->nativeVirtualKey());
        // A modifier key alone is no key press: its change of flags comes from the raw stream, read
        // on another connection than the toolkit's, so a key press of it here would arrive out of
        // order with that change (and cut a double press of it short).
        if (!vk || isModifierKey(*vk)) return false;
        out.keyCode = *vk;
        out.modifierFlags = flagsFromXState(static_cast<std::uint16_t>(k->nativeModifiers()));
        out.characters = k->text().toStdString();
        out.charactersIgnoringModifiers = out.characters;
        out.isARepeat = k->isAutoRepeat();
        e = out;
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        const bool down = event->type() == QEvent::MouseButtonPress;
        EventType t = down ? EventType::LeftMouseDown : EventType::LeftMouseUp;
        int button = kMouseButtonLeft;
        if (m->button() == Qt::RightButton) {
          t = down ? EventType::RightMouseDown : EventType::RightMouseUp;
          button = kMouseButtonRight;
        } else if (m->button() != Qt::LeftButton) {
          t = down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
          button = kMouseButtonCenter;
        }
        const QPointF g = m->globalPosition();
        e = Event::mouse(t, space_.toAccessibility(Point{g.x(), g.y()}), button);
        e->screenLocation = space_.pointToScreen(Point{g.x(), g.y()});
        break;
      }
      case QEvent::Wheel: {
        auto* w = static_cast<QWheelEvent*>(event);
        e = Event::scroll(w->angleDelta().y() / 120.0, w->angleDelta().x() / 120.0);
        break;
      }
      case QEvent::NativeGesture: {
        // A touchpad's pinch and rotation, which the toolkit reads from the server's XInput 2.4
        // gesture events where it has them. Its rotation turns clockwise; ours anticlockwise.
        auto* g = static_cast<QNativeGestureEvent*>(event);
        Event out;
        if (g->gestureType() == Qt::ZoomNativeGesture) {
          out.type = EventType::Magnify;
          out.magnification = g->value();
        } else if (g->gestureType() == Qt::RotateNativeGesture) {
          out.type = EventType::Rotate;
          out.rotation = -g->value();
        } else {
          return false;
        }
        const QPointF p = g->globalPosition();
        out.location = space_.toAccessibility(Point{p.x(), p.y()});
        out.screenLocation = space_.pointToScreen(Point{p.x(), p.y()});
        e = out;
        break;
      }
      default: return false;
    }
    e->timestamp = events_.eventTime(static_cast<std::uint32_t>(static_cast<QInputEvent*>(event)->timestamp()));
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
      // A local event is in one of this program's own windows.
      auto* window = static_cast<QWindow*>(object);
      const QPointF local = event->type() == QEvent::Wheel ? static_cast<QWheelEvent*>(event)->position()
                            : event->type() == QEvent::NativeGesture
                                ? static_cast<QNativeGestureEvent*>(event)->position()
                                : static_cast<QMouseEvent*>(event)->position();
      e->windowNumber = static_cast<std::uint32_t>(window->winId());
      e->locationInWindow = Point{local.x(), window->height() - local.y()};
      e->ownWindow = true;
    }
    return !events_.runLocalMonitors(*e);
  }

 private:
  X11Events& events_;
  CoordinateSpace space_;
};

}  // namespace

XkbControls readXkbControls(Connection& c) {
  XkbControls out;
  xcb_connection_t* x = c.xcb();
  Reply<xcb_xkb_use_extension_reply_t> use{xcb_xkb_use_extension_reply(x, xcb_xkb_use_extension(x, 1, 0), nullptr)};
  if (!use || !use->supported) return out;
  Reply<xcb_xkb_get_controls_reply_t> r{
      xcb_xkb_get_controls_reply(x, xcb_xkb_get_controls(x, XCB_XKB_ID_USE_CORE_KBD), nullptr)};
  if (!r) return out;
  out.ok = true;
  if (r->repeatDelay) out.repeatDelay = r->repeatDelay / 1000.0;
  if (r->repeatInterval) out.repeatInterval = r->repeatInterval / 1000.0;
  out.mouseKeys = r->enabledControls & XCB_XKB_BOOL_CTRL_MOUSE_KEYS;
  out.stickyKeys = r->enabledControls & XCB_XKB_BOOL_CTRL_STICKY_KEYS;
  return out;
}

void enableDetectableAutoRepeat(Connection& c) {
  xcb_connection_t* x = c.xcb();
  Reply<xcb_xkb_use_extension_reply_t> use{xcb_xkb_use_extension_reply(x, xcb_xkb_use_extension(x, 1, 0), nullptr)};
  if (!use || !use->supported) return;
  Reply<xcb_xkb_per_client_flags_reply_t> r{xcb_xkb_per_client_flags_reply(
      x,
      xcb_xkb_per_client_flags(x, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT,
                               XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT, 0, 0, 0),
      nullptr)};
}

X11Events::X11Events(Context& context, X11WindowServer& windowServer) : x_(context), windowServer_(windowServer) {}

X11Events::~X11Events() {
  endWindowPick();
  while (!wheelCatches_.empty()) releaseDesktopWheel(wheelCatches_.begin()->first);
  while (!pressCatches_.empty()) releasePresses(pressCatches_.begin()->first);
  *alive_ = false;
  ungrabKeyboard();
  if (rawToken_) x_.input.removeRawListener(rawToken_);
  if (configureToken_) x_.connection.removeListener(configureToken_);
  if (coreKeyToken_) x_.connection.removeListener(coreKeyToken_);
  delete filter_;
  gestureFilter_.reset();
}

void X11Events::ensureRaw() {
  if (rawToken_) return;
  heldModifiers_ = heldModifierKeysyms(x_);
  heldButtons_ = 0;
  drag_ = {};
  rawToken_ = x_.input.addRawListener([this](const RawInput& raw) { onRaw(raw); });
  configureToken_ = x_.connection.addListener([this](const xcb_generic_event_t& e) { onConfigure(e); });
  coreKeyToken_ = x_.connection.addListener([this](const xcb_generic_event_t& e) { onCoreKey(e); });
}

void X11Events::dropRawIfUnused() {
  if (rawToken_ && globals_.empty() && taps_.empty() && entryAreas_.empty()) {
    x_.input.removeRawListener(rawToken_);
    x_.connection.removeListener(configureToken_);
    x_.connection.removeListener(coreKeyToken_);
    rawToken_ = configureToken_ = coreKeyToken_ = 0;
    motionPending_ = false;
    ++motionTurn_;
    if (holding_) releaseHeld(hold_);
  }
}

std::optional<Event> X11Events::translateGrabbed(bool press, std::uint8_t keycode, std::uint16_t state,
                                                 xcb_timestamp_t time) {
  const auto vk = x_.keyboard.virtualKeyForKeycode(keycode);
  if (!vk) return std::nullopt;
  Event e;
  e.timestamp = eventTime(time);
  e.keyCode = *vk;
  // The core event's state is the one before this key: a modifier key adds or removes its own flag.
  e.modifierFlags = flagsFromXState(state, x_.keyboard.modifierMap());
  if (isModifierKey(*vk)) {
    const std::uint32_t sym = x_.keyboard.keysymForKeycode(keycode);
    const ModifierFlags own = flagsFromHeldKeysyms(std::span<const std::uint32_t>(&sym, 1));
    e.type = EventType::FlagsChanged;
    e.modifierFlags = press ? (e.modifierFlags | own) : (e.modifierFlags & ~own);
  } else {
    e.type = press ? EventType::KeyDown : EventType::KeyUp;
    e.characters = x_.keyboard.characters(keycode, e.modifierFlags & kModifierShift);
    e.charactersIgnoringModifiers = x_.keyboard.characters(keycode, false);
  }
  return e;
}

void X11Events::onGrabbedKey(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return;
  const auto& k = reinterpret_cast<const xcb_key_press_event_t&>(event);
  const bool press = type == XCB_KEY_PRESS;
  // A hot key's press and its release belong to the hot key, which acts on them itself.
  auto down = std::find(hotKeyCodesDown_.begin(), hotKeyCodesDown_.end(), k.detail);
  if (press && hotKeyTest_ && hotKeyTest_(k.detail, k.state)) {
    if (down == hotKeyCodesDown_.end()) hotKeyCodesDown_.push_back(k.detail);
    return;
  }
  if (!press && down != hotKeyCodesDown_.end()) {
    hotKeyCodesDown_.erase(down);
    return;
  }
  std::optional<Event> e = translateGrabbed(press, k.detail, k.state, k.time);
  if (!e) return;
  // The event says where the pointer was at the key: no round trip to the server before the key
  // acts (a grabbed key is the open list's next step or its switch).
  if (k.same_screen) fillPointerAt(*e, k.root_x, k.root_y);
  else fillPointer(*e);
  grabbedKeys_.push_back({*e, k.detail, k.state});
  // Waiting for the focus of the window switched to: kept for it, no panel's any more.
  if (focusRelease_) return;
  scheduleGrabbedKeyTurn();
}

void X11Events::scheduleGrabbedKeyTurn() {
  std::weak_ptr<bool> alive = alive_;
  // Each turn takes the oldest: keys typed back at the grab's end leave no turn behind.
  platform::runtime().async([this, alive] {
    if (alive.expired() || !*alive.lock() || grabbedKeys_.empty() || focusRelease_) return;
    // A panel acting on a key may run the main queue (a switch waits a moment for the window): the
    // keys after it wait until it is done, for it may have given the keyboard back meanwhile, and
    // they are then no panel's. Without the grab they go on as they come, and so they do to a menu
    // or a modal window the key opened, which takes them.
    if (handlingGrabbedKey_ && grabToken_ && !modalOrPopupShown()) {
      ++deferredKeyTurns_;
      return;
    }
    const GrabbedKey key = grabbedKeys_.front();
    grabbedKeys_.pop_front();
    handlingGrabbedKey_ = true;
    const bool through = runLocalMonitors(key.event);
    handlingGrabbedKey_ = false;
    if (through) forwardToFocusWindow(key.event, key.keycode, key.state);
    for (; deferredKeyTurns_ > 0; --deferredKeyTurns_) scheduleGrabbedKeyTurn();
  });
}

bool X11Events::modalOrPopupShown() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  if (QGuiApplication::modalWindow()) return true;
  for (const QWindow* w : QGuiApplication::topLevelWindows())
    if (w->type() == Qt::Popup && w->isVisible()) return true;
  return false;
}

void X11Events::forwardToFocusWindow(const Event& e, std::uint8_t keycode, std::uint16_t state) {
  if (e.type == EventType::FlagsChanged) return;  // Qt follows the modifiers from the key events' state
  QWindow* window = QGuiApplication::focusWindow();
  if (!window) return;
  const std::uint32_t sym = x_.keyboard.keysymForKeycode(keycode);
  Qt::KeyboardModifiers mods;
  if (e.modifierFlags & kModifierShift) mods |= Qt::ShiftModifier;
  if (e.modifierFlags & kModifierControl) mods |= Qt::ControlModifier;
  if (e.modifierFlags & kModifierOption) mods |= Qt::AltModifier;
  if (e.modifierFlags & kModifierCommand) mods |= Qt::MetaModifier;
  QKeyEvent key(e.type == EventType::KeyDown ? QEvent::KeyPress : QEvent::KeyRelease, qtKeyForKeysym(sym), mods,
                keycode, sym, state, QString::fromStdString(e.characters));
  forwarding_ = true;
  QCoreApplication::sendEvent(window, &key);
  forwarding_ = false;
}

int X11Events::addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) {
  const int token = nextToken_++;
  globals_[token] = {mask, std::make_shared<std::function<void(const Event&)>>(std::move(handler)), true};
  ensureRaw();
  return token;
}

int X11Events::addLocalMonitor(EventMask mask, std::function<std::optional<Event>(const Event&)> handler) {
  const int token = nextToken_++;
  locals_[token] = {mask, std::make_shared<std::function<std::optional<Event>(const Event&)>>(std::move(handler))};
  if (!filter_ && QCoreApplication::instance()) {
    filter_ = new LocalFilter(*this, x_.screens.coordinates());
    QCoreApplication::instance()->installEventFilter(filter_);
  }
  installGestureFilter();
  return token;
}

void X11Events::removeMonitor(int token) {
  globals_.erase(token);
  locals_.erase(token);
  dropRawIfUnused();
}

namespace {
// Edges count as inside: the pointer stopped by the screen's last pixel still enters a corner's square.
bool insideEntryArea(Point p, const Rect& r) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}
}  // namespace

int X11Events::addPointerEntryArea(const Rect& screenRect, std::function<void()> entered) {
  const int token = nextToken_++;
  const PointerState p = x_.input.pointer();
  const Point now = x_.screens.coordinates().pointToScreen(Point{double(p.rootX), double(p.rootY)});
  // An area made under the pointer is entered only once the pointer has left it and come back.
  entryAreas_[token] = EntryArea{screenRect, insideEntryArea(now, screenRect),
                                 std::make_shared<std::function<void()>>(std::move(entered))};
  ensureRaw();
  return token;
}

void X11Events::removePointerEntryArea(int token) {
  entryAreas_.erase(token);
  dropRawIfUnused();
}

void X11Events::noteEntryAreas(Point screenPointer) {
  for (auto& [token, area] : entryAreas_) {
    const bool inside = insideEntryArea(screenPointer, area.rect);
    if (inside && !area.inside) {
      std::weak_ptr<bool> alive = alive_;
      platform::runtime().async([alive, entered = area.entered] {
        if (const auto live = alive.lock(); live && *live) (*entered)();
      });
    }
    area.inside = inside;
  }
}

int X11Events::createListenOnlyTap(EventMask mask, std::function<void(const Event&)> callback) {
  if (!x_.connection.hasXInput2()) return 0;
  const int token = nextToken_++;
  taps_[token] = {mask, std::make_shared<std::function<void(const Event&)>>(std::move(callback)), true};
  ensureRaw();
  return token;
}

void X11Events::enableTap(int token, bool enabled) {
  if (auto it = taps_.find(token); it != taps_.end()) it->second.enabled = enabled;
}

bool X11Events::isTapEnabled(int token) {
  auto it = taps_.find(token);
  return it != taps_.end() && it->second.enabled;
}

void X11Events::removeTap(int token) {
  taps_.erase(token);
  dropRawIfUnused();
}

bool X11Events::runLocalMonitors(const Event& event) {
  auto current = locals_;
  for (auto& [token, entry] : current) {
    if (!locals_.count(token) || !(entry.first & eventMaskBit(event.type))) continue;
    if (!(*entry.second)(event)) return false;
  }
  return true;
}

void X11Events::fillPointer(Event& e) {
  const PointerState p = x_.input.pointer();
  fillPointerAt(e, p.rootX, p.rootY);
}

void X11Events::fillPointerAt(Event& e, int rootX, int rootY) {
  const CoordinateSpace space = x_.screens.coordinates();
  const Point root{double(rootX), double(rootY)};
  e.location = space.toAccessibility(root);
  e.screenLocation = space.pointToScreen(root);
}

std::optional<Event> X11Events::translate(const RawInput& raw) {
  Event e;
  e.timestamp = eventTime(raw.time);
  switch (raw.kind) {
    case RawInput::Kind::KeyPress:
    case RawInput::Kind::KeyRelease: {
      const auto code = static_cast<xcb_keycode_t>(raw.detail);
      const auto vk = x_.keyboard.virtualKeyForKeycode(code);
      if (!vk) return std::nullopt;
      e.keyCode = *vk;
      const bool down = raw.kind == RawInput::Kind::KeyPress;
      const std::uint32_t sym = x_.keyboard.keysymForKeycode(code);
      if (isModifierKey(*vk)) {
        auto it = std::find(heldModifiers_.begin(), heldModifiers_.end(), sym);
        // A press of a held modifier or a release of one not held (a synthetic input tool sends
        // such extra releases) changes no flags: no flags-changed event, as a keyboard gives none.
        if (down == (it != heldModifiers_.end())) return std::nullopt;
        if (down) heldModifiers_.push_back(sym);
        else heldModifiers_.erase(it);
      }
      e.modifierFlags = flagsFromHeldKeysyms(heldModifiers_);
      if (isModifierKey(*vk)) {
        e.type = EventType::FlagsChanged;
      } else {
        e.type = down ? EventType::KeyDown : EventType::KeyUp;
        e.characters = x_.keyboard.characters(code, e.modifierFlags & kModifierShift);
        e.charactersIgnoringModifiers = x_.keyboard.characters(code, false);
      }
      // The pointer's place is asked as it is delivered, and only when someone listens (dispatch):
      // every key typed anywhere comes through here.
      return e;
    }
    case RawInput::Kind::ButtonPress:
    case RawInput::Kind::ButtonRelease: {
      const bool down = raw.kind == RawInput::Kind::ButtonPress;
      const std::uint32_t b = raw.detail;
      if (b >= 1 && b <= 3) {
        if (down) heldButtons_ |= 1u << (b - 1);
        else heldButtons_ &= ~(1u << (b - 1));
      }
      fillPointer(e);
      e.modifierFlags = flagsFromHeldKeysyms(heldModifiers_);
      if (b >= 4 && b <= 7) {
        if (!down) return std::nullopt;  // a wheel step is one press and release
        e.type = EventType::ScrollWheel;
        if (b == 4) e.deltaY = e.scrollingDeltaY = 1;
        if (b == 5) e.deltaY = e.scrollingDeltaY = -1;
        if (b == 6) e.deltaX = e.scrollingDeltaX = 1;
        if (b == 7) e.deltaX = e.scrollingDeltaX = -1;
        return e;
      }
      // clang-format off
      if (b == 1) { e.type = down ? EventType::LeftMouseDown : EventType::LeftMouseUp; e.buttonNumber = kMouseButtonLeft; }
      else if (b == 3) { e.type = down ? EventType::RightMouseDown : EventType::RightMouseUp; e.buttonNumber = kMouseButtonRight; }
      else {
        // clang-format on
        e.type = down ? EventType::OtherMouseDown : EventType::OtherMouseUp;
        e.buttonNumber = b == 2 ? kMouseButtonCenter : int(b) - 5;  // 8, 9: back and forward are 3, 4
      }
      if (down) {
        const double interval = doubleClickInterval();
        const bool again = e.buttonNumber == lastButton_ && e.timestamp - lastClickTime_ <= interval &&
                           std::fabs(e.location.x - lastClickPoint_.x) <= 4 &&
                           std::fabs(e.location.y - lastClickPoint_.y) <= 4;
        clickCount_ = again ? clickCount_ + 1 : 1;
        lastButton_ = e.buttonNumber;
        lastClickTime_ = e.timestamp;
        lastClickPoint_ = e.location;
      }
      e.clickCount = clickCount_;
      return e;
    }
    case RawInput::Kind::Motion: {
      fillPointer(e);
      // The buttons as the stream tells: the pointer's own state may already have a later release.
      if (heldButtons_ & 1u) e.type = EventType::LeftMouseDragged;
      else if (heldButtons_ & 4u) e.type = EventType::RightMouseDragged;
      else if (heldButtons_ & 2u) e.type = EventType::OtherMouseDragged;
      else e.type = EventType::MouseMoved;
      if (lastMotion_) {
        e.deltaX = e.location.x - lastMotion_->x;
        e.deltaY = e.location.y - lastMotion_->y;
      }
      lastMotion_ = e.location;
      e.modifierFlags = flagsFromHeldKeysyms(heldModifiers_);
      return e;
    }
  }
  return std::nullopt;
}

void X11Events::fillWindow(Event& e) {
  const CoordinateSpace space = x_.screens.coordinates();
  const Point root = space.fromAccessibility(e.location);
  e.locationInWindow = e.screenLocation;
  for (const WindowFacts& w : x_.windows.fetch(x_.windows.clientsFrontToBack())) {
    if (!w.viewable || w.hidden || w.isDesktop) continue;
    const Rect& f = w.frame;
    if (root.x < f.origin.x || root.x >= f.origin.x + f.size.width || root.y < f.origin.y ||
        root.y >= f.origin.y + f.size.height)
      continue;
    e.windowNumber = w.id;
    e.locationInWindow = Point{root.x - f.origin.x, f.size.height - (root.y - f.origin.y)};
    e.ownWindow = w.pid == static_cast<int>(getpid());
    return;
  }
}

void X11Events::onRaw(const RawInput& raw) {
  if (raw.kind == RawInput::Kind::Motion) {
    // One motion per event-loop turn, read when delivered: a fast drag sends hundreds a second.
    if (motionPending_) return;
    motionPending_ = true;
    const std::uint64_t turn = ++motionTurn_;
    std::weak_ptr<bool> alive = alive_;
    platform::runtime().async([this, alive, turn] {
      const auto live = alive.lock();
      if (live && *live && turn == motionTurn_) flushMotion();
    });
    return;
  }
  // A waiting motion goes first, so the order of the stream holds.
  flushMotion();
  // Translated even when nobody listens now: it keeps the held-modifier state in step.
  std::optional<Event> e = translate(raw);
  if (e) dispatch(*e);
}

void X11Events::onCoreKey(const xcb_generic_event_t& event) {
  const int type = event.response_type & 0x7f;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return;
  const auto& k = reinterpret_cast<const xcb_key_press_event_t&>(event);
  const auto vk = x_.keyboard.virtualKeyForKeycode(k.detail);
  if (!vk || !isModifierKey(*vk)) return;
  RawInput raw;
  raw.kind = type == XCB_KEY_PRESS ? RawInput::Kind::KeyPress : RawInput::Kind::KeyRelease;
  raw.detail = k.detail;
  raw.time = k.time;
  // Under the keyboard grab the key already reaches the local monitors: only the state follows.
  if (grabToken_) {
    translate(raw);
    return;
  }
  onRaw(raw);
}

void X11Events::flushMotion() {
  if (!motionPending_) return;
  motionPending_ = false;
  ++motionTurn_;
  RawInput motion;
  motion.kind = RawInput::Kind::Motion;
  if (std::optional<Event> e = translate(motion)) {
    if (!entryAreas_.empty()) noteEntryAreas(e->screenLocation);
    dispatch(*e);
  }
}

void X11Events::dispatch(Event& e) {
  bool listened = false;
  for (const auto* listeners : {&taps_, &globals_})
    for (const auto& [token, l] : *listeners) listened = listened || (l.enabled && (l.mask & eventMaskBit(e.type)));
  const bool key = e.type == EventType::KeyDown || e.type == EventType::KeyUp || e.type == EventType::FlagsChanged;
  // A raw key event tells no pointer place: a round trip for one, but only for a listener.
  if (key && listened) fillPointer(e);
  bool wanted = listened && !key && e.type != EventType::MouseMoved;
  bool holdRelease = false, fromPress = false, managerHeld = false;
  if (e.type == EventType::LeftMouseDown) {
    const std::uint64_t leftMask = eventMaskBit(EventType::LeftMouseDown) | eventMaskBit(EventType::LeftMouseUp) |
                                   eventMaskBit(EventType::LeftMouseDragged);
    for (const auto* listeners : {&taps_, &globals_})
      for (const auto& [token, l] : *listeners) wanted = wanted || (l.enabled && (l.mask & leftMask));
    drag_ = {};
    drag_.held = true;
    if (wanted) fillWindow(e);
    drag_.window = e.windowNumber;
    drag_.ownWindow = e.ownWindow;
    if (drag_.window) {
      // The frame the manager moves, and where it stood: a press that only raises it is no move.
      drag_.frame = x_.windows.frameWindow(drag_.window);
      xcb_connection_t* c = x_.connection.xcb();
      if (Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(c, xcb_get_geometry(c, drag_.frame), nullptr)})
        drag_.frameAtPress = Rect(g->x, g->y, g->width, g->height);
    }
  } else if ((e.type == EventType::LeftMouseDragged || e.type == EventType::LeftMouseUp) && drag_.held) {
    // The drag belongs to the pressed window wherever the pointer is now.
    e.windowNumber = drag_.window;
    e.ownWindow = drag_.ownWindow;
    e.locationInWindow = e.screenLocation;
    fromPress = true;
    if (e.type == EventType::LeftMouseDragged) drag_.moved = true;
    if (e.type == EventType::LeftMouseUp) {
      // A slow manager may not have told of its move yet: a drag of another program's window may
      // be one it has not read yet (its move begins after the release); for our own windows, only
      // one it still holds the pointer for. No grab is tried for another program's window the
      // manager has not moved: one of ours, however short, makes the manager's own grab fail when
      // it reads the drag late, and the manager then leaves the window where it was.
      const bool unread = drag_.window != 0 && drag_.moved && !drag_.frameChanged && !drag_.ownWindow;
      managerHeld = drag_.window != 0 && drag_.moved && !drag_.frameChanged && !unread && managerHoldsPointer();
      holdRelease = drag_.window != 0 && (drag_.frameChanged || unread || managerHeld);
      drag_.held = false;
      qCDebug(lcX11) << "the release of a drag of window" << drag_.window
                     << (holdRelease ? "waits for the window manager to end its move" : "goes on at once");
    }
  } else if (wanted) {
    fillWindow(e);
  }
  // Global monitors hear what goes to other applications only: a click into one of our own menus
  // would otherwise cancel it before the menu sees the button come up. Where a press went is told
  // as it is read: one held behind a drag's release is delivered later, when one of our windows (a
  // pop-up a hot key opened meanwhile) may lie under the pointer. A drag's release goes where its
  // press went, whatever of ours the pointer is over by then.
  bool overOwn = false;
  if (e.isMouseButtonEvent() && !globals_.empty()) {
    overOwn = fromPress ? drag_.pressOverOwn : pointerOverOwnWindow();
    if (e.type == EventType::LeftMouseDown) drag_.pressOverOwn = overOwn;
  }
  // A key typed into one of our own windows reaches the local monitors through the toolkit: heard
  // here as well, a panel's key would act twice (a display step there and back again). A modifier's
  // change stays: the toolkit's events tell no flags change.
  if ((e.type == EventType::KeyDown || e.type == EventType::KeyUp) && listened && !globals_.empty())
    overOwn = keyboardInOwnWindow();
  if (holdRelease && !holding_) {
    holding_ = true;
    holdWindow_ = drag_.window;
    holdFrame_ = drag_.frame;
    holdFrameMoved_ = drag_.frameChanged || managerHeld;
    holdFrameAtPress_ = drag_.frameAtPress;
    lastConfigure_ = -1;
    holdSince_ = platform::runtime().uptime();
    managerLetGo_ = -1;
    checkHeld(++hold_);
  }
  if (holding_) {
    heldEvents_.emplace_back(e, overOwn);
    return;
  }
  deliver(e, overOwn);
}

void X11Events::onConfigure(const xcb_generic_event_t& event) {
  if ((event.response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return;
  const auto& c = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
  if (drag_.held && drag_.window && c.window == drag_.frame) {
    const Rect now(c.x, c.y, c.width, c.height);
    if (!(now == drag_.frameAtPress)) drag_.frameChanged = true;
  }
  if (!holding_ || (c.window != holdFrame_ && c.window != holdWindow_)) return;
  // The manager is still finishing its move: the release waits until it has been quiet a moment.
  lastConfigure_ = platform::runtime().uptime();
  if (c.window == holdFrame_ && !(Rect(c.x, c.y, c.width, c.height) == holdFrameAtPress_)) holdFrameMoved_ = true;
}

void X11Events::checkHeld(std::uint64_t hold) {
  if (!holding_ || hold != hold_) return;
  // The manager ends its move when it has the release, which a busy manager reads late: until it
  // lets the pointer go, then until its last configure of the window has been quiet a moment, a
  // write made on the release would be overwritten by the manager's own last step.
  const double now = platform::runtime().uptime();
  if (!holdFrameMoved_) {
    // Nothing moved yet: a busy manager may still be about to read the drag and move the window.
    // Until it does, no grab is tried (see dispatch).
    if (now - holdSince_ >= kDragReleaseUnmovedWait * 0.9) {
      releaseHeld(hold);
      return;
    }
  } else {
    if (managerLetGo_ < 0 && !managerHoldsPointer()) managerLetGo_ = now;
    const double quietSince = std::max(managerLetGo_, lastConfigure_);
    if (managerLetGo_ >= 0 && now - quietSince >= kDragReleaseQuiet * 0.9) {
      releaseHeld(hold);
      return;
    }
  }
  if (now - holdSince_ >= kDragReleaseLimit) {
    qCWarning(lcX11) << "the window manager still held the pointer" << kDragReleaseLimit
                     << "s after a drag's release; the release goes on without it";
    releaseHeld(hold);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  platform::runtime().after(kDragReleaseQuiet, [this, alive, hold] {
    const auto live = alive.lock();
    if (live && *live) checkHeld(hold);
  });
}

bool X11Events::managerHoldsPointer() {
  // Only an active grab of another client makes ours fail: one of ours (none while a drag of
  // another window ends) would be taken over, and a free pointer is given back at once.
  xcb_connection_t* c = x_.connection.xcb();
  Reply<xcb_grab_pointer_reply_t> r{
      xcb_grab_pointer_reply(c,
                             xcb_grab_pointer(c, 0, x_.connection.root(), 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                              XCB_WINDOW_NONE, XCB_CURSOR_NONE, XCB_CURRENT_TIME),
                             nullptr)};
  if (!r) return false;
  if (r->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
    return false;
  }
  return r->status == XCB_GRAB_STATUS_ALREADY_GRABBED || r->status == XCB_GRAB_STATUS_FROZEN;
}

void X11Events::releaseHeld(std::uint64_t hold) {
  if (!holding_ || hold != hold_) return;
  holding_ = false;
  ++hold_;
  qCDebug(lcX11) << "the release of a drag of window" << holdWindow_ << "goes on after"
                 << platform::runtime().uptime() - holdSince_ << "s";
  std::vector<std::pair<Event, bool>> events = std::move(heldEvents_);
  heldEvents_.clear();
  for (const auto& held : events) deliver(held.first, held.second);
}

void X11Events::deliver(const Event& event, bool overOwn) {
  auto send = [&](std::map<int, Listener>& listeners) {
    auto current = listeners;
    for (auto& [token, l] : current) {
      auto it = listeners.find(token);
      if (it == listeners.end() || !it->second.enabled) continue;
      if (l.mask & eventMaskBit(event.type)) (*l.handler)(event);
    }
  };
  send(taps_);
  if (overOwn) return;
  send(globals_);
}

bool X11Events::pointerOverOwnWindow() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  xcb_connection_t* x = x_.connection.xcb();
  Reply<xcb_query_pointer_reply_t> p{xcb_query_pointer_reply(x, xcb_query_pointer(x, x_.connection.root()), nullptr)};
  if (!p || p->child == XCB_WINDOW_NONE) return false;
  for (const auto& [token, caught] : pressCatches_)
    if (caught.window == p->child) return true;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->handle() || !w->isVisible()) continue;  // winId() would create a native window
    // A window that lets the pointer through (an overlay's preview) gets none of its presses: they
    // belong to whatever lies below it.
    if (w->flags() & Qt::WindowTransparentForInput) continue;
    const auto id = static_cast<xcb_window_t>(w->winId());
    if (id == p->child) return true;
    // Over the manager's frame of one of our windows: ours only inside the window itself. The title
    // bar and the borders are the manager's, and no event of them reaches our own handling.
    if (x_.windows.frameWindow(id) == p->child) {
      Reply<xcb_query_pointer_reply_t> in{xcb_query_pointer_reply(x, xcb_query_pointer(x, id), nullptr)};
      Reply<xcb_get_geometry_reply_t> g{xcb_get_geometry_reply(x, xcb_get_geometry(x, id), nullptr)};
      return in && g && in->win_x >= 0 && in->win_y >= 0 && in->win_x < g->width && in->win_y < g->height;
    }
  }
  return false;
}

bool X11Events::keyboardInOwnWindow() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  xcb_connection_t* x = x_.connection.xcb();
  Reply<xcb_get_input_focus_reply_t> f{xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr)};
  if (!f || f->focus == XCB_WINDOW_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return false;
  for (QWindow* w : QGuiApplication::topLevelWindows()) {
    if (!w->handle() || !w->isVisible()) continue;  // winId() would create a native window
    if (static_cast<xcb_window_t>(w->winId()) == f->focus) return true;
  }
  return false;
}

Point X11Events::pointerLocation() {
  const PointerState p = x_.input.pointer();
  return x_.screens.coordinates().toAccessibility(Point{double(p.rootX), double(p.rootY)});
}

Point X11Events::mouseLocation() {
  const PointerState p = x_.input.pointer();
  return x_.screens.coordinates().pointToScreen(Point{double(p.rootX), double(p.rootY)});
}

std::uint32_t X11Events::pressedMouseButtons() {
  const std::uint16_t mask = x_.input.pointer().mask;
  std::uint32_t out = 0;
  if (mask & XCB_BUTTON_MASK_1) out |= 1u << kMouseButtonLeft;
  if (mask & XCB_BUTTON_MASK_3) out |= 1u << kMouseButtonRight;
  if (mask & XCB_BUTTON_MASK_2) out |= 1u << kMouseButtonCenter;
  return out;
}

ModifierFlags X11Events::currentModifierFlags() {
  ModifierFlags f = flagsFromHeldKeysyms(heldModifierKeysyms(x_));
  // Caps Lock counts while lit, not while held.
  f &= ~kModifierCapsLock;
  if (x_.input.pointer().mask & XCB_MOD_MASK_LOCK) f |= kModifierCapsLock;
  return f;
}

double X11Events::eventTime(std::uint32_t serverTime) const { return x_.connection.uptimeAt(serverTime); }

double X11Events::doubleClickInterval() {
  if (qGuiApp) return QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
  return 0.4;
}

double X11Events::keyRepeatDelay() { return readXkbControls(x_.connection).repeatDelay; }
double X11Events::keyRepeatInterval() { return readXkbControls(x_.connection).repeatInterval; }

void X11Events::injectKey(std::uint16_t keyCode, bool down, ModifierFlags flags) {
  const xcb_keycode_t code = x_.keyboard.keycodeForVirtualKey(keyCode);
  if (!code) return;
  // Press the modifiers the flags name that are not held, and let go of them after.
  const auto held = heldModifierKeysyms(x_);
  const ModifierFlags heldFlags = flagsFromHeldKeysyms(held);
  std::vector<xcb_keycode_t> pressed;
  for (std::uint32_t sym : modifierKeysymsForFlags(flags)) {
    const ModifierFlags bit = flagsFromHeldKeysyms(std::span<const std::uint32_t>(&sym, 1)) & kModifierShortcutMask;
    if (heldFlags & bit) continue;
    if (xcb_keycode_t m = x_.keyboard.keycodeForKeysym(sym)) {
      x_.input.key(m, true);
      pressed.push_back(m);
    }
  }
  x_.input.key(code, down);
  for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) x_.input.key(*it, false);
  x_.connection.sync();
}

void X11Events::post(const Event& event, EventTapLocation, EventSourceState) {
  const CoordinateSpace space = x_.screens.coordinates();
  switch (event.type) {
    case EventType::KeyDown:
      if (windowServer_.handlePostedKey(event.keyCode, event.modifierFlags)) {
        consumedKey_ = event.keyCode;
        return;
      }
      injectKey(event.keyCode, true, event.modifierFlags);
      return;
    case EventType::KeyUp:
      if (consumedKey_ && *consumedKey_ == event.keyCode) {
        consumedKey_.reset();
        return;
      }
      injectKey(event.keyCode, false, event.modifierFlags);
      return;
    case EventType::FlagsChanged: {
      const xcb_keycode_t code = x_.keyboard.keycodeForVirtualKey(event.keyCode);
      if (!code) return;
      x_.input.key(code, (event.modifierFlags & modifierOfKey(event.keyCode)) != 0);
      x_.connection.sync();
      return;
    }
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::OtherMouseDown:
    case EventType::OtherMouseUp: {
      const Point root = space.fromAccessibility(event.location);
      x_.input.motion(int(std::lround(root.x)), int(std::lround(root.y)));
      const bool down = event.type == EventType::LeftMouseDown || event.type == EventType::RightMouseDown ||
                        event.type == EventType::OtherMouseDown;
      std::uint8_t button = 1;
      if (event.type == EventType::RightMouseDown || event.type == EventType::RightMouseUp) button = 3;
      else if (event.type == EventType::OtherMouseDown || event.type == EventType::OtherMouseUp)
        button = event.buttonNumber <= kMouseButtonCenter ? 2 : static_cast<std::uint8_t>(event.buttonNumber + 5);
      x_.input.button(button, down);
      x_.connection.sync();
      return;
    }
    case EventType::MouseMoved:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDragged:
    case EventType::OtherMouseDragged: {
      const Point root = space.fromAccessibility(event.location);
      x_.input.motion(int(std::lround(root.x)), int(std::lround(root.y)));
      x_.connection.sync();
      return;
    }
    case EventType::ScrollWheel: {
      // Whole wheel steps; pixel deltas count a step per ten pixels, at least one.
      auto steps = [&](double d) {
        if (d == 0) return 0;
        const double n = event.hasPreciseScrollingDeltas ? std::fabs(d) / 10 : std::fabs(d);
        return std::max(1, int(std::lround(n)));
      };
      const double dy = event.scrollingDeltaY != 0 ? event.scrollingDeltaY : event.deltaY;
      const double dx = event.scrollingDeltaX != 0 ? event.scrollingDeltaX : event.deltaX;
      for (int i = 0; i < steps(dy); ++i) {
        x_.input.button(dy > 0 ? 4 : 5, true);
        x_.input.button(dy > 0 ? 4 : 5, false);
      }
      for (int i = 0; i < steps(dx); ++i) {
        x_.input.button(dx > 0 ? 6 : 7, true);
        x_.input.button(dx > 0 ? 6 : 7, false);
      }
      x_.connection.sync();
      return;
    }
    default: return;
  }
}

void X11Events::postToPid(int pid, const Event& event, EventSourceState source) {
  const bool isKey = event.type == EventType::KeyDown || event.type == EventType::KeyUp;
  const auto active = x_.windows.facts(x_.windows.activeWindow());
  if (!isKey || (active && active->pid == pid)) {
    post(event, EventTapLocation::Session, source);
    return;
  }
  // X has no per-process input: a key for a background process goes to its front window as a sent
  // event (clients that ignore sent events do not see it).
  for (const WindowFacts& f : x_.windows.snapshot()) {
    if (f.pid != pid || f.hidden) continue;
    sendSyntheticKey(x_.connection, f.id, x_.keyboard.keycodeForVirtualKey(event.keyCode),
                     event.type == EventType::KeyDown, xStateFromFlags(event.modifierFlags, x_.keyboard.modifierMap()));
    return;
  }
}

void X11Events::warpPointer(Point location) {
  const Point root = x_.screens.coordinates().fromAccessibility(location);
  x_.input.warp(int(std::lround(root.x)), int(std::lround(root.y)));
  x_.connection.sync();
}

}  // namespace platform::x11
