// sim_desktop_windows.cpp: what happens to the simulated desktop's applications and windows
// (closing, ending, activation, hiding, focus, raising, minimising, titles, frames, behaviour) and
// the reads of them.
#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "platform/sim/sim_accessibility.h"

namespace platform::sim {

void SimDesktop::closeWindow(WindowNumber number) {
  AXElement element;
  int pid = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    Window* w = findWindow(number);
    if (!w) return;
    pid = w->pid;
    element = w->element;
    for (WindowNumber c : std::vector<WindowNumber>(w->attached)) closeWindow(c);
    w = findWindow(number);
    log_.append(LogKind::Window, pid, describeWindow(*w), "close");
    if (w->movementParent) {
      if (Window* p = findWindow(w->movementParent)) {
        auto& at = p->attached;
        at.erase(std::remove(at.begin(), at.end(), number), at.end());
      }
    }
    if (element) {
      invalidateElementTree(element);
      if (Element* e = findElement(element)) {
        if (Element* parent = findElement(e->parent)) {
          auto& c = parent->children;
          c.erase(std::remove(c.begin(), c.end(), element), c.end());
        }
      }
    }
    stack_.erase(std::remove(stack_.begin(), stack_.end(), number), stack_.end());
    if (App* a = findApp(pid)) {
      auto& ws = a->windows;
      ws.erase(std::remove(ws.begin(), ws.end(), number), ws.end());
      if (a->focusedWindow == element) {
        a->focusedWindow = {};
        for (WindowNumber o : a->windows) {
          const Window* ow = findWindow(o);
          if (ow && ow->element && !ow->minimized) {
            a->focusedWindow = ow->element;
            break;
          }
        }
      }
    }
    windows_.erase(number);
  }
  if (element) ax_->post(element, appElement(pid), "AXUIElementDestroyed");
  notifyChange(ChangeKind::WindowClosed, pid);
}

void SimDesktop::terminateApp(int pid) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    App* a = findApp(pid);
    if (!a || a->terminated) return;
    a->terminated = true;
    log_.append(LogKind::Launch, pid, a->name, "terminate " + a->name);
    for (WindowNumber n : a->windows) {
      stack_.erase(std::remove(stack_.begin(), stack_.end(), n), stack_.end());
      windows_.erase(n);
    }
    // Sheets and children are not in the application's own window list.
    for (auto it = windows_.begin(); it != windows_.end();) {
      if (it->second.pid == pid) {
        stack_.erase(std::remove(stack_.begin(), stack_.end(), it->first), stack_.end());
        it = windows_.erase(it);
      } else {
        ++it;
      }
    }
    a->windows.clear();
    a->focusedWindow = {};
    invalidateElementTree(a->element);
    appOrder_.erase(std::remove(appOrder_.begin(), appOrder_.end(), pid), appOrder_.end());
    if (frontmostPid_ == pid) frontmostPid_ = kFinderPid;
  }
  notifyChange(ChangeKind::AppTerminated, pid);
}

bool SimDesktop::activateApp(int pid) {
  int previous = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    App* a = findApp(pid);
    if (!a || a->terminated) return false;
    if (a->behaviour.refuseActivation) {
      log_.append(LogKind::Activation, pid, a->name, "activate " + a->name + " refused");
      return false;
    }
    const bool noneTakesFocus =
        !a->windows.empty() && std::none_of(a->windows.begin(), a->windows.end(), [&](WindowNumber n) {
          const Window* w = findWindow(n);
          return w && w->takesFocus;
        });
    if (noneTakesFocus) {
      log_.append(LogKind::Activation, pid, a->name, "activate " + a->name + " refused: no window takes the focus");
      return false;
    }
    log_.append(LogKind::Activation, pid, a->name, "activate " + a->name);
    a->hidden = false;
    previous = frontmostPid_;
    frontmostPid_ = pid;
    // The application's windows come forward, keeping their order.
    std::vector<WindowNumber> mine, others;
    for (WindowNumber n : stack_) (findWindow(n)->pid == pid ? mine : others).push_back(n);
    stack_ = mine;
    stack_.insert(stack_.end(), others.begin(), others.end());
  }
  if (previous != pid) {
    if (previous) {
      postAXNotification(appElement(previous), "AXApplicationDeactivated");
      notifyChange(ChangeKind::AppDeactivated, previous);
    }
    postAXNotification(appElement(pid), "AXApplicationActivated");
    notifyChange(ChangeKind::AppActivated, pid);
  }
  return true;
}

void SimDesktop::setAppHidden(int pid, bool hidden) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    App* a = findApp(pid);
    if (!a || a->terminated || a->hidden == hidden) return;
    a->hidden = hidden;
    log_.append(LogKind::Activation, pid, a->name, (hidden ? "hide " : "unhide ") + a->name);
    if (hidden && frontmostPid_ == pid) {
      // The next application with a visible window comes forward.
      frontmostPid_ = kFinderPid;
      for (WindowNumber n : stack_) {
        const Window* w = findWindow(n);
        const App* o = findApp(w->pid);
        if (o && o->pid != pid && !o->hidden && o->activationPolicy == ActivationPolicy::Regular && !w->minimized &&
            w->layer == 0) {
          frontmostPid_ = o->pid;
          break;
        }
      }
    }
  }
  postAXNotification(appElement(pid), hidden ? "AXApplicationHidden" : "AXApplicationShown");
  notifyChange(hidden ? ChangeKind::AppHidden : ChangeKind::AppUnhidden, pid);
}

void SimDesktop::focusWindow(WindowNumber number) {
  AXElement e;
  int pid = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    Window* w = findWindow(number);
    App* a = w ? findApp(w->pid) : nullptr;
    if (!a || !w->element || !w->takesFocus || a->focusedWindow == w->element) return;
    a->focusedWindow = e = w->element;
    pid = w->pid;
    auto& ws = a->windows;
    ws.erase(std::remove(ws.begin(), ws.end(), number), ws.end());
    ws.insert(ws.begin(), number);
  }
  postAXNotification(e, "AXMainWindowChanged");
  postAXNotification(e, "AXFocusedWindowChanged");
  (void)pid;
}

void SimDesktop::raiseWindow(WindowNumber number) {
  int pid = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    Window* w = findWindow(number);
    if (!w) return;
    pid = w->pid;
    std::vector<WindowNumber> moved{number};
    for (WindowNumber c : w->attached) moved.insert(moved.begin(), c);
    std::vector<WindowNumber> rest;
    for (WindowNumber n : stack_)
      if (std::find(moved.begin(), moved.end(), n) == moved.end()) rest.push_back(n);
    stack_ = moved;
    stack_.insert(stack_.end(), rest.begin(), rest.end());
  }
  focusWindow(number);
  notifyChange(ChangeKind::WindowRaised, pid);
}

void SimDesktop::setMinimized(WindowNumber number, bool minimized) {
  AXElement e;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    Window* w = findWindow(number);
    if (!w || w->minimized == minimized) return;
    w->minimized = minimized;
    e = w->element;
    if (App* a = findApp(w->pid)) {
      if (minimized && a->focusedWindow == e) {
        a->focusedWindow = {};
        for (WindowNumber o : a->windows) {
          const Window* ow = findWindow(o);
          if (ow && ow->element && !ow->minimized) {
            a->focusedWindow = ow->element;
            break;
          }
        }
      }
    }
  }
  if (e) postAXNotification(e, minimized ? "AXWindowMiniaturized" : "AXWindowDeminiaturized");
}

void SimDesktop::setWindowTitle(WindowNumber number, const std::string& title) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* w = findWindow(number);
  if (!w) return;
  w->title = title;
  if (Element* t = findElement(w->titleElement)) t->attributes["AXValue"] = AXValue(title);
}

void SimDesktop::drawInWindow(WindowNumber number) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (Window* w = findWindow(number)) ++w->drawings;
}

void SimDesktop::setWindowFrame(WindowNumber number, const Rect& frame) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* w = findWindow(number);
  if (!w) return;
  const double dx = frame.origin.x - w->frame.origin.x, dy = frame.origin.y - w->frame.origin.y;
  w->frame = frame;
  // Children move with their parent.
  for (WindowNumber c : w->attached) {
    if (Window* cw = findWindow(c)) {
      Rect f = cw->frame;
      f.origin.x += dx;
      f.origin.y += dy;
      setWindowFrame(c, f);
    }
  }
}

void SimDesktop::setBehaviour(int pid, const Behaviour& behaviour) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (App* a = findApp(pid)) a->behaviour = behaviour;
}

std::vector<App> SimDesktop::apps() const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  std::vector<App> out;
  for (int pid : appOrder_) out.push_back(apps_.at(pid));
  return out;
}

std::optional<App> SimDesktop::app(int pid) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const App* a = findApp(pid);
  if (!a) return std::nullopt;
  return *a;
}

std::optional<App> SimDesktop::appByName(const std::string& name) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  for (int pid : appOrder_)
    if (apps_.at(pid).name == name) return apps_.at(pid);
  return std::nullopt;
}

int SimDesktop::frontmostPid() const { return lockedRead(frontmostPid_); }

std::optional<Window> SimDesktop::window(WindowNumber number) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const Window* w = findWindow(number);
  if (!w) return std::nullopt;
  return *w;
}

std::vector<Window> SimDesktop::stack() const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  std::vector<Window> out;
  for (WindowNumber n : stack_) out.push_back(windows_.at(n));
  // Higher layers are in front of lower ones whatever their order within the layer, and a window
  // kept above in front of the rest of its layer.
  std::stable_sort(out.begin(), out.end(), [](const Window& a, const Window& b) {
    return a.layer != b.layer ? a.layer > b.layer : a.keptAbove && !b.keptAbove;
  });
  return out;
}

std::vector<WindowNumber> SimDesktop::windowsOf(int pid) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const App* a = findApp(pid);
  return a ? a->windows : std::vector<WindowNumber>{};
}

void SimDesktop::editWindow(WindowNumber number, const std::function<void(Window&)>& edit) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (Window* w = findWindow(number)) edit(*w);
}

void SimDesktop::editElement(const AXElement& handle, const std::function<void(Element&)>& edit) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (Element* e = findElement(handle)) edit(*e);
}

std::optional<Element> SimDesktop::element(const AXElement& handle) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const Element* e = findElement(handle);
  if (!e) return std::nullopt;
  return *e;
}

AXElement SimDesktop::windowElement(WindowNumber number) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const Window* w = findWindow(number);
  return w ? w->element : AXElement();
}

AXElement SimDesktop::appElement(int pid) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  const App* a = findApp(pid);
  return a ? a->element : AXElement();
}

bool SimDesktop::windowVisible(const Window& w) const {
  const App* a = findApp(w.pid);
  return a && !a->terminated && !a->hidden && !w.minimized && onCurrentSpace(w);
}

}  // namespace platform::sim
