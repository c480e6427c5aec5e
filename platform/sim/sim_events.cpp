#include "platform/sim/sim_events.h"

#include <cmath>
#include <utility>

#include "platform/runtime.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_window_server.h"

namespace platform::sim {

namespace {

const char* typeName(EventType t) {
  switch (t) {
    case EventType::LeftMouseDown: return "left mouse down";
    case EventType::LeftMouseUp: return "left mouse up";
    case EventType::RightMouseDown: return "right mouse down";
    case EventType::RightMouseUp: return "right mouse up";
    case EventType::OtherMouseDown: return "other mouse down";
    case EventType::OtherMouseUp: return "other mouse up";
    case EventType::MouseMoved: return "mouse moved";
    case EventType::LeftMouseDragged: return "left mouse dragged";
    case EventType::RightMouseDragged: return "right mouse dragged";
    case EventType::OtherMouseDragged: return "other mouse dragged";
    case EventType::KeyDown: return "key down";
    case EventType::KeyUp: return "key up";
    case EventType::FlagsChanged: return "flags changed";
    case EventType::ScrollWheel: return "scroll";
    default: return "event";
  }
}

bool isKey(EventType t) { return t == EventType::KeyDown || t == EventType::KeyUp || t == EventType::FlagsChanged; }
bool isDown(EventType t) {
  return t == EventType::LeftMouseDown || t == EventType::RightMouseDown || t == EventType::OtherMouseDown;
}
bool isUp(EventType t) {
  return t == EventType::LeftMouseUp || t == EventType::RightMouseUp || t == EventType::OtherMouseUp;
}
bool movesPointer(EventType t) {
  return t == EventType::MouseMoved || t == EventType::LeftMouseDragged || t == EventType::RightMouseDragged ||
         t == EventType::OtherMouseDragged || isDown(t) || isUp(t);
}
bool inMask(EventMask mask, EventType t) { return (mask & eventMaskBit(t)) != 0; }

// The left-hand key's bit for each modifier that has no device bit yet (a device always says which).
ModifierFlags withDeviceBits(ModifierFlags f) {
  const struct {
    ModifierFlags flag, left, right;
  } keys[] = {{kModifierShift, kModifierDeviceLeftShift, kModifierDeviceRightShift},
              {kModifierControl, kModifierDeviceLeftControl, kModifierDeviceRightControl},
              {kModifierOption, kModifierDeviceLeftOption, kModifierDeviceRightOption},
              {kModifierCommand, kModifierDeviceLeftCommand, kModifierDeviceRightCommand}};
  for (const auto& k : keys)
    if ((f & k.flag) && !(f & (k.left | k.right))) f |= k.left;
  return f;
}

}  // namespace

std::string SimEvents::describe(const Event& e) const {
  std::string s = typeName(e.type);
  if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) s += " " + std::to_string(e.keyCode);
  if (e.type == EventType::ScrollWheel) {
    s += " (" + formatNumber(e.deltaY) + ", " + formatNumber(e.deltaX) + ")" +
         (e.hasPreciseScrollingDeltas ? " pixels" : "");
  } else if (!isKey(e.type)) {
    s += " (" + formatNumber(e.location.x) + ", " + formatNumber(e.location.y) + ")";
  }
  const ModifierFlags shown = e.modifierFlags & kModifierDeviceIndependentMask;
  if (shown) s += " flags " + std::to_string(shown);
  return s;
}

// ---------------------------------------------------------------- monitors and taps

int SimEvents::addGlobalMonitor(EventMask mask, std::function<void(const Event&)> handler) {
  if (!handler) return 0;
  std::lock_guard<std::mutex> lock(m_);
  Monitor mo;
  mo.mask = mask;
  mo.global = std::move(handler);
  monitors_[next_] = std::move(mo);
  return next_++;
}

int SimEvents::addLocalMonitor(EventMask mask, std::function<std::optional<Event>(const Event&)> handler) {
  if (!handler) return 0;
  std::lock_guard<std::mutex> lock(m_);
  Monitor mo;
  mo.local = true;
  mo.mask = mask;
  mo.localHandler = std::move(handler);
  monitors_[next_] = std::move(mo);
  return next_++;
}

void SimEvents::removeMonitor(int token) {
  std::lock_guard<std::mutex> lock(m_);
  monitors_.erase(token);
}

namespace {
// Edges count as inside: a pointer stopped by the screen's edge still enters a corner's square.
bool insideEntryArea(Point p, const Rect& r) {
  return p.x >= r.origin.x && p.x <= r.origin.x + r.size.width && p.y >= r.origin.y &&
         p.y <= r.origin.y + r.size.height;
}
}  // namespace

int SimEvents::addPointerEntryArea(const Rect& screenRect, std::function<void()> entered) {
  const auto displays = d_.displays();
  const double h = displays.empty() ? 0 : displays.front().frame.size.height;
  std::lock_guard<std::mutex> lock(m_);
  const int token = next_++;
  // An area made under the pointer is not entered until the pointer leaves it and comes back.
  const Point screen{pointer_.x, h - pointer_.y};
  entryAreas_[token] = EntryArea{screenRect, insideEntryArea(screen, screenRect),
                                 std::make_shared<std::function<void()>>(std::move(entered))};
  return token;
}

void SimEvents::removePointerEntryArea(int token) {
  std::lock_guard<std::mutex> lock(m_);
  entryAreas_.erase(token);
}

int SimEvents::catchDesktopWheel(const Rect& screenRect) {
  std::lock_guard<std::mutex> lock(m_);
  const int token = next_++;
  wheelCatches_[token] = screenRect;
  return token;
}

void SimEvents::releaseDesktopWheel(int token) {
  std::lock_guard<std::mutex> lock(m_);
  wheelCatches_.erase(token);
}

int SimEvents::catchPresses(std::uint32_t windowNumber, const Rect& screenRect) {
  int token = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    token = next_++;
    pressCatches_[token] = PressCatch{windowNumber, screenRect};
  }
  auto n = [](double v) { return std::to_string(static_cast<long long>(std::llround(v))); };
  d_.log().append(LogKind::Event, SimDesktop::kOwnPid, "",
                  "catch presses for " + std::to_string(windowNumber) + " at (" + n(screenRect.origin.x) + ", " +
                      n(screenRect.origin.y) + ", " + n(screenRect.size.width) + ", " + n(screenRect.size.height) +
                      ")");
  return token;
}

void SimEvents::releasePresses(int token) {
  std::uint32_t window = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    const auto it = pressCatches_.find(token);
    if (it == pressCatches_.end()) return;
    window = it->second.window;
    pressCatches_.erase(it);
  }
  d_.log().append(LogKind::Event, SimDesktop::kOwnPid, "", "release caught presses for " + std::to_string(window));
}

int SimEvents::onPointerMoved(std::function<void(Point location)> handler) {
  std::lock_guard<std::mutex> lock(m_);
  const int token = next_++;
  pointerFollowers_[token] = std::make_shared<std::function<void(Point)>>(std::move(handler));
  return token;
}

void SimEvents::removeOnPointerMoved(int token) {
  std::lock_guard<std::mutex> lock(m_);
  pointerFollowers_.erase(token);
}

void SimEvents::noteEntryAreas(Point screenPointer) {
  std::vector<std::shared_ptr<std::function<void()>>> told;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (auto& [token, area] : entryAreas_) {
      const bool inside = insideEntryArea(screenPointer, area.rect);
      if (inside && !area.inside) told.push_back(area.entered);
      area.inside = inside;
    }
  }
  for (auto& entered : told) platform::runtime().async([entered] { (*entered)(); });
}

int SimEvents::createListenOnlyTap(EventMask mask, std::function<void(const Event&)> callback) {
  // Without the user's permission the system creates no tap.
  if (!callback || !d_.trusted()) {
    d_.log().append(LogKind::Other, 0, "", "create tap refused");
    return 0;
  }
  int token;
  {
    std::lock_guard<std::mutex> lock(m_);
    token = next_++;
    taps_[token] = Tap{mask, std::move(callback), true};
  }
  d_.log().append(LogKind::Other, 0, "", "create tap " + std::to_string(token));
  return token;
}

void SimEvents::enableTap(int token, bool enabled) {
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = taps_.find(token);
    if (it == taps_.end() || it->second.enabled == enabled) return;
    it->second.enabled = enabled;
  }
  d_.log().append(LogKind::Other, 0, "", "tap " + std::to_string(token) + (enabled ? " enabled" : " disabled"));
}

bool SimEvents::isTapEnabled(int token) {
  std::lock_guard<std::mutex> lock(m_);
  auto it = taps_.find(token);
  return it != taps_.end() && it->second.enabled;
}

void SimEvents::removeTap(int token) {
  std::lock_guard<std::mutex> lock(m_);
  taps_.erase(token);
}

void SimEvents::disableTap(int token, EventType notice) {
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = taps_.find(token);
    if (it == taps_.end() || !it->second.enabled) return;
    it->second.enabled = false;
  }
  d_.log().append(LogKind::Other, 0, "", "tap " + std::to_string(token) + " disabled by time-out");
  Event e;
  e.type = notice;
  e.timestamp = runtime().uptime();
  runtime().async([weak = weak_from_this(), token, e] {
    const auto self = weak.lock();
    if (!self) return;
    std::function<void(const Event&)> cb;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      auto it = self->taps_.find(token);
      if (it != self->taps_.end()) cb = it->second.callback;
    }
    if (cb) cb(e);
  });
}

void SimEvents::timeOutTaps() {
  std::vector<int> tokens;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [t, tap] : taps_)
      if (tap.enabled) tokens.push_back(t);
  }
  for (int t : tokens) disableTap(t, EventType::TapDisabledByTimeout);
}

void SimEvents::setTapTimeout(double seconds) {
  std::lock_guard<std::mutex> lock(m_);
  tapTimeout_ = seconds;
}

void SimEvents::toTaps(const Event& e) {
  std::vector<int> tokens;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [t, tap] : taps_)
      if (tap.enabled && inMask(tap.mask, e.type)) tokens.push_back(t);
  }
  for (int t : tokens)
    runtime().async([weak = weak_from_this(), t, e] {
      if (const auto self = weak.lock()) self->runTap(t, e);
    });
}

void SimEvents::runTap(int token, Event e) {
  std::function<void(const Event&)> cb;
  double limit;
  {
    std::lock_guard<std::mutex> lock(m_);
    auto it = taps_.find(token);
    // Disabled between the event and its turn on the main queue: the tap does not see it.
    if (it == taps_.end() || !it->second.enabled) return;
    cb = it->second.callback;
    limit = tapTimeout_;
  }
  const double start = runtime().uptime();
  cb(e);
  if (runtime().uptime() - start > limit) disableTap(token, EventType::TapDisabledByTimeout);
}

void SimEvents::toOwnApplication(const Event& e) {
  runtime().async([weak = weak_from_this(), e] {
    if (const auto self = weak.lock()) self->toLocalMonitors(e);
  });
}

void SimEvents::toLocalMonitors(const Event& e) {
  std::vector<int> tokens;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [t, mo] : monitors_)
      if (mo.local) tokens.push_back(t);
  }
  std::optional<Event> current = e;
  for (int t : tokens) {
    std::function<std::optional<Event>(const Event&)> h;
    {
      std::lock_guard<std::mutex> lock(m_);
      auto it = monitors_.find(t);
      if (it == monitors_.end() || !inMask(it->second.mask, current->type)) continue;
      h = it->second.localHandler;
    }
    current = h(*current);
    if (!current) return;  // swallowed
  }
  std::lock_guard<std::mutex> lock(m_);
  own_.push_back(*current);
}

void SimEvents::toGrab(const Event& e) {
  {
    std::lock_guard<std::mutex> lock(m_);
    grabbedKeys_.push_back(e);
    // Waiting for the focus of the window switched to: kept for it, no panel's any more.
    if (focusRelease_) return;
  }
  scheduleGrabbedKeyTurn();
}

void SimEvents::scheduleGrabbedKeyTurn() {
  // Each turn takes the oldest: keys typed back at the grab's end leave no turn behind.
  runtime().async([weak = weak_from_this()] {
    const auto self = weak.lock();
    if (!self) return;
    Event key;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      if (self->grabbedKeys_.empty() || self->focusRelease_) return;
      // As on X11: the keys after one a panel acts on wait until it is done while the grab holds.
      if (self->handlingGrabbedKey_ && self->grabbed_) {
        ++self->deferredKeyTurns_;
        return;
      }
      key = self->grabbedKeys_.front();
      self->grabbedKeys_.pop_front();
      self->handlingGrabbedKey_ = true;
    }
    self->toLocalMonitors(key);
    int deferred = 0;
    {
      std::lock_guard<std::mutex> lock(self->m_);
      self->handlingGrabbedKey_ = false;
      deferred = std::exchange(self->deferredKeyTurns_, 0);
    }
    for (; deferred > 0; --deferred) self->scheduleGrabbedKeyTurn();
  });
}

void SimEvents::toGlobalMonitors(const Event& e) {
  // Key events reach global monitors only in a process the user trusted.
  if (isKey(e.type) && !d_.trusted()) return;
  std::vector<int> tokens;
  {
    std::lock_guard<std::mutex> lock(m_);
    for (const auto& [t, mo] : monitors_)
      if (!mo.local && inMask(mo.mask, e.type)) tokens.push_back(t);
  }
  for (int t : tokens)
    runtime().async([weak = weak_from_this(), t, e] {
      const auto self = weak.lock();
      if (!self) return;
      std::function<void(const Event&)> h;
      {
        std::lock_guard<std::mutex> lock(self->m_);
        auto it = self->monitors_.find(t);
        if (it == self->monitors_.end()) return;
        h = it->second.global;
      }
      h(e);
    });
}

// ---------------------------------------------------------------- the event path

WindowNumber SimEvents::windowAt(Point p, int* ownerPid) {
  for (const WindowInfo& w : d_.windowServerArea().windowListCopyWindowInfo(kCGWindowListOptionOnScreenOnly, 0)) {
    if (w.alpha > 0 && rectContainsPoint(w.bounds, p)) {
      if (ownerPid) *ownerPid = w.ownerPid;
      return w.number;
    }
  }
  return 0;
}

AXElement SimEvents::elementAt(Point p) {
  auto& ax = d_.accessibilityArea();
  AXElement out;
  if (ax.copyElementAtPosition(ax.createSystemWide(), p, out) != AXError::Success) return {};
  return out;
}

void SimEvents::complete(Event& e, bool fromDevice, bool sessionState) {
  const double now = runtime().uptime();
  if (e.timestamp == 0) e.timestamp = now;
  bool mouseMoved = false;  // the hand moved the mouse (a click in place or a warp does not)
  {
    std::lock_guard<std::mutex> lock(m_);
    if (fromDevice && movesPointer(e.type))
      mouseMoved = !(isDown(e.type) || isUp(e.type)) || e.location.x != pointer_.x || e.location.y != pointer_.y;
    if (movesPointer(e.type)) {
      if (fromDevice && e.type != EventType::MouseMoved && !isDown(e.type) && !isUp(e.type)) {
        // Drags report how far they went.
        if (e.deltaX == 0 && e.deltaY == 0) {
          e.deltaX = e.location.x - pointer_.x;
          e.deltaY = e.location.y - pointer_.y;
        }
      }
      if (fromDevice && e.type == EventType::MouseMoved && e.deltaX == 0 && e.deltaY == 0) {
        e.deltaX = e.location.x - pointer_.x;
        e.deltaY = e.location.y - pointer_.y;
      }
      // A frozen cursor stays put; the event still reports the hand's movement.
      if (associated_ || !fromDevice) pointer_ = e.location;
      else e.location = pointer_;
    } else {
      e.location = pointer_;
    }
    const bool validButton = e.buttonNumber >= 0 && e.buttonNumber < 32;
    if (validButton && isDown(e.type)) buttons_ |= 1u << e.buttonNumber;
    if (validButton && isUp(e.type)) buttons_ &= ~(1u << e.buttonNumber);
    if (e.type == EventType::FlagsChanged) {
      // The event carries the whole new state; a private source's flags stay its own.
      e.modifierFlags = withDeviceBits(e.modifierFlags);
      if (sessionState) modifiers_ = e.modifierFlags;
    } else if (sessionState) {
      e.modifierFlags |= modifiers_;
    }
    if (fromDevice && isDown(e.type)) {
      const bool again = lastDownButton_ == e.buttonNumber && now - lastDownTime_ <= doubleClick_ &&
                         std::fabs(e.location.x - lastDownPoint_.x) <= 4 &&
                         std::fabs(e.location.y - lastDownPoint_.y) <= 4;
      lastClickCount_ = again ? lastClickCount_ + 1 : 1;
      lastDownTime_ = now;
      lastDownPoint_ = e.location;
      lastDownButton_ = e.buttonNumber;
      e.clickCount = lastClickCount_;
    } else if (fromDevice && isUp(e.type)) {
      e.clickCount = lastDownButton_ == e.buttonNumber ? lastClickCount_ : 1;
    }
    if (fromDevice && e.type == EventType::ScrollWheel) e.isDirectionInvertedFromDevice = natural_;
  }
  if (mouseMoved) d_.windowServerArea().mouseMoved();
  const auto displays = d_.displays();
  const double h = displays.empty() ? 0 : displays.front().frame.size.height;
  e.screenLocation = Point{e.location.x, h - e.location.y};
  if (movesPointer(e.type)) {
    noteEntryAreas(e.screenLocation);
    std::vector<std::shared_ptr<std::function<void(Point)>>> followers;
    {
      std::lock_guard<std::mutex> lock(m_);
      for (const auto& entry : pointerFollowers_) followers.push_back(entry.second);
    }
    for (const auto& follow : followers) (*follow)(e.location);
  }
  int owner = 0;
  if (e.windowNumber == 0 && (e.isMouseButtonEvent() || e.type == EventType::ScrollWheel)) {
    std::lock_guard<std::mutex> lock(m_);
    for (auto it = pressCatches_.rbegin(); it != pressCatches_.rend(); ++it) {
      const Rect& r = it->second.rect;
      if (e.screenLocation.x < r.origin.x || e.screenLocation.x >= r.origin.x + r.size.width ||
          e.screenLocation.y < r.origin.y || e.screenLocation.y >= r.origin.y + r.size.height)
        continue;
      e.windowNumber = it->second.window;
      e.locationInWindow = Point{e.screenLocation.x - r.origin.x, e.screenLocation.y - r.origin.y};
      e.ownWindow = true;
      if (e.targetPid == 0) e.targetPid = SimDesktop::kOwnPid;
      return;
    }
  }
  if (e.windowNumber == 0 && !isKey(e.type)) e.windowNumber = windowAt(e.location, &owner);
  e.locationInWindow = e.screenLocation;
  if (e.windowNumber != 0) {
    auto listed = d_.windowServerArea().windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, e.windowNumber);
    if (!listed.empty()) {
      const Rect& b = listed.front().bounds;
      e.locationInWindow = Point{e.location.x - b.origin.x, b.size.height - (e.location.y - b.origin.y)};
      e.ownWindow = listed.front().ownerPid == SimDesktop::kOwnPid;
    }
  }
  if (e.targetPid == 0) e.targetPid = isKey(e.type) || owner == 0 ? d_.frontmostPid() : owner;
}

bool SimEvents::beginWindowPick(std::function<void(const Event&)> done) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (pick_ || pointerGrabbedElsewhere_) return false;
    pick_ = std::make_shared<std::function<void(const Event&)>>(std::move(done));
  }
  d_.log().append(LogKind::Other, 0, "", "window pick began");
  return true;
}

void SimEvents::endWindowPick() {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!pick_) return;
    pick_.reset();
  }
  d_.log().append(LogKind::Other, 0, "", "window pick ended");
}

void SimEvents::setPointerGrabbedElsewhere(bool grabbed) {
  std::lock_guard<std::mutex> lock(m_);
  pointerGrabbedElsewhere_ = grabbed;
}

bool SimEvents::windowPickRuns() const {
  std::lock_guard<std::mutex> lock(m_);
  return pick_ != nullptr;
}

bool SimEvents::toWindowPick(const Event& e) {
  std::shared_ptr<std::function<void(const Event&)>> done;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!pick_) return false;
    done = pick_;
  }
  const bool ends = e.type == EventType::LeftMouseUp || (e.type == EventType::KeyDown && e.keyCode == kVK_Escape);
  if (!ends) return e.isMouseButtonEvent() || e.type == EventType::KeyDown || e.type == EventType::KeyUp;
  Event told = e;
  if (told.type == EventType::LeftMouseUp) {
    int owner = 0;
    told.windowNumber = windowAt(told.location, &owner);
    told.ownWindow = told.windowNumber != 0 && owner == SimDesktop::kOwnPid;
  }
  endWindowPick();
  platform::runtime().async([done, told] { (*done)(told); });
  return true;
}

void SimEvents::route(Event e, Route how) {
  if (how != Route::ToPid && toWindowPick(e)) return;
  if (how != Route::ToPid && how != Route::PostedAfterTaps) toTaps(e);
  if (how != Route::ToPid) {
    // The system takes its own keys before any application sees them.
    if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) {
      if (auto* hk = static_cast<SimHotKeys*>(d_.areas().hotKeys);
          hk && hk->keyEvent(e.keyCode, e.modifierFlags, e.type == EventType::KeyDown))
        return;
      if (e.type == EventType::KeyDown && !e.isARepeat && d_.postKey(e.keyCode, e.modifierFlags)) return;
    }
  }
  if (how != Route::ToPid && isKey(e.type)) {
    bool grabbed = false;
    {
      std::lock_guard<std::mutex> lock(m_);
      grabbed = grabbed_;
    }
    if (grabbed) {
      e.targetPid = SimDesktop::kOwnPid;
      toGrab(e);
      return;
    }
  }
  if (e.targetPid == SimDesktop::kOwnPid) {
    toOwnApplication(e);
    return;
  }
  if (how != Route::ToPid && e.type == EventType::ScrollWheel && overBareDesktop(e)) {
    bool caught = false;
    {
      std::lock_guard<std::mutex> lock(m_);
      for (const auto& [token, r] : wheelCatches_) caught = caught || insideEntryArea(e.screenLocation, r);
    }
    if (caught) {
      toGlobalMonitors(e);
      return;
    }
  }
  if (how != Route::ToPid) toGlobalMonitors(e);
  act(e);
  std::lock_guard<std::mutex> lock(m_);
  others_.push_back(e);
}

bool SimEvents::overBareDesktop(const Event& e) {
  if (e.windowNumber == 0) return true;
  // The Finder's desktop lies below every window, at the desktop's own levels (below zero).
  const auto listed =
      d_.windowServerArea().windowListCopyWindowInfo(kCGWindowListOptionIncludingWindow, e.windowNumber);
  return !listed.empty() && listed.front().layer < 0;
}

void SimEvents::act(const Event& e) {
  if (e.type != EventType::LeftMouseDown && e.type != EventType::LeftMouseUp) return;
  const AXElement under = elementAt(e.location);
  if (e.type == EventType::LeftMouseDown) {
    std::lock_guard<std::mutex> lock(m_);
    pressedElement_ = under;
    return;
  }
  AXElement pressed;
  {
    std::lock_guard<std::mutex> lock(m_);
    pressed = pressedElement_;
    pressedElement_ = {};
  }
  // A button acts when the press and the release were both on it, inside the receiving process.
  if (!under || under != pressed || under.pid() != e.targetPid) return;
  const auto el = d_.element(under);
  if (el && el->valid && el->onPress) el->onPress();
}

bool SimEvents::grabKeyboard() {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    waiting = focusRelease_.has_value();
  }
  if (waiting) ungrabKeyboardTyping({});
  {
    std::lock_guard<std::mutex> lock(m_);
    if (keyboardGrabbedElsewhere_) {
      d_.log().append(LogKind::Event, 0, "", "grab keyboard refused");
      return false;
    }
    if (grabbed_) return true;
    grabbed_ = true;
  }
  d_.log().append(LogKind::Event, 0, "", "grab keyboard");
  return true;
}

void SimEvents::ungrabKeyboard() {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!grabbed_) return;
    waiting = focusRelease_.has_value();
    if (!waiting) grabbed_ = false;
  }
  // The keys kept for a window switched to are its still.
  if (waiting) {
    ungrabKeyboardTyping({});
    return;
  }
  d_.log().append(LogKind::Event, 0, "", "ungrab keyboard");
}

void SimEvents::ungrabKeyboardTyping(const std::vector<Event>& keys) {
  std::vector<Event> typed = keys;
  bool wasGrabbed = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    wasGrabbed = grabbed_;
    grabbed_ = false;
    focusRelease_.reset();
    ++focusReleaseTurns_;
    for (const Event& k : grabbedKeys_)
      if (k.type == EventType::KeyDown) typed.push_back(k);
    grabbedKeys_.clear();
  }
  if (wasGrabbed) d_.log().append(LogKind::Event, 0, "", "ungrab keyboard");
  for (Event e : typed) {
    e.targetPid = 0;
    post(e);
    e.type = EventType::KeyUp;
    post(e);
  }
}

void SimEvents::ungrabKeyboardOnceFocused(std::uint32_t windowNumber) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!grabbed_) return;
  }
  if (windowNumber == 0 || focusedOn(windowNumber)) {
    ungrabKeyboardTyping({});
    return;
  }
  std::uint64_t turn = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    // A wait already running is for an earlier switch: this window is the one meant now.
    turn = ++focusReleaseTurns_;
    focusRelease_ = FocusRelease{windowNumber, runtime().uptime() + kKeyboardFocusWaitLimit, turn};
  }
  d_.log().append(LogKind::Event, 0, "",
                  "ungrab keyboard once window " + std::to_string(windowNumber) + " has the focus");
  runtime().after(kKeyboardFocusWaitPoll, [weak = weak_from_this(), turn] {
    if (const auto self = weak.lock()) self->checkFocusRelease(turn);
  });
}

void SimEvents::checkFocusRelease(std::uint64_t turn) {
  std::optional<FocusRelease> release;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!focusRelease_ || focusRelease_->turn != turn) return;
    release = focusRelease_;
  }
  if (!focusedOn(release->window) && runtime().uptime() < release->deadline) {
    runtime().after(kKeyboardFocusWaitPoll, [weak = weak_from_this(), turn] {
      if (const auto self = weak.lock()) self->checkFocusRelease(turn);
    });
    return;
  }
  ungrabKeyboardTyping({});
}

bool SimEvents::focusedOn(WindowNumber window) const {
  const auto w = d_.window(window);
  if (!w || d_.frontmostPid() != w->pid) return false;
  const auto app = d_.app(w->pid);
  return app && app->focusedWindow == w->element;
}

bool SimEvents::keyboardGrabbed() {
  std::lock_guard<std::mutex> lock(m_);
  return grabbed_ && !focusRelease_;
}

void SimEvents::setKeyboardGrabbedElsewhere(bool held) {
  std::lock_guard<std::mutex> lock(m_);
  keyboardGrabbedElsewhere_ = held;
}

void SimEvents::inject(Event e) {
  // A desktop that reports no trackpad gestures delivers none.
  const bool gesture = e.type == EventType::Magnify || e.type == EventType::Rotate || e.type == EventType::Swipe;
  if (gesture && !gestures_.load()) return;
  complete(e, true, true);
  d_.log().append(LogKind::Other, e.targetPid, "", "input " + describe(e));
  route(e, Route::Input);
}

void SimEvents::post(const Event& event, EventTapLocation tap, EventSourceState source) {
  Event e = event;
  complete(e, false, source != EventSourceState::Private);
  d_.log().append(LogKind::Event, 0, "", "post " + describe(e));
  route(e, tap == EventTapLocation::AnnotatedSession ? Route::PostedAfterTaps : Route::Posted);
}

void SimEvents::postToPid(int pid, const Event& event, EventSourceState source) {
  Event e = event;
  e.targetPid = pid;
  complete(e, false, source != EventSourceState::Private);
  e.targetPid = pid;
  d_.log().append(LogKind::Event, pid, "", "post to " + std::to_string(pid) + " " + describe(e));
  route(e, Route::ToPid);
}

void SimEvents::warpPointer(Point location) {
  {
    std::lock_guard<std::mutex> lock(m_);
    pointer_ = location;
  }
  d_.log().append(LogKind::Warp, 0, "", "warp (" + formatNumber(location.x) + ", " + formatNumber(location.y) + ")");
}

void SimEvents::associateMouseAndCursor(bool connected) {
  {
    std::lock_guard<std::mutex> lock(m_);
    if (associated_ == connected) return;
    associated_ = connected;
  }
  d_.log().append(LogKind::Other, 0, "", connected ? "associate mouse and cursor" : "dissociate mouse and cursor");
}

// ---------------------------------------------------------------- injection helpers

void SimEvents::injectKey(std::uint16_t keyCode, bool down, ModifierFlags flags) {
  inject(Event::keyboard(keyCode, down, flags));
}

void SimEvents::injectFlags(ModifierFlags flags) {
  Event e;
  e.type = EventType::FlagsChanged;
  e.modifierFlags = flags;
  inject(e);
}

void SimEvents::injectMove(Point location) {
  std::uint32_t buttons;
  {
    std::lock_guard<std::mutex> lock(m_);
    buttons = buttons_;
  }
  // With a button held the device reports a drag.
  EventType t = EventType::MouseMoved;
  if (buttons & 1u) t = EventType::LeftMouseDragged;
  else if (buttons & 2u) t = EventType::RightMouseDragged;
  else if (buttons) t = EventType::OtherMouseDragged;
  inject(Event::mouse(t, location));
}

void SimEvents::injectClick(Point location, int button) {
  const EventType down = button == kMouseButtonLeft    ? EventType::LeftMouseDown
                         : button == kMouseButtonRight ? EventType::RightMouseDown
                                                       : EventType::OtherMouseDown;
  const EventType up = button == kMouseButtonLeft    ? EventType::LeftMouseUp
                       : button == kMouseButtonRight ? EventType::RightMouseUp
                                                     : EventType::OtherMouseUp;
  inject(Event::mouse(down, location, button));
  inject(Event::mouse(up, location, button));
}

void SimEvents::holdKey(std::uint16_t keyCode, double seconds, ModifierFlags flags) {
  double delay, interval;
  {
    std::lock_guard<std::mutex> lock(m_);
    delay = repeatDelay_;
    interval = repeatInterval_;
  }
  injectKey(keyCode, true, flags);
  auto weak = weak_from_this();
  for (double t = delay; interval > 0 && t < seconds; t += interval) {
    runtime().after(t, [weak, keyCode, flags] {
      if (const auto self = weak.lock()) {
        Event e = Event::keyboard(keyCode, true, flags);
        e.isARepeat = true;
        self->inject(e);
      }
    });
  }
  runtime().after(seconds, [weak, keyCode, flags] {
    if (const auto self = weak.lock()) self->injectKey(keyCode, false, flags);
  });
}

// ---------------------------------------------------------------- state and settings

Point SimEvents::pointerLocation() {
  std::lock_guard<std::mutex> lock(m_);
  return pointer_;
}

Point SimEvents::mouseLocation() {
  const Point p = pointerLocation();
  const auto displays = d_.displays();
  const double h = displays.empty() ? 0 : displays.front().frame.size.height;
  return Point{p.x, h - p.y};
}

std::uint32_t SimEvents::pressedMouseButtons() {
  std::lock_guard<std::mutex> lock(m_);
  return buttons_;
}

ModifierFlags SimEvents::currentModifierFlags() {
  std::lock_guard<std::mutex> lock(m_);
  return modifiers_;
}

double SimEvents::doubleClickInterval() {
  std::lock_guard<std::mutex> lock(m_);
  return doubleClick_;
}
double SimEvents::keyRepeatDelay() {
  std::lock_guard<std::mutex> lock(m_);
  return repeatDelay_;
}
double SimEvents::keyRepeatInterval() {
  std::lock_guard<std::mutex> lock(m_);
  return repeatInterval_;
}
bool SimEvents::naturalScrolling() {
  std::lock_guard<std::mutex> lock(m_);
  return natural_;
}

void SimEvents::setDoubleClickInterval(double seconds) {
  std::lock_guard<std::mutex> lock(m_);
  doubleClick_ = seconds;
}
void SimEvents::setKeyRepeat(double delay, double interval) {
  std::lock_guard<std::mutex> lock(m_);
  repeatDelay_ = delay;
  repeatInterval_ = interval;
}
void SimEvents::setNaturalScrolling(bool natural) {
  std::lock_guard<std::mutex> lock(m_);
  natural_ = natural;
}

std::vector<Event> SimEvents::deliveredToOwnApplication() const {
  std::lock_guard<std::mutex> lock(m_);
  return own_;
}
std::vector<Event> SimEvents::deliveredToOthers() const {
  std::lock_guard<std::mutex> lock(m_);
  return others_;
}

}  // namespace platform::sim
