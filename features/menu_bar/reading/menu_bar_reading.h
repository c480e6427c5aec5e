// menu_bar_reading.h: another application's menu bar as the accessibility interface gives it:
// the top-level menus with their item elements, and the items of one menu (title, enabled state,
// key equivalent, modifier code, mark character, alternates, sub-menu elements). Each menu or item
// is read by a job of its own on the global queue; the results come back in menu order. These
// calls wait for their jobs, so callers run them off the main thread; each read is bounded by the
// accessibility messaging time-out. Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/accessibility.h"

namespace menu_bar {

// One top-level menu that could be read.
struct MenuBarMenuRecord {
  long index = 0;     // its place among the menu bar's children
  std::string title;  // the menu at 0 titled "Apple" reads as U+F8FF
  std::vector<platform::AXElement> itemArray;
};

struct MenuBarRead {
  // The status of the "AXMenuBar" read (NoValue for this program itself).
  platform::AXError menuBarError = platform::AXError::Success;
  std::vector<MenuBarMenuRecord> menus;  // by index
};

// The Apple logo the first menu titled "Apple" shows.
inline constexpr const char* kAppleMenuTitle = "\xEF\xA3\xBF";  // U+F8FF

// Reads the top-level menus of `pid`'s menu bar; nothing is read when `pid` is `ownPid`.
MenuBarRead readMenuBar(platform::Accessibility& ax, int pid, int ownPid);

// One item of a sub-menu.
struct MenuItemRead {
  std::size_t index = 0;  // its place in the element array
  platform::AXElement element;
  std::string title;
  bool separator = false;
  bool alternate = false;
  bool enabled = false;
  std::string keyEquivalent;  // leaves only
  long modifiers = -1;        // "AXMenuItemCmdModifiers", -1 when unreadable
  std::optional<std::string> markChar;
  bool hasChildren = false;
  std::vector<platform::AXElement> children;  // the items of its sub-menu
};

// Reads the items of one sub-menu; items whose title cannot be read are left out.
std::vector<MenuItemRead> readMenuItems(platform::Accessibility& ax, const std::vector<platform::AXElement>& elements);

// The items of the sub-menu under `element` (the children of its first child); empty when none.
std::vector<platform::AXElement> subMenuItemsOf(platform::Accessibility& ax, const platform::AXElement& element);

// A leaf's key equivalent as the copy shows it: "AXMenuItemCmdChar" in lower case, else the glyph
// of "AXMenuItemCmdVirtualKey", else U+F747 for glyph 148 of "AXMenuItemCmdGlyph", else "".
std::string keyEquivalentOf(platform::Accessibility& ax, const platform::AXElement& element);

// The modifier code of an element, -1 when it has none.
long menuModifiersOf(platform::Accessibility& ax, const platform::AXElement& element);

}  // namespace menu_bar
