// sim_desktop_displays.cpp: the simulated desktop's displays: adding and removing them, the Dock and
// menu bar, the flip between screen and top-left coordinates, the screens' facts and the main display.
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstdio>

#include "platform/sim/sim_screens.h"

namespace platform::sim {

namespace {

std::string displayUuid(std::uint32_t id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "5A1D0000-0000-4000-8000-%012u", id);
  return buf;
}

}  // namespace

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

}  // namespace platform::sim
