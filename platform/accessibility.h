// accessibility.h: other applications' user-interface elements as the accessibility interface
// gives them: application and system-wide elements, attribute reads and writes, actions, the hit
// test, messaging time-outs, observers of notifications, keyboard events posted to an application,
// and the trust check. Names of attributes, actions, notifications and roles are the platform's own
// strings ("AXPosition", "AXRaise", "AXWindowCreated", "AXButton"); positions are in accessibility
// coordinates (origin at the top left of the primary display, y down). Another application's menu
// bar is read through attributes too ("AXMenuBar", "AXChildren", "AXTitle", "AXMenuItemCmdChar",
// "AXMenuItemCmdVirtualKey", "AXMenuItemCmdGlyph", "AXMenuItemCmdModifiers", "AXMenuItemMarkChar",
// "AXMenuItemPrimaryUIElement") and "AXPick". Every call answers an AXError; none throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// The platform's status codes, with its numbers.
enum class AXError : int {
  Success = 0,
  Failure = -25200,
  IllegalArgument = -25201,
  InvalidUIElement = -25202,
  InvalidUIElementObserver = -25203,
  CannotComplete = -25204,  // also what a messaging time-out gives
  AttributeUnsupported = -25205,
  ActionUnsupported = -25206,
  NotificationUnsupported = -25207,
  NotImplemented = -25208,
  NotificationAlreadyRegistered = -25209,
  NotificationNotRegistered = -25210,
  APIDisabled = -25211,
  NoValue = -25212,
  ParameterizedAttributeUnsupported = -25213,
  NotEnoughPrecision = -25214,
};

inline const char* axErrorName(AXError e) {
  switch (e) {
    case AXError::Success: return "success";
    case AXError::Failure: return "failure";
    case AXError::IllegalArgument: return "illegal argument";
    case AXError::InvalidUIElement: return "invalid element";
    case AXError::InvalidUIElementObserver: return "invalid observer";
    case AXError::CannotComplete: return "cannot complete";
    case AXError::AttributeUnsupported: return "attribute unsupported";
    case AXError::ActionUnsupported: return "action unsupported";
    case AXError::NotificationUnsupported: return "notification unsupported";
    case AXError::NotImplemented: return "not implemented";
    case AXError::NotificationAlreadyRegistered: return "notification already registered";
    case AXError::NotificationNotRegistered: return "notification not registered";
    case AXError::APIDisabled: return "API disabled";
    case AXError::NoValue: return "no value";
    case AXError::ParameterizedAttributeUnsupported: return "parameterized attribute unsupported";
    case AXError::NotEnoughPrecision: return "not enough precision";
  }
  return "unknown";
}

// An element: a small value naming one node of one process's tree. Two handles are equal when they
// name the same node (the platform's CFEqual). The id is the backend's; 0 is the null element. The
// system-wide element has pid 0. An element of an application that quit stays a valid value but
// every call on it answers InvalidUIElement.
class AXElement {
 public:
  AXElement() = default;
  AXElement(std::uint64_t id, int pid) : id_(id), pid_(pid) {}
  bool isNull() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  std::uint64_t id() const { return id_; }
  int pid() const { return pid_; }
  bool operator==(const AXElement&) const = default;
  bool operator<(const AXElement& o) const { return id_ < o.id_; }

 private:
  std::uint64_t id_ = 0;
  int pid_ = 0;
};

struct AXElementHash {
  std::size_t operator()(const AXElement& e) const { return std::hash<std::uint64_t>()(e.id()); }
};

// A text range ("AXSelectedTextRange"), for completeness of the value kinds.
struct AXRange {
  long location = 0, length = 0;
  bool operator==(const AXRange&) const = default;
};

// An attribute value: nothing, a point, size or rectangle (the wrapped values), a Boolean, a number,
// a string, an element, an array of elements or an array of numbers ("AXWindowsIDs").
class AXValue {
 public:
  enum class Type { None, Point, Size, Rect, Range, Boolean, Number, String, Element, ElementArray, NumberArray };
  using Storage = std::variant<std::monostate, Point, Size, Rect, AXRange, bool, double, std::string, AXElement,
                               std::vector<AXElement>, std::vector<double>>;

  AXValue() = default;
  AXValue(Point p) : v_(p) {}
  AXValue(Size s) : v_(s) {}
  AXValue(Rect r) : v_(r) {}
  AXValue(AXRange r) : v_(r) {}
  AXValue(bool b) : v_(b) {}
  AXValue(double d) : v_(d) {}
  AXValue(int i) : v_(static_cast<double>(i)) {}
  AXValue(long i) : v_(static_cast<double>(i)) {}
  AXValue(std::string s) : v_(std::move(s)) {}
  AXValue(const char* s) : v_(std::string(s)) {}
  AXValue(AXElement e) : v_(e) {}
  AXValue(std::vector<AXElement> a) : v_(std::move(a)) {}
  AXValue(std::vector<double> a) : v_(std::move(a)) {}

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNone() const { return v_.index() == 0; }
  const Storage& storage() const { return v_; }

  // Typed readers: empty when the value is of another kind (as AXValueGetValue answers false).
  // A number reads as a Boolean (non-zero) and a Boolean as a number (0 or 1), as the platform's
  // number objects do.
  std::optional<Point> point() const { return get<Point>(); }
  std::optional<Size> size() const { return get<Size>(); }
  std::optional<Rect> rect() const { return get<Rect>(); }
  std::optional<AXRange> range() const { return get<AXRange>(); }
  std::optional<bool> boolean() const {
    if (auto b = get<bool>()) return b;
    if (auto d = get<double>()) return *d != 0;
    return std::nullopt;
  }
  std::optional<double> number() const {
    if (auto d = get<double>()) return d;
    if (auto b = get<bool>()) return *b ? 1.0 : 0.0;
    return std::nullopt;
  }
  std::optional<std::string> string() const { return get<std::string>(); }
  std::optional<AXElement> element() const { return get<AXElement>(); }
  std::optional<std::vector<AXElement>> elements() const { return get<std::vector<AXElement>>(); }
  std::optional<std::vector<double>> numbers() const { return get<std::vector<double>>(); }

  bool operator==(const AXValue&) const = default;

 private:
  template <typename T>
  std::optional<T> get() const {
    if (auto p = std::get_if<T>(&v_)) return *p;
    return std::nullopt;
  }
  Storage v_;
};

// Called on the main queue with the element the notification is about (for "AXUIElementDestroyed"
// the element that just became invalid) and the notification name.
using AXObserverCallback = std::function<void(const AXElement& element, const std::string& notification)>;

// Observes one application. Notifications are added one by one on elements of that application and
// each add may fail (NotificationUnsupported, CannotComplete while the application is busy,
// NotificationAlreadyRegistered, InvalidUIElement). Destroying the observer stops all delivery.
class AXObserver {
 public:
  virtual ~AXObserver() = default;
  virtual int pid() const = 0;
  virtual AXError addNotification(const AXElement& element, const std::string& notification) = 0;
  virtual AXError removeNotification(const AXElement& element, const std::string& notification) = 0;
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;

  virtual AXElement createApplication(int pid) = 0;
  virtual AXElement createSystemWide() = 0;

  // Reads an attribute. On success `value` holds it (None only for an attribute whose value is
  // empty); NoValue when the element has the attribute without a value.
  virtual AXError copyAttributeValue(const AXElement& element, const std::string& attribute, AXValue& value) = 0;
  virtual AXError copyAttributeNames(const AXElement& element, std::vector<std::string>& names) = 0;
  // Reads several attributes of one element at once (the platform's
  // AXUIElementCopyMultipleAttributeValues): `values` gets one status and value per attribute, in
  // order, each as copyAttributeValue answers it. A backend that asks the application once for all
  // of them overrides it; the status is InvalidUIElement when the element is gone, else Success.
  virtual AXError copyMultipleAttributeValues(const AXElement& element, const std::vector<std::string>& attributes,
                                              std::vector<std::pair<AXError, AXValue>>& values) {
    values.clear();
    for (const std::string& a : attributes) {
      AXValue v;
      const AXError err = copyAttributeValue(element, a, v);
      if (err == AXError::InvalidUIElement && values.empty()) return err;
      values.emplace_back(err, std::move(v));
    }
    return AXError::Success;
  }
  // Writes an attribute. Success means the application took the request; what it did with it
  // (clamped, rounded) is learnt by reading the attribute back.
  virtual AXError setAttributeValue(const AXElement& element, const std::string& attribute, const AXValue& value) = 0;
  // On a window, "AXMain" and "AXFocused" are settable only where the window can take the focus: one
  // that cannot (a clock that asks for no keys) is raised without the focus coming to it.
  virtual AXError isAttributeSettable(const AXElement& element, const std::string& attribute, bool& settable) = 0;
  virtual AXError getAttributeValueCount(const AXElement& element, const std::string& attribute, long& count) = 0;
  virtual AXError copyActionNames(const AXElement& element, std::vector<std::string>& names) = 0;
  virtual AXError performAction(const AXElement& element, const std::string& action) = 0;

  // The deepest element at `position` (accessibility coordinates). `root` is the system-wide
  // element (any application's element) or one application's element (that application's only).
  virtual AXError copyElementAtPosition(const AXElement& root, Point position, AXElement& element) = 0;

  // Later calls on `element` give up after `seconds` and answer CannotComplete; 0 restores the
  // default. On the system-wide element it sets the default of every element.
  virtual AXError setMessagingTimeout(const AXElement& element, double seconds) = 0;
  // True when the windows' attributes are answered by the window system itself (from what it
  // tracks), never by their applications: no read can wait on a hung application then.
  virtual bool answersWithoutApplications() const = 0;
  virtual AXError getPid(const AXElement& element, int& pid) = 0;
  // True for an element the window manager draws and answers for rather than its application (on
  // X11 the buttons of the frame the manager puts around a window): a press there is the
  // manager's, not the application's.
  virtual bool ownedByWindowManager(const AXElement&) { return false; }
  // The window number of a window element; a failure status when it has none.
  virtual AXError getWindow(const AXElement& element, std::uint32_t& windowNumber) = 0;
  // The windows of `application` on every space, those of spaces not shown now included, in the
  // order "AXWindows" gives (which lists, as the system does, only the current space's windows and
  // minimised ones). The start-up build takes them in, so a window of another desktop is known
  // before that desktop is visited. By default "AXWindows"; a backend that reaches more says so.
  virtual std::vector<AXElement> windowsOfEverySpace(const AXElement& application) {
    AXValue value;
    if (copyAttributeValue(application, "AXWindows", value) != AXError::Success) return {};
    return value.elements().value_or(std::vector<AXElement>());
  }

  // Posts a key press or release to the application of `application` (the platform's
  // AXUIElementPostKeyboardEvent): the character (0 when none), virtual key code, down or up.
  virtual AXError postKeyboardEvent(const AXElement& application, std::uint16_t keyChar, std::uint16_t virtualKey,
                                    bool keyDown) = 0;

  // Observers: one per application process; the callback runs on the main queue.
  virtual AXError createObserver(int pid, AXObserverCallback callback, std::shared_ptr<AXObserver>& observer) = 0;

  // Whether this process may use the interface; with `prompt` the system asks the user once
  // (the answer still reflects the state at the time of the call).
  virtual bool isProcessTrusted(bool prompt) = 0;
  // The "Increase contrast" display option.
  virtual bool interfaceIncreaseContrastEnabled() = 0;
};

// Convenience readers over copyAttributeValue, answering the status and filling `out` on success
// when the value is of the expected kind (else AXError::IllegalArgument, as a failed unwrap).
namespace detail {
template <typename T, typename Get>
AXError axCopyAs(Accessibility& ax, const AXElement& e, const std::string& attribute, T& out, Get get) {
  AXValue v;
  const AXError err = ax.copyAttributeValue(e, attribute, v);
  if (err != AXError::Success) return err;
  auto got = get(v);
  if (!got) return AXError::IllegalArgument;
  out = *got;
  return AXError::Success;
}
}  // namespace detail
inline AXError axCopyPoint(Accessibility& ax, const AXElement& e, const std::string& a, Point& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.point(); });
}
inline AXError axCopySize(Accessibility& ax, const AXElement& e, const std::string& a, Size& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.size(); });
}
inline AXError axCopyRect(Accessibility& ax, const AXElement& e, const std::string& a, Rect& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.rect(); });
}
inline AXError axCopyBool(Accessibility& ax, const AXElement& e, const std::string& a, bool& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.boolean(); });
}
inline AXError axCopyNumber(Accessibility& ax, const AXElement& e, const std::string& a, double& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.number(); });
}
inline AXError axCopyString(Accessibility& ax, const AXElement& e, const std::string& a, std::string& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.string(); });
}
inline AXError axCopyElement(Accessibility& ax, const AXElement& e, const std::string& a, AXElement& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.element(); });
}
inline AXError axCopyElements(Accessibility& ax, const AXElement& e, const std::string& a,
                              std::vector<AXElement>& out) {
  return detail::axCopyAs(ax, e, a, out, [](const AXValue& v) { return v.elements(); });
}

}  // namespace platform
