#include "platform/sim/sim_stage_manager.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "platform/runtime.h"
#include "platform/sim/sim_areas.h"
#include "platform/sim/sim_desktop.h"

namespace platform::sim {

namespace {

constexpr const char* kSubject = "WindowManager";

std::string listText(const std::vector<WindowNumber>& windows) {
  std::string s = "(";
  for (std::size_t i = 0; i < windows.size(); ++i) s += (i ? ", " : "") + std::to_string(windows[i]);
  return s + ")";
}

AXValue idsValue(const std::vector<WindowNumber>& windows) {
  return AXValue(std::vector<double>(windows.begin(), windows.end()));
}

}  // namespace

SimStageManager& SimStageManager::attach(SimDesktop& desktop) {
  auto sm = std::make_shared<SimStageManager>(desktop);
  desktop.keep(sm);
  sm->start();
  return *sm;
}

SimStageManager::SimStageManager(SimDesktop& desktop) : d_(desktop) {}

void SimStageManager::start() {
  // Every hook holds the manager weakly: the desktop may outlive it in its own destructor.
  std::weak_ptr<SimStageManager> weak = weak_from_this();
  d_.onChange([weak](ChangeKind, int) {
    const auto self = weak.lock();
    if (!self) return;
    std::lock_guard<std::recursive_mutex> lock(self->d_.mutex());
    if (self->enabled() || !self->shown_.empty() || !self->inStrip_.empty()) self->scheduleLocked();
  });
  simDock(d_).addObserver(DockNotification::StageManagerDidChange, [weak] {
    const auto self = weak.lock();
    if (!self) return;
    std::lock_guard<std::recursive_mutex> lock(self->d_.mutex());
    // Turning Stage Manager on or off shows at once; setEnabled() may have shown it already.
    if (self->enabled() == self->on_ && simDock(self->d_).stageManagerStripHidden() == self->hidden_) return;
    self->pending_ = false;
    self->refreshLocked();
  });
  d_.setAnswerHook(SimDesktop::kWindowManagerPid, [weak] {
    if (const auto self = weak.lock()) self->catchUp();
  });
  pointer_ = simEvents(d_).pointerLocation();
  simEvents(d_).onPointerMoved([weak](Point location) {
    if (const auto self = weak.lock()) self->pointerMoved(location);
  });
}

bool SimStageManager::atStripEdge(const Strip& s, Point p) {
  if (p.y < s.frame.minY() || p.y > s.frame.maxY()) return false;
  return s.right ? p.x > s.frame.maxX() - 1 && p.x <= s.frame.maxX()
                 : p.x >= s.frame.minX() && p.x < s.frame.minX() + 1;
}

void SimStageManager::pointerMoved(Point location) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  const Point before = pointer_;
  pointer_ = location;
  if (!on_ || !hidden_) return;
  bool changed = false;
  for (const Strip& s : shown_) {
    const bool atEdge = atStripEdge(s, location);
    const bool inside = location.x >= s.frame.minX() && location.x <= s.frame.maxX() && location.y >= s.frame.minY() &&
                        location.y <= s.frame.maxY();
    if (!out_.count(s.display)) {
      // Only arriving at the edge pushes the strip out.
      if (atEdge && !atStripEdge(s, before)) changed = out_.insert(s.display).second;
    } else if (!atEdge && !inside) {
      changed = out_.erase(s.display) > 0 || changed;
    }
  }
  if (changed) scheduleLocked();
}

// ---------------------------------------------------------------- set-up and inspection

void SimStageManager::setEnabled(bool enabled, bool stripHidden) {
  simDock(d_).setStageManager(enabled, stripHidden);
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  pending_ = false;
  refreshLocked();
}

bool SimStageManager::enabled() const { return simDock(d_).stageManagerEnabled(); }

void SimStageManager::setGroups(std::vector<std::vector<WindowNumber>> groups) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  groups_.clear();
  for (auto& windows : groups) groups_.push_back(Group{nextGroupId_++, std::move(windows)});
  pending_ = false;
  refreshLocked();
}

void SimStageManager::setReorderDelay(double seconds) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  delay_ = seconds;
}

std::vector<std::vector<WindowNumber>> SimStageManager::groups() const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<std::vector<WindowNumber>> out;
  for (const Group& g : groups_) out.push_back(frontFirstLocked(g));
  return out;
}

bool SimStageManager::reorderPending() const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  return pending_;
}

std::vector<AXElement> SimStageManager::strips() const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<AXElement> out;
  for (const Strip& s : shown_) out.push_back(s.group);
  return out;
}

std::vector<AXElement> SimStageManager::entries() const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  std::vector<AXElement> out;
  for (const Strip& s : shown_)
    for (const Entry& e : s.entries) out.push_back(e.button);
  return out;
}

bool SimStageManager::stripOut(int display) const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const Strip& s : shown_)
    if (s.display == display) return s.out;
  return false;
}

AXElement SimStageManager::entryFor(WindowNumber window) const {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  for (const Strip& s : shown_)
    for (const Entry& e : s.entries)
      if (std::find(e.windows.begin(), e.windows.end(), window) != e.windows.end()) return e.button;
  return {};
}

// ---------------------------------------------------------------- the model

std::vector<WindowNumber> SimStageManager::frontFirstLocked(const Group& g) const {
  std::vector<WindowNumber> out;
  for (const Window& w : d_.stack())
    if (std::find(g.windows.begin(), g.windows.end(), w.number) != g.windows.end()) out.push_back(w.number);
  return out;
}

int SimStageManager::displayOfLocked(const Group& g) const {
  const auto front = frontFirstLocked(g);
  if (front.empty()) return 0;
  const auto w = d_.window(front.front());
  const int i = w ? d_.displayIndexFor(w->frame) : -1;
  return i < 0 ? 0 : i;
}

void SimStageManager::scheduleLocked() {
  if (pending_) return;  // the strip follows the first change it has not shown yet
  pending_ = true;
  due_ = runtime().uptime() + delay_;
  runtime().after(delay_, [weak = weak_from_this()] {
    if (const auto self = weak.lock()) self->catchUp();
  });
}

void SimStageManager::catchUp() {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  // A timer of an earlier change may fire before a later change is due.
  if (!pending_ || runtime().uptime() + 1e-9 < due_) return;
  pending_ = false;
  refreshLocked();
}

void SimStageManager::refreshLocked() {
  for (Group& g : groups_)
    g.windows.erase(std::remove_if(g.windows.begin(), g.windows.end(), [&](WindowNumber n) { return !d_.window(n); }),
                    g.windows.end());
  groups_.erase(std::remove_if(groups_.begin(), groups_.end(), [](const Group& g) { return g.windows.empty(); }),
                groups_.end());

  std::vector<Strip> want;
  on_ = enabled();
  hidden_ = simDock(d_).stageManagerStripHidden();
  if (!on_ || !hidden_) out_.clear();
  if (on_) {
    const auto infos = d_.screenInfos();
    // The strip sits at the left of each display, at the right when the Dock takes the left.
    const bool right = d_.dockOrientation() == DockOrientation::Left;
    for (std::size_t i = 0; i < infos.size(); ++i) {
      const Rect v = d_.toTopLeft(infos[i].visibleFrame);
      Strip s;
      s.display = static_cast<int>(i);
      s.right = right;
      s.out = !hidden_ || out_.count(s.display) > 0;
      s.frame = Rect(right ? v.maxX() - kStripWidth : v.minX(), v.minY(), kStripWidth, v.height());
      bool onStage = true;
      for (const Group& g : groups_) {
        if (displayOfLocked(g) != s.display) continue;
        if (onStage) {
          onStage = false;  // the display's most recent stage is the one in front
          continue;
        }
        Entry e;
        e.groupId = g.id;
        const double k = static_cast<double>(s.entries.size());
        e.frame = Rect(s.frame.minX() + (kStripWidth - kEntryWidth) / 2,
                       s.frame.minY() + kEntryTop + k * (kEntryHeight + kEntryGap), kEntryWidth, kEntryHeight);
        e.windows = frontFirstLocked(g);
        s.entries.push_back(std::move(e));
      }
      if (!s.entries.empty()) want.push_back(std::move(s));
    }
  }

  auto sameStages = [](const Strip& a, const Strip& b) {
    if (a.display != b.display || !(a.frame == b.frame) || a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
      if (a.entries[i].groupId != b.entries[i].groupId) return false;
    return true;
  };
  const bool same = want.size() == shown_.size() && std::equal(want.begin(), want.end(), shown_.begin(), sameStages);
  if (same) {
    // The same stages in the same places: only the order of windows within an entry moves, and a
    // hidden strip slides out or away.
    for (std::size_t i = 0; i < want.size(); ++i) {
      if (shown_[i].out != want[i].out) {
        shown_[i].out = want[i].out;
        d_.log().append(
            LogKind::Other, SimDesktop::kWindowManagerPid, kSubject,
            "strip display " + std::to_string(want[i].display) + (want[i].out ? " brought out" : " put away"));
      }
      for (std::size_t j = 0; j < want[i].entries.size(); ++j) {
        Entry& shown = shown_[i].entries[j];
        const auto& windows = want[i].entries[j].windows;
        if (windows == shown.windows) continue;
        shown.windows = windows;
        d_.editElement(shown.button, [&](Element& e) { e.attributes["AXWindowsIDs"] = idsValue(windows); });
        d_.log().append(LogKind::Other, SimDesktop::kWindowManagerPid, kSubject, "strip entry " + listText(windows));
      }
    }
  } else {
    const bool hadStrips = !shown_.empty();
    removeTreeLocked();
    buildTreeLocked(std::move(want));
    if (hadStrips && shown_.empty())
      d_.log().append(LogKind::Other, SimDesktop::kWindowManagerPid, kSubject, "strips removed");
  }
  placeWindowsLocked();
}

void SimStageManager::removeTreeLocked() {
  const AXElement app = d_.appElement(SimDesktop::kWindowManagerPid);
  for (const Strip& s : shown_) {
    auto invalidate = [](Element& e) { e.valid = false; };
    d_.editElement(s.group, invalidate);
    d_.editElement(s.list, invalidate);
    for (const Entry& e : s.entries) d_.editElement(e.button, invalidate);
    d_.editElement(app, [&](Element& e) {
      e.children.erase(std::remove(e.children.begin(), e.children.end(), s.group), e.children.end());
    });
  }
  shown_.clear();
}

void SimStageManager::buildTreeLocked(std::vector<Strip> strips) {
  const AXElement app = d_.appElement(SimDesktop::kWindowManagerPid);
  for (Strip& s : strips) {
    s.group = d_.addElement(app, "AXGroup", s.frame);
    s.list = d_.addElement(s.group, "AXList", s.frame);
    std::string text = "strip display " + std::to_string(s.display) + ":";
    for (Entry& e : s.entries) {
      std::string title;
      for (WindowNumber n : e.windows) {
        const auto w = d_.window(n);
        const auto a = w ? d_.app(w->pid) : std::nullopt;
        if (a && title.find(a->name) == std::string::npos) title += (title.empty() ? "" : ", ") + a->name;
      }
      e.button = d_.addElement(s.list, "AXButton", e.frame,
                               {{"AXWindowsIDs", idsValue(e.windows)}, {"AXTitle", AXValue(title)}},
                               {"AXAddToStage", "AXPress"});
      const int id = e.groupId;
      const std::weak_ptr<SimStageManager> weak = weak_from_this();
      for (const bool add : {true, false}) {
        d_.setActionHandler(e.button, add ? "AXAddToStage" : "AXPress", [weak, id, add] {
          const auto self = weak.lock();
          return self ? self->bringOnStage(id, add) : AXError::CannotComplete;
        });
      }
      text += " " + listText(e.windows);
    }
    if (!s.out) text += " (put away)";
    d_.log().append(LogKind::Other, SimDesktop::kWindowManagerPid, kSubject, text);
  }
  shown_ = std::move(strips);
}

void SimStageManager::placeWindowsLocked() {
  std::map<WindowNumber, Rect> thumbnails;
  for (const Strip& s : shown_) {
    // Put away, the strip lies its width beyond the display's edge.
    const double away = s.out ? 0 : s.right ? kStripWidth : -kStripWidth;
    for (const Entry& e : s.entries)
      for (WindowNumber n : e.windows)
        thumbnails[n] = Rect(e.frame.minX() + away, e.frame.minY(), e.frame.width(), e.frame.height());
  }
  for (WindowNumber n : inStrip_)
    if (!thumbnails.count(n)) d_.editWindow(n, [](Window& w) { w.screenRect.reset(); });
  inStrip_.clear();
  for (const auto& [n, frame] : thumbnails) {
    const auto& placed = frame;  // clang 14 cannot capture a structured binding
    d_.editWindow(n, [&placed](Window& w) { w.screenRect = placed; });
    inStrip_.push_back(n);
  }
}

AXError SimStageManager::bringOnStage(int groupId, bool add) {
  std::lock_guard<std::recursive_mutex> lock(d_.mutex());
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const Group& g) { return g.id == groupId; });
  if (it == groups_.end() || !enabled()) return AXError::CannotComplete;
  const std::vector<WindowNumber> order = frontFirstLocked(*it);
  if (order.empty()) return AXError::CannotComplete;
  const int display = displayOfLocked(*it);
  Group g = std::move(*it);
  groups_.erase(it);

  // Adding joins the stage in front on the entry's display; showing puts the entry's stage there.
  auto target = groups_.end();
  if (add)
    target =
        std::find_if(groups_.begin(), groups_.end(), [&](const Group& o) { return displayOfLocked(o) == display; });
  if (target != groups_.end()) {
    target->windows.insert(target->windows.end(), g.windows.begin(), g.windows.end());
    std::rotate(groups_.begin(), target, target + 1);
  } else {
    groups_.insert(groups_.begin(), std::move(g));
  }
  d_.log().append(LogKind::Other, SimDesktop::kWindowManagerPid, kSubject,
                  (add ? "add to stage " : "show stage ") + listText(order));

  // The windows leave their thumbnail and come forward at once, the front one last.
  if (const auto w = d_.window(order.front())) d_.activateApp(w->pid);
  for (auto n = order.rbegin(); n != order.rend(); ++n) d_.raiseWindow(*n);
  for (WindowNumber n : order) {
    d_.editWindow(n, [](Window& w) { w.screenRect.reset(); });
    inStrip_.erase(std::remove(inStrip_.begin(), inStrip_.end(), n), inStrip_.end());
  }
  scheduleLocked();
  return AXError::Success;
}

}  // namespace platform::sim
