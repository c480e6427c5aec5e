// x11_accessibility.h: the accessibility interface over EWMH. Applications are processes with
// managed windows (by _NET_WM_PID); a window element is a client window and has the title-bar
// buttons as children. "AXPosition" and "AXSize" are the outer frame (decorations included) in
// accessibility coordinates; writes become move-resize requests and wait, bounded, for the manager.
// "AXMinimized" is iconic state, "AXRaise" and "AXMain" activate, the close button closes,
// "AXFullScreen" and zoom are the full-screen and maximised states. There is no menu bar or
// enhanced user interface to read. An application's "AXHidden" is the workspace's hiding: its
// windows minimised under our mark, and shown again.
#pragma once

#include "platform/accessibility.h"
#include "platform/workspace.h"
#include "platform/x11/x11_context.h"

namespace platform::x11 {

// Element ids: a kind in the top byte, a pid or window id below.
enum class ElementKind : std::uint64_t {
  Application = 1,
  Window = 2,
  CloseButton = 3,
  MinimizeButton = 4,
  ZoomButton = 5,
  FullScreenButton = 6,
  SystemWide = 7,
};
AXElement makeElement(ElementKind kind, std::uint32_t value, int pid);
ElementKind elementKind(const AXElement& element);
std::uint32_t elementValue(const AXElement& element);

class X11Accessibility : public Accessibility {
 public:
  X11Accessibility(Context& context, Workspace& workspace);

  AXElement createApplication(int pid) override;
  AXElement createSystemWide() override;
  AXError copyAttributeValue(const AXElement& element, const std::string& attribute, AXValue& value) override;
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
  AXError postKeyboardEvent(const AXElement& application, std::uint16_t keyChar, std::uint16_t virtualKey,
                            bool keyDown) override;
  AXError createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) override;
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

  Context& x_;
  Workspace& workspace_;
};

}  // namespace platform::x11
