#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/bundle_identity.h"
#include "platform/keys.h"
#include "platform/runtime.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_screens.h"
#include "platform/sim/sim_window_server.h"

namespace platform::sim {

namespace {

std::string displayUuid(std::uint32_t id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "5A1D0000-0000-4000-8000-%012u", id);
  return buf;
}

std::string spaceUuid(SpaceId id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "5A1D5ACE-0000-4000-8000-%012llu", static_cast<unsigned long long>(id));
  return buf;
}

// Title-bar geometry of a standard window: buttons 14 x 16 from x = 7, 20 apart.
constexpr double kTitleBarHeight = 28;

}  // namespace

SimDesktop::SimDesktop()
    : ax_(std::make_unique<SimAccessibility>(*this)),
      ws_(std::make_unique<SimWindowServer>(*this)),
      screens_(std::make_unique<SimScreens>(*this)),
      systemInfo_(std::make_unique<SimSystemInfo>(*this)) {
  areas_.accessibility = ax_.get();
  areas_.windowServer = ws_.get();
  areas_.screens = screens_.get();
  areas_.systemInfo = systemInfo_.get();

  Element sw;
  sw.role = "AXSystemWide";
  systemWide_ = newElement(0, sw);

  symbolic_[kSymbolicHotKeySpaceLeft] = {true, {65535, kVK_LeftArrow, kModifierControl | kModifierFunction}};
  symbolic_[kSymbolicHotKeySpaceRight] = {true, {65535, kVK_RightArrow, kModifierControl | kModifierFunction}};
  const std::uint16_t digits[] = {kVK_ANSI_1, kVK_ANSI_2, kVK_ANSI_3, kVK_ANSI_4, kVK_ANSI_5,
                                  kVK_ANSI_6, kVK_ANSI_7, kVK_ANSI_8, kVK_ANSI_9, kVK_ANSI_0};
  for (int n = 0; n < 16; ++n) {
    SymbolicHotKey k;
    if (n < 10) k.value = {static_cast<std::uint16_t>(n < 9 ? '1' + n : '0'), digits[n], kModifierControl};
    else k.value = {65535, 65535, 0};
    symbolic_[kSymbolicHotKeyDesktop1 + n] = k;
  }

  addSystemProcesses();
  attachAreas();
}

SimDesktop::~SimDesktop() = default;

Backend SimDesktop::backend() const { return areas_; }

// ---------------------------------------------------------------- elements

AXElement SimDesktop::newElement(int pid, Element e) {
  AXElement h(nextElement_++, pid);
  e.handle = h;
  elements_[h.id()] = std::move(e);
  return h;
}

Element* SimDesktop::findElement(const AXElement& e) {
  auto it = elements_.find(e.id());
  return it == elements_.end() ? nullptr : &it->second;
}
const Element* SimDesktop::findElement(const AXElement& e) const {
  auto it = elements_.find(e.id());
  return it == elements_.end() ? nullptr : &it->second;
}
Window* SimDesktop::findWindow(WindowNumber n) {
  auto it = windows_.find(n);
  return it == windows_.end() ? nullptr : &it->second;
}
const Window* SimDesktop::findWindow(WindowNumber n) const {
  auto it = windows_.find(n);
  return it == windows_.end() ? nullptr : &it->second;
}
App* SimDesktop::findApp(int pid) {
  auto it = apps_.find(pid);
  return it == apps_.end() ? nullptr : &it->second;
}
const App* SimDesktop::findApp(int pid) const {
  auto it = apps_.find(pid);
  return it == apps_.end() ? nullptr : &it->second;
}

void SimDesktop::invalidateElementTree(const AXElement& root) {
  Element* e = findElement(root);
  if (!e || !e->valid) return;
  e->valid = false;
  for (const auto& c : e->children) invalidateElementTree(c);
}

std::string SimDesktop::describeWindow(const Window& w) const {
  const App* a = findApp(w.pid);
  return (a ? a->name : std::to_string(w.pid)) + " window " + std::to_string(w.number) + " \"" + w.title + "\"";
}

std::string SimDesktop::describe(const AXElement& h) const {
  const Element* e = findElement(h);
  if (!e) return "element " + std::to_string(h.id());
  if (h == systemWide_) return "system-wide";
  if (e->isWindow) {
    if (const Window* w = findWindow(e->window)) return describeWindow(*w);
  }
  const App* a = findApp(h.pid());
  std::string s = a ? a->name : std::to_string(h.pid());
  if (e->role == "AXApplication") return s;
  s += " " + e->role;
  auto t = e->attributes.find("AXTitle");
  if (t != e->attributes.end() && t->second.string()) s += " \"" + *t->second.string() + "\"";
  return s;
}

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

// ---------------------------------------------------------------- displays

std::uint32_t SimDesktop::addDisplayLocked(Rect frame, double scale, std::string name) {
  Display d;
  d.displayId = nextDisplayId_++;
  d.uuid = displayUuid(d.displayId);
  d.frame = rectStandardize(frame);
  d.backingScale = scale;
  d.name = name.empty() ? "Display " + std::to_string(d.displayId) : std::move(name);
  displays_.push_back(d);
  ensureSpacesForDisplays();
  return d.displayId;
}

std::uint32_t SimDesktop::addDisplay(Rect frame, double backingScale, std::string name) {
  std::uint32_t id;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    id = addDisplayLocked(frame, backingScale, std::move(name));
  }
  screensChanged();
  return id;
}

std::uint32_t SimDesktop::addDisplayTopLeft(Rect frame, double backingScale) {
  std::uint32_t id;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    // The first display defines the flip; later ones are placed against it.
    if (displays_.empty()) {
      id = addDisplayLocked(Rect(0, 0, frame.size.width, frame.size.height), backingScale, {});
    } else {
      id = addDisplayLocked(toScreen(frame), backingScale, {});
    }
  }
  screensChanged();
  return id;
}

void SimDesktop::removeDisplay(std::uint32_t displayId) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    auto it =
        std::find_if(displays_.begin(), displays_.end(), [&](const Display& d) { return d.displayId == displayId; });
    if (it == displays_.end()) return;
    const std::string uuid = it->uuid;
    displays_.erase(it);
    if (separateSpaces_) {
      spaces_.erase(
          std::remove_if(spaces_.begin(), spaces_.end(), [&](const DisplaySpaces& s) { return s.displayUuid == uuid; }),
          spaces_.end());
    }
    // Windows left without a space come to the current space of their new display.
    for (auto& [n, w] : windows_) {
      bool known = false;
      for (const auto& ds : spaces_)
        for (const auto& s : ds.spaces)
          if (w.spaces.count(s.id)) known = true;
      if (!known) {
        w.spaces.clear();
        placeOnCurrentSpace(w);
      }
    }
  }
  screensChanged();
}

std::vector<Display> SimDesktop::displays() const { return lockedRead(displays_); }

void SimDesktop::ensureSpacesForDisplays() {
  auto makeSpace = [&] {
    Space s;
    s.id = nextSpace_++;
    s.uuid = spaceUuid(s.id);
    return s;
  };
  if (separateSpaces_) {
    for (const auto& d : displays_) {
      auto it =
          std::find_if(spaces_.begin(), spaces_.end(), [&](const DisplaySpaces& s) { return s.displayUuid == d.uuid; });
      if (it == spaces_.end()) spaces_.push_back(DisplaySpaces{d.uuid, {makeSpace()}, 0});
    }
  } else if (spaces_.empty() && !displays_.empty()) {
    spaces_.push_back(DisplaySpaces{"Main", {makeSpace()}, 0});
  }
}

void SimDesktop::setSeparateSpaces(bool separate) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    if (separate == separateSpaces_) return;
    separateSpaces_ = separate;
    // Switching the mode starts afresh (as after logging out and in): one desktop per set.
    spaces_.clear();
    ensureSpacesForDisplays();
    for (auto& [n, w] : windows_) {
      w.spaces.clear();
      placeOnCurrentSpace(w);
    }
  }
  screensChanged();
}

bool SimDesktop::separateSpaces() const { return lockedRead(separateSpaces_); }

void SimDesktop::setPrimaryWidgetOrigin(Point origin) { lockedWrite(primaryWidgetOrigin_, origin); }

Point SimDesktop::primaryWidgetOrigin() const { return lockedRead(primaryWidgetOrigin_); }

void SimDesktop::setDockOrientation(DockOrientation side) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    dockSide_ = side;
  }
  screensChanged();
}
DockOrientation SimDesktop::dockOrientation() const { return lockedRead(dockSide_); }
void SimDesktop::setDockAutoHide(bool autoHide) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    dockAutoHide_ = autoHide;
  }
  screensChanged();
}
bool SimDesktop::dockAutoHide() const { return lockedRead(dockAutoHide_); }
void SimDesktop::setDockThickness(double points) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    dockThickness_ = points;
  }
  screensChanged();
}
void SimDesktop::setMenuBarHeight(double points) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    menuBarHeight_ = points;
  }
  screensChanged();
}
double SimDesktop::menuBarHeight() const { return lockedRead(menuBarHeight_); }

Rect SimDesktop::toTopLeft(const Rect& r) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (rectIsNull(r)) return r;
  const double h = displays_.empty() ? 0 : displays_[0].frame.size.height;
  const Rect s = rectStandardize(r);
  return Rect(s.origin.x, h - s.origin.y - s.size.height, s.size.width, s.size.height);
}

Rect SimDesktop::toScreen(const Rect& r) const { return toTopLeft(r); }  // the flip is its own inverse

Rect SimDesktop::dockRect(bool shown) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (displays_.empty()) return Rect();
  const Rect f = toTopLeft(displays_[0].frame);
  const double t = dockAutoHide_ && !shown ? 4 : dockThickness_;
  const double top = f.origin.y + menuBarHeight_;
  switch (dockSide_) {
    case DockOrientation::Left: return Rect(f.origin.x, top, t, f.size.height - menuBarHeight_);
    case DockOrientation::Right: return Rect(f.maxX() - t, top, t, f.size.height - menuBarHeight_);
    default: return Rect(f.origin.x, f.maxY() - t, f.size.width, t);
  }
}

std::vector<ScreenInfo> SimDesktop::screenInfos() const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  std::vector<ScreenInfo> out;
  for (std::size_t i = 0; i < displays_.size(); ++i) {
    const Display& d = displays_[i];
    ScreenInfo s;
    s.frame = d.frame;
    Rect v = d.frame;
    // Every display has a menu bar when displays have separate spaces; else only the primary.
    if (i == 0 || separateSpaces_) v.size.height -= menuBarHeight_;
    if (i == 0) {
      const double t = dockAutoHide_ ? 4 : dockThickness_;
      switch (dockSide_) {
        case DockOrientation::Left:
          v.origin.x += t;
          v.size.width -= t;
          break;
        case DockOrientation::Right: v.size.width -= t; break;
        case DockOrientation::Top: break;
        default:
          v.origin.y += t;
          v.size.height -= t;
          break;
      }
    }
    s.visibleFrame = v;
    s.backingScaleFactor = d.backingScale;
    s.displayId = d.displayId;
    s.uuid = d.uuid;
    s.refreshRate = d.refreshRate;
    s.localizedName = d.name;
    out.push_back(s);
  }
  return out;
}

int SimDesktop::displayIndexFor(const Rect& r) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  int best = -1;
  double bestArea = 0;
  for (std::size_t i = 0; i < displays_.size(); ++i) {
    const Rect f = toTopLeft(displays_[i].frame);
    const Rect x = rectIntersection(f, rectStandardize(r));
    const double area = rectIsNull(x) ? 0 : x.width() * x.height();
    if (area > bestArea) {
      bestArea = area;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  const Point c{r.midX(), r.midY()};
  for (std::size_t i = 0; i < displays_.size(); ++i)
    if (rectContainsPoint(toTopLeft(displays_[i].frame), c)) return static_cast<int>(i);
  return -1;
}

void SimDesktop::setMainDisplayIndex(int index) { lockedWrite(mainDisplayIndex_, index); }

int SimDesktop::mainDisplayIndexLocked() const {
  if (mainDisplayIndex_ >= 0 && mainDisplayIndex_ < static_cast<int>(displays_.size())) return mainDisplayIndex_;
  // The display of the frontmost application's focused window.
  if (const App* a = findApp(frontmostPid_)) {
    for (WindowNumber n : a->windows) {
      const Window* w = findWindow(n);
      if (w && windowVisible(*w)) {
        const int i = displayIndexFor(w->frame);
        if (i >= 0) return i;
      }
    }
  }
  return displays_.empty() ? -1 : 0;
}

void SimDesktop::screensChanged() {
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    // The Finder's desktop window covers the primary display; the Dock's window its rectangle.
    for (auto& [n, w] : windows_) {
      if (w.pid == kFinderPid && w.desktopElement && !displays_.empty()) w.frame = toTopLeft(displays_[0].frame);
      if (w.pid == kDockPid) w.frame = dockRect();
    }
  }
  screens_->notify();
  notifyChange(ChangeKind::ScreensChanged, 0);
}

// ---------------------------------------------------------------- processes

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
    w.hasAXElement = spec.hasAXElement;
    placeOnCurrentSpace(w);
    if (spec.hasAXElement) buildWindowElements(w);
    windows_[n] = w;
    // New windows open in front of their layer.
    stack_.insert(stack_.begin(), n);
    a->windows.insert(a->windows.begin(), n);
    if (spec.hasAXElement && !spec.minimized) a->focusedWindow = w.element;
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
    if (!a || !w->element || a->focusedWindow == w->element) return;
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
  // Higher layers are in front of lower ones whatever their order within the layer.
  std::stable_sort(out.begin(), out.end(), [](const Window& a, const Window& b) { return a.layer > b.layer; });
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

// ---------------------------------------------------------------- spaces

bool SimDesktop::onCurrentSpace(const Window& w) const {
  if (w.onAllSpaces) return true;
  for (const auto& ds : spaces_)
    if (ds.current < ds.spaces.size() && w.spaces.count(ds.spaces[ds.current].id)) return true;
  return false;
}

std::size_t SimDesktop::spaceSetIndexForDisplay(int displayIndex) const {
  if (!separateSpaces_ || displayIndex < 0 || displayIndex >= static_cast<int>(displays_.size())) return 0;
  const std::string& uuid = displays_[displayIndex].uuid;
  for (std::size_t i = 0; i < spaces_.size(); ++i)
    if (spaces_[i].displayUuid == uuid) return i;
  return 0;
}

void SimDesktop::placeOnCurrentSpace(Window& w) {
  if (spaces_.empty()) return;
  const int di = displayIndexFor(w.frame);
  const DisplaySpaces& ds = spaces_[spaceSetIndexForDisplay(di < 0 ? 0 : di)];
  w.spaces.insert(ds.spaces[ds.current].id);
}

SpaceId SimDesktop::addSpace(int displayIndex, int type) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  ensureSpacesForDisplays();
  if (spaces_.empty()) return 0;
  Space s;
  s.id = nextSpace_++;
  s.type = type;
  s.uuid = spaceUuid(s.id);
  spaces_[spaceSetIndexForDisplay(displayIndex)].spaces.push_back(s);
  return s.id;
}

SpaceId SimDesktop::addFullScreenSpace(int displayIndex, WindowNumber window) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* w = findWindow(window);
  const SpaceId id = addSpace(displayIndex, kCGSSpaceTypeFullscreen);
  if (!w || !id) return id;
  Space& s = spaces_[spaceSetIndexForDisplay(displayIndex)].spaces.back();
  s.fullScreenWindows = {window};
  s.fullScreenPids = {w->pid};
  w->fullScreen = true;
  w->spaces = {id};
  return id;
}

std::vector<DisplaySpaces> SimDesktop::spaces() const { return lockedRead(spaces_); }

SpaceId SimDesktop::currentSpace(int displayIndex) const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (spaces_.empty()) return 0;
  const DisplaySpaces& ds = spaces_[spaceSetIndexForDisplay(displayIndex)];
  return ds.spaces[ds.current].id;
}

bool SimDesktop::switchToSpace(int displayIndex, std::size_t spaceIndex) {
  std::size_t set = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    if (spaces_.empty()) return false;
    set = spaceSetIndexForDisplay(displayIndex);
  }
  return switchSpaceSet(set, spaceIndex);
}

bool SimDesktop::switchSpaceSet(std::size_t set, std::size_t spaceIndex) {
  int generation;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    if (set >= spaces_.size()) return false;
    DisplaySpaces& ds = spaces_[set];
    if (spaceIndex >= ds.spaces.size() || spaceIndex == ds.current) return false;
    const SpaceId from = ds.spaces[ds.current].id;
    ds.current = spaceIndex;
    switchingFrom_.push_back(from);
    generation = ++switchGeneration_;
    log_.append(LogKind::Space, 0, ds.displayUuid,
                "switch space " + std::to_string(from) + " -> " + std::to_string(ds.spaces[spaceIndex].id));
  }
  // The switch animates: until it ends the server reports the old space as current too.
  runtime().after(switchDuration_, [this, generation] {
    {
      std::lock_guard<std::recursive_mutex> lock(m_);
      if (generation != switchGeneration_) return;
      switchingFrom_.clear();
    }
    notifyChange(ChangeKind::SpaceChanged, 0);
  });
  return true;
}

bool SimDesktop::spaceSwitchInProgress() const {
  std::lock_guard<std::recursive_mutex> lock(m_);
  return !switchingFrom_.empty();
}

void SimDesktop::setSpaceSwitchDuration(double seconds) { lockedWrite(switchDuration_, seconds); }

void SimDesktop::moveWindowToSpace(WindowNumber number, SpaceId space) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  Window* w = findWindow(number);
  if (!w) return;
  w->spaces = {space};
  log_.append(LogKind::Space, w->pid, describeWindow(*w), "to space " + std::to_string(space));
}

std::map<int, SimDesktop::SymbolicHotKey> SimDesktop::symbolicHotKeys() const { return lockedRead(symbolic_); }

bool SimDesktop::postSymbolicHotKey(int hotKey) {
  int display;
  std::size_t target;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    auto it = symbolic_.find(hotKey);
    if (it == symbolic_.end() || !it->second.enabled || spaces_.empty()) return false;
    log_.append(LogKind::HotKey, 0, "", "symbolic hot key " + std::to_string(hotKey));
    display = mainDisplayIndexLocked();
    const DisplaySpaces& ds = spaces_[spaceSetIndexForDisplay(display)];
    if (hotKey == kSymbolicHotKeySpaceLeft) {
      if (ds.current == 0) return false;
      target = ds.current - 1;
    } else if (hotKey == kSymbolicHotKeySpaceRight) {
      target = ds.current + 1;
    } else if (hotKey >= kSymbolicHotKeyDesktop1 && hotKey <= kSymbolicHotKeyDesktop16) {
      // Desktop n counts the display's spaces in order, full-screen ones included.
      target = static_cast<std::size_t>(hotKey - kSymbolicHotKeyDesktop1);
    } else {
      return false;
    }
  }
  return switchToSpace(display, target);
}

bool SimDesktop::postKey(std::uint16_t keyCode, ModifierFlags flags) {
  int match = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    const ModifierFlags relevant = kModifierShortcutMask | kModifierFunction;
    for (const auto& [number, k] : symbolic_) {
      if (!k.enabled || k.value.keyCode != keyCode) continue;
      // The arrow keys carry the function bit by themselves; compare the rest.
      ModifierFlags want = k.value.modifiers & relevant, have = flags & relevant;
      if (keyCode >= kVK_LeftArrow && keyCode <= kVK_UpArrow) {
        want &= ~kModifierFunction;
        have &= ~kModifierFunction;
      }
      if (want == have) {
        match = number;
        break;
      }
    }
  }
  return match && postSymbolicHotKey(match);
}

// ---------------------------------------------------------------- facts and changes

void SimDesktop::setSystemVersion(SystemVersion v) { lockedWrite(version_, v); }
SystemVersion SimDesktop::systemVersion() const { return lockedRead(version_); }
void SimDesktop::setScreenRecordingAllowed(bool allowed) { lockedWrite(screenRecording_, allowed); }
bool SimDesktop::screenRecordingAllowed() const { return lockedRead(screenRecording_); }
void SimDesktop::setWindowImagesKeptWhole(bool whole) { lockedWrite(windowImagesWhole_, whole); }
bool SimDesktop::windowImagesKeptWhole() const { return lockedRead(windowImagesWhole_); }
void SimDesktop::setTrusted(bool trusted) { lockedWrite(trusted_, trusted); }
bool SimDesktop::trusted() const { return lockedRead(trusted_); }
void SimDesktop::setIncreaseContrast(bool on) { lockedWrite(increaseContrast_, on); }
bool SimDesktop::increaseContrast() const { return lockedRead(increaseContrast_); }

int SimDesktop::onChange(std::function<void(ChangeKind, int)> handler) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  changeHandlers_[nextToken_] = std::move(handler);
  return nextToken_++;
}

void SimDesktop::removeOnChange(int token) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  changeHandlers_.erase(token);
}

void SimDesktop::notifyChange(ChangeKind kind, int pid) {
  std::vector<std::function<void(ChangeKind, int)>> handlers;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    for (const auto& [t, h] : changeHandlers_) handlers.push_back(h);
  }
  for (const auto& h : handlers) h(kind, pid);
}

void SimDesktop::postAXNotification(const AXElement& element, const std::string& notification) {
  ax_->post(element, appElement(element.pid()), notification);
}

void SimDesktop::setAnswerHook(int pid, std::function<void()> hook) {
  std::lock_guard<std::recursive_mutex> lock(m_);
  if (hook) answerHooks_[pid] = std::move(hook);
  else answerHooks_.erase(pid);
}

void SimDesktop::runAnswerHook(int pid) const {
  std::function<void()> hook;
  {
    std::lock_guard<std::recursive_mutex> lock(m_);
    auto it = answerHooks_.find(pid);
    if (it == answerHooks_.end()) return;
    hook = it->second;
  }
  hook();
}

}  // namespace platform::sim
