// atspi_client.h: other applications' in-window elements (buttons, tab lists, menu bars) through
// AT-SPI, the desktop's accessibility bus. One worker thread of our own owns every libatspi call
// and its D-Bus traffic; a caller hands it a job and waits, bounded by the time-out it gives (the
// job's D-Bus calls are bounded by the same), so no caller waits on a hung client for longer. A
// node is named by a small number that stays the same for the same object of the same client;
// answers are plain values in X root coordinates. A client that does not speak AT-SPI, or a
// desktop without the bus, answers nothing. The worker starts at the first call.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform::x11 {

// What one node says of itself.
struct AtspiFacts {
  // The platform's words for it ("AXButton" and "AXCloseButton", "AXTabGroup", "AXMenuBarItem").
  std::string axRole, axSubrole;
  int role = 0;          // AtspiRole
  int parentRole = 0;    // the parent's AtspiRole (0 for none)
  std::string roleName;  // AT-SPI's role name ("push button")
  std::string name;
  std::string description;
  std::optional<Rect> extents;  // X root coordinates; none when not shown on screen
  bool enabled = false, focused = false, selected = false, checked = false, checkable = false, showing = false;
  std::vector<std::string> actions;  // the Action interface's names
  std::string keyBinding;            // the first action's key binding ("o;<Alt>f:o;<Control>o")
  bool selectable = false;           // the parent offers a selection of its children
  int indexInParent = -1;
  int depthBelowFrame = -1;   // 0: a direct child of its top-level window; -1 unknown
  std::optional<Rect> frame;  // the top-level window's extents
  bool isMenu = false;        // a menu: a menu-bar item or an item with a submenu holding its items
};

class AtspiClient {
 public:
  // `ownsDefaultContext`: no other thread runs GLib's default main context (the program's event
  // loop is not GLib's); without it the client stays off.
  explicit AtspiClient(bool ownsDefaultContext);
  ~AtspiClient();
  AtspiClient(const AtspiClient&) = delete;
  AtspiClient& operator=(const AtspiClient&) = delete;

  // The deepest node at `point` in the top-level window of process `pid` that holds it (the one
  // whose extents are nearest `window`, the X window's frame). Nothing when the client has no
  // such window, does not answer or speaks no AT-SPI.
  std::optional<std::uint32_t> elementAt(int pid, Point point, Rect window, double timeout);
  // The first menu bar below the top-level window of `pid` nearest `window`, breadth first and at
  // most `maxDepth` levels down.
  std::optional<std::uint32_t> findMenuBar(int pid, Rect window, int maxDepth, double timeout);
  std::optional<AtspiFacts> facts(std::uint32_t node, double timeout);
  // Children, in order; the parent (0 when the parent is the top-level window itself).
  std::optional<std::vector<std::uint32_t>> children(std::uint32_t node, double timeout);
  std::optional<std::uint32_t> parent(std::uint32_t node, double timeout);
  // Runs the node's first action, or selects it in its parent's selection (a notebook's tabs).
  bool press(std::uint32_t node, double timeout);

  // Who a node belongs to, answered without the client.
  bool known(std::uint32_t node) const;
  int pidOf(std::uint32_t node) const;
  std::uint32_t windowOf(std::uint32_t node) const;  // the X window it was found in
  void setWindow(std::uint32_t node, std::uint32_t window);
  // False once the worker found no accessibility bus: every call answers nothing at once then.
  bool available() const;

 private:
  struct Worker;
  struct Job;
  bool runJob(double timeout, std::function<void()> job);

  std::unique_ptr<Worker> worker_;
};

}  // namespace platform::x11
