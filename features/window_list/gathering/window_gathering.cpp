#include "features/window_list/gathering/window_gathering.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

#include "core/displays/coordinate_flips.h"
#include "core/drawing/window_images.h"
#include "core/model/model.h"
#include "core/model/own_window.h"
#include "core/spaces/space_types.h"
#include "features/window_list/order/list_conditions.h"
#include "features/window_list/window_list_log.h"
#include "features/window_list/window_list_texts.h"
#include "platform/accessibility.h"
#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/screens.h"
#include "platform/window_server.h"
#include "platform/workspace.h"

namespace window_list {

namespace {

// A short probe tells a busy or hung application from one that answers; every other read may take
// as long as an application needs to answer.
constexpr double kProbeTimeout = 0.02;
constexpr double kLivenessTimeout = 0.01;
constexpr double kReadTimeout = 3.0;

using platform::AXError;
using platform::AXValue;

// What the gathering knows of a window's application.
struct GatherApp {
  std::string path, owner, identifier;
  bool hidden = false;
};

// The values a reader writes back into the shared entry.
struct WriteBack {
  std::optional<std::uint32_t> number;
  std::optional<bool> utility, minimized;
  std::optional<std::string> title;
};

struct ReaderOutcome {
  bool remove = false;
  std::optional<WindowListWindowRecord> record;
  WriteBack back;
};

// One shared entry as copied under the semaphore, with what the reader needs besides.
struct ReaderJob {
  core::WindowEntry entry;
  GatherApp app;
  bool excluded = false;
};

// The answers of one opening's readers. The opening closes the board once it stops waiting; a reader
// that comes later finds it closed and its answer is dropped, as is the answer of a reader that
// itself took longer than the opening waits.
struct ReaderBoard {
  std::shared_ptr<platform::Semaphore> lock;
  double bound = 0;
  bool closed = false;
  std::vector<std::optional<ReaderOutcome>> outcomes;
};

std::optional<bool> axBool(platform::Accessibility& ax, const platform::AXElement& e, const char* attribute) {
  AXValue v;
  if (ax.copyAttributeValue(e, attribute, v) != AXError::Success) return std::nullopt;
  return v.boolean();
}

std::optional<platform::AXElement> axElement(platform::Accessibility& ax, const platform::AXElement& e,
                                             const char* attribute) {
  AXValue v;
  if (ax.copyAttributeValue(e, attribute, v) != AXError::Success) return std::nullopt;
  return v.element();
}

struct CloseButtonFacts {
  bool small = false;
  bool closeButton = false;
};

CloseButtonFacts readCloseButton(platform::Accessibility& ax, const platform::AXElement& window) {
  CloseButtonFacts f;
  if (const auto button = axElement(ax, window, "AXCloseButton"); button && *button) {
    AXValue size;
    const bool wide =
        ax.copyAttributeValue(*button, "AXSize", size) == AXError::Success && size.size() && size.size()->width >= 14.0;
    f.small = !wide;
    // A document with unsaved changes asks before it closes: no direct close.
    f.closeButton = axBool(ax, *button, "AXEnabled").value_or(false) && axBool(ax, *button, "AXEdited") == false;
    return f;
  }
  AXValue subrole;
  const std::string s = ax.copyAttributeValue(window, "AXSubrole", subrole) == AXError::Success
                            ? subrole.string().value_or("")
                            : std::string();
  f.small = s != "AXStandardWindow" && s != "AXDialog" && s != "AXSystemDialog";
  return f;
}

bool isFullScreenWindow(std::int64_t number, const std::vector<MyMethod::ManagedSpaceRecord>& spaces) {
  return std::any_of(spaces.begin(), spaces.end(), [number](const MyMethod::ManagedSpaceRecord& s) {
    return s.fs_wid == number || std::find(s.fs_widArray.begin(), s.fs_widArray.end(), number) != s.fs_widArray.end();
  });
}

bool rectEmpty(const platform::Rect& r) { return r.size.width <= 0 || r.size.height <= 0; }

platform::Rect unionRect(const platform::Rect& a, const platform::Rect& b) {
  if (rectEmpty(a)) return b;
  const double x0 = std::min(a.origin.x, b.origin.x), y0 = std::min(a.origin.y, b.origin.y);
  const double x1 = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
  const double y1 = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Reads one window of another application. With `mayAsk` false (the reader did not answer in
// time) the application is not asked at all: the entry's cached values and the window server's
// data make the record.
// The window server's descriptions of every window, taken once per opening: one request for all
// windows instead of one per window.
using WindowDescriptions = std::unordered_map<platform::WindowNumber, platform::WindowInfo>;

WindowDescriptions describeAllWindows() {
  WindowDescriptions d;
  for (auto& w : platform::windowServer().windowListCopyWindowInfo(platform::kCGWindowListOptionAll, 0))
    d.emplace(w.number, std::move(w));
  return d;
}

ReaderOutcome readWindow(const ReaderJob& job, const GatheringContext& context, const WindowDescriptions& descriptions,
                         bool mayAsk) {
  auto& ax = platform::accessibility();
  auto& ws = platform::windowServer();
  const core::WindowEntry& entry = job.entry;
  const platform::AXElement& element = entry.element;
  ReaderOutcome out;

  bool answered = false;
  if (mayAsk) {
    ax.setMessagingTimeout(element, kProbeTimeout);
    AXValue role;
    const AXError probe = ax.copyAttributeValue(element, "AXRole", role);
    ax.setMessagingTimeout(element, kReadTimeout);
    if (probe == AXError::InvalidUIElement) {
      out.remove = true;
      return out;
    }
    answered = probe == AXError::Success;
  }

  std::int32_t number = static_cast<std::int32_t>(entry.number);
  if (number < 1 && mayAsk) {
    std::uint32_t n = 0;
    if (ax.getWindow(element, n) == AXError::Success) {
      number = static_cast<std::int32_t>(n);
      out.back.number = n;
    }
  }
  const bool hidden = job.app.hidden;

  bool minimized = false, fullscreen = false, utility = false, closeButton = false, minimizeButton = false;
  if (answered) {
    minimized = axBool(ax, element, "AXMinimized").value_or(false);
    fullscreen = axBool(ax, element, "AXFullScreen").value_or(false);
    const CloseButtonFacts close = readCloseButton(ax, element);
    closeButton = close.closeButton;
    if (const auto button = axElement(ax, element, "AXMinimizeButton"); button && *button)
      minimizeButton = axBool(ax, *button, "AXEnabled").value_or(false);
    utility = close.small && !fullscreen;
    out.back.utility = utility;
    out.back.minimized = minimized;
  } else {
    minimized = entry.minimized;
    fullscreen = isFullScreenWindow(number, context.spaces);
    // The shared entry always carries the utility flag the tracking read.
    utility = entry.utility && !fullscreen;
    closeButton = true;
    minimizeButton = true;
  }

  // The window server's view of the window.
  std::optional<std::string> serverTitle;  // a real (non-empty) title
  std::optional<std::string> fallback;     // "(null)" or "(Untitled)" when the server gave none
  std::int32_t layer = kLayerUnset;
  double alpha = 1;
  bool described = false;
  bool onScreen = false;
  bool child = false;
  platform::Rect rect;
  std::vector<std::int32_t> associated;
  if (number > 0) {
    const auto n = static_cast<platform::WindowNumber>(number);
    std::optional<std::string> name;
    const auto info = descriptions.find(n);
    if (info != descriptions.end()) {
      const platform::WindowInfo* infoPtr = &info->second;
      name = infoPtr->name;
      layer = infoPtr->layer;
      alpha = infoPtr->alpha;
      onScreen = infoPtr->isOnscreen;
      described = true;
    } else {
      platform::PlistValue title;
      if (ws.copyWindowProperty(n, "kCGSWindowTitle", title) == platform::CGError::Success &&
          title.kind() == platform::PlistValue::Kind::String)
        name = title.toString();
      int level = 0;
      if (ws.getWindowLevel(n, level) == platform::CGError::Success) layer = level;
      double a = 1;
      if (ws.getWindowAlpha(n, a) == platform::CGError::Success) alpha = a;
    }
    if (!name) fallback = "(null)";
    else if (name->empty()) fallback = "(Untitled)";
    else serverTitle = name;
    platform::PlistValue parent;
    child = ws.copyWindowProperty(n, "kCGSMovementParent", parent) == platform::CGError::Success && parent.toInt() != 0;
    platform::Rect bounds;
    if (ws.getWindowBounds(n, bounds) == platform::CGError::Success && !rectEmpty(bounds)) rect = bounds;
    const auto family = ws.copyAssociatedWindows(n);
    if (family.size() >= 2) {
      for (platform::WindowNumber other : family) {
        if (other == 0 || other == n) continue;
        double a = 1;
        if (ws.getWindowAlpha(other, a) != platform::CGError::Success) a = 1;
        if (a <= 0) continue;
        associated.push_back(static_cast<std::int32_t>(other));
        platform::Rect b;
        if (!child && ws.getWindowBounds(other, b) == platform::CGError::Success && !rectEmpty(b))
          rect = unionRect(rect, b);
      }
      std::sort(associated.begin(), associated.end());
      associated.erase(std::unique(associated.begin(), associated.end()), associated.end());
    }
  }

  std::string title;
  if (serverTitle) {
    title = *serverTitle;
  } else if (!answered) {
    title = !entry.title.empty() ? entry.title : fallback.value_or("(null)");
  } else {
    AXValue t;
    if (ax.copyAttributeValue(element, "AXTitle", t) != AXError::Success || !t.string())
      title = fallback.value_or("(null)");
    else if (t.string()->empty()) title = fallback.value_or("(Untitled)");
    else title = *t.string();
  }
  out.back.title = title;

  if (rectEmpty(rect) && (described || number == 0) && mayAsk) {
    AXValue frame;
    const AXError e = ax.copyAttributeValue(element, "AXFrame", frame);
    if (e == AXError::InvalidUIElement) out.remove = true;
    else if (e == AXError::Success && frame.rect()) rect = *frame.rect();
  }

  ListingFacts facts{rect, layer, described, minimized, hidden, number, alpha, title, job.app.path, utility};
  if (!keepsWindow(facts, context.ignoreWindowTitle, context.exclusions)) {
    qCDebug(lcWindowList).nospace() << "not listed: window " << number << " \"" << title.c_str() << "\" ("
                                    << rect.size.width << "x" << rect.size.height << ", level " << layer
                                    << (described ? ", described" : ", not described")
                                    << (minimized ? ", minimized" : "") << (hidden ? ", hidden" : "") << ")";
    return out;
  }

  WindowListWindowRecord r;
  r.element = element;
  r.path = job.app.path;
  r.owner = job.app.owner;
  r.identifier = job.app.identifier;
  r.pid = entry.pid;
  r.title = title;
  r.number = number;
  r.addIndex = entry.index;
  r.date = entry.date ? *entry.date : undatedWindowDate(entry.index);
  r.hidden = hidden;
  r.minimized = minimized;
  r.fullscreen = fullscreen;
  r.rect = rect;
  r.layer = layer == kLayerUnset ? entry.layer : layer;
  r.child = child;
  r.utility = utility;
  if (entry.canBecomeMain) {
    r.canBecomeMain = *entry.canBecomeMain;
    if (r.canBecomeMain) r.utility = false;
  } else {
    r.canBecomeMain = !utility;
  }
  r.closeButton = closeButton;
  r.minimizeButton = minimizeButton;
  r.spaces = (hidden && !fullscreen) || minimized ? kPlaceMinimized : onScreen ? kPlaceOnScreen : kPlaceOffScreen;
  r.associatedIDSet = std::move(associated);
  out.record = std::move(r);
  return out;
}

// An excluded application's window is only checked for being alive.
ReaderOutcome checkLiveness(const ReaderJob& job) {
  auto& ax = platform::accessibility();
  ReaderOutcome out;
  ax.setMessagingTimeout(job.entry.element, kLivenessTimeout);
  AXValue role;
  if (ax.copyAttributeValue(job.entry.element, "AXRole", role) == AXError::InvalidUIElement) {
    out.remove = true;
    return out;
  }
  ax.setMessagingTimeout(job.entry.element, kReadTimeout);
  return out;
}

std::string withoutExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

GatherApp gatherApp(const platform::RunningApplication& application) {
  GatherApp a;
  a.path = application.bundlePath;
  a.identifier = application.bundleIdentifier;
  a.hidden = application.hidden;
  if (!a.path.empty()) a.owner = withoutExtension(platform::workspace().displayNameAtPath(a.path));
  if (a.owner.empty()) a.owner = application.localizedName;
  return a;
}

// The entry a reader read, found again in the live list: the list may have changed while the
// readers ran, so it is matched by element and insertion index rather than by position.
core::WindowEntry* liveEntry(std::vector<core::WindowEntry>& list, const core::WindowEntry& read) {
  for (auto& e : list)
    if (e.element == read.element && e.index == read.index) return &e;
  return nullptr;
}

void appendShowDesktop(core::Model& model, const GatheringContext& context, std::vector<WindowListWindowRecord>& out) {
  if (!context.showDesktop || model.nowSpaceType.load() != MyMethod::kSpaceTypeDesktop) return;
  const int finder = model.finderPID.load();
  if (finder <= 0) return;
  const auto application = platform::workspace().runningApplication(finder);
  if (!application) return;
  const GatherApp app = gatherApp(*application);
  WindowListWindowRecord r;
  r.path = app.path;
  r.owner = application->localizedName;
  r.identifier = app.identifier;
  r.pid = finder;
  r.title = core::localizedString(texts::kShowDesktop);
  r.number = -1;
  r.date = -1;
  r.spaces = kPlaceShowDesktop;
  r.fullscreen = true;
  r.canBecomeMain = true;
  r.layer = 0;
  if (const auto main = platform::screens().mainScreen()) r.rect = MyMethod::convertRectFlipped(main->frame);
  out.push_back(std::move(r));
}

// Zentile's own panels, read on the main thread.
void appendOwnPanels(core::Model& model, const GatheringContext& context, std::vector<WindowListWindowRecord>& out) {
  const std::string ownPath = model.orvanPath.get();
  if (context.exclusions.applications.count(ownPath)) return;
  auto& panels = model.orvanWindowListArray();
  std::vector<const core::OwnWindow*> released;
  for (const auto& entry : panels) {
    const core::OwnWindow* w = entry.orvanWindow;
    if (!w) continue;
    const core::OwnWindowListTraits traits = w->windowListTraits();
    if (!w->isVisible() && !traits.minimized) {
      if (traits.releasedWhenClosed) released.push_back(w);
      continue;
    }
    WindowListWindowRecord r;
    r.orvanWindow = w;
    r.rect = MyMethod::convertRectFlipped(w->frame());
    r.title = !traits.title ? "(null)" : traits.title->empty() ? "(Untitled)" : *traits.title;
    auto gather = [&r](const core::OwnWindow* other) {
      r.associatedIDSet.push_back(static_cast<std::int32_t>(other->windowNumber()));
      r.rect = unionRect(r.rect, MyMethod::convertRectFlipped(other->frame()));
    };
    if (const core::OwnWindow* parent = w->parentWindow()) {
      r.associatedIDSet.push_back(static_cast<std::int32_t>(parent->windowNumber()));
      r.child = true;
    } else {
      for (const core::OwnWindow* c : w->childWindows())
        if (c && c->isVisible()) gather(c);
    }
    const core::OwnWindow* sheet = w->attachedSheet();
    if (sheet && sheet->isVisible()) {
      gather(sheet);
      if (const core::OwnWindow* inner = sheet->attachedSheet(); inner && inner->isVisible()) gather(inner);
    }
    std::sort(r.associatedIDSet.begin(), r.associatedIDSet.end());
    r.utility = traits.utility;
    r.closeButton = traits.closable && !sheet;
    r.minimizeButton = traits.miniaturizable;
    r.canBecomeMain = traits.canBecomeMain;
    r.layer = w->level();
    r.minimized = traits.minimized;
    ListingFacts facts{r.rect, kLayerUnset, true, false, false, 0, traits.alpha, r.title, ownPath, r.utility};
    if (!keepsWindow(facts, context.ignoreWindowTitle, context.exclusions)) continue;
    r.date = entry.keyDate > 0 ? entry.keyDate : undatedWindowDate(entry.index);
    r.path = ownPath;
    r.owner = model.orvanString.get();
    r.identifier = model.orvanIdentifier.get();
    r.pid = model.orvanPID.load();
    r.number = static_cast<std::int32_t>(entry.number);
    r.addIndex = entry.index;
    r.spaces = kPlaceOwnPanel;
    out.push_back(std::move(r));
  }
  panels.erase(std::remove_if(panels.begin(), panels.end(),
                              [&released](const core::OwnWindowEntry& e) {
                                return std::find(released.begin(), released.end(), e.orvanWindow) != released.end();
                              }),
               panels.end());
}

// Reads the windows on background queues, one reader per application, and waits for them a
// bounded time: a reader that has not answered by then is left out (its outcome empty).
std::vector<std::optional<ReaderOutcome>> readOnBackgroundQueues(
    const std::shared_ptr<std::vector<ReaderJob>>& jobs, const GatheringContext& context,
    const std::shared_ptr<const WindowDescriptions>& descriptions) {
  platform::Runtime& rt = platform::runtime();
  auto board = std::make_shared<ReaderBoard>();
  board->lock = rt.makeSemaphore(1);
  board->outcomes.resize(jobs->size());
  board->bound = context.readerWaitSeconds;
  const double deadline = rt.uptime() + context.readerWaitSeconds;
  auto shared = std::make_shared<const GatheringContext>(context);
  auto group = rt.makeGroup();
  // One reader per application, reading its windows in turn: an application that hangs holds up
  // only its own windows, which it would answer in turn anyway, and a hundred windows of twenty
  // applications cost twenty jobs, not a hundred.
  std::vector<std::vector<std::size_t>> perApplication;
  {
    std::unordered_map<int, std::size_t> slot;
    for (std::size_t i = 0; i < jobs->size(); ++i) {
      const auto [it, added] = slot.emplace((*jobs)[i].entry.pid, perApplication.size());
      if (added) perApplication.emplace_back();
      perApplication[it->second].push_back(i);
    }
  }
  for (std::vector<std::size_t>& indices : perApplication) {
    group->async(platform::QoS::UserInteractive, [jobs, board, shared, descriptions, indices = std::move(indices)] {
      for (const std::size_t i : indices) {
        const ReaderJob& job = (*jobs)[i];
        const double start = platform::runtime().uptime();
        ReaderOutcome outcome = job.excluded ? checkLiveness(job) : readWindow(job, *shared, *descriptions, true);
        const bool inTime = platform::runtime().uptime() - start <= board->bound;
        core::SemaphoreLock lock(*board->lock);
        if (board->closed) return;
        if (inTime) board->outcomes[i] = std::move(outcome);
      }
    });
  }
  group->wait(std::max(0.0, deadline - rt.uptime()));
  core::SemaphoreLock lock(*board->lock);
  board->closed = true;
  return std::move(board->outcomes);
}

}  // namespace

ListExclusions splitExclusions(const platform::PlistArray& list, const std::string& home) {
  ListExclusions x;
  for (const auto& item : list) {
    const std::string path = expandTilde(item["path"].toString(), home);
    if (path.empty()) continue;
    if (item["all"].toBool()) {
      x.applications.insert(path);
    } else if (item["title"].kind() == platform::PlistValue::Kind::String) {
      x.titles.push_back({path, item["title"].toString(), item["utility"].toBool()});
    }
  }
  return x;
}

bool keepsWindow(const ListingFacts& f, bool ignoreWindowTitle, const ListExclusions& exclusions) {
  if (f.rect.size.width < 20 || f.rect.size.height < 10) return false;
  if (f.layer != kLayerUnset && (f.layer < 0 || f.layer > 9)) return false;
  if (!f.described && !f.minimized && !f.hidden && f.number != 0) return false;
  if (f.alpha <= 0) return false;
  if (ignoreWindowTitle && (f.title == "(Untitled)" || f.title == "(null)")) return false;
  return std::none_of(exclusions.titles.begin(), exclusions.titles.end(), [&f](const TitleExclusion& t) {
    return t.path == f.path && t.title == f.title && t.utility == f.utility;
  });
}

bool resolveApplicationFilter(const std::vector<WindowListWindowRecord>& records, std::int64_t& tag,
                              const std::string& name) {
  if (tag != -2) return false;
  for (const auto& r : records) {
    if (r.owner == name) {
      tag = r.pid;
      return true;
    }
  }
  return false;
}

GatheringResult gatherWindows(core::Model& model, const GatheringContext& context) {
  GatheringResult result;

  // Copy the entries; the semaphore is not held while the applications are asked.
  std::vector<core::WindowEntry> entries;
  {
    core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
    entries = model.mutableWindowListArray();
  }
  qCDebug(lcWindowList) << "the shared window list holds" << entries.size() << "windows";
  auto jobs = std::make_shared<std::vector<ReaderJob>>();
  jobs->reserve(entries.size());
  // The applications and then the readers ask about every window in turn: one read of them all
  // answers them while it holds.
  const std::shared_ptr<const void> heldReads = platform::windowServer().holdWindowReads();
  auto& workspace = platform::workspace();
  // Each application is asked once: its windows follow one another in the list by the dozen.
  std::unordered_map<int, std::optional<platform::RunningApplication>> applications;
  // Zentile's own windows are listed from its own-window list below, with what only it knows of
  // them, and never a second time from the shared list.
  const int ownPid = model.orvanPID.load();
  for (auto& entry : entries) {
    if (!entry.element || entry.pid <= 0 || entry.pid == ownPid) continue;
    if (context.admits && !context.admits(entry)) continue;
    auto known = applications.find(entry.pid);
    if (known == applications.end())
      known = applications.emplace(entry.pid, workspace.runningApplication(entry.pid)).first;
    const std::optional<platform::RunningApplication>& application = known->second;
    if (!application) continue;
    ReaderJob job;
    job.app = gatherApp(*application);
    job.excluded = context.exclusions.applications.count(job.app.path) > 0;
    job.entry = std::move(entry);
    jobs->push_back(std::move(job));
  }

  auto descriptions = std::make_shared<const WindowDescriptions>(describeAllWindows());
  std::vector<std::optional<ReaderOutcome>> outcomes;
  if (platform::accessibility().answersWithoutApplications()) {
    // No read waits on an application: the main thread reads every window in turn from the held
    // read, which costs less than handing the reads to other threads and waiting for them.
    outcomes.reserve(jobs->size());
    for (const ReaderJob& job : *jobs)
      outcomes.emplace_back(job.excluded ? checkLiveness(job) : readWindow(job, context, *descriptions, true));
  } else {
    outcomes = readOnBackgroundQueues(jobs, context, descriptions);
  }

  // Late readers: listed from cached values, their application not asked again, nothing written back.
  std::vector<bool> late(jobs->size(), false);
  for (std::size_t i = 0; i < jobs->size(); ++i) {
    if (outcomes[i]) continue;
    ++result.lateReaders;
    late[i] = true;
    if (!(*jobs)[i].excluded) outcomes[i] = readWindow((*jobs)[i], context, *descriptions, false);
    qCDebug(lcWindowList) << "no answer in time from pid" << (*jobs)[i].entry.pid << "for window"
                          << (*jobs)[i].entry.number << "; listed from cached values";
  }

  {
    core::SemaphoreLock lock(model.semaphore_mutableWindowListArray());
    auto& list = model.mutableWindowListArray();
    std::vector<platform::AXElement> dead;
    for (std::size_t i = 0; i < jobs->size(); ++i) {
      if (!outcomes[i]) continue;
      const ReaderOutcome& o = *outcomes[i];
      if (o.remove) {
        dead.push_back((*jobs)[i].entry.element);
        continue;
      }
      core::WindowEntry* live = late[i] ? nullptr : liveEntry(list, (*jobs)[i].entry);
      if (!live) continue;
      if (o.back.number) live->number = *o.back.number;
      if (o.back.utility) live->utility = *o.back.utility;
      if (o.back.minimized) live->minimized = *o.back.minimized;
      if (o.back.title) live->title = *o.back.title;
    }
    const auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&dead](const core::WindowEntry& e) {
                                return std::find(dead.begin(), dead.end(), e.element) != dead.end();
                              }),
               list.end());
    result.removedEntries = before - list.size();
  }

  for (auto& o : outcomes)
    if (o && !o->remove && o->record) result.records.push_back(std::move(*o->record));
  appendShowDesktop(model, context, result.records);
  if (context.ownPanels) appendOwnPanels(model, context, result.records);
  return result;
}

namespace {

constexpr double kCandidateProbeTimeout = 0.01, kCandidateReadTimeout = 3.0;

}  // namespace

std::int64_t candidateMovementParent(platform::WindowServer& server, std::int64_t number) {
  platform::PlistValue v;
  if (server.copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSMovementParent", v) !=
      platform::CGError::Success)
    return 0;
  return std::max<std::int64_t>(0, v.toInt());
}

bool candidateOnCenterStage(platform::WindowServer& server, std::int64_t number,
                            const std::function<bool(std::int64_t)>& inSideStage) {
  if (inSideStage(number)) return false;
  std::set<std::int64_t> seen{number};
  for (std::int64_t parent = number;;) {
    parent = candidateMovementParent(server, parent);
    if (parent <= 0 || !seen.insert(parent).second) return true;
    if (inSideStage(parent)) return false;
  }
}

bool candidateElementGone(const platform::AXElement& element) {
  platform::Accessibility& ax = platform::accessibility();
  ax.setMessagingTimeout(element, kCandidateProbeTimeout);
  platform::AXValue role;
  const bool gone = ax.copyAttributeValue(element, "AXRole", role) == platform::AXError::InvalidUIElement;
  ax.setMessagingTimeout(element, kCandidateReadTimeout);
  return gone;
}

std::optional<int> candidateOffScreenLevel(platform::WindowServer& server, std::int32_t number, bool onlyNormal) {
  const auto n = static_cast<platform::WindowNumber>(number);
  if (server.copySpacesForWindows(platform::kCGSSpaceCurrent, {n}).empty()) return std::nullopt;
  int level = 0;
  double alpha = 0;
  if (server.getWindowLevel(n, level) != platform::CGError::Success || level < 0 || level > (onlyNormal ? 1 : 9))
    return std::nullopt;
  if (server.getWindowAlpha(n, alpha) != platform::CGError::Success || !(alpha > 0)) return std::nullopt;
  return level;
}

std::optional<platform::SpaceId> candidateCurrentSpace(platform::WindowServer& server, std::int32_t number) {
  const auto spaces =
      server.copySpacesForWindows(platform::kCGSSpaceCurrent, {static_cast<platform::WindowNumber>(number)});
  if (spaces.empty()) return std::nullopt;
  return spaces.front();
}

std::string candidateServerTitle(platform::WindowServer& server, std::int32_t number) {
  platform::PlistValue title;
  if (server.copyWindowProperty(static_cast<platform::WindowNumber>(number), "kCGSWindowTitle", title) !=
      platform::CGError::Success)
    return {};
  return title.toString();
}

std::string candidateTitle(std::string title, const platform::RunningApplication& app) {
  if (!title.empty()) return title;
  if (!app.bundlePath.empty()) {
    std::string name = platform::workspace().displayNameAtPath(app.bundlePath);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".app") == 0) name.resize(name.size() - 4);
    if (!name.empty()) return name;
  }
  return app.localizedName;
}

QImage candidateIcon(const std::string& path, double side, const platform::Size& resolution) {
  if (path.empty() || !(side > 0)) return {};
  const QImage icon = platform::workspace().iconForFile(path);
  if (icon.isNull()) return {};
  return MyMethod::imageDrawnAt(icon, platform::Size{side, side}, resolution);
}

}  // namespace window_list
