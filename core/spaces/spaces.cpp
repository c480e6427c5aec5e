#include "core/spaces/spaces.h"

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <QString>
#include <QUuid>

#include "core/displays/coordinate_flips.h"
#include "core/spaces/space_types.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "platform/accessibility.h"
#include "platform/events.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"

namespace MyMethod {

using platform::PlistValue;
using platform::Point;
using platform::Rect;

namespace {

std::string stringOr(const PlistValue& v, const char* fallback) {
  return v.kind() == PlistValue::Kind::String ? v.toString() : std::string(fallback);
}

Rect zeroIfNull(const Rect& r) { return platform::rectIsNull(r) ? Rect() : r; }

}  // namespace

std::vector<ManagedSpaceRecord> managedDisplaySpacesArray() {
  platform::WindowServer& ws = platform::windowServer();
  std::vector<ManagedSpaceRecord> out;
  std::int32_t desktop = 1, counter = 0;
  for (const PlistValue& display : ws.copyManagedDisplaySpaces()) {
    const std::int64_t current = display["Current Space"]["id64"].toInt();
    const std::string identifier = stringOr(display["Display Identifier"], "(null)");
    std::int32_t displayID = 0;
    Rect displayRect;
    if (identifier != "(null)" && identifier != "Main") {
      const QUuid uuid = QUuid::fromString(QString::fromStdString(identifier));
      std::uint32_t id = 0;
      if (!uuid.isNull() && ws.getDisplayForUUID(identifier, id) == platform::CGError::Success)
        displayID = static_cast<std::int32_t>(id);
      if (displayID > 0) {
        const Rect bounds = ws.getDisplayBounds(static_cast<std::uint32_t>(displayID));
        if (!(bounds == Rect())) displayRect = bounds;
      }
    }
    for (const PlistValue& space : display["Spaces"].toArray()) {
      const std::int32_t index = counter++;
      ManagedSpaceRecord r;
      r.id64 = space["id64"].toInt();
      r.type = space["type"].toInt();
      r.uuid = stringOr(space["uuid"], "(null)");
      r.currentSpace = r.id64 == current;
      r.displayIdentifier = identifier;
      r.displayID = displayID;
      r.displayRect = displayRect;
      r.index = index;
      if (r.type == kSpaceTypeDesktop) {
        r.spaceIndex = desktop++;
      } else if (r.type == kSpaceTypeFullScreen) {
        r.fs_wid = space["fs_wid"].toInt();
        r.pid = space["pid"].toInt();
      } else if (r.type == kSpaceTypeTiled) {
        // Before 10.15 a tile names its window "fs_wid".
        const char* windowKey =
            systemVersion() < kSystemVersion10_15 && systemVersion() != kSystemVersionUnset ? "fs_wid" : "TileWindowID";
        for (const PlistValue& tile : space["TileLayoutManager"]["TileSpaces"].toArray()) {
          const PlistValue& w = tile[windowKey];
          const PlistValue& pid = tile["pid"];
          if (!w.isNumber() || !pid.isNumber()) continue;
          r.fs_widArray.push_back(w.toInt());
          r.pidArray.push_back(pid.toInt());
        }
      } else if (r.type != 2) {
        continue;
      }
      out.push_back(std::move(r));
    }
  }
  return out;
}

bool isSeparateSpaces() {
  platform::Screens& s = platform::screens();
  return s.screensHaveSeparateSpaces() && s.screens().size() >= 2;
}

std::optional<std::int64_t> currentSpaceOfDisplay(const std::vector<ManagedSpaceRecord>& records,
                                                  std::int32_t displayID) {
  for (const ManagedSpaceRecord& r : records)
    if (r.currentSpace && r.displayID == displayID) return r.id64;
  return std::nullopt;
}

void moveWindowIntoSpace(std::int32_t windowID, std::uint64_t space) {
  if (space == 0) return;
  auto& server = platform::windowServer();
  const std::vector<platform::WindowNumber> windows{static_cast<platform::WindowNumber>(windowID)};
  const auto target = static_cast<platform::SpaceId>(space);
  const std::vector<platform::SpaceId> on = server.copySpacesForWindows(platform::kCGSSpaceCurrent, windows);
  if (std::find(on.begin(), on.end(), target) != on.end()) return;
  server.addWindowsToSpaces(windows, {target});
  if (!on.empty()) {
    server.removeWindowsFromSpaces(windows, on);
    server.addWindowsToSpaces(windows, {target});
  }
}

namespace {

constexpr std::uint32_t kOnScreenNoDesktop =
    platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements;

}  // namespace

bool isMissionControl() {
  std::optional<int> layer18Pid;
  for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(kOnScreenNoDesktop, 0)) {
    if (w.ownerName != "Dock") continue;
    if (w.layer == 27) return true;
    if (w.layer == 18) {
      layer18Pid = w.ownerPid;
      break;
    }
  }
  if (!layer18Pid) return false;
  if (*layer18Pid <= 0) return true;
  platform::Accessibility& ax = platform::accessibility();
  const platform::AXElement dock = ax.createApplication(*layer18Pid);
  ax.setMessagingTimeout(dock, 0.1);
  long count = 0;
  // A Dock too busy to answer is taken as showing Mission Control.
  if (ax.getAttributeValueCount(dock, "AXChildren", count) != platform::AXError::Success) return true;
  return count >= 2;
}

bool isMissionControlDesktop() {
  for (const platform::WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(kOnScreenNoDesktop, 0))
    if (w.ownerName == "Dock" && (w.layer == 27 || w.layer == 18)) return true;
  return false;
}

namespace {

// The user's own bindings of the shortcuts, saved before the first switch through each; kept for
// the process so that a switch that finds its shortcut still on the spare key code knows what to
// put back.
std::mutex savedMutex;
std::map<std::string, platform::SymbolicHotKeyValue>& savedBindings() {
  static std::map<std::string, platform::SymbolicHotKeyValue> table;
  return table;
}

}  // namespace

bool spacesSettled(std::size_t screenCount, bool separate, std::vector<std::int64_t>* current) {
  const auto ids = platform::windowServer().copySpaces(platform::kCGSSpaceCurrent);
  std::size_t expected = separate ? screenCount : 1;
  std::vector<platform::SpaceId> seen;
  for (const auto id : ids) {
    if (id == 0) continue;
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) ++expected;
    else seen.push_back(id);
  }
  if (current) {
    current->clear();
    for (const auto id : ids) current->push_back(static_cast<std::int64_t>(id));
  }
  return ids.size() == expected;
}

bool hotKeyMoveSpace(std::int32_t desktop, bool left, bool right) {
  int hotKey = 0;
  std::uint16_t keyCode = 0;
  if (left) {
    hotKey = platform::kSymbolicHotKeySpaceLeft, keyCode = 199;
  } else if (right) {
    hotKey = platform::kSymbolicHotKeySpaceRight, keyCode = 200;
  } else {
    if (desktop < 1 || desktop > 16) return false;
    hotKey = 117 + desktop, keyCode = static_cast<std::uint16_t>(200 + desktop);
  }

  platform::WindowServer& ws = platform::windowServer();
  const bool wasEnabled = ws.isSymbolicHotKeyEnabled(hotKey);
  platform::SymbolicHotKeyValue current;
  ws.getSymbolicHotKeyValue(hotKey, current);
  if (!wasEnabled) ws.setSymbolicHotKeyEnabled(hotKey, true);

  const platform::SymbolicHotKeyValue temporary{65535, keyCode, 0};
  std::optional<platform::SymbolicHotKeyValue> restore;
  {
    std::lock_guard<std::mutex> lock(savedMutex);
    auto& table = savedBindings();
    const std::string key = std::to_string(hotKey);
    if (current == temporary) {
      // An earlier switch has not been put back yet.
      if (auto it = table.find(key); it != table.end()) restore = it->second;
    } else {
      table[key] = current;
      restore = current;
      ws.setSymbolicHotKeyValue(hotKey, temporary);
    }
  }

  platform::Events& events = platform::events();
  for (bool down : {true, false})
    events.post(platform::Event::keyboard(keyCode, down), platform::EventTapLocation::HID,
                platform::EventSourceState::Private);

  if (restore || !wasEnabled) {
    platform::runtime().after(0.05, [hotKey, restore, wasEnabled] {
      platform::WindowServer& server = platform::windowServer();
      if (!wasEnabled) server.setSymbolicHotKeyEnabled(hotKey, false);
      if (restore) server.setSymbolicHotKeyValue(hotKey, *restore);
    });
  }
  return true;
}

namespace {

bool isMenuRole(const platform::AXElement& e, std::string* role = nullptr) {
  std::string r;
  if (platform::axCopyString(platform::accessibility(), e, "AXRole", r) != platform::AXError::Success) return false;
  if (role) *role = r;
  return r == "AXMenu" || r == "AXMenuItem";
}

void cancelMenuOf(const platform::AXElement& e) {
  platform::Accessibility& ax = platform::accessibility();
  std::string role;
  if (!isMenuRole(e, &role)) return;
  if (role == "AXMenu") {
    ax.performAction(e, "AXCancel");
    return;
  }
  platform::AXElement parent;
  std::string parentRole;
  if (platform::axCopyElement(ax, e, "AXParent", parent) == platform::AXError::Success &&
      platform::axCopyString(ax, parent, "AXRole", parentRole) == platform::AXError::Success && parentRole == "AXMenu")
    ax.performAction(parent, "AXCancel");
}

platform::AXElement elementAt(Point p) {
  platform::Accessibility& ax = platform::accessibility();
  platform::AXElement e;
  if (ax.copyElementAtPosition(ax.createSystemWide(), p, e) != platform::AXError::Success) return {};
  return e;
}

}  // namespace

void popupMenuClear(Point p) {
  const platform::AXElement right = elementAt(Point{p.x + 8, p.y});
  if (right && isMenuRole(right)) {
    cancelMenuOf(right);
    return;
  }
  // A menu opens towards the middle of its screen: in the left half only the right side is probed.
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const Rect f = convertRectFlipped(s.frame);
    if (!pointInRectInclusive(f, p)) continue;
    if (f.origin.x + f.size.width / 2 > p.x) return;
    break;
  }
  const platform::AXElement leftEl = elementAt(Point{p.x - 8, p.y});
  if (leftEl) cancelMenuOf(leftEl);
}

std::optional<ManagedSpaceRecord> windowSpaceRecord(std::int32_t windowID) {
  if (windowID < 1 || !isSeparateSpaces()) return std::nullopt;
  const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceAll,
                                                                    {static_cast<platform::WindowNumber>(windowID)});
  if (spaces.empty()) return std::nullopt;
  for (const ManagedSpaceRecord& rec : managedDisplaySpacesArray())
    if (rec.id64 == static_cast<std::int64_t>(spaces.front())) return rec;
  return std::nullopt;
}

Rect windowScreenIntersectionRect(const Rect& r, std::int32_t windowID) {
  if (const auto space = windowSpaceRecord(windowID); space && !platform::rectIsEmpty(space->displayRect))
    return zeroIfNull(platform::rectIntersection(space->displayRect, r));
  Rect best;
  double bestArea = 0;
  for (const platform::ScreenInfo& s : platform::screens().screens()) {
    const Rect part = platform::rectIntersection(convertRectFlipped(s.frame), r);
    if (platform::rectIsNull(part)) continue;
    const double area = part.size.width * part.size.height;
    if (area > bestArea) bestArea = area, best = part;
  }
  return best;
}

std::uint32_t windowMovementParent(std::uint32_t number) {
  PlistValue value;
  if (platform::windowServer().copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent",
                                                  value) != platform::CGError::Success ||
      !value.isNumber())
    return 0;
  const std::int64_t parent = value.toInt();
  return parent > 0 && parent <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(parent) : 0;
}

Rect windowUnionRect(const Rect& r, std::int32_t windowID) {
  platform::WindowServer& ws = platform::windowServer();
  const auto w = static_cast<platform::WindowNumber>(windowID);
  const std::vector<platform::WindowNumber> attached = ws.copyAssociatedWindows(w);
  if (attached.size() < 2) return r;
  Rect out = r;
  for (platform::WindowNumber a : attached) {
    if (a == 0 || a == w) continue;
    double alpha = 1.0;
    ws.getWindowAlpha(a, alpha);
    Rect bounds;
    ws.getWindowBounds(a, bounds);
    if (alpha > 0 && !platform::rectIsEmpty(bounds)) out = platform::rectUnion(out, bounds);
  }
  return out;
}

void activateApplication(const platform::RunningApplication& application) {
  platform::Workspace& ws = platform::workspace();
  if (ws.runningApplication(application.pid)) {
    ws.setFrontProcess(application.pid, true);
  } else {
    ws.activate(application.pid, false);
  }
}

bool raiseWindowAndActivate(const platform::AXElement& element, const platform::RunningApplication& application) {
  platform::Accessibility& ax = platform::accessibility();
  ax.setMessagingTimeout(element, 0.1);
  if (ax.performAction(element, "AXRaise") == platform::AXError::InvalidUIElement) return false;
  ax.setMessagingTimeout(element, 3.0);
  if (!application.active) {
    platform::runtime().sleep(0.01);
    activateApplication(application);
  }
  return true;
}

}  // namespace MyMethod
