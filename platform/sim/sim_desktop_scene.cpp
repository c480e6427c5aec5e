// sim_desktop_scene.cpp: what a test builds into the simulated desktop: the system's processes,
// applications, windows with their element trees, sheets, child windows, tab groups, elements,
// menus and action handlers.
#include "platform/sim/sim_desktop.h"

#include <algorithm>

#include "platform/bundle_identity.h"
#include "platform/runtime.h"

namespace platform::sim {

namespace {

// Title-bar geometry of a standard window: buttons 14 x 16 from x = 7, 20 apart.
constexpr double kTitleBarHeight = 28;

}  // namespace

void SimDesktop::buildWindowElements(Window& w) {
  App* a = findApp(w.pid);
  if (!a) return;
  Element we;
  we.role = "AXWindow";
  we.subrole = "AXStandardWindow";
  we.parent = a->element;
  we.window = w.number;
  we.isWindow = true;
  we.actions = {"AXRaise"};
  w.element = newElement(w.pid, we);
  findElement(a->element)->children.push_back(w.element);

  auto button = [&](const std::string& subrole, double x) {
    Element b;
    b.role = "AXButton";
    b.subrole = subrole;
    b.parent = w.element;
    b.window = w.number;
    b.frame = Rect(x, (kTitleBarHeight - 16) / 2, 14, 16);
    b.actions = {"AXPress"};
    b.attributes["AXEnabled"] = AXValue(true);
    AXElement h = newElement(w.pid, b);
    findElement(w.element)->children.push_back(h);
    return h;
  };
  w.closeButton = button("AXCloseButton", 7);
  // No unsaved changes unless a test says so.
  findElement(w.closeButton)->attributes["AXEdited"] = AXValue(false);
  w.minimizeButton = button("AXMinimizeButton", 27);
  w.zoomButton = button("AXZoomButton", 47);
  // The zoom button zooms by its own action as by its press.
  findElement(w.zoomButton)->actions.push_back("AXZoomWindow");
  w.fullScreenButton = w.zoomButton;
  const WindowNumber n = w.number;
  findElement(w.closeButton)->onPress = [this, n] {
    closeWindow(n);
    return AXError::Success;
  };
  findElement(w.minimizeButton)->onPress = [this, n] {
    setMinimized(n, true);
    return AXError::Success;
  };
  findElement(w.zoomButton)->onPress = [this, n] {
    // Zoom: fill the visible frame of the window's display, or go back to the previous frame.
    std::lock_guard<std::recursive_mutex> lock(m_);
    Window* win = findWindow(n);
    if (!win) return AXError::InvalidUIElement;
    const int di = displayIndexFor(win->frame);
    if (di < 0) return AXError::CannotComplete;
    const Rect target = toTopLeft(screenInfos()[di].visibleFrame);
    Element* el = findElement(win->element);
    auto prev = el->attributes.find("SimUnzoomedFrame");
    if (win->frame == target && prev != el->attributes.end() && prev->second.rect()) {
      setWindowFrame(n, *prev->second.rect());
    } else {
      el->attributes["SimUnzoomedFrame"] = AXValue(win->frame);
      setWindowFrame(n, target);
    }
    return AXError::Success;
  };

  Element title;
  title.role = "AXStaticText";
  title.parent = w.element;
  title.window = w.number;
  const double tw = std::max(0.0, std::min(200.0, w.frame.size.width - 140));
  title.frame = Rect((w.frame.size.width - tw) / 2, 6, tw, 16);
  title.attributes["AXValue"] = AXValue(w.title);
  w.titleElement = newElement(w.pid, title);
  findElement(w.element)->children.push_back(w.titleElement);
}

void SimDesktop::addSystemProcesses() {
  AppSpec own;
  own.name = bundle::kZentileName;
  own.bundleIdentifier = bundle::kZentileIdentifier;
  own.bundlePath = std::string("/Applications/") + bundle::kZentileName + ".app";
  own.activationPolicy = ActivationPolicy::Accessory;
  auto systemApp = [](const char* name, const char* id, ActivationPolicy policy) {
    AppSpec a;
    a.name = name;
    a.bundleIdentifier = id;
    a.bundlePath = std::string("/System/Library/CoreServices/") + name + ".app";
    a.activationPolicy = policy;
    return a;
  };
  AppSpec finder = systemApp("Finder", "com.apple.finder", ActivationPolicy::Regular);
  AppSpec dock = systemApp("Dock", "com.apple.dock", ActivationPolicy::Prohibited);
  AppSpec wm = systemApp("WindowManager", "com.apple.WindowManager", ActivationPolicy::Prohibited);
  const std::pair<int, AppSpec*> fixed[] = {
      {kOwnPid, &own}, {kFinderPid, &finder}, {kDockPid, &dock}, {kWindowManagerPid, &wm}};
  const int saved = nextPid_;
  for (auto& [pid, spec] : fixed) {
    nextPid_ = pid;
    addApp(*spec);
  }
  nextPid_ = saved;
  std::lock_guard<std::recursive_mutex> lock(m_);
  frontmostPid_ = kFinderPid;
  // The Finder's desktop and the Dock are windows of the server too.
  WindowSpec desk{"", Rect(), false, -2147483603, -2147483603, false};
  WindowNumber dn = addWindow(kFinderPid, desk);
  findWindow(dn)->desktopElement = true;
  findWindow(dn)->onAllSpaces = true;
  WindowSpec dockWin{"Dock", Rect(), false, 20, 20, false};
  WindowNumber kn = addWindow(kDockPid, dockWin);
  findWindow(kn)->onAllSpaces = true;
  log_.clear();
}

int SimDesktop::addApp(const AppSpec& spec) {
  int pid;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    pid = nextPid_++;
    App a;
    a.pid = pid;
    a.name = spec.name;
    a.bundleIdentifier = spec.bundleIdentifier.empty() ? "com.example." + spec.name : spec.bundleIdentifier;
    a.bundlePath = spec.bundlePath.empty() ? "/Applications/" + spec.name + ".app" : spec.bundlePath;
    a.executablePath = a.bundlePath + "/Contents/MacOS/" + spec.name;
    a.activationPolicy = spec.activationPolicy;
    a.behaviour = spec.behaviour;
    a.launchDate = runtime().wallClock();
    Element ae;
    ae.role = "AXApplication";
    ae.attributes["AXTitle"] = AXValue(spec.name);
    apps_[pid] = a;
    apps_[pid].element = newElement(pid, ae);
    appOrder_.push_back(pid);
    log_.append(LogKind::Launch, pid, a.name, "launch " + a.name);
  }
  // Windows listed front first: add them back to front so the first ends in front.
  for (auto it = spec.windows.rbegin(); it != spec.windows.rend(); ++it) addWindow(pid, *it);
  notifyChange(ChangeKind::AppLaunched, pid);
  return pid;
}

WindowNumber SimDesktop::addWindow(int pid, const WindowSpec& spec) {
  WindowNumber n;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    App* a = findApp(pid);
    if (!a || a->terminated) return 0;
    Window w;
    w.number = n = nextWindow_++;
    w.pid = pid;
    w.title = spec.title;
    w.frame = spec.frame;
    w.minimized = spec.minimized;
    w.layer = spec.layer;
    w.level = spec.level;
    w.keptAbove = spec.keptAbove;
    w.hasAXElement = spec.hasAXElement;
    w.takesFocus = spec.takesFocus;
    placeOnCurrentSpace(w);
    if (spec.hasAXElement) buildWindowElements(w);
    windows_[n] = w;
    // New windows open in front of their layer.
    stack_.insert(stack_.begin(), n);
    a->windows.insert(a->windows.begin(), n);
    if (spec.hasAXElement && !spec.minimized && spec.takesFocus) a->focusedWindow = w.element;
  }
  const Window* w = findWindow(n);
  if (w->hasAXElement) postAXNotification(w->element, "AXWindowCreated");
  notifyChange(ChangeKind::WindowCreated, pid);
  return n;
}

WindowNumber SimDesktop::addSheet(WindowNumber parent, Size size) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* p = findWindow(parent);
  if (!p) return 0;
  WindowSpec spec{"", Rect(p->frame.origin.x + (p->frame.size.width - size.width) / 2,
                           p->frame.origin.y + kTitleBarHeight, size.width, size.height)};
  const int pid = p->pid;
  const AXElement parentElement = p->element;
  WindowNumber n = addChildWindow(parent, spec);
  Window* s = findWindow(n);
  if (Element* e = findElement(s->element)) {
    e->role = "AXSheet";
    e->subrole.clear();
    e->parent = parentElement;
    // A sheet is a child of its window, not one of the application's windows.
    if (Element* ae = findElement(appElement(pid))) {
      auto& c = ae->children;
      c.erase(std::remove(c.begin(), c.end(), s->element), c.end());
    }
    if (Element* pe = findElement(parentElement)) pe->children.push_back(s->element);
  }
  if (App* a = findApp(pid)) {
    auto& ws = a->windows;
    ws.erase(std::remove(ws.begin(), ws.end(), n), ws.end());
    a->focusedWindow = parentElement;
  }
  return n;
}

WindowNumber SimDesktop::addChildWindow(WindowNumber parent, const WindowSpec& spec) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* p = findWindow(parent);
  if (!p) return 0;
  const int pid = p->pid;
  WindowNumber n = addWindow(pid, spec);
  if (!n) return 0;
  Window* c = findWindow(n);
  p = findWindow(parent);
  c->movementParent = parent;
  c->spaces = p->spaces;
  p->attached.push_back(n);
  // A child stays directly in front of its parent.
  stack_.erase(std::remove(stack_.begin(), stack_.end(), n), stack_.end());
  stack_.insert(std::find(stack_.begin(), stack_.end(), parent), n);
  return n;
}

AXElement SimDesktop::addTabGroup(WindowNumber window, const std::vector<std::string>& titles) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* w = findWindow(window);
  if (!w || !w->element) return {};
  Element g;
  g.role = "AXTabGroup";
  g.parent = w->element;
  g.window = window;
  g.frame = Rect(0, kTitleBarHeight, w->frame.size.width, 24);
  AXElement gh = newElement(w->pid, g);
  findElement(w->element)->children.push_back(gh);
  std::vector<AXElement> tabs;
  const double tabWidth = titles.empty() ? 0 : w->frame.size.width / titles.size();
  for (std::size_t i = 0; i < titles.size(); ++i) {
    Element t;
    t.role = "AXRadioButton";
    t.subrole = "AXTabButton";
    t.parent = gh;
    t.window = window;
    t.frame = Rect(i * tabWidth, kTitleBarHeight, tabWidth, 24);
    t.attributes["AXTitle"] = AXValue(titles[i]);
    t.attributes["AXValue"] = AXValue(i == 0);
    t.actions = {"AXPress"};
    AXElement th = newElement(w->pid, t);
    findElement(gh)->children.push_back(th);
    tabs.push_back(th);
  }
  findElement(gh)->attributes["AXTabs"] = AXValue(tabs);
  findElement(gh)->attributes["AXValue"] = AXValue(tabs.empty() ? AXElement() : tabs.front());
  // A press selects the tab: its value becomes 1, the others' 0, and the group's value names it.
  for (const AXElement& th : tabs) {
    findElement(th)->onPress = [this, gh, th] {
      Element* group = findElement(gh);
      if (!group) return AXError::InvalidUIElement;
      for (const AXElement& other : group->children)
        if (Element* t = findElement(other)) t->attributes["AXValue"] = AXValue(other == th);
      group->attributes["AXValue"] = AXValue(th);
      return AXError::Success;
    };
  }
  return gh;
}

AXElement SimDesktop::addElement(const AXElement& parent, const std::string& role, Rect frame,
                                 std::map<std::string, AXValue> attributes, std::vector<std::string> actions) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Element* p = findElement(parent);
  if (!p) return {};
  Element e;
  e.role = role;
  e.parent = parent;
  e.window = p->window;
  e.frame = frame;
  e.attributes = std::move(attributes);
  e.actions = std::move(actions);
  AXElement h = newElement(parent.pid(), std::move(e));
  findElement(parent)->children.push_back(h);
  return h;
}

void SimDesktop::addMenuItems(int pid, const AXElement& parent, const std::vector<MenuItemSpec>& items) {
  Element menu;
  menu.role = "AXMenu";
  menu.parent = parent;
  AXElement mh = newElement(pid, menu);
  findElement(parent)->children.push_back(mh);
  for (const auto& it : items) {
    Element item;
    item.role = "AXMenuItem";
    item.parent = mh;
    item.attributes["AXTitle"] = AXValue(it.title);
    item.attributes["AXEnabled"] = AXValue(it.enabled);
    if (!it.cmdChar.empty()) item.attributes["AXMenuItemCmdChar"] = AXValue(it.cmdChar);
    if (it.cmdVirtualKey >= 0) item.attributes["AXMenuItemCmdVirtualKey"] = AXValue(it.cmdVirtualKey);
    item.attributes["AXMenuItemCmdModifiers"] = AXValue(it.cmdModifiers);
    if (it.cmdGlyph) item.attributes["AXMenuItemCmdGlyph"] = AXValue(it.cmdGlyph);
    if (!it.markChar.empty()) item.attributes["AXMenuItemMarkChar"] = AXValue(it.markChar);
    item.actions = {"AXPick", "AXPress", "AXCancel"};
    AXElement ih = newElement(pid, item);
    findElement(mh)->children.push_back(ih);
    if (it.alternate) {
      // The alternate's primary item is the one before it.
      auto& siblings = findElement(mh)->children;
      if (siblings.size() >= 2)
        findElement(ih)->attributes["AXMenuItemPrimaryUIElement"] = AXValue(siblings[siblings.size() - 2]);
    }
    if (!it.submenu.empty()) addMenuItems(pid, ih, it.submenu);
  }
}

void SimDesktop::setMenuBar(int pid, const std::vector<MenuSpec>& menus) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  App* a = findApp(pid);
  if (!a) return;
  if (a->menuBar) {
    shownMenuItems_.clear();
    invalidateElementTree(a->menuBar);
    auto& c = findElement(a->element)->children;
    c.erase(std::remove(c.begin(), c.end(), a->menuBar), c.end());
  }
  const Rect primary = displays_.empty() ? Rect(0, 0, 1440, 900) : toTopLeft(displays_[0].frame);
  Element bar;
  bar.role = "AXMenuBar";
  bar.parent = a->element;
  bar.frame = Rect(primary.origin.x, primary.origin.y, primary.size.width, menuBarHeight_);
  a->menuBar = newElement(pid, bar);
  findElement(a->element)->children.push_back(a->menuBar);
  double x = primary.origin.x + 40;
  for (const auto& m : menus) {
    Element item;
    item.role = "AXMenuBarItem";
    item.parent = a->menuBar;
    const double w = 14 + 8 * static_cast<double>(m.title.size());
    item.frame = Rect(x, primary.origin.y, w, menuBarHeight_);
    x += w;
    item.attributes["AXTitle"] = AXValue(m.title);
    item.attributes["AXEnabled"] = AXValue(true);
    item.actions = {"AXPick", "AXPress", "AXCancel"};
    AXElement ih = newElement(pid, item);
    findElement(a->menuBar)->children.push_back(ih);
    addMenuItems(pid, ih, m.items);
  }
}

void SimDesktop::showMenuItem(const AXElement& item, Rect frame, bool onScreen) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Element* e = findElement(item);
  if (!e) return;
  e->frame = frame;
  if (onScreen) shownMenuItems_.push_back(item);
}

void SimDesktop::setActionHandler(const AXElement& element, const std::string& action,
                                  std::function<AXError()> handler) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Element* e = findElement(element);
  if (!e) return;
  if (std::find(e->actions.begin(), e->actions.end(), action) == e->actions.end()) e->actions.push_back(action);
  e->actionHandlers[action] = std::move(handler);
}

}  // namespace platform::sim
