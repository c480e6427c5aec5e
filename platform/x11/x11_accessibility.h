// x11_accessibility.h: the accessibility interface over EWMH. Applications are processes with
// managed windows (by _NET_WM_PID); a window element is a client window and has the title-bar
// buttons as children. "AXPosition" and "AXSize" are the outer frame (decorations included) in
// accessibility coordinates; writes become move-resize requests and wait, bounded, for the manager.
// "AXMinimized" is iconic state, "AXRaise" and "AXMain" activate, the close button closes,
// "AXFullScreen" and zoom are the full-screen and maximised states. An application's "AXHidden" is
// the workspace's hiding: its windows minimised under our mark, and shown again.
// What lies inside a client window (buttons of a title bar the client draws itself, tab lists, its
// menu bar) comes from AT-SPI (atspi/atspi_client.h): the hit test answers the deepest such element,
// with AT-SPI's roles in the platform's words ("AXButton" with "AXCloseButton", "AXTabGroup",
// "AXMenuBar" > "AXMenuBarItem" > "AXMenu" > "AXMenuItem"), and an application's "AXMenuBar" is the
// one in its front window. Those reads go to the client, bounded by the element's messaging
// time-out, on AT-SPI's own thread. There is no global menu bar: a dock along a display's top edge
// that reserves a strip there (a top panel) answers as one, with the role "AXMenuBar".
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/accessibility.h"
#include "platform/workspace.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

class AtspiClient;
struct AtspiFacts;

// Element ids: a kind in the top byte, a pid or window id below.
enum class ElementKind : std::uint64_t {
  Application = 1,
  Window = 2,
  CloseButton = 3,
  MinimizeButton = 4,
  ZoomButton = 5,
  FullScreenButton = 6,
  SystemWide = 7,
  InWindow = 8,     // an AT-SPI node: the node's number, and the menu view below
  DockMenuBar = 9,  // a top panel standing in for the menu bar: the dock's window
};
// An in-window element: the node, and whether it is seen as the menu below a menu title (AT-SPI has
// one node where the platform has a menu-bar item holding a menu).
AXElement makeInWindowElement(std::uint32_t node, int pid, bool menuView);
bool isMenuView(const AXElement& element);

// A menu item's key equivalent from its AT-SPI key binding ("o;<Alt>f:o;<Control>o"): the
// character (upper case) or, for keys that type none, the virtual key, and the platform's menu
// modifier code (1 Shift, 2 Option, 4 Control, 8 no Command; Super is Command). Pure.
struct MenuKeyEquivalent {
  bool present = false;
  std::string character;
  std::optional<std::uint16_t> virtualKey;
  int modifiers = 0;
};
MenuKeyEquivalent menuKeyEquivalent(const std::string& binding);
AXElement makeElement(ElementKind kind, std::uint32_t value, int pid);
ElementKind elementKind(const AXElement& element);
std::uint32_t elementValue(const AXElement& element);

class X11Accessibility : public Accessibility {
 public:
  X11Accessibility(Context& context, Workspace& workspace);
  ~X11Accessibility() override;

  AXElement createApplication(int pid) override;
  AXElement createSystemWide() override;
  AXError copyAttributeValue(const AXElement& element, const std::string& attribute, AXValue& value) override;
  // An in-window element's attributes from one reading of its facts.
  AXError copyMultipleAttributeValues(const AXElement& element, const std::vector<std::string>& attributes,
                                      std::vector<std::pair<AXError, AXValue>>& values) override;
  AXError copyAttributeNames(const AXElement& element, std::vector<std::string>& names) override;
  AXError setAttributeValue(const AXElement& element, const std::string& attribute, const AXValue& value) override;
  AXError isAttributeSettable(const AXElement& element, const std::string& attribute, bool& settable) override;
  AXError getAttributeValueCount(const AXElement& element, const std::string& attribute, long& count) override;
  AXError copyActionNames(const AXElement& element, std::vector<std::string>& names) override;
  AXError performAction(const AXElement& element, const std::string& action) override;
  AXError copyElementAtPosition(const AXElement& root, Point position, AXElement& element) override;
  AXError setMessagingTimeout(const AXElement& element, double seconds) override;
  // The X server and the window tracking answer; clients are never asked.
  bool answersWithoutApplications() const override { return true; }
  AXError getPid(const AXElement& element, int& pid) override;
  AXError getWindow(const AXElement& element, std::uint32_t& windowNumber) override;
  // Every client window of the application, on any desktop ("AXWindows" leaves out the shown
  // windows of desktops not shown now).
  std::vector<AXElement> windowsOfEverySpace(const AXElement& application) override;
  AXError postKeyboardEvent(const AXElement& application, std::uint16_t keyChar, std::uint16_t virtualKey,
                            bool keyDown) override;
  AXError createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) override;
  bool ownedByWindowManager(const AXElement& element) override;
  bool isProcessTrusted(bool) override { return true; }
  bool interfaceIncreaseContrastEnabled() override { return false; }

  // The windows of `pid` the application lists: on the current desktop or every desktop, and the
  // minimised ones, front to back.
  std::vector<WindowFacts> windowsOfApplication(int pid);

 private:
  AXError windowAttribute(const WindowFacts& f, const std::string& attribute, AXValue& value);
  AXError buttonAttribute(ElementKind kind, const WindowFacts& f, const std::string& attribute, AXValue& value);
  AXError applicationAttribute(int pid, const std::string& attribute, AXValue& value);
  Rect buttonFrame(ElementKind kind, const WindowFacts& f);
  bool toggleMaximized(const WindowFacts& f);
  bool setMinimized(const WindowFacts& f, bool minimized);
  AXError inWindowAttribute(const AXElement& e, const std::string& attribute, AXValue& value);
  AXError dockMenuBarAttribute(const WindowFacts& f, const std::string& attribute, AXValue& value);
  // The accessibility bus the display announces on its root window (empty for none).
  std::string announcedAccessibilityBus();
  // `naming`: what names it and its items will do (see AtspiClient::facts).
  std::optional<AtspiFacts> inWindowFacts(const AXElement& e, bool naming = false);
  AXElement inWindowParent(const AXElement& e, double timeout);
  // The top-strut dock at a point (root coordinates), if one is there.
  bool isTopPanel(const WindowFacts& f);
  double timeoutFor(const AXElement& e) const;

  Context& x_;
  Workspace& workspace_;
  std::unique_ptr<AtspiClient> atspi_;
  int ownPid_ = 0;
  mutable std::mutex timeoutsMutex_;
  std::map<std::uint64_t, double> timeouts_;
  double defaultTimeout_ = 0;  // 0: the platform's own
};

}  // namespace platform::x11
