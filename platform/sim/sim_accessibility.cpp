#include "platform/sim/sim_accessibility.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/runtime.h"
#include "platform/sim/sim_desktop.h"
#include "platform/workspace.h"

namespace platform::sim {

namespace {
// The platform's messaging time-out when nobody set one.
constexpr double kDefaultMessagingTimeout = 6.0;

std::string withStatus(std::string text, AXError err) {
  if (err != AXError::Success) text += std::string(" -> ") + axErrorName(err);
  return text;
}

bool isWindowAttribute(const std::string& a) {
  static const char* const names[] = {
      "AXRole",       "AXSubrole",          "AXTitle",    "AXPosition", "AXSize",        "AXFrame",
      "AXMinimized",  "AXFullScreen",       "AXMain",     "AXFocused",  "AXCloseButton", "AXMinimizeButton",
      "AXZoomButton", "AXFullScreenButton", "AXChildren", "AXParent",   "AXSheets",      "AXDocument"};
  return std::find(std::begin(names), std::end(names), a) != std::end(names);
}
}  // namespace

// ---------------------------------------------------------------- observers

class SimObserver final : public AXObserver, public std::enable_shared_from_this<SimObserver> {
 public:
  SimObserver(SimAccessibility& ax, int pid, AXObserverCallback cb) : ax_(ax), pid_(pid), cb_(std::move(cb)) {}
  int pid() const override { return pid_; }

  AXError addNotification(const AXElement& element, const std::string& notification) override {
    const AXError reach = ax_.reach(element, false);
    if (reach != AXError::Success) return reach;
    if (element.pid() != pid_ || notification.empty()) return AXError::IllegalArgument;
    const auto a = ax_.d_.app(pid_);
    if (a && a->behaviour.failingNotifications.count(notification)) return AXError::CannotComplete;
    std::lock_guard<std::mutex> lock(m_);
    if (!registered_.insert({element.id(), notification}).second) return AXError::NotificationAlreadyRegistered;
    return AXError::Success;
  }

  AXError removeNotification(const AXElement& element, const std::string& notification) override {
    std::lock_guard<std::mutex> lock(m_);
    if (!registered_.erase({element.id(), notification})) return AXError::NotificationNotRegistered;
    return AXError::Success;
  }

  bool wants(const AXElement& element, const AXElement& appElement, const std::string& n) const {
    std::lock_guard<std::mutex> lock(m_);
    return registered_.count({element.id(), n}) || registered_.count({appElement.id(), n});
  }

  void deliver(const AXElement& element, const std::string& notification) {
    std::weak_ptr<SimObserver> weak = shared_from_this();
    runtime().async([weak, element, notification] {
      // An observer released before the queue ran delivers nothing.
      if (auto self = weak.lock()) self->cb_(element, notification);
    });
  }

 private:
  SimAccessibility& ax_;
  int pid_;
  AXObserverCallback cb_;
  mutable std::mutex m_;
  std::set<std::pair<std::uint64_t, std::string>> registered_;
};

AXError SimAccessibility::createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) {
  observer.reset();
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    const App* a = d_.findApp(pid);
    if (!a || a->terminated) return AXError::IllegalArgument;
  }
  if (!callback) return AXError::IllegalArgument;
  auto o = std::make_shared<SimObserver>(*this, pid, std::move(callback));
  {
    std::lock_guard<std::mutex> lock(om_);
    observers_.push_back(o);
  }
  observer = o;
  return AXError::Success;
}

void SimAccessibility::post(const AXElement& element, const AXElement& appElement, const std::string& notification) {
  std::vector<std::shared_ptr<SimObserver>> targets;
  {
    std::lock_guard<std::mutex> lock(om_);
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::weak_ptr<SimObserver>& w) { return w.expired(); }),
                     observers_.end());
    for (const auto& w : observers_)
      if (auto o = w.lock(); o && o->pid() == element.pid() && o->wants(element, appElement, notification))
        targets.push_back(o);
  }
  d_.log().append(LogKind::Notification, element.pid(), d_.describe(element), notification);
  for (const auto& o : targets) o->deliver(element, notification);
}

int SimAccessibility::observerCount(int pid) const {
  std::lock_guard<std::mutex> lock(om_);
  int n = 0;
  for (const auto& w : observers_)
    if (auto o = w.lock(); o && o->pid() == pid) ++n;
  return n;
}

// ---------------------------------------------------------------- basics

AXElement SimAccessibility::createApplication(int pid) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const App* a = d_.findApp(pid);
  // An unknown process still gives an element; every call on it answers InvalidUIElement.
  return a ? a->element : AXElement(std::numeric_limits<std::uint64_t>::max(), pid);
}

AXElement SimAccessibility::createSystemWide() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  return d_.systemWide_;
}

double SimAccessibility::messagingTimeout(const AXElement& element) const {
  std::lock_guard<std::mutex> lock(tm_);
  auto it = timeouts_.find(element.id());
  if (it != timeouts_.end()) return it->second;
  return defaultTimeout_ > 0 ? defaultTimeout_ : kDefaultMessagingTimeout;
}

AXError SimAccessibility::setMessagingTimeout(const AXElement& element, double seconds) {
  if (seconds < 0) return AXError::IllegalArgument;
  const AXError r = reach(element, false);
  if (r == AXError::InvalidUIElement) return r;
  std::lock_guard<std::mutex> lock(tm_);
  if (element == d_.systemWide_) {
    defaultTimeout_ = seconds;
  } else if (seconds == 0) {
    timeouts_.erase(element.id());
  } else {
    timeouts_[element.id()] = seconds;
  }
  return AXError::Success;
}

AXError SimAccessibility::reach(const AXElement& element, bool forWrite) const {
  (void)forWrite;
  if (element.isNull()) return AXError::IllegalArgument;
  d_.runAnswerHook(element.pid());
  double delay = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    const Element* e = d_.findElement(element);
    if (!e || !e->valid) return AXError::InvalidUIElement;
    if (element == d_.systemWide_) return AXError::Success;
    const App* a = d_.findApp(element.pid());
    if (!a || a->terminated) return AXError::InvalidUIElement;
    delay = a->behaviour.noAnswer ? std::numeric_limits<double>::infinity() : a->behaviour.answerDelay;
  }
  // A slow application answers only within the caller's time-out.
  if (delay > 0 && delay >= messagingTimeout(element)) return AXError::CannotComplete;
  return AXError::Success;
}

AXError SimAccessibility::getPid(const AXElement& element, int& pid) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Element* e = d_.findElement(element);
  if (!e || !e->valid) return AXError::InvalidUIElement;
  pid = element.pid();
  return AXError::Success;
}

AXError SimAccessibility::getWindow(const AXElement& element, std::uint32_t& windowNumber) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Element* e = d_.findElement(element);
  if (!e || !e->valid) return AXError::InvalidUIElement;
  if (!e->isWindow) return AXError::Failure;
  windowNumber = e->window;
  return AXError::Success;
}

std::vector<AXElement> SimAccessibility::windowsOfEverySpace(const AXElement& application) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Element* e = d_.findElement(application);
  const App* a = e && e->valid && e->role == "AXApplication" ? d_.findApp(application.pid()) : nullptr;
  std::vector<AXElement> windows;
  if (!a) return windows;
  for (WindowNumber n : a->windows)
    if (const Window* w = d_.findWindow(n); w && w->element) windows.push_back(w->element);
  return windows;
}

bool SimAccessibility::isProcessTrusted(bool prompt) {
  const bool t = d_.trusted();
  if (prompt && !t) d_.log().append(LogKind::Other, 0, "", "accessibility prompt");
  return t;
}

bool SimAccessibility::interfaceIncreaseContrastEnabled() { return d_.increaseContrast(); }

void SimAccessibility::countWrite(int pid) {
  bool die = false;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    App* a = d_.findApp(pid);
    if (!a) return;
    ++a->writes;
    die = a->behaviour.dieAfterWrites > 0 && a->writes >= a->behaviour.dieAfterWrites;
  }
  if (die) d_.terminateApp(pid);
}

// ---------------------------------------------------------------- reads

AXError SimAccessibility::readLocked(const AXElement& h, const std::string& attr, AXValue& out) const {
  const Element* e = d_.findElement(h);
  const auto stat = e->attributes.find(attr);

  if (h == d_.systemWide_) {
    const App* front = d_.findApp(d_.frontmostPid_);
    if (attr == "AXRole") return out = AXValue("AXSystemWide"), AXError::Success;
    if (attr == "AXFocusedApplication") {
      if (!front) return AXError::NoValue;
      return out = AXValue(front->element), AXError::Success;
    }
    if (attr == "AXFocusedUIElement") {
      if (!front || !front->focusedWindow) return AXError::NoValue;
      return out = AXValue(front->focusedWindow), AXError::Success;
    }
    return AXError::AttributeUnsupported;
  }

  const App* a = d_.findApp(h.pid());
  if (e->role == "AXApplication") {
    auto windowElements = [&] {
      std::vector<AXElement> ws;
      for (WindowNumber n : a->windows)
        if (const Window* w = d_.findWindow(n); w && w->element) ws.push_back(w->element);
      return ws;
    };
    if (attr == "AXRole") return out = AXValue("AXApplication"), AXError::Success;
    if (attr == "AXTitle") return out = AXValue(a->name), AXError::Success;
    if (attr == "AXWindows") return out = AXValue(windowElements()), AXError::Success;
    if (attr == "AXChildren") {
      auto c = windowElements();
      if (a->menuBar) c.push_back(a->menuBar);
      // Then the application's other elements (a system process's own, such as the window
      // manager's strips).
      for (const AXElement& h : e->children)
        if (const Element* ce = d_.findElement(h);
            ce && ce->valid && !ce->isWindow && std::find(c.begin(), c.end(), h) == c.end())
          c.push_back(h);
      return out = AXValue(c), AXError::Success;
    }
    if (attr == "AXFocusedWindow" || attr == "AXMainWindow") {
      if (!a->focusedWindow) return AXError::NoValue;
      return out = AXValue(a->focusedWindow), AXError::Success;
    }
    if (attr == "AXFocusedUIElement") {
      if (!a->focusedWindow) return AXError::NoValue;
      return out = AXValue(a->focusedWindow), AXError::Success;
    }
    if (attr == "AXMenuBar") {
      if (!a->menuBar) return AXError::NoValue;
      return out = AXValue(a->menuBar), AXError::Success;
    }
    if (attr == "AXEnhancedUserInterface") return out = AXValue(a->enhancedUserInterface), AXError::Success;
    if (attr == "AXFrontmost") return out = AXValue(d_.frontmostPid_ == a->pid), AXError::Success;
    if (attr == "AXHidden") return out = AXValue(a->hidden), AXError::Success;
    if (stat != e->attributes.end()) return out = stat->second, AXError::Success;
    return AXError::AttributeUnsupported;
  }

  if (e->isWindow) {
    const Window* w = d_.findWindow(e->window);
    if (!w) return AXError::InvalidUIElement;
    if (attr == "AXRole") return out = AXValue(e->role), AXError::Success;
    if (attr == "AXSubrole") {
      if (e->subrole.empty()) return AXError::NoValue;
      return out = AXValue(e->subrole), AXError::Success;
    }
    if (attr == "AXTitle") return out = AXValue(w->title), AXError::Success;
    if (attr == "AXPosition") return out = AXValue(w->frame.origin), AXError::Success;
    if (attr == "AXSize") return out = AXValue(w->frame.size), AXError::Success;
    if (attr == "AXFrame") return out = AXValue(w->frame), AXError::Success;
    if (attr == "AXMinimized") return out = AXValue(w->minimized), AXError::Success;
    if (attr == "AXFullScreen") return out = AXValue(w->fullScreen), AXError::Success;
    if (attr == "AXMain" || attr == "AXFocused") return out = AXValue(a->focusedWindow == h), AXError::Success;
    if (attr == "AXCloseButton") return out = AXValue(w->closeButton), AXError::Success;
    if (attr == "AXMinimizeButton") return out = AXValue(w->minimizeButton), AXError::Success;
    if (attr == "AXZoomButton") return out = AXValue(w->zoomButton), AXError::Success;
    if (attr == "AXFullScreenButton") return out = AXValue(w->fullScreenButton), AXError::Success;
    if (attr == "AXChildren") return out = AXValue(e->children), AXError::Success;
    if (attr == "AXParent") return out = AXValue(e->parent), AXError::Success;
    if (attr == "AXSheets") {
      std::vector<AXElement> sheets;
      for (const auto& c : e->children)
        if (const Element* ce = d_.findElement(c); ce && ce->role == "AXSheet") sheets.push_back(c);
      return out = AXValue(sheets), AXError::Success;
    }
    if (stat != e->attributes.end() && attr.rfind("Sim", 0) != 0) return out = stat->second, AXError::Success;
    return isWindowAttribute(attr) ? AXError::NoValue : AXError::AttributeUnsupported;
  }

  // Any other element: its static attributes plus its place and frame.
  Rect f = e->frame;
  if (e->window) {
    if (const Window* w = d_.findWindow(e->window)) {
      f.origin.x += w->frame.origin.x;
      f.origin.y += w->frame.origin.y;
    }
  }
  if (attr == "AXRole") return out = AXValue(e->role), AXError::Success;
  if (attr == "AXSubrole") {
    if (e->subrole.empty()) return AXError::NoValue;
    return out = AXValue(e->subrole), AXError::Success;
  }
  if (attr == "AXParent") return out = AXValue(e->parent), AXError::Success;
  if (attr == "AXChildren") return out = AXValue(e->children), AXError::Success;
  if (attr == "AXPosition") return out = AXValue(f.origin), AXError::Success;
  if (attr == "AXSize") return out = AXValue(f.size), AXError::Success;
  if (attr == "AXFrame") return out = AXValue(f), AXError::Success;
  if (attr == "AXWindow" || attr == "AXTopLevelUIElement") {
    const Window* w = d_.findWindow(e->window);
    if (!w || !w->element) return AXError::NoValue;
    return out = AXValue(w->element), AXError::Success;
  }
  if (stat != e->attributes.end()) return out = stat->second, AXError::Success;
  return AXError::AttributeUnsupported;
}

AXError SimAccessibility::copyAttributeValue(const AXElement& element, const std::string& attribute, AXValue& value) {
  AXError err = reach(element, false);
  std::string subject;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    subject = d_.describe(element);
    if (err == AXError::Success) err = readLocked(element, attribute, value);
  }
  d_.log().append(LogKind::Read, element.pid(), subject, withStatus("read " + attribute, err));
  return err;
}

AXError SimAccessibility::copyAttributeNames(const AXElement& element, std::vector<std::string>& names) {
  const AXError err = reach(element, false);
  if (err != AXError::Success) return err;
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Element* e = d_.findElement(element);
  names.clear();
  if (e->role == "AXApplication") {
    names = {"AXRole",
             "AXTitle",
             "AXWindows",
             "AXChildren",
             "AXFocusedWindow",
             "AXMainWindow",
             "AXFocusedUIElement",
             "AXMenuBar",
             "AXEnhancedUserInterface",
             "AXFrontmost",
             "AXHidden"};
  } else if (e->isWindow) {
    names = {"AXRole",       "AXSubrole",          "AXTitle",    "AXPosition", "AXSize",        "AXFrame",
             "AXMinimized",  "AXFullScreen",       "AXMain",     "AXFocused",  "AXCloseButton", "AXMinimizeButton",
             "AXZoomButton", "AXFullScreenButton", "AXChildren", "AXParent",   "AXSheets"};
  } else if (element == d_.systemWide_) {
    names = {"AXRole", "AXFocusedApplication", "AXFocusedUIElement"};
  } else {
    names = {"AXRole", "AXSubrole", "AXParent", "AXChildren", "AXPosition", "AXSize", "AXFrame", "AXWindow"};
  }
  for (const auto& [k, v] : e->attributes)
    if (k.rfind("Sim", 0) != 0 && std::find(names.begin(), names.end(), k) == names.end()) names.push_back(k);
  return AXError::Success;
}

AXError SimAccessibility::isAttributeSettable(const AXElement& element, const std::string& attribute, bool& settable) {
  const AXError err = reach(element, false);
  if (err != AXError::Success) return err;
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Element* e = d_.findElement(element);
  const App* a = d_.findApp(element.pid());
  if (e->role == "AXApplication") {
    settable = attribute == "AXEnhancedUserInterface" || attribute == "AXFrontmost" || attribute == "AXHidden";
    return AXError::Success;
  }
  if (e->isWindow) {
    const Window* w = d_.findWindow(e->window);
    if (attribute == "AXSize") settable = a->behaviour.resizable;
    else if (attribute == "AXMain" || attribute == "AXFocused") settable = !w || w->takesFocus;
    else settable = attribute == "AXPosition" || attribute == "AXMinimized" || attribute == "AXFullScreen";
    if (!settable && !isWindowAttribute(attribute) && !e->attributes.count(attribute))
      return AXError::AttributeUnsupported;
    return AXError::Success;
  }
  settable = e->settable.count(attribute) > 0;
  return AXError::Success;
}

AXError SimAccessibility::getAttributeValueCount(const AXElement& element, const std::string& attribute, long& count) {
  AXValue v;
  const AXError err = copyAttributeValue(element, attribute, v);
  if (err != AXError::Success) return err;
  if (auto es = v.elements()) return count = static_cast<long>(es->size()), AXError::Success;
  if (auto ns = v.numbers()) return count = static_cast<long>(ns->size()), AXError::Success;
  return AXError::IllegalArgument;
}

// ---------------------------------------------------------------- writes

AXError SimAccessibility::writeLocked(const AXElement& h, const std::string& attr, const AXValue& v) {
  Element* e = d_.findElement(h);
  App* a = d_.findApp(h.pid());
  // The application may have quit between the check and now (another caller, a log listener).
  if (!e || !e->valid || !a || a->terminated) return AXError::InvalidUIElement;
  const Behaviour& b = a->behaviour;

  if (e->role == "AXApplication") {
    auto on = v.boolean();
    if (!on) return AXError::IllegalArgument;
    if (attr == "AXEnhancedUserInterface") return a->enhancedUserInterface = *on, AXError::Success;
    if (attr == "AXFrontmost") {
      if (!*on) return AXError::Success;
      return d_.activateApp(a->pid) ? AXError::Success : AXError::CannotComplete;
    }
    if (attr == "AXHidden") {
      // The workspace's hiding, so an application that refuses it refuses here too.
      Workspace& workspace = *d_.areas().workspace;
      return (*on ? workspace.hide(a->pid) : workspace.unhide(a->pid)) ? AXError::Success : AXError::CannotComplete;
    }
    return AXError::AttributeUnsupported;
  }

  if (e->isWindow) {
    Window* w = d_.findWindow(e->window);
    if (!w) return AXError::InvalidUIElement;
    const bool lost = b.ignoreWritesWhileEnhancedUI && a->enhancedUserInterface;
    if (attr == "AXPosition") {
      auto p = v.point();
      if (!p) return AXError::IllegalArgument;
      if (b.refusePosition) return b.refusalError;
      if (lost) return AXError::Success;
      Point np{std::round(p->x), std::round(p->y)};
      // The system keeps a title bar from going under a menu bar: top edge at least at its bottom.
      for (std::size_t i = 0; i < d_.displays_.size(); ++i) {
        if (i > 0 && !d_.separateSpaces_) break;
        const Rect f = d_.toTopLeft(d_.displays_[i].frame);
        if (np.x >= f.minX() && np.x < f.maxX() && np.y >= f.minY() && np.y < f.minY() + d_.menuBarHeight_)
          np.y = f.minY() + d_.menuBarHeight_;
      }
      const bool moved = !(np == w->frame.origin);
      d_.setWindowFrame(w->number, Rect(np, w->frame.size));
      if (moved) d_.ax_->post(h, a->element, "AXMoved");
      return AXError::Success;
    }
    if (attr == "AXSize") {
      auto s = v.size();
      if (!s) return AXError::IllegalArgument;
      if (b.refuseSize) return b.refusalError;
      if (!b.resizable || lost) return AXError::Success;
      double width = s->width, height = s->height;
      if (b.minSize.width > 0) width = std::max(width, b.minSize.width);
      if (b.minSize.height > 0) height = std::max(height, b.minSize.height);
      if (b.maxSize.width > 0) width = std::min(width, b.maxSize.width);
      if (b.maxSize.height > 0) height = std::min(height, b.maxSize.height);
      // Cell-sized windows: 643 wide with 7-point cells from a 0 base snaps to 637.
      if (b.sizeIncrement.width > 0)
        width = b.minSize.width + std::floor((width - b.minSize.width) / b.sizeIncrement.width) * b.sizeIncrement.width;
      if (b.sizeIncrement.height > 0)
        height = b.minSize.height +
                 std::floor((height - b.minSize.height) / b.sizeIncrement.height) * b.sizeIncrement.height;
      const Size ns{std::round(width), std::round(height)};
      const bool resized = !(ns == w->frame.size);
      w->frame.size = ns;
      if (resized) d_.ax_->post(h, a->element, "AXResized");
      return AXError::Success;
    }
    if (attr == "AXMinimized") {
      auto on = v.boolean();
      if (!on) return AXError::IllegalArgument;
      d_.setMinimized(w->number, *on);
      return AXError::Success;
    }
    if (attr == "AXMain" || attr == "AXFocused") {
      auto on = v.boolean();
      if (!on) return AXError::IllegalArgument;
      if (*on) d_.focusWindow(w->number);
      return AXError::Success;
    }
    if (attr == "AXFullScreen") {
      auto on = v.boolean();
      if (!on) return AXError::IllegalArgument;
      if (!b.resizable) return AXError::CannotComplete;
      w->fullScreen = *on;
      return AXError::Success;
    }
    if (isWindowAttribute(attr)) return AXError::IllegalArgument;
    return AXError::AttributeUnsupported;
  }

  if (!e->settable.count(attr))
    return e->attributes.count(attr) ? AXError::IllegalArgument : AXError::AttributeUnsupported;
  e->attributes[attr] = v;
  return AXError::Success;
}

AXError SimAccessibility::setAttributeValue(const AXElement& element, const std::string& attribute,
                                            const AXValue& value) {
  AXError err = reach(element, true);
  std::string subject;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    subject = d_.describe(element);
  }
  if (err == AXError::Success && element == d_.systemWide_) err = AXError::AttributeUnsupported;
  // Logged before the effect, so the notifications it causes follow it in the log.
  const std::string text = attribute + " " + formatValue(value);
  if (err != AXError::Success) {
    d_.log().append(LogKind::Write, element.pid(), subject, withStatus(text, err));
    return err;
  }
  const std::size_t entry = d_.log().append(LogKind::Write, element.pid(), subject, text);
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    err = writeLocked(element, attribute, value);
  }
  if (err != AXError::Success) {
    d_.log().amend(entry, withStatus("", err));
    return err;
  }
  countWrite(element.pid());
  return err;
}

// ---------------------------------------------------------------- actions

AXError SimAccessibility::copyActionNames(const AXElement& element, std::vector<std::string>& names) {
  const AXError err = reach(element, false);
  if (err != AXError::Success) return err;
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  names = d_.findElement(element)->actions;
  return AXError::Success;
}

AXError SimAccessibility::actionLocked(const AXElement& h, const std::string& action) {
  const Element* e = d_.findElement(h);
  const App* a = d_.findApp(h.pid());
  if (!e || !e->valid || !a || a->terminated) return AXError::InvalidUIElement;
  if (std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end()) return AXError::ActionUnsupported;
  // A disabled control does nothing (cancelling still works).
  if (auto en = e->attributes.find("AXEnabled");
      action != "AXCancel" && en != e->attributes.end() && en->second.boolean() == false)
    return AXError::CannotComplete;
  if (auto it = e->actionHandlers.find(action); it != e->actionHandlers.end() && it->second) {
    auto handler = it->second;  // may remove this element
    return handler();
  }
  if (e->isWindow) {
    if (action == "AXRaise") {
      d_.raiseWindow(e->window);
      return AXError::Success;
    }
    return AXError::Success;
  }
  if (action == "AXCancel") return AXError::Success;
  if (e->onPress) {
    auto press = e->onPress;  // may close the window and so erase this element
    return press();
  }
  if (e->role == "AXRadioButton" && e->subrole == "AXTabButton") {
    // Selecting a tab deselects its siblings.
    if (const Element* g = d_.findElement(e->parent)) {
      for (const auto& c : g->children)
        if (Element* ce = d_.findElement(c)) ce->attributes["AXValue"] = AXValue(c == h);
    }
  }
  return AXError::Success;
}

AXError SimAccessibility::performAction(const AXElement& element, const std::string& action) {
  AXError err = reach(element, true);
  std::string subject;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    subject = d_.describe(element);
  }
  if (err != AXError::Success) {
    d_.log().append(LogKind::Action, element.pid(), subject, withStatus(action, err));
    return err;
  }
  const std::size_t entry = d_.log().append(LogKind::Action, element.pid(), subject, action);
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    err = actionLocked(element, action);
  }
  if (err != AXError::Success) {
    d_.log().amend(entry, withStatus("", err));
    return err;
  }
  countWrite(element.pid());
  return err;
}

// ---------------------------------------------------------------- hit test

AXError SimAccessibility::copyElementAtPosition(const AXElement& root, Point p, AXElement& out) {
  AXError err = reach(root, false);
  if (err != AXError::Success) return err;
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const bool all = root == d_.systemWide_;
  const int onlyPid = all ? 0 : root.pid();

  // The deepest descendant of `h` (inside window `w`) containing the point; later children on top.
  std::function<AXElement(const AXElement&, const Window&)> deepest = [&](const AXElement& h, const Window& w) {
    const Element* e = d_.findElement(h);
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) {
      const Element* c = d_.findElement(*it);
      if (!c || !c->valid || c->isWindow) continue;
      Rect f = c->frame;
      f.origin.x += w.frame.origin.x;
      f.origin.y += w.frame.origin.y;
      if (rectContainsPoint(f, p)) return deepest(*it, w);
    }
    return h;
  };

  // The menu bar and its open menus belong to the frontmost application.
  if (all || onlyPid == d_.frontmostPid_) {
    for (auto it = d_.shownMenuItems_.rbegin(); it != d_.shownMenuItems_.rend(); ++it)
      if (const Element* item = d_.findElement(*it);
          item && item->valid && it->pid() == d_.frontmostPid_ && rectContainsPoint(item->frame, p))
        return out = *it, AXError::Success;
    if (const App* front = d_.findApp(d_.frontmostPid_); front && front->menuBar) {
      const Element* bar = d_.findElement(front->menuBar);
      if (bar && rectContainsPoint(bar->frame, p)) {
        for (const auto& c : bar->children)
          if (const Element* ce = d_.findElement(c); ce && rectContainsPoint(ce->frame, p))
            return out = c, AXError::Success;
        return out = front->menuBar, AXError::Success;
      }
    }
  }
  for (const Window& w : d_.stack()) {
    if (!d_.windowVisible(w) || !rectContainsPoint(w.frame, p)) continue;
    if (onlyPid && w.pid != onlyPid) continue;
    if (!w.element) {
      // A window without an element still takes the click: its application answers.
      const App* a = d_.findApp(w.pid);
      if (!a) return AXError::NoValue;
      return out = a->element, AXError::Success;
    }
    out = deepest(w.element, w);
    return AXError::Success;
  }
  return AXError::NoValue;
}

AXError SimAccessibility::postKeyboardEvent(const AXElement& application, std::uint16_t keyChar,
                                            std::uint16_t virtualKey, bool keyDown) {
  const AXError err = reach(application, true);
  std::string subject;
  {
    std::lock_guard<std::recursive_mutex> lock(d_.mutex());
    subject = d_.describe(application);
  }
  d_.log().append(LogKind::Event, application.pid(), subject,
                  withStatus("key " + std::to_string(virtualKey) + (keyDown ? " down" : " up") +
                                 (keyChar ? " char " + std::to_string(keyChar) : std::string()),
                             err));
  return err;
}

}  // namespace platform::sim
