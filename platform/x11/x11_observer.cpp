// Accessibility observers over the tracker's notices: one observer per application, notifications
// registered on the application element or on one of its windows.
#include <set>
#include <utility>

#include "platform/x11/x11_accessibility.h"

namespace platform::x11 {

namespace {

const std::set<std::string> kSupported = {
    // clang-format off
    "AXWindowCreated",        "AXUIElementDestroyed",    "AXWindowMiniaturized", "AXWindowDeminiaturized",
    "AXWindowMoved",          "AXWindowResized",         "AXMoved",              "AXResized",
    "AXTitleChanged",         "AXFocusedWindowChanged",  "AXMainWindowChanged",  "AXApplicationActivated",
    "AXApplicationDeactivated", "AXFocusedUIElementChanged", "AXApplicationHidden", "AXApplicationShown",
    // clang-format on
};

class X11Observer : public AXObserver {
 public:
  X11Observer(Context& x, int pid, AXObserverCallback callback) : x_(x), pid_(pid), callback_(std::move(callback)) {
    token_ = x_.tracker.addListener([this](const TrackerEvent& e) { onTracker(e); }, pid);
  }
  ~X11Observer() override {
    *alive_ = false;
    x_.tracker.removeListener(token_);
  }

  int pid() const override { return pid_; }

  AXError addNotification(const AXElement& element, const std::string& notification) override {
    const ElementKind kind = elementKind(element);
    if (kind == ElementKind::Application) {
      if (int(elementValue(element)) != pid_ || !x_.windows.ownerExists(pid_)) return AXError::InvalidUIElement;
    } else if (kind == ElementKind::Window) {
      const auto f = x_.windows.facts(elementValue(element));
      if (!f || f->pid != pid_) return AXError::InvalidUIElement;
    } else {
      return AXError::NotificationUnsupported;
    }
    if (!kSupported.count(notification)) return AXError::NotificationUnsupported;
    if (!registered_.insert({element.id(), notification}).second) return AXError::NotificationAlreadyRegistered;
    return AXError::Success;
  }

  AXError removeNotification(const AXElement& element, const std::string& notification) override {
    return registered_.erase({element.id(), notification}) ? AXError::Success : AXError::NotificationNotRegistered;
  }

 private:
  bool has(const AXElement& e, const std::string& n) const { return registered_.count({e.id(), n}) > 0; }

  // Delivered when registered on the element itself or on the application.
  void deliver(const AXElement& about, const std::vector<std::string>& names) {
    const AXElement app = makeElement(ElementKind::Application, static_cast<std::uint32_t>(pid_), pid_);
    for (const std::string& n : names) {
      if ((has(about, n) || has(app, n)) && !call(about, n)) return;
    }
  }

  // Calls back through copies: the callback may destroy this observer. False when it did.
  bool call(const AXElement& about, const std::string& name) {
    auto alive = alive_;
    auto callback = callback_;
    callback(about, name);
    return *alive;
  }

  void onTracker(const TrackerEvent& e) {
    using K = TrackerEvent::Kind;
    const AXElement window = makeElement(ElementKind::Window, e.window, pid_);
    const AXElement app = makeElement(ElementKind::Application, static_cast<std::uint32_t>(pid_), pid_);
    switch (e.kind) {
      case K::WindowCreated:
        if (e.pid == pid_) deliver(window, {"AXWindowCreated"});
        break;
      case K::WindowDestroyed:
        if (e.pid != pid_) break;
        {
          auto alive = alive_;
          deliver(window, {"AXUIElementDestroyed"});
          if (!*alive) return;
        }
        // The element is gone: its registrations go with it.
        for (auto it = registered_.begin(); it != registered_.end();) {
          it = it->first == window.id() ? registered_.erase(it) : std::next(it);
        }
        break;
      // clang-format off
      case K::WindowMiniaturized: if (e.pid == pid_) deliver(window, {"AXWindowMiniaturized"}); break;
      case K::WindowDeminiaturized: if (e.pid == pid_) deliver(window, {"AXWindowDeminiaturized"}); break;
      case K::WindowMoved: if (e.pid == pid_) deliver(window, {"AXWindowMoved", "AXMoved"}); break;
      case K::WindowResized: if (e.pid == pid_) deliver(window, {"AXWindowResized", "AXResized"}); break;
      case K::TitleChanged: if (e.pid == pid_) deliver(window, {"AXTitleChanged"}); break;
      // clang-format on
      case K::ActiveWindowChanged:
        if (e.pid == pid_ && e.window)
          deliver(window, {"AXFocusedWindowChanged", "AXMainWindowChanged", "AXFocusedUIElementChanged"});
        break;
      case K::ApplicationActivated:
        if (e.pid == pid_ && has(app, "AXApplicationActivated")) call(app, "AXApplicationActivated");
        break;
      case K::ApplicationDeactivated:
        if (e.pid == pid_ && has(app, "AXApplicationDeactivated")) call(app, "AXApplicationDeactivated");
        break;
      case K::ApplicationTerminated:
        if (e.pid == pid_ && has(app, "AXUIElementDestroyed")) call(app, "AXUIElementDestroyed");
        break;
      default: break;
    }
  }

  Context& x_;
  int pid_;
  AXObserverCallback callback_;
  int token_ = 0;
  std::set<std::pair<std::uint64_t, std::string>> registered_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

AXError X11Accessibility::createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) {
  if (!x_.windows.ownerExists(pid)) return AXError::InvalidUIElement;
  if (!callback) return AXError::IllegalArgument;
  // The observer hears the changes made from now on, also to windows no event has told us of yet.
  x_.tracker.catchUp();
  observer = std::make_shared<X11Observer>(x_, pid, std::move(callback));
  return AXError::Success;
}

}  // namespace platform::x11
