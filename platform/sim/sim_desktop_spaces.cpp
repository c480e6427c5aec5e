// sim_desktop_spaces.cpp: the simulated desktop's spaces (a set per display or one shared, switches
// with their duration, full-screen spaces, moves between them) and the system's symbolic hot keys
// and keys that switch them.
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstdio>

#include "platform/keys.h"
#include "platform/runtime.h"

namespace platform::sim {

namespace {

std::string spaceUuid(SpaceId id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "5A1D5ACE-0000-4000-8000-%012llu", static_cast<unsigned long long>(id));
  return buf;
}

}  // namespace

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

}  // namespace platform::sim
