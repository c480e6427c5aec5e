#include "features/controls/focus/focus_window_controller.h"

#include <algorithm>
#include <limits>
#include <map>

#include "app/services/arbitration.h"
#include "app/services/shell_services.h"
#include "core/displays/coordinate_flips.h"
#include "core/displays/display_order.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/model/window_lookups.h"
#include "core/spaces/spaces.h"
#include "core/system/system_version.h"
#include "core/system/system_version_codes.h"
#include "features/controls/focus/focus_display_choice.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "platform/ui_services.h"
#include "platform/workspace.h"
#include "settings/hot_key_catalogue.h"
#include "settings/hot_key_names.h"
#include "settings/preferences_controller.h"

namespace controls {

using platform::Rect;
using platform::WindowInfo;

namespace {

constexpr std::uint32_t kOnScreenList =
    platform::kCGWindowListOptionOnScreenOnly | platform::kCGWindowListExcludeDesktopElements;

// A hot key's number, as its catalogue row gives it: left, right, top, bottom and back within the
// display (1-5), then left, right, top, bottom and the primary among the displays (6-10). 0 for an
// identifier of no row of "focusWindow".
int focusHotKeyNumber(std::string_view identifier) {
  const settings::HotKeyCatalogueRow* row = settings::hotKeyCatalogueRow(settings::hotKeyNameOfIdentifier(identifier));
  return row && row->owner == "focusWindow" ? row->actionNumber : 0;
}

// Whether a row acts among the displays rather than within one, as its catalogue row says.
bool focusAmongDisplays(const settings::HotKeyCatalogueRow& row) {
  return row.action == settings::HotKeyCatalogueRow::Action::FocusAmongDisplays;
}

// The numbers the catalogue's rows of one action take: the keys within the display, or those among
// the displays; a further row of either is taken as its number comes.
struct FocusNumbers {
  int first = std::numeric_limits<int>::max(), last = 0;
};
FocusNumbers focusNumbersOf(bool amongDisplays) {
  FocusNumbers numbers;
  for (const settings::HotKeyCatalogueRow& row : settings::hotKeyCatalogue()) {
    if (row.owner != "focusWindow" || focusAmongDisplays(row) != amongDisplays) continue;
    numbers.first = std::min(numbers.first, row.actionNumber);
    numbers.last = std::max(numbers.last, row.actionNumber);
  }
  return numbers;
}

int focusNumberOf(const platform::HotKeyEvent* hotKey, std::int64_t number, bool amongDisplays) {
  static const FocusNumbers within = focusNumbersOf(false), among = focusNumbersOf(true);
  const FocusNumbers& bounds = amongDisplays ? among : within;
  const int first = bounds.first, last = bounds.last;
  if (!hotKey)
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()
               ? static_cast<int>(number)
               : 0;
  const int found = focusHotKeyNumber(hotKey->identifier);
  return found >= first && found <= last ? found : 0;
}

bool focusOwnerIgnored(const std::string& owner) {
  if (owner == "Dock" || owner == "Keyboard Viewer") return true;
  return owner == "WindowManager" && MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
}

// A Dock window at layer 18 or 27 (Mission Control, the Dock's own overlays) ends the action.
bool focusDockStop(const WindowInfo& w) {
  return w.ownerPid > 0 && (w.layer == 18 || w.layer == 27) && w.ownerName == "Dock";
}

bool focusCandidateBasics(const WindowInfo& w) {
  return w.number > 0 && w.ownerPid > 0 && w.layer >= 0 && w.layer <= 9 && w.alpha > 0 &&
         !focusOwnerIgnored(w.ownerName);
}

std::optional<WindowInfo> focusListEntry(std::uint32_t number) {
  const auto list = platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionIncludingWindow,
                                                                      static_cast<platform::WindowNumber>(number));
  for (const WindowInfo& w : list)
    if (w.number == number) return w;
  return std::nullopt;
}

Rect focusServerBounds(std::uint32_t number) {
  Rect r;
  if (platform::windowServer().getWindowBounds(static_cast<platform::WindowNumber>(number), r) !=
      platform::CGError::Success)
    return Rect();
  return r;
}

// A window's first current space, 0 when it has none.
platform::SpaceId focusSpaceOf(std::uint32_t number) {
  const auto spaces = platform::windowServer().copySpacesForWindows(platform::kCGSSpaceCurrent,
                                                                    {static_cast<platform::WindowNumber>(number)});
  return spaces.empty() ? 0 : spaces.front();
}

// Each display's current space, from the managed spaces.
std::map<platform::SpaceId, Rect> focusCurrentSpaceDisplays() {
  std::map<platform::SpaceId, Rect> out;
  for (const MyMethod::ManagedSpaceRecord& r : MyMethod::managedDisplaySpacesArray())
    if (r.currentSpace && !platform::rectIsEmpty(r.displayRect))
      out.emplace(static_cast<platform::SpaceId>(r.id64), r.displayRect);
  return out;
}

// The last display meeting the rectangle, else the one whose origin is nearest (the first on a tie).
Rect focusPointerDisplayFor(const Rect& bounds, const std::vector<Rect>& displays) {
  Rect found;
  for (const Rect& d : displays)
    if (platform::rectIntersectsRect(d, bounds)) found = d;
  if (!platform::rectIsEmpty(found)) return found;
  float best = std::numeric_limits<float>::max();
  for (const Rect& d : displays) {
    const float dx = static_cast<float>(d.origin.x - bounds.origin.x);
    const float dy = static_cast<float>(d.origin.y - bounds.origin.y);
    const float distance = dx * dx + dy * dy;
    if (distance < best) best = distance, found = d;
  }
  return found;
}

}  // namespace

FocusWindowController::FocusWindowController(core::Model& model, settings::PreferencesController& preferences)
    : model_(model), preferences_(preferences), hotKeys_(preferences) {
  hotKeys_.addOwnRows("focusWindow", [this](std::string_view name, app::OwnedHotKey& hotKey) {
    const int number = focusHotKeyNumber(settings::hotKeyIdentifier(name));
    const settings::HotKeyCatalogueRow* row = settings::hotKeyCatalogueRow(name);
    const bool amongDisplays = row && focusAmongDisplays(*row);
    hotKey.action = [this, number, amongDisplays](const platform::HotKeyEvent& e) {
      if (amongDisplays) focusWindowDisplay(&e, number);
      else focusWindow(&e, number);
    };
  });
}

FocusWindowController::~FocusWindowController() { stopBackTimer(); }

void FocusWindowController::awakeFromOrvan() { hotKeys_.registerAllInitial(); }

std::optional<platform::PlistDictionary> FocusWindowController::updateHotKeyRegister(const std::string& command,
                                                                                     const std::string& identifier) {
  return hotKeys_.updateHotKeyRegister(command, identifier);
}

bool FocusWindowController::passesGate(const platform::HotKeyEvent* hotKey) {
  if (hotKey && !hotKey->pressed) return false;
  return !shell_ || shell_->arbitration.beforeActing(hotKey, kFocusAsker);
}

void FocusWindowController::stopBackTimer() {
  if (backTimer_) backTimer_->invalidate();
  backTimer_.reset();
  backInfo_.reset();
}

std::uint32_t FocusWindowController::focusWindowFrontmostFocusedWindowID(std::set<std::uint32_t>& group, Rect& rect) {
  const auto front = platform::workspace().frontmostApplication();
  if (!front || front->pid < 1) return 0;
  const int pid = front->pid;
  platform::Accessibility& ax = platform::accessibility();
  const platform::AXElement app = ax.createApplication(pid);
  ax.setMessagingTimeout(app, 0.5);
  std::uint32_t number = 0;
  platform::AXElement focused;
  if (platform::axCopyElement(ax, app, "AXFocusedWindow", focused) == platform::AXError::Success && focused) {
    ax.setMessagingTimeout(focused, 0.5);
    std::string role;
    if (pid == model_.finderPID.load() &&
        platform::axCopyString(ax, focused, "AXRole", role) == platform::AXError::Success && role == "AXScrollArea") {
      model_.updateFrontmostFocusedWindowDict(pid, 0, true);
      return 0;
    }
    if (ax.getWindow(focused, number) != platform::AXError::Success) number = 0;
    if (number != 0) model_.updateFrontmostFocusedWindowDict(pid, number, false);
  }
  if (number == 0) {
    core::SemaphoreLock lock(model_.semaphore_frontmostFocusedWindowDict());
    const core::FrontmostFocusedWindowRecord& r = model_.frontmostFocusedWindowDict();
    if (r.pid.value_or(0) == pid) number = r.number.value_or(0);
  }
  if (number == 0) return 0;

  bool withAssociated = true;
  if (const std::uint32_t parent = MyMethod::windowMovementParent(number); parent != 0) {
    const auto entry = focusListEntry(parent);
    if (entry && entry->isOnscreen) number = parent;
    else withAssociated = false;
  }
  const auto own = focusListEntry(number);
  if (!own || !own->isOnscreen) return 0;
  group.insert(number);
  const Rect bounds = focusServerBounds(number);
  if (!platform::rectIsEmpty(bounds)) rect = bounds;
  if (withAssociated) {
    platform::WindowServer& ws = platform::windowServer();
    const auto associated = ws.copyAssociatedWindows(static_cast<platform::WindowNumber>(number));
    if (associated.size() >= 2) {
      for (const platform::WindowNumber w : associated) {
        if (w == 0 || w == number) continue;
        double alpha = 1.0;
        ws.getWindowAlpha(w, alpha);
        if (alpha <= 0) continue;
        group.insert(static_cast<std::uint32_t>(w));
        const Rect b = focusServerBounds(static_cast<std::uint32_t>(w));
        if (!platform::rectIsEmpty(b)) rect = platform::rectIsEmpty(rect) ? b : platform::rectUnion(rect, b);
      }
    }
  }
  return number;
}

platform::AXElement FocusWindowController::focusWindowElement(std::uint32_t number, int pid) {
  if (number == 0 || number > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return {};
  return model_.cachedWindowElement(static_cast<std::int32_t>(number), pid);
}

bool FocusWindowController::usable(int pid, std::uint32_t number, platform::AXElement& element) {
  const auto app = platform::workspace().runningApplication(pid);
  if (!app || (app->activationPolicy != platform::ActivationPolicy::Regular &&
               app->activationPolicy != platform::ActivationPolicy::Accessory))
    return false;
  // Zentile's own window needs no element: it is made key directly.
  if (pid == model_.orvanPID.load()) return ownTitledWindow(number) != nullptr;
  element = focusWindowElement(number, pid);
  return static_cast<bool>(element);
}

core::OwnWindow* FocusWindowController::ownTitledWindow(std::uint32_t number) const {
  if (!ownWindows_) return nullptr;
  for (core::OwnWindow* w : ownWindows_())
    if (w && w->windowNumber() == number && w->isVisible() && w->canBecomeKey() &&
        !w->windowListTraits().title.value_or("").empty())
      return w;
  return nullptr;
}

std::set<std::uint32_t> FocusWindowController::associatedSet(std::uint32_t number) const {
  std::set<std::uint32_t> out;
  const auto associated = platform::windowServer().copyAssociatedWindows(static_cast<platform::WindowNumber>(number));
  if (associated.size() < 2) return out;
  for (const platform::WindowNumber w : associated)
    if (w != 0 && w != number) out.insert(static_cast<std::uint32_t>(w));
  return out;
}

bool FocusWindowController::raiseChosen(const Chosen& chosen, bool movePointer) {
  if (chosen.pid == model_.orvanPID.load()) {
    // One of Zentile's own windows: Zentile comes forward and the window becomes key.
    core::OwnWindow* own = ownTitledWindow(chosen.number);
    if (!own) return false;
    platform::workspace().activate(chosen.pid, false);
    own->makeKeyWindow();
  } else {
    const auto app = platform::workspace().runningApplication(chosen.pid);
    if (!app || !MyMethod::raiseWindowAndActivate(chosen.element, *app)) return false;
  }
  if (movePointer) {
    const Rect part = focusIntersection(chosen.pointerDisplay, chosen.rect);
    if (!platform::rectIsEmpty(chosen.rect) && !platform::rectIsEmpty(chosen.pointerDisplay) &&
        !platform::rectIsEmpty(part))
      model_.executeMouseMove(focusRoundedCentre(part));
  }
  return true;
}

void FocusWindowController::focusWindow(const platform::HotKeyEvent* hotKey, std::int64_t number) {
  if (!passesGate(hotKey)) return;
  const int direction = focusNumberOf(hotKey, number, false);
  if (direction == 0) {
    platform::uiServices().beep();
    return;
  }
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  const bool separate = screens.size() >= 2 && MyMethod::isSeparateSpaces();
  if (!MyMethod::spacesSettled(screens.size(), separate)) {
    platform::uiServices().beep();
    return;
  }
  stopBackTimer();

  std::vector<Rect> displays;
  for (const platform::ScreenInfo& s : screens) displays.push_back(MyMethod::convertRectFlipped(s.frame));
  Rect F;
  std::set<std::uint32_t> group;
  const std::uint32_t focused = focusWindowFrontmostFocusedWindowID(group, F);
  const std::vector<WindowInfo> snapshot = platform::windowServer().windowListCopyWindowInfo(kOnScreenList, 0);
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  const bool movePointer = preferences_.FlagFocusWindowMoveMouseCursor();
  const auto main = platform::screens().mainScreen();
  const Rect mainRect = main ? MyMethod::convertRectFlipped(main->frame) : (displays.empty() ? Rect() : displays[0]);

  // Bounds of a candidate (scan steps 3-4, 7): empty when it takes no part.
  auto candidateBounds = [&](const WindowInfo& w) {
    if (!focusCandidateBasics(w)) return Rect();
    // Of Zentile's own windows only the titled ones take part; its panels are passed over.
    if (w.ownerPid == model_.orvanPID.load() && !ownTitledWindow(w.number)) return Rect();
    Rect b = focusServerBounds(w.number);
    if (stageManager && w.layer == 0 && !MyMethod::rectsNearlyEqual(b, w.bounds, 1.0, 1.0)) return Rect();
    if (platform::rectIsEmpty(b) || !MyMethod::sizeFitsInRect(b, platform::Size{20, 10})) return Rect();
    return b;
  };

  std::optional<Chosen> chosen;
  bool dockStop = false;
  std::vector<BackOther> others;
  bool collectOthers = false;

  if (platform::rectIsEmpty(F)) {
    // Nothing focused: the frontmost usable window on the main display, whatever the direction.
    const platform::SpaceId mainSpace = [&]() -> platform::SpaceId {
      if (!separate) return 0;
      for (const auto& entry : focusCurrentSpaceDisplays())
        if (MyMethod::rectsNearlyEqual(entry.second, mainRect, 1.0, 1.0)) return entry.first;
      return 0;
    }();
    for (const WindowInfo& w : snapshot) {
      if (focusDockStop(w)) {
        dockStop = true;
        break;
      }
      const Rect b = candidateBounds(w);
      if (platform::rectIsEmpty(b) || !platform::rectIntersectsRect(b, mainRect)) continue;
      if (separate) {
        const platform::SpaceId space = focusSpaceOf(w.number);
        if (space != 0 && space != mainSpace) continue;
      }
      platform::AXElement element;
      if (!usable(w.ownerPid, w.number, element)) continue;
      const bool shared = displays.size() >= 2 && !separate;
      chosen =
          Chosen{w.ownerPid, w.number, w.layer, b, shared ? focusPointerDisplayFor(b, displays) : mainRect, element};
      break;
    }
  } else {
    // The reference display S of the focused window.
    Rect S;
    platform::SpaceId focusedSpace = 0;
    std::map<platform::SpaceId, Rect> spaceDisplays;
    if (displays.size() <= 1) {
      S = mainRect;
    } else {
      if (separate) {
        spaceDisplays = focusCurrentSpaceDisplays();
        focusedSpace = focusSpaceOf(focused);
        if (auto it = spaceDisplays.find(focusedSpace); focusedSpace != 0 && it != spaceDisplays.end()) S = it->second;
      }
      if (platform::rectIsEmpty(S)) {
        const int i = core::displayIndexForWindowFrame(F, displays);
        S = i >= 0 ? displays[static_cast<std::size_t>(i)] : mainRect;
      }
    }
    const bool othersTakePart = displays.size() >= 2 && !preferences_.FlagFocusWindowExcludeWindowOnOtherDisplay();
    Rect A = S;
    if (othersTakePart)
      for (const Rect& d : displays) A = platform::rectUnion(A, d);
    const Rect V = focusIntersection(F, separate ? S : A);
    const FocusRegions regions = focusSearchRegions(direction, F, V, A, preferences_.FlagFocusWindowCycleLeftRight(),
                                                    preferences_.FlagFocusWindowCycleTopBottom());
    const bool sendOthers = preferences_.FlagFocusWindowBackSendOtherToFront();

    std::vector<FocusOccluderEntry> occluders;
    std::vector<FocusCandidateRecord> searchList, wrapList;
    std::vector<platform::AXElement> searchElements;
    bool passedGroup = false;
    if (!(platform::rectIsEmpty(regions.search) && platform::rectIsEmpty(regions.wrap))) {
      for (const WindowInfo& w : snapshot) {
        if (w.number > 0 && group.count(w.number)) {
          passedGroup = true;
          continue;
        }
        if (focusDockStop(w)) {
          dockStop = true;
          break;
        }
        const Rect bounds = candidateBounds(w);
        if (platform::rectIsEmpty(bounds)) continue;
        // A child lying wholly inside its on-screen parent takes no part.
        if (const std::uint32_t parent = MyMethod::windowMovementParent(w.number); parent != 0) {
          const auto p = focusListEntry(parent);
          if (p && p->isOnscreen && p->ownerPid == w.ownerPid && p->layer == w.layer && p->alpha > 0) {
            const Rect pb = focusServerBounds(parent);
            const bool stripped = stageManager && p->layer == 0 && !MyMethod::rectsNearlyEqual(pb, p->bounds, 1.0, 1.0);
            if (!stripped && !platform::rectIsEmpty(pb) && platform::rectContainsRect(pb, bounds)) continue;
          }
        }
        Rect visible = focusIntersection(bounds, A);
        if (platform::rectIsEmpty(visible)) continue;
        Rect screenRect;
        bool otherDisplay = false;
        if (displays.size() >= 2 && separate) {
          const platform::SpaceId space = focusSpaceOf(w.number);
          if (space == 0 || space == focusedSpace) {
            screenRect = S;
            visible = focusIntersection(bounds, S);
          } else {
            if (!othersTakePart) continue;
            const auto it = spaceDisplays.find(space);
            if (it == spaceDisplays.end()) continue;
            screenRect = it->second;
            visible = focusIntersection(bounds, screenRect);
            otherDisplay = true;
          }
        } else if (displays.size() >= 2) {
          otherDisplay = othersTakePart && !platform::rectIntersectsRect(bounds, S);
        }
        const FocusOccluderEntry occluder{w.number, visible};
        if (direction == kFocusBack) {
          if (!passedGroup || !platform::rectIntersectsRect(visible, V)) continue;
          if (!chosen) {
            platform::AXElement element;
            if (usable(w.ownerPid, w.number, element)) {
              const Rect pointerDisplay = !platform::rectIsEmpty(screenRect) ? screenRect
                                          : displays.size() <= 1             ? S
                                                                             : focusPointerDisplayFor(bounds, displays);
              chosen = Chosen{w.ownerPid, w.number, w.layer, bounds, pointerDisplay, element};
              if (!sendOthers) break;
              collectOthers = true;
            }
          } else {
            const std::set<std::uint32_t> mine = associatedSet(w.number);
            const bool covered = std::any_of(occluders.begin(), occluders.end(), [&](const FocusOccluderEntry& o) {
              return !mine.count(o.number) && platform::rectIntersectsRect(visible, o.rect);
            });
            platform::AXElement element;
            if (!covered && usable(w.ownerPid, w.number, element)) {
              if (w.ownerPid == model_.orvanPID.load()) others.push_back(BackOther{w.ownerPid, {}, w.number});
              else if (element) others.push_back(BackOther{w.ownerPid, element, 0});
            }
          }
          occluders.push_back(occluder);
          continue;
        }
        if (direction >= kFocusLeft && direction <= kFocusBottom) {
          const std::set<std::uint32_t> mine = associatedSet(w.number);
          const std::set<std::uint32_t>* associated = mine.empty() ? nullptr : &mine;
          std::optional<FocusScore> score;
          if (!platform::rectIsEmpty(regions.search))
            score =
                scoreFocusCandidate(direction, false, V, visible, regions.search, regions.band, associated, occluders);
          FocusCandidateRecord record;
          record.pid = w.ownerPid;
          record.number = w.number;
          record.layer = w.layer;
          record.rect = bounds;
          record.screenRect = screenRect;
          if (score) {
            record.score = *score;
            record.otherDisplay = otherDisplay;
            searchList.push_back(record);
          } else if (!platform::rectIsEmpty(regions.wrap)) {
            if (auto wrapScore = scoreFocusCandidate(direction, true, V, visible, regions.wrap, regions.wrapBand,
                                                     associated, occluders)) {
              record.score = *wrapScore;
              wrapList.push_back(record);
            }
          }
        }
        occluders.push_back(occluder);
      }
    }
    if (!dockStop && direction >= kFocusLeft && direction <= kFocusBottom) {
      auto pick = [&](std::vector<FocusCandidateRecord>& list, bool wrap) {
        rankFocusCandidates(list, wrap);
        for (const FocusCandidateRecord& r : list) {
          platform::AXElement element;
          if (!usable(r.pid, r.number, element)) continue;
          const Rect pointerDisplay = !platform::rectIsEmpty(r.screenRect) ? r.screenRect
                                      : displays.size() <= 1               ? S
                                                                           : focusPointerDisplayFor(r.rect, displays);
          chosen = Chosen{r.pid, r.number, r.layer, r.rect, pointerDisplay, element};
          return;
        }
      };
      if (!searchList.empty()) pick(searchList, false);
      else if (!platform::rectIsEmpty(regions.wrap)) pick(wrapList, true);
    }
    if (!dockStop && !chosen && movePointer) {
      // The key was taken: the pointer shows it on the focused window.
      const Rect part = focusIntersection(F, S);
      if (!platform::rectIsEmpty(S) && !platform::rectIsEmpty(part)) model_.executeMouseMove(focusRoundedCentre(part));
      return;
    }
  }
  if (dockStop || !chosen) return;
  if (!raiseChosen(*chosen, movePointer)) return;
  if (direction == kFocusBack && collectOthers && !others.empty()) startBackTimer(*chosen, std::move(others));
}

void FocusWindowController::focusWindowDisplay(const platform::HotKeyEvent* hotKey, std::int64_t number) {
  if (!passesGate(hotKey)) return;
  const int which = focusNumberOf(hotKey, number, true);
  if (which == 0) {
    platform::uiServices().beep();
    return;
  }
  const std::vector<platform::ScreenInfo> screens = platform::screens().screens();
  if (screens.size() < 2) return;
  const bool separate = MyMethod::isSeparateSpaces();
  if (!MyMethod::spacesSettled(screens.size(), separate)) {
    platform::uiServices().beep();
    return;
  }
  stopBackTimer();

  std::vector<Rect> displays;
  for (const platform::ScreenInfo& s : screens) displays.push_back(MyMethod::convertRectFlipped(s.frame));
  Rect F;
  std::set<std::uint32_t> group;
  const std::uint32_t focused = focusWindowFrontmostFocusedWindowID(group, F);
  const std::map<platform::SpaceId, Rect> spaceDisplays =
      separate ? focusCurrentSpaceDisplays() : std::map<platform::SpaceId, Rect>{};
  const auto indexOfRect = [&](const Rect& r) -> std::optional<std::size_t> {
    for (std::size_t i = 0; i < displays.size(); ++i)
      if (MyMethod::rectsNearlyEqual(displays[i], r, 1.0, 1.0)) return i;
    return std::nullopt;
  };
  // The focused window's display, or the main screen standing in.
  std::optional<std::size_t> current;
  bool fallback = false;
  if (separate && focused != 0) {
    const platform::SpaceId space = focusSpaceOf(focused);
    if (auto it = spaceDisplays.find(space); space != 0 && it != spaceDisplays.end()) current = indexOfRect(it->second);
  }
  if (!current && !platform::rectIsEmpty(F)) {
    const int i = core::displayIndexForWindowFrame(F, displays);
    if (i >= 0) current = static_cast<std::size_t>(i);
  }
  if (!current) {
    const auto main = platform::screens().mainScreen();
    current = main ? indexOfRect(MyMethod::convertRectFlipped(main->frame)) : std::nullopt;
    if (!current) current = 0;
    fallback = true;
  }
  const Rect currentRect = displays[*current];

  controls::FocusDisplayChoiceInput choice;
  choice.number = which;
  choice.displays = displays;
  choice.current = *current;
  choice.currentIsFallback = fallback;
  choice.cycleLeftRight = preferences_.FlagFocusWindowDisplayCycleLeftRight();
  choice.cycleTopBottom = preferences_.FlagFocusWindowDisplayCycleTopBottom();
  // Among equally near displays the user's display order decides.
  choice.orderRank.assign(displays.size(), 0);
  const auto ordered = MyMethod::screensInMultiDisplayOrder(screens, preferences_.TagMultiDisplayOrder());
  for (std::size_t place = 0; place < ordered.size(); ++place)
    for (std::size_t i = 0; i < screens.size(); ++i)
      if (screens[i] == ordered[place]) choice.orderRank[i] = place;
  const std::vector<std::size_t> candidates = focusDisplayCandidates(choice);

  const bool movePointer = preferences_.FlagFocusWindowDisplayMoveMouseCursor();
  const auto pointerOnFocused = [&](bool missionControlTest) {
    if (!movePointer || platform::rectIsEmpty(F)) return;
    if (missionControlTest && MyMethod::isMissionControl()) return;
    const Rect part = focusIntersection(F, currentRect);
    if (!platform::rectIsEmpty(part)) model_.executeMouseMove(focusRoundedCentre(part));
  };
  if (candidates.empty()) {
    pointerOnFocused(true);
    return;
  }

  // Each candidate display's current space, for matching windows with separate spaces.
  std::vector<platform::SpaceId> candidateSpaces(candidates.size(), 0);
  for (std::size_t c = 0; c < candidates.size(); ++c)
    for (const auto& entry : spaceDisplays)
      if (MyMethod::rectsNearlyEqual(entry.second, displays[candidates[c]], 1.0, 1.0)) candidateSpaces[c] = entry.first;
  std::vector<std::optional<Chosen>> found(candidates.size());
  const bool stageManager = model_.WindowManagerGloballyEnabled();
  std::size_t progress = 0;
  for (const WindowInfo& w : platform::windowServer().windowListCopyWindowInfo(kOnScreenList, 0)) {
    const bool excluded = focused != 0 && group.count(w.number);
    if (!(w.number > 0 && !excluded && w.ownerPid > 0 && w.layer >= 0 && w.layer <= 9 && w.alpha > 0)) {
      if (focusDockStop(w)) return;
      continue;
    }
    if (focusOwnerIgnored(w.ownerName)) continue;
    const Rect bounds = focusServerBounds(w.number);
    if (stageManager && w.layer == 0 && !MyMethod::rectsNearlyEqual(bounds, w.bounds, 1.0, 1.0)) continue;
    if (platform::rectIsEmpty(bounds) || !MyMethod::sizeFitsInRect(bounds, platform::Size{20, 10})) continue;
    std::optional<std::size_t> slot;
    if (separate) {
      const platform::SpaceId space = focusSpaceOf(w.number);
      if (space == 0) continue;
      for (std::size_t c = 0; c < candidates.size() && !slot; ++c)
        if (candidateSpaces[c] == space) slot = c;
    } else {
      std::optional<std::size_t> display;
      for (std::size_t i = 0; i < displays.size(); ++i)
        if (platform::rectIntersectsRect(displays[i], bounds)) display = i;
      if (!display) {
        const int i = core::displayIndexForWindowFrame(bounds, displays);
        if (i >= 0) display = static_cast<std::size_t>(i);
      }
      for (std::size_t c = 0; display && c < candidates.size() && !slot; ++c)
        if (MyMethod::rectsNearlyEqual(displays[candidates[c]], displays[*display], 1.0, 1.0)) slot = c;
    }
    if (!slot || found[*slot]) continue;
    platform::AXElement element;
    if (!usable(w.ownerPid, w.number, element)) continue;
    found[*slot] = Chosen{w.ownerPid, w.number, w.layer, bounds, displays[candidates[*slot]], element};
    progress += *slot == 0 ? candidates.size() : 1;
    if (progress >= candidates.size()) break;
  }
  const auto first = std::find_if(found.begin(), found.end(), [](const auto& f) { return f.has_value(); });
  if (first == found.end()) {
    pointerOnFocused(false);
    return;
  }
  raiseChosen(**first, movePointer);
}

void FocusWindowController::startBackTimer(const Chosen& target, std::vector<BackOther> others) {
  if (target.pid <= 0 || target.number == 0 || target.layer < 0) return;
  auto info = std::make_shared<BackTimerInfo>();
  info->pid = target.pid;
  info->number = target.number;
  info->layer = target.layer;
  info->otherWindows = std::move(others);
  info->element = target.element;
  backInfo_ = info;
  backTimer_ = platform::runtime().scheduleTimer({0.05, true, 0.01, platform::RunLoopMode::Common},
                                                 [this](platform::Timer& timer) { timerFocusWindowBack(timer); });
}

void FocusWindowController::timerFocusWindowBack(platform::Timer& timer) {
  if (!backInfo_) {
    timer.invalidate();
    return;
  }
  BackTimerInfo& info = *backInfo_;
  const auto front = platform::workspace().frontmostApplication();
  const bool frontmost = front && front->pid == info.pid;
  bool settled = false;
  if (frontmost) {
    platform::WindowServer& ws = platform::windowServer();
    const bool stageManager = model_.WindowManagerGloballyEnabled();
    const bool newSystem = MyMethod::systemVersion() >= MyMethod::kSystemVersion13;
    bool blocked = false;
    for (const WindowInfo& w : ws.windowListCopyWindowInfo(kOnScreenList, 0)) {
      if (w.layer == info.layer && !(newSystem && w.ownerName == "WindowManager") && !blocked) {
        if (w.number == info.number) {
          settled = true;
          break;
        }
        if (w.ownerPid == info.pid) {
          const auto associated = ws.copyAssociatedWindows(w.number);
          if (associated.size() >= 2 &&
              std::find(associated.begin(), associated.end(), info.number) != associated.end()) {
            settled = true;
            break;
          }
        }
        if (w.layer != 0) {
          blocked = true;
        } else {
          const bool strip =
              stageManager && !MyMethod::rectsNearlyEqual(w.bounds, focusServerBounds(w.number), 1.0, 1.0);
          if (!strip) blocked = true;
        }
      }
      if (w.number == info.number) {
        if (w.layer != info.layer) info.layer = w.layer;
        break;
      }
    }
  }
  if (!((frontmost && (settled || info.count >= 49)) || info.count >= 99)) {
    ++info.count;
    return;
  }
  // The others come forward backmost first, so that the frontmost of them ends up in front.
  platform::Accessibility& ax = platform::accessibility();
  bool raiseTargetAgain = false;
  for (auto it = info.otherWindows.rbegin(); it != info.otherWindows.rend(); ++it) {
    // Zentile's own window goes just below the target rather than in front of it.
    if (it->pid == model_.orvanPID.load()) {
      if (it->ownNumber) platform::windowServer().orderOwnWindowBelow(it->ownNumber, info.number);
      continue;
    }
    ax.setMessagingTimeout(it->element, 0.1);
    if (ax.performAction(it->element, "AXRaise") == platform::AXError::InvalidUIElement) continue;
    ax.setMessagingTimeout(it->element, 3.0);
    if (it->pid == info.pid) raiseTargetAgain = true;
  }
  if (raiseTargetAgain && info.element) {
    ax.setMessagingTimeout(info.element, 0.1);
    if (ax.performAction(info.element, "AXRaise") != platform::AXError::InvalidUIElement)
      ax.setMessagingTimeout(info.element, 3.0);
  }
  timer.invalidate();
  backTimer_.reset();
  backInfo_.reset();
}

}  // namespace controls
