// atspi_client.h: other applications' in-window elements (buttons, tab lists, menu bars) through
// AT-SPI, the desktop's accessibility bus. Every call is made on the caller's own thread over one
// shared, thread-safe D-Bus connection (GDBus), bounded as a whole by the time-out the caller
// gives: a client that stops answering holds only the thread that asked it, never a question to
// another client. A node is named by a small number that stays the same for the same object of
// the same client; answers are plain values in X root coordinates, read fresh from the client
// each time. A client that does not speak AT-SPI, or a desktop without the bus, answers nothing.
// The connection is made at the first call, on a thread of its own: a caller waits for it no
// longer than its time-out, and once some two seconds have passed without it, not at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
  bool inTabList = false;            // the parent is a page tab list
  int indexInParent = -1;
  int depthBelowFrame = -1;   // 0: a direct child of its top-level window; -1 unknown
  std::optional<Rect> frame;  // the top-level window's extents
  bool isMenu = false;        // a menu: a menu-bar title or an item with a submenu holding its items
  // The node whose children are the menu's items: the menu itself (GTK), or the pop-up menu a
  // menu item holds (Qt).
  std::uint32_t itemsNode = 0;
};

class AtspiClient {
 public:
  // `announced`: the bus address the display announces (its root window's AT_SPI_BUS), asked when
  // connecting; the clients on the display take that bus first, so it comes before the session's.
  // `asking` (when given) is told, on the asking thread, of every question about to go to a client
  // (what it asks, in words), before it goes.
  explicit AtspiClient(std::function<std::string()> announced = {}, std::function<void(const char*)> asking = {});
  ~AtspiClient();
  AtspiClient(const AtspiClient&) = delete;
  AtspiClient& operator=(const AtspiClient&) = delete;

  // The deepest node at `point` in the top-level window of process `pid` that holds it (the one
  // whose extents are nearest `window`, the X window's frame). Nothing when the client has no
  // such window, does not answer or speaks no AT-SPI.
  // `unanswered` (when given) tells whether the client let the time-out pass.
  std::optional<std::uint32_t> elementAt(int pid, Point point, Rect window, double timeout, bool* unanswered = nullptr);
  // The first menu bar below the top-level window of `pid` nearest `window`, breadth first through
  // the whole tree below it, at most `maxNodes` nodes.
  std::optional<std::uint32_t> findMenuBar(int pid, Rect window, int maxNodes, double timeout);
  // `naming`: only what names the node and tells a menu from an item (role, name, the parent's
  // role, the items' node): a few questions where all its facts take some twenty-five.
  std::optional<AtspiFacts> facts(std::uint32_t node, double timeout, bool naming = false);
  // Children, in order; the parent (0 when the parent is the top-level window itself).
  std::optional<std::vector<std::uint32_t>> children(std::uint32_t node, double timeout);
  std::optional<std::uint32_t> parent(std::uint32_t node, double timeout);
  // A tab list's tabs (its children that are shown with a size: Qt adds hidden scroll buttons) and
  // the index of the selected one among them: from the list's selection, else from the tabs' own
  // state, else from the page shown beside the list (Qt marks no tab).
  struct Tabs {
    std::vector<std::uint32_t> tabs;
    std::optional<std::size_t> selected;
    // The toolkit steps the list by the wheel itself (Qt's tab bars do).
    bool wheelStepsItself = false;
  };
  std::optional<Tabs> tabs(std::uint32_t list, double timeout);
  // Runs the node's first action, or selects it in its parent's selection (a notebook's tabs).
  bool press(std::uint32_t node, double timeout);

  // Who a node belongs to, answered without the client.
  bool known(std::uint32_t node) const;
  int pidOf(std::uint32_t node) const;
  std::uint32_t windowOf(std::uint32_t node) const;  // the X window it was found in
  void setWindow(std::uint32_t node, std::uint32_t window);
  // False once no accessibility bus was found: every call answers nothing at once then.
  bool available() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::x11
