// x11_accessibility.cpp: the accessibility interface's element handles and the elements the window
// manager owns: applications, windows and their title-bar buttons (attributes, writes, actions), the
// hit test, time-outs, owners and the keyboard events posted to an application.
#include "platform/x11/x11_accessibility.h"

#include <unistd.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/runtime.h"
#include "platform/x11/atspi/atspi_client.h"
#include "platform/x11/x11_keys.h"
#include "platform/x11/x11_log.h"

namespace platform::x11 {

namespace {

constexpr int kKindShift = 56;
constexpr std::uint64_t kValueMask = 0xFFFFFFFFull;

const char* buttonSubrole(ElementKind kind) {
  switch (kind) {
    case ElementKind::CloseButton: return "AXCloseButton";
    case ElementKind::MinimizeButton: return "AXMinimizeButton";
    case ElementKind::ZoomButton: return "AXZoomButton";
    case ElementKind::FullScreenButton: return "AXFullScreenButton";
    default: return "";
  }
}

bool isButton(ElementKind k) {
  return k == ElementKind::CloseButton || k == ElementKind::MinimizeButton || k == ElementKind::ZoomButton ||
         k == ElementKind::FullScreenButton;
}

// clang-format off
const std::vector<std::string> kWindowAttributes = {
    "AXRole", "AXSubrole", "AXRoleDescription", "AXTitle", "AXPosition", "AXSize", "AXFrame", "AXMinimized",
    "AXFullScreen", "AXMain", "AXFocused", "AXModal", "AXParent", "AXChildren", "AXCloseButton",
    "AXMinimizeButton", "AXZoomButton", "AXFullScreenButton", "AXTopLevelUIElement"};
const std::vector<std::string> kApplicationAttributes = {
    "AXRole", "AXRoleDescription", "AXTitle", "AXWindows", "AXChildren", "AXFocusedWindow", "AXMainWindow",
    "AXFrontmost", "AXHidden", "AXFocusedUIElement"};
const std::vector<std::string> kButtonAttributes = {"AXRole", "AXSubrole", "AXRoleDescription", "AXPosition",
                                                    "AXSize", "AXFrame", "AXParent", "AXEnabled", "AXEdited",
                                                    // clang-format on
                                                    "AXWindow", "AXTopLevelUIElement"};

// The close button's side in a standard window and the most a utility window's gets: a utility
// window is told by its small close button.
constexpr double kStandardButtonSide = 16;
constexpr double kUtilityButtonSide = 12;

// What a window attribute's value is made of, so a read fetches only that.
unsigned factsFor(const std::string& a) {
  if (a == "AXTitle") return kNeedTitle;
  if (a == "AXPosition" || a == "AXSize" || a == "AXFrame") return kNeedGeometry;
  if (a == "AXMinimized" || a == "AXFullScreen" || a == "AXSubrole") return kNeedState;
  if (a == "AXRole" || a == "AXRoleDescription" || a == "AXModal" || a == "AXMain" || a == "AXFocused") return 0;
  return kNeedOwner;  // the elements it names carry the owner
}

constexpr int kMenuViewShift = 32;
// The platform's default messaging time-out.
constexpr double kDefaultTimeout = 6.0;
// How many nodes below a window its menu bar is looked for among (GTK's widget factory holds its
// eight levels down, a few dozen nodes in).
constexpr int kMenuBarNodes = 3000;

}  // namespace

AXElement makeInWindowElement(std::uint32_t node, int pid, bool menuView) {
  return AXElement((static_cast<std::uint64_t>(ElementKind::InWindow) << kKindShift) |
                       (static_cast<std::uint64_t>(menuView ? 1 : 0) << kMenuViewShift) | node,
                   pid);
}
bool isMenuView(const AXElement& e) { return ((e.id() >> kMenuViewShift) & 1) != 0; }

AXElement makeElement(ElementKind kind, std::uint32_t value, int pid) {
  return AXElement((static_cast<std::uint64_t>(kind) << kKindShift) | value, pid);
}
ElementKind elementKind(const AXElement& e) { return static_cast<ElementKind>(e.id() >> kKindShift); }
std::uint32_t elementValue(const AXElement& e) { return static_cast<std::uint32_t>(e.id() & kValueMask); }

namespace {

// Test builds only: a question to another program asked on the main thread ends the program
// (armed by ZENTILE_CHECK_MAIN_THREAD_WAITS), since the answer could keep every hot key, click and
// paint waiting for as long as the time-out.
std::function<void(const char*)> mainThreadQuestionCheck() {
#ifdef ZENTILE_MAIN_THREAD_WAIT_CHECK
  const char* armed = std::getenv("ZENTILE_CHECK_MAIN_THREAD_WAITS");
  if (armed && *armed && std::strcmp(armed, "0") != 0) {
    return [](const char* what) {
      if (runtime().isMainThread()) qFatal("the main thread asked another program for %s", what);
    };
  }
#endif
  return {};
}

}  // namespace

X11Accessibility::X11Accessibility(Context& context, Workspace& workspace)
    : x_(context),
      workspace_(workspace),
      atspi_(std::make_unique<AtspiClient>([this] { return announcedAccessibilityBus(); }, mainThreadQuestionCheck())),
      ownPid_(static_cast<int>(::getpid())) {}

X11Accessibility::~X11Accessibility() = default;

std::string X11Accessibility::announcedAccessibilityBus() {
  xcb_connection_t* c = x_.connection.xcb();
  const xcb_atom_t atom = x_.connection.atom("AT_SPI_BUS");
  if (!c || atom == XCB_ATOM_NONE) return {};
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, x_.connection.root(), atom, XCB_ATOM_ANY, 0, 1024), nullptr);
  std::string address;
  if (reply && reply->format == 8)
    address.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  std::free(reply);
  return address;
}

double X11Accessibility::timeoutFor(const AXElement& e) const {
  std::lock_guard<std::mutex> lock(timeoutsMutex_);
  if (auto it = timeouts_.find(e.id()); it != timeouts_.end()) return it->second;
  return defaultTimeout_ > 0 ? defaultTimeout_ : kDefaultTimeout;
}

bool X11Accessibility::ownedByWindowManager(const AXElement& e) { return isButton(elementKind(e)); }

bool X11Accessibility::isTopPanel(const WindowFacts& f) {
  if (!f.isDock || !f.viewable) return false;
  bool atTop = false;
  for (const Monitor& m : x_.screens.monitors()) {
    if (std::fabs(f.frame.minY() - m.rootFrame.minY()) <= 1 && f.frame.minX() < m.rootFrame.maxX() &&
        f.frame.maxX() > m.rootFrame.minX())
      atTop = true;
  }
  if (!atTop) return false;
  // It must hold the strip back: a top strut.
  xcb_ewmh_connection_t* ewmh = x_.connection.ewmh();
  xcb_ewmh_wm_strut_partial_t partial{};
  if (xcb_ewmh_get_wm_strut_partial_reply(ewmh, xcb_ewmh_get_wm_strut_partial(ewmh, f.id), &partial, nullptr))
    return partial.top > 0;
  xcb_ewmh_get_extents_reply_t strut{};
  if (xcb_ewmh_get_wm_strut_reply(ewmh, xcb_ewmh_get_wm_strut(ewmh, f.id), &strut, nullptr)) return strut.top > 0;
  return false;
}

AXError X11Accessibility::dockMenuBarAttribute(const WindowFacts& f, const std::string& a, AXValue& value) {
  const Rect frame = x_.screens.coordinates().toAccessibility(f.frame);
  // clang-format off
  if (a == "AXRole") { value = "AXMenuBar"; return AXError::Success; }
  if (a == "AXRoleDescription") { value = "menu bar"; return AXError::Success; }
  if (a == "AXPosition") { value = frame.origin; return AXError::Success; }
  if (a == "AXSize") { value = frame.size; return AXError::Success; }
  if (a == "AXFrame") { value = frame; return AXError::Success; }
  if (a == "AXChildren") { value = std::vector<AXElement>{}; return AXError::Success; }
  // clang-format on
  if (a == "AXParent" && f.pid) {
    value = makeElement(ElementKind::Application, static_cast<std::uint32_t>(f.pid), f.pid);
    return AXError::Success;
  }
  return AXError::AttributeUnsupported;
}

AXElement X11Accessibility::createApplication(int pid) {
  return makeElement(ElementKind::Application, static_cast<std::uint32_t>(pid), pid);
}

AXElement X11Accessibility::createSystemWide() { return makeElement(ElementKind::SystemWide, 1, 0); }

std::vector<WindowFacts> X11Accessibility::windowsOfApplication(int pid) {
  const std::uint32_t desktop = x_.windows.currentDesktop();
  std::vector<WindowFacts> out;
  for (WindowFacts& f : x_.windows.windowsOf(pid)) {
    if (f.isDock || f.isDesktop) continue;
    if (!f.hidden && f.desktop != desktop && f.desktop != kAllDesktops) continue;
    out.push_back(std::move(f));
  }
  return out;
}

AXError X11Accessibility::applicationAttribute(int pid, const std::string& a, AXValue& value) {
  const bool focusedWindow = a == "AXFocusedWindow" || a == "AXMainWindow" || a == "AXFocusedUIElement";
  if (focusedWindow) {
    // The active window, when it is this application's, answers from its own facts: the owners of
    // every listed window are not needed for it, and while many windows appear at once each new
    // one's owner is a question to a busy server, asked before a hot key's window could move.
    const std::optional<WindowFacts> f = x_.windows.facts(x_.windows.activeWindow(), kNeedOwner | kNeedState);
    if (f && f->pid == pid && !f->isDock && !f->isDesktop &&
        (f->hidden || f->desktop == x_.windows.currentDesktop() || f->desktop == kAllDesktops)) {
      value = makeElement(ElementKind::Window, f->id, pid);
      return AXError::Success;
    }
  }
  if (!x_.windows.ownerExists(pid)) return AXError::InvalidUIElement;
  if (a == "AXRole") {
    value = "AXApplication";
    return AXError::Success;
  }
  if (a == "AXRoleDescription") {
    value = "application";
    return AXError::Success;
  }
  // What the application's windows do not answer is known before they are read: a window
  // operation asks for the enhanced user interface, and while many windows appear the read waits
  // behind their requests.
  if (!(focusedWindow || a == "AXTitle" || a == "AXWindows" || a == "AXChildren" || a == "AXFrontmost" ||
        a == "AXMenuBar" || a == "AXHidden"))
    return AXError::AttributeUnsupported;
  const std::vector<WindowFacts> wins = windowsOfApplication(pid);
  const xcb_window_t active = x_.windows.activeWindow();
  const bool frontmost = std::any_of(wins.begin(), wins.end(), [&](const WindowFacts& f) { return f.id == active; });
  if (a == "AXTitle") {
    std::string cls;
    for (const auto& f : wins) {
      if (!f.windowClass.empty()) {
        cls = f.windowClass;
        break;
      }
    }
    value = applicationName(cls, executableOfPid(pid));
    return AXError::Success;
  }
  if (a == "AXWindows" || a == "AXChildren") {
    std::vector<AXElement> els;
    for (const auto& f : wins) els.push_back(makeElement(ElementKind::Window, f.id, pid));
    value = std::move(els);
    return AXError::Success;
  }
  if (focusedWindow) {
    // The active window when it is this application's, else its front-most visible one.
    for (const auto& f : wins) {
      if (f.id == active) {
        value = makeElement(ElementKind::Window, f.id, pid);
        return AXError::Success;
      }
    }
    for (const auto& f : wins) {
      if (!f.hidden) {
        value = makeElement(ElementKind::Window, f.id, pid);
        return AXError::Success;
      }
    }
    return AXError::NoValue;
  }
  if (a == "AXFrontmost") {
    value = frontmost;
    return AXError::Success;
  }
  if (a == "AXMenuBar") {
    // The menu bar of its active window, else of its front one that is shown.
    const WindowFacts* front = nullptr;
    for (const auto& f : wins)
      if (f.id == active) front = &f;
    for (const auto& f : wins)
      if (!front && !f.hidden) front = &f;
    if (!front) return AXError::NoValue;
    const AXElement app = makeElement(ElementKind::Application, static_cast<std::uint32_t>(pid), pid);
    const auto node = atspi_->findMenuBar(pid, front->clientRect, kMenuBarNodes, timeoutFor(app));
    if (!node) return AXError::NoValue;
    atspi_->setWindow(*node, front->id);
    value = makeInWindowElement(*node, pid, false);
    return AXError::Success;
  }
  if (a == "AXHidden") {
    // Hidden when Zentile hid every window it has (marked on the windows, so any process knows).
    value = !wins.empty() &&
            std::all_of(wins.begin(), wins.end(), [](const WindowFacts& f) { return f.hiddenByUs && f.hidden; });
    return AXError::Success;
  }
  return AXError::AttributeUnsupported;
}

Rect X11Accessibility::buttonFrame(ElementKind kind, const WindowFacts& f) {
  // The title bar's right end holds minimise, maximise and close, each a square of the bar's height
  // (the manager's usual layout; the exact spots are its own). The side follows the window's type,
  // not the decorations: a normal window without a title bar (or with a thin one) is no utility
  // window, and a utility window keeps small buttons under any manager.
  const double bar = f.extents.top;
  const double side = f.isNormal ? std::max(bar, kStandardButtonSide) : std::clamp(bar, 1.0, kUtilityButtonSide);
  int slot = 0;
  switch (kind) {
    case ElementKind::CloseButton: slot = 1; break;
    case ElementKind::ZoomButton:
    case ElementKind::FullScreenButton: slot = 2; break;
    case ElementKind::MinimizeButton: slot = 3; break;
    default: break;
  }
  const Rect frame = x_.screens.coordinates().toAccessibility(f.frame);
  return Rect(frame.maxX() - f.extents.right - slot * side, frame.minY(), side, side);
}

// clang-format off
AXError X11Accessibility::buttonAttribute(ElementKind kind, const WindowFacts& f, const std::string& a, AXValue& value) {
  if (a == "AXRole") { value = "AXButton"; return AXError::Success; }
  if (a == "AXSubrole") { value = buttonSubrole(kind); return AXError::Success; }
  if (a == "AXRoleDescription") { value = "button"; return AXError::Success; }
  if (a == "AXPosition") { value = buttonFrame(kind, f).origin; return AXError::Success; }
  if (a == "AXSize") { value = buttonFrame(kind, f).size; return AXError::Success; }
  if (a == "AXFrame") { value = buttonFrame(kind, f); return AXError::Success; }
  // clang-format on
  if (a == "AXParent" || a == "AXWindow" || a == "AXTopLevelUIElement") {
    value = makeElement(ElementKind::Window, f.id, f.pid);
    return AXError::Success;
  }
  if (a == "AXEnabled") {
    value = true;
    return AXError::Success;
  }
  // A close is a polite request: the application itself asks about unsaved work.
  if (a == "AXEdited" && kind == ElementKind::CloseButton) {
    value = false;
    return AXError::Success;
  }
  return AXError::AttributeUnsupported;
}

AXError X11Accessibility::windowAttribute(const WindowFacts& f, const std::string& a, AXValue& value) {
  const Rect frame = x_.screens.coordinates().toAccessibility(f.frame);
  if (a == "AXRole") {
    value = "AXWindow";
    return AXError::Success;
  }
  if (a == "AXSubrole") {
    value = f.isDialog ? "AXDialog" : (f.isNormal ? "AXStandardWindow" : "AXFloatingWindow");
    return AXError::Success;
  }
  // clang-format off
  if (a == "AXRoleDescription") { value = "standard window"; return AXError::Success; }
  if (a == "AXTitle") { value = f.title; return AXError::Success; }
  if (a == "AXPosition") { value = frame.origin; return AXError::Success; }
  if (a == "AXSize") { value = frame.size; return AXError::Success; }
  if (a == "AXFrame") { value = frame; return AXError::Success; }
  // A window iconified only to hide its application is hidden, not minimised.
  if (a == "AXMinimized") { value = f.hidden && !f.hiddenByUs; return AXError::Success; }
  if (a == "AXFullScreen") { value = f.fullscreen; return AXError::Success; }
  if (a == "AXMain" || a == "AXFocused") { value = x_.windows.activeWindow() == f.id; return AXError::Success; }
  if (a == "AXModal") { value = false; return AXError::Success; }
  if (a == "AXParent") { value = makeElement(ElementKind::Application, f.pid, f.pid); return AXError::Success; }
  if (a == "AXTopLevelUIElement") { value = makeElement(ElementKind::Window, f.id, f.pid); return AXError::Success; }
  if (a == "AXCloseButton") { value = makeElement(ElementKind::CloseButton, f.id, f.pid); return AXError::Success; }
  if (a == "AXMinimizeButton") { value = makeElement(ElementKind::MinimizeButton, f.id, f.pid); return AXError::Success; }
  if (a == "AXZoomButton") { value = makeElement(ElementKind::ZoomButton, f.id, f.pid); return AXError::Success; }
  if (a == "AXFullScreenButton") { value = makeElement(ElementKind::FullScreenButton, f.id, f.pid); return AXError::Success; }
  // clang-format on
  if (a == "AXChildren") {
    value = std::vector<AXElement>{makeElement(ElementKind::CloseButton, f.id, f.pid),
                                   makeElement(ElementKind::MinimizeButton, f.id, f.pid),
                                   makeElement(ElementKind::ZoomButton, f.id, f.pid)};
    return AXError::Success;
  }
  return AXError::AttributeUnsupported;
}

AXError X11Accessibility::copyAttributeValue(const AXElement& e, const std::string& a, AXValue& value) {
  value = AXValue();
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::SystemWide) {
    if (a == "AXRole") {
      value = "AXSystemWide";
      return AXError::Success;
    }
    if (a == "AXFocusedApplication" || a == "AXFocusedUIElement") {
      const auto active = x_.windows.facts(x_.windows.activeWindow());
      if (!active || !active->pid) return AXError::NoValue;
      value = a == "AXFocusedApplication" ? makeElement(ElementKind::Application, active->pid, active->pid)
                                          : makeElement(ElementKind::Window, active->id, active->pid);
      return AXError::Success;
    }
    return AXError::AttributeUnsupported;
  }
  if (kind == ElementKind::Application) return applicationAttribute(int(elementValue(e)), a, value);
  if (kind == ElementKind::InWindow) return inWindowAttribute(e, a, value);
  if (kind == ElementKind::DockMenuBar) {
    const auto f = x_.windows.facts(elementValue(e), kNeedGeometry | kNeedOwner);
    if (!f) return AXError::InvalidUIElement;
    return dockMenuBarAttribute(*f, a, value);
  }
  if (kind == ElementKind::Window || isButton(kind)) {
    const auto f =
        x_.windows.facts(elementValue(e), kind == ElementKind::Window ? factsFor(a) : kNeedGeometry | kNeedOwner);
    if (!f) return AXError::InvalidUIElement;
    return kind == ElementKind::Window ? windowAttribute(*f, a, value) : buttonAttribute(kind, *f, a, value);
  }
  return AXError::InvalidUIElement;
}

AXError X11Accessibility::copyAttributeNames(const AXElement& e, std::vector<std::string>& names) {
  switch (elementKind(e)) {
    case ElementKind::SystemWide:
      names = {"AXRole", "AXFocusedApplication", "AXFocusedUIElement"};
      return AXError::Success;
    case ElementKind::Application:
      if (!x_.windows.ownerExists(int(elementValue(e)))) return AXError::InvalidUIElement;
      names = kApplicationAttributes;
      return AXError::Success;
    case ElementKind::Window:
      if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
      names = kWindowAttributes;
      return AXError::Success;
    case ElementKind::DockMenuBar:
      if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
      names = {"AXRole", "AXRoleDescription", "AXPosition", "AXSize", "AXFrame", "AXChildren", "AXParent"};
      return AXError::Success;
    case ElementKind::InWindow: {
      if (!atspi_->known(elementValue(e))) return AXError::InvalidUIElement;
      names = {"AXRole",
               "AXSubrole",
               "AXRoleDescription",
               "AXTitle",
               "AXDescription",
               "AXPosition",
               "AXSize",
               "AXFrame",
               "AXEnabled",
               "AXFocused",
               "AXSelected",
               "AXValue",
               "AXParent",
               "AXChildren",
               "AXWindow",
               "AXTopLevelUIElement"};
      const auto f = inWindowFacts(e);
      if (f && f->axRole == "AXTabGroup") names.push_back("AXTabs");
      if (f && f->axRole == "AXMenuItem")
        names.insert(names.end(),
                     {"AXMenuItemCmdChar", "AXMenuItemCmdVirtualKey", "AXMenuItemCmdModifiers", "AXMenuItemMarkChar"});
      return AXError::Success;
    }
    default:
      if (!isButton(elementKind(e)) || !x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
      names = kButtonAttributes;
      return AXError::Success;
  }
}

bool X11Accessibility::toggleMaximized(const WindowFacts& f) {
  auto* ewmh = x_.connection.ewmh();
  const bool maximized = f.maximizedHorz && f.maximizedVert;
  x_.windows.changeState(f.id, maximized ? 0 : 1, ewmh->_NET_WM_STATE_MAXIMIZED_VERT,
                         ewmh->_NET_WM_STATE_MAXIMIZED_HORZ);
  x_.connection.waitUntil(
      [&] {
        auto now = x_.windows.facts(f.id);
        return !now || (now->maximizedHorz && now->maximizedVert) != maximized;
      },
      0.25);
  return true;
}

bool X11Accessibility::setMinimized(const WindowFacts& f, bool minimized) {
  if (f.hidden && f.hiddenByUs) {
    // Iconified to hide its application: minimised now, it stays so when the application shows.
    if (minimized) x_.windows.setHiddenMark(f.id, false);
    return true;
  }
  if (f.hidden == minimized) return true;
  x_.tracker.catchUp();  // observers hear of this change even when the window is new to the tracker
  if (minimized) {
    x_.windows.minimize(f.id);
  } else {
    // A minimised window comes back on the desktop shown, as one restored from a dock does, not on
    // the desktop it was minimised on, out of sight.
    const std::uint32_t shown = x_.windows.currentDesktop();
    if (f.desktop != kAllDesktops && f.desktop != shown) x_.windows.moveToDesktop(f.id, shown);
    x_.windows.unminimize(f.id);
  }
  // Reads right after the write see the new state, as they would on the platform. The manager
  // marks the window hidden before it unmaps it; wait for both.
  x_.connection.waitUntil(
      [&] {
        auto now = x_.windows.facts(f.id);
        return !now || (now->hidden == minimized && now->viewable != minimized);
      },
      0.5);
  return true;
}

AXError X11Accessibility::setAttributeValue(const AXElement& e, const std::string& a, const AXValue& v) {
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::Application) {
    const int pid = int(elementValue(e));
    if (!x_.windows.ownerExists(pid)) return AXError::InvalidUIElement;
    if (a == "AXFrontmost") {
      auto b = v.boolean();
      if (!b) return AXError::IllegalArgument;
      if (!*b) return AXError::Success;
      const auto wins = windowsOfApplication(pid);
      auto it = std::find_if(wins.begin(), wins.end(), [](const WindowFacts& f) { return !f.hidden; });
      if (it == wins.end()) return AXError::CannotComplete;
      x_.windows.activate(it->id);
      return AXError::Success;
    }
    if (a == "AXHidden") {
      auto b = v.boolean();
      if (!b) return AXError::IllegalArgument;
      // Hiding needs a window to minimise; showing answers for an application with nothing hidden.
      return (*b ? workspace_.hide(pid) : workspace_.unhide(pid)) ? AXError::Success : AXError::CannotComplete;
    }
    if (a == "AXEnhancedUserInterface") return AXError::AttributeUnsupported;
    return AXError::AttributeUnsupported;
  }
  if (kind != ElementKind::Window) {
    if (kind == ElementKind::SystemWide || isButton(kind) || kind == ElementKind::DockMenuBar)
      return AXError::AttributeUnsupported;
    if (kind == ElementKind::InWindow)
      return atspi_->known(elementValue(e)) ? AXError::AttributeUnsupported : AXError::InvalidUIElement;
    return AXError::InvalidUIElement;
  }
  // Moves and resizes look the window up themselves: a read here would wait for the write just
  // before (the position before the size) to land. A window that dies before the change lands is
  // found gone by the next read.
  const auto window = static_cast<xcb_window_t>(elementValue(e));
  if (a == "AXPosition") {
    auto p = v.point();
    if (!p) return AXError::IllegalArgument;
    return x_.windows.moveResize(window, x_.screens.coordinates().fromAccessibility(*p), std::nullopt)
               ? AXError::Success
               : AXError::InvalidUIElement;
  }
  if (a == "AXSize") {
    auto s = v.size();
    if (!s) return AXError::IllegalArgument;
    return x_.windows.moveResize(window, std::nullopt, *s) ? AXError::Success : AXError::InvalidUIElement;
  }
  if (a == "AXFrame") {
    auto r = v.rect();
    if (!r) return AXError::IllegalArgument;
    return x_.windows.moveResize(window, x_.screens.coordinates().fromAccessibility(r->origin), r->size)
               ? AXError::Success
               : AXError::InvalidUIElement;
  }
  const auto f = x_.windows.facts(window);
  if (!f) return AXError::InvalidUIElement;
  if (a == "AXMinimized") {
    auto b = v.boolean();
    if (!b) return AXError::IllegalArgument;
    setMinimized(*f, *b);
    return AXError::Success;
  }
  if (a == "AXMain" || a == "AXFocused") {
    auto b = v.boolean();
    if (!b) return AXError::IllegalArgument;
    if (*b) x_.windows.activate(f->id);
    return AXError::Success;
  }
  if (a == "AXFullScreen") {
    auto b = v.boolean();
    if (!b) return AXError::IllegalArgument;
    if (*b != f->fullscreen) {
      x_.windows.changeState(f->id, *b ? 1 : 0, x_.connection.ewmh()->_NET_WM_STATE_FULLSCREEN);
      x_.connection.waitUntil(
          [&] {
            auto now = x_.windows.facts(f->id);
            return !now || now->fullscreen == *b;
          },
          0.25);
    }
    return AXError::Success;
  }
  return AXError::AttributeUnsupported;
}

AXError X11Accessibility::isAttributeSettable(const AXElement& e, const std::string& a, bool& settable) {
  settable = false;
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::Window) {
    if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
    static const std::set<std::string> kSettable = {"AXPosition", "AXSize",    "AXFrame",     "AXMinimized",
                                                    "AXMain",     "AXFocused", "AXFullScreen"};
    settable = kSettable.count(a) > 0;
    if (settable && a == "AXSize") settable = x_.windows.resizable(elementValue(e));
    // A window that asks for no input (WM_HINTS, no WM_TAKE_FOCUS) never becomes the focused one.
    if (settable && (a == "AXMain" || a == "AXFocused")) settable = x_.windows.acceptsFocus(elementValue(e));
    if (!settable && std::find(kWindowAttributes.begin(), kWindowAttributes.end(), a) == kWindowAttributes.end())
      return AXError::AttributeUnsupported;
    return AXError::Success;
  }
  if (kind == ElementKind::Application) {
    if (!x_.windows.ownerExists(int(elementValue(e)))) return AXError::InvalidUIElement;
    settable = a == "AXFrontmost" || a == "AXHidden";
    return AXError::Success;
  }
  if (isButton(kind) && !x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
  if (kind == ElementKind::InWindow && !atspi_->known(elementValue(e))) return AXError::InvalidUIElement;
  return AXError::Success;
}

AXError X11Accessibility::getAttributeValueCount(const AXElement& e, const std::string& a, long& count) {
  AXValue v;
  const AXError err = copyAttributeValue(e, a, v);
  if (err != AXError::Success) return err;
  if (auto els = v.elements()) count = long(els->size());
  else if (auto nums = v.numbers()) count = long(nums->size());
  else return AXError::IllegalArgument;
  return AXError::Success;
}

AXError X11Accessibility::copyActionNames(const AXElement& e, std::vector<std::string>& names) {
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::Window) {
    if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
    names = {"AXRaise", "AXZoom"};
    return AXError::Success;
  }
  if (isButton(kind)) {
    if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
    names = {"AXPress"};
    if (kind == ElementKind::ZoomButton) names.push_back("AXZoomWindow");
    return AXError::Success;
  }
  if (kind == ElementKind::InWindow) {
    if (!atspi_->known(elementValue(e))) return AXError::InvalidUIElement;
    names.clear();
    if (isMenuView(e)) return AXError::Success;
    const auto f = inWindowFacts(e);
    if (!f) return AXError::CannotComplete;
    // What the client can do with it, or select it where its parent holds a selection (tabs).
    if (!f->actions.empty() || (f->selectable && f->axSubrole == "AXTabButton")) names.push_back("AXPress");
    if (!f->actions.empty() && (f->axRole == "AXMenuItem" || f->axRole == "AXMenuBarItem")) names.push_back("AXPick");
    return AXError::Success;
  }
  names.clear();
  return AXError::Success;
}

AXError X11Accessibility::performAction(const AXElement& e, const std::string& requested) {
  std::string action = requested;
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::InWindow) {
    const std::uint32_t node = elementValue(e);
    if (!atspi_->known(node)) return AXError::InvalidUIElement;
    if (isMenuView(e) || (action != "AXPress" && action != "AXPick" && action != "AXZoomWindow"))
      return AXError::ActionUnsupported;
    return atspi_->press(node, timeoutFor(e)) ? AXError::Success : AXError::CannotComplete;
  }
  if (kind != ElementKind::Window && !isButton(kind)) {
    if (kind == ElementKind::Application && !x_.windows.ownerExists(int(elementValue(e))))
      return AXError::InvalidUIElement;
    return AXError::ActionUnsupported;
  }
  const auto f = x_.windows.facts(elementValue(e));
  if (!f) return AXError::InvalidUIElement;
  if (kind == ElementKind::Window) {
    if (action == "AXRaise") {
      // A minimised window is restored first (on the desktop shown); a hidden application's
      // windows come back with its activation.
      if (f->hidden && !f->hiddenByUs) setMinimized(*f, false);
      if (x_.windows.acceptsFocus(f->id)) {
        x_.windows.activate(f->id);
        x_.connection.waitUntil([&] { return x_.windows.activeWindow() == f->id; }, 0.25);
      } else {
        // No activation for a window that takes no focus: some managers (IceWM) would give it the
        // keyboard all the same. It is only put in front, above the front one; a manager that
        // restacks nothing on that request (fluxbox) raises it on an activation, and gives a window
        // that takes no focus none.
        const auto inFront = [&] {
          const auto order = x_.windows.clientsFrontToBack();
          return order.empty() || order.front() == f->id;
        };
        const auto order = x_.windows.clientsFrontToBack();
        // Already in front: a restack above the next one would only move it (fluxbox stacks a
        // window below the sibling it is asked to go above).
        if (!order.empty() && order.front() == f->id) return AXError::Success;
        const auto front = std::find_if(order.begin(), order.end(), [&](xcb_window_t w) { return w != f->id; });
        x_.windows.raise(f->id, front == order.end() ? xcb_window_t(XCB_WINDOW_NONE) : *front);
        if (!x_.connection.waitUntil(inFront, 0.5)) {
          x_.windows.activate(f->id);
          x_.connection.waitUntil(inFront, 0.25);
        }
      }
      return AXError::Success;
    }
    if (action == "AXZoom") return toggleMaximized(*f) ? AXError::Success : AXError::CannotComplete;
    return AXError::ActionUnsupported;
  }
  // The zoom button's own zoom is the manager's maximise, as its press is.
  if (kind == ElementKind::ZoomButton && action == "AXZoomWindow")
    return toggleMaximized(*f) ? AXError::Success : AXError::CannotComplete;
  if (action != "AXPress") return AXError::ActionUnsupported;
  switch (kind) {
    case ElementKind::CloseButton: x_.windows.close(f->id); return AXError::Success;
    case ElementKind::MinimizeButton: setMinimized(*f, true); return AXError::Success;
    case ElementKind::ZoomButton: toggleMaximized(*f); return AXError::Success;
    case ElementKind::FullScreenButton:
      x_.windows.changeState(f->id, 2, x_.connection.ewmh()->_NET_WM_STATE_FULLSCREEN);
      return AXError::Success;
    default: return AXError::ActionUnsupported;
  }
}

AXError X11Accessibility::copyElementAtPosition(const AXElement& root, Point position, AXElement& element) {
  const ElementKind kind = elementKind(root);
  if (kind != ElementKind::SystemWide && kind != ElementKind::Application) return AXError::IllegalArgument;
  const int onlyPid = kind == ElementKind::Application ? int(elementValue(root)) : 0;
  if (onlyPid && !x_.windows.ownerExists(onlyPid)) return AXError::InvalidUIElement;
  const Point p = x_.screens.coordinates().fromAccessibility(position);
  const std::uint32_t desktop = x_.windows.currentDesktop();
  for (const WindowFacts& f : x_.windows.snapshot()) {
    if (!f.viewable || f.hidden || !f.pid || (onlyPid && f.pid != onlyPid)) continue;
    if (f.desktop != desktop && f.desktop != kAllDesktops) continue;
    if (!rectContainsPoint(f.frame, p)) continue;
    if (f.isDock) {
      if (isTopPanel(f)) {
        element = makeElement(ElementKind::DockMenuBar, f.id, f.pid);
        return AXError::Success;
      }
      element = makeElement(ElementKind::Window, f.id, f.pid);
      return AXError::Success;
    }
    for (ElementKind b : {ElementKind::CloseButton, ElementKind::ZoomButton, ElementKind::MinimizeButton}) {
      if (f.extents.top > 0 && rectContainsPoint(buttonFrame(b, f), position)) {
        element = makeElement(b, f.id, f.pid);
        return AXError::Success;
      }
    }
    // Inside the client: what the client says lies there, when it speaks AT-SPI. Our own windows
    // are not asked: their answers would come from this process's main thread, which may be the
    // one waiting.
    if (rectContainsPoint(f.clientRect, p) && !isClientKey(f.pid) && f.pid != ownPid_) {
      const double timeout = timeoutFor(root.isNull() ? createSystemWide() : root);
      bool unanswered = false;
      qCDebug(lcX11) << "asking the application" << f.pid << "what lies under the pointer";
      if (const auto node = atspi_->elementAt(f.pid, p, f.clientRect, timeout, &unanswered)) {
        atspi_->setWindow(*node, f.id);
        element = makeInWindowElement(*node, f.pid, false);
        return AXError::Success;
      }
      if (unanswered) {
        qCInfo(lcX11) << "the application" << f.pid << "did not say within" << timeout
                      << "s what lies under the pointer";
      } else {
        qCDebug(lcX11) << "the application" << f.pid << "named nothing under the pointer";
      }
    }
    element = makeElement(ElementKind::Window, f.id, f.pid);
    return AXError::Success;
  }
  return AXError::NoValue;
}

AXError X11Accessibility::setMessagingTimeout(const AXElement& e, double seconds) {
  // The X server answers window reads itself; the time-out bounds what clients answer through
  // AT-SPI (elements inside windows, and hit tests and menu-bar reads started from an element).
  if (seconds < 0) return AXError::IllegalArgument;
  std::lock_guard<std::mutex> lock(timeoutsMutex_);
  if (elementKind(e) == ElementKind::SystemWide) {
    defaultTimeout_ = seconds;
    return AXError::Success;
  }
  // Elements come and go; their settings are not kept past a bound.
  if (timeouts_.size() > 4096) timeouts_.clear();
  if (seconds == 0) timeouts_.erase(e.id());
  else timeouts_[e.id()] = seconds;
  return AXError::Success;
}

AXError X11Accessibility::getPid(const AXElement& e, int& pid) {
  const ElementKind kind = elementKind(e);
  if (kind == ElementKind::SystemWide) {
    pid = 0;
    return AXError::Success;
  }
  if (kind == ElementKind::Application) {
    if (!x_.windows.ownerExists(int(elementValue(e)))) return AXError::InvalidUIElement;
    pid = int(elementValue(e));
    return AXError::Success;
  }
  if (kind == ElementKind::InWindow) {
    if (!atspi_->known(elementValue(e))) return AXError::InvalidUIElement;
    pid = atspi_->pidOf(elementValue(e));
    return AXError::Success;
  }
  const auto f = x_.windows.facts(elementValue(e));
  if (!f) return AXError::InvalidUIElement;
  pid = f->pid;
  return AXError::Success;
}

AXError X11Accessibility::getWindow(const AXElement& e, std::uint32_t& windowNumber) {
  if (elementKind(e) != ElementKind::Window) return AXError::IllegalArgument;
  if (!x_.windows.windowExists(elementValue(e))) return AXError::InvalidUIElement;
  windowNumber = elementValue(e);
  return AXError::Success;
}

std::vector<AXElement> X11Accessibility::windowsOfEverySpace(const AXElement& application) {
  std::vector<AXElement> windows;
  if (elementKind(application) != ElementKind::Application) return windows;
  const int pid = int(elementValue(application));
  for (const WindowFacts& f : x_.windows.windowsOf(pid))
    if (!f.isDock && !f.isDesktop) windows.push_back(makeElement(ElementKind::Window, f.id, pid));
  return windows;
}

AXError X11Accessibility::postKeyboardEvent(const AXElement& application, std::uint16_t, std::uint16_t virtualKey,
                                            bool keyDown) {
  const int pid = application.pid();
  if (elementKind(application) != ElementKind::Application || !x_.windows.ownerExists(pid))
    return AXError::InvalidUIElement;
  const auto wins = windowsOfApplication(pid);
  const xcb_window_t active = x_.windows.activeWindow();
  const xcb_keycode_t code = x_.keyboard.keycodeForVirtualKey(virtualKey);
  if (!code) return AXError::IllegalArgument;
  if (std::any_of(wins.begin(), wins.end(), [&](const WindowFacts& f) { return f.id == active; })) {
    x_.input.key(code, keyDown);  // the application has the focus: real input reaches it
    return AXError::Success;
  }
  if (wins.empty()) return AXError::CannotComplete;
  sendSyntheticKey(x_.connection, wins.front().id, code, keyDown, 0);
  return AXError::Success;
}

}  // namespace platform::x11
