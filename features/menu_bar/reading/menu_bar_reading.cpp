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

namespace {

// The key equivalent from the three attributes that may give it, as read.
std::string keyEquivalentFrom(const std::pair<AXError, platform::AXValue>& cmdChar,
                              const std::pair<AXError, platform::AXValue>& virtualKey,
                              const std::pair<AXError, platform::AXValue>& glyph) {
  if (cmdChar.first == AXError::Success)
    if (const auto text = cmdChar.second.string()) return QString::fromStdString(*text).toLower().toStdString();
  if (virtualKey.first == AXError::Success)
    if (const auto code = virtualKey.second.number())
      return MyMethod::keyGlyphForKeyCode(static_cast<std::int32_t>(std::lround(*code)));
  if (glyph.first == AXError::Success)
    if (const auto code = glyph.second.number())
      return std::lround(*code) == 148 ? std::string("\xEF\x9D\x87") : std::string();  // U+F747
  return {};
}

}  // namespace

std::string keyEquivalentOf(platform::Accessibility& ax, const AXElement& element) {
  std::vector<std::pair<AXError, platform::AXValue>> v;
  if (ax.copyMultipleAttributeValues(element, {"AXMenuItemCmdChar", "AXMenuItemCmdVirtualKey", "AXMenuItemCmdGlyph"},
                                     v) != AXError::Success ||
      v.size() != 3)
    return {};
  return keyEquivalentFrom(v[0], v[1], v[2]);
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
    // The title and the menu in one read (a backend asks the application once for both).
    std::vector<std::pair<AXError, platform::AXValue>> v;
    if (ax.copyMultipleAttributeValues(children[i], {"AXTitle", "AXChildren"}, v) != AXError::Success ||
        v.size() != 2 || v[0].first != AXError::Success || v[1].first != AXError::Success)
      return;
    const auto read = v[0].second.string();
    const auto menus = v[1].second.elements();
    if (!read || !menus || menus->empty()) return;
    std::string title = *read;
    std::vector<AXElement> items;
    if (platform::axCopyElements(ax, menus->front(), "AXChildren", items) != AXError::Success) return;
    if (i == 0 && title == "Apple") title = kAppleMenuTitle;
    std::lock_guard<std::mutex> hold(lock);
    out.menus.push_back(MenuBarMenuRecord{static_cast<long>(i), std::move(title), std::move(items)});
  });
  std::sort(out.menus.begin(), out.menus.end(),
            [](const MenuBarMenuRecord& a, const MenuBarMenuRecord& b) { return a.index < b.index; });
  return out;
}

std::vector<MenuItemRead> readMenuItems(platform::Accessibility& ax, const std::vector<AXElement>& elements) {
  // Every attribute an item shows, in one read each (a backend asks the application once for all).
  static const std::vector<std::string> kItemAttributes = {"AXTitle",
                                                           "AXChildren",
                                                           "AXMenuItemPrimaryUIElement",
                                                           "AXMenuItemCmdModifiers",
                                                           "AXMenuItemCmdChar",
                                                           "AXMenuItemCmdVirtualKey",
                                                           "AXMenuItemCmdGlyph",
                                                           "AXEnabled",
                                                           "AXMenuItemMarkChar"};
  std::vector<MenuItemRead> out;
  std::mutex lock;
  readInParallel(elements.size(), [&](std::size_t i) {
    MenuItemRead item;
    item.index = static_cast<std::size_t>(std::find(elements.begin(), elements.end(), elements[i]) - elements.begin());
    item.element = elements[i];
    std::vector<std::pair<AXError, platform::AXValue>> v;
    if (ax.copyMultipleAttributeValues(elements[i], kItemAttributes, v) != AXError::Success ||
        v.size() != kItemAttributes.size())
      return;
    const auto title = v[0].first == AXError::Success ? v[0].second.string() : std::nullopt;
    if (!title) return;
    item.title = *title;
    const auto firstLevel = v[1].first == AXError::Success ? v[1].second.elements() : std::nullopt;
    item.hasChildren = firstLevel && !firstLevel->empty();
    if (item.hasChildren) {
      std::vector<AXElement> items;
      if (platform::axCopyElements(ax, firstLevel->front(), "AXChildren", items) == AXError::Success)
        item.children = std::move(items);
    }
    if (!item.hasChildren && item.title.empty()) {
      item.separator = true;
    } else {
      const auto primary = v[2].first == AXError::Success ? v[2].second.element() : std::nullopt;
      item.alternate = primary && *primary != elements[i];
      if (v[3].first == AXError::Success)
        if (const auto m = v[3].second.number()) item.modifiers = static_cast<long>(std::lround(*m));
      if (!item.hasChildren) item.keyEquivalent = keyEquivalentFrom(v[4], v[5], v[6]);
      item.enabled = v[7].first == AXError::Success && v[7].second.boolean().value_or(false);
      if (v[8].first == AXError::Success)
        if (const auto mark = v[8].second.string()) item.markChar = *mark;
    }
    std::lock_guard<std::mutex> hold(lock);
    out.push_back(std::move(item));
  });
  std::sort(out.begin(), out.end(), [](const MenuItemRead& a, const MenuItemRead& b) { return a.index < b.index; });
  return out;
}

}  // namespace menu_bar
