#include "features/menu_bar/reading/menu_bar_reading.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/keys/key_notation.h"
#include "platform/runtime.h"

namespace menu_bar {

using platform::AXElement;
using platform::AXError;

namespace {

// Runs `read(i)` for every index as jobs of one group and waits for them all.
template <typename Read>
void readInParallel(std::size_t count, Read read) {
  auto group = platform::runtime().makeGroup();
  for (std::size_t i = 0; i < count; ++i) group->async(platform::QoS::UserInteractive, [&read, i] { read(i); });
  group->wait();
}

}  // namespace

std::vector<AXElement> subMenuItemsOf(platform::Accessibility& ax, const AXElement& element) {
  std::vector<AXElement> children, items;
  if (platform::axCopyElements(ax, element, "AXChildren", children) != AXError::Success || children.empty()) return {};
  if (platform::axCopyElements(ax, children.front(), "AXChildren", items) != AXError::Success) return {};
  return items;
}

long menuModifiersOf(platform::Accessibility& ax, const AXElement& element) {
  double value = -1;
  if (platform::axCopyNumber(ax, element, "AXMenuItemCmdModifiers", value) != AXError::Success) return -1;
  return static_cast<long>(std::lround(value));
}

std::string keyEquivalentOf(platform::Accessibility& ax, const AXElement& element) {
  std::string cmdChar;
  if (platform::axCopyString(ax, element, "AXMenuItemCmdChar", cmdChar) == AXError::Success)
    return QString::fromStdString(cmdChar).toLower().toStdString();
  double number = 0;
  if (platform::axCopyNumber(ax, element, "AXMenuItemCmdVirtualKey", number) == AXError::Success)
    return MyMethod::keyGlyphForKeyCode(static_cast<std::int32_t>(std::lround(number)));
  if (platform::axCopyNumber(ax, element, "AXMenuItemCmdGlyph", number) == AXError::Success)
    return std::lround(number) == 148 ? std::string("\xEF\x9D\x87") : std::string();  // U+F747
  return {};
}

MenuBarRead readMenuBar(platform::Accessibility& ax, int pid, int ownPid) {
  MenuBarRead out;
  if (pid == ownPid) {
    out.menuBarError = AXError::NoValue;
    return out;
  }
  AXElement bar;
  out.menuBarError = platform::axCopyElement(ax, ax.createApplication(pid), "AXMenuBar", bar);
  if (out.menuBarError != AXError::Success) return out;
  std::vector<AXElement> children;
  if (platform::axCopyElements(ax, bar, "AXChildren", children) != AXError::Success) return out;
  std::mutex lock;
  readInParallel(children.size(), [&](std::size_t i) {
    std::string title;
    if (platform::axCopyString(ax, children[i], "AXTitle", title) != AXError::Success) return;
    std::vector<AXElement> menus, items;
    if (platform::axCopyElements(ax, children[i], "AXChildren", menus) != AXError::Success || menus.empty()) return;
    if (platform::axCopyElements(ax, menus.front(), "AXChildren", items) != AXError::Success) return;
    if (i == 0 && title == "Apple") title = kAppleMenuTitle;
    std::lock_guard<std::mutex> hold(lock);
    out.menus.push_back(MenuBarMenuRecord{static_cast<long>(i), std::move(title), std::move(items)});
  });
  std::sort(out.menus.begin(), out.menus.end(),
            [](const MenuBarMenuRecord& a, const MenuBarMenuRecord& b) { return a.index < b.index; });
  return out;
}

std::vector<MenuItemRead> readMenuItems(platform::Accessibility& ax, const std::vector<AXElement>& elements) {
  std::vector<MenuItemRead> out;
  std::mutex lock;
  readInParallel(elements.size(), [&](std::size_t i) {
    MenuItemRead item;
    item.index = static_cast<std::size_t>(std::find(elements.begin(), elements.end(), elements[i]) - elements.begin());
    item.element = elements[i];
    if (platform::axCopyString(ax, elements[i], "AXTitle", item.title) != AXError::Success) return;
    item.children = subMenuItemsOf(ax, elements[i]);
    std::vector<AXElement> firstLevel;
    item.hasChildren = !item.children.empty() ||
                       (platform::axCopyElements(ax, elements[i], "AXChildren", firstLevel) == AXError::Success &&
                        !firstLevel.empty());
    if (!item.hasChildren && item.title.empty()) {
      item.separator = true;
    } else {
      AXElement primary;
      item.alternate =
          platform::axCopyElement(ax, elements[i], "AXMenuItemPrimaryUIElement", primary) == AXError::Success &&
          primary != elements[i];
      item.modifiers = menuModifiersOf(ax, elements[i]);
      if (!item.hasChildren) item.keyEquivalent = keyEquivalentOf(ax, elements[i]);
      bool enabled = false;
      item.enabled = platform::axCopyBool(ax, elements[i], "AXEnabled", enabled) == AXError::Success && enabled;
      std::string mark;
      if (platform::axCopyString(ax, elements[i], "AXMenuItemMarkChar", mark) == AXError::Success) item.markChar = mark;
    }
    std::lock_guard<std::mutex> hold(lock);
    out.push_back(std::move(item));
  });
  std::sort(out.begin(), out.end(), [](const MenuItemRead& a, const MenuItemRead& b) { return a.index < b.index; });
  return out;
}

}  // namespace menu_bar
